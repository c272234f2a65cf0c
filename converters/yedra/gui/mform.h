// The main window of TransTempoxYedra: YEDRA's export into the interchange tables and the
// solution back into a result file for YEDRA.
#pragma once

#include "converters/common/gui/formconversor.h"
#include "converters/yedra/exportacion.h"

class TMForm : public TFormConversor {
  Q_OBJECT

 public:
  explicit TMForm(std::vector<std::string> parametros);

  void BExportarClick() override;
  void BImportarClick() override;

  // The code lists of an export run (CodigosUsados, CodigosLargos, NombresVistos, ParesCodigoNombre).
  TListasExportacion Listas;
  std::string PlantillaElegida;
  int ProfesoresCompletos = 0;

  static TDatosConversor DatosYedra();
};

extern TMForm* MForm;
