// A layout that lines its items up left to right and wraps them onto a new line when the
// width runs out, as a tool bar must on a narrow screen. An item that is itself a wrapping
// group (a widget with a CapaFluida) is given at most the whole width and wraps inside.
// A bar whose groups are shown and hidden as the work changes can keep the height it needs
// with all of them shown, so that what lies below it does not move under the mouse.
#pragma once

#include <QLayout>
#include <QList>

namespace plataforma {

class CapaFluida : public QLayout {
 public:
  explicit CapaFluida(QWidget* padre = nullptr, int espacio = 6);
  ~CapaFluida() override;

  void addItem(QLayoutItem* item) override;
  int count() const override { return static_cast<int>(items_.size()); }
  QLayoutItem* itemAt(int i) const override;
  QLayoutItem* takeAt(int i) override;

  Qt::Orientations expandingDirections() const override { return {}; }
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int ancho) const override;
  QSize minimumSize() const override;
  QSize sizeHint() const override;
  void setGeometry(const QRect& rect) override;

  // The height for a width is the one the hidden widget items would need shown as well.
  void ReservarAltoDeOcultos(bool reservar);
  // Widgets of the layout that take turns (at most one is shown at a time): the height
  // reserved counts one of them at a time, the one that needs the most.
  void Alternar(QList<QWidget*> widgets);

 private:
  // Places the items in rect (only measures when colocar is false, then with the hidden
  // widget items too when conOcultos, of the alternating ones only the one named); gives
  // the height used.
  int Distribuir(const QRect& rect, bool colocar, bool conOcultos = false, const QWidget* alternativa = nullptr) const;

  QList<QLayoutItem*> items_;
  int espacio_;
  bool reservarOcultos_ = false;
  QList<QWidget*> alternas_;
};

}  // namespace plataforma
