// Where a top-level window opens: its frame's top-left corner at a point of the screen.
#pragma once

#include <QPoint>

class QWidget;

namespace plataforma {

// Shows a window that is not shown yet with the top-left corner of its frame (title bar
// and borders included) at esquina, under a window manager as offscreen. Later shows leave
// the window where its user put it.
void MostrarConMarcoEn(QWidget* ventana, const QPoint& esquina);

}  // namespace plataforma
