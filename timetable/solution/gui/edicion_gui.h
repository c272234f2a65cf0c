// The dialogs of editing by hand: the room choice of a move check, the permutation and the
// exchange of days, hours or teachers; and what editing shows of the windows (the change
// viewer, the room dialog, the information panel), as the shell plugs it into
// ServiciosEdicion.
#pragma once

#include <QDialog>

#include <string>

#include "timetable/model/modelo.h"
#include "timetable/solution/edicion.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QTabWidget;

// "Seleccionar aula": 1 OK, 2 Cancelar.
class TFormSelecAula : public QDialog {
  Q_OBJECT

 public:
  explicit TFormSelecAula(QWidget* owner = nullptr);
  void CBCualquieraClick();

  QLabel *labAulaActual = nullptr, *labAulasDisp = nullptr, *LAula = nullptr, *LEscriba = nullptr,
         *LCualquiera = nullptr;
  QComboBox* CBAula = nullptr;
  QCheckBox* CBCualquiera = nullptr;
  QPushButton *BOK = nullptr, *BCancelar = nullptr;
};

// "Permutar": 6 Marcar, 1 Permutar, 7 Limpiar, 2 Cerrar.
class TFormPermutar : public QDialog {
  Q_OBJECT

 public:
  explicit TFormPermutar(QWidget* owner = nullptr);
  QPushButton *BMarcar = nullptr, *BPermutar = nullptr, *BLimpiar = nullptr, *BCerrar = nullptr;
};

// "Intercambiar": 1 the days-and-hours tab's OK, 6 the teachers tab's OK, 2 cancelled.
class TFormIntercambiar : public QDialog {
  Q_OBJECT

 public:
  explicit TFormIntercambiar(QWidget* owner = nullptr);
  // The frame's entity array and the entity of the selected cell.
  void FijarEntidad(const TEntidad* fichas, int entidad);
  void FormActivate();
  void TitulosListasIntercambio();
  // The values read into DatosIntercambio.
  void LeerDatos() const;

  QTabWidget* PageControl = nullptr;
  QWidget *TabDiasHoras = nullptr, *TabTextoLibre = nullptr;
  QSpinBox *EdDia1 = nullptr, *EdHora1 = nullptr, *EdDia2 = nullptr, *EdHora2 = nullptr;
  QComboBox *wwDBLookupComboDlgProfes = nullptr, *wwDBLookupComboDlgGrupos = nullptr, *wwDBLookupComboDlgAulas = nullptr;
  QComboBox *wwDBLookupComboDlgNomAsg1 = nullptr, *wwDBLookupComboDlgNomAsg2 = nullptr,
            *wwDBLookupComboDlgGrupos1 = nullptr, *wwDBLookupComboDlgGrupos2 = nullptr,
            *wwDBLookupComboDlgProfes1 = nullptr, *wwDBLookupComboDlgProfes2 = nullptr;
  QPushButton *BOKdh = nullptr, *BCancelardh = nullptr, *BOKProfes = nullptr, *BCancelarProfes = nullptr;

 private:
  const TEntidad* fichas_ = nullptr;
  int entidad_ = -1;
};

// The change viewer of a move made by hand (FormVerCambios, Tag 1), owned by the main window:
// created, told the move at a chain start slot (impossible without a viewer), given lines,
// shown modally and freed (2 "No poner" without a viewer), or freed unshown.
void CrearVisorMovimiento();
void ExplicarMovimientoEnVisor(int casilla, int& imposible, int& aviso, int* desplazar);
void AnadirLineaVisor(const std::string& linea);
int MostrarVisorMovimiento();
void LiberarVisorMovimiento();
// The room dialog of a move check: 1 OK with the code chosen and the state of CBCualquiera,
// 2 cancelled.
int SeleccionarAulaMovimiento(const TPreguntaAula& pregunta, std::string& codigo, bool& cualquiera);
// The short description of the piece in hand in the information panel's LSesEditada, when
// the panel exists.
void MostrarSesionEditadaEnPanel(const std::string& corto);
