// The grid control driven like a user: typing, keys, the mouse, blocks, drops; and the events it
// reports, in order.
#include <platform/grid/GridCursors.h>
#include <platform/grid/GridUnits.h>
#include <platform/grid/SpreadGrid.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <support/QtGtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace qx::platform;
using namespace qx::platform::grid;

namespace {

// Every event of the grid as one line, in the order they came.
class EventLog final
{
public:
    // Subscribes to the grid's signals, so a log made in the middle of a test holds just what
    // happens from then on. Handlers write their line before they answer the grid, which is why a
    // refused or swallowed event still appears in the log.
    explicit EventLog(SpreadGrid &g)
    {
        // The block comes first and the active cell after "at": a move to A2 reads "SelChange
        // 1,2:1,2 at 1,2".
        QObject::connect(
                &g, &SpreadGrid::SelChange, [this](int c, int r, int c2, int r2, int cc, int cr) {
                    add(u"SelChange %1,%2:%3,%4 at %5,%6"_s.arg(c).arg(r).arg(c2).arg(r2).arg(cc).arg(
                            cr));
                });
        // Mode is 1 when an edit opens and 0 when it ends. The changed flag is turned into an int
        // so that the line ends in 0 or 1.
        QObject::connect(&g, &SpreadGrid::EditMode, [this](int c, int r, int mode, bool changed) {
            add(u"EditMode %1,%2 mode %3 changed %4"_s.arg(c).arg(r).arg(mode).arg(int(changed)));
        });
        QObject::connect(&g,
                         &SpreadGrid::LeaveCell,
                         [this](int c, int r, int nc, int nr, bool &cancel) {
                             add(u"LeaveCell %1,%2 to %3,%4"_s.arg(c).arg(r).arg(nc).arg(nr));
                             // Written on each call, so the answer is the flag's value at the
                             // moment of the move, and a test may flip it halfway through.
                             cancel = cancelLeave;
                         });
        // The code is not Qt's key value: the Return key arrives here as 13 and the digit 1 as 49.
        QObject::connect(&g, &SpreadGrid::KeyDown, [this](int &code, int shift) {
            add(u"KeyDown %1 shift %2"_s.arg(code).arg(shift));
        });
        QObject::connect(&g, &SpreadGrid::KeyPress, [this](int &ascii) {
            add(u"KeyPress %1"_s.arg(ascii));
            // Setting the character to 0 through the reference takes the key away from the grid.
            // The comparison is case-sensitive, and a swallow string with nothing in it lets each
            // key pass.
            if (swallow.contains(QChar(ascii)))
                ascii = 0;
        });
        QObject::connect(&g, &SpreadGrid::KeyUp, [this](int &code, int) {
            add(u"KeyUp %1"_s.arg(code));
        });
        QObject::connect(&g, &SpreadGrid::Click, [this](int c, int r) {
            add(u"Click %1,%2"_s.arg(c).arg(r));
        });
        QObject::connect(&g, &SpreadGrid::DblClick, [this](int c, int r) {
            add(u"DblClick %1,%2"_s.arg(c).arg(r));
        });
        QObject::connect(&g, &SpreadGrid::BlockSelected, [this](int c, int r, int c2, int r2) {
            add(u"BlockSelected %1,%2:%3,%4"_s.arg(c).arg(r).arg(c2).arg(r2));
        });
        QObject::connect(&g,
                         &SpreadGrid::BeforeEditMode,
                         [this](int c, int r, int, int &, QVariant &cancel) {
                             add(u"BeforeEditMode %1,%2"_s.arg(c).arg(r));
                             // Written just when the edit is to be refused; otherwise the value
                             // the grid passed in stays untouched.
                             if (refuseEdit)
                                 cancel = true;
                         });
    }

    void add(const QString &line) { lines.append(line); }
    // The lines of one kind or more, without the mouse-move noise.
    QStringList only(const QStringList &kinds) const
    {
        QStringList out;
        for (const QString &line : lines) {
            // The first word must match as a whole, so asking for "Click" does not bring in
            // "DblClick" lines. The order of the events is kept.
            if (kinds.contains(line.section(u' ', 0, 0)))
                out.append(line);
        }
        return out;
    }

    QStringList lines;
    // While true, each LeaveCell is answered with a refusal: the event is still logged, but no
    // SelChange should follow it.
    bool cancelLeave = false;
    bool refuseEdit = false;
    // Characters to be taken away in KeyPress, before they reach an editor.
    QString swallow;
};

// Googletest builds a new fixture for each test, so formats, handlers and scroll positions of one
// test do not reach the next. The body starts with a visible, focused grid whose active cell is
// A1.
class SpreadGridTest : public testing::Test
{
protected:
    void SetUp() override
    {
        grid.workbook().setLocale(GridLocale());
        // The sheet's size shows up in expected values, such as the corner click's "20,50", and it
        // must leave room to scroll to row 20 and column 6.
        grid.sheet().setMaxColumns(20);
        grid.sheet().setMaxRows(50);
        grid.resize(800, 500);
        grid.show();
        // Cell rectangles and mouse positions need a window that is really on screen. A fatal
        // failure in SetUp keeps the test body from running.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
        // Done before a test attaches its log or spies, so this move is not among the events they
        // record.
        grid.setActiveCell(1, 1);
        grid.setFocus();
        // Delivers what showing and focusing have queued, so that it does not turn up in the
        // middle of a test.
        QApplication::processEvents();
    }

    // Asked anew for each key, because the focus moves into the editor once an edit opens. A
    // pointer kept from before would send later keys to the wrong widget.
    QWidget *focused() const { return QApplication::focusWidget(); }
    // Mouse events for cells go to the viewport, not to the view, and their positions are in its
    // coordinates.
    QWidget *viewport() const { return grid.mainView()->viewport(); }
    // Centre of a cell in the main view's viewport.
    QPoint centreOf(int col, int row) const
    {
        // The grid counts from 1 and names the column first, the model counts from 0 and names the
        // row first: cell 3,4 is index(3, 2).
        return grid.mainView()
                ->visualRect(grid.mainView()->model()->index(row - 1, col - 1))
                .center();
    }

    SpreadGrid grid;
};

// Follows one edit from first key to last. The first digit opens the editor and is also its first
// character; the second goes into the open editor, so no further BeforeEditMode or EditMode comes
// with it.
TEST_F(SpreadGridTest, TypingEditsTheCellAndEnterEndsWithTheChangeFlagAndMovesDown)
{
    EventLog log(grid);
    QTest::keyClicks(focused(), u"12"_s);
    QTest::keyClick(focused(), Qt::Key_Return);
    EXPECT_EQ(grid.sheet().text(1, 1), u"12"_s);
    // The whole log is compared, so the order counts as well: the edit ends before the cell is
    // left, LeaveCell comes before SelChange, and the release of Return arrives after the active
    // cell has moved.
    EXPECT_EQ(log.lines,
              (QStringList{
                      u"KeyDown 49 shift 0"_s,
                      u"KeyPress 49"_s,
                      u"BeforeEditMode 1,1"_s,
                      u"EditMode 1,1 mode 1 changed 0"_s,
                      u"KeyUp 49"_s,
                      u"KeyDown 50 shift 0"_s,
                      u"KeyPress 50"_s,
                      u"KeyUp 50"_s,
                      u"KeyDown 13 shift 0"_s,
                      u"KeyPress 13"_s,
                      u"EditMode 1,1 mode 0 changed 1"_s,
                      u"LeaveCell 1,1 to 1,2"_s,
                      u"SelChange 1,2:1,2 at 1,2"_s,
                      u"KeyUp 13"_s,
              }));
}

TEST_F(SpreadGridTest, EscapeAndAnUnchangedEditEndWithoutTheChangeFlag)
{
    grid.sheet().setText(1, 1, u"old"_s);
    EventLog log(grid);
    // Typing over a filled cell starts an edit that Escape must throw away, with "old" still in
    // the cell.
    QTest::keyClicks(focused(), u"new"_s);
    QTest::keyClick(focused(), Qt::Key_Escape);
    EXPECT_EQ(grid.sheet().text(1, 1), u"old"_s);
    // F2 opens the editor without typing anything, so the Tab that follows ends an edit in which
    // nothing was changed.
    QTest::keyClick(focused(), Qt::Key_F2);
    ASSERT_TRUE(grid.isEditing());
    QTest::keyClick(focused(), Qt::Key_Tab);
    // Two edits give two pairs of EditMode lines, all with changed 0. There is a single LeaveCell,
    // because Escape stays in the cell and Tab moves on to 2,1.
    EXPECT_EQ(log.only({u"EditMode"_s, u"LeaveCell"_s}),
              (QStringList{u"EditMode 1,1 mode 1 changed 0"_s,
                           u"EditMode 1,1 mode 0 changed 0"_s,
                           u"EditMode 1,1 mode 1 changed 0"_s,
                           u"EditMode 1,1 mode 0 changed 0"_s,
                           u"LeaveCell 1,1 to 2,1"_s}));
    EXPECT_EQ(grid.sheet().text(1, 1), u"old"_s);
}

// Moves made by code must ask LeaveCell just as keys do, and a refusal must hold for both.
TEST_F(SpreadGridTest, ArrowKeysAndProgrammaticMovesRaiseLeaveCellWhichCanRefuse)
{
    EventLog log(grid);
    QTest::keyClick(focused(), Qt::Key_Right);
    QTest::keyClick(focused(), Qt::Key_Down);
    grid.setActiveCell(5, 7);
    // From here on both moves are refused. Each leaves a LeaveCell without a SelChange, and the
    // second still starts from 5,7, which shows that the first changed nothing.
    log.cancelLeave = true;
    grid.setActiveCell(9, 9);
    QTest::keyClick(focused(), Qt::Key_Up);
    EXPECT_EQ(grid.activeCol(), 5);
    EXPECT_EQ(grid.activeRow(), 7);
    EXPECT_EQ(log.only({u"LeaveCell"_s, u"SelChange"_s}),
              (QStringList{u"LeaveCell 1,1 to 2,1"_s,
                           u"SelChange 2,1:2,1 at 2,1"_s,
                           u"LeaveCell 2,1 to 2,2"_s,
                           u"SelChange 2,2:2,2 at 2,2"_s,
                           u"LeaveCell 2,2 to 5,7"_s,
                           u"SelChange 5,7:5,7 at 5,7"_s,
                           u"LeaveCell 5,7 to 9,9"_s,
                           u"LeaveCell 5,7 to 5,6"_s}));
}

TEST_F(SpreadGridTest, ShiftArrowsAndMouseDragSelectBlocks)
{
    EventLog log(grid);
    // Shift keeps A1 as the fixed corner while the active cell moves to 2,1 and then 2,2, so the
    // selection becomes 1,1:2,2.
    QTest::keyClick(focused(), Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(focused(), Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(grid.selection(), (CellRange{1, 1, 2, 2}));
    EXPECT_EQ(grid.activeCol(), 2);
    // A drag with the mouse from B2 to D4.
    QTest::mousePress(viewport(), Qt::LeftButton, {}, centreOf(2, 2));
    // Built by hand so that it looks like a drag: no button changed with this event, but the left
    // one is held down. The same pattern returns in the tests that drag blocks and column borders.
    QMouseEvent move(QEvent::MouseMove,
                     centreOf(4, 4),
                     viewport()->mapToGlobal(centreOf(4, 4)),
                     Qt::NoButton,
                     Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(viewport(), &move);
    QTest::mouseRelease(viewport(), Qt::LeftButton, {}, centreOf(4, 4));
    EXPECT_EQ(grid.selection(), (CellRange{2, 2, 4, 4}));
    // The press on 2,2 adds no LeaveCell, since the keys had already made that cell active. Click
    // names the cell where the button went down, not where it was released, and comes before
    // BlockSelected.
    const QStringList events = log.only({u"LeaveCell"_s, u"Click"_s, u"BlockSelected"_s});
    // The drag moves the active cell along with the mouse, and says so like every move.
    EXPECT_EQ(events,
              (QStringList{u"LeaveCell 1,1 to 2,1"_s,
                           u"LeaveCell 2,1 to 2,2"_s,
                           u"LeaveCell 2,2 to 4,4"_s,
                           u"Click 2,2"_s,
                           u"BlockSelected 2,2:4,4"_s}));
    EXPECT_EQ(grid.activeCol(), 4);
    EXPECT_EQ(grid.activeRow(), 4);
}

TEST_F(SpreadGridTest, AHeaderClickMovesTheActiveCellWithLeaveCellWhichCanRefuse)
{
    // Starts away from row 1, so the test can tell that a header click also takes the active cell
    // to the column's first row.
    grid.setActiveCell(2, 3);
    EventLog log(grid);
    auto *columns = grid.mainView()->horizontalHeader();
    // Clicks the middle of a header section, well away from the borders where a press would start
    // a resize. Sections count from 0, so section 4 is column 5.
    const auto clickColumn = [&](int section) {
        QTest::mouseClick(columns->viewport(),
                          Qt::LeftButton,
                          {},
                          QPoint(columns->sectionViewportPosition(section)
                                         + columns->sectionSize(section) / 2,
                                 columns->height() / 2));
    };
    clickColumn(4);
    EXPECT_EQ(grid.activeCol(), 5);
    EXPECT_EQ(grid.activeRow(), 1);
    EXPECT_EQ(log.only({u"LeaveCell"_s}), QStringList{u"LeaveCell 2,3 to 5,1"_s});
    // A refused move leaves the active cell where it was.
    log.cancelLeave = true;
    clickColumn(6);
    EXPECT_EQ(grid.activeCol(), 5);
    EXPECT_EQ(grid.activeRow(), 1);
}

TEST_F(SpreadGridTest, ACornerClickReportsTheCornerAndSelectsTheSheet)
{
    EventLog log(grid);
    // Qt's table view keeps the class of its corner button private, so the button is found through
    // its public base class.
    auto *corner = grid.mainView()->findChild<QAbstractButton *>();
    ASSERT_TRUE(corner);
    corner->click();
    // The corner is cell 0,0, and the whole sheet is reported from -1,-1 to its last column and
    // row. Click comes before SelChange, which gives a handler the chance to set a selection of
    // its own.
    EXPECT_EQ(log.only({u"Click"_s, u"SelChange"_s}),
              (QStringList{u"Click 0,0"_s, u"SelChange -1,-1:20,50 at 1,1"_s}));
    // A handler that chooses its own selection keeps it.
    QObject::connect(&grid, &SpreadGrid::Click, [&](int c, int r) {
        if (c == 0 && r == 0)
            grid.setSelection({1, 1, 1, 1});
    });
    corner->click();
    EXPECT_EQ(grid.selection(), (CellRange{1, 1, 1, 1}));
}

TEST_F(SpreadGridTest, TypedFormulasBecomeFormulasAndKeyFiltersHoldByCellType)
{
    // The leading equals sign marks the input as a formula and is not kept: the cell stores "2*21"
    // and shows 42.
    QTest::keyClicks(focused(), u"=2*21"_s);
    QTest::keyClick(focused(), Qt::Key_Return);
    EXPECT_EQ(grid.sheet().formula(1, 1), u"2*21"_s);
    EXPECT_EQ(grid.sheet().text(1, 1), u"42"_s);
    // A number cell takes no letters; a handler swallows what it refuses.
    grid.sheet().applyFormat(CellRange::cell(1, 2), FormatLayer().setType(CellType::Number));
    EventLog log(grid);
    log.swallow = u"7"_s;
    // The cell type drops the x and the handler the 7, so of "1x27.5" the editor gets 12.5. The
    // cell must then hold a number, not a text.
    QTest::keyClicks(focused(), u"1x27.5"_s);
    QTest::keyClick(focused(), Qt::Key_Return);
    EXPECT_EQ(grid.sheet().value(1, 2), Value::number(12.5));
}

TEST_F(SpreadGridTest, CheckBoxesToggleUnlessTheOwnerTakesTheEdit)
{
    grid.sheet().applyFormat(CellRange::cell(3, 3), FormatLayer().setType(CellType::CheckBox));
    grid.setActiveCell(3, 3);
    // An empty check box counts as not ticked, so the first toggle gives 1 and the click after it
    // goes back to 0.
    QTest::keyClick(focused(), Qt::Key_Space);
    EXPECT_EQ(grid.sheet().value(3, 3), Value::number(1));
    QTest::mouseClick(viewport(), Qt::LeftButton, {}, centreOf(3, 3));
    EXPECT_EQ(grid.sheet().value(3, 3), Value::number(0));
    // The owner toggles itself and switches edit mode off: the grid does nothing more.
    QObject::connect(&grid, &SpreadGrid::EditMode, [&](int c, int r, int mode, bool) {
        // Acts on the start of an edit alone, so the end that setEditMode(false) brings about does
        // not set the value a second time.
        if (mode == 1) {
            grid.sheet().setValue(c, r, Value::number(7));
            grid.setEditMode(false);
        }
    });
    QTest::keyClick(focused(), Qt::Key_Space);
    // A toggle by the grid after the handler would have replaced the 7.
    EXPECT_EQ(grid.sheet().value(3, 3), Value::number(7));
}

// The grid must read the cell after the EditMode handlers have run, not before: the cell starts as
// a number cell with a formula, and the handler changes both its type and its content.
TEST_F(SpreadGridTest, TheEditorOpensOnWhatTheEditStartHandlerLeftInTheCell)
{
    grid.sheet().setFormula(1, 1, u"SUM(B1:B3)"_s);
    grid.sheet().applyFormat(CellRange::cell(1, 1), FormatLayer().setType(CellType::Number));
    QObject::connect(&grid, &SpreadGrid::EditMode, [&](int c, int r, int mode, bool) {
        if (mode == 1) { // as the calculation logic puts a formula up for editing
            grid.sheet().applyFormat(CellRange::cell(c, r), FormatLayer().setType(CellType::Edit));
            grid.sheet().setText(c, r, u"=SUMME(B1:B3)"_s);
        }
    });
    QTest::keyClick(focused(), Qt::Key_F2);
    // The focus must be in a line edit; if no editor opened, the cast gives null and the test
    // stops here.
    auto *editor = qobject_cast<QLineEdit *>(focused());
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->text(), u"=SUMME(B1:B3)"_s);
    // The selected part of the editor's text, and a word put in its place.
    editor->setSelection(1, 5);
    EXPECT_EQ(grid.editSelectedText(), u"SUMME"_s);
    grid.replaceEditSelection(u"SUM"_s);
    EXPECT_EQ(editor->text(), u"=SUM(B1:B3)"_s);
}

TEST_F(SpreadGridTest, ARefusedEditRequestOpensNoEditor)
{
    EventLog log(grid);
    // The refusal comes in BeforeEditMode, so the edit never starts and no EditMode event may
    // follow, neither for a start nor for an end.
    log.refuseEdit = true;
    QTest::keyClicks(focused(), u"a"_s);
    EXPECT_FALSE(grid.isEditing());
    EXPECT_TRUE(log.only({u"EditMode"_s}).isEmpty());
    // With the handler's refusal switched off again below, the cell type alone must keep the
    // editor closed.
    grid.sheet().applyFormat(CellRange::cell(1, 1), FormatLayer().setType(CellType::StaticText));
    log.refuseEdit = false;
    QTest::keyClicks(focused(), u"a"_s);
    EXPECT_FALSE(grid.isEditing());
}

TEST_F(SpreadGridTest, BlocksDraggedInsideTheGridMoveOrCopyUnlessCancelled)
{
    grid.setAllowDragDrop(true);
    grid.sheet().setText(2, 2, u"moved"_s);
    grid.sheet().setText(4, 4, u"there"_s);
    grid.setActiveCell(2, 2);
    // What one DragDropBlock event reported, kept so that it can be checked after the drag is
    // over.
    struct Drop
    {
        CellRange from, to;
        bool overwrite;
    };
    std::vector<Drop> drops;
    // The handler reads this variable at each drop, so the same connection refuses the first drag
    // and lets the second through.
    bool cancel = true;
    QObject::connect(&grid,
                     &SpreadGrid::DragDropBlock,
                     [&](int c,
                         int r,
                         int c2,
                         int r2,
                         int nc,
                         int nr,
                         int nc2,
                         int nr2,
                         bool over,
                         int &,
                         bool,
                         bool &cancelFlag) {
                         drops.push_back({{c, r, c2, r2}, {nc, nr, nc2, nr2}, over});
                         cancelFlag = cancel;
                     });
    const QRect source = grid.mainView()->visualRect(grid.mainView()->model()->index(1, 1));
    auto drag = [&](QPoint to) {
        // One pixel inside the cell's left edge, where a press picks up the selected cell. A drag
        // from the middle would select a new block, as in the mouse drag test above.
        const QPoint edge(source.left() + 1, source.center().y());
        QTest::mousePress(viewport(), Qt::LeftButton, {}, edge);
        QMouseEvent move(QEvent::MouseMove,
                         to,
                         viewport()->mapToGlobal(to),
                         Qt::NoButton,
                         Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(viewport(), &move);
        QTest::mouseRelease(viewport(), Qt::LeftButton, {}, to);
    };
    // Aims near the left edge of D4, about the place in the cell where the press gripped B2, so
    // that the block lands on D4 itself and not on a neighbour.
    drag(QPoint(centreOf(4, 4).x() - source.width() / 2 + 1, centreOf(4, 4).y()));
    ASSERT_EQ(drops.size(), 1u);
    EXPECT_EQ(drops[0].from, (CellRange{2, 2, 2, 2}));
    EXPECT_EQ(drops[0].to, (CellRange{4, 4, 4, 4}));
    // D4 already holds "there", and the event tells the handler so before anything is overwritten.
    EXPECT_TRUE(drops[0].overwrite);
    EXPECT_EQ(grid.sheet().text(2, 2), u"moved"_s); // cancelled
    cancel = false;
    // Without a modifier key the drop is a move: the text arrives in C5, B2 is left empty and the
    // selection goes along with the block.
    drag(QPoint(centreOf(3, 5).x() - source.width() / 2 + 1, centreOf(3, 5).y()));
    EXPECT_EQ(grid.sheet().text(3, 5), u"moved"_s);
    EXPECT_EQ(grid.sheet().text(2, 2), QString());
    EXPECT_EQ(grid.selection(), (CellRange{3, 5, 3, 5}));
}

TEST_F(SpreadGridTest, DropsFromOtherProgramsReportTheirDataAndTakeTheEffect)
{
    int effectToGive = SpreadGrid::DropNone;
    QString dropped;
    QObject::connect(&grid,
                     &SpreadGrid::OLEDragOver,
                     [&](const QMimeData *, int &effect, int, int, double, double, int) {
                         // The handler's effect decides which action the drag source sees:
                         // DropNone becomes IgnoreAction and DropMove becomes MoveAction.
                         effect = effectToGive;
                     });
    QObject::connect(&grid,
                     &SpreadGrid::OLEDragDrop,
                     [&](const QMimeData *data, int &effect, int, int, double x, double y) {
                         dropped = data->text();
                         // The event's coordinates go straight into cellAt, so both must use the
                         // same unit and the same origin; otherwise the text would not end in
                         // "@3,4".
                         const auto cell = grid.cellAt(x, y);
                         dropped += u"@%1,%2"_s.arg(cell.first).arg(cell.second);
                         effect = SpreadGrid::DropCopy;
                     });
    // Drags reach widgets through their window, which finds the widget under the pointer.
    QMimeData data;
    data.setText(u"Gruß"_s);
    // The events below are sent to the window, so the cell's centre is converted from the viewport
    // to the grid, which here is the top-level widget.
    const QPoint at = viewport()->mapTo(&grid, centreOf(3, 4));
    const auto actions = Qt::CopyAction | Qt::MoveAction;
    QDragEnterEvent refused(at, actions, &data, Qt::LeftButton, {});
    QApplication::sendEvent(grid.windowHandle(), &refused);
    EXPECT_EQ(refused.dropAction(), Qt::IgnoreAction);
    effectToGive = SpreadGrid::DropMove;
    QDragMoveEvent accepted(at, actions, &data, Qt::LeftButton, {});
    QApplication::sendEvent(grid.windowHandle(), &accepted);
    EXPECT_TRUE(accepted.isAccepted());
    EXPECT_EQ(accepted.dropAction(), Qt::MoveAction);
    // The drop handler has the last word: it answers DropCopy, and the drop ends as a copy
    // although the move before it was accepted as a move.
    QDropEvent drop(at, actions, &data, Qt::LeftButton, {});
    QApplication::sendEvent(grid.windowHandle(), &drop);
    EXPECT_EQ(dropped, u"Gruß@3,4"_s);
    EXPECT_EQ(drop.dropAction(), Qt::CopyAction);
}

TEST_F(SpreadGridTest, CellRectanglesAndPointsAgreeAlsoBesideFrozenPanes)
{
    // Two frozen rows and one frozen column split the sheet into areas that scroll differently,
    // and cellRect and cellAt must pick the same one.
    grid.sheet().setFrozenRows(2);
    grid.sheet().setFrozenColumns(1);
    grid.setFirstVisibleRow(20);
    grid.setFirstVisibleColumn(6);
    EXPECT_EQ(grid.firstVisibleRow(), 20);
    EXPECT_EQ(grid.firstVisibleColumn(), 6);
    // One cell for each area: frozen both ways, frozen column with scrolled row, frozen row with
    // scrolled column, scrolled both ways, then a row header (column 0) and a column header (row
    // 0).
    for (auto [col, row] : {std::pair{1, 1}, {1, 25}, {7, 2}, {8, 22}, {0, 21}, {6, 0}}) {
        SCOPED_TRACE(QString(u"%1,%2"_s).arg(col).arg(row).toStdString());
        const auto rect = grid.cellRect(col, row);
        // A cell out of view has no rectangle, so this must be checked before the rectangle is
        // used.
        ASSERT_TRUE(rect);
        EXPECT_EQ(grid.cellAt(rect->center().x(), rect->center().y()), std::pair(col, row));
    }
    // Scrolled under the frozen rows and columns: not in view.
    EXPECT_FALSE(grid.cellRect(3, 3));
    const auto corner = grid.cellRect(0, 0);
    ASSERT_TRUE(corner);
    EXPECT_EQ(grid.cellAt(corner->center().x(), corner->center().y()), std::pair(0, 0));
    // A point outside the grid gives -1,-1, which keeps it apart from the headers and the corner
    // with their 0.
    EXPECT_EQ(grid.cellAt(-30, 10), std::pair(-1, -1));
}

TEST_F(SpreadGridTest, WhileRedrawIsOffLayoutChangesWaitAndThenApplyOnce)
{
    auto *header = grid.mainView()->horizontalHeader();
    {
        // Switches redrawing off until the end of this block. The sheet takes the new width at
        // once, while the header section must still have the old one.
        RedrawGuard guard(grid);
        grid.sheet().setColumnWidth(3, 30);
        EXPECT_NE(header->sectionSize(2), widthToPixels(30));
        EXPECT_FALSE(grid.redraw());
    }
    EXPECT_TRUE(grid.redraw());
    EXPECT_EQ(header->sectionSize(2), widthToPixels(30));
    // With redrawing on again a change reaches the view straight away. Row 4 of the sheet is row 3
    // of the view.
    grid.sheet().setRowHidden(4, true);
    EXPECT_TRUE(grid.mainView()->isRowHidden(3));
}

TEST_F(SpreadGridTest, ScrollingReportsTheNewTopLeftCell)
{
    QSignalSpy spy(&grid, &SpreadGrid::TopLeftChange);
    grid.setFirstVisibleRow(10);
    ASSERT_EQ(spy.count(), 1);
    // The old column and row come first, then the new ones: from 1,1 to 1,10.
    EXPECT_EQ(spy.at(0), (QList<QVariant>{1, 1, 1, 10}));
}

TEST_F(SpreadGridTest, EditorsTakeOnlyWhatTheirCellTypeReads)
{
    // Each case types a text with characters its cell type does not read and gives what must be
    // left in the editor. The letters p and m, for instance, are dropped from a 24-hour time,
    // turning "12:3pm0" into "12:30", but kept in a 12-hour one.
    const struct
    {
        const char *name;
        FormatLayer format;
        const char16_t *typed;
        const char16_t *edited;
    } cases[] = {
            {"edit", FormatLayer().setType(CellType::Edit), u"a1,b!", u"a1,b!"},
            {"number", FormatLayer().setType(CellType::Number), u"-1x,2.5e3", u"-1,2.5e3"},
            {"date", FormatLayer().setType(CellType::Date), u"1a.2/3-4", u"1.2/3-4"},
            {"time, 24 hours", FormatLayer().setType(CellType::Time), u"12:3pm0", u"12:30"},
            {"time, 12 hours",
             FormatLayer().setType(CellType::Time).setTime24Hour(false),
             u"1:30 pmx",
             u"1:30 pm"},
    };
    // Each case gets a cell of its own in column 2, so no format or content is carried over from
    // the case before.
    int row = 1;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        grid.sheet().applyFormat(CellRange::cell(2, row), c.format);
        grid.setActiveCell(2, row);
        QTest::keyClicks(focused(), QString::fromUtf16(c.typed));
        auto *editor = qobject_cast<QLineEdit *>(focused());
        ASSERT_TRUE(editor);
        EXPECT_EQ(editor->text(), QString::fromUtf16(c.edited));
        // Discards the edit, because texts such as "1.2/3-4" are meant to test the filter and not
        // to be stored.
        QTest::keyClick(focused(), Qt::Key_Escape);
        ++row;
    }
}

TEST_F(SpreadGridTest, DateEditorsOfferACalendarInEnglish)
{
    grid.sheet().applyFormat(CellRange::cell(1, 1), FormatLayer().setType(CellType::Date));
    grid.sheet().setValue(1, 1, Value::number(45322)); // 31 January 2024
    QTest::keyClick(focused(), Qt::Key_F2);
    // The cast is to the grid's own editor class, since a plain line edit has no calendar to ask
    // for.
    auto *editor = qobject_cast<CellEditor *>(focused());
    ASSERT_TRUE(editor);
    QTest::keyClick(editor, Qt::Key_F4);
    ASSERT_TRUE(editor->calendar() && editor->calendar()->isVisible());
    auto *calendar = editor->calendar()->findChild<QCalendarWidget *>();
    EXPECT_EQ(calendar->selectedDate(), QDate(2024, 1, 31));
    // Qt counts weekdays from Monday as 1.
    EXPECT_EQ(calendar->locale().dayName(1), u"Monday"_s);
    calendar->setSelectedDate(QDate(2024, 2, 29));
    QPushButton *ok = nullptr;
    // The button is looked up by its label, so this also requires the label to be in English.
    for (auto *button : editor->calendar()->findChildren<QPushButton *>())
        if (button->text() == u"OK"_s)
            ok = button;
    ASSERT_TRUE(ok);
    // OK puts the date into the editor's text; Return then ends the edit and stores it. From 31
    // January to 29 February are 29 days, so 45322 becomes 45351.
    ok->click();
    EXPECT_EQ(editor->text(), u"29/02/2024"_s);
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(grid.sheet().value(1, 1), Value::number(45351));
}

TEST_F(SpreadGridTest, ASwallowedKeyDoesNothingAndDeleteLeavesCellsToTheOwner)
{
    grid.sheet().setText(1, 1, u"keep"_s);
    QObject::connect(&grid, &SpreadGrid::KeyDown, [](int &code, int) {
        // Setting the code to 0 through the reference makes the grid ignore the key. Other keys
        // pass unchanged, so the Delete below does reach the grid.
        if (code == 0x28) // Down
            code = 0;
    });
    QTest::keyClick(focused(), Qt::Key_Down);
    EXPECT_EQ(grid.activeRow(), 1);
    // Delete must neither clear the cell nor open an editor; removing content is left to a
    // handler.
    QTest::keyClick(focused(), Qt::Key_Delete);
    EXPECT_EQ(grid.sheet().text(1, 1), u"keep"_s);
    EXPECT_FALSE(grid.isEditing());
}

TEST_F(SpreadGridTest, MouseEventsCarryTwipsThatPointAtTheirCell)
{
    std::pair<int, int> rightClicked, moved, released;
    int doubleClicked = 0;
    QObject::connect(&grid, &SpreadGrid::RightClick, [&](int type, int c, int r, int x, int y) {
        EXPECT_EQ(type, 1);
        // Positions in events must be usable in cellAt as they are; the handlers for moving and
        // releasing rely on the same thing.
        EXPECT_EQ(grid.cellAt(x, y), std::pair(c, r));
        rightClicked = {c, r};
    });
    QObject::connect(&grid, &SpreadGrid::MouseMove, [&](int, int, double x, double y) {
        moved = grid.cellAt(x, y);
    });
    QObject::connect(&grid, &SpreadGrid::MouseUp, [&](int button, int, double x, double y) {
        // The right click below also ends in a release; the check on the button keeps it out of
        // the result.
        if (button == 1)
            released = grid.cellAt(x, y);
    });
    QObject::connect(&grid, &SpreadGrid::DblClick, [&](int c, int r) {
        // Packs the cell into one number: column 2, row 3 gives 203. It stays 0 if no double click
        // is reported.
        doubleClicked = c * 100 + r;
    });
    QTest::mouseClick(viewport(), Qt::RightButton, {}, centreOf(3, 4));
    EXPECT_EQ(rightClicked, std::pair(3, 4));
    EXPECT_EQ(grid.activeCol(), 1); // a right click leaves the cursor to the owner
    QTest::mouseMove(viewport(), centreOf(5, 6));
    EXPECT_EQ(moved, std::pair(5, 6));
    QTest::mouseClick(viewport(), Qt::LeftButton, {}, centreOf(2, 3));
    EXPECT_EQ(released, std::pair(2, 3));
    QTest::mouseDClick(viewport(), Qt::LeftButton, {}, centreOf(2, 3));
    EXPECT_EQ(doubleClicked, 203);
    EXPECT_TRUE(grid.isEditing());
}

TEST_F(SpreadGridTest, DraggingAColumnBorderResizesEveryPaneAndReportsOnce)
{
    // A frozen row gives the grid more than one pane, so that the loop at the end has other views
    // to compare with the main one.
    grid.sheet().setFrozenRows(1);
    QSignalSpy spy(&grid, &SpreadGrid::ColWidthChange);
    auto *header = grid.mainView()->horizontalHeader();
    // The last pixel of section 1, which is column 2. A press there grips the column's right
    // border and does not select the column.
    const int edge = header->sectionViewportPosition(1) + header->sectionSize(1) - 1;
    const int y = header->height() / 2;
    QTest::mousePress(header->viewport(), Qt::LeftButton, {}, QPoint(edge, y));
    QMouseEvent move(QEvent::MouseMove,
                     QPointF(edge + 35, y),
                     header->viewport()->mapToGlobal(QPointF(edge + 35, y)),
                     Qt::NoButton,
                     Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(header->viewport(), &move);
    QTest::mouseRelease(header->viewport(), Qt::LeftButton, {}, QPoint(edge + 35, y));
    // Several panes take on the new width, but the owner must hear of one change.
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0), (QList<QVariant>{2, 2}));
    // The drag goes 35 pixels to the right, converted here to the sheet's unit of characters. The
    // tolerance covers rounding to whole pixels.
    EXPECT_NEAR(grid.sheet().columnWidth(2),
                grid.sheet().defaultColumnWidth() + 35 / PixelsPerCharacter,
                0.2);
    for (auto *view : grid.findChildren<GridView *>())
        EXPECT_EQ(view->horizontalHeader()->sectionSize(1), header->sectionSize(1));
}

TEST_F(SpreadGridTest, TextTipsAskTheOwnerFirst)
{
    grid.sheet().setText(2, 2, u"A text far too long for its cell to show it whole"_s);
    QString asked;
    bool wouldShow = false;
    QObject::connect(&grid,
                     &SpreadGrid::TextTipFetch,
                     [&](int c, int r, int &, int &, QString &tip, bool &show) {
                         // Keeps the text the grid proposes, which must be the cell's full text,
                         // and whether it would show it. Setting show to false then keeps the tip
                         // from appearing.
                         asked = u"%1,%2 %3"_s.arg(c).arg(r).arg(tip);
                         wouldShow = show;
                         show = false;
                     });
    // Sent directly, so the test does not have to wait for the delay before a tool tip.
    QHelpEvent help(QEvent::ToolTip, centreOf(2, 2), viewport()->mapToGlobal(centreOf(2, 2)));
    QApplication::sendEvent(viewport(), &help);
    EXPECT_EQ(asked, u"2,2 A text far too long for its cell to show it whole"_s);
    EXPECT_TRUE(wouldShow);
}

TEST_F(SpreadGridTest, PointersShowTheirPicturesByPlace)
{
    grid.setAllowDragDrop(true);
    // A place needs both calls: one supplies the picture, the other switches the place's style to
    // using it.
    grid.setCursorPicture(SpreadGrid::CursorDragArea, GridCursors::moveBlock());
    grid.setCursorStyle(SpreadGrid::CursorDragArea, SpreadGrid::CursorPicture);
    grid.setCursorPicture(SpreadGrid::CursorColumnHeaders, GridCursors::columnHeader());
    grid.setCursorStyle(SpreadGrid::CursorColumnHeaders, SpreadGrid::CursorPicture);
    grid.setSelection({2, 2, 3, 3});
    const QRect block = grid.mainView()->visualRect(grid.mainView()->model()->index(1, 1));
    // One pixel inside the left edge of the selected block, the same spot from which a block can
    // be dragged. Qt reports a cursor made from a picture as BitmapCursor.
    QTest::mouseMove(viewport(), QPoint(block.left() + 1, block.center().y()));
    EXPECT_EQ(viewport()->cursor().shape(), Qt::BitmapCursor);
    // A cell outside the selection is no drag area, so the pointer must change back.
    QTest::mouseMove(viewport(), centreOf(5, 5));
    EXPECT_NE(viewport()->cursor().shape(), Qt::BitmapCursor);
    auto *header = grid.mainView()->horizontalHeader()->viewport();
    QTest::mouseMove(header, QPoint(20, 5));
    EXPECT_EQ(header->cursor().shape(), Qt::BitmapCursor);
}

TEST_F(SpreadGridTest, ShowingAnotherSheetOrLoadingAWorkbookRebindsTheView)
{
    QSignalSpy spy(&grid, &SpreadGrid::SheetChanged);
    grid.workbook().insertSheets(2, 1);
    // Filled while the first sheet is still shown, so the text can only appear through the switch
    // that follows.
    grid.workbook().sheet(2).setText(1, 1, u"second"_s);
    grid.workbook().setActiveSheet(2);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0), (QList<QVariant>{1, 2}));
    // Read through the view's model, not from the sheet, to show that the view itself now works on
    // the second sheet.
    EXPECT_EQ(grid.mainView()->model()->index(0, 0).data().toString(), u"second"_s);
    const QByteArray bytes = grid.workbook().save();
    // The reset takes away the sheet the view was showing. After loading, the grid must be on the
    // second sheet again, which was the active one when the workbook was saved.
    grid.workbook().reset();
    grid.workbook().load(bytes);
    EXPECT_EQ(grid.sheet().text(1, 1), u"second"_s);
    // Paints at once instead of waiting for the event loop, so a view still bound to the old sheet
    // would come to light here.
    grid.mainView()->viewport()->repaint();
    EXPECT_EQ(grid.activeCol(), 1);
}

TEST_F(SpreadGridTest, TheSelectionGoesToTheClipboardAsTextAndComesBackIntoCells)
{
    grid.sheet().setText(1, 1, u"a"_s);
    grid.sheet().setText(2, 2, u"b"_s);
    grid.setSelection({1, 1, 2, 2});
    grid.clipboardCopy();
    // Tabs stand between columns and each row ends in a carriage return and line feed, the last
    // one included. Empty cells keep their place: B1 is the nothing after the first tab, A2 the
    // nothing before the second.
    EXPECT_EQ(QApplication::clipboard()->text(), u"a\t\r\n\tb\r\n"_s);
    // The active cell becomes the top left corner of what is pasted, so "b", one column and one
    // row further on, lands in 5,5.
    grid.setActiveCell(4, 4);
    grid.clipboardPaste();
    EXPECT_EQ(grid.sheet().text(4, 4), u"a"_s);
    EXPECT_EQ(grid.sheet().text(5, 5), u"b"_s);
}

// Does without the fixture, because the focus needs another widget in the same window to come from
// and go to.
TEST(SpreadGridFocus, FocusIsReportedWhenItEntersAndLeavesTheGrid)
{
    QWidget window;
    auto *outside = new QLineEdit(&window);
    auto *grid = new SpreadGrid(&window);
    grid->setGeometry(0, 30, 400, 300);
    window.resize(400, 340);
    window.show();
    window.activateWindow();
    // Qt gives a widget the keyboard focus only in the active window, so without this neither
    // signal could be expected.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // Puts the focus outside before the spies exist, so that they count one full visit to the
    // grid.
    outside->setFocus();
    QSignalSpy got(grid, &SpreadGrid::GotFocus), lost(grid, &SpreadGrid::LostFocus);
    grid->setFocus();
    QTest::keyClicks(QApplication::focusWidget(), u"x"_s); // into the editor: still inside
    outside->setFocus();
    // Opening the editor moves the focus between widgets inside the grid. Reporting that as well
    // would make these counts higher than one.
    EXPECT_EQ(got.count(), 1);
    EXPECT_EQ(lost.count(), 1);
    EXPECT_EQ(grid->sheet().text(1, 1), u"x"_s); // leaving the grid ended the edit with its text
}

} // namespace
