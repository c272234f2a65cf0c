/*
 * Runs the dialog that creates a group and its subject lines from a template. Changing the
 * template, level/course or edits recomposes the group key and refills two lists: the staging
 * table with the group's subjects and a grid with the optional ones. The arrow buttons move
 * subjects between them, and BCrearGrupoClick writes the result to the groups, lines and subject
 * names. The key travels in AbrevGrupoNuevo and NivCurGrupoNuevo, which must be set before
 * MostrarAsignaturasGrupo. Record numbers handed out are remembered in the window, because the
 * model is not refreshed while it is open.
 */
#include "timetable/departments/gui/anadirgrupo.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

#include "platform/dialogos.h"
#include "platform/gui/ayuda.h"
#include "platform/gui/componentes.h"
#include "platform/gui/controles_datos.h"
#include "platform/gui/rejilla.h"
#include "platform/texto.h"
#include "timetable/dataentry/transferencia/campos.h"
#include "timetable/departments/gui/editores.h"
#include "timetable/departments/plantillas.h"
#include "timetable/model/idioma.h"
#include "timetable/model/modelo.h"
#include "timetable/tables/modulo.h"

using plataforma::ACp1252;
using plataforma::BotonNavegador;
using plataforma::Componente;
using plataforma::DeCp1252;
using plataforma::Nombrado;
using plataforma::Tabla;
using plataforma::Valor;

// The key of the group on show. MostrarAsignaturasGrupo reads these and not the edits, so a caller
// has to set both first.
std::string AbrevGrupoNuevo, NivCurGrupoNuevo;
TFormAnadirGrupo* FormAnadirGrupo = nullptr;

namespace {

// The grid always has this many rows, filled from the top without gaps; the first row with an
// empty code marks the end of the list.
constexpr int kFilasOptativas = 100;

// DataMod is not tested here, so callers need to know that it exists.
TDataMod& D() { return *DataMod; }

// Text in code page 1252 has one byte per character, so one byte is a whole letter; an empty text
// gives an empty result.
std::string Primera(const std::string& texto) { return texto.substr(0, 1); }

// The lowest record index whose model record is free and that was not handed out yet; it
// is recorded as handed out. -1 when none is left.
template <typename T>
int TomarLibre(const T* registros, int capacidad, std::vector<int>& dados) {
  // Both tests are needed: records written to the tables stay free in the model until it is read
  // again. If 4 and 5 are free and 4 was handed out, the answer is 5.
  for (int i = 0; i < capacidad; ++i)
    if (registros[i].Indice == kNinguno && std::find(dados.begin(), dados.end(), i) == dados.end()) {
      dados.push_back(i);
      return i;
    }
  return -1;
}
// The same rule as TomarLibre, but lines are reached through ObtenerAsignatura, and an index for
// which it gives null is skipped.
int TomarLinea(std::vector<int>& dados) {
  for (int i = 0; i < CapAsignaturas; ++i) {
    const TAsignatura* a = ObtenerAsignatura(i);
    if (a && a->Indice == kNinguno && std::find(dados.begin(), dados.end(), i) == dados.end()) {
      dados.push_back(i);
      return i;
    }
  }
  return -1;
}

// Deletes the subject lines of a group through the lines' delete rule, with a cursor of its
// own so that no filter of the lines tab hides one.
void BorrarLineasGrupo(const std::string& abrev) {
  TwwTable& asig = D().TablaAsig;
  Tabla lineas(asig.DatabaseName, asig.TableName);
  lineas.Open();
  lineas.SetIndexName("GRUP");
  lineas.SetRange({Valor(abrev)}, {Valor(abrev)});
  // Each delete shrinks the range, so the first row is taken every time; the count read at the
  // start bounds the loop even if a row stays.
  for (int vueltas = lineas.RecordCount(); vueltas > 0 && !lineas.IsEmpty(); --vueltas) {
    lineas.First();
    // This cursor has no event installed, so the rule is called by hand, and before the delete,
    // while the row can still be read.
    D().TablaAsigBeforeDelete(lineas);
    lineas.Delete();
  }
}

// The stop of a creation that ran out of free records.
void SinRegistros() {
  plataforma::MostrarMensaje(Idioma("SSinRegistrosLibres", "No quedan registros libres: la creación se detiene aquí."),
                             TituloAtencion, plataforma::Icono::Aviso);
}

}  // namespace

// Builds the controls first and then loads the data. Without DataMod the window still appears and
// closes normally, but no table is opened or linked.
TFormAnadirGrupo::TFormAnadirGrupo(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("FormAnadirGrupo"));
  setWindowTitle(DeCp1252("Añadir grupo"));
  plataforma::FijarContextoAyuda(this, 4003);
  resize(980, 600);
  auto* capa = new QVBoxLayout(this);

  auto* arriba = new QHBoxLayout;
  auto* datos = new QGridLayout;
  cbPlantillas = Nombrado(new QComboBox(this), "cbPlantillas");
  wwDBLookupComboNivCur = Nombrado(new QComboBox(this), "wwDBLookupComboNivCur");
  lnivelcur = Componente<QLabel>(this, "lnivelcur", "----");
  EdTurno = Nombrado(new QLineEdit(this), "EdTurno");
  EdGrupo = Nombrado(new QLineEdit(this), "EdGrupo");
  EdAbrev = Nombrado(new QLineEdit(this), "EdAbrev");
  // One character each for turn and letter, plus the first ones of level and course, make up at
  // most the four that EdAbrev accepts.
  EdTurno->setMaxLength(1);
  EdGrupo->setMaxLength(1);
  EdAbrev->setMaxLength(4);
  datos->addWidget(Componente<QLabel>(this, "LPlantilla", "Plantilla actual:"), 0, 0);
  datos->addWidget(cbPlantillas, 0, 1);
  datos->addWidget(Componente<QLabel>(this, "LNivCur", "Nivel/Curso:"), 1, 0);
  datos->addWidget(wwDBLookupComboNivCur, 1, 1);
  datos->addWidget(lnivelcur, 1, 2);
  datos->addWidget(Componente<QLabel>(this, "LTurno", "Turno:"), 2, 0);
  datos->addWidget(EdTurno, 2, 1);
  datos->addWidget(Componente<QLabel>(this, "LGrupo", "Grupo:"), 3, 0);
  datos->addWidget(EdGrupo, 3, 1);
  datos->addWidget(Componente<QLabel>(this, "LAbrev", "Abreviatura:"), 4, 0);
  datos->addWidget(EdAbrev, 4, 1);
  arriba->addLayout(datos);
  auto* acciones = new QVBoxLayout;
  auto* botones = new QHBoxLayout;
  BCrearGrupo = Componente<QPushButton>(this, "BCrearGrupo", "3 - Crear grupo");
  BSalir = Componente<QPushButton>(this, "BSalir", "&Salir");
  botones->addWidget(BCrearGrupo);
  botones->addWidget(BSalir);
  botones->addStretch(1);
  acciones->addLayout(botones);
  LExplica = Componente<QLabel>(
      this, "LExplica",
      "1-Seleccione plantilla y Nivel/Curso      2-Escriba turno(opcional) grupo y abrev. Se mostrarán las asig "
      "optativas a la izquierda y las comunes a la derecha. Ahora puede añadir las asig. optativas. 3-Pulse crear "
      "grupo");
  LExplica->setWordWrap(true);
  acciones->addWidget(LExplica);
  arriba->addLayout(acciones, 1);
  capa->addLayout(arriba);

  auto* cuerpo = new QHBoxLayout;
  auto* optativas = new QVBoxLayout;
  optativas->addWidget(Componente<QLabel>(this, "LOptativas", "Optativas"));
  SGOptativas = Nombrado(new QTableWidget(kFilasOptativas, 2, this), "SGOptativas");
  SGOptativas->horizontalHeader()->hide();
  SGOptativas->verticalHeader()->hide();
  SGOptativas->verticalHeader()->setDefaultSectionSize(16);
  SGOptativas->setColumnWidth(0, 40);
  SGOptativas->setColumnWidth(1, 180);
  SGOptativas->setEditTriggers(QAbstractItemView::NoEditTriggers);
  SGOptativas->setSelectionBehavior(QAbstractItemView::SelectRows);
  SGOptativas->setSelectionMode(QAbstractItemView::SingleSelection);
  SGOptativas->setMinimumWidth(240);
  optativas->addWidget(SGOptativas, 1);
  cuerpo->addLayout(optativas);
  auto* mover = new QVBoxLayout;
  mover->addStretch(1);
  // The button is taken by reference to the pointer, so the call itself sets the member that is
  // connected later.
  auto flecha = [&](QToolButton*& b, const char* nombre, const char* texto) {
    b = Nombrado(new QToolButton(this), nombre);
    b->setText(QString::fromLatin1(texto));
    mover->addWidget(b);
  };
  flecha(SBDer, "SBDer", ">");
  flecha(SBDerTodo, "SBDerTodo", ">>");
  flecha(SBIzq, "SBIzq", "<");
  flecha(SIzqTodo, "SIzqTodo", "<<");
  mover->addStretch(1);
  cuerpo->addLayout(mover);
  auto* grupo = new QVBoxLayout;
  grupo->addWidget(Componente<QLabel>(this, "LAsigGrupo", "Asignaturas del grupo"));
  wwDBNavigator1 = Nombrado(new plataforma::NavegadorDatos(this), "wwDBNavigator1");
  wwDBNavigator1->Mostrar({BotonNavegador::Primero, BotonNavegador::Anterior, BotonNavegador::Siguiente,
                           BotonNavegador::Ultimo, BotonNavegador::Insertar, BotonNavegador::Borrar});
  grupo->addWidget(wwDBNavigator1);
  DBGridAsigGrup = Nombrado(new plataforma::RejillaDatos(this), "DBGridAsigGrup");
  grupo->addWidget(DBGridAsigGrup, 1);
  cuerpo->addLayout(grupo, 1);
  auto* creados = new QVBoxLayout;
  creados->addWidget(Componente<QLabel>(this, "LGruposCreados", "Grupos creados"));
  wwDBNavigator2 = Nombrado(new plataforma::NavegadorDatos(this), "wwDBNavigator2");
  wwDBNavigator2->Mostrar({BotonNavegador::Primero, BotonNavegador::Anterior, BotonNavegador::Siguiente,
                           BotonNavegador::Ultimo, BotonNavegador::Borrar});
  creados->addWidget(wwDBNavigator2);
  wwDBGridGrupos = Nombrado(new plataforma::RejillaDatos(this), "wwDBGridGrupos");
  wwDBGridGrupos->FijarSoloLectura(true);
  creados->addWidget(wwDBGridGrupos, 1);
  cuerpo->addLayout(creados);
  capa->addLayout(cuerpo, 1);

  DBGridAsigGrup->KeyPress = [](const std::string&, char& tecla) { TeclaMediaHora(tecla); };
  // Inside a dialog Qt makes push buttons automatic defaults, so Enter in an edit could otherwise
  // create the group or close the window.
  for (QPushButton* b : {BCrearGrupo, BSalir}) b->setAutoDefault(false);
  // The subject and the teacher are picked from the data set's lists (code and name shown);
  // a code the list lacks may still be typed.
  DBGridAsigGrup->FijarLista("ASIG", {.origen = []() -> plataforma::Tabla* { return DataMod ? &D().TablaNomAsgList : nullptr; },
                                      .componente = "wwDBLookupComboDlgNomAsg"});
  DBGridAsigGrup->FijarLista("PROF", {.origen = []() -> plataforma::Tabla* { return DataMod ? &D().TablaProfList : nullptr; },
                                      .componente = "wwDBLookupComboDlgProf"});

  // A row inserted with the navigator shows in the grid, to be typed in place.
  connect(wwDBNavigator1->Boton(BotonNavegador::Insertar), &QToolButton::clicked, this, [this] {
    DBGridAsigGrup->IrACampo("ASIG");
    DBGridAsigGrup->setFocus();
  });
  // Ctrl+Del deletes the grid's current row, asking first.
  auto* borrar = new QAction(DBGridAsigGrup);
  borrar->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete));
  // The shortcut acts only while the focus is in the grid or its editor; in the text edits
  // Ctrl+Del keeps its usual meaning.
  borrar->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  connect(borrar, &QAction::triggered, this, [this] { BorrarFilaConfirmada(DBGridAsigGrup->DataSource()); });
  DBGridAsigGrup->addAction(borrar);
  // The abbreviation is composed from the turn, level, course and letter; a click into an
  // edit selects its text, so what the user types replaces it.
  for (QLineEdit* e : {EdTurno, EdGrupo, EdAbrev}) SeleccionarAlEntrar(e);
  connect(BSalir, &QPushButton::clicked, this, &QDialog::accept);
  connect(BCrearGrupo, &QPushButton::clicked, this, &TFormAnadirGrupo::BCrearGrupoClick);
  connect(SBDer, &QToolButton::clicked, this, &TFormAnadirGrupo::SBDerClick);
  connect(SBDerTodo, &QToolButton::clicked, this, &TFormAnadirGrupo::SBDerTodoClick);
  connect(SBIzq, &QToolButton::clicked, this, &TFormAnadirGrupo::SBIzqClick);
  connect(SIzqTodo, &QToolButton::clicked, this, &TFormAnadirGrupo::SIzqTodoClick);
  // textChanged also fires when code sets the text, unlike textEdited; selecting a row in the
  // groups list depends on that to refresh everything.
  connect(EdGrupo, &QLineEdit::textChanged, this, &TFormAnadirGrupo::EdGrupoChange);
  connect(EdAbrev, &QLineEdit::textChanged, this, &TFormAnadirGrupo::EdAbrevChange);

  if (!DataMod) return;
  TDataMod& d = D();
  // 1-3. The templates; the one in hand opened on its first level/course.
  const std::vector<std::string> lista = ListarPlantillas();
  for (const std::string& nombre : lista) cbPlantillas->addItem(DeCp1252(nombre));
  const std::string plantilla = PlantillaInicial(lista);
  // The combo's signal is not connected yet, so choosing the entry loads nothing and
  // cbPlantillasChange is called explicitly below.
  cbPlantillas->setCurrentIndex(BuscarPlantilla(lista, plantilla));
  // 4-5.
  TablaGrup2 = std::make_unique<Tabla>("Tempox", "grup.DBF");
  // The groups list has its own cursor, so browsing it does not move TablaGrup. The hook makes a
  // delete from its navigator remove the group's lines too.
  TablaGrup2->BeforeDelete = [this](Tabla& t) { TablaGrup2BeforeDelete(t); };
  try {
    if (plantilla.empty())
      plataforma::MostrarMensaje(Idioma("SNoHayPlantillas", "No hay plantillas en la carpeta Plantillas."),
                                 TituloAtencion, plataforma::Icono::Aviso);
    else
      cbPlantillasChange();
    // A failure to open is shown and the window goes on; the grids are linked below only to tables
    // that are active.
    transferencia::Abrir(d.TablaAsigTemp);
    TablaGrup2->Open();
    TablaGrup2->SetIndexName("N");
  } catch (const plataforma::ErrorDbase& e) {
    plataforma::MostrarMensaje(e.what(), TituloAtencion, plataforma::Icono::Error);
  }
  connect(cbPlantillas, &QComboBox::currentTextChanged, this, &TFormAnadirGrupo::cbPlantillasChange);
  // The table is moved to the chosen entry before the change is handled, because level and course
  // are read from its current row and not from the combo.
  connect(wwDBLookupComboNivCur, &QComboBox::currentTextChanged, this, [this] {
    TwwTable& c = D().TablaNivCurPl;
    if (c.Active()) c.Locate("NIVCUR", {Valor(ACp1252(wwDBLookupComboNivCur->currentText()))});
    wwDBLookupComboNivCurChange();
  });
  if (d.TablaAsigTemp.Active()) {
    wwDBNavigator1->Vincular(&d.TablaAsigTemp);
    DBGridAsigGrup->EstablecerTabla(&d.TablaAsigTemp, {"ASIG", "PROF", "NHORAS", "SESI"});
  }
  if (TablaGrup2->Active()) {
    wwDBNavigator2->Vincular(TablaGrup2.get());
    wwDBGridGrupos->EstablecerTabla(TablaGrup2.get(), {"ABREV", "TURNO", "NIVEL", "CURSO", "GRUPO"});
    // Moving to another row loads that group into the edits. sinElegir_ holds this back while the
    // list is reopened after a creation.
    suscripcionGrupos_ = TablaGrup2->Subscribe([this](plataforma::Aviso aviso) {
      if (aviso == plataforma::Aviso::Fila && !sinElegir_) wwDBGridGruposRowChanged();
    });
  }
  // Runs last, since the titles can only be set on open tables and the grids must already have
  // their columns.
  FormCreate();
}

// Links are cut here because TablaGrup2, a member, is destroyed before the child widgets, which Qt
// deletes later in the base destructor. A grid still linked would then point to a table that is
// gone.
TFormAnadirGrupo::~TFormAnadirGrupo() {
  if (TablaGrup2) TablaGrup2->Unsubscribe(suscripcionGrupos_);
  DBGridAsigGrup->EstablecerTabla(nullptr);
  wwDBGridGrupos->EstablecerTabla(nullptr);
  wwDBNavigator1->Vincular(nullptr);
  wwDBNavigator2->Vincular(nullptr);
  // The global is cleared only if it still refers to this window, so another instance would not
  // lose its pointer.
  if (FormAnadirGrupo == this) FormAnadirGrupo = nullptr;
}

// 6-8. The grid titles; the untouched default row of an empty data set goes.
void TFormAnadirGrupo::FormCreate() {
  TraducirRejillasGrupo();
  if (!DataMod) return;
  TwwTable& g = D().TablaGrup;
  transferencia::Abrir(g);
  // Both cursors must show a single row and its ABREV must be "10"; a data set whose only group
  // has another abbreviation keeps it.
  if (TablaGrup2 && TablaGrup2->Active() && TablaGrup2->RecordCount() == 1) {
    g.First();
    if (g.RecordCount() == 1 && g.FieldByName("ABREV").AsString() == "10") {
      try {
        g.Delete();
      } catch (const plataforma::AbortoSilencioso&) {
        // Kept by the groups table's own rule.
      }
    }
  }
  VaciarListasGrupo();
}

// Sets the column titles on the fields of the open tables and then refreshes the grids.
// BCrearGrupoClick calls it again once TablaGrup2 has been reopened.
void TFormAnadirGrupo::TraducirRejillasGrupo() {
  if (!DataMod) return;
  const struct {
    Tabla* tabla;
    const char* campo;
    const char* clave;
    const char* defecto;
  } titulos[] = {{&D().TablaAsigTemp, "ASIG", "SAsig", "Asig."},     {&D().TablaAsigTemp, "PROF", "SProf", "Prof."},
                 {&D().TablaAsigTemp, "AULA0", "SAula", "Aula"},     {&D().TablaAsigTemp, "NHORAS", "SNHor", "Nº~Hor"},
                 {&D().TablaAsigTemp, "SESI", "SSesiones", "Sesiones"}, {TablaGrup2.get(), "ABREV", "SAbrev", "Abrev"},
                 {TablaGrup2.get(), "TURNO", "", "T"},             {TablaGrup2.get(), "NIVEL", "SNivel", "Nivel"},
                 {TablaGrup2.get(), "CURSO", "SCurso", "Curso"},     {TablaGrup2.get(), "GRUPO", "SGrupo", "Grupo"}};
  for (const auto& t : titulos) {
    // The pointer is null while there is no TablaGrup2, and a closed table is left out as well.
    if (!t.tabla || !t.tabla->Active()) continue;
    if (plataforma::Campo* campo = t.tabla->FindField(t.campo))
      campo->DisplayLabel = *t.clave ? Idioma(t.clave, t.defecto) : std::string(t.defecto);
  }
  for (plataforma::RejillaDatos* g : {DBGridAsigGrup, wwDBGridGrupos})
    if (g->DataSource()) g->ActualizarColumnas();
}

// The template-change steps: TempoxPl at the chosen template, its tables opened, the
// level/course list on its first level/course, both lists empty.
void TFormAnadirGrupo::cbPlantillasChange() {
  if (!DataMod) return;
  const std::string plantilla = ACp1252(cbPlantillas->currentText());
  if (plantilla.empty()) return;
  TDataMod& d = D();
  ApuntarPlantilla(plantilla);
  // An error is only reported: the functions called next test whether the tables are active, and
  // they still clear what the previous template had left in the lists.
  try {
    d.TablaNivCurPl.Open();
    d.TablaNivCurPl.SetIndexName("NIVCUR");
    d.TablaNomAsgPlList.Open();
    d.TablaNomAsgPl.Open();
    d.TablaAsigCurPl.Open();
    d.TablaAsigCurPl.SetFiltered(false);
  } catch (const plataforma::ErrorDbase& e) {
    plataforma::MostrarMensaje(e.what(), TituloAtencion, plataforma::Icono::Error);
  }
  LlenarNivCur();
  VaciarListasGrupo();
}

// Leaves the combo and TablaNivCurPl on the same first entry. They have to agree, because the
// combo shows the text while the table supplies level and course.
void TFormAnadirGrupo::LlenarNivCur() {
  TwwTable& c = D().TablaNivCurPl;
  // Clearing and adding items would fire currentTextChanged and reload the lists for an unfinished
  // combo.
  const QSignalBlocker bloqueo(wwDBLookupComboNivCur);
  wwDBLookupComboNivCur->clear();
  if (!c.Active()) return;
  for (c.First(); !c.Eof(); c.Next()) wwDBLookupComboNivCur->addItem(DeCp1252(c.FieldByName("NIVCUR").AsString()));
  // With the signals blocked nobody moves the table to the entry selected in the combo, so it is
  // done by hand.
  c.First();
  wwDBLookupComboNivCur->setCurrentIndex(c.IsEmpty() ? -1 : 0);
  lnivelcur->setText(QStringLiteral("----"));
}

// Joins level and course without a separator, as the NIVCUR index is searched: "ESO" and "3" give
// "ESO3". With no current row the result is empty.
std::string TFormAnadirGrupo::NivCurActual() const {
  TwwTable& c = D().TablaNivCurPl;
  if (!c.Active() || c.IsEmpty()) return {};
  return c.FieldByName("NIVEL").AsString() + c.FieldByName("CURSO").AsString();
}

// Shows the level and course of the current row and then goes through EdGrupoChange, since the
// abbreviation contains the first character of both.
void TFormAnadirGrupo::wwDBLookupComboNivCurChange() {
  TwwTable& c = D().TablaNivCurPl;
  if (c.Active() && !c.IsEmpty())
    lnivelcur->setText(DeCp1252(c.FieldByName("NIVEL").AsString() + " " + c.FieldByName("CURSO").AsString()));
  EdGrupoChange();
}

// Composes the abbreviation from first characters: turn "M", level "ESO", course "3" and letter
// "B" give "ME3B", and without a turn "E3B". An abbreviation typed by hand is replaced here.
void TFormAnadirGrupo::EdGrupoChange() {
  if (!DataMod) return;
  TwwTable& c = D().TablaNivCurPl;
  std::string abrev = Primera(ACp1252(EdTurno->text()));
  if (c.Active() && !c.IsEmpty())
    abrev += Primera(c.FieldByName("NIVEL").AsString()) + Primera(c.FieldByName("CURSO").AsString());
  abrev += Primera(ACp1252(EdGrupo->text()));
  EdAbrev->setText(DeCp1252(abrev));  // runs EdAbrevChange when it changes the text
  AbrevGrupoNuevo = ACp1252(EdAbrev->text());
  NivCurGrupoNuevo = NivCurActual();
  // Called even though EdAbrevChange may just have done it: setText sends no signal when the text
  // stays equal, as with two levels that share a first letter, and the lists must still follow the
  // new level.
  MostrarAsignaturasGrupo();
}

// Takes a typed abbreviation as it is, without composing it again, so the user can choose a code
// that does not follow the pattern.
void TFormAnadirGrupo::EdAbrevChange() {
  if (!DataMod) return;
  AbrevGrupoNuevo = ACp1252(EdAbrev->text());
  NivCurGrupoNuevo = NivCurActual();
  MostrarAsignaturasGrupo();
}

// Empties the staging table and the optional grid. Whatever the user has staged and not yet
// created is lost, and this happens on every change of the key.
void TFormAnadirGrupo::VaciarListasGrupo() {
  if (DataMod) {
    TwwTable& temp = D().TablaAsigTemp;
    transferencia::ControlesSuspendidos controles(temp);
    transferencia::Abrir(temp);
    // An insert or edit in progress is dropped first, so that moving to the first row does not try
    // to post it.
    if (temp.State() != plataforma::EstadoTabla::Navegacion) temp.Cancel();
    for (int vueltas = temp.RecordCount(); vueltas > 0 && !temp.IsEmpty(); --vueltas) {
      temp.First();
      temp.Delete();
    }
  }
  // Rows get empty items instead of none, which keeps later reads and shifts uniform.
  for (int r = 0; r < kFilasOptativas; ++r) Poner(r, {}, {});
}

// setItem takes ownership of the new item and deletes the old one, so a pointer got earlier from
// item() for this row must not be used afterwards.
void TFormAnadirGrupo::Poner(int fila, const std::string& abrev, const std::string& nombre) {
  SGOptativas->setItem(fila, 0, new QTableWidgetItem(DeCp1252(abrev)));
  SGOptativas->setItem(fila, 1, new QTableWidgetItem(DeCp1252(nombre)));
}

// A cell without an item reads as an empty code, which callers take as the end of the list.
std::string TFormAnadirGrupo::Optativa(int fila) const {
  const QTableWidgetItem* item = SGOptativas->item(fila, 0);
  return item ? ACp1252(item->text()) : std::string();
}

// Fills both lists for the key in hand. A group already in the table shows its own lines, and a
// new one starts from the template's common subjects.
void TFormAnadirGrupo::MostrarAsignaturasGrupo() {
  VaciarListasGrupo();
  if (AbrevGrupoNuevo.empty() || !DataMod) return;
  TDataMod& d = D();
  TwwTable& grup = d.TablaGrup;
  transferencia::Abrir(grup);
  grup.SetIndexName("ABREV");
  // No such group yet, so the template alone decides what is shown.
  if (!grup.FindKey({Valor(AbrevGrupoNuevo)})) return CargarAsignaturasPlantilla();

  // An existing group: its lines staged, and every template subject it lacks offered.
  TwwTable& temp = d.TablaAsigTemp;
  {
    // Read through a separate cursor, so a range or filter set on the lines component hides
    // nothing and its current row does not move.
    Tabla lineas(d.TablaAsig.DatabaseName, d.TablaAsig.TableName);
    lineas.Open();
    lineas.SetIndexName("GRUP");
    lineas.SetRange({Valor(AbrevGrupoNuevo)}, {Valor(AbrevGrupoNuevo)});
    transferencia::ControlesSuspendidos controles(temp);
    for (lineas.First(); !lineas.Eof(); lineas.Next()) {
      temp.Append();
      temp.FieldByName("N").SetAsInteger(lineas.FieldByName("N").AsInteger());
      for (const char* campo : {"ASIG", "GRUP", "PROF", "AULA0", "NALUM", "NHORAS", "SESI", "TIPO", "NCON", "SESICON",
                                "NCONFLEX", "NIVELCON", "EDIFICIO", "PREF"})
        temp.FieldByName(campo).SetValue(lineas.FieldByName(campo).Value());
      temp.Post();
    }
  }
  // FindKey below searches the staged rows by subject, which needs this order.
  temp.SetIndexName("ASIG");
  TwwTable& nombres = d.TablaNomAsgPl;
  TwwTable& plan = d.TablaAsigCurPl;
  if (!nombres.Active() || !plan.Active()) return;
  nombres.SetIndexName("ABREV");
  plan.SetFiltered(false);
  plan.SetIndexName("NIVCUR");
  // Limits the template to the level and course of the group on show.
  plan.SetRange({Valor(NivCurGrupoNuevo)}, {Valor(NivCurGrupoNuevo)});
  int r = 0;
  for (plan.First(); !plan.Eof() && r < kFilasOptativas; plan.Next()) {
    const std::string abrev = plan.FieldByName("ABREV").AsString();
    // A subject the group already has is not offered a second time.
    if (temp.FindKey({Valor(abrev)})) continue;
    Poner(r++, abrev, nombres.FindKey({Valor(abrev)}) ? nombres.FieldByName("NOMBRE").AsString() : std::string());
  }
  // Selects the first optional subject, the one SBDerClick takes if the user picks no other.
  SGOptativas->setCurrentCell(0, 0);
  temp.First();
}

// Splits the template's subjects for the chosen level and course: those with BLOQUE "C" are staged
// at once with their hours and sessions, and the others are offered as optional.
void TFormAnadirGrupo::CargarAsignaturasPlantilla() {
  TDataMod& d = D();
  TwwTable& nombres = d.TablaNomAsgPl;
  TwwTable& plan = d.TablaAsigCurPl;
  TwwTable& temp = d.TablaAsigTemp;
  if (!nombres.Active() || !plan.Active()) return;
  nombres.SetIndexName("ABREV");
  plan.SetFiltered(false);
  plan.SetIndexName("NIVCUR");
  const std::string nivcur = ACp1252(wwDBLookupComboNivCur->currentText());
  plan.SetRange({Valor(nivcur)}, {Valor(nivcur)});
  int r = 0;
  transferencia::ControlesSuspendidos controles(temp);
  // The loop does not stop when the optional grid is full, because common subjects may still
  // follow and have to be staged.
  for (plan.First(); !plan.Eof(); plan.Next()) {
    const std::string abrev = plan.FieldByName("ABREV").AsString();
    if (plan.FieldByName("BLOQUE").AsString() == "C") {
      temp.Append();
      temp.FieldByName("ASIG").SetAsString(abrev);
      temp.FieldByName("GRUP").SetAsString(ACp1252(EdAbrev->text()));
      temp.FieldByName("NHORAS").SetAsString(plan.FieldByName("NHORAS").AsString());
      temp.FieldByName("SESI").SetAsString(plan.FieldByName("SESIONES").AsString());
      temp.Post();
    } else if (r < kFilasOptativas) {
      Poner(r++, abrev, nombres.FindKey({Valor(abrev)}) ? nombres.FieldByName("NOMBRE").AsString() : std::string());
    }
  }
  SGOptativas->setCurrentCell(0, 0);
  temp.First();
}

void TFormAnadirGrupo::SBDerClick() {
  if (!DataMod) return;
  // With nothing selected currentRow is -1, and the first row is used instead.
  const int fila = std::max(SGOptativas->currentRow(), 0);
  const std::string s = Optativa(fila);
  TwwTable& plan = D().TablaAsigCurPl;
  if (s.empty() || !plan.Active()) return;
  plan.CancelRange();
  plan.SetIndexName("ABREV");
  if (!plan.FindKey({Valor(s)})) return;
  TwwTable& temp = D().TablaAsigTemp;
  temp.Append();
  temp.FieldByName("ASIG").SetAsString(s);
  temp.FieldByName("NHORAS").SetAsString(plan.FieldByName("NHORAS").AsString());
  temp.FieldByName("SESI").SetAsString(plan.FieldByName("SESIONES").AsString());
  temp.Post();
  // The rows below move up to close the gap: taking B from A, B, C leaves A, C and a blank. The
  // texts are copied out before Poner deletes the items they came from.
  for (int r = fila; r < kFilasOptativas - 1; ++r) {
    const QTableWidgetItem* a = SGOptativas->item(r + 1, 0);
    const QTableWidgetItem* n = SGOptativas->item(r + 1, 1);
    Poner(r, a ? ACp1252(a->text()) : std::string(), n ? ACp1252(n->text()) : std::string());
  }
  Poner(kFilasOptativas - 1, {}, {});
}

// Each move shifts the list up, so the first row is taken every time. Passes after the list has
// run out find an empty code and do nothing.
void TFormAnadirGrupo::SBDerTodoClick() {
  for (int i = 0; i < kFilasOptativas; ++i) {
    SGOptativas->setCurrentCell(0, 0);
    SBDerClick();
  }
}

// Moves the current staged subject to the first blank row of the optional grid. A row without a
// subject stays where it is.
void TFormAnadirGrupo::SBIzqClick() {
  if (!DataMod) return;
  TDataMod& d = D();
  TwwTable& temp = d.TablaAsigTemp;
  if (!temp.Active() || temp.IsEmpty()) return;
  const std::string s = temp.FieldByName("ASIG").AsString();
  if (s.empty()) return;
  int r = 0;
  while (r < kFilasOptativas && !Optativa(r).empty()) ++r;
  if (r >= kFilasOptativas) return;  // the list is full: the subject stays in the group
  std::string nombre;
  TwwTable& nombres = d.TablaNomAsgPl;
  if (nombres.Active()) {
    nombres.SetIndexName("ABREV");
    if (nombres.FindKey({Valor(s)})) nombre = nombres.FieldByName("NOMBRE").AsString();
  }
  // A subject typed by hand may be missing from the template, so its name is then sought among the
  // data set's own; if neither has it, only the code is shown.
  if (nombre.empty()) {
    Tabla propios(d.TablaNomAsg.DatabaseName, d.TablaNomAsg.TableName);
    propios.Open();
    propios.SetIndexName("ABREV");
    if (propios.FindKey({Valor(s)})) nombre = propios.FieldByName("NOMBRE").AsString();
  }
  Poner(r, s, nombre);
  // Deleted only once the subject is in the other list, so it is at no point missing from both.
  temp.Delete();
}

void TFormAnadirGrupo::SIzqTodoClick() {
  if (!DataMod) return;
  TwwTable& temp = D().TablaAsigTemp;
  if (!temp.Active()) return;
  temp.First();
  // There is no Next after a successful move, because the delete is expected to leave the cursor
  // on the following row. The limit of count plus one keeps the loop finite in any case.
  for (int vueltas = temp.RecordCount() + 1; vueltas > 0 && !temp.Eof(); --vueltas) {
    // SBIzqClick refuses rows without a subject, so they are stepped over; otherwise the unchanged
    // count would look like a full list and end the loop.
    if (temp.FieldByName("ASIG").AsString().empty()) {
      temp.Next();
      continue;
    }
    const int antes = temp.RecordCount();
    SBIzqClick();
    if (temp.RecordCount() == antes) break;  // the optional list is full
  }
}

// Writes the group row if it is new, then one line per staged row, then the subject names the data
// set lacks. The steps are not undone as a whole: after a stop or an error, rows already posted
// stay.
void TFormAnadirGrupo::BCrearGrupoClick() {
  if (!DataMod) return;
  TDataMod& d = D();
  const std::string abrev = ACp1252(EdAbrev->text());
  if (abrev.empty()) {
    plataforma::MostrarMensaje(Idioma("SGrupoSinAbrev", "Escriba la abreviatura del grupo."), TituloAtencion,
                               plataforma::Icono::Aviso);
    return;
  }
  TwwTable& grup = d.TablaGrup;
  TwwTable& temp = d.TablaAsigTemp;
  transferencia::Abrir(grup);
  // The row being typed in the grid is posted first, so that it is counted and copied with the
  // others.
  transferencia::EscribirPendientes(temp);
  // Set as the last step of the block, so the groups list is refreshed only when everything was
  // written.
  bool completo = false;
  try {
    // Both guards belong to the try block and are released before an error message is shown or the
    // list is refreshed.
    transferencia::ControlesSuspendidos congelado(grup);
    transferencia::CargandoTablas cargando;
    grup.SetIndexName("ABREV");
    if (grup.FindKey({Valor(abrev)})) {
      // The group exists: its row stays, its lines are written anew.
      BorrarLineasGrupo(abrev);
    } else {
      // GruposCreados outlives this click: a second group created in the same window must not get
      // the record of the first, which the model still shows as free.
      const int i = TomarLibre(FichasGrupos, CapGrupos, GruposCreados);
      if (i < 0) return SinRegistros();
      TwwTable& c = d.TablaNivCurPl;
      const bool hayCurso = c.Active() && !c.IsEmpty();
      // Counted before Append: with 4 groups present the new one gets 50.
      const int n = (grup.RecordCount() + 1) * 10;
      grup.Append();
      grup.FieldByName("N").SetAsInteger(n);
      grup.FieldByName("ID").SetAsInteger(i);
      grup.FieldByName("ABREV").SetAsString(abrev);
      grup.FieldByName("TURNO").SetAsString(ACp1252(EdTurno->text()));
      grup.FieldByName("NIVEL").SetAsString(hayCurso ? c.FieldByName("NIVEL").AsString() : std::string());
      grup.FieldByName("CURSO").SetAsString(hayCurso ? c.FieldByName("CURSO").AsString() : std::string());
      grup.FieldByName("GRUPO").SetAsString(ACp1252(EdGrupo->text()));
      grup.FieldByName("CUAD1").SetAsString(std::string(200, '.'));
      grup.FieldByName("CUAD2").SetAsString(std::string(200, '.'));
      grup.Post();
    }

    Tabla lineas(d.TablaAsig.DatabaseName, d.TablaAsig.TableName);
    lineas.Open();
    Tabla nombres(d.TablaNomAsg.DatabaseName, d.TablaNomAsg.TableName);
    nombres.Open();
    nombres.SetIndexName("ABREV");
    TwwTable& plantilla = d.TablaNomAsgPl;
    if (plantilla.Active()) plantilla.SetIndexName("ABREV");
    const int filas = temp.RecordCount();
    temp.First();
    for (int k = 0; k < filas && !temp.Eof(); ++k, temp.Next()) {
      const std::string s = temp.FieldByName("ASIG").AsString();
      // Taken before Append, so running out of records leaves no unfinished line behind.
      const int id = TomarLinea(LineasCreadas);
      if (id < 0) return SinRegistros();
      // Lines are numbered in steps of 1, unlike the groups, which go in tens.
      const int n = lineas.RecordCount() + 1;
      lineas.Append();
      lineas.FieldByName("N").SetAsInteger(n);
      lineas.FieldByName("ID").SetAsInteger(id);
      lineas.FieldByName("ASIG").SetAsString(s);
      // The group comes from the dialog and not from the staged row, because rows typed by hand or
      // moved by SBDerClick carry no GRUP.
      lineas.FieldByName("GRUP").SetAsString(abrev);
      for (const char* campo : {"PROF", "AULA0", "NALUM", "NHORAS", "SESI", "TIPO", "NCON", "SESICON", "NCONFLEX",
                                "NIVELCON", "EDIFICIO", "PREF"})
        lineas.FieldByName(campo).SetValue(temp.FieldByName(campo).Value());
      lineas.Post();

      // A name row is added only if the data set lacks the subject and the template has it. A code
      // known to neither is written on its line and gets no name row.
      if (s.empty() || nombres.FindKey({Valor(s)}) || !plantilla.Active() || !plantilla.FindKey({Valor(s)})) continue;
      d.UltimoN = nombres.RecordCount() + 1;
      // Remembered across clicks like the groups, since the model does not yet know the names
      // added here.
      const int m = TomarLibre(NombresAsig, CapNombresAsig, NombresCreados);
      if (m < 0) return SinRegistros();
      nombres.Append();
      nombres.FieldByName("N").SetAsInteger(d.UltimoN);
      nombres.FieldByName("ID").SetAsInteger(m);
      nombres.FieldByName("ABREV").SetAsString(s);
      for (const char* campo : {"ABREV8", "NOMBRE", "POND"})
        nombres.FieldByName(campo).SetValue(plantilla.FieldByName(campo).Value());
      nombres.FieldByName("COLORFONDO").SetAsString(std::to_string(ColorConexion(m)));
      nombres.FieldByName("ESTILOFOND").SetAsInteger(4);
      nombres.FieldByName("COLORFUENT").SetAsString("0");
      nombres.Post();
    }
    // The data set's subject names numbered 1..n in abbreviation order.
    int n = 0;
    // Rewriting N during the walk is harmless to the order, because the cursor follows ABREV,
    // which does not change.
    for (nombres.First(); !nombres.Eof(); nombres.Next()) {
      nombres.Edit();
      nombres.FieldByName("N").SetAsInteger(++n);
      nombres.Post();
    }
    completo = true;
  } catch (const std::exception& e) {
    // Only the two shared components may be left in the middle of an edit; the local cursors were
    // already destroyed when the exception left the block.
    for (Tabla* t : {static_cast<Tabla*>(&grup), static_cast<Tabla*>(&temp)})
      if (t->Active() && t->State() != plataforma::EstadoTabla::Navegacion) t->Cancel();
    plataforma::MostrarMensaje(e.what(), TituloAtencion, plataforma::Icono::Error);
  }
  if (!completo || !TablaGrup2) return;
  // The groups list shows the new group; the edits and lists stay as they are.
  sinElegir_ = true;
  // The list's cursor is reopened to take in the row written through TablaGrup. The flag spans all
  // three calls, since any of them may report a change of row and so overwrite the edits.
  TablaGrup2->Close();
  TablaGrup2->Open();
  TablaGrup2->SetIndexName("N");
  sinElegir_ = false;
  wwDBGridGrupos->ActualizarColumnas();
  TraducirRejillasGrupo();
}

// Loads the selected group into the edits, which in turn refreshes the lists through their change
// signals.
void TFormAnadirGrupo::wwDBGridGruposRowChanged() {
  if (!TablaGrup2 || !TablaGrup2->Active() || TablaGrup2->IsEmpty()) return;
  Tabla& g = *TablaGrup2;
  AbrevGrupoNuevo = g.FieldByName("ABREV").AsString();
  NivCurGrupoNuevo = g.FieldByName("NIVEL").AsString() + g.FieldByName("CURSO").AsString();
  // Copies are needed because setting the turn and the letter composes a new abbreviation and
  // overwrites the global. The stored one is written last so that it prevails, also for a group
  // whose code does not follow the pattern.
  const std::string turno = g.FieldByName("TURNO").AsString(), letra = g.FieldByName("GRUPO").AsString(),
                    abrev = AbrevGrupoNuevo;
  MostrarAsignaturasGrupo();
  EdTurno->setText(DeCp1252(turno));
  EdGrupo->setText(DeCp1252(letra));
  EdAbrev->setText(DeCp1252(abrev));
}

// Deleting a group of the list deletes its subject lines; a record index it took since the
// dialog opened can be handed out again.
void TFormAnadirGrupo::TablaGrup2BeforeDelete(Tabla& t) {
  const std::string ab = t.FieldByName("ABREV").AsString();
  // Without an abbreviation the range would select the lines that have no group, so nothing is
  // deleted.
  if (ab.empty()) return;
  const int id = t.FieldByName("ID").AsInteger();
  // Overwriting the entry with kNinguno is enough to free the record, as TomarLibre looks for
  // indexes below the capacity.
  for (int& g : GruposCreados)
    if (g == id) g = kNinguno;
  BorrarLineasGrupo(ab);
}
