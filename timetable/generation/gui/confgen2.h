// The window of the presets of the advanced generation: edits the rows of confgen.DBF (a
// description and the five weights the advanced search values its combinations with) and
// leaves current the row the generation window then takes its weights from.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QSpinBox;
struct TControlesCondiciones;

namespace plataforma {
class EditorCampo;
class NavegadorDatos;
class Tabla;
}  // namespace plataforma

class TFormConfGenAv2 : public QDialog {
  Q_OBJECT

 public:
  // Works on the data module's TablaConfGen (opened here when the caller left it closed)
  // and starts on the row that holds the current weights, or else on the first.
  explicit TFormConfGenAv2(QWidget* owner = nullptr);
  ~TFormConfGenAv2() override;

  QLabel* LDescripcion = nullptr;
  QLabel* LHuecos = nullptr;
  QLabel* LProhibiciones = nullptr;
  QLabel* LPreferencias = nullptr;
  QLabel* LAlternancia = nullptr;
  QLabel* LPonderacion = nullptr;
  QLabel* LNota = nullptr;
  plataforma::EditorCampo* wwDBEditDescrip = nullptr;
  QSpinBox* wwDBSpinEditHuecos = nullptr;
  QSpinBox* wwDBSpinEditProhib = nullptr;
  QSpinBox* wwDBSpinEditPrefer = nullptr;
  QSpinBox* wwDBSpinEditAlter = nullptr;
  QSpinBox* wwDBSpinEditPonder = nullptr;
  plataforma::NavegadorDatos* wwDBNavigator1 = nullptr;
  QPushButton* BOK = nullptr;

 public slots:
  void BOKClick();
  // Leaving without OK drops the changes of the row in hand.
  void reject() override;

 private:
  void PosicionarPreset();
  void MostrarPesos();  // the current row's weights into the spin edits
  void PesoEditado(QSpinBox* editor, const char* campo);

  plataforma::Tabla* tabla_ = nullptr;
  int suscripcion_ = -1;
  bool mostrando_ = false;
  bool propio_ = false;  // the window itself is writing the row
};

// BConfGenAvClick of the generation window: the presets window shown modally, translated,
// and freed; then the weights of the row left current.
void AbrirConfGenAv(QWidget* owner, TControlesCondiciones& controles);
