// The mock-up the two layout designers share: a panel (PanelCelda in ScrollBox1) with ten
// element labels that the sizer SizeControl1 moves and sizes, the element buttons that
// place a new element by a press on the panel, and the font and delete commands on the
// element the sizer frames.
//
// An element's kind is its label's "Tag" (0 a free slot, else 1 + its row of the kind
// table); a shown label is a slot in use. The panel refuses the sizer while its Tag is 0,
// that is while an element waits to be placed.
#pragma once

#include <QObject>
#include <QSize>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/dialogos.h"
#include "timetable/data/configuracion.h"

class QAbstractButton;
class QButtonGroup;
class QComboBox;
class QFontComboBox;
class QFrame;
class QLabel;
class QLayout;
class QPushButton;
class QScrollArea;
class QWidget;
class TSizeControl;

int Tag(const QWidget* w);
void FijarTag(QWidget* w, int tag);

// One kind of element: its stored code, the name and caption of its button, and the text
// a newly placed element shows.
struct TTipoElemento {
  const char* codigo;
  const char* boton;
  const char* titulo;
  const char* muestra;
};

class TMaqueta : public QObject {
  Q_OBJECT

 public:
  // tipos: the kinds 1, 2, ...; tagLibre: the panel's Tag outside a placement; borde: the
  // labels are boxed.
  TMaqueta(QWidget* forma, std::vector<TTipoElemento> tipos, int tagLibre, bool borde);
  ~TMaqueta() override;  // gives a placement's drag cursor back

  QScrollArea* ScrollBox1;
  QFrame* PanelCelda;
  TSizeControl* SizeControl1;
  std::array<QLabel*, kElementosConf> Elementos{};
  std::array<plataforma::Fuente, kElementosConf> Fuentes;  // of each element
  QWidget* fcButtonGroup1;  // the element buttons in two columns
  QButtonGroup* Botones;    // the same, radio style, id = kind
  QPushButton *BFuente, *BBorrar, *BDefecto;
  QFontComboBox* FontCombo;
  QComboBox* FontSizeCombo;
  int ElementoPendiente = -1;
  // Runs when a kind's button is pressed (the dialog places it with its sample text).
  std::function<void(int tipo)> AlPulsarBoton;

  // The set-up from a layout: the mock-up's size, then each slot's element from its code,
  // rectangle and font (the sample text by kind), offered to the sizer; the sizer then
  // frames nothing. alFrente brings each element to the front.
  void Cargar(QSize tamano, const char (&codigos)[kElementosConf][5], const std::int32_t (&rects)[kElementosConf][4],
              const plataforma::Fuente (&fuentes)[kElementosConf], const plataforma::Fuente& fuenteTextos,
              const std::function<std::string(int tipo)>& muestra, bool alFrente);
  // Creates the element labels (once) and sets element i empty: kind 0, hidden, sized to
  // its text, in the font fuenteTextos.
  void VaciarElemento(int i, const plataforma::Fuente& fuenteTextos);
  // The kind of a stored code (0 when none of the table's, compared with exact case).
  int TipoDeCodigo(const char* codigo) const;
  // The code of element i's kind, "." for a free slot.
  std::string CodigoDe(int i) const;
  // Element i at a stored rectangle (left, top, right, bottom) in a font; with a kind it
  // is shown and keeps that size.
  void SituarElemento(int i, int tipo, const std::string& texto, const plataforma::Fuente& fuente,
                      const std::int32_t (&rect)[4]);
  // Left, top, right, bottom of element i.
  void RectDe(int i, std::int32_t (&rect)[4]) const;
  QAbstractButton* Boton(int tipo) const;
  // BFuente, FontCombo and FontSizeCombo in a row, for the dialog's layout.
  QLayout* FilaFuentes() const;

  // An element button: the first hidden label waits for a press on the panel with this
  // kind and text; with all ten shown the placement ends and nothing is added.
  void Colocar(int tipo, const std::string& muestra);
  void PanelCeldaMouseDown(QPoint punto);
  void TerminarColocacion();

  // The element the sizer frames, -1 when it frames none.
  int Seleccionado() const;
  // The sizer offers a control: the panel disables the font controls and BBorrar.
  void ActivarFuentes(bool activas);
  // The font controls show an element's font.
  void MostrarFuente(int i);
  void BFuenteClick();
  void FontComboChange();
  void FontSizeComboChange();
  // Hides the framed element and stores "." in its slot of codigos at once.
  void BBorrarClick(char (&codigos)[kElementosConf][5]);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void AplicarFuente(int i);
  void ReajustarMarco(int i);

  QWidget* forma_;
  std::vector<TTipoElemento> tipos_;
  int tagLibre_;
  bool borde_;
  std::array<bool, kElementosConf> autoTamano_{};
  bool cursorArrastre_ = false;
};
