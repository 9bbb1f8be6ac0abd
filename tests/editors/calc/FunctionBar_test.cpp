// The function bar of calculation memos: the go-to box's addresses and names, the formula entry,
// Insert Function with formula reference mode, and the jump to a search hit.
#include "CalcMemoFixture.h"

#include <core/Global.h>

#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

using namespace Qt::Literals::StringLiterals;
using namespace qx;
namespace G = qx::platform::grid;
using G::CellRange;

namespace {

// Typed into the go-to box key by key, then Enter.
void goTo(test::StandInCalcWindow &w, const QString &text)
{
    auto *edit = static_cast<QLineEdit *>(w.bar().goToEdit());
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), {});
    QTest::keyClick(edit, Qt::Key_Return);
}

// Typed into the formula entry, then the key (Enter or Escape).
void enter(test::StandInCalcWindow &w, const QString &text, Qt::Key key = Qt::Key_Return)
{
    QLineEdit *entry = w.bar().txtFunc;
    entry->setFocus();
    entry->selectAll();
    QTest::keyClick(entry, Qt::Key_Backspace);
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, entry, Qt::Key_unknown, QString(c), {});
    QTest::keyClick(entry, key);
}

CellRange selected(test::StandInCalcWindow &w)
{
    return w.sheet().resolve(w.grid().selection());
}

// The regional settings of the grid: the decimal sign that formulas show with ";" between
// their arguments.
class GridDecimal final
{
public:
    explicit GridDecimal(const QString &decimal)
        : m_was(Global::GridDecimalChar)
    {
        Global::GridDecimalChar = decimal;
    }
    ~GridDecimal() { Global::GridDecimalChar = m_was; }

private:
    QString m_was;
};

} // namespace

TEST(FunctionBar, TheGoToBoxJumpsToCellsAndBlocksAndRefusesABackwardBlock)
{
    test::StandInCalcWindow w;
    w.show();
    goTo(w, u"b3"_s);
    EXPECT_EQ(std::pair(w.grid().activeCol(), w.grid().activeRow()), std::pair(2, 3));
    EXPECT_EQ(w.bar().goToText(), u"B3"_s);

    goTo(w, u"a1:d5"_s);
    EXPECT_EQ(selected(w), (CellRange{1, 1, 4, 5}));
    EXPECT_EQ(w.bar().goToText(), u"A1:D5"_s);

    // An end row above the start row passes while the end column is not left of the start.
    goTo(w, u"A5:B1"_s);
    EXPECT_EQ(selected(w), (CellRange{1, 1, 2, 5}));

    test::MsgBoxAnswers answers;
    answers.answer(1);
    goTo(w, u"D5:A1"_s);
    EXPECT_EQ(selected(w), (CellRange{1, 1, 2, 5}));
    ASSERT_EQ(answers.shown().size(), 1);
    EXPECT_EQ(answers.shown().constFirst().prompt,
              u"You either need a valid cell reference or a valid name."_s);
    EXPECT_TRUE(w.bar().names().isEmpty());
    EXPECT_FALSE(w.spread().CanUndo());
}

TEST(FunctionBar, AnythingThatIsNoGoodAddressNamesTheSelection)
{
    test::StandInCalcWindow w;
    w.show();
    w.grid().setActiveCell(2, 3);
    goTo(w, u"Total"_s);
    EXPECT_EQ(w.bar().listText(), u"B3|Total|~"_s);
    // Beyond the grid's 100 columns and rows: a name, not a jump.
    w.grid().setSelection({1, 1, 4, 5});
    goTo(w, u"ZZ900"_s);
    EXPECT_EQ(w.bar().listText(), u"B3|Total|A1:D5|ZZ900|~"_s);
    EXPECT_EQ(w.spread().journal().sheetCount(), 3);

    // The same name again changes nothing and takes no step.
    w.grid().setActiveCell(2, 3);
    goTo(w, u"Total"_s);
    EXPECT_EQ(w.spread().journal().sheetCount(), 3);
    goTo(w, u"Summe"_s);
    EXPECT_EQ(w.bar().listText(), u"B3|Summe|A1:D5|ZZ900|~"_s);
    goTo(w, QString());
    EXPECT_EQ(w.bar().listText(), u"A1:D5|ZZ900|~"_s);
    // An empty box on a cell without a name still takes a step while the list holds names.
    const int steps = w.spread().journal().sheetCount();
    w.grid().setActiveCell(9, 9);
    goTo(w, QString());
    EXPECT_EQ(w.spread().journal().sheetCount(), steps + 1);
    EXPECT_EQ(w.bar().listText(), u"A1:D5|ZZ900|~"_s);

    w.edit(u"RueckgAlle"_s);
    EXPECT_EQ(w.bar().listText(), QString());
    EXPECT_TRUE(w.bar().names().isEmpty());
    w.edit(u"WdhlngAlle"_s);
    EXPECT_EQ(w.bar().names().names(), (QStringList{u"ZZ900"_s}));
}

TEST(FunctionBar, TheBoxRefusesTheCharactersThatWouldBreakItsListText)
{
    test::StandInCalcWindow w;
    w.show();
    auto *edit = static_cast<QLineEdit *>(w.bar().goToEdit());
    edit->setFocus();
    for (const QChar c : u"a&b~c|d;e\"f:g-h"_s)
        QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), {});
    EXPECT_EQ(edit->text(), u"abcdef:g-h"_s);
}

TEST(FunctionBar, PickingANameJumpsAndShowsTheNameOrSaysItIsOutsideTheGrid)
{
    test::StandInCalcWindow w;
    w.show();
    w.bar().loadList(u"B3|Total|C2:D4|Block|~"_s);
    platform::CommandTool *box = w.bar().cboGoTo();
    box->setText(u"Total"_s);
    w.bar().DockFunc_CommandClick(box);
    EXPECT_EQ(std::pair(w.grid().activeCol(), w.grid().activeRow()), std::pair(2, 3));
    EXPECT_EQ(w.bar().goToText(), u"Total"_s);
    box->setText(u"Block"_s);
    w.bar().DockFunc_CommandClick(box);
    EXPECT_EQ(selected(w), (CellRange{3, 2, 4, 4}));

    // Moving onto a named cell shows its name, onto another cell its address.
    w.grid().setActiveCell(2, 4);
    EXPECT_EQ(w.bar().goToText(), u"B4"_s);
    w.grid().setActiveCell(2, 3);
    EXPECT_EQ(w.bar().goToText(), u"Total"_s);

    // A grid cut to fewer columns than the address needs: no jump, and the user is told why.
    test::MsgBoxAnswers answers;
    answers.answer(1);
    w.sheet().setMaxColumns(1);
    w.grid().setActiveCell(1, 1);
    box->setText(u"Total"_s);
    w.bar().DockFunc_CommandClick(box);
    EXPECT_EQ(std::pair(w.grid().activeCol(), w.grid().activeRow()), std::pair(1, 1));
    ASSERT_EQ(answers.shown().size(), 1);
    EXPECT_EQ(answers.shown().constFirst().prompt, u"Target is outside of the Range."_s);
}

TEST(FunctionBar, DeleteInTheBoxRemovesTheNameFromTheListTextAsAStep)
{
    test::StandInCalcWindow w;
    w.show();
    w.bar().loadList(u"B3|Total|~"_s);
    w.bar().cboGoTo()->setText(u"Total"_s);
    auto *edit = static_cast<QLineEdit *>(w.bar().goToEdit());
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_Delete);
    EXPECT_TRUE(w.bar().names().isEmpty());
    EXPECT_EQ(w.bar().listText(), u"~"_s);
    EXPECT_TRUE(w.saveEnabled());
    w.edit(u"Undo"_s);
    EXPECT_EQ(w.bar().names().names(), QStringList{u"Total"_s});
}

TEST(FunctionBar, WithoutTheEditRightTheBoxNeitherNamesNorRemoves)
{
    test::StandInCalcWindow w;
    w.show();
    w.bar().loadList(u"B3|Total|~"_s);
    w.memo.rEdit = false;
    w.bar().setGoToBarEnabled(true); // a bar left enabled must not be a way round the right
    w.grid().setActiveCell(4, 4);
    goTo(w, u"Kasse"_s);
    w.bar().cboGoTo()->setText(u"Total"_s);
    QTest::keyClick(w.bar().goToEdit(), Qt::Key_Delete);
    EXPECT_EQ(w.bar().listText(), u"B3|Total|"_s);
    EXPECT_FALSE(w.spread().CanUndo());
}

TEST(FunctionBar, TheFormulaEntryWritesTheCellAsTheGridWould)
{
    const GridDecimal point(u"."_s);
    test::StandInCalcWindow w;
    w.show();
    w.sheet().setValue(1, 1, G::Value::number(1));
    w.sheet().setValue(1, 2, G::Value::number(2));
    w.sheet().applyFormat(CellRange::cell(2, 1), G::FormatLayer().setType(G::CellType::Number));
    w.grid().setActiveCell(2, 1);
    enter(w, u"=sum(a1:a2)"_s);
    EXPECT_EQ(w.sheet().formula(2, 1), u"SUM(A1:A2)"_s);
    EXPECT_EQ(w.sheet().cellType(2, 1), G::CellType::Number);
    EXPECT_EQ(w.sheet().value(2, 1).asNumber(), 3);
    EXPECT_EQ(w.bar().txtFunc->text(), u"=SUM(A1:A2)"_s);
    EXPECT_TRUE(w.grid().hasFocus() || w.grid().isAncestorOf(QApplication::focusWidget()));

    // Into a plain cell the text goes in unchanged and is typed as any typed text.
    w.grid().setActiveCell(3, 1);
    enter(w, u"Grüße"_s);
    EXPECT_EQ(w.sheet().text(3, 1), u"Grüße"_s);
    w.edit(u"Undo"_s);
    EXPECT_TRUE(w.sheet().text(3, 1).isEmpty());

    // Escape shows the cell again; a link keeps its target and takes the entry as its title.
    w.grid().setActiveCell(2, 1);
    enter(w, u"=1+1"_s, Qt::Key_Escape);
    EXPECT_EQ(w.bar().txtFunc->text(), u"=SUM(A1:A2)"_s);
    w.sheet().setFormula(4, 1, u"url(\"http://example.org\",\"Alt\")"_s);
    w.grid().setActiveCell(4, 1);
    enter(w, u"Neu"_s);
    EXPECT_EQ(w.sheet().formula(4, 1), u"url(\"http://example.org\",\"Neu\")"_s);
}

TEST(FunctionBar, InACommaRegionFormulasShowSemicolonsAndNumbersCommas)
{
    const GridDecimal comma(u","_s);
    test::StandInCalcWindow w;
    w.show();
    w.sheet().setFormula(2, 2, u"ROUND(A1,2)"_s);
    w.grid().setActiveCell(2, 2);
    EXPECT_EQ(w.bar().txtFunc->text(), u"=ROUND(A1;2)"_s);
    EXPECT_TRUE(w.bar().CancelApplyMarker);
    w.sheet().applyFormat(CellRange::cell(3, 3),
                          G::FormatLayer().setType(G::CellType::Number).setDecimals(1));
    w.sheet().setValue(3, 3, G::Value::number(1.5));
    w.grid().setActiveCell(3, 3);
    EXPECT_EQ(w.bar().txtFunc->text(), u"1,5"_s);
    EXPECT_FALSE(w.bar().CancelApplyMarker);
    // What the user types back the way it shows is stored the grid's way.
    w.grid().setActiveCell(4, 4);
    enter(w, u"=round(1,25;1)"_s);
    EXPECT_EQ(w.sheet().formula(4, 4), u"ROUND(1.25,1)"_s);
}

TEST(FunctionBar, InsertFunctionBuildsTheCallFromTheSelectedCellsAndApplyWritesIt)
{
    const GridDecimal point(u"."_s);
    test::StandInCalcWindow w;
    w.show();
    for (int r = 2; r <= 5; ++r)
        w.sheet().setValue(2, r, G::Value::number(r));
    w.grid().setActiveCell(3, 4);
    w.bar().hovF_Click(2);
    ASSERT_TRUE(w.spread().SelMode());
    EXPECT_TRUE(w.editor->SprSel->isVisible());
    EXPECT_EQ(w.editor->SprSel->Color(), 0xFF0000);
    EXPECT_EQ(std::pair(w.editor->SprSel->Col, w.editor->SprSel->Row), std::pair(3, 4));
    EXPECT_TRUE(w.bar().hovF[0]->isVisible());
    EXPECT_FALSE(w.bar().isGoToBarEnabled());

    w.grid().setSelection({2, 2, 2, 5});
    EXPECT_EQ(w.bar().txtFunc->text(), u"=SUM(B2:B5)"_s);
    w.bar().DockFunc_CommandClick(w.bar().DockFunc->tool(u"f7"_s));
    EXPECT_EQ(w.bar().lblFunc->text(), u"AVERAGE"_s);
    EXPECT_EQ(w.bar().txtFunc->text(), u"=AVERAGE(B2:B5)"_s);
    // No cell opens an editor while the call is built.
    w.grid().setEditMode(true);
    EXPECT_FALSE(w.grid().isEditing());

    w.bar().hovF_Click(1);
    EXPECT_FALSE(w.spread().SelMode());
    EXPECT_EQ(w.sheet().formula(3, 4), u"AVERAGE(B2:B5)"_s);
    EXPECT_EQ(w.sheet().value(3, 4).asNumber(), 3.5);
    EXPECT_TRUE(w.bar().isGoToBarEnabled());
    EXPECT_FALSE(w.editor->SprSel->isVisible());

    // Cancel puts the entry and the active cell back.
    w.grid().setActiveCell(5, 5);
    w.bar().hovF_Click(2);
    w.grid().setSelection({2, 2, 2, 3});
    w.bar().hovF_Click(0);
    EXPECT_FALSE(w.spread().SelMode());
    EXPECT_EQ(std::pair(w.grid().activeCol(), w.grid().activeRow()), std::pair(5, 5));
    EXPECT_TRUE(w.sheet().formula(5, 5).isEmpty());
    // The way back to the cell builds no call of its own into the entry.
    EXPECT_TRUE(w.bar().txtFunc->text().isEmpty()) << w.bar().txtFunc->text().toStdString();
}

TEST(FunctionBar, AJumpToASearchHitWithTheLayoutResetAppliesTheDefaults)
{
    test::StandInCalcWindow w;
    w.show();
    w.sheet().setMaxColumns(3);
    w.sheet().setMaxRows(10);
    w.sheet().setText(3, 10, u"Ende"_s);
    w.sheet().setRowHeight(4, 40);
    w.editor->GridSuchergebnis(5, 7, true);
    EXPECT_EQ(w.sheet().maxColumns(), 100);
    EXPECT_EQ(w.sheet().maxRows(), 150);
    EXPECT_EQ(w.sheet().rowHeight(4), 12.54);
    EXPECT_EQ(std::pair(w.grid().activeCol(), w.grid().activeRow()), std::pair(1, 1));
    w.editor->GridSuchergebnis(3, 10, false);
    EXPECT_EQ(std::pair(w.grid().activeCol(), w.grid().activeRow()), std::pair(3, 10));
}
