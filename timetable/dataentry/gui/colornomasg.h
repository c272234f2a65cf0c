// The subject-name colours: how the current subject name looks in the timetable
// (background colour, brush pattern and text colour), changed with the colour dialog.
// Docked beside the data frame's subject-names tab.
#pragma once

#include <QWidget>

class QPushButton;
class TMuestraColor;

namespace plataforma {
class Tabla;
}

class TFormColorNomAsg : public QWidget {
  Q_OBJECT

 public:
  explicit TFormColorNomAsg(QWidget* owner = nullptr);

  // The samples from the current row of the subject-names table (the frame's display of
  // the current name).
  void PintarMuestrasFila(plataforma::Tabla& t);

  QPushButton* BColorAsig = nullptr;
  TMuestraColor* ShapeMuestra = nullptr;        // patterned brush, with LabelMuestra
  TMuestraColor* ShapeMuestraSolido = nullptr;  // solid brush, with LabelMuestraSolido

 public slots:
  // Edits the three values of the current subject name of the frame's TablaActual.
  void BColorAsigClick();
};
