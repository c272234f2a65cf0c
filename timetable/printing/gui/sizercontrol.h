// The run-time sizer of the two layout designers: it frames one control of its owner form
// (its Target), lets the user move and resize it with the mouse or the arrow keys, picks
// another control with a click, Tab, Shift+Tab or Escape, snaps a dragged rectangle to a
// dot grid and reports every step through its events.
//
// The sizer is a child of the target's parent, above the target and its siblings. It
// watches the owner form's clicks, keys, sizing and painting through an application event
// filter kept for its whole life. A change of target and the drag a click starts are
// handled after the click has been delivered, as posted calls.
#pragma once

#include <QPointer>
#include <QRubberBand>
#include <QWidget>

#include <cstdint>
#include <functional>

enum TControlActions { caSizeMove, caSizeOnly, caMoveOnly };
enum TSizingBorder { sbNone, sbLeft, sbTopLeft, sbTop, sbTopRight, sbRight, sbBottomRight, sbBottom, sbBottomLeft };
enum TMouseOp { moNone, moResizing, moMoving };
// The alignment of a control in its parent; a widget's is its dynamic property "Align"
// (alNone when it has none).
enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };
TAlign AlineacionDe(const QWidget* control);

class TSizeControl;
using TMouseButtons = Qt::MouseButtons;
// ControlRect: left, top, width and height in the target parent's coordinates.
using TSizeControlEvent = std::function<void(TSizeControl* Sender, const QRect& ControlRect)>;
using TNewTargetEvent = std::function<void(TSizeControl* Sender, QWidget* NewTarget)>;
using TTargetChangingEvent = std::function<void(TSizeControl* Sender, QWidget* NewTarget, bool& IsValidTarget)>;

// The cursor of moving: a four-way arrow.
Qt::CursorShape CursorMover();

class TSizeControl : public QWidget {
  Q_OBJECT

 public:
  // AOwner must be a form (a top-level widget); else std::invalid_argument with
  // "TSizeControl.create - Owner must be a TCustomFrom".
  explicit TSizeControl(QWidget* AOwner);
  ~TSizeControl() override;

  QWidget* Target() const { return FTarget; }
  void SetTarget(QWidget* Value);
  // Fits the frame to a rectangle of the target parent.
  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) { setGeometry(ALeft, ATop, AWidth, AHeight); }

  TControlActions ControlActions() const { return FControlActions; }
  void SetControlActions(TControlActions Value);
  bool AllowTab = true;
  std::uint32_t Color() const { return FColor; }  // 0x00BBGGRR
  void SetColor(std::uint32_t Value);
  int MinWidth = 5, MinHeight = 5;
  TMouseButtons MouseButtons = Qt::LeftButton | Qt::RightButton;
  int GridSize() const { return FGridSize; }
  void SetGridSize(int Value);  // 0..50; others are ignored
  bool SnapToGrid = false;
  bool Enabled() const { return isEnabled(); }
  void SetEnabled(bool Value);
  // Takes the keyboard when there is a target, the form is visible and the sizer enabled.
  void SetFocus();

  int GetTargetLeft() const;
  int GetTargetTop() const;
  int GetTargetWidth() const;
  int GetTargetHeight() const;
  TAlign GetTargetAlign() const;
  void SetTargetLeft(int Value);
  void SetTargetTop(int Value);
  void SetTargetWidth(int Value);
  void SetTargetHeight(int Value);
  void SetTargetAlign(TAlign Value);
  void UpdateTargetCoords(TMouseOp Op);

  TSizingBorder SizingBorder() const { return FSizingBorder; }
  TMouseOp MouseOp() const { return FMouseOp; }

  TSizeControlEvent OnMoving, OnResizing, OnMoved, OnResized;
  TNewTargetEvent OnTargetChanged;
  TTargetChangingEvent OnTargetChanging;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;

 private:
  bool DoTargetChanging(QWidget* NewTarget);
  void MouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, QPoint P);
  void MouseMove(QPoint P);
  void MouseUp();
  void KeyDown(int Key, Qt::KeyboardModifiers Shift);
  void KeyUp(int Key, Qt::KeyboardModifiers Shift);
  // The frame part at P (sizer coordinates) with its cursor; true when it is the move cursor.
  bool LogicaCursor(QPoint P);
  void ClickSeleccion(QWidget* receptor, QPoint enReceptor);
  void CMNewTarget(QPoint P);
  void CMChanged();
  QWidget* ControlEn(QWidget* contenedor, QPoint p) const;
  QWidget* Siguiente(QWidget* desde, bool atras) const;
  bool Candidato(const QWidget* w) const;
  void PintarRejilla();
  void Banda(bool mostrar);

  QPointer<QWidget> FTarget;
  TControlActions FControlActions = caSizeMove;
  QWidget* FForm;
  QPointer<QWidget> FTargetParent;
  QPointer<QWidget> FNewTarget;
  bool hayNuevo_ = false;  // a click's new target is waiting for its posted call
  TSizingBorder FSizingBorder = sbNone;
  TMouseOp FMouseOp = moNone;
  int FGridSize = 8;
  QPoint FDownPoint;
  QRect FDragRect;     // the rubber band, target parent's coordinates
  QRect FLimites;      // where the dragged edge may go, target parent's coordinates
  bool FChangeApproved = false;
  bool cursorMover_ = false;
  std::uint32_t FColor = 0x003366FF;
  QRect recordado_;    // the target's bounds when the form was last sized
  QPointer<QRubberBand> banda_;
  bool pintandoRejilla_ = false;
  quint64 momentoPulsacion_ = 0;  // the last press seen: its time and place
  QPointF lugarPulsacion_;
};
