/*
 * Shows the teachers' table in a grid where the missing employee key and date can be typed, and
 * reports through DatosCompletos whether all are now filled in. The constructor builds the
 * controls, opens the table and links the grid and the navigator to it. Leaving with the button
 * saves the row being edited and scans the table; closing in another way skips the scan and leaves
 * DatosCompletos at 0. Both ways pass through done, which unlinks the controls and closes the
 * table.
 */
#include "converters/yedra/gui/controlprofesores.h"

#include <QBoxLayout>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>

#include "converters/common/dialecto.h"
#include "platform/dialogos.h"
#include "platform/gui/ayuda.h"
#include "platform/gui/componentes.h"
#include "platform/texto.h"
#include "shared/tablas_intercambio.h"

using plataforma::BotonNavegador;
using plataforma::Componente;
using plataforma::DeCp1252;
using plataforma::Nombrado;

TControlProfesores::TControlProfesores(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("ControlProfesores"));
  plataforma::FijarContextoAyuda(this, 1);
  setWindowTitle(DeCp1252("Control de Profesores"));
  resize(754, 499);
  Draw3D1 = Nombrado(new QFrame(this), "Draw3D1");
  Label1 = Componente<QLabel>(Draw3D1, "Label1", "CONTROL DE DATOS DE LOS PROFESORES");
  Label1->setStyleSheet(QStringLiteral("background: yellow; font-weight: bold"));
  Label2 = Componente<QLabel>(Draw3D1, "Label2",
      "Se ha detectado que existe algún Profesor sin todos los datos necesarios. (Seguramente hayan "
      "sido creados directamente desde Temporix.)      Para poder realizar correctamente la "
      "integración del Horario en YEDRA, deberán asignarlos en esta rejilla. ");
  Label3 = Componente<QLabel>(Draw3D1, "Label3", "INCIDENCIAS EN EL TRASPASO");
  Label3->setStyleSheet(QStringLiteral("color: red; text-decoration: underline"));
  Label4 = Componente<QLabel>(Draw3D1, "Label4",
      "Los Profesores deberán estar creados previamente en YEDRA, con los mismos Datos de X_EMPLEADO y F_TOMAPOS. ");
  Label5 = Componente<QLabel>(Draw3D1, "Label5",
      "YEDRA, dispone de un proceso mediante el cual pueden obtener la información de estos 2 datos mencionados. ");
  Label6 = Componente<QLabel>(Draw3D1, "Label6",
      "Después de haber introducido los datos que faltan, pulsando \"Salir\", se reiniciará el proceso.");
  ProftDBGrid = Nombrado(new plataforma::RejillaDatos(Draw3D1), "ProftDBGrid");
  ProftDBGrid->EnterPasaCelda = true;  // X_EMPLEADO, Enter, F_TOMAPOS, Enter: the next teacher
  ProftDBGrid->CalcTitleAttributes = [](const std::string&, QFont& fuente, QColor&) { fuente.setBold(true); };
  // The date is typed as its digits: the mask puts the slashes.
  ProftDBGrid->CrearEditor = [](const std::string& campo, QWidget* padre) -> QWidget* {
    // The other columns get no special editor from this hook.
    if (campo != "F_TOMAPOS") return nullptr;
    auto* editor = new QLineEdit(padre);
    editor->setInputMask(QStringLiteral("99/99/9999"));
    return editor;
  };

  // First, back 10, prior, next, forward 10, last, edit, post, cancel, refresh.
  wwDBNavigator1 = Nombrado(new plataforma::NavegadorDatos(Draw3D1), "wwDBNavigator1");
  wwDBNavigator1->Mostrar({BotonNavegador::Primero, BotonNavegador::Anterior, BotonNavegador::Siguiente,
                           BotonNavegador::Ultimo, BotonNavegador::Editar, BotonNavegador::Grabar,
                           BotonNavegador::Cancelar, BotonNavegador::Refrescar});
  // The two jump buttons are placed by position, which needs the navigator's layout to be a box
  // layout already holding the buttons shown above.
  auto* fila = static_cast<QBoxLayout*>(wwDBNavigator1->layout());
  auto saltar = [this, fila](const char* nombre, const char* texto, const char* pista, int filas, int posicion) {
    auto* b = new QToolButton(wwDBNavigator1);
    b->setObjectName(QString::fromLatin1(nombre));
    b->setText(QString::fromLatin1(texto));
    b->setToolTip(DeCp1252(pista));
    b->setAutoRaise(true);
    connect(b, &QToolButton::clicked, this, [this, filas] {
      // The buttons exist before the table is opened and after it is closed, so a click moves only
      // in an open table.
      if (wwTableProft.Active()) wwTableProft.MoveBy(filas);
    });
    fila->insertWidget(posicion, b);
  };
  // Position 1 follows the first button. With that one inserted the row reads first, back 10,
  // prior, next, so position 4 puts the forward jump just before last.
  saltar("Atras10", "<<", "Retroceder 10 registros", -10, 1);
  saltar("Adelante10", ">>", "Avanzar 10 registros", 10, 4);
  BitBtn1 = Componente<QPushButton>(Draw3D1, "BitBtn1", "Salir");

  auto* columna = new QVBoxLayout(Draw3D1);
  for (QWidget* w : std::vector<QWidget*>{Label1, Label2, Label3, Label4, Label5, Label6}) {
    if (auto* l = qobject_cast<QLabel*>(w)) l->setWordWrap(true);
    columna->addWidget(w);
  }
  columna->addWidget(ProftDBGrid, 1);
  columna->addWidget(wwDBNavigator1);
  columna->addWidget(BitBtn1, 0, Qt::AlignRight);
  auto* exterior = new QVBoxLayout(this);
  exterior->setContentsMargins(0, 0, 0, 0);
  exterior->addWidget(Draw3D1);

  wwTableProft.DatabaseName = CarpetaIntercambio;
  wwTableProft.TableName = "proft.dbf";
  wwTableProft.AutoRefresh = true;
  // Opened before the lines below, which set properties on its fields by name.
  wwTableProft.Open();
  // An empty date mask leaves the field empty.
  wwTableProft.BeforePost = [](plataforma::Tabla& t) {
    plataforma::Campo& fecha = t.FieldByName("F_TOMAPOS");
    // A mask with no digits typed reads as its two slashes. Stored like that, the date would pass
    // the emptiness tests that decide whether a teacher is complete.
    if (RecortarYedra(fecha.AsString()) == "//") fecha.Clear();
  };
  for (const char* campo : {"ABREV", "NOMBRE"}) wwTableProft.FieldByName(campo).DisplayWidth = campo[0] == 'A' ? 4 : 40;
  // Digits only, or nothing at all, can be entered as the employee key.
  wwTableProft.FieldByName("X_EMPLEADO").EditMask = "[0-9]*";
  ProftDBGrid->EstablecerTabla(&wwTableProft, {"ABREV", "NOMBRE", "X_EMPLEADO", "F_TOMAPOS"});
  // Code and name only identify the teacher here; the two columns to complete stay editable.
  ProftDBGrid->FijarColumnaSoloLectura("ABREV", true);
  ProftDBGrid->FijarColumnaSoloLectura("NOMBRE", true);
  wwDBNavigator1->Vincular(&wwTableProft);
  connect(BitBtn1, &QPushButton::clicked, this, &TControlProfesores::BitBtn1Click);
}

// The grid and the navigator hold the table, a member that goes before the child widgets
// do: they let go of it first.
TControlProfesores::~TControlProfesores() { CerrarTabla(); }

// Runs from done and again from the destructor. The second time there is no active table, so
// GrabarFila returns at once. The controls are unlinked before the row is posted and the table
// closed, so that they do not follow a table that is going away.
void TControlProfesores::CerrarTabla() {
  ProftDBGrid->EstablecerTabla(nullptr);
  wwDBNavigator1->Vincular(nullptr);
  GrabarFila();
  wwTableProft.Close();
}

// Posts a pending edit or insertion; a table that is closed or only being browsed has nothing to
// save. Errors derived from std::exception are caught here, which matters because the destructor
// also comes this way and an exception leaving it would end the program.
void TControlProfesores::GrabarFila() {
  if (!wwTableProft.Active() || wwTableProft.State() == plataforma::EstadoTabla::Navegacion) return;
  try {
    wwTableProft.Post();
  } catch (const std::exception& e) {
    // A row the table refuses is not kept, and the user is told why.
    wwTableProft.Cancel();
    plataforma::MostrarMensaje(e.what(), "TransTempoxYedra", plataforma::Icono::Error);
  }
}

// The table is closed before the dialog ends, so the caller's next look at PROFT finds the saved
// rows.
void TControlProfesores::done(int resultado) {
  CerrarTabla();
  QDialog::done(resultado);
}

// Closes the window whether or not the data are complete; the answer travels in DatosCompletos and
// not in the dialog's result code.
void TControlProfesores::BitBtn1Click() {
  // The pending row is saved before the scan, which would otherwise move away from it. If the
  // table refuses the row, the scan sees its former values.
  GrabarFila();
  DatosCompletos = 1;
  for (wwTableProft.First(); !wwTableProft.Eof(); wwTableProft.Next()) {
    if (RecortarYedra(wwTableProft.FieldByName("X_EMPLEADO").AsString()).empty() ||
        RecortarYedra(wwTableProft.FieldByName("F_TOMAPOS").AsString()).empty()) {
      DatosCompletos = 0;
      break;
    }
  }
  accept();
}
