// The find window TFormBuscar: searches the data frame's current table in the column of the
// grid where the cursor stands, and replaces whole cells. One instance exists at most; it is
// created on first use, only hidden when closed, and always works on the grid and table the
// frame has at the moment of the click.
#pragma once

#include <QDialog>
#include <QPointer>

#include <string>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TMarcoDatos;

class TFormBuscar : public QDialog {
  Q_OBJECT

 public:
  explicit TFormBuscar(QWidget* owner = nullptr);

  // The frame whose RejillaActual and TablaActual are searched.
  QPointer<TMarcoDatos> Marco;

  QLabel* LBuscar = nullptr;
  QLineEdit* TextoBuscar = nullptr;
  QLabel* LReemplazar = nullptr;
  QLineEdit* TextoReemplazar = nullptr;
  QGroupBox* RBDireccion = nullptr;  // item 0 forward (default), item 1 backward
  QRadioButton* RBAdelante = nullptr;
  QRadioButton* RBAtras = nullptr;
  QCheckBox* CBPalabraCompleta = nullptr;
  QCheckBox* CBMayoMin = nullptr;
  QPushButton* BBusca = nullptr;
  QPushButton* BReemplazar = nullptr;
  QPushButton* BReemplazaTodo = nullptr;

  int Direccion() const;  // the item of RBDireccion

  void BBuscaClick();
  void BReemplazarClick();
  void ReemplazaTodo0Click();
  // 1 found (the table stands on the found row), 0 not found (it stands at its end or
  // start). The current row itself is never tested.
  int BuscarSiguiente();
  // 1 when the cell's text matches the searched text under the window's options.
  int CoincideTexto(const std::string& valor, const std::string& texto) const;

 protected:
  void closeEvent(QCloseEvent* evento) override;

 private:
  std::string CampoActual() const;
  bool ReemplazarFila(const std::string& campo);
};

// The frame's "Buscar" command: the one window in ventana, created on first use with the
// main window as owner and translated, is shown on that frame; then its caption names the
// current column.
void MBuscarClick(TMarcoDatos* marco, QWidget*& ventana);
// The same, with the window kept where the main window keeps its side windows (nothing
// while the main window keeps none).
void MBuscarClick(TMarcoDatos* marco);
