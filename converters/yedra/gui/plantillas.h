// The choice of the school-day template when a YEDRA export has several.
#pragma once

#include <QComboBox>
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include <string>

#include "converters/common/dialecto.h"

class TPlantillas : public QDialog {
  Q_OBJECT

 public:
  // archivoXML: the export file, which the form reads itself.
  TPlantillas(QWidget* owner, std::string archivoXML);

  QFrame* Draw3D4;
  QLabel* LabelPlantillas;
  QLabel* LabelPlanFec1;
  QLabel* LabelPlanFec2;
  QLabel* LabelNombre;
  QLabel* Label1;
  QLabel* Label2;
  QPushButton* BitBtnContinuar;
  QComboBox* ComboBoxPlantilla;
  QListWidget* ListBox1;

  std::string PlantillaSeleccionada;

  void FormActivate();
  void ComboBoxPlantillaChange();
  void BitBtnContinuarClick();
  void FormClose();

 protected:
  void showEvent(QShowEvent* evento) override;
  void done(int resultado) override;

 private:
  std::string archivoXML_;
  TDocumentoXML documento_;
};
