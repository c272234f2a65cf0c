// The main window of TransTempoxSeneca: SÉNECA's export into the interchange tables and the
// solution back into a result file for SÉNECA.
#pragma once

#include "converters/common/gui/formconversor.h"
#include "converters/seneca/exportacion.h"

class TMForm : public TFormConversor {
  Q_OBJECT

 public:
  explicit TMForm(std::vector<std::string> parametros);

  void BExportarClick() override;
  void BImportarClick() override;

  // The code lists of an export run (CodigosUsados, CodigosLargos, NombresVistos, ParesCodigoNombre).
  TListasExportacion Listas;
  int ControlRepetido = 0;  // 1 once the course check had to be shown again

  static TDatosConversor DatosSeneca();

 private:
  // Asks which school-day plan the units the file ties to none follow: its key, or empty.
  std::string PreguntarJornada(const std::vector<TExportacionSeneca::TJornada>& jornadas,
                               const std::vector<std::string>& unidades) const;
};

extern TMForm* MForm;
