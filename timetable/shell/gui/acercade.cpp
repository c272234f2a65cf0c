/*
 * Builds the about box in code and runs it as a modal dialog from the main window's HelpAbout
 * command. The constructor creates the widgets and then calls FormCreate, which fills in the
 * school's name and so needs its label to exist already.
 */
#include "timetable/shell/gui/acercade.h"

#include <QFont>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/gui/ayuda.h"
#include "platform/texto.h"
#include "timetable/data/comandos_datos.h"
#include "timetable/shell/gui/mainform.h"
#include "timetable/shell/ventanas/traducir.h"
#include "timetable/tables/modulo.h"

using plataforma::DeCp1252;

// Set only while HelpAbout has the box open, null otherwise.
TFormAcercade* FormAcercade = nullptr;

TFormAcercade::TFormAcercade(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("FormAcercade"));
  plataforma::FijarContextoAyuda(this, 1077);
  setWindowTitle(DeCp1252("Acerca de Temporix Q11"));
  // The program and its version, as the printed timetables name them.
  LabPrograma = new QLabel(DeCp1252("Temporix Q11. Generador de horarios"), this);
  LabPrograma->setObjectName(QStringLiteral("LabPrograma"));
  LabPrograma->setAlignment(Qt::AlignCenter);
  QFont grande = LabPrograma->font();
  grande.setPointSize(grande.pointSize() + 4);
  grande.setBold(true);
  LabPrograma->setFont(grande);
  OvcLabelNombre = new QLabel(this);
  OvcLabelNombre->setObjectName(QStringLiteral("OvcLabelNombre"));
  MarcarTextoDatos(OvcLabelNombre);  // the school's name
  OvcLabelNombre->setAlignment(Qt::AlignCenter);
  OvcLabelNombre->setMinimumWidth(320);
  BOK = new QPushButton(DeCp1252("OK"), this);
  BOK->setObjectName(QStringLiteral("BOK"));
  BOK->setDefault(true);
  auto* columna = new QVBoxLayout(this);
  columna->addWidget(LabPrograma);
  columna->addWidget(OvcLabelNombre, 1);
  columna->addWidget(BOK, 0, Qt::AlignCenter);
  connect(BOK, &QPushButton::clicked, this, &QDialog::accept);
  FormCreate();
}

void TFormAcercade::FormCreate() { OvcLabelNombre->setText(DeCp1252(NombreCentro(CarpetaInicio))); }

void TMainForm::HelpAbout() {
  FormAcercade = new TFormAcercade(this);
  TraducirFormulario(FormAcercade);
  // exec returns once the box is closed, by OK or otherwise. Closing only hides it, so it is
  // deleted here, and the global is cleared so that it doesn't point to a dead window.
  FormAcercade->exec();
  delete FormAcercade;
  FormAcercade = nullptr;
}
