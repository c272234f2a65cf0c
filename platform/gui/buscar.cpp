/*
 * Copies the rows of a cursor into a tree of items and hands back the one the user picks. Each
 * item carries its key text and its row number, so a choice is read from the item and the cursor
 * is never moved. Typing in the box runs IrA, which only changes the selected item. ElegirFila
 * shows the order of calls needed: open the table, fill the list, select the starting row, run the
 * dialog, then read the choice.
 */
#include "platform/gui/buscar.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "platform/dbase/dbase.h"
#include "platform/gui/componentes.h"
#include "platform/texto.h"

namespace plataforma {

namespace {
constexpr int kRolFila = Qt::UserRole + 1;  // the row of the cursor; UserRole holds the key
}

DialogoBuscar::DialogoBuscar(QWidget* owner, const std::string& titulo) : QDialog(owner) {
  setObjectName(QStringLiteral("DialogoBuscar"));
  setWindowTitle(DeCp1252(titulo));
  auto* capa = new QVBoxLayout(this);
  EBuscar = Nombrado(new QLineEdit(this), "EBuscar");
  capa->addWidget(EBuscar);
  LFilas = Nombrado(new QTreeWidget(this), "LFilas");
  LFilas->setRootIsDecorated(false);
  LFilas->setAllColumnsShowFocus(true);
  capa->addWidget(LFilas, 1);
  auto* botones = new QHBoxLayout;
  BOK = Componente<QPushButton>(this, "BOK", "&OK");
  BCancelar = Componente<QPushButton>(this, "BCancelar", "&Cancelar");
  botones->addStretch(1);
  botones->addWidget(BOK);
  botones->addWidget(BCancelar);
  capa->addLayout(botones);
  BOK->setDefault(true);
  connect(BOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(BCancelar, &QPushButton::clicked, this, &QDialog::reject);
  connect(LFilas, &QTreeWidget::itemDoubleClicked, this, &QDialog::accept);
  // Emptying the box keeps the last selection, because IrA returns at once on an empty text.
  connect(EBuscar, &QLineEdit::textChanged, this, [this](const QString& texto) { IrA(ACp1252(texto)); });
  EBuscar->setFocus();
}

void DialogoBuscar::Llenar(Tabla& t, const char* campoBusqueda, const std::vector<Columna>& columnas,
                           const std::function<bool(int fila)>& incluir) {
  LFilas->clear();
  LFilas->setColumnCount(static_cast<int>(columnas.size()));
  QStringList titulos;
  std::vector<int> indices;
  for (const Columna& c : columnas) {
    Campo* campo = t.Active() ? t.FindField(c.campo) : nullptr;
    // A column whose field is not found keeps its place as -1, so indices stays in step with the
    // columns of the list; its cells are left blank.
    indices.push_back(campo ? campo->Index() : -1);
    titulos << DeCp1252(campo && !campo->DisplayLabel.empty() ? campo->DisplayLabel : std::string(c.titulo));
  }
  LFilas->setHeaderLabels(titulos);
  // The headings are already set here, so a closed table gives a titled list without rows.
  if (!t.Active()) return;
  const Campo* clave = t.FindField(campoBusqueda);
  const int actual = t.CurrentRow();
  for (int fila = 0; fila < t.RowCount(); ++fila) {
    if (incluir && !incluir(fila)) continue;
    auto* item = new QTreeWidgetItem(LFilas);
    for (std::size_t c = 0; c < indices.size(); ++c)
      if (indices[c] >= 0) item->setText(static_cast<int>(c), DeCp1252(t.TextAt(fila, indices[c])));
    // Without a search field every key is empty: IrA can then match only on the columns, and
    // Elegido returns an empty text.
    item->setData(0, Qt::UserRole, DeCp1252(clave ? t.TextAt(fila, clave->Index()) : std::string()));
    // The row is stored because incluir may skip some: with rows 0, 1 and 2 and row 1 left out,
    // the second item holds 2.
    item->setData(0, kRolFila, fila);
    if (fila == actual) LFilas->setCurrentItem(item);
  }
  for (int c = 0; c < LFilas->columnCount(); ++c) LFilas->resizeColumnToContents(c);
  LFilas->setMinimumWidth(360);
  // Reached without a current item when the cursor has no current row or incluir left it out; the
  // first item is taken so that OK has something to return.
  if (!LFilas->currentItem() && LFilas->topLevelItemCount() > 0) LFilas->setCurrentItem(LFilas->topLevelItem(0));
}

void DialogoBuscar::IrA(const std::string& texto) {
  if (texto.empty()) return;
  const QString buscado = DeCp1252(texto);
  auto ir = [this](QTreeWidgetItem* item) {
    LFilas->setCurrentItem(item);
    LFilas->scrollToItem(item);
  };
  const int filas = LFilas->topLevelItemCount();
  for (int i = 0; i < filas; ++i) {
    QTreeWidgetItem* item = LFilas->topLevelItem(i);
    if (item->data(0, Qt::UserRole).toString().startsWith(buscado, Qt::CaseInsensitive)) return ir(item);
  }
  // A second pass, so that a key starting with the text wins over an earlier row merely containing
  // it: with keys BAR and AR1, typing "ar" selects AR1.
  for (int i = 0; i < filas; ++i) {
    QTreeWidgetItem* item = LFilas->topLevelItem(i);
    for (int c = 0; c < LFilas->columnCount(); ++c)
      if (item->text(c).contains(buscado, Qt::CaseInsensitive)) return ir(item);
  }
}

std::string DialogoBuscar::Elegido() const {
  const QTreeWidgetItem* item = LFilas->currentItem();
  return item ? ACp1252(item->data(0, Qt::UserRole).toString()) : std::string();
}

// The number fits the cursor only while its rows and their order stay as they were when Llenar
// ran.
int DialogoBuscar::FilaElegida() const {
  const QTreeWidgetItem* item = LFilas->currentItem();
  return item ? item->data(0, kRolFila).toInt() : -1;
}

bool ElegirFila(QWidget* owner, const std::string& titulo, Tabla& t, const char* campoBusqueda,
                const std::vector<DialogoBuscar::Columna>& columnas, const std::string& inicial,
                std::string& elegido) {
  if (!t.Active()) t.Open();
  DialogoBuscar dialogo(owner, titulo);
  dialogo.Llenar(t, campoBusqueda, columnas);
  // When nothing matches inicial, the selection made by Llenar stands.
  dialogo.IrA(inicial);
  // OK on an empty list counts as a cancel; in both cases elegido keeps the value the caller gave
  // it.
  if (dialogo.exec() != QDialog::Accepted || dialogo.LFilas->currentItem() == nullptr) return false;
  elegido = dialogo.Elegido();
  return true;
}

}  // namespace plataforma
