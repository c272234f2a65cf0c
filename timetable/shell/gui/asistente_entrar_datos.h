// The data-entry guide: a small borderless window near the bottom right corner of the
// screen that leads a new user through the data of a school in ten steps. While it is
// open the data frame shows only the tab of the current step and the main window only the
// data frame, without main menu or tool bar.
#pragma once

#include <QWidget>

class QLabel;
class QMouseEvent;
class QPushButton;
class TMainForm;

class TFormAsistenteEntrarDatos : public QWidget {
  Q_OBJECT

 public:
  explicit TFormAsistenteEntrarDatos(TMainForm* owner);

  int Paso = 1;  // 1 to 10

  QWidget* Draw3D1 = nullptr;
  QLabel *LTitulo = nullptr, *LTexto = nullptr;
  QPushButton *BAnterior = nullptr, *BSiguiente = nullptr, *BCerrar = nullptr, *BAyuda = nullptr;

  // The main window reduced to the data tabs of the guide, and restored.
  void OcultarPestanasDatos();
  void MostrarPestanasDatos();
  void MostrarPasoAsistente();

  // The help context of the window: that of the current step.
  int HelpContext() const { return property("HelpContext").toInt(); }

 public slots:
  void BAnteriorClick();
  void BSiguienteClick();
  void BCerrarClick();
  void BAyudaClick();
  // Shared by the background and the two labels: the window has no title bar, so it is
  // dragged by them and jumps to its new place when the button is released.
  void Draw3D1MouseDown(int x, int y);
  void Draw3D1MouseUp(int x, int y);

 protected:
  bool eventFilter(QObject* objeto, QEvent* evento) override;

 private:
  TMainForm* principal_;
  int xPulsado_ = 0, yPulsado_ = 0;
};

extern TFormAsistenteEntrarDatos* FormAsistenteEntrarDatos;
