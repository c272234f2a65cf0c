/*
 * Shows the lesson lines as a cross table of two kinds of entity out of teachers (P), groups (G)
 * and subjects (A), each cell giving the code of the third kind. The tables yield ordered lists of
 * model indexes, LlenarPGA places the lines in a matrix by them, and the Qt model reads that
 * matrix. The controls above the table show the current cell's line and write it back to
 * Asignaturas when focus leaves them. Dragging a cell moves its line to another pair of entities.
 * The lists and the current cell are globals, so the lists must be built before the matrix is
 * filled.
 */
#include "timetable/dataentry/gui/cruce.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cstring>

#include "platform/estado.h"
#include "platform/gui/componentes.h"
#include "platform/texto.h"
#include "timetable/dataentry/gui/color.h"
#include "timetable/dataentry/gui/detalles.h"
#include "timetable/dataentry/gui/marco_datos.h"
#include "timetable/dataentry/transferencia/campos.h"
#include "timetable/model/busquedas.h"
#include "timetable/data/configuracion.h"
#include "timetable/data/globales.h"

using plataforma::ACp1252;
using plataforma::DeCp1252;
using plataforma::Nombrado;
using transferencia::Copiar;
using transferencia::Texto;

// After ConstruirLista, entry k - 1 holds the model index of the entity in row or column k, in
// table order, and the entries past the count hold kNinguno.
std::int32_t PGAProf[kEntradasPGA];
std::int32_t PGAGrup[kEntradasPGA];
std::int32_t PGAAsig[CapNombresAsig];
int NumPGAProf = 0, NumPGAGrup = 0, NumPGAAsig = 0;
// Cells count from 1. FilaPGA and ColumnaPGA are the current cell, whose line the controls edit;
// the Origen pair is the cell where the left button last went down.
int FilaPGA = 1, ColumnaPGA = 1, FilaOrigenPGA = 1, ColumnaOrigenPGA = 1;
// The code of the third entity chosen for an empty current cell. It waits here until
// OvcTablePGADoneEdit makes a line of it, and is wiped once the line exists or the table is
// prepared again.
char TextoCeldaPGA[10] = {};

namespace {

TDataMod& D() { return *DataMod; }

// The cross table the frame's commands reach: the one last shown (or built).
QPointer<TCuadroPGA>& CuadroActual() {
  // A QPointer turns null when the widget is destroyed, so the free functions at the end of the
  // file then return their defaults instead of using a dead table.
  static QPointer<TCuadroPGA> cuadro;
  return cuadro;
}

// The result 0 for an unknown tag tells the button handlers to leave the kind as it is.
char ClaseDeTag(int tag) { return tag == 1 ? 'P' : tag == 2 ? 'G' : tag == 3 ? 'A' : 0; }

std::int32_t* Lista(char tipo) {
  return tipo == 'P' ? PGAProf : tipo == 'G' ? PGAGrup : tipo == 'A' ? PGAAsig : nullptr;
}
int Cuenta(char tipo) { return tipo == 'P' ? NumPGAProf : tipo == 'G' ? NumPGAGrup : tipo == 'A' ? NumPGAAsig : 0; }

// The code of the entity with model index i; empty when i is no entity.
std::string CodigoEntidad(char tipo, int i) {
  if (i < 0 || i >= kVarios) return {};
  if (tipo == 'P' && i < CapProfesores) return Texto(FichasProfesores[i].ABREV);
  if (tipo == 'G' && i < CapGrupos) return Texto(FichasGrupos[i].ABREV);
  if (tipo == 'A' && i < CapNombresAsig) return Texto(NombresAsig[i].ABREV);
  return {};
}

// A line's code and resolved index for a kind of entity.
std::string CodigoLinea(const TAsignatura& a, char tipo) {
  return tipo == 'P' ? Texto(a.PROF) : tipo == 'G' ? Texto(a.GRUP) : Texto(a.ASIG);
}
// Changes only the code, not the resolved index. LlenarPGA places lines by that index, whereas
// BuscarOtraLineaPGA and the count of lines in a cell compare codes.
void PonerCodigo(TAsignatura& a, char tipo, const std::string& codigo) {
  if (tipo == 'P') Copiar(a.PROF, codigo);
  else if (tipo == 'G') Copiar(a.GRUP, codigo);
  else if (tipo == 'A') Copiar(a.ASIG, codigo);
}
int IndiceLinea(const TAsignatura& a, char tipo) {
  return tipo == 'P' ? a.Profesor : tipo == 'G' ? a.Grupo : a.NombreAsig;
}

// A line slot made free: zeros, and no entity, connection or level.
void VaciarLinea(TAsignatura& a) {
  // Zero is a valid index for an entity, so after the memset the index fields need kNinguno. The
  // zeroed ASIG is what makes PrimeraLineaLibre find the slot.
  std::memset(&a, 0, sizeof a);
  a.Indice = a.NombreAsig = a.Grupo = a.Profesor = a.Aula = a.Actividad = kNinguno;
  a.NCON = a.NCONFLEX = a.NIVELCON = kNinguno;
}

// The first slot whose subject code is empty; -1 when every slot is in use.
int PrimeraLineaLibre() {
  for (int i = 0; i < CapAsignaturas; ++i)
    if (Asignaturas[i].ASIG[0] == '\0') return i;
  return -1;
}

// The IDs below 1000 of a table's rows in its current order.
void ConstruirLista(plataforma::Tabla& t, std::int32_t* lista, int capacidad, int& cuenta) {
  // Rows with IDs 12, 1004 and 3 give the list 12, 3 and a count of 2, since an ID outside the
  // range is passed over without leaving a gap.
  std::fill(lista, lista + capacidad, kNinguno);
  cuenta = 0;
  transferencia::Abrir(t);
  // The walk moves the table's own cursor, so the row it stood on is remembered and restored
  // afterwards.
  const plataforma::Marca marca = t.GetBookmark();
  transferencia::ControlesSuspendidos controles(t);
  for (t.First(); !t.Eof(); t.Next()) {
    const int id = t.FieldByName("ID").AsInteger();
    if (id >= 0 && id < kEntradasPGA && cuenta < capacidad) lista[cuenta++] = id;
  }
  if (marca.Valida()) t.GotoBookmark(marca);
}

// Connection numbers as the controls show them and as the line keeps them.
QString TextoConexion(int n) { return n >= kVarios ? QString() : QString::number(n); }
// There is no connection 0: any number below 1 is kept as kNinguno, which TextoConexion shows as
// an empty control.
std::uint16_t ConexionDe(const QString& texto) {
  const long n = transferencia::NumeroEntre(ACp1252(texto), 0, kNinguno);
  return static_cast<std::uint16_t>(n < 1 ? kNinguno : n);
}
QString TextoCaracter(char c) { return DeCp1252(transferencia::TextoDe(c)); }

}  // namespace

// ---------------------------------------------------------------------------------------
// The table view and its model

class TModeloPGA : public QAbstractTableModel {
 public:
  explicit TModeloPGA(TCuadroPGA* cuadro) : QAbstractTableModel(cuadro), cuadro_(cuadro) {}

  // The sizes are copied inside the reset and kept, so the view goes on seeing the old dimensions
  // when a kind changes, until the matrix has been refilled and this runs.
  void Reiniciar() {
    beginResetModel();
    filas_ = cuadro_->Entidades(true);
    columnas_ = cuadro_->Entidades(false);
    endResetModel();
  }
  // Announces every cell, because moving the current cell also recolours the other lines of its
  // connection. An empty table has no valid corner index to announce, hence the test.
  void Repintar() {
    if (filas_ > 0 && columnas_ > 0) emit dataChanged(index(0, 0), index(filas_ - 1, columnas_ - 1));
    emit headerDataChanged(Qt::Vertical, 0, std::max(filas_ - 1, 0));
  }

  int rowCount(const QModelIndex& padre = {}) const override { return padre.isValid() ? 0 : filas_; }
  int columnCount(const QModelIndex& padre = {}) const override { return padre.isValid() ? 0 : columnas_; }

  QVariant data(const QModelIndex& i, int rol) const override {
    if (!i.isValid()) return {};
    // Qt counts rows and columns from 0 and the cross table from 1, so the model's (0, 0) is cell
    // (1, 1).
    const int fila = i.row() + 1, columna = i.column() + 1;
    if (rol == Qt::DisplayRole) return DeCp1252(cuadro_->OvcTablePGAGetCellData(fila, columna));
    if (rol == Qt::BackgroundRole || rol == Qt::ForegroundRole) {
      QColor fondo, texto;
      cuadro_->OvcTablePGAGetCellAttributes(fila, columna, fondo, texto);
      return QBrush(rol == Qt::BackgroundRole ? fondo : texto);
    }
    return {};
  }

  QVariant headerData(int seccion, Qt::Orientation orientacion, int rol) const override {
    if (rol != Qt::DisplayRole) return QAbstractTableModel::headerData(seccion, orientacion, rol);
    return DeCp1252(cuadro_->CodigoPGA(orientacion == Qt::Vertical, seccion + 1));
  }

 private:
  TCuadroPGA* cuadro_;
  int filas_ = 0, columnas_ = 0;
};

TTablaPGA::TTablaPGA(TCuadroPGA* cuadro, QWidget* padre) : QTableView(padre), cuadro_(cuadro) {
  setSelectionMode(QAbstractItemView::NoSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  horizontalHeader()->setSectionsClickable(false);
  verticalHeader()->setSectionsClickable(false);
  horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
}

// The base class is not called, so Qt neither selects nor moves the current index by itself;
// OvcTablePGAMouseDown decides whether the cell changes.
void TTablaPGA::mousePressEvent(QMouseEvent* evento) {
  if (evento->button() == Qt::LeftButton) cuadro_->OvcTablePGAMouseDown(evento->position().toPoint());
}
void TTablaPGA::mouseReleaseEvent(QMouseEvent* evento) {
  if (evento->button() == Qt::LeftButton) cuadro_->OvcTablePGAMouseUp(evento->position().toPoint());
}
// Qt delivers the second press of a double click here, so it starts no drag.
void TTablaPGA::mouseDoubleClickEvent(QMouseEvent*) {}

// The current cell changes only through the mouse and the preparation of the table; a key
// would make the controls show one cell while their edits go to another.
QModelIndex TTablaPGA::moveCursor(CursorAction, Qt::KeyboardModifiers) { return currentIndex(); }

// ---------------------------------------------------------------------------------------
// Components

TCuadroPGA::TCuadroPGA(TMarcoDatos* marco) : QWidget(marco->TabPGA), marco_(marco) {
  setObjectName(QStringLiteral("PanelPGA"));
  // The first cross table built serves the frame's commands until one is shown, when TabPGAShow
  // takes over the pointer.
  if (!CuadroActual()) CuadroActual() = this;
  MatrizPGA.assign(kCeldasPGA, kNinguno);

  auto boton = [this](const char* nombre, const char* titulo, bool filas, int tag) {
    auto* b = Nombrado(new QToolButton(this), nombre);
    b->setText(DeCp1252(titulo));
    b->setCheckable(true);
    b->setAutoExclusive(true);
    connect(b, &QToolButton::clicked, this, [this, filas, tag] { filas ? BFilasPGAClick(tag) : BColumPGAClick(tag); });
    return b;
  };
  auto* botones = new QHBoxLayout;
  // Auto-exclusive buttons release their siblings, so rows and columns need a parent widget each.
  // Adding a button to the layout moves it from this widget to that parent.
  auto* filas = new QWidget(this);
  auto* capaFilas = new QHBoxLayout(filas);
  capaFilas->setContentsMargins(0, 0, 0, 0);
  capaFilas->addWidget(plataforma::Componente<QLabel>(this, "LFilasPGA", "Filas:"));
  capaFilas->addWidget(BProfFilas = boton("BProfFilas", "Prof.", true, 1));
  capaFilas->addWidget(BGrupFilas = boton("BGrupFilas", "Grupos", true, 2));
  capaFilas->addWidget(BAsigFilas = boton("BAsigFilas", "Asig.", true, 3));
  auto* columnas = new QWidget(this);
  auto* capaColumnas = new QHBoxLayout(columnas);
  capaColumnas->setContentsMargins(0, 0, 0, 0);
  capaColumnas->addWidget(plataforma::Componente<QLabel>(this, "LColumnasPGA", "Columnas:"));
  capaColumnas->addWidget(BProfColum = boton("BProfColum", "Prof.", false, 1));
  capaColumnas->addWidget(BGrupColum = boton("BGrupColum", "Grupos", false, 2));
  capaColumnas->addWidget(BAsigColum = boton("BAsigColum", "Asig.", false, 3));
  BOtraAsig = plataforma::Componente<QPushButton>(this, "BOtraAsig", "&Otra Asig.");
  BOtraAsig->setToolTip(DeCp1252("Editar otra asignatura de la misma celda."));
  BNuevaAsig = plataforma::Componente<QPushButton>(this, "BNuevaAsig", "&Nueva Asig.");
  BNuevaAsig->setToolTip(DeCp1252("Editar nueva asignatura en la misma celda."));
  connect(BOtraAsig, &QPushButton::clicked, this, &TCuadroPGA::BOtraAsigClick);
  connect(BNuevaAsig, &QPushButton::clicked, this, &TCuadroPGA::BNuevaAsigClick);
  botones->addWidget(filas);
  botones->addWidget(columnas);
  botones->addStretch();
  botones->addWidget(BOtraAsig);
  botones->addWidget(BNuevaAsig);

  // The line's values; each control is titled by its field.
  auto* valores = new QHBoxLayout;
  // Everything created through this lambda or the next enters controles_, the list by which the
  // focus handler recognises a value control. A control made otherwise would never have its text
  // saved.
  auto combo = [this, valores](const char* nombre, const char* campo, int largo) {
    auto* c = Nombrado(new QComboBox(this), nombre);
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    c->lineEdit()->setMaxLength(largo);
    c->setToolTip(QString::fromLatin1(campo));
    valores->addWidget(c);
    controles_.push_back(c);
    return c;
  };
  auto edit = [this, valores](const char* nombre, const char* campo, int largo, int maximo) {
    auto* e = Nombrado(new QLineEdit(this), nombre);
    e->setMaxLength(largo);
    // A maximum of 0 means free text, without a validator.
    if (maximo > 0) e->setValidator(new QIntValidator(0, maximo, e));
    e->setToolTip(QString::fromLatin1(campo));
    valores->addWidget(e);
    controles_.push_back(e);
    return e;
  };
  wwDBLookupComboDlgAsig2 = combo("wwDBLookupComboDlgAsig2", "ASIG", 4);
  wwDBLookupComboDlgGrup2 = combo("wwDBLookupComboDlgGrup2", "GRUP", 4);
  wwDBLookupComboDlgProf2 = combo("wwDBLookupComboDlgProf2", "PROF", 4);
  wwDBLookupComboDlgAulas2 = combo("wwDBLookupComboDlgAulas2", "AULA0", 4);
  wwDBLookupComboDlgNomActiv2 = combo("wwDBLookupComboDlgNomActiv2", "ACTIV", 4);
  EdEdificio = edit("EdEdificio", "EDIFICIO", 1, 0);
  EdNAlum = edit("EdNAlum", "NALUM", 3, 999);
  EdNHoras = edit("EdNHoras", "NHORAS", 2, 99);
  EdSesion = edit("EdSesion", "SESI", 14, 0);
  wwDBComboTipoHora2 = combo("wwDBComboTipoHora2", "TIPO", 1);
  wwDBComboTipoHora2->addItems({QStringLiteral(" "), QStringLiteral("G"), QStringLiteral("B")});
  EdNCon = edit("EdNCon", "NCON", 3, 999);
  EdSesicon = edit("EdSesicon", "SESICON", 14, 0);
  EdNConFlex = edit("EdNConFlex", "NCONFLEX", 3, 999);
  wwDBComboBoxNivelCon2 = combo("wwDBComboBoxNivelCon2", "NIVELCON", 2);
  wwDBComboBoxNivelCon2->addItem(QStringLiteral(" "));
  for (int n = 1; n <= 9; ++n) wwDBComboBoxNivelCon2->addItem(QString::number(n));
  wwDBComboBoxNivelCon2->setValidator(new QIntValidator(0, 99, wwDBComboBoxNivelCon2));

  OvcTablePGA = Nombrado(new TTablaPGA(this, this), "OvcTablePGA");
  modelo_ = new TModeloPGA(this);
  OvcTablePGA->setModel(modelo_);

  auto* capa = new QVBoxLayout(this);
  capa->addLayout(botones);
  capa->addLayout(valores);
  capa->addWidget(OvcTablePGA, 1);
  auto* pagina = marco->TabPGA->layout() ? marco->TabPGA->layout() : new QVBoxLayout(marco->TabPGA);
  pagina->addWidget(this);

  // Takes the place of enter and exit events on each control. Focus may sit in a child, such as
  // the line edit of a combo, so the parents are climbed until a registered control is found.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget* antes, QWidget* ahora) {
    auto control = [this](QWidget* w) -> QWidget* {
      for (; w; w = w->parentWidget())
        if (std::find(controles_.begin(), controles_.end(), w) != controles_.end()) return w;
      return nullptr;
    };
    QWidget *sale = control(antes), *entra = control(ahora);
    // Covers focus moving within one control, and between two widgets that are not value controls.
    if (sale == entra) return;
    // The combos for subject, teacher, group and activity leave through the method that also
    // stores the third entity. The exit must run before the entry below, which overwrites the
    // remembered control and text.
    if (sale == wwDBLookupComboDlgAsig2 || sale == wwDBLookupComboDlgProf2 || sale == wwDBLookupComboDlgGrup2 ||
        sale == wwDBLookupComboDlgNomActiv2)
      wwDBLookupComboDlgPGAExit(static_cast<QComboBox*>(sale));
    else if (sale)
      EditValoresPGAExit(sale);
    if (entra) EditValoresPGAEnter(entra);
  });
  PulsarBotones();
}

// Also undoes a refused click: Qt has already checked the pressed button, and checking the button
// of the kind in force releases it again.
void TCuadroPGA::PulsarBotones() {
  BProfFilas->setChecked(TipoFilasPGA == 'P');
  BGrupFilas->setChecked(TipoFilasPGA == 'G');
  BAsigFilas->setChecked(TipoFilasPGA == 'A');
  BProfColum->setChecked(TipoColumnasPGA == 'P');
  BGrupColum->setChecked(TipoColumnasPGA == 'G');
  BAsigColum->setChecked(TipoColumnasPGA == 'A');
}

void TCuadroPGA::Repintar() {
  modelo_->Repintar();
  OvcTablePGA->viewport()->update();
}

// ---------------------------------------------------------------------------------------
// The matrix

char TCuadroPGA::TerceraClase() const {
  // With teachers in rows and groups in columns this gives A. Since the two axes use at most two
  // of the three kinds, one is left over.
  for (char tipo : {'P', 'G', 'A'})
    if (tipo != TipoFilasPGA && tipo != TipoColumnasPGA) return tipo;
  return 0;
}

int TCuadroPGA::Entidades(bool filas) const { return Cuenta(filas ? TipoFilasPGA : TipoColumnasPGA); }

std::string TCuadroPGA::CodigoPGA(bool fila, int k) const {
  const char tipo = fila ? TipoFilasPGA : TipoColumnasPGA;
  if (k < 1 || k > Cuenta(tipo)) return {};
  return CodigoEntidad(tipo, Lista(tipo)[k - 1]);
}

// Cell (r, c) is element (r - 1) × C + (c - 1), C the number of columns; only cells of the
// view at positions 1..999 exist.
int TCuadroPGA::Celda(int fila, int columna) const {
  // With 40 columns, cell (3, 5) is element 2 × 40 + 4 = 84. The index depends on the current
  // number of columns, so after a change of kinds or lists the matrix means nothing until
  // LlenarPGA has run.
  const int filas = Entidades(true), columnas = Entidades(false);
  if (!Lista(TipoColumnasPGA) || fila < 1 || columna < 1 || fila > std::min(filas, kPosicionesPGA) ||
      columna > std::min(columnas, kPosicionesPGA))
    return -1;
  const std::size_t i = static_cast<std::size_t>(fila - 1) * columnas + (columna - 1);
  return i < MatrizPGA.size() ? static_cast<int>(i) : -1;
}

int TCuadroPGA::LeerCeldaPGA(int fila, int columna) const {
  const int i = Celda(fila, columna);
  return i < 0 ? kNinguno : MatrizPGA[i];
}

// A line number out of range empties the cell, and a cell outside the view is ignored, so callers
// can pass either without checking.
void TCuadroPGA::EscribirCeldaPGA(int linea, int fila, int columna) {
  const int i = Celda(fila, columna);
  if (i >= 0) MatrizPGA[i] = static_cast<std::uint16_t>(linea >= 0 && linea < CapAsignaturas ? linea : kNinguno);
}

// The matrix grows beyond its 100,000 cells when the view needs more, so that every entity
// of the lists can show its lines.
void TCuadroPGA::LlenarPGA() {
  const std::size_t filas = Entidades(true), columnas = Entidades(false);
  // With 400 rows and 300 columns the size is 401 × 301 = 120,701; smaller views keep the fixed
  // minimum.
  MatrizPGA.assign(std::max<std::size_t>(kCeldasPGA, (filas + 1) * (columnas + 1)), kNinguno);
  // The position of a model index in a list is its first entry.
  auto posiciones = [](char tipo) {
    std::vector<int> pos(CapNombresAsig, -1);
    const std::int32_t* lista = Lista(tipo);
    // Runs backwards so that, if an index is listed twice, the earlier position is written last
    // and stays.
    for (int k = Cuenta(tipo) - 1; k >= 0; --k)
      if (lista[k] >= 0 && lista[k] < CapNombresAsig) pos[lista[k]] = k;
    return pos;
  };
  const std::vector<int> enFilas = posiciones(TipoFilasPGA), enColumnas = posiciones(TipoColumnasPGA);
  auto posicion = [](const std::vector<int>& pos, int indice) {
    return indice >= 0 && indice < static_cast<int>(pos.size()) ? pos[indice] : -1;
  };
  // When several lines share a cell, the last one in Asignaturas is shown, and the others are
  // reached through BuscarOtraLineaPGA. Lines whose entities are not in the lists get no cell.
  for (int i = 0; i < NumAsignaturas && i < CapAsignaturas; ++i) {
    const int f = posicion(enFilas, IndiceLinea(Asignaturas[i], TipoFilasPGA));
    const int c = posicion(enColumnas, IndiceLinea(Asignaturas[i], TipoColumnasPGA));
    if (f >= 0 && c >= 0) EscribirCeldaPGA(i, f + 1, c + 1);
  }
}

// ---------------------------------------------------------------------------------------
// Showing

void TCuadroPGA::TabPGAShow() {
  // Each showing starts again with teachers against groups and rereads the three tables, so that
  // changes made on other tabs appear. The lists must be complete before PrepararTablaPGA, which
  // takes its dimensions from them.
  CuadroActual() = this;
  TipoFilasPGA = 'P';
  TipoColumnasPGA = 'G';
  PulsarBotones();
  TDataMod& d = D();
  ConstruirLista(d.TablaNomAsg, PGAAsig, CapNombresAsig, NumPGAAsig);
  ConstruirLista(d.TablaProf, PGAProf, kEntradasPGA, NumPGAProf);
  ConstruirLista(d.TablaGrup, PGAGrup, kEntradasPGA, NumPGAGrup);
  PrepararTablaPGA();
  // While this flag is set, a click on the table only ends the editing: the press is ignored and
  // the release clears the flag. The next click moves the current cell.
  EditandoValoresPGA = 1;
}

QComboBox* TCuadroPGA::ComboDeClase(char tipo) const {
  return tipo == 'P' ? wwDBLookupComboDlgProf2 : tipo == 'G' ? wwDBLookupComboDlgGrup2 : wwDBLookupComboDlgAsig2;
}

// Must run after any change of kinds or lists. The matrix is filled before the model is reset,
// because the view asks for cells as soon as it may paint again.
void TCuadroPGA::PrepararTablaPGA() {
  plataforma::Ocupado ocupado;
  OvcTablePGA->setUpdatesEnabled(false);
  // The codes of the two axes come from the cell, so only the combo of the third kind can be
  // edited.
  for (char tipo : {'P', 'G', 'A'}) ComboDeClase(tipo)->setEnabled(tipo != TipoFilasPGA && tipo != TipoColumnasPGA);
  LlenarPGA();
  std::memset(TextoCeldaPGA, 0, sizeof TextoCeldaPGA);

  QFont fuente(DeCp1252(FuenteGeneral.nombre), FuenteGeneral.tamano);
  fuente.setBold(FuenteGeneral.negrita);
  fuente.setItalic(FuenteGeneral.cursiva);
  OvcTablePGA->setFont(fuente);
  OvcTablePGA->horizontalHeader()->setFont(fuente);
  OvcTablePGA->verticalHeader()->setFont(fuente);
  const int ancho = QFontMetrics(fuente).horizontalAdvance(QStringLiteral("OOOOO"));
  OvcTablePGA->horizontalHeader()->setDefaultSectionSize(ancho);
  OvcTablePGA->horizontalHeader()->setMinimumSectionSize(ancho);
  OvcTablePGA->verticalHeader()->setFixedWidth(ancho);
  modelo_->Reiniciar();
  OvcTablePGA->setUpdatesEnabled(true);
  transferencia::Abrir(D().TablaAula);

  // Keeps the former cell when it still exists: row 30 in a view of 12 rows becomes 12. The inner
  // max keeps the upper limit at 1 for an empty list, as std::clamp needs a limit not below its
  // lower one.
  FilaPGA = std::clamp(FilaPGA, 1, std::max(Entidades(true), 1));
  ColumnaPGA = std::clamp(ColumnaPGA, 1, std::max(Entidades(false), 1));
  Repintar();
  OvcTablePGAActiveCellChanged(FilaPGA, ColumnaPGA);
}

std::string TCuadroPGA::OvcTablePGAGetCellData(int fila, int columna) const {
  if (columna == 0) return CodigoPGA(true, fila);
  const TAsignatura* a = ObtenerAsignatura(LeerCeldaPGA(fila, columna));
  return a ? CodigoLinea(*a, TerceraClase()).substr(0, 4) : std::string();
}

// Picks the colours in layers: black for the current line and the lines sharing its connection,
// then the connection's own colours, then those of the subject name. The mark for several lines in
// the current cell is applied last and overrides them all.
void TCuadroPGA::OvcTablePGAGetCellAttributes(int fila, int columna, QColor& fondo, QColor& texto) const {
  fondo = palette().color(QPalette::Base);
  texto = Qt::black;
  const TAsignatura* linea = ObtenerAsignatura(LeerCeldaPGA(fila, columna));
  if (linea) {
    const TAsignatura* activa = ObtenerAsignatura(LeerCeldaPGA(FilaPGA, ColumnaPGA));
    // Only numbers 1 to 999 index Conexiones; without this test kNinguno would match every other
    // unconnected line and read beyond the connections.
    const bool conectada = linea->NCON >= 1 && linea->NCON <= 999;
    if (activa && (linea == activa || (conectada && linea->NCON == activa->NCON))) {
      fondo = Qt::black;
      texto = Qt::white;
    } else if (conectada && Conexiones) {
      fondo = ColorDeValor(Conexiones[linea->NCON].Color);
      texto = ColorDeValor(Conexiones[linea->NCON].ColorTexto);
    } else {
      const int n = BuscarNombreAsig(Texto(linea->ASIG).c_str(), -1);
      if (n >= 0 && n < CapNombresAsig) {
        fondo = ColorDeValor(NombresAsig[n].COLORFONDO);
        texto = ColorDeValor(NombresAsig[n].COLORFUENT);
      }
    }
  }
  // The count below walks through all lines, so it is made for the current cell alone and not for
  // each cell painted.
  if (fila != FilaPGA || columna != ColumnaPGA) return;
  // More lines join the current cell's two entities than it shows.
  const std::string codigoFila = CodigoPGA(true, fila), codigoColumna = CodigoPGA(false, columna);
  int lineas = 0;
  for (int i = 0; i < NumAsignaturas && i < CapAsignaturas; ++i)
    if (CodigoLinea(Asignaturas[i], TipoFilasPGA) == codigoFila &&
        CodigoLinea(Asignaturas[i], TipoColumnasPGA) == codigoColumna)
      ++lineas;
  // One line is enough when the cell shows none, as after BNuevaAsigClick, which hides the line
  // without deleting it.
  if (lineas >= 2 || (lineas == 1 && !linea)) {
    fondo = QColor(128, 128, 128);
    texto = QColor(255, 255, 0);
  }
}

bool TCuadroPGA::CeldaEn(const QPoint& punto, int& fila, int& columna) const {
  const QModelIndex i = OvcTablePGA->indexAt(punto);
  if (!i.isValid()) return false;
  fila = i.row() + 1;
  columna = i.column() + 1;
  return true;
}

QRect TCuadroPGA::RectanguloCelda(int fila, int columna) const {
  return OvcTablePGA->visualRect(modelo_->index(fila - 1, columna - 1));
}

// ---------------------------------------------------------------------------------------
// The current cell and the controls

void TCuadroPGA::MostrarLinea(const TAsignatura& a) {
  wwDBLookupComboDlgAsig2->setEditText(DeCp1252(Texto(a.ASIG)));
  wwDBLookupComboDlgProf2->setEditText(DeCp1252(Texto(a.PROF)));
  wwDBLookupComboDlgGrup2->setEditText(DeCp1252(Texto(a.GRUP)));
  wwDBLookupComboDlgAulas2->setEditText(DeCp1252(Texto(a.AULA[0])));
  wwDBLookupComboDlgNomActiv2->setEditText(DeCp1252(Texto(a.ACTIV)));
  EdNAlum->setText(QString::number(a.NALUM));
  EdNHoras->setText(DeCp1252(Texto(a.NHORAS)));
  EdSesion->setText(DeCp1252(Texto(a.SESI)));
  EdEdificio->setText(TextoCaracter(a.EDIFICIO));
  wwDBComboTipoHora2->setEditText(TextoCaracter(a.TIPO));
  EdNCon->setText(TextoConexion(a.NCON));
  EdNConFlex->setText(TextoConexion(a.NCONFLEX));
  wwDBComboBoxNivelCon2->setEditText(TextoConexion(a.NIVELCON));
  EdSesicon->setText(DeCp1252(Texto(a.SESICON)));
}

void TCuadroPGA::LimpiarControles(int fila, int columna) {
  // All three are cleared before the two axis codes are set, which leaves the third kind blank for
  // a new choice.
  for (char tipo : {'P', 'G', 'A'}) ComboDeClase(tipo)->setEditText({});
  ComboDeClase(TipoColumnasPGA)->setEditText(DeCp1252(CodigoPGA(false, columna)));
  ComboDeClase(TipoFilasPGA)->setEditText(DeCp1252(CodigoPGA(true, fila)));
  wwDBLookupComboDlgAulas2->setEditText({});
  wwDBLookupComboDlgNomActiv2->setEditText({});
  for (QLineEdit* e : {EdNAlum, EdNHoras, EdEdificio, EdSesion, EdNCon, EdNConFlex, EdSesicon}) e->clear();
  wwDBComboTipoHora2->setEditText({});
  wwDBComboBoxNivelCon2->setEditText({});
}

// Does not read the subject, teacher and group: two are fixed by the cell, and the third is stored
// by wwDBLookupComboDlgPGAExit or CrearLinea.
void TCuadroPGA::LeerControles(TAsignatura& a) const {
  Copiar(a.AULA[0], ACp1252(wwDBLookupComboDlgAulas2->currentText()));
  Copiar(a.ACTIV, ACp1252(wwDBLookupComboDlgNomActiv2->currentText()));
  a.NALUM = static_cast<std::uint16_t>(transferencia::NumeroEntre(ACp1252(EdNAlum->text()), 0, 65535));
  Copiar(a.NHORAS, ACp1252(EdNHoras->text()));
  Copiar(a.SESI, ACp1252(EdSesion->text()));
  a.TIPO = transferencia::Caracter(ACp1252(wwDBComboTipoHora2->currentText()));
  a.EDIFICIO = transferencia::Caracter(ACp1252(EdEdificio->text()));
  a.NCON = ConexionDe(EdNCon->text());
  a.NCONFLEX = ConexionDe(EdNConFlex->text());
  a.NIVELCON = ConexionDe(wwDBComboBoxNivelCon2->currentText());
  Copiar(a.SESICON, ACp1252(EdSesicon->text()));
}

void TCuadroPGA::HabilitarComandosLinea(bool habilitados) {
  for (const char* orden : {"MCortar", "MCopiar", "MBorrar", "MEnviaraDepart"}) marco_->HabilitarComando(orden, habilitados);
}

// The controls follow the arguments, but the view's current index follows FilaPGA and ColumnaPGA,
// so a caller that moves the current cell sets those first.
void TCuadroPGA::OvcTablePGAActiveCellChanged(int fila, int columna) {
  if (fila < 1 || columna < 1) return;
  if (const TAsignatura* a = ObtenerAsignatura(LeerCeldaPGA(fila, columna))) {
    MostrarLinea(*a);
    HabilitarComandosLinea(true);
  } else {
    LimpiarControles(fila, columna);
    HabilitarComandosLinea(false);
  }
  RefrescarPreferenciasMarcoDatos();
  if (FilaPGA >= 1 && ColumnaPGA >= 1) OvcTablePGA->setCurrentIndex(modelo_->index(FilaPGA - 1, ColumnaPGA - 1));
  Repintar();
}

// ---------------------------------------------------------------------------------------
// Editing a line

plataforma::Tabla* TCuadroPGA::TablaDeCombo(QComboBox* combo) const {
  TDataMod& d = D();
  // Subject and activity share one table and differ only by its filter, which EditValoresPGAEnter
  // sets before the list is filled.
  if (combo == wwDBLookupComboDlgAsig2 || combo == wwDBLookupComboDlgNomActiv2) return &d.TablaNomAsgList;
  if (combo == wwDBLookupComboDlgProf2) return &d.TablaProfList;
  if (combo == wwDBLookupComboDlgGrup2) return &d.TablaGrupList;
  if (combo == wwDBLookupComboDlgAulas2) return &d.TablaAulaList;
  return nullptr;
}

// The lookup offers the codes of its table as it is filtered now.
void TCuadroPGA::LlenarCombo(QComboBox* combo) {
  plataforma::Tabla* t = TablaDeCombo(combo);
  if (!t) return;
  transferencia::Abrir(*t);
  // clear() also wipes the edit text, so it is saved here and put back at the end, with signals
  // blocked so that refilling does not look like a change by the user.
  const QString texto = combo->currentText();
  const QSignalBlocker bloqueo(combo);
  combo->clear();
  const plataforma::Marca marca = t->GetBookmark();
  {
    transferencia::ControlesSuspendidos controles(*t);
    for (t->First(); !t->Eof(); t->Next()) combo->addItem(DeCp1252(t->FieldByName("ABREV").AsString()));
    if (marca.Valida()) t->GotoBookmark(marca);
  }
  combo->setEditText(texto);
}

// The entity chosen in a lookup: its table stands on the row of the combo's code, whose
// ABREV it gives; empty when the code is none of its rows.
std::string TCuadroPGA::ElegidoEnCombo(QComboBox* combo) const {
  plataforma::Tabla* t = TablaDeCombo(combo);
  const std::string codigo = ACp1252(combo->currentText().trimmed());
  if (!t || codigo.empty()) return {};
  transferencia::Abrir(*t);
  if (!t->Locate("ABREV", {codigo})) return {};
  return t->FieldByName("ABREV").AsString();
}

void TCuadroPGA::EditValoresPGAEnter(QWidget* control) {
  EditandoValoresPGA = 1;
  if (control == wwDBLookupComboDlgAsig2) {
    transferencia::Abrir(D().TablaNomAsgList);
    // The activity combo leaves this shared table filtered to activities; without lifting that,
    // ordinary subjects would be missing from the list.
    D().TablaNomAsgList.SetFiltered(false);
  } else if (control == wwDBLookupComboDlgNomActiv2) {
    marco_->wwDBLookupComboDlgNomActivEnter();
  }
  if (auto* combo = qobject_cast<QComboBox*>(control)) LlenarCombo(combo);
  entrado_ = control;
  auto* combo = qobject_cast<QComboBox*>(control);
  auto* edit = qobject_cast<QLineEdit*>(control);
  // Kept for comparison on exit, so that passing through a control without changing its text does
  // not mark the data as modified.
  textoAlEntrar_ = combo ? combo->currentText() : edit ? edit->text() : QString();
}

namespace {

bool Modificado(QWidget* control, QWidget* entrado, const QString& alEntrar) {
  if (control != entrado) return false;
  auto* combo = qobject_cast<QComboBox*>(control);
  auto* edit = qobject_cast<QLineEdit*>(control);
  return (combo ? combo->currentText() : edit ? edit->text() : alEntrar) != alEntrar;
}

}  // namespace

// An existing line takes the third code as typed. In an empty cell the code is only noted in
// TextoCeldaPGA, and only if its table knows it; OvcTablePGADoneEdit then creates the line.
// Leaving the activity combo takes the same path and stores the third combo's text as well.
void TCuadroPGA::wwDBLookupComboDlgPGAExit(QComboBox* combo) {
  if (Modificado(combo, entrado_, textoAlEntrar_)) TablaModificada = DatosSinValidar = 1;
  entrado_ = nullptr;
  const char tercera = TerceraClase();
  if (TAsignatura* a = ObtenerAsignatura(LeerCeldaPGA(FilaPGA, ColumnaPGA)))
    PonerCodigo(*a, tercera, ACp1252(ComboDeClase(tercera)->currentText()));
  else
    Copiar(TextoCeldaPGA, ElegidoEnCombo(ComboDeClase(tercera)));
  OvcTablePGADoneEdit(FilaPGA, ColumnaPGA);
}

void TCuadroPGA::EditValoresPGAExit(QWidget* control) {
  OvcTablePGADoneEdit(FilaPGA, ColumnaPGA);
  if (Modificado(control, entrado_, textoAlEntrar_)) TablaModificada = DatosSinValidar = 1;
  entrado_ = nullptr;
}

// A new line in an empty cell: the first free slot takes the cell's two entities and the
// third one chosen; -1 when every slot is in use.
int TCuadroPGA::CrearLinea(int fila, int columna, const std::string& tercera) {
  const int slot = PrimeraLineaLibre();
  if (slot < 0) return -1;
  // A slot inside the used range fills a gap; one at its end extends the count, without which the
  // loops over the lines would not reach it.
  if (slot >= NumAsignaturas) NumAsignaturas = slot + 1;
  TAsignatura& a = Asignaturas[slot];
  a.Indice = slot;
  PonerCodigo(a, TipoColumnasPGA, CodigoPGA(false, columna));
  PonerCodigo(a, TipoFilasPGA, CodigoPGA(true, fila));
  PonerCodigo(a, TerceraClase(), tercera);
  // Used up here, or the next exit from a control over an empty cell would create a second line
  // from the same code.
  std::memset(TextoCeldaPGA, 0, sizeof TextoCeldaPGA);
  EscribirCeldaPGA(slot, fila, columna);
  Repintar();
  return slot;
}

void TCuadroPGA::OvcTablePGADoneEdit(int fila, int columna) {
  if (fila < 1 || columna < 1) return;
  TAsignatura* a = ObtenerAsignatura(LeerCeldaPGA(fila, columna));
  if (!a) {
    // Values typed for an empty cell create no line; a chosen third entity does.
    if (TextoCeldaPGA[0] == '\0' || Celda(fila, columna) < 0) {
      EscribirCeldaPGA(kNinguno, fila, columna);
      return;
    }
    a = ObtenerAsignatura(CrearLinea(fila, columna, Texto(TextoCeldaPGA)));
    // Reached with no line when every slot is in use; the typed values are then not stored.
    if (!a) return;
  }
  // Every exit writes all the value controls to the line, not just the one being left, so they
  // must be showing this cell's line.
  LeerControles(*a);
}

// ---------------------------------------------------------------------------------------
// Kinds, and several lines in one cell

void TCuadroPGA::BFilasPGAClick(int tag) {
  const char tipo = ClaseDeTag(tag);
  // A kind already on the other axis is refused, which keeps the axes different as TerceraClase
  // expects. BColumPGAClick applies the same rule the other way round.
  if (tipo && tipo != TipoColumnasPGA) TipoFilasPGA = tipo;
  PulsarBotones();
  PrepararTablaPGA();
}

void TCuadroPGA::BColumPGAClick(int tag) {
  const char tipo = ClaseDeTag(tag);
  if (tipo && tipo != TipoFilasPGA) TipoColumnasPGA = tipo;
  PulsarBotones();
  PrepararTablaPGA();
}

// Goes round the lines starting after the one shown and puts the next with the same two codes in
// the cell. If there is no other, the cell becomes empty, and a further call finds the hidden line
// again.
void TCuadroPGA::BuscarOtraLineaPGA(int fila, int columna) {
  if (Celda(fila, columna) < 0) return;
  const int actual = LeerCeldaPGA(fila, columna);
  const TAsignatura* a = ObtenerAsignatura(actual);
  const std::string codigoFila = a ? CodigoLinea(*a, TipoFilasPGA) : CodigoPGA(true, fila);
  const std::string codigoColumna = a ? CodigoLinea(*a, TipoColumnasPGA) : CodigoPGA(false, columna);
  const int n = std::min(NumAsignaturas, CapAsignaturas);
  int otra = kNinguno;
  for (int k = 0; k < n; ++k) {
    const int i = (actual + 1 + k) % n;
    if (i == actual) continue;
    if (CodigoLinea(Asignaturas[i], TipoFilasPGA) == codigoFila &&
        CodigoLinea(Asignaturas[i], TipoColumnasPGA) == codigoColumna) {
      otra = i;
      break;
    }
  }
  EscribirCeldaPGA(otra, fila, columna);
  OvcTablePGAActiveCellChanged(fila, columna);
}

void TCuadroPGA::BOtraAsigClick() { BuscarOtraLineaPGA(FilaPGA, ColumnaPGA); }

void TCuadroPGA::BNuevaAsigClick() {
  if (!ObtenerAsignatura(LeerCeldaPGA(FilaPGA, ColumnaPGA))) return;
  // Only the cell is emptied; the line stays in Asignaturas. Choosing a third entity now creates
  // another line for the same pair.
  EscribirCeldaPGA(kNinguno, FilaPGA, ColumnaPGA);
  OvcTablePGAActiveCellChanged(FilaPGA, ColumnaPGA);
}

// ---------------------------------------------------------------------------------------
// Dragging a line

void TCuadroPGA::OvcTablePGAMouseDown(const QPoint& punto) {
  if (EditandoValoresPGA) return;
  int fila = 0, columna = 0;
  if (!CeldaEn(punto, fila, columna)) return;
  FilaPGA = FilaOrigenPGA = fila;
  ColumnaPGA = ColumnaOrigenPGA = columna;
  marco_->ArrastrandoPGA = 0;
  const QRect celda = RectanguloCelda(fila, columna);
  const QSize cliente = OvcTablePGA->viewport()->size();
  // A drag needs a line in the cell, and room for a whole cell to the right of and below the
  // pointer: with cells 50 wide in a view of 600, x may be at most 550.
  if (punto.x() + celda.width() <= cliente.width() && punto.y() + celda.height() <= cliente.height() &&
      ObtenerAsignatura(LeerCeldaPGA(fila, columna))) {
    marco_->ArrastrandoPGA = 1;
    // Override cursors stack up in Qt, so this one is paired with the single restore in
    // OvcTablePGAMouseUp, governed by ArrastrandoPGA.
    QApplication::setOverrideCursor(Qt::DragMoveCursor);
  }
  OvcTablePGAActiveCellChanged(FilaPGA, ColumnaPGA);
}

void TCuadroPGA::OvcTablePGAMouseUp(const QPoint& punto) {
  DatosSinValidar = 1;
  if (EditandoValoresPGA) {
    EditandoValoresPGA = 0;
    return;
  }
  if (!marco_->ArrastrandoPGA) return;
  marco_->ArrastrandoPGA = 0;
  QApplication::restoreOverrideCursor();
  int fila = 0, columna = 0;
  // Released outside the cells, the current cell is still the origin, so the test below ends the
  // drag without moving anything.
  if (CeldaEn(punto, fila, columna)) {
    FilaPGA = fila;
    ColumnaPGA = columna;
  }
  if ((FilaPGA == FilaOrigenPGA && ColumnaPGA == ColumnaOrigenPGA) || FilaPGA < 1 || ColumnaPGA < 1) return;

  std::memset(&LineaArrastrada, 0, sizeof LineaArrastrada);
  TAsignatura* origen = ObtenerAsignatura(LeerCeldaPGA(FilaOrigenPGA, ColumnaOrigenPGA));
  if (!origen) return;
  // The line is copied before its slot is emptied, and the slot is emptied before the search for
  // another line; otherwise the search would bring the moved line back into the origin cell.
  LineaArrastrada = *origen;
  VaciarLinea(*origen);
  EscribirCeldaPGA(kNinguno, FilaOrigenPGA, ColumnaOrigenPGA);
  BuscarOtraLineaPGA(FilaOrigenPGA, ColumnaOrigenPGA);

  const int slot = PrimeraLineaLibre();  // the moved line's own slot at least
  if (slot >= NumAsignaturas) NumAsignaturas = slot + 1;
  TAsignatura& a = Asignaturas[slot];
  a = LineaArrastrada;
  a.Indice = slot;
  // Only the two axis codes change to those of the target cell; the third code, hours, room and
  // connection travel with the line.
  PonerCodigo(a, TipoColumnasPGA, CodigoPGA(false, ColumnaPGA));
  PonerCodigo(a, TipoFilasPGA, CodigoPGA(true, FilaPGA));
  std::memset(TextoCeldaPGA, 0, sizeof TextoCeldaPGA);
  // A line previously shown in the target cell is not lost: it stays in Asignaturas and can be
  // brought back with BOtraAsigClick.
  EscribirCeldaPGA(slot, FilaPGA, ColumnaPGA);
  // The search above left the controls on the origin cell, so they are loaded again for the
  // target.
  OvcTablePGAActiveCellChanged(FilaPGA, ColumnaPGA);
  DatosModificados = 1;
}

// ---------------------------------------------------------------------------------------
// What the frame reaches of its cross table

TCuadroPGA* CrearCuadroPGA(TMarcoDatos* marco) {
  // The new widget is a child of the TabPGA page, so Qt frees it and the caller must not.
  auto* cuadro = new TCuadroPGA(marco);
  if (QTabWidget* pestanas = marco->PageControl)
    pestanas->setTabToolTip(pestanas->indexOf(marco->TabPGA), DeCp1252("Cuadro de Profesores frente a grupos"));
  return cuadro;
}

void TabPGAShow(TMarcoDatos* marco) {
  if (auto* c = marco->findChild<TCuadroPGA*>()) c->TabPGAShow();
}

int LeerCeldaPGA(int fila, int columna) {
  TCuadroPGA* c = CuadroActual();
  return c ? c->LeerCeldaPGA(fila, columna) : kNinguno;
}

// Repaints the table but does not reload the controls; when the current cell's line changes,
// CeldaPGACambiada has to follow.
void EscribirCeldaPGA(int linea, int fila, int columna) {
  if (TCuadroPGA* c = CuadroActual()) {
    c->EscribirCeldaPGA(linea, fila, columna);
    c->Repintar();
  }
}

void BuscarOtraLineaPGA(int fila, int columna) {
  if (TCuadroPGA* c = CuadroActual()) c->BuscarOtraLineaPGA(fila, columna);
}

void CeldaPGACambiada(int fila, int columna) {
  if (TCuadroPGA* c = CuadroActual()) c->OvcTablePGAActiveCellChanged(fila, columna);
}

void CeldaActivaPGA(int& fila, int& columna) {
  fila = FilaPGA;
  columna = ColumnaPGA;
}

// Gives 0, which is no kind, while there is no cross table.
char TipoPGA(bool filas) {
  TCuadroPGA* c = CuadroActual();
  return c ? (filas ? c->TipoFilasPGA : c->TipoColumnasPGA) : 0;
}

std::string CodigoPGA(bool fila, int k) {
  TCuadroPGA* c = CuadroActual();
  return c ? c->CodigoPGA(fila, k) : std::string();
}
