// The main window's print command and the reports it reaches besides the individual
// timetables: the all-timetables print, the lists, cross table, connections and
// structure of the data frame, the incidences, the session lists, the preference count
// and the teacher reports.
#include <QApplication>
#include <QTabWidget>
#include <QTableWidget>

#include "platform/dialogos.h"
#include "platform/estado.h"
#include "platform/gui/rejilla.h"
#include "platform/texto.h"
#include "timetable/dataentry/gui/cruce.h"
#include "timetable/dataentry/gui/detalles.h"
#include "timetable/dataentry/gui/marco_datos.h"
#include "timetable/generation/gui/inciden.h"
#include "timetable/model/idioma.h"
#include "timetable/printing/conf_impresion.h"
#include "timetable/printing/gui/confimp.h"
#include "timetable/printing/gui/imprimir.h"
#include "timetable/printing/horarios.h"
#include "timetable/printing/informes_datos.h"
#include "timetable/printing/listas.h"
#include "timetable/shell/ventanas/traduccion.h"
#include "timetable/solution/gui/marco_soluc.h"
#include "timetable/tables/modulo.h"

// Asks what to print, builds the report for a whole set of timetables and previews it, or shows
// the report's own message when it could not be built. Views of a single timetable are ignored.
void ImprimirHorarios(QWidget* principal, int vista) {
  if (!VistaDeTodos(vista)) return;
  const int conf = ConfDeVista(vista);
  // Read before the choice dialog opens, so that the value put back at the end is the one from
  // before this print.
  const std::uint8_t color = ConfCeldas[conf].Opciones[kCBColor];

  TEleccionHorario eleccion;
  if (!PedirEleccionHorario(principal, vista, eleccion)) return;

  {
    // The report counts its sets from 1: teachers, groups, then rooms. The inner block destroys
    // the report before the colour option is put back.
    TFormHorarios horarios(vista == kVistaProfesores ? 1 : vista == kVistaGrupos ? 2 : 3, eleccion);
    bool construido = false;
    {
      // The busy state covers only the construction; it ends with this block, before the preview
      // or the message waits for the user.
      plataforma::Ocupado ocupado;
      construido = horarios.ConstruirInforme();
    }
    if (construido) horarios.QR.VistaPrevia(principal);
    else plataforma::MostrarMensaje(horarios.Problema, TituloAtencion, plataforma::Icono::Aviso);
  }
  // The colour choice holds for this print only.
  ConfCeldas[conf].Opciones[kCBColor] = color;
}

namespace {

// Runs a report built from the print options; a table error is told.
template <typename Construir>
void Previsualizar(QWidget* principal, Construir construir) {
  plataforma::informe::ConfiguracionPagina pagina;
  // construir runs even when the user cancels, with tag 0, so each caller tests the report's Tag
  // before opening the preview.
  const int tag = PedirPaginaListado(principal, pagina);
  // The callers open the preview inside construir, so a table error during the preview is reported
  // here as well. Other exceptions pass through.
  try {
    construir(pagina, tag);
  } catch (const plataforma::ErrorDbase& error) {
    plataforma::MostrarMensaje(error.what(), TituloAtencion, plataforma::Icono::Error);
  }
}

// The list of a table: the print options, then the preview when confirmed. A closed
// table is opened for the list and closed again.
void ImprimirLista(QWidget* principal, TipoLista tipo, plataforma::Tabla& tabla) {
  // Remembered before anything is opened, so that a table already in use elsewhere stays open
  // after printing.
  const bool abierta = tabla.Active();
  Previsualizar(principal, [&](const plataforma::informe::ConfiguracionPagina& pagina, int tag) {
    if (!abierta) tabla.Open();
    TFormListas lista(tipo, tabla, pagina, tag);
    if (lista.Tag) lista.QR.VistaPrevia(principal);
  });
  // This stands outside the callback, so it also runs after Previsualizar has caught a table
  // error.
  if (!abierta) tabla.Close();
}

// Lets callers pass a null frame. The inner call passes the object itself, which selects the
// overload taking a reference and not this one again.
void MostrarPreferencias(TMarcoDatos* datos) {
  if (datos) MostrarPreferencias(*datos);
}

// The modal window is tried before the active one. With neither present the cast receives null and
// gives null, so the loop needs no check of its own.
TFormIncidencias* IncidenciasActivas() {
  for (QWidget* w : {QApplication::activeModalWidget(), QApplication::activeWindow()})
    if (auto* f = qobject_cast<TFormIncidencias*>(w)) return f;
  return nullptr;
}

// Returns the data frame only while its panel is really on screen; a null result lets FilePrint go
// on to the solution frame.
TMarcoDatos* MarcoDatosVisible(QWidget* principal) {
  if (!principal) return nullptr;
  auto* panel = principal->findChild<QWidget*>(QStringLiteral("PanelSBDatos"));
  if (!panel || !panel->isVisible()) return nullptr;
  return principal->findChild<TMarcoDatos*>();
}

// The preference count grid as the screen shows it.
TRejillaTexto RejillaDe(const QTableWidget& grid) {
  TRejillaTexto r;
  for (int c = 0; c < grid.columnCount(); ++c) r.anchos.push_back(grid.columnWidth(c));
  for (int f = 0; f < grid.rowCount(); ++f) {
    std::vector<std::string>& fila = r.celdas.emplace_back();
    for (int c = 0; c < grid.columnCount(); ++c) {
      const QTableWidgetItem* item = grid.item(f, c);
      // A cell without an item becomes an empty text, so that each row has as many entries as
      // there are column widths.
      fila.push_back(item ? plataforma::ACp1252(item->text()) : std::string());
    }
  }
  return r;
}

void ImprimirRecuento(QWidget* principal, TMarcoDatos* datos) {
  // The count grid is the tab's text grid.
  auto* grid = datos->TabResPref ? datos->TabResPref->findChild<QTableWidget*>() : nullptr;
  if (!grid) return;  // nothing to print before the count exists
  plataforma::informe::ConfiguracionPagina pagina;
  const int tag = PedirPaginaListado(principal, pagina);
  // The report receives the address of this copy, so the copy is declared first and outlives it.
  const TRejillaTexto rejilla = RejillaDe(*grid);
  TFormListasb informe(&rejilla, pagina, tag);
  if (informe.Tag) informe.QR.VistaPrevia(principal);
}

// Collects the cross table's row and column types and copies of its name tables into one object
// for the report. Cell contents are not copied; the report gets the function LeerCeldaPGA to fetch
// them.
void ImprimirCruce(QWidget* principal) {
  TCruceImpreso cruce;
  cruce.TipoFila = TipoPGA(true);
  cruce.TipoColumna = TipoPGA(false);
  cruce.Prof.assign(PGAProf, PGAProf + kEntradasPGA);
  cruce.Grup.assign(PGAGrup, PGAGrup + kEntradasPGA);
  cruce.Asig.assign(PGAAsig, PGAAsig + CapNombresAsig);
  cruce.LeerCeldaPGA = LeerCeldaPGA;
  Previsualizar(principal, [&](const plataforma::informe::ConfiguracionPagina& pagina, int tag) {
    // Moving leaves cruce without its contents, which is fine because Previsualizar calls the
    // callback only once.
    TFormListasc informe(std::move(cruce), pagina, tag);
    if (informe.Tag) informe.QR.VistaPrevia(principal);
  });
}

void ImprimirConexiones(QWidget* principal) {
  Previsualizar(principal, [&](const plataforma::informe::ConfiguracionPagina& pagina, int tag) {
    TFormConexPrint informe(pagina, tag);
    // The tables are opened before the preview and closed only after it returns, so they stay open
    // for as long as it is on screen.
    informe.AbrirTablas();
    if (informe.Tag) informe.QR.VistaPrevia(principal);
    informe.CerrarTablas();
  });
}

// tipo is the entity number set in ImprimirMarcoDatos: 1 for teachers, 2 for groups and 3 for
// rooms.
void ImprimirEstructura(QWidget* principal, int tipo) {
  Previsualizar(principal, [&](const plataforma::informe::ConfiguracionPagina& pagina, int tag) {
    TFormEstructPr informe(tipo, pagina, tag);
    if (informe.Tag) informe.QR.VistaPrevia(principal);
  });
}

void ImprimirProfesores(QWidget* principal, InformeProfesores cual) {
  Previsualizar(principal, [&](const plataforma::informe::ConfiguracionPagina& pagina, int tag) {
    TFormListasE informe(cual, pagina, tag);
    // The report must also have a table; without one there is no preview, even after the user
    // confirmed.
    if (informe.Tag && informe.Tabla) informe.QR.VistaPrevia(principal);
  });
}

// Chooses the report from what the data frame shows. Without DataMod there are no tables to print,
// so nothing happens.
void ImprimirMarcoDatos(QWidget* principal, TMarcoDatos* datos) {
  if (!DataMod) return;
  // The errors grid comes before the tabs: when it has the focus, its list is printed whatever tab
  // is current. A grid without a data source falls back on TablaErrores.
  if (datos->gridErrores && datos->gridErrores->hasFocus()) {
    plataforma::Tabla* errores = datos->gridErrores->DataSource();
    ImprimirLista(principal, TipoLista::Errores, errores ? *errores : DataMod->TablaErrores);
    MostrarPreferencias(datos);
    return;
  }
  QWidget* pestana = datos->PageControl ? datos->PageControl->currentWidget() : nullptr;
  if (!pestana) return;
  if (pestana == datos->TabConex) return ImprimirConexiones(principal);
  if (pestana == datos->TabPGA) return ImprimirCruce(principal);
  if (pestana == datos->TabResPref) return ImprimirRecuento(principal, datos);
  if (pestana == datos->TabNomAsg) return ImprimirLista(principal, TipoLista::NomAsg, DataMod->TablaNomAsg);
  if (pestana == datos->TabAsig) return ImprimirLista(principal, TipoLista::Asig, DataMod->TablaAsig);
  if (pestana == datos->TabAsigProf) return ImprimirLista(principal, TipoLista::AsigProf, DataMod->TablaAsigProf);
  // These three are set together in each branch below, and any other tab returns, so they always
  // have a value afterwards.
  TipoLista tipo;
  TwwTable* tabla;
  int entidad;
  if (pestana == datos->TabProfes) tipo = TipoLista::Prof, tabla = &DataMod->TablaProf, entidad = 1;
  else if (pestana == datos->TabGrupos) tipo = TipoLista::Grup, tabla = &DataMod->TablaGrup, entidad = 2;
  else if (pestana == datos->TabAulas) tipo = TipoLista::Aula, tabla = &DataMod->TablaAula, entidad = 3;
  else return;
  // Yes prints the structure report in place of the plain list, not in addition to it. On the
  // groups tab, Yes leads to ImprimirEstructura with 2 and No to the list of TablaGrup.
  if (plataforma::MostrarMensaje(TextoIdioma("SIncluirListAsig", "¿Incluir lista de asignaturas?", TextoMensaje),
                                 TituloAtencion, plataforma::Icono::Pregunta,
                                 plataforma::Botones::SiNo) == plataforma::RespuestaSi)
    return ImprimirEstructura(principal, entidad);
  ImprimirLista(principal, tipo, *tabla);
}

void ImprimirListaSesiones(QWidget* principal, TMarcoSoluc* marco) {
  // The list whose tab was shown last; none before a list tab has been shown.
  if (!TFormListasd::TablaDeLista(marco->TextoClave)) return;
  Previsualizar(principal, [&](const plataforma::informe::ConfiguracionPagina& pagina, int tag) {
    TFormListasd lista(marco->TextoClave, pagina, tag);
    if (lista.Tag) lista.QR.VistaPrevia(principal);
  });
}

// The timetable views are settled first. Only when none is active do the tabs decide, the main
// page control before the other one, and a tab without a report prints nothing.
void ImprimirMarcoSoluc(QWidget* principal, TMarcoSoluc* marco) {
  const int vista = marco->VistaActiva();
  if (vista == kVistaProfesor || vista == kVistaGrupo || vista == kVistaAula) return ImprimirHorario(principal, marco);
  if (VistaDeTodos(vista)) return ImprimirHorarios(principal, vista);
  QWidget* pagina = marco->PageControl ? marco->PageControl->currentWidget() : nullptr;
  if (pagina && (pagina == marco->TabSinColocar || pagina == marco->TabColocadas))
    return ImprimirListaSesiones(principal, marco);
  QWidget* otra = marco->PageControlOtros ? marco->PageControlOtros->currentWidget() : nullptr;
  if (!otra) return;
  for (QWidget* lista : {marco->TabFijas, marco->TabMarcadas, marco->TabNoProhib, marco->TabNoPrefer,
                         marco->TabNoAlter, marco->TabLibres})
    if (otra == lista) return ImprimirListaSesiones(principal, marco);
  if (otra == marco->TabInfHorProf) return ImprimirProfesores(principal, InformeProfesores::Horarios);
  if (otra == marco->TabProfDisp) return ImprimirProfesores(principal, InformeProfesores::Disponibilidad);
}

}  // namespace

// The first match decides: an active incidences window, then the visible data frame, then the
// solution frame if there is one.
void FilePrint(QWidget* principal, TMarcoSoluc* marcoSoluc) {
  TMarcoDatos* datos = MarcoDatosVisible(principal);
  if (TFormIncidencias* incidencias = IncidenciasActivas()) {
    // Without a data source there is nothing to list, but the command still ends here and does not
    // fall through to the frame behind the window.
    if (plataforma::Tabla* tabla = incidencias->RejillaIncidencias->DataSource())
      ImprimirLista(principal, TipoLista::Incidencias, *tabla);
    // When the data panel is hidden, its frame is looked up directly, so the call reaches it in
    // that case too.
    MostrarPreferencias(datos ? datos : principal ? principal->findChild<TMarcoDatos*>() : nullptr);
    return;
  }
  if (datos) return ImprimirMarcoDatos(principal, datos);
  if (marcoSoluc) ImprimirMarcoSoluc(principal, marcoSoluc);
}
