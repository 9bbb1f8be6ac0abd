// The control's set-up, its properties, geometry queries and the frozen panes.
#include "SpreadGrid.h"

#include "CellEditor.h"
#include "GridUnits.h"
#include "SheetTableModel.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QScrollBar>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace qx::platform::grid {

namespace {} // namespace

// Builds the control in dependency order. The model must exist before the views attach to it, and
// the views before the first layout. The workbook's observer and the layout signal are connected
// before the explicit applyLayout() and goHome() calls, which give the control its sizes and its
// first active cell.
SpreadGrid::SpreadGrid(QWidget *parent)
    : QWidget(parent)
{
    m_cursorStyles.fill(CursorDefault);
    m_model = new SheetTableModel(this);
    m_model->setSheet(&sheet());
    createViews();
    m_book.setObserver(this);
    connect(m_model, &SheetTableModel::sheetLayoutChanged, this, &SpreadGrid::applyLayout);
    connect(qApp, &QApplication::focusChanged, this, &SpreadGrid::focusChanged);
    // Focus given to the grid itself lands in the main view.
    setFocusProxy(mainView());
    m_shownSheet = m_book.activeSheet();
    applyLayout();
    goHome();
}

// Makes cell 1,1 current and the whole selection. An empty sheet has no such index, so then only
// the report is sent.
void SpreadGrid::goHome()
{
    if (m_model->rowCount() > 0 && m_model->columnCount() > 0)
        mainView()->selectionModel()->setCurrentIndex(m_model->indexOf(1, 1),
                                                      QItemSelectionModel::ClearAndSelect);
    reportSelection();
}

SpreadGrid::~SpreadGrid()
{
    // Closing the window moves the focus and would end an open edit on a sheet that is gone.
    m_destroying = true;
    // From here on focus changes in the application no longer reach this half-destroyed object. It
    // has to come before the editor is deleted, since that can move the focus too.
    disconnect(qApp, nullptr, this, nullptr);
    delete m_editor.data();
    // The workbook is a member, while the model is a child object that the base class destructor
    // deletes later. Both links are therefore cut here by hand.
    m_book.setObserver(nullptr);
    // The model lets go of the sheet before the workbook goes.
    m_model->setSheet(nullptr);
}

// Creates four table views over one model: index 0 is the main view, 1 shows the frozen columns, 2
// the frozen rows and 3 the corner where both meet. The main view is the master: the others share
// its selection model, and their scroll positions are copied from its scroll bars.
void SpreadGrid::createViews()
{
    for (int i = 0; i < 4; ++i) {
        auto *view = new GridView(GridView::Role(i), *this, this);
        view->setModel(m_model);
        // Stored at once, because mainView() is already used further down in the same pass.
        m_views[size_t(i)] = view;
        for (QHeaderView *header : {view->horizontalHeader(), view->verticalHeader()}) {
            header->viewport()->installEventFilter(this);
            // With tracking on, the event filter gets mouse moves even when no button is down.
            header->viewport()->setMouseTracking(true);
            const Qt::Orientation o = header->orientation();
            connect(header,
                    &QHeaderView::sectionResized,
                    this,
                    [this, o](int section, int, int size) { headerResized(o, section, size); });
            connect(header, &QHeaderView::sectionClicked, this, [this, o](int section) {
                headerClicked(o, section);
            });
        }
        // setModel() gives a view a selection model of its own, so the shared one has to be set
        // after it. With a single selection model, the current cell and the selection are the same
        // in every pane.
        if (i > 0) {
            view->setSelectionModel(mainView()->selectionModel());
            view->hide();
        }
    }
    // The panes follow the main view's viewport, which settles after the control's own size.
    mainView()->viewport()->installEventFilter(this);
    // One set of connections is enough for all four panes, since they share this object.
    QItemSelectionModel *selection = mainView()->selectionModel();
    connect(selection, &QItemSelectionModel::selectionChanged, this, &SpreadGrid::reportSelection);
    connect(selection, &QItemSelectionModel::currentChanged, this, [this] {
        currentMoved();
        reportSelection();
    });
    // Only the main view's bars are watched. When one moves, the panes are scrolled along first,
    // then the open editor is moved with its cell, and last a changed top-left cell is reported.
    for (QScrollBar *bar : {mainView()->horizontalScrollBar(), mainView()->verticalScrollBar()}) {
        connect(bar, &QScrollBar::valueChanged, this, [this] {
            syncScroll();
            placeEditor();
            reportTopLeft();
        });
    }
    // The corner button reports a click on the corner cell instead of selecting by itself.
    if (auto *corner = mainView()->findChild<QAbstractButton *>()) {
        // This drops every connection of the button, including the table view's own "select all",
        // so it must come before the new connection is made.
        corner->disconnect();
        connect(corner, &QAbstractButton::clicked, this, &SpreadGrid::cornerClicked);
    }
    // Pane 1 keeps its column header and pane 2 its row header, because they cover those parts of
    // the main view's headers. The corner lies below and beside the headers and needs neither.
    m_views[1]->verticalHeader()->hide();
    m_views[2]->horizontalHeader()->hide();
    m_views[3]->horizontalHeader()->hide();
    m_views[3]->verticalHeader()->hide();
}

// First half of a sheet change, paired with sheetsChanged(). An open edit is ended while its sheet
// is still attached, so that its text can be kept. Until the second half runs the model has no
// sheet, and applyLayout() and headerResized() return early.
void SpreadGrid::sheetsAboutToChange()
{
    endEdit(/*keep*/ true);
    m_model->setSheet(nullptr);
}

// Second half of a sheet change: attaches the sheet that is now active and goes back to cell 1,1.
// The signal is sent only when the active sheet's number differs.
void SpreadGrid::sheetsChanged()
{
    m_model->setSheet(&sheet());
    goHome();
    const int old = m_shownSheet;
    // Updated before the signal, so that a handler which switches sheets again is compared with
    // the new number.
    m_shownSheet = m_book.activeSheet();
    if (old != m_shownSheet)
        Q_EMIT SheetChanged(old, m_shownSheet);
}

// Properties -------------------------------------------------------------------------------

void SpreadGrid::setRedraw(bool on)
{
    if (on == m_redraw)
        return;
    // Set before the repaint at the end, because repaintCells() does nothing while the flag is
    // off.
    m_redraw = on;
    for (GridView *view : m_views)
        view->setUpdatesEnabled(on);
    m_model->setSuspended(!on);
    if (on)
        repaintCells();
}

void SpreadGrid::setSelectionColors(OleColor back, OleColor fore)
{
    m_selectionBack = back;
    m_selectionFore = fore;
    repaintCells();
}

void SpreadGrid::setGrayAreaColor(OleColor color)
{
    m_grayArea = color;
    repaintCells();
}

void SpreadGrid::setGridColor(OleColor color)
{
    m_gridColor = color;
    repaintCells();
}

void SpreadGrid::setFrameVisible(bool on)
{
    // The frame's width shifts the viewport and with it the panes, so they have to be placed
    // again.
    mainView()->setFrameShape(on ? QFrame::StyledPanel : QFrame::NoFrame);
    placePanes();
}

void SpreadGrid::setCursorPicture(int kind, const QCursor &cursor)
{
    // A kind outside the array is ignored. The test for negative values has to come before the
    // conversion to size_t, which would turn them into huge indexes.
    if (kind >= 0 && kind < int(m_cursorPictures.size()))
        m_cursorPictures[size_t(kind)] = cursor;
}

void SpreadGrid::setCursorStyle(int kind, int style)
{
    if (kind >= 0 && kind < int(m_cursorStyles.size()))
        m_cursorStyles[size_t(kind)] = style;
}

void SpreadGrid::setOperationMode(int mode)
{
    m_operationMode = mode;
    // Any mode but the normal one closes an open edit and keeps what was typed.
    if (mode != OperationNormal)
        endEdit(/*keep*/ true);
}

void SpreadGrid::repaintCells()
{
    if (!m_redraw)
        return;
    for (GridView *view : m_views)
        view->viewport()->update();
}

// Collects what the painting needs from the sheet, the grid's properties and the selection.
// Columns and rows in the options count from 1, while model indexes count from 0. The pictures are
// passed as a pointer to the grid's own member, so the options must not outlive the grid.
void SpreadGrid::fillPaintOptions(GridPaintOptions &options) const
{
    const Sheet &s = sheet();
    options.horizontalLines = s.horizontalGridLines();
    options.verticalLines = s.verticalGridLines();
    options.gridColor = colorOf(m_gridColor, palette());
    options.overflow = m_overflow;
    options.selectionBack = m_selectionBack;
    options.selectionFore = m_selectionFore;
    options.palette = palette();
    options.pictures = &m_pictures;
    const QModelIndex current = mainView()->currentIndex();
    if (current.isValid()) {
        options.activeCol = current.column() + 1;
        options.activeRow = current.row() + 1;
        options.activeStyle = m_activeStyle;
    }
    const QItemSelection selected = mainView()->selectionModel()->selection();
    const int activeCol = options.activeCol, activeRow = options.activeRow;
    if (!selected.isEmpty()) {
        // The test holds its own copy of the selection, so later changes do not affect it. The
        // active cell answers false even inside a selected range, which lets it be painted
        // differently from the rest. Example: a range with top 2 and bottom 4 covers grid rows 3
        // to 5, because row - 1 is compared.
        options.selected = [selected, activeCol, activeRow](int col, int row) {
            if (col == activeCol && row == activeRow)
                return false;
            for (const QItemSelectionRange &r : selected) {
                if (r.top() <= row - 1 && r.bottom() >= row - 1 && r.left() <= col - 1
                    && r.right() >= col - 1)
                    return true;
            }
            return false;
        };
    }
}

QColor SpreadGrid::grayAreaColor() const
{
    return colorOf(m_grayArea, palette());
}

void SpreadGrid::clipboardCopy()
{
    // The selection can hold All in place of a first column or row, so it is resolved against the
    // sheet before the text is taken.
    QApplication::clipboard()->setText(sheet().clipText(sheet().resolve(selection())));
}

void SpreadGrid::clipboardPaste()
{
    pasteText(QApplication::clipboard()->text());
}

// Pastes with the active cell as the starting point, whatever block is selected. Empty text, or a
// grid with no active cell, leaves the sheet as it is.
void SpreadGrid::pasteText(const QString &text)
{
    if (text.isEmpty() || activeCol() < 1 || activeRow() < 1)
        return;
    sheet().pasteText(activeCol(), activeRow(), text);
}

// Active cell and selection ------------------------------------------------------------------

int SpreadGrid::activeCol() const
{
    const QModelIndex current = mainView()->currentIndex();
    return current.isValid() ? current.column() + 1 : 0;
}

int SpreadGrid::activeRow() const
{
    const QModelIndex current = mainView()->currentIndex();
    return current.isValid() ? current.row() + 1 : 0;
}

// Moves the active cell and reduces the selection to it. Positions outside the sheet are ignored
// and leave an open edit alone.
void SpreadGrid::setActiveCell(int col, int row)
{
    if (col < 1 || row < 1 || col > sheet().maxColumns() || row > sheet().maxRows())
        return;
    // The edit ends before the move is put to moveAllowed(), so it is closed even when the move is
    // then refused.
    endEdit(/*keep*/ true);
    if (!moveAllowed(col, row))
        return;
    mainView()->selectionModel()->setCurrentIndex(m_model->indexOf(col, row),
                                                  QItemSelectionModel::ClearAndSelect);
    reportSelection();
}

namespace {

// A selection range as the grid reports it: -1 for the first column when whole rows are
// selected, for the first row when whole columns are.
CellRange reported(const QItemSelectionRange &r, int rows, int cols)
{
    CellRange block{r.left() + 1, r.top() + 1, r.right() + 1, r.bottom() + 1};
    // In a sheet with a single row every cell spans all rows, so without the rows > 1 test a plain
    // cell would be reported as a whole column. The same goes for columns in the next line.
    const bool wholeColumns = r.top() == 0 && r.bottom() == rows - 1 && rows > 1;
    const bool wholeRows = r.left() == 0 && r.right() == cols - 1 && cols > 1;
    if (wholeColumns)
        block.row = All;
    if (wholeRows)
        block.col = All;
    return block;
}

} // namespace

// Gives the first selected range only. With nothing selected it falls back to the active cell, and
// without one to all zeros.
CellRange SpreadGrid::selection() const
{
    if (selectionCount() > 0)
        return selectionAt(0);
    const int c = activeCol(), r = activeRow();
    return {c, r, c, r};
}

int SpreadGrid::selectionCount() const
{
    return int(mainView()->selectionModel()->selection().size());
}

// The index counts from 0; one outside the list gives a default range.
CellRange SpreadGrid::selectionAt(int index) const
{
    const QItemSelection selected = mainView()->selectionModel()->selection();
    if (index < 0 || index >= selected.size())
        return {};
    return reported(selected.at(index), m_model->rowCount(), m_model->columnCount());
}

bool SpreadGrid::isBlockSelected() const
{
    // Several ranges count as a block even if the first of them is a single cell.
    const CellRange s = selection();
    return s.allColumns() || s.allRows() || s.col != s.col2 || s.row != s.row2
           || selectionCount() > 1;
}

// Replaces the selection by one block. A block that is still below 1 or reversed after resolving
// is ignored. select() does not move the current index, so the active cell stays where it was and
// can lie outside the new block.
void SpreadGrid::setSelection(const CellRange &block)
{
    const CellRange b = sheet().resolve(block);
    if (b.col < 1 || b.row < 1 || b.col2 < b.col || b.row2 < b.row)
        return;
    const QItemSelection range(m_model->indexOf(b.col, b.row), m_model->indexOf(b.col2, b.row2));
    mainView()->selectionModel()->select(range, QItemSelectionModel::ClearAndSelect);
    reportSelection();
}

// Geometry ---------------------------------------------------------------------------------

int SpreadGrid::frozenWidth() const
{
    const QHeaderView *h = mainView()->horizontalHeader();
    const int f = std::min(sheet().frozenColumns(), h->count());
    return f <= 0 ? 0 : f < h->count() ? h->sectionPosition(f) : h->length();
}

int SpreadGrid::frozenHeight() const
{
    const QHeaderView *v = mainView()->verticalHeader();
    const int f = std::min(sheet().frozenRows(), v->count());
    return f <= 0 ? 0 : f < v->count() ? v->sectionPosition(f) : v->length();
}

void SpreadGrid::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The main view is sized first because placePanes() measures its viewport.
    mainView()->setGeometry(rect());
    placePanes();
    placeEditor();
}

// Lays the frozen panes exactly over the matching parts of the main view. Example: with a frame of
// 1, a row header 40 wide, a column header 20 high, 128 frozen pixels and a viewport of 600 by
// 300, the column pane sits at 41,1 and measures 128 by 320. It has to run again whenever the
// frame, the headers, the viewport or a frozen size changes.
void SpreadGrid::placePanes()
{
    GridView *main = mainView();
    const int fw = main->frameWidth();
    // isHidden() tells only whether the header was hidden on purpose. isVisible() would also be
    // false before the window is first shown, and the panes would then be misplaced.
    const int vh = main->verticalHeader()->isHidden() ? 0 : main->verticalHeader()->width();
    const int hh = main->horizontalHeader()->isHidden() ? 0 : main->horizontalHeader()->height();
    const QSize vp = main->viewport()->size();
    const int wf = frozenWidth(), hf = frozenHeight();
    GridView *cols = m_views[1], *rows = m_views[2], *corner = m_views[3];
    cols->setVisible(wf > 0);
    rows->setVisible(hf > 0);
    corner->setVisible(wf > 0 && hf > 0);
    cols->horizontalHeader()->setVisible(hh > 0);
    rows->verticalHeader()->setVisible(vh > 0);
    if (vh > 0)
        rows->verticalHeader()->setFixedWidth(vh);
    if (hh > 0)
        cols->horizontalHeader()->setFixedHeight(hh);
    cols->setGeometry(fw + vh, fw, wf, hh + vp.height());
    rows->setGeometry(fw, fw + hh, vh + vp.width(), hf);
    corner->setGeometry(fw + vh, fw + hh, wf, hf);
    // The stacking order matters: the corner lies on top of both panes, and an open editor on top
    // of everything.
    rows->raise();
    cols->raise();
    corner->raise();
    if (m_editor)
        m_editor->raise();
    // New sizes change the range of the panes' scroll bars, so their values are copied again.
    syncScroll();
}

// The column pane follows the main view vertically and the row pane horizontally. The corner is
// not scrolled.
void SpreadGrid::syncScroll()
{
    m_views[1]->verticalScrollBar()->setValue(mainView()->verticalScrollBar()->value());
    m_views[2]->horizontalScrollBar()->setValue(mainView()->horizontalScrollBar()->value());
}

// Scrolls the main view just far enough to show the cell. The part of the viewport under the
// frozen panes does not count as visible.
void SpreadGrid::viewScrollTo(const QModelIndex &index)
{
    if (!index.isValid())
        return;
    GridView *main = mainView();
    const QSize vp = main->viewport()->size();
    auto ensure = [](QScrollBar *bar,
                     const QHeaderView *header,
                     int section,
                     int frozenCount,
                     int frozenExtent,
                     int extent) {
        // A frozen section is always on show in its pane and needs no scrolling.
        if (section < frozenCount)
            return;
        const int pos = header->sectionPosition(section), size = header->sectionSize(section);
        int value = bar->value();
        // The usable band runs from value + frozenExtent to value + extent. Example with 128
        // frozen, extent 600 and value 0: a section at 640 of size 64 ends at 704, so the bar
        // moves to min(512, 104) = 104. A section of size 700 gives min(512, 740) = 512, so one
        // that is too large shows its start.
        if (pos < value + frozenExtent)
            value = pos - frozenExtent;
        else if (pos + size > value + extent)
            value = std::min(pos - frozenExtent, pos + size - extent);
        bar->setValue(value);
    };
    ensure(main->horizontalScrollBar(),
           main->horizontalHeader(),
           index.column(),
           sheet().frozenColumns(),
           frozenWidth(),
           vp.width());
    ensure(main->verticalScrollBar(),
           main->verticalHeader(),
           index.row(),
           sheet().frozenRows(),
           frozenHeight(),
           vp.height());
}

GridView *SpreadGrid::viewShowing(int col, int row) const
{
    const bool inCols = col <= sheet().frozenColumns() && !m_views[1]->isHidden();
    const bool inRows = row <= sheet().frozenRows() && !m_views[2]->isHidden();
    if (inCols && inRows)
        return m_views[3];
    if (inCols)
        return m_views[1];
    if (inRows)
        return m_views[2];
    return m_views[0];
}

QPoint SpreadGrid::toGrid(const QWidget *from, QPoint point) const
{
    return from->mapTo(this, point);
}

// Gives a cell's rectangle in twips, relative to the grid. Row 0 and column 0 stand for the
// headers, and 0,0 for the corner between them. There is no result for positions outside the sheet
// or for cells that are scrolled out of view or have no size.
std::optional<QRect> SpreadGrid::cellRect(int col, int row) const
{
    GridView *main = mainView();
    const int fw = main->frameWidth();
    const QHeaderView *mh = main->horizontalHeader(), *mv = main->verticalHeader();
    const int vh = mv->isHidden() ? 0 : mv->width(), hh = mh->isHidden() ? 0 : mh->height();
    if (col == 0 && row == 0)
        return twipsRect({fw, fw, vh, hh});
    if (col < 0 || row < 0 || col > sheet().maxColumns() || row > sheet().maxRows())
        return std::nullopt;
    // Header cells have a 0 in one direction, which is raised to 1 so that a pane can be chosen.
    const GridView *view = viewShowing(std::max(col, 1), std::max(row, 1));
    QRect r;
    if (row == 0) {
        const int x = view->horizontalHeader()->sectionViewportPosition(col - 1);
        r = QRect(toGrid(view->viewport(), {x, 0}).x(),
                  fw,
                  view->horizontalHeader()->sectionSize(col - 1),
                  hh);
    } else if (col == 0) {
        const int y = view->verticalHeader()->sectionViewportPosition(row - 1);
        r = QRect(fw,
                  toGrid(view->viewport(), {0, y}).y(),
                  vh,
                  view->verticalHeader()->sectionSize(row - 1));
    } else {
        const QRect inView = view->visualRect(m_model->indexOf(col, row));
        if (!inView.intersects(view->viewport()->rect()))
            return std::nullopt;
        r = QRect(toGrid(view->viewport(), inView.topLeft()), inView.size());
    }
    // Hidden sections and hidden headers have a size of 0 and end here.
    if (r.width() <= 0 || r.height() <= 0 || !r.intersects(rect()))
        return std::nullopt;
    return twipsRect(r);
}

// The headers count as part of the client area; the frame and the scroll bars do not.
QSize SpreadGrid::clientSize() const
{
    GridView *main = mainView();
    const int vh = main->verticalHeader()->isHidden() ? 0 : main->verticalHeader()->width();
    const int hh = main->horizontalHeader()->isHidden() ? 0 : main->horizontalHeader()->height();
    const QSize vp = main->viewport()->size();
    return {pixelsToTwips(vh + vp.width()), pixelsToTwips(hh + vp.height())};
}

// Turns a point in twips into a cell, the reverse of cellRect(). A 0 stands for a header, and -1
// for a direction in which no cell was hit, such as the space after the last column.
std::pair<int, int> SpreadGrid::cellAt(double xTwips, double yTwips) const
{
    const QPoint p(twipsToPixels(xTwips), twipsToPixels(yTwips));
    if (!rect().contains(p))
        return {-1, -1};
    GridView *main = mainView();
    const int fw = main->frameWidth();
    const QHeaderView *mh = main->horizontalHeader(), *mv = main->verticalHeader();
    const int vh = mv->isHidden() ? 0 : mv->width(), hh = mh->isHidden() ? 0 : mh->height();
    const bool inHeaderRow = p.y() < fw + hh, inHeaderCol = p.x() < fw + vh;
    if (inHeaderRow && inHeaderCol)
        return {0, 0};
    // The panes overlap the main view, so they are asked from the top of the stack down and the
    // first one that contains the point decides.
    for (GridView *view : {m_views[3], m_views[2], m_views[1], m_views[0]}) {
        if (view->isHidden() || !view->geometry().contains(p))
            continue;
        const QPoint inViewport = view->viewport()->mapFrom(this, p);
        // Above the viewport the mapped y is negative, but only x is needed to find the column.
        if (inHeaderRow) {
            const int section = view->horizontalHeader()->logicalIndexAt(inViewport.x());
            return {section < 0 ? -1 : section + 1, 0};
        }
        if (inHeaderCol) {
            const int section = view->verticalHeader()->logicalIndexAt(inViewport.y());
            return {0, section < 0 ? -1 : section + 1};
        }
        const auto cell = view->cellAtViewport(inViewport);
        return cell.first > 0 ? cell : std::pair{-1, -1};
    }
    return {-1, -1};
}

int SpreadGrid::firstVisibleColumn() const
{
    // The position is measured in the viewport, so the first pixel beyond the frozen columns
    // belongs to the first column that scrolls. If no section is there, the answer is 1.
    const int section = mainView()->horizontalHeader()->logicalIndexAt(frozenWidth());
    return section < 0 ? 1 : section + 1;
}

int SpreadGrid::firstVisibleRow() const
{
    const int section = mainView()->verticalHeader()->logicalIndexAt(frozenHeight());
    return section < 0 ? 1 : section + 1;
}

void SpreadGrid::setFirstVisibleColumn(int col)
{
    const QHeaderView *h = mainView()->horizontalHeader();
    // Puts the column right beside the frozen ones. Example: with columns 64 wide and two frozen,
    // column 6 starts at 320 and the bar goes to 320 - 128 = 192. The bar limits the value to its
    // range, so a frozen column scrolls to the start and one near the end may not get all the way.
    if (col >= 1 && col <= h->count())
        mainView()->horizontalScrollBar()->setValue(h->sectionPosition(col - 1) - frozenWidth());
}

void SpreadGrid::setFirstVisibleRow(int row)
{
    const QHeaderView *v = mainView()->verticalHeader();
    if (row >= 1 && row <= v->count())
        mainView()->verticalScrollBar()->setValue(v->sectionPosition(row - 1) - frozenHeight());
}

void SpreadGrid::reportTopLeft()
{
    const int left = firstVisibleColumn(), top = firstVisibleRow();
    if (left == m_lastLeft && top == m_lastTop)
        return;
    // The stored values change before the signal goes out, so a handler that scrolls again is
    // compared with the new position. Scrolling within the same column and row reports nothing.
    const int oldLeft = std::exchange(m_lastLeft, left), oldTop = std::exchange(m_lastTop, top);
    Q_EMIT TopLeftChange(oldLeft, oldTop, left, top);
}

// Layout from the sheet -----------------------------------------------------------------------

void SpreadGrid::applySizes(QTableView &view)
{
    const Sheet &s = sheet();
    QHeaderView *h = view.horizontalHeader(), *v = view.verticalHeader();
    h->setDefaultSectionSize(widthToPixels(s.defaultColumnWidth()));
    v->setDefaultSectionSize(heightToPixels(s.defaultRowHeight()));
    // Sections that had a size or flag of their own go back to the default first.
    auto apply = [this](QHeaderView *header,
                        const std::map<int, AxisEntry> &entries,
                        int defaultSize,
                        auto toPixels) {
        const QList<int> previous = m_appliedSections.value(header);
        QList<int> now;
        for (int section : previous) {
            // The sheet may have fewer sections than last time, so old numbers beyond the count
            // are skipped. Those that still have an entry are set in the next loop.
            if (section < header->count() && !entries.count(section + 1)) {
                header->resizeSection(section, defaultSize);
                header->setSectionHidden(section, false);
            }
        }
        for (const auto &[index, entry] : entries) {
            // Entry 0 belongs to the header itself, whose size is set further down.
            if (index < 1 || index > header->count())
                continue;
            // A negative size means that the entry has none of its own, for example when it only
            // hides the section.
            header->resizeSection(index - 1, entry.size >= 0 ? toPixels(entry.size) : defaultSize);
            header->setSectionHidden(index - 1, entry.hidden);
            now.append(index - 1);
        }
        // Kept for each header, so that the next call knows which sections to put back.
        m_appliedSections.insert(header, now);
    };
    apply(h, s.columnEntries(), h->defaultSectionSize(), widthToPixels);
    apply(v, s.rowEntries(), v->defaultSectionSize(), heightToPixels);
    // Header sizes: the header row's height, the header column's width but room for the
    // largest row number.
    const int headerHeight = heightToPixels(s.rowHeight(0));
    // With 500 rows there are three digits, so the width of "999" plus 12 pixels is the least the
    // row header gets.
    const int digits = int(QString::number(std::max(s.maxRows(), 1)).size());
    const int numbers = v->fontMetrics().horizontalAdvance(QString(digits, u'9')) + 12;
    const int headerWidth = std::max(widthToPixels(s.columnWidth(0)), numbers);
    h->setFixedHeight(std::max(headerHeight, h->fontMetrics().height() + 4));
    v->setFixedWidth(headerWidth);
}

// Carries the sheet's sizes, spans and header settings over to all four views, then places the
// panes and the editor. The sizes have to come first, as the placement is computed from them.
void SpreadGrid::applyLayout()
{
    if (!m_model->sheet())
        return;
    const Sheet &s = sheet();
    m_resizing = true; // our own resizing is no user's
    for (GridView *view : m_views) {
        applySizes(*view);
        // Old spans are removed first, since ones that the sheet no longer has would otherwise
        // stay.
        view->clearSpans();
        for (const CellRange &span : s.spans()) {
            if (span.columnCount() > 1 || span.rowCount() > 1)
                view->setSpan(span.row - 1, span.col - 1, span.rowCount(), span.columnCount());
        }
    }
    m_resizing = false;
    // Set on the main view only; placePanes() passes the state on to the panes.
    mainView()->horizontalHeader()->setVisible(s.columnHeadersShown());
    mainView()->verticalHeader()->setVisible(s.rowHeadersShown());
    placePanes();
    placeEditor();
    repaintCells();
}

void SpreadGrid::headerResized(Qt::Orientation orientation, int section, int newSize)
{
    // Every header of every view reports here, so the flag keeps out the changes that the grid
    // makes itself.
    if (m_resizing || !m_model->sheet())
        return;
    // A user drags a section border: the sheet takes the new size, the other views follow.
    m_resizing = true;
    if (orientation == Qt::Horizontal)
        sheet().setColumnWidth(section + 1, pixelsToWidth(newSize));
    else
        sheet().setRowHeight(section + 1, pixelsToHeight(newSize));
    m_resizing = false;
    for (GridView *view : m_views) {
        QHeaderView *h = orientation == Qt::Horizontal ? view->horizontalHeader()
                                                       : view->verticalHeader();
        // The header that was dragged already has the new size. The others are resized under the
        // flag, so that they do not come back here.
        if (h->sectionSize(section) != newSize) {
            m_resizing = true;
            h->resizeSection(section, newSize);
            m_resizing = false;
        }
    }
    m_resized = {orientation, section + 1};
    // A drag in the frozen part changes the size of the panes.
    placePanes();
}

} // namespace qx::platform::grid
