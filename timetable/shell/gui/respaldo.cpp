/*
 * Lets the user edit the autosave's base name and interval in a modal dialog, and writes them to
 * the globals NombreRespaldo and MinutosRespaldo. The main window's command fills the fields from
 * those globals before running the dialog and reads them back only after acceptance. The dialog
 * itself only judges the name and never touches the globals, so cancelling leaves both settings as
 * they were.
 */
#include "timetable/shell/gui/respaldo.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cstdio>

#include "platform/dialogos.h"
#include "platform/gui/ayuda.h"
#include "platform/texto.h"
#include "timetable/model/idioma.h"
#include "timetable/data/configuracion.h"
#include "timetable/shell/gui/mainform.h"

using plataforma::ACp1252;
using plataforma::DeCp1252;

// Non-null only while MCopiaSeguridadClick is running the dialog.
TFormRespaldo* FormRespaldo = nullptr;

TFormRespaldo::TFormRespaldo(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("FormRespaldo"));
  plataforma::FijarContextoAyuda(this, 1075);
  setWindowTitle(DeCp1252("Copia de seguridad"));
  // Only the help icon in the border: no close box.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowContextHelpButtonHint);
  EdArchivo = new QLineEdit(this);
  EdArchivo->setObjectName(QStringLiteral("EdArchivo"));
  SpinIntervalo = new QSpinBox(this);
  SpinIntervalo->setObjectName(QStringLiteral("SpinIntervalo"));
  // The range also limits setValue: a stored interval of 0 is shown as 1 and one of 500 as 100,
  // and OK then stores the shown value.
  SpinIntervalo->setRange(1, 100);
  SpinIntervalo->setSingleStep(1);
  SpinIntervalo->setValue(10);
  // Three characters are enough for the maximum, 100; the limit goes on the spin box's inner
  // editor because QSpinBox has no such setting.
  SpinIntervalo->findChild<QLineEdit*>()->setMaxLength(3);
  LNomberArchivo = new QLabel(DeCp1252("Nombre del archivo:"), this);
  LNomberArchivo->setObjectName(QStringLiteral("LNomberArchivo"));
  LNomberArchivo->setBuddy(EdArchivo);
  LIntervalo = new QLabel(DeCp1252("Intervalo (minutos):"), this);
  LIntervalo->setObjectName(QStringLiteral("LIntervalo"));
  LIntervalo->setBuddy(SpinIntervalo);
  BOK = new QPushButton(DeCp1252("OK"), this);
  BOK->setObjectName(QStringLiteral("BOK"));
  BOK->setDefault(true);
  BCancelar = new QPushButton(DeCp1252("Cancelar"), this);
  BCancelar->setObjectName(QStringLiteral("BCancelar"));

  auto* campos = new QFormLayout;
  campos->addRow(LNomberArchivo, EdArchivo);
  campos->addRow(LIntervalo, SpinIntervalo);
  auto* botones = new QHBoxLayout;
  botones->addStretch(1);
  botones->addWidget(BOK);
  botones->addWidget(BCancelar);
  auto* columna = new QVBoxLayout(this);
  columna->addLayout(campos);
  columna->addLayout(botones);
  // OK passes through BOKClick instead of accept, so that a refused name can keep the dialog open.
  connect(BOK, &QPushButton::clicked, this, &TFormRespaldo::BOKClick);
  connect(BCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

// The name is cleaned as the configuration reader cleans it, so the autosave never leaves
// its folder; a name of which nothing would be left is refused and the dialog stays open.
// An empty name is accepted and becomes the default RESPALDO, so the autosave never writes a
// nameless ".DAT".
void TFormRespaldo::BOKClick() {
  const std::string nombre = ACp1252(EdArchivo->text());
  // The raw text is tested first, because only a name that was typed and then cleaned away to
  // nothing is refused.
  if (!nombre.empty() && NombreRespaldoLimpio(nombre).empty()) {
    char texto[kLongitudMensaje];
    TextoIdioma("SNombreRespaldoNoValido",
                "Nombre de archivo no válido para la copia de seguridad. Escriba solo el nombre, "
                "sin carpeta (por ejemplo RESPALDO).",
                texto);
    plataforma::MostrarMensaje(texto, TituloAtencion, plataforma::Icono::Aviso);
    EdArchivo->setFocus();
    return;
  }
  accept();
}

void TMainForm::MCopiaSeguridadClick() {
  FormRespaldo = new TFormRespaldo(this);
  TraducirFormulario(FormRespaldo);
  FormRespaldo->SpinIntervalo->setValue(static_cast<int>(MinutosRespaldo));
  FormRespaldo->EdArchivo->setText(DeCp1252(NombreRespaldo));
  // exec blocks until the dialog closes, and its fields can still be read afterwards because the
  // object is deleted only at the end.
  if (FormRespaldo->exec() == QDialog::Accepted) {
    MinutosRespaldo = FormRespaldo->SpinIntervalo->value();
    // The configuration file keeps 255 characters.
    std::snprintf(NombreRespaldo, sizeof NombreRespaldo, "%s", ACp1252(FormRespaldo->EdArchivo->text()).c_str());
    // BOKClick checked a cleaned copy but left the field as typed, so the stored name has to be
    // cleaned here, after any cut to the buffer's size.
    LimpiarNombreRespaldo(NombreRespaldo, sizeof NombreRespaldo);
  }
  // Without this, each use would leave another hidden dialog owned by the main window until that
  // window is destroyed.
  delete FormRespaldo;
  FormRespaldo = nullptr;
}
