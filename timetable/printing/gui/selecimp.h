// The print selection dialog of the timetable prints: the page-header designer in its
// upper half, which timetables (range of numbers, abbreviations, department, only the
// current one), the page setup, the print options and three fonts of the view's TConfCelda.
//
// OK writes the page setup, options, fonts and page header into the record of the view;
// the caller reads the selection from the controls (Eleccion) and then frees the dialog.
#pragma once

#include <QDialog>

#include <array>
#include <string>
#include <utility>

#include "platform/dialogos.h"
#include "timetable/printing/horario.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TGrupoOpciones;
class TMaqueta;
class QLayout;

class TFormSelecImprimir : public QDialog {
  Q_OBJECT

 public:
  // vista: the timetable view printed (kVistaProfesor ... kVistaAulas).
  TFormSelecImprimir(QWidget* owner, int vista);
  ~TFormSelecImprimir() override;

  int Vista() const { return vista_; }
  int Conf() const { return conf_; }  // the ConfCeldas entry edited

  // The selection and page after OK. The department is read only with conDepart.
  TEleccionHorario Eleccion(bool conDepart) const;

  QCheckBox *CBHorActual = nullptr, *CBLineas = nullptr, *CBBorrador = nullptr, *CBColor = nullptr,
            *CBListaProf = nullptr, *CBComentarios = nullptr, *CBUnoSolo = nullptr, *CBAjustarCeldas = nullptr;
  QLabel *LDesde = nullptr, *Lhasta = nullptr, *LabAbrev = nullptr, *LDepart = nullptr;
  QLineEdit *EdDesde = nullptr, *EdHasta = nullptr, *EdAbrevHorarios = nullptr;
  QComboBox* EdDepart = nullptr;
  QGroupBox *GBPapel = nullptr, *GBMargenes = nullptr;
  QComboBox* CBTamPapel = nullptr;
  TGrupoOpciones* RGOrienta = nullptr;
  QLineEdit *EditAncho = nullptr, *EditAlto = nullptr, *EditColumnas = nullptr, *EditMargenSup = nullptr,
            *EditMargenInf = nullptr, *EditMargenDer = nullptr, *EditMargenIzq = nullptr;
  QPushButton *BFuenteFila0 = nullptr, *BFuenteColum0 = nullptr, *BFuenteListados = nullptr;
  QPushButton *BOK = nullptr, *BCancelar = nullptr;

  // The page-header designer (cabecera_selecimp.cpp): the mock-up with its ten element
  // labels, the sizer, the element buttons and the font and delete commands.
  TMaqueta* Cabecera = nullptr;
  void PrepararCabecera(bool crear);
  void BTituloClick();
  void BPaginaClick();
  void BNumeroClick();
  void BAbrevClick();
  void BNombreClick();
  void BTNCGClick();
  void BDepartamentoClick();
  void BTutorClick();
  void TerminarColocacion();
  void SizeControl1TargetChanging(QWidget* NewTarget, bool& IsValidTarget);
  void SizeControl1TargetChanged(QWidget* NewTarget);
  void BBorrarClick();
  void BDefectoClick();

  void CBTamPapelChange();
  // Checks every number, then writes the record and closes with OK; a field that is not a
  // number is told and the dialog stays open with nothing written.
  void BOKClick();

 protected:
  void showEvent(QShowEvent* evento) override;

 private:
  void FormCreate();
  void ElegirFuente(QPushButton* boton, plataforma::Fuente& fuente);
  QLayout* CrearCabecera();
  void ColocarElemento(int tipo);
  void SalvarCabecera();
  // The seven option boxes with their option bytes.
  std::array<std::pair<QCheckBox*, int>, 7> Casillas() const;

  int vista_;
  int conf_;
  std::string sufijo_;  // of the caption, after the translated "Selección"
  bool titulado_ = false;
  plataforma::Fuente fuenteFila0_, fuenteColum0_, fuenteListados_;
};

// The dialog while it is open; null otherwise.
extern TFormSelecImprimir* FormSelecImprimir;
