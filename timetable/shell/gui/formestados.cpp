#include "timetable/shell/gui/formestados.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/dialogos.h"
#include "platform/gui/ayuda.h"
#include "platform/gui/componentes.h"
#include "platform/texto.h"
#include "timetable/data/datos.h"
#include "timetable/data/estados.h"
#include "timetable/data/globales.h"
#include "timetable/shell/gui/mainform.h"
#include "timetable/shell/gui/marcos.h"

using plataforma::ACp1252;
using plataforma::DeCp1252;

TFormEstados* FormEstados = nullptr;

namespace {

QPushButton* Boton(QWidget* padre, const char* nombre, const char* texto) {
  return plataforma::Componente<QPushButton>(padre, nombre, texto);
}

}  // namespace

TFormEstados::TFormEstados(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("FormEstados"));
  plataforma::FijarContextoAyuda(this, 1014);
  setWindowTitle(DeCp1252("Estados anteriores"));
  LFechayhora = new QLabel(DeCp1252("Fecha y hora de los archivos conservados"), this);
  LFechayhora->setObjectName(QStringLiteral("LFechayhora"));
  ListBoxEstados = new QListWidget(this);
  ListBoxEstados->setObjectName(QStringLiteral("ListBoxEstados"));
  // Two columns: the lines run down the first column and on into the second.
  ListBoxEstados->setFlow(QListView::TopToBottom);
  ListBoxEstados->setWrapping(true);
  ListBoxEstados->setResizeMode(QListView::Adjust);
  ListBoxEstados->setMinimumSize(440, 260);
  BRecuperar = Boton(this, "BRecuperar", "Recuperar");
  BRecuperar->setDefault(true);
  BCancelar = Boton(this, "BCancelar", "Cancelar");
  BBorrar = Boton(this, "BBorrar", "Borrar");
  BBorrartodos = Boton(this, "BBorrartodos", "Borrar todos");

  auto* botones = new QHBoxLayout;
  botones->addWidget(BRecuperar);
  botones->addWidget(BCancelar);
  botones->addStretch(1);
  botones->addWidget(BBorrar);
  botones->addWidget(BBorrartodos);
  auto* columna = new QVBoxLayout(this);
  columna->addWidget(LFechayhora);
  columna->addWidget(ListBoxEstados, 1);
  columna->addLayout(botones);

  // Recuperar closes the window with OK once its handler has run, whatever it did.
  connect(BRecuperar, &QPushButton::clicked, this, [this] {
    BRecuperarClick();
    accept();
  });
  connect(BCancelar, &QPushButton::clicked, this, &QDialog::reject);
  connect(BBorrar, &QPushButton::clicked, this, &TFormEstados::BBorrarClick);
  connect(BBorrartodos, &QPushButton::clicked, this, &TFormEstados::BBorrartodosClick);
  FormCreate();
}

void TFormEstados::FormCreate() {
  ListBoxEstados->clear();
  for (const TEstadoGuardado& estado : ListarEstados()) ListBoxEstados->addItem(DeCp1252(LineaEstado(estado)));
}

int TFormEstados::NumeroSeleccionado() const {
  // The line clicked, or the one the list framed (the list frames its first line when it
  // takes the focus, without selecting it).
  const QListWidgetItem* linea = ListBoxEstados->currentItem();
  if (!linea) return 0;
  return CadenaAEntero(ACp1252(linea->text()).c_str());
}

void TFormEstados::BRecuperarClick() {
  const int numero = NumeroSeleccionado();
  if (!numero) return;
  // Yes whose save fails counts as Cancel, so unsaved data are never replaced.
  if (MainForm->HayCambiosSinGuardar() && MainForm->PreguntarSalvarModificados(true) == plataforma::RespuestaCancelar)
    return;
  MainForm->ReconstruirTablas();
  // A state that vanished, or that the reader refuses, gives back the data that were open.
  const TCopiaDatos anteriores = CopiarDatos();
  if (!RecuperarEstado(numero)) {
    MainForm->VolverADatosAnteriores(anteriores);
    return;
  }
  MainForm->MostrarMarcoDatos(0);
  MainForm->MostrarMarcoSoluciones();
  MainForm->ActualizarTitulo();
  if (MarcoDatos) MarcoDatos->setFocus();
}

void TFormEstados::BBorrarClick() {
  const int numero = NumeroSeleccionado();
  if (!numero) return;
  BorrarEstados(numero);
  delete ListBoxEstados->takeItem(ListBoxEstados->currentRow());
}

void TFormEstados::BBorrartodosClick() {
  BorrarEstados(-1);
  ListBoxEstados->clear();
}

// ---------------------------------------------------------------------------------------

void TMainForm::MRecuperarEstadosAnterioresClick() {
  FormEstados = new TFormEstados(this);
  TraducirFormulario(FormEstados);
  FormEstados->exec();
  delete FormEstados;
  FormEstados = nullptr;
}
