// The owner-drawn grid of the timetable views: a header row and column that stay in
// place, columns and rows of their own sizes, a current cell moved by the arrow keys and
// the mouse (it follows the mouse while the left button is held, so that on the release the
// current cell is the one under the mouse), and every cell painted by the window through
// OnDrawCell.
#pragma once

#include <QAbstractScrollArea>

#include <functional>
#include <vector>

class QPainter;

class TDrawGrid : public QAbstractScrollArea {
  Q_OBJECT

 public:
  explicit TDrawGrid(QWidget* padre = nullptr);

  int ColCount() const { return static_cast<int>(anchos_.size()); }
  int RowCount() const { return static_cast<int>(altos_.size()); }
  void SetColCount(int n);
  void SetRowCount(int n);
  int ColWidths(int c) const { return anchos_.at(c); }
  int RowHeights(int r) const { return altos_.at(r); }
  void SetColWidth(int c, int ancho);
  void SetRowHeight(int r, int alto);
  void SetDefaultColWidth(int ancho);
  void SetDefaultRowHeight(int alto);

  // The current cell (never the header row or column while the grid has others).
  int Col() const { return col_; }
  int Row() const { return row_; }
  void SetCol(int c);
  void SetRow(int r);

  // The cell under a point of the viewport; false (and -1) when the point is on none.
  bool MouseToCell(int x, int y, int& c, int& r) const;
  // The rectangle of a cell in viewport coordinates, without its grid lines.
  QRect CellRect(int c, int r) const;

  // Hooks of the window. OnKeyDown comes before the grid's own move and may change the
  // row the move starts from.
  std::function<void(QPainter& lienzo, int c, int r, const QRect& rect)> OnDrawCell;
  std::function<void(int tecla, int& fila)> OnKeyDown;
  std::function<void(int tecla)> OnKeyUp;
  std::function<void(QMouseEvent* evento)> OnMouseDown;
  std::function<void(QMouseEvent* evento)> OnMouseUp;
  std::function<void()> OnDblClick;
  std::function<void(const QPoint& global)> OnContextMenu;

  static constexpr int kLineaRejilla = 1;

 protected:
  void paintEvent(QPaintEvent* evento) override;
  void resizeEvent(QResizeEvent* evento) override;
  void keyPressEvent(QKeyEvent* evento) override;
  void keyReleaseEvent(QKeyEvent* evento) override;
  void mousePressEvent(QMouseEvent* evento) override;
  void mouseMoveEvent(QMouseEvent* evento) override;
  void mouseReleaseEvent(QMouseEvent* evento) override;
  void mouseDoubleClickEvent(QMouseEvent* evento) override;
  void contextMenuEvent(QContextMenuEvent* evento) override;
  void scrollContentsBy(int dx, int dy) override;

 private:
  // The left or top edge of column c or row r in viewport coordinates.
  int XColumna(int c) const;
  int YFila(int r) const;
  void Ajustar();  // scroll bar ranges
  void HacerVisible(int c, int r);
  // The current cell becomes the one under a point; on the header row (column) only the
  // column (row) follows. Nothing when the point is on no cell.
  void SeguirRaton(const QPoint& p);

  std::vector<int> anchos_, altos_;
  int anchoDefecto_ = 64, altoDefecto_ = 24;
  int col_ = 1, row_ = 1;
  bool seleccionando_ = false;  // a left press is held
};
