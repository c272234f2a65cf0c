/*
 * Asks how many students to move and, for a move into a group, which one. The caller sets Tag,
 * Propuesto and the texts before exec, and reads SENumero and EdGrupo after acceptance. Showing
 * the dialog fixes the range from Propuesto, and BOKClick checks the answer before closing.
 */
#include "grupos/organiser/gui/trasladar_form.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QScreen>

#include "grupos/data/estado.h"
#include "platform/dialogos.h"
#include "platform/gui/componentes.h"

using plataforma::Componente;

TTrasladarForm* TrasladarForm = nullptr;

TTrasladarForm::TTrasladarForm(QWidget* dueno) : QDialog(dueno) {
  setObjectName(QStringLiteral("TrasladarForm"));
  setFixedSize(420, 230);
  LabTipo = Componente<QLabel>(this, "LabTipo", "");
  LabTipo->setWordWrap(true);
  LabTipo->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  LabTipo->setGeometry(10, 8, 400, 60);
  Componente<QLabel>(this, "Label1", "¿Cuantos alumnos de este tipo quiere trasladar?")->setGeometry(10, 75, 400, 20);
  SENumero = plataforma::Nombrado(new QSpinBox(this), "SENumero");
  SENumero->setGeometry(10, 98, 80, 24);
  LabGrupo = Componente<QLabel>(this, "LabGrupo", "¿A qué grupo?");
  LabGrupo->setGeometry(10, 130, 200, 20);
  EdGrupo = plataforma::Nombrado(new QLineEdit(this), "EdGrupo");
  // A group name typed here has at most two characters.
  EdGrupo->setMaxLength(2);
  EdGrupo->setGeometry(10, 152, 50, 24);
  BOK = Componente<QPushButton>(this, "BOK", "&OK");
  BOK->setGeometry(230, 190, 85, 28);
  BCancelar = Componente<QPushButton>(this, "BCancelar", "&Cancelar");
  BCancelar->setGeometry(325, 190, 85, 28);
  connect(BOK, &QPushButton::clicked, this, &TTrasladarForm::BOKClick);
  connect(BCancelar, &QPushButton::clicked, this, &QDialog::reject);
  if (QScreen* pantalla = QGuiApplication::primaryScreen())
    move(pantalla->availableGeometry().center() - QPoint(width() / 2, height() / 2));
}

void TTrasladarForm::showEvent(QShowEvent* evento) {
  QDialog::showEvent(evento);
  FormActivate();
}

void TTrasladarForm::FormActivate() {
  // Kept aside and put back because changing the range may alter the value: with Propuesto 12, a 5
  // stays 5 and a 20 becomes 12.
  const int numero = SENumero->value();
  SENumero->setRange(0, Propuesto);
  SENumero->setValue(numero);
}

void TTrasladarForm::BOKClick() {
  const int n = SENumero->value();
  // The spin box allows 0, so the lower limit is enforced here; the dialog stays open for another
  // try.
  if (n > Propuesto || n < 1) {
    AvisoAtencion("Número de alumnos incorrecto");
    return;
  }
  if (Tag == 1 && EdGrupo->text().isEmpty()) {
    // Agreeing accepts with an empty group, while declining cancels the whole move.
    if (PreguntaAtencion("No se ha especificado grupo")) accept();
    else reject();
    return;
  }
  accept();
}
