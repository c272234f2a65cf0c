// The page-header designer of the print selection dialog: up to ten elements of the
// printed page header, each at its rectangle and in its font, placed with the element
// buttons and moved and sized with the sizer; OK stores them compacted in label order.
#include <QButtonGroup>
#include <QComboBox>
#include <QFontComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cstring>

#include "timetable/model/idioma.h"
#include "timetable/printing/conf_impresion.h"
#include "timetable/printing/gui/maqueta.h"
#include "timetable/printing/gui/selecimp.h"
#include "timetable/printing/gui/sizercontrol.h"
#include "timetable/data/comandos_datos.h"
#include "timetable/solution/gui/dibujo.h"
#include "timetable/solution/vista.h"
#include "timetable/tables/modulo.h"

namespace {

// Kinds 1 to 10; the program title and the school's name have no button.
const std::vector<TTipoElemento> kTiposCabecera = {
    {"TRQ", nullptr, nullptr, nullptr},
    {"Cen", nullptr, nullptr, nullptr},
    {"Tit", "BTitulo", "Título", "Título"},
    {"Pag", "BPagina", "Página", "Página"},
    {"Num", "BNumero", "Número", "Número"},
    {"Abr", "BAbrev", "Abreviatura", "Abrev"},
    {"Nom", "BNombre", "Nombre", "Nombre"},
    {"TNCG", "BTNCG", "Tur/Niv/Cur/Gru", "Tur/Niv/Cur/Gru"},
    {"Dep", "BDepartamento", "Departamento", "Departamento"},
    {"Tut", "BTutor", "Tutor", "Tutor"},
};

// The order must follow kTiposCabecera, because a kind is its position in that table plus one:
// kPag is 4 and reads entry 3, "Pag".
enum : int { kTRQ = 1, kCen, kTit, kPag, kNum, kAbr, kNom, kTNCG, kDep, kTut };

// The panel's Tag outside a placement: neither 0 (refused while placing) nor 1 (the
// program title's kind), so that the page mock-up stays resizable after a placement.
constexpr int kTagPanel = 100;

// The text an element of a kind shows at set-up in a view.
std::string MuestraInicial(int tipo, int vista) {
  // The views of all teachers, groups or rooms show no single person, group or room, so the kinds
  // that describe one return an empty text there.
  const bool todos = VistaDeTodos(vista);
  char b[kLongitudMensaje] = "";
  switch (tipo) {
    case kTRQ: return "Temporix Q11";
    case kCen: return NombreCentro(CarpetaInicio);
    case kTit: {
      const char* palabra = VistaDeProfesores(vista)                         ? TextoProfesor
                            : vista == kVistaGrupo || vista == kVistaGrupos ? TextoGrupo
                                                                             : TextoAula;
      // A single timetable joins its words with a dash and a whole set with an x: kVistaGrupos
      // gives TextoHorario, " x " and TextoGrupo, while kVistaGrupo puts " - " between the same
      // two words.
      return std::string(TextoHorario) + (todos ? " x " : " - ") + palabra;
    }
    case kPag: return "Pag: --";
    case kNum:
      if (todos) return "";
      TextoIdioma("SNum", "Nº", b);
      return std::string(b) + ": --";
    case kAbr:
      if (todos) return "";
      TextoIdioma("SAbrev", "Abrev", b);
      return b;
    case kNom:
      if (vista != kVistaProfesor && vista != kVistaAula) return "";
      TextoIdioma("SNombre", "Nombre", b);
      return std::string(b) + " " + (vista == kVistaProfesor ? TextoProfesor : TextoAula);
    case kTNCG: return vista == kVistaGrupo ? "Tur/Niv/Cur/Gru" : "";
    case kDep:
      if (vista != kVistaProfesor) return "";
      // The button's caption as the language file gives it; without one, its own caption
      // (the language file holds one text for the key).
      TextoIdiomaSeccion("SelecImprimir", "BDepartamento", "Departamento", b);
      return b;
    case kTut:
      if (vista != kVistaGrupo) return "";
      TextoIdioma("STutor", "Tutor:", b);
      return b;
    default: return "";
  }
}

}  // namespace

// Builds the designer's widgets and connects the sizer and the buttons, but reads nothing from the
// record; PrepararCabecera does that. The returned layout has no parent yet, so the caller has to
// install it in the dialog.
QLayout* TFormSelecImprimir::CrearCabecera() {
  Cabecera = new TMaqueta(this, kTiposCabecera, kTagPanel, false);
  TMaqueta& m = *Cabecera;
  m.PanelCelda->setPalette(QPalette(Qt::white));
  m.ScrollBox1->setMinimumSize(720, 110);  // the whole default header
  TSizeControl& s = *m.SizeControl1;
  s.SetControlActions(caSizeMove);
  s.SetColor(0x000080);  // maroon
  s.MinWidth = s.MinHeight = 5;
  s.MouseButtons = Qt::LeftButton | Qt::RightButton;
  s.SetGridSize(0);
  // Moving and sizing need no reaction here, since SalvarCabecera reads the final geometry from
  // the labels and the panel themselves.
  s.OnMoving = s.OnResizing = s.OnMoved = s.OnResized = [](TSizeControl*, const QRect&) {};
  // The first handler can refuse a target before it is taken; the second sets the limits and the
  // font controls for the one that was accepted.
  s.OnTargetChanging = [this](TSizeControl*, QWidget* nuevo, bool& valido) { SizeControl1TargetChanging(nuevo, valido); };
  s.OnTargetChanged = [this](TSizeControl*, QWidget* nuevo) { SizeControl1TargetChanged(nuevo); };
  m.AlPulsarBoton = [this](int tipo) { ColocarElemento(tipo); };
  connect(m.BBorrar, &QPushButton::clicked, this, [this] { BBorrarClick(); });
  connect(m.BDefecto, &QPushButton::clicked, this, [this] { BDefectoClick(); });

  auto* ordenes = new QVBoxLayout;
  ordenes->addLayout(m.FilaFuentes());
  ordenes->addWidget(m.BBorrar);
  ordenes->addWidget(m.BDefecto);
  ordenes->addStretch(1);
  auto* abajo = new QHBoxLayout;
  abajo->addWidget(m.fcButtonGroup1);
  abajo->addLayout(ordenes, 1);
  auto* disenador = new QVBoxLayout;
  disenador->addWidget(m.ScrollBox1, 1);
  disenador->addLayout(abajo);
  return disenador;
}

// Fills the designer from the record of conf_ for the view vista_, and runs again after the
// defaults are restored. A stored header width or height below 10 counts as not set: a width of 9
// is shown as 650 and a height of 9 as 80, while 10 is kept.
void TFormSelecImprimir::PrepararCabecera(bool) {
  TMaqueta& m = *Cabecera;
  const TConfCelda& c = ConfCeldas[conf_];
  fuenteFila0_ = FuenteFila0(conf_);
  fuenteColum0_ = FuenteColum0(conf_);
  fuenteListados_ = FuenteListados(conf_);
  BFuenteFila0->setFont(ComoQFont(fuenteFila0_));
  BFuenteColum0->setFont(ComoQFont(fuenteColum0_));
  BFuenteListados->setFont(ComoQFont(fuenteListados_));
  // The labels are created at the first set-up.
  m.Cargar(QSize(c.AnchoCabecera < 10 ? 650 : c.AnchoCabecera, c.AltoCabecera < 10 ? 80 : c.AltoCabecera),
           c.CodigosCabecera, c.RectCabecera, FuentesConfCeldas[conf_].Cabecera, FuenteTextos(conf_),
           [this](int tipo) { return MuestraInicial(tipo, vista_); }, false);

  const bool todos = VistaDeTodos(vista_);
  const int ocultos[] = {kNum, kNom, kTNCG, kAbr, kDep, kTut};
  // All six buttons are shown first, so that one hidden by an earlier set-up for another view
  // comes back before this view hides its own.
  for (int tipo : ocultos) m.Boton(tipo)->setVisible(true);
  BFuenteListados->setVisible(!todos);
  auto ocultar = [&m](std::initializer_list<int> tipos) {
    for (int tipo : tipos) m.Boton(tipo)->setVisible(false);
  };
  // The buttons left out are those whose data the view cannot give. A group's header, for example,
  // offers the tutor but neither a name nor a department.
  if (todos) ocultar({kNum, kNom, kTNCG, kAbr, kDep, kTut});
  else if (vista_ == kVistaGrupo) ocultar({kNom, kDep});
  else if (vista_ == kVistaProfesor) ocultar({kTNCG});
  else if (vista_ == kVistaAula) ocultar({kTNCG, kDep});
}

// Starts the placement of an element with the sample text of its kind. Kinds count from 1 and the
// table from 0, hence the range check and the subtraction. The first two kinds have no sample
// text, so callers should pass kTit or a later kind.
void TFormSelecImprimir::ColocarElemento(int tipo) {
  if (tipo < 1 || tipo > static_cast<int>(kTiposCabecera.size())) return;
  Cabecera->Colocar(tipo, kTiposCabecera[tipo - 1].muestra);
}

// These handlers take the same route as AlPulsarBoton, so the range check and the choice of the
// sample text stay in ColocarElemento.
void TFormSelecImprimir::BTituloClick() { ColocarElemento(kTit); }
void TFormSelecImprimir::BPaginaClick() { ColocarElemento(kPag); }
void TFormSelecImprimir::BNumeroClick() { ColocarElemento(kNum); }
void TFormSelecImprimir::BAbrevClick() { ColocarElemento(kAbr); }
void TFormSelecImprimir::BNombreClick() { ColocarElemento(kNom); }
void TFormSelecImprimir::BTNCGClick() { ColocarElemento(kTNCG); }
void TFormSelecImprimir::BDepartamentoClick() { ColocarElemento(kDep); }
void TFormSelecImprimir::BTutorClick() { ColocarElemento(kTut); }
void TFormSelecImprimir::TerminarColocacion() { Cabecera->TerminarColocacion(); }

// Only ever turns IsValidTarget to false; for other targets the value the sizer passed in stands.
// The page panel gets through because its Tag is kTagPanel, and the program title is refused, so
// it can be neither moved nor resized.
void TFormSelecImprimir::SizeControl1TargetChanging(QWidget* NewTarget, bool& IsValidTarget) {
  if (!NewTarget) return;  // releasing is always allowed
  if (NewTarget == Cabecera->PanelCelda) Cabecera->ActivarFuentes(false);
  const int tag = Tag(NewTarget);
  if (tag == 0 || tag == kTRQ) IsValidTarget = false;
}

void TFormSelecImprimir::SizeControl1TargetChanged(QWidget* NewTarget) {
  if (!NewTarget) return;
  TMaqueta& m = *Cabecera;
  TSizeControl& s = *m.SizeControl1;
  // The page itself is only resized, not moved, and not below 400 by 40. The early return keeps it
  // out of the element code below, which needs a selected label.
  if (NewTarget == m.PanelCelda) {
    s.SetControlActions(caSizeOnly);
    s.MinWidth = 400;
    s.MinHeight = 40;
    m.ActivarFuentes(false);
    return;
  }
  // i is the label's slot in the mock-up and tipo the kind of element it holds. The font goes by
  // slot, the moving and sizing rules by kind.
  const int i = m.Seleccionado();
  const int tipo = Tag(NewTarget);
  if (i < 0 || tipo < kCen) return;
  m.ActivarFuentes(true);
  m.MostrarFuente(i);
  // The school's name can be resized down to 100 by 18, but not moved, and the delete button is
  // switched off while it is selected.
  if (tipo == kCen) {
    s.SetControlActions(caSizeOnly);
    s.MinWidth = 100;
    s.MinHeight = 18;
    m.BBorrar->setEnabled(false);
  } else {
    s.SetControlActions(caSizeMove);
    s.MinWidth = s.MinHeight = 10;
  }
}

// The mock-up gets the record's own code table, not a copy held by the dialog.
void TFormSelecImprimir::BBorrarClick() { Cabecera->BBorrarClick(ConfCeldas[conf_].CodigosCabecera); }

// The template goes into the record first, and loading it again then brings the labels, fonts and
// buttons into line. Layout changes not yet stored are lost.
void TFormSelecImprimir::BDefectoClick() {
  PlantillaPorDefecto(conf_, 2);
  PrepararCabecera(false);
}

// Writes the visible labels to consecutive slots. With labels 0, 2 and 5 visible, they go to slots
// 0, 1 and 2, and slots 3 onwards are emptied. PrepararCabecera must have run before, since the
// labels are read without a check.
void TFormSelecImprimir::SalvarCabecera() {
  TMaqueta& m = *Cabecera;
  TConfCelda& c = ConfCeldas[conf_];
  TFuentesConfCelda& f = FuentesConfCeldas[conf_];
  c.AltoCabecera = m.PanelCelda->height();
  c.AnchoCabecera = m.PanelCelda->width();
  // An empty slot has the code "." and the font of the other texts; its rectangle is left as it
  // was.
  auto vaciar = [&](int j) {
    std::memset(c.CodigosCabecera[j], 0, sizeof c.CodigosCabecera[j]);
    c.CodigosCabecera[j][0] = '.';
    f.Cabecera[j] = FuenteTextos(conf_);
  };
  int j = 0;
  for (int i = 0; i < kElementosConf; ++i) {
    if (m.Elementos[i]->isHidden()) {
      // j does not advance here, so the next visible label overwrites this slot. As j never
      // exceeds i, the index stays within the table.
      vaciar(j);
      continue;
    }
    std::memset(c.CodigosCabecera[j], 0, sizeof c.CodigosCabecera[j]);
    // strncpy adds no terminator after a four-character code such as "TNCG"; the zeros written
    // just before have to supply it.
    std::strncpy(c.CodigosCabecera[j], m.CodigoDe(i).c_str(), 4);
    m.RectDe(i, c.RectCabecera[j]);
    f.Cabecera[j] = m.Fuentes[i];
    ++j;
  }
  for (; j < kElementosConf; ++j) vaciar(j);
}
