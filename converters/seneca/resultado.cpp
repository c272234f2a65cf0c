#include "converters/seneca/exportacion.h"

#include <map>
#include <utility>

#include "converters/common/tabla_abierta.h"

TResultadoSeneca::TResultadoSeneca(TDocumentoXML& documento, std::string archivoXML)
    : documento_(documento), archivoXML_(std::move(archivoXML)) {}

bool TResultadoSeneca::ExistenPeriodos() { return ExisteTablaIntercambio("PERIODOS"); }

const char* TResultadoSeneca::MensajeSinPeriodos() {
  return "ATENCIÓN - PERIODOS.DBF No encontrado - Importe de nuevo XML de SÉNECA.";
}

void TResultadoSeneca::Ejecutar() {
  // No teacher check; the slots' times go back in minutes, as SÉNECA gave them; the year is
  // the export's, wherever its group stands.
  TResultadoServicio resultado(documento_, archivoXML_,
                               {TRecorte::Blancos, "TEMPORIX", "F_INICIO", "F_FIN", true, "1", "ANNO_ACADEMICO", true});
  resultado.Fecha = Fecha;
  // A mixed unit's class goes back once under each of the unit's offers that teaches the
  // subject, as SÉNECA takes a class of two levels.
  const std::map<std::string, std::vector<std::string>> ofertas = OfertasDeUnidades(documento_);
  std::map<std::pair<std::string, std::string>, std::string> materias;  // subject and offer -> key
  {
    TTablaAbierta nomAsg2("ASIGNOMT2");
    for (nomAsg2.First(); !nomAsg2.Eof(); nomAsg2.Next())
      materias.emplace(std::make_pair(nomAsg2.Leer("COD"), nomAsg2.Leer("OFERTAMATRI")), nomAsg2.Leer("MATERIA"));
  }
  resultado.ClavesDeSesion = [&](const std::string& unidad, const std::string& asignatura) {
    std::vector<TResultadoServicio::TClaveMateria> claves;
    auto de = ofertas.find(unidad);
    if (de == ofertas.end() || de->second.size() < 2) return claves;
    for (const std::string& oferta : de->second) {
      auto m = materias.find({asignatura, oferta.substr(0, 20)});
      if (m != materias.end() && !m->second.empty()) claves.push_back({oferta, m->second});
    }
    return claves;
  };
  resultado.Ejecutar();
}
