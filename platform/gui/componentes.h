// Components of a window: widgets and actions named after their component name, which
// the translation of windows looks up, with their captions in CP1252.
#pragma once

#include <QString>
#include <QWidget>

#include "platform/texto.h"

namespace plataforma {

template <typename W>
W* Nombrado(W* componente, const char* nombre) {
  componente->setObjectName(QString::fromLatin1(nombre));
  return componente;
}

// A captioned widget (a label, a button, a check box ...) named and placed in padre.
template <typename W>
W* Componente(QWidget* padre, const char* nombre, const char* titulo) {
  return Nombrado(new W(DeCp1252(titulo), padre), nombre);
}

}  // namespace plataforma
