#include "timetable/departments/gui/editores.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "platform/dbase/dbase.h"
#include "platform/dialogos.h"
#include "platform/gui/componentes.h"
#include "platform/texto.h"
#include "timetable/model/idioma.h"

using plataforma::DeCp1252;

void TFiltroMedias::Instalar(QWidget* w, std::function<bool()> cuando) {
  auto* filtro = new TFiltroMedias(w);
  filtro->cuando_ = std::move(cuando);
  w->installEventFilter(filtro);
  if (auto* vista = qobject_cast<QAbstractItemView*>(w)) vista->viewport()->installEventFilter(filtro);
}

bool TFiltroMedias::eventFilter(QObject* objeto, QEvent* evento) {
  if (evento->type() == QEvent::ChildAdded) {
    // A cell editor opened in the grid's viewport.
    if (auto* hijo = qobject_cast<QWidget*>(static_cast<QChildEvent*>(evento)->child())) hijo->installEventFilter(this);
    return false;
  }
  if (evento->type() != QEvent::KeyPress) return false;
  auto* tecla = static_cast<QKeyEvent*>(evento);
  if (tecla->text() != QLatin1String("\"") || (cuando_ && !cuando_())) return false;
  QKeyEvent media(QEvent::KeyPress, 0, tecla->modifiers(), QString(QChar(0x00BD)));
  QApplication::sendEvent(objeto, &media);
  return true;
}

QComboBox* ListaConsulta(QWidget* padre, plataforma::Tabla& t, const char* campoCodigo, const char* campoNombre) {
  auto* lista = new QComboBox(padre);
  lista->setEditable(true);
  lista->setInsertPolicy(QComboBox::NoInsert);
  lista->setCompleter(nullptr);  // what is typed stays as typed: a code, or a pattern
  if (!t.Active()) t.Open();
  const plataforma::Marca actual = t.GetBookmark();
  plataforma::Campo* nombre = t.FindField(campoNombre);
  for (t.First(); !t.Eof(); t.Next()) {
    const std::string codigo = t.FieldByName(campoCodigo).AsString();
    lista->addItem(DeCp1252(nombre ? codigo + "  " + nombre->AsString() : codigo), DeCp1252(codigo));
  }
  t.GotoBookmark(actual);
  lista->setMinimumContentsLength(4);
  lista->view()->setMinimumWidth(300);
  return lista;
}

QComboBox* ListaFija(QWidget* padre, const std::vector<std::string>& items) {
  auto* lista = new QComboBox(padre);
  for (const std::string& item : items) lista->addItem(DeCp1252(item), DeCp1252(item));
  return lista;
}

std::string Idioma(const char* clave, const char* defecto) {
  char texto[kLongitudMensaje];
  TextoIdioma(clave, defecto, texto);
  return texto;
}

TDialogoBuscar::TDialogoBuscar(QWidget* owner, const std::string& titulo, plataforma::Tabla& t,
                               const char* campoBusqueda, const std::vector<Columna>& columnas)
    : QDialog(owner) {
  setObjectName(QStringLiteral("DialogoBuscar"));
  setWindowTitle(DeCp1252(titulo));
  auto* capa = new QVBoxLayout(this);
  EBuscar = plataforma::Nombrado(new QLineEdit(this), "EBuscar");
  capa->addWidget(EBuscar);
  LFilas = plataforma::Nombrado(new QTreeWidget(this), "LFilas");
  LFilas->setRootIsDecorated(false);
  LFilas->setAllColumnsShowFocus(true);
  LFilas->setColumnCount(static_cast<int>(columnas.size()));
  capa->addWidget(LFilas, 1);
  auto* botones = new QHBoxLayout;
  BOK = plataforma::Componente<QPushButton>(this, "BOK", "&OK");
  BCancelar = plataforma::Componente<QPushButton>(this, "BCancelar", "&Cancelar");
  botones->addStretch(1);
  botones->addWidget(BOK);
  botones->addWidget(BCancelar);
  capa->addLayout(botones);
  BOK->setDefault(true);
  connect(BOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(BCancelar, &QPushButton::clicked, this, &QDialog::reject);
  connect(LFilas, &QTreeWidget::itemDoubleClicked, this, &QDialog::accept);
  connect(EBuscar, &QLineEdit::textEdited, this, [this](const QString& texto) { IrA(plataforma::ACp1252(texto)); });

  QStringList titulos;
  std::vector<int> indices;
  for (const Columna& c : columnas) {
    plataforma::Campo* campo = t.Active() ? t.FindField(c.campo) : nullptr;
    indices.push_back(campo ? campo->Index() : -1);
    titulos << DeCp1252(campo && !campo->DisplayLabel.empty() ? campo->DisplayLabel : std::string(c.titulo));
  }
  LFilas->setHeaderLabels(titulos);
  if (!t.Active()) return;
  const plataforma::Campo* clave = t.FindField(campoBusqueda);
  for (int fila = 0; fila < t.RowCount(); ++fila) {
    auto* item = new QTreeWidgetItem(LFilas);
    for (std::size_t c = 0; c < indices.size(); ++c)
      if (indices[c] >= 0) item->setText(static_cast<int>(c), DeCp1252(t.TextAt(fila, indices[c])));
    item->setData(0, Qt::UserRole, DeCp1252(clave ? t.TextAt(fila, clave->Index()) : std::string()));
  }
  for (int c = 0; c < LFilas->columnCount(); ++c) LFilas->resizeColumnToContents(c);
  LFilas->setMinimumWidth(360);
  if (LFilas->topLevelItemCount() > 0) LFilas->setCurrentItem(LFilas->topLevelItem(0));
  EBuscar->setFocus();
}

void TDialogoBuscar::IrA(const std::string& texto) {
  if (texto.empty()) return;
  const QString buscado = DeCp1252(texto);
  for (int i = 0; i < LFilas->topLevelItemCount(); ++i) {
    QTreeWidgetItem* item = LFilas->topLevelItem(i);
    if (item->data(0, Qt::UserRole).toString().startsWith(buscado, Qt::CaseInsensitive)) {
      LFilas->setCurrentItem(item);
      LFilas->scrollToItem(item);
      return;
    }
  }
}

std::string TDialogoBuscar::Elegido() const {
  const QTreeWidgetItem* item = LFilas->currentItem();
  return item ? plataforma::ACp1252(item->data(0, Qt::UserRole).toString()) : std::string();
}

bool ElegirFila(QWidget* owner, const std::string& titulo, plataforma::Tabla& t, const char* campoBusqueda,
                const std::vector<TDialogoBuscar::Columna>& columnas, const std::string& inicial,
                std::string& elegido) {
  if (!t.Active()) t.Open();
  TDialogoBuscar dialogo(owner, titulo, t, campoBusqueda, columnas);
  dialogo.IrA(inicial);
  if (dialogo.exec() != QDialog::Accepted || dialogo.LFilas->currentItem() == nullptr) return false;
  elegido = dialogo.Elegido();
  return true;
}

void BorrarFilaConfirmada(plataforma::Tabla* t) {
  if (!t || !t->Active() || t->IsEmpty()) return;
  if (t->State() == plataforma::EstadoTabla::Insercion) {
    t->Cancel();
    return;
  }
  if (plataforma::MostrarMensaje("¿Borrar el registro?", "", plataforma::Icono::Pregunta,
                                 plataforma::Botones::OKCancelar) != plataforma::RespuestaOK)
    return;
  try {
    t->Delete();
  } catch (const plataforma::AbortoSilencioso&) {
    // The table's own rule refused it and told the user.
  }
}

namespace {

class TSeleccionAlEntrar : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* objeto, QEvent* evento) override {
    if (evento->type() == QEvent::FocusIn)
      if (auto* edit = qobject_cast<QLineEdit*>(objeto))
        // After the click that gave the focus has placed the text cursor.
        QMetaObject::invokeMethod(edit, [edit] { edit->selectAll(); }, Qt::QueuedConnection);
    return false;
  }
};

}  // namespace

void SeleccionarAlEntrar(QLineEdit* edit) { edit->installEventFilter(new TSeleccionAlEntrar(edit)); }
