/*
 * Shows the program's tables in grids, with a window for each kind of data. A window asks the base
 * class for its tables, opens and positions them, then binds grids to them; the base class owns
 * the tables, stores pending rows and closes them when the window closes. The windows are linked
 * through ControlaForm: the courses window writes the current course there as it closes, and the
 * student and subject windows read it in their constructors, so they have to be created after
 * that. A grid that gains the focus sets TablaActual, on which the keyboard deletion acts.
 */
#include "grupos/data/gui/editores_form.h"

#include <QAction>
#include <QEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

#include "grupos/data/editores.h"
#include "grupos/data/exportar.h"
#include "grupos/data/gui/controla.h"
#include "platform/dialogos.h"
#include "platform/gui/ayuda.h"
#include "platform/gui/componentes.h"
#include "platform/texto.h"

using plataforma::Aviso;
using plataforma::Condicion;
using plataforma::DeCp1252;
using plataforma::RejillaDatos;
using plataforma::Tabla;

namespace {

// Calls accion when the object receives the keyboard focus.
class AlEnfocar : public QObject {
 public:
  // CrearRejilla passes the watched grid as parent, so the filter is deleted together with it and
  // needs no removal.
  AlEnfocar(QObject* padre, std::function<void()> accion) : QObject(padre), accion_(std::move(accion)) {}
  bool eventFilter(QObject* objeto, QEvent* evento) override {
    if (evento->type() == QEvent::FocusIn) accion_();
    return QObject::eventFilter(objeto, evento);
  }

 private:
  std::function<void()> accion_;
};

// Pairs of field and heading for 30 group columns; k = 3 gives the field Campo(base, 3) under the
// heading G3. The subjects window hides those beyond the number of groups.
std::vector<std::pair<std::string, std::string>> ColumnasCapacidad(const char* base) {
  std::vector<std::pair<std::string, std::string>> columnas;
  for (int k = 1; k <= 30; ++k) columnas.push_back({Campo(base, k), "G" + std::to_string(k)});
  return columnas;
}

void Anadir(std::vector<std::pair<std::string, std::string>>& a, const std::vector<std::pair<std::string, std::string>>& b) {
  a.insert(a.end(), b.begin(), b.end());
}

QLabel* Rotulo(QWidget* padre, const char* texto) { return new QLabel(DeCp1252(texto), padre); }

}  // namespace

// ---------------------------------------------------------------------------------------
// Common behaviour

TEditorGrupos::TEditorGrupos(QWidget* dueno, const char* nombre) : QWidget(dueno, Qt::Window) {
  setObjectName(QString::fromLatin1(nombre));
  // The line menu's shortcuts work in every editor window; a deletion from the keyboard asks first.
  if (ControlaForm) addActions({ControlaForm->Inserta, ControlaForm->Suprime, ControlaForm->Recupera});
  auto* borrar = new QAction(this);
  borrar->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete));
  // Acts on the table whose grid last had the focus. With no such table, or a closed or empty one,
  // the shortcut does nothing and asks nothing.
  connect(borrar, &QAction::triggered, this, [] {
    Tabla* t = ControlaForm ? ControlaForm->TablaActual : nullptr;
    if (!t || !t->Active() || t->IsEmpty()) return;
    if (plataforma::MostrarMensaje("Borrar registro?", "Atención", plataforma::Icono::Ninguno,
                                   plataforma::Botones::OKCancelar) == plataforma::RespuestaOK)
      t->Delete();
  });
  addAction(borrar);
}

// The grids are child widgets, which QWidget's destructor deletes only after the members of this
// class, tablas_ among them, are gone. Without the detaching they would point at destroyed tables
// in between.
TEditorGrupos::~TEditorGrupos() {
  // The grids let go of the tables before these go.
  for (RejillaDatos* r : rejillas_) r->EstablecerTabla(nullptr);
  // TablaActual belongs to the controller and outlives the window, so it is cleared when it points
  // at one of the tables about to be destroyed.
  for (auto& t : tablas_)
    if (ControlaForm && ControlaForm->TablaActual == t.get()) ControlaForm->TablaActual = nullptr;
}

// The returned reference stays valid as further tables are added, because tablas_ holds pointers
// and only these move. Derived constructors can call this in their initialiser lists, since the
// base part is complete by then.
TTablaGrupos& TEditorGrupos::NuevaTabla(const char* nombre, const char* indice) {
  tablas_.push_back(std::make_unique<TTablaGrupos>(nombre, indice, false));
  return *tablas_.back();
}

// The windows open their table before calling this, and the headings are written into its fields.
// The order of columnas is the order of the fields handed to the grid. The grid is noted in
// rejillas_ so that the destructor can detach it.
RejillaDatos* TEditorGrupos::CrearRejilla(const char* nombre, TTablaGrupos& tabla,
                                          const std::vector<std::pair<std::string, std::string>>& columnas) {
  auto* rejilla = plataforma::Nombrado(new RejillaDatos(this), nombre);
  // Enter moves to the next cell, moving down past the last row starts a new one, the
  // logical fields are check boxes and the first column stays when the grid scrolls sideways.
  rejilla->EnterPasaCelda = true;
  rejilla->BajarAnade = true;
  rejilla->FijarCasillas(true);
  rejilla->FijarPrimeraColumna();
  std::vector<std::string> campos;
  for (const auto& [campo, titulo] : columnas) {
    tabla.FieldByName(campo).DisplayLabel = titulo;
    campos.push_back(campo);
  }
  rejilla->EstablecerTabla(&tabla, campos);
  rejilla->installEventFilter(new AlEnfocar(rejilla, [&tabla] {
    if (ControlaForm) ControlaForm->TablaActual = &tabla;
  }));
  rejilla->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(rejilla, &QWidget::customContextMenuRequested, rejilla, [rejilla](const QPoint& punto) {
    // The point arrives in viewport coordinates, as usual for a Qt scroll area, so the viewport
    // and not the grid maps it to the screen.
    if (ControlaForm) ControlaForm->PopupMenu1->popup(rejilla->viewport()->mapToGlobal(punto));
  });
  rejillas_.push_back(rejilla);
  return rejilla;
}

QPlainTextEdit* TEditorGrupos::Panel(const char* texto) {
  auto* panel = new QPlainTextEdit(this);
  panel->setReadOnly(true);
  panel->setPlainText(DeCp1252(texto));
  panel->setMaximumHeight(90);
  return panel;
}

void TEditorGrupos::Colocar(bool ajustarAltura) { ColocarBajoBarra(this, ajustarAltura); }

void TEditorGrupos::NuevaFilaN(Tabla& tabla) {
  if (ControlaForm) tabla.FieldByName("N").SetAsInteger(ControlaForm->NLinea);
}

void TEditorGrupos::FormActivate() { Colocar(true); }

// The windows that override this do their own work first and call it last, since the tables are
// closed here and their rows can no longer be read afterwards.
void TEditorGrupos::FormClose() {
  // A row typed into and not yet left is stored (closing would drop it); one refused is not.
  for (auto& t : tablas_) {
    if (t->Active() && t->Modified()) {
      try {
        t->Post();
      } catch (const std::exception&) {
        // Post throws when the row is refused; catching it here keeps one bad row from stopping
        // the closing of the remaining tables.
        t->Cancel();
      }
    }
    t->Close();
  }
}

// The flag is set before FormClose, so a second call, whether nested or from a later closeEvent,
// returns at once and the closing work is done a single time.
void TEditorGrupos::Cerrar() {
  if (cerrada_) return;
  cerrada_ = true;
  FormClose();
}

bool TEditorGrupos::event(QEvent* evento) {
  // An activation that arrives after Cerrar is ignored, because FormActivate can touch the tables
  // again, as TGrupForm's does by reopening its own.
  if (evento->type() == QEvent::WindowActivate && !cerrada_) FormActivate();
  return QWidget::event(evento);
}

void TEditorGrupos::showEvent(QShowEvent* evento) {
  QWidget::showEvent(evento);
  if (!cerrada_) FormActivate();
}

void TEditorGrupos::closeEvent(QCloseEvent* evento) {
  Cerrar();
  QWidget::closeEvent(evento);
}

// ---------------------------------------------------------------------------------------
// Courses

TCursosForm::TCursosForm(QWidget* dueno) : TEditorGrupos(dueno, "CursosForm"), TCursos(NuevaTabla("cursos", "N")) {
  plataforma::FijarContextoAyuda(this, 2003);
  resize(760, 420);
  RenumerarTabla("cursos", "ABREV");
  TCursos.BeforePost = [this](Tabla&) { TCursosBeforePost(); };
  TCursos.OnNewRecord = [this](Tabla&) { TCursosNewRecord(); };
  TCursos.Open();
  TCursos.First();
  // Taken after First and before the row notices are subscribed to, so it is the row the window
  // opens on; -1 marks a table that opened empty.
  filaInicial_ = TCursos.IsEmpty() ? -1 : TCursos.RecNo();
  std::vector<std::pair<std::string, std::string>> columnas{
      {"N", "Nº"}, {"ABREV", "Abrev."}, {"TURNO", "Turno"}, {"NIVEL", "Nivel"}, {"CURSO", "Curso"},
      {"NGRUP", "Num. de~grupos"}, {"MAXALUM", "Max. Alum~por grupo"}};
  Anadir(columnas, ColumnasCapacidad("NMAXAL"));
  DBGridCursos = CrearRejilla("DBGridCursos", TCursos, columnas);
  DBGridCursos->FijarColumnaSoloLectura("N", true);
  TCursos.Subscribe([this](Aviso aviso) {
    if (aviso == Aviso::Fila) DBGridCursosRowChanged();
  });
  auto* columna = new QVBoxLayout(this);
  columna->addWidget(Panel(
      "Seleccione el curso en el que quiere organizar los grupos.\n"
      "Si alguna de la abreviaturas está repetida, debe cambiarla.\n"
      "En esta pantalla y en todas las listas análogas, dispone de \n"
      "un menú contextual que permite borrar e insertar líneas.\n"
      "Continue pulsando \"Anterior\", \"Siguiente\" o \"Ir a ...\"."));
  columna->addWidget(Rotulo(this, "Número máximo de alumnos en cada grupo"), 0, Qt::AlignRight);
  columna->addWidget(DBGridCursos, 1);
}

void TCursosForm::FormActivate() {
  // The current course until the grid moves to another row, that row's course from then on:
  // under a window manager the activation that a click on another row brings arrives after
  // the click has moved the grid.
  if (filaMovida_) DBGridCursosRowChanged();
  else setWindowTitle(DeCp1252("Cursos [" + ControlaForm->RutaDatos + "] " + ControlaForm->TNCActual));
  Colocar(false);
}

// Opened on row 1, notices for row 1 change nothing. After a move to row 2 the title shows that
// row's TNC, and going back to row 1 shows row 1's, because filaMovida_ stays true from the first
// move on.
void TCursosForm::DBGridCursosRowChanged() {
  if (!TCursos.Active() || TCursos.IsEmpty()) return;
  if (!filaMovida_ && TCursos.RecNo() == filaInicial_) return;  // still the row it opened on
  filaMovida_ = true;
  setWindowTitle(DeCp1252("Cursos [" + ControlaForm->RutaDatos + "] " + TCursos.Txt("TNC")));
}

// TNC is derived and has no column in the grid: it is rebuilt from TURNO, NIVEL and CURSO at each
// store, so changing one of them cannot leave the old key in the row.
void TCursosForm::TCursosBeforePost() {
  TCursos.Poner("TNC", ClaveTNC(TCursos.Txt("TURNO"), TCursos.Txt("NIVEL"), TCursos.Txt("CURSO")));
}

void TCursosForm::FormClose() {
  // The row under the cursor becomes the current course.
  const bool hay = TCursos.Active() && !TCursos.IsEmpty();
  // With no row the four values are emptied, not left at the previous course. They are read here
  // because the base class closes the table below.
  ControlaForm->TurnoActual = hay ? TCursos.Txt("TURNO") : std::string();
  ControlaForm->NivelActual = hay ? TCursos.Txt("NIVEL") : std::string();
  ControlaForm->CursoActual = hay ? TCursos.Txt("CURSO") : std::string();
  ControlaForm->TNCActual = hay ? TCursos.Txt("TNC") : std::string();
  TEditorGrupos::FormClose();
}

// ---------------------------------------------------------------------------------------
// Students

TAlumForm::TAlumForm(QWidget* dueno) : TEditorGrupos(dueno, "AlumForm"), TAlum(NuevaTabla("alum", "N")) {
  plataforma::FijarContextoAyuda(this, 2004);
  setWindowTitle(DeCp1252("Alumnos de [" + ControlaForm->RutaDatos + "] " + ControlaForm->TNCActual));
  RenumerarTabla("alum", "NOMBRE", ControlaForm->TNCActual);
  TAlum.OnNewRecord = [this](Tabla&) { TAlumNewRecord(); };
  TAlum.Open();
  TAlum.FiltrarCurso(ControlaForm->TNCActual);
  TAlum.First();
  std::vector<std::pair<std::string, std::string>> columnas{
      {"N", "Nº"},      {"ANULAR", "Anular"}, {"EXPED", "Exped"}, {"NOMBRE", "Nombre"},
      {"OPCION", "Op"}, {"REPITE", "Rep"},    {"GRUPO", "Gru"}};
  // Twenty pairs follow the seven fixed columns, 47 in all: As1, D, As2, D and so on, with each
  // division directly to the right of its subject.
  for (int k = 1; k <= 20; ++k) {
    columnas.push_back({Campo("ASIG", k), "As" + std::to_string(k)});
    columnas.push_back({Campo("DIV", k), "D"});
  }
  DBGridAlum = CrearRejilla("DBGridAlum", TAlum, columnas);
  DBGridAlum->TitleButtonClick = [this](const std::string& campo) { DBGridAlumTitleButtonClick(campo); };
  DBGridAlum->CalcTitleAttributes = [this](const std::string& campo, QFont& fuente, QColor& color) {
    DBGridAlumCalcTitleAttributes(campo, fuente, color);
  };

  BLimpiarGyD = plataforma::Componente<QPushButton>(this, "BLimpiarGyD", "&Limpiar grupos y divisiones");
  BLimpiarAnular = plataforma::Componente<QPushButton>(this, "BLimpiarAnular", "L&impiar anular");
  BInvertirAnular = plataforma::Componente<QPushButton>(this, "BInvertirAnular", "&Invertir anular");
  BAnular = plataforma::Componente<QPushButton>(this, "BAnular", "&Anular alumnos con asignatura ->");
  EditAnular = plataforma::Nombrado(new QLineEdit(this), "EditAnular");
  EditAnular->setMaxLength(4);
  EditAnular->setFixedWidth(60);
  connect(BLimpiarGyD, &QPushButton::clicked, this, [this] { BLimpiarGyDClick(); });
  connect(BLimpiarAnular, &QPushButton::clicked, this, [this] { BLimpiarAnularClick(); });
  connect(BInvertirAnular, &QPushButton::clicked, this, [this] { BInvertirAnularClick(); });
  connect(BAnular, &QPushButton::clicked, this, [this] { BAnularClick(); });

  auto* columna = new QVBoxLayout(this);
  auto* herramientas = new QHBoxLayout;
  for (QWidget* w : std::initializer_list<QWidget*>{BLimpiarGyD, BLimpiarAnular, BInvertirAnular, BAnular, EditAnular})
    herramientas->addWidget(w);
  herramientas->addStretch(1);
  columna->addLayout(herramientas);
  columna->addWidget(Panel(
      "Alumnos del curso actual. \n"
      "Inmediatamente después de importar desde una Gestión de Centros, los grupos y las divisiones de las "
      "asignaturas están vacíos.\n"
      "Si se ha efectuado el proceso \"Colocar alumnos en grupos\", en la columna \"Gru\" aparecerá el grupo "
      "asignado y en las columnas \n"
      "que aparecen  a la derecha de las asignaturas se verán las Divisiones. Continue pulsando \"Anterior\", "
      "\"Siguiente\" o \"Ir a ...\"."));
  columna->addWidget(Rotulo(this, "Asignaturas y divisiones"), 0, Qt::AlignRight);
  columna->addWidget(DBGridAlum, 1);
}

void TAlumForm::FormActivate() { ColocarBajoBarra(this, true, true); }

// TNC ties the new student to the course the window is filtered by; without it the row would not
// belong to the list shown.
void TAlumForm::TAlumNewRecord() {
  TAlum.Poner("TNC", ControlaForm->TNCActual);
  NuevaFilaN(TAlum);
}

void TAlumForm::BLimpiarGyDClick() { LimpiarGruposYDivisiones(TAlum); }
void TAlumForm::BLimpiarAnularClick() { LimpiarAnular(TAlum); }
void TAlumForm::BInvertirAnularClick() { InvertirAnular(TAlum); }
void TAlumForm::BAnularClick() { AnularConAsignatura(TAlum, plataforma::ACp1252(EditAnular->text())); }

// Sorts by the clicked column when the table has an index of the same name, letter case aside. A
// click on a column without one leaves the order unchanged.
void TAlumForm::DBGridAlumTitleButtonClick(const std::string& campo) {
  for (const std::string& indice : TAlum.IndexNames())
    if (plataforma::IgualesSinCaso(indice, campo)) {
      TAlum.SetIndexName(indice);
      DBGridAlum->ActualizarColumnas();
      return;
    }
}

// Paints red the heading whose field names the index in use. The table is created on index N, so
// Nº is the red one until another indexed heading is clicked.
void TAlumForm::DBGridAlumCalcTitleAttributes(const std::string& campo, QFont&, QColor& color) {
  color = plataforma::IgualesSinCaso(campo, TAlum.IndexName()) ? QColor(Qt::red) : QColor(Qt::black);
}

// ---------------------------------------------------------------------------------------
// Subjects of the course

TAsigCurForm::TAsigCurForm(QWidget* dueno)
    : TEditorGrupos(dueno, "AsigCurForm"),
      TAsigCurOpt(NuevaTabla("asigcur", "N")),
      TAsigCurCom(NuevaTabla("asigcur", "ASIG")),
      TAsigCurNoUs(NuevaTabla("asigcur", "ASIG")) {
  plataforma::FijarContextoAyuda(this, 2005);
  const std::string tnc = ControlaForm->TNCActual;
  setWindowTitle(DeCp1252("Asignaturas de [" + ControlaForm->RutaDatos + "] " + tnc));
  resize(900, 600);
  // base_ receives the number from which NuevaFila goes on counting. The call comes before the
  // three views open, so they read the rows as it leaves them.
  base_ = ClasificarAsignaturas(tnc);

  struct Vista {
    TTablaGrupos* tabla;
    int tipo;
  };
  // Three cursors on the same table, each filtered to the current course and one TIPO: 1 for the
  // optional subjects, 2 for the common ones and 3 for those not used.
  for (Vista v : {Vista{&TAsigCurOpt, 1}, Vista{&TAsigCurCom, 2}, Vista{&TAsigCurNoUs, 3}}) {
    v.tabla->Open();
    v.tabla->SetFilter(std::vector<Condicion>{{"TNC", Condicion::Operador::Igual, tnc},
                                              {"TIPO", Condicion::Operador::Igual, v.tipo}});
    v.tabla->SetFiltered(true);
    v.tabla->First();
  }
  TAsigCurOpt.OnNewRecord = [this](Tabla&) { TAsigCurOptNewRecord(); };
  TAsigCurCom.OnNewRecord = [this](Tabla&) { TAsigCurComNewRecord(); };
  TAsigCurNoUs.OnNewRecord = [this](Tabla&) { TAsigCurNoUsNewRecord(); };
  // The copies to the other subjects of a block are written through another cursor; the
  // grid hears of them at once.
  TAsigCurOpt.AutoRefresh = true;
  TAsigCurOpt.FieldByName("CUENTA").OnChange = [this](plataforma::Campo&) { TAsigCurOptCUENTAChange(); };
  TAsigCurOpt.FieldByName("NASALUM").OnChange = [this](plataforma::Campo&) { TAsigCurOptNASALUMChange(); };
  TAsigCurOpt.AfterPost = [this](Tabla&) { TrasGuardarOpt(); };

  std::vector<std::pair<std::string, std::string>> opt{
      {"N", "Nº"},
      {"ASIG", "Asig"},
      {"HORAS", "Horas"},
      {"CUENTA", "Tener en~ cuenta al~ calcular tipos "},
      {"NDIV", "Num. de~divisiones"},
      {"MAXALUM", "Max. alum.~por div."},
      {"NPROF", "Num. de~profes."},
      {"BLOPT", "Bloque~optativas"},
      {"NASALUM", "Asig. cada~alumno"}};
  Anadir(opt, ColumnasCapacidad("NMAXAL"));
  DBGridAsigCurOpt = CrearRejilla("DBGridAsigCurOpt", TAsigCurOpt, opt);
  DBGridAsigCurCom = CrearRejilla("DBGridAsigCurCom", TAsigCurCom, {{"ASIG", "Asig"}, {"HORAS", "Horas"}});
  DBGridAsigCurNoUs = CrearRejilla("DBGridAsigCurNoUs", TAsigCurNoUs, {{"ASIG", "Asig"}, {"HORAS", "Horas"}});

  auto* columna = new QVBoxLayout(this);
  columna->addWidget(Panel(
      "Asignaturas del curso con el que estamos trabajando.\n"
      "En la segunda columna aparecen las horas semanales de cada una.\n"
      "En la tercera se marcan las asig. que se usan en el cálculo de los TIPOS. Las no marcadas, se "
      "muestran en los SUBTIPOS.\n"
      "Si se va usar la organización automática, deben llenarse las columnas restantes\n"
      "Continue pulsando \"Anterior\", \"Siguiente\" o \"Ir a ...\"."));
  auto* fila = new QHBoxLayout;
  auto caja = [this](const char* titulo, QWidget* rejilla) {
    auto* grupo = new QGroupBox(DeCp1252(titulo), this);
    auto* dentro = new QVBoxLayout(grupo);
    dentro->addWidget(rejilla);
    return grupo;
  };
  fila->addWidget(caja("Asignaturas optativas", DBGridAsigCurOpt), 4);
  auto* derecha = new QVBoxLayout;
  derecha->addWidget(caja("Asig. comunes", DBGridAsigCurCom));
  derecha->addWidget(caja("Asig. no usadas", DBGridAsigCurNoUs));
  fila->addLayout(derecha, 1);
  columna->addLayout(fila, 1);
}

// The three grids count from the one base_, so numbers given here do not repeat between them: with
// base_ at 40 the next row gets 41, whichever grid it is added in. TNC and TIPO have to match the
// grid's filter, or the new row would not belong to that view.
void TAsigCurForm::NuevaFila(Tabla& tabla, int tipo) {
  tabla.FieldByName("TNC").SetAsString(ControlaForm->TNCActual);
  tabla.FieldByName("N").SetAsInteger(++base_);
  tabla.FieldByName("TIPO").SetAsInteger(tipo);
  tabla.FieldByName("MOSTRAR").SetAsBoolean(true);
}

// Passes the stored row's value of one field on to the optional block given by its BLOPT.
// pendiente_ names that field and is empty when there is nothing to copy.
void TAsigCurForm::TrasGuardarOpt() {
  if (pendiente_.empty()) return;
  // Emptied before the copying starts, so that a store set off by it would find nothing pending.
  // The clear() is needed because a moved-from string has unspecified content.
  const std::string campo = std::move(pendiente_);
  pendiente_.clear();
  PropagarBloque(ControlaForm->TNCActual, TAsigCurOpt.Ent("BLOPT"), campo.c_str(),
                 TAsigCurOpt.FieldByName(campo).Value());
}

void TAsigCurForm::FormActivate() {
  // A negative count keeps the last known ngrup_. With 4 groups the columns G1 to G4 show and G5
  // to G30 are hidden; this is redone at each activation, so a changed count is picked up.
  const int ngrup = GruposDelCurso(ControlaForm->TNCActual);
  if (ngrup >= 0) ngrup_ = ngrup;
  for (int k = 1; k <= 30; ++k) {
    const int c = DBGridAsigCurOpt->ColumnaDeCampo(Campo("NMAXAL", k));
    if (c >= 0) DBGridAsigCurOpt->setColumnHidden(c, k > ngrup_);
  }
  Colocar(true);
}

void TAsigCurForm::FormClose() {
  // Uses the group count that FormActivate last found, and runs while the window's tables are
  // still open.
  CapacidadesAlCerrar(ControlaForm->TNCActual, ngrup_);
  TEditorGrupos::FormClose();
}

// ---------------------------------------------------------------------------------------
// Subject names, teachers, rooms

TListaSimple::TListaSimple(QWidget* dueno, const char* nombre, const char* titulo, const char* tabla,
                           const char* rejilla, const std::vector<std::pair<std::string, std::string>>& columnas)
    : TEditorGrupos(dueno, nombre), TablaLista(NuevaTabla(tabla, "N")) {
  plataforma::FijarContextoAyuda(this, 2000);
  setWindowTitle(DeCp1252(titulo));
  resize(560, 480);
  // A table given to this class needs both N and ABREV, as the three below have. The call comes
  // before Open, so the cursor reads the rows as RenumerarTabla leaves them.
  RenumerarTabla(tabla, "ABREV");
  TablaLista.OnNewRecord = [this](Tabla& t) { NuevaFilaN(t); };
  TablaLista.Open();
  TablaLista.First();
  Rejilla = CrearRejilla(rejilla, TablaLista, columnas);
  auto* columna = new QVBoxLayout(this);
  columna->addWidget(Rejilla);
}

TNomAsgForm::TNomAsgForm(QWidget* dueno)
    : TListaSimple(dueno, "NomAsgForm", "Nombres de asignaturas", "nomasg", "DBGridNomAsg",
                   {{"N", "Nº"}, {"ABREV", "Abrev."}, {"ABREV8", "Abrev. larga"}, {"NOMBRE", "Nombre"}}) {}

TProfesForm::TProfesForm(QWidget* dueno)
    : TListaSimple(dueno, "ProfesForm", "Profesores", "prof", "DBGridProfes",
                   {{"N", "Nº"}, {"ABREV", "Abrev."}, {"NOMBRE", "Nombre"}, {"DEPART", "DEPART"}}) {}

TAulasForm::TAulasForm(QWidget* dueno)
    : TListaSimple(dueno, "AulasForm", "Aulas", "aulas", "DBGridNomAsg",
                   {{"N", "Nº"}, {"ABREV", "Abrev"}, {"NOMBRE", "Nombre"}, {"EDIFICIO", "Edificio"}}) {}

// ---------------------------------------------------------------------------------------
// Groups: the organiser's groups, rebuilt when the window opens

TGrupForm::TGrupForm(QWidget* dueno) : TEditorGrupos(dueno, "GrupForm"), TGrupos(NuevaTabla("grupos", "N")) {
  plataforma::FijarContextoAyuda(this, 2000);
  setWindowTitle(DeCp1252("Grupos"));
  resize(520, 480);
  // Has to come before Open, so that the cursor reads the rebuilt rows and not the earlier ones.
  ReconstruirGrupos();
  TGrupos.OnNewRecord = [this](Tabla& t) { NuevaFilaN(t); };
  TGrupos.Open();
  TGrupos.First();
  DBGridGrupos = CrearRejilla("DBGridGrupos", TGrupos,
                              {{"N", "Nº"}, {"ABREV", "Abrev"}, {"TURNO", "Turno"}, {"NIVEL", "Nivel"},
                               {"CURSO", "Curso"}, {"GRUPO", "Grupo"}});
  DBGridGrupos->FijarSoloLectura(true);
  auto* columna = new QVBoxLayout(this);
  columna->addWidget(DBGridGrupos);
}

void TGrupForm::FormActivate() {
  // Reopens the table if it was closed while the window is still in use; after Cerrar the base
  // class's event handlers no longer call this.
  if (!TGrupos.Active()) TGrupos.Open();
  Colocar(true);
}
