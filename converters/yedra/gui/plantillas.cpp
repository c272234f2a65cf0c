/*
 * Lets the user pick one of the export's school-day templates and previews its name, dates and
 * slots. The form loads the XML file itself when it is shown, fills the combo box with the
 * template keys and refreshes the preview whenever the text changes. Closing the dialog in any way
 * stores the current text, trimmed, in PlantillaSeleccionada, which the caller reads after exec.
 */
#include "converters/yedra/gui/plantillas.h"

#include <QVBoxLayout>

#include <vector>

#include "platform/gui/componentes.h"
#include "platform/texto.h"

using plataforma::ACp1252;
using plataforma::Componente;
using plataforma::DeCp1252;
using plataforma::Nombrado;

namespace {

// The dash is what a label shows while no template matches the text.
QLabel* Guion(QWidget* padre, const char* nombre) {
  QLabel* label = Componente<QLabel>(padre, nombre, "-");
  QFont fuente(QStringLiteral("Arial"));
  fuente.setPixelSize(16);
  fuente.setBold(true);
  label->setFont(fuente);
  label->setStyleSheet(QStringLiteral("color: maroon"));
  return label;
}

}  // namespace

TPlantillas::TPlantillas(QWidget* owner, std::string archivoXML)
    : QDialog(owner), archivoXML_(std::move(archivoXML)) {
  setObjectName(QStringLiteral("Plantillas"));
  setWindowTitle(DeCp1252("Plantillas Horarias"));
  setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  resize(378, 269);
  Draw3D4 = Nombrado(new QFrame(this), "Draw3D4");
  LabelPlantillas = Componente<QLabel>(Draw3D4, "LabelPlantillas",
      "Seleccione la Plantilla Horaria que quiere aplicar a su Horario en Temporix.");
  LabelPlantillas->setWordWrap(true);
  QFont negrita(QStringLiteral("Arial"));
  negrita.setBold(true);
  LabelPlantillas->setFont(negrita);
  LabelPlanFec1 = Guion(Draw3D4, "LabelPlanFec1");
  LabelPlanFec2 = Guion(Draw3D4, "LabelPlanFec2");
  LabelNombre = Guion(Draw3D4, "LabelNombre");
  Label1 = Componente<QLabel>(Draw3D4, "Label1", "HORAS");
  Label2 = Componente<QLabel>(Draw3D4, "Label2",
      "Las Horas de la Plantilla del día seleccionado, se propagarán sobre todos los días de las Semana.");
  Label2->setWordWrap(true);
  Label2->setStyleSheet(QStringLiteral("color: red"));
  BitBtnContinuar = Componente<QPushButton>(Draw3D4, "BitBtnContinuar", "Continuar");
  ComboBoxPlantilla = Nombrado(new QComboBox(Draw3D4), "ComboBoxPlantilla");
  // The key can also be typed, so the text may match no template; the export then finds no slots
  // and says so.
  ComboBoxPlantilla->setEditable(true);
  // Without a completer the typed text stays as it is and is not extended to a listed key.
  ComboBoxPlantilla->setCompleter(nullptr);
  ComboBoxPlantilla->setStyleSheet(QStringLiteral("background: yellow"));
  ListBox1 = Nombrado(new QListWidget(Draw3D4), "ListBox1");

  auto* columna = new QVBoxLayout(Draw3D4);
  for (QWidget* w : std::vector<QWidget*>{LabelPlantillas, ComboBoxPlantilla, LabelNombre, LabelPlanFec1,
                                          LabelPlanFec2, Label1, ListBox1, Label2, BitBtnContinuar})
    columna->addWidget(w);
  auto* exterior = new QVBoxLayout(this);
  exterior->setContentsMargins(0, 0, 0, 0);
  exterior->addWidget(Draw3D4);

  connect(BitBtnContinuar, &QPushButton::clicked, this, [this] {
    BitBtnContinuarClick();
    accept();
  });
  connect(ComboBoxPlantilla, &QComboBox::currentTextChanged, this, [this] { ComboBoxPlantillaChange(); });
}

// The data are loaded on showing and not in the constructor, so the dialog is empty until then.
void TPlantillas::showEvent(QShowEvent* evento) {
  QDialog::showEvent(evento);
  FormActivate();
}

void TPlantillas::FormActivate() {
  documento_.Cargar(archivoXML_);
  std::vector<pugi::xml_node> jornadas = SeleccionarRegistros(documento_, "JORNADAS_ESCOLARES");
  // Clearing and filling the combo box would fire currentTextChanged at several points, each time
  // rebuilding the preview from a half-filled list. The signal is held back and the preview is
  // built once at the end.
  QSignalBlocker bloqueo(ComboBoxPlantilla);
  if (jornadas.size() > 1) {
    ComboBoxPlantilla->clear();
    for (pugi::xml_node j : jornadas)
      ComboBoxPlantilla->addItem(DeCp1252(ValorEn(ValoresRegistro(j), 0)));
  }
  if (ComboBoxPlantilla->count() > 0) ComboBoxPlantilla->setCurrentIndex(0);
  ComboBoxPlantillaChange();
}

void TPlantillas::ComboBoxPlantillaChange() {
  // Values are compared here as read, without trimming.
  std::string elegida = ACp1252(ComboBoxPlantilla->currentText());
  // Reset first, so that a key without a match does not keep the name and dates of the one before.
  for (QLabel* l : {LabelNombre, LabelPlanFec1, LabelPlanFec2}) l->setText(QStringLiteral("-"));
  std::vector<pugi::xml_node> jornadas = SeleccionarRegistros(documento_, "JORNADAS_ESCOLARES");
  if (jornadas.size() > 1) {
    // The loop does not stop at a match: if two templates had the same key, the labels would show
    // the later one.
    for (pugi::xml_node j : jornadas) {
      std::vector<std::string> v = ValoresRegistro(j);
      if (ValorEn(v, 0) != elegida) continue;
      LabelNombre->setText(DeCp1252(ValorEn(v, 1)));
      LabelPlanFec1->setText(DeCp1252(ValorEn(v, 2)));
      LabelPlanFec2->setText(DeCp1252(ValorEn(v, 3)));
    }
  }
  std::vector<pugi::xml_node> tramos = SeleccionarRegistros(documento_, "TRAMOS_HORARIOS");
  if (!tramos.empty()) {
    ListBox1->clear();
    for (pugi::xml_node t : tramos) {
      std::vector<std::string> v = ValoresRegistro(t);
      // The fifth value of a slot is the key of its template, the same link the export uses to
      // filter slots.
      if (ValorEn(v, 4) == elegida) ListBox1->addItem(DeCp1252(ValorEn(v, 1)));
    }
  }
}

void TPlantillas::BitBtnContinuarClick() {
  // Trimmed because the export compares with trimmed values: a key shown as " K1 " must be
  // returned as "K1" to find its slots.
  PlantillaSeleccionada = RecortarYedra(ACp1252(ComboBoxPlantilla->currentText()));
}

void TPlantillas::FormClose() { BitBtnContinuarClick(); }

// The close box and Escape also end here, so there is no cancelling: the key on display is taken.
// After the button the text is simply stored a second time, with the same outcome.
void TPlantillas::done(int resultado) {
  FormClose();
  QDialog::done(resultado);
}
