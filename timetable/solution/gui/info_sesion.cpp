/*
 * Drives the docked panel that shows the session or free text selected in a timetable frame and
 * lets the user copy, remove, place, split or reassign it. SesionActual is the selected session,
 * SesionEditada the stored one that can be pasted, and SesionPanel the one that reassignment and
 * the distribution grid use. A frame hands over its selection; the panel then refills its lists,
 * picks a tab and enables the buttons that suit the view. Most commands change these numbers and
 * run the same refresh again. The rows for the search boxes and the test for free rooms are plain
 * functions.
 */
#include "timetable/solution/gui/info_sesion.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/dialogos.h"
#include "platform/gui/ayuda.h"
#include "platform/gui/componentes.h"
#include "platform/texto.h"
#include "timetable/generation/valoracion.h"
#include "timetable/model/busquedas.h"
#include "timetable/model/codigos.h"
#include "timetable/model/colocacion.h"
#include "timetable/model/idioma.h"
#include "timetable/shell/ventanas/traducir.h"
#include "timetable/solution/gui/buscar_sesion.h"
#include "timetable/solution/celdas.h"
#include "timetable/solution/gui/distribucion_grid.h"
#include "timetable/solution/edicion.h"
#include "timetable/solution/gui/editor_sesion.h"
#include "timetable/solution/gui/marco_soluc.h"
#include "timetable/solution/reasignacion.h"
#include "timetable/solution/gui/rejilla_dibujo.h"
#include "timetable/solution/gui/textos_libres.h"
#include "timetable/tables/modulo.h"

using plataforma::ACp1252;
using plataforma::Componente;
using plataforma::DeCp1252;
using plataforma::Nombrado;

namespace {

// True for an index that can be a record; negative numbers and kVarios and above are not.
bool Determinado(int i) { return i >= 0 && i < kVarios; }

std::string Texto(const char* clave, const char* defecto) {
  char texto[kLongitudMensaje];
  TextoIdioma(clave, defecto, texto);
  return texto;
}

std::string Abrev(const TEntidad* fichas, int i) {
  // The capacity of this very array is checked too, so a number out of its range gives an empty
  // string and not a read past the end.
  if (!Determinado(i) || i >= CapacidadFichas(fichas)) return {};
  return std::string(fichas[i].ABREV, strnlen(fichas[i].ABREV, sizeof fichas[i].ABREV));
}

// The fields have a fixed width and may lack a closing zero, so reading stops at n.
std::string Campo(const char* texto, std::size_t n) { return std::string(texto, strnlen(texto, n)); }

std::string AbrevAsig(int nombre) {
  if (nombre < 0 || nombre >= CapNombresAsig) return {};
  return Campo(NombresAsig[nombre].ABREV, sizeof NombresAsig[nombre].ABREV);
}

QString Cp(const std::string& texto) { return DeCp1252(texto); }

std::string CodigoDe(const QComboBox* caja) { return Codigo(ACp1252(caja->currentText())); }

std::vector<std::vector<std::string>> FilasEntidades(const TEntidad* fichas, bool conNombre) {
  std::vector<std::vector<std::string>> filas;
  // Unused records are left out, so a row number is not a record index: with record 1 unused,
  // record 2 is row 1.
  for (int i = 0; i < CuentaFichas(fichas) && i < CapacidadFichas(fichas); ++i) {
    if (fichas[i].Indice == kNinguno) continue;
    filas.push_back({Abrev(fichas, i)});
    if (conNombre) filas.back().push_back(Campo(fichas[i].NOMBRE, sizeof fichas[i].NOMBRE));
  }
  return filas;
}

}  // namespace

std::vector<std::vector<std::string>> FilasProfesores() { return FilasEntidades(FichasProfesores, true); }
std::vector<std::vector<std::string>> FilasAulas() { return FilasEntidades(FichasAulas, true); }

std::vector<std::vector<std::string>> FilasGrupos(bool conTurno) {
  std::vector<std::vector<std::string>> filas = FilasEntidades(FichasGrupos, false);
  int k = 0;
  for (int i = 0; i < NumGrupos && i < CapGrupos; ++i) {
    if (FichasGrupos[i].Indice == kNinguno) continue;
    const TCamposGrupo& g = FichasGrupos[i].G;
    // k advances with the used groups alone, in step with the rows FilasEntidades made. Both loops
    // must skip the same records, or these columns would land on another group's row.
    std::vector<std::string>& fila = filas[k++];
    if (conTurno) fila.push_back(Campo(g.TURNO, sizeof g.TURNO));
    for (const std::string& c : {Campo(g.NIVEL, sizeof g.NIVEL), Campo(g.CURSO, sizeof g.CURSO),
                                 Campo(g.GRUPO, sizeof g.GRUPO)})
      fila.push_back(c);
  }
  return filas;
}

std::vector<std::vector<std::string>> FilasNombresAsig() {
  std::vector<std::vector<std::string>> filas;
  for (int i = 0; i < NumNombresAsig && i < CapNombresAsig; ++i)
    if (NombresAsig[i].Indice != kNinguno)
      filas.push_back({AbrevAsig(i), Campo(NombresAsig[i].NOMBRE, sizeof NombresAsig[i].NOMBRE)});
  return filas;
}

int AulasLibresEn(int s, int casilla, int tramo, std::vector<int>& libres) {
  // Fills libres with one entry per used room, in record order: its index if it is free, -1 if
  // not. The number returned counts both kinds, so it is not the number of free rooms.
  libres.clear();
  for (int i = 0; i < NumAulas && i < CapAulas; ++i)
    if (FichasAulas[i].Indice != kNinguno) {
      const int a = BuscarCodigo(FichasAulas, Abrev(FichasAulas, i));
      libres.push_back(Determinado(a) ? a : -1);
    }
  // An unplaced session has no time yet: no room is taken at it.
  if (casilla < 0 || !SesionValida(s)) return static_cast<int>(libres.size());
  for (int& a : libres) {
    if (a < 0) continue;
    // The capacity is read at the first slot and holds for the whole stretch. It is capped at
    // kCapasAula, the layers looked through in CeldasAulas.
    const int capacidad =
        std::min(kCapasAula, CapacidadAula(FichasAulas[a].CuadroHorario, casilla, Sesiones[s].Duracion));
    // Each slot needs one empty layer, not the same one throughout. With casilla 10, tramo 2 and
    // capacity 2, slot 10 is looked up at 10 and kCasillas + 10, slot 11 at 11 and kCasillas + 11;
    // if both cells of slot 11 are in use, the room becomes -1 and the loop ends.
    for (int t = casilla; t < casilla + tramo && a >= 0; ++t) {
      bool hueco = false;
      for (int capa = 0; capa < capacidad && t < kCasillas && !hueco; ++capa)
        hueco = CeldasAulas[a][capa * kCasillas + t] == -1;
      // A slot at or past kCasillas finds no gap either, so a stretch that runs over the end of
      // the timetable rules the room out.
      if (!hueco) a = -1;
    }
  }
  return static_cast<int>(libres.size());
}

// ---------------------------------------------------------------------------------------

TCajaBusqueda::TCajaBusqueda(QWidget* padre) : QComboBox(padre) {
  setEditable(true);
  // Text typed and confirmed with Enter is not added to the list.
  setInsertPolicy(QComboBox::NoInsert);
  // Llenar casts model() to this type without a check, so the model must stay a
  // QStandardItemModel.
  setModel(new QStandardItemModel(this));
  // A table view makes the drop-down show all columns of a row, while the edit line takes the text
  // of the first one. The combo box takes ownership of the view in setView.
  auto* lista = new QTableView;
  lista->horizontalHeader()->hide();
  lista->verticalHeader()->hide();
  lista->setSelectionBehavior(QAbstractItemView::SelectRows);
  lista->setShowGrid(false);
  setView(lista);
}

void TCajaBusqueda::Llenar(const std::vector<std::vector<std::string>>& filas) {
  // Keeps editTextChanged quiet during the refill; otherwise wwDBLookupComboDlgLibChange would
  // take it for a change made by the user.
  const QSignalBlocker bloqueo(this);
  const QString texto = currentText();
  auto* modelo = static_cast<QStandardItemModel*>(model());
  modelo->clear();
  for (const auto& fila : filas) {
    QList<QStandardItem*> celdas;
    for (const std::string& c : fila) celdas.append(new QStandardItem(DeCp1252(c)));
    modelo->appendRow(celdas);
  }
  // Rows added to an empty box can make the first one current, so the selection is dropped and the
  // text that was there before is put back. A refresh therefore does not lose what was typed.
  setCurrentIndex(-1);
  setEditText(texto);
  if (auto* lista = qobject_cast<QTableView*>(view())) lista->resizeColumnsToContents();
}

void TCajaBusqueda::showPopup() {
  // The hook runs before the list opens, so it can still fill it.
  if (AlDesplegar) AlDesplegar();
  QComboBox::showPopup();
}

void TCajaBusqueda::focusInEvent(QFocusEvent* evento) {
  // The base class handles the focus first; the hook is optional and is called if one was set.
  // focusOutEvent works the same way.
  QComboBox::focusInEvent(evento);
  if (AlEntrar) AlEntrar();
}

void TCajaBusqueda::focusOutEvent(QFocusEvent* evento) {
  QComboBox::focusOutEvent(evento);
  if (AlSalir) AlSalir();
}

// ---------------------------------------------------------------------------------------

namespace {

QLabel* Dato(QWidget* padre, const char* nombre) {
  auto* l = Nombrado(new QLabel(padre), nombre);
  l->setProperty(kPropiedadTextoDatos, true);
  return l;
}

QPushButton* Boton(QWidget* padre, const char* nombre, const char* titulo, const char* consejo) {
  auto* b = Componente<QPushButton>(padre, nombre, titulo);
  b->setToolTip(DeCp1252(consejo));
  return b;
}

}  // namespace

TFormInfoSesion::TFormInfoSesion(QWidget* owner) : QWidget(owner) {
  setObjectName(QStringLiteral("FormInfoSesion"));
  plataforma::FijarContextoAyuda(this, 6004);
  setProperty(kPropiedadFormulario, true);  // docked, but translated from its own section
  auto* capa = new QVBoxLayout(this);
  capa->setContentsMargins(2, 2, 2, 2);
  labHoras = Dato(this, "labHoras");
  labHoras->setWordWrap(true);
  capa->addWidget(labHoras);
  PageControl = Nombrado(new QTabWidget(this), "PageControl");
  capa->addWidget(PageControl, 1);
  CrearPestanaSesion();
  CrearPestanaTextoLibre();
  LTitSesEditada = Componente<QLabel>(this, "LTitSesEditada", "Sesión almacenada");
  LSesEditada = Dato(this, "LSesEditada");
  LSesEditada->setText(DeCp1252("Asig  Prof Grupo Aula Conex Día Hora"));
  BEditar = Boton(this, "BEditar", "&Editar", "Copiar a sesión editada");
  capa->addWidget(LTitSesEditada);
  auto* tira = new QHBoxLayout;
  tira->addWidget(LSesEditada, 1);
  tira->addWidget(BEditar);
  capa->addLayout(tira);

  // Answers tab changes made by the user. Pagina sets cambiandoPagina_ around its own change,
  // since its caller fills the page itself.
  connect(PageControl, &QTabWidget::currentChanged, this, [this] {
    if (cambiandoPagina_) return;
    if (PageControl->currentWidget() == TabSesion) TabSesionEnter();
    else TabTextoLibreEnter();
  });
  connect(BLimpiar, &QPushButton::clicked, this, [this] { BLimpiarClick(); });
  connect(BBuscaSesion, &QPushButton::clicked, this, [this] { BBuscaSesionClick(); });
  connect(BDisgregar, &QPushButton::clicked, this, [this] { BDisgregarClick(); });
  connect(BCopiar, &QPushButton::clicked, this, [this] { BCopiarClick(); });
  connect(BQuitar, &QPushButton::clicked, this, [this] { BQuitarClick(); });
  connect(BPoner, &QPushButton::clicked, this, [this] { BPonerClick(); });
  connect(BEditar, &QPushButton::clicked, this, [this] { BEditarClick(); });
  connect(BCopiarTexto, &QPushButton::clicked, this, [this] { BCopiarTextoClick(); });
  connect(BQuitarTexto, &QPushButton::clicked, this, [this] { BQuitarTextoClick(); });
  connect(BPonerTexto, &QPushButton::clicked, this, [this] { BPonerTextoClick(); });
  connect(BLimpiarTexto, &QPushButton::clicked, this, [this] { BLimpiarTextoClick(); });
  // These connections follow the creation of both tabs, because the boxes are null until then.
  for (TCajaBusqueda* c : {wwDBLookupComboDlgProfesLib, wwDBLookupComboDlgGruposLib, wwDBLookupComboDlgAulasLib})
    connect(c, &QComboBox::editTextChanged, this, [this] { wwDBLookupComboDlgLibChange(); });
  // The room box is refilled on each entry, as which rooms are free depends on the session
  // selected at that moment.
  wwDBLookupComboDlgAulasLib->AlEntrar = [this] { wwDBLookupComboDlgAulasLibEnter(); };
  for (int k = 0; k < kLineasTexto; ++k) {
    DBLookupComboDlgTexto[k]->AlSalir = [this, k] { DBLookupComboDlgTextoExit(k); };
    DBLookupComboDlgTexto[k]->AlDesplegar = [this, k] { DBLookupComboDlgTextoDropDown(k); };
  }
}

void TFormInfoSesion::CrearPestanaSesion() {
  TabSesion = Nombrado(new QWidget(PageControl), "TabSesion");
  PageControl->addTab(TabSesion, DeCp1252("Sesión"));
  auto* capa = new QGridLayout(TabSesion);
  labNomAsg = Dato(TabSesion, "labNomAsg");
  labProf = Dato(TabSesion, "labProf");
  labGrup = Dato(TabSesion, "labGrup");
  labAula = Dato(TabSesion, "labAula");
  labConex = Dato(TabSesion, "labConex");
  labConexFlex = Dato(TabSesion, "labConexFlex");
  labses = Dato(TabSesion, "labses");
  labdh = Dato(TabSesion, "labdh");
  labProfVar = Dato(TabSesion, "labProfVar");
  labAulaVar = Dato(TabSesion, "labAulaVar");
  capa->addWidget(labses, 0, 0, 1, 4);
  capa->addWidget(labNomAsg, 1, 0);
  capa->addWidget(labProf, 1, 1);
  capa->addWidget(labProfVar, 1, 2);
  capa->addWidget(labGrup, 1, 3);
  capa->addWidget(labAula, 2, 0);
  capa->addWidget(labAulaVar, 2, 1, 1, 3);
  capa->addWidget(labConex, 3, 0);
  capa->addWidget(labConexFlex, 3, 1);
  capa->addWidget(labdh, 3, 2, 1, 2);
  capa->addWidget(Componente<QLabel>(TabSesion, "LReasignar", "Reasignar a:"), 4, 0, 1, 4);
  wwDBLookupComboDlgProfesLib = Nombrado(new TCajaBusqueda(TabSesion), "wwDBLookupComboDlgProfesLib");
  wwDBLookupComboDlgGruposLib = Nombrado(new TCajaBusqueda(TabSesion), "wwDBLookupComboDlgGruposLib");
  wwDBLookupComboDlgAulasLib = Nombrado(new TCajaBusqueda(TabSesion), "wwDBLookupComboDlgAulasLib");
  capa->addWidget(wwDBLookupComboDlgProfesLib, 5, 0);
  capa->addWidget(wwDBLookupComboDlgGruposLib, 5, 1);
  capa->addWidget(wwDBLookupComboDlgAulasLib, 5, 2);
  auto* botones = new QGridLayout;
  BLimpiar = Boton(TabSesion, "BLimpiar", "&Limpiar", "Limpiar  sesiones actual y editada");
  BBuscaSesion = Boton(TabSesion, "BBuscaSesion", "&Buscar", "Buscar sesión");
  BDisgregar = Boton(TabSesion, "BDisgregar", "&Disgregar", "Disgregar sesión  múltiple");
  BCopiar = Boton(TabSesion, "BCopiar", "&Copiar", "Copiar sesión");
  BQuitar = Boton(TabSesion, "BQuitar", "&Quitar", "Quitar/Cortar sesión actual");
  BPoner = Boton(TabSesion, "BPoner", "&Poner", "Poner/Pegar sesión actual");
  int k = 0;
  for (QPushButton* b : {BLimpiar, BBuscaSesion, BDisgregar, BCopiar, BQuitar, BPoner}) {
    // Three buttons to a row: BCopiar, with k 3, goes to row 1, column 0.
    botones->addWidget(b, k / 3, k % 3);
    ++k;
  }
  capa->addLayout(botones, 6, 0, 1, 4);
  capa->addWidget(Componente<QLabel>(TabSesion, "LDistribucion", "Distribución de las sesiones"), 7, 0, 1, 4);
  DGConex = Nombrado(new TDrawGrid(TabSesion), "DGConex");
  DGConex->hide();
  // SesionPanel is read at each paint, so the grid follows the panel's session once it is
  // repainted.
  DGConex->OnDrawCell = [this](QPainter& lienzo, int c, int r, const QRect& rect) {
    PintarCeldaDistribucion(lienzo, rect, SesionPanel, c, r, false);
  };
  DGConex->OnMouseDown = [this](QMouseEvent* evento) {
    int c, r;
    const QPoint p = evento->position().toPoint();
    // A press outside the cells gives false and selects nothing.
    if (DGConex->MouseToCell(p.x(), p.y(), c, r)) DGConexSelectCell(c, r);
  };
  // The press that begins a double click has already selected the cell's session, so this copies
  // that one.
  DGConex->OnDblClick = [this] { BCopiarClick(); };
  capa->addWidget(DGConex, 8, 0, 1, 4);
  capa->setRowStretch(8, 1);
}

void TFormInfoSesion::CrearPestanaTextoLibre() {
  TabTextoLibre = Nombrado(new QWidget(PageControl), "TabTextoLibre");
  PageControl->addTab(TabTextoLibre, DeCp1252("Texto libre"));
  auto* capa = new QGridLayout(TabTextoLibre);
  // Five names and five labels are given, so kLineasTexto may not be greater than 5 without adding
  // to these arrays.
  const char* const nombres[] = {"DBLookupComboDlgTexto1", "DBLookupComboDlgTexto2", "DBLookupComboDlgTexto3",
                                 "DBLookupComboDlgTexto4", "DBLookupComboDlgTexto5"};
  const char* const etiquetas[] = {"LTexto1", "LTexto2", "LTexto3", "LTexto4", "LTexto5"};
  const char* const numeros[] = {"1", "2", "3", "4", "5"};
  for (int k = 0; k < kLineasTexto; ++k) {
    DBLookupComboDlgTexto[k] = Nombrado(new TCajaBusqueda(TabTextoLibre), nombres[k]);
    // The box accepts no more characters than a line of a free text holds.
    DBLookupComboDlgTexto[k]->lineEdit()->setMaxLength(kLongLineaTexto);
    capa->addWidget(Componente<QLabel>(TabTextoLibre, etiquetas[k], numeros[k]), k, 0);
    capa->addWidget(DBLookupComboDlgTexto[k], k, 1, 1, 3);
  }
  capa->addWidget(Componente<QLabel>(TabTextoLibre, "LPonerEn", "Poner estos textos en:"), 5, 0, 1, 4);
  wwDBLookupComboDlgProfesTexto = Nombrado(new TCajaBusqueda(TabTextoLibre), "wwDBLookupComboDlgProfesTexto");
  wwDBLookupComboDlgGruposTexto = Nombrado(new TCajaBusqueda(TabTextoLibre), "wwDBLookupComboDlgGruposTexto");
  wwDBLookupComboDlgAulasTexto = Nombrado(new TCajaBusqueda(TabTextoLibre), "wwDBLookupComboDlgAulasTexto");
  const struct {
    const char* nombre;
    const char* titulo;
    TCajaBusqueda* caja;
  } duenios[] = {{"LProfesorTexto", "Profesor:", wwDBLookupComboDlgProfesTexto},
                 {"LGrupoTexto", "Grupo:", wwDBLookupComboDlgGruposTexto},
                 {"LAulaTexto", "Aula:", wwDBLookupComboDlgAulasTexto}};
  // Rows 0 to 4 hold the texts and row 5 the heading. The three owner boxes take 6, 7 and 8, which
  // leaves fila at 9 for the buttons and row 10 to take up the spare height.
  int fila = 6;
  for (const auto& d : duenios) {
    capa->addWidget(Componente<QLabel>(TabTextoLibre, d.nombre, d.titulo), fila, 0);
    capa->addWidget(d.caja, fila++, 1, 1, 3);
  }
  BCopiarTexto = Boton(TabTextoLibre, "BCopiarTexto", "&Copiar", "Copiar sesión");
  BQuitarTexto = Boton(TabTextoLibre, "BQuitarTexto", "&Quitar", "Quitar texto actual");
  BPonerTexto = Boton(TabTextoLibre, "BPonerTexto", "&Poner", "Poner/Pegar texto");
  BLimpiarTexto = Boton(TabTextoLibre, "BLimpiarTexto", "&Limpiar", "Limpiar textos actual y editado");
  int columna = 0;
  for (QPushButton* b : {BCopiarTexto, BQuitarTexto, BPonerTexto, BLimpiarTexto}) capa->addWidget(b, fila, columna++);
  capa->setRowStretch(fila + 1, 1);
}

TMarcoSoluc* TFormInfoSesion::Marco() const {
  // The shell's current frame is preferred; without that service it is the frame that last filled
  // the panel, which may be null.
  return ServiciosMarco.MarcoActual ? ServiciosMarco.MarcoActual() : MarcoOrigen.data();
}

void TFormInfoSesion::Pagina(QWidget* pestana) {
  // The flag keeps the currentChanged handler from filling the page a second time, or before the
  // caller has its data ready.
  cambiandoPagina_ = true;
  PageControl->setCurrentWidget(pestana);
  cambiandoPagina_ = false;
}

void TFormInfoSesion::TraducirListasPanel() {
  const QString grupos = Cp(Texto("SListaGrup", "Lista de grupos"));
  const QString profesores = Cp(Texto("SListaProf", "Lista de profesores"));
  const QString aulas = Cp(Texto("SListaAulas", "Lista de aulas"));
  for (TCajaBusqueda* c : {wwDBLookupComboDlgGruposLib, wwDBLookupComboDlgGruposTexto}) c->setToolTip(grupos);
  for (TCajaBusqueda* c : {wwDBLookupComboDlgProfesLib, wwDBLookupComboDlgProfesTexto}) c->setToolTip(profesores);
  for (TCajaBusqueda* c : {wwDBLookupComboDlgAulasLib, wwDBLookupComboDlgAulasTexto}) c->setToolTip(aulas);
  // Shown in an empty box; never taken for a line of the text.
  const QString texto = Cp(Texto("STexto", "Texto"));
  for (TCajaBusqueda* c : DBLookupComboDlgTexto) c->lineEdit()->setPlaceholderText(texto);
}

void TFormInfoSesion::LlenarListas() {
  // The rows are built once and shared by the boxes of both tabs. The room box gets code and name
  // here; its occupancy column comes when it is entered.
  const auto profesores = FilasProfesores(), aulas = FilasAulas(), grupos = FilasGrupos(true);
  wwDBLookupComboDlgProfesLib->Llenar(profesores);
  wwDBLookupComboDlgProfesTexto->Llenar(profesores);
  wwDBLookupComboDlgGruposLib->Llenar(grupos);
  wwDBLookupComboDlgGruposTexto->Llenar(grupos);
  wwDBLookupComboDlgAulasLib->Llenar(aulas);
  wwDBLookupComboDlgAulasTexto->Llenar(aulas);
  std::vector<std::vector<std::string>> textos;
  for (const std::string& t : TextosCelda()) textos.push_back({t});
  for (TCajaBusqueda* c : DBLookupComboDlgTexto) c->Llenar(textos);
}

void TFormInfoSesion::MostrarDesdeMarco(TMarcoSoluc* marco, int sesion, int texto) {
  MarcoOrigen = marco;
  SesionActual = sesion;
  TextoEditado = texto;
  // Without a frame the cell of the previous call is kept.
  if (marco) {
    FichasCelda = marco->Estado.FichasVista;
    const TSeleccionCelda& sel = marco->Estado.Seleccion();
    EntidadCelda = sel.EntidadSeleccionada;
    DiaCelda = sel.DiaSeleccionado;
    // The slot in half hours is the selected row plus the half chosen in it: row 6, second half
    // (1) gives 7.
    MediaHoraCelda = sel.FranjaSeleccionada + sel.MitadSeleccionada;
  }
  TraducirListasPanel();
  MostrarInfoSesion();
}

void TFormInfoSesion::MostrarInfoSesion() {
  LlenarListas();
  // The selected session comes first, then the stored one unless a text is being edited. With
  // SesionActual -1 and SesionEditada 40, the panel holds 40 if TextoEditado is -1, and none if
  // TextoEditado is 3.
  if (SesionActual >= 0) SesionPanel = SesionActual;
  else if (SesionEditada >= 0 && TextoEditado < 0) SesionPanel = SesionEditada;
  else SesionPanel = -1;
  // A text gets the page just when no session is held; with neither, the session tab is shown
  // empty.
  if (SesionPanel == -1 && (TextoEditado >= 0 || TextoActual >= 0)) {
    Pagina(TabTextoLibre);
    MostrarTextoLibrePanel();
  } else {
    TSesionDescrita& d = SesionDescrita;
    // Emptied first so that no string of an earlier session is left when MostrarSesionPanel
    // describes the stored one.
    for (char* campo : {d.Asignatura, d.Profesor, d.Grupo, d.Aula, d.Duracion, d.Tipo, d.Posicion}) campo[0] = '\0';
    Pagina(TabSesion);
    MostrarSesionPanel();
  }
  LlenarDistribucionPanel(DGConex, SesionActual);
}

void TFormInfoSesion::MostrarSesionPanel() {
  // SesionDescrita takes the stored session, while the labels below show the selected one straight
  // from its record.
  DescribirSesion(SesionEditada);
  for (QLabel* l : {labNomAsg, labProf, labGrup, labAula, labConex, labConexFlex, labses, labdh, labProfVar, labAulaVar})
    l->clear();
  TCajaBusqueda* const cajas[] = {wwDBLookupComboDlgProfesLib, wwDBLookupComboDlgGruposLib, wwDBLookupComboDlgAulasLib};
  for (TCajaBusqueda* c : cajas) {
    // A box whose text changes here emits editTextChanged, so wwDBLookupComboDlgLibChange runs
    // during this refresh too.
    c->setEditText(QString());
    c->setEnabled(false);
  }
  // All these start disabled and are enabled again below by view and session, so an early return
  // leaves them off. BBuscaSesion is not among them and stays usable with nothing selected.
  for (QPushButton* b : {BLimpiar, BDisgregar, BCopiar, BQuitar, BPoner, BEditar}) b->setEnabled(false);
  const TSesion* s = SesionValida(SesionActual) ? &Sesiones[SesionActual] : nullptr;
  if (s) {
    labNomAsg->setText(Cp(AbrevAsig(s->NombreAsig)));
    const auto usado = [](const TEntidad* fichas, int i) {
      return Determinado(i) && i < CapacidadFichas(fichas) && fichas[i].Indice != kNinguno;
    };
    int profesor = s->Profesor;
    // When the line allows several teachers, the one chosen for this session is shown if its
    // record is in use; otherwise kVarios remains and Abrev gives an empty label. The room below
    // follows the same rule.
    if (s->Profesor == kVarios && usado(FichasProfesores, s->ProfesorElegido)) profesor = s->ProfesorElegido;
    int aula = s->Aula;
    if (s->Aula == kVarios && usado(FichasAulas, s->AulaElegida)) aula = s->AulaElegida;
    labProf->setText(Cp(Abrev(FichasProfesores, profesor)));
    labAula->setText(Cp(Abrev(FichasAulas, aula)));
    labGrup->setText(Cp(Abrev(FichasGrupos, s->Grupo)));
    if (s->Conexion != kNinguno) labConex->setText(QString::number(s->Conexion));
    if (s->ConexionFlex != kNinguno) labConexFlex->setText(QString::number(s->ConexionFlex));
    cajas[0]->setEditText(Cp(Abrev(FichasProfesores, s->ProfesorReasignado)));
    cajas[1]->setEditText(Cp(Abrev(FichasGrupos, s->GrupoReasignado)));
    cajas[2]->setEditText(Cp(Abrev(FichasAulas, s->AulaReasignada)));
    labdh->setText(Cp(TextoPosicion(s->Casilla)));
    // The duration counts all units of the session: 3 units with DuracionUnidad 2 pass 6 to
    // TextoDuracion.
    const std::string duracion = TextoDuracion(s->Unidades * DuracionUnidad());
    labses->setText(Cp((s->Disgregada ? Texto("SSesActDisg", "Sesión actual disgregada - Duración :")
                                      : Texto("SSesAct", "Sesión actual - Duración :")) +
                       " " + duracion));
    if (s->Profesor == kVarios) labProfVar->setText(QStringLiteral("*"));
    // With kVarios as room, the codes the subject line allows are listed one after the other, such
    // as "A1 A2 ". Each is read up to 5 characters, as a full one may have no closing zero.
    if (s->Aula == kVarios)
      if (const TAsignatura* linea = ObtenerAsignatura(s->Asignatura)) {
        std::string codigos;
        for (const char* codigo : linea->AULA) codigos += Campo(codigo, 5) + " ";
        labAulaVar->setText(Cp(codigos));
      }
  }
  // Enabled again at every refresh because a list view disables it further down.
  PageControl->setTabEnabled(PageControl->indexOf(TabTextoLibre), true);
  TMarcoSoluc* marco = Marco();
  // Without a frame there is no view to decide by, and the buttons stay disabled.
  if (!marco) return;
  const bool editada = SesionEditada >= 0;
  if (VistaDeHorario(marco->VistaActiva())) {
    if (s) {
      for (QPushButton* b : {BLimpiar, BCopiar, BPoner}) b->setEnabled(true);
      // Removing needs a session that is placed; splitting needs more than one unit and no
      // flexible connection.
      BQuitar->setEnabled(s->Casilla >= 0);
      BDisgregar->setEnabled(s->Unidades > 1 && s->ConexionFlex == kNinguno);
      for (TCajaBusqueda* c : cajas) c->setEnabled(true);
    }
    // A stored session is enough for placing: BPonerClick makes it the selected one when there is
    // none.
    if (editada)
      for (QPushButton* b : {BEditar, BPoner, BLimpiar}) b->setEnabled(true);
  } else {
    // A list view has no cell to work on, so the text tab and the place, remove, split and
    // reassign controls stay off; copying, clearing and editing remain.
    PageControl->setTabEnabled(PageControl->indexOf(TabTextoLibre), false);
    if (s)
      for (QPushButton* b : {BLimpiar, BCopiar}) b->setEnabled(true);
    if (editada)
      for (QPushButton* b : {BEditar, BLimpiar}) b->setEnabled(true);
  }
}

void TFormInfoSesion::AplicarReasignacion() {
  // Works on SesionPanel, so a command has to set that number before calling. Each code goes with
  // the label the panel shows for it, in the same pairs as in the editor.
  TTextosReasignacion t;
  t.profesor = CodigoDe(wwDBLookupComboDlgProfesLib);
  t.etiquetaProfesor = ACp1252(labProf->text());
  t.grupo = CodigoDe(wwDBLookupComboDlgGruposLib);
  t.etiquetaGrupo = ACp1252(labGrup->text());
  t.aula = CodigoDe(wwDBLookupComboDlgAulasLib);
  t.etiquetaAula = ACp1252(labAula->text());
  ::AplicarReasignacion(SesionPanel, t);
}

// ---------------------------------------------------------------------------------------
// Commands of the session tab

void TFormInfoSesion::TabSesionEnter() { MostrarSesionPanel(); }
void TFormInfoSesion::TabTextoLibreEnter() { MostrarTextoLibrePanel(); }

void TFormInfoSesion::BLimpiarClick() {
  // All four numbers go to -1 together; if one kept its session, the next refresh would bring it
  // back. The free text numbers are not touched.
  SesionPegar = SesionPanel = SesionEditada = SesionActual = -1;
  TSesionDescrita& d = SesionDescrita;
  for (char* campo : {d.Asignatura, d.Profesor, d.Grupo, d.Aula, d.ProfesorVarios, d.AulaVarias}) campo[0] = '\0';
  MostrarSesionPanel();
  DGConex->hide();
}

void TFormInfoSesion::BBuscaSesionClick() {
  // The lambda gives the search a way to apply the reassignments typed for the session being left.
  // An empty result changes nothing.
  const std::optional<int> sostenida =
      BuscarSesionConDialogo(this, SesionPanel, SesionEncontrada, [this] { AplicarReasignacion(); });
  if (!sostenida) return;
  SesionPanel = SesionActual = SesionEditada = *sostenida;
  MostrarInfoSesion();
}

void TFormInfoSesion::BDisgregarClick() {
  // The session split is the selected one, and the distribution grid, which paints from
  // SesionPanel, is brought into line with it before the repaint.
  SesionPanel = SesionActual;
  DisgregarSesion(SesionPanel);
  DGConex->viewport()->update();
}

void TFormInfoSesion::BCopiarClick() {
  // SesionPanel has to be set before AplicarReasignacion, which writes to it. Copying therefore
  // also stores what is typed in the boxes.
  SesionEditada = SesionPanel = SesionActual;
  AplicarReasignacion();
  MostrarInfoSesion();
}

void TFormInfoSesion::DGConexSelectCell(int c, int r) {
  // A cell that belongs to no session gives a negative number and leaves the selection alone.
  const int s = SesionValida(SesionPanel) ? SesionDeCeldaDistribucion(SesionPanel, c, r) : -1;
  if (s < 0) return;
  SesionActual = SesionEditada = s;
  MostrarInfoSesion();
}

void TFormInfoSesion::BEditarClick() {
  // Brings the stored session and the stored text back into the panel; MostrarInfoSesion decides
  // which of the two gets the page.
  SesionActual = SesionEditada;
  TextoEditado = TextoActual;
  MostrarInfoSesion();
}

void TFormInfoSesion::wwDBLookupComboDlgLibChange() {
  // Once a reassignment box changes, the selected session becomes the stored one, so a later paste
  // takes the session the box belongs to.
  if (SesionActual >= 0) SesionEditada = SesionActual;
}

// The room box lists every room, the free ones at the session's time first (OCUP empty),
// the occupied ones after them marked "X", through stocup.DBF and its OCUP index.
void TFormInfoSesion::wwDBLookupComboDlgAulasLibEnter() {
  if (!SesionValida(SesionActual) || !DataMod) return;
  const TSesion& s = Sesiones[SesionActual];
  std::vector<int> libres;
  // The stretch covers the units from this one to the last: with 3 units, PosicionUnidad 1 and
  // DuracionUnidad 2 it is (3 - 1) * 2 = 4 slots.
  AulasLibresEn(SesionActual, s.Casilla, (s.Unidades - s.PosicionUnidad) * DuracionUnidad(), libres);
  TwwTable& t = DataMod->TablaSTOcup;
  // The table is closed before it is emptied, and opened again with the OCUP index chosen.
  t.Close();
  VaciarTabla(t);
  t.SetIndexName("OCUP");
  t.Open();
  t.DisableControls();
  // Raised while the rows are appended and lowered right after the last one; the loop has no early
  // exit that could leave it set.
  DataMod->CargandoTablas = 1;
  int n = 0;
  for (int i = 0; i < NumAulas && i < CapAulas; ++i) {
    const TEntidad& a = FichasAulas[i];
    if (a.Indice == kNinguno) continue;
    t.Append();
    t.FieldByName("N").SetAsInteger(++n);
    t.FieldByName("ID").SetAsInteger(i);
    // AulasLibresEn leaves -1 for a taken room, which equals no index i, so find fails and the
    // room gets "X".
    t.FieldByName("OCUP").SetAsString(std::find(libres.begin(), libres.end(), i) == libres.end() ? "X" : "");
    t.FieldByName("ABREV").SetAsString(Abrev(FichasAulas, i));
    t.FieldByName("NOMBRE").SetAsString(Campo(a.NOMBRE, sizeof a.NOMBRE));
    t.Post();
  }
  DataMod->CargandoTablas = 0;
  t.First();
  t.EnableControls();
  // Read back through the index, not in the order of the loop above; this is what puts the free
  // rooms first.
  std::vector<std::vector<std::string>> filas;
  for (; !t.Eof(); t.Next())
    filas.push_back({t.FieldByName("ABREV").AsString(), t.FieldByName("OCUP").AsString(),
                     t.FieldByName("NOMBRE").AsString()});
  t.First();
  wwDBLookupComboDlgAulasLib->Llenar(filas);
}

void TFormInfoSesion::BQuitarClick() {
  TMarcoSoluc* marco = Marco();
  int dia, franja, entidad;
  // Without a selected cell there is nothing to remove, and dia, franja and entidad are not used.
  if (!CeldaSeleccionada(marco, dia, franja, entidad)) return;
  SesionEditada = SesionEn(FichasCelda, entidad, dia, franja);
  TextoActual = TextoLibreEn(dia, franja, FichasCelda, entidad);
  // The selected session goes first, with its whole chain, and becomes the stored one so that it
  // can be placed again. Otherwise the session found in the cell is taken off through
  // QuitarSesion.
  if (SesionValida(SesionActual)) {
    SesionEditada = SesionActual;
    QuitarCadena(SesionActual);
    SolucionModificada = 1;
  } else if (SesionEditada >= 0) {
    QuitarSesion(FichasCelda, entidad, dia, franja);
  }
  // Describes what was picked up from the cell: the session if there is one, else the free text.
  if (SesionEditada >= 0) DescribirSesion(SesionEditada);
  else if (TextoActual >= 0) DescribirTextoLibre(TextoActual);
  MostrarInfoSesion();
  ResumenHorario(marco);
}

void TFormInfoSesion::BPonerClick() {
  TMarcoSoluc* marco = Marco();
  // With nothing selected, the stored session is adopted. The refresh has to come before the boxes
  // are read below, since it fills them with that session's reassignments.
  if (SesionActual < 0 && SesionEditada >= 0) {
    SesionActual = SesionEditada;
    MostrarInfoSesion();
  }
  if (!SesionValida(SesionActual)) return;
  TSesion& s = Sesiones[SesionActual];
  const int profesor = BuscarCodigo(FichasProfesores, CodigoDe(wwDBLookupComboDlgProfesLib));
  const int grupo = BuscarCodigo(FichasGrupos, CodigoDe(wwDBLookupComboDlgGruposLib));
  const int aula = BuscarCodigo(FichasAulas, CodigoDe(wwDBLookupComboDlgAulasLib));
  // Set before both uses of AplicarReasignacion, which writes to SesionPanel.
  SesionPanel = SesionActual;
  // Nothing new in the boxes: this is a plain placing, handed to the frame's own command.
  if (s.ProfesorReasignado == profesor && s.GrupoReasignado == grupo && s.AulaReasignada == aula) {
    AplicarReasignacion();
    if (marco) marco->MPonerClick();
    MostrarInfoSesion();
    return;
  }
  // A changed reassignment: the chain is taken off and placed again at its own slot, so
  // that the move check values the new entities there.
  const int casilla = s.Casilla;
  // An unplaced session takes the new reassignment and stays unplaced, as there is no slot to put
  // it back in.
  if (casilla < 0) {
    AplicarReasignacion();
    MostrarInfoSesion();
    return;
  }
  // Kept so that a cancelled placing can be undone; AplicarReasignacion is about to overwrite
  // them.
  const std::int32_t antes[] = {s.ProfesorReasignado, s.GrupoReasignado, s.AulaReasignada};
  QuitarCadena(SesionActual);
  AplicarReasignacion();
  ValorarEstadoActual();
  LimpiarCombinaciones(1);
  // PonerSesion is given a place but no session, so what to place is left in SesionPegar.
  // wwDBLookupComboDlgLibChange has already made SesionEditada the session whose box was changed.
  SesionPegar = SesionEditada;
  if (TextoActual >= 0 && TextoActual < CapTextosLibres) TextoLibrePegar = TextosLibres[TextoActual];
  // The slot number counts through the days: with 28 slots a day, 61 is day 61 / 28 = 2 and slot
  // 61 % 28 = 5.
  const int resultado = PonerSesion(casilla / CasillasDia(), casilla % CasillasDia(),
                                    marco ? marco->Estado.FichasVista : nullptr, marco ? marco->Estado.EntidadVista : -1);
  // Cancelled: the old entities go back into the session before the chain returns to its slot, so
  // that it is placed with what it had.
  if (resultado == 2) {
    s.ProfesorReasignado = antes[0];
    s.GrupoReasignado = antes[1];
    s.AulaReasignada = antes[2];
    ColocarCadena(SesionActual, casilla);
    MostrarSesionPanel();
    return;
  }
  // Result 6 starts the generation step that places displaced sessions, if the shell provides it;
  // the tidying below runs either way.
  if (resultado == 6 && ServiciosEdicion.EjecutarGeneracion) ServiciosEdicion.EjecutarGeneracion("PonerDesplazadas");
  DepurarTextosLibres();
  ResumenHorario(marco);
  MostrarInfoSesion();
}

// ---------------------------------------------------------------------------------------

QWidget* FormInfoSesion = nullptr;

QWidget* CrearInfoSesion() {
  // One panel for the whole program: later calls return the same one. The main window is its
  // parent and deletes it.
  if (!FormInfoSesion) FormInfoSesion = new TFormInfoSesion(ServiciosMarco.principal);
  return FormInfoSesion;
}

void MostrarInfoSesion(QWidget* panel, TMarcoSoluc* marco, int sesion, int texto) {
  // A null pointer or a widget of another class fails the cast, and the call does nothing.
  if (auto* p = qobject_cast<TFormInfoSesion*>(panel)) p->MostrarDesdeMarco(marco, sesion, texto);
}
