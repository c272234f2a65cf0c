// The generation wizard TFormAsistenteGenerar: what to place or move, then how hard to
// search; its last step runs the chosen action, whose window takes the wizard's choices.
#pragma once

#include <QDialog>

#include <string>

#include "timetable/generation/criterios.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;

class TFormAsistenteGenerar : public QDialog {
  Q_OBJECT

 public:
  explicit TFormAsistenteGenerar(QWidget* owner = nullptr);
  ~TFormAsistenteGenerar() override;

  int Tag = 1;   // 1 general, 2 placing the current session, 3 moving it
  int Paso = 1;  // 1 to 9

  QWidget *Draw3D1 = nullptr, *Draw3D2 = nullptr, *Draw3Dbajo = nullptr;
  QRadioButton *RBPonerTodas = nullptr, *RBPonerNoColocadas = nullptr, *RBPonerEditada = nullptr,
               *RBPonerActual = nullptr, *RBMoverNoCondic = nullptr, *RBMoverMarcadas = nullptr,
               *RBMoverEditada = nullptr, *RBMoverActual = nullptr;
  QRadioButton *RBPrueba = nullptr, *RBMedia1 = nullptr, *RBMedia2 = nullptr, *RBAlta = nullptr;
  QCheckBox* CBMostrarCambios = nullptr;
  QLabel* LTitulo = nullptr;
  QPushButton *BAyuda = nullptr, *BCerrar = nullptr, *BAnterior = nullptr, *BSiguiente = nullptr;

  // What AplicarAsistenteGenerar reads of page 2.
  TEleccionAsistente Eleccion() const;

  void FormActivate();
  void MostrarPasoGenerar();

 public slots:
  void BAnteriorClick();
  void BSiguienteClick();
  void BCerrarClick();
  void BAyudaClick();

 protected:
  void showEvent(QShowEvent* evento) override;

 private:
  // The initial captions of the options that get counts and descriptions appended.
  std::string captions_[7];
  bool activado_ = false;
};

// The wizard while the main window shows it, null otherwise.
extern TFormAsistenteGenerar* FormAsistenteGenerar;
