/*
 * Adds the nanoseconds of finished runs to those of the current one and gives the sum in days;
 * starting or stopping leaves the shown text as it was until Mostrar is called.
 */
#include "platform/gui/reloj.h"

#include <cstdio>

namespace plataforma {

namespace {
constexpr qint64 kNanoPorDia = 86400LL * 1000000000LL;
}

Reloj::Reloj(QWidget* padre) : QLabel(padre) {
  setAlignment(Qt::AlignCenter);
  setFrameShape(QFrame::StyledPanel);
  Mostrar();
}

void Reloj::Iniciar() {
  acumulado_ = 0;
  reloj_.start();
  enMarcha_ = true;
}

void Reloj::Continuar() {
  // Restarting a running timer would lose the time since its last start.
  if (enMarcha_) return;
  reloj_.start();
  enMarcha_ = true;
}

void Reloj::Parar() {
  if (!enMarcha_) return;
  acumulado_ += reloj_.nsecsElapsed();
  enMarcha_ = false;
}

double Reloj::Lectura() const {
  const qint64 ns = acumulado_ + (enMarcha_ ? reloj_.nsecsElapsed() : 0);
  return static_cast<double>(ns) / static_cast<double>(kNanoPorDia);
}

void Reloj::Mostrar() {
  // The cast drops the fraction: 3725.9 seconds show as 1:02:05.
  const long segundos = static_cast<long>(Lectura() * 86400.0);
  char texto[32];
  std::snprintf(texto, sizeof texto, "%ld:%02ld:%02ld", segundos / 3600, segundos / 60 % 60, segundos % 60);
  setText(QString::fromLatin1(texto));
}

}  // namespace plataforma
