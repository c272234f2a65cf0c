/*
 * Lets the user arrange the elements of one cell line on a mock-up and moves that layout between
 * the screen and one entry of ConfCeldas and FuentesConfCeldas. The constructor builds the widgets
 * and ends by loading the entry; the first showing then completes the title, which depends on the
 * view. While the dialog is open, the sizer's callbacks decide what can be selected and how it may
 * change. Element geometry and fonts stay in the mock-up until BOKClick reads them back, whereas
 * restoring the defaults changes the entry first and reloads the mock-up from it.
 */
#include "timetable/printing/gui/celda.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cstring>
#include <vector>

#include "platform/gui/ayuda.h"
#include "platform/gui/componentes.h"
#include "timetable/model/idioma.h"
#include "timetable/model/modelo.h"
#include "timetable/printing/conf_impresion.h"
#include "timetable/printing/gui/maqueta.h"
#include "timetable/printing/gui/sizercontrol.h"
#include "timetable/shell/ventanas/traduccion.h"
#include "timetable/solution/gui/dibujo.h"
#include "timetable/solution/gui/marco_soluc.h"
#include "timetable/solution/vista.h"

using plataforma::Componente;
using plataforma::DeCp1252;
using plataforma::Nombrado;

TFormConfCelda* FormConfCelda = nullptr;

namespace {

// A kind is its position here plus one, and the handlers index the table with the kind minus one,
// so rows cannot be reordered on their own. The first text of a row is its code, at most four
// characters long, which is the length Codigo stores.
const std::vector<TTipoElemento> kTiposCelda = {
    {"Pref", "BPreferencias", "Preferencias", "PREF"},
    {"As4", "BAbrevAsig", "Asignatura (Abrev)", "ASIG"},
    {"As8", "BAbrevLargaAsig", "Asignatura (Abrev. larga)", "ASIGNAT"},
    {"As40", "BNombreAsig", "Asignatura (nombre)", "ASIGNATURA"},
    {"Pr4", "BAbrevProf", "Profesor (Abrev)", "PROF"},
    {"Pr40", "BNombreProf", "Profesor (Nombre)", "NOMBRE PROFESOR"},
    {"Dep", "BDepartamento", "Departamento", "DEPARTAMENTO"},
    {"Gr", "BGrupoInterno", "Grupo (Nombre interno)", "GRUPO"},
    {"Tur", "BTurno", "Turno", "TUR"},
    {"Niv", "BNivel", "Nivel", "NIV"},
    {"Cur", "BCurso", "Curso", "CUR"},
    {"Gru", "BGrupo", "Grupo", "GRU"},
    {"Au4", "BAbrevAula", "Aula (Abrev)", "AULA"},
    {"Au40", "BNombreAula", "Aula (Nombre)", "NOMBRE AULA"},
    {"Edif", "BEdificio", "Edificio", "EDIFICIO"},
    {"Con", "BConexion", "Conexión", "CONEXION"},
    {"Hora", "BHoraInicio", "Hora de inicio", "HORA DE INICIO"},
    {"Dura", "BDuracion", "Duración de la sesión", "DURACION DE LA SESION"},
    {"NAI", "BNumAlum", "Número de alumnos", "NUMERO DE ALUMNOS"},
    {"DG", "BDescripGrup", "Descripción del grupo", "DESCRIPCIÓN DEL GRUPO"},
};

// The caption word of a view: its key, default and the caption used when the lookup
// leaves nothing.
struct TTituloVista {
  int vista;
  const char* clave;
  const char* defecto;
  const char* fijo;
};
const TTituloVista kTitulos[] = {
    {kVistaProfesor, "SProfe", "Profesor", "Configuración de celda de profesor"},
    {kVistaGrupo, "SGrupo", "Grupo", "Configuración de celda de grupo"},
    {kVistaAula, "SAula", "Aula", "Configuración de celda de aula"},
    {kVistaProfesores, "SProfes", "Profesores", "Configuración de celda de profesores"},
    {kVistaGrupos, "SGrupos", "Grupos", "Configuración de celda de grupos"},
    {kVistaAulas, "SAulas", "Aulas", "Configuración de celda de aulas"},
};

// Finds the view by trying ConfDeVista on each one, which relies on the view constants running
// without gaps from kVistaProfesor to kVistaAulas. The first match wins, and an entry that belongs
// to no view is treated as the single teacher view.
int VistaDeConf(int conf) {
  for (int v = kVistaProfesor; v <= kVistaAulas; ++v)
    if (ConfDeVista(v) == conf) return v;
  return kVistaProfesor;
}

// Copies at most four characters into a zeroed field of five, so the last byte is always the
// terminator: "As40" fills bytes 0 to 3 and byte 4 stays zero. A longer code is cut.
void Codigo(char (&destino)[5], const std::string& codigo) {
  std::memset(destino, 0, sizeof destino);
  std::strncpy(destino, codigo.c_str(), 4);
}

// The values are the left, top, right and bottom edges, not a width and height: 48, 4, 88, 20 is
// an element 40 wide and 16 high.
void Rect(std::int32_t (&r)[4], int l, int t, int d, int b) {
  r[0] = l;
  r[1] = t;
  r[2] = d;
  r[3] = b;
}

}  // namespace

// An index outside the table is replaced by the entry of the single teacher view, because the
// other methods use conf_ to index ConfCeldas without checking it again.
TFormConfCelda::TFormConfCelda(QWidget* owner, int conf)
    : QDialog(owner), conf_(conf >= 0 && conf < kVistasConf ? conf : ConfDeVista(kVistaProfesor)) {
  FormConfCelda = this;
  setObjectName(QStringLiteral("FormConfCelda"));
  plataforma::FijarContextoAyuda(this, 1074);
  setWindowTitle(DeCp1252("Configuración de celda de"));

  // The panel's Tag is 1 and not 0, since SizeControl1TargetChanging refuses 0. The first element
  // kind is also 1, so the handlers recognise the panel by its pointer and not by its Tag.
  Maqueta = new TMaqueta(this, kTiposCelda, 1, true);
  TMaqueta& m = *Maqueta;
  m.PanelCelda->setPalette(QPalette(QColor(0, 0, 255)));  // the blue band
  m.ScrollBox1->setMinimumSize(520, 90);
  TSizeControl& s = *m.SizeControl1;
  s.SetControlActions(caSizeMove);
  s.AllowTab = true;
  s.SetColor(0x000000);  // clBackground
  s.MinWidth = s.MinHeight = 5;
  s.MouseButtons = Qt::LeftButton | Qt::RightButton;
  s.SetGridSize(8);
  s.SnapToGrid = true;
  // Nothing has to follow a drag: BOKClick reads the final positions and sizes from the widgets.
  s.OnMoving = s.OnResizing = s.OnMoved = s.OnResized = [](TSizeControl*, const QRect&) {};
  s.OnTargetChanging = [this](TSizeControl*, QWidget* nuevo, bool& valido) { SizeControl1TargetChanging(nuevo, valido); };
  s.OnTargetChanged = [this](TSizeControl*, QWidget* nuevo) { SizeControl1TargetChanged(nuevo); };
  // The check keeps the index inside the table. Kind 5, for example, reads entry 4 and places the
  // sample "PROF".
  m.AlPulsarBoton = [this](int tipo) {
    if (tipo >= 1 && tipo <= static_cast<int>(kTiposCelda.size())) Maqueta->Colocar(tipo, kTiposCelda[tipo - 1].muestra);
  };

  BFuenteTextos = Componente<QPushButton>(this, "BFuenteTextos", "&Fuente de otros textos");
  Panel1 = Nombrado(new QFrame(this), "Panel1");
  Panel1->setFrameShape(QFrame::StyledPanel);
  SpinNLin = Nombrado(new QSpinBox(Panel1), "SpinNLin");
  SpinNLin->setRange(1, 10);
  SpinDesde = Nombrado(new QSpinBox(Panel1), "SpinDesde");
  SpinHasta = Nombrado(new QSpinBox(Panel1), "SpinHasta");
  // With NumHoras at 0 the range is still 1 to 1. The boxes also limit what is loaded: a stored
  // hour above NumHoras is shown as NumHoras, and OK then stores that value.
  for (QSpinBox* spin : {SpinDesde, SpinHasta}) spin->setRange(1, std::max(1, NumHoras));
  CBLineas = Componente<QCheckBox>(Panel1, "CBLineas", "Dibujar líneas");
  CBBorrador = Componente<QCheckBox>(Panel1, "CBBorrador", "Borrador");
  CBColor = Componente<QCheckBox>(Panel1, "CBColor", "Ver en color");
  CBListaProf = Componente<QCheckBox>(Panel1, "CBListaProf", "Añadir lista de profesores");
  CBComentarios = Componente<QCheckBox>(Panel1, "CBComentarios", "Añadir comentarios");
  CBUnoSolo = Componente<QCheckBox>(Panel1, "CBUnoSolo", "Un solo horario en cada hoja");
  CBAcumularGrupos = Componente<QCheckBox>(Panel1, "CBAcumularGrupos", "Acumular grupos en una sola línea");
  CBRepEnCadaCelda = Componente<QCheckBox>(Panel1, "CBRepEnCadaCelda",
                                           "Escribir en todas las celdas (en sesiones múltiples)");
  // Carried through unchanged; the print selection dialog shows them.
  for (QCheckBox* cb : {CBLineas, CBBorrador, CBListaProf, CBComentarios, CBUnoSolo}) cb->setVisible(false);
  LExplicacion = Componente<QLabel>(this, "LExplicacion",
                                    "Pulsar en los botones para seleccionar un elemento.\r\n"
                                    "A continuación hacer click en la banda azul para situar el elemento.\r\n"
                                    "Los elementos se pueden cambiar de posición y redimensionar.\r\n"
                                    "Se pueden usar un máximo de 10.\r\n"
                                    "La banda azul indica el tamaño de cada línea de una celda.\r\n"
                                    "También se puede redimensionar.");
  BOK = Componente<QPushButton>(this, "BOK", "&OK");
  BOK->setDefault(true);
  BCancelar = Componente<QPushButton>(this, "BCancelar", "&Cancelar");

  auto* opciones = new QGridLayout(Panel1);
  opciones->addWidget(Componente<QLabel>(Panel1, "LNLin", "Número de líneas:"), 0, 0);
  opciones->addWidget(SpinNLin, 0, 1);
  opciones->addWidget(Componente<QLabel>(Panel1, "LDesde", "Mostrar desde hora:"), 1, 0);
  opciones->addWidget(SpinDesde, 1, 1);
  opciones->addWidget(Componente<QLabel>(Panel1, "LHasta", "hasta hora:"), 1, 2);
  opciones->addWidget(SpinHasta, 1, 3);
  opciones->addWidget(CBColor, 2, 0, 1, 4);
  opciones->addWidget(CBAcumularGrupos, 3, 0, 1, 4);
  opciones->addWidget(CBRepEnCadaCelda, 4, 0, 1, 4);

  auto* derecha = new QVBoxLayout;
  derecha->addLayout(m.FilaFuentes());
  derecha->addWidget(BFuenteTextos);
  derecha->addWidget(Panel1);
  derecha->addWidget(m.BBorrar);
  derecha->addWidget(m.BDefecto);
  derecha->addWidget(LExplicacion);
  derecha->addStretch(1);
  auto* medio = new QHBoxLayout;
  medio->addWidget(m.fcButtonGroup1);
  medio->addLayout(derecha, 1);
  auto* botones = new QHBoxLayout;
  botones->addStretch(1);
  botones->addWidget(BOK);
  botones->addWidget(BCancelar);
  auto* columna = new QVBoxLayout(this);
  columna->addWidget(m.ScrollBox1, 1);
  columna->addLayout(medio);
  columna->addLayout(botones);

  connect(BFuenteTextos, &QPushButton::clicked, this, [this] { BFuenteTextosClick(); });
  connect(m.BBorrar, &QPushButton::clicked, this, [this] { BBorrarClick(); });
  connect(m.BDefecto, &QPushButton::clicked, this, [this] { BDefectoClick(); });
  connect(BOK, &QPushButton::clicked, this, [this] { BOKClick(); });
  connect(BCancelar, &QPushButton::clicked, this, &QDialog::reject);
  // The dialog filters its own events as well as those of Panel1, so that eventFilter sees a press
  // on either of them.
  installEventFilter(this);
  Panel1->installEventFilter(this);

  // This comes last because loading needs the mock-up, the spin boxes and the check boxes to
  // exist.
  FormCreate();
}

TFormConfCelda::~TFormConfCelda() {
  if (FormConfCelda == this) FormConfCelda = nullptr;
}

void TFormConfCelda::FormCreate() {
  Maqueta->ElementoPendiente = -1;
  CargarMaqueta(true);
  // Hidden here and shown again by FormActivate in the teacher views. Its state is loaded and
  // saved in the other views too, so their option byte passes through OK unchanged.
  CBAcumularGrupos->setVisible(false);
  const TConfCelda& c = ConfCeldas[conf_];
  SpinNLin->setValue(c.NumLineas);
  SpinDesde->setValue(c.PrimeraHora);
  SpinHasta->setValue(c.UltimaHora);
  for (const auto& [casilla, opcion] : Casillas()) casilla->setChecked(Opcion(c, opcion));
  // Filling the two font boxes would otherwise send their change signals, as if the user had
  // picked a font. The blockers last until the end of the method.
  const QSignalBlocker a(Maqueta->FontCombo), b(Maqueta->FontSizeCombo);
  Maqueta->FontCombo->setCurrentFont(Maqueta->BFuente->font());
  Maqueta->FontSizeCombo->setEditText(QString::number(Maqueta->BFuente->font().pointSize()));
}

// Loading and saving both walk this list, so a box cannot be read from one byte and written to
// another. kCBAjustarCeldas has no box here, and BOKClick therefore leaves that byte as it was.
std::array<std::pair<QCheckBox*, int>, 8> TFormConfCelda::Casillas() const {
  return {{{CBLineas, kCBLineas},
           {CBBorrador, kCBBorrador},
           {CBColor, kCBColor},
           {CBListaProf, kCBListaProf},
           {CBComentarios, kCBComentarios},
           {CBUnoSolo, kCBUnoSolo},
           {CBAcumularGrupos, kCBAcumularGrupos},
           {CBRepEnCadaCelda, kCBRepEnCadaCelda}}};
}

void TFormConfCelda::showEvent(QShowEvent* evento) {
  // The help text's line breaks as the label shows them.
  if (LExplicacion->text().contains(QLatin1Char('\r'))) {
    // In EditarConfCelda the window is translated before it is shown, so this works on the
    // translated text. Once the carriage returns are gone the condition fails, and later showings
    // skip the step.
    LExplicacion->setText(LExplicacion->text().replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    adjustSize();
  }
  // FormActivate appends to the current title, so a second run would add the view's word twice.
  if (!titulado_) FormActivate();
  titulado_ = true;
  QDialog::showEvent(evento);
}

// Completes the title with the word for the view: "Configuración de celda de" becomes
// "Configuración de celda de Profesor" when the default texts apply. If the lookup leaves the
// buffer empty, the row's complete fixed title replaces it.
void TFormConfCelda::FormActivate() {
  const int vista = VistaDeConf(conf_);
  for (const TTituloVista& t : kTitulos) {
    if (t.vista != vista) continue;
    TextoMensaje[0] = '\0';
    TextoIdioma(t.clave, t.defecto, TextoMensaje);
    if (TextoMensaje[0]) setWindowTitle(windowTitle() + QLatin1Char(' ') + DeCp1252(TextoMensaje));
    else setWindowTitle(DeCp1252(t.fijo));
  }
  if (VistaDeProfesores(vista)) CBAcumularGrupos->setVisible(true);
}

bool TFormConfCelda::eventFilter(QObject* watched, QEvent* event) {
  // A click on the background or on the options panel cancels a pending placement.
  if ((watched == this || watched == Panel1) && event->type() == QEvent::MouseButtonPress) FormClick();
  // The press is passed on after the placement ends, so the widget still handles it normally.
  return QDialog::eventFilter(watched, event);
}

void TFormConfCelda::FormClick() { Maqueta->TerminarColocacion(); }

// Reloads the mock-up and the font of the other texts, but not the spin boxes or check boxes. A
// stored line width below 10 is shown as 150 and a height below 10 as 25. fuenteTextos_ is a
// working copy that reaches the record only through OK.
void TFormConfCelda::CargarMaqueta(bool) {
  const TConfCelda& c = ConfCeldas[conf_];
  fuenteTextos_ = FuenteTextos(conf_);
  BFuenteTextos->setFont(ComoQFont(fuenteTextos_));
  // The elements are created at the first loading.
  Maqueta->Cargar(QSize(c.AnchoCelda < 10 ? 150 : c.AnchoCelda, c.AltoCelda < 10 ? 25 : c.AltoCelda), c.CodigosCelda,
                  c.RectCelda, FuentesConfCeldas[conf_].Celda, fuenteTextos_,
                  [](int tipo) { return std::string(kTiposCelda[tipo - 1].muestra); }, true);
}

void TFormConfCelda::SizeControl1TargetChanging(QWidget* NewTarget, bool& IsValidTarget) {
  if (!NewTarget) return;  // releasing is always allowed
  if (NewTarget == Maqueta->PanelCelda) Maqueta->ActivarFuentes(false);
  // Tag 0 marks something that cannot be selected; the panel and the element kinds all have a Tag
  // of 1 or more.
  if (Tag(NewTarget) == 0) IsValidTarget = false;
}

void TFormConfCelda::SizeControl1TargetChanged(QWidget* NewTarget) {
  if (!NewTarget) return;
  TMaqueta& m = *Maqueta;
  // The blue band can be resized but not moved, and it has no font of its own, so the font
  // controls go off.
  if (NewTarget == m.PanelCelda) {
    m.ActivarFuentes(false);
    m.SizeControl1->SetControlActions(caSizeOnly);
    return;
  }
  // i is the label's slot and picks the font to show; the Tag is the kind of element. Without a
  // selected slot there is no font to show.
  const int i = m.Seleccionado();
  if (i < 0 || Tag(NewTarget) < 1) return;
  m.ActivarFuentes(true);
  m.MostrarFuente(i);
  m.SizeControl1->SetControlActions(caSizeMove);
}

void TFormConfCelda::BFuenteTextosClick() {
  // The font dialog works on a copy, so a cancelled choice leaves fuenteTextos_ alone. The button
  // shows the font in use either way.
  plataforma::Fuente f = fuenteTextos_;
  if (plataforma::Dialogos().ElegirFuente(f)) fuenteTextos_ = f;
  BFuenteTextos->setFont(ComoQFont(fuenteTextos_));
}

void TFormConfCelda::BBorrarClick() {
  Maqueta->BBorrarClick(ConfCeldas[conf_].CodigosCelda);
  Maqueta->PanelCelda->setFocus();
}

// Applies the template to the record, sets the rectangles and width for the view, and reloads the
// mock-up. Cancel does not bring the earlier layout back, and layout changes not yet stored are
// lost.
void TFormConfCelda::BDefectoClick() {
  PlantillaPorDefecto(conf_, 1);
  TConfCelda& c = ConfCeldas[conf_];
  // The defaults of the views: two elements in a 92-pixel line, three in the room views'
  // 136-pixel line.
  const int vista = VistaDeConf(conf_);
  // The group views use slots 0 and 1 and empty slot 2. In the single view the elements are 40
  // wide with 4 pixels around them: 4 + 40 + 4 + 40 + 4 gives 92. For all groups the first element
  // ends at 42, so it is 38 wide.
  if (vista == kVistaGrupo || vista == kVistaGrupos) {
    Codigo(c.CodigosCelda[2], ".");
    Rect(c.RectCelda[0], 4, 4, vista == kVistaGrupo ? 44 : 42, 20);
    Rect(c.RectCelda[1], 48, 4, 88, 20);
    c.AnchoCelda = 92;
  } else if (vista == kVistaProfesor || vista == kVistaProfesores) {
    // The teacher views leave out the middle slot, so slot 2 takes the second position, from 48 to
    // 88.
    Codigo(c.CodigosCelda[1], ".");
    Rect(c.RectCelda[0], 4, 4, 44, 20);
    Rect(c.RectCelda[2], 48, 4, 88, 20);
    c.AnchoCelda = 92;
  } else {
    // The room views keep all three slots: three elements of 40 and four gaps of 4 make 136.
    Rect(c.RectCelda[0], 4, 4, 44, 20);
    Rect(c.RectCelda[1], 48, 4, 88, 20);
    Rect(c.RectCelda[2], 92, 4, 132, 20);
    c.AnchoCelda = 136;
  }
  CargarMaqueta(false);
}

// Copies everything the dialog shows into the record and its fonts, then closes with Accepted.
// Nothing is checked between the two hour boxes, so the values are stored as entered.
void TFormConfCelda::BOKClick() {
  TMaqueta& m = *Maqueta;
  TConfCelda& c = ConfCeldas[conf_];
  TFuentesConfCelda& f = FuentesConfCeldas[conf_];
  c.NumLineas = SpinNLin->value();
  c.AltoCelda = m.PanelCelda->height();
  c.AnchoCelda = m.PanelCelda->width();
  c.PrimeraHora = SpinDesde->value();
  c.UltimaHora = SpinHasta->value();
  for (const auto& [casilla, opcion] : Casillas()) c.Opciones[opcion] = casilla->isChecked() ? 1 : 0;
  FuenteTextos(conf_) = fuenteTextos_;
  for (int i = 0; i < kElementosConf; ++i) {
    // Slots keep their index here instead of being compacted: with slot 1 hidden, slot 2 is still
    // stored as slot 2. A hidden slot gets the code "." and the font of the other texts, and its
    // old rectangle stays.
    if (m.Elementos[i]->isHidden()) {
      Codigo(c.CodigosCelda[i], ".");
      f.Celda[i] = fuenteTextos_;
      continue;
    }
    Codigo(c.CodigosCelda[i], m.CodigoDe(i));
    m.RectDe(i, c.RectCelda[i]);
    f.Celda[i] = m.Fuentes[i];
  }
  accept();
}

// Translation has to come before exec, because the first showing appends the view's word to the
// title that is then in place. The dialog is a local object and is gone when the function returns,
// so results are read from the record.
bool EditarConfCelda(TMarcoSoluc* marco, int conf) {
  TFormConfCelda dialogo(marco, conf);
  TraducirVentana(&dialogo);
  return dialogo.exec() == QDialog::Accepted;
}
