// A table view over a sheet model that paints its cells with GridPainter and hands its input to
// the grid control. The control shows one for the scrolled cells and up to three more over it
// for frozen columns, frozen rows and their corner.
#pragma once

#include <QTableView>

namespace qx::platform::grid {

class GridPainter;
struct GridPaintOptions;
class Sheet;

// What a view needs of the control that owns it.
class GridViewHost
{
public:
    virtual ~GridViewHost() = default;
    virtual const Sheet *viewSheet() const = 0;
    virtual void fillPaintOptions(GridPaintOptions &options) const = 0;
    virtual QColor grayAreaColor() const = 0;
    // Input; true when the host took the event.
    virtual bool viewKeyPress(QKeyEvent *event) = 0;
    virtual void viewKeyRelease(QKeyEvent *event) = 0;
    virtual bool viewMousePress(class GridView *view, QMouseEvent *event) = 0;
    virtual bool viewMouseMove(GridView *view, QMouseEvent *event) = 0;
    virtual void viewMouseRelease(GridView *view, QMouseEvent *event) = 0;
    virtual bool viewMouseDoubleClick(GridView *view, QMouseEvent *event) = 0;
    virtual bool viewToolTip(GridView *view, class QHelpEvent *event) = 0;
    virtual void viewDragEvent(GridView *view, QEvent *event) = 0;
    // Where the main view must scroll to show a cell beside the frozen panes.
    virtual void viewScrollTo(const QModelIndex &index) = 0;
};

class GridView final : public QTableView
{
    Q_OBJECT
    Q_DISABLE_COPY(GridView)

public:
    enum Role { Main, FrozenColumns, FrozenRows, FrozenCorner };

    GridView(Role role, GridViewHost &host, QWidget *parent = nullptr);

    Role role() const { return m_role; }
    // The cell (column, row from 1) at a viewport point; (0, 0) outside the cells.
    std::pair<int, int> cellAtViewport(QPoint point) const;
    // The columns and rows the viewport shows, from 1; empty when none.
    std::pair<int, int> visibleColumns() const;
    std::pair<int, int> visibleRows() const;

    void scrollTo(const QModelIndex &index, ScrollHint hint = EnsureVisible) override;
    void baseScrollTo(const QModelIndex &index) { QTableView::scrollTo(index, EnsureVisible); }
    using QTableView::moveCursor;
    QModelIndex cursorTarget(QKeyEvent *event);

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    Role m_role;
    GridViewHost &m_host;
};

} // namespace qx::platform::grid
