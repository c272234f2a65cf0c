// The main window of TransTempoxP_Ekade: PINCEL-Ekade's export into the interchange tables
// and the solution back into a result file for PINCEL-Ekade. Started by Tempox, it shows
// only the named direction and waits for its button.
#pragma once

#include "converters/common/gui/formconversor.h"
#include "converters/ekade/exportacion.h"

class TMForm : public TFormConversor {
  Q_OBJECT

 public:
  explicit TMForm(std::vector<std::string> parametros);

  void BExportarClick() override;
  void BImportarClick() override;

  TListasEkade Listas;  // CodigosUsados, NombresVistos

  static TDatosConversor DatosEkade();
};

extern TMForm* MForm;
