// The about box: the program's name and version, and the school's name.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

class TFormAcercade : public QDialog {
  Q_OBJECT

 public:
  explicit TFormAcercade(QWidget* owner = nullptr);

  QLabel* LabPrograma = nullptr;
  QLabel* OvcLabelNombre = nullptr;
  QPushButton* BOK = nullptr;

 public slots:
  void FormCreate();
};

extern TFormAcercade* FormAcercade;
