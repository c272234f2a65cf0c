// TExportarForm: the export dialog of step 7.
#pragma once

#include <QDialog>
#include <QPlainTextEdit>
#include <QPushButton>

// The widgets are children of the dialog, so Qt deletes them with it; the pointers own nothing.
class TExportarForm : public QDialog {
  Q_OBJECT

 public:
  explicit TExportarForm(QWidget* dueno);

  QPlainTextEdit* Memo1;
  QPushButton* BOK;
  QPushButton* BCancelar;

  void BOKClick();

 protected:
  void showEvent(QShowEvent* evento) override;
};
