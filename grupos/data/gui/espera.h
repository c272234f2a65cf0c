// TEsperaForm: the wait window shown during the long actions that do not let messages through.
#pragma once

#include <QDialog>
#include <QLabel>

class TEsperaForm : public QDialog {
  Q_OBJECT

 public:
  explicit TEsperaForm(QWidget* dueno);
  QLabel* Texto;

  // Shows the window with the text and paints it at once.
  void Mostrar(const char* texto);
};

extern TEsperaForm* EsperaForm;
