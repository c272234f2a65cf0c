/*
 * Lays a frame over one control of a form, the target, and lets the user pick, move and size it
 * with mouse and keys. An application-wide event filter sees presses on other controls and queues
 * the change of target, while presses on the frame go to its own mouse handlers. LogicaCursor
 * decides what a point on the frame allows and leaves the answer in FSizingBorder and
 * cursorMover_, so it has to run before MouseDown, which reads them. A mouse drag alters just
 * FDragRect and a rubber band until MouseUp gives the target its new geometry; arrow keys alter
 * the target directly. The frame is kept a sibling of its target with the same geometry, so points
 * and rectangles of the two can be exchanged without conversion.
 */
#include "timetable/printing/gui/sizercontrol.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRubberBand>

#include <algorithm>
#include <stdexcept>

// The alignment lives in the dynamic property "Align" of the control. A null control, a missing
// property read as 0 and a number beyond alClient all lead to a valid TAlign.
TAlign AlineacionDe(const QWidget* control) {
  if (!control) return alNone;
  const QVariant v = control->property("Align");
  const int a = v.isValid() ? v.toInt() : 0;
  return a >= alNone && a <= alClient ? static_cast<TAlign>(a) : alNone;
}

Qt::CursorShape CursorMover() { return Qt::SizeAllCursor; }

namespace {

// Called while the base class is being initialised, so a bad owner throws before the event filter
// is installed.
QWidget* FormaComprobada(QWidget* owner) {
  if (!owner || !owner->isWindow()) throw std::invalid_argument("TSizeControl.create - Owner must be a TCustomFrom");
  return owner;
}

// The lowest byte is red and the third is blue: 0xFF0000 gives QColor(0, 0, 255), which is blue.
QColor ColorDe(std::uint32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

const QColor kSombra(160, 160, 160);  // the colour of button shadows

// A rectangle as four edges (right and bottom exclusive, as left + width, top + height).
struct Bordes {
  int l, t, r, b;
  explicit Bordes(const QRect& q) : l(q.x()), t(q.y()), r(q.x() + q.width()), b(q.y() + q.height()) {}
  QRect Rect() const { return QRect(l, t, r - l, b - t); }
};

}  // namespace

TSizeControl::TSizeControl(QWidget* AOwner) : QWidget(FormaComprobada(AOwner)), FForm(AOwner), FTargetParent(AOwner) {
  setObjectName(QStringLiteral("SizeControl1"));
  setGeometry(0, 0, 28, 28);
  setFocusPolicy(Qt::StrongFocus);
  setMouseTracking(true);
  hide();
  // The filter is set on the application because a press is delivered to the control it hits, not
  // to the form. It therefore sees events of other windows too, and eventFilter has to sort them
  // out.
  qApp->installEventFilter(this);
}

TSizeControl::~TSizeControl() { qApp->removeEventFilter(this); }

// Asks the handler whether NewTarget may be picked; with no handler the answer is yes. The form
// itself can be asked about as well, which stands for picking nothing.
bool TSizeControl::DoTargetChanging(QWidget* NewTarget) {
  bool IsValidTarget = true;
  if (OnTargetChanging) OnTargetChanging(this, NewTarget, IsValidTarget);
  return IsValidTarget;
}

void TSizeControl::SetTarget(QWidget* Value) {
  // An approval counts for one call. Callers that have already asked the handler set
  // FChangeApproved first, so that it is not asked twice; setting it without calling SetTarget
  // afterwards would let the next change through unasked.
  if (FChangeApproved) {
    FChangeApproved = false;
  } else {
    if (Value == FTarget || qobject_cast<TSizeControl*>(Value)) return;
    if (!DoTargetChanging(Value)) return;
  }
  // A click may still be waiting for CMNewTarget. The later choice replaces the waiting one, and
  // CMNewTarget then finds the target already set and drops the click.
  if (hayNuevo_) FNewTarget = Value;
  // A window or a control without a parent cannot be framed; passing the form therefore clears the
  // target.
  FTarget = Value && !Value->isWindow() && Value->parentWidget() ? Value : nullptr;

  hide();
  Banda(false);
  FTargetParent = FForm;
  if (parentWidget() != FForm) setParent(FForm);
  if (FTarget) {
    FTargetParent = FTarget->parentWidget();
    // setParent hides a widget, so the frame has to be shown again further down. It takes the
    // target's parent so that both use the same coordinates.
    setParent(FTargetParent);
    setGeometry(FTarget->geometry());
    // While disabled, the frame remembers the target and its place but stays hidden, and no change
    // is announced; SetEnabled(true) shows it later.
    if (!isEnabled()) return;
    FMouseOp = moNone;
    raise();
    show();
    SetFocus();
  } else {
    FForm->setFocus(Qt::OtherFocusReason);
  }
  // The announcement is queued, so the handler runs after the current event is finished and may
  // itself change the target.
  QMetaObject::invokeMethod(this, [this] { CMChanged(); }, Qt::QueuedConnection);
}

void TSizeControl::CMChanged() {
  if (OnTargetChanged) OnTargetChanged(this, Target());
}

void TSizeControl::SetControlActions(TControlActions Value) {
  FControlActions = Value;
  update();
}

void TSizeControl::SetColor(std::uint32_t Value) {
  FColor = Value;
  update();
}

// Values outside 0 to 50 are ignored and the old size stays. With 0 no grid is painted; with 1 it
// is painted but MouseUp does not snap, as that needs more than 1.
void TSizeControl::SetGridSize(int Value) {
  if (Value < 0 || Value > 50) return;
  FGridSize = Value;
  FForm->update();
  update();
}

void TSizeControl::SetEnabled(bool Value) {
  QWidget::setEnabled(Value);
  setVisible(Value && FTarget);
  if (!isHidden()) SetFocus();
  FForm->update();
}

// Does nothing without a target, while the form is not visible or while disabled, so callers need
// not check this themselves.
void TSizeControl::SetFocus() {
  if (!FTarget || !FForm->isVisible() || !isEnabled()) return;
  setFocus(Qt::OtherFocusReason);
  update();
}

// Without a target these getters answer for the form, and the alignment is alNone. The setters
// below do nothing in that case, so they never move the form.
int TSizeControl::GetTargetLeft() const { return FTarget ? FTarget->x() : FForm->x(); }
int TSizeControl::GetTargetTop() const { return FTarget ? FTarget->y() : FForm->y(); }
int TSizeControl::GetTargetWidth() const { return FTarget ? FTarget->width() : FForm->width(); }
int TSizeControl::GetTargetHeight() const { return FTarget ? FTarget->height() : FForm->height(); }
TAlign TSizeControl::GetTargetAlign() const { return FTarget ? AlineacionDe(FTarget) : alNone; }

void TSizeControl::SetTargetLeft(int Value) {
  if (!FTarget || Value == FTarget->x()) return;
  FTarget->move(Value, FTarget->y());
  UpdateTargetCoords(moMoving);
}

void TSizeControl::SetTargetTop(int Value) {
  if (!FTarget || Value == FTarget->y()) return;
  FTarget->move(FTarget->x(), Value);
  UpdateTargetCoords(moMoving);
}

// Sizes set from code do not pass through the MinWidth and MinHeight limits that apply to
// dragging. They are reported through OnResized, as the end of a drag is.
void TSizeControl::SetTargetWidth(int Value) {
  if (!FTarget || Value == FTarget->width()) return;
  FTarget->resize(Value, FTarget->height());
  UpdateTargetCoords(moResizing);
}

void TSizeControl::SetTargetHeight(int Value) {
  if (!FTarget || Value == FTarget->height()) return;
  FTarget->resize(FTarget->width(), Value);
  UpdateTargetCoords(moResizing);
}

// Stores the property without moving the control itself. The change is reported as a move, through
// OnMoved.
void TSizeControl::SetTargetAlign(TAlign Value) {
  if (!FTarget || Value == GetTargetAlign()) return;
  FTarget->setProperty("Align", static_cast<int>(Value));
  UpdateTargetCoords(moMoving);
}

// Brings the frame back onto the target after a finished change and reports it. The operation
// decides the event, and moNone would report nothing.
void TSizeControl::UpdateTargetCoords(TMouseOp Op) {
  if (!FTarget) return;
  update();
  setGeometry(FTarget->geometry());
  update();
  if (Op == moResizing && OnResized) OnResized(this, geometry());
  if (Op == moMoving && OnMoved) OnMoved(this, geometry());
}

// ---------------------------------------------------------------------------------------
// The owner form's events

bool TSizeControl::eventFilter(QObject* watched, QEvent* event) {
  if (!isEnabled() || !watched->isWidgetType()) return false;
  auto* w = static_cast<QWidget*>(watched);
  if (w == FForm) {
    switch (event->type()) {
      case QEvent::Resize:
        if (FTarget) {
          // The geometry is kept from before the layouts run, and the queued call compares it with
          // the one after them. If the right or bottom edge has shifted, the frame follows and
          // OnResized is reported.
          recordado_ = FTarget->geometry();
          // The layouts place the target while the form is sized; compare afterwards.
          QMetaObject::invokeMethod(this, [this] {
            if (!FForm->isVisible() || !FTarget) return;
            const QRect g = FTarget->geometry();
            if (g.right() != recordado_.right() || g.bottom() != recordado_.bottom()) UpdateTargetCoords(moResizing);
          }, Qt::QueuedConnection);
        }
        return false;
      case QEvent::Show:
        raise();
        return false;
      case QEvent::WindowActivate:
        SetFocus();
        return false;
      case QEvent::KeyPress:
      case QEvent::KeyRelease: {
        // Keys the form itself receives (not those passed up from its controls).
        QWidget* foco = QApplication::focusWidget();
        // A key that a focused control left unhandled also arrives at the form. It is let through,
        // so that the dialog can still react to it, for example to Escape.
        if (foco && foco != FForm) return false;
        auto* k = static_cast<QKeyEvent*>(event);
        if (event->type() == QEvent::KeyPress) KeyDown(k->key(), k->modifiers());
        else KeyUp(k->key(), k->modifiers());
        return true;
      }
      case QEvent::Paint:
        if (FGridSize >= 1 && !pintandoRejilla_) {
          pintandoRejilla_ = true;
          // The cast reaches the public QObject::event, since QWidget's own is protected. The grid
          // must follow the form's painting, or the background would cover it, and returning true
          // keeps the form from painting a second time over the dots.
          static_cast<QObject*>(FForm)->event(event);  // the form's own painting first
          PintarRejilla();
          pintandoRejilla_ = false;
          return true;
        }
        return false;
      default:
        break;
    }
  }
  if (event->type() == QEvent::MouseButtonPress && w != this && w->window() == FForm) {
    // A press passed on from a control to its parents is seen once, where it landed.
    auto* m = static_cast<QMouseEvent*>(event);
    // Qt passes an ignored press to the parent with the same time and place. Without this test the
    // parent's copy would be handled as another click.
    if (m->timestamp() == momentoPulsacion_ && m->globalPosition() == lugarPulsacion_) return false;
    momentoPulsacion_ = m->timestamp();
    lugarPulsacion_ = m->globalPosition();
    if (MouseButtons & m->button()) ClickSeleccion(w, m->position().toPoint());
  }
  return false;
}

void TSizeControl::PintarRejilla() {
  QPainter p(FForm);
  p.setPen(QColor(0x80, 0x80, 0x80));
  for (int i = 0; i <= FForm->width() / FGridSize; ++i)
    for (int j = 0; j <= FForm->height() / FGridSize; ++j) p.drawPoint(i * FGridSize, j * FGridSize);
}

// Tells which widgets can be a target. The frame and the rubber band are children of the same
// parents as the controls, so leaving them out keeps the frame from picking itself.
bool TSizeControl::Candidato(const QWidget* w) const {
  return w && w != this && w != banda_.data() && !w->isWindow() && !w->isHidden();
}

// Goes down to the innermost control at p, changing to each child's coordinates: p (30, 40) in a
// group at (20, 30) becomes (10, 10) inside it. With no child at p the container itself is the
// answer, so an empty spot of the form gives the form.
QWidget* TSizeControl::ControlEn(QWidget* contenedor, QPoint p) const {
  // Bounded by the depth of the widget tree.
  for (QObject* o : contenedor->children()) {
    auto* w = qobject_cast<QWidget*>(o);
    if (!Candidato(w) || !w->geometry().contains(p)) continue;
    return ControlEn(w, p - w->pos());
  }
  return contenedor;
}

void TSizeControl::ClickSeleccion(QWidget* receptor, QPoint enReceptor) {
  if (!AllowTab) return;
  const QPoint P = receptor->mapTo(FForm, enReceptor);
  // The frame's geometry is in its parent's coordinates, so the point has to be converted before
  // the test. A press within the visible frame is left to the frame's own handlers.
  const QPoint Q = FTargetParent ? FTargetParent->mapFrom(FForm, P) : P;
  if (!isHidden() && geometry().contains(Q)) return;
  QWidget* nuevo = ControlEn(FForm, P);
  if (nuevo != FTarget && DoTargetChanging(nuevo)) {
    FNewTarget = nuevo;
    hayNuevo_ = true;
    FChangeApproved = true;
    // The point is converted now, while the press is at hand. The change itself is queued, so the
    // control pressed receives its event before the frame covers it.
    const QPoint enNuevo = nuevo->mapFrom(FForm, P);
    QMetaObject::invokeMethod(this, [this, enNuevo] { CMNewTarget(enNuevo); }, Qt::QueuedConnection);
  } else if (!(receptor->focusPolicy() & Qt::ClickFocus)) {
    // A control that takes the focus on a click keeps it (Qt has given it already).
    SetFocus();
  }
}

void TSizeControl::CMNewTarget(QPoint P) {
  // The target was already set in the meantime. The approval given by ClickSeleccion is withdrawn
  // here, or it would let a later, unrelated change through.
  if (FTarget == FNewTarget) {
    FChangeApproved = false;
    hayNuevo_ = false;
    FNewTarget = nullptr;
    return;
  }
  SetTarget(FNewTarget);
  // The old control must give up a mouse grab before the frame can take the mouse for the drag
  // below.
  if (QWidget* g = QWidget::mouseGrabber()) g->releaseMouse();
  if (OnTargetChanged) OnTargetChanged(this, Target());
  FNewTarget = nullptr;
  hayNuevo_ = false;
  if (!FTarget) return;
  // The press both picks and drags, while its button is still down.
  Qt::MouseButton boton = Qt::NoButton;
  for (Qt::MouseButton b : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton})
    if (MouseButtons & b) {
      boton = b;
      break;
    }
  // If the button was released before this queued call ran, the click just selects. Starting a
  // drag then would leave it without a release to end it.
  if (boton == Qt::NoButton || !(QGuiApplication::mouseButtons() & boton)) return;
  // The point was given in the new target's coordinates, and they are also the frame's now that it
  // covers the target. LogicaCursor first, since MouseDown relies on its result.
  LogicaCursor(P);
  MouseDown(boton, Qt::NoModifier, P);
  // The press went to another control, which holds the mouse: the drag needs it here.
  if (FMouseOp != moNone) grabMouse();
}

// ---------------------------------------------------------------------------------------
// Cursor, mouse and keys

bool TSizeControl::LogicaCursor(QPoint P) {
  if (QApplication::overrideCursor()) return cursorMover_;  // a global cursor is shown
  const int W = width(), H = height();
  const TAlign al = GetTargetAlign();
  auto poner = [this](Qt::CursorShape c, bool mover) {
    setCursor(c);
    cursorMover_ = mover;
  };
  if (QRect(4, 4, W - 8, H - 8).contains(P)) {
    FSizingBorder = sbNone;
    // Over a child of the target the arrow is shown and no move is offered, because a press there
    // is meant to pick the child.
    if (FTarget)
      for (QObject* o : FTarget->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (Candidato(w) && w->geometry().contains(P)) {
          poner(Qt::ArrowCursor, false);
          return false;
        }
      }
    if (al == alNone && FControlActions != caSizeOnly) poner(CursorMover(), true);
    else poner(Qt::ArrowCursor, false);
    return cursorMover_;
  }
  if (FControlActions == caMoveOnly && al == alNone) {
    poner(CursorMover(), true);
    FSizingBorder = sbNone;
    return true;
  }
  // With sizing only, the left and top edges stay fixed, so the top left corner does not move.
  // With moving only, an aligned control offers nothing, as its place belongs to the alignment.
  if ((FControlActions == caSizeOnly && al == alNone && (P.x() < 5 || P.y() < 5)) ||
      (FControlActions == caMoveOnly && al != alNone)) {
    poner(Qt::ArrowCursor, false);
    FSizingBorder = sbNone;
    return false;
  }
  FSizingBorder = sbNone;
  // An edge that is not permitted leaves sbNone standing, so a press there starts no sizing.
  auto borde = [&](TSizingBorder b, Qt::CursorShape c, bool permitido) {
    if (!permitido) return;
    FSizingBorder = b;
    poner(c, false);
  };
  // An aligned control can be sized at the edge opposite the side it is aligned to: alLeft at its
  // right edge, alTop at its bottom edge. Corners need a control without alignment.
  const bool libre = al == alNone;
  if (P.x() < 5) {
    if (P.y() < 5) borde(sbTopLeft, Qt::SizeFDiagCursor, libre);
    else if (P.y() > H - 5) borde(sbBottomLeft, Qt::SizeBDiagCursor, libre);
    else borde(sbLeft, Qt::SizeHorCursor, libre || al == alRight);
  } else if (P.x() > W - 5) {
    if (P.y() < 5) borde(sbTopRight, Qt::SizeBDiagCursor, libre);
    else if (P.y() > H - 5) borde(sbBottomRight, Qt::SizeFDiagCursor, libre);
    else borde(sbRight, Qt::SizeHorCursor, libre || al == alLeft);
  } else if (P.y() < 5) {
    borde(sbTop, Qt::SizeVerCursor, libre || al == alBottom);
  } else if (P.y() > H - 5) {
    borde(sbBottom, Qt::SizeVerCursor, libre || al == alTop);
  }
  return cursorMover_;
}

void TSizeControl::mousePressEvent(QMouseEvent* event) {
  const QPoint P = event->position().toPoint();
  LogicaCursor(P);
  MouseDown(event->button(), event->modifiers(), P);
  event->accept();
}

void TSizeControl::MouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers, QPoint P) {
  FMouseOp = moNone;
  if (!(MouseButtons & Button)) return;
  // A press inside the target on one of its children picks that child at once and goes on as a
  // drag of it. This goes one level down for each press.
  if (FTarget && AllowTab && QRect(4, 4, FTarget->width() - 8, FTarget->height() - 8).contains(P)) {
    for (QObject* o : FTarget->children()) {
      auto* hijo = qobject_cast<QWidget*>(o);
      if (!Candidato(hijo) || !hijo->geometry().contains(P) || !DoTargetChanging(hijo)) continue;
      // Converted before SetTarget, which changes FTarget and with it the meaning of P.
      const QPoint enHijo = hijo->mapFrom(FTarget, P);
      FChangeApproved = true;
      SetTarget(hijo);
      if (OnTargetChanged) OnTargetChanged(this, Target());
      P = enHijo;
      LogicaCursor(P);
      // The loop must end here: SetTarget has made the frame a child of the old target, which
      // changes the very list being walked.
      break;
    }
  }
  if (!FTarget) return;
  if (FSizingBorder != sbNone) {
    FMouseOp = moResizing;
  } else {
    if (GetTargetAlign() != alNone || !cursorMover_) return;
    FMouseOp = moMoving;
  }
  // The point is kept in the frame's coordinates. MouseMove subtracts it from the mouse position
  // in the parent, which gives the place where the frame's top left corner would be.
  FDownPoint = P;
  FDragRect = geometry();
  Banda(true);

  // Where the mouse may go: the parent's client area, narrowed so that the dragged edge
  // stays MinWidth and MinHeight away from the opposite one.
  const int L = x(), T = y(), W = width(), H = height();
  int izq = 0, sup = 0, der = FTargetParent->width(), inf = FTargetParent->height();
  switch (FSizingBorder) {
    case sbLeft: der = std::min(der, L + W - MinWidth); break;
    case sbTopLeft: der = std::min(der, L + W - MinWidth); inf = std::min(inf, T + H - MinHeight); break;
    case sbTop: inf = std::min(inf, T + H - MinHeight); break;
    case sbTopRight: inf = std::min(inf, T + H - MinHeight); izq = std::max(izq, L + MinWidth); break;
    case sbRight: izq = std::max(izq, L + MinWidth); break;
    case sbBottomRight: izq = std::max(izq, L + MinWidth); sup = std::max(sup, T + MinHeight); break;
    case sbBottom: sup = std::max(sup, T + MinHeight); break;
    case sbBottomLeft: sup = std::max(sup, T + MinHeight); der = std::min(der, L + W - MinWidth); break;
    case sbNone: break;
  }
  // The last pixel of the area is der - 1, as the corner of a QRect is inclusive. For the right
  // edge with L 100, MinWidth 20 and a parent 400 wide, x may go from 120 to 399. The maxima keep
  // the upper bound from falling below the lower one, which std::clamp requires.
  FLimites = QRect(QPoint(izq, sup), QPoint(std::max(izq, der - 1), std::max(sup, inf - 1)));
}

void TSizeControl::mouseMoveEvent(QMouseEvent* event) {
  MouseMove(event->position().toPoint());
  event->accept();
}

void TSizeControl::MouseMove(QPoint P) {
  if (FMouseOp == moNone) {
    LogicaCursor(P);
    return;
  }
  Banda(false);
  QPoint S = mapToParent(P);
  // The mouse point is limited, not the rectangle. While moving, the frame may therefore stick out
  // of the parent, but the spot held by the mouse stays inside.
  S.setX(std::clamp(S.x(), FLimites.left(), FLimites.right()));
  S.setY(std::clamp(S.y(), FLimites.top(), FLimites.bottom()));
  // A frame at (100, 50) held at (10, 5) with the mouse now at (130, 75) gives D (120, 70), its
  // new top left corner.
  const QPoint D = S - FDownPoint;
  if (FMouseOp == moMoving) {
    FDragRect.moveTopLeft(D);
    if (OnMoving) OnMoving(this, FDragRect);
  } else {
    Bordes e(FDragRect);
    const TSizingBorder b = FSizingBorder;
    if (b == sbLeft || b == sbTopLeft || b == sbBottomLeft) e.l = D.x();
    if (b == sbTop || b == sbTopLeft || b == sbTopRight) e.t = D.y();
    // The frame itself does not move during the drag, so its width turns the shifted left edge
    // into the right one. With x 100, width 80, held at 78 and the mouse at 200, D.x is 122 and
    // the right edge is 202: 22 further, like the mouse.
    if (b == sbRight || b == sbTopRight || b == sbBottomRight) e.r = D.x() + width();
    if (b == sbBottom || b == sbBottomRight || b == sbBottomLeft) e.b = D.y() + height();
    FDragRect = e.Rect();
    if (OnResizing) OnResizing(this, FDragRect);
  }
  Banda(true);
}

void TSizeControl::mouseReleaseEvent(QMouseEvent* event) {
  MouseUp();
  event->accept();
}

void TSizeControl::MouseUp() {
  // Ends the grab taken by CMNewTarget, even when no drag is running; otherwise the frame would
  // keep the mouse of the whole application.
  if (QWidget::mouseGrabber() == this) releaseMouse();
  if (FMouseOp == moNone) return;
  Banda(false);
  if (FTarget) {
    update();
    Bordes e(FDragRect);
    if (FGridSize > 1 && SnapToGrid) {
      // The grid lies at the owner form's origin.
      const QPoint o = FTargetParent->mapTo(FForm, QPoint(0, 0));
      // Moves an edge to the nearest grid line, counted from the form and not from the parent.
      // With grid 8, edge 13 and a parent 6 to the right: 19 leaves 3, less than half, so the edge
      // becomes 10, which is 16 on the form.
      auto ajustar = [this](int& v, int origen) {
        const int r = (v + origen) % FGridSize;
        if (r < FGridSize / 2) v -= r;
        else v += FGridSize - r;
      };
      ajustar(e.l, o.x());
      ajustar(e.r, o.x());
      ajustar(e.t, o.y());
      ajustar(e.b, o.y());
    }
    FTarget->setGeometry(e.Rect());
    UpdateTargetCoords(FMouseOp);
  }
  FMouseOp = moNone;
}

void TSizeControl::Banda(bool mostrar) {
  if (!mostrar) {
    if (banda_) banda_->hide();
    return;
  }
  if (!FTargetParent) return;
  // The band must be a child of the target's parent, as FDragRect is in that parent's coordinates,
  // so a new parent needs a new band. It lets mouse events through so as not to come between the
  // mouse and the frame.
  if (!banda_ || banda_->parentWidget() != FTargetParent) {
    delete banda_;
    banda_ = new QRubberBand(QRubberBand::Rectangle, FTargetParent);
    banda_->setAttribute(Qt::WA_TransparentForMouseEvents);
  }
  banda_->setGeometry(FDragRect);
  banda_->show();
  banda_->raise();
}

bool TSizeControl::event(QEvent* event) {
  // Tab and Shift+Tab pick the next and the previous control instead of moving the focus.
  if (event->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(event);
    if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) {
      // QWidget::event would use Tab to move the focus and keyPressEvent would not see it, so it
      // is caught before that.
      KeyDown(k->key(), k->modifiers());
      return true;
    }
  }
  return QWidget::event(event);
}

void TSizeControl::keyPressEvent(QKeyEvent* event) {
  const int k = event->key();
  if (k == Qt::Key_Escape) {
    // Escape climbs to the container; refused, it goes on to the dialog.
    QWidget* antes = FTarget;
    KeyDown(k, event->modifiers());
    if (FTarget == antes) event->ignore();
    return;
  }
  // Keys other than arrows and Escape go to QWidget, which leaves them to the parent, so the
  // dialog's default button still answers to Enter.
  if (k == Qt::Key_Left || k == Qt::Key_Right || k == Qt::Key_Up || k == Qt::Key_Down) {
    KeyDown(k, event->modifiers());
    return;
  }
  QWidget::keyPressEvent(event);
}

void TSizeControl::keyReleaseEvent(QKeyEvent* event) {
  const int k = event->key();
  if (k == Qt::Key_Left || k == Qt::Key_Right || k == Qt::Key_Up || k == Qt::Key_Down) {
    KeyUp(k, event->modifiers());
    return;
  }
  QWidget::keyReleaseEvent(event);
}

// Walks the widget tree, parents before their children, and wraps at the ends. For a form with A,
// which holds a1 and a2, followed by B, the order is A, a1, a2, B and then A again; backwards it
// is B, a2, a1, A. Null means there is nothing to pick.
QWidget* TSizeControl::Siguiente(QWidget* desde, bool atras) const {
  auto hijos = [this](const QWidget* w) {
    QList<QWidget*> lista;
    for (QObject* o : w->children()) {
      auto* h = qobject_cast<QWidget*>(o);
      if (Candidato(h)) lista.append(h);
    }
    return lista;
  };
  auto ultimo = [&](QWidget* w) {
    for (QList<QWidget*> l = hijos(w); !l.isEmpty(); l = hijos(w)) w = l.last();
    return w;
  };
  if (!atras) {
    if (QList<QWidget*> l = hijos(desde); !l.isEmpty()) return l.first();
    // With no children, the next sibling is taken, or that of the closest ancestor that has one.
    // The climb stops at the form.
    for (QWidget* c = desde; c && c != FForm; c = c->parentWidget()) {
      const QList<QWidget*> hermanos = hijos(c->parentWidget());
      const qsizetype i = hermanos.indexOf(c);
      if (i >= 0 && i + 1 < hermanos.size()) return hermanos[i + 1];
    }
    const QList<QWidget*> l = hijos(FForm);
    return l.isEmpty() ? nullptr : l.first();
  }
  if (desde == FForm) {
    const QList<QWidget*> l = hijos(FForm);
    return l.isEmpty() ? nullptr : ultimo(l.last());
  }
  QWidget* padre = desde->parentWidget();
  const QList<QWidget*> hermanos = hijos(padre);
  const qsizetype i = hermanos.indexOf(desde);
  // Backwards, the control just before is the deepest last descendant of the previous sibling, and
  // a first child is preceded by its parent. The form is not a stop, so from there the walk wraps
  // to the very last control.
  if (i > 0) return ultimo(hermanos[i - 1]);
  if (padre != FForm) return padre;
  const QList<QWidget*> l = hijos(FForm);
  return l.isEmpty() ? nullptr : ultimo(l.last());
}

void TSizeControl::KeyDown(int Key, Qt::KeyboardModifiers Shift) {
  // Keys are ignored while the mouse drags, as they would alter the target under FDragRect and the
  // release would then overwrite the change.
  if (FMouseOp != moNone) return;
  if (Key == Qt::Key_Tab || Key == Qt::Key_Backtab) {
    if (!AllowTab) return;
    const bool atras = Key == Qt::Key_Backtab || (Shift & Qt::ShiftModifier);
    if (!FTarget) {
      const QList<QWidget*> l = FForm->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
      for (QWidget* w : l)
        if (Candidato(w)) {
          SetTarget(w);
          break;
        }
      return;
    }
    // A refused candidate is skipped; the walk ends after as many steps as there are
    // widgets, keeping the current target when every candidate is refused.
    QWidget* r = FTarget;
    QWidget* c = FTarget;
    const qsizetype pasos = FForm->findChildren<QWidget*>().size() + 1;
    for (qsizetype n = 0; n < pasos; ++n) {
      c = Siguiente(c, atras);
      // Back at the current target the round is complete and no other control was accepted, so it
      // stays selected.
      if (!c || c == FTarget) break;
      if (DoTargetChanging(c)) {
        r = c;
        break;
      }
    }
    if (r && r != FTarget) {
      FChangeApproved = true;
      SetTarget(r);
    }
    return;
  }
  if (Key == Qt::Key_Escape) {
    // Picks the container of the target. When that is the form, SetTarget clears the target, so
    // repeated Escape climbs out until nothing is selected.
    if (!AllowTab || !FTargetParent || !DoTargetChanging(FTargetParent)) return;
    FChangeApproved = true;
    SetTarget(FTargetParent);
    return;
  }
  if (Key != Qt::Key_Left && Key != Qt::Key_Right && Key != Qt::Key_Up && Key != Qt::Key_Down) return;
  if (!FTarget) return;
  update();
  // Arrows move and Shift with arrows sizes, by one pixel. When just one of the two is allowed,
  // the mode decides and Shift has no effect.
  bool shift = Shift & Qt::ShiftModifier;
  if (FControlActions == caMoveOnly) shift = false;
  if (FControlActions == caSizeOnly) shift = true;
  const TAlign al = GetTargetAlign();
  if (al != alNone) {
    // An aligned control cannot be moved by keys, and alClient cannot be sized either, having no
    // free edge.
    if (!shift || al == alClient) return;
    const QRect g = FTarget->geometry();
    const int L = g.x(), T = g.y(), W = g.width(), H = g.height();
    // Starts as the old geometry, so an arrow that does not act on the free edge changes nothing.
    // For alBottom at top 60 with height 40, Up gives top 59 and height 41: the bottom edge stays
    // at 100.
    QRect n = g;
    if (al == alTop && Key == Qt::Key_Up) n = QRect(L, T, W, H - 1);
    else if (al == alTop && Key == Qt::Key_Down) n = QRect(L, T, W, H + 1);
    else if (al == alBottom && Key == Qt::Key_Up) n = QRect(L, T - 1, W, H + 1);
    else if (al == alBottom && Key == Qt::Key_Down) n = QRect(L, T + 1, W, H - 1);
    else if (al == alLeft && Key == Qt::Key_Left) n = QRect(L, T, W - 1, H);
    else if (al == alLeft && Key == Qt::Key_Right) n = QRect(L, T, W + 1, H);
    else if (al == alRight && Key == Qt::Key_Left) n = QRect(L - 1, T, W + 1, H);
    else if (al == alRight && Key == Qt::Key_Right) n = QRect(L + 1, T, W - 1, H);
    FTarget->setGeometry(n);
  } else {
    Bordes e(geometry());
    const int dx = Key == Qt::Key_Left ? -1 : Key == Qt::Key_Right ? 1 : 0;
    const int dy = Key == Qt::Key_Up ? -1 : Key == Qt::Key_Down ? 1 : 0;
    if (shift) {
      e.r += dx;
      e.b += dy;
    } else {
      e.l += dx;
      e.r += dx;
      e.t += dy;
      e.b += dy;
    }
    // The right and bottom edges give way, so the top left corner stays. At width 20 with MinWidth
    // 20, Shift and Left would make 19, and the right edge is put back.
    if (e.r - e.l < MinWidth) e.r = e.l + MinWidth;
    if (e.b - e.t < MinHeight) e.b = e.t + MinHeight;
    FTarget->setGeometry(e.Rect());
  }
  // The frame follows directly and not through UpdateTargetCoords, which would report a finished
  // change. A key press reports OnMoving or OnResizing; KeyUp reports OnMoved or OnResized.
  setGeometry(FTarget->geometry());
  if (shift && OnResizing) OnResizing(this, FTarget->geometry());
  if (!shift && OnMoving) OnMoving(this, FTarget->geometry());
}

void TSizeControl::KeyUp(int Key, Qt::KeyboardModifiers Shift) {
  if (Key != Qt::Key_Left && Key != Qt::Key_Right && Key != Qt::Key_Up && Key != Qt::Key_Down) return;
  if (!FTarget) return;
  // Repeats the choice between moving and sizing made in KeyDown. The two must agree, or a change
  // would end with the wrong event.
  bool shift = Shift & Qt::ShiftModifier;
  if (FControlActions == caMoveOnly) shift = false;
  if (FControlActions == caSizeOnly) shift = true;
  const TAlign al = GetTargetAlign();
  if ((al != alNone && !shift) || al == alClient) return;
  if (shift && OnResized) OnResized(this, geometry());
  if (!shift && OnMoved) OnMoved(this, geometry());
}

// ---------------------------------------------------------------------------------------
// Painting

void TSizeControl::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const int W = width(), H = height();
  QPen pluma(ColorDe(FColor), 4);
  p.setPen(pluma);
  p.setBrush(Qt::NoBrush);
  const TAlign al = GetTargetAlign();
  auto linea = [&](int x1, int y1, int x2, int y2, const QColor& c) {
    pluma.setColor(c);
    p.setPen(pluma);
    p.drawLine(x1, y1, x2, y2);
  };
  const QColor color = ColorDe(FColor);
  // An aligned control that may only be moved has no edge to drag, so its edge is drawn in the
  // shadow colour.
  const QColor borde = FControlActions == caMoveOnly ? kSombra : color;
  auto inferior = [&](const QColor& c) { linea(1, H - 1, W, H - 1, c); };
  auto derecho = [&](const QColor& c) { linea(W - 1, 1, W - 1, H, c); };
  auto izquierdo = [&](const QColor& c) { linea(1, 1, 1, H, c); };
  auto superior = [&](const QColor& c) { linea(1, 1, W, 1, c); };
  switch (al) {
    case alNone:
      if (FControlActions != caSizeOnly) {
        p.drawRect(QRect(1, 1, W - 2, H - 2));
      } else {
        // With sizing only, the right and bottom edges can be dragged and take the frame's colour;
        // the fixed left and top ones are drawn as shadow.
        inferior(color);
        derecho(color);
        izquierdo(kSombra);
        superior(kSombra);
      }
      break;
    // For an aligned control just the free edge is drawn, the one where LogicaCursor permits
    // sizing; alClient has none and stays without a frame.
    case alTop: inferior(borde); break;
    case alBottom: superior(borde); break;
    case alLeft: derecho(borde); break;
    case alRight: izquierdo(borde); break;
    case alClient: break;
  }
}
