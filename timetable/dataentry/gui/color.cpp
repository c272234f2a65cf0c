/*
 * Lets the user choose the background colour, text colour and fill style of a table row, with
 * samples that show the choice. EditarColoresFila reads the row, copies its values into the
 * dialog's fields, runs the dialog and writes the fields back only if it was accepted. Those
 * fields are the dialog's state: its handlers change one of them and then repaint the samples.
 * Colours travel as numbers with red in the lowest byte, and styles as an index from 0 to 7 shared
 * by the brush table, the style names and the combo box.
 */
#include "timetable/dataentry/gui/color.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <string>

#include "platform/dialogos.h"
#include "platform/gui/componentes.h"
#include "platform/texto.h"
#include "timetable/dataentry/transferencia/campos.h"
#include "timetable/model/idioma.h"
#include "timetable/model/modelo.h"
#include "timetable/shell/ventanas/traduccion.h"

using plataforma::DeCp1252;

// EditarColoresFila sets this for as long as its dialog exists and then returns it to null.
TFormColor* FormColor = nullptr;

// The lowest byte is red, the next green and the third blue: 255 (0x0000FF) gives pure red and
// 16711680 (0xFF0000) pure blue. The highest byte is ignored.
QColor ColorDeValor(std::uint32_t color) {
  return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

// The position in the table is the style number kept in the rows, so its order must match
// kTextosEstilo. A number outside 0 to 7 gives the solid brush.
Qt::BrushStyle EstiloDePincel(int estilo) {
  static constexpr Qt::BrushStyle kEstilos[kEstilosFondo] = {
      Qt::SolidPattern, Qt::NoBrush,      Qt::HorPattern,   Qt::VerPattern,
      Qt::FDiagPattern, Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
  return estilo >= 0 && estilo < kEstilosFondo ? kEstilos[estilo] : Qt::SolidPattern;
}

// ---------------------------------------------------------------------------------------
// Samples

TMuestraColor::TMuestraColor(QWidget* padre, const char* nombre, const char* nombreEtiqueta)
    : QWidget(padre) {
  setObjectName(QString::fromLatin1(nombre));
  setMinimumSize(60, 36);
  Etiqueta = plataforma::Componente<QLabel>(this, nombreEtiqueta, "Texto");
  Etiqueta->setAlignment(Qt::AlignCenter);
  // Lets the background painted by the sample show behind the text.
  Etiqueta->setAttribute(Qt::WA_TranslucentBackground);
  auto* capa = new QVBoxLayout(this);
  capa->addWidget(Etiqueta);
  PonerTexto(0);
}

void TMuestraColor::PonerFondo(std::uint32_t color, int estilo) {
  fondo_ = color;
  estilo_ = estilo;
  update();
}

void TMuestraColor::PonerTexto(std::uint32_t color) {
  QPalette paleta = Etiqueta->palette();
  paleta.setColor(QPalette::WindowText, ColorDeValor(color));
  Etiqueta->setPalette(paleta);
}

void TMuestraColor::paintEvent(QPaintEvent*) {
  QPainter pintor(this);
  // White goes first because the patterns leave gaps and Qt::NoBrush paints nothing; with style 1
  // the sample is therefore plain white.
  pintor.fillRect(rect(), Qt::white);
  pintor.fillRect(rect(), QBrush(ColorDeValor(fondo_), EstiloDePincel(estilo_)));
}

// ---------------------------------------------------------------------------------------
// The dialog

namespace {

struct TEstiloTexto {
  const char* clave;
  const char* defecto;
};
constexpr TEstiloTexto kTextosEstilo[kEstilosFondo] = {
    {"SSolido", "Sólido"},         {"SLimpio", "Limpio"},
    {"SHorizontal", "Horizontal"}, {"SVertical", "Vertical"},
    {"SDiagonal", "Diagonal"},     {"SDiagonalInv", "Diagonal inversa"},
    {"SCruz", "Cruz"},             {"SCruzDiagonal", "Cruz diagonal"}};

// The 26 colours of the lists, each as a swatch with its six hexadecimal digits.
QListWidget* ListaColores(QWidget* padre, const char* nombre) {
  auto* lista = plataforma::Nombrado(new QListWidget(padre), nombre);
  for (int i = 0; i < kNumColores; ++i) {
    const auto color = static_cast<std::uint32_t>(TablaColores[i]);
    QPixmap muestra(24, 12);
    muestra.fill(ColorDeValor(color));
    // The digits follow the stored number, so blue comes first: pure red reads 0000ff.
    auto* item = new QListWidgetItem(QIcon(muestra), QStringLiteral("%1").arg(color, 6, 16, QLatin1Char('0')));
    // The number itself is kept with the item, so that reading a selection never depends on the
    // text.
    item->setData(Qt::UserRole, color);
    lista->addItem(item);
  }
  return lista;
}

// Clearing the selection first leaves no row current when the colour is not in the list. If a
// colour appears twice, the last of its rows is selected.
void Seleccionar(QListWidget* lista, std::uint32_t color) {
  lista->setCurrentRow(-1);
  for (int i = 0; i < lista->count(); ++i)
    if (lista->item(i)->data(Qt::UserRole).toUInt() == color) lista->setCurrentRow(i);
}

// color is written only when an item is current, so callers can pass the dialog's own field
// directly.
bool ColorSeleccionado(QListWidget* lista, std::uint32_t& color) {
  const QListWidgetItem* item = lista->currentItem();
  if (!item) return false;
  color = item->data(Qt::UserRole).toUInt();
  return true;
}

}  // namespace

TFormColor::TFormColor(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("FormColor"));
  setWindowTitle(DeCp1252("Color de la asignatura en el horario"));
  using plataforma::Componente;

  LFondo = Componente<QLabel>(this, "LFondo", "Fondo");
  fcColorListFondo = ListaColores(this, "fcColorListFondo");
  LLetra = Componente<QLabel>(this, "LLetra", "Letra");
  fcColorListLetra = ListaColores(this, "fcColorListLetra");
  LEstilo = Componente<QLabel>(this, "LEstilo", "Estilo (Sólo al imprimir)");
  ComboBoxEstilo = plataforma::Nombrado(new QComboBox(this), "ComboBoxEstilo");
  ComboBoxEstilo->setEditable(false);  // pick-only: the style stays within 0..7
  Label4 = Componente<QLabel>(this, "Label4", "Muestra");
  Panel1 = plataforma::Nombrado(new QWidget(this), "Panel1");
  // The first sample shows the chosen style, the second the same colours on a solid background.
  ShapeMuestra = new TMuestraColor(Panel1, "ShapeMuestra", "LabelMuestra");
  ShapeMuestraSolido = new TMuestraColor(Panel1, "ShapeMuestraSolido", "LabelMuestraSolido");
  auto* muestras = new QHBoxLayout(Panel1);
  muestras->setContentsMargins(0, 0, 0, 0);
  muestras->setSpacing(0);
  muestras->addWidget(ShapeMuestra);
  muestras->addWidget(ShapeMuestraSolido);
  BOtrosColores = Componente<QPushButton>(this, "BOtrosColores", "Otros Colores");
  BOK = Componente<QPushButton>(this, "BOK", "OK");
  BCancelar = Componente<QPushButton>(this, "BCancelar", "Cancelar");
  BOK->setDefault(true);

  auto* rejilla = new QGridLayout(this);
  rejilla->addWidget(LFondo, 0, 0);
  rejilla->addWidget(LLetra, 0, 1);
  rejilla->addWidget(fcColorListFondo, 1, 0);
  rejilla->addWidget(fcColorListLetra, 1, 1);
  rejilla->addWidget(LEstilo, 2, 0);
  rejilla->addWidget(Label4, 2, 1);
  rejilla->addWidget(ComboBoxEstilo, 3, 0);
  rejilla->addWidget(Panel1, 3, 1);
  rejilla->addWidget(BOtrosColores, 4, 0);
  auto* botones = new QHBoxLayout;
  botones->addStretch(1);
  botones->addWidget(BOK);
  botones->addWidget(BCancelar);
  rejilla->addLayout(botones, 5, 0, 1, 2);

  // A colour is taken only on a double click; moving through the lists changes nothing.
  connect(fcColorListFondo, &QListWidget::itemDoubleClicked, this, &TFormColor::fcColorListFondoDblClick);
  connect(fcColorListLetra, &QListWidget::itemDoubleClicked, this, &TFormColor::fcColorListLetraDblClick);
  connect(ComboBoxEstilo, &QComboBox::currentIndexChanged, this, &TFormColor::ComboBoxEstiloChange);
  connect(BOtrosColores, &QPushButton::clicked, this, &TFormColor::BOtrosColoresClick);
  connect(BOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(BCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

void TFormColor::showEvent(QShowEvent* evento) {
  // The controls are filled from the fields at each showing, so a caller must set the fields
  // before exec.
  QDialog::showEvent(evento);
  FormActivate();
}

void TFormColor::PintarMuestras() {
  ShapeMuestra->PonerFondo(ColorFondo, EstiloFondo);
  ShapeMuestraSolido->PonerFondo(ColorFondo, 0);
  ShapeMuestra->PonerTexto(ColorFuente);
  ShapeMuestraSolido->PonerTexto(ColorFuente);
}

void TFormColor::FormActivate() {
  EstiloFondo = std::clamp(EstiloFondo, 0, kEstilosFondo - 1);
  PintarMuestras();
  Seleccionar(fcColorListFondo, ColorFondo);
  Seleccionar(fcColorListLetra, ColorFuente);
  // Adding the first item to an empty combo box makes it current and emits currentIndexChanged.
  // Without the blocker, ComboBoxEstiloChange would set EstiloFondo to 0 before the index is
  // restored below, and a row with style 5 would open with style 0.
  const QSignalBlocker bloqueo(ComboBoxEstilo);
  ComboBoxEstilo->clear();
  char texto[kLongitudMensaje];
  for (const TEstiloTexto& e : kTextosEstilo) {
    TextoIdioma(e.clave, e.defecto, texto);
    ComboBoxEstilo->addItem(DeCp1252(texto));
  }
  ComboBoxEstilo->setCurrentIndex(EstiloFondo);
  BOK->setFocus();  // a colour list taking the focus would select its first colour
}

void TFormColor::fcColorListFondoDblClick() {
  if (ColorSeleccionado(fcColorListFondo, ColorFondo)) PintarMuestras();
}

void TFormColor::fcColorListLetraDblClick() {
  if (ColorSeleccionado(fcColorListLetra, ColorFuente)) PintarMuestras();
}

void TFormColor::ComboBoxEstiloChange() {
  const int i = ComboBoxEstilo->currentIndex();
  // The index is -1 while no item is selected; the style then keeps its value.
  if (i < 0 || i >= kEstilosFondo) return;
  EstiloFondo = i;
  PintarMuestras();
}

void TFormColor::BOtrosColoresClick() {
  // The colour dialog works on a copy, so cancelling it leaves ColorFondo as it was. Only the
  // background can be chosen this way.
  std::uint32_t color = ColorFondo;
  if (!plataforma::Dialogos().ElegirColor(color)) return;
  ColorFondo = color;
  PintarMuestras();
}

// ---------------------------------------------------------------------------------------
// Rows

TAspectoFila LeerAspecto(plataforma::Tabla& t) {
  // A column that yields no number leaves its flag false, which lets callers tell a missing colour
  // from black, whose number is 0.
  TAspectoFila a;
  long n = 0;
  if (transferencia::LeerNumero(transferencia::Campo(t, "COLORFONDO"), n)) {
    a.hayFondo = true;
    a.fondo = static_cast<std::uint32_t>(n);
  }
  if (transferencia::LeerNumero(transferencia::Campo(t, "COLORFUENT"), n)) {
    a.hayFuente = true;
    a.fuente = static_cast<std::uint32_t>(n);
  }
  a.estilo = static_cast<int>(transferencia::NumeroEntre(transferencia::Campo(t, "ESTILOFOND"), 0, kEstilosFondo - 1));
  return a;
}

void PintarMuestras(TMuestraColor* estilo, TMuestraColor* solido, const TAspectoFila& a) {
  // Without a background colour in the row each sample keeps the one it has, but the style is
  // still applied: style 2 then changes only the pattern, to horizontal lines. A missing text
  // colour likewise leaves the text as it is.
  const std::uint32_t fondo = a.hayFondo ? a.fondo : estilo->Fondo();
  estilo->PonerFondo(fondo, a.estilo);
  solido->PonerFondo(a.hayFondo ? a.fondo : solido->Fondo(), 0);
  if (a.hayFuente) {
    estilo->PonerTexto(a.fuente);
    solido->PonerTexto(a.fuente);
  }
}

// The table must stand on the row to be edited. The result is true when the dialog was accepted;
// after a cancel neither the row nor elegido has been touched.
bool EditarColoresFila(QWidget* owner, plataforma::Tabla& t, const char* clave, const char* titulo,
                       TAspectoFila& elegido) {
  const TAspectoFila fila = LeerAspecto(t);
  FormColor = new TFormColor(owner);
  TraducirVentana(FormColor);
  char texto[kLongitudMensaje];
  TextoIdioma(clave, titulo, texto);
  FormColor->setWindowTitle(DeCp1252(texto));
  // A colour the row lacks leaves the dialog's initial value in place.
  if (fila.hayFondo) FormColor->ColorFondo = fila.fondo;
  if (fila.hayFuente) FormColor->ColorFuente = fila.fuente;
  FormColor->EstiloFondo = fila.estilo;
  const bool aceptado = FormColor->exec() == QDialog::Accepted;
  if (aceptado) {
    // Accepting fixes both colours, even for a row that had none before, so both flags are true.
    elegido = {true, true, FormColor->ColorFondo, FormColor->ColorFuente, FormColor->EstiloFondo};
    t.Edit();
    // Colours are written as decimal text, so pure red is stored as 255 and LeerAspecto reads the
    // same number back.
    transferencia::PonerTexto(t, "COLORFONDO", std::to_string(elegido.fondo));
    transferencia::PonerEntero(t, "ESTILOFOND", elegido.estilo);
    transferencia::PonerTexto(t, "COLORFUENT", std::to_string(elegido.fuente));
    t.Post();
  }
  delete FormColor;
  FormColor = nullptr;
  return aceptado;
}
