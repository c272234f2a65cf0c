/*
 * Binds two widgets to a cursor: an edit for one field and a bar of buttons that move, change and
 * post rows. Both subscribe to the cursor's notices and redraw themselves from its state, so
 * changes made elsewhere show up too. Typing puts the cursor in edit state, and Guardar later
 * writes the text to the field; posting the row is left to the bar. Before acting, the bar makes
 * the edits of its window bound to the same cursor store their pending text, except on Cancel.
 */
#include "platform/gui/controles_datos.h"

#include <algorithm>
#include <map>

#include <QAction>
#include <QCompleter>
#include <QHBoxLayout>
#include <QIcon>
#include <QHeaderView>
#include <QKeyEvent>
#include <QStandardItemModel>
#include <QStyle>
#include <QTableView>

#include "platform/dialogos.h"
#include "platform/texto.h"

namespace plataforma {

namespace {

bool Editando(const Tabla& tabla) {
  return tabla.State() == EstadoTabla::Edicion || tabla.State() == EstadoTabla::Insercion;
}

}  // namespace

EditorCampo::EditorCampo(QWidget* padre) : QLineEdit(padre) {
  // textEdited comes only from the user's typing, not from setText, so showing a value in Mostrar
  // does not put the cursor in edit state.
  connect(this, &QLineEdit::textEdited, this, [this] {
    if (!tabla_ || !tabla_->Active() || Editando(*tabla_)) return;
    propio_ = true;  // the cursor's notice must not put its old text back over the typing
    try {
      tabla_->Edit();
    } catch (const std::exception&) {
      propio_ = false;
      // The cursor refused to be edited: the typing is dropped and the field's own value comes
      // back.
      Mostrar();
    }
    propio_ = false;
  });
  // Fires on Return and when the focus leaves; Guardar does nothing if the text was not modified.
  connect(this, &QLineEdit::editingFinished, this, [this] { Guardar(); });
}

// The subscription holds this, so it must end before the editor does, or the next notice would
// call into a destroyed object. The cursor bound must still exist at this point.
EditorCampo::~EditorCampo() { Vincular(nullptr, {}); }

void EditorCampo::Vincular(Tabla* tabla, std::string campo) {
  // The number in suscripcion_ belongs to the old cursor, so it is given back before tabla_
  // changes; -1 means there is none. Text typed but not stored is not written: Mostrar replaces it
  // with the new field's value.
  if (tabla_ && suscripcion_ >= 0) tabla_->Unsubscribe(suscripcion_);
  suscripcion_ = -1;
  tabla_ = tabla;
  campo_ = std::move(campo);
  if (tabla_) suscripcion_ = tabla_->Subscribe([this](Aviso) {
    if (!propio_) Mostrar();
  });
  Mostrar();
}

void EditorCampo::Mostrar() {
  // Disabling an edit that has the focus can end its editing and so call Guardar; mostrando_ makes
  // that call return without storing anything.
  mostrando_ = true;
  plataforma::Campo* campo = tabla_ && tabla_->Active() ? tabla_->FindField(campo_) : nullptr;
  setEnabled(campo != nullptr);
  // Set before the text, because a line edit cuts its text to the limit in force: moving from a
  // field of 10 to one of 40, the new value would otherwise be cut at 10.
  if (campo && campo->DataType() == TipoCampo::String) setMaxLength(campo->Size());
  // Without a current row the edit is blank, unless the cursor is being edited or inserted into,
  // when the field's value is shown whatever the row.
  setText(campo && (tabla_->CurrentRow() >= 0 || Editando(*tabla_)) ? DeCp1252(campo->AsString()) : QString());
  setModified(false);
  mostrando_ = false;
}

// True means that nothing is left to store, also when there was nothing to do; false means that
// the field is not found or that the cursor or the field refused the text.
bool EditorCampo::Guardar() {
  if (mostrando_ || !tabla_ || !tabla_->Active() || !isModified()) return true;
  plataforma::Campo* campo = tabla_->FindField(campo_);
  if (!campo) return false;
  try {
    // Edit may send a notice before text() is read below. Without propio_, Mostrar would answer it
    // by restoring the old value, and that would be stored instead of what was typed.
    propio_ = true;
    if (!Editando(*tabla_)) tabla_->Edit();
    campo->SetAsString(ACp1252(text()));
    propio_ = false;
    setModified(false);
    return true;
  } catch (const std::exception& e) {
    // Cleared on this path as well, or the editor would ignore every later notice.
    propio_ = false;
    if (OnError) OnError(e.what());
    else MostrarMensaje(e.what(), "", Icono::Error);
    Mostrar();
    return false;
  }
}

// The arrow, the completer and its connection are made on the first call only; later calls just
// swap the list's description, as a second setup would add another arrow and store each choice
// twice.
void EditorCampo::FijarLista(ListaColumna lista) {
  const bool primera = !columna_;
  columna_ = std::make_unique<ListaColumna>(std::move(lista));
  // Unless the list is libre, the keyboard cannot change the text; choosing from the list still
  // can, since setText works on a read-only edit.
  setReadOnly(!columna_->libre);
  if (!primera) return;
  QAction* flecha = addAction(style()->standardIcon(QStyle::SP_ArrowDown), QLineEdit::TrailingPosition);
  flecha->setObjectName(QStringLiteral("Desplegar"));
  connect(flecha, &QAction::triggered, this, &EditorCampo::AbrirLista);
  lista_ = new QCompleter(this);
  // Only setWidget is used, not the edit's setCompleter, so typing does not open the list: it
  // opens from the arrow or the keys.
  lista_->setWidget(this);
  lista_->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
  lista_->setCaseSensitivity(Qt::CaseInsensitive);
  lista_->setPopup(VistaDeLista(nullptr));
  connect(lista_, qOverload<const QModelIndex&>(&QCompleter::activated), this, [this](const QModelIndex& i) {
    // The code is taken from the first column, whichever column of the row was clicked.
    const QString codigo = i.sibling(i.row(), 0).data(Qt::UserRole).toString();
    if (!tabla_ || !tabla_->Active()) return;
    // A refusal is swallowed here because Guardar, called below, tries Edit again and reports the
    // error.
    if (!Editando(*tabla_)) {
      propio_ = true;
      try {
        tabla_->Edit();
      } catch (const std::exception&) {
      }
      propio_ = false;
    }
    setText(codigo);
    // setText clears the modified mark, and without it Guardar would return before storing the
    // code.
    setModified(true);
    Guardar();
  });
}

void EditorCampo::AbrirLista() {
  if (!columna_ || !isEnabled()) return;
  Tabla* t = columna_->origen ? columna_->origen() : nullptr;
  QAbstractItemModel* antes = lista_->model();
  // The rows are built anew at each opening, so the list reflects the source table as it is now.
  lista_->setModel(FilasDeLista(*columna_, t, lista_));
  if (antes && antes->parent() == lista_) delete antes;
  lista_->setCompletionPrefix(QString());
  lista_->complete();
  if (auto* vista = qobject_cast<QTableView*>(lista_->popup())) {
    // The completer sizes its popup before a table has laid out its rows: placed again
    // under the edit, as tall as its rows (at most the completer's count).
    AjustarVistaDeLista(vista);
    // Three rows of 20 with a frame of 1 give a height of 62; an empty list still gets the height
    // of one row.
    const int filas = std::min(lista_->completionModel()->rowCount(), lista_->maxVisibleItems());
    const QPoint abajo = mapToGlobal(QPoint(0, height()));
    vista->setGeometry(abajo.x(), abajo.y(), std::max(width(), vista->minimumWidth()),
                       std::max(filas, 1) * vista->verticalHeader()->defaultSectionSize() + 2 * vista->frameWidth());
  }
  // The row of the field's code, current in the list.
  const QModelIndexList hallados =
      lista_->completionModel()->match(lista_->completionModel()->index(0, 0), Qt::DisplayRole, text(), 1,
                                       Qt::MatchFixedString);
  // The match is on the whole text of the first column, without regard to case; when the text is
  // not in the list, no row is selected here.
  if (!hallados.isEmpty()) lista_->popup()->setCurrentIndex(hallados.first());
}

void EditorCampo::keyPressEvent(QKeyEvent* evento) {
  if (columna_ && (evento->key() == Qt::Key_F4 ||
                   (evento->key() == Qt::Key_Down && (evento->modifiers() & Qt::AltModifier)))) {
    AbrirLista();
    return;
  }
  QLineEdit::keyPressEvent(evento);
}

// ---------------------------------------------------------------------------------------

const QIcon& IconoEstandar(const QWidget* w, QStyle::StandardPixmap forma) {
  // (Never destroyed: the icons outlive the application object.)
  static const QStyle* estilo = nullptr;
  static auto& iconos = *new std::map<QStyle::StandardPixmap, QIcon>;
  // One cache serves every widget and is emptied when the style differs from that of the last
  // call. That ends the life of the references returned before, so a caller should copy the icon,
  // as setIcon does.
  if (estilo != w->style()) {
    estilo = w->style();
    iconos.clear();
  }
  auto it = iconos.find(forma);
  if (it == iconos.end()) it = iconos.emplace(forma, estilo->standardIcon(forma)).first;
  return it->second;
}

NavegadorDatos::NavegadorDatos(QWidget* padre) : QWidget(padre) {
  struct Forma {
    const char* nombre;
    QStyle::StandardPixmap icono;
    const char* pista;
  };
  // The order must be that of the values of BotonNavegador: the index of each entry is cast to it
  // on a click, and it is also the button's place in botones_.
  static const Forma kFormas[10] = {
      {"Primero", QStyle::SP_MediaSkipBackward, "Ir a primer registro"},
      {"Anterior", QStyle::SP_MediaSeekBackward, "Ir al registro anterior"},
      {"Siguiente", QStyle::SP_MediaSeekForward, "Ir a siguiente registro"},
      {"Ultimo", QStyle::SP_MediaSkipForward, "Ir a último registro"},
      {"Insertar", QStyle::SP_FileDialogNewFolder, "Insertar registro nuevo"},
      {"Borrar", QStyle::SP_TrashIcon, "Borrar registro actual"},
      {"Editar", QStyle::SP_FileDialogDetailedView, "Editar registro"},
      {"Grabar", QStyle::SP_DialogApplyButton, "Grabar registro"},
      {"Cancelar", QStyle::SP_DialogCancelButton, "Cancelar cambios"},
      {"Refrescar", QStyle::SP_BrowserReload, "Refrescar datos"}};
  auto* fila = new QHBoxLayout(this);
  fila->setContentsMargins(0, 0, 0, 0);
  fila->setSpacing(1);
  for (int i = 0; i < 10; ++i) {
    auto* b = new QToolButton(this);
    b->setObjectName(QString::fromLatin1(kFormas[i].nombre));
    b->setIcon(IconoEstandar(this, kFormas[i].icono));
    b->setToolTip(DeCp1252(kFormas[i].pista));
    b->setAutoRaise(true);
    connect(b, &QToolButton::clicked, this, [this, i] { Pulsar(static_cast<BotonNavegador>(i)); });
    fila->addWidget(b);
    botones_[i] = b;
  }
  // With no cursor bound yet, this disables every button.
  ActualizarBotones();
}

// Ends the subscription, whose callback holds this, while the cursor still exists.
NavegadorDatos::~NavegadorDatos() { Vincular(nullptr); }

void NavegadorDatos::Vincular(Tabla* tabla) {
  if (tabla_ && suscripcion_ >= 0) tabla_->Unsubscribe(suscripcion_);
  suscripcion_ = -1;
  tabla_ = tabla;
  if (tabla_) suscripcion_ = tabla_->Subscribe([this](Aviso) { ActualizarBotones(); });
  ActualizarBotones();
}

void NavegadorDatos::Mostrar(std::initializer_list<BotonNavegador> botones) {
  // All are hidden first, so an empty list leaves a bare bar. The buttons shown keep the order of
  // the bar, not that of the list given.
  for (QToolButton* b : botones_) b->setVisible(false);
  for (BotonNavegador b : botones) Boton(b)->setVisible(true);
}

void NavegadorDatos::Pulsar(BotonNavegador boton) {
  if (!tabla_ || !tabla_->Active()) return;
  // A click on the bar does not take the focus from an edit: what was typed there and not
  // stored yet reaches the field before the bar posts or moves the row (Cancel drops it).
  if (boton != BotonNavegador::Cancelar)
    for (EditorCampo* editor : window()->findChildren<EditorCampo*>())
      if (editor->TablaVinculada() == tabla_ && editor->isModified()) editor->Guardar();
  // Runs for every button, Cancel included, once pending edits have been offered to their fields
  // and before the cursor is touched.
  if (AntesDePulsar) AntesDePulsar(boton);
  try {
    switch (boton) {
      case BotonNavegador::Primero: tabla_->First(); break;
      case BotonNavegador::Anterior: tabla_->Prior(); break;
      case BotonNavegador::Siguiente: tabla_->Next(); break;
      case BotonNavegador::Ultimo: tabla_->Last(); break;
      case BotonNavegador::Insertar: tabla_->Insert(); break;
      case BotonNavegador::Borrar: {
        // With no current row there is nothing to delete, so the question is not asked.
        if (tabla_->CurrentRow() < 0) break;
        // ConfirmarBorrado, when set, takes the place of the standard question, and its answer
        // alone decides.
        const bool si = ConfirmarBorrado ? ConfirmarBorrado()
                                         : MostrarMensaje("¿Borrar el registro?", "", Icono::Pregunta, Botones::OKCancelar) ==
                                               RespuestaOK;
        if (si) tabla_->Delete();
        break;
      }
      case BotonNavegador::Editar: tabla_->Edit(); break;
      case BotonNavegador::Grabar: tabla_->Post(); break;
      case BotonNavegador::Cancelar: tabla_->Cancel(); break;
      case BotonNavegador::Refrescar: tabla_->Refresh(); break;
    }
  } catch (const AbortoSilencioso&) {
    // The table's own event refused it and told the user.
  } catch (const std::exception& e) {
    MostrarMensaje(e.what(), "", Icono::Error);
  }
  // Done after a refusal too, so the buttons show the state the cursor really ended in.
  ActualizarBotones();
}

// Each test on the cursor comes after activa, which keeps a missing or closed one from being asked
// for its row.
void NavegadorDatos::ActualizarBotones() {
  const bool activa = tabla_ && tabla_->Active();
  const bool editando = activa && Editando(*tabla_);
  const bool hayFila = activa && tabla_->CurrentRow() >= 0;
  const bool alPrincipio = !activa || tabla_->CurrentRow() <= 0;
  // With 3 rows, row 2 is the end. In an empty cursor whose row is -1, both -1 <= 0 and -1 >= -1
  // hold, so all four moves are disabled.
  const bool alFinal = !activa || tabla_->CurrentRow() >= tabla_->RowCount() - 1;
  Boton(BotonNavegador::Primero)->setEnabled(activa && !alPrincipio);
  Boton(BotonNavegador::Anterior)->setEnabled(activa && !alPrincipio);
  Boton(BotonNavegador::Siguiente)->setEnabled(activa && !alFinal);
  Boton(BotonNavegador::Ultimo)->setEnabled(activa && !alFinal);
  Boton(BotonNavegador::Insertar)->setEnabled(activa);
  // A row being edited must be posted or cancelled before it can be deleted or edited again;
  // moving and inserting stay available meanwhile.
  Boton(BotonNavegador::Borrar)->setEnabled(hayFila && !editando);
  Boton(BotonNavegador::Editar)->setEnabled(hayFila && !editando);
  Boton(BotonNavegador::Grabar)->setEnabled(editando);
  Boton(BotonNavegador::Cancelar)->setEnabled(editando);
  Boton(BotonNavegador::Refrescar)->setEnabled(activa);
}

}  // namespace plataforma
