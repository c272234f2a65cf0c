// The errors grid, the reordering of teachers, rooms and groups, and the update handler.
#include "timetable/dataentry/gui/errores_datos.h"

#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

#include <set>
#include <string>
#include <vector>

#include "platform/gui/controles_datos.h"
#include "platform/gui/rejilla.h"
#include "platform/texto.h"
#include "timetable/dataentry/gui/detalles.h"
#include "timetable/dataentry/gui/marco_datos.h"
#include "timetable/dataentry/transferencia/campos.h"
#include "timetable/dataentry/transferencia/transferencia.h"
#include "timetable/model/preparacion/errores.h"
#include "timetable/model/preparacion/validacion.h"
#include "timetable/data/globales.h"

using plataforma::Tabla;

namespace {

// Moves the user from a row of the problem list to the table row and field it names, and re-sorts
// the teacher, room and group tables. ConectarErrores wires it up: the grid's double click, the
// record navigators, and the sort buttons, which call OrdenarEntidades with their kind and Tag.
// The handlers work on the tables of DataMod and on HayErrores. Changing a sort order must be
// followed by reading the tables back, so that the model keeps their order.
// SustituirErroresRepetidos needs the count that FilasErrores gave before the checks ran.
TDataMod& D() { return *DataMod; }

// Trims blanks only, not tabs or line ends; a text of blanks alone gives an empty string. For "
// AB " a is 2 and the last non-blank is 3, so two characters are taken: "AB".
std::string Recortado(const std::string& texto) {
  const auto a = texto.find_first_not_of(' ');
  if (a == std::string::npos) return {};
  return texto.substr(a, texto.find_last_not_of(' ') - a + 1);
}

// The installed service takes the place of the plain function, it does not add to it.
void VaciarProblemas() {
  if (ServiciosMarcoDatos.VaciarErrores) ServiciosMarcoDatos.VaciarErrores();
  else ::VaciarErrores();
}

}  // namespace

void gridErroresDblClick(TMarcoDatos& m) {
  TDataMod& d = D();
  TwwTable& errores = d.TablaErrores;
  // With no row to follow, just the preferences are refreshed.
  if (!errores.Active() || errores.IsEmpty()) return MostrarPreferencias(m);
  const std::string tabla = Recortado(errores.FieldByName("TABLA").AsString());
  const int linea = errores.FieldByName("LINEA").AsInteger();
  const int item = errores.FieldByName("ITEM").AsInteger();
  struct Destino {
    const char* tabla;
    QWidget* pestana;
    TwwTable* datos;
    plataforma::RejillaDatos* rejilla;
  };
  // Entries with a null grid are pages that show one record in edits: the jump stops at the record
  // and ITEM is ignored. A TABLA that matches no entry changes no tab.
  const Destino destinos[] = {{"NOMASG", m.TabNomAsg, &d.TablaNomAsg, m.DBGridNomAsg},
                              {"ASIG", m.TabAsig, &d.TablaAsig, m.DBGridAsig},
                              {"ASIGPROF", m.TabAsigProf, &d.TablaAsigProf, m.DBGridAsigDeProf},
                              {"GRUPOS", m.TabGrupos, &d.TablaGrup, nullptr},
                              {"PROFES", m.TabProfes, &d.TablaProf, nullptr},
                              {"AULAS", m.TabAulas, &d.TablaAula, nullptr},
                              {"DEPART", m.TabDepart, &d.TablaAsigDepart, m.DBGridAsigDepart}};
  for (const Destino& e : destinos) {
    if (tabla != e.tabla) continue;
    // The lines in a known order first: no filter, numbered in the lines' sort order.
    if (e.datos == &d.TablaAsig && m.PestanaActiva() != m.TabAsig) {
      m.CriteriosFiltroAsig.clear();
      transferencia::Abrir(d.TablaAsig);
      d.TablaAsig.SetFiltered(false);
      // TablaActual names the lines table just while it is indexed and renumbered, and gets its
      // former value back before the tab is activated.
      TwwTable* antes = m.TablaActual;
      m.TablaActual = &d.TablaAsig;
      d.TablaAsig.SetIndexName(OrdenAsig);
      RenumerarTabla(d.TablaAsig);
      m.TablaActual = antes;
    }
    // Made visible first, so that the jump cannot end on a page whose tab is hidden.
    m.PageControl->setTabVisible(m.PageControl->indexOf(e.pestana), true);
    m.ActivarPestana(e.pestana);
    TwwTable& t = *e.datos;
    transferencia::Abrir(t);
    // LINEA is an offset from the first row in the table's present order: 3 lands on the fourth
    // row, while 0 or a negative value stays on the first.
    t.First();
    if (linea > 0) t.MoveBy(linea);
    // ITEM counts from the second field: 0 is Fields(1). With five fields an ITEM of 4 would ask
    // for Fields(5), so the column is left alone, as it is for a negative ITEM.
    if (e.rejilla && item >= 0 && item + 1 < t.FieldCount()) {
      if (e.datos == &d.TablaAsig) e.rejilla->IrACampo("EDIFICIO");
      e.rejilla->IrACampo(t.Fields(item + 1).FieldName());
    }
    break;
  }
  MostrarPreferencias(m);
}

void gridErroresEnter(TMarcoDatos& m) {
  TwwTable& errores = D().TablaErrores;
  const bool hay = errores.Active() && errores.RecordCount() >= 2 && HayErrores != 0;
  // A disabled widget takes no focus, so this handler cannot switch the grid on again;
  // ColocarSplitErrores does that when there are errors.
  m.gridErrores->setEnabled(hay);
}

// A closed list counts as 0 rows, a value that makes SustituirErroresRepetidos do nothing.
int FilasErrores() {
  TwwTable& errores = D().TablaErrores;
  return errores.Active() ? errores.RecordCount() : 0;
}

// Works in two passes: the tables named from desde on are collected, then the older rows that name
// one of them are deleted. With PROFES, ASIG, PROFES and desde 2, the first row goes and ASIG,
// PROFES stay.
void SustituirErroresRepetidos(int desde) {
  TwwTable& errores = D().TablaErrores;
  // When the checks added no row, the older rows and HayErrores stay as they are.
  if (desde <= 0 || !errores.Active() || errores.RecordCount() <= desde) return;
  errores.DisableControls();
  std::set<std::string> nuevas;
  errores.First();
  errores.MoveBy(desde);
  for (; !errores.Eof(); errores.Next()) nuevas.insert(errores.FieldByName("TABLA").AsString());
  // Rows are in the order they were written; the ones to keep move up as the others go.
  errores.First();
  // fila counts the old rows examined, not the position in the list. After a Delete the next row
  // has moved into place, so calling Next as well would skip it; stopping at desde keeps the new
  // rows out of reach.
  for (int fila = 0; fila < desde && !errores.Eof(); ++fila) {
    if (nuevas.count(errores.FieldByName("TABLA").AsString())) errores.Delete();
    else errores.Next();
  }
  // A row with LINEA -1 names no line and does not count; one row at 0 or above is enough to set
  // HayErrores.
  int conLinea = 0;
  for (errores.First(); !errores.Eof() && !conLinea; errores.Next())
    conLinea = errores.FieldByName("LINEA").AsInteger() > -1;
  HayErrores = conLinea;
  errores.First();
  errores.EnableControls();
}

void OrdenarEntidades(TMarcoDatos& m, int tipo, int tag) {
  TDataMod& d = D();
  // The row is tipo and the column tag - 1, in the order of the panel's buttons: rooms (1) with
  // tag 3 give ABREV. Groups have three orders, so their fourth place is null and the call
  // returns.
  static const char* const kIndices[3][4] = {{"N", "ABREV", "NOMBRE", "DEPART"},
                                             {"N", "NOMBRE", "ABREV", "EDIFICIO"},
                                             {"N", "ABREV", "TNCG", nullptr}};
  if (tipo < 0 || tipo > 2 || tag < 1 || tag > 4 || !kIndices[tipo][tag - 1]) return;
  const char* indice = kIndices[tipo][tag - 1];
  std::vector<Tabla*> tablas = tipo == 0   ? std::vector<Tabla*>{&d.TablaProf, &d.TablaProfList, &d.TablaProfTemp}
                               : tipo == 1 ? std::vector<Tabla*>{&d.TablaAula, &d.TablaAulaList, &d.TablaAulaTemp}
                                           : std::vector<Tabla*>{&d.TablaGrup, &d.TablaGrupList, &d.TablaGrupTemp};
  // The solution frames in use show the same order (kinds: 1 groups, 2 teachers, 3 rooms).
  if (ServiciosTransferencia.TablasMarcosSoluc)
    for (Tabla* t : ServiciosTransferencia.TablasMarcosSoluc(tipo == 0 ? 2 : tipo == 1 ? 3 : 1)) tablas.push_back(t);
  for (Tabla* t : tablas) {
    try {
      t->SetIndexName(indice);
    } catch (const plataforma::ErrorDbase&) {
      // A table without that tag keeps its order.
    }
  }
  // LINEA is a row offset, so the old messages would lead to other records once the order has
  // changed.
  VaciarProblemas();
  if (tipo == 0) LeerTablaProf();
  else if (tipo == 1) LeerTablaAula();
  else LeerTablaGrup();
  if (ServiciosMarcoDatos.ColocarMarcos) ServiciosMarcoDatos.ColocarMarcos();
  MostrarPreferencias(m);
  TwwTable& propia = tipo == 0 ? d.TablaProf : tipo == 1 ? d.TablaAula : d.TablaGrup;
  // Outside an entity tab TablaEntidadActual can be null; the table just sorted stands in for it.
  Tabla* pref = m.TablaEntidadActual ? m.TablaEntidadActual : &propia;
  // A record whose ABREV is "*" is treated apart: for teachers the focus goes to the abbreviation
  // instead of the number, for rooms it does not move. Groups ignore the distinction.
  const bool indeterminado =
      pref->Active() && !pref->IsEmpty() && pref->FindField("ABREV") && pref->FieldByName("ABREV").AsString() == "*";
  if (tipo == 0) (indeterminado ? m.wwDBEditAbrevProf : m.wwDBEditNumProf)->setFocus();
  else if (tipo == 1 && !indeterminado) m.wwDBEditNumAula->setFocus();
  else if (tipo == 2) m.wwDBEditNumGrup->setFocus();
}

void DataSourcesUpdateData(TMarcoDatos& m, Tabla& t) {
  TDataMod& d = D();
  // Bulk copies and work done with the controls disabled are not edits by the user and must not
  // mark the data as changed.
  if (d.CargandoTablas || t.ControlsDisabled()) return;
  if (m.TablaActual && m.TablaActual->Active() && m.TablaActual->Modified()) DatosModificados = DatosSinValidar = 1;
  if (t.Modified()) DatosModificados = DatosSinValidar = 1;
  if (&t != &d.TablaProf || m.PestanaActiva() != m.TabProfes) return;
  // Every department a teacher uses is listed in Depart.dbf; an empty one becomes "-".
  const std::string escrito = Recortado(t.FieldByName("DEPART").AsString());
  const std::string dep = escrito.empty() ? std::string(1, '-') : escrito;
  if (escrito.empty()) t.FieldByName("DEPART").SetAsString(dep);
  TwwTable& depart = d.TablaDepart;
  transferencia::Abrir(depart);
  // FindKey searches the index in use, so DEP has to be set first; otherwise a known department
  // could be missed and appended twice.
  depart.SetIndexName("DEP");
  if (depart.FindKey({dep})) return;
  depart.Append();
  depart.FieldByName("DEP").SetAsString(dep);
  depart.Post();
}

namespace {

// Gives an empty string when there is no record or no ABREV field, which callers then treat like
// an ordinary record, not like "*".
std::string AbrevActual(TwwTable& t) {
  return t.Active() && !t.IsEmpty() && t.FindField("ABREV") ? Recortado(t.FieldByName("ABREV").AsString()) : std::string();
}

void ConectarNavegadores(TMarcoDatos& m) {
  using plataforma::BotonNavegador;
  plataforma::NavegadorDatos* navegadores[3] = {m.wwDBNavigator1, m.wwDBNavigator2, m.wwDBNavigator3};
  // Here 1 is groups and 2 is rooms, the reverse of OrdenarEntidades; the two numberings must not
  // be mixed.
  for (int tipo = 0; tipo < 3; ++tipo) {
    // Connected after the navigator's own handlers: they run once the move is made.
    for (BotonNavegador b : {BotonNavegador::Primero, BotonNavegador::Anterior, BotonNavegador::Siguiente,
                             BotonNavegador::Ultimo})
      QObject::connect(navegadores[tipo]->Boton(b), &QToolButton::clicked, &m, [&m, tipo] { wwDBNavigatorClick(m, tipo); });
  }
  QToolButton* insertar[3] = {m.wwDBNavigator1->Boton(BotonNavegador::Insertar),
                              m.wwDBNavigator2->Boton(BotonNavegador::Insertar),
                              m.wwDBNavigator3->Boton(BotonNavegador::Insertar)};
  insertar[1]->setToolTip(plataforma::DeCp1252("Insertar nuevo grupo"));
  insertar[2]->setToolTip(plataforma::DeCp1252("Insertar nueva aula"));
  QObject::connect(insertar[0], &QToolButton::clicked, &m, [&m] { wwDBNavigator1InsertClick(m); });
  QObject::connect(insertar[1], &QToolButton::clicked, &m, [&m] { wwNavButton7Click(m); });
  QObject::connect(insertar[2], &QToolButton::clicked, &m, [&m] { wwNavButton21Click(m); });
}

}  // namespace

// Groups get the focus whatever the record; teachers and rooms do so unless the record is "*".
// With ImpedirNombresNuevos set, the focus goes to the number and the edits are not enabled here.
void wwDBNavigatorClick(TMarcoDatos& m, int tipo) {
  TDataMod& d = D();
  TwwTable& tabla = tipo == 0 ? d.TablaProf : tipo == 1 ? d.TablaGrup : d.TablaAula;
  const std::string abrev = AbrevActual(tabla);
  const bool indeterminado = abrev == "*";
  if (tipo == 1) {
    (ImpedirNombresNuevos ? m.wwDBEditNumGrup : m.wwDBEditAbrevGrup)->setFocus();
  } else if (!indeterminado) {
    plataforma::EditorCampo* abrevEdit = tipo == 0 ? m.wwDBEditAbrevProf : m.wwDBEditAbrevAula;
    plataforma::EditorCampo* numero = tipo == 0 ? m.wwDBEditNumProf : m.wwDBEditNumAula;
    if (!ImpedirNombresNuevos) {
      const std::vector<QWidget*> editores =
          tipo == 0 ? std::vector<QWidget*>{m.wwDBEditAbrevProf, m.wwDBEditNumProf, m.wwDBEditNomProf,
                                            m.wwDBEditMaxHProf, m.wwDBEditMinHProf, m.wwDBLookupDepartProf}
                    : std::vector<QWidget*>{m.wwDBEditAbrevAula, m.wwDBEditNumAula, m.wwDBEditNomAula,
                                            m.wwDBEditMaxAAula, m.wwDBEditEdif};
      for (QWidget* e : editores) e->setEnabled(true);
      abrevEdit->setFocus();
    } else {
      numero->setFocus();
    }
  }
  // The preference window is hidden on a "*" record and comes back on the next ordinary one.
  if (ServiciosMarcoDatos.VentanaLateral)
    if (QWidget* pref = ServiciosMarcoDatos.VentanaLateral("FormPref")) pref->setVisible(!indeterminado);
}

void wwDBNavigator1InsertClick(TMarcoDatos& m) {
  if (plataforma::ACp1252(m.wwDBEditAbrevProf->text()) != "*") m.wwDBEditNumProf->setFocus();
}

void wwNavButton7Click(TMarcoDatos& m) { m.wwDBEditNumGrup->setFocus(); }

void wwNavButton21Click(TMarcoDatos& m) {
  if (plataforma::ACp1252(m.wwDBEditAbrevAula->text()) != "*") m.wwDBEditNumAula->setFocus();
}

void ConectarErrores(TMarcoDatos& m) {
  QObject::connect(m.gridErrores, &QAbstractItemView::doubleClicked, &m, [&m] { gridErroresDblClick(m); });
  ConectarNavegadores(m);
  struct Boton {
    QPushButton* boton;
    int tipo;
  };
  // These kinds are those of OrdenarEntidades. The Tag is read at the click, from the property
  // that Panel set on each button.
  const Boton botones[] = {{m.BNumProf, 0},  {m.BAbrevProf, 0}, {m.BNombreProf, 0}, {m.BDepartProf, 0},
                           {m.BNumAula, 1},  {m.BNomAula, 1},   {m.BAbrevAula, 1},  {m.BEdifAula, 1},
                           {m.BNumGrup, 2},  {m.BAbrevGrup, 2}, {m.BGrupGrup, 2}};
  for (const Boton& b : botones) {
    QPushButton* boton = b.boton;
    const int tipo = b.tipo;
    QObject::connect(boton, &QPushButton::clicked, &m,
                     [&m, boton, tipo] { OrdenarEntidades(m, tipo, boton->property("Tag").toInt()); });
  }
  QObject::connect(m.BAnadirProfes, &QPushButton::clicked, &m, [&m] { m.BAnadirProfesClick(); });
  QObject::connect(m.BAnadirAulas, &QPushButton::clicked, &m, [&m] { m.BAnadirAulasClick(); });
  QObject::connect(m.BAnadirGrupo, &QPushButton::clicked, &m, [&m] { m.BAnadirGrupoClick(); });
}

// The windows come with the departments; the frame only opens them.
void TMarcoDatos::BAnadirProfesClick() {
  // With no service installed the button does nothing; the same holds for rooms and groups below.
  if (ServiciosMarcoDatos.AnadirProfes) ServiciosMarcoDatos.AnadirProfes(this);
}
void TMarcoDatos::BAnadirAulasClick() {
  if (ServiciosMarcoDatos.AnadirAulas) ServiciosMarcoDatos.AnadirAulas(this);
}
void TMarcoDatos::BAnadirGrupoClick() {
  if (ServiciosMarcoDatos.AnadirGrupo) ServiciosMarcoDatos.AnadirGrupo(this);
}
