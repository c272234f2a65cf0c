// The dialogs of step 1: the data dialog TDatosForm and the folder list TSelecDatosForm.
#pragma once

#include <QDialog>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

class TSelecDatosForm;
// Points at the folder list only while TDatosForm::BSelecClick runs it; null otherwise.
extern TSelecDatosForm* SelecDatosForm;

class TDatosForm : public QDialog {
  Q_OBJECT

 public:
  explicit TDatosForm(QWidget* dueno);

  QPushButton* BSelec;
  QPushButton* BImportar;
  QPushButton* BSalir;
  QPlainTextEdit* Memo1;

  void FormActivate();
  void BSelecClick();
  void BImportarClick();

 protected:
  bool event(QEvent* evento) override;

 private:
  void MostrarTitulo();
};

class TSelecDatosForm : public QDialog {
  Q_OBJECT

 public:
  explicit TSelecDatosForm(QWidget* dueno);

  QListWidget* ListBox1;
  QPushButton* BOK;
  QPushButton* BitBtn1;
  QPlainTextEdit* Memo1;

  // Reached by the OK button and by a double click on a row. It accepts even with nothing
  // selected, so the caller has to check currentItem.
  void BOKClick() { accept(); }

 protected:
  void showEvent(QShowEvent* evento) override;
};
