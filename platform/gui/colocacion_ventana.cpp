#include "platform/gui/colocacion_ventana.h"

#include <QWidget>

namespace plataforma {

void MostrarConMarcoEn(QWidget* ventana, const QPoint& esquina) {
  // A window that has not been sized is sized by show() after its native window exists,
  // and that resize asks the window manager for the position of the inside of the window:
  // the frame would open above and left of the point. Sized first, the position given
  // before the first show is the frame's.
  if (!ventana->testAttribute(Qt::WA_Resized)) ventana->adjustSize();
  ventana->move(esquina);
  ventana->show();
}

}  // namespace plataforma
