/*
 * Prints the timetables of one view: it asks for the choices, opens the table of that kind of
 * record, builds the report and shows its preview. The overload taking a solution frame works out
 * the view and the code of the current record, then hands over to the other one. The colour option
 * lives in the shared cell configuration, so it is put back once the preview returns.
 */
#include "timetable/printing/gui/imprimir.h"

#include <QApplication>
#include <QTabWidget>

#include <memory>

#include "platform/dialogos.h"
#include "platform/estado.h"
#include "timetable/printing/conf_impresion.h"
#include "timetable/printing/gui/selecimp.h"
#include "timetable/printing/horario.h"
#include "timetable/model/idioma.h"
#include "timetable/shell/ventanas/traduccion.h"
#include "timetable/solution/gui/marco_soluc.h"
#include "timetable/tables/modulo.h"

bool PedirEleccionHorario(QWidget* principal, int vista, TEleccionHorario& eleccion) {
  {
    // The inner block destroys the dialog before the pending events are processed, so that
    // repaints it leaves behind are handled before the caller starts its report.
    TFormSelecImprimir dialogo(principal, vista);
    TraducirVentana(&dialogo);
    if (dialogo.exec() != QDialog::Accepted) return false;
    eleccion = dialogo.Eleccion(VistaDeProfesores(vista));
  }
  QApplication::processEvents();
  return true;
}

void ImprimirHorario(QWidget* principal, int vista, const std::string& abrevActual) {
  if (vista != kVistaProfesor && vista != kVistaGrupo && vista != kVistaAula) return;
  const int conf = ConfDeVista(vista);
  // Read before the dialog opens, so that the value restored later is the one from before this
  // print's choice.
  const std::uint8_t color = ConfCeldas[conf].Opciones[kCBColor];

  TEleccionHorario eleccion;
  if (!PedirEleccionHorario(principal, vista, eleccion)) return;
  eleccion.AbrevActual = abrevActual;

  // The kind's table in the order its data tab uses.
  const int tipo = vista == kVistaProfesor ? 1 : vista == kVistaGrupo ? 2 : 3;
  const char* nombres[] = {"PROF.DBF", "GRUP.DBF", "AULA.DBF"};
  plataforma::Tabla tabla("Tempox", nombres[tipo - 1]);
  try {
    tabla.Open();
    if (DataMod) {
      const TwwTable& datos = tipo == 1 ? DataMod->TablaProf : tipo == 2 ? DataMod->TablaGrup : DataMod->TablaAula;
      // tabla is a separate object from the data module's table, so it has to take over that
      // table's index name to list the records in the same order.
      if (!datos.IndexName().empty()) tabla.SetIndexName(datos.IndexName());
    }
  } catch (const plataforma::ErrorDbase& error) {
    plataforma::MostrarMensaje(error.what(), TituloAtencion, plataforma::Icono::Error);
    ConfCeldas[conf].Opciones[kCBColor] = color;
    return;
  }

  {
    TFormHorario horario(tipo, tabla, eleccion);
    {
      // Ends with its block, before the modal preview opens, so it covers just the building of the
      // report.
      plataforma::Ocupado ocupado;
      ConstruirHorario(horario, conf);
    }
    horario.QR.VistaPrevia(principal);
  }
  // The colour choice holds for this print only.
  ConfCeldas[conf].Opciones[kCBColor] = color;
}

void ImprimirHorario(QWidget* principal, TMarcoSoluc* marco) {
  if (!marco) return;
  const int vista = marco->VistaActiva();
  TwwTable* tabla = vista == kVistaProfesor ? &marco->TablaProf
                    : vista == kVistaGrupo  ? &marco->TablaGrup
                    : vista == kVistaAula   ? &marco->TablaAula
                                            : nullptr;
  if (!tabla) return;
  std::string actual;
  // With the table closed or empty the code stays an empty string, and the print goes on with it.
  if (tabla->Active() && !tabla->IsEmpty()) actual = tabla->FieldByName("ABREV").AsString();
  ImprimirHorario(principal, vista, actual);
}

// FilePrint and the other reports it reaches: despacho.cpp.
