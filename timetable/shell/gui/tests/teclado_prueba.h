// Typing into the data frame as a user does: mouse clicks and keys into the real grids,
// bound edits and navigators.
#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <string>

#include "platform/gui/controles_datos.h"
#include "platform/gui/rejilla.h"

namespace teclado {

// A click on the cell of the field in that row, the keys, Return.
inline void Teclear(plataforma::RejillaDatos* g, int fila, const char* campo, const std::string& texto) {
  const int columna = g->ColumnaDeCampo(campo);
  ASSERT_GE(columna, 0) << campo;
  const QModelIndex i = g->model()->index(fila, columna);
  // The first key opens the cell's editor (with that key, when the window has the focus);
  // the others go to the editor. A window manager that takes the activation away for a
  // moment closes the editor that opened, as a user's switch to another window would (what
  // was typed is stored): only then are the click and the key made again, as the user would.
  QLineEdit* editor = nullptr;
  bool cerrado = true;  // an editor opened and was closed before the keys reached it
  for (int intento = 0; intento < 3 && !editor && cerrado; ++intento) {
    if (intento > 0) (void)QTest::qWaitForWindowActive(g->window(), 2000);
    g->scrollTo(i);
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(i).center());
    ASSERT_EQ(g->currentIndex().column(), columna) << campo;
    const QList<QLineEdit*> antes = g->viewport()->findChildren<QLineEdit*>();
    QTest::keyClicks(g, QString::fromLatin1(texto.substr(0, 1).c_str()));
    QCoreApplication::processEvents();
    cerrado = false;
    for (QLineEdit* e : g->viewport()->findChildren<QLineEdit*>()) {
      if (antes.contains(e)) continue;
      if (e->isVisible()) editor = e;
      else cerrado = true;
    }
  }
  ASSERT_NE(editor, nullptr) << campo;
  const bool conPrimera = editor->text() == QString::fromLatin1(texto.substr(0, 1).c_str());
  if (!conPrimera) editor->selectAll();
  QTest::keyClicks(editor, QString::fromLatin1(texto.substr(conPrimera ? 1 : 0).c_str()));
  QTest::keyClick(editor, Qt::Key_Return);
  QCoreApplication::processEvents();  // the grid stores the cell once Return is handled
}

// The same in the row the grid's table stands on (a row that moved), or in the new row the
// grid shows while it is being inserted (the current row of the grid).
inline void TeclearActual(plataforma::RejillaDatos* g, const char* campo, const std::string& texto) {
  const plataforma::Tabla* t = g->DataSource();
  const bool nueva = t->State() == plataforma::EstadoTabla::Insercion;
  Teclear(g, nueva ? g->currentIndex().row() : t->CurrentRow(), campo, texto);
}

// The same in a bound edit of a detail panel: typed and left in it (not confirmed).
inline void Teclear(plataforma::EditorCampo* e, const std::string& texto) {
  e->setFocus();
  e->selectAll();
  QTest::keyClicks(e, QString::fromLatin1(texto.c_str()));
}

// A tab chosen with a click on it, as a user does: the click takes the focus off the page
// that is left before the page is hidden.
inline void PulsarPestana(QTabWidget* pestanas, QWidget* pagina) {
  const int i = pestanas->indexOf(pagina);
  ASSERT_GE(i, 0);
  QTest::mouseClick(pestanas->tabBar(), Qt::LeftButton, {}, pestanas->tabBar()->tabRect(i).center());
  ASSERT_EQ(pestanas->currentWidget(), pagina);
}

inline void Pulsar(plataforma::NavegadorDatos* n, plataforma::BotonNavegador b) {
  QTest::mouseClick(n->Boton(b), Qt::LeftButton);
}

}  // namespace teclado
