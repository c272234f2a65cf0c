/*
 * Tells the user which folder an export goes to and, on confirmation, runs it for the controller's
 * current folder. The constructor builds the text and the buttons; the export button calls
 * BOKClick and then accepts the dialog, while cancel only rejects it. BOKClick reports trouble as
 * a warning, either the error that stopped the export or the names that could not be copied.
 */
#include "grupos/data/gui/exportar_form.h"

#include <QHBoxLayout>
#include <QShowEvent>
#include <QVBoxLayout>

#include "grupos/data/estado.h"
#include "grupos/data/exportar.h"
#include "grupos/data/gui/controla.h"
#include "platform/estado.h"
#include "platform/gui/ayuda.h"
#include "platform/gui/componentes.h"
#include "platform/rutas.h"
#include "platform/texto.h"
#include "shared/tablas_intercambio.h"

using plataforma::DeCp1252;

TExportarForm::TExportarForm(QWidget* dueno) : QDialog(dueno) {
  setObjectName(QStringLiteral("ExportarForm"));
  plataforma::FijarContextoAyuda(this, 2000);
  setWindowTitle(DeCp1252("Exportar"));
  Memo1 = plataforma::Nombrado(new QPlainTextEdit(this), "Memo1");
  Memo1->setReadOnly(true);
  Memo1->setPlainText(DeCp1252(
      "Cuando pulse OK, se efectuará una exportación a la carpeta '" +
      plataforma::RutaMostrada(plataforma::RutaPrograma(plataforma::RutaLocal(CarpetaIntercambio))) + "'.\n"
      "Los datos allí alojados, podrán ser utilizados desde: \n"
      "1) Temporix Generador de Horarios para crear la estructura \n"
      "básica del horario.\n"
      "2) Gestión de Centros para asignar automáticamente los alumnos \n"
      "a los grupos."));
  BOK = plataforma::Componente<QPushButton>(this, "BOK", "&Exportar");
  BCancelar = plataforma::Componente<QPushButton>(this, "BCancelar", "&Cancelar");
  auto* columna = new QVBoxLayout(this);
  columna->addWidget(Memo1);
  auto* fila = new QHBoxLayout;
  fila->addWidget(BOK);
  fila->addWidget(BCancelar);
  columna->addLayout(fila);
  setFixedSize(440, 200);
  // BOKClick catches standard exceptions itself, so the dialog closes as accepted after a failed
  // export too.
  connect(BOK, &QPushButton::clicked, this, [this] {
    BOKClick();
    accept();
  });
  connect(BCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

// Where the data dialog opens, clear of the step bar.
void TExportarForm::showEvent(QShowEvent* evento) {
  // A spontaneous show comes from the window system, for example on restoring a minimised window,
  // and must not undo a move made by the user.
  if (!evento->spontaneous()) ColocarFueraDeLaBarra(this, QPoint(50, 100));
  QDialog::showEvent(evento);
}

void TExportarForm::BOKClick() {
  std::string fallidos;
  try {
    // Lives only inside the try block, so it is already destroyed when either warning appears,
    // even if the export throws.
    plataforma::Ocupado ocupado;
    fallidos = ExportarIntercambio(ControlaForm->CarpetaActual);
  } catch (const std::exception& e) {
    // What was written before the error stays written.
    AvisoAtencion(e.what());
    return;
  }
  if (!fallidos.empty())
    AvisoAtencion("No se han podido copiar en la carpeta " + plataforma::RutaMostrada(plataforma::RutaPrograma(plataforma::RutaLocal(CarpetaIntercambio))) + ": " + fallidos);
}
