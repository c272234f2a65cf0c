/*
 * Searches and replaces cells in one column of the grid that the data frame is showing. Each
 * button first asks CampoActual for the column's field, and an empty answer ends the click without
 * a message. A search moves the table's own cursor, so the found row becomes the current one, and
 * a replacement edits the current row; replacing everything repeats these two steps. The commands
 * at the end create or reuse the window, tie it to a frame and have the caption written.
 */
#include "timetable/dataentry/gui/buscar.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>

#include "platform/dialogos.h"
#include "platform/gui/ayuda.h"
#include "platform/gui/componentes.h"
#include "platform/gui/rejilla.h"
#include "platform/texto.h"
#include "timetable/dataentry/gui/marco_datos.h"
#include "timetable/model/idioma.h"

using plataforma::ACp1252;
using plataforma::Componente;
using plataforma::DeCp1252;
using plataforma::Nombrado;

TFormBuscar::TFormBuscar(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("FormBuscar"));
  plataforma::FijarContextoAyuda(this, 1027);
  setWindowTitle(DeCp1252("Buscar"));
  setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
  // The user can go on working in the grid while the window is open.
  setModal(false);

  auto* capa = new QGridLayout(this);
  LBuscar = Componente<QLabel>(this, "LBuscar", "Buscar:");
  TextoBuscar = Nombrado(new QLineEdit(this), "TextoBuscar");
  LReemplazar = Componente<QLabel>(this, "LReemplazar", "Reemplazar:");
  TextoReemplazar = Nombrado(new QLineEdit(this), "TextoReemplazar");
  capa->addWidget(LBuscar, 0, 0);
  capa->addWidget(TextoBuscar, 0, 1, 1, 2);
  capa->addWidget(LReemplazar, 1, 0);
  capa->addWidget(TextoReemplazar, 1, 1, 1, 2);

  // The two directions are shown by arrows only.
  RBDireccion = Nombrado(new QGroupBox(DeCp1252("Dirección"), this), "RBDireccion");
  auto* direcciones = new QHBoxLayout(RBDireccion);
  RBAdelante = new QRadioButton(RBDireccion);
  RBAdelante->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
  RBAtras = new QRadioButton(RBDireccion);
  RBAtras->setIcon(style()->standardIcon(QStyle::SP_ArrowUp));
  RBAdelante->setChecked(true);
  direcciones->addWidget(RBAdelante);
  direcciones->addWidget(RBAtras);
  capa->addWidget(RBDireccion, 2, 0, 2, 1);

  CBPalabraCompleta = Componente<QCheckBox>(this, "CBPalabraCompleta", "Palabra completa");
  CBMayoMin = Componente<QCheckBox>(this, "CBMayoMin", "Mayúsculas o minúsculas");
  CBMayoMin->setChecked(true);
  capa->addWidget(CBPalabraCompleta, 2, 1, 1, 2);
  capa->addWidget(CBMayoMin, 3, 1, 1, 2);

  BBusca = Componente<QPushButton>(this, "BBusca", "&Buscar");
  BReemplazar = Componente<QPushButton>(this, "BReemplazar", "&Reemplazar");
  BReemplazaTodo = Componente<QPushButton>(this, "BReemplazaTodo", "Reemplazar &todo");
  BBusca->setDefault(true);
  auto* botones = new QHBoxLayout;
  botones->addWidget(BBusca);
  botones->addWidget(BReemplazar);
  botones->addWidget(BReemplazaTodo);
  capa->addLayout(botones, 4, 0, 1, 3);
  connect(BBusca, &QPushButton::clicked, this, &TFormBuscar::BBuscaClick);
  connect(BReemplazar, &QPushButton::clicked, this, &TFormBuscar::BReemplazarClick);
  connect(BReemplazaTodo, &QPushButton::clicked, this, &TFormBuscar::ReemplazaTodo0Click);
}

int TFormBuscar::Direccion() const { return RBAtras->isChecked() ? 1 : 0; }

// Closing only hides the window; its texts and options stay for the next time.
void TFormBuscar::closeEvent(QCloseEvent* evento) {
  evento->ignore();
  hide();
}

// The whole-cell option compares the complete cell, not a word inside it. With the cell "Aula 12"
// and the text "aula", the case option turns both to capitals and "AULA 12" contains "AULA", so
// the result is 1; with the whole-cell option also on it is 0. Only with that option can an empty
// text match, and then it finds empty cells.
int TFormBuscar::CoincideTexto(const std::string& valor, const std::string& texto) const {
  // Decoding comes before the change to capitals, so that accented letters are changed too.
  QString v = DeCp1252(valor), t = DeCp1252(texto);
  if (CBMayoMin->isChecked()) {
    const QLocale local;
    v = local.toUpper(v);
    t = local.toUpper(t);
  }
  if (CBPalabraCompleta->isChecked()) return QString::localeAwareCompare(v, t) == 0 ? 1 : 0;
  return !t.isEmpty() && v.contains(t) ? 1 : 0;  // an empty text occurs in no cell
}

// The field of the current grid's current column; empty without a grid, a table or a column.
std::string TFormBuscar::CampoActual() const {
  // Marco is a QPointer and reads as null once the frame is destroyed.
  TMarcoDatos* m = Marco;
  if (!m || !m->RejillaActual || !m->TablaActual || !m->TablaActual->Active()) return {};
  const std::string campo = m->RejillaActual->CampoDeColumna(m->RejillaActual->currentIndex().column());
  return m->TablaActual->FindField(campo) ? campo : std::string();
}

int TFormBuscar::BuscarSiguiente() {
  const std::string f = CampoActual();
  if (f.empty()) return 0;
  // A field name from CampoActual guarantees that the frame, its grid and its table exist.
  plataforma::Tabla& t = *Marco->TablaActual;
  const std::string texto = ACp1252(TextoBuscar->text());
  bool hallado = false;
  // The grid need not follow each step of the walk; a match and the end of the rows both lead to
  // EnableControls below.
  t.DisableControls();
  const bool atras = Direccion() == 1;
  auto avanzar = [&t, atras] { atras ? t.Prior() : t.Next(); };
  auto fuera = [&t, atras] { return atras ? t.Bof() : t.Eof(); };
  // The first move happens before the first test, so repeated clicks go on from the last match
  // instead of finding it again.
  for (avanzar(); !fuera(); avanzar())
    if (CoincideTexto(t.FieldByName(f).AsString(), texto)) {
      hallado = true;
      break;
    }
  t.EnableControls();
  Marco->RejillaActual->IrACampo("EDIFICIO");
  Marco->RejillaActual->IrACampo(f);
  return hallado ? 1 : 0;
}

void TFormBuscar::BBuscaClick() {
  if (CampoActual().empty() || BuscarSiguiente()) return;
  char texto[kLongitudMensaje];
  TextoIdioma("SFinalLista", "Se ha llegado al final de la lista", texto);
  plataforma::MostrarMensaje(texto, TituloAtencion, plataforma::Icono::Ninguno);
}

// The whole cell takes the replacement. The row is posted at once, so the change reaches
// the model through the table's handlers and is not lost when the table is closed; a value
// the field refuses is told and the row left as it was. The searched column stays current.
bool TFormBuscar::ReemplazarFila(const std::string& campo) {
  plataforma::Tabla& t = *Marco->TablaActual;
  // Without a row there is nothing to edit; the false result also stops ReemplazaTodo0Click.
  if (t.IsEmpty()) return false;
  try {
    t.Edit();
    t.FieldByName(campo).SetAsString(ACp1252(TextoReemplazar->text()));
    t.Post();
    Marco->RejillaActual->IrACampo(campo);  // the grid rebuilt after the post stays on the column
    return true;
  } catch (const plataforma::AbortoSilencioso&) {
    t.Cancel();
  } catch (const std::exception& e) {
    t.Cancel();
    plataforma::MostrarMensaje(e.what(), TituloAtencion, plataforma::Icono::Error);
  }
  return false;
}

void TFormBuscar::BReemplazarClick() {
  const std::string f = CampoActual();
  // No comparison is made here: the current row takes the replacement whatever its cell holds.
  if (!f.empty()) ReemplazarFila(f);
}

void TFormBuscar::ReemplazaTodo0Click() {
  const std::string f = CampoActual();
  if (f.empty()) return;
  // Each search leaves the current row before testing, so a replacement that still contains the
  // searched text, such as "aa" for "a", is not matched again on the spot. The first row that
  // cannot be replaced ends the loop, and rows already posted keep their new value.
  while (BuscarSiguiente())
    if (!ReemplazarFila(f)) break;
}

// marco must not be null. The cast gives null for an empty slot and also for a window of another
// class; in both cases a new window takes the slot.
void MBuscarClick(TMarcoDatos* marco, QWidget*& ventana) {
  auto* buscar = qobject_cast<TFormBuscar*>(ventana);
  if (!buscar) {
    buscar = new TFormBuscar(ServiciosMarcoDatos.principal);
    ventana = buscar;
    if (ServiciosMarcoDatos.Traducir) ServiciosMarcoDatos.Traducir(buscar);
  }
  // Set on every call, so a reused window moves to the frame that asked for it.
  buscar->Marco = marco;
  // Shown again in front, whether it was closed or left behind the main window.
  buscar->show();
  buscar->raise();
  buscar->activateWindow();
  // This must follow show, because the caption is only written while the window is visible.
  marco->ActualizarTituloBuscar();
}

void MBuscarClick(TMarcoDatos* marco) {
  QWidget** ventana =
      ServiciosMarcoDatos.PunteroVentanaLateral ? ServiciosMarcoDatos.PunteroVentanaLateral("FormBuscar") : nullptr;
  if (ventana) MBuscarClick(marco, *ventana);
}

void TMarcoDatos::ActualizarTituloBuscar() {
  QWidget* buscar = ServiciosMarcoDatos.VentanaLateral ? ServiciosMarcoDatos.VentanaLateral("FormBuscar") : nullptr;
  if (!buscar || !buscar->isVisible()) return;
  char texto[kLongitudMensaje];
  TextoIdioma("SBuscar", "Buscar", texto);
  QString titulo = DeCp1252(texto) + QLatin1Char(' ');
  if (RejillaActual && RejillaActual->model() && RejillaActual->currentIndex().isValid())
    titulo += RejillaActual->model()->headerData(RejillaActual->currentIndex().column(), Qt::Horizontal).toString();
  buscar->setWindowTitle(titulo);
}
