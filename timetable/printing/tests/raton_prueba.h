// Mouse helpers for the tests of the sizer and the two designers.
#pragma once

#include <QApplication>
#include <QMouseEvent>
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

// The pointer moved over a widget with no button held, as the widget receives it at once.
// (QTest moves the real pointer for that, whose move a window system hands over later.)
inline void MoverSobre(QWidget* w, QPoint p) {
  QMouseEvent e(QEvent::MouseMove, p, w->mapToGlobal(p), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(w, &e);
}
