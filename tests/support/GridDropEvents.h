// Drags from another program onto a cell of a grid, as the window system hands them to the
// grid's view: enter and move over the cell's centre, then the drop or leaving the grid.
#pragma once

#include <platform/grid/SpreadGrid.h>

#include <QApplication>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

namespace qx::test {

// What a text editor or a file manager offers.
inline constexpr Qt::DropActions OfferedActions = Qt::CopyAction | Qt::MoveAction;

inline QPoint cellCentre(platform::grid::SpreadGrid &grid, int col, int row)
{
    QAbstractItemView *view = grid.mainView();
    return view->visualRect(view->model()->index(row - 1, col - 1)).center();
}

// The action the grid takes the data with over the cell; IgnoreAction when it refuses.
inline Qt::DropAction dragOverCell(platform::grid::SpreadGrid &grid,
                                   int col,
                                   int row,
                                   const QMimeData &data,
                                   Qt::KeyboardModifiers modifiers = {})
{
    QWidget *viewport = grid.mainView()->viewport();
    const QPoint at = cellCentre(grid, col, row);
    QDragEnterEvent enter(at, OfferedActions, &data, Qt::LeftButton, modifiers);
    QApplication::sendEvent(viewport, &enter);
    QDragMoveEvent move(at, OfferedActions, &data, Qt::LeftButton, modifiers);
    QApplication::sendEvent(viewport, &move);
    return move.isAccepted() ? move.dropAction() : Qt::IgnoreAction;
}

inline void leaveGrid(platform::grid::SpreadGrid &grid)
{
    QDragLeaveEvent leave;
    QApplication::sendEvent(grid.mainView()->viewport(), &leave);
}

// The drop after the drag over the cell: the action the grid reports to the dragging program.
inline Qt::DropAction dropOnCell(platform::grid::SpreadGrid &grid,
                                 int col,
                                 int row,
                                 const QMimeData &data,
                                 Qt::KeyboardModifiers modifiers = {})
{
    dragOverCell(grid, col, row, data, modifiers);
    QDropEvent drop(cellCentre(grid, col, row), OfferedActions, &data, Qt::LeftButton, modifiers);
    QApplication::sendEvent(grid.mainView()->viewport(), &drop);
    return drop.isAccepted() ? drop.dropAction() : Qt::IgnoreAction;
}

// A drag entering a widget and dropped at a point of it, for widgets other than the grid: the
// action the widget took the data with, IgnoreAction when it refused.
inline Qt::DropAction dropOnWidget(QWidget &target, const QPoint &at, const QMimeData &data)
{
    QDragEnterEvent enter(at, OfferedActions, &data, Qt::LeftButton, {});
    QApplication::sendEvent(&target, &enter);
    QDragMoveEvent move(at, OfferedActions, &data, Qt::LeftButton, {});
    QApplication::sendEvent(&target, &move);
    if (!move.isAccepted())
        return Qt::IgnoreAction;
    QDropEvent drop(at, OfferedActions, &data, Qt::LeftButton, {});
    drop.setDropAction(move.dropAction());
    QApplication::sendEvent(&target, &drop);
    return drop.isAccepted() ? drop.dropAction() : Qt::IgnoreAction;
}

// Data of a file manager's drag of these files as X11 delivers it to another program: the URI
// list, and the same URLs as plain text, one a line.
inline std::unique_ptr<QMimeData> filesData(const QStringList &paths)
{
    auto data = std::make_unique<QMimeData>();
    QList<QUrl> urls;
    QStringList lines;
    for (const QString &path : paths) {
        urls.append(QUrl::fromLocalFile(path));
        lines.append(urls.last().toString(QUrl::FullyEncoded));
    }
    data->setUrls(urls);
    data->setText(lines.join(QLatin1Char('\n')));
    return data;
}

inline std::unique_ptr<QMimeData> textData(const QString &text)
{
    auto data = std::make_unique<QMimeData>();
    data->setText(text);
    return data;
}

} // namespace qx::test
