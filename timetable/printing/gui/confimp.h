// The print options dialog of the list reports: sheet A4 or A3, portrait or landscape.
#pragma once

#include <QDialog>

#include "platform/informe/informe.h"

class QPushButton;
class TGrupoOpciones;

class TFormConfImp : public QDialog {
  Q_OBJECT

 public:
  explicit TFormConfImp(QWidget* owner = nullptr);

  TGrupoOpciones* RGPapel = nullptr;    // 0 A4, 1 A3
  TGrupoOpciones* RGOrienta = nullptr;  // 0 portrait, 1 landscape
  QPushButton* BOK = nullptr;
  QPushButton* BitBtn1 = nullptr;
};

// The dialog while it is open; null otherwise.
extern TFormConfImp* FormConfImp;

// What a list report does in its creation: the dialog, translated, opened on A4 portrait;
// its choice is applied to the page whatever the answer. 1 when the user confirmed (the
// report form's Tag), 0 otherwise.
int PedirPaginaListado(QWidget* duenio, plataforma::informe::ConfiguracionPagina& pagina);
