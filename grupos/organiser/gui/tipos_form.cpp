/*
 * Builds and drives the window in which the types and groups of one course are moved, edited and
 * organised. The constructor has Trabajo load the work tables, creates the widgets and connects
 * them, and FormCreate then fills the views. Each tree item carries its row number, header flag
 * and group, which Linea reads back so that a handler can find the table row behind the chosen
 * line. Handlers change the tables through Trabajo or a modal dialog and then read grids and trees
 * again, since the views hold copies. FormClose has Trabajo save when the window closes.
 */
#include "grupos/organiser/gui/tipos_form.h"

#include <QCloseEvent>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QScreen>
#include <QSplitter>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>
#include <map>

#include "grupos/data/gui/controla.h"
#include "grupos/data/gui/espera.h"
#include "grupos/data/tablas.h"
#include "grupos/organiser/gui/editores_tipos.h"
#include "grupos/organiser/gui/organizar_form.h"
#include "grupos/organiser/gui/trasladar_form.h"
#include "grupos/organiser/organizador.h"
#include "platform/estado.h"
#include "platform/gui/ayuda.h"
#include "platform/gui/componentes.h"
#include "platform/texto.h"

using plataforma::Componente;
using plataforma::DeCp1252;

namespace {

// Item roles, all stored on column 0. Llenar writes them and Linea reads them, while the
// enumeration of selected lines reads kPapelN directly.
constexpr int kPapelN = Qt::UserRole;
constexpr int kPapelCabecera = Qt::UserRole + 1;
constexpr int kPapelGrupo = Qt::UserRole + 2;

// The fixed pitch font gives every character one width, so texts laid out in columns line up from
// row to row.
QTreeWidget* Vista(QWidget* padre, const char* nombre, const QStringList& titulos) {
  auto* v = plataforma::Nombrado(new QTreeWidget(padre), nombre);
  v->setHeaderLabels(titulos);
  v->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  v->setRootIsDecorated(true);
  return v;
}

// Of the 102 rows, row 0 takes the captions written by the fill methods, which is why Qt's own
// headers are hidden, and rows 1 to 101 take data. The fill methods rely on 101 as the last row.
QTableWidget* Rejilla(QWidget* padre, const char* nombre, int columnas) {
  auto* r = plataforma::Nombrado(new QTableWidget(102, columnas, padre), nombre);
  r->horizontalHeader()->hide();
  r->verticalHeader()->hide();
  r->setEditTriggers(QAbstractItemView::NoEditTriggers);
  return r;
}

// The table owns the new item and deletes the one it replaces, so a cell can be written again and
// again without freeing anything here.
void Celda(QTableWidget* r, int fila, int columna, const std::string& texto) {
  r->setItem(fila, columna, new QTableWidgetItem(DeCp1252(texto)));
}

// One line per row of the table, under a header per value of the grouping field; the
// header carries the group total of its last column when totales is set.
struct TLineaDatos {
  std::string grupo;
  int n;
  std::vector<std::string> columnas;
  int alumnos;
};

// Takes the lines by value because it sorts its own copy. With totals on, lines of 3 and 5
// students under group A and one of 4 under group B give the headers 8 and 4.
void Llenar(QTreeWidget* vista, std::vector<TLineaDatos> lineas, bool totales) {
  // Clearing drops the current line together with the items, so a choice made before a refill does
  // not outlive it.
  vista->clear();
  // Must stay a stable sort: lines of one group keep the order in which the caller left them.
  // RefrescarVistas counts on this when it sorts the subtypes by text beforehand, so the result is
  // ordered by group and, inside each group, by that text.
  std::stable_sort(lineas.begin(), lineas.end(), [](const TLineaDatos& a, const TLineaDatos& b) { return a.grupo < b.grupo; });
  QTreeWidgetItem* cabecera = nullptr;
  int total = 0;
  for (const TLineaDatos& l : lineas) {
    // Equal groups are adjacent after the sort, so comparing with the latest header is enough to
    // know when a new one is due. The null test opens the first.
    if (!cabecera || plataforma::ACp1252(cabecera->text(0)) != l.grupo) {
      cabecera = new QTreeWidgetItem(vista);
      cabecera->setText(0, DeCp1252(l.grupo));
      cabecera->setData(0, kPapelCabecera, true);
      // The header borrows the number of its first line, which gives the handlers a real row to
      // locate even when a whole group is chosen.
      cabecera->setData(0, kPapelN, l.n);
      cabecera->setData(0, kPapelGrupo, DeCp1252(l.grupo));
      total = 0;
    }
    auto* item = new QTreeWidgetItem(cabecera);
    // Shifted by one because column 0 belongs to the header's text: the first value of a line goes
    // into column 1 and column 0 of a data line stays empty.
    for (std::size_t c = 0; c < l.columnas.size(); ++c) item->setText(static_cast<int>(c + 1), DeCp1252(l.columnas[c]));
    item->setData(0, kPapelN, l.n);
    item->setData(0, kPapelCabecera, false);
    item->setData(0, kPapelGrupo, DeCp1252(l.grupo));
    total += l.alumnos;
    // Written again after each line, so the last write leaves the full total and no second pass is
    // needed.
    if (totales) cabecera->setText(1, QString::number(total));
  }
  // Done before the widths are measured, as children of a collapsed header would not count towards
  // them.
  vista->expandAll();
  // The grouping values (the type key, the group, the connection) shown whole.
  for (int c = 0; c + 1 < vista->columnCount(); ++c) vista->resizeColumnToContents(c);
}

// Goes by the current line, not by the selection, which may span several lines in ODBRVTipos. With
// no current line the default result is returned, and callers must test hay before using the other
// fields.
TLineaVista Linea(const QTreeWidget* vista) {
  TLineaVista l;
  const QTreeWidgetItem* item = vista->currentItem();
  if (!item) return l;
  l.hay = true;
  l.cabecera = item->data(0, kPapelCabecera).toBool();
  l.n = item->data(0, kPapelN).toInt();
  l.grupo = plataforma::ACp1252(item->data(0, kPapelGrupo).toString());
  return l;
}

// Text shorter than the width comes back whole, and an empty one stays empty: a width of 3 turns
// ABCDE into ABC and leaves AB alone.
std::string Recortado(const std::string& texto, std::size_t ancho) { return texto.substr(0, ancho); }

}  // namespace

// Trabajo is declared before dueno_ and is therefore built first, so it must take its course from
// the parameter, not from the field. Qt::Window makes this a window of its own although dueno is
// its parent.
TTiposForm::TTiposForm(TControlaForm* dueno)
    : QWidget(dueno, Qt::Window), Trabajo(dueno->TNCActual), dueno_(dueno) {
  setObjectName(QStringLiteral("TiposForm"));
  plataforma::FijarContextoAyuda(this, 2006);
  // Stays up while the tables load and the widgets are built; FormCreate deletes it once the views
  // are filled.
  EsperaForm = new TEsperaForm(dueno);
  EsperaForm->Mostrar("Clasificando los tipos");
  Trabajo.CargarTiposTrabajo();

  ODBRVTipos = Vista(this, "ODBRVTipos", {DeCp1252("      Tipo"), DeCp1252("Alum"), DeCp1252("Asignaturas")});
  // Lets several types be chosen together for ODBRVTiposEnumerate, which marks them for the
  // automatic organiser. Moves and edits still act on the current line alone.
  ODBRVTipos->setSelectionMode(QAbstractItemView::ExtendedSelection);
  ODBRVTipGrup = Vista(this, "ODBRVTipGrup",
                       {DeCp1252("        Alumnos en el grupo"), DeCp1252("Alum"), DeCp1252("Asignatura.Division:Conexion")});
  ODBRVConex = Vista(this, "ODBRVConex", {DeCp1252("Conex"), DeCp1252("G"), DeCp1252("AsigDv"), DeCp1252("Alum")});
  SGTipos = Rejilla(this, "SGTipos", 2);
  SGTipGrup = Rejilla(this, "SGTipGrup", 3);
  ListBoxAlum = plataforma::Nombrado(new QListWidget(this), "ListBoxAlum");
  BCalcularTipos = Componente<QPushButton>(this, "BCalcularTipos", "&Calcular Tipos");
  BTrasladarAbajo = Componente<QPushButton>(this, "BTrasladarAbajo", "Tr&asladar");
  BTrasladarArriba = Componente<QPushButton>(this, "BTrasladarArriba", "T&rasladar");
  BEditarTipos = Componente<QPushButton>(this, "BEditarTipos", "Ed&itar");
  BEditarTipGrup = Componente<QPushButton>(this, "BEditarTipGrup", "Ed&itar");
  BOrgAuto = Componente<QPushButton>(this, "BOrgAuto", "&Org. Automática");
  // The two pairs of buttons of one caption told apart: the arrow of a move points where the
  // students go (the types above, the groups below), the arrow of an edit at the list edited.
  const struct {
    QPushButton* boton;
    QStyle::StandardPixmap flecha;
    const char* pista;
  } pares[] = {
      {BTrasladarAbajo, QStyle::SP_ArrowDown, "Trasladar a un grupo el tipo o subtipo seleccionado"},
      {BTrasladarArriba, QStyle::SP_ArrowUp, "Devolver a los tipos el grupo o tipo en grupo seleccionado"},
      {BEditarTipos, QStyle::SP_ArrowUp, "Editar los tipos sin colocar"},
      {BEditarTipGrup, QStyle::SP_ArrowDown, "Editar los tipos en grupos"},
  };
  for (const auto& p : pares) {
    p.boton->setIcon(style()->standardIcon(p.flecha));
    p.boton->setToolTip(DeCp1252(p.pista));
  }
  CBMostrarComunes = Componente<QCheckBox>(this, "CBMostrarComunes", "Mostrar comunes");
  CBOpcion = Componente<QCheckBox>(this, "CBOpcion", "Tener en cuenta OPCION al agrupar por tipos");
  CBRepite = Componente<QCheckBox>(this, "CBRepite", "Tener en cuenta REPITE al agrupar por tipos");
  CBVistasTipos = plataforma::Nombrado(new QComboBox(this), "CBVistasTipos");
  // The order matters: RefrescarVistas goes by the index, and 1 makes it read ASIGSCOL instead of
  // ASIGS.
  for (const char* v : {"Simple", "Columnas"}) CBVistasTipos->addItem(DeCp1252(v));
  CBVistasGrupos = plataforma::Nombrado(new QComboBox(this), "CBVistasGrupos");
  for (const char* v : {"Simple", "Asig en columnas", "Conex y Asig en Columnas", "Solo Conex en Columnas"})
    CBVistasGrupos->addItem(DeCp1252(v));
  // Starts on the fourth view, whose text comes from ASIGSDCM3. Set before the signal is
  // connected, so it does not set off a refresh while the window is still being built.
  CBVistasGrupos->setCurrentIndex(3);

  auto* arriba = new QWidget(this);
  auto* capaArriba = new QHBoxLayout(arriba);
  capaArriba->setContentsMargins(0, 0, 0, 0);
  capaArriba->addWidget(ODBRVTipos, 1);
  capaArriba->addWidget(SGTipos);
  capaArriba->addWidget(ODBRVConex);
  // The tool bar in two rows, so that the window fits a screen of 1280 pixels: the buttons
  // and the view selectors, then the check boxes.
  auto* barra = new QVBoxLayout;
  auto* botones = new QHBoxLayout;
  for (QWidget* w : std::initializer_list<QWidget*>{BCalcularTipos, BTrasladarAbajo, BTrasladarArriba, BEditarTipos,
                                                    BEditarTipGrup, BOrgAuto})
    botones->addWidget(w);
  botones->addSpacing(20);
  botones->addWidget(Componente<QLabel>(this, "LabVistasTipos", "Vistas de tipos:"));
  botones->addWidget(CBVistasTipos);
  botones->addWidget(Componente<QLabel>(this, "LabVistasGrupos", "Vistas de grupos:"));
  botones->addWidget(CBVistasGrupos);
  botones->addStretch();
  auto* casillas = new QHBoxLayout;
  for (QWidget* w : std::initializer_list<QWidget*>{CBMostrarComunes, CBOpcion, CBRepite}) casillas->addWidget(w);
  casillas->addStretch();
  barra->addLayout(botones);
  barra->addLayout(casillas);
  auto* medio = new QWidget(this);
  auto* capaMedio = new QHBoxLayout(medio);
  capaMedio->setContentsMargins(0, 0, 0, 0);
  capaMedio->addWidget(ODBRVTipGrup, 1);
  capaMedio->addWidget(SGTipGrup);
  auto* superior = new QWidget(this);
  auto* capaSuperior = new QVBoxLayout(superior);
  capaSuperior->setContentsMargins(0, 0, 0, 0);
  capaSuperior->addWidget(arriba, 1);
  capaSuperior->addLayout(barra);
  auto* divisor = new QSplitter(Qt::Vertical, this);
  divisor->addWidget(superior);
  divisor->addWidget(medio);
  divisor->addWidget(ListBoxAlum);
  auto* capa = new QVBoxLayout(this);
  capa->addWidget(divisor);

  connect(BCalcularTipos, &QPushButton::clicked, this, &TTiposForm::BRecontarClick);
  connect(BTrasladarAbajo, &QPushButton::clicked, this, &TTiposForm::BAbajoClick);
  connect(BTrasladarArriba, &QPushButton::clicked, this, &TTiposForm::BArribaClick);
  // The handler takes no arguments, so the same one serves the button here and the double click
  // connected below.
  connect(BEditarTipos, &QPushButton::clicked, this, &TTiposForm::ODBRVTiposDblClick);
  connect(BEditarTipGrup, &QPushButton::clicked, this, &TTiposForm::ODBRVTipGrupDblClick);
  connect(BOrgAuto, &QPushButton::clicked, this, &TTiposForm::BOrgAutoClick);
  // The clicked signal comes from the user's action and not from setChecked, so setting a box from
  // code does not run the handler.
  for (QCheckBox* cb : {CBMostrarComunes, CBOpcion, CBRepite})
    connect(cb, &QCheckBox::clicked, this, &TTiposForm::CBMostrarComunesClick);
  connect(ODBRVTipos, &QTreeWidget::itemDoubleClicked, this, &TTiposForm::ODBRVTiposDblClick);
  connect(ODBRVTipGrup, &QTreeWidget::itemDoubleClicked, this, &TTiposForm::ODBRVTipGrupDblClick);
  connect(ODBRVTipos, &QTreeWidget::currentItemChanged, this, &TTiposForm::MostrarAlumnosTipo);
  // A change of line in this tree has two followers, the summary grid and the student list, where
  // the types tree has only the list.
  connect(ODBRVTipGrup, &QTreeWidget::currentItemChanged, this, [this] {
    RellenarRejillaGrupos();
    MostrarAlumnosGrupo();
  });
  connect(CBVistasTipos, &QComboBox::currentIndexChanged, this, &TTiposForm::RefrescarVistas);
  connect(CBVistasGrupos, &QComboBox::currentIndexChanged, this, &TTiposForm::RefrescarVistas);
  // A tree has no signal for gaining the focus, so the window watches its events to learn which of
  // the two was entered.
  ODBRVTipos->installEventFilter(this);
  ODBRVTipGrup->installEventFilter(this);

  // Comes last because it writes to the widgets made above and takes down the wait window.
  FormCreate();
}

TTiposForm::~TTiposForm() = default;

// Runs once, from the constructor. The trees are filled after the calls on Trabajo, so that they
// show the tables as those calls leave them.
void TTiposForm::FormCreate() {
  setWindowTitle(DeCp1252("Tipos de " + dueno_->TurnoActual + " " + dueno_->NivelActual + " " + dueno_->CursoActual));
  ColocarBajoBarra(this, true, true);
  Trabajo.ComponerTextosTipos();
  RellenarRejillaTipos();
  RellenarRejillaGrupos();
  Trabajo.RehacerConexiones();
  RefrescarVistas();
  delete EsperaForm;
  // Cleared after the delete because the pointer is used again by later waits and must not be left
  // pointing at a dead window.
  EsperaForm = nullptr;
}

void TTiposForm::closeEvent(QCloseEvent* evento) {
  FormClose();
  QWidget::closeEvent(evento);
}

// The flag is set before saving, so a second close, or a direct call followed by a close, does not
// save again.
void TTiposForm::FormClose() {
  if (cerrada_) return;
  cerrada_ = true;
  Trabajo.GuardarTiposTrabajo();
}

// Only observes: the event goes on to the base class, whose answer is returned, so the trees still
// handle their focus as usual.
bool TTiposForm::eventFilter(QObject* objeto, QEvent* evento) {
  if (evento->type() == QEvent::FocusIn) {
    if (objeto == ODBRVTipos) ODBRVTiposEnter();
    else if (objeto == ODBRVTipGrup) ODBRVTipGrupEnter();
  }
  return QWidget::eventFilter(objeto, evento);
}

// Only the move that starts from the entered tree is offered, since each move button takes the
// current line of its own tree. ODBRVTipGrupEnter is the mirror image.
void TTiposForm::ODBRVTiposEnter() {
  BTrasladarAbajo->setEnabled(true);
  BTrasladarArriba->setEnabled(false);
}

void TTiposForm::ODBRVTipGrupEnter() {
  BTrasladarAbajo->setEnabled(false);
  BTrasladarArriba->setEnabled(true);
}

TLineaVista TTiposForm::LineaTipos() const { return Linea(ODBRVTipos); }
TLineaVista TTiposForm::LineaTipGrup() const { return Linea(ODBRVTipGrup); }

// Each table is read in a block of its own, so the table object is gone before its tree is filled.
// The vector is emptied between trees to keep the rows of one out of the next.
void TTiposForm::RefrescarVistas() {
  std::vector<TLineaDatos> lineas;
  {
    // Opened in N order, which decides which lines come first wherever the later sorts find equal
    // keys.
    TTablaGrupos t("tipos2", "N");
    const bool columnas = CBVistasTipos->currentIndex() == 1;
    for (t.First(); !t.Eof(); t.Next())
      lineas.push_back({t.Txt("ASIGSCU"), t.Ent("N"), {t.Txt("NALUM"), t.Txt(columnas ? "ASIGSCOL" : "ASIGS")},
                        t.Ent("NALUM")});
    // Subtypes in descending order of their subjects' text.
    std::stable_sort(lineas.begin(), lineas.end(),
                     [](const TLineaDatos& a, const TLineaDatos& b) { return a.columnas[1] > b.columnas[1]; });
  }
  Llenar(ODBRVTipos, lineas, true);
  lineas.clear();
  {
    TTablaGrupos t("tipgrup2", "N");
    // Runs parallel to anchos, both indexed by the chosen view: index 2 reads ASIGSDCM2 and cuts
    // it at 2000 characters. A new view needs an entry in both, an item in the combo box and a
    // higher limit in the clamp.
    static const char* const campos[] = {"ASIGSDCM", "ASIGSDCM1", "ASIGSDCM2", "ASIGSDCM3"};
    static const std::size_t anchos[] = {1000, 1000, 2000, 1000};
    // A combo box with nothing chosen gives -1, which the clamp turns into 0, so the index stays
    // inside both arrays.
    const int v = std::clamp(CBVistasGrupos->currentIndex(), 0, 3);
    for (t.First(); !t.Eof(); t.Next())
      lineas.push_back({t.Txt("GRUPO"), t.Ent("N"), {t.Txt("NALUM"), Recortado(t.Txt(campos[v]), anchos[v])},
                        t.Ent("NALUM")});
  }
  Llenar(ODBRVTipGrup, lineas, true);
  lineas.clear();
  {
    TTablaGrupos t("conex", "TNCCON");
    for (t.First(); !t.Eof(); t.Next())
      lineas.push_back({t.Txt("CON"), 0, {t.Txt("GRUPO"), t.Txt("ASIGDIV"), t.Txt("NALUM1")}, 0});
  }
  // No totals here: the column next to the key holds GRUPO, not a number of students. The lines
  // were given 0 as row number and as count for the same reason, as this tree is for reading only.
  Llenar(ODBRVConex, lineas, false);
}

void TTiposForm::RellenarRejillaTipos() {
  const std::vector<TFilaRejilla> filas = Trabajo.RellenarRejillaTipos();
  if (filas.empty()) return;
  Celda(SGTipos, 0, 0, "AsigDv");
  Celda(SGTipos, 0, 1, "Alum");
  int r = 1;
  for (const TFilaRejilla& f : filas) {
    // Row 101 is the last of the grid, so further results are not shown.
    if (r > 101) break;
    Celda(SGTipos, r, 0, f.clave);
    // The increment sits in the last cell written for a row; a column added after it would land
    // one row too low.
    Celda(SGTipos, r++, 1, std::to_string(f.alumnos));
  }
  for (; r <= 101; ++r)
    for (int c = 0; c < 2; ++c) Celda(SGTipos, r, c, "");
}

void TTiposForm::RellenarRejillaGrupos() {
  for (int r = 1; r <= 100; ++r)
    for (int c = 0; c < 3; ++c) Celda(SGTipGrup, r, c, "");
  // After a refill of the tree there may be no current line, and then there is no group to sum up.
  const TLineaVista l = LineaTipGrup();
  if (!l.hay) return;
  // Choosing a group line by code or by mouse makes the move back to the types available, even
  // without a focus change.
  BTrasladarArriba->setEnabled(true);
  // Asks by group and not by row number, so a header and any line under it give the same summary.
  const std::vector<TFilaRejilla> filas = Trabajo.RellenarRejillaGrupos(l.grupo);
  Celda(SGTipGrup, 0, 0, "Asig");
  Celda(SGTipGrup, 0, 1, "Alum");
  Celda(SGTipGrup, 0, 2, "Horas");
  int r = 1;
  for (const TFilaRejilla& f : filas) {
    if (r > 101) break;
    Celda(SGTipGrup, r, 0, f.clave);
    Celda(SGTipGrup, r, 1, std::to_string(f.alumnos));
    Celda(SGTipGrup, r++, 2, std::to_string(f.horas));
  }
  for (; r <= 101; ++r)
    for (int c = 0; c < 3; ++c) Celda(SGTipGrup, r, c, "");
}

void TTiposForm::MostrarLineas() {
  ListBoxAlum->clear();
  for (const std::string& l : LineasAlumnos) ListBoxAlum->addItem(DeCp1252(l));
}

// The header flag tells Trabajo whether the row number stands for a whole type or for one subtype.
// With no current line LineasAlumnos keeps its last content, so the list does not empty when a
// refresh clears the tree.
void TTiposForm::MostrarAlumnosTipo() {
  const TLineaVista l = LineaTipos();
  if (l.hay) LineasAlumnos = Trabajo.AlumnosTipo(l.n, l.cabecera);
  MostrarLineas();
}

// As for the types, but the group goes along with the row number.
void TTiposForm::MostrarAlumnosGrupo() {
  const TLineaVista l = LineaTipGrup();
  if (l.hay) LineasAlumnos = Trabajo.AlumnosGrupo(l.n, l.grupo, l.cabecera);
  MostrarLineas();
}

// Trabajo's calls come before the trees are read, so the trees show their outcome. The caller
// passes true when the type texts must be composed again first.
void TTiposForm::Refrescar(bool componer) {
  if (componer) Trabajo.ComponerTextosTipos();
  Trabajo.AsignarGruposAlumnos(true);
  RellenarRejillaTipos();
  RellenarRejillaGrupos();
  Trabajo.RehacerConexiones();
  RefrescarVistas();
}

// Serves all three check boxes, so it copies every state instead of asking which one changed. The
// texts are composed after that, under the new options. Types are not calculated again here; that
// is left to BRecontarClick.
void TTiposForm::CBMostrarComunesClick() {
  plataforma::Ocupado ocupado;
  Trabajo.MostrarComunes = CBMostrarComunes->isChecked();
  Trabajo.TenerOpcion = CBOpcion->isChecked();
  Trabajo.TenerRepite = CBRepite->isChecked();
  Trabajo.ComponerTextosTipos();
  RellenarRejillaGrupos();
  RellenarRejillaTipos();
  RefrescarVistas();
}

// The wait window covers the refresh too, and comes down only when the views show the new types.
void TTiposForm::BRecontarClick() {
  EsperaForm = new TEsperaForm(dueno_);
  EsperaForm->Mostrar("Calculando los tipos");
  Trabajo.CalcularTipos();
  Refrescar(true);
  delete EsperaForm;
  EsperaForm = nullptr;
}

namespace {
// A new transfer dialog: its caption, the type shown and the number proposed.
TTrasladarForm* DialogoTraslado(QWidget* dueno, int tag, const char* titulo, const std::string& tipo, int propuesto) {
  auto* d = new TTrasladarForm(dueno);
  // The tag tells the dialog the direction: 1 moves down into a group, which BOKClick then asks
  // for, and 2 moves back to the types.
  d->Tag = tag;
  d->setWindowTitle(DeCp1252(titulo));
  d->LabTipo->setText(DeCp1252(tipo));
  d->Propuesto = propuesto;
  // The range must come before the value: a spin box starts with a maximum of 99, so a proposal of
  // 150 would be cut to 99. The lower bound of 0 for the maximum keeps the range valid should the
  // proposal be negative.
  d->SENumero->setRange(0, std::max(0, propuesto));
  d->SENumero->setValue(propuesto);
  d->EdGrupo->clear();
  return d;
}
}  // namespace

// A header moves students of the whole type and a data line those of one subtype; the same flag
// picks the caption, the text, the proposed number and the call on Trabajo. Without a current
// line, or when its row is no longer found, no dialog opens and only the refresh runs.
void TTiposForm::BAbajoClick() {
  const TLineaVista l = LineaTipos();
  if (l.hay) {
    TTablaGrupos t("tipos2");
    if (t.Locate("N", {plataforma::Valor(l.n)})) {
      TrasladarForm = DialogoTraslado(this, 1, l.cabecera ? "Trasladar Tipo a Grupo" : "Trasladar SubTipo a Grupo",
                                      l.cabecera ? t.Txt("ASIGSCU") : t.Txt("ASIGS"),
                                      l.cabecera ? Trabajo.AlumnosDeTipo(l.n) : t.Ent("NALUM"));
      // The dialog already has the text and the count, so the table need not stay open while the
      // user decides and Trabajo then moves the students.
      t.Close();
      if (TrasladarForm->exec() == QDialog::Accepted) {
        const int n = TrasladarForm->SENumero->value();
        // Can be empty: the dialog lets the user confirm a move without a group.
        const std::string g = plataforma::ACp1252(TrasladarForm->EdGrupo->text());
        if (l.cabecera) Trabajo.TrasladarTipo(l.n, n, g);
        else Trabajo.TrasladarSubtipo(l.n, n, g);
      }
      delete TrasladarForm;
      TrasladarForm = nullptr;
    }
  }
  // Runs after a cancelled dialog as well, so the views are read again whatever the outcome.
  Refrescar(true);
}

// The reverse of BAbajoClick: a header takes students out of the whole group, a data line out of
// one type in it.
void TTiposForm::BArribaClick() {
  const TLineaVista l = LineaTipGrup();
  if (l.hay) {
    TTablaGrupos t("tipgrup2");
    if (t.Locate("N", {plataforma::Valor(l.n)})) {
      TrasladarForm = DialogoTraslado(this, 2, l.cabecera ? "Trasladar Grupo a Tipos" : "Trasladar grupo->tipos",
                                      l.cabecera ? "Grupo: " + t.Txt("GRUPO") : t.Txt("ASIGSDCM"),
                                      l.cabecera ? Trabajo.AlumnosDeGrupo(l.n) : t.Ent("NALUM"));
      // The destination is the list of types, so there is no group to ask for; tag 2 keeps
      // BOKClick from asking about the empty field.
      TrasladarForm->LabGrupo->hide();
      TrasladarForm->EdGrupo->hide();
      t.Close();
      if (TrasladarForm->exec() == QDialog::Accepted) {
        // Created after the dialog has closed, so it spans only the move itself.
        plataforma::Ocupado ocupado;
        const int n = TrasladarForm->SENumero->value();
        if (l.cabecera) Trabajo.TrasladarGrupo(l.n, n);
        else Trabajo.TrasladarTipoEnGrupo(l.n, n);
      }
      delete TrasladarForm;
      TrasladarForm = nullptr;
    }
  }
  // Unlike after a move down, the texts are not composed again here.
  Refrescar(false);
}

namespace {
// With no line chosen, the workbench's work table stands on its first row in N order (it is
// opened again after every change, a run's reload included): the editor starts on that
// row's block.
std::string BloquePrimeraFila(const char* tabla, const char* campo) {
  TTablaGrupos t(tabla, "N");
  t.First();
  // An empty table has no row to read, so the test for its end comes first and the editor gets an
  // empty text.
  return t.Eof() ? std::string() : t.Txt(campo);
}
}  // namespace

// The editor is told where to start by the subjects' text and not by the row number. If the row is
// not found that text stays empty and the editor still opens.
void TTiposForm::ODBRVTiposDblClick() {
  std::string asigs;
  const TLineaVista l = LineaTipos();
  if (l.hay) {
    TTablaGrupos t("tipos2");
    if (t.Locate("N", {plataforma::Valor(l.n)})) asigs = t.Txt("ASIGS");
  } else {
    asigs = BloquePrimeraFila("tipos2", "ASIGS");
  }
  // exec blocks until the editor closes, so everything after it sees the tables as the user left
  // them.
  EdiTiposForm2 = new TEdiTiposForm2(this, Trabajo.TNC, asigs);
  EdiTiposForm2->exec();
  delete EdiTiposForm2;
  EdiTiposForm2 = nullptr;
  RellenarRejillaTipos();
  Trabajo.ComponerTextosTipos();
  Trabajo.AsignarGruposAlumnos(true);
  RefrescarVistas();
}

// Follows the types editor but starts from a group, and gives up without opening anything when the
// chosen row is not found.
void TTiposForm::ODBRVTipGrupDblClick() {
  std::string grupo;
  const TLineaVista l = LineaTipGrup();
  if (l.hay) {
    TTablaGrupos t("tipgrup2");
    if (!t.Locate("N", {plataforma::Valor(l.n)})) return;
    grupo = t.Txt("GRUPO");
  } else {
    grupo = BloquePrimeraFila("tipgrup2", "GRUPO");
  }
  EdiTipGrupForm2 = new TEdiTipGrupForm2(this, grupo);
  EdiTipGrupForm2->exec();
  delete EdiTipGrupForm2;
  EdiTipGrupForm2 = nullptr;
  RellenarRejillaGrupos();
  Trabajo.ComponerTextosTipos();
  Trabajo.AsignarGruposAlumnos(true);
  // Comes before RefrescarVistas because that is where the conex table is read into its tree.
  Trabajo.RehacerConexiones();
  RefrescarVistas();
}

// Writes the selection into the SELEC field of tipos2. It only sets marks and never takes one
// away. A selected header carries the number of its first row, so it is that row which gets
// marked.
void TTiposForm::ODBRVTiposEnumerate() {
  TTablaGrupos t("tipos2");
  for (const QTreeWidgetItem* item : ODBRVTipos->selectedItems()) {
    // A line whose row is not found is passed over, and the remaining ones are still marked.
    if (!t.Locate("N", {plataforma::Valor(item->data(0, kPapelN).toInt())})) continue;
    t.Edit();
    t.PonerLogico("SELEC", true);
    t.Post();
  }
}

void TTiposForm::BOrgAutoClick() {
  // The marking is handed over as a function, so that Trabajo decides at which moment of the run
  // it happens.
  const int guardado = Trabajo.Organizar([this] { ODBRVTiposEnumerate(); });
  EsperaForm = new TEsperaForm(dueno_);
  EsperaForm->Mostrar("Clasificando los tipos");
  // The work tables are loaded again only on a nonzero result; otherwise the refresh works with
  // those already there.
  if (guardado) Trabajo.CargarTiposTrabajo();
  Refrescar(true);
  delete EsperaForm;
  EsperaForm = nullptr;
}

// Fills two function hooks, so the code that calls them needs no knowledge of these window
// classes. It has to run before either hook is used.
void InstalarOrganizador() {
  CrearTiposForm = [](TControlaForm* dueno) -> QWidget* { return new TTiposForm(dueno); };
  MostrarFormOrganizar = [] {
    // The global is set before exec so that code running during the dialog can reach the window,
    // and is cleared once the window is deleted.
    FormOrganizar = new TFormOrganizar(ControlaForm);
    FormOrganizar->exec();
    delete FormOrganizar;
    FormOrganizar = nullptr;
  };
}
