// Calculation memos in the running program, worked as a user works them: a new calculation memo
// from the menu, typing into cells, Undo and Redo from the menus and the toolbar, saving and
// opening again with the memo's named cells.
#include <editors/calc/CalcMemoEditor.h>
#include <editors/calc/FunctionBar.h>
#include <mainwindow/frmMDI.h>
#include <memosession/MemoContent.h>
#include <memowindow/frmMemo.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/grid/SpreadGrid.h>
#include <platform/grid/Workbook.h>

#include <support/QtGtest.h>
#include <support/RunningProgram.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QToolBar>

using namespace Qt::Literals::StringLiterals;
using namespace qx;
namespace G = qx::platform::grid;

namespace {

enum { AnswerOk = 1, AnswerNo = 7 };

class DockedCalcMemo : public testing::Test
{
protected:
    void TearDown() override
    {
        // The program's end asks about a changed memo even with automatic saving.
        if (program->hasMemoWindow() && saveEnabled())
            program->answers().answer(AnswerNo);
    }

    frmMemo &memo() const { return program->memoWindow(); }
    G::Sheet &sheet() const { return program->grid().sheet(); }
    FunctionBar &bar() const { return *memo().calc().panFunc; }
    bool saveEnabled() const { return program->memoBars().tool(u"Save"_s)->Enabled(); }
    // Text typed into the go-to box and Enter.
    void typeIntoGoToBox(const QString &text)
    {
        auto *edit = static_cast<QLineEdit *>(bar().goToEdit());
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
        QCoreApplication::processEvents();
    }
    // Another element and back: the memo is read from the database again.
    void openAgain(const QString &id)
    {
        program->clickNode(u"{00000001-0000-0000-0000-000000000000}"_s);
        program->clickNode(id);
    }

    std::unique_ptr<test::RunningProgram> program = std::make_unique<test::RunningProgram>();
};

} // namespace

TEST_F(DockedCalcMemo, ANewCalculationMemoOpensInTheGridWithItsBars)
{
    const QString id = program->newCalcMemo(u"Haushaltsbuch Müller's"_s);
    EXPECT_EQ(memo().aktNode.Picture, MemoContent::CalcMemo);
    EXPECT_TRUE(program->grid().isVisible());
    EXPECT_TRUE(bar().isVisible());
    EXPECT_TRUE(memo().findChild<QToolBar *>(u"FormatXL"_s)->isVisible());
    EXPECT_FALSE(memo().findChild<QToolBar *>(u"Format"_s)->isVisible());
    EXPECT_EQ(sheet().maxColumns(), 100);
    EXPECT_EQ(sheet().maxRows(), 100);
    EXPECT_EQ(program->grid().Tag, MemoContent::NewCalcMarker);
    EXPECT_EQ(program->statusPane(u"StatMemo"_s), u"<New Calculation Memo>"_s);
    EXPECT_FALSE(saveEnabled());
    // Nothing typed, nothing to keep: leaving it writes no rows.
    program->clickNode(u"{00000001-0000-0000-0000-000000000000}"_s);
    EXPECT_TRUE(program->storedText(id).isEmpty());
    EXPECT_TRUE(program->answers().shown().isEmpty());
}

TEST_F(DockedCalcMemo, UndoAndRedoFromTheMenuAndTheToolbarStepThroughTheTypedCells)
{
    program->newCalcMemo();
    program->typeIntoCell(1, 1, u"12"_s);
    program->typeIntoCell(1, 2, u"30"_s);
    ASSERT_EQ(sheet().text(1, 2), u"30"_s);
    EXPECT_TRUE(saveEnabled());
    EXPECT_TRUE(program->mainBars().tool(u"Undo"_s)->Enabled());

    program->clickMenuItem(program->mainBars(), u"mnuBearbeiten"_s, u"Undo"_s);
    EXPECT_TRUE(sheet().text(1, 2).isEmpty());
    EXPECT_EQ(sheet().text(1, 1), u"12"_s);
    program->click(program->mainBars(), u"Rueckg"_s);
    EXPECT_TRUE(sheet().text(1, 1).isEmpty());
    EXPECT_FALSE(saveEnabled());
    EXPECT_FALSE(program->mainBars().tool(u"Undo"_s)->Enabled());

    program->clickMenuItem(program->mainBars(), u"mnuBearbeiten"_s, u"Redo"_s);
    EXPECT_EQ(sheet().text(1, 1), u"12"_s);
    program->clickMenuItem(program->mainBars(), u"Wdhlng"_s, u"WdhlngAlle"_s);
    EXPECT_EQ(sheet().text(1, 2), u"30"_s);
    EXPECT_TRUE(saveEnabled());
    program->pressKey(QKeySequence(Qt::CTRL | Qt::Key_Z));
    EXPECT_TRUE(sheet().text(1, 2).isEmpty());
    // No command on the way said it is not built yet.
    EXPECT_TRUE(program->answers().shown().isEmpty());
}

TEST_F(DockedCalcMemo, TheSavedGridWithItsNamedCellsComesBackAndTheSearchCopyHoldsTheCells)
{
    const QString id = program->newCalcMemo();
    program->typeIntoCell(1, 1, u"Öl"_s);
    program->typeIntoCell(2, 2, u"O'Neil"_s);
    program->clickCell(2, 2);
    typeIntoGoToBox(u"Kunde"_s);
    EXPECT_EQ(bar().listText(), u"B2|Kunde|~"_s);
    program->click(program->memoBars(), u"Save"_s);
    EXPECT_FALSE(saveEnabled());
    EXPECT_EQ(program->storedText(id), u"|Öl|O'Neil|"_s);
    EXPECT_TRUE(program->statusPane(u"StatMemo"_s).startsWith(u"Filed on "_s));
    EXPECT_TRUE(program->grid().Tag.isEmpty());

    openAgain(id);
    EXPECT_EQ(sheet().text(1, 1), u"Öl"_s);
    EXPECT_EQ(sheet().text(2, 2), u"O'Neil"_s);
    EXPECT_EQ(bar().names().names(), QStringList{u"Kunde"_s});
    EXPECT_EQ(bar().listText(), u"B2|Kunde|"_s);
    EXPECT_FALSE(saveEnabled());
    EXPECT_FALSE(program->mainBars().tool(u"Undo"_s)->Enabled());
    program->clickCell(2, 2);
    EXPECT_EQ(bar().goToText(), u"Kunde"_s);
    // A second save updates the rows the first one inserted.
    program->typeIntoCell(3, 3, u"7"_s);
    program->click(program->memoBars(), u"Save"_s);
    EXPECT_EQ(program->storedText(id), u"|Öl|O'Neil|7|"_s);
    EXPECT_TRUE(program->answers().shown().isEmpty());
}
