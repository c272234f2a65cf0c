// The cell layout editor: which elements one line of a timetable cell holds, where and in
// which font, the size of a line, the lines of a cell, the hours shown and the display
// options of the view's TConfCelda. The solution frames paint their cells from that record
// and the timetable reports print from it.
//
// "Borrar elemento" and "Volver a valores por defecto" write into the record at once; OK
// writes the rest, Cancel nothing more.
#pragma once

#include <QDialog>

#include <array>
#include <utility>

#include "platform/dialogos.h"

class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;
class QSpinBox;
class TMaqueta;
class TMarcoSoluc;

class TFormConfCelda : public QDialog {
  Q_OBJECT

 public:
  // conf: the ConfCeldas entry of the view the solution frame shows.
  TFormConfCelda(QWidget* owner, int conf);
  ~TFormConfCelda() override;

  int Conf() const { return conf_; }

  TMaqueta* Maqueta = nullptr;  // PanelCelda, the ten elements, SizeControl1, the buttons
  QPushButton *BFuenteTextos = nullptr, *BOK = nullptr, *BCancelar = nullptr;
  QFrame* Panel1 = nullptr;
  QSpinBox *SpinNLin = nullptr, *SpinDesde = nullptr, *SpinHasta = nullptr;
  QCheckBox *CBLineas = nullptr, *CBBorrador = nullptr, *CBColor = nullptr, *CBListaProf = nullptr,
            *CBComentarios = nullptr, *CBUnoSolo = nullptr, *CBAcumularGrupos = nullptr,
            *CBRepEnCadaCelda = nullptr;
  QLabel* LExplicacion = nullptr;

  void CargarMaqueta(bool crear);
  void FormClick();  // ends a pending placement
  void SizeControl1TargetChanging(QWidget* NewTarget, bool& IsValidTarget);
  void SizeControl1TargetChanged(QWidget* NewTarget);
  void BFuenteTextosClick();
  void BBorrarClick();
  void BDefectoClick();
  void BOKClick();

 protected:
  void showEvent(QShowEvent* evento) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FormCreate();
  void FormActivate();
  // The check boxes with their option bytes.
  std::array<std::pair<QCheckBox*, int>, 8> Casillas() const;

  int conf_;
  bool titulado_ = false;
  plataforma::Fuente fuenteTextos_;
};

// The dialog while it is open; null otherwise.
extern TFormConfCelda* FormConfCelda;

// The solution frames' cell layout command: this dialog over layout conf, created with the
// frame as owner, translated, shown modally and freed; true when accepted.
bool EditarConfCelda(TMarcoSoluc* marco, int conf);
