// A report list driven like a user: selection events, header clicks that sort, the hit test,
// the hot row with the paint hook, keys, double clicks and editing in place.
#include "ReportListFixture.h"

#include <QLineEdit>
#include <QSignalSpy>

using namespace Qt::Literals::StringLiterals;
using qx::platform::ReportArea;
using qx::platform::ReportList;
using qx::platform::ReportOrder;
using qx::platform::ReportRow;

using ReportListInput = qx::test::ReportListFixture;

TEST_F(ReportListInput, FocusFromCodeRaisesTheSelectionEventOncePerChange)
{
    fill({{u"a"_s, 1, {}}, {u"b"_s, 2, {}}, {u"c"_s, 3, {}}});
    QSignalSpy selection(&list, &ReportList::SelectionChanged);
    // Focusing a row from code also selects it, and both changes together raise a single event.
    list.setFocusedRow(list.row(1));
    EXPECT_EQ(selection.count(), 1);
    EXPECT_EQ(list.focusedRow(), list.row(1));
    EXPECT_EQ(list.selectedRows(), (QList<ReportRow>{list.row(1)}));
    list.setFocusedRow(list.row(1));
    EXPECT_EQ(selection.count(), 1); // nothing changed
    // This adds to the selection: row 1 stays selected beside row 2.
    list.setRowSelected(list.row(2), true);
    EXPECT_EQ(selection.count(), 2);
    EXPECT_EQ(list.selectedRows(), (QList<ReportRow>{list.row(1), list.row(2)}));
    // The rebuilt rows start with neither focus nor selection, and losing them raises no event, so
    // the count stays at 2.
    list.populate();
    EXPECT_EQ(selection.count(), 2); // a populate is no choice of the user's
    EXPECT_FALSE(list.focusedRow());
    EXPECT_TRUE(list.selectedRows().isEmpty());
}

TEST_F(ReportListInput, ClicksSelectRowsWithOneEventEach)
{
    fill({{u"a"_s, 1, {}}, {u"b"_s, 2, {}}, {u"c"_s, 3, {}}});
    QSignalSpy selection(&list, &ReportList::SelectionChanged);
    click(list.row(0));
    EXPECT_EQ(selection.count(), 1);
    // Ctrl adds row 2 to the selected row 0 and moves the focus to it, again with one event.
    click(list.row(2), Qt::ControlModifier);
    EXPECT_EQ(selection.count(), 2);
    EXPECT_EQ(list.selectedRows(), (QList<ReportRow>{list.row(0), list.row(2)}));
    EXPECT_EQ(list.focusedRow(), list.row(2));
    // With multiple selection off, the Ctrl click on row 2 replaces row 1 instead of joining it,
    // which leaves one selected row.
    list.setMultipleSelection(false);
    click(list.row(1));
    click(list.row(2), Qt::ControlModifier);
    EXPECT_EQ(list.selectedRows().size(), 1);
}

TEST_F(ReportListInput, HeaderClicksSortAndOnlyCtrlClicksAreLeftToTheOwner)
{
    // b and a share the number 2, so sorting by number alone puts c first and leaves those two
    // tied. Only a second sort column decides between them, which makes the effect of the Shift
    // clicks visible.
    fill({{u"b"_s, 2, {}}, {u"a"_s, 2, {}}, {u"c"_s, 1, {}}});
    QSignalSpy sorted(&list, &ReportList::SortOrderChanged);

    // The steps run in turn on one list, and each starts from the order the step before left
    // behind; moving or dropping one changes what the later ones must expect. After the number
    // column has replaced the name, the first Shift click gives {1, true}, {0, true}: c with 1,
    // then a and b with 2. The second turns only the name round, so the tie becomes b, a while c
    // stays in front.
    const struct
    {
        const char16_t *name;
        int column;
        Qt::KeyboardModifiers modifiers;
        // Pairs of column and ascending flag, the leading sort column first.
        ReportOrder order;
        QStringList rows;
    } steps[] = {
            {u"click sorts", 0, {}, {{0, true}}, {u"a"_s, u"b"_s, u"c"_s}},
            {u"again turns round", 0, {}, {{0, false}}, {u"c"_s, u"b"_s, u"a"_s}},
            {u"another column replaces", 1, {}, {{1, true}}, {u"c"_s, u"b"_s, u"a"_s}},
            {u"shift adds", 0, Qt::ShiftModifier, {{1, true}, {0, true}}, {u"c"_s, u"a"_s, u"b"_s}},
            {u"shift turns the added round", 0, Qt::ShiftModifier, {{1, true}, {0, false}},
             {u"c"_s, u"b"_s, u"a"_s}},
            {u"ctrl changes nothing", 2, Qt::ControlModifier, {{1, true}, {0, false}},
             {u"c"_s, u"b"_s, u"a"_s}},
            {u"ctrl shift neither", 2, Qt::ControlModifier | Qt::ShiftModifier,
             {{1, true}, {0, false}}, {u"c"_s, u"b"_s, u"a"_s}},
    };
    int events = 0;
    for (const auto &s : steps) {
        SCOPED_TRACE(QString::fromUtf16(s.name).toStdString());
        clickHeader(s.column, s.modifiers);
        // Ctrl clicks must raise no event, with or without Shift. The five other steps raise one
        // each, so the count ends at 5.
        if (!(s.modifiers & Qt::ControlModifier))
            ++events;
        EXPECT_EQ(list.sortOrder(), s.order);
        EXPECT_EQ(shown(), s.rows);
        EXPECT_EQ(sorted.count(), events);
    }
}

TEST_F(ReportListInput, ClickingAGroupColumnsHeaderTurnsTheGroupsRound)
{
    // Ascending groups would show [1] before [2]. The single click below flips that direction, and
    // the rows move along with their groups.
    list.setGroupOrder({{1, true}});
    fill({{u"a"_s, 1, {}}, {u"b"_s, 2, {}}});
    QSignalSpy grouped(&list, &ReportList::GroupOrderChanged);
    clickHeader(1);
    EXPECT_EQ(shown(), (QStringList{u"[2]"_s, u"b"_s, u"[1]"_s, u"a"_s}));
    EXPECT_EQ(grouped.count(), 1);
    // The click acts on the group order alone; the column does not become a sort column as well.
    EXPECT_TRUE(list.sortOrder().isEmpty());
}

TEST_F(ReportListInput, HitTestTellsGroupBoxHeaderAndRows)
{
    list.setGroupBoxVisible(true);
    fill({{u"a"_s, 1, {}}, {u"b"_s, 2, {}}});
    // Showing the group box moves the header and the rows down. Pending events are handled first,
    // so that the positions read below are the final ones.
    QCoreApplication::processEvents();
    // hitTest() takes points in the list's coordinates, so the box's own rectangle is mapped to
    // them.
    const QRect box(list.groupBox()->mapTo(&list, QPoint(0, 0)), list.groupBox()->size());
    EXPECT_EQ(list.hitTest(box.center()).area, ReportArea::GroupBox);
    const auto header = list.hitTest(list.headerRect(1).center());
    EXPECT_EQ(header.area, ReportArea::Header);
    EXPECT_EQ(header.column, 1);
    // A header hit names its column but carries no row.
    EXPECT_FALSE(header.row);
    const QRect second = list.rowRect(list.row(1));
    // The x comes from the header of column 2 and the y from row 1, so the hit has to work out
    // column and row independently of each other.
    const auto row = list.hitTest(QPoint(list.headerRect(2).center().x(), second.center().y()));
    EXPECT_EQ(row.area, ReportArea::Rows);
    EXPECT_EQ(row.column, 2);
    EXPECT_EQ(row.row, list.row(1));
    // Two rows do not fill a list 360 pixels high, so y = 355 lies below the last one. That still
    // counts as the rows area, only with an invalid row.
    const auto below = list.hitTest(QPoint(10, list.height() - 5));
    EXPECT_EQ(below.area, ReportArea::Rows);
    EXPECT_FALSE(below.row);
    EXPECT_EQ(list.hitTest(QPoint(-5, -5)).area, ReportArea::None);
}

TEST_F(ReportListInput, TheHotRowFollowsThePointerAndThePaintHookColoursIt)
{
    list.setGroupOrder({{1, true}});
    // Both records have the number 1 and share one group, so row 0 is the group row, row 1 is a
    // and row 2 is b.
    fill({{u"a"_s, 1, {}}, {u"b"_s, 1, {}}});
    const QColor hot(246, 247, 191);
    // The hook asks for the hot row each time it is called, so cellColours() follows the pointer
    // without the hook being set again.
    list.setRowPaintHook([&](const ReportRow &row, int, qx::platform::ReportRowPaint &paint) {
        if (row == list.hotRow() && !row.isGroupRow())
            paint.backColour = hot;
    });
    QSignalSpy moves(&list, &ReportList::MouseMove);
    QTest::mouseMove(list.view()->viewport(), centreOf(list.row(2)));
    EXPECT_EQ(list.hotRow(), list.row(2));
    EXPECT_GE(moves.count(), 1);
    EXPECT_EQ(list.cellColours(list.row(2), 0).backColour, hot);
    // Row 1 lies in the same group but is not under the pointer, so it keeps its colour.
    EXPECT_NE(list.cellColours(list.row(1), 0).backColour, hot);
    QTest::mouseMove(list.view()->viewport(), centreOf(list.row(0)));
    EXPECT_EQ(list.hotRow(), list.row(0));
    // Row 0 is hot by now, yet the hook leaves group rows out, so hot alone does not colour a row.
    EXPECT_NE(list.cellColours(list.row(0), 0).backColour, hot); // a group row
}

TEST_F(ReportListInput, KeysReachThePreviewAndKeyEventsBeforeTheList)
{
    fill({{u"a"_s, 1, {}}, {u"b"_s, 2, {}}});
    list.setFocusedRow(list.row(0));
    // The keys are sent to the view, not to the list around it, so the events have to be picked up
    // from there.
    list.view()->setFocus();
    QList<int> keys;
    // Runs before KeyDown for each key. Setting handled ends the key's way there: neither KeyDown
    // nor the list gets it.
    QObject::connect(&list, &ReportList::PreviewKeyDown, [&](int &keyCode, int shift, bool &handled) {
        handled = keyCode == 38 && shift == 4; // Alt+Up
    });
    // The key code comes by reference, so a handler can replace it. It is noted before that, which
    // is why 46 still appears in keys.
    QObject::connect(&list, &ReportList::KeyDown, [&](int &keyCode, int) {
        keys << keyCode;
        if (keyCode == 46) // Delete: the handler takes it
            keyCode = 0;
    });
    QTest::keyClick(list.view(), Qt::Key_Up, Qt::AltModifier);
    QTest::keyClick(list.view(), Qt::Key_Return);
    QTest::keyClick(list.view(), Qt::Key_Delete);
    QTest::keyClick(list.view(), Qt::Key_Down);
    // Four keys are clicked and four codes arrive, but not one for one: Alt+Up gives 18 for Alt,
    // while its 38 is stopped in the preview. Return, Delete and Down follow as 13, 46 and 40.
    EXPECT_EQ(keys, (QList<int>{18, 13, 46, 40})); // the Alt key itself comes first
    EXPECT_EQ(list.focusedRow(), list.row(1)); // Down moved on, after its event
}

TEST_F(ReportListInput, DoubleClickReportsTheRowAndTheColumn)
{
    fill({{u"a"_s, 1, {}}, {u"b"_s, 2, {}}});
    QSignalSpy clicks(&list, &ReportList::RowDblClick);
    // Five pixels into column 1 at the middle of row 1, so that row and column are both different
    // from 0 and a default value cannot pass for the right answer.
    const QPoint cell(list.header()->sectionViewportPosition(1) + 5, centreOf(list.row(1)).y());
    QTest::mouseDClick(list.view()->viewport(), Qt::LeftButton, {}, cell);
    // A simulated double click also contains ordinary presses, yet the signal must come just once.
    ASSERT_EQ(clicks.count(), 1);
    EXPECT_EQ(clicks.at(0).at(0).value<ReportRow>(), list.row(1));
    EXPECT_EQ(clicks.at(0).at(1).toInt(), 1);
}

TEST_F(ReportListInput, EditingInPlaceRaisesValueChangedOnlyForAChangedText)
{
    fill({{u"Anna"_s, 1, {}}, {u"Bert"_s, 2, {}}});
    QSignalSpy changed(&list, &ReportList::ValueChanged);
    // Editing needs the consent of both the list and the column. Without either, editItem() does
    // nothing, and isEditing() stays false.
    list.editItem(list.row(0), 0);
    EXPECT_FALSE(list.isEditing()); // the list does not allow editing yet
    list.setAllowEdit(true);
    // Now the list allows editing but column 1 does not, so its cell must stay closed while column
    // 0 can be edited below.
    list.column(1)->setEditable(false);
    list.editItem(list.row(0), 1);
    EXPECT_FALSE(list.isEditing());

    // Types a text into the name cell of row 0 and ends with Return. The lambda returns nothing
    // because the ASSERT macros need that; a failed one leaves only the lambda, and the test goes
    // on.
    const auto edit = [&](const QString &typed) {
        list.editItem(list.row(0), 0);
        ASSERT_TRUE(list.isEditing());
        QLineEdit *editor = nullptr;
        // Editors of earlier calls can still be children of the view, so the visible one is picked
        // rather than the first one found.
        for (QLineEdit *e : list.view()->findChildren<QLineEdit *>(u"ReportItemEditor"_s)) {
            if (e->isVisible())
                editor = e; // an ended editor waits hidden for its deletion
        }
        ASSERT_TRUE(editor);
        editor->setText(typed);
        QTest::keyClick(editor, Qt::Key_Return);
        // Events posted while the edit ends are delivered before the caller counts signals or
        // opens the next editor.
        QCoreApplication::processEvents();
    };
    // Return on the same text ends the edit without a signal.
    edit(u"Anna"_s);
    EXPECT_EQ(changed.count(), 0);
    // The umlaut and the apostrophe must arrive in the record unchanged.
    edit(u"Änne O'Neil"_s);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).value<ReportRow>(), list.row(0));
    EXPECT_EQ(changed.at(0).at(1).toInt(), 0);
    // The new text is stored in the record itself, not just shown in the cell.
    EXPECT_EQ(list.record(0).item(0).value(), QVariant(u"Änne O'Neil"_s));
}
