/*
 * Asks for a subject and previews its timetable. The combo is filled from the subject list table,
 * with the abbreviation in its first column, and the text in it may be picked or typed. On OK that
 * text is looked up in the model; a usable index leads to writing the timetable data, whose result
 * sizes the report, and then to the modal preview.
 */
#include "timetable/printing/gui/selecasig.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

#include "platform/estado.h"
#include "platform/gui/ayuda.h"
#include "platform/gui/componentes.h"
#include "timetable/model/busquedas.h"
#include "timetable/model/idioma.h"
#include "timetable/model/modelo.h"
#include "timetable/printing/horario_asig.h"
#include "timetable/printing/piezas_informe.h"
#include "timetable/shell/ventanas/traduccion.h"
#include "timetable/tables/modulo.h"

using plataforma::ACp1252;
using plataforma::Componente;
using plataforma::DeCp1252;
using plataforma::Nombrado;

// Set by the constructor and cleared by the destructor, so it is null while no dialog exists.
TFormSelecAsig* FormSelecAsig = nullptr;

namespace {

// The subject names of the list table: abbreviation and name, in its order.
void LlenarNombres(QComboBox* combo) {
  // Owned by the combo, as is the view below, so both go away with it.
  auto* modelo = new QStandardItemModel(0, 2, combo);
  if (DataMod) {
    plataforma::Tabla& lista = DataMod->TablaNomAsgList;
    try {
      const bool abierta = lista.Active();
      if (!abierta) lista.Open();
      // The table is shared through the data module and the walk moves its current row, so the row
      // is remembered here and restored afterwards.
      const plataforma::Marca fila = lista.GetBookmark();
      lista.DisableControls();
      for (lista.First(); !lista.Eof(); lista.Next())
        modelo->appendRow({new QStandardItem(DeCp1252(lista.FieldByName("ABREV").AsString())),
                           new QStandardItem(DeCp1252(lista.FieldByName("NOMBRE").AsString()))});
      if (fila.Valida()) lista.GotoBookmark(fila);
      lista.EnableControls();
      // Closed only if it was opened here; a table found open stays open for its other users.
      if (!abierta) lista.Close();
    } catch (const plataforma::ErrorDbase&) {
      // Without the list the abbreviation is typed.
    }
  }
  auto* vista = new QTableView(combo);
  vista->horizontalHeader()->hide();
  vista->verticalHeader()->hide();
  vista->setSelectionBehavior(QAbstractItemView::SelectRows);
  combo->setModel(modelo);
  combo->setView(vista);
  // The view receives the model through setView, so the column widths can be measured only now.
  vista->resizeColumnsToContents();
  // Loading a model with rows selects the first one; this makes the dialog start without a
  // subject.
  combo->setCurrentIndex(-1);
}

}  // namespace

TFormSelecAsig::TFormSelecAsig(QWidget* owner) : QDialog(owner) {
  FormSelecAsig = this;
  setObjectName(QStringLiteral("FormSelecAsig"));
  plataforma::FijarContextoAyuda(this, 6003);
  setWindowTitle(DeCp1252("Imprimir horario de asignatura"));
  LSelecAsig = Componente<QLabel>(this, "LSelecAsig", "Seleccionar una asignatura para imprimir su horario:");
  wwDBLookupComboDlgNomAsg = Nombrado(new QComboBox(this), "wwDBLookupComboDlgNomAsg");
  wwDBLookupComboDlgNomAsg->setEditable(true);
  wwDBLookupComboDlgNomAsg->setToolTip(DeCp1252("Nombres de asignaturas"));
  LlenarNombres(wwDBLookupComboDlgNomAsg);
  BOK = Componente<QPushButton>(this, "BOK", "OK");
  BOK->setDefault(true);
  BCancel = Componente<QPushButton>(this, "BCancel", "Cancelar");

  auto* botones = new QHBoxLayout;
  botones->addStretch(1);
  botones->addWidget(BOK);
  botones->addWidget(BCancel);
  auto* columna = new QVBoxLayout(this);
  columna->addWidget(LSelecAsig);
  columna->addWidget(wwDBLookupComboDlgNomAsg);
  columna->addLayout(botones);
  connect(BOK, &QPushButton::clicked, this, &TFormSelecAsig::BOKClick);
  connect(BCancel, &QPushButton::clicked, this, &QDialog::reject);
}

TFormSelecAsig::~TFormSelecAsig() {
  // If a later dialog has taken over the pointer, destroying this one must not clear it.
  if (FormSelecAsig == this) FormSelecAsig = nullptr;
}

void TFormSelecAsig::BOKClick() {
  // For a picked row the text is that of column 0, the abbreviation, so picked and typed entries
  // take the same path.
  const std::string codigo = ACp1252(wwDBLookupComboDlgNomAsg->currentText().trimmed());
  const int n = codigo.empty() ? kNinguno : BuscarNombreAsig(codigo.c_str(), -1);
  // A failed search or a result from kVarios up is no single subject, and the limits are tested
  // before n indexes the array.
  if (n >= 0 && n < kVarios && n < CapNombresAsig) {
    NombreAsig = TextoCampo(NombresAsig[n].NOMBRE);
    try {
      {
        plataforma::Ocupado ocupado;
        // Must run before the report is created, which takes the resulting line count in its
        // constructor.
        MaxLineas = EscribirHorarioAsig(n);
      }
      TFormHorarioPorAsig informe(NombreAsig, MaxLineas);
      informe.QR.VistaPrevia(this);
    } catch (const plataforma::ErrorDbase& error) {
      plataforma::MostrarMensaje(error.what(), TituloAtencion, plataforma::Icono::Error);
    }
  }
  // Reached also when the text matched no subject and after a reported table error, so OK closes
  // the dialog in these cases too.
  accept();
}

void MHorarioAsignatClick(QWidget* principal) {
  TFormSelecAsig dialogo(principal);
  // Comes after construction, when the controls to translate exist.
  TraducirVentana(&dialogo);
  dialogo.exec();
}
