// The distribution of a connection: the matrix of its cells (rows: the connected subject
// lines, or the levels of a flexible connection; columns: the positions of its sessions),
// rebuilt from the data, stepped through whole ("Otra combinación") or one row at a time
// by exchanging two columns ("Otra combinación por nivel", never showing an arrangement
// twice), dragged by column blocks, kept fixed, and coloured. Docked beside the data
// frame's connection tab.
#pragma once

#include <QWidget>

#include <cstdint>

#include "timetable/model/modelo.h"

class QCheckBox;
class QLabel;
class QMouseEvent;
class QPainter;
class QPushButton;
class QTableWidget;
class TMuestraColor;

// Module-level state of the window (one at a time).
constexpr int kFilasCombinacion = 10;   // rows the row step covers
constexpr int kFilasContadores = 21;
constexpr int kHistorialDistri = 1000;

extern int ConexionDistri;        // the connection shown (1..999); 29999 none
extern int FilaDistri;            // the selected matrix row
extern int ColumnasDistri;        // n: the used columns
extern int FilasDistri;           // the matrix rows
extern int ElementosCombinacion;  // k: columns exchanged in one step, always 2
extern signed char CombinacionFila[kFilasCombinacion][kFilasCombinacion];
extern std::uint8_t PermutacionFila[kFilasCombinacion][20];
extern int ContadorPermutacion[kFilasContadores], ContadorCombinacion[kFilasContadores];
extern int TotalPermutaciones[kFilasContadores], TotalCombinaciones[kFilasContadores];
extern std::uint16_t HistorialDistri[kHistorialDistri][kCasillas];
extern int PosicionHistorial;
extern int DistriPreparada;

class TFormDistriConex : public QWidget {
  Q_OBJECT

 public:
  explicit TFormDistriConex(QWidget* owner = nullptr);

  // Loads connection c (nothing above 999).
  void CargarDistribucion(int c);
  // The samples from the current row of conex.dbf (the frame's display of the connection).
  void PintarMuestrasFila();

  QTableWidget* DGConex = nullptr;  // a draw grid: every cell painted by DGConexDrawCell
  QLabel* LDistribucion = nullptr;
  QLabel* LDiaHora = nullptr;
  QWidget* Draw3D8 = nullptr;  // the panel of buttons
  QPushButton* BActDistribSes = nullptr;
  QPushButton* BOtra = nullptr;
  QPushButton* BOtra2 = nullptr;
  QCheckBox* CBFijarConex = nullptr;
  QPushButton* BColorConex = nullptr;
  TMuestraColor* ShapeMuestraConex = nullptr;        // with LMuestraConex
  TMuestraColor* ShapeMuestraSolidoConex = nullptr;  // with LMuestraSolidoConex

 public slots:
  void BActDistribSesClick();
  void BOtraClick();
  void BOtra2Click();
  void BColorConexClick();
  void CBFijarConexClick();
  void DGConexClick();

 public:
  void DGConexDrawCell(QPainter& lienzo, int c, int r, const QRect& rect);
  void DGConexMouseDown(int x, int y);
  void DGConexMouseUp(int x, int y);
  void DGConexKeyDown(int& fila);
  void DGConexKeyUp();

 protected:
  bool eventFilter(QObject* objeto, QEvent* evento) override;

 private:
  void OtraCombinacion(int fila);
  bool SiguienteSubconjuntoUtil(int fila);
  bool SubconjuntoUtil(int fila) const;
  void ReiniciarFila(int fila);
  void ReiniciarHistorial(int fila);
  bool Compatible(int linea, int columna, int fila) const;
  void MostrarDiaHora();
  void DimensionarRejilla(int columnas, bool flexible);
  int ColumnaDe(int x, int y) const;

  int columnaArrastre_ = -1;  // ColumnaArrastre
  int filaArrastre_ = -1;     // the row of the first dragged cell
  int celdasArrastre_ = 0;    // CeldasArrastre
};
