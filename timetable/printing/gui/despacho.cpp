// The main window's print command and the reports it reaches besides the individual
// timetables: the all-timetables print, the lists of the data frame and the incidences,
// the session lists and the preference count.
#include <QApplication>
#include <QTabWidget>
#include <QTableWidget>

#include "platform/dialogos.h"
#include "platform/estado.h"
#include "platform/gui/rejilla.h"
#include "platform/texto.h"
#include "timetable/dataentry/marco_datos.h"
#include "timetable/generation/gui/inciden.h"
#include "timetable/model/idioma.h"
#include "timetable/printing/conf_impresion.h"
#include "timetable/printing/gui/confimp.h"
#include "timetable/printing/gui/imprimir.h"
#include "timetable/printing/horarios.h"
#include "timetable/printing/listas.h"
#include "timetable/shell/ventanas/traduccion.h"
#include "timetable/solution/marco_soluc.h"
#include "timetable/tables/modulo.h"

TInformesExternos InformesExternos;

void ImprimirHorarios(QWidget* principal, int vista) {
  if (!VistaDeTodos(vista)) return;
  const int conf = ConfDeVista(vista);
  const std::uint8_t color = ConfCeldas[conf].Opciones[kCBColor];

  TEleccionHorario eleccion;
  if (!PedirEleccionHorario(principal, vista, eleccion)) return;

  {
    TFormHorarios horarios(vista == kVistaProfesores ? 1 : vista == kVistaGrupos ? 2 : 3, eleccion);
    bool construido = false;
    {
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

// The list of a table: the print options, then the preview when confirmed. A closed
// table is opened for the list and closed again.
void ImprimirLista(QWidget* principal, TipoLista tipo, plataforma::Tabla& tabla) {
  plataforma::informe::ConfiguracionPagina pagina;
  const int tag = PedirPaginaListado(principal, pagina);
  const bool abierta = tabla.Active();
  try {
    if (!abierta) tabla.Open();
    {
      TFormListas lista(tipo, tabla, pagina, tag);
      if (lista.Tag) lista.QR.VistaPrevia(principal);
    }
  } catch (const plataforma::ErrorDbase& error) {
    plataforma::MostrarMensaje(error.what(), TituloAtencion, plataforma::Icono::Error);
  }
  if (!abierta) tabla.Close();
}

void MostrarPreferencias(TMarcoDatos* datos) {
  if (datos && ServiciosMarcoDatos.MostrarPreferencias) ServiciosMarcoDatos.MostrarPreferencias(datos);
}

TFormIncidencias* IncidenciasActivas() {
  for (QWidget* w : {QApplication::activeModalWidget(), QApplication::activeWindow()})
    if (auto* f = qobject_cast<TFormIncidencias*>(w)) return f;
  return nullptr;
}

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
  const TRejillaTexto rejilla = RejillaDe(*grid);
  TFormListasb informe(&rejilla, pagina, tag);
  if (informe.Tag) informe.QR.VistaPrevia(principal);
}

void ImprimirMarcoDatos(QWidget* principal, TMarcoDatos* datos) {
  if (!DataMod) return;
  if (datos->gridErrores && datos->gridErrores->hasFocus()) {
    plataforma::Tabla* errores = datos->gridErrores->DataSource();
    ImprimirLista(principal, TipoLista::Errores, errores ? *errores : DataMod->TablaErrores);
    MostrarPreferencias(datos);
    return;
  }
  QWidget* pestana = datos->PageControl ? datos->PageControl->currentWidget() : nullptr;
  if (!pestana) return;
  auto externo = [&](const std::function<void(QWidget*)>& informe) {
    if (informe) informe(principal);
  };
  if (pestana == datos->TabConex) return externo(InformesExternos.ConexPrint);
  if (pestana == datos->TabPGA) return externo(InformesExternos.Listasc);
  if (pestana == datos->TabResPref) return ImprimirRecuento(principal, datos);
  if (pestana == datos->TabNomAsg) return ImprimirLista(principal, TipoLista::NomAsg, DataMod->TablaNomAsg);
  if (pestana == datos->TabAsig) return ImprimirLista(principal, TipoLista::Asig, DataMod->TablaAsig);
  if (pestana == datos->TabAsigProf) return ImprimirLista(principal, TipoLista::AsigProf, DataMod->TablaAsigProf);
  TipoLista tipo;
  TwwTable* tabla;
  if (pestana == datos->TabProfes) tipo = TipoLista::Prof, tabla = &DataMod->TablaProf;
  else if (pestana == datos->TabGrupos) tipo = TipoLista::Grup, tabla = &DataMod->TablaGrup;
  else if (pestana == datos->TabAulas) tipo = TipoLista::Aula, tabla = &DataMod->TablaAula;
  else return;
  if (InformesExternos.EstructPr &&
      plataforma::MostrarMensaje(TextoIdioma("SIncluirListAsig", "¿Incluir lista de asignaturas?", TextoMensaje),
                                 TituloAtencion, plataforma::Icono::Pregunta,
                                 plataforma::Botones::SiNo) == plataforma::RespuestaSi)
    return InformesExternos.EstructPr(principal);
  ImprimirLista(principal, tipo, *tabla);
}

void ImprimirListaSesiones(QWidget* principal, TMarcoSoluc* marco) {
  // The list whose tab was shown last; none before a list tab has been shown.
  if (!TFormListasd::TablaDeLista(marco->TextoClave)) return;
  plataforma::informe::ConfiguracionPagina pagina;
  const int tag = PedirPaginaListado(principal, pagina);
  try {
    TFormListasd lista(marco->TextoClave, pagina, tag);
    if (lista.Tag) lista.QR.VistaPrevia(principal);
  } catch (const plataforma::ErrorDbase& error) {
    plataforma::MostrarMensaje(error.what(), TituloAtencion, plataforma::Icono::Error);
  }
}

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
  if ((otra == marco->TabInfHorProf || otra == marco->TabProfDisp) && InformesExternos.ListasE)
    InformesExternos.ListasE(principal);
}

}  // namespace

void FilePrint(QWidget* principal, TMarcoSoluc* marcoSoluc) {
  TMarcoDatos* datos = MarcoDatosVisible(principal);
  if (TFormIncidencias* incidencias = IncidenciasActivas()) {
    if (plataforma::Tabla* tabla = incidencias->RejillaIncidencias->DataSource())
      ImprimirLista(principal, TipoLista::Incidencias, *tabla);
    MostrarPreferencias(datos ? datos : principal ? principal->findChild<TMarcoDatos*>() : nullptr);
    return;
  }
  if (datos) return ImprimirMarcoDatos(principal, datos);
  if (marcoSoluc) ImprimirMarcoSoluc(principal, marcoSoluc);
}
