#include "converters/seneca/exportacion.h"

TResultadoSeneca::TResultadoSeneca(TDocumentoXML& documento, std::string archivoXML)
    : documento_(documento), archivoXML_(std::move(archivoXML)) {}

bool TResultadoSeneca::ExistenPeriodos() { return ExisteTablaIntercambio("PERIODOS"); }

const char* TResultadoSeneca::MensajeSinPeriodos() {
  return "ATENCIÓN - PERIODOS.DBF No encontrado - Importe de nuevo XML de SÉNECA.";
}

void TResultadoSeneca::Ejecutar() {
  // No teacher check; the slots' times go out as SÉNECA gave them.
  TResultadoServicio resultado(documento_, archivoXML_,
                               {TRecorte::Blancos, "TEMPORIX", "F_INICIO", "F_FIN", false, "1"});
  resultado.Fecha = Fecha;
  resultado.Ejecutar();
}
