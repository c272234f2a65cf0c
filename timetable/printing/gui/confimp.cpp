/*
 * Asks for the sheet and orientation of a list report and turns the answer into page settings.
 * PedirPaginaListado creates the dialog as a local object, runs it modally and reads its two
 * option groups once it has closed.
 */
#include "timetable/printing/gui/confimp.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/gui/componentes.h"
#include "timetable/printing/gui/grupo_opciones.h"
#include "timetable/shell/ventanas/traduccion.h"

using plataforma::Componente;

TFormConfImp* FormConfImp = nullptr;

TFormConfImp::TFormConfImp(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("FormConfImp"));
  setWindowTitle(plataforma::DeCp1252("Imprimir en "));
  setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint | Qt::WindowContextHelpButtonHint);
  RGPapel = new TGrupoOpciones(this, "RGPapel", "Tamaño de hoja", {"A4", "A3"}, 2);
  RGOrienta = CrearGrupoOrientacion(this);
  BOK = Componente<QPushButton>(this, "BOK", "OK");
  BOK->setDefault(true);
  BitBtn1 = Componente<QPushButton>(this, "BitBtn1", "Cancelar");

  auto* botones = new QHBoxLayout;
  botones->addStretch(1);
  botones->addWidget(BOK);
  botones->addWidget(BitBtn1);
  auto* columna = new QVBoxLayout(this);
  columna->addWidget(RGPapel);
  columna->addWidget(RGOrienta);
  columna->addLayout(botones);
  connect(BOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(BitBtn1, &QPushButton::clicked, this, &QDialog::reject);
}

int PedirPaginaListado(QWidget* duenio, plataforma::informe::ConfiguracionPagina& pagina) {
  TFormConfImp dialogo(duenio);
  FormConfImp = &dialogo;
  TraducirVentana(&dialogo);
  dialogo.RGOrienta->SetItemIndex(0);
  dialogo.RGPapel->SetItemIndex(0);
  // Cancel, Escape and closing the window all give 0. The page settings are still filled in, so
  // callers have to look at this value and not at the page to know the answer.
  const int tag = dialogo.exec() == QDialog::Accepted ? 1 : 0;
  // Only index 1 selects landscape or, below, A3; any other index means portrait and A4.
  pagina.orientacion = dialogo.RGOrienta->ItemIndex() == 1 ? plataforma::informe::Orientacion::Horizontal
                                                           : plataforma::informe::Orientacion::Vertical;
  pagina.papel = dialogo.RGPapel->ItemIndex() == 1 ? plataforma::informe::Papel::A3 : plataforma::informe::Papel::A4;
  // Cleared before the local dialog is destroyed, so the global pointer does not outlive it.
  FormConfImp = nullptr;
  return tag;
}
