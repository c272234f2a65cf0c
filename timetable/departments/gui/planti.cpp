/*
 * Runs the modal window in which timetable templates are chosen, created and edited, with one tab
 * for subject names and their colours and another for the subjects of each level/course. The
 * constructor builds the widgets, opens the template's tables in DataMod, binds them to the grids
 * and subscribes to their notices. Menu commands, title clicks and renumbering work on the global
 * TablaActualPlanti, so the tab handlers must set it first; they run as the focus enters a tab.
 * Notices from the level/course table refilter the subjects grid, and those of the two edited
 * tables keep the colour sample and UltimoN up to date. On closing, pending rows are written and
 * the widgets unbound before the template is closed.
 */
#include "timetable/departments/gui/planti.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QSplitter>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/dialogos.h"
#include "platform/estado.h"
#include "platform/gui/ayuda.h"
#include "platform/gui/buscar.h"
#include "platform/gui/componentes.h"
#include "platform/gui/controles_datos.h"
#include "platform/gui/rejilla.h"
#include "platform/texto.h"
#include "timetable/dataentry/gui/color.h"
#include "timetable/dataentry/transferencia/campos.h"
#include "timetable/departments/gui/editores.h"
#include "timetable/departments/plantillas.h"
#include "timetable/model/idioma.h"
#include "timetable/data/configuracion.h"
#include "timetable/shell/ventanas/traduccion.h"
#include "timetable/tables/modulo.h"

using plataforma::ACp1252;
using plataforma::BotonNavegador;
using plataforma::Componente;
using plataforma::DeCp1252;
using plataforma::Nombrado;
using plataforma::RejillaDatos;

// Borrowed pointer to a table that DataMod owns; nothing here frees it.
TwwTable* TablaActualPlanti = nullptr;
// Holds component name and field joined: a click on the ABREV title of the subject names gives
// "TablaNomAsgPlABREV".
std::string OrdenPlanti;
// Set by MostrarMarcoPlanti once the constructor has returned, so code running inside the
// constructor cannot reach the new frame through it.
TMarcoPlanti* MarcoPlanti = nullptr;

namespace {

TDataMod& D() { return *DataMod; }

// Prefix for the keys kept in OrdenPlanti. Both grids have fields such as ABREV and NOMBRE, and
// the prefix tells them apart. Tables are compared by address; a null or other table gives an
// empty prefix.
const char* NombreComponente(const TwwTable* t) {
  if (!DataMod || !t) return "";
  if (t == &D().TablaNomAsgPl) return "TablaNomAsgPl";
  if (t == &D().TablaAsigCurPl) return "TablaAsigCurPl";
  return "";
}

// Asked before SetIndexName, because not every column that can be clicked need have an index of
// its own. Case is ignored.
bool TieneIndice(const plataforma::Tabla& t, const std::string& nombre) {
  for (const std::string& i : t.IndexNames())
    if (plataforma::IgualesSinCaso(i, nombre)) return true;
  return false;
}

struct TTitulo {
  const char* campo;
  const char* titulo;
  int ancho;
};
// Fields the table lacks are passed over, and a closed table is left untouched, so this must come
// after Open.
void PonerTitulos(plataforma::Tabla& t, std::initializer_list<TTitulo> titulos) {
  if (!t.Active()) return;
  for (const TTitulo& c : titulos)
    if (plataforma::Campo* campo = t.FindField(c.campo)) {
      campo->DisplayLabel = c.titulo;
      campo->DisplayWidth = c.ancho;
    }
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Renumbering

void RenumerarTablaPlanti() {
  // Works in two passes, first collecting bookmarks and then writing numbers, so a row that moves
  // while N changes is neither skipped nor visited twice.
  TwwTable* t = TablaActualPlanti;
  if (!t || !t->Active()) return;
  // A row still being edited is stored before the cursor starts to move, so it takes part in the
  // numbering with its typed values.
  transferencia::EscribirPendientes(*t);
  const plataforma::Marca actual = t->GetBookmark();
  plataforma::Ocupado ocupado;
  {
    // Lasts to the end of the inner block, covering both walks, the return to the starting row and
    // the change of index.
    transferencia::ControlesSuspendidos controles(*t);
    // The rows in their current order first: giving N to one may move it in an N order.
    std::vector<plataforma::Marca> filas;
    for (t->First(); !t->Eof(); t->Next()) filas.push_back(t->GetBookmark());
    int n = 0;
    for (const plataforma::Marca& m : filas) {
      // A bookmark that no longer leads to a row uses up no number, so the sequence stays without
      // gaps.
      if (!t->GotoBookmark(m)) continue;
      ++n;
      // Rows already right are not written. With N = 1, 2, 4, 5 the first two are left alone and
      // the last two become 3 and 4; a second run writes nothing.
      if (t->FieldByName("N").AsInteger() == n) continue;
      t->Edit();
      t->FieldByName("N").SetAsInteger(n);
      t->Post();
    }
    t->GotoBookmark(actual);
    // N now follows the order of the walk, so changing to its index keeps the rows where they
    // were, even when they had been sorted by another column.
    if (TieneIndice(*t, "N")) t->SetIndexName("N");
  }
}

// ---------------------------------------------------------------------------------------
// The frame

TMarcoPlanti::TMarcoPlanti(QWidget* owner) : QDialog(owner) {
  // Signals are connected before the templates are loaded, so creando_ stays true to the end;
  // otherwise filling the combo box would open a template through cbPlantillasChange while the
  // grids are still unbound.
  setObjectName(QStringLiteral("MarcoPlanti"));
  setWindowTitle(DeCp1252("Configuración de plantillas"));
  plataforma::FijarContextoAyuda(this, 4020);
  resize(900, 560);
  auto* capa = new QVBoxLayout(this);

  auto* arriba = new QHBoxLayout;
  LPlantilla = Componente<QLabel>(this, "LPlantilla", "Plantilla actual:");
  arriba->addWidget(LPlantilla);
  cbPlantillas = Nombrado(new QComboBox(this), "cbPlantillas");
  cbPlantillas->setEditable(true);
  // Typed text must not become an item, since cbPlantillasChange takes the items as the list of
  // existing templates.
  cbPlantillas->setInsertPolicy(QComboBox::NoInsert);
  cbPlantillas->setMinimumContentsLength(20);
  arriba->addWidget(cbPlantillas);
  BCrearPlantilla = Componente<QPushButton>(this, "BCrearPlantilla", "&Crear Plantilla");
  arriba->addWidget(BCrearPlantilla);
  arriba->addStretch(1);
  BSalir = Componente<QPushButton>(this, "BSalir", "&Salir");
  arriba->addWidget(BSalir);
  capa->addLayout(arriba);

  PageControl = Nombrado(new QTabWidget(this), "PageControl");
  capa->addWidget(PageControl, 1);
  TabNomAsg = Nombrado(new QWidget(PageControl), "TabNomAsg");
  plataforma::FijarContextoAyuda(TabNomAsg, 1032);
  TabCursos = Nombrado(new QWidget(PageControl), "TabCursos");
  plataforma::FijarContextoAyuda(TabCursos, 1034);
  PageControl->addTab(TabNomAsg, DeCp1252("Nombres de asignaturas"));
  PageControl->addTab(TabCursos, DeCp1252("Cursos"));

  // Subject names: the grid and the colour sample.
  auto* nombres = new QVBoxLayout(TabNomAsg);
  SplitNomAsgPl = Nombrado(new QSplitter(Qt::Horizontal, TabNomAsg), "SplitNomAsgPl");
  nombres->addWidget(SplitNomAsgPl);
  DBGridNomAsgPl = Nombrado(new RejillaDatos(SplitNomAsgPl), "DBGridNomAsgPl");
  SplitNomAsgPl->addWidget(DBGridNomAsgPl);
  auto* derecha = new QWidget(SplitNomAsgPl);
  auto* colores = new QVBoxLayout(derecha);
  BColorAsig = Componente<QPushButton>(derecha, "BColorAsig", "Color");
  colores->addWidget(BColorAsig);
  auto* muestras = new QHBoxLayout;
  ShapeMuestra = new TMuestraColor(derecha, "ShapeMuestra", "LMuestra");
  ShapeMuestraSolido = new TMuestraColor(derecha, "ShapeMuestraSolido", "LMuestraSolido");
  for (TMuestraColor* m : {ShapeMuestra, ShapeMuestraSolido}) {
    m->Etiqueta->setText(QStringLiteral("Texto"));
    m->setFixedSize(60, 60);
    m->PonerFondo(0xFFFFFF, 0);  // white until a subject name gives its colours
    muestras->addWidget(m);
  }
  muestras->addStretch(1);
  colores->addLayout(muestras);
  colores->addStretch(1);
  SplitNomAsgPl->addWidget(derecha);

  // Levels/courses: the navigator, the level and course, and the subjects grid.
  auto* cursos = new QVBoxLayout(TabCursos);
  auto* cabecera = new QHBoxLayout;
  wwDBNavigator1 = Nombrado(new plataforma::NavegadorDatos(TabCursos), "wwDBNavigator1");
  wwDBNavigator1->Mostrar({BotonNavegador::Primero, BotonNavegador::Anterior, BotonNavegador::Siguiente,
                           BotonNavegador::Ultimo, BotonNavegador::Insertar, BotonNavegador::Borrar});
  const struct {
    BotonNavegador boton;
    const char* pista;
  } pistas[] = {{BotonNavegador::Primero, "Primero"},   {BotonNavegador::Anterior, "Anterior"},
                {BotonNavegador::Siguiente, "Siguiente"}, {BotonNavegador::Ultimo, "Último"},
                {BotonNavegador::Insertar, "Insertar nuevo"}, {BotonNavegador::Borrar, "Borrar"}};
  for (const auto& p : pistas) wwDBNavigator1->Boton(p.boton)->setToolTip(DeCp1252(p.pista));
  // Each call also adds its button to the header row, so the order of the calls is the order on
  // screen; that is why the navigator is added between two of them.
  auto boton = [&](QToolButton*& b, const char* nombre, const char* texto, const char* pista) {
    b = Nombrado(new QToolButton(TabCursos), nombre);
    b->setText(DeCp1252(texto));
    b->setToolTip(DeCp1252(pista));
    cabecera->addWidget(b);
  };
  boton(BRetroceder10, "wwNavButtonRetroceder10", "<<10", "Retroceder 10 ");
  cabecera->addWidget(wwDBNavigator1);
  boton(BAvanzar10, "wwNavButtonAvanzar10", "10>>", "Avanzar 10 ");
  boton(BMarcar, "wwNavButtonMarcar", "Marcar", "Marcar");
  boton(BIrAMarca, "wwNavButtonIrAMarca", "Ir a marca", "Ir a marca");
  boton(BBuscar, "wwNavButtonBuscar", "Buscar", "Buscar");
  cabecera->addSpacing(20);
  cabecera->addWidget(Componente<QLabel>(TabCursos, "LNivel", "Nivel:"));
  EditNivel = Nombrado(new plataforma::EditorCampo(TabCursos), "EditNivel");
  cabecera->addWidget(EditNivel);
  cabecera->addWidget(Componente<QLabel>(TabCursos, "LCurso", "Curso:"));
  EditCurso = Nombrado(new plataforma::EditorCampo(TabCursos), "EditCurso");
  cabecera->addWidget(EditCurso);
  cabecera->addStretch(1);
  cursos->addLayout(cabecera);
  SplitCursosPl = Nombrado(new QSplitter(Qt::Horizontal, TabCursos), "SplitCursosPl");
  DBGridAsigCurPl = Nombrado(new RejillaDatos(SplitCursosPl), "DBGridAsigCurPl");
  SplitCursosPl->addWidget(DBGridAsigCurPl);
  SplitCursosPl->addWidget(new QWidget(SplitCursosPl));
  cursos->addWidget(SplitCursosPl, 1);

  PopupMenu1 = Nombrado(new QMenu(this), "PopupMenu1");
  MInsertar = Nombrado(PopupMenu1->addAction(DeCp1252("&Insertar línea")), "MInsertar");
  MInsertar->setShortcut(QKeySequence(Qt::Key_Insert));
  MSuprimirLinea = Nombrado(PopupMenu1->addAction(DeCp1252("&Suprimir línea")), "MSuprimirLinea");
  MSuprimirLinea->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
  // Both grids share one menu and one pair of actions. The handlers learn which grid is meant from
  // TablaActualPlanti, not from the sender.
  for (RejillaDatos* g : {DBGridNomAsgPl, DBGridAsigCurPl}) {
    g->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(g, &QWidget::customContextMenuRequested, this,
            [this, g](const QPoint& p) {
              g->setFocus(Qt::PopupFocusReason);  // the grid's tab is entered first
              PopupMenu1->popup(g->viewport()->mapToGlobal(p));
            });
    // The actions belong to the grids as well as to the menu, so their shortcuts work while the
    // menu is closed.
    g->addAction(MInsertar);
    g->addAction(MSuprimirLinea);
    g->TitleButtonClick = [this](const std::string& campo) { DBGridPlTitleButtonClick(campo); };
    // The sorted column's title is red and the others black. The key is built from the table in
    // use: with TablaAsigCurPl current and OrdenPlanti "TablaAsigCurPlNOMBRE", NOMBRE turns red.
    // The test for an empty OrdenPlanti keeps an empty key from matching before the first click.
    g->CalcTitleAttributes = [](const std::string& campo, QFont&, QColor& color) {
      const std::string clave = std::string(NombreComponente(TablaActualPlanti)) + campo;
      color = plataforma::IgualesSinCaso(clave, OrdenPlanti) && !OrdenPlanti.empty() ? QColor(255, 0, 0) : QColor(Qt::black);
    };
    g->setAlternatingRowColors(true);
  }
  // Ctrl+Del deletes the grid's current row, asking first.
  for (RejillaDatos* g : {DBGridNomAsgPl, DBGridAsigCurPl}) {
    // One action per grid, because each deletes from its own grid's DataSource instead of going
    // through TablaActualPlanti.
    auto* borrar = new QAction(g);
    borrar->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete));
    borrar->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(borrar, &QAction::triggered, this, [g] { BorrarFilaConfirmada(g->DataSource()); });
    g->addAction(borrar);
    g->EnterPasaCelda = true;
    g->BajarAnade = true;
  }
  // The shortcuts act while a grid or one of its cell editors has the focus, so pressing Insert in
  // the level or course box does not add a row.
  for (QAction* a : {MInsertar, MSuprimirLinea}) a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  // The field name is ignored, so typed keys pass through TeclaMediaHora whatever the column; the
  // key goes by reference and can be changed there.
  DBGridAsigCurPl->KeyPress = [](const std::string&, char& tecla) { TeclaMediaHora(tecla); };
  // Only POND gets its editor here, a spin box that keeps the weight within 1 to 5; for other
  // fields the function returns null.
  DBGridNomAsgPl->CrearEditor = [](const std::string& campo, QWidget* padre) -> QWidget* {
    if (campo != "POND") return nullptr;
    auto* spin = new QSpinBox(padre);
    spin->setRange(1, 5);
    return spin;
  };
  // The subject is picked among the template's subject names (code and name shown); the
  // block is common or optional.
  DBGridAsigCurPl->FijarLista("ABREV", {.origen = []() -> plataforma::Tabla* {
                                          return DataMod ? &D().TablaNomAsgPlList : nullptr;
                                        },
                                        .codigo = "ABREV",
                                        .nombre = "NOMBRE",
                                        .libre = false,
                                        .componente = "wwDBLookupComboDlgNomAsgPl"});
  DBGridAsigCurPl->FijarLista("BLOQUE", {.fijos = {"C", "O"}, .libre = false});

  connect(BSalir, &QPushButton::clicked, this, &QDialog::accept);
  connect(BCrearPlantilla, &QPushButton::clicked, this, &TMarcoPlanti::BCrearPlantillaClick);
  // The signal comes with every keystroke; cbPlantillasChange ignores text that names no template.
  connect(cbPlantillas, &QComboBox::currentTextChanged, this, [this] {
    if (!creando_) cbPlantillasChange();
  });
  connect(BColorAsig, &QPushButton::clicked, this, &TMarcoPlanti::BColorAsigClick);
  connect(MInsertar, &QAction::triggered, this, &TMarcoPlanti::MInsertarClick);
  connect(MSuprimirLinea, &QAction::triggered, this, &TMarcoPlanti::MSuprimirLineaClick);
  connect(PageControl, &QTabWidget::currentChanged, this, [this] {
    if (PageControl->currentWidget() == TabNomAsg) TabNomAsgShow();
    else TabCursosShow();
  });
  connect(BRetroceder10, &QToolButton::clicked, this, [] {
    // The tables can be closed while the frame is open, for instance when there are no templates,
    // so each navigator button tests Active first.
    if (DataMod && D().TablaNivCurPl.Active()) D().TablaNivCurPl.MoveBy(-10);
  });
  connect(BAvanzar10, &QToolButton::clicked, this, [] {
    if (DataMod && D().TablaNivCurPl.Active()) D().TablaNivCurPl.MoveBy(10);
  });
  connect(BMarcar, &QToolButton::clicked, this, [this] {
    if (DataMod && D().TablaNivCurPl.Active()) marca_ = D().TablaNivCurPl.GetBookmark();
  });
  connect(BIrAMarca, &QToolButton::clicked, this, [this] {
    if (DataMod && D().TablaNivCurPl.Active() && marca_.Valida()) D().TablaNivCurPl.GotoBookmark(marca_);
  });
  connect(BBuscar, &QToolButton::clicked, this, &TMarcoPlanti::Buscar);
  // Focus is watched for the whole application, because a tab has no signal of its own for the
  // focus entering it; FocoCambiado works that out from the old and new widgets.
  connect(qApp, &QApplication::focusChanged, this, &TMarcoPlanti::FocoCambiado);

  // 1. The templates, and the current one opened.
  if (DataMod) {
    const std::vector<std::string> lista = ListarPlantillas();
    for (const std::string& nombre : lista) cbPlantillas->addItem(DeCp1252(nombre));
    const std::string plantilla = PlantillaInicial(lista);
    cbPlantillas->setEditText(DeCp1252(plantilla));
    if (plantilla.empty()) {
      plataforma::MostrarMensaje(Idioma("SNoHayPlantillas", "No hay plantillas en la carpeta Plantillas."),
                                 TituloAtencion, plataforma::Icono::Aviso);
    } else {
      // The template is opened directly here, since the change of text just above is ignored while
      // creando_ is true. ApuntarPlantilla has to come before the tables are opened.
      ApuntarPlantilla(plantilla);
      AbrirTablas(true);
    }
    // Binding is done even when no template was opened, so the widgets are ready once one is
    // created from this same window.
    TwwTable& c = D().TablaNivCurPl;
    wwDBNavigator1->Vincular(&c);
    EditNivel->Vincular(&c, "NIVEL");
    EditCurso->Vincular(&c, "CURSO");
    DBGridNomAsgPl->EstablecerTabla(&D().TablaNomAsgPl, {"N", "ABREV", "ABREV8", "NOMBRE", "POND"});
    DBGridAsigCurPl->EstablecerTabla(&D().TablaAsigCurPl, {"N", "ABREV", "NOMBRE", "BLOQUE", "NHORAS", "SESIONES"});
    // N belongs to RenumerarTablaPlanti, which would overwrite a number typed by hand.
    DBGridNomAsgPl->FijarColumnaSoloLectura("N", true);
    DBGridAsigCurPl->FijarColumnaSoloLectura("N", true);
    // Every kind of notice is passed on; DatSourceNivCurPlDataChange returns early when the
    // level/course is still the one filtered.
    suscripcionCursos_ = c.Subscribe([this](plataforma::Aviso) { DatSourceNivCurPlDataChange(); });
    // Only row notices matter here. The second test keeps this table from setting UltimoN while
    // the subjects table is the one in use.
    suscripcionNombres_ = D().TablaNomAsgPl.Subscribe([this](plataforma::Aviso aviso) {
      if (aviso == plataforma::Aviso::Fila) DataSourceNomAsgPlDataChange();
      if (aviso == plataforma::Aviso::Fila && TablaActualPlanti == &D().TablaNomAsgPl) DBGridPlCellChanged();
    });
    suscripcionAsig_ = D().TablaAsigCurPl.Subscribe([this](plataforma::Aviso aviso) {
      if (aviso == plataforma::Aviso::Fila && TablaActualPlanti == &D().TablaAsigCurPl) DBGridPlCellChanged();
    });
  }
  TraducirVentana(this);
  FormCreate();
  // Enter does not press a button: it ends the edit of a cell.
  for (QPushButton* b : findChildren<QPushButton*>()) b->setAutoDefault(false);
  // The grid gets the focus once the window is active, and FocoCambiado then sees the first tab
  // being entered, which sets TablaActualPlanti and renumbers.
  DBGridNomAsgPl->setFocus();
  creando_ = false;
}

TMarcoPlanti::~TMarcoPlanti() {
  disconnect(qApp, nullptr, this, nullptr);  // the frame's children go after this
  // Must run in this destructor, while the child widgets it unbinds still exist; the base class
  // deletes them later.
  FormDestroy();
  if (MarcoPlanti == this) MarcoPlanti = nullptr;
}

// The template tables opened (with the subject-name list when asked), their grid titles set.
void TMarcoPlanti::AbrirTablas(bool conLista) {
  // conLista governs TablaNivCurPlList, the list that Buscar shows; the subject-name list is
  // opened either way. If a table fails to open, the message is shown and the rest is skipped,
  // which is why other methods test Active before using a table.
  TDataMod& d = D();
  try {
    d.TablaNomAsgPl.Open();
    d.TablaNomAsgPlList.Open();
    if (conLista) d.TablaNivCurPlList.Open();
    d.TablaNivCurPl.Open();
    d.TablaAsigCurPl.Open();
  } catch (const plataforma::ErrorDbase& e) {
    plataforma::MostrarMensaje(e.what(), TituloAtencion, plataforma::Icono::Error);
    return;
  }
  // The remembered key may come from the template open before, so it is forgotten before filtering
  // again.
  cursoFiltrado_.clear();
  PonerTitulos(d.TablaNomAsgPl, {{"N", "Nº", 3}, {"ABREV", "Abrev.", 5}, {"ABREV8", "Abrev. larga", 8},
                                 {"NOMBRE", "Nombre", 39}, {"POND", "Pond.", 5}});
  PonerTitulos(d.TablaAsigCurPl, {{"N", "Nº", 4}, {"ABREV", "Asig.", 6}, {"NOMBRE", "Nombre", 36},
                                  {"BLOQUE", "Com~Opt", 5}, {"NHORAS", "Nº~Hor", 4}, {"SESIONES", "Sesiones", 28}});
  // Comes after PonerTitulos because it replaces labels with translated ones. The widths set above
  // stay, and so do the titles of N and BLOQUE in the subjects grid, which it does not cover.
  TraducirMarcoPlanti();
  FiltrarCurso();
  // During the constructor's call the grids have no table yet; they get their columns when they
  // are bound.
  for (RejillaDatos* g : {DBGridNomAsgPl, DBGridAsigCurPl})
    if (g->DataSource()) g->ActualizarColumnas();
  EditNivel->Mostrar();
  EditCurso->Mostrar();
}

// Stored splitter positions below 200 give way to defaults. With the initial width of 900, the
// names splitter opens at 450 and 450 and the courses one at 540 and 360. The right side never
// asks for less than 100, so a stored 850 gives 850 and 100.
void TMarcoPlanti::FormCreate() {
  PageControl->setCurrentWidget(TabNomAsg);
  const int nombres = PosSplitNomAsgPl >= 200 ? PosSplitNomAsgPl : 450;
  const int cursos = PosSplitCursosPl >= 200 ? PosSplitCursosPl : 540;
  SplitNomAsgPl->setSizes({nombres, std::max(width() - nombres, 100)});
  SplitCursosPl->setSizes({cursos, std::max(width() - cursos, 100)});
}

// The order matters: positions are read, notices stopped, pending rows written, widgets unbound,
// and only then is the template closed. Without DataMod there is nothing to release beyond the
// positions.
void TMarcoPlanti::FormDestroy() {
  if (!SplitNomAsgPl->sizes().isEmpty()) PosSplitNomAsgPl = SplitNomAsgPl->sizes().first();
  if (!SplitCursosPl->sizes().isEmpty()) PosSplitCursosPl = SplitCursosPl->sizes().first();
  if (!DataMod) return;
  TDataMod& d = D();
  // The subscribed functions hold a pointer to this frame, and the writes below could still call
  // them, so they are removed first.
  d.TablaNivCurPl.Unsubscribe(suscripcionCursos_);
  d.TablaNomAsgPl.Unsubscribe(suscripcionNombres_);
  d.TablaAsigCurPl.Unsubscribe(suscripcionAsig_);
  for (TwwTable* t : {&d.TablaNomAsgPl, &d.TablaNivCurPl, &d.TablaAsigCurPl})
    if (t->Active()) {
      try {
        transferencia::EscribirPendientes(*t);
      } catch (const std::exception&) {
        t->Cancel();  // a row the tables refuse is not kept
      }
    }
  DBGridNomAsgPl->EstablecerTabla(nullptr);
  DBGridAsigCurPl->EstablecerTabla(nullptr);
  EditNivel->Vincular(nullptr, {});
  EditCurso->Vincular(nullptr, {});
  wwDBNavigator1->Vincular(nullptr);
  // The table object belongs to DataMod and outlives the frame, so it is not left restricted to
  // one level/course.
  d.TablaAsigCurPl.SetFiltered(false);
  CerrarPlantilla();
}

// 2. Another template, once the text names a listed one.
void TMarcoPlanti::cbPlantillasChange() {
  // Runs while the user types, so most partial texts find no template and leave the current one
  // open. The template opened is the listed name that BuscarPlantilla matched, not the typed text.
  if (!DataMod) return;
  const std::string texto = ACp1252(cbPlantillas->currentText());
  std::vector<std::string> lista;
  for (int i = 0; i < cbPlantillas->count(); ++i) lista.push_back(ACp1252(cbPlantillas->itemText(i)));
  const int i = BuscarPlantilla(lista, texto);
  if (i < 0) return;
  ApuntarPlantilla(lista[i]);
  // False because TablaNivCurPlList is opened by the constructor's call.
  AbrirTablas(false);
  transferencia::Copiar(NombrePlantilla, texto);
  PageControl->setCurrentWidget(TabNomAsg);
}

// 3. A new template: a folder with copies of the model tables, made current.
void TMarcoPlanti::BCrearPlantillaClick() {
  // A cancelled dialog and an empty name both end without a message; a name that breaks the rules
  // gets a warning, and nothing is created.
  std::string nombre;
  if (!plataforma::Dialogos().PedirTexto(Idioma("SNombre", "Nombre"), "", nombre) || nombre.empty()) return;
  if (!NombrePlantillaValido(nombre)) {
    plataforma::MostrarMensaje(
        Idioma("SNombrePlantillaMal", "El nombre de una plantilla tiene de 1 a 40 caracteres, sin \\ / ni :."),
        TituloAtencion, plataforma::Icono::Aviso);
    return;
  }
  if (!CrearCarpetaPlantilla(nombre)) return;
  // The name joins the items before it becomes the text, since cbPlantillasChange accepts only
  // names found among them.
  cbPlantillas->addItem(DeCp1252(nombre));
  cbPlantillas->setEditText(DeCp1252(nombre));
  cbPlantillasChange();  // also when the text did not change
}

void TMarcoPlanti::TabNomAsgShow() { TraducirMarcoPlanti(); }

// Showing the tab need not move the focus into it, so the entry work is called from here. It may
// run again when the focus arrives, which does no harm: the rows are already numbered.
void TMarcoPlanti::TabCursosShow() {
  TraducirMarcoPlanti();
  TabCursosEnter();
}

// The global is set first because RenumerarTablaPlanti takes no argument and numbers whichever
// table it points to.
void TMarcoPlanti::TabNomAsgEnter() {
  if (!DataMod) return;
  TablaActualPlanti = &D().TablaNomAsgPl;
  RenumerarTablaPlanti();
}

// 7.1 The subject names renumbered and stored, so the subject list offers them; then the
// subjects of the current level/course.
void TMarcoPlanti::TabCursosEnter() {
  if (!DataMod) return;
  TDataMod& d = D();
  // The names table is made current only for this renumbering; the subjects table takes its place
  // below.
  TablaActualPlanti = &d.TablaNomAsgPl;
  RenumerarTablaPlanti();
  if (d.TablaNomAsgPl.Active()) {
    transferencia::EscribirPendientes(d.TablaNomAsgPl);
    if (d.TablaNomAsgPlList.Active()) d.TablaNomAsgPlList.Refresh();
  }
  TablaActualPlanti = &d.TablaAsigCurPl;
  cursoFiltrado_.clear();
  // Filtering comes before renumbering, so only the rows of this level/course are walked and each
  // one has its own sequence from 1.
  FiltrarCurso();
  RenumerarTablaPlanti();
  DBGridAsigCurPl->viewport()->update();
}

// The subjects grid restricted to the current level/course.
void TMarcoPlanti::FiltrarCurso() {
  TDataMod& d = D();
  TwwTable& asig = d.TablaAsigCurPl;
  if (!asig.Active() || !d.TablaNivCurPl.Active()) return;
  // With no level/course row the key is empty, so the subjects of other courses are not shown.
  const std::string nivcur = d.TablaNivCurPl.IsEmpty() ? std::string() : d.TablaNivCurPl.FieldByName("NIVCUR").AsString();
  asig.SetFiltered(false);
  asig.SetFilter({plataforma::Condicion{"NIVCUR", plataforma::Condicion::Operador::Igual, plataforma::Valor(nivcur)}});
  asig.SetFiltered(true);
  // Remembered so that DatSourceNivCurPlDataChange can tell a real change of course from other
  // notices.
  cursoFiltrado_ = nivcur;
}

// Called for every notice of the level/course table, including those that leave the cursor on the
// same row.
void TMarcoPlanti::DatSourceNivCurPlDataChange() {
  TDataMod& d = D();
  if (!d.TablaNivCurPl.Active() || !d.TablaAsigCurPl.Active()) return;
  const std::string nivcur = d.TablaNivCurPl.IsEmpty() ? std::string() : d.TablaNivCurPl.FieldByName("NIVCUR").AsString();
  // Without this test each notice would filter and renumber again, taking the user away from the
  // subject being edited.
  if (nivcur == cursoFiltrado_ && d.TablaAsigCurPl.Filtered()) return;
  FiltrarCurso();
  RenumerarTablaPlanti();
}

void TMarcoPlanti::DBGridAsigCurPlEnter() {
  if (EditNivel->text().isEmpty()) EditNivel->setFocus();
  if (EditCurso->text().isEmpty()) EditCurso->setFocus();
  TwwTable& c = D().TablaNivCurPl;
  // A changed level/course row is stored before its subjects are edited, because they are filtered
  // by its NIVCUR. Guardar passes the text of both boxes to the row before it is posted.
  if (c.Active() && c.Modified()) {
    EditNivel->Guardar();
    EditCurso->Guardar();
    try {
      c.Post();
    } catch (const plataforma::AbortoSilencioso&) {
      // Refused with its message; the row stays in editing.
    }
  }
}

// An area is entered when the new widget lies inside it and the old one does not. A null old
// widget counts as outside, so coming back from another application enters the tab again.
void TMarcoPlanti::FocoCambiado(QWidget* antes, QWidget* ahora) {
  auto dentro = [](QWidget* zona, QWidget* w) { return w && (w == zona || zona->isAncestorOf(w)); };
  // Back from a list's pop-up or a dialog of the frame: the focus did not enter anything.
  if (antes && antes->window() != window())
    for (QWidget* w = antes; w; w = w->parentWidget())
      if (w == this) return;
  if (dentro(TabNomAsg, ahora) && !dentro(TabNomAsg, antes)) TabNomAsgEnter();
  if (dentro(TabCursos, ahora) && !dentro(TabCursos, antes)) TabCursosEnter();
  // Tested after the tabs, so TabCursosEnter has already set the current table and filter when the
  // grid's own handler runs.
  if (dentro(DBGridAsigCurPl, ahora) && !dentro(DBGridAsigCurPl, antes)) DBGridAsigCurPlEnter();
}

// 5. Ordering by a column other than N, which becomes the stored order of N.
void TMarcoPlanti::DBGridPlTitleButtonClick(const std::string& campo) {
  // The index is used just long enough to renumber. A click on NOMBRE sorts by name, N becomes 1,
  // 2, 3 in that order, and RenumerarTablaPlanti goes back to the N index, so the new order lasts.
  // Clicks on N are ignored, since that is already the lasting order.
  TwwTable* t = TablaActualPlanti;
  if (!t || !t->Active() || plataforma::IgualesSinCaso(campo, "N")) return;
  OrdenPlanti = std::string(NombreComponente(t)) + campo;
  if (TieneIndice(*t, campo)) t->SetIndexName(campo);
  RenumerarTablaPlanti();
  // The header colours depend on OrdenPlanti, so both headers are repainted.
  for (RejillaDatos* g : {DBGridNomAsgPl, DBGridAsigCurPl}) g->horizontalHeader()->viewport()->update();
}

// UltimoN follows the cursor only while browsing; during an insertion or edit it keeps the value
// it had, such as the one MInsertarClick sets.
void TMarcoPlanti::DBGridPlCellChanged() {
  TwwTable* t = TablaActualPlanti;
  if (t && t->Active() && !t->IsEmpty() && t->State() == plataforma::EstadoTabla::Navegacion)
    D().UltimoN = t->FieldByName("N").AsInteger();
}

// 6. A new line takes the N of the row the cursor is on; a line is deleted without asking.
void TMarcoPlanti::MInsertarClick() {
  TwwTable* t = TablaActualPlanti;
  if (!t || !t->Active()) return;
  transferencia::EscribirPendientes(*t);
  // Set before Insert, while the cursor is still on the old row. On the row with N = 3 it becomes
  // 3, and in an empty table 1.
  D().UltimoN = t->IsEmpty() ? 1 : t->FieldByName("N").AsInteger();
  // The new row shows in the grid with its defaults; it is stored once something is typed
  // into it and the grid leaves it, and dropped when nothing is.
  t->Insert();
  RejillaDatos* g = t == &D().TablaNomAsgPl ? DBGridNomAsgPl : DBGridAsigCurPl;
  g->setFocus();
  g->IrACampo("ABREV");
}

// A new row not yet stored is cancelled, since there is no record to delete.
void TMarcoPlanti::MSuprimirLineaClick() {
  TwwTable* t = TablaActualPlanti;
  if (!t || !t->Active() || t->IsEmpty()) return;
  if (t->State() == plataforma::EstadoTabla::Insercion) {
    t->Cancel();
    return;
  }
  t->Delete();
}

// 8. The colour sample of the current subject name, and its colour dialog.
void TMarcoPlanti::DataSourceNomAsgPlDataChange() {
  // Notices also arrive while the other tab is in use or the table is empty; the sample then keeps
  // its last colours.
  TwwTable& t = D().TablaNomAsgPl;
  if (TablaActualPlanti != &t || !t.Active() || t.IsEmpty()) return;
  PintarMuestras(ShapeMuestra, ShapeMuestraSolido, LeerAspecto(t));
}

void TMarcoPlanti::BColorAsigClick() {
  TwwTable* t = TablaActualPlanti;
  if (!t || !t->Active() || t->IsEmpty()) return;
  if (t != &D().TablaNomAsgPl) return;  // the colours are those of a subject name
  // The row is stored first, so the colour dialog starts from one with no pending edits.
  transferencia::EscribirPendientes(*t);
  TAspectoFila elegido;
  // The samples are repainted only when the dialog returns true, from the colours it gave back.
  if (EditarColoresFila(this, *t, "SColorAsigHor", "Color de la asignatura en el horario", elegido))
    PintarMuestras(ShapeMuestra, ShapeMuestraSolido, elegido);
}

// 10. Texts that are not component captions.
void TMarcoPlanti::TraducirMarcoPlanti() {
  // These titles live in the fields of the tables, so they have to be set again whenever a
  // template is opened. Closed tables are skipped.
  if (!DataMod) return;
  TDataMod& d = D();
  const struct {
    plataforma::Tabla* tabla;
    const char* campo;
    const char* clave;
    const char* defecto;
  } titulos[] = {
      {&d.TablaNomAsgPl, "N", "SNum", "Nº"},
      {&d.TablaNomAsgPl, "ABREV", "SAbrev", "Abrev"},
      {&d.TablaNomAsgPl, "ABREV8", "SAbrevLarga", "Abrev.larga"},
      {&d.TablaNomAsgPl, "NOMBRE", "SNombre", "Nombre"},
      {&d.TablaNomAsgPl, "POND", "SPond", "Pond."},
      {&d.TablaAsigCurPl, "NOMBRE", "SNombre", "Nombre"},
      {&d.TablaAsigCurPl, "ABREV", "SAsig", "Asig."},
      {&d.TablaAsigCurPl, "NHORAS", "SNHor", "Nº~Hor"},
      {&d.TablaAsigCurPl, "SESIONES", "SSesiones", "Sesiones"},
  };
  for (const auto& t : titulos)
    if (t.tabla->Active())
      if (plataforma::Campo* campo = t.tabla->FindField(t.campo)) campo->DisplayLabel = Idioma(t.clave, t.defecto);
  for (RejillaDatos* g : {DBGridNomAsgPl, DBGridAsigCurPl})
    if (g->DataSource()) g->ActualizarColumnas();
}

// The navigator's search: the levels/courses listed with their key, level and course; the
// one chosen becomes current.
void TMarcoPlanti::Buscar() {
  // Browses TablaNivCurPlList rather than the edited table, so the frame's cursor stays put until
  // a course is chosen.
  TDataMod& d = D();
  TwwTable& c = d.TablaNivCurPl;
  if (!c.Active()) return;
  // Storing the pending row and then refreshing the list lets a course just typed appear in it.
  transferencia::EscribirPendientes(c);
  if (d.TablaNivCurPlList.Active()) d.TablaNivCurPlList.Refresh();
  const std::string actual = c.IsEmpty() ? std::string() : c.FieldByName("NIVCUR").AsString();
  std::string elegido;
  if (!plataforma::ElegirFila(this, Idioma("SCurso", "Curso"), d.TablaNivCurPlList, "NIVCUR",
                              {{"NIVCUR", "Nivel/Curso"}, {"NIVEL", "Nivel"}, {"CURSO", "Curso"}}, actual, elegido))
    return;
  // Moving the cursor raises the table's notice, which refilters the subjects grid.
  c.Locate("NIVCUR", {plataforma::Valor(elegido)});
}

void MostrarMarcoPlanti(QWidget* principal) {
  MarcoPlanti = new TMarcoPlanti(principal);
  TraducirVentana(MarcoPlanti);
  MarcoPlanti->exec();
  // The destructor does the closing work, including writing the pending rows, so the frame is
  // freed as soon as the dialog ends.
  delete MarcoPlanti;
  MarcoPlanti = nullptr;
}
