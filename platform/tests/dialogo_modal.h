// For GUI tests: acting on a real modal dialog without waiting for a click.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <functional>

namespace plataforma::pruebas {

// Runs accion on the modal dialog that opens next, then closes it should it still be
// open, so that no test waits for a click.
inline void AlAbrirse(std::function<void(QDialog*)> accion) {
  auto* reloj = new QTimer;
  QObject::connect(reloj, &QTimer::timeout, reloj, [reloj, accion] {
    auto* dialogo = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!dialogo) return;
    reloj->stop();
    reloj->deleteLater();
    accion(dialogo);
    if (dialogo->isVisible()) dialogo->reject();
  });
  reloj->start(5);
}

}  // namespace plataforma::pruebas
