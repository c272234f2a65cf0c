// The language window: switches to another language file and edits the texts of any of its
// sections; the main window, the data frame and the current solution frame are translated
// again at once.
#pragma once

#include <QDialog>

#include <string>

class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;

class TFormCambioIdioma2 : public QDialog {
  Q_OBJECT

 public:
  explicit TFormCambioIdioma2(QWidget* owner = nullptr);

  // Writes the grid into the section shown and translates the windows again.
  void AplicarCambiosIdioma();

  QLabel* LIdiomaActual = nullptr;
  QLabel* labIdioma = nullptr;
  QLabel* LParaCambiar = nullptr;
  QComboBox* ComboBoxIdiomas = nullptr;
  QLabel* LSelecSeccion = nullptr;
  QComboBox* ComboBoxSecciones = nullptr;
  QPushButton* BRecuperar = nullptr;
  QPushButton* BSalir = nullptr;
  QTableWidget* ValueListEditor1 = nullptr;  // key and text, one row per key of the section

 public slots:
  void FormCreate();
  void ComboBoxIdiomasChange();
  void ComboBoxSeccionesChange();
  void BRecuperarClick();
  void BSalirClick();

 private:
  void TitulosRejilla();
  void VaciarRejilla();
  // The items of ComboBoxSecciones become the sections of that language file.
  void LlenarSecciones(const std::string& rutaIdioma);
};

extern TFormCambioIdioma2* FormCambioIdioma2;

// The section whose texts the grid shows; kept from one opening of the window to the next.
extern std::string SeccionEditada;
