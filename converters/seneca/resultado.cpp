#include "converters/seneca/exportacion.h"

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
  resultado.Ejecutar();
}
