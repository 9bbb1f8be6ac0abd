// The quick search bar of the running program over a text memo: typing into the bar, its find
// tools, the memo window's Ctrl+T, the hand-over to the match list, and what it stores (nothing).
#include "FakeSidePanel.h"

#include <mainwindow/QuickSearch.h>
#include <mainwindow/frmMDI.h>
#include <memowindow/MemoWindowHooks.h>
#include <memowindow/MemoWindowPanes.h>
#include <memowindow/frmMemo.h>
#include <editors/calc/CalcMemoEditor.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/grid/SpreadGrid.h>
#include <platform/docking/Pane.h>
#include <platform/docking/PaneHost.h>
#include <platform/syntaxedit/SyntaxEdit.h>
#include <platform/textcontrol/TextControl.h>
#include <platform/treeview/TreeView.h>

#include <support/QtGtest.h>
#include <support/RunningProgram.h>

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace qx;
using qx::MemoWindowPanes::SearchTab;

namespace {

const QString MemoText = u"Äpfel und Birnen.\nDer Apfelbaum trägt Äpfel; ÄPFEL sind rund. Birnen."_s;

class QuickSearchInTheProgram : public testing::Test
{
protected:
    void SetUp() override
    {
        program = std::make_unique<test::RunningProgram>();
        // In place of the program's own panels, which ask for the hook on first use.
        MemoWindowHooks::CreateSidePanel = [this](frmMemo &, int tab) -> QWidget * {
            auto *panel = new test::FakeSidePanel(u"Panel %1"_s.arg(tab));
            panels[tab] = panel;
            return panel;
        };
        memoId = program->newTextMemo();
        program->typeText(MemoText);
        ASSERT_EQ(program->editor().text(), MemoText);
        // Saved: finding in it leaves nothing to save.
        program->click(program->memoBars(), u"Save"_s);
        ASSERT_EQ(program->storedText(memoId), MemoText);
        box = program->mainWindow().quickSearch().box();
        ASSERT_TRUE(box && box->isVisible() && box->isEnabled());
    }
    void TearDown() override
    {
        program.reset();
        MemoWindowHooks::CreateSidePanel = {};
    }

    platform::CommandBars &bar() const { return *program->mainWindow().DockSuch; }
    // The selection in the text memo as start and text.
    std::pair<int, QString> selection() const
    {
        return {program->editor().selStart(), program->editor().selText()};
    }
    void clickIntoBox() { QTest::mouseClick(box->lineEdit(), Qt::LeftButton); }
    void typeIntoBox(const QString &text)
    {
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(c), {});
    }

    std::unique_ptr<test::RunningProgram> program;
    QHash<int, test::FakeSidePanel *> panels;
    QString memoId;
    QComboBox *box = nullptr;
};

TEST_F(QuickSearchInTheProgram, TypingSelectsTheFirstOccurrenceOfWhatIsTypedAfterEachKey)
{
    clickIntoBox();
    ASSERT_TRUE(box->hasFocus());
    const struct
    {
        QString key;
        int start;
        QString selected;
    } steps[] = {{u"a"_s, 22, u"A"_s}, // "Äpfel" begins with another letter
                 {u"p"_s, 22, u"Ap"_s},
                 {u"f"_s, 22, u"Apf"_s},
                 {u"e"_s, 22, u"Apfe"_s},
                 {u"l"_s, 22, u"Apfel"_s},
                 {u"b"_s, 22, u"Apfelb"_s}};
    QString typed;
    for (const auto &step : steps) {
        typed += step.key;
        SCOPED_TRACE(typed.toStdString());
        QTest::keyClicks(box, step.key);
        EXPECT_EQ(selection(), std::pair(step.start, step.selected));
    }
    // Umlauts are typed too, and compared without regard to case.
    box->lineEdit()->selectAll();
    typeIntoBox(u"ä"_s);
    EXPECT_EQ(selection(), std::pair(0, u"Ä"_s));
    EXPECT_TRUE(box->hasFocus()); // the typing stays in the box
    EXPECT_TRUE(program->answers().shown().isEmpty());
}

TEST_F(QuickSearchInTheProgram, FindNextGoesRoundAndAMissSignalsOnTheBar)
{
    clickIntoBox();
    typeIntoBox(u"Äpfel"_s);
    EXPECT_EQ(selection(), std::pair(0, u"Äpfel"_s));

    program->click(bar(), u"TextSucheNext"_s);
    EXPECT_EQ(selection(), std::pair(38, u"Äpfel"_s));
    program->click(bar(), u"TextSucheNext"_s);
    EXPECT_EQ(selection(), std::pair(45, u"ÄPFEL"_s));
    program->click(bar(), u"TextSucheNext"_s); // after the last: the first again
    EXPECT_EQ(selection(), std::pair(0, u"Äpfel"_s));
    program->click(bar(), u"TextSuchePrev"_s); // before the first: the first again
    EXPECT_EQ(selection(), std::pair(0, u"Äpfel"_s));
    EXPECT_EQ(box->currentText(), u"Äpfel"_s);
    // Each found text once in the box's list, in the case of its last search.
    EXPECT_EQ(bar().tool(u"cboSuche"_s)->ComboItems(),
              (QStringList{u"Ä"_s, u"Äp"_s, u"Äpf"_s, u"Äpfe"_s, u"Äpfel"_s}));

    clickIntoBox();
    typeIntoBox(u"x"_s);
    EXPECT_EQ(program->editor().selLength(), 0);
    EXPECT_EQ(bar().tool(u"TextSucheNext"_s)->PictureName(), u"SNo"_s);
    EXPECT_EQ(bar().tool(u"TextSuchePrev"_s)->PictureName(), u"SNo"_s);
    EXPECT_FALSE(bar().tool(u"Hitlist"_s)->Enabled());
    EXPECT_TRUE(program->answers().shown().isEmpty());
}

TEST_F(QuickSearchInTheProgram, CtrlTInTheMemoTakesItsSelectionIntoTheBarWithoutAFind)
{
    platform::TextControl &editor = program->editor();
    editor.setSelStart(38);
    editor.setSelLength(5);
    editor.setFocus();
    program->pressKey(QKeySequence(Qt::CTRL | Qt::Key_T));

    EXPECT_TRUE(box->hasFocus());
    EXPECT_EQ(box->currentText(), u"Äpfel"_s);
    EXPECT_EQ(box->lineEdit()->selectedText(), u"Äpfel"_s);
    EXPECT_EQ(selection(), std::pair(38, u"Äpfel"_s)); // not the first "Äpfel"
    EXPECT_EQ(editor.text(), MemoText);                // the keys went into no text

    program->click(bar(), u"TextSucheNext"_s);
    EXPECT_EQ(selection(), std::pair(45, u"ÄPFEL"_s));
}

TEST_F(QuickSearchInTheProgram, ASelectionAcrossALineBreakIsCutAndAnEmptyBoxClearsIt)
{
    platform::TextControl &editor = program->editor();
    editor.setSelStart(10);
    editor.setSelLength(12); // "Birnen.", the paragraph end, "Der "
    program->click(bar(), u"TextSucheNext"_s);
    EXPECT_EQ(box->currentText(), u"Birnen."_s);
    EXPECT_EQ(selection(), std::pair(int(MemoText.lastIndexOf(u"Birnen."_s)), u"Birnen."_s));

    clickIntoBox();
    box->lineEdit()->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    EXPECT_EQ(editor.selLength(), 0);
    EXPECT_EQ(bar().tool(u"TextSucheNext"_s)->PictureName(), u"SNxt"_s);
    EXPECT_FALSE(bar().tool(u"Hitlist"_s)->Enabled());
}

TEST_F(QuickSearchInTheProgram, TheMatchListToolHandsTheTextToTheSearchPanel)
{
    clickIntoBox();
    typeIntoBox(u"birnen"_s);
    program->click(bar(), u"Hitlist"_s);

    // The navigation shows the search panel, which lists the places of the text.
    const platform::Pane *side = program->memoWindow().Panes->FindPane(MemoWindowPanes::SidePaneId);
    ASSERT_TRUE(panels.contains(SearchTab));
    EXPECT_TRUE(side && side->isVisible());
    EXPECT_EQ(side->Title(), u"Panel 1"_s);
    EXPECT_EQ(panels[SearchTab]->words->text(), u"birnen"_s);
    EXPECT_EQ(panels[SearchTab]->keys, QList<int>{13});
    EXPECT_TRUE(program->answers().shown().isEmpty());
}

TEST(QuickSearchInACodeMemo, FindsInItsLinesAndFindPreviousGoesOnAtTheEndOfTheLineAbove)
{
    test::RunningProgram program;
    const QString id = program.newCodeMemo(u"Zähler"_s);
    program.typeCode(u"zähler = 0\nwhile zähler < 3: zähler += 1\nprint(ZÄHLER)"_s);
    program.click(program.memoBars(), u"Save"_s);
    platform::SyntaxEdit &code = program.codeEditor();
    const auto selected = [&code] {
        int lineFrom = 0, indexFrom = 0, lineTo = 0, indexTo = 0;
        code.getSelection(&lineFrom, &indexFrom, &lineTo, &indexTo);
        return QList<int>{lineFrom, indexFrom, lineTo, indexTo};
    };
    platform::CommandBars &bar = *program.mainWindow().DockSuch;
    QComboBox *box = program.mainWindow().quickSearch().box();
    ASSERT_TRUE(box && box->isEnabled());

    QTest::mouseClick(box->lineEdit(), Qt::LeftButton);
    for (const QChar c : u"ZÄH"_s)
        QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(c), {});
    EXPECT_EQ(selected(), (QList<int>{0, 0, 0, 3}));
    program.click(bar, u"TextSucheNext"_s);
    EXPECT_EQ(selected(), (QList<int>{1, 6, 1, 9}));

    // From the start of the last line backward: the last one of the line above.
    code.setCursorPosition(2, 0);
    program.click(bar, u"TextSuchePrev"_s);
    EXPECT_EQ(selected(), (QList<int>{1, 18, 1, 21}));
    program.click(bar, u"TextSuchePrev"_s);
    program.click(bar, u"TextSuchePrev"_s);
    program.click(bar, u"TextSuchePrev"_s); // at the first one it stays, without a miss
    EXPECT_EQ(selected(), (QList<int>{0, 0, 0, 3}));
    EXPECT_EQ(bar.tool(u"TextSuchePrev"_s)->PictureName(), u"SPrv"_s);

    // Ctrl+T takes the selection into the box; the editor's own use of the key stays away.
    code.setSelection(2, 6, 2, 12);
    code.setFocus();
    program.pressKey(QKeySequence(Qt::CTRL | Qt::Key_T));
    EXPECT_TRUE(box->hasFocus());
    EXPECT_EQ(box->currentText(), u"ZÄHLER"_s);
    EXPECT_EQ(code.text(), u"zähler = 0\r\nwhile zähler < 3: zähler += 1\r\nprint(ZÄHLER)"_s);

    // Nothing of it is stored: the memo is as saved.
    EXPECT_FALSE(program.memoBars().tool(u"Save"_s)->Enabled());
    EXPECT_TRUE(program.answers().shown().isEmpty());
}

TEST(QuickSearchInACalculationMemo, FindsTheCellsThatHoldTheTextRowByRow)
{
    test::RunningProgram program;
    program.newCalcMemo(u"Obst"_s);
    program.typeIntoCell(3, 1, u"Äpfel"_s);
    program.typeIntoCell(1, 2, u"Birnen"_s);
    program.typeIntoCell(2, 3, u"Grüne ÄPFEL"_s);
    program.click(program.memoBars(), u"Save"_s);
    platform::grid::SpreadGrid &grid = program.grid();
    const auto active = [&grid] { return std::pair{grid.activeCol(), grid.activeRow()}; };
    platform::CommandBars &bar = *program.mainWindow().DockSuch;
    QComboBox *box = program.mainWindow().quickSearch().box();
    ASSERT_TRUE(box && box->isEnabled());

    QTest::mouseClick(box->lineEdit(), Qt::LeftButton);
    for (const QChar c : u"äpf"_s)
        QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(c), {});
    EXPECT_EQ(active(), (std::pair{3, 1}));
    program.click(bar, u"TextSucheNext"_s);
    EXPECT_EQ(active(), (std::pair{2, 3}));
    program.click(bar, u"TextSuchePrev"_s);
    EXPECT_EQ(active(), (std::pair{3, 1}));
    EXPECT_FALSE(program.memoBars().tool(u"Save"_s)->Enabled());
    EXPECT_TRUE(program.answers().shown().isEmpty());
}

} // namespace
