// The session information panel FormInfoSesion, docked into the main window's information
// area: the session or free text under the cell last pressed in a solution frame (or the
// session of a list row), with the commands that reassign, cut, copy, paste, split and
// search sessions, and the free-text tab that writes, places and removes cell texts.
#pragma once

#include <QComboBox>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

#include "timetable/model/modelo.h"

class QLabel;
class QPushButton;
class QTabWidget;
class TDrawGrid;
class TMarcoSoluc;

// The free text whose five lines the free-text tab edits (-1 none); the model keeps it as
// TextoLibreActual, which VaciarSolucion resets.
inline int& TextoEditado = TextoLibreActual;

// The free rooms at a run of slots for session s: one entry per room record in use, in
// record order, holding the room's index when some occupancy layer within the room's
// capacity is free at every slot of the run, else -1. Gives the number of entries.
int AulasLibresEn(int s, int casilla, int tramo, std::vector<int>& libres);

// A lookup box: an editable code box whose list shows further columns, with the moments
// the panel reacts to (entering it, opening its list, leaving it).
class TCajaBusqueda : public QComboBox {
 public:
  explicit TCajaBusqueda(QWidget* padre = nullptr);
  // Rows of columns; the first column is the code the box takes.
  void Llenar(const std::vector<std::vector<std::string>>& filas);
  std::function<void()> AlEntrar, AlDesplegar, AlSalir;
  void showPopup() override;

 protected:
  void focusInEvent(QFocusEvent* evento) override;
  void focusOutEvent(QFocusEvent* evento) override;
};

// The rows of the lookup lists, from the model's records in use: teachers and rooms (ABREV,
// NOMBRE), groups (ABREV, TURNO when asked, NIVEL, CURSO, GRUPO), subject names (ABREV, NOMBRE).
std::vector<std::vector<std::string>> FilasProfesores();
std::vector<std::vector<std::string>> FilasGrupos(bool conTurno);
std::vector<std::vector<std::string>> FilasAulas();
std::vector<std::vector<std::string>> FilasNombresAsig();

class TFormInfoSesion : public QWidget {
  Q_OBJECT

 public:
  explicit TFormInfoSesion(QWidget* owner = nullptr);

  // The cell the panel is about (written by the solution frame before it fills the panel).
  const TEntidad* FichasCelda = nullptr;
  int EntidadCelda = 0, DiaCelda = 0, MediaHoraCelda = 0;
  int CasillaCelda() const { return DiaCelda * CasillasDia() + MediaHoraCelda; }

  int SesionPanel = -1;       // the held session
  int SesionEncontrada = -1;  // the last search's result

  // The frame used while no current-frame hook is installed: the last one that filled it.
  QPointer<TMarcoSoluc> MarcoOrigen;

  void TraducirListasPanel();
  void MostrarInfoSesion();
  // A frame's cell or list row: the session, free text and cell context, then the refresh.
  void MostrarDesdeMarco(TMarcoSoluc* marco, int sesion, int texto);
  void MostrarSesionPanel();
  void MostrarTextoLibrePanel();
  void AplicarReasignacion();

  // Session tab.
  void TabSesionEnter();
  void TabTextoLibreEnter();
  void BLimpiarClick();
  void BBuscaSesionClick();
  void BDisgregarClick();
  void BCopiarClick();
  void BQuitarClick();
  void BPonerClick();
  void BEditarClick();
  void wwDBLookupComboDlgLibChange();
  void wwDBLookupComboDlgAulasLibEnter();
  // A pick in the distribution grid takes that unit's session in hand (a double click
  // copies it, as BCopiar).
  void DGConexSelectCell(int c, int r);

  // Free-text tab.
  void GuardarTextosCelda();
  void DBLookupComboDlgTextoExit(int k);
  void DBLookupComboDlgTextoDropDown(int k);
  void BCopiarTextoClick();
  void BQuitarTextoClick();
  void BPonerTextoClick();
  void BLimpiarTextoClick();

  QLabel* labHoras = nullptr;
  QTabWidget* PageControl = nullptr;
  QWidget *TabSesion = nullptr, *TabTextoLibre = nullptr;
  QLabel *labNomAsg = nullptr, *labProf = nullptr, *labGrup = nullptr, *labAula = nullptr, *labConex = nullptr,
         *labConexFlex = nullptr, *labses = nullptr, *labdh = nullptr, *labProfVar = nullptr, *labAulaVar = nullptr;
  TCajaBusqueda *wwDBLookupComboDlgProfesLib = nullptr, *wwDBLookupComboDlgGruposLib = nullptr,
                *wwDBLookupComboDlgAulasLib = nullptr;
  QPushButton *BLimpiar = nullptr, *BBuscaSesion = nullptr, *BDisgregar = nullptr, *BCopiar = nullptr,
              *BQuitar = nullptr, *BPoner = nullptr;
  TDrawGrid* DGConex = nullptr;
  TCajaBusqueda* DBLookupComboDlgTexto[5] = {};
  TCajaBusqueda *wwDBLookupComboDlgProfesTexto = nullptr, *wwDBLookupComboDlgGruposTexto = nullptr,
                *wwDBLookupComboDlgAulasTexto = nullptr;
  QPushButton *BCopiarTexto = nullptr, *BQuitarTexto = nullptr, *BPonerTexto = nullptr, *BLimpiarTexto = nullptr;
  QLabel *LTitSesEditada = nullptr, *LSesEditada = nullptr;
  QPushButton* BEditar = nullptr;

 private:
  void CrearPestanaSesion();
  void CrearPestanaTextoLibre();
  TMarcoSoluc* Marco() const;  // the current solution frame, or null
  void Pagina(QWidget* pestana);
  void LlenarListas();
  void PonerCajaCelda();

  bool cambiandoPagina_ = false;
};

// The panel, once per run (null until a solution frame first shows it; the main window
// frees it with the data frame's tool windows).
extern QWidget* FormInfoSesion;
// FormInfoSesion, created with the main window as owner when there is none yet.
QWidget* CrearInfoSesion();
// The panel (a TFormInfoSesion; anything else is left alone) filled for a session and free
// text (-1 none) of a frame's cell or list row.
void MostrarInfoSesion(QWidget* panel, TMarcoSoluc* marco, int sesion, int texto);
