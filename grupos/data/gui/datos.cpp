/*
 * Lets the user choose the data folder the program works on, by picking an existing one from a
 * list or by importing a new set. The choice is kept in ControlaForm, not in the dialogs, and the
 * window title is rebuilt from there. TDatosForm runs TSelecDatosForm as a nested modal dialog,
 * reads the row chosen in it and hands the name to SeleccionarCarpetaDatos; importing goes
 * straight to ImportarDatos. Exceptions from either call are caught here and shown as a warning.
 */
#include "grupos/data/gui/datos.h"

#include <QEvent>
#include <QGridLayout>
#include <QShowEvent>
#include <QVBoxLayout>

#include "grupos/data/carpetas.h"
#include "grupos/data/gui/controla.h"
#include "grupos/data/importar.h"
#include "platform/gui/ayuda.h"
#include "platform/gui/componentes.h"
#include "platform/texto.h"

using plataforma::Componente;
using plataforma::DeCp1252;

TSelecDatosForm* SelecDatosForm = nullptr;

namespace {

QPlainTextEdit* Aviso(QWidget* padre, const char* texto) {
  auto* memo = plataforma::Nombrado(new QPlainTextEdit(padre), "Memo1");
  memo->setReadOnly(true);
  memo->setStyleSheet(QStringLiteral("background: #FFFF80;"));
  memo->setPlainText(DeCp1252(texto));
  return memo;
}

}  // namespace

TDatosForm::TDatosForm(QWidget* dueno) : QDialog(dueno) {
  setObjectName(QStringLiteral("DatosForm"));
  plataforma::FijarContextoAyuda(this, 2001);
  setWindowTitle(DeCp1252("Datos"));
  setMinimumSize(315, 183);
  BSelec = Componente<QPushButton>(this, "BSelec", "&Seleccionar datos");
  BImportar = Componente<QPushButton>(this, "BImportar", "&Importar datos");
  BSalir = Componente<QPushButton>(this, "BSalir", "&Cancelar");
  // 95 × 50 pixels, wider when the caption needs it.
  for (QPushButton* b : {BSelec, BImportar, BSalir}) b->setMinimumSize(95, 50);
  Memo1 = Aviso(this,
                "Debe seleccionar una carpeta de datos pulsando \n\"Seleccionar datos\".\n"
                "Si quiere trabajar con un conjunto de datos nuevo, pulse \n\"Importar datos\".\n"
                "Cuando haya usado una de las dos opciones, en la barra del \n"
                "título aparecerá el nombre de la carpeta actual.");
  TextoEntero(Memo1, false);
  // Has to follow TextoEntero, which sets the minimum height that holds the whole text; capping
  // the maximum at the same value keeps the box from growing with the grid.
  Memo1->setMaximumHeight(Memo1->minimumHeight());
  auto* rejilla = new QGridLayout(this);
  rejilla->setSizeConstraint(QLayout::SetFixedSize);
  rejilla->addWidget(Memo1, 0, 0, 1, 3);
  rejilla->addWidget(BSelec, 1, 0);
  rejilla->addWidget(BImportar, 1, 1);
  rejilla->addWidget(BSalir, 1, 2);
  // accept() runs once the handler returns, so the dialog closes as accepted even when the folder
  // list was cancelled or a warning was shown. The result of the dialog does not tell whether a
  // folder was chosen.
  connect(BSelec, &QPushButton::clicked, this, [this] {
    BSelecClick();
    accept();
  });
  connect(BImportar, &QPushButton::clicked, this, [this] {
    BImportarClick();
    accept();
  });
  connect(BSalir, &QPushButton::clicked, this, &QDialog::reject);
}

bool TDatosForm::event(QEvent* evento) {
  // Runs at each activation, so the dialog goes back to (50, 100) and its title is read again from
  // ControlaForm whenever it becomes the active window.
  if (evento->type() == QEvent::WindowActivate) FormActivate();
  return QDialog::event(evento);
}

void TDatosForm::MostrarTitulo() {
  setWindowTitle(DeCp1252("Datos [" + ControlaForm->RutaDatos + "] " + ControlaForm->TNCActual));
}

void TDatosForm::FormActivate() {
  move(50, 100);
  MostrarTitulo();
}

void TDatosForm::BSelecClick() {
  SelecDatosForm = new TSelecDatosForm(this);
  // OK can be pressed with no row selected, hence the test of currentItem. The name is copied out
  // before the list, which owns the item, is deleted.
  if (SelecDatosForm->exec() == QDialog::Accepted && SelecDatosForm->ListBox1->currentItem()) {
    const std::string nombre = plataforma::ACp1252(SelecDatosForm->ListBox1->currentItem()->text());
    try {
      if (SeleccionarCarpetaDatos(*ControlaForm, nombre)) MostrarTitulo();
    } catch (const std::exception& e) {
      // After a failure no folder is left named as the current one.
      ControlaForm->CarpetaActual.clear();
      AvisoAtencion(e.what());
    }
  }
  delete SelecDatosForm;
  SelecDatosForm = nullptr;
}

void TDatosForm::BImportarClick() {
  try {
    // False ends quietly: the title stays as it was and no closing message appears.
    if (!ImportarDatos(*ControlaForm)) return;
  } catch (const std::exception& e) {
    // What was filled up to the error stays in the new folder.
    ControlaForm->RutaDatos = RutaDatosDe(ControlaForm->CarpetaActual);
    AvisoAtencion(e.what());
    return;
  }
  setWindowTitle(DeCp1252("Datos [" + ControlaForm->RutaDatos + "] " + ControlaForm->CursoActual));
  AvisoAtencion("Proceso terminado");
}

// Over the data dialog, where the step bar covers nothing of it.
void TSelecDatosForm::showEvent(QShowEvent* evento) {
  // A spontaneous show comes from the window system, for example on restoring a minimised window;
  // the dialog then stays where the user had it.
  if (!evento->spontaneous()) ColocarFueraDeLaBarra(this, QPoint(50, 100));
  QDialog::showEvent(evento);
}

TSelecDatosForm::TSelecDatosForm(QWidget* dueno) : QDialog(dueno) {
  setObjectName(QStringLiteral("SelecDatosForm"));
  plataforma::FijarContextoAyuda(this, 2002);
  setWindowTitle(DeCp1252("Seleccionar datos"));
  resize(402, 263);
  ListBox1 = plataforma::Nombrado(new QListWidget(this), "ListBox1");
  ListBox1->setStyleSheet(QStringLiteral("background: #FFFF80;"));
  for (const std::string& nombre : ListarCarpetasDatos(ControlaForm->CarpetaPrograma))
    ListBox1->addItem(DeCp1252(nombre));
  BOK = Componente<QPushButton>(this, "BOK", "OK");
  BitBtn1 = Componente<QPushButton>(this, "BitBtn1", "Cancelar");
  Memo1 = Aviso(this,
                "Seleccione la carpeta correspondiente al curso académico con el que quiere\n"
                "trabajar y pulse \"Ok\".\n"
                "Si no aparece ninguna, debe salir de esta pantalla e importar datos.");
  TextoEntero(Memo1, false);
  auto* columna = new QVBoxLayout(this);
  columna->addWidget(Memo1);
  columna->addWidget(ListBox1, 1);
  auto* fila = new QHBoxLayout;
  fila->addWidget(BOK);
  fila->addWidget(BitBtn1);
  columna->addLayout(fila);
  connect(BOK, &QPushButton::clicked, this, [this] { BOKClick(); });
  connect(ListBox1, &QListWidget::itemDoubleClicked, this, [this] { BOKClick(); });
  connect(BitBtn1, &QPushButton::clicked, this, &QDialog::reject);
}
