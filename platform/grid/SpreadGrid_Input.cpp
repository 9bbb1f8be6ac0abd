// Keys, mouse, headers, tips, block dragging and drops: what the user does, reported as events.
#include "SpreadGrid.h"

#include "CellEditor.h"
#include "GridUnits.h"
#include "SheetTableModel.h"

#include <platform/runtime/DataText.h>
#include <platform/runtime/VirtualKeys.h>

#include <QCoreApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QRubberBand>
#include <QToolTip>

using namespace Qt::Literals::StringLiterals;

namespace qx::platform::grid {

namespace VK = platform::VirtualKeys;

namespace {

double twipsOf(int pixels)
{
    return pixelsToTwips(pixels);
}

// Near the selection's edge, where a block is picked up.
constexpr int DragMargin = 3;

} // namespace

// Asks the owner through LeaveCell before a move and returns false on refusal. Moving to the cell
// that is already active raises nothing. An allowed target goes into m_announced, so that
// currentMoved finds the move already announced and does not raise LeaveCell again.
bool SpreadGrid::moveAllowed(int col, int row)
{
    const int c = activeCol(), r = activeRow();
    if (c == col && r == row)
        return true;
    bool cancel = false;
    Q_EMIT LeaveCell(c, r, col, row, cancel);
    if (!cancel)
        m_announced = {col, row};
    return !cancel;
}

void SpreadGrid::currentMoved()
{
    const std::pair<int, int> now{activeCol(), activeRow()};
    const auto before = m_announced;
    if (now == before)
        return;
    // Stored before the event, so a nested call made by a handler compares with the new cell and
    // not with the one just left.
    m_announced = now;
    // A load or a reset has no cell to leave or reach; the next real move is announced.
    if (before.first < 1 || before.second < 1 || now.first < 1 || now.second < 1)
        return;
    // The view moved the current cell by itself (a mouse drag, a header click): the owners
    // hear of it as of any other move, and a refusal puts the cell back.
    bool cancel = false;
    Q_EMIT LeaveCell(before.first, before.second, now.first, now.second, cancel);
    if (cancel) {
        // Restored first: the step back then matches m_announced and is not announced as another
        // move. NoUpdate leaves the selection as it is.
        m_announced = before;
        mainView()->selectionModel()->setCurrentIndex(m_model->indexOf(before.first, before.second),
                                                      QItemSelectionModel::NoUpdate);
    }
}

// Moves the active cell with the owner's consent, scrolls to it and reports the selection. Targets
// beyond the sheet are clamped, so a step from row 1 to row 0 stays on row 1 and raises no
// LeaveCell, yet still reduces the selection to that cell unless extend is set.
void SpreadGrid::moveActive(int col, int row, bool extend)
{
    col = std::clamp(col, 1, sheet().maxColumns());
    row = std::clamp(row, 1, sheet().maxRows());
    if (!moveAllowed(col, row))
        return;
    const QModelIndex target = m_model->indexOf(col, row);
    if (extend) {
        mainView()->selectionModel()->setCurrentIndex(target, QItemSelectionModel::NoUpdate);
    } else {
        mainView()->selectionModel()->setCurrentIndex(target, QItemSelectionModel::ClearAndSelect);
    }
    viewScrollTo(target);
    reportSelection();
}

// Shift turns the configured direction round: with EnterUp and back set, step is -1 and row - step
// is one row down. EnterStay falls to the default and moves nothing.
void SpreadGrid::moveByEnter(bool back)
{
    const int col = activeCol(), row = activeRow();
    const int step = back ? -1 : 1;
    switch (m_enterAction) {
    case EnterDown:
        moveActive(col, row + step, false);
        break;
    case EnterUp:
        moveActive(col, row - step, false);
        break;
    case EnterRight:
        moveActive(col + step, row, false);
        break;
    case EnterLeft:
        moveActive(col - step, row, false);
        break;
    default:
        break;
    }
}

void SpreadGrid::reportSelection()
{
    const CellRange s = selection();
    const std::array<int, 6> now{s.col, s.row, s.col2, s.row2, activeCol(), activeRow()};
    // Callers may report after any action, since the same block and active cell raise SelChange
    // just once. The new state is stored before the signal, so a handler that leads back here
    // without a further change ends at this test.
    if (now == m_lastSelChange)
        return;
    m_lastSelChange = now;
    repaintCells();
    Q_EMIT SelChange(now[0], now[1], now[2], now[3], now[4], now[5]);
}

// Returns true when a handler swallowed the key. A key without a virtual code raises nothing and
// returns false, because its 0 would otherwise read as swallowed. A handler's change to another
// code than 0 does not alter the key event.
bool SpreadGrid::raiseKeyDown(QKeyEvent *event)
{
    int code = VK::fromQtKey(event->key());
    if (code == 0)
        return false;
    Q_EMIT KeyDown(code, VK::shiftState(event->modifiers()));
    return code == 0;
}

// Reports the first character of the key's text and returns true when a handler set it to 0. Keys
// that produce no text, such as the arrows, raise nothing.
bool SpreadGrid::raiseKeyPress(QKeyEvent *event)
{
    const QString text = event->text();
    if (text.isEmpty())
        return false;
    int ascii = text.at(0).unicode();
    Q_EMIT KeyPress(ascii);
    return ascii == 0;
}

// The code a handler leaves is not looked at, so a release cannot be swallowed.
void SpreadGrid::raiseKeyUp(QKeyEvent *event)
{
    int code = VK::fromQtKey(event->key());
    if (code != 0)
        Q_EMIT KeyUp(code, VK::shiftState(event->modifiers()));
}

// Returns true when the key is used up and false when the view is to act on it. KeyDown comes
// before everything else, so the owner can swallow or act on each key that has a virtual code, the
// clipboard keys included, before the grid gives it a meaning of its own.
bool SpreadGrid::viewKeyPress(QKeyEvent *event)
{
    // Keys that reach the view while an editor is open (typed faster than the focus moved)
    // belong to the editor.
    if (m_editor) {
        QCoreApplication::sendEvent(m_editor, event);
        return true;
    }
    if (raiseKeyDown(event))
        return true;
    // The grid leaves the clipboard to its owner.
    if (event->matches(QKeySequence::Copy) || event->matches(QKeySequence::Paste)
        || event->matches(QKeySequence::Cut))
        return true;
    // The view tells where the key would take the current cell, so LeaveCell can be asked before
    // anything moves. Model indexes count from 0 and cells from 1: index column 2, row 4 is cell
    // 3, 5.
    const QModelIndex target = mainView()->cursorTarget(event);
    if (target.isValid()) {
        if (!moveAllowed(target.column() + 1, target.row() + 1))
            return true;
        return false; // the view moves and extends the selection with Shift
    }
    const int col = activeCol(), row = activeRow();
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // KeyPress comes first, so an owner that swallows Enter also stops the move to the next
        // cell.
        if (!raiseKeyPress(event))
            moveByEnter(event->modifiers() & Qt::ShiftModifier);
        return true;
    case Qt::Key_F2:
        beginEdit(nullptr, 1);
        return true;
    case Qt::Key_Delete:
        return true; // clearing cells is the owner's command
    case Qt::Key_Space:
        // In other cells the space goes on to the typing branch below and can start an edit.
        if (sheet().cellType(col, row) == CellType::CheckBox) {
            if (!raiseKeyPress(event))
                toggleCheckBox(col, row);
            return true;
        }
        break;
    case Qt::Key_Escape:
        // The result does not matter here, as the key ends at this point either way.
        raiseKeyPress(event);
        return true;
    default:
        break;
    }
    const QString text = event->text();
    // Control characters lie below 32 and start no edit, for example Tab with 9. Backspace is one
    // of them too, with 8, and is let in by its key because it opens an empty editor.
    if (!text.isEmpty() && (text.at(0).unicode() >= 32 || event->key() == Qt::Key_Backspace)) {
        if (raiseKeyPress(event))
            return true;
        // The key is used up even when the cell takes no edit or refuses the character, so the
        // view never searches or edits with it.
        startEditByKey(event);
        return true;
    }
    return false;
}

void SpreadGrid::viewKeyRelease(QKeyEvent *event)
{
    // The editor gets the release of a key whose press it may have received in viewKeyPress.
    if (m_editor)
        QCoreApplication::sendEvent(m_editor, event);
    else
        raiseKeyUp(event);
}

bool SpreadGrid::startEditByKey(QKeyEvent *event)
{
    const CellFormat f = sheet().format(activeCol(), activeRow());
    if (!CellEditor::isEditable(f.type))
        return false;
    // Backspace passes an empty string rather than a null pointer, so the editor opens empty and
    // not on the cell's old text.
    const QString typed = event->key() == Qt::Key_Backspace ? QString() : event->text();
    if (!typed.isEmpty() && !CellEditor::accepts(typed.at(0), f, sheet().locale()))
        return false;
    return beginEdit(&typed, 1);
}

// Returns true to keep the press from the view and false to let the view select with it. An open
// edit is closed first, so its text is stored and its events are raised before the press asks to
// leave the cell.
bool SpreadGrid::viewMousePress(GridView *view, QMouseEvent *event)
{
    const QPoint vp = event->position().toPoint();
    const QPoint gridPoint = toGrid(view->viewport(), vp);
    const auto [col, row] = view->cellAtViewport(vp);
    if (m_editor)
        endEdit(/*keep*/ true);
    if (event->button() == Qt::RightButton) {
        // A right click reports the cell but leaves the active cell and the selection alone.
        // Headers and places outside the cells raise no event here.
        if (col > 0)
            Q_EMIT RightClick(1, col, row, int(twipsOf(gridPoint.x())), int(twipsOf(gridPoint.y())));
        return true;
    }
    if (event->button() != Qt::LeftButton)
        return false;
    // With Shift or Ctrl the press belongs to extending the selection, so no drag starts. Ctrl
    // pressed later, by the time of the release, asks for a copy.
    if (inDragArea(view, vp) && !(event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier))) {
        m_blockDrag = true;
        // Source block and grab point stay fixed for the whole drag. The shift is measured from
        // the cell under the grab point, so it does not matter which edge the user took hold of.
        m_dragSource = sheet().resolve(selection());
        m_dragGrab = gridPoint;
        // Made at the first drag, kept for later ones and owned by the grid as its child. It
        // becomes visible with the first move that has a target in view.
        if (!m_dragFrame)
            m_dragFrame = new QRubberBand(QRubberBand::Rectangle, this);
        return true;
    }
    if (col < 1)
        return false;
    m_pressedOnCell = true;
    m_pressCol = col;
    m_pressRow = row;
    // An extending press is not asked about here; if the view then moves the current cell,
    // currentMoved raises LeaveCell and can put it back.
    const bool extends = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier);
    if (!extends && !moveAllowed(col, row)) {
        // A refused press must not raise Click when the button is let go.
        m_pressedOnCell = false;
        return true;
    }
    return false;
}

bool SpreadGrid::viewMouseMove(GridView *view, QMouseEvent *event)
{
    const QPoint vp = event->position().toPoint();
    const QPoint gridPoint = toGrid(view->viewport(), vp);
    Q_EMIT MouseMove(VK::buttonState(event->buttons()),
                     VK::shiftState(event->modifiers()),
                     twipsOf(gridPoint.x()),
                     twipsOf(gridPoint.y()));
    if (m_blockDrag) {
        const auto from = cellAt(twipsOf(m_dragGrab.x()), twipsOf(m_dragGrab.y()));
        const auto to = cellAt(twipsOf(gridPoint.x()), twipsOf(gridPoint.y()));
        if (from.first > 0 && to.first > 0) {
            // Grabbed over cell 3, 4 and now over 5, 4, the shift is 2 columns and 0 rows, so a
            // block in columns 2 to 3 is framed at columns 4 to 5.
            const int dc = to.first - from.first, dr = to.second - from.second;
            const auto a = cellRect(m_dragSource.col + dc, m_dragSource.row + dr);
            const auto z = cellRect(m_dragSource.col2 + dc, m_dragSource.row2 + dr);
            // With either corner of the target out of view, the frame stays where it was last
            // drawn.
            if (a && z) {
                m_dragFrame->setGeometry(pixelRect(*a).united(pixelRect(*z)));
                m_dragFrame->show();
                m_dragFrame->raise();
            }
        }
        return true;
    }
    showCursorKind(view->viewport(), cursorKindAt(view, vp));
    return false;
}

void SpreadGrid::viewMouseRelease(GridView *view, QMouseEvent *event)
{
    const QPoint gridPoint = toGrid(view->viewport(), event->position().toPoint());
    // Uses button() because buttons() no longer holds the button that was just let go.
    Q_EMIT MouseUp(VK::buttonState(event->button()),
                   VK::shiftState(event->modifiers()),
                   twipsOf(gridPoint.x()),
                   twipsOf(gridPoint.y()));
    if (m_blockDrag) {
        // The drag state ends before finishBlockDrag raises its events: a handler that opens a
        // dialog lets mouse moves in, and they must not drag on.
        m_blockDrag = false;
        if (m_dragFrame)
            m_dragFrame->hide();
        finishBlockDrag(gridPoint, event->modifiers());
        return;
    }
    if (event->button() != Qt::LeftButton || !m_pressedOnCell)
        return;
    m_pressedOnCell = false;
    const auto [col, row] = view->cellAtViewport(event->position().toPoint());
    // Click names the cell where the press began, even if the mouse was let go over another one.
    Q_EMIT Click(m_pressCol, m_pressRow);
    // A press drawn out over several cells reports a block. A check box toggles when press and
    // release hit the same cell, so sliding off it before letting go leaves it unchanged.
    if (isBlockSelected()) {
        const CellRange s = selection();
        Q_EMIT BlockSelected(s.col, s.row, s.col2, s.row2);
    } else if (col == m_pressCol && row == m_pressRow
               && sheet().cellType(col, row) == CellType::CheckBox) {
        toggleCheckBox(col, row);
    }
}

// Returns true on each path, so the view gets no double click to act on by itself.
bool SpreadGrid::viewMouseDoubleClick(GridView *view, QMouseEvent *event)
{
    const auto [col, row] = view->cellAtViewport(event->position().toPoint());
    if (col < 1 || event->button() != Qt::LeftButton)
        return true;
    Q_EMIT DblClick(col, row);
    // A DblClick handler may have moved the active cell; then no editor opens, since beginEdit
    // would edit the new cell instead of the clicked one.
    if (activeCol() == col && activeRow() == row
        && CellEditor::isEditable(sheet().cellType(col, row)))
        beginEdit(nullptr, 2);
    return true;
}

// Offers the cell's full text as a tip when it does not fit, and lets TextTipFetch change the text
// or the decision. An empty text hides the tip even when a handler asks to show it.
bool SpreadGrid::viewToolTip(GridView *view, QHelpEvent *event)
{
    const auto [col, row] = view->cellAtViewport(event->pos());
    if (col < 1)
        return false;
    QString tip = sheet().text(col, row);
    const auto rect = cellRect(col, row);
    const QFontMetrics metrics(GridPainter::fontOf(sheet().format(col, row)));
    // Four pixels allow for the room beside the text: 97 pixels of text in a cell 100 wide give
    // 101 and show the tip, 96 give 100 and do not.
    bool show = rect && metrics.horizontalAdvance(tip) + 4 > pixelRect(*rect).width();
    int multiLine = 0, width = 0;
    Q_EMIT TextTipFetch(col, row, multiLine, width, tip, show);
    if (show && !tip.isEmpty())
        QToolTip::showText(event->globalPos(), plainToolTip(tip), view);
    else
        QToolTip::hideText();
    return true;
}

// Passes drags from outside to the owner and turns the effect it leaves into Qt's answer to the
// drag source. The effect starts as the proposed action, so without a handler the proposal is
// accepted. The grid puts no dropped data into cells here; that is up to the OLEDragDrop handler.
void SpreadGrid::viewDragEvent(GridView *view, QEvent *event)
{
    auto *drag = static_cast<QDropEvent *>(event);
    auto effectOf = [](Qt::DropAction action) {
        return action == Qt::MoveAction ? DropMove : action == Qt::LinkAction ? DropLink : DropCopy;
    };
    // Effects other than none, move and link count as a copy. The drop action is set before
    // accepting, so the source learns which one was chosen.
    auto accept = [](QDropEvent *e, int effect) {
        if (effect == DropNone) {
            e->ignore();
            return;
        }
        e->setDropAction(effect == DropMove   ? Qt::MoveAction
                         : effect == DropLink ? Qt::LinkAction
                                              : Qt::CopyAction);
        e->accept();
    };
    // A leave event carries neither position nor data, so it is answered before either is read;
    // handlers get a null data pointer with state 1.
    if (event->type() == QEvent::DragLeave) {
        int effect = DropNone;
        Q_EMIT OLEDragOver(nullptr, effect, 0, 0, 0, 0, 1);
        return;
    }
    const QPoint gridPoint = toGrid(view->viewport(), drag->position().toPoint());
    const int buttons = VK::buttonState(drag->buttons());
    const int shift = VK::shiftState(drag->modifiers());
    int effect = effectOf(drag->proposedAction());
    if (event->type() == QEvent::Drop) {
        Q_EMIT OLEDragDrop(drag->mimeData(),
                           effect,
                           buttons,
                           shift,
                           twipsOf(gridPoint.x()),
                           twipsOf(gridPoint.y()));
    } else {
        Q_EMIT OLEDragOver(drag->mimeData(),
                           effect,
                           buttons,
                           shift,
                           twipsOf(gridPoint.x()),
                           twipsOf(gridPoint.y()),
                           event->type() == QEvent::DragEnter ? 0 : 2);
        // A refused enter would stop the moves that follow: it is taken without a drop action.
        if (event->type() == QEvent::DragEnter && effect == DropNone) {
            drag->setDropAction(Qt::IgnoreAction);
            drag->accept();
            return;
        }
    }
    accept(drag, effect);
}

int SpreadGrid::cursorKindAt(GridView *view, QPoint viewportPoint) const
{
    return inDragArea(view, viewportPoint) ? CursorDragArea : CursorCells;
}

void SpreadGrid::showCursorKind(QWidget *widget, int kind)
{
    // The kind indexes both arrays unchecked and must be one of the CursorKind values. Styles
    // start at 0, which is CursorPicture, so a kind uses its stored picture until another style is
    // set.
    if (m_cursorStyles[size_t(kind)] == CursorPicture)
        widget->setCursor(m_cursorPictures[size_t(kind)]);
    else
        widget->unsetCursor();
}

// Tells whether a point lies on the frame around the selection where a block can be picked up.
// That needs drag and drop switched on, normal operation and a single selection that does not span
// whole columns or rows.
bool SpreadGrid::inDragArea(GridView *view, QPoint viewportPoint) const
{
    if (!m_dragDrop || m_operationMode != OperationNormal || selectionCount() != 1)
        return false;
    const CellRange s = selection();
    if (s.allColumns() || s.allRows())
        return false;
    const QRect a = view->visualRect(m_model->indexOf(s.col, s.row));
    const QRect z = view->visualRect(m_model->indexOf(s.col2, s.row2));
    const QRect block = a.united(z);
    // The band reaches DragMargin pixels to both sides of the edge: with the block's left edge at
    // x 100 it covers 97 to 102. Points further inside stay free for ordinary selecting.
    return block.adjusted(-DragMargin, -DragMargin, DragMargin, DragMargin).contains(viewportPoint)
           && !block.adjusted(DragMargin, DragMargin, -DragMargin, -DragMargin)
                       .contains(viewportPoint);
}

// Completes a drag by shifting the source block by the distance between grab and release cell. A
// release over a header or outside the grid, back on the grabbed cell, or with part of the target
// beyond the sheet changes nothing and raises no DragDropBlock.
void SpreadGrid::finishBlockDrag(QPoint gridPoint, Qt::KeyboardModifiers modifiers)
{
    const auto from = cellAt(twipsOf(m_dragGrab.x()), twipsOf(m_dragGrab.y()));
    const auto to = cellAt(twipsOf(gridPoint.x()), twipsOf(gridPoint.y()));
    if (from.first < 1 || to.first < 1)
        return;
    const int dc = to.first - from.first, dr = to.second - from.second;
    const CellRange s = m_dragSource;
    const CellRange t{s.col + dc, s.row + dr, s.col2 + dc, s.row2 + dr};
    // A block in columns 2 to 3 moved by -2 would start at column 0, so it is dropped here instead
    // of being cut to fit.
    if ((dc == 0 && dr == 0) || t.col < 1 || t.row < 1 || t.col2 > sheet().maxColumns()
        || t.row2 > sheet().maxRows())
        return;
    bool overwrite = false;
    // Data in the source block itself does not count: moving columns 1 to 3 right by one targets 2
    // to 4, and only column 4 can make this an overwrite.
    sheet().forEachCell(t, [&](int c, int r, const Cell &cell) {
        overwrite = overwrite || (cell.hasData() && !s.contains(c, r));
    });
    // This is a proposal the handler may change; after the event, anything but BlockCopy is
    // carried out as a move.
    int action = modifiers & Qt::ControlModifier ? BlockCopy : BlockMove;
    bool cancel = false;
    Q_EMIT DragDropBlock(s.col,
                         s.row,
                         s.col2,
                         s.row2,
                         t.col,
                         t.row,
                         t.col2,
                         t.row2,
                         overwrite,
                         action,
                         /*dataOnly*/ false,
                         cancel);
    if (cancel)
        return;
    if (action == BlockCopy)
        sheet().copyBlock(s, t.col, t.row);
    else
        sheet().moveBlock(s, t.col, t.row);
    setSelection(t);
    // NoUpdate keeps the moved block selected while its first cell becomes the active one.
    mainView()->selectionModel()->setCurrentIndex(m_model->indexOf(t.col, t.row),
                                                  QItemSelectionModel::NoUpdate);
    reportSelection();
}

// Walks up the parents, so the grid itself and widgets at any depth below it count. A null widget
// gives false.
bool SpreadGrid::holdsWidget(const QWidget *widget) const
{
    // The editor's own pop-ups (the calendar) are windows of their own, but still the grid's.
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        if (w == this)
            return true;
    }
    return false;
}

// Compares with the last known state, so focus passing between the cells and an open editor raises
// nothing. When no widget has the focus now, that counts as outside and raises LostFocus if the
// grid had it.
void SpreadGrid::focusChanged(QWidget *, QWidget *now)
{
    const bool inside = holdsWidget(now);
    if (inside == m_hasFocus)
        return;
    m_hasFocus = inside;
    if (inside)
        Q_EMIT GotFocus();
    else
        Q_EMIT LostFocus();
}

void SpreadGrid::cornerClicked()
{
    // The typed text has to be in its cell before the Click handler runs, which may read the sheet
    // or change the selection.
    endEdit(/*keep*/ true);
    auto state = [this] {
        const CellRange s = selection();
        return std::array<int, 6>{s.col, s.row, s.col2, s.row2, activeCol(), activeRow()};
    };
    // Block and active cell are compared together, so a handler that moved just the active cell
    // also keeps what it chose.
    const auto before = state();
    Q_EMIT Click(0, 0);
    // Unless the handler chose a selection of its own, the corner selects the whole sheet.
    if (state() == before)
        mainView()->selectAll();
    reportSelection();
}

// Sections count from 0 and columns and rows from 1, with 0 naming the header: section 2 of the
// column header is reported as Click(3, 0). The selection is read after Click, so BlockSelected
// includes what a handler changed.
void SpreadGrid::headerClicked(Qt::Orientation orientation, int section)
{
    if (orientation == Qt::Horizontal)
        Q_EMIT Click(section + 1, 0);
    else
        Q_EMIT Click(0, section + 1);
    const CellRange s = selection();
    Q_EMIT BlockSelected(s.col, s.row, s.col2, s.row2);
}

// Follows the main view's size and the headers' mouse without using up events itself: each path
// hands the event on to the base class. A resize of the main viewport places the panes before the
// editor, because the editor's position depends on the cell's place in them.
bool SpreadGrid::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == mainView()->viewport()) {
        if (event->type() == QEvent::Resize) {
            placePanes();
            placeEditor();
        }
        return QWidget::eventFilter(watched, event);
    }
    auto *widget = qobject_cast<QWidget *>(watched);
    // A header receives its mouse events on an inner viewport, so the header is the parent of the
    // watched widget.
    auto *header = widget ? qobject_cast<QHeaderView *>(widget->parentWidget()) : nullptr;
    if (!header)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseMove: {
        auto *move = static_cast<QMouseEvent *>(event);
        // While the left button is down the user may be resizing a section, so the pointer is left
        // alone.
        if (!(move->buttons() & Qt::LeftButton))
            showCursorKind(widget,
                           header->orientation() == Qt::Horizontal ? CursorColumnHeaders
                                                                   : CursorRowHeaders);
        break;
    }
    case QEvent::MouseButtonPress:
        if (m_editor)
            endEdit(/*keep*/ true);
        // Forgets a size change from before this press, so the release reports just what happened
        // in between.
        m_resized.reset();
        break;
    case QEvent::MouseButtonRelease:
        // A drag changes the size many times, yet the owner hears of it once, when the button is
        // let go. The record is cleared before the signal, so a handler finds no pending resize.
        if (m_resized) {
            const auto [orientation, index] = *m_resized;
            m_resized.reset();
            if (orientation == Qt::Horizontal)
                Q_EMIT ColWidthChange(index, index);
            else
                Q_EMIT RowHeightChange(index, index);
        }
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace qx::platform::grid
