// The student listings of step 24: the options dialog and the two reports (one list, or one
// list per group).
#pragma once

#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>

#include <vector>

#include "grupos/data/listados.h"
#include "grupos/data/tablas.h"
#include "platform/informe/informe.h"

class TSelecListadosForm : public QDialog {
  Q_OBJECT

 public:
  explicit TSelecListadosForm(QWidget* dueno);

  QLineEdit* EditGrup;
  QLineEdit* EditAsig;
  QLineEdit* EditDiv;
  QCheckBox* CBMostrarAsig;
  QCheckBox* CBSepararGrupos;
  QPushButton* BOK;

  TOpcionesListado Opciones() const;
};

// What both reports share: the options taken from the dialog, the title, the chosen rows.
class TListadoBase {
 public:
  virtual ~TListadoBase() = default;
  plataforma::informe::Informe QR;
  plataforma::informe::Etiqueta* LabelTitulo = nullptr;
  TOpcionesListado Opciones;

 protected:
  explicit TListadoBase(const TOpcionesListado& opciones);
  plataforma::informe::Banda* BandaTitulo();
  // The detail band: the running number, then the fields at their columns.
  plataforma::informe::Banda* BandaDetalle(plataforma::Tabla& alum,
                                           const std::vector<std::pair<std::string, double>>& campos);
  // The column titles at the columns, in a band, from sup down.
  static void TitulosColumnas(plataforma::informe::Banda& banda, double sup,
                              const std::vector<std::pair<std::string, double>>& titulos);
};

// One list of the course's students, by name.
class TListadosForm : public TListadoBase {
 public:
  explicit TListadosForm(QWidget* dueno);
  TTablaGrupos TAlum;
  void TAlumCalcFields();
  void QRBand2BeforePrint(bool& imprimir);
};

// One list per group, each group on new pages under its header.
class TListadosbForm : public TListadoBase {
 public:
  explicit TListadosbForm(QWidget* dueno);
  TTablaGrupos QueryAlum;
  void QueryAlumCalcFields();
  void QRBand2BeforePrint(bool& imprimir);
  void QRGroup1AfterPrint() {}

 private:
  bool SiguienteFila();  // the report's next row: the next printed one, in TNC, GRUPO, NOMBRE order

  std::vector<plataforma::Marca> filas_;
  std::size_t siguiente_ = 0;
  std::string grupoImpreso_;
  bool hayImpreso_ = false;
};
