// libFuzzer target: each converter's XML load and export direction on any document. The
// first byte picks the converter (YEDRA, SÉNECA, PINCEL-Ekade), the rest is the XML file.
// A document that loads is written into the interchange tables, saved back and must load
// again.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "converters/common/dialecto.h"
#include "converters/common/servicio.h"
#include "converters/ekade/exportacion.h"
#include "converters/seneca/exportacion.h"
#include "converters/yedra/exportacion.h"
#include "fuzz/escribir.h"
#include "platform/dbase/dbase.h"
#include "shared/tablas_intercambio.h"

namespace {

// The key of the first template, as a user would pick it.
std::string PrimeraPlantilla(const TDocumentoXML& doc) {
  std::vector<pugi::xml_node> r = SeleccionarRegistros(doc, "JORNADAS_ESCOLARES");
  return r.empty() ? std::string() : TValores(r[0], TRecorte::Yedra)[0];
}

void Exportar(int conversor, const TDocumentoXML& doc, const std::string& programa) {
  if (conversor == 0) {
    TListasExportacion listas;
    TExportacionYedra e(doc, programa, listas);
    e.ElegirPlantilla = [&doc] { return PrimeraPlantilla(doc); };
    e.Avisar = [](const std::string&) {};
    e.Ejecutar();
  } else if (conversor == 1) {
    TListasExportacion listas;
    TExportacionSeneca e(doc, programa, listas);
    e.ControlarCursos = [] { return false; };
    e.Ejecutar();
  } else {
    TListasEkade listas;
    TExportacionEkade e(doc, listas);
    e.Ejecutar();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t tamano) {
  static const std::string carpeta = [] {
    const std::string c = fuzz::Carpeta("conversores");
    std::filesystem::create_directories(c + "/unidad/TTEMP");
    std::filesystem::create_directories(c + "/programa");
    ::setenv("TEMPOX_UNIDAD", (c + "/unidad").c_str(), 1);
    // The reference tables the YEDRA and SÉNECA converters expect in their folder, empty.
    CrearTablaIntercambio(EsquemaNivelCan(), c + "/programa/");
    CrearTablaIntercambio(EsquemaSeneMaterias(), c + "/programa/");
    return c;
  }();
  if (tamano < 1) return 0;
  const int conversor = datos[0] % 3;
  const std::string xml = carpeta + "/exportacion.xml";
  fuzz::Escribir(xml, std::string_view(reinterpret_cast<const char*>(datos) + 1, tamano - 1));

  TDocumentoXML doc;
  if (!doc.Cargar(xml)) return 0;
  try {
    Exportar(conversor, doc, carpeta + "/programa/");
  } catch (const plataforma::ErrorConversion&) {
  } catch (const plataforma::ErrorDbase&) {
  } catch (const TFaltaEnArchivo&) {  // a data group or value the export needs is missing
  }
  // What was loaded is written back as the result direction writes, and reads again.
  const std::string copia = carpeta + "/copia.xml";
  if (!doc.Guardar(copia)) std::abort();
  TDocumentoXML otra;
  if (!otra.Cargar(copia)) std::abort();
  return 0;
}
