/*
 * Runs the generation wizard, a dialog of two pages followed by the run itself. Paso drives it:
 * BSiguienteClick and BAnteriorClick change it and MostrarPasoGenerar acts on it, showing what to
 * place or move at 1, how hard to search at 2, and starting the generation and closing at 3. Page
 * 1 is rebuilt from the session table at each visit, so its counts and enabled options follow the
 * timetable. Eleccion hands the choices of page 2 over as plain values.
 */
#include "timetable/generation/gui/asistente_generar.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/gui/ayuda.h"
#include "platform/gui/componentes.h"
#include "platform/texto.h"
#include "timetable/generation/gui/generar.h"
#include "timetable/generation/informes.h"
#include "timetable/model/modelo.h"
#include "timetable/tables/modulo.h"

using plataforma::Componente;
using plataforma::DeCp1252;
using plataforma::Nombrado;

TFormAsistenteGenerar* FormAsistenteGenerar = nullptr;

namespace {

// Not the opposite of SinColocar: for an invalid session both are false, so neither the placing
// nor the moving option is offered.
bool Colocada(int s) { return SesionValida(s) && Sesiones[s].Casilla >= 0; }
bool SinColocar(int s) { return SesionValida(s) && Sesiones[s].Casilla < 0; }

// Joins bytes in code page 1252, as captions_ holds them; the caller converts the whole text with
// DeCp1252 for display.
std::string ConDescripcion(const std::string& caption, int s) {
  char d[kLongDescripcion];
  DescripcionSesion(s, d);
  return caption + " (" + d + ")";
}

}  // namespace

TFormAsistenteGenerar::TFormAsistenteGenerar(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("FormAsistenteGenerar"));
  setWindowTitle(DeCp1252("Asistente para generar horarios"));
  Draw3D1 = Nombrado(new QWidget(this), "Draw3D1");
  Draw3D2 = Nombrado(new QWidget(this), "Draw3D2");
  Draw3Dbajo = Nombrado(new QWidget(this), "Draw3Dbajo");
  RBPonerTodas = Componente<QRadioButton>(Draw3D1, "RBPonerTodas", "Poner todas las sesiones.");
  RBPonerNoColocadas = Componente<QRadioButton>(Draw3D1, "RBPonerNoColocadas", "Poner las sesiones no colocadas.");
  RBPonerEditada = Componente<QRadioButton>(Draw3D1, "RBPonerEditada", "Poner sesión editada.");
  RBPonerActual =
      Componente<QRadioButton>(Draw3D1, "RBPonerActual", "Poner sesión actual (de lista de no colocadas)");
  RBMoverNoCondic =
      Componente<QRadioButton>(Draw3D1, "RBMoverNoCondic", "Mover las sesiones que no cumplen las condiciones.");
  RBMoverMarcadas = Componente<QRadioButton>(Draw3D1, "RBMoverMarcadas", "Mover las sesiones marcadas.");
  RBMoverEditada = Componente<QRadioButton>(Draw3D1, "RBMoverEditada", "Mover sesión editada.");
  RBMoverActual = Componente<QRadioButton>(Draw3D1, "RBMoverActual", "Mover sesión actual.");
  // Radio buttons under one parent exclude each other, so each page keeps a choice of its own:
  // this one for page 1 and RBMedia1 for page 2.
  RBPonerNoColocadas->setChecked(true);
  RBPrueba = Componente<QRadioButton>(Draw3D2, "RBPrueba",
                                      "Hacer una generación rápida para comprobar incompatibilidades.");
  RBMedia1 = Componente<QRadioButton>(Draw3D2, "RBMedia1", "Generar a potencia media y condiciones normales.");
  RBMedia2 = Componente<QRadioButton>(Draw3D2, "RBMedia2", "Generar a potencia media y condiciones fuertes.");
  RBAlta = Componente<QRadioButton>(Draw3D2, "RBAlta", "Generar a potencia alta y condiciones fuertes.");
  RBMedia1->setChecked(true);
  CBMostrarCambios = Componente<QCheckBox>(Draw3D2, "CBMostrarCambios", "Mostrar cambios.");
  LTitulo = Componente<QLabel>(Draw3Dbajo, "LTitulo", "Asistente para generar horarios");
  BAyuda = Componente<QPushButton>(Draw3Dbajo, "BAyuda", "A&yuda");
  BCerrar = Componente<QPushButton>(Draw3Dbajo, "BCerrar", "&Cerrar");
  BAnterior = Componente<QPushButton>(Draw3Dbajo, "BAnterior", "&Anterior");
  BSiguiente = Componente<QPushButton>(Draw3Dbajo, "BSiguiente", "&Siguiente");

  auto* pagina1 = new QVBoxLayout(Draw3D1);
  for (QRadioButton* r : {RBPonerTodas, RBPonerNoColocadas, RBPonerEditada, RBPonerActual, RBMoverNoCondic,
                          RBMoverMarcadas, RBMoverEditada, RBMoverActual})
    pagina1->addWidget(r);
  auto* pagina2 = new QVBoxLayout(Draw3D2);
  for (QRadioButton* r : {RBPrueba, RBMedia1, RBMedia2, RBAlta}) pagina2->addWidget(r);
  pagina2->addWidget(CBMostrarCambios);
  auto* bajo = new QHBoxLayout(Draw3Dbajo);
  bajo->addWidget(LTitulo, 1);
  for (QPushButton* b : {BAyuda, BCerrar, BAnterior, BSiguiente}) {
    // In a QDialog push buttons are auto-default, so Enter could press one of them; this turns
    // that off.
    b->setAutoDefault(false);
    bajo->addWidget(b);
  }
  auto* todo = new QVBoxLayout(this);
  todo->addWidget(Draw3D1, 1);
  todo->addWidget(Draw3D2, 1);
  todo->addWidget(Draw3Dbajo);

  // The captions are kept before any count or description is added, so returning to page 1 does
  // not pile up suffixes. MostrarPasoGenerar uses fixed indices into this order: 0 is
  // RBPonerNoColocadas, 4 RBMoverMarcadas, 6 RBMoverActual. RBPonerTodas is left out because its
  // text does not change.
  int i = 0;
  for (QRadioButton* r : {RBPonerNoColocadas, RBPonerEditada, RBPonerActual, RBMoverNoCondic, RBMoverMarcadas,
                          RBMoverEditada, RBMoverActual})
    captions_[i++] = plataforma::ACp1252(r->text());

  connect(BAnterior, &QPushButton::clicked, this, &TFormAsistenteGenerar::BAnteriorClick);
  connect(BSiguiente, &QPushButton::clicked, this, &TFormAsistenteGenerar::BSiguienteClick);
  connect(BCerrar, &QPushButton::clicked, this, &TFormAsistenteGenerar::BCerrarClick);
  connect(BAyuda, &QPushButton::clicked, this, &TFormAsistenteGenerar::BAyudaClick);
}

TFormAsistenteGenerar::~TFormAsistenteGenerar() {
  // Cleared only when it points at this dialog, so destroying one instance does not drop the
  // pointer to another.
  if (FormAsistenteGenerar == this) FormAsistenteGenerar = nullptr;
}

TEleccionAsistente TFormAsistenteGenerar::Eleccion() const {
  TEleccionAsistente e;
  using P = TEleccionAsistente::Preset;
  // RBMedia1 is the fallback when none of the other three is checked.
  e.Opcion = RBPrueba->isChecked() ? P::RBPrueba
             : RBMedia2->isChecked() ? P::RBMedia2
             : RBAlta->isChecked()   ? P::RBAlta
                                     : P::RBMedia1;
  e.CBMostrarCambios = CBMostrarCambios->isChecked();
  return e;
}

void TFormAsistenteGenerar::BAyudaClick() {
  plataforma::AbrirPaginaAyuda(ArchivoAyuda(), "temporixq11/asistente_generar.html");
}

void TFormAsistenteGenerar::showEvent(QShowEvent* evento) {
  QDialog::showEvent(evento);
  // Once: the generation run from the last step activates the wizard again on return.
  if (!activado_) {
    activado_ = true;
    FormActivate();
  }
}

// A Tag of 2 or 3 preselects the current session for placing or moving. The choice is made before
// the page is shown, because MostrarPasoGenerar replaces it when that option turns out to be
// disabled or nothing is placed yet.
void TFormAsistenteGenerar::FormActivate() {
  if (Tag == 2) RBPonerActual->setChecked(true);
  if (Tag == 3) RBMoverActual->setChecked(true);
  Paso = 1;
  MostrarPasoGenerar();
}

void TFormAsistenteGenerar::BAnteriorClick() {
  // When no session is placed, going back from page 2 sets 1 here, and MostrarPasoGenerar moves on
  // to 2 again at once.
  if (Paso <= 1) return;
  --Paso;
  MostrarPasoGenerar();
}

void TFormAsistenteGenerar::BSiguienteClick() {
  if (Paso >= 9) return;
  ++Paso;
  MostrarPasoGenerar();
}

// Closes with 2, while a finished run closes with 1, so the caller can tell them apart.
void TFormAsistenteGenerar::BCerrarClick() { done(2); }

// Both pages are hidden first and the branch for the step shows its own; step 3 shows neither.
void TFormAsistenteGenerar::MostrarPasoGenerar() {
  Draw3D1->hide();
  Draw3D2->hide();
  if (Paso == 1) {
    int colocadas = 0, sinColocar = 0, marcadas = 0;
    for (int s = 0; s <= UltimaSesion && s < CapSesiones; ++s) {
      // Counted before the test for real members, so the marked count may include entries that the
      // other two counts skip.
      if (Sesiones[s].Marcas & kMarcaMarcada) ++marcadas;
      if (!EsMiembroReal(Sesiones[s])) continue;
      if (Sesiones[s].Casilla >= 0) ++colocadas;
      else ++sinColocar;
    }
    // With nothing placed, placing everything is the only sensible choice: page 1 is skipped and
    // the call repeats itself once for step 2.
    if (colocadas == 0) {
      RBPonerTodas->setChecked(true);
      Paso = 2;
      MostrarPasoGenerar();
      return;
    }
    Draw3D1->show();
    // An earlier visit may have disabled these, so all start enabled and the tests below disable
    // them again. RBPonerTodas and RBMoverNoCondic are not disabled on this page, which leaves
    // RBMoverNoCondic usable as the last fallback.
    for (QRadioButton* r : {RBPonerNoColocadas, RBPonerEditada, RBPonerActual, RBMoverMarcadas, RBMoverEditada,
                            RBMoverActual})
      r->setEnabled(true);
    if (sinColocar > 0) {
      // With 12 sessions unplaced the caption gains " (12)".
      RBPonerNoColocadas->setText(DeCp1252(captions_[0] + " (" + std::to_string(sinColocar) + ")"));
    } else {
      RBPonerNoColocadas->setText(DeCp1252(captions_[0]));
      for (QRadioButton* r : {RBPonerNoColocadas, RBPonerEditada, RBPonerActual}) r->setEnabled(false);
    }
    // Enables the option only for a session in the right state, and then names that session in the
    // caption; otherwise the plain caption returns.
    auto opcionSesion = [](QRadioButton* r, const std::string& caption, int s, bool valida) {
      r->setEnabled(valida);
      r->setText(DeCp1252(valida ? ConDescripcion(caption, s) : caption));
    };
    // Skipped when nothing is unplaced, because these two options were disabled just above and
    // must stay so.
    if (sinColocar > 0) {
      opcionSesion(RBPonerActual, captions_[2], SesionActual, SinColocar(SesionActual));
      opcionSesion(RBPonerEditada, captions_[1], SesionEditada, SinColocar(SesionEditada));
    }
    if (marcadas > 0) {
      RBMoverMarcadas->setText(DeCp1252(captions_[4] + " (" + std::to_string(marcadas) + ")"));
    } else {
      RBMoverMarcadas->setText(DeCp1252(captions_[4]));
      RBMoverMarcadas->setEnabled(false);
    }
    opcionSesion(RBMoverEditada, captions_[5], SesionEditada, Colocada(SesionEditada));
    opcionSesion(RBMoverActual, captions_[6], SesionActual, Colocada(SesionActual));
    // A greyed option stays unchosen: the page opens on placing the unplaced sessions, or
    // without any on moving those that break the criteria (both keep the timetable).
    QRadioButton* elegida = nullptr;
    for (QRadioButton* r : {RBPonerTodas, RBPonerNoColocadas, RBPonerEditada, RBPonerActual, RBMoverNoCondic,
                            RBMoverMarcadas, RBMoverEditada, RBMoverActual})
      if (r->isChecked()) elegida = r;
    if (!elegida || !elegida->isEnabled())
      (RBPonerNoColocadas->isEnabled() ? RBPonerNoColocadas : RBMoverNoCondic)->setChecked(true);
  } else if (Paso == 2) {
    Draw3D2->show();
    // The quick check is offered only when all sessions are to be placed.
    RBPrueba->setEnabled(RBPonerTodas->isChecked());
  } else if (Paso == 3) {
    // The first option checked runs, in this order.
    if (RBPonerTodas->isChecked()) {
      EjecutarGeneracion("PonerTodas");
    } else if (RBPonerNoColocadas->isChecked()) {
      EjecutarGeneracion("PonerNoColocadas");
    } else if (RBPonerEditada->isChecked()) {
      EjecutarGeneracion("PonerEditada");
    } else if (RBPonerActual->isChecked()) {
      // There is no separate action for the current session: it becomes the edited one and the
      // action for that runs. SesionEditada keeps this value after the wizard closes. Moving the
      // current session below works the same way.
      SesionEditada = SesionActual;
      EjecutarGeneracion("PonerEditada");
    } else if (RBMoverNoCondic->isChecked()) {
      EjecutarGeneracion("MoverNoCondic");
    } else if (RBMoverMarcadas->isChecked()) {
      EjecutarGeneracion("MoverMarcadas");
    } else if (RBMoverEditada->isChecked()) {
      EjecutarGeneracion("MoverEditada");
    } else if (RBMoverActual->isChecked()) {
      SesionEditada = SesionActual;
      EjecutarGeneracion("MoverEditada");
    }
    // Reached once EjecutarGeneracion has returned, so the dialog stays open during the run.
    done(1);
  }
}
