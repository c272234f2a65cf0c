// Mouse helpers for the tests of the sizer and the two designers.
#pragma once

#include <QApplication>
#include <QTest>

// The posted calls of the sizer, and those they post.
inline void Procesar() {
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

// A press on a widget, the posted calls, a move and the release, all with the left button.
inline void Arrastrar(QWidget* w, QPoint desde, QPoint hasta, QWidget* mover = nullptr) {
  QTest::mousePress(w, Qt::LeftButton, {}, desde);
  Procesar();
  QWidget* m = mover ? mover : w;
  QTest::mouseMove(m, hasta);
  QTest::mouseRelease(m, Qt::LeftButton, {}, hasta);
  Procesar();
}
