// Where a top-level window opens: its frame's top-left corner at a point of the screen, and
// the whole frame on the part of the screen that no window kept on top covers.
#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>

class QWidget;

namespace plataforma {

// Shows a window that is not shown yet with the top-left corner of its frame (title bar
// and borders included) at esquina, under a window manager as offscreen. Later shows leave
// the window where its user put it.
void MostrarConMarcoEn(QWidget* ventana, const QPoint& esquina);

// Moves a top-level window so that its frame's top-left corner is at esquina, whether its
// native window exists or not, and also while it is shown and the window manager has not
// yet framed it.
void MoverMarcoA(QWidget* ventana, const QPoint& esquina);

// The part of the screen of ventana where a window opens framed and seen: the screen's
// available area without the band at its top that a shown window kept on top of the others
// covers (Grupos' step bar). ventana itself, and the windows it holds, do not count.
QRect AreaLibre(const QWidget* ventana);

// The frame a window takes around its inside: its own once shown under a window manager,
// before that the one of another shown window of the program (none offscreen).
QMargins MarcoDeVentana(const QWidget* ventana);

// Where the frame of a window of that inside size goes so that it lies in area: at
// esquina, moved in as far as needed, and the size cut to what the area holds. The frame's
// top-left corner and the inside size.
QRect DentroDelArea(const QRect& area, const QPoint& esquina, const QSize& tam, const QMargins& marco);

// Shows a window whole on AreaLibre: the first time centred on the area, later where its
// user left it, moved back in when its frame is no longer all there. Shown already, it is
// only raised.
void MostrarEnArea(QWidget* ventana);
// Keeps where a window that MostrarEnArea showed has its frame now, for its next show:
// called before a change (a new parent) that may drop its native window.
void RecordarEsquina(QWidget* ventana);

}  // namespace plataforma
