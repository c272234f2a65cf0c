/*
 * Builds and runs the dialog in which the user picks which timetables to print and edits one print
 * record, the ConfCeldas entry conf_ of the chosen view. The constructor creates the controls and
 * their connections and then calls FormCreate, which fills them from that record. Edits stay in
 * the controls and the font members until BOKClick, which checks the numbers and the page as a
 * whole before it writes the record back. The selection itself is not stored in the record: after
 * accept() the caller reads it through Eleccion, so the dialog must still exist then.
 */
#include "timetable/printing/gui/selecimp.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <array>
#include <cmath>

#include "platform/dbase/dbase.h"
#include "platform/gui/componentes.h"
#include "timetable/model/idioma.h"
#include "timetable/printing/conf_impresion.h"
#include "timetable/printing/gui/grupo_opciones.h"
#include "timetable/data/estados.h"
#include "timetable/solution/gui/dibujo.h"
#include "timetable/solution/vista.h"

using plataforma::ACp1252;
using plataforma::Componente;
using plataforma::DeCp1252;
using plataforma::Nombrado;

TFormSelecImprimir* FormSelecImprimir = nullptr;

namespace {

// Field text leaves the dialog in code page 1252, the encoding in which the numbers, lists and
// messages below are handled.
std::string Texto(const QLineEdit* e) { return ACp1252(e->text()); }

QLineEdit* Edicion(QWidget* padre, const char* nombre) {
  auto* e = Nombrado(new QLineEdit(padre), nombre);
  e->setMaximumWidth(80);
  return e;
}

// The texts begin with a blank because showEvent appends them to the caption. The constructor
// admits no view that VistaDeHorario refuses, so the default branch is for the remaining timetable
// view and not for errors.
const char* SufijoVista(int vista) {
  switch (vista) {
    case kVistaProfesor: return " de profesores";
    case kVistaGrupo: return " de grupos";
    case kVistaAula: return " de horarios de aulas";
    case kVistaProfesores: return " de horarios de profesores";
    case kVistaGrupos: return " de horarios de grupos";
    default: return " de horarios de aulas";
  }
}

}  // namespace

// An unknown view falls back to kVistaProfesor. conf_ is computed from the corrected vista_, not
// from the parameter, which works because vista_ is declared before conf_ in the class; swapping
// the two declarations would read vista_ before it is set.
TFormSelecImprimir::TFormSelecImprimir(QWidget* owner, int vista)
    : QDialog(owner), vista_(VistaDeHorario(vista) ? vista : kVistaProfesor), conf_(ConfDeVista(vista_)) {
  FormSelecImprimir = this;
  setObjectName(QStringLiteral("FormSelecImprimir"));
  setWindowTitle(DeCp1252("Selección"));

  CBHorActual = Componente<QCheckBox>(this, "CBHorActual", "Imprimir solo horario actual");
  LDesde = Componente<QLabel>(this, "LDesde", "Desde horario nº");
  EdDesde = Edicion(this, "EdDesde");
  Lhasta = Componente<QLabel>(this, "Lhasta", "hasta horario nº");
  EdHasta = Edicion(this, "EdHasta");
  LabAbrev = Componente<QLabel>(this, "LabAbrev", "Solo los siguientes horarios (abreviaturas separadas por comas)");
  EdAbrevHorarios = Nombrado(new QLineEdit(this), "EdAbrevHorarios");
  LDepart = Componente<QLabel>(this, "LDepart", "Departamento:");
  EdDepart = Nombrado(new QComboBox(this), "EdDepart");
  // The box is editable, so a department can be typed even when the table could not be read, and
  // the text can also be left blank.
  EdDepart->setEditable(true);
  EdDepart->setMinimumWidth(220);

  GBPapel = Componente<QGroupBox>(this, "GBPapel", "Papel");
  CBTamPapel = Nombrado(new QComboBox(GBPapel), "CBTamPapel");
  EditAncho = Edicion(GBPapel, "EditAncho");
  EditAlto = Edicion(GBPapel, "EditAlto");
  EditColumnas = Edicion(GBPapel, "EditColumnas");
  RGOrienta = CrearGrupoOrientacion(GBPapel);
  GBMargenes = Componente<QGroupBox>(GBPapel, "GBMargenes", "Márgenes");
  EditMargenSup = Edicion(GBMargenes, "EditMargenSup");
  EditMargenInf = Edicion(GBMargenes, "EditMargenInf");
  EditMargenDer = Edicion(GBMargenes, "EditMargenDer");
  EditMargenIzq = Edicion(GBMargenes, "EditMargenIzq");

  CBLineas = Componente<QCheckBox>(this, "CBLineas", "Dibujar líneas");
  CBBorrador = Componente<QCheckBox>(this, "CBBorrador", "Borrador");
  CBColor = Componente<QCheckBox>(this, "CBColor", "Imprimir en color");
  CBListaProf = Componente<QCheckBox>(this, "CBListaProf", "Añadir lista de asignaturas");
  CBComentarios = Componente<QCheckBox>(this, "CBComentarios", "Añadir comentarios");
  CBUnoSolo = Componente<QCheckBox>(this, "CBUnoSolo", "Un solo horario en cada hoja");
  CBAjustarCeldas = Componente<QCheckBox>(this, "CBAjustarCeldas", "Ajustar celdas en altura");
  BFuenteFila0 = Componente<QPushButton>(this, "BFuenteFila0", "Fuente de la fila 0");
  BFuenteColum0 = Componente<QPushButton>(this, "BFuenteColum0", "Fuente de la columna 0");
  BFuenteListados = Componente<QPushButton>(this, "BFuenteListados", "Fuente de los listados");
  BOK = Componente<QPushButton>(this, "BOK", "OK");
  BOK->setDefault(true);
  BCancelar = Componente<QPushButton>(this, "BCancelar", "Cancelar");

  // Layout: the selection on top, then paper beside options and fonts, then the buttons.
  auto* seleccion = new QGridLayout;
  seleccion->addWidget(CBHorActual, 0, 0, 1, 4);
  seleccion->addWidget(LDesde, 1, 0);
  seleccion->addWidget(EdDesde, 1, 1);
  seleccion->addWidget(Lhasta, 1, 2);
  seleccion->addWidget(EdHasta, 1, 3);
  seleccion->addWidget(LabAbrev, 2, 0, 1, 4);
  seleccion->addWidget(EdAbrevHorarios, 3, 0, 1, 4);
  seleccion->addWidget(LDepart, 4, 0);
  seleccion->addWidget(EdDepart, 4, 1, 1, 3);

  auto* margenes = new QFormLayout(GBMargenes);
  margenes->addRow(Componente<QLabel>(GBMargenes, "LSuperior", "Superior:"), EditMargenSup);
  margenes->addRow(Componente<QLabel>(GBMargenes, "LInferior", "Inferior:"), EditMargenInf);
  margenes->addRow(Componente<QLabel>(GBMargenes, "LDerecho", "Derecho:"), EditMargenDer);
  margenes->addRow(Componente<QLabel>(GBMargenes, "LIzquierdo", "Izquierdo:"), EditMargenIzq);
  // The paper's measures and orientation, with the margins beside them: the dialog stays
  // within a screen 800 pixels high.
  auto* medidas = new QFormLayout;
  medidas->addRow(Componente<QLabel>(GBPapel, "LTamPapel", "Tamaño del papel:"), CBTamPapel);
  medidas->addRow(Componente<QLabel>(GBPapel, "LAncho", "Ancho:"), EditAncho);
  medidas->addRow(Componente<QLabel>(GBPapel, "LAlto", "Alto:"), EditAlto);
  medidas->addRow(Componente<QLabel>(GBPapel, "LColumnas", "Columnas:"), EditColumnas);
  auto* papel = new QGridLayout(GBPapel);
  papel->addLayout(medidas, 0, 0);
  papel->addWidget(GBMargenes, 0, 1);
  papel->addWidget(RGOrienta, 1, 0, 1, 2);

  auto* opciones = new QVBoxLayout;
  // Some of these boxes are hidden later by FormCreate; a hidden widget takes no room in a Qt
  // layout, so the column closes up without gaps.
  for (QWidget* w : std::initializer_list<QWidget*>{CBLineas, CBBorrador, CBColor, CBListaProf, CBComentarios,
                                                    CBUnoSolo, CBAjustarCeldas, BFuenteFila0, BFuenteColum0,
                                                    BFuenteListados})
    opciones->addWidget(w);
  opciones->addStretch(1);
  auto* medio = new QHBoxLayout;
  medio->addWidget(GBPapel);
  medio->addLayout(opciones);
  auto* botones = new QHBoxLayout;
  botones->addStretch(1);
  botones->addWidget(BOK);
  botones->addWidget(BCancelar);
  auto* columna = new QVBoxLayout(this);
  columna->addLayout(CrearCabecera());
  columna->addLayout(seleccion);
  columna->addLayout(medio);
  columna->addLayout(botones);

  // The activated signal comes from a choice by the user and not from setCurrentIndex, so filling
  // the dialog does not replace the record's own measures with those of the listed paper.
  connect(CBTamPapel, &QComboBox::activated, this, [this] { CBTamPapelChange(); });
  connect(RGOrienta, &TGrupoOpciones::Cambiado, this, [this] { CBTamPapelChange(); });
  // The font buttons work on the dialog's own members; the record's fonts are assigned in
  // BOKClick, so a font chosen before Cancelar does not reach the record.
  connect(BFuenteFila0, &QPushButton::clicked, this, [this] { ElegirFuente(BFuenteFila0, fuenteFila0_); });
  connect(BFuenteColum0, &QPushButton::clicked, this, [this] { ElegirFuente(BFuenteColum0, fuenteColum0_); });
  connect(BFuenteListados, &QPushButton::clicked, this,
          [this] { ElegirFuente(BFuenteListados, fuenteListados_); });
  connect(BOK, &QPushButton::clicked, this, [this] { BOKClick(); });
  connect(BCancelar, &QPushButton::clicked, this, &QDialog::reject);

  // This must stay last: FormCreate uses the controls, the header layout and the connections made
  // above.
  FormCreate();
}

TFormSelecImprimir::~TFormSelecImprimir() {
  // The pointer is cleared only if it still names this dialog; a second dialog created meanwhile
  // has put itself there and must stay registered.
  if (FormSelecImprimir == this) FormSelecImprimir = nullptr;
}

// Adapts the dialog to the view and loads the record. What does not apply to the view is hidden
// rather than removed, so the other methods can use the controls without asking whether they
// exist.
void TFormSelecImprimir::FormCreate() {
  sufijo_ = SufijoVista(vista_);
  const bool todos = VistaDeTodos(vista_);
  // The hidden option boxes are still loaded from the record and written back by BOKClick, so
  // their option bytes pass through with the values they had, as 0 or 1.
  for (QWidget* w : std::initializer_list<QWidget*>{CBComentarios, CBListaProf, CBHorActual, CBUnoSolo, CBAjustarCeldas})
    w->setVisible(!todos);
  const bool profesores = VistaDeProfesores(vista_);
  LDepart->setVisible(profesores);
  EdDepart->setVisible(profesores);
  if (profesores) {
    // The departments of Depart.dbf; an unreadable table leaves the list empty.
    try {
      plataforma::Tabla departamentos("Tempox", "Depart.dbf");
      departamentos.Open();
      departamentos.SetIndexName("DEP");
      for (departamentos.First(); !departamentos.Eof(); departamentos.Next())
        EdDepart->addItem(DeCp1252(departamentos.FieldByName("DEP").AsString()));
    } catch (const plataforma::ErrorDbase&) {
    }
    // A combo box takes its first item as current when it is filled. Without these two lines
    // Eleccion(true) would return the first department although the user chose none.
    EdDepart->setCurrentIndex(-1);
    EdDepart->setEditText(QString());
  }

  const TConfCelda& c = ConfCeldas[conf_];
  for (const auto& [casilla, opcion] : Casillas()) casilla->setChecked(Opcion(c, opcion));

  for (const TPapel& p : TablaPapeles) CBTamPapel->addItem(DeCp1252(p.Nombre));
  const int papel = TamPapel(c);
  // A paper number outside TablaPapeles, for instance kNumPapeles itself, shows no entry at all;
  // the width and height below still come from the record.
  CBTamPapel->setCurrentIndex(papel >= 0 && papel < kNumPapeles ? papel : -1);
  RGOrienta->SetItemIndex(Orientacion(c) == 1 ? 1 : 0);

  // The measures are set after the orientation. If setting the orientation signals a change,
  // CBTamPapelChange may fill in the standard measures, and these lines then restore what the
  // record holds.
  EditAncho->setText(DeCp1252(TextoDecimal(c.AnchoPapel)));
  EditAlto->setText(DeCp1252(TextoDecimal(c.AltoPapel)));
  EditMargenSup->setText(DeCp1252(TextoDecimal(c.Margenes[kMargenSuperior])));
  EditMargenIzq->setText(DeCp1252(TextoDecimal(c.Margenes[kMargenIzquierdo])));
  EditMargenInf->setText(DeCp1252(TextoDecimal(c.Margenes[kMargenInferior])));
  EditMargenDer->setText(DeCp1252(TextoDecimal(c.Margenes[kMargenDerecho])));
  EditColumnas->setText(QString::number(Columnas(c)));

  PrepararCabecera(true);
}

// The one place that ties a box to its option byte. FormCreate loads and BOKClick saves through
// this list, so a new option added here is handled in both directions; the array size must grow
// with it.
std::array<std::pair<QCheckBox*, int>, 7> TFormSelecImprimir::Casillas() const {
  return {{{CBLineas, kCBLineas},
           {CBBorrador, kCBBorrador},
           {CBColor, kCBColor},
           {CBListaProf, kCBListaProf},
           {CBComentarios, kCBComentarios},
           {CBUnoSolo, kCBUnoSolo},
           {CBAjustarCeldas, kCBAjustarCeldas}}};
}

void TFormSelecImprimir::showEvent(QShowEvent* evento) {
  // The view's words follow the caption as the language file gives it.
  if (!titulado_) setWindowTitle(windowTitle() + DeCp1252(sufijo_));
  // The suffix goes on once, however often the dialog is shown. Without the flag a second show
  // would turn "Selección de grupos" into "Selección de grupos de grupos".
  titulado_ = true;
  QDialog::showEvent(evento);
}

// Serves both the paper list and the orientation group, since either one alters width and height.
// When MedidasPapel gives no measures for the choice, the fields keep what was typed in them.
void TFormSelecImprimir::CBTamPapelChange() {
  float ancho = 0, alto = 0;
  if (!MedidasPapel(CBTamPapel->currentIndex(), RGOrienta->ItemIndex() == 1 ? 1 : 0, ancho, alto)) return;
  EditAncho->setText(DeCp1252(TextoDecimal(ancho)));
  EditAlto->setText(DeCp1252(TextoDecimal(alto)));
}

// The font dialog works on a copy, so a cancelled choice leaves the member as it was. The button
// then shows the current font in its own lettering in either case.
void TFormSelecImprimir::ElegirFuente(QPushButton* boton, plataforma::Fuente& fuente) {
  plataforma::Fuente elegida = fuente;
  if (plataforma::Dialogos().ElegirFuente(elegida)) fuente = elegida;
  boton->setFont(ComoQFont(fuente));
}

void TFormSelecImprimir::BOKClick() {
  // Every number first, so that a faulty field leaves the record as it was.
  struct Numero {
    QLineEdit* campo;
    bool entero;
    double valor = 0;
  };
  // The positions matter: numeros[0] to numeros[6] are assigned by index further down, so a change
  // of order here must be made there too.
  Numero numeros[] = {{EditAncho, false}, {EditAlto, false},       {EditColumnas, true},   {EditMargenSup, false},
                      {EditMargenIzq, false}, {EditMargenInf, false}, {EditMargenDer, false}};
  for (Numero& n : numeros) {
    const std::string texto = Texto(n.campo);
    // The column count must be a whole number: 3 passes, while 2.5 differs from its floor 2 and is
    // refused with the same message as text that is no number.
    if (!LeerDecimal(texto, n.valor) || (n.entero && n.valor != std::floor(n.valor))) {
      plataforma::MostrarMensaje("«" + texto + "» no es un valor numérico válido.", TituloAtencion,
                                 plataforma::Icono::Aviso);
      // Focus and selection go to the faulty field, so that typing replaces its text at once. The
      // loop stops at the first fault, so later ones are told on the next OK.
      n.campo->setFocus();
      n.campo->selectAll();
      return;
    }
  }
  // The fields are now known to be numbers, so the page can be judged as a whole. The department
  // plays no part in that and is not read.
  const TEleccionHorario pagina = Eleccion(false);
  if (const std::string problema = ProblemaPagina(pagina); !problema.empty()) {
    plataforma::MostrarMensaje(problema, TituloAtencion, plataforma::Icono::Aviso);
    EditColumnas->setFocus();
    return;
  }

  TConfCelda& c = ConfCeldas[conf_];
  for (const auto& [casilla, opcion] : Casillas()) c.Opciones[opcion] = casilla->isChecked() ? 1 : 0;
  // Draft printing excludes colour. This has to follow the loop, which would otherwise set the
  // colour byte again from its box.
  if (CBBorrador->isChecked()) c.Opciones[kCBColor] = 0;
  FijarTamPapel(c, CBTamPapel->currentIndex());
  FijarOrientacion(c, RGOrienta->ItemIndex() == 1 ? 1 : 0);
  c.AnchoPapel = static_cast<float>(numeros[0].valor);
  c.AltoPapel = static_cast<float>(numeros[1].valor);
  FijarColumnas(c, static_cast<int>(numeros[2].valor));
  c.Margenes[kMargenSuperior] = static_cast<float>(numeros[3].valor);
  c.Margenes[kMargenIzquierdo] = static_cast<float>(numeros[4].valor);
  c.Margenes[kMargenInferior] = static_cast<float>(numeros[5].valor);
  c.Margenes[kMargenDerecho] = static_cast<float>(numeros[6].valor);
  FuenteFila0(conf_) = fuenteFila0_;
  FuenteColum0(conf_) = fuenteColum0_;
  FuenteListados(conf_) = fuenteListados_;
  SalvarCabecera();
  accept();
}

TEleccionHorario TFormSelecImprimir::Eleccion(bool conDepart) const {
  TEleccionHorario e;
  // Ignores whether the reading succeeded. After OK that is no loss for the page fields, because
  // BOKClick has already accepted these seven texts.
  auto decimal = [](const QLineEdit* campo) {
    double v = 0;
    LeerDecimal(Texto(campo), v);
    return v;
  };
  e.SoloHorarioActual = CBHorActual->isChecked() ? 1 : 0;
  e.HorarioDesde = CadenaAEntero(Texto(EdDesde).c_str());
  e.HorarioHasta = CadenaAEntero(Texto(EdHasta).c_str());
  e.AbrevHorarios = ListaAbreviaturas(Texto(EdAbrevHorarios));
  // Trailing blanks are cut from the department: "MAT  " becomes "MAT", and a text of blanks
  // becomes empty. Leading blanks stay.
  if (conDepart) {
    e.DepartImprimir = ACp1252(EdDepart->currentText());
    while (!e.DepartImprimir.empty() && e.DepartImprimir.back() == ' ') e.DepartImprimir.pop_back();
  }
  e.PapelAncho = decimal(EditAncho);
  e.PapelAlto = decimal(EditAlto);
  e.PapelColumnas = decimal(EditColumnas);
  e.MargenIzquierdo = decimal(EditMargenIzq);
  e.MargenSuperior = decimal(EditMargenSup);
  e.MargenDerecho = decimal(EditMargenDer);
  e.MargenInferior = decimal(EditMargenInf);
  return e;
}
