#include "timetable/tables/creartablas.h"

#include <cstdio>
#include <string>
#include <vector>

#include "platform/dialogos.h"
#include "platform/rutas.h"
#include "platform/texto.h"
#include "shared/archivos.h"
#include "timetable/model/idioma.h"
#include "timetable/tables/esquemas.h"
#include "timetable/tables/modulo.h"

using plataforma::UnirRuta;

namespace {

// The scratch folder at the root of the current drive; the interchange tables live there too.
constexpr const char* kCarpetaTemporal = "\\TTEMP";

struct TStaging {
  const char* base;     // B: the working table
  const char* temporal; // T: the staging table of the start folder
  const char* copia;    // S: the copy of B in \TTEMP
  const char* nuevo;    // R: its name after the rename
};

struct TTablaTrabajo {
  TEsquemaTabla esquema;
  std::vector<std::string> borrados;  // names deleted before it is created
  const TStaging* staging = nullptr;
};

const TStaging kStagingAsig{"asig", "asigtemp", "Asig", "AsigTemp"};
const TStaging kStagingProf{"prof", "proftemp", "prof", "profTemp"};
const TStaging kStagingGrup{"grup", "gruptemp", "grup", "grupTemp"};
const TStaging kStagingAula{"aula", "aulatemp", "aula", "aulaTemp"};

std::vector<std::string> DbfYMdx(const std::string& nombre) {
  return {nombre + ".dbf", nombre + ".mdx"};
}

std::vector<TTablaTrabajo> ListaCreacion() {
  std::vector<TTablaTrabajo> lista = {
      {EsquemaNomAsg(), DbfYMdx("nomasg")},
      {EsquemaAsig(), DbfYMdx("asig"), &kStagingAsig},
      {EsquemaProf(), DbfYMdx("prof"), &kStagingProf},
      {EsquemaGrup(), DbfYMdx("grup"), &kStagingGrup},
      {EsquemaAula(), DbfYMdx("aula"), &kStagingAula},
      {EsquemaStocup(), DbfYMdx("stocup")},
      {EsquemaConex(), DbfYMdx("conex")},
      {EsquemaErrores(), {"errores.dbf"}},
      {EsquemaAsigProf(), DbfYMdx("asigprof")},
      {EsquemaSoluc(), DbfYMdx("soluc")},
  };
  for (const char* nombre :
       {"SinColoc", "Coloc", "Fijas", "Marcadas", "Reasig", "noprohib", "noprefer", "noalter"})
    lista.push_back({EsquemaListaSesiones(nombre), DbfYMdx(nombre)});
  lista.push_back({EsquemaInfoProf(), DbfYMdx("infoprof")});
  lista.push_back({EsquemaProfDisp(), DbfYMdx("profdisp")});
  lista.push_back({EsquemaTextocel(), DbfYMdx("textocel")});
  lista.push_back({EsquemaDepart(), DbfYMdx("Depart")});
  lista.push_back({EsquemaAsigDepart(), DbfYMdx("asigdepart")});
  lista.push_back({EsquemaInciden(), DbfYMdx("inciden")});
  return lista;
}

// Deletes the file when there is one (the outcome is not looked at).
void BorrarSiExiste(const std::string& ruta) { plataforma::BorrarArchivo(ruta); }

void Crear(const std::string& basedatos, const TEsquemaTabla& esquema) {
  plataforma::Tabla tabla;
  tabla.DatabaseName = basedatos;
  tabla.TableName = esquema.nombre;
  tabla.FieldDefs = esquema.campos;
  tabla.IndexDefs = esquema.indices;
  tabla.CreateTable();
}

// Makes the staging copy T of the base table B just created, as copying B to \TTEMP,
// renaming it there to R and copying that back as T leaves them: T in the start folder and R
// in \TTEMP, both empty with B's layout, and no B in \TTEMP. Both are written directly
// from B's layout, which gives the same files. Without \TTEMP the user is told once which
// folder is missing and only T is made.
void CopiaStaging(const TStaging& s, const TEsquemaTabla& esquemaBase, bool hayTemporal) {
  const std::string t = s.temporal;
  BorrarSiExiste(UnirRuta(CarpetaInicio, t + ".dbf"));
  BorrarSiExiste(UnirRuta(CarpetaInicio, t + ".mdx"));
  TEsquemaTabla esquema = esquemaBase;
  if (hayTemporal) {
    for (const std::string& nombre : {t, std::string(s.base)}) {
      BorrarSiExiste(UnirRuta(kCarpetaTemporal, nombre + ".dbf"));
      BorrarSiExiste(UnirRuta(kCarpetaTemporal, nombre + ".mdx"));
    }
    esquema.nombre = s.nuevo;
    Crear(kCarpetaTemporal, esquema);
  }
  esquema.nombre = t;
  Crear("TEMPOX", esquema);
}

bool ComprobarCarpetaTemporal() {
  if (plataforma::ExisteCarpeta(kCarpetaTemporal)) return true;
  const std::string ruta = plataforma::RutaMostrada(kCarpetaTemporal);
  char texto[kLongitudMensaje];
  const std::string formato = TextoIdioma(
      "SFaltaTTEMP",
      "No existe la carpeta %s (%s), que el programa necesita para sus tablas de trabajo y "
      "para el intercambio de datos. Créela antes de continuar.",
      texto);
  std::snprintf(texto, sizeof texto, formato.c_str(), kCarpetaTemporal, ruta.c_str());
  plataforma::MostrarMensaje(texto, TituloAtencion, plataforma::Icono::Aviso);
  return false;
}

// Seeds <start>\Import with copies of the empty working tables it lacks, file by file, and
// makes sure its subject-line table has the import layout.
void PrepararImportacion() {
  const std::string importacion = UnirRuta(CarpetaInicio, "Import");
  plataforma::CrearCarpeta(importacion);
  const struct {
    const char* patron;
    std::vector<std::string> nombres;
  } grupos[] = {
      {"*.dbf", {"nomasg.dbf", "prof.dbf", "grup.dbf", "aula.dbf", "asig.dbf"}},
      {"*.mdx", {"nomasg.mdx", "prof.mdx", "grup.mdx", "aula.mdx", "asig.mdx"}},
  };
  for (const auto& g : grupos)
    for (const plataforma::EntradaCarpeta& e : plataforma::ListarCarpeta(CarpetaInicio, g.patron)) {
      if (e.nombre.empty() || e.nombre[0] == '.') continue;  // hidden
      bool nombrado = false;
      for (const std::string& n : g.nombres) nombrado = nombrado || plataforma::IgualesSinCaso(n, e.nombre);
      if (!nombrado) continue;
      const std::string destino = UnirRuta(importacion, e.nombre);
      if (!plataforma::ExisteArchivo(destino))
        CopiarArchivo(destino, UnirRuta(CarpetaInicio, e.nombre));
    }

  plataforma::Tabla asig;
  asig.DatabaseName = importacion;
  asig.TableName = "Asig";
  bool conTipoCon = false;
  if (plataforma::ExisteTabla(importacion, "Asig")) {
    asig.Open();
    for (const plataforma::DefCampo& c : asig.FieldDefs)
      conTipoCon = conTipoCon || plataforma::IgualesSinCaso(c.nombre, "TIPOCON");
    asig.Close();
  }
  if (!conTipoCon) {
    const TEsquemaTabla esquema = EsquemaAsigImportacion();
    asig.FieldDefs = esquema.campos;
    asig.IndexDefs = esquema.indices;
    asig.CreateTable();
  }
}

}  // namespace

void CrearTablas() {
  if (DataMod)
    for (TwwTable* t : DataMod->Tablas()) t->SetActive(false);

  bool comprobada = false, hayTemporal = false;
  for (const TTablaTrabajo& t : ListaCreacion()) {
    for (const std::string& nombre : t.borrados) BorrarSiExiste(UnirRuta(CarpetaInicio, nombre));
    Crear("TEMPOX", t.esquema);
    if (t.staging) {
      if (!comprobada) hayTemporal = ComprobarCarpetaTemporal();
      comprobada = true;
      CopiaStaging(*t.staging, t.esquema, hayTemporal);
    }
  }
  PrepararImportacion();
}
