// The data-entry guide and the main window's commands that open it.
#include "timetable/shell/gui/asistente_entrar_datos.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <string>

#include "platform/gui/ayuda.h"
#include "platform/gui/componentes.h"
#include "platform/texto.h"
#include "timetable/dataentry/gui/marco_datos.h"
#include "timetable/model/idioma.h"
#include "timetable/model/modelo.h"
#include "timetable/shell/gui/mainform.h"
#include "timetable/shell/gui/marcos.h"
#include "timetable/shell/ventanas/traducir.h"
#include "timetable/tables/modulo.h"

using plataforma::Componente;
using plataforma::DeCp1252;
using plataforma::Nombrado;

// Closing the guide hides it and leaves this pointer set, so a non-null value doesn't mean that
// the guide is on screen.
TFormAsistenteEntrarDatos* FormAsistenteEntrarDatos = nullptr;

namespace {

// The tab is a pointer to a member, not to a widget, so the table can be constant and is applied
// to whichever data frame exists when the step is shown.
struct TPasoAsistente {
  QWidget* TMarcoDatos::*pestana;
  int ayuda;
};

// Entry n-1 belongs to step n. Steps 8 to 10 go back to the tabs and help pages of steps 2 to 4
// and differ only in their text: step 8 is entry 7, TabProfes with 1033 again. A new step also
// needs a text in TextoPaso and a change to the limit of 10 used below.
const TPasoAsistente kPasos[10] = {
    {&TMarcoDatos::TabNomAsg, 1032}, {&TMarcoDatos::TabProfes, 1033}, {&TMarcoDatos::TabGrupos, 1034},
    {&TMarcoDatos::TabAulas, 1035},  {&TMarcoDatos::TabDepart, 1036}, {&TMarcoDatos::TabAsig, 1038},
    {&TMarcoDatos::TabConex, 1040},  {&TMarcoDatos::TabProfes, 1033}, {&TMarcoDatos::TabGrupos, 1034},
    {&TMarcoDatos::TabAulas, 1035}};

// The text of a step (1 to 10) from the language file.
std::string TextoPaso(int paso) {
  char t[kLongitudMensaje];
  switch (paso) {
    case 1: TextoIdiomaSeccion("AsistenteEntrarDatos", "LTextoNomAsg",
                                      "Escriba las abreviaturas y los nombres de todas las asignaturas que vaya a usar.", t);
      break;
    case 2: TextoIdiomaSeccion("AsistenteEntrarDatos", "LTextoProfes",
                                      "Complete la ficha de todos los profesores, incluyendo las preferencias.", t);
      break;
    case 3: TextoIdiomaSeccion("AsistenteEntrarDatos", "LTextoGrupos",
                                      "Complete la ficha de todos los grupos, incluyendo las preferencias.", t);
      break;
    case 4: TextoIdiomaSeccion("AsistenteEntrarDatos", "LTextoAulas",
                                      "Complete la ficha de todas las aulas, incluyendo las preferencias.", t);
      break;
    case 5: TextoIdiomaSeccion("AsistenteEntrarDatos", "LTextoDepart",
                                      "Escriba asignaturas de los departamentos. Consulte la ayuda para elegir entre las distintas vías posibles", t);
      break;
    case 6: TextoIdiomaSeccion("AsistenteEntrarDatos", "LTextoAsig",
                                      "Escriba una línea para cada asignatura de cada grupo.", t);
      break;
    case 7: TextoIdiomaSeccion("AsistenteEntrarDatos", "LTextoConex",
                                      "Revise las conexiones.", t);
      break;
    case 8: TextoIdiomaSeccion("AsistenteEntrarDatos", "LTextoProfes2",
                                      "Revise las horas de todos los profesores, comprobando las sumas.", t);
      break;
    case 9: TextoIdiomaSeccion("AsistenteEntrarDatos", "LTextoGrupos2",
                                      "Revise las horas de todos los grupos, comprobando las sumas.", t);
      break;
    // Step 10, and whatever falls outside 1 to 9, ends here, so t is filled on every path.
    default: TextoIdiomaSeccion("AsistenteEntrarDatos", "LTextoAulas2",
                                      "Revise las horas de todas las aulas, comprobando las sumas.", t);
      break;
  }
  return t;  // as the language file's texts are shown, "\n" pairs as line breaks
}

// The tab sheets of the data frame that the guide hides and shows again.
QWidget* TMarcoDatos::* const kPestanas[11] = {
    &TMarcoDatos::TabNomAsg, &TMarcoDatos::TabProfes, &TMarcoDatos::TabGrupos, &TMarcoDatos::TabAulas,
    &TMarcoDatos::TabDepart, &TMarcoDatos::TabPGA,    &TMarcoDatos::TabAsig,   &TMarcoDatos::TabAsigProf,
    &TMarcoDatos::TabConex,  &TMarcoDatos::TabResPref, &TMarcoDatos::TabComent};

// Null when there is no data frame or when it is of another class, so callers test the result
// before using it.
TMarcoDatos* Marco() { return qobject_cast<TMarcoDatos*>(MarcoDatos); }

// Tab visibility changes with the table events silent.
class CargandoTablas {
 public:
  // The earlier value is saved and put back by the destructor instead of a plain 0, so a guard
  // created while the events were already silent doesn't switch them on when it ends.
  CargandoTablas() : antes_(DataMod ? DataMod->CargandoTablas : 0) {
    if (DataMod) DataMod->CargandoTablas = 1;
  }
  ~CargandoTablas() {
    if (DataMod) DataMod->CargandoTablas = antes_;
  }

 private:
  int antes_;
};

// A null tab is skipped, and a page that isn't in the PageControl gives index -1, which
// setTabVisible ignores.
void FijarVisible(TMarcoDatos* m, QWidget* pestana, bool visible) {
  if (pestana) m->PageControl->setTabVisible(m->PageControl->indexOf(pestana), visible);
}

// The whole screen, including the space of task bars. The fixed size stands in when no screen is
// reported, so the position sums always have something to work with.
QRect Pantalla() {
  const QScreen* pantalla = QGuiApplication::primaryScreen();
  return pantalla ? pantalla->geometry() : QRect(0, 0, 1024, 768);
}

}  // namespace

TFormAsistenteEntrarDatos::TFormAsistenteEntrarDatos(TMainForm* owner)
    : QWidget(owner, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus),
      principal_(owner) {
  setObjectName(QStringLiteral("FormAsistenteEntrarDatos"));
  // The main window stays the active one while the guide is shown and clicked: the user
  // keeps typing in the data frame, whose tab and edits are not left for the guide.
  setAttribute(Qt::WA_ShowWithoutActivating);
  MarcarFormulario(this);
  setWindowTitle(DeCp1252("Asistente entrar datos"));
  plataforma::FijarContextoAyuda(this, 1003);
  auto* capa = new QVBoxLayout(this);
  capa->setContentsMargins(0, 0, 0, 0);
  Draw3D1 = Nombrado(new QWidget(this), "Draw3D1");
  Draw3D1->setAttribute(Qt::WA_StyledBackground);
  Draw3D1->setStyleSheet(QStringLiteral(
      "#Draw3D1 { background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #1c3f94, stop:1 #8fb3e8); }"
      "#Draw3D1 QLabel { color: white; }"));
  capa->addWidget(Draw3D1);

  auto* rejilla = new QGridLayout(Draw3D1);
  rejilla->setContentsMargins(6, 3, 6, 3);
  rejilla->setHorizontalSpacing(4);
  rejilla->setVerticalSpacing(1);
  LTitulo = Componente<QLabel>(Draw3D1, "LTitulo", "Asistente para entrada de datos");
  QFont negrita = LTitulo->font();
  negrita.setBold(true);
  LTitulo->setFont(negrita);
  LTexto = Nombrado(new QLabel(Draw3D1), "LTexto");
  LTexto->setWordWrap(true);
  LTexto->setProperty(kPropiedadTextoDatos, true);  // the step's text, set from the language file
  rejilla->addWidget(LTitulo, 0, 0);
  rejilla->addWidget(LTexto, 1, 0, 2, 1);
  rejilla->setColumnStretch(0, 1);
  BAnterior = Componente<QPushButton>(Draw3D1, "BAnterior", "&Anterior");
  BSiguiente = Componente<QPushButton>(Draw3D1, "BSiguiente", "&Siguiente");
  BCerrar = Componente<QPushButton>(Draw3D1, "BCerrar", "&Cerrar");
  BAyuda = Componente<QPushButton>(Draw3D1, "BAyuda", "A&yuda");
  plataforma::FijarContextoAyuda(BAyuda, 10003);
  for (QPushButton* b : {BAnterior, BSiguiente, BCerrar, BAyuda}) {
    b->setFlat(true);
    b->setStyleSheet(QStringLiteral("QPushButton { color: white; border: 1px solid white; border-radius: 9px;"
                                    " padding: 1px 8px; } QPushButton:pressed { background: #1c3f94; }"));
    b->setFocusPolicy(Qt::NoFocus);  // the user keeps typing in the data frame
  }
  rejilla->addWidget(BAnterior, 1, 1);
  rejilla->addWidget(BSiguiente, 1, 2);
  rejilla->addWidget(BCerrar, 2, 1);
  rejilla->addWidget(BAyuda, 2, 2);
  connect(BAnterior, &QPushButton::clicked, this, &TFormAsistenteEntrarDatos::BAnteriorClick);
  connect(BSiguiente, &QPushButton::clicked, this, &TFormAsistenteEntrarDatos::BSiguienteClick);
  connect(BCerrar, &QPushButton::clicked, this, &TFormAsistenteEntrarDatos::BCerrarClick);
  connect(BAyuda, &QPushButton::clicked, this, &TFormAsistenteEntrarDatos::BAyudaClick);
  // Presses on the background and the labels go to eventFilter, which turns them into a drag. The
  // buttons are left out so that their clicks work as usual.
  for (QWidget* w : {Draw3D1, static_cast<QWidget*>(LTexto), static_cast<QWidget*>(LTitulo)}) w->installEventFilter(this);

  // LTexto is still empty here, so the title and the buttons decide the height, with 58 as the
  // least. The size then stays the same for all the steps.
  setFixedSize(507, std::max(58, sizeHint().height()));

  Paso = 1;
  const QRect pantalla = Pantalla();
  // The right edge ends 10 pixels from the screen's edge and the top lies 150 above the bottom. On
  // a 1024 by 768 screen the window, 507 wide, goes to (507, 618).
  move(pantalla.width() - width() - 10, pantalla.height() - 150);
  OcultarPestanasDatos();
  MostrarPasoAsistente();
}

// Safe to repeat: MostrarPasoAsistente calls it for each step, and hiding what is already hidden
// changes nothing. Without a data frame or main window it leaves everything as it was.
void TFormAsistenteEntrarDatos::OcultarPestanasDatos() {
  TMarcoDatos* m = Marco();
  if (!m || !principal_) return;
  {
    // The page in view stays until the step's tab takes its place, so that leaving it reads
    // its rows back as leaving any tab does.
    CargandoTablas cargando;
    for (QWidget* TMarcoDatos::*p : kPestanas)
      if (m->*p != m->PageControl->currentWidget()) FijarVisible(m, m->*p, false);
  }
  principal_->LayoutClick(principal_->Boton("SBLayout2"));
  principal_->SpeedBarInicio->hide();
  // menuWidget gives null when the window has no menu, whereas menuBar would create an empty one.
  if (QWidget* menus = principal_->menuWidget()) menus->hide();
}

// Undoes OcultarPestanasDatos. It must run when the guide closes, or the main window stays without
// menu and tool bar and with a single data tab.
void TFormAsistenteEntrarDatos::MostrarPestanasDatos() {
  TMarcoDatos* m = Marco();
  if (!m || !principal_) return;
  {
    CargandoTablas cargando;
    // Everything is shown first and the two optional tabs are set afterwards. In the other order
    // this loop would bring back a tab that the parameters switch off.
    for (QWidget* TMarcoDatos::*p : kPestanas) FijarVisible(m, m->*p, true);
    // The cross table and the teacher–subject tab stay as the general parameters want them.
    FijarVisible(m, m->TabPGA, UsarPrGrAs != 0);
    FijarVisible(m, m->TabAsigProf, UsarProfIndet != 0);
  }
  principal_->LayoutClick(principal_->Boton("SBLayout1"));
  principal_->SpeedBarInicio->show();
  if (QWidget* menus = principal_->menuWidget()) menus->show();
  // The data menu is put in place of the start menu regardless of which one was in view before the
  // guide opened.
  principal_->MenuInicio->hide();
  principal_->MenuDatos->show();
}

// The order matters: the new tab is revealed, then selected, and only then is the old one hidden.
// Hiding the current tab first would make the tab widget choose another page by itself. Going from
// step 1 to 2, TabNomAsg stays visible while TabProfes is revealed and selected, and is hidden by
// the last loop.
void TFormAsistenteEntrarDatos::MostrarPasoAsistente() {
  OcultarPestanasDatos();
  // The clamp keeps the index within 0 to 9 even if Paso, which is public, was set to something
  // else.
  const TPasoAsistente& paso = kPasos[std::clamp(Paso, 1, 10) - 1];
  LTexto->setText(DeCp1252(TextoPaso(std::clamp(Paso, 1, 10))));
  plataforma::FijarContextoAyuda(this, paso.ayuda);
  TMarcoDatos* m = Marco();
  if (!m) return;
  QWidget* pestana = m->*paso.pestana;
  {
    // This guard ends before CambiarPestana, so the change of page runs with the event setting
    // that was in force earlier and isn't silenced by the guide.
    CargandoTablas cargando;
    FijarVisible(m, pestana, true);
  }
  // Skipped when the step's tab is already in view, as when the guide opens on a frame that shows
  // TabNomAsg.
  if (m->PageControl->currentWidget() != pestana) m->CambiarPestana(pestana);
  // Lasts to the end of the method, covering the loop that hides the remaining tabs.
  CargandoTablas cargando;
  for (QWidget* TMarcoDatos::*p : kPestanas)
    if (m->*p != pestana) FijarVisible(m, m->*p, false);
}

void TFormAsistenteEntrarDatos::BSiguienteClick() {
  // At the last step the button does nothing. With the matching test in BAnteriorClick this keeps
  // Paso between 1 and 10.
  if (Paso >= 10) return;
  ++Paso;
  MostrarPasoAsistente();
}

void TFormAsistenteEntrarDatos::BAnteriorClick() {
  if (Paso <= 1) return;
  --Paso;
  MostrarPasoAsistente();
}

void TFormAsistenteEntrarDatos::BCerrarClick() {
  if (principal_) principal_->ActualizarTitulo();
  MostrarPestanasDatos();
  // The window is hidden, not deleted; it still belongs to the main window, which destroys it
  // along with itself.
  hide();
}

// A help button: the page on the guide.
void TFormAsistenteEntrarDatos::BAyudaClick() {
  // Uses the button's own context, 10003, because the window's context changes with every step.
  plataforma::AbrirAyuda(ArchivoAyuda(), plataforma::ContextoAyuda(BAyuda));
}

// The point is relative to the widget pressed, which is enough because only the distance to the
// release point is used.
void TFormAsistenteEntrarDatos::Draw3D1MouseDown(int x, int y) {
  xPulsado_ = x;
  yPulsado_ = y;
}

// Qt sends the release to the widget that got the press, and the window hasn't moved meanwhile, so
// both points share an origin and their difference is the drag. Pressed at (20, 10) and released
// at (-80, -40), a window at (507, 618) moves to (407, 568).
void TFormAsistenteEntrarDatos::Draw3D1MouseUp(int x, int y) {
  int top = this->y() + (y - yPulsado_);
  int left = this->x() + (x - xPulsado_);
  const QRect pantalla = Pantalla();
  // The limits keep the whole window on the screen. With no title bar, a part pushed outside could
  // be hard to get hold of again.
  if (top < 0) top = 0;
  if (left < 0) left = 0;
  if (left + width() > pantalla.width()) left = pantalla.width() - width();
  if (top + height() > pantalla.height()) top = pantalla.height() - height();
  move(left, top);
}

bool TFormAsistenteEntrarDatos::eventFilter(QObject* objeto, QEvent* evento) {
  if (evento->type() == QEvent::MouseButtonPress || evento->type() == QEvent::MouseButtonRelease) {
    const QPoint p = static_cast<QMouseEvent*>(evento)->position().toPoint();
    if (evento->type() == QEvent::MouseButtonPress) Draw3D1MouseDown(p.x(), p.y());
    else Draw3D1MouseUp(p.x(), p.y());
    // The event is consumed here so that a press isn't also handled by the label or passed on to
    // its parent.
    return true;
  }
  return QWidget::eventFilter(objeto, evento);
}

// ---------------------------------------------------------------------------------------
// The commands of the main window

void TMainForm::MostrarAsistenteEntrarDatos() {
  // The constructor already shrinks the main window to step 1, so the data frame has to exist
  // before this line for its tabs to be hidden.
  FormAsistenteEntrarDatos = new TFormAsistenteEntrarDatos(this);
  TraducirFormulario(FormAsistenteEntrarDatos);
  FormAsistenteEntrarDatos->show();
}

void TMainForm::MAsistenteEntrarDatos1Click() {
  // Starts from new data, unlike the second command, which keeps the data already open.
  FileNew();
  MostrarAsistenteEntrarDatos();
}

void TMainForm::MAsistenteEntrarDatos2Click() {
  // A new data set is started only when there is no frame to guide through. If there is still none
  // afterwards, the guide opens with its text but leaves the tabs alone.
  if (!MarcoDatos) FileNew();
  MostrarAsistenteEntrarDatos();
}
