/*
 * Runs the editing surface of a layout designer, where each slot of a layout is a label on a
 * panel. Loading turns stored codes, rectangles and fonts into labels; reading back goes the other
 * way through the code and rectangle queries. Adding an element takes two steps: a button reserves
 * a hidden label, and the next press on the free panel shows it there. The font commands act on
 * the label the sizer targets, and whatever changes a label's size must also move the sizer's
 * frame. A label's hidden state, its kind property and its automatic sizing flag have to change
 * together.
 */
#include "timetable/printing/gui/maqueta.h"

#include "timetable/shell/ventanas/traducir.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QFontComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>

#include <cstring>

#include "platform/gui/componentes.h"
#include "timetable/printing/gui/sizercontrol.h"
#include "timetable/data/estados.h"
#include "timetable/solution/gui/dibujo.h"

using plataforma::ACp1252;
using plataforma::Componente;
using plataforma::DeCp1252;
using plataforma::Nombrado;

int Tag(const QWidget* w) {
  // A null widget and one without the property both give 0, the same value as a free slot.
  if (!w) return 0;
  const QVariant v = w->property("Tag");
  return v.isValid() ? v.toInt() : 0;
}

void FijarTag(QWidget* w, int tag) { w->setProperty("Tag", tag); }

TMaqueta::TMaqueta(QWidget* forma, std::vector<TTipoElemento> tipos, int tagLibre, bool borde)
    : QObject(forma), forma_(forma), tipos_(std::move(tipos)), tagLibre_(tagLibre), borde_(borde) {
  ScrollBox1 = Nombrado(new QScrollArea(forma), "ScrollBox1");
  PanelCelda = Nombrado(new QFrame, "PanelCelda");
  PanelCelda->setAutoFillBackground(true);
  PanelCelda->setFrameShape(QFrame::Box);
  FijarTag(PanelCelda, tagLibre);
  // The scroll area takes ownership of the panel, which was created without a parent. As it is not
  // resizable, the panel keeps the size Cargar gives it.
  ScrollBox1->setWidget(PanelCelda);
  ScrollBox1->setWidgetResizable(false);
  PanelCelda->installEventFilter(this);
  SizeControl1 = new TSizeControl(forma);

  fcButtonGroup1 = Nombrado(new QWidget(forma), "fcButtonGroup1");
  auto* rejilla = new QGridLayout(fcButtonGroup1);
  rejilla->setContentsMargins(0, 0, 0, 0);
  rejilla->setSpacing(2);
  Botones = new QButtonGroup(this);
  for (int k = 0; k < static_cast<int>(tipos_.size()); ++k) {
    const TTipoElemento& t = tipos_[k];
    // A kind without a button is skipped but keeps its number, since ids come from k and not from
    // the count of buttons.
    if (!t.boton) continue;
    auto* b = Componente<QPushButton>(fcButtonGroup1, t.boton, t.titulo);
    b->setCheckable(true);
    Botones->addButton(b, k + 1);
    // Counted before the button is added, so skipped kinds leave no hole: with three buttons
    // placed, n is 3 and the next goes to row 1, column 1.
    const int n = rejilla->count();
    rejilla->addWidget(b, n / 2, n % 2);
  }
  connect(Botones, &QButtonGroup::idClicked, this, [this](int tipo) {
    if (AlPulsarBoton) AlPulsarBoton(tipo);
  });

  BFuente = Componente<QPushButton>(forma, "BFuente", "&Fuente");
  FontCombo = Nombrado(new QFontComboBox(forma), "FontCombo");
  FontSizeCombo = Nombrado(new QComboBox(forma), "FontSizeCombo");
  FontSizeCombo->setEditable(true);
  for (int t : {8, 9, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72}) FontSizeCombo->addItem(QString::number(t));
  BBorrar = Componente<QPushButton>(forma, "BBorrar", "&Borrar elemento");
  BDefecto = Componente<QPushButton>(forma, "BDefecto", "&Volver a valores por defecto");
  connect(BFuente, &QPushButton::clicked, this, [this] { BFuenteClick(); });
  connect(FontCombo, &QFontComboBox::currentFontChanged, this, [this] { FontComboChange(); });
  connect(FontSizeCombo, &QComboBox::editTextChanged, this, [this] { FontSizeComboChange(); });
}

TMaqueta::~TMaqueta() {
  // The override cursor belongs to the whole application, so closing the dialog in the middle of a
  // placement would otherwise leave it on the other windows.
  if (cursorArrastre_) QApplication::restoreOverrideCursor();
}

void TMaqueta::Cargar(QSize tamano, const char (&codigos)[kElementosConf][5],
                      const std::int32_t (&rects)[kElementosConf][4], const plataforma::Fuente (&fuentes)[kElementosConf],
                      const plataforma::Fuente& fuenteTextos, const std::function<std::string(int tipo)>& muestra,
                      bool alFrente) {
  PanelCelda->resize(tamano);
  SizeControl1->SetTarget(PanelCelda);
  SizeControl1->SetBounds(0, 0, PanelCelda->width(), PanelCelda->height());
  for (int i = 0; i < kElementosConf; ++i) {
    // Has to come before SituarElemento, which uses the label without checking that it exists.
    VaciarElemento(i, fuenteTextos);
    const int tipo = TipoDeCodigo(codigos[i]);
    SituarElemento(i, tipo, tipo ? muestra(tipo) : std::string(), fuentes[i], rects[i]);
    QLabel* e = Elementos[i];
    SizeControl1->SetTarget(e);  // refused for a free slot: only the frame follows
    SizeControl1->SetBounds(e->x(), e->y(), e->width(), e->height());
    if (alFrente) e->raise();
  }
  SizeControl1->SetTarget(nullptr);
  PanelCelda->update();
}

void TMaqueta::VaciarElemento(int i, const plataforma::Fuente& fuenteTextos) {
  if (!Elementos[i]) {
    Elementos[i] = new QLabel(PanelCelda);
    Elementos[i]->setObjectName(QStringLiteral("Elemento%1").arg(i));
    // Each slot shows a sample of the view being designed, not a text of the language file.
    Elementos[i]->setProperty(kPropiedadTextoDatos, true);
    if (borde_) Elementos[i]->setFrameShape(QFrame::Box);
  }
  QLabel* e = Elementos[i];
  e->setParent(PanelCelda);
  FijarTag(e, 0);
  // The explicit hide marks the slot as free for Colocar, which looks for isHidden().
  e->hide();
  // Set before AplicarFuente, which fits the label to its text only while this flag is on.
  autoTamano_[i] = true;
  Fuentes[i] = fuenteTextos;
  AplicarFuente(i);
}

int TMaqueta::TipoDeCodigo(const char* codigo) const {
  // Five characters cover the whole stored slot, terminator included, so a code that is just the
  // beginning of another does not match it, and a slot without a terminator is not read past its
  // end.
  for (int k = 0; k < static_cast<int>(tipos_.size()); ++k)
    if (std::strncmp(codigo, tipos_[k].codigo, 5) == 0) return k + 1;
  return 0;
}

std::string TMaqueta::CodigoDe(int i) const {
  const int tipo = Tag(Elementos[i]);
  return tipo >= 1 && tipo <= static_cast<int>(tipos_.size()) ? tipos_[tipo - 1].codigo : ".";
}

void TMaqueta::SituarElemento(int i, int tipo, const std::string& texto, const plataforma::Fuente& fuente,
                              const std::int32_t (&rect)[4]) {
  QLabel* e = Elementos[i];
  FijarTag(e, tipo);
  if (tipo != 0) e->setText(DeCp1252(texto));
  Fuentes[i] = fuente;
  AplicarFuente(i);
  // Comes after the text and font, because AplicarFuente may still resize the label. A rect of 10,
  // 20, 60, 35 gives a label at (10, 20), 50 wide and 15 high.
  e->setGeometry(rect[0], rect[1], rect[2] - rect[0], rect[3] - rect[1]);
  if (tipo != 0) {
    autoTamano_[i] = false;
    e->show();
  } else {
    // A free slot keeps the stored position but not the stored size, and its label stays hidden.
    e->adjustSize();
  }
}

void TMaqueta::RectDe(int i, std::int32_t (&rect)[4]) const {
  const QRect g = Elementos[i]->geometry();
  rect[0] = g.x();
  rect[1] = g.y();
  // x plus width, since QRect::right() is one less. This inverts SituarElemento: 10 + 50 gives
  // back 60.
  rect[2] = g.x() + g.width();
  rect[3] = g.y() + g.height();
}

QAbstractButton* TMaqueta::Boton(int tipo) const { return Botones->button(tipo); }

QLayout* TMaqueta::FilaFuentes() const {
  // Each call makes a new layout without a parent, so the caller has to install it in its own
  // layout.
  auto* fila = new QHBoxLayout;
  fila->addWidget(BFuente);
  fila->addWidget(FontCombo, 1);
  fila->addWidget(FontSizeCombo);
  return fila;
}

void TMaqueta::AplicarFuente(int i) {
  QLabel* e = Elementos[i];
  e->setFont(ComoQFont(Fuentes[i]));
  // The text colour of a label comes from its palette, not from its QFont, so it is set
  // separately.
  QPalette p = e->palette();
  p.setColor(QPalette::WindowText, ColorDe(Fuentes[i].color));
  e->setPalette(p);
  if (autoTamano_[i]) e->adjustSize();
}

// ---------------------------------------------------------------------------------------
// Placing

void TMaqueta::Colocar(int tipo, const std::string& muestra) {
  // isHidden() tells whether the label itself was hidden, so labels in use still count as such
  // while the dialog is not yet on screen.
  int libre = -1;
  for (int i = 0; i < kElementosConf && libre < 0; ++i)
    if (Elementos[i] && Elementos[i]->isHidden()) libre = i;
  if (libre < 0) {
    TerminarColocacion();
    return;
  }
  QLabel* e = Elementos[libre];
  FijarTag(e, tipo);
  e->setText(DeCp1252(muestra));
  // A slot that was in use before has the flag off, so the new element takes over the size of the
  // deleted one.
  if (autoTamano_[libre]) e->adjustSize();
  // The label stays hidden until the press, so another element button pressed meanwhile finds the
  // same slot and just replaces its kind and text.
  ElementoPendiente = libre;
  FijarTag(PanelCelda, 0);
  SizeControl1->SetTarget(nullptr);
  // Override cursors stack up, so a second one must not be set while the first is active:
  // TerminarColocacion restores a single one.
  if (!cursorArrastre_) QApplication::setOverrideCursor(Qt::DragMoveCursor);
  cursorArrastre_ = true;
}

void TMaqueta::PanelCeldaMouseDown(QPoint punto) {
  if (ElementoPendiente < 0) return;
  QLabel* e = Elementos[ElementoPendiente];
  e->move(punto);
  e->show();
  e->raise();
  // From here on the size belongs to the user, and font changes no longer fit the label to its
  // text. The index is needed here, so the placement ends only afterwards.
  autoTamano_[ElementoPendiente] = false;
  TerminarColocacion();
  PanelCelda->setFocus();
  PanelCelda->update();
}

void TMaqueta::TerminarColocacion() {
  ElementoPendiente = -1;
  FijarTag(PanelCelda, tagLibre_);
  if (cursorArrastre_) QApplication::restoreOverrideCursor();
  cursorArrastre_ = false;
  // An exclusive group does not let its checked button be unchecked, so exclusivity is lifted
  // while all the buttons are released.
  Botones->setExclusive(false);
  for (QAbstractButton* b : Botones->buttons()) b->setChecked(false);
  Botones->setExclusive(true);
}

bool TMaqueta::eventFilter(QObject* watched, QEvent* event) {
  // Only a press on the mock-up itself: one on an element (passed on to the panel by the
  // label) picks that element instead.
  if (watched == PanelCelda && event->type() == QEvent::MouseButtonPress) {
    // Qt maps a press passed up by a label to the panel's coordinates, the same ones geometry()
    // uses, so the two can be compared directly.
    const QPoint p = static_cast<QMouseEvent*>(event)->position().toPoint();
    for (QLabel* e : Elementos)
      if (e && !e->isHidden() && e->geometry().contains(p)) return false;
    PanelCeldaMouseDown(p);
  }
  // The press is not consumed, so the panel's normal handling of it still follows.
  return false;
}

// ---------------------------------------------------------------------------------------
// Fonts and deleting

int TMaqueta::Seleccionado() const {
  // When the sizer targets the panel itself or nothing, no label matches and the result is -1.
  for (int i = 0; i < kElementosConf; ++i)
    if (Elementos[i] && SizeControl1->Target() == Elementos[i]) return i;
  return -1;
}

void TMaqueta::ActivarFuentes(bool activas) {
  for (QWidget* w : std::initializer_list<QWidget*>{BFuente, FontCombo, FontSizeCombo, BBorrar})
    w->setEnabled(activas);
}

void TMaqueta::MostrarFuente(int i) {
  // Both combos report changes made by code too. Unblocked, they would write the displayed values
  // back into the font of the selected element.
  const QSignalBlocker a(FontCombo), b(FontSizeCombo);
  FontCombo->setCurrentFont(QFont(DeCp1252(Fuentes[i].nombre)));
  FontSizeCombo->setEditText(QString::number(Fuentes[i].tamano));
}

void TMaqueta::ReajustarMarco(int i) { SizeControl1->SetBounds(Elementos[i]->x(), Elementos[i]->y(), Elementos[i]->width(), Elementos[i]->height()); }

void TMaqueta::BFuenteClick() {
  const int i = Seleccionado();
  if (i < 0) return;
  // The dialog works on a copy, so the stored font changes only when the choice is confirmed.
  plataforma::Fuente f = Fuentes[i];
  if (plataforma::Dialogos().ElegirFuente(f)) Fuentes[i] = f;
  AplicarFuente(i);
  ReajustarMarco(i);
  MostrarFuente(i);
}

void TMaqueta::FontComboChange() {
  const int i = Seleccionado();
  // A framed label of kind 0 is a free slot, and its font is left alone.
  if (i < 0 || Tag(Elementos[i]) < 1) return;
  Fuentes[i].nombre = ACp1252(FontCombo->currentFont().family());
  AplicarFuente(i);
  ReajustarMarco(i);
}

void TMaqueta::FontSizeComboChange() {
  const int i = Seleccionado();
  if (i < 0 || Tag(Elementos[i]) < 1) return;
  // Runs on each edit of the text, not on a final confirmation: typing 12 into an empty box
  // applies size 1 first and then 12.
  Fuentes[i].tamano = CadenaAEntero(ACp1252(FontSizeCombo->currentText()).c_str());
  AplicarFuente(i);
  ReajustarMarco(i);
}

void TMaqueta::BBorrarClick(char (&codigos)[kElementosConf][5]) {
  const int i = Seleccionado();
  if (i < 0) return;
  Elementos[i]->hide();
  // The slot ends up as a dot followed by zeros, with nothing left of the old code. Hiding the
  // label and setting kind 0 make the slot available to Colocar again, while its font and
  // rectangle stay.
  std::memset(codigos[i], 0, sizeof codigos[i]);
  codigos[i][0] = '.';
  FijarTag(Elementos[i], 0);
  PanelCelda->update();
}
