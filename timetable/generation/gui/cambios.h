// The change viewer TFormVerCambios: a proposed change of the timetable shown before it is
// applied. Tag 1 explains a move made by hand (ExplicarMovimiento); Tag 2 lets the user
// choose among the combinations of the advanced search.
//
// The caller creates the viewer into FormVerCambios, fills what its use needs and calls
// MostrarCambios, which shows it modally, frees it and gives the answer.
#pragma once

#include <QDialog>

#include <string>
#include <vector>

#include "timetable/generation/motor.h"
#include "timetable/model/modelo.h"

class QLabel;
class QListWidget;
class QPainter;
class QPushButton;
class QScrollArea;
class QTabWidget;
class QTableWidget;
class TFormVerCambios;

constexpr int kCadenaTextoLibre = 20000;    // a change-list move of a free text
constexpr int kMaxLineasCambios = 100;
constexpr int kMaxHorariosCambios = 100;    // timetables shown of each kind

extern TFormVerCambios* FormVerCambios;
extern int CombinacionMostrada;

// A timetable of the viewer: Tag 1000 + teacher, 2000 + group, 3000 + room.
class TRejillaCambios : public QWidget {
 public:
  TRejillaCambios(TFormVerCambios* form, QWidget* padre, int tag);
  int Tag;
  int ColWidth = 32, RowHeight = 12;

 protected:
  void paintEvent(QPaintEvent* evento) override;

 private:
  TFormVerCambios* form_;
};

class TFormVerCambios : public QDialog {
  Q_OBJECT

 public:
  explicit TFormVerCambios(QWidget* owner = nullptr);
  ~TFormVerCambios() override;

  int Tag = 0;

  QPushButton *BSalvarEstado = nullptr, *BPoner = nullptr, *BNoPoner = nullptr, *BAlto = nullptr,
              *BPonerDesplazadas = nullptr;
  QPushButton *BPrimera = nullptr, *BAnterior = nullptr, *BSiguiente = nullptr, *BUltima = nullptr;
  QLabel *LCombinaciones = nullptr, *LActual = nullptr;
  QLabel *LValoracion = nullptr, *LHuecos = nullptr, *LTotal = nullptr, *LMedia = nullptr, *LOtras = nullptr,
         *label4 = nullptr, *label5 = nullptr, *LAlternas = nullptr, *LPonderacion = nullptr,
         *LEstadoActual = nullptr, *LPropuesta = nullptr;
  QLabel *labHuecosp0 = nullptr, *labHuecospm0 = nullptr, *labxp0 = nullptr, *labpp0 = nullptr,
         *labAlter0 = nullptr, *labPonder0 = nullptr, *labValor0 = nullptr;
  QLabel *labHuecosp = nullptr, *labHuecospm = nullptr, *labxp = nullptr, *labpp = nullptr, *labAlter = nullptr,
         *labPonder = nullptr, *labValor = nullptr;
  QLabel *Shape1 = nullptr, *LDestino = nullptr, *Shape2 = nullptr, *LOrigen = nullptr, *Shape3 = nullptr,
         *LOrigenyDestino = nullptr;
  QTableWidget* StringGridCambios = nullptr;
  QListWidget* ListBox = nullptr;
  QTabWidget* PageControl1 = nullptr;
  QWidget *TabProfes = nullptr, *TabGrupos = nullptr, *TabAulas = nullptr;
  QScrollArea *ScrollBoxProfes = nullptr, *ScrollBoxGrupos = nullptr, *ScrollBoxAulas = nullptr;

  // The explanation of Tag 1.
  int Bloqueo = 0;
  const std::vector<std::string>& Lineas() const { return lineas_; }
  void AnadirLinea(const std::string& texto);

  // What the viewer shows of each kind (grids in ascending entity order).
  const std::vector<TRejillaCambios*>& Rejillas(int tipo) const { return rejillas_[tipo]; }

  // Handlers.
  void Actualiza();
  void FormActivate();
  void FormResize();
  void DrawGridDrawCell(TRejillaCambios* rejilla, QPainter& lienzo, int c, int r, const QRect& rect);
  void BPrimeraClick();
  void BAnteriorClick();
  void BSiguienteClick();
  void BUltimaClick();
  void BSalvarEstadoClick();

  // Captions kept by MostrarCambios in mode 2, so that numbers can be appended.
  std::string CaptionCombinaciones, CaptionActual;

 protected:
  void showEvent(QShowEvent* evento) override;
  void resizeEvent(QResizeEvent* evento) override;

 private:
  void MostrarCifras();
  int PosicionEnCombinacion(int tipo, int entidad, int casilla) const;

  std::vector<std::string> lineas_;
  std::vector<TRejillaCambios*> rejillas_[3];
  std::vector<QLabel*> titulos_[3];
  int anchoRejilla_ = 0, altoRejilla_ = 0;
  int filaCambios_ = 1;
};

// Shows the viewer in FormVerCambios modally and frees it. Mode 2: 3 Alto, 2 No poner or
// closed, else minus the chosen combination. Mode 1: 2 No poner or closed, 6 Poner
// desplazadas, 200 Poner.
int MostrarCambios(int modo);

// The explanation of placing the piece in hand (SesionPegar, or TextoLibrePegar) at slot,
// through the move checks of the solution workspace (ComprobarAula ...): lines of the viewer, moves appended to the change list, and the chains to displace
// (20 entries, -1 padded by the caller). bloqueo: the move cannot be made; aviso: it breaks
// something the user should see.
void ExplicarMovimiento(TFormVerCambios* viewer, int casilla, int& bloqueo, int& aviso, int* desplazar);
void AnadirLineaCambios(TFormVerCambios* viewer, const std::string& texto);

// Fills SesionesDesplazadas from the change list; CombinacionMostrada becomes 200.
void ListarDesplazadas();
