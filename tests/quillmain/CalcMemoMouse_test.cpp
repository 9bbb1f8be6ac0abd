// The mouse on the cells of a calculation memo in the real program: a click on a web link cell
// hands the address to the desktop, a click on a memo link saves the changed memo and opens the
// linked element, a text memo's memo link is followed the same way, the comment of a cell shows
// as a tip with the cell in the status pane, and the right button opens the link menu over a
// link and the cells' menu elsewhere.
#include <core/cTooltips.h>
#include <editors/calc/LinkCell.h>
#include <mainwindow/frmMDI.h>
#include <memosession/MemoContent.h>
#include <memowindow/frmMemo.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/grid/SpreadGrid.h>
#include <platform/textcontrol/TextControl.h>

#include <support/GridMouse.h>
#include <support/ManualTipTimers.h>
#include <support/OpenedAddresses.h>
#include <support/QtGtest.h>
#include <support/RunningProgram.h>

#include <QMenu>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace qx;
namespace G = qx::platform::grid;

namespace {

enum { AnswerYes = 6, AnswerNo = 7 };

class CalcMemoMouse : public testing::Test
{
protected:
    void TearDown() override
    {
        if (program->hasMemoWindow() && program->saveEnabled())
            program->answers().answer(AnswerNo);
    }

    G::SpreadGrid &grid() const { return program->grid(); }
    void moveOver(int col, int row) const { test::moveMouseOnto(grid(), col, row); }
    void rightClick(int col, int row) const { test::clickOnCell(grid(), col, row, Qt::RightButton); }
    // The link of a memo of this database, as the program writes it.
    QString memoLinkTo(const QString &id, const QString &position = {}) const
    {
        const frmMemo &memo = program->memoWindow();
        return u"L|M"_s + memo.DBPfad + u"|"_s + memo.aktDBID + u"|"_s + id + u"|"_s + position
               + u"|"_s;
    }

    static test::RunningProgram::Start askingStart()
    {
        test::RunningProgram::Start start;
        start.autoSave = false; // leaving a changed memo asks
        return start;
    }

    test::OpenedAddresses desktop;
    QStringList &opened = desktop.opened;
    std::unique_ptr<test::RunningProgram> program = std::make_unique<test::RunningProgram>(
            askingStart());
};

} // namespace

TEST_F(CalcMemoMouse, AClickOnAWebLinkCellHandsTheAddressToTheDesktop)
{
    program->newCalcMemo(u"Lieferanten"_s);
    grid().sheet().setFormula(2, 2, LinkCell::Formula(u"www.example.org/preise"_s, u"Preise"_s));
    program->clickCell(2, 2);
    EXPECT_EQ(opened, QStringList{u"http://www.example.org/preise"_s});
    EXPECT_TRUE(program->answers().shown().isEmpty());
}

TEST_F(CalcMemoMouse, AClickOnAMemoLinkSavesTheChangedMemoAndOpensTheLinkedElement)
{
    const QString target = program->newCalcMemo(u"Ziel"_s);
    program->typeIntoCell(1, 1, u"Ziel-Wert"_s);
    program->pressKey(QKeySequence::Save);
    const QString source = program->newCalcMemo(u"Übersicht"_s);
    program->typeIntoCell(1, 1, u"Müller's 42"_s);
    grid().sheet().setFormula(2, 3, LinkCell::Formula(memoLinkTo(target, u"1_4_2_5_3"_s),
                                                      u"zum Ziel"_s));
    ASSERT_TRUE(program->saveEnabled());

    // Leaving asks first; Yes saves, then the link opens its element on its cell block.
    program->answers().answer(AnswerYes);
    program->clickCell(2, 3);
    ASSERT_EQ(program->answers().shown().size(), 1);
    EXPECT_EQ(program->memoWindow().aktNode.DataKey, target);
    EXPECT_EQ(program->memoWindow().aktNode.Picture, MemoContent::CalcMemo);
    EXPECT_EQ(grid().sheet().text(1, 1), u"Ziel-Wert"_s);
    EXPECT_EQ(grid().selection(), (G::CellRange{2, 4, 3, 5}));
    EXPECT_TRUE(program->storedText(source).contains(u"Müller's 42"_s));
    EXPECT_FALSE(program->saveEnabled());
}

TEST_F(CalcMemoMouse, CancellingTheSaveQuestionStaysOnTheChangedMemo)
{
    const QString target = program->newTextMemo();
    const QString source = program->newCalcMemo();
    program->typeIntoCell(1, 1, u"ungespeichert"_s);
    grid().sheet().setFormula(1, 2, LinkCell::Formula(memoLinkTo(target), u"Ziel"_s));
    program->answers().answer(2); // Cancel
    program->clickCell(1, 2);
    EXPECT_EQ(program->memoWindow().aktNode.DataKey, source);
    EXPECT_EQ(grid().sheet().text(1, 1), u"ungespeichert"_s);
    EXPECT_TRUE(program->saveEnabled());
}

TEST_F(CalcMemoMouse, AMemoLinkInATextMemoIsFollowedToo)
{
    const QString target = program->newCalcMemo(u"Tabelle"_s);
    program->newTextMemo();
    program->memoWindow().LinkInsert(u"LinkQXkit"_s, memoLinkTo(target), u"Tabelle"_s, true);
    program->answers().answer(AnswerNo);
    program->clickText(2);
    EXPECT_EQ(program->memoWindow().aktNode.DataKey, target);
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(CalcMemoMouse, ACommentShowsAsATipWithTheCellInTheStatusPane)
{
    test::ManualTipTimers timers;
    cTooltips *tips = program->mainWindow().tooltips();
    ASSERT_TRUE(tips);
    tips->setTimers(timers.factory());
    program->newCalcMemo();
    grid().sheet().setNote(3, 4, u"Anna Müller:\r\nBitte bis Freitag prüfen"_s);
    moveOver(3, 4);
    EXPECT_EQ(program->statusPane(u"StatMsg"_s), u"Cell\u00A0C4: Comment by Anna Müller"_s);
    ASSERT_TRUE(timers.passShowDelay());
    EXPECT_TRUE(tips->isShown());
    EXPECT_EQ(tips->shownTitle(), u"From Anna Müller"_s);
    EXPECT_EQ(tips->shownText(), u"Bitte bis Freitag prüfen"_s);
    moveOver(5, 5);
    EXPECT_EQ(program->statusPane(u"StatMsg"_s), u"Press <F1> for help."_s);
    EXPECT_FALSE(tips->isShown());
}

TEST_F(CalcMemoMouse, TheRightButtonOpensTheLinkMenuOverALinkAndTheCellsMenuElsewhere)
{
    program->newCalcMemo();
    program->typeIntoCell(2, 2, u"Miete"_s);
    grid().sheet().setFormula(4, 4, LinkCell::Formula(u"https://example.org"_s, u"Beispiel"_s));
    QMenu *cells = program->mainBars().popupMenu(u"ktxGridPopup"_s);
    QMenu *links = program->mainBars().popupMenu(u"Links"_s);
    ASSERT_TRUE(cells && links);

    rightClick(2, 2);
    EXPECT_TRUE(cells->isVisible());
    EXPECT_FALSE(links->isVisible());
    EXPECT_TRUE(program->mainBars().tool(u"GoogleSuche"_s)->Enabled());
    cells->hide();

    rightClick(4, 4);
    EXPECT_EQ(std::pair(grid().activeCol(), grid().activeRow()), std::pair(4, 4));
    EXPECT_TRUE(links->isVisible());
    EXPECT_FALSE(cells->isVisible());
    EXPECT_TRUE(program->mainBars().tool(u"LinkURL"_s)->Visible());
    EXPECT_FALSE(program->mainBars().tool(u"LinkEMail"_s)->Visible());
    links->hide();
}
