// The main window's quick search bar over a memo window's editors: what typing, the find tools
// and the match list tool do, the signals of a miss, the list of found texts, the placeholder
// and the focus that Ctrl+T brings.
#include "FakeMemoEditors.h"
#include "MainWindowFixture.h"

#include <mainwindow/QuickSearch.h>
#include <memosession/TextMemoFind.h>
#include <platform/commandbars/CommandBar.h>
#include <platform/textcontrol/TextControl.h>

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace qx;
using namespace qx::test;

namespace {

using CommandTool = platform::CommandTool;

class QuickSearchBar : public MainWindowWithFakeMemo
{
protected:
    void SetUp() override
    {
        MainWindowWithFakeMemo::SetUp();
        frmMDI &w = *window;
        memo.find = &textFind;
        w.quickSearch().setBeep([this] { ++beeps; });
        box = w.quickSearch().box();
        ASSERT_NE(box, nullptr);
    }

    CommandTool *tool(const QString &key) const { return window->DockSuch->tool(key); }
    QString boxText() const { return tool(u"cboSuche"_s)->Text(); }
    QStringList foundTexts() const { return tool(u"cboSuche"_s)->ComboItems(); }
    QStringList findPictures() const
    {
        return {tool(u"TextSucheNext"_s)->PictureName(), tool(u"TextSuchePrev"_s)->PictureName()};
    }
    bool matchListEnabled() const { return tool(u"Hitlist"_s)->Enabled(); }
    bool placeholderShown() const
    {
        return window->quickSearch().placeholder()->isVisibleTo(box->lineEdit());
    }

    // Key by key into the box, as typed (non-ASCII too).
    void type(const QString &text)
    {
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
    void key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(box, k, modifiers);
    }
    void click(const QString &key)
    {
        QAction *action = window->DockSuch->actionOf(window->DockSuch->bar(u"MenBar"_s)->entry(key));
        ASSERT_NE(action, nullptr);
        action->trigger();
    }
    // Shown with a document to take the focus away from the box.
    void showActive()
    {
        window->ShowDatabaseCommands(true);
        other = new QLineEdit;
        window->Documents->addDocument(u"f1"_s, other, u"Notes"_s);
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        other->setFocus();
    }

    platform::TextControl editor;
    TextMemoFind textFind{editor};
    QComboBox *box = nullptr;
    QLineEdit *other = nullptr;
    int beeps = 0;
};

TEST_F(QuickSearchBar, FoundTextsStandOnceInTheCaseOfTheirLastSearch)
{
    editor.setText(u"Müller und MÜLLER"_s);
    type(u"müller"_s);
    EXPECT_EQ(foundTexts(),
              (QStringList{u"m"_s, u"mü"_s, u"mül"_s, u"müll"_s, u"mülle"_s, u"müller"_s}));

    box->lineEdit()->selectAll();
    type(u"MÜLLER"_s);
    EXPECT_EQ(foundTexts(),
              (QStringList{u"M"_s, u"MÜ"_s, u"MÜL"_s, u"MÜLL"_s, u"MÜLLE"_s, u"MÜLLER"_s}));
    EXPECT_EQ(editor.selStart(), 0);
    EXPECT_EQ(editor.selLength(), 6);
    EXPECT_EQ(beeps, 0);
}

TEST_F(QuickSearchBar, TypingInsideTheTextKeepsTheCaretWhereItTyped)
{
    editor.setText(u"Grüße an Müller"_s);
    type(u"Mller"_s);
    EXPECT_EQ(beeps, 5 - 1); // only "M" is found
    box->lineEdit()->setCursorPosition(1);
    type(u"ü"_s);
    EXPECT_EQ(boxText(), u"Müller"_s);
    EXPECT_EQ(foundTexts().last(), u"Müller"_s); // the list changed under the typing
    EXPECT_EQ(box->lineEdit()->cursorPosition(), 2);
    EXPECT_EQ(editor.selStart(), 9);
}

TEST_F(QuickSearchBar, AMissSignalsOnTheBarAndTakesTheSelectionAway)
{
    editor.setText(u"abc"_s);
    EXPECT_FALSE(matchListEnabled()); // nothing to hand over yet
    type(u"a"_s);
    EXPECT_EQ(findPictures(), (QStringList{u"SNxt"_s, u"SPrv"_s}));
    EXPECT_TRUE(matchListEnabled());
    EXPECT_EQ(editor.selLength(), 1);

    type(u"x"_s);
    EXPECT_EQ(findPictures(), (QStringList{u"SNo"_s, u"SNo"_s}));
    EXPECT_FALSE(matchListEnabled()); // though the box holds a text
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(editor.selLength(), 0);

    // The empty box: normal pictures, nothing selected, no sound.
    key(Qt::Key_Backspace);
    key(Qt::Key_Backspace);
    EXPECT_TRUE(boxText().isEmpty());
    EXPECT_EQ(findPictures(), (QStringList{u"SNxt"_s, u"SPrv"_s}));
    EXPECT_FALSE(matchListEnabled());
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(editor.selLength(), 0);
}

TEST_F(QuickSearchBar, TheMatchListToolHandsTheBoxTextToTheMemoWindow)
{
    editor.setText(u"O'Neil"_s);
    type(u"o'n"_s);
    ASSERT_TRUE(matchListEnabled());
    click(u"Hitlist"_s);
    EXPECT_EQ(memo.calls, QStringList{u"SucheAnHitlist o'n"_s});
}

TEST_F(QuickSearchBar, FindNextAndPreviousSearchForTheTextSelectionUpToItsLineBreak)
{
    editor.setText(u"Preis\nPreisliste, Preis"_s);
    type(u"liste"_s);
    editor.setSelStart(0);
    editor.setSelLength(9); // "Preis", the paragraph end, "Pre"

    click(u"TextSucheNext"_s);
    EXPECT_EQ(boxText(), u"Preis"_s);
    EXPECT_EQ(editor.selStart(), 18);
    click(u"TextSucheNext"_s); // after the last: the first again
    EXPECT_EQ(editor.selStart(), 0);
    click(u"TextSucheNext"_s);
    EXPECT_EQ(editor.selStart(), 6);
    click(u"TextSuchePrev"_s);
    EXPECT_EQ(editor.selStart(), 0);
    click(u"TextSuchePrev"_s); // before the first: the first again
    EXPECT_EQ(editor.selStart(), 0);
    EXPECT_EQ(editor.selLength(), 5);
    EXPECT_EQ(beeps, 0);
}

TEST_F(QuickSearchBar, ACalculationMemoGoesOnFromTheActiveCellWhileTypingStartsAtTheTop)
{
    FakeGrid grid({{u"Apfel"_s, u"Kiwi"_s}, {u"Birne"_s, u"Apfelmus"_s}, {u"apfel"_s}});
    memo.type = 15;
    memo.find = &grid;
    grid.active = {2, 2};
    type(u"APF"_s);
    EXPECT_EQ(grid.active, (GridCellFind::Cell{1, 1}));

    // A command on the box (an entry chosen from its list) goes on from the active cell.
    grid.active = {1, 2};
    window->DockSuch->Execute(tool(u"cboSuche"_s));
    EXPECT_EQ(grid.active, (GridCellFind::Cell{2, 2}));
    // The find tools keep the box's text, whatever the active cell holds.
    click(u"TextSuchePrev"_s);
    EXPECT_EQ(grid.active, (GridCellFind::Cell{1, 1}));
    EXPECT_EQ(boxText(), u"APF"_s);

    // A miss leaves the active cell.
    type(u"x"_s);
    EXPECT_EQ(grid.active, (GridCellFind::Cell{1, 1}));
    EXPECT_EQ(findPictures(), (QStringList{u"SNo"_s, u"SNo"_s}));
}

TEST_F(QuickSearchBar, ACodeMemosFindPreviousAtTheFirstOccurrenceStaysWithoutAMiss)
{
    FakeCodeEditor code({u"Dim Größe"_s, u"Größe = 1"_s});
    memo.type = 21;
    memo.find = &code;
    type(u"größe"_s);
    EXPECT_EQ(code.from, (CodeLineFind::Place{1, 4}));
    click(u"TextSucheNext"_s);
    EXPECT_EQ(code.from, (CodeLineFind::Place{2, 0}));
    EXPECT_EQ(boxText(), u"größe"_s); // the selection's case is not taken over
    click(u"TextSuchePrev"_s);
    click(u"TextSuchePrev"_s);
    EXPECT_EQ(code.from, (CodeLineFind::Place{1, 4}));
    EXPECT_EQ(findPictures(), (QStringList{u"SNxt"_s, u"SPrv"_s}));
    EXPECT_EQ(beeps, 0);
}

TEST_F(QuickSearchBar, ThePlaceholderShowsOverTheEmptyUnfocusedEnabledBoxOnly)
{
    showActive();
    EXPECT_TRUE(placeholderShown());
    box->setFocus();
    EXPECT_FALSE(placeholderShown());
    type(u"z"_s);
    other->setFocus();
    EXPECT_FALSE(placeholderShown()); // the box holds a text
    tool(u"cboSuche"_s)->setText(QString());
    EXPECT_TRUE(placeholderShown());
    // The command state disables the box for elements without a find.
    tool(u"cboSuche"_s)->setEnabled(false);
    EXPECT_FALSE(placeholderShown());
}

TEST_F(QuickSearchBar, LeavingTheEmptyBoxDisablesTheMatchList)
{
    showActive();
    editor.setText(u"abc"_s);
    box->setFocus();
    type(u"b"_s);
    ASSERT_TRUE(matchListEnabled());
    key(Qt::Key_Backspace);
    EXPECT_FALSE(matchListEnabled());
    tool(u"Hitlist"_s)->setEnabled(true);
    other->setFocus();
    EXPECT_FALSE(matchListEnabled());
}

TEST_F(QuickSearchBar, TheFocusByCtrlTTakesTheSelectionAndRunsNoFind)
{
    showActive();
    editor.setText(u"eins zwei eins"_s);
    editor.setSelStart(10);
    editor.setSelLength(4);
    window->quickSearch().FocusBox();
    // The keys of the shortcut come up in the box; they were pressed elsewhere.
    QTest::keyRelease(box, Qt::Key_T, Qt::ControlModifier);
    QTest::keyRelease(box, Qt::Key_Control);

    EXPECT_TRUE(box->hasFocus());
    EXPECT_EQ(boxText(), u"eins"_s);
    EXPECT_EQ(box->lineEdit()->selectedText(), u"eins"_s);
    EXPECT_TRUE(matchListEnabled());
    EXPECT_EQ(editor.selStart(), 10); // not the first "eins"
    EXPECT_TRUE(foundTexts().isEmpty());
}

} // namespace
