// The view switches of a text memo as a user reaches them from the View menu and the toolbar:
// page view, word wrap, control characters, rulers, the attachment pane, header and footer
// editing; what the editor shows and what the user's row and the settings keep.
#include <core/GlobalSettings.h>
#include <features/options/frmColorPalette.h>
#include <mainwindow/EditorViewCommands.h>
#include <mainwindow/frmMDI.h>
#include <memowindow/MemoWindowHooks.h>
#include <memowindow/MemoWindowPanes.h>
#include <memowindow/frmMemo.h>
#include <platform/ado/Command.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/commandbars/CommandTool.h>
#include <platform/docking/Pane.h>
#include <platform/docking/PaneHost.h>
#include <platform/reportlist/ReportList.h>
#include <platform/textcontrol/TextControl.h>
#include <platform/textcontrol/TextRuler.h>

#include <support/MemoDatabaseFixture.h>
#include <support/QtGtest.h>
#include <support/RunningProgram.h>

#include <QApplication>
#include <QLayout>
#include <QLabel>
#include <QScopeGuard>
#include <QTest>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>

using namespace Qt::Literals::StringLiterals;
using namespace qx;
using platform::TextControl;

namespace {

// Both members stay at -1 when the user has no row, since the {} returned then keeps these
// defaults.
struct ViewRow
{
    int viewMode = -1;
    int textWrap = -1;
};

// Queries the database anew on each call. The result is a copy that does not follow later clicks,
// so a test has to call it again after each command. The columns are read by position: their order
// in the SELECT must match the order of the members.
ViewRow storedViewRow(test::RunningProgram &program)
{
    platform::ado::Command read(program.database(),
                                u"SELECT ViewMode, TextWrap FROM Benutzer WHERE ID=?"_s);
    read.Parameters(read.Append(platform::ado::adGUID)).Value = program.memoWindow().UserID;
    const platform::ado::Recordset rs = read.Execute();
    if (rs.IsEOF())
        return {};
    return {rs.Value(0).toInt(), rs.Value(1).toInt()};
}

void viewMenu(test::RunningProgram &program, const QString &key)
{
    program.clickMenuItem(program.mainBars(), u"mnuAnsicht"_s, key);
}

int checked(test::RunningProgram &program, const QString &key)
{
    return program.mainBars().tool(key)->Checked();
}

} // namespace

// Two columns are followed through four clicks. ViewMode goes PageView, PageView, NormalNoWrap,
// NormalNoWrap; TextWrap becomes NormalNoWrap at the second click and NormalWrap at the fourth. At
// the end the two differ although page view is off, because the word wrap command leaves ViewMode
// alone.
TEST(EditorViews, PageViewAndWordWrapFollowTheMenuAndAreKeptInTheUsersRow)
{
    test::RunningProgram program;
    program.newTextMemo();
    TextControl &editor = program.editor();
    // Both commands toggle, so the values expected below hold just from this start.
    ASSERT_EQ(editor.viewMode(), TextControl::NormalWrap);

    viewMenu(program, u"PageLayout"_s);
    EXPECT_EQ(checked(program, u"PageLayout"_s), 1);
    EXPECT_EQ(editor.viewMode(), TextControl::PageView);
    EXPECT_EQ(storedViewRow(program).viewMode, TextControl::PageView);

    // In page view word wrap changes only the stored normal-view mode.
    viewMenu(program, u"TextWrap"_s);
    EXPECT_EQ(checked(program, u"TextWrap"_s), 0);
    EXPECT_EQ(editor.viewMode(), TextControl::PageView);
    ViewRow row = storedViewRow(program);
    EXPECT_EQ(row.viewMode, TextControl::PageView);
    EXPECT_EQ(row.textWrap, TextControl::NormalNoWrap);

    // Page view off shows the wrap mode chosen meanwhile.
    viewMenu(program, u"PageLayout"_s);
    EXPECT_EQ(editor.viewMode(), TextControl::NormalNoWrap);
    EXPECT_EQ(storedViewRow(program).viewMode, TextControl::NormalNoWrap);

    // Word wrap stores its own column only.
    viewMenu(program, u"TextWrap"_s);
    EXPECT_EQ(editor.viewMode(), TextControl::NormalWrap);
    row = storedViewRow(program);
    EXPECT_EQ(row.viewMode, TextControl::NormalNoWrap);
    EXPECT_EQ(row.textWrap, TextControl::NormalWrap);
    EXPECT_TRUE(program.answers().shown().isEmpty());
}

TEST(EditorViews, ControlCharactersAndRulersAreShownAsTheirButtonsSayAndKeptAsSettings)
{
    test::RunningProgram program;
    program.newTextMemo();
    frmMemo &memo = program.memoWindow();
    ASSERT_FALSE(memo.pnlRuler->isVisible());

    viewMenu(program, u"CtrlChars"_s);
    EXPECT_TRUE(program.editor().showControlChars());
    // The control's own flag is not enough: Qt draws the marks according to the document's text
    // option, so the switch has to arrive there too.
    EXPECT_TRUE(program.editor().document()->defaultTextOption().flags()
                & QTextOption::ShowTabsAndSpaces);
    EXPECT_EQ(Global::ReadSetting(u"CtrlChars"_s, {}).toInt(), 1);

    program.click(program.mainBars(), u"Ruler"_s);
    EXPECT_TRUE(memo.pnlRuler->isVisible());
    EXPECT_TRUE(memo.TXRulerV->isVisible());
    EXPECT_EQ(memo.RulerHeight, 360);
    EXPECT_EQ(Global::ReadSetting(u"Ruler"_s, {}).toInt(), 1);
    // After a click on the toolbar the keyboard has to be back in the memo, so that typing can go
    // on.
    EXPECT_TRUE(program.editor().hasFocus());

    program.click(program.mainBars(), u"Ruler"_s);
    EXPECT_FALSE(memo.pnlRuler->isVisible());
    EXPECT_EQ(memo.RulerHeight, 0);
    EXPECT_EQ(Global::ReadSetting(u"Ruler"_s, {}).toInt(), 0);

    viewMenu(program, u"CtrlChars"_s);
    EXPECT_FALSE(program.editor().showControlChars());
    EXPECT_EQ(Global::ReadSetting(u"CtrlChars"_s, {}).toInt(), 0);
}

TEST(EditorViews, TheRulersOfEveryOpenMemoWindowFollowTheButton)
{
    test::RunningProgram program;
    program.newTextMemo();
    // Fetched before the second file is opened, because memoWindow() gives the window of the newly
    // opened memo afterwards.
    frmMemo &first = program.memoWindow();
    test::TempMemoFile other;
    program.mainWindow().OeffneMemo(other.path());
    frmMemo &second = program.memoWindow();
    ASSERT_NE(&first, &second);
    program.newTextMemo();

    program.click(program.mainBars(), u"Ruler"_s);
    for (const frmMemo *memo : {&first, &second}) {
        EXPECT_EQ(memo->RulerHeight, 360);
        // isHidden() tells a widget's own state, while isVisible() is also false when a parent is
        // not shown. The check therefore does not depend on which of the two windows is in front.
        EXPECT_FALSE(memo->pnlRuler->isHidden());
        EXPECT_FALSE(memo->TXRulerV->isHidden());
    }
    program.click(program.mainBars(), u"Ruler"_s);
    for (const frmMemo *memo : {&first, &second}) {
        EXPECT_EQ(memo->RulerHeight, 0);
        EXPECT_TRUE(memo->pnlRuler->isHidden());
        EXPECT_TRUE(memo->TXRulerV->isHidden());
    }
}

// RulerHeight serves as the state: 0 is hidden and 360 is shown. 200 is neither, so the click
// changes nothing in the window, though the button itself switches on.
TEST(EditorViews, TheRulerStateLeavesAWindowWithAnUnusualRulerHeightAlone)
{
    test::RunningProgram program;
    program.newTextMemo();
    frmMemo &memo = program.memoWindow();
    memo.RulerHeight = 200;
    program.click(program.mainBars(), u"Ruler"_s);
    EXPECT_EQ(memo.RulerHeight, 200);
    EXPECT_FALSE(memo.pnlRuler->isVisible());

    // The button still shows rulers: a window in a known state follows it.
    memo.RulerHeight = 0;
    // Called directly, because another click would switch the button off. It applies the button's
    // present state to the window, which is back at 0 and so goes to 360.
    EditorViewCommands::ApplyRulerState(program.mainWindow());
    EXPECT_EQ(memo.RulerHeight, 360);
    EXPECT_TRUE(memo.pnlRuler->isVisible());
}

TEST(EditorViews, TheAttachmentCommandShowsTheEmptyPaneWithItsNotice)
{
    test::RunningProgram program;
    program.newTextMemo();
    platform::Pane *pane = program.memoWindow().Panes->FindPane(MemoWindowPanes::AttachmentPaneId);
    ASSERT_NE(pane, nullptr);
    ASSERT_TRUE(pane->IsClosed()) << "a memo without attachments shows no pane";
    viewMenu(program, u"AnhangSplitter"_s);
    EXPECT_TRUE(program.answers().shown().isEmpty());
    EXPECT_FALSE(pane->IsClosed());
    // Found by type and object name at any depth below the pane. The notice is the list's own
    // empty text, which is why no message box may have appeared.
    const auto *list = pane->findChild<platform::ReportList *>(u"rctAnhang"_s);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->recordCount(), 0);
    EXPECT_EQ(list->emptyText(), u"For this memo, there are no file attachments."_s);
}

TEST(EditorViews, TheAttachmentPaneOpensAtItsHeightAndClosesAgain)
{
    test::RunningProgram program;
    program.newTextMemo();
    platform::Pane *pane = program.memoWindow().Panes->FindPane(MemoWindowPanes::AttachmentPaneId);
    ASSERT_NE(pane, nullptr);
    ASSERT_TRUE(pane->IsClosed());

    viewMenu(program, u"AnhangSplitter"_s);
    // Lets pending layout events run, so that the height is measured after the docking layout has
    // settled.
    QApplication::processEvents();
    EXPECT_FALSE(pane->IsClosed());
    EXPECT_EQ(checked(program, u"AnhangSplitter"_s), 1);
    // The height is compared exactly, while the limits below must leave room on both sides: a pane
    // still fixed at this height could not be dragged.
    EXPECT_EQ(pane->height(), EditorViewCommands::AttachmentPaneHeight);
    // The user's splitter is free again.
    EXPECT_LT(pane->minimumHeight(), EditorViewCommands::AttachmentPaneHeight);
    // (its list's layout caps the dock at the layouts' own maximum)
    EXPECT_GE(pane->maximumHeight(), QLAYOUTSIZE_MAX);
    EXPECT_TRUE(program.editor().hasFocus());

    viewMenu(program, u"AnhangSplitter"_s);
    EXPECT_TRUE(pane->IsClosed());
    EXPECT_EQ(checked(program, u"AnhangSplitter"_s), 0);
}

TEST(EditorViews, HeadersAndFootersOpenInPageViewAndSwitchToTheirPartner)
{
    // The kinds are bit flags. The command adds Header and Footer to those present: FirstFooter
    // alone becomes FirstFooter, Header and Footer. What opens depends on the caret: on page 1 a
    // first-page kind goes before the normal header; on page 2 the normal header opens even though
    // first-page kinds exist. The last column is the partner of the opened kind, or that kind
    // again where the partner is missing.
    const struct
    {
        const char *name;
        int kindsBefore;
        int caretPage;
        int opened;
        int switched;
    } cases[] = {
            {"without any: both made, header opened", 0, 1, TextControl::Header, TextControl::Footer},
            {"first-page header and footer, caret on page 1",
             TextControl::FirstHeader | TextControl::FirstFooter,
             1,
             TextControl::FirstHeader,
             TextControl::FirstFooter},
            {"first-page footer only, caret on page 1",
             TextControl::FirstFooter,
             1,
             TextControl::FirstFooter,
             TextControl::FirstFooter}, // its partner is missing: it stays
            {"first-page header and footer, caret on page 2",
             TextControl::FirstHeader | TextControl::FirstFooter,
             2,
             TextControl::Header,
             TextControl::Footer},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own program, since the command leaves page view switched on and the
        // next case has to begin outside it, as the ASSERT_NE below demands.
        test::RunningProgram program;
        program.newTextMemo();
        TextControl &editor = program.editor();
        editor.setHeaderFooter(c.kindsBefore);
        // Page 2 is made by a page break before the last paragraph. The cursor returned by
        // textCursor() is a copy, but it edits the same document; the caret stays in that
        // paragraph and so ends up on page 2.
        if (c.caretPage == 2) {
            editor.setText(u"Seite eins\nSeite zwei"_s);
            editor.moveCursor(QTextCursor::End);
            QTextBlockFormat breakBefore;
            breakBefore.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
            editor.textCursor().mergeBlockFormat(breakBefore);
        }
        ASSERT_NE(editor.viewMode(), TextControl::PageView);

        viewMenu(program, u"HeadFoot"_s);
        EXPECT_EQ(editor.viewMode(), TextControl::PageView);
        EXPECT_EQ(checked(program, u"PageLayout"_s), 1);
        EXPECT_EQ(editor.headerFooter(), c.kindsBefore | TextControl::Header | TextControl::Footer);
        EXPECT_EQ(editor.currentPage(), c.caretPage);
        EXPECT_EQ(editor.headerFooterActive(), c.opened);

        // Two switches lead back to the start: header, footer, header. With the first-page footer
        // alone both clicks leave it open, so the same two checks hold there as well.
        program.click(program.mainBars(), u"HeadFootSwitch"_s);
        EXPECT_EQ(editor.headerFooterActive(), c.switched);
        program.click(program.mainBars(), u"HeadFootSwitch"_s);
        EXPECT_EQ(editor.headerFooterActive(), c.opened);
        // A memo left changed would bring up the question to save when the program closes, and no
        // answer is queued for it here.
        if (program.saveEnabled())
            program.click(program.memoBars(), u"Save"_s);
    }
}

TEST(EditorViews, SwitchingWhileNoHeaderIsEditedEndsTheEditing)
{
    test::RunningProgram program;
    program.newTextMemo();
    // The button shows only while a header or footer is edited; its command runs anyway.
    program.mainWindow().Dock_CommandClick(program.mainBars().tool(u"HeadFootSwitch"_s));
    EXPECT_EQ(program.editor().headerFooterActive(), 0);
    EXPECT_TRUE(program.answers().shown().isEmpty());
}

// PageColor works in two ways: without a parameter it opens the palette, with a colour set on the
// tool it applies that colour at once. The first half must leave the background as it was, the
// second must change it.
TEST(EditorViews, APageColourFromTheToolsParameterBecomesTheEditorsBackground)
{
    test::RunningProgram program;
    program.newTextMemo();
    // From the menu, without a colour: the palette drops down; a key closes it unchosen.
    const int before = program.editor().backColor();
    program.clickMenuItem(program.mainBars(), u"mnuFormat"_s, u"PageColor"_s);
    // The popup has to be up before activePopupWidget() can find it; with none, or one of another
    // type, the cast gives null and the ASSERT ends the test.
    QCoreApplication::processEvents();
    auto *palette = qobject_cast<frmColorPalette *>(QApplication::activePopupWidget());
    ASSERT_TRUE(palette);
    QTest::keyClick(palette, Qt::Key_Escape);
    EXPECT_EQ(program.editor().backColor(), before);
    EXPECT_TRUE(program.answers().shown().isEmpty());
    platform::CommandTool *tool = program.mainBars().tool(u"PageColor"_s);
    // Set before the call, because the handler is given the tool itself and takes the colour from
    // it.
    tool->setParameter(0xCCEEFF);
    program.mainWindow().Dock_CommandClick(tool);
    EXPECT_EQ(program.editor().backColor(), 0xCCEEFF);
    // Setting the background does not count as a change to the memo, so Save stays disabled.
    EXPECT_FALSE(program.saveEnabled());
}
