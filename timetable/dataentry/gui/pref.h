// The preference grid TFormPref: the weekly availability pattern and the macro text
// (condition codes, field PREF) of one teacher, group or room, and the combined pattern of
// one subject line. One cell per half-hour slot; the cells the macro text fills are shown
// but not stored in the pattern.
//
// Also the docking of the data frame's tool windows (this one, the subject-name colours
// and the connection distribution) into the main window's information panel, and the
// hooks through which they reach the data frame and the main window.
#pragma once

#include <QWidget>

#include <functional>

#include "timetable/model/codigos.h"
#include "timetable/model/modelo.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

namespace plataforma {
class Tabla;
}

// What the tool windows read or ask of the data frame and the main window. Each hook may
// be empty (a table hook then gives none, an action does nothing).
struct TServiciosHerramientas {
  std::function<plataforma::Tabla*()> TablaActual;         // the frame's TablaActual
  std::function<plataforma::Tabla*()> TablaEntidadActual;  // the frame's TablaEntidadActual
  std::function<void()> ActualizarMenus;  // the main window's menu items after a rebuild
  std::function<void()> ResumenHorario;   // the current solution frame's summary
};
extern TServiciosHerramientas ServiciosHerramientas;

// Docks a tool window into the information panel: created on first use into ventana with
// principal as owner (crear), then given the panel as parent, filling it without border,
// and shown. Afterwards the window is only hidden and shown again.
QWidget* AcoplarHerramienta(QWidget*& ventana, QWidget* principal, QWidget* panel,
                            const std::function<QWidget*(QWidget* owner)>& crear);
// Hides a tool window when it exists.
void OcultarHerramienta(QWidget* ventana);

constexpr int kLongTextoPref = kLongTextoCodigos;  // room CodigosATexto needs
constexpr int kLongPref = 80;                      // characters of PREF that count

class TFormPref : public QWidget {
  Q_OBJECT

 public:
  explicit TFormPref(QWidget* owner = nullptr);
  ~TFormPref() override;

  // What the data frame feeds before CargarPreferencias.
  char TipoPref = 0;  // 'g' group, 'p' teacher, 'a' room, 's' subject line, 0 none
  char CodigoPref[5] = {};
  TAsignatura* AsignaturaPref = nullptr;
  char CuadroPref[kCasillas];  // the stored pattern (a line: its computed pattern)
  char TextoPref[kLongTextoPref] = {};

  // Convenience feeds: nothing (TipoPref 0, patterns "."); a teacher, group or room from
  // the current row of its table (ABREV, PREF, CUAD1 and CUAD2 over the used slots); a
  // subject line with its PREF text.
  void AlimentarNada();
  void AlimentarEntidad(char tipo, plataforma::Tabla& tabla);
  void AlimentarLinea(TAsignatura* linea, const char* pref);

  void CargarPreferencias();

  // The shown character of a pattern cell index and the grid cell of an index.
  char CeldaVista(int i) const { return CuadroVistaPref[i]; }
  char CeldaMacro(int i) const { return CuadroMacroPref[i]; }
  static int IndiceCelda(int fila, int columna);  // grid row 1.. and column 1..; -1 none

  QLabel* stNombre = nullptr;
  QLabel* stRecuento = nullptr;
  QPushButton* BCortar = nullptr;
  QPushButton* BCopiar = nullptr;
  QPushButton* BPegar = nullptr;
  QWidget* Draw3DMacroPref = nullptr;
  QPlainTextEdit* EditPref = nullptr;
  QTableWidget* gridPref = nullptr;
  QLabel* ImagePref = nullptr;

 public slots:
  void FormCreate();
  void FormActivate();
  void FormDeactivate();
  void gridPrefExit();
  void EditPrefExit();
  void BCortarClick();
  void BCopiarClick();
  void BPegarClick();

 public:
  // The grid's program-supplied cells, grid coordinates (row 0 and column 0 are headings).
  char gridPrefGetCellData(int fila, int columna) const;
  void gridPrefGetCellAttributes(int fila, int columna, QColor& fondo, QColor& texto) const;
  // A key typed into the active cell: may replace or drop it (0), cycles on a blank.
  void OvcTCFieldKeyPress(char& tecla);
  // Advances the active cell when armed.
  void OvcTCFieldChange();
  // 0 accepted, 32769 refused.
  int OvcTCFieldUserValidation(char c) const;
  void OvcTCFieldError(int codigo);
  void gridPrefDoneEdit(int fila, int columna);
  void gridPrefActiveCellChanged(int fila, int columna);
  // What one typed key does to the active cell: the key press, the edit, its end and the
  // advance.
  void TeclaEnCelda(char tecla);
  void EditPrefKeyPress(char& tecla);

 protected:
  bool eventFilter(QObject* objeto, QEvent* evento) override;
  void showEvent(QShowEvent* evento) override;

 private:
  void Recuento();
  void PintarRejilla();
  void Avanzar();
  void MostrarTextoPref();
  // The model entity of the record loaded, or null.
  TEntidad* EntidadPref() const;

  char CuadroCopiaPref[kCasillas];
  char TextoCopiaPref[kLongTextoPref] = {};
  char CuadroVistaPref[kCasillas];
  char CuadroMacroPref[kCasillas];
  int MacrosActivasPref = 0;
  bool avanceArmado_ = false;
  QMetaObject::Connection foco_;  // leaving the window writes back (FormDeactivate)
};

// The translated caption of the window, to which the loaded record's name is appended.
extern QString TituloPref;
