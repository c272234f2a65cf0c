/*
 * Has the user fill in NIVEL and CURSO for the rows of CURSOST.DBF and tells the caller whether
 * gaps remain. The constructor builds the widgets and has FormShow open the table and bind it to
 * grid and navigator, all before exec. OK scans the rows, notes the outcome in FaltanDatos and
 * closes the dialog even with gaps. The caller reads FaltanDatos and Salida afterwards and builds
 * a new dialog for another try.
 */
#include "converters/seneca/gui/controlcursos.h"

#include <QVBoxLayout>

#include "converters/seneca/cadenas.h"
#include "platform/dialogos.h"
#include "platform/gui/ayuda.h"
#include "platform/gui/componentes.h"
#include "platform/texto.h"
#include "shared/tablas_intercambio.h"

using plataforma::Componente;
using plataforma::DeCp1252;
using plataforma::Nombrado;

TControlCursos::TControlCursos(QWidget* owner, int controlRepetido)
    : QDialog(owner), controlRepetido_(controlRepetido) {
  setObjectName(QStringLiteral("ControlCursos"));
  plataforma::FijarContextoAyuda(this, 1);
  setWindowTitle(DeCp1252("Asignación de Niveles y Cursos"));
  resize(672, 499);
  Draw3D1 = Nombrado(new QFrame(this), "Draw3D1");
  Label1 = Componente<QLabel>(Draw3D1, "Label1", "ASIGNACIÓN DE NIVELES Y CURSOS");
  Label1->setStyleSheet(QStringLiteral("font-weight: bold"));
  Label2 = Componente<QLabel>(Draw3D1, "Label2",
      "Se ha detectado que falta por indicar algún NIVEL  o CURSO. Complete el/los datos que "
      "falten, para poder concluir el proceso, antes de Salir.");
  Label3 = Componente<QLabel>(Draw3D1, "Label3", "INCIDENCIAS EN EL TRASPASO");
  Label3->setStyleSheet(QStringLiteral("color: red; text-decoration: underline"));
  Label4 = Componente<QLabel>(Draw3D1, "Label4", "¡ IMPORTANTE !");
  Label5 = Componente<QLabel>(Draw3D1, "Label5",
      "Las Abreviaturas de sus Grupos (Unidades), se formarán, en función del NIVEL y CURSO, del siguiente modo: ");
  Label6 = Componente<QLabel>(Draw3D1, "Label6", "Por ejemplo, NIVEL=ESO y CURSO=1 daría como resultado");
  Label7 = Componente<QLabel>(Draw3D1, "Label7",
      "Abreviatura del Grupo = ES1A y así secuencialmente para el resto de Grupos del mismo NIVEL y "
      "CURSO, ES1B, ES1C, ES1D, etc..");
  Label8 = Componente<QLabel>(Draw3D1, "Label8",
      "¡ Atención ! Si fuerza la Salida, los Datos recogidos serán INCOHERENTES.");
  Label8->setStyleSheet(QStringLiteral("color: red"));
  CursosTDBGrid = Nombrado(new plataforma::RejillaDatos(Draw3D1), "CursosTDBGrid");
  CursosTDBGrid->EnterPasaCelda = true;  // NIVEL, Enter, CURSO, Enter: the next course
  wwDBNavigator1 = Nombrado(new plataforma::NavegadorDatos(Draw3D1), "wwDBNavigator1");
  wwDBNavigator1->setEnabled(false);
  BitBtn1 = Componente<QPushButton>(Draw3D1, "BitBtn1", "OK");
  BitBtn2 = Componente<QPushButton>(Draw3D1, "BitBtn2", "Forzar Salida Sin Terminar Proceso ");
  // The casts give the braced list one element type, which the loop needs to take labels and a
  // button together. A first showing thus offers no forced exit.
  for (QWidget* oculto : {static_cast<QWidget*>(Label2), static_cast<QWidget*>(Label3),
                          static_cast<QWidget*>(Label8), static_cast<QWidget*>(BitBtn2)})
    oculto->hide();

  auto* columna = new QVBoxLayout(Draw3D1);
  for (QLabel* l : {Label1, Label2, Label3, Label4, Label5, Label6, Label7, Label8}) {
    l->setWordWrap(true);
    columna->addWidget(l);
  }
  columna->addWidget(CursosTDBGrid, 1);
  columna->addWidget(wwDBNavigator1);
  columna->addWidget(BitBtn1, 0, Qt::AlignRight);
  columna->addWidget(BitBtn2, 0, Qt::AlignRight);
  auto* exterior = new QVBoxLayout(this);
  exterior->setContentsMargins(0, 0, 0, 0);
  exterior->addWidget(Draw3D1);

  wwTableCursosT.DatabaseName = CarpetaIntercambio;
  wwTableCursosT.TableName = "CURSOST.DBF";
  wwTableCursosT.AutoRefresh = true;
  connect(BitBtn1, &QPushButton::clicked, this, &TControlCursos::BitBtn1Click);
  connect(BitBtn2, &QPushButton::clicked, this, &TControlCursos::BitBtn2Click);
  // Opens the table, so it has to come after the folder, the table name and the widgets are set.
  FormShow();
}

void TControlCursos::FormShow() {
  wwTableCursosT.Open();
  wwTableCursosT.FieldByName("CLAVE").DisplayLabel = "CÓD.SÉNECA";
  wwTableCursosT.FieldByName("ESTUD").DisplayLabel = "ESTUDIOS";
  wwTableCursosT.FieldByName("ESTUD").DisplayWidth = 40;
  CursosTDBGrid->EstablecerTabla(&wwTableCursosT, {"CLAVE", "ESTUD", "NIVEL", "CURSO"});
  // Locks the two columns that identify the course, which leaves NIVEL and CURSO to type in.
  CursosTDBGrid->FijarColumnaSoloLectura("CLAVE", true);
  CursosTDBGrid->FijarColumnaSoloLectura("ESTUD", true);
  wwDBNavigator1->Vincular(&wwTableCursosT);
  // On a repeated check the forced exit and its warning are in view from the start, without
  // another failed OK.
  if (controlRepetido_ == 1) {
    BitBtn2->show();
    Label8->show();
  }
}

// The grid and the navigator hold the table, a member that goes before the child widgets
// do: they let go of it first.
TControlCursos::~TControlCursos() { CerrarTabla(); }

// Runs in done and again in the destructor, so each step has to bear repetition on a table already
// released and closed. The second call also covers a dialog destroyed without having been closed.
void TControlCursos::CerrarTabla() {
  CursosTDBGrid->EstablecerTabla(nullptr);
  wwDBNavigator1->Vincular(nullptr);
  wwTableCursosT.Close();
}

// QDialog's accept and reject both end here, and closing a visible dialog goes through reject. The
// table is let go before the base call ends exec.
void TControlCursos::done(int resultado) {
  CerrarTabla();
  QDialog::done(resultado);
}

void TControlCursos::BitBtn1Click() {
  FaltanDatos = 0;
  for (wwTableCursosT.First(); !wwTableCursosT.Eof(); wwTableCursosT.Next()) {
    // Blanks count as missing: NIVEL "ESO" with CURSO " " trims to an empty CURSO and sets
    // FaltanDatos to 1. One gap decides, so the scan stops there; a table without rows passes.
    if (QuitarBlancos(wwTableCursosT.FieldByName("NIVEL").AsString()).empty() ||
        QuitarBlancos(wwTableCursosT.FieldByName("CURSO").AsString()).empty()) {
      FaltanDatos = 1;
      break;
    }
  }
  if (FaltanDatos == 1) {
    Label3->show();
    Label2->show();
    plataforma::MostrarMensaje("¡Atención! Falta algún Dato", "TransTempoxSeneca", plataforma::Icono::Informacion);
    BitBtn2->show();
  }
  accept();
}

void TControlCursos::BitBtn2Click() {
  // Zero ends the caller's retry loop although cells may still be empty; Salida then tells this
  // exit from a completed check.
  FaltanDatos = 0;
  Salida = "fuera";
  close();
}
