// Showing the tabs of the data frame: the grid and table each tab works on, the filter of
// the lines grid of the teacher, group, room and connection tabs, the commands each tab
// offers, the titles that tell the sort order and the columns of options that are off.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QToolButton>

#include <cstdio>
#include <cstring>

#include "platform/gui/rejilla.h"
#include "platform/texto.h"
#include "timetable/dataentry/gui/cruce.h"
#include "timetable/dataentry/gui/detalles.h"
#include "timetable/dataentry/gui/marco_datos.h"
#include "timetable/dataentry/gui/resumen_pref.h"
#include "timetable/dataentry/transferencia/campos.h"
#include "timetable/dataentry/transferencia/transferencia.h"
#include "timetable/model/claves.h"
#include "timetable/model/distribucion.h"
#include "timetable/model/idioma.h"
#include "timetable/model/preparacion/errores.h"
#include "timetable/model/preparacion/validacion.h"

using plataforma::Condicion;
using plataforma::RejillaDatos;
using plataforma::Tabla;

namespace {

// Dereferences DataMod unchecked, so the data module must exist; EsTablaLineas tests it first for
// that reason.
TDataMod& D() { return *DataMod; }

// Calls a hook if the main window has filled it and otherwise does nothing. A result of the hook
// is dropped.
template <typename F>
void Llamar(const std::function<F>& f, auto&&... argumentos) {
  if (f) f(argumentos...);
}

// A filter of one or more conditions "CAMPO='valor'" joined by AND.
void FiltrarPorCondiciones(Tabla& t, std::vector<Condicion> condiciones) {
  // Removes the predicate a room filter may have left, so that the conditions alone decide.
  // FiltrarLineasEntidad does the reverse when it sets that predicate.
  t.SetFilter(std::function<bool(Tabla&)>{});
  t.SetFilter(std::move(condiciones));
}

Condicion Igual(const char* campo, std::string valor) {
  return Condicion{campo, Condicion::Operador::Igual, plataforma::Valor(std::move(valor)), false};
}

// Index 0 is the room column that stays when undetermined rooms are off; the loop that hides the
// others therefore starts at 1.
const char* const kCamposAula[5] = {"AULA0", "AULA1", "AULA2", "AULA3", "AULA4"};

}  // namespace

// ---------------------------------------------------------------------------------------
// Columns

void TMarcoDatos::ColumnasRejilla(RejillaDatos* rejilla) {
  // Lists the fields the grid should show, from the table's columns less those of options that are
  // off. The table is set anew only when this list differs from the one remembered in columnas_.
  auto* tabla = static_cast<TwwTable*>(rejilla->DataSource());
  if (!tabla) return;
  std::vector<std::string> campos;
  const bool lineas = EsTablaLineas(tabla);
  for (const TColumnaRejilla& c : tabla->Columnas) {
    if (lineas && !UsarConexFlex && (c.campo == "NCONFLEX" || c.campo == "NIVELCON")) continue;
    // Picks names of five characters that begin with AULA, except AULA0: AULA1 to AULA4, and AULAN
    // too should it be a column.
    if (lineas && !UsarAulaIndet && c.campo.size() == 5 && c.campo.rfind("AULA", 0) == 0 && c.campo != "AULA0")
      continue;
    campos.push_back(c.campo);
  }
  // With the same fields as last time a refresh is enough, for instance after a title has changed.
  auto anterior = columnas_.find(rejilla);
  if (anterior != columnas_.end() && anterior->second == campos) {
    rejilla->ActualizarColumnas();
    return;
  }
  columnas_[rejilla] = campos;
  rejilla->EstablecerTabla(tabla, campos);
}

bool TMarcoDatos::EsTablaLineas(const Tabla* t) const {
  // Compares addresses: TablaAsig serves the lines tab, TablaAsigEstruct the filtered lines of the
  // teacher, group, room and connection tabs.
  return t && DataMod && (t == &D().TablaAsig || t == &D().TablaAsigEstruct);
}

// Hides the fields of the options that are off in both line tables, then rebuilds the columns of
// the five grids that show them. A closed table is skipped before its fields are looked up.
void TMarcoDatos::OcultarColumnasOpcionales() {
  TDataMod& d = D();
  for (TwwTable* t : {&d.TablaAsig, &d.TablaAsigEstruct}) {
    if (!t->Active()) continue;
    if (!UsarConexFlex)
      for (const char* c : {"NCONFLEX", "NIVELCON"}) t->FieldByName(c).Visible = false;
    if (!UsarAulaIndet)
      for (int k = 1; k < 5; ++k) t->FieldByName(kCamposAula[k]).Visible = false;
  }
  for (RejillaDatos* g : {DBGridAsig, DBGridAsigProf, DBGridAsigGrup, DBGridAsigAula, DBGridConex}) ColumnasRejilla(g);
}

// The titles of the teacher, group and room columns of a lines grid for a sort order.
void TMarcoDatos::TituloColumnasLineas(RejillaDatos* rejilla, const std::string& orden) {
  auto* t = rejilla ? static_cast<TwwTable*>(rejilla->DataSource()) : nullptr;
  // The connections tab without connections leaves the grid of the tab before current.
  if (!t || !t->Active() || !EsTablaLineas(t)) return;
  char texto[kLongitudMensaje];
  // Marks the column the lines are sorted by, by code or by number. With the order PROFN the
  // teacher title becomes "Prof.~(num)" while the group and room titles get no mark; an empty
  // order marks none.
  auto sufijo = [&orden](const char* codigo, const char* numero) -> std::string {
    if (orden == codigo) return "~(abr)";
    if (orden == numero) return "~(num)";
    return {};
  };
  TextoIdioma("SProf", "Prof.", texto);
  t->FieldByName("PROF").DisplayLabel = texto + sufijo("PROF", "PROFN");
  TextoIdioma("SGrupo", "Grupo", texto);
  t->FieldByName("GRUP").DisplayLabel = texto + sufijo("GRUP", "GRUPN");
  TextoIdioma("SAula", "Aula", texto);
  // With undetermined rooms on there are further room columns, so the first is numbered: the order
  // AULAN gives "Aula1~(num)", and "Aula~(num)" when the option is off.
  t->FieldByName("AULA0").DisplayLabel = std::string(texto) + (UsarAulaIndet ? "1" : "") + sufijo("AULA0", "AULAN");
  rejilla->ActualizarColumnas();
}

// ---------------------------------------------------------------------------------------
// Tab change

void TMarcoDatos::MostrarDetalle(QWidget* pestana) {
  TGanchosMarcoDatos& m = D().Marco;
  using P = TGanchosMarcoDatos::Pestana;
  // The data module learns the new tab before the show handler runs, so whatever the handler sets
  // off there already sees it. Tabs without a value of their own count as Otra.
  m.PestanaActiva = pestana == TabProfes ? P::TabProfes
                    : pestana == TabGrupos ? P::TabGrupos
                    : pestana == TabAulas  ? P::TabAulas
                    : pestana == TabConex  ? P::TabConex
                                           : P::Otra;
  if (pestana == TabNomAsg) TabNomAsgShow();
  else if (pestana == TabProfes) TabProfesShow();
  else if (pestana == TabGrupos) TabGruposShow();
  else if (pestana == TabAulas) TabAulasShow();
  else if (pestana == TabAsig) TabAsigShow();
  else if (pestana == TabAsigProf) TabAsigProfShow();
  else if (pestana == TabConex) TabConexShow();
  else if (pestana == TabComent) TabComentShow();
  else if (pestana == TabDepart) Llamar(ServiciosMarcoDatos.TabDepartShow, this);
  else if (pestana == TabPGA || pestana == TabResPref) {
    // The cross table and the preference summary have no grid of their own for the commands.
    RejillaActual = nullptr;
    TablaActual = nullptr;
    TablaEntidadActual = nullptr;
    DesactivarMenusEdicion();
    if (pestana == TabPGA) TabPGAShow(this);
    else TabResPrefShow(this);
  }
}

void TMarcoDatos::PageControlChange() {
  // Second half of a tab change: the show handler has already chosen the grid and tables, and this
  // brings the side windows, filter commands, titles and main window into line with them.
  // Replicating lines is off until the lines tab turns it on below.
  MReplicarLinea->menuAction()->setEnabled(false);
  // The teacher–subject tab needs at least one subject and one teacher. Otherwise the user is sent
  // to the tab where they are entered; when both are missing, subjects come first.
  if (PageControl->currentWidget() == TabAsigProf && (NumNombresAsig == 0 || NumProfesores == 0)) {
    QWidget* destino = NumNombresAsig == 0 ? TabNomAsg : TabProfes;
    ActivarPestana(destino);
    destino->setFocus();
  }
  AsignaClav();
  // Read only now, because the redirection above may have changed the page.
  QWidget* activa = PageControl->currentWidget();
  if (activa == TabNomAsg) MostrarColoresNomAsg(*this);
  else if (activa == TabProfes || activa == TabGrupos || activa == TabAulas || activa == TabPGA)
    MostrarPreferencias(*this);
  else if (activa == TabConex) MostrarDistriConex(*this);
  if (FichasActuales == FichasProfesores) MostrarAsigProfesor(*this);
  if (activa == TabNomAsg) DataSourceNomAsgDataChange(*this, false);
  if (activa == TabConex) DataSourceConexDataChange(*this);

  if (activa == TabAsig) {
    MReplicarLinea->menuAction()->setEnabled(true);
    if (ErroresEnAsignaturas) {
      ApagarFiltroAsignaturas();
    } else {
      // Three states result. Filtered lines: panel shown, filter commands off. Unfiltered with
      // dialog criteria: panel hidden, commands on. Unfiltered without criteria: panel and
      // commands both on. DBGridAsigEnter sets the same three.
      FiltroAsignaturas.PanelVisible = true;
      FiltroAsignaturas.MenuMarco = FiltroAsignaturas.MenuPrincipal = FiltroAsignaturas.Boton = true;
      if (D().TablaAsig.Active() && D().TablaAsig.Filtered())
        FiltroAsignaturas.MenuMarco = FiltroAsignaturas.MenuPrincipal = FiltroAsignaturas.Boton = false;
      else if (!CriteriosFiltroAsig.empty())
        FiltroAsignaturas.PanelVisible = false;
      MostrarFiltroMarcoDatos();
    }
  }

  // The grid must show the lines too: a connections tab without connections keeps the
  // grid of the tab before it.
  if (EsTablaLineas(TablaActual) && RejillaActual && EsTablaLineas(RejillaActual->DataSource())) {
    // Each of these tabs has its own sort order; on another tab the empty string leaves the titles
    // without a mark.
    const std::string orden = activa == TabAsig     ? OrdenAsig
                              : activa == TabGrupos ? OrdenGrupos
                              : activa == TabProfes ? OrdenProfes
                              : activa == TabAulas  ? OrdenAulas
                              : activa == TabConex  ? OrdenConex
                                                    : std::string();
    TituloColumnasLineas(RejillaActual, orden);
  }
  // The teacher list is shared by the lookups. A filter on it may stand only on the department
  // tab; elsewhere the list has to offer every teacher.
  if (activa != TabDepart && D().TablaProfList.Active()) D().TablaProfList.SetFiltered(false);
  Llamar(ServiciosMarcoDatos.ActualizarTitulo);
  setFocus();
  Llamar(ServiciosMarcoDatos.SincronizarMarcos);
}

// ---------------------------------------------------------------------------------------
// Detail tabs: the lines of the current teacher, group, room or connection

void TMarcoDatos::FiltrarLineasEntidad() {
  // Chooses the filter by comparing TablaEntidadActual with the entity tables, so that pointer
  // must be set and the lines table open; otherwise nothing changes.
  TDataMod& d = D();
  TwwTable& lineas = d.TablaAsigEstruct;
  if (!TablaEntidadActual || !lineas.Active()) return;
  TwwTable& e = *TablaEntidadActual;
  transferencia::Abrir(e);
  // Without a current entity the filter looks for "####" instead of an empty code, which could
  // match the lines that have no teacher, group or room.
  const bool vacia = e.IsEmpty();
  const std::string a = vacia ? std::string() : e.FieldByName("ABREV").AsString();
  // Off while the filter is being replaced and on again at the end, so the lines are not filtered
  // by a half-changed state.
  lineas.SetFiltered(false);
  if (&e == &d.TablaProf) {
    FiltrarPorCondiciones(lineas, {Igual("PROF", vacia ? "####" : a)});
  } else if (&e == &d.TablaGrup) {
    FiltrarPorCondiciones(lineas, {Igual("GRUP", vacia ? "####" : a)});
  } else if (&e == &d.TablaAula) {
    if (vacia) {
      FiltrarPorCondiciones(lineas, {Igual("AULA0", "####")});
    } else if (a == "*") {
      // The room "*" is looked up by its number in AULAN, not by its code in the room fields.
      FiltrarPorCondiciones(lineas, {Igual("AULAN", "29998")});
    } else {
      // The lines whose only room is a, whichever room field holds it.
      lineas.SetFilter(std::vector<Condicion>{});
      // For a = "12", a line with 12 in AULA1 and the other fields empty passes (one filled, one
      // equal); 12 and 14 together fail with two filled. An empty a never passes, since one filled
      // field leaves four equal ones. The code is captured by value because the filter outlives
      // this call.
      lineas.SetFilter([a](Tabla& t) {
        int iguales = 0, llenos = 0;
        for (const char* c : kCamposAula) {
          const std::string aula = t.FieldByName(c).AsString();
          llenos += !aula.empty();
          iguales += aula == a;
        }
        return llenos == 1 && iguales == 1;
      });
    }
  } else if (&e == &d.TablaConex) {
    long n = 0;
    // The number is checked against the table's bounds before it is used as an index. For "007" it
    // is 7: if Conexiones[7].Tipo is 0 the filter is NCON = "007", otherwise NCONFLEX = "007". The
    // comparison uses the text, not the number.
    const bool flexible = transferencia::LeerNumero(a, n) && n >= 1 && n < CapConexiones && Conexiones &&
                          Conexiones[n].Tipo != 0;
    FiltrarPorCondiciones(lineas, {Igual(flexible ? "NCONFLEX" : "NCON", a)});
  }
  lineas.SetFiltered(true);
}

// The lines of the current entity in the tab's grid, in the tab's order.
void TMarcoDatos::MostrarLineasEntidad(RejillaDatos* rejilla, TwwTable& entidad, const std::string& orden,
                                       TEntidad* fichas) {
  // The tab's panel edits these records, also when the tab was shown before and the
  // frame's activation set the teachers' in between: its edits are read back by them.
  FichasActuales = fichas;
  TipoFichas = 0;
  // The grid is already current, so its table, filter and order still stand; only the records
  // above had to be set again.
  if (RejillaActual == rejilla) return;
  DesactivarMenusEdicion();
  TDataMod& d = D();
  transferencia::Abrir(d.TablaAsigEstruct);
  d.TablaAsigEstruct.FieldByName("PREF").Visible = false;
  TablaActual = &d.TablaAsigEstruct;
  TablaActualTransferencia = TablaActual;
  // Has to precede FiltrarLineasEntidad, which reads it to choose the filter.
  TablaEntidadActual = &entidad;
  OcultarColumnasOpcionales();
  FiltrarLineasEntidad();
  // Order and renumbering come after the filter, as the filter decides which lines there are to
  // number.
  d.TablaAsigEstruct.SetIndexName(orden);
  if (!d.TablaAsigEstruct.IsEmpty()) RenumerarTabla(d.TablaAsigEstruct);
  RejillaActual = rejilla;
  if (fichas != FichasAulas) RejillaActual->IrACampo("EDIFICIO");
}

// These three tabs differ only in grid, entity table, sort order and model records; the shared
// method does the rest.
void TMarcoDatos::TabProfesShow() { MostrarLineasEntidad(DBGridAsigProf, D().TablaProf, OrdenProfes, FichasProfesores); }
void TMarcoDatos::TabGruposShow() { MostrarLineasEntidad(DBGridAsigGrup, D().TablaGrup, OrdenGrupos, FichasGrupos); }
void TMarcoDatos::TabAulasShow() { MostrarLineasEntidad(DBGridAsigAula, D().TablaAula, OrdenAulas, FichasAulas); }

void TMarcoDatos::TabConexShow() {
  // Takes the same steps as MostrarLineasEntidad but leaves FichasActuales as it is, and has to
  // cope with a table without connections.
  if (RejillaActual == DBGridConex) return;
  DesactivarMenusEdicion();
  TDataMod& d = D();
  for (int& e : EstadoDistribucion) e = 0;
  transferencia::Abrir(d.TablaAsigEstruct);
  d.TablaAsigEstruct.FieldByName("PREF").Visible = false;
  TablaActual = &d.TablaAsigEstruct;
  TablaActualTransferencia = TablaActual;
  TablaEntidadActual = &d.TablaConex;
  OcultarColumnasOpcionales();
  transferencia::Abrir(d.TablaConex);
  // Without connections RejillaActual is deliberately not set: the early return above then does
  // not apply next time, and the grid is enabled once a connection exists. Code that uses
  // RejillaActual on this tab must therefore check which table it shows.
  if (d.TablaConex.IsEmpty()) {
    DBGridConex->setEnabled(false);
    // DBGridAsigCellChanged ignores cell moves while this is not zero, so it must not stay set on
    // this early exit.
    d.CargandoTablas = 0;
    return;
  }
  DBGridConex->setEnabled(true);
  FiltrarLineasEntidad();
  d.TablaAsigEstruct.SetIndexName(OrdenConex);
  if (!d.TablaAsigEstruct.IsEmpty()) RenumerarTabla(d.TablaAsigEstruct);
  RejillaActual = DBGridConex;
  RejillaActual->IrACampo("EDIFICIO");
}

// ---------------------------------------------------------------------------------------
// The other tabs

void TMarcoDatos::TabAsigShow() {
  // Nothing is reloaded while this grid is still the current one. Otherwise both line tables are
  // closed and TablaAsig is opened again, the combos are refilled and the filter and order
  // applied.
  if (RejillaActual == DBGridAsig) return;
  TDataMod& d = D();
  QComboBox* combos[] = {CBAsigFiltro, CBProfFiltro, CBGrupFiltro, CBAulaFiltro, CBConexFiltro};
  QString textos[5];
  // Refilling the combos clears their choice, so the texts are kept here and put back before the
  // filter is built.
  for (int k = 0; k < 5; ++k) textos[k] = combos[k]->currentText();
  d.TablaAsigEstruct.Close();
  d.TablaAsig.Close();
  TablaEntidadActual = nullptr;
  TablaActual = &d.TablaAsig;
  TablaActualTransferencia = TablaActual;
  // The table opens in the order of N; the order chosen for the tab is applied at the end, after
  // the filter.
  d.TablaAsig.SetIndexName("N");
  d.TablaAsig.Open();
  OcultarColumnasOpcionales();
  RejillaActual = DBGridAsig;
  DesactivarMenusEdicion();
  // Must follow DesactivarMenusEdicion, which would switch these commands off again.
  for (const char* c : {"MBuscar", "MSuprimirLinea", "MInsertar"}) HabilitarComando(c, true);
  HabilitarEnPrincipal("SpeedButtonFiltro", true);
  MReplicarLinea->menuAction()->setEnabled(true);
  DBGridAsigIButton->setEnabled(!CriteriosFiltroAsig.empty());
  // With no lines at all an empty row is started so that typing can begin at once. The table is
  // then inserting, which skips the sorting below.
  if (NumAsignaturas == 0 && d.TablaAsig.IsEmpty()) {
    d.TablaAsig.Append();
    RejillaActual->IrACampo("EDIFICIO");
  }
  {
    // Clearing, filling and selecting would otherwise send a change signal each time. The blockers
    // last until the end of this block, and the filter is then built once.
    std::vector<QSignalBlocker> bloqueos;
    for (QComboBox* c : combos) bloqueos.emplace_back(c);
    // The first entry is empty and means no restriction. The list table is also used by the
    // lookups, so its current row is marked before the walk and restored after it.
    auto llenar = [](QComboBox* c, TwwTable& lista) {
      c->clear();
      c->addItem(QString());
      transferencia::Abrir(lista);
      const plataforma::Marca marca = lista.GetBookmark();
      for (lista.First(); !lista.Eof(); lista.Next())
        c->addItem(plataforma::DeCp1252(lista.FieldByName("ABREV").AsString()));
      lista.GotoBookmark(marca);
    };
    d.TablaNomAsgList.SetFiltered(false);  // every subject name (the lookups may have filtered it)
    llenar(CBAsigFiltro, d.TablaNomAsgList);
    llenar(CBProfFiltro, d.TablaProfList);
    llenar(CBGrupFiltro, d.TablaGrupList);
    llenar(CBAulaFiltro, d.TablaAulaList);
    CBConexFiltro->clear();
    CBConexFiltro->addItem(QString());
    // A missing RefConexiones ends the loop at once, and numbers without a list are left out. The
    // text has at least three digits, so connection 7 is offered as "007".
    for (int c = 0; c < CapConexiones && RefConexiones; ++c) {
      if (!RefConexiones[c].Lista) continue;
      char numero[8];
      std::snprintf(numero, sizeof numero, "%03d", c);
      CBConexFiltro->addItem(QString::fromLatin1(numero));
    }
    // In a combo that is not editable, a text no longer in the list selects nothing and the empty
    // entry stays.
    for (int k = 0; k < 5; ++k) combos[k]->setCurrentText(textos[k]);
  }
  ConstruirFiltroAsig();
  // A row being inserted or edited must not be moved under the user, so sorting and renumbering
  // need a table that is only being browsed.
  if (d.TablaAsig.State() == plataforma::EstadoTabla::Navegacion) {
    d.TablaAsig.SetIndexName(OrdenAsig);
    RenumerarTabla(d.TablaAsig);
  }
  OcultarVentanasLaterales();
  RejillaActual->IrACampo("EDIFICIO");
}

void TMarcoDatos::TabAsigProfShow() {
  if (RejillaActual == DBGridAsigDeProf) return;
  OcultarVentanasLaterales();
  EscribirTablaAsigProf();
  TDataMod& d = D();
  transferencia::Abrir(d.TablaAsigProf);
  TablaActual = &d.TablaAsigProf;
  TablaActualTransferencia = TablaActual;
  // There is no entity behind this grid, and with null FiltrarLineasEntidad does nothing.
  TablaEntidadActual = nullptr;
  RejillaActual = DBGridAsigDeProf;
  DesactivarMenusEdicion();
  for (const char* c : {"MBuscar", "MSuprimirLinea", "MInsertar"}) HabilitarComando(c, true);
  d.TablaAsigProf.SetIndexName(OrdenAsigProf);
}

void TMarcoDatos::TabNomAsgShow() {
  // Unlike the lines tabs there is no early return: tables, commands and order are set again each
  // time the tab is shown.
  TDataMod& d = D();
  TablaActual = &d.TablaNomAsg;
  TablaActualTransferencia = TablaActual;
  TablaEntidadActual = nullptr;
  RejillaActual = DBGridNomAsg;
  DesactivarMenusEdicion();
  HabilitarComando("MBuscar", true);
  // While new names are barred, inserting and deleting stay off, as DesactivarMenusEdicion left
  // them; searching remains possible.
  if (!ImpedirNombresNuevos) {
    HabilitarComando("MSuprimirLinea", true);
    HabilitarComando("MInsertar", true);
  }
  transferencia::Abrir(d.TablaNomAsg);
  if (NumNombresAsig == 0 && d.TablaNomAsg.IsEmpty()) {
    // The table's new-row event refuses the row when new names are not allowed; the tab
    // then shows the empty table.
    try {
      d.TablaNomAsg.Append();
    } catch (const plataforma::AbortoSilencioso&) {
      // A refused row may leave the table inserting. Cancelling brings it back to browsing, which
      // the sorting at the end requires.
      if (d.TablaNomAsg.State() != plataforma::EstadoTabla::Navegacion) d.TablaNomAsg.Cancel();
    }
  }
  DataSourceNomAsgDataChange(*this, false);
  // Skipped while the new row started above is still open.
  if (d.TablaNomAsg.State() == plataforma::EstadoTabla::Navegacion) {
    d.TablaNomAsg.SetIndexName(OrdenNomAsg);
    RenumerarTabla(d.TablaNomAsg);
  }
}

void TMarcoDatos::TabComentShow() {
  // With no grid and no table the edit commands have nothing to work on, so they are switched off
  // too.
  RejillaActual = nullptr;
  TablaActual = nullptr;
  TablaEntidadActual = nullptr;
  DesactivarMenusEdicion();
  OcultarVentanasLaterales();
  HabilitarEnPrincipal("SpeedButton9", false);
  HabilitarEnPrincipal("MImprimir", false);
  MostrarEnPrincipal("OvcFontComboBox", false);
  MostrarEnPrincipal("OvcComboSizeFontBox", false);
  // The model's text is in code page 1252 with CR LF line ends, while the memo works with LF. One
  // final line end is dropped: "a", CR LF, "b", CR LF shows as two lines without an empty third.
  QString texto = plataforma::DeCp1252(transferencia::Texto(ComentarioGeneral));
  texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  if (texto.endsWith(QLatin1Char('\n'))) texto.chop(1);
  MemoComent->setPlainText(texto);
}

// ---------------------------------------------------------------------------------------
// Entering and leaving the lines grid and the detail panels

// The current cell of the lines tab's grid moved: the preference window shows the group,
// teacher or room of the new cell, or its line. Only a move made in the grid feeds it: the
// frame's own moves of the lines (renumbering when it is left) do not change the record
// under a user typing in the window.
void TMarcoDatos::DBGridAsigCellChanged() {
  TDataMod& d = D();
  // Moves made while tables load, or while another grid or table is current, do not count. During
  // TabAsigShow, for example, TablaActual is set before RejillaActual.
  if (d.CargandoTablas || TablaActual != &d.TablaAsig || RejillaActual != DBGridAsig) return;
  QWidget* foco = QApplication::focusWidget();
  if (foco && (foco == DBGridAsig || DBGridAsig->isAncestorOf(foco))) RefrescarPreferencias(*this);
  ActualizarTituloBuscar();
  // UltimoN keeps the number of the last line stood on; a row still being inserted does not
  // replace it.
  if (d.TablaAsig.Active() && !d.TablaAsig.IsEmpty() && d.TablaAsig.State() != plataforma::EstadoTabla::Insercion)
    d.UltimoN = d.TablaAsig.FieldByName("N").AsInteger();
}

void TMarcoDatos::DBGridAsigEnter() {
  DBGridAsig->IrACampo("EDIFICIO");
  if (ErroresEnAsignaturas) {
    ApagarFiltroAsignaturas();
    return;
  }
  const bool filtrada = D().TablaAsig.Active() && D().TablaAsig.Filtered();
  // The panel is hidden in one case only: criteria from the dialog exist and the lines are not
  // filtered. The filter commands are on exactly while no filter is.
  FiltroAsignaturas.PanelVisible = filtrada || CriteriosFiltroAsig.empty();
  FiltroAsignaturas.MenuMarco = FiltroAsignaturas.MenuPrincipal = FiltroAsignaturas.Boton = !filtrada;
  MostrarFiltroMarcoDatos();
  MReplicarLinea->menuAction()->setEnabled(true);
}

void TMarcoDatos::DBGridAsigExit() {
  // The filter commands and line replication belong to the focused grid, so they go off when it is
  // left. PanelVisible is not touched, and the panel keeps its state.
  FiltroAsignaturas.MenuMarco = FiltroAsignaturas.MenuPrincipal = FiltroAsignaturas.Boton = false;
  MostrarFiltroMarcoDatos();
  MReplicarLinea->menuAction()->setEnabled(false);
}

void TMarcoDatos::Draw3D1Enter() {
  // A detail panel edits one entity, so the filter commands of the lines are off while it has the
  // focus.
  FiltroAsignaturas.MenuMarco = FiltroAsignaturas.MenuPrincipal = FiltroAsignaturas.Boton = false;
  MostrarFiltroMarcoDatos();
  if (!RejillaActual) PageControlChange();
}

void TMarcoDatos::wwNavButton42Click() {
  // The cross table, preference summary and comment tabs set RejillaActual to null, hence the
  // test.
  if (RejillaActual) RejillaActual->IrACampo("EDIFICIO");
}
