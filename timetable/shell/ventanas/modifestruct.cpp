/*
 * Lets the user insert or delete one hour or one day through a modal dialog. Each button turns the
 * number chosen in its list into a zero-based index, passes it to the matching model operation and
 * gives the result to Terminar, which closes the dialog if something changed. The lists are filled
 * once, from NumHoras and NumDias at construction, so they match the week up to the first change,
 * which is also what closes the dialog.
 */
#include "timetable/shell/ventanas/modifestruct.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/gui/componentes.h"
#include "platform/texto.h"
#include "timetable/model/estructura.h"
#include "timetable/model/modelo.h"
#include "timetable/data/globales.h"
#include "timetable/shell/ventanas/traduccion.h"

using plataforma::Componente;
using plataforma::DeCp1252;
using plataforma::Nombrado;

// Set for the length of one EjecutarModifEstructHorario call and null again after it.
TFormModifEstructHorario* FormModifEstructHorario = nullptr;

namespace {

QComboBox* Lista(QWidget* padre, const char* nombre) { return Nombrado(new QComboBox(padre), nombre); }

// Item i shows the number i + 1, so the click handlers subtract 1 from the text to get a model
// index.
void Llenar(QComboBox* lista, int ultimo) {
  for (int i = 1; i <= ultimo; ++i) lista->addItem(QString::number(i));
  lista->setCurrentIndex(0);
}

}  // namespace

TFormModifEstructHorario::TFormModifEstructHorario(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("FormModifEstructHorario"));
  setWindowTitle(DeCp1252("Modificar la estructura del horario"));
  LTexto = Componente<QLabel>(this, "LTexto",
                              "Puede cambiar  el número de días y de horas, pero tenga en cuenta que "
                              "algunas sesiones pueden ser  quitadas. Es conveniente guardar el "
                              "archivo antes de ejecutar esta acción");
  LTexto->setWordWrap(true);
  LHora = Componente<QLabel>(this, "LHora", "Hora:");
  CBHora = Lista(this, "CBHora");
  BInsertarHora = Componente<QPushButton>(this, "BInsertarHora", "Insertar ");
  BEliminarHora = Componente<QPushButton>(this, "BEliminarHora", "Eliminar");
  LDia = Componente<QLabel>(this, "LDia", "Dia:");
  CBDia = Lista(this, "CBDia");
  BInsertarDia = Componente<QPushButton>(this, "BInsertarDia", "Insertar ");
  BEliminarDia = Componente<QPushButton>(this, "BEliminarDia", "Eliminar");
  BCancelar = Componente<QPushButton>(this, "BCancelar", "Cancelar");

  auto* rejilla = new QGridLayout;
  rejilla->addWidget(LHora, 0, 0);
  rejilla->addWidget(CBHora, 0, 1);
  rejilla->addWidget(BInsertarHora, 0, 2);
  rejilla->addWidget(BEliminarHora, 0, 3);
  rejilla->addWidget(LDia, 1, 0);
  rejilla->addWidget(CBDia, 1, 1);
  rejilla->addWidget(BInsertarDia, 1, 2);
  rejilla->addWidget(BEliminarDia, 1, 3);
  auto* columna = new QVBoxLayout(this);
  columna->addWidget(LTexto);
  columna->addLayout(rejilla);
  columna->addWidget(BCancelar, 0, Qt::AlignRight);

  connect(BInsertarHora, &QPushButton::clicked, this, &TFormModifEstructHorario::BInsertarHoraClick);
  connect(BEliminarHora, &QPushButton::clicked, this, &TFormModifEstructHorario::BEliminarHoraClick);
  connect(BInsertarDia, &QPushButton::clicked, this, &TFormModifEstructHorario::BInsertarDiaClick);
  connect(BEliminarDia, &QPushButton::clicked, this, &TFormModifEstructHorario::BEliminarDiaClick);
  connect(BCancelar, &QPushButton::clicked, this, &TFormModifEstructHorario::reject);

  // The last item of each list only serves an insertion at the end.
  Llenar(CBHora, NumHoras + 1);
  // With 5 days the list offers 1 to 6, and 6 inserts after the last day.
  Llenar(CBDia, NumDias + 1);
  RecontarTextosLibres();
}

// With 6 hours, "7" becomes index 6: an insertion appends there, while a deletion finds nothing
// and returns 0.
void TFormModifEstructHorario::BInsertarHoraClick() { Terminar(InsertarHora(CBHora->currentText().toInt() - 1)); }
void TFormModifEstructHorario::BEliminarHoraClick() { Terminar(EliminarHora(CBHora->currentText().toInt() - 1)); }
void TFormModifEstructHorario::BInsertarDiaClick() { Terminar(InsertarDia(CBDia->currentText().toInt() - 1)); }
void TFormModifEstructHorario::BEliminarDiaClick() { Terminar(EliminarDia(CBDia->currentText().toInt() - 1)); }

// QDialog would finish with 0 here; 2 tells a cancelled dialog from one whose result was not set
// yet.
void TFormModifEstructHorario::reject() { done(2); }

void TFormModifEstructHorario::Terminar(int cambiado) {
  // Zero means that the week is as it was, so the lists still fit and the user can choose again.
  if (!cambiado) return;
  DatosModificados = 1;
  done(1);
}

int EjecutarModifEstructHorario(QWidget* owner) {
  FormModifEstructHorario = new TFormModifEstructHorario(owner);
  // Has to follow construction, since the translation works on the finished window and its child
  // widgets.
  TraducirVentana(FormModifEstructHorario);
  int resultado;
  // This class closes itself with 1 or 2. A 3 shows the same object again, with the lists as they
  // were filled.
  do resultado = FormModifEstructHorario->exec();
  while (resultado == 3);
  // Deleted here because the owner would otherwise keep the closed dialog until its own
  // destruction.
  delete FormModifEstructHorario;
  FormModifEstructHorario = nullptr;
  return resultado;
}
