/*
 * Edits the weight presets of the advanced generation, one row of the data module's table at a
 * time. The five spin edits are not bound to the table: its notices lead to MostrarPesos, which
 * fills them from the current row, and a change by the user goes through PesoEditado into the row
 * being edited. The flags mostrando_ and propio_ keep those two directions from setting each other
 * off. OK posts the row and any other way out cancels it; AbrirConfGenAv then reads the weights of
 * whichever row is current.
 */
#include "timetable/generation/gui/confgen2.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "platform/dialogos.h"
#include "platform/gui/ayuda.h"
#include "platform/gui/componentes.h"
#include "platform/gui/controles_datos.h"
#include "platform/texto.h"
#include "timetable/generation/criterios.h"
#include "timetable/model/idioma.h"
#include "timetable/data/configuracion.h"
#include "timetable/shell/ventanas/traduccion.h"
#include "timetable/tables/modulo.h"

using plataforma::Componente;
using plataforma::DeCp1252;
using plataforma::Nombrado;

namespace {

// A row being inserted counts too: like an edited one, it must be posted or cancelled before the
// window closes.
bool Editando(const plataforma::Tabla& t) {
  return t.State() == plataforma::EstadoTabla::Edicion || t.State() == plataforma::EstadoTabla::Insercion;
}

QSpinBox* Peso(QWidget* padre, const char* nombre) {
  auto* editor = Nombrado(new QSpinBox(padre), nombre);
  editor->setRange(0, 100);
  return editor;
}

void MostrarError(const std::exception& e) {
  plataforma::MostrarMensaje(e.what(), TituloAtencion, plataforma::Icono::Error);
}

}  // namespace

TFormConfGenAv2::TFormConfGenAv2(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("FormConfGenAv2"));
  plataforma::FijarContextoAyuda(this, 1110);
  setWindowTitle(DeCp1252("Configurar generación avanzada"));
  LDescripcion = Componente<QLabel>(this, "LDescripcion", "Descripción:");
  LHuecos = Componente<QLabel>(this, "LHuecos", "Huecos:");
  LProhibiciones = Componente<QLabel>(this, "LProhibiciones", "Prohibiciones:");
  LPreferencias = Componente<QLabel>(this, "LPreferencias", "Preferencias:");
  LAlternancia = Componente<QLabel>(this, "LAlternancia", "Alternancia");
  LPonderacion = Componente<QLabel>(this, "LPonderacion", "Ponderación");
  LNota = Componente<QLabel>(this, "LNota",
                             "Peso específico de las horas que incumplen las condiciones Se usa para "
                             "elegir la mejor de las combinaciones encontradas");
  LNota->setWordWrap(true);
  wwDBEditDescrip = Nombrado(new plataforma::EditorCampo(this), "wwDBEditDescrip");
  wwDBEditDescrip->setMinimumWidth(360);
  wwDBSpinEditHuecos = Peso(this, "wwDBSpinEditHuecos");
  // Set before the signals are connected below, so this starting value does not reach the table.
  wwDBSpinEditHuecos->setValue(50);
  wwDBSpinEditProhib = Peso(this, "wwDBSpinEditProhib");
  wwDBSpinEditPrefer = Peso(this, "wwDBSpinEditPrefer");
  wwDBSpinEditAlter = Peso(this, "wwDBSpinEditAlter");
  wwDBSpinEditPonder = Peso(this, "wwDBSpinEditPonder");
  wwDBNavigator1 = Nombrado(new plataforma::NavegadorDatos(this), "wwDBNavigator1");
  using plataforma::BotonNavegador;
  wwDBNavigator1->Mostrar({BotonNavegador::Primero, BotonNavegador::Anterior, BotonNavegador::Siguiente,
                           BotonNavegador::Ultimo, BotonNavegador::Insertar, BotonNavegador::Borrar});
  BOK = Componente<QPushButton>(this, "BOK", "&OK");
  BOK->setDefault(true);

  auto* rejilla = new QGridLayout;
  rejilla->addWidget(LDescripcion, 0, 0);
  rejilla->addWidget(wwDBEditDescrip, 0, 1, 1, 3);
  const struct {
    QLabel* rotulo;
    QSpinBox* editor;
  } pesos[] = {{LHuecos, wwDBSpinEditHuecos},     {LProhibiciones, wwDBSpinEditProhib},
               {LPreferencias, wwDBSpinEditPrefer}, {LAlternancia, wwDBSpinEditAlter},
               {LPonderacion, wwDBSpinEditPonder}};
  for (int i = 0; i < 5; ++i) {
    rejilla->addWidget(pesos[i].rotulo, 1 + i, 0);
    rejilla->addWidget(pesos[i].editor, 1 + i, 1);
  }
  rejilla->addWidget(LNota, 1, 2, 5, 2);
  auto* columna = new QVBoxLayout(this);
  columna->addLayout(rejilla);
  columna->addWidget(wwDBNavigator1, 0, Qt::AlignLeft);
  columna->addWidget(BOK, 0, Qt::AlignRight);

  connect(BOK, &QPushButton::clicked, this, &TFormConfGenAv2::BOKClick);
  const struct {
    QSpinBox* editor;
    const char* campo;
  } campos[] = {{wwDBSpinEditHuecos, "HUECOS"}, {wwDBSpinEditProhib, "PROHIB"}, {wwDBSpinEditPrefer, "PREFER"},
                {wwDBSpinEditAlter, "ALTER"},   {wwDBSpinEditPonder, "PONDER"}};
  // Each lambda keeps its own copy of c, because the array it comes from ends with the
  // constructor.
  for (const auto& c : campos)
    connect(c.editor, &QSpinBox::valueChanged, this, [this, c] { PesoEditado(c.editor, c.campo); });

  tabla_ = &DataMod->TablaConfGen;
  // If the table cannot be opened the window is still built; MostrarPesos then finds it inactive
  // and disables the spin edits.
  try {
    if (!tabla_->Active()) tabla_->Open();
    PosicionarPreset();
  } catch (const std::exception& e) {
    MostrarError(e);
  }
  // What was typed in the description is stored before the navigator moves the row.
  wwDBNavigator1->AntesDePulsar = [this](BotonNavegador) { wwDBEditDescrip->Guardar(); };
  wwDBNavigator1->Vincular(tabla_);
  wwDBEditDescrip->Vincular(tabla_, "DESCRIP");
  // Notices raised while PesoEditado writes are skipped. Refilling the editors between its Edit
  // and its write would replace the number just typed before it is read.
  suscripcion_ = tabla_->Subscribe([this](plataforma::Aviso) {
    if (!propio_) MostrarPesos();
  });
  MostrarPesos();
}

// The table belongs to the data module and outlives the window, so the callback holding this and
// both bindings must be released here.
TFormConfGenAv2::~TFormConfGenAv2() {
  tabla_->Unsubscribe(suscripcion_);
  wwDBNavigator1->Vincular(nullptr);
  wwDBEditDescrip->Vincular(nullptr, {});
}

// Stops on the first row whose weights match the current globals. Without a match it goes back to
// the first row, since the loop has run past the end.
void TFormConfGenAv2::PosicionarPreset() {
  plataforma::Tabla& t = *tabla_;
  for (t.First(); !t.Eof(); t.Next())
    if (PresetConPesos(t, PesoHuecos, PesoProhib, PesoPrefer, PesoAlter, PesoPonder)) return;
  t.First();
}

void TFormConfGenAv2::MostrarPesos() {
  mostrando_ = true;
  const bool activa = tabla_->Active();
  // A new row in an empty table may not have a row number yet, so the editing state also counts as
  // having a row.
  const bool hayFila = activa && (tabla_->CurrentRow() >= 0 || Editando(*tabla_));
  const struct {
    QSpinBox* editor;
    const char* campo;
    int vacio;  // shown without a row
  } pesos[] = {{wwDBSpinEditHuecos, "HUECOS", 50}, {wwDBSpinEditProhib, "PROHIB", 0},
               {wwDBSpinEditPrefer, "PREFER", 0},  {wwDBSpinEditAlter, "ALTER", 0},
               {wwDBSpinEditPonder, "PONDER", 0}};
  for (const auto& p : pesos) {
    plataforma::Campo* campo = activa ? tabla_->FindField(p.campo) : nullptr;
    p.editor->setEnabled(campo != nullptr);
    // The spin edit clamps to 0..100: a stored 120 shows as 100, and the row keeps its 120 because
    // mostrando_ stops PesoEditado from writing back.
    p.editor->setValue(campo && hayFila ? campo->AsInteger() : p.vacio);
  }
  mostrando_ = false;
}

void TFormConfGenAv2::PesoEditado(QSpinBox* editor, const char* campo) {
  if (mostrando_ || !tabla_->Active()) return;
  propio_ = true;
  try {
    if (!Editando(*tabla_)) tabla_->Edit();  // on an empty table: a new row
    tabla_->FieldByName(campo).SetAsInteger(editor->value());
  } catch (const std::exception& e) {
    // Cleared before MostrarPesos puts the row's own value back in the editor that could not be
    // stored.
    propio_ = false;
    MostrarError(e);
    MostrarPesos();
  }
  propio_ = false;
}

void TFormConfGenAv2::BOKClick() {
  // A description that cannot be stored keeps the window open, as a failed Post does below.
  if (!wwDBEditDescrip->Guardar()) return;
  try {
    if (tabla_->Active() && Editando(*tabla_)) tabla_->Post();
  } catch (const std::exception& e) {
    MostrarError(e);
    return;
  }
  accept();
}

void TFormConfGenAv2::reject() {
  // Only the row in hand is undone; rows posted earlier stay as they are.
  if (tabla_->Active() && Editando(*tabla_)) tabla_->Cancel();
  QDialog::reject();
}

void AbrirConfGenAv(QWidget* owner, TControlesCondiciones& controles) {
  auto* ventana = new TFormConfGenAv2(owner);
  TraducirVentana(ventana);
  ventana->exec();
  delete ventana;
  // Read whatever way the window was left, because moving to another row changes the weights in
  // use even without OK.
  LeerPesosConfGen(controles);
}
