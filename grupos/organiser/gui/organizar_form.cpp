/*
 * The dialog starts a run of the group organiser and shows its progress. A run button copies the
 * options to the organiser's globals and calls it directly, so the whole run takes place inside
 * the click handler. The organiser reaches the form through AvisosOrg, and RefrescarMemoria
 * handles pending events so that the window still answers. Stopping or closing only sets
 * EstadoOrg, AlumnoActual and ParadaOrg; the run ends once it has noticed them, and control then
 * comes back to FinOrganizar.
 */
#include "grupos/organiser/gui/organizar_form.h"

#include <QApplication>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QScreen>

#include <cstdio>

#include "grupos/data/gui/controla.h"
#include "platform/gui/ayuda.h"
#include "platform/gui/componentes.h"
#include "platform/texto.h"

using plataforma::Componente;
using plataforma::DeCp1252;

TFormOrganizar* FormOrganizar = nullptr;

namespace {

// Right-aligned in five places, so 42 gets three spaces in front. A longer number is not cut, and
// the buffer has room for any 32-bit int.
std::string Con5d(int n) {
  char b[16];
  std::snprintf(b, sizeof b, "%5d", n);
  return b;
}

// Compares pointers, not text, so the alphabet must be one of the shared constants, as
// LeerOpciones assigns them. Anything else selects item 0.
int ItemAlfabeto(const char* alfabeto) { return alfabeto == AlfabetoN ? 1 : alfabeto == AlfabetoL ? 2 : 0; }

}  // namespace

TRadioGrupo::TRadioGrupo(QWidget* padre, const char* nombre, const char* titulo) : QWidget(padre) {
  setObjectName(QString::fromLatin1(nombre));
  auto* caja = new QGroupBox(DeCp1252(titulo), this);
  auto* capa = new QHBoxLayout(caja);
  const char* const items[] = {"A,B,C ...", "1,2,3 ...", "a,b,c ..."};
  // The three buttons have the same parent, which makes Qt keep at most one of them checked. Their
  // order must match the alphabets in LeerOpciones and ItemAlfabeto.
  for (int i = 0; i < 3; ++i) {
    Items[i] = new QRadioButton(DeCp1252(items[i]), caja);
    capa->addWidget(Items[i]);
  }
  auto* fuera = new QHBoxLayout(this);
  fuera->setContentsMargins(0, 0, 0, 0);
  fuera->addWidget(caja);
}

int TRadioGrupo::ItemIndex() const {
  for (int i = 0; i < 3; ++i)
    if (Items[i]->isChecked()) return i;
  // Nothing chosen; LeerOpciones then uses its default alphabet.
  return -1;
}

void TRadioGrupo::SetItemIndex(int i) {
  if (i >= 0 && i < 3) Items[i]->setChecked(true);
}

TFormOrganizar::TFormOrganizar(QWidget* dueno) : QDialog(dueno) {
  setObjectName(QStringLiteral("FormOrganizar"));
  plataforma::FijarContextoAyuda(this, 2009);
  setFixedSize(560, 430);
  fcLabel2 = Componente<QLabel>(this, "fcLabel2", "TEMPORIX Q-10");
  fcLabel2->setGeometry(10, 8, 200, 24);
  Componente<QLabel>(this, "Label1", "Memoria ocupada:")->setGeometry(230, 8, 120, 20);
  LabMemDisp = Componente<QLabel>(this, "LabMemDisp", "");
  LabMemDisp->setGeometry(350, 8, 120, 20);
  Componente<QLabel>(this, "Label2", "ALUMNOS:")->setGeometry(10, 40, 80, 20);
  Componente<QLabel>(this, "Label3", "Total:")->setGeometry(100, 40, 50, 20);
  LabTotAlum = Componente<QLabel>(this, "LabTotAlum", "");
  LabTotAlum->setGeometry(150, 40, 50, 20);
  Componente<QLabel>(this, "Label4", "Actual:")->setGeometry(210, 40, 50, 20);
  LabActAlum = Componente<QLabel>(this, "LabActAlum", "");
  LabActAlum->setGeometry(260, 40, 50, 20);
  Componente<QLabel>(this, "Label5", "Sin colocar:")->setGeometry(320, 40, 80, 20);
  LabSinColAlum = Componente<QLabel>(this, "LabSinColAlum", "");
  LabSinColAlum->setGeometry(400, 40, 50, 20);
  OvcClockTotal = plataforma::Nombrado(new plataforma::Reloj(this), "OvcClockTotal");
  OvcClockTotal->setGeometry(470, 40, 80, 20);
  CBOptimos = Componente<QCheckBox>(this, "CBOptimos", "Intentar números óptimos");
  CBOptimos->setGeometry(10, 68, 250, 22);
  CBOpciones = Componente<QCheckBox>(this, "CBOpciones", "Separar opciones");
  CBOpciones->setGeometry(270, 68, 250, 22);
  RGGru = new TRadioGrupo(this, "RGGru", "Numeración de grupos");
  RGGru->setGeometry(10, 95, 540, 50);
  RGDiv = new TRadioGrupo(this, "RGDiv", "Numeración de divisiones");
  RGDiv->setGeometry(10, 145, 540, 50);
  RGCon = new TRadioGrupo(this, "RGCon", "Numeración de conexiones");
  RGCon->setGeometry(10, 195, 540, 50);
  LabTextoGen = Componente<QLabel>(this, "LabTextoGen", "");
  LabTextoGen->setGeometry(10, 250, 540, 110);
  LabTextoGen->setAlignment(Qt::AlignTop | Qt::AlignLeft);
  Componente<QLabel>(this, "Label6", "ORGANIZAR")->setGeometry(10, 365, 100, 20);
  BOrganizarTodos = Componente<QPushButton>(this, "BOrganizarTodos", "&Todos");
  BOrganizarNoCol = Componente<QPushButton>(this, "BOrganizarNoCol", "&No colocados");
  BOrganizarActual = Componente<QPushButton>(this, "BOrganizarActual", "&Selección");
  BParar = Componente<QPushButton>(this, "BParar", "&Parar");
  BSalir = Componente<QPushButton>(this, "BSalir", "&Salir");
  int x = 10;
  // Steps of 108 put the five buttons at 10, 118, 226, 334 and 442, the last ending at 542 of the
  // 560 pixels.
  for (QPushButton* b : {BOrganizarTodos, BOrganizarNoCol, BOrganizarActual, BParar, BSalir}) {
    b->setGeometry(x, 390, 100, 28);
    x += 108;
  }
  connect(BOrganizarTodos, &QPushButton::clicked, this, [this] { BOrganizarTodosClick(1); });
  connect(BOrganizarNoCol, &QPushButton::clicked, this, [this] { BOrganizarTodosClick(2); });
  connect(BOrganizarActual, &QPushButton::clicked, this, [this] { BOrganizarTodosClick(3); });
  connect(BParar, &QPushButton::clicked, this, &TFormOrganizar::BPararClick);
  connect(BSalir, &QPushButton::clicked, this, &TFormOrganizar::BSalirClick);
  // The clock counts the run only: from a run button to the end text or "Parar".
  tic_ = new QTimer(this);
  // The timer only redraws the clock; the run button starts it with an interval of one second.
  connect(tic_, &QTimer::timeout, OvcClockTotal, &plataforma::Reloj::Mostrar);
  if (QScreen* p = QGuiApplication::primaryScreen())
    move(p->availableGeometry().center() - QPoint(width() / 2, height() / 2));
  AvisosOrg = this;
  FormCreate();
}

TFormOrganizar::~TFormOrganizar() {
  // Cleared only if it still points here, so that another form that has registered since keeps its
  // reports.
  if (AvisosOrg == this) AvisosOrg = nullptr;
}

void TFormOrganizar::FormCreate() {
  const TControlaForm* c = ControlaForm;
  // The form also opens without a control form; the title then names no course.
  setWindowTitle(DeCp1252("Generador de grupos   " +
                          (c ? c->TurnoActual + " " + c->NivelActual + " " + c->CursoActual : std::string())));
  LabMemDisp->clear();
  LabTotAlum->clear();
  LabActAlum->clear();
  LabSinColAlum->clear();
  LabTextoGen->clear();
  BParar->hide();
  LabTotAlum->setText(QString::fromLatin1(Con5d(AlumnosCargados()).c_str()));
  // A finished or stopped run leaves -1 here, which BuscarColocacion would take as a stop.
  if (AlumnoActual < 0) AlumnoActual = 0;
  LabActAlum->setText(QString::fromLatin1(Con5d(AlumnoActual).c_str()));
  LabSinColAlum->setText(QString::number(AlumnosCargadosSinGrupo()));
  // The starting balance from which the search takes an amount for each open level and to which it
  // returns it.
  MemoriaOrg = 1048576;
  RGGru->SetItemIndex(ItemAlfabeto(LetrasGrupos));
  RGDiv->SetItemIndex(ItemAlfabeto(LetrasDivisiones));
  RGCon->SetItemIndex(ItemAlfabeto(LetrasConexiones));
  // With rows already in groups, only the other two kinds of run are offered.
  if (FilasTipGrupOrg > 0) BOrganizarTodos->hide();
  EstadoOrg = 0;
  RefrescarMemoria(true);
}

void TFormOrganizar::done(int resultado) {
  // The stop button is shown only while a run is going on. The close then arrives through
  // processEvents, with the organiser still on the call stack.
  if (BParar->isVisible()) {  // closed during a run: the search stops
    EstadoOrg = 1;
    AlumnoActual = -1;
    ParadaOrg = true;
  }
  FormClose();
  QDialog::done(resultado);
}

void TFormOrganizar::FormClose() {
  // done can be reached more than once, but the options are stored and the clock stopped only the
  // first time.
  if (cerrada_) return;
  cerrada_ = true;
  LeerOpciones();
  PararReloj();
}

void TFormOrganizar::LeerOpciones() {
  // The sense is reversed: a ticked box gives 0.
  SinOptimos = CBOptimos->isChecked() ? 0 : 1;
  SepararOpcionesOrg = CBOpciones->isChecked() ? 1 : 0;
  const char* const alfabetos[] = {AlfabetoA, AlfabetoN, AlfabetoL};
  const int g = RGGru->ItemIndex(), d = RGDiv->ItemIndex(), k = RGCon->ItemIndex();
  // With no button chosen groups fall back to AlfabetoA, but divisions and connections to
  // AlfabetoL.
  LetrasGrupos = g >= 0 && g < 3 ? alfabetos[g] : AlfabetoA;
  LetrasDivisiones = d >= 0 && d < 3 ? alfabetos[d] : AlfabetoL;
  LetrasConexiones = k >= 0 && k < 3 ? alfabetos[k] : AlfabetoL;
}

void TFormOrganizar::PararReloj() {
  tic_->stop();
  OvcClockTotal->Parar();
  OvcClockTotal->Mostrar();
}

// tag picks the kind of run: 1 all, 2 those not placed, any other value the selection. The call
// returns only when the run is over and then uses the form again, so the form must not be
// destroyed while events are handled in between.
void TFormOrganizar::BOrganizarTodosClick(int tag) {
  OvcClockTotal->Iniciar();
  tic_->start(1000);
  BParar->show();
  for (QPushButton* b : {BOrganizarTodos, BOrganizarNoCol, BOrganizarActual, BSalir}) b->hide();
  // A value left by an earlier stop would end the search at its first test.
  EstadoOrg = 0;
  LeerOpciones();
  if (tag == 1) {
    ModoOrg = "todos";
    OrganizarTodos();
  } else if (tag == 2) {
    ModoOrg = "nocol";
    OrganizarNoColocados();
  } else {
    ModoOrg = "uno";
    OrganizarSeleccion();
  }
  FinOrganizar();
}

void TFormOrganizar::MostrarProgreso(int registro, int alumnos) {
  LabTextoGen->setText(DeCp1252(TextoProgreso(registro, alumnos)));
  // Drawn at once, because the event loop does not run while the organiser works.
  LabTextoGen->repaint();
  // registro counts from 0, so 4 is shown as 5. Both -1 and the lower special values, such as
  // -111, are shown as 0.
  LabActAlum->setText(QString::number(registro < -1 ? 0 : registro + 1));
  LabSinColAlum->setText(QString::number(AlumnosSinGrupo()));
}

void TFormOrganizar::RefrescarMemoria(bool siempre) {
  LabMemDisp->setText(QString::number(static_cast<long long>(MemoriaOrg) * 100));
  // Pending messages (the "Parar" and "Salir" buttons) are handled before every block the
  // run places and, inside the search, a few times a second.
  if (siempre || !bombeo_.isValid() || bombeo_.elapsed() >= 50) {
    LabMemDisp->repaint();
    // A click on stop or exit, or closing the window, runs inside this call. EstadoOrg and
    // AlumnoActual may therefore have changed when it returns, and the search has to test them
    // again.
    QApplication::processEvents();
    bombeo_.start();
  }
}

void TFormOrganizar::InformarNoColocados(int registro) {
  LabTextoGen->setText(DeCp1252(TextoNoColocados(registro)));
  // The button of the mode just run comes back, so that the same kind of run can be repeated.
  QPushButton* modo = ModoOrg == "todos" ? BOrganizarTodos : ModoOrg == "nocol" ? BOrganizarNoCol : BOrganizarActual;
  modo->show();
  BParar->hide();
  BSalir->show();
}

// Also reached after a stopped run, since the click handler always ends here. It leaves only the
// exit button visible.
void TFormOrganizar::FinOrganizar() {
  QApplication::beep();
  LabActAlum->setText(QStringLiteral("0"));
  LabSinColAlum->setText(QString::number(AlumnosSinGrupo()));
  LabMemDisp->setText(QStringLiteral("1048576"));
  LabTextoGen->setText(DeCp1252(" \n* * *   F I N   * * * "));
  for (QPushButton* b : {BParar, BOrganizarTodos, BOrganizarNoCol, BOrganizarActual}) b->hide();
  BSalir->show();
  AlumnoActual = -1;
  PararReloj();
}

// Does not end the run itself: the clock stops at once, but the organiser goes on until it next
// tests these values.
void TFormOrganizar::BPararClick() {
  BParar->hide();
  BSalir->show();
  EstadoOrg = 1;
  AlumnoActual = -1;
  ParadaOrg = true;
  PararReloj();
}

// Sets the stop values before closing, so the run also ends when the stop button is already hidden
// and done no longer sees a run. reject leads to done, which stores the options.
void TFormOrganizar::BSalirClick() {
  EstadoOrg = 1;
  AlumnoActual = -1;
  ParadaOrg = true;
  reject();
}
