/*
 * Finds the template folders on disk, chooses one, and opens the database TempoxPl on it. The
 * names from ListarPlantillas feed BuscarPlantilla and PlantillaInicial, and a chosen name goes to
 * ApuntarPlantilla. CrearCarpetaPlantilla works on the disk alone, so a new template shows up once
 * the list is read again and is opened by a separate call.
 */
#include "timetable/departments/plantillas.h"

#include <filesystem>
#include <system_error>

#include "platform/rutas.h"
#include "platform/texto.h"
#include "shared/archivos.h"
#include "timetable/data/configuracion.h"
#include "timetable/tables/modulo.h"

namespace fs = std::filesystem;
using plataforma::UnirRuta;

namespace {

std::string CarpetaPlantillas() { return UnirRuta(CarpetaInicio, "Plantillas"); }

// A folder that is neither hidden nor read-only: what Windows lists with exactly the
// directory attribute.
bool SoloCarpeta(const std::string& ruta, const std::string& nombre) {
  // A leading dot is taken as the mark of a hidden folder; this also drops "." and "..".
  if (nombre.empty() || nombre[0] == '.') return false;
  // With an error code fs::status does not throw, and a folder that can't be examined is just left
  // out.
  std::error_code error;
  const fs::file_status estado = fs::status(plataforma::RutaLocal(ruta), error);
  if (error || !fs::is_directory(estado)) return false;
  return (estado.permissions() & fs::perms::owner_write) != fs::perms::none;
}

}  // namespace

std::vector<std::string> ListarPlantillas() {
  std::vector<std::string> lista;
  const std::string carpeta = CarpetaPlantillas();
  if (!plataforma::ExisteCarpeta(carpeta)) return lista;
  for (const plataforma::EntradaCarpeta& e : plataforma::ListarCarpeta(carpeta, "*.*", false))
    if (e.carpeta && SoloCarpeta(UnirRuta(carpeta, e.nombre), e.nombre)) lista.push_back(e.nombre);
  return lista;
}

int BuscarPlantilla(const std::vector<std::string>& lista, const std::string& nombre) {
  for (std::size_t i = 0; i < lista.size(); ++i)
    if (plataforma::IgualesSinCaso(lista[i], nombre)) return static_cast<int>(i);
  return -1;
}

std::string PlantillaInicial(const std::vector<std::string>& lista) {
  const int i = BuscarPlantilla(lista, NombrePlantilla);
  if (i >= 0) return lista[i];
  return lista.empty() ? std::string() : lista.front();
}

void CerrarPlantilla() {
  if (!DataMod) return;
  TDataMod& d = *DataMod;
  // The template tables are closed before the database they are opened through.
  for (TwwTable* t : {&d.TablaAsigCurPl, &d.TablaNomAsgPl, &d.TablaNomAsgPlList, &d.TablaNivCurPl,
                      &d.TablaNivCurPlList})
    t->Close();
  d.DatabasePlanti.Close();
}

void ApuntarPlantilla(const std::string& nombre) {
  if (!DataMod) return;
  CerrarPlantilla();
  TDatabase& b = DataMod->DatabasePlanti;
  b.DatabaseName = "TempoxPl";
  b.DriverName = "STANDARD";
  // An empty nombre, which PlantillaInicial gives when there are no templates, makes the path end
  // at the plantillas folder itself.
  b.Params = {"Path=" + CarpetaInicio + "\\plantillas\\" + nombre};
  b.Open();
}

bool NombrePlantillaValido(const std::string& nombre) {
  if (nombre.empty() || nombre.size() > 40 || nombre == "." || nombre == "..") return false;
  // Without separators or a colon the name stays a single folder level below plantillas.
  return nombre.find_first_of("\\/:") == std::string::npos;
}

bool CrearCarpetaPlantilla(const std::string& nombre) {
  if (!NombrePlantillaValido(nombre)) return false;
  const std::string modelo = UnirRuta(CarpetaInicio, "plantillas");
  const std::string destino = UnirRuta(modelo, nombre);
  std::error_code error;
  fs::create_directories(plataforma::RutaLocal(destino), error);
  // The folder decides, not the error code, so one that was already there counts as made.
  if (!plataforma::ExisteCarpeta(destino)) return false;
  for (const char* patron : {"*.dbf", "*.mdx"})
    for (const plataforma::EntradaCarpeta& e : plataforma::ListarCarpeta(modelo, patron)) {
      if (e.nombre.empty() || e.nombre[0] == '.') continue;
      const std::string copia = UnirRuta(destino, e.nombre);
      // CopiarArchivo takes the destination first. Skipping files already present lets a second
      // call fill in a template that lacks some.
      if (!plataforma::ExisteArchivo(copia)) CopiarArchivo(copia, UnirRuta(modelo, e.nombre));
    }
  return true;
}
