// The journal of a calculation memo: its limit, the pointer, the exchange, undo and redo of one
// or all steps, the Save rule and the cell edit's step.
#include "CalcMemoFixture.h"

#include <editors/calc/UndoJournal.h>

using namespace Qt::Literals::StringLiterals;
using namespace qx;
namespace G = qx::platform::grid;

namespace {

// A step of type 1 for cell (1, row), then the change it records.
void writeStep(test::StandInCalcWindow &w, int row, const QString &text)
{
    // The step has to be recorded before the text is set, because undo gives back what the cell
    // held at that moment. The writer takes row before column and gets named variables since it
    // may change the bounds; the sheet takes column before row.
    int r = row, c = 1, r2 = row, c2 = 1;
    ASSERT_TRUE(w.spread().AddUndoData(r, c, r2, c2, 1));
    w.sheet().setText(1, row, text);
    w.spread().SetUndoRedoStatus();
}

} // namespace

TEST(UndoJournal, HeaderIsSixFieldsJoinedByBars)
{
    // The last four fields are row, column, last row and last column: a block in row 2 from column
    // 2 to column 3 ends in 2|2|2|3.
    const UndoHeader h{1, 1, 2, 2, 4, 4};
    EXPECT_EQ(h.text(), u"1|1|2|2|4|4"_s);
    EXPECT_EQ(UndoHeader::parse(u"12|1|5|3|0|0"_s), (UndoHeader{12, 1, 5, 3, 0, 0}));
    // Negative bounds must survive the parsing as they are, so a minus sign is not damage that
    // reads as 0.
    EXPECT_EQ(UndoHeader::parse(u"2|1|-1|4|-1|3"_s), (UndoHeader{2, 1, -1, 4, -1, 3}));
    // Missing or damaged fields read as 0.
    EXPECT_EQ(UndoHeader::parse(u"x|1"_s), (UndoHeader{0, 1, 0, 0, 0, 0}));
}

TEST(UndoJournal, TheNinetyNinthRecordDropsTheOldest)
{
    test::StandInCalcWindow w;
    // A journal without steps already has one sheet, so 98 steps make 99 sheets and fill it.
    for (int i = 1; i <= 98; ++i)
        writeStep(w, i, u"v"_s + QString::number(i));
    EXPECT_EQ(w.spread().journal().sheetCount(), 99);
    EXPECT_TRUE(w.spread().journal().isFull());
    writeStep(w, 99, u"v99"_s);
    // The count stays at 99, so the new record costs the oldest one. The 98 steps left are those
    // of rows 2 to 99, which is why undoing all of them empties exactly these rows below.
    EXPECT_EQ(w.spread().journal().sheetCount(), 99);
    EXPECT_EQ(w.spread().journal().pointer(), 1);

    w.edit(u"RueckgAlle"_s);
    EXPECT_FALSE(w.spread().CanUndo());
    // The first step is gone from the journal: its change stays, all later ones are undone.
    EXPECT_EQ(w.sheet().text(1, 1), u"v1"_s);
    for (int row = 2; row <= 99; ++row)
        EXPECT_TRUE(w.sheet().text(1, row).isEmpty()) << row;
    // A full journal may hold more than it can undo: Save stays.
    EXPECT_TRUE(w.saveEnabled());
}

TEST(UndoJournal, SaveFollowsTheStepsLeftToUndoUnlessTheJournalIsFull)
{
    test::StandInCalcWindow w;
    EXPECT_FALSE(w.saveEnabled());
    writeStep(w, 1, u"a"_s);
    writeStep(w, 2, u"b"_s);
    EXPECT_TRUE(w.saveEnabled());
    EXPECT_TRUE(w.mainEnabled(u"Undo"_s));
    EXPECT_TRUE(w.mainEnabled(u"Rueckg"_s));
    EXPECT_FALSE(w.mainEnabled(u"Redo"_s));
    w.edit(u"RueckgAlle"_s);
    // With the journal not full, undoing both steps brings the memo back to its start, and Save
    // goes off together with Undo.
    EXPECT_FALSE(w.saveEnabled());
    EXPECT_FALSE(w.mainEnabled(u"Undo"_s));
    EXPECT_TRUE(w.mainEnabled(u"Wdhlng"_s));
    w.edit(u"WdhlngAlle"_s);
    EXPECT_EQ(w.sheet().text(1, 1), u"a"_s);
    EXPECT_EQ(w.sheet().text(1, 2), u"b"_s);
    EXPECT_TRUE(w.saveEnabled());
    // Without the edit right nothing is offered for saving.
    w.memo.rEdit = false;
    // The right is changed behind the journal's back, so the status has to be worked out again
    // before Save is checked.
    w.spread().SetUndoRedoStatus();
    EXPECT_FALSE(w.saveEnabled());
}

TEST(UndoJournal, ARecordAfterAnUndoDiscardsWhatCouldBeRedone)
{
    test::StandInCalcWindow w;
    writeStep(w, 1, u"a"_s);
    writeStep(w, 2, u"b"_s);
    w.edit(u"Undo"_s);
    ASSERT_TRUE(w.spread().CanRedo());
    writeStep(w, 3, u"c"_s);
    EXPECT_FALSE(w.spread().CanRedo());
    // Two steps made three sheets. The new record takes the place of the undone one instead of
    // adding a fourth sheet.
    EXPECT_EQ(w.spread().journal().sheetCount(), 3);
    w.edit(u"RueckgAlle"_s);
    // Row 2 is not checked here, since its text was already taken back by the single undo above.
    EXPECT_TRUE(w.sheet().text(1, 1).isEmpty());
    EXPECT_TRUE(w.sheet().text(1, 3).isEmpty());
}

TEST(UndoJournal, UndoRedoUndoOfOneStepShowsOldNewOldUnderTheSameHeader)
{
    test::StandInCalcWindow w;
    w.sheet().setText(2, 2, u"alt"_s);
    // C2 shows "alt!" through its formula and is then overwritten with plain text. Undo therefore
    // has to restore the formula itself, not just the text it showed.
    w.sheet().setFormula(3, 2, u"B2&\"!\""_s);
    int r = 2, c = 2, r2 = 2, c2 = 3;
    ASSERT_TRUE(w.spread().AddUndoData(r, c, r2, c2, 1));
    const QString header = w.spread().journal().ReadUndoHeader().text();
    EXPECT_EQ(header, u"1|1|2|2|2|3"_s);
    w.sheet().setText(2, 2, u"neu"_s);
    w.sheet().setText(3, 2, u"Grüße"_s);
    // The rounds build on each other: each command starts from the state the one before it left,
    // so their order matters.
    for (const auto &[command, b2, c2Text] : {std::tuple{u"Undo"_s, u"alt"_s, u"alt!"_s},
                                              std::tuple{u"Redo"_s, u"neu"_s, u"Grüße"_s},
                                              std::tuple{u"Undo"_s, u"alt"_s, u"alt!"_s}}) {
        SCOPED_TRACE(command.toStdString());
        w.edit(command);
        EXPECT_EQ(w.sheet().text(2, 2), b2);
        EXPECT_EQ(w.sheet().text(3, 2), c2Text);
        // The exchange swaps contents but leaves the header alone, so the same record can serve
        // the opposite direction next.
        EXPECT_EQ(w.spread().journal().ReadUndoHeader().text(), header);
    }
    // The formula came back as the formula, referring to the same cell.
    EXPECT_EQ(w.sheet().formula(3, 2), u"B2&\"!\""_s);
}

TEST(UndoJournal, UndoAllAndRedoAllWithNothingToDoChangeNothing)
{
    test::StandInCalcWindow w;
    w.show();
    w.grid().setActiveCell(4, 6);
    // This text is set without a record, so neither command has anything to play back and the text
    // must stay, as must the active cell.
    w.sheet().setText(1, 1, u"x"_s);
    w.edit(u"RueckgAlle"_s);
    w.edit(u"WdhlngAlle"_s);
    EXPECT_EQ(w.grid().activeCol(), 4);
    EXPECT_EQ(w.grid().activeRow(), 6);
    EXPECT_EQ(w.sheet().text(1, 1), u"x"_s);
    EXPECT_FALSE(w.spread().ReplayAll);
}

TEST(UndoJournal, ResetLeavesOneSheetAndEndsReferenceMode)
{
    test::StandInCalcWindow w;
    w.show();
    writeStep(w, 1, u"a"_s);
    w.edit(u"Undo"_s);
    writeStep(w, 2, u"b"_s);
    w.bar().hovF_Click(2); // Insert Function: formula reference mode
    ASSERT_TRUE(w.spread().SelMode());
    w.spread().ResetUndo();
    EXPECT_EQ(w.spread().journal().sheetCount(), 1);
    EXPECT_FALSE(w.spread().CanUndo());
    EXPECT_FALSE(w.spread().CanRedo());
    EXPECT_FALSE(w.mainEnabled(u"Undo"_s));
    EXPECT_FALSE(w.mainEnabled(u"Redo"_s));
    EXPECT_FALSE(w.spread().SelMode());
}

TEST(UndoJournal, AWholeSheetBlockIsResolvedIntoTheCallersBounds)
{
    test::StandInCalcWindow w;
    w.sheet().setText(100, 100, u"Ecke"_s);
    // G::All as last row and last column means the whole sheet, whatever the start is: 5, 5
    // becomes 1, 1 and the end becomes 100, 100. The caller can then use the resolved numbers for
    // its own change.
    int r = 5, c = 5, r2 = G::All, c2 = G::All;
    ASSERT_TRUE(w.spread().AddUndoData(r, c, r2, c2, 1));
    EXPECT_EQ((std::array{r, c, r2, c2}), (std::array{1, 1, 100, 100}));
    EXPECT_EQ(w.spread().journal().ReadUndoHeader().text(), u"1|1|1|1|100|100"_s);
    w.sheet().clearRange({1, 1, 100, 100}, G::ClearMode::All);
    w.edit(u"Undo"_s);
    EXPECT_EQ(w.sheet().text(100, 100), u"Ecke"_s);
}

TEST(UndoJournal, ATypedCellIsOneStepThatUndoAndRedoExchange)
{
    test::StandInCalcWindow w;
    w.show();
    w.grid().setActiveCell(2, 3);
    QTest::keyClicks(QApplication::focusWidget(), u"Öl"_s);
    // The focus widget is asked for again, so that Return goes to whatever holds the focus after
    // the typing.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_EQ(w.sheet().text(2, 3), u"Öl"_s);
    EXPECT_TRUE(w.saveEnabled());
    w.edit(u"Undo"_s);
    EXPECT_TRUE(w.sheet().text(2, 3).isEmpty());
    EXPECT_FALSE(w.saveEnabled());
    w.edit(u"Redo"_s);
    EXPECT_EQ(w.sheet().text(2, 3), u"Öl"_s);
    // Opening and leaving an editor without a change makes no step.
    w.grid().setActiveCell(4, 4);
    // Had this made a step, the next undo would use it up and "Öl" would still stand in the cell.
    w.grid().setEditMode(true);
    w.grid().setEditMode(false);
    w.edit(u"Undo"_s);
    EXPECT_TRUE(w.sheet().text(2, 3).isEmpty());
    EXPECT_FALSE(w.spread().CanUndo());
}
