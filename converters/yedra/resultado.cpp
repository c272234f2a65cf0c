/*
 * Builds the result for YEDRA through the common service engine, after making sure the teachers
 * have their employee data. The check hangs on AntesDeHorarios: it reads PROFT, opens the form
 * through ControlarProfesores if something is missing and reads PROFT again. Returning false from
 * it makes the run end as ProfesoresIncompletos.
 */
#include "converters/common/tabla_abierta.h"
#include "converters/yedra/exportacion.h"

bool HayProfesorIncompleto() {
  TTablaAbierta prof("PROFT", false);
  for (prof.First(); !prof.Eof(); prof.Next())
    if (RecortarYedra(prof.Leer("X_EMPLEADO")).empty() || RecortarYedra(prof.Leer("F_TOMAPOS")).empty())
      return true;
  return false;
}

TResultadoYedra::TResultadoYedra(TDocumentoXML& documento, std::string archivoXML)
    : documento_(documento), archivoXML_(std::move(archivoXML)) {}

bool TResultadoYedra::ExistenPeriodos() { return ExisteTablaIntercambio("PERIODOS"); }

const char* TResultadoYedra::MensajeSinPeriodos() {
  return "ATENCIÓN - PERIODOS.DBF No encontrado - Importe de nuevo XML de YEDRA.";
}

TFinResultado TResultadoYedra::Ejecutar() {
  TResultadoServicio resultado(documento_, archivoXML_,
                               {TRecorte::Yedra, "HORARIOS", "FECINI", "FECFIN", true, "153"});
  resultado.Fecha = Fecha;
  // The teacher check: every teacher needs the employee key and the date of taking up the post.
  resultado.AntesDeHorarios = [this] {
    // Starting at 1 lets the form appear once before giving up. A form answer of 0 ends the run
    // only if the table is still incomplete on the next reading; an answer of 1 with data still
    // missing shows the form again.
    ProfesoresCompletos = 1;
    while (HayProfesorIncompleto()) {
      if (ProfesoresCompletos == 0) {
        if (Avisar)
          Avisar("¡Atención! Sigue habiendo algún Profesor sin todos los DATOS.\n\r"
                 "Este proceso se dentendrá y deberá volver a ejecutar\n\r"
                 "la Importación, para poder corregir la incidencia");
        return false;
      }
      ProfesoresCompletos = ControlarProfesores ? ControlarProfesores() : 0;
    }
    return true;
  };
  return resultado.Ejecutar() ? TFinResultado::Terminado : TFinResultado::ProfesoresIncompletos;
}
