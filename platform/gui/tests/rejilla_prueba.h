// What the tests of the windows do with a data grid as a user does (a click on a cell, the
// keys typed, a pick in a cell's list) and the checks that what it shows can be read
// (titles and values not cut by their columns). Header only: include it from any GUI test.
#pragma once

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLineEdit>
#include <QStyle>
#include <QTest>

#include <string>
#include <vector>

#include "platform/gui/rejilla.h"
#include "platform/texto.h"

namespace plataforma::pruebas {

// The editor open in the grid's current cell, or null.
inline QWidget* EditorAbierto(RejillaDatos& g) {
  for (QWidget* w : g.viewport()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (w->isVisible() && g.Editando()) return w;
  return nullptr;
}

// Where the keys of the open editor go (a combo's text, or the editor itself).
inline QWidget* DestinoTeclas(QWidget* editor) {
  if (auto* c = qobject_cast<QComboBox*>(editor); c && c->lineEdit()) return c->lineEdit();
  return editor;
}

// A click on the cell of the field in that row.
inline bool PulsarCelda(RejillaDatos& g, int fila, const char* campo) {
  const int columna = g.ColumnaDeCampo(campo);
  if (columna < 0 || fila < 0 || fila >= g.model()->rowCount()) return false;
  const QModelIndex i = g.model()->index(fila, columna);
  g.scrollTo(i);
  QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, g.visualRect(i).center());
  return g.currentIndex() == i;
}

// The cell's editor opened with F2; null when it did not open.
inline QWidget* AbrirCelda(RejillaDatos& g, int fila, const char* campo) {
  if (!PulsarCelda(g, fila, campo)) return nullptr;
  QTest::keyClick(&g, Qt::Key_F2);
  QCoreApplication::processEvents();
  return EditorAbierto(g);
}

// Typing into the cell as a user does: a click on it, the keys (the first opens the editor,
// unless the grid refuses it), then Return. Text in CP1252.
inline void TeclearCelda(RejillaDatos& g, int fila, const char* campo, const std::string& texto) {
  if (!PulsarCelda(g, fila, campo)) return;
  for (const QChar c : DeCp1252(texto)) {
    QWidget* editor = EditorAbierto(g);
    QTest::keyClicks(editor ? DestinoTeclas(editor) : static_cast<QWidget*>(&g), QString(c));
    QCoreApplication::processEvents();
  }
  if (QWidget* editor = EditorAbierto(g)) QTest::keyClick(DestinoTeclas(editor), Qt::Key_Return);
  QCoreApplication::processEvents();  // the grid stores the cell once Return is handled
}

// The list of an open combo editor opened and the item of that code chosen: clicked in a
// lookup; in a list of fixed items (which ignores a release just after it opens, as a
// press-drag-release chooses there) moved to and taken with Return.
inline bool ElegirEnLista(QComboBox* combo, const QString& codigo) {
  const int k = combo->findText(codigo);
  if (k < 0) return false;
  QWidget* ventana = combo->window();
  combo->showPopup();
  QAbstractItemView* vista = combo->view();
  // The list is chosen from once its window has the keyboard: taken later, that activation
  // would take the focus from whatever comes next, an editor opened in the grid included.
  if (!QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == vista->window()->windowHandle(); }))
    return false;
  const QModelIndex i = vista->model()->index(k, combo->modelColumn());
  vista->scrollTo(i);
  if (combo->isEditable()) {
    QTest::mouseClick(vista->viewport(), Qt::LeftButton, {}, vista->visualRect(i).center());
  } else {
    vista->setCurrentIndex(i);
    QTest::keyClick(vista, Qt::Key_Return);
  }
  QCoreApplication::processEvents();
  // The window the list closed over is active again, as the desktop makes it.
  if (!ventana->isActiveWindow()) {
    ventana->activateWindow();
    if (!QTest::qWaitForWindowActive(ventana)) return false;
  }
  return true;
}

// Each column title wider than its column, as "grid FIELD 'title' needs n px, has m".
inline std::vector<std::string> TitulosCortados(RejillaDatos& g) {
  std::vector<std::string> cortados;
  QHeaderView* cabecera = g.horizontalHeader();
  const int margen = 2 * cabecera->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, cabecera);
  QAbstractItemModel* m = g.model();
  for (int c = 0; c < m->columnCount(); ++c) {
    if (g.isColumnHidden(c)) continue;
    const QVariant f = m->headerData(c, Qt::Horizontal, Qt::FontRole);
    const QFontMetrics medida(f.isValid() ? f.value<QFont>() : cabecera->font());
    const QString titulo = m->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    int ancho = 0;
    for (const QString& linea : titulo.split(QLatin1Char('\n'))) ancho = std::max(ancho, medida.horizontalAdvance(linea));
    if (ancho + margen > g.columnWidth(c))
      cortados.push_back(ACp1252(g.objectName()) + " " + g.CampoDeColumna(c) + " '" + ACp1252(titulo) + "' needs " +
                         std::to_string(ancho + margen) + " px, has " + std::to_string(g.columnWidth(c)));
  }
  return cortados;
}

// Each cell (of the first hasta rows) whose text its column cuts, as "grid FIELD row r 'text'".
inline std::vector<std::string> CeldasCortadas(RejillaDatos& g, int hasta = 200) {
  std::vector<std::string> cortadas;
  const QFontMetrics medida(g.font());
  const int margen = 2 * (g.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &g) + 1);
  QAbstractItemModel* m = g.model();
  for (int r = 0; r < std::min(m->rowCount(), hasta); ++r)
    for (int c = 0; c < m->columnCount(); ++c) {
      const QString texto = m->index(r, c).data(Qt::DisplayRole).toString();
      if (!g.isColumnHidden(c) && medida.horizontalAdvance(texto) + margen > g.columnWidth(c))
        cortadas.push_back(ACp1252(g.objectName()) + " " + g.CampoDeColumna(c) + " row " + std::to_string(r) + " '" +
                           ACp1252(texto) + "'");
    }
  return cortadas;
}

}  // namespace plataforma::pruebas
