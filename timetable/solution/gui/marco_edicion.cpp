// The editing and moving commands of the solution frame: each works on the selected cell
// and ends with the summary of the timetable.
#include <QCursor>
#include <QMouseEvent>
#include <QTabWidget>

#include <cstring>

#include "platform/dialogos.h"
#include "timetable/generation/gui/generar.h"
#include "timetable/generation/valoracion.h"
#include "timetable/model/colocacion.h"
#include "timetable/model/idioma.h"
#include "timetable/solution/celdas.h"
#include "timetable/solution/edicion.h"
#include "timetable/solution/gui/edicion_gui.h"
#include "timetable/solution/gui/editor_sesion.h"
#include "timetable/solution/gui/marco_soluc.h"
#include "timetable/solution/movimientos.h"
#include "timetable/solution/gui/rejilla_dibujo.h"
#include "timetable/solution/gui/rejillas_informes.h"

namespace {

// The piece last copied, cut or edited, described.
void DescribirEditada() {
  // A held session takes precedence: the free text is described only when SesionEditada is
  // negative, and with both negative nothing is described.
  if (SesionEditada >= 0) DescribirSesion(SesionEditada);
  else if (TextoActual >= 0) DescribirTextoLibre(TextoActual);
}

// The translation hook is optional; with none installed the dialog keeps the texts it was built
// with.
void Traducir(QWidget* ventana) {
  if (ServiciosMarco.Traducir) ServiciosMarco.Traducir(ventana);
}

}  // namespace

// A command on the selected cell of the frame's view, then the summary.
#define EN_CELDA(orden)                                        \
  do {                                                         \
    int dia, franja, entidad;                                  \
    if (!CeldaSeleccionada(this, dia, franja, entidad)) return; \
    orden(Estado.FichasVista, entidad, dia, franja);           \
    ResumenHorario(this);                                      \
  } while (0)

// In these five commands the macro returns from the method when no cell is selected, so neither
// the order nor the summary runs then.
void TMarcoSoluc::MFijarClick() { EN_CELDA(AlternarFijada); }
void TMarcoSoluc::MFijarTodoClick() { EN_CELDA(FijarHorarioEntidad); }
void TMarcoSoluc::MFijarHorarioClick() { EN_CELDA(FijarSolucion); }
void TMarcoSoluc::MMarcarClick() { EN_CELDA(AlternarMarcada); }
void TMarcoSoluc::MMarcarTodoClick() { EN_CELDA(MarcarHorarioEntidad); }

#undef EN_CELDA

// Takes the cell's session and free text in hand without changing the timetable. Both variables
// are overwritten even when the cell has neither, so copying an empty cell drops what was held
// before.
void TMarcoSoluc::MCopiarClick() {
  int dia, franja, entidad;
  if (!CeldaSeleccionada(this, dia, franja, entidad)) return;
  SesionEditada = SesionEn(Estado.FichasVista, entidad, dia, franja);
  TextoActual = TextoLibreEn(dia, franja, Estado.FichasVista, entidad);
  DescribirEditada();
  ResumenHorario(this);
}

void TMarcoSoluc::MQuitarClick() {
  int dia, franja, entidad;
  if (!CeldaSeleccionada(this, dia, franja, entidad)) return;
  // Both lookups must come before QuitarSesion, since they read what the cell holds and that call
  // empties it.
  SesionEditada = SesionEn(Estado.FichasVista, entidad, dia, franja);
  TextoActual = TextoLibreEn(dia, franja, Estado.FichasVista, entidad);
  // A free text cut is taken in hand before its record is emptied, so that it can be pasted.
  if (SesionEditada < 0 && TextoActual >= 0) DescribirTextoLibre(TextoActual);
  QuitarSesion(Estado.FichasVista, entidad, dia, franja);
  // A session can be described after the removal because its index still identifies it.
  if (SesionEditada >= 0) DescribirSesion(SesionEditada);
  ResumenHorario(this);
}

void TMarcoSoluc::MPonerClick() {
  int dia, franja, entidad;
  if (!CeldaSeleccionada(this, dia, franja, entidad)) return;
  // A result of 2 from PegarEnCelda skips the summary; any other result refreshes it.
  if (PegarEnCelda(Estado.FichasVista, entidad, dia, franja) != 2) ResumenHorario(this);
}

void TMarcoSoluc::MEditarClick() {
  int dia, franja, entidad;
  if (!CeldaSeleccionada(this, dia, franja, entidad)) return;
  int s = SesionEn(Estado.FichasVista, entidad, dia, franja);
  // An empty cell falls back on the session in hand, but only if that one is valid and unplaced.
  // With session 12 in hand, Casilla -1 lets it be edited here, while Casilla 30 leaves s
  // negative, so a session placed elsewhere is not picked up.
  if (s < 0 && SesionValida(SesionEditada) && Sesiones[SesionEditada].Casilla < 0) s = SesionEditada;
  SesionEditada = s;
  TextoActual = TextoLibreEn(dia, franja, Estado.FichasVista, entidad);
  // The grid takes no input until the editor call returns, so the selected cell cannot be changed
  // from it meanwhile.
  if (RejillaVista) RejillaVista->setEnabled(false);
  EditarSesionMarco(this, dia, franja, entidad);
  if (RejillaVista) RejillaVista->setEnabled(true);
  ResumenHorario(this);
}

void TMarcoSoluc::MPermutarClick() {
  int dia, franja, entidad;
  if (!CeldaSeleccionada(this, dia, franja, entidad)) return;
  // The valuation and the clearing of combinations come before the session is chosen, so they have
  // been done even when the method leaves below for want of a session.
  ValorarEstadoActual();
  LimpiarCombinaciones(1);
  const int s = SesionParaPermutar(Estado.FichasVista, entidad, dia, franja);
  if (s < 0) return;
  int r;
  {
    // The inner block destroys the dialog before its result is acted on; only r outlives it.
    TFormPermutar dialogo(this);
    Traducir(&dialogo);
    r = dialogo.exec();
  }
  switch (r) {
    case 2: return;
    case 7: LimpiarPermutacion(); break;
    // The target is passed as one slot index, day by day: with 12 slots a day, day 2 and slot 3
    // give 2 * 12 + 3 = 27.
    case 6: MarcarPermutacion(s, dia * CasillasDia() + franja); break;
    case 1: EjecutarPermutacion(); break;
    default:
      SolucionModificada = 1;
      DepurarTextosLibres();
      break;
  }
  ResumenHorario(this);
}

void TMarcoSoluc::MIntercambiarClick() {
  int dia, franja, entidad;
  if (!CeldaSeleccionada(this, dia, franja, entidad)) return;
  ValorarEstadoActual();
  LimpiarCombinaciones(1);
  int r;
  {
    TFormIntercambiar dialogo(this);
    Traducir(&dialogo);
    // The entity is set before FormActivate, which is called by hand ahead of exec.
    dialogo.FijarEntidad(Estado.FichasVista, entidad);
    dialogo.FormActivate();
    r = dialogo.exec();
    // Read inside the block, while the dialog still exists, and whatever result it closed with.
    dialogo.LeerDatos();
  }
  // Result 1 swaps days and hours, 6 swaps teachers. Any other result swaps nothing but still
  // reaches the purge of free texts and the summary below.
  if (r == 1) {
    IntercambiarDiasHoras();
  } else if (r == 6) {
    const TDatosIntercambio& d = DatosIntercambio;
    char texto[kLongitudMensaje];
    // All six fields must be filled. This is tested before the teachers are compared, so two empty
    // teachers are reported as incomplete data and not as the same teacher.
    if (!d.Asignatura1[0] || !d.Grupo1[0] || !d.Profesor1[0] || !d.Asignatura2[0] || !d.Grupo2[0] || !d.Profesor2[0]) {
      TextoIdioma("SDatosImcompl", "Datos incompletos", texto);
      plataforma::MostrarMensaje(texto, TituloAtencion, plataforma::Icono::Error);
    } else if (std::strcmp(d.Profesor1, d.Profesor2) == 0) {
      TextoIdioma("SMismoProf", "El profesor es el mismo.", texto);
      plataforma::MostrarMensaje(texto, TituloAtencion, plataforma::Icono::Error);
    } else {
      IntercambiarProfesores();
    }
  }
  DepurarTextosLibres();
  ResumenHorario(this);
}

// ---------------------------------------------------------------------------------------
// Drag and drop

void TMarcoSoluc::EmpezarArrastreMarco() {
  // The summary runs first, even when no cell turns out to be selected and no drag begins.
  ResumenHorario(this);
  int dia, franja, entidad;
  if (!CeldaSeleccionada(this, dia, franja, entidad)) return;
  EmpezarArrastre(Estado.FichasVista, entidad, dia, franja);
  setCursor(Qt::DragMoveCursor);
  // This is what makes the next DrawGridMouseUp treat the release as a drop.
  EstadoArrastre = 1;
  ActualizarPanelInfo(this, OrigenArrastre.Sesion, OrigenArrastre.Texto);
}

void TMarcoSoluc::DrawGridMouseUp(TDrawGrid* rejilla, QMouseEvent* evento) {
  unsetCursor();
  // Evaluated before EstadoArrastre is cleared. Cursor and state are reset ahead of every early
  // return, so a release that drops nothing still ends the drag.
  const bool arrastrando = VistaActiva() != kVistaNinguna && EstadoArrastre > 0;
  EstadoArrastre = 0;
  if (!arrastrando || !rejilla || !evento) return;
  const QPoint p = evento->position().toPoint();
  int dia, franja, entidad;
  // The cell under the pointer is selected first, then read back as the destination; if either
  // step fails, nothing is dropped.
  if (!SeleccionarCeldaRaton(this, rejilla, Estado.ConfCeldaVista, p.x(), p.y()) ||
      !CeldaSeleccionada(this, dia, franja, entidad))
    return;
  // A negative result from SoltarArrastre leaves the summary as it was.
  if (SoltarArrastre(Estado.FichasVista, entidad, dia, franja) >= 0) ResumenHorario(this);
}

// ---------------------------------------------------------------------------------------
// Placing or moving one session with the generator

void TMarcoSoluc::MPonerGenerarClick() {
  // Works only while the unplaced list is the page in front.
  if (!PageControl || PageControl->currentWidget() != TabSinColocar) return;
  const int s = SesionInformeActual(this);
  if (s < 0) return;
  // The generator call receives just a command name, so the chosen session is put in SesionEditada
  // beforehand.
  SesionEditada = s;
  DescribirSesion(s);
  EjecutarGeneracion("PonerEditada");
}

void TMarcoSoluc::MMoverGenerarClick() {
  int s = -1;
  if (VistaActiva() != 0) {
    // On a timetable view: the session in the selected cell.
    int dia = 0, franja = 0, entidad = 0;
    if (!CeldaSeleccionada(this, dia, franja, entidad)) return;
    s = SesionEn(Estado.FichasVista, entidad, dia, franja);
  } else if (PageControl && PageControl->currentWidget() != TabSinColocar && ListaDePagina(this)) {
    // The unplaced list is never a source of a move.
    s = SesionInformeActual(this);
  }
  // Reached with s still negative when the cell has no session, or when the page in front is the
  // unplaced list or has no list; the session in hand is then kept.
  if (s < 0) return;
  SesionEditada = s;
  DescribirSesion(s);
  EjecutarGeneracion("MoverEditada");
}
