// For the import tests through the wizard: the general parameters dialog that an import of
// the interchange tables opens after the wizard.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include "timetable/interchange/gui/asistentes.h"

// Accepts the next modal dialog that is not a wizard, as soon as it shows: the import goes
// on with the general parameters as they are.
inline void AceptarParametros() {
  auto* reloj = new QTimer;
  QObject::connect(reloj, &QTimer::timeout, reloj, [reloj] {
    auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!d || qobject_cast<TFormAsistenteConversor*>(d)) return;
    reloj->stop();
    reloj->deleteLater();
    d->accept();
  });
  reloj->start(5);
}
