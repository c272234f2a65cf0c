/*
 * Builds the dialogs for choosing a room, permuting and exchanging sessions, and offers plain
 * functions through which a move can be explained in a viewer and a room asked for. Buttons made
 * by Boton close their dialog with a fixed number, which is how a caller learns the choice. For an
 * exchange, FijarEntidad comes before FormActivate, which fills in the starting codes, and
 * LeerDatos then copies the controls into the shared DatosIntercambio. The viewer functions share
 * FormVerCambios, which CrearVisorMovimiento sets up, and have a fallback for when it is null.
 */
#include "timetable/solution/gui/edicion_gui.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include <array>
#include <cstdio>
#include <cstring>

#include "platform/gui/componentes.h"
#include "timetable/generation/gui/cambios.h"
#include "timetable/generation/gui/generar.h"
#include "platform/texto.h"
#include "timetable/model/idioma.h"
#include "timetable/shell/ventanas/traducir.h"
#include "timetable/solution/comprobaciones.h"
#include "timetable/solution/edicion.h"
#include "timetable/solution/gui/marco_soluc.h"
#include "timetable/solution/movimientos.h"

using plataforma::Componente;
using plataforma::DeCp1252;
using plataforma::Nombrado;

namespace {

QPushButton* Boton(QDialog* dialogo, QLayout* capa, const char* nombre, const char* titulo, int resultado) {
  auto* b = Componente<QPushButton>(dialogo, nombre, titulo);
  capa->addWidget(b);
  // done() closes the dialog and makes exec() return resultado, so the numbers passed to Boton are
  // a contract with the code that runs the dialog.
  QObject::connect(b, &QPushButton::clicked, dialogo, [dialogo, resultado] { dialogo->done(resultado); });
  return b;
}

void Traducir(QWidget* ventana) {
  if (ServiciosMarco.Traducir) ServiciosMarco.Traducir(ventana);
}

// strnlen stops at the end of the array, so an abbreviation that fills it without a terminating
// zero is still read correctly.
std::string Abrev(const TEntidad& e) { return std::string(e.ABREV, strnlen(e.ABREV, sizeof e.ABREV)); }

// A code box over an entity kind: the codes of its used records, editable.
QComboBox* Codigos(QWidget* padre, const char* nombre, const TEntidad* fichas, int cuenta) {
  auto* combo = Nombrado(new QComboBox(padre), nombre);
  combo->setEditable(true);
  for (int i = 0; i < cuenta; ++i)
    if (fichas[i].Indice != kNinguno) combo->addItem(DeCp1252(Abrev(fichas[i])));
  // Adding the first item to a combo box selects it; -1 undoes that, so the box starts empty
  // instead of proposing a code.
  combo->setCurrentIndex(-1);
  return combo;
}

QComboBox* CodigosAsignatura(QWidget* padre, const char* nombre) {
  auto* combo = Nombrado(new QComboBox(padre), nombre);
  combo->setEditable(true);
  // The scan is bounded by the count in use and by the table's capacity, and skips records marked
  // kNinguno.
  for (int i = 0; i < NumNombresAsig && i < CapNombresAsig; ++i)
    if (NombresAsig[i].Indice != kNinguno)
      combo->addItem(DeCp1252(std::string(NombresAsig[i].ABREV, strnlen(NombresAsig[i].ABREV, 5))));
  combo->setCurrentIndex(-1);
  return combo;
}

void Codigo(char (&destino)[5], const QComboBox* combo) {
  // Keeps at most four bytes and always ends them with a zero: " MATEM " is trimmed and stored as
  // "MATE".
  std::snprintf(destino, sizeof destino, "%.4s", plataforma::ACp1252(combo->currentText().trimmed()).c_str());
}

}  // namespace

// ---------------------------------------------------------------------------------------

TFormSelecAula::TFormSelecAula(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("FormSelecAula"));
  setWindowTitle(DeCp1252("Seleccionar aula"));
  auto* capa = new QVBoxLayout(this);
  labAulaActual = Nombrado(new QLabel(this), "labAulaActual");
  labAulasDisp = Nombrado(new QLabel(this), "labAulasDisp");
  for (QLabel* l : {labAulaActual, labAulasDisp}) {
    l->setWordWrap(true);
    l->setProperty(kPropiedadTextoDatos, true);
    capa->addWidget(l);
  }
  auto* fila = new QHBoxLayout;
  LAula = Componente<QLabel>(this, "LAula", "Aula:");
  CBAula = Nombrado(new QComboBox(this), "CBAula");
  fila->addWidget(LAula);
  fila->addWidget(CBAula, 1);
  capa->addLayout(fila);
  LEscriba = Componente<QLabel>(this, "LEscriba", "Seleccione un aula de la lista anterior");
  capa->addWidget(LEscriba);
  auto* cualquiera = new QHBoxLayout;
  CBCualquiera = Nombrado(new QCheckBox(this), "CBCualquiera");
  LCualquiera = Componente<QLabel>(this, "LCualquiera", "Cualquiera de las disponibles.");
  cualquiera->addWidget(CBCualquiera);
  cualquiera->addWidget(LCualquiera, 1);
  capa->addLayout(cualquiera);
  auto* botones = new QHBoxLayout;
  BOK = Boton(this, botones, "BOK", "OK", 1);
  BCancelar = Boton(this, botones, "BCancelar", "Cancelar", 2);
  capa->addLayout(botones);
  CBCualquiera->setChecked(CualquierAula != 0);
  connect(CBCualquiera, &QCheckBox::clicked, this, [this] { CBCualquieraClick(); });
  // setChecked does not emit clicked, so the handler is called by hand to make the visible
  // controls agree with the box.
  CBCualquieraClick();
}

void TFormSelecAula::CBCualquieraClick() {
  // Choosing a room and accepting any available one exclude each other, so the room controls show
  // just while the box is unchecked.
  const bool elegir = !CBCualquiera->isChecked();
  for (QWidget* w : std::initializer_list<QWidget*>{LEscriba, LAula, CBAula}) w->setVisible(elegir);
}

TFormPermutar::TFormPermutar(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("FormPermutar"));
  setWindowTitle(DeCp1252("Permutar"));
  // CustomizeWindowHint drops the default title bar buttons and WindowTitleHint brings back the
  // title alone, which leaves the four buttons below as the visible way out.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  auto* capa = new QHBoxLayout(this);
  // Four different results, 6, 1, 7 and 2, let the caller tell mark, permute, clear and close
  // apart.
  BMarcar = Boton(this, capa, "BMarcar", "&Marcar", 6);
  BPermutar = Boton(this, capa, "BPermutar", "&Permutar", 1);
  BLimpiar = Boton(this, capa, "BLimpiar", "&Limpiar", 7);
  BCerrar = Boton(this, capa, "BCerrar", "&Cerrar", 2);
}

TFormIntercambiar::TFormIntercambiar(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("FormIntercambiar"));
  setWindowTitle(DeCp1252("Intercambiar"));
  auto* capa = new QVBoxLayout(this);
  PageControl = Nombrado(new QTabWidget(this), "PageControl");
  capa->addWidget(PageControl);

  TabDiasHoras = Nombrado(new QWidget(PageControl), "TabDiasHoras");
  PageControl->addTab(TabDiasHoras, DeCp1252("Días y horas"));
  auto* dh = new QGridLayout(TabDiasHoras);
  auto giro = [this](const char* nombre, int maximo) {
    auto* s = Nombrado(new QSpinBox(TabDiasHoras), nombre);
    // The range starts at 0 because 0 stands for the whole band. The 7 given for days is a first
    // limit that FormActivate replaces with NumDias; the hour limit stays at 20.
    s->setRange(0, maximo);
    return s;
  };
  EdDia1 = giro("EdDia1", 7);
  EdHora1 = giro("EdHora1", 20);
  EdDia2 = giro("EdDia2", 7);
  EdHora2 = giro("EdHora2", 20);
  dh->addWidget(EdDia1, 0, 0);
  dh->addWidget(EdHora1, 0, 1);
  dh->addWidget(Componente<QLabel>(TabDiasHoras, "Label1", "con"), 0, 2);
  dh->addWidget(EdDia2, 0, 3);
  dh->addWidget(EdHora2, 0, 4);
  auto* nota = Componente<QLabel>(TabDiasHoras, "Label2",
                                  "Poner 0 en días o en horas para que el cambio afecte a toda la banda");
  nota->setWordWrap(true);
  dh->addWidget(nota, 1, 0, 1, 5);
  dh->addWidget(Componente<QLabel>(TabDiasHoras, "Label3", "para:"), 2, 0);
  // The lists are filled once, here; records added while the dialog exists do not appear in them.
  wwDBLookupComboDlgProfes = Codigos(TabDiasHoras, "wwDBLookupComboDlgProfes", FichasProfesores, NumProfesores);
  wwDBLookupComboDlgGrupos = Codigos(TabDiasHoras, "wwDBLookupComboDlgGrupos", FichasGrupos, NumGrupos);
  wwDBLookupComboDlgAulas = Codigos(TabDiasHoras, "wwDBLookupComboDlgAulas", FichasAulas, NumAulas);
  dh->addWidget(Componente<QLabel>(TabDiasHoras, "Label4", "Prof:"), 3, 0);
  dh->addWidget(wwDBLookupComboDlgProfes, 3, 1, 1, 4);
  dh->addWidget(Componente<QLabel>(TabDiasHoras, "Label5", "Grupo:"), 4, 0);
  dh->addWidget(wwDBLookupComboDlgGrupos, 4, 1, 1, 4);
  dh->addWidget(Componente<QLabel>(TabDiasHoras, "Label6", "Aula:"), 5, 0);
  dh->addWidget(wwDBLookupComboDlgAulas, 5, 1, 1, 4);
  auto* botonesDh = new QHBoxLayout;
  // This page's OK returns 1 and the teachers page's OK returns 6, so the result also tells which
  // kind of exchange was asked for.
  BOKdh = Boton(this, botonesDh, "BOKdh", "&OK", 1);
  BCancelardh = Boton(this, botonesDh, "BCancelardh", "Cancelar", 2);
  // The buttons were created as children of the dialog; adding their layout to the page's layout
  // moves them onto the page, so they show and hide with it.
  dh->addLayout(botonesDh, 6, 0, 1, 5);

  TabTextoLibre = Nombrado(new QWidget(PageControl), "TabTextoLibre");
  PageControl->addTab(TabTextoLibre, DeCp1252("Profesores"));
  auto* pr = new QGridLayout(TabTextoLibre);
  wwDBLookupComboDlgNomAsg1 = CodigosAsignatura(TabTextoLibre, "wwDBLookupComboDlgNomAsg1");
  wwDBLookupComboDlgNomAsg2 = CodigosAsignatura(TabTextoLibre, "wwDBLookupComboDlgNomAsg2");
  wwDBLookupComboDlgGrupos1 = Codigos(TabTextoLibre, "wwDBLookupComboDlgGrupos1", FichasGrupos, NumGrupos);
  wwDBLookupComboDlgGrupos2 = Codigos(TabTextoLibre, "wwDBLookupComboDlgGrupos2", FichasGrupos, NumGrupos);
  wwDBLookupComboDlgProfes1 = Codigos(TabTextoLibre, "wwDBLookupComboDlgProfes1", FichasProfesores, NumProfesores);
  wwDBLookupComboDlgProfes2 = Codigos(TabTextoLibre, "wwDBLookupComboDlgProfes2", FichasProfesores, NumProfesores);
  // One row per subject line: its subject, group and teacher codes, each after its caption.
  auto linea = [&](int fila, const std::array<const char*, 3>& etiquetas, const std::array<QComboBox*, 3>& combos) {
    const char* const titulos[] = {"Asignatura:", "Grupo:", "de profesor:"};
    // Caption k goes in column 2k and its box in 2k + 1: for k = 1, "Grupo:" is in column 2 and
    // its box in column 3. That makes six columns, the span of the button row below.
    for (int k = 0; k < 3; ++k) {
      pr->addWidget(Componente<QLabel>(TabTextoLibre, etiquetas[k], titulos[k]), fila, 2 * k);
      pr->addWidget(combos[k], fila, 2 * k + 1);
    }
  };
  linea(0, {"Label7", "Label8", "Label9"}, {wwDBLookupComboDlgNomAsg1, wwDBLookupComboDlgGrupos1, wwDBLookupComboDlgProfes1});
  pr->addWidget(Componente<QLabel>(TabTextoLibre, "Label10", "con"), 1, 0);
  linea(2, {"Label11", "Label12", "Label13"}, {wwDBLookupComboDlgNomAsg2, wwDBLookupComboDlgGrupos2, wwDBLookupComboDlgProfes2});
  auto* botonesPr = new QHBoxLayout;
  BOKProfes = Boton(this, botonesPr, "BOKProfes", "&OK", 6);
  BOKProfes->setDefault(true);
  BCancelarProfes = Boton(this, botonesPr, "BCancelarProfes", "Cancelar", 2);
  pr->addLayout(botonesPr, 3, 0, 1, 6);
  // Connected last because adding the first page already emits currentChanged, and the slot
  // touches code boxes of both pages.
  connect(PageControl, &QTabWidget::currentChanged, this, [this] { TitulosListasIntercambio(); });
}

void TFormIntercambiar::FijarEntidad(const TEntidad* fichas, int entidad) {
  // Just the pointer is kept, so the records must still be there when FormActivate reads them.
  fichas_ = fichas;
  entidad_ = entidad;
}

void TFormIntercambiar::FormActivate() {
  EdDia1->setMaximum(NumDias);
  EdDia2->setMaximum(NumDias);
  // The order must follow the numbers of TipoFichas, since tipo - 1 is the index below: 1 is
  // groups, 2 teachers and 3 rooms.
  QComboBox* const codigos[] = {wwDBLookupComboDlgGrupos, wwDBLookupComboDlgProfes, wwDBLookupComboDlgAulas};
  // Every box starts as "*" and then the one for the entity in view gets its code. With a teacher
  // in view, tipo is 2 and the teacher box shows that code while group and room stay "*".
  for (QComboBox* c : codigos) c->setEditText(QStringLiteral("*"));
  const int tipo = TipoFichas(fichas_);
  if (tipo >= 1 && entidad_ >= 0 && entidad_ < CapacidadFichas(fichas_))
    codigos[tipo - 1]->setEditText(DeCp1252(Abrev(fichas_[entidad_])));
  TitulosListasIntercambio();
}

void TFormIntercambiar::TitulosListasIntercambio() {
  // One buffer serves all three texts; that works because DeCp1252 makes a QString of it before
  // the next TextoIdioma call overwrites it.
  char texto[kLongitudMensaje];
  TextoIdioma("SListaNomAsig", "Lista de nombres de asignaturas", texto);
  for (QComboBox* c : {wwDBLookupComboDlgNomAsg1, wwDBLookupComboDlgNomAsg2}) c->setToolTip(DeCp1252(texto));
  TextoIdioma("SListaGrup", "Lista de grupos", texto);
  for (QComboBox* c : {wwDBLookupComboDlgGrupos, wwDBLookupComboDlgGrupos1, wwDBLookupComboDlgGrupos2})
    c->setToolTip(DeCp1252(texto));
  TextoIdioma("SListaProf", "Lista de profesores", texto);
  for (QComboBox* c : {wwDBLookupComboDlgProfes, wwDBLookupComboDlgProfes1, wwDBLookupComboDlgProfes2})
    c->setToolTip(DeCp1252(texto));
}

void TFormIntercambiar::LeerDatos() const {
  TDatosIntercambio& d = DatosIntercambio;
  // The boxes count from 1 and the data from 0: day 3 is stored as 2, and 0, the whole band, as
  // -1. The controls of both pages are read, whichever OK was pressed.
  d.Dia1 = EdDia1->value() - 1;
  d.Hora1 = EdHora1->value() - 1;
  d.Dia2 = EdDia2->value() - 1;
  d.Hora2 = EdHora2->value() - 1;
  Codigo(d.Profesor, wwDBLookupComboDlgProfes);
  Codigo(d.Grupo, wwDBLookupComboDlgGrupos);
  Codigo(d.Aula, wwDBLookupComboDlgAulas);
  Codigo(d.Asignatura1, wwDBLookupComboDlgNomAsg1);
  Codigo(d.Grupo1, wwDBLookupComboDlgGrupos1);
  Codigo(d.Profesor1, wwDBLookupComboDlgProfes1);
  Codigo(d.Asignatura2, wwDBLookupComboDlgNomAsg2);
  Codigo(d.Grupo2, wwDBLookupComboDlgGrupos2);
  Codigo(d.Profesor2, wwDBLookupComboDlgProfes2);
}

// ---------------------------------------------------------------------------------------

void CrearVisorMovimiento() {
  // Deleting the previous viewer first keeps a single one alive and starts the new explanation
  // from an empty window; on the first call the pointer is null and delete does nothing.
  delete FormVerCambios;
  FormVerCambios = new TFormVerCambios(ServiciosMarco.principal);
}

void ExplicarMovimientoEnVisor(int casilla, int& imposible, int& aviso, int* desplazar) {
  // Without a viewer the move is reported as impossible, and aviso and desplazar are left as the
  // caller set them.
  if (FormVerCambios) ExplicarMovimiento(FormVerCambios, casilla, imposible, aviso, desplazar);
  else imposible = 1;
}

void AnadirLineaVisor(const std::string& linea) {
  if (FormVerCambios) AnadirLineaCambios(FormVerCambios, linea);
}

// With no viewer the answer is 2, the number the cancel buttons of these dialogs give.
int MostrarVisorMovimiento() { return FormVerCambios ? MostrarCambios(1) : 2; }

void LiberarVisorMovimiento() { delete FormVerCambios; }

int SeleccionarAulaMovimiento(const TPreguntaAula& p, std::string& codigo, bool& cualquiera) {
  TFormSelecAula dialogo(ServiciosMarco.principal);
  // Translated before the room codes and texts are put in, so the translation meets the fixed
  // captions and not the data.
  Traducir(&dialogo);
  // The question's own setting replaces the one the constructor took from CualquierAula, and the
  // handler has to run again to match it.
  dialogo.CBCualquiera->setChecked(p.Cualquiera);
  dialogo.CBCualquieraClick();
  for (const std::string& c : p.Codigos) dialogo.CBAula->addItem(DeCp1252(c));
  // With no room to offer, OK is hidden too, which leaves cancelling. This has to come after
  // CBCualquieraClick, which would show the room controls again.
  if (p.Codigos.empty()) {
    for (QWidget* w : std::initializer_list<QWidget*>{dialogo.LEscriba, dialogo.LAula, dialogo.CBAula, dialogo.BOK})
      w->hide();
  } else {
    dialogo.CBAula->setCurrentIndex(0);
  }
  dialogo.labAulaActual->setText(DeCp1252(p.TextoAulaActual));
  dialogo.labAulasDisp->setText(DeCp1252(p.TextoAulasDisponibles));
  const int r = dialogo.exec();
  // Any ending other than OK, including closing the window, becomes 2 and leaves codigo and
  // cualquiera untouched.
  if (r != 1) return 2;
  // The selected code is returned even when the box for any room is checked, so the caller has to
  // look at cualquiera as well.
  codigo = plataforma::ACp1252(dialogo.CBAula->currentText());
  cualquiera = dialogo.CBCualquiera->isChecked();
  return 1;
}

void MostrarSesionEditadaEnPanel(const std::string& corto) {
  QWidget* info = ServiciosMarco.InfoSesion ? ServiciosMarco.InfoSesion() : nullptr;
  // The label is found by its object name, so renaming it in the panel would silently stop this
  // update. If the service, the panel or the label is absent, nothing happens.
  if (auto* l = info ? info->findChild<QLabel*>(QStringLiteral("LSesEditada")) : nullptr) l->setText(DeCp1252(corto));
}
