// The spreadsheet grid control: shows the active sheet of its workbook with headers, frozen
// panes, spans and the selection, edits cells in editors by cell type, moves blocks by drag and
// drop, takes drops from other programs and reports all of it as events.
#pragma once

#include "CellEditor.h"
#include "GridPainter.h"
#include "GridView.h"
#include "Workbook.h"

#include <QHash>
#include <QPointer>
#include <QVariant>
#include <QWidget>

#include <array>
#include <memory>
#include <optional>

QT_BEGIN_NAMESPACE
class QHeaderView;
class QMimeData;
class QRubberBand;
QT_END_NAMESPACE

namespace qx::platform::grid {

class SheetTableModel;

// The cell or block that the calculation logic addresses with its property calls, kept apart
// from the active cell and the selection. -1 stands for all columns or rows.
struct CellPointer
{
    int col = 1;
    int row = 1;
    int col2 = 1;
    int row2 = 1;
    bool blockMode = false;

    // The addressed cell, or in block mode the block between the pointer and its second end.
    CellRange range() const
    {
        if (!blockMode)
            return {col, row, col, row};
        return {col == All ? All : std::min(col, col2),
                row == All ? All : std::min(row, row2),
                std::max(col, col2),
                std::max(row, row2)};
    }
};

// Coordinates that events and queries give are twips relative to the control, columns and rows
// count from 1 with 0 for the headers. Events that pass arguments by reference let handlers
// change them: a key code or character set to 0 is swallowed, a cancel flag set to true stops
// what the grid was about to do.
class SpreadGrid final
    : public QWidget
    , private GridViewHost
    , private WorkbookObserver
{
    Q_OBJECT
    Q_DISABLE_COPY(SpreadGrid)

public:
    // Which mouse pointer a place of the grid shows.
    enum CursorKind {
        CursorCells = 0,
        CursorColumnHeaders = 6,
        CursorRowHeaders = 7,
        CursorDragArea = 8
    };
    enum CursorStyle { CursorPicture = 0, CursorDefault = 1 };
    enum OperationMode { OperationNormal = 0, OperationReadOnly = 1 };
    enum EnterAction { EnterStay = 0, EnterUp = 1, EnterDown = 2, EnterLeft = 3, EnterRight = 4 };
    // Drop effects, as drag sources and targets report them.
    enum DropEffect { DropNone = 0, DropCopy = 1, DropMove = 2, DropLink = 4 };
    // Action of a block dragged inside the grid.
    enum BlockAction { BlockMove = 0, BlockCopy = 1 };

    explicit SpreadGrid(QWidget *parent = nullptr);
    ~SpreadGrid() override;

    // The owner's marker text (the memo window keeps "<NewCalc>" here).
    QString Tag;

    Workbook &workbook() { return m_book; }
    const Workbook &workbook() const { return m_book; }
    // The shown sheet.
    Sheet &sheet() { return m_book.sheet(m_book.activeSheet()); }
    const Sheet &sheet() const { return m_book.sheet(m_book.activeSheet()); }
    CellPointer &pointer() { return m_pointer; }

    // Active cell and selection. Setting the active cell raises LeaveCell (which may cancel)
    // and SelChange; the selection then is that cell.
    int activeCol() const;
    int activeRow() const;
    void setActiveCell(int col, int row);
    // The first selection: -1 as first column when whole rows are selected, as first row when
    // whole columns are, both for the whole sheet.
    CellRange selection() const;
    int selectionCount() const;
    CellRange selectionAt(int index) const;
    bool isBlockSelected() const; // more than one cell
    void setSelection(const CellRange &block);

    // Painting. While redraw is off nothing repaints; switching it on paints all changes once.
    bool redraw() const { return m_redraw; }
    void setRedraw(bool on);
    void setActiveCellHighlight(int style)
    {
        m_activeStyle = style;
        repaintCells();
    }
    int activeCellHighlight() const { return m_activeStyle; }
    void setSelectionColors(OleColor back, OleColor fore);
    void setGrayAreaColor(OleColor color);
    void setGridColor(OleColor color);
    // The control's own border line.
    void setFrameVisible(bool on);
    bool textOverflow() const { return m_overflow; }
    void setTextOverflow(bool on)
    {
        m_overflow = on;
        repaintCells();
    }
    void setCursorPicture(int kind, const QCursor &cursor);
    void setCursorStyle(int kind, int style);
    int cursorStyle(int kind) const
    {
        return kind >= 0 && kind < int(m_cursorStyles.size()) ? m_cursorStyles[size_t(kind)]
                                                              : CursorDefault;
    }

    // Scrolling and geometry.
    int firstVisibleColumn() const;
    int firstVisibleRow() const;
    void setFirstVisibleColumn(int col);
    void setFirstVisibleRow(int row);
    // The cell's rectangle in twips when it is in view; header cells and the corner too.
    std::optional<QRect> cellRect(int col, int row) const;
    // The client area in twips.
    QSize clientSize() const;
    // The cell under a point in twips: 0 for a header, -1 outside the grid.
    std::pair<int, int> cellAt(double xTwips, double yTwips) const;

    // Editing.
    bool isEditing() const { return m_editor != nullptr; }
    // Off ends an open editor with its text (or refuses one that is about to open); on opens
    // the editor of the active cell.
    void setEditMode(bool on);
    // The text selected in the open editor, and replacing it (the editor's own editing).
    QString editSelectedText() const { return m_editor ? m_editor->selectedText() : QString(); }
    // What the open cell editor holds now, typed but not yet in the cell.
    QString editorText() const { return m_editor ? m_editor->text() : QString(); }
    void replaceEditSelection(const QString &text)
    {
        if (m_editor)
            m_editor->insert(text);
    }
    int operationMode() const { return m_operationMode; }
    void setOperationMode(int mode);
    int editEnterAction() const { return m_enterAction; }
    void setEditEnterAction(int action) { m_enterAction = action; }
    bool allowUserFormulas() const { return m_userFormulas; }
    void setAllowUserFormulas(bool on) { m_userFormulas = on; }
    bool allowDragDrop() const { return m_dragDrop; }
    void setAllowDragDrop(bool on) { m_dragDrop = on; }
    // Text of the selection to the clipboard; the clipboard's text into the active cell on.
    void clipboardCopy();
    void clipboardPaste();
    // Tab-separated lines into the active cell on, as the clipboard paste puts them.
    void pasteText(const QString &text);

    GridView *mainView() const { return m_views[0]; }

Q_SIGNALS:
    void SelChange(int blockCol, int blockRow, int blockCol2, int blockRow2, int curCol, int curRow);
    // mode 1 when an editor opens, 0 when it closes; changeMade tells whether its text changed.
    void EditMode(int col, int row, int mode, bool changeMade);
    // A cancelable request before an editor opens; cancel set to true refuses it.
    void BeforeEditMode(int col, int row, int userAction, int &cursorPos, QVariant &cancel);
    void BlockSelected(int blockCol, int blockRow, int blockCol2, int blockRow2);
    void Click(int col, int row);
    void DblClick(int col, int row);
    void RightClick(int clickType, int col, int row, int mouseX, int mouseY);
    void MouseMove(int button, int shift, double x, double y);
    void MouseUp(int button, int shift, double x, double y);
    void KeyDown(int &keyCode, int shift);
    void KeyPress(int &keyAscii);
    void KeyUp(int &keyCode, int shift);
    void LeaveCell(int col, int row, int newCol, int newRow, bool &cancel);
    void TopLeftChange(int oldLeft, int oldTop, int newLeft, int newTop);
    void SheetChanged(int oldSheet, int newSheet);
    void ColWidthChange(int col1, int col2);
    void RowHeightChange(int row1, int row2);
    void GotFocus();
    void LostFocus();
    void TextTipFetch(
            int col, int row, int &multiLine, int &tipWidth, QString &tipText, bool &showTip);
    // A block dragged inside the grid, before the grid moves (action 0) or copies it.
    void DragDropBlock(int col,
                       int row,
                       int col2,
                       int row2,
                       int newCol,
                       int newRow,
                       int newCol2,
                       int newRow2,
                       bool overwrite,
                       int &action,
                       bool dataOnly,
                       bool &cancel);
    // state: 0 entering, 1 leaving, 2 over.
    void OLEDragOver(const QMimeData *data,
                     int &effect,
                     int button,
                     int shift,
                     double x,
                     double y,
                     int state);
    void OLEDragDrop(const QMimeData *data, int &effect, int button, int shift, double x, double y);

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // GridViewHost
    const Sheet *viewSheet() const override { return &sheet(); }
    void fillPaintOptions(GridPaintOptions &options) const override;
    QColor grayAreaColor() const override;
    bool viewKeyPress(QKeyEvent *event) override;
    void viewKeyRelease(QKeyEvent *event) override;
    bool viewMousePress(GridView *view, QMouseEvent *event) override;
    bool viewMouseMove(GridView *view, QMouseEvent *event) override;
    void viewMouseRelease(GridView *view, QMouseEvent *event) override;
    bool viewMouseDoubleClick(GridView *view, QMouseEvent *event) override;
    bool viewToolTip(GridView *view, QHelpEvent *event) override;
    void viewDragEvent(GridView *view, QEvent *event) override;
    void viewScrollTo(const QModelIndex &index) override;
    // WorkbookObserver
    void sheetsAboutToChange() override;
    void sheetsChanged() override;

    void createViews();
    void goHome();
    void applyLayout();
    void applySizes(QTableView &view);
    void placePanes();
    void syncScroll();
    int frozenWidth() const;
    int frozenHeight() const;
    GridView *viewShowing(int col, int row) const;
    QPoint toGrid(const QWidget *from, QPoint point) const;
    void repaintCells();
    void reportTopLeft();
    void headerResized(Qt::Orientation orientation, int section, int newSize);

    bool moveAllowed(int col, int row);
    void currentMoved();
    void moveActive(int col, int row, bool extend);
    void moveByEnter(bool back);
    void reportSelection();
    bool startEditByKey(QKeyEvent *event);
    bool raiseKeyDown(QKeyEvent *event);
    bool raiseKeyPress(QKeyEvent *event);
    void raiseKeyUp(QKeyEvent *event);
    int cursorKindAt(GridView *view, QPoint viewportPoint) const;
    void showCursorKind(QWidget *widget, int kind);
    bool inDragArea(GridView *view, QPoint viewportPoint) const;
    void finishBlockDrag(QPoint gridPoint, Qt::KeyboardModifiers modifiers);
    void focusChanged(QWidget *old, QWidget *now);
    bool holdsWidget(const QWidget *widget) const;
    void cornerClicked();
    void headerClicked(Qt::Orientation orientation, int section);

    bool beginEdit(const QString *typed, int userAction);
    void endEdit(bool keep);
    void finishEdit(int key, Qt::KeyboardModifiers modifiers);
    void toggleCheckBox(int col, int row);
    void placeEditor();

    Workbook m_book;
    SheetTableModel *m_model = nullptr;
    std::array<GridView *, 4> m_views{}; // main, frozen columns, frozen rows, corner
    CellPointer m_pointer;
    bool m_redraw = true;
    int m_activeStyle = 1;
    OleColor m_selectionBack = 0xF5ECEA;
    OleColor m_selectionFore = 0x800000;
    OleColor m_grayArea = OleColor(0x8000000C);
    OleColor m_gridColor = 0xC0C0C0;
    bool m_overflow = true;
    int m_operationMode = OperationNormal;
    int m_enterAction = EnterDown;
    bool m_userFormulas = true;
    bool m_dragDrop = false;
    std::array<QCursor, 9> m_cursorPictures;
    std::array<int, 9> m_cursorStyles{};
    mutable PictureCache m_pictures;

    // Editing state.
    QPointer<CellEditor> m_editor;
    int m_editCol = 0;
    int m_editRow = 0;
    QString m_editStartText;
    bool m_editRefused = false;
    bool m_inEditStart = false;
    bool m_destroying = false;

    // Input state.
    std::array<int, 6> m_lastSelChange{};
    // The active cell as LeaveCell last announced it.
    std::pair<int, int> m_announced{0, 0};
    bool m_pressedOnCell = false;
    int m_pressCol = 0;
    int m_pressRow = 0;
    bool m_blockDrag = false;
    CellRange m_dragSource;
    QPoint m_dragGrab;
    QRubberBand *m_dragFrame = nullptr;
    bool m_resizing = false;
    // The section a user resized last, reported when the mouse lets go of the header.
    std::optional<std::pair<Qt::Orientation, int>> m_resized;
    // Per header: the sections that have a size or flag of their own.
    QHash<const QHeaderView *, QList<int>> m_appliedSections;
    bool m_hasFocus = false;
    int m_lastLeft = 1;
    int m_lastTop = 1;
    int m_shownSheet = 1;
};

// Switches redraw off for its lifetime and back to what it was, also when an error leaves.
class RedrawGuard final
{
public:
    explicit RedrawGuard(SpreadGrid &grid)
        : m_grid(grid)
        , m_was(grid.redraw())
    {
        grid.setRedraw(false);
    }
    ~RedrawGuard() { m_grid.setRedraw(m_was); }
    RedrawGuard(const RedrawGuard &) = delete;
    RedrawGuard &operator=(const RedrawGuard &) = delete;

private:
    SpreadGrid &m_grid;
    bool m_was;
};

} // namespace qx::platform::grid
