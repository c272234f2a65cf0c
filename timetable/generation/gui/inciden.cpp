/*
 * Builds a modal-style dialog that shows the TEXTO column of the Tempox table Inciden in a
 * read-only grid. The constructor lays out the widgets, wires the buttons and then opens the
 * table, which the form owns and the grid only displays. The user's decision leaves through the
 * dialog result, while printing goes out through a function pointer set elsewhere.
 */
#include "timetable/generation/gui/inciden.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/dbase/dbase.h"
#include "platform/dialogos.h"
#include "platform/gui/componentes.h"
#include "platform/gui/rejilla.h"
#include "platform/texto.h"
#include "timetable/model/idioma.h"

using plataforma::Componente;
using plataforma::DeCp1252;
using plataforma::Nombrado;

void (*ImpresionPrincipal)() = nullptr;

TFormIncidencias::TFormIncidencias(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("FormIncidencias"));
  setWindowTitle(DeCp1252("Incidencias en la generación"));
  LIncidencias =
      Componente<QLabel>(this, "LIncidencias", "Durante la generación se han producido algunas incidencias");
  RejillaIncidencias = Nombrado(new plataforma::RejillaDatos(this), "RejillaIncidencias");
  RejillaIncidencias->setWordWrap(true);
  RejillaIncidencias->setMinimumSize(560, 300);
  BImprimir = Componente<QPushButton>(this, "BImprimir", "&Imprimir");
  BRecuperar = Componente<QPushButton>(this, "BRecuperar", "Recuperar");
  BCancelar = Componente<QPushButton>(this, "BCancelar", "Cancelar");
  BCerrar = Componente<QPushButton>(this, "BCerrar", "&Cerrar");

  auto* botones = new QHBoxLayout;
  botones->addWidget(BImprimir);
  botones->addStretch(1);
  botones->addWidget(BRecuperar);
  botones->addWidget(BCancelar);
  botones->addWidget(BCerrar);
  auto* columna = new QVBoxLayout(this);
  columna->addWidget(LIncidencias);
  columna->addWidget(RejillaIncidencias, 1);
  columna->addLayout(botones);

  connect(BImprimir, &QPushButton::clicked, this, &TFormIncidencias::BImprimirClick);
  // Recuperar is the one button that yields Accepted; Cancelar and Cerrar both yield Rejected, so
  // a caller cannot tell those two apart by the result.
  connect(BRecuperar, &QPushButton::clicked, this, &QDialog::accept);
  connect(BCancelar, &QPushButton::clicked, this, &QDialog::reject);
  connect(BCerrar, &QPushButton::clicked, this, &QDialog::reject);

  // Every incidence of the run, in the order of the sessions.
  inciden_ = std::make_unique<plataforma::Tabla>("Tempox", "Inciden");
  // A failure to open the table, select the index or find the field is reported here and goes no
  // further, so the window is still constructed, without rows if the grid had not yet received its
  // table.
  try {
    inciden_->Open();
    inciden_->SetIndexName("NASIG");
    plataforma::Campo& texto = inciden_->FieldByName("TEXTO");
    texto.DisplayLabel = "Advertencias";
    texto.DisplayWidth = 200;
    RejillaIncidencias->EstablecerTabla(inciden_.get(), {"TEXTO"});
    RejillaIncidencias->FijarSoloLectura(true);
    // Word wrap alone does not make rows taller, so heights are fitted once the grid has its text.
    RejillaIncidencias->resizeRowsToContents();
  } catch (const std::exception& e) {
    plataforma::MostrarMensaje(e.what(), TituloAtencion, plataforma::Icono::Error);
  }
}

// Members are destroyed before the QDialog base deletes its child widgets, so the grid would
// outlive inciden_ and hold a dangling pointer unless detached first.
TFormIncidencias::~TFormIncidencias() { RejillaIncidencias->EstablecerTabla(nullptr); }

void TFormIncidencias::BImprimirClick() {
  if (ImpresionPrincipal) ImpresionPrincipal();
}
