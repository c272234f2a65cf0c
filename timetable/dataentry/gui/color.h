// The colour and style dialog: the background colour, the text colour and the fill style
// (used only when printing) of a subject name or a connection in the timetable.
#pragma once

#include <QDialog>

#include <cstdint>

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace plataforma {
class Tabla;
}

constexpr int kEstilosFondo = 8;  // solid .. diagonal cross

// A class-library colour (0x00BBGGRR) and a fill style 0..7 as Qt takes them.
QColor ColorDeValor(std::uint32_t color);
Qt::BrushStyle EstiloDePincel(int estilo);

// A sample of the look: its fill in a colour and a style, with a caption in the text
// colour (ShapeMuestra and its label).
class TMuestraColor : public QWidget {
 public:
  TMuestraColor(QWidget* padre, const char* nombre, const char* nombreEtiqueta);
  void PonerFondo(std::uint32_t color, int estilo);
  void PonerTexto(std::uint32_t color);
  std::uint32_t Fondo() const { return fondo_; }
  int Estilo() const { return estilo_; }
  QLabel* Etiqueta = nullptr;

 protected:
  void paintEvent(QPaintEvent* evento) override;

 private:
  std::uint32_t fondo_ = 0;
  int estilo_ = 0;
};

class TFormColor : public QDialog {
  Q_OBJECT

 public:
  explicit TFormColor(QWidget* owner = nullptr);

  // The three values the caller sets before showing and reads after OK.
  std::uint32_t ColorFondo = 0;
  std::uint32_t ColorFuente = 0;
  int EstiloFondo = 0;

  QLabel* LFondo = nullptr;
  QListWidget* fcColorListFondo = nullptr;
  QLabel* LLetra = nullptr;
  QListWidget* fcColorListLetra = nullptr;
  QLabel* LEstilo = nullptr;
  QComboBox* ComboBoxEstilo = nullptr;
  QLabel* Label4 = nullptr;
  QWidget* Panel1 = nullptr;
  TMuestraColor* ShapeMuestra = nullptr;        // the style, as printed
  TMuestraColor* ShapeMuestraSolido = nullptr;  // solid, as on screen
  QPushButton* BOtrosColores = nullptr;
  QPushButton* BOK = nullptr;
  QPushButton* BCancelar = nullptr;

 public slots:
  void FormActivate();
  void fcColorListFondoDblClick();
  void fcColorListLetraDblClick();
  void ComboBoxEstiloChange();
  void BOtrosColoresClick();

 protected:
  void showEvent(QShowEvent* evento) override;

 private:
  void PintarMuestras();
};

extern TFormColor* FormColor;

// The look of a table row (COLORFONDO, ESTILOFOND, COLORFUENT): the colours only when their
// field holds a number, the style kept within 0..7.
struct TAspectoFila {
  bool hayFondo = false, hayFuente = false;
  std::uint32_t fondo = 0, fuente = 0;
  int estilo = 0;
};
TAspectoFila LeerAspecto(plataforma::Tabla& t);

// Runs the dialog on the current row of t with that caption (key and default): created
// into FormColor with owner, translated, shown modally and freed. On OK the three values
// are written into the row as numbers and posted, and the result is true; on Cancel the
// row is left as it was.
bool EditarColoresFila(QWidget* owner, plataforma::Tabla& t, const char* clave,
                       const char* titulo, TAspectoFila& elegido);

// Paints two samples (the styled one and the solid one) with a look.
void PintarMuestras(TMuestraColor* estilo, TMuestraColor* solido, const TAspectoFila& aspecto);
