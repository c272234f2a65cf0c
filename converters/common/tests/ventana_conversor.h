// For the converters' window tests: letting a window's start run, and the messages shown.
#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QWidget>

#include <string>
#include <vector>

#include "platform/dialogos.h"

namespace pruebas_conversor {

// Shows the window and lets its start run; true when the window closed itself.
inline bool Mostrar(QWidget& ventana) {
  ventana.show();
  QElapsedTimer reloj;
  reloj.start();
  while (reloj.elapsed() < 300 && ventana.isVisible()) QApplication::processEvents();
  return !ventana.isVisible();
}

// The texts of the message boxes asked so far.
inline std::vector<std::string> Mensajes(const plataforma::DialogosGuion& guion) {
  std::vector<std::string> m;
  for (const auto& p : guion.Preguntas())
    if (p.tipo == plataforma::DialogosGuion::Tipo::Mensaje) m.push_back(p.texto);
  return m;
}

}  // namespace pruebas_conversor
