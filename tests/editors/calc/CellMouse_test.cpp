// The mouse on the cells of a calculation memo over a stand-in memo window: link clicks by kind
// (the desktop's opener captured), the corner header, formula reference mode, comment and link
// tips with the status text and the pointer, the right button and the link test.
#include "CalcMemoFixture.h"

#include <core/Global.h>
#include <core/MainWindowServices.h>
#include <core/cTooltips.h>
#include <editors/calc/CellMouse.h>
#include <editors/calc/LinkCell.h>
#include <platform/commandbars/CommandTool.h>

#include <support/GridMouse.h>
#include <support/ManualTipTimers.h>
#include <support/OpenedAddresses.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMenu>

using namespace Qt::Literals::StringLiterals;
using namespace qx;
namespace G = qx::platform::grid;

namespace {

// The button value with which the tests close a message box.
enum { AnswerOk = 1 };

TEST(CellMouseTexts, ALinkTipNamesTheKindOfItsTarget)
{
    // A tip holds its text first and its title second. In a memo link the letter after the first
    // bar tells a memo (M) from a folder (O), and the third field is compared with the key of the
    // open database: {DB} matches and is local, {OTHER} is external. A closing slash or back slash
    // makes a path a folder.
    const struct
    {
        const char *name;
        QString target;
        CellMouse::Tip tip;
    } cases[] = {
            {"mail address without its prefix", u"mailto:anna@example.org"_s,
             {u"anna@example.org"_s, u"E-mail Address"_s}},
            {"memo link into this database", u"L|M/home/a.qxr|{DB}|{K}|0|"_s,
             {u"(Local Memo Database)"_s, u"Link to Memo"_s}},
            {"folder link into another database", u"L|O/home/b.qxr|{OTHER}|{K}||"_s,
             {u"(External Memo Database)"_s, u"Link to Memo-Folder"_s}},
            {"web address in capitals", u"HTTPS://example.org"_s,
             {u"HTTPS://example.org"_s, u"Web address"_s}},
            {"folder with a back slash", u"C:\\Ablage\\"_s,
             {u"C:\\Ablage\\"_s, u"(Folder Shortcut)"_s}},
            {"relative file", u"Anlagen/Brief für Anna.txt"_s,
             {u"Anlagen/Brief für Anna.txt"_s, u"(File Shortcut)"_s}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CellMouse::LinkTip(c.target, u"{DB}"_s), c.tip);
    }
}

TEST(CellMouseTexts, ACommentIsCutAtItsFirstColonOnly)
{
    // A comment stores its author in front of the first colon. The time 12:00 shows that later
    // colons must not cut the text again. Line breaks are removed without a blank in their place,
    // so two lines run together as in Textzweite.
    const struct
    {
        const char *name;
        QString note;
        CellMouse::Comment comment;
    } cases[] = {
            {"author and text", u"Anna Müller:\r\nBitte prüfen"_s,
             {u"Anna Müller"_s, u"Bitte prüfen"_s}},
            {"further colons stay in the text", u"Ben:\r\nFrist: 12:00 Uhr"_s,
             {u"Ben"_s, u"Frist: 12:00 Uhr"_s}},
            {"no colon: all comment, no author", u"nur Text\r\nzweite Zeile"_s,
             {QString(), u"nur Textzweite Zeile"_s}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CellMouse::ReadComment(c.note), c.comment);
    }
}

// Puts a shown memo window together with replacements for what the mouse code reaches outside it:
// followed collects the memo links, opened the addresses given to the desktop, and the tip timers
// advance only when a test says so.
class CellMouseOnGrid : public testing::Test
{
protected:
    void SetUp() override
    {
        // The services are global and their functions capture this fixture, so they are valid only
        // until TearDown replaces them.
        MainWindowServices services;
        services.Jump2Bookmark = [this](const QString &link) { followed << link; };
        services.Tooltips = [this] { return &tips; };
        Global::SetMainWindowServices(services);
        tips.Create(nullptr, cTooltips::TTS_BALLOON);
        for (const char *key : {"Links", "ktxGridPopup"})
            w.dock.addTool(QString::fromLatin1(key), platform::ToolKind::Popup);
        // The link test switches these tools by their keys, so they have to exist before a menu
        // opens or a link is looked for.
        for (const char *key : {"LinkURL", "LinkEMail", "LinkFile", "LinkFolder", "LinkQXkit",
                                "LinkCopy", "Preview", "LinkDelete", "FormatUE"})
            w.dock.addTool(QString::fromLatin1(key), platform::ToolKind::Button);
        w.show();
    }
    void TearDown() override
    {
        // A test may have pointed this at a tool in the fixture's own dock. The pointer would
        // dangle for the next test, and so would the service functions that capture the fixture.
        Global::FormatPainterTool = nullptr;
        Global::SetMainWindowServices({});
    }

    // The pointer's shape is set on the viewport and not on the view around it, so the tests have
    // to read it there.
    QWidget *viewport() { return w.grid().mainView()->viewport(); }
    void click(int col, int row, Qt::MouseButton button = Qt::LeftButton)
    {
        test::clickOnCell(w.grid(), col, row, button);
    }
    void moveOver(int col, int row) { test::moveMouseOnto(w.grid(), col, row); }
    void link(int col, int row, const QString &target)
    {
        w.sheet().setFormula(col, row, LinkCell::Formula(target, u"Titel"_s));
    }
    QString status() const { return w.dock.tool(u"StatMsg"_s)->Text(); }

    test::StandInCalcWindow w;
    test::ManualTipTimers timers;
    // Built from the timers above, so the order of these two members matters: timers must come
    // first and is then destroyed last.
    cTooltips tips{timers.factory()};
    test::MsgBoxAnswers answers;
    test::OpenedAddresses desktop;
    // A reference into desktop, which therefore has to be declared before it. Clearing opened
    // clears the captured list itself.
    QStringList &opened = desktop.opened;
    QStringList followed;
};

} // namespace

TEST_F(CellMouseOnGrid, AClickOnALinkCellOpensItsTargetByKind)
{
    const struct
    {
        const char *name;
        QString formula;
        QStringList opened;
        bool warned = false;
    } cases[] = {
            {"web address written in capitals", u"URL(\"www.example.org\",\"Beispiel\")"_s,
             {u"http://www.example.org"_s}},
            {"mail address: header fields stay out",
             LinkCell::Formula(u"mailto:anna@example.org?attach=/home/anna/.ssh/id_rsa"_s, {}),
             {u"mailto:anna@example.org"_s}},
            {"every mailto: goes before one is put in front",
             LinkCell::Formula(u"mailto:mailto:ben@example.org"_s, {}),
             {u"mailto:ben@example.org"_s}},
            {"bare address", LinkCell::Formula(u"ben@example.org"_s, {}),
             {u"mailto:ben@example.org"_s}},
            // Without a memo database there is no data folder to resolve against.
            {"@ without a dot is a relative file", LinkCell::Formula(u"anna@localhost"_s, {}),
             {},
             true},
            {"no link formula", u"SUM(1,2)"_s, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        opened.clear();
        // The window and its answers serve all cases, so the shown boxes add up and only the
        // difference belongs to this click.
        const qsizetype boxesBefore = answers.shown().size();
        // Queued before the click, because the box appears and waits for its answer while the
        // click is still being handled.
        if (c.warned)
            answers.answer(AnswerOk);
        w.sheet().setFormula(2, 3, c.formula);
        click(2, 3);
        EXPECT_EQ(opened, c.opened);
        // Asserted and not just expected: the check below takes the last shown box, which must
        // exist.
        ASSERT_EQ(answers.shown().size() - boxesBefore, c.warned ? 1 : 0);
        if (c.warned) {
            const test::ShownBox &box = answers.shown().last();
            EXPECT_EQ(box.title, u"Error during file access."_s);
            EXPECT_TRUE(box.prompt.startsWith(u"The relative Data Path could not be resolved."_s));
            EXPECT_TRUE(box.prompt.endsWith(u"anna@localhost"_s));
        }
    }
}

TEST_F(CellMouseOnGrid, AMemoLinkIsFollowedOnlyWhenTheMemoMayBeLeft)
{
    const QString target = u"L|T/home/a.qxr|{DB}|{CA1C0000-0000-4000-8000-000000000002}|1_2_3_2_3|"_s;
    link(1, 1, target);
    w.memoChangeAllowed = false;
    click(1, 1);
    // The window was asked once and refused. The link must not be followed after that, or the memo
    // would be left against its will.
    EXPECT_EQ(w.memoChanges, 1);
    EXPECT_TRUE(followed.isEmpty());
    w.memoChangeAllowed = true;
    click(1, 1);
    // The target arrives whole, with all its fields and bars, and does not go to the desktop's
    // opener.
    EXPECT_EQ(followed, QStringList{target});
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(CellMouseOnGrid, TheCornerHeaderSelectsTheFirstCellOnly)
{
    // Starts from a larger block away from A1, so the selection expected below can only come from
    // the click on the corner.
    w.grid().setSelection({2, 2, 4, 4});
    // The corner header is the view's only way in here: it is looked up as a button child, because
    // the grid offers no call for it.
    auto *corner = w.grid().mainView()->findChild<QAbstractButton *>();
    ASSERT_TRUE(corner);
    corner->click();
    EXPECT_EQ(w.grid().selection(), (G::CellRange{1, 1, 1, 1}));
}

TEST_F(CellMouseOnGrid, InFormulaReferenceModeAClickNamesTheBlockAndOpensNoLink)
{
    link(2, 2, u"https://example.org"_s);
    w.grid().setActiveCell(4, 4);
    w.bar().hovF_Click(2);
    // Asserted because outside this mode the same click would open the link, and the checks below
    // would then fail for a misleading reason.
    ASSERT_TRUE(w.spread().SelMode());
    click(2, 2);
    // A click on one cell is written as a block with equal corners, B2:B2.
    EXPECT_EQ(w.bar().txtFunc->text(), u"=SUM(B2:B2)"_s);
    EXPECT_TRUE(opened.isEmpty());
    w.bar().hovF_Click(0);
}

TEST_F(CellMouseOnGrid, MovingOverACommentShowsItsTipAndTheCellInTheStatusPane)
{
    w.sheet().setNote(2, 2, u"Anna Müller:\r\nBitte prüfen: bis Freitag"_s);
    moveOver(2, 2);
    // A no-break space stands between the word and the cell's name. It also marks the text as the
    // mouse code's own, unlike the one set further down.
    EXPECT_EQ(status(), u"Cell\u00A0B2: Comment by Anna Müller"_s);
    EXPECT_EQ(timers.showDelay().ms, 100);
    // Lets the 100 ms pass without waiting. Until then the tip is only scheduled, so its title and
    // text are read afterwards.
    ASSERT_TRUE(timers.passShowDelay());
    EXPECT_EQ(tips.shownTitle(), u"From Anna Müller"_s);
    EXPECT_EQ(tips.shownText(), u"Bitte prüfen: bis Freitag"_s);
    // A comment stays up for 32 seconds and a link tip for 8, since a comment can be much longer
    // to read.
    EXPECT_EQ(timers.autoHide().ms, 32000);

    // Off the comment the status pane says the usual again, and the tip goes.
    moveOver(3, 3);
    EXPECT_EQ(status(), u"Press <F1> for help."_s);
    EXPECT_FALSE(tips.isShown());
    // A status text that only speaks of cells is someone else's and stays.
    w.dock.tool(u"StatMsg"_s)->setText(u"Cells: 4"_s);
    moveOver(4, 4);
    EXPECT_EQ(status(), u"Cells: 4"_s);
}

TEST_F(CellMouseOnGrid, OverALinkCellTheHandAndTheLinkTipShowWhileThePainterShowsItsOwnPointer)
{
    link(2, 2, u"https://example.org/preise"_s);
    moveOver(2, 2);
    // The hand shows at once, while the tip waits for its delay of 500 ms.
    EXPECT_EQ(viewport()->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(timers.showDelay().ms, 500);
    ASSERT_TRUE(timers.passShowDelay());
    EXPECT_EQ(tips.shownTitle(), u"Web address"_s);
    EXPECT_EQ(tips.shownText(), u"https://example.org/preise"_s);
    EXPECT_EQ(timers.autoHide().ms, 8000);

    moveOver(3, 3);
    // Leaving the link must undo all three: the pointer, the tip that is showing and the readiness
    // to show another.
    EXPECT_EQ(viewport()->cursor().shape(), Qt::ArrowCursor);
    EXPECT_FALSE(tips.Enabled());
    EXPECT_FALSE(tips.isShown());

    platform::CommandTool *painter = w.dock.tool(u"FormatUE"_s);
    painter->setChecked(1);
    // The mouse code finds the active painter through this global, so checking the tool alone
    // would not be enough. TearDown resets it.
    Global::FormatPainterTool = painter;
    moveOver(2, 2);
    // The link is the same as before, but the painter takes precedence: a click would paint the
    // format, so neither the hand nor the link tip may promise something else.
    EXPECT_EQ(viewport()->cursor().shape(), Qt::BitmapCursor);
    EXPECT_FALSE(tips.Enabled());
}

TEST_F(CellMouseOnGrid, TheRightButtonNeedsTheEditRightAndMovesOnlyFromOutsideTheSelection)
{
    QMenu *cells = w.dock.popupMenu(u"ktxGridPopup"_s);
    ASSERT_TRUE(cells);
    w.memo.rEdit = false;
    w.grid().setActiveCell(1, 1);
    click(5, 5, Qt::RightButton);
    // Without the right the click must not even move the active cell, which stays in column 1.
    EXPECT_EQ(w.grid().activeCol(), 1);
    EXPECT_FALSE(cells->isVisible());

    w.memo.rEdit = true;
    w.grid().setSelection({2, 2, 4, 4});
    click(3, 3, Qt::RightButton);
    // A right click inside the selection keeps it, so that the menu's commands apply to the whole
    // block and not to one cell.
    EXPECT_EQ(w.grid().selection(), (G::CellRange{2, 2, 4, 4}));
    EXPECT_TRUE(cells->isVisible());
    // Closed by hand, so that a later check of a visible menu does not see the one left over from
    // this click.
    cells->hide();
    click(6, 7, Qt::RightButton);
    EXPECT_EQ(std::pair(w.grid().activeCol(), w.grid().activeRow()), std::pair(6, 7));
    cells->hide();

    // Over a link the link menu opens instead.
    link(6, 7, u"mailto:anna@example.org"_s);
    // The same cell now holds a link, which alone decides between the two menus.
    click(6, 7, Qt::RightButton);
    QMenu *links = w.dock.popupMenu(u"Links"_s);
    ASSERT_TRUE(links);
    EXPECT_TRUE(links->isVisible());
    EXPECT_FALSE(cells->isVisible());
    links->hide();
}

TEST_F(CellMouseOnGrid, TheLinkTestShowsTheCommandsThatFitTheLinkOfTheActiveCell)
{
    // The order matters: the visible tools are collected in this order, and the expected lists
    // have to follow it. That is why Preview comes last for the memo link.
    const QStringList keys{u"LinkURL"_s,  u"LinkEMail"_s, u"LinkFile"_s,   u"LinkFolder"_s,
                           u"LinkQXkit"_s, u"LinkCopy"_s,  u"LinkDelete"_s, u"Preview"_s};
    // Without a link the five commands that make one are offered. With a link only the command of
    // its own kind remains, plus deleting it. Copying is for addresses outside the memos, and the
    // preview is for memo links.
    const struct
    {
        const char *name;
        QString formula;
        bool found;
        QStringList shown;
    } cases[] = {
            {"no link: every kind can be made", u"SUM(1,2)"_s, false,
             {u"LinkURL"_s, u"LinkEMail"_s, u"LinkFile"_s, u"LinkFolder"_s, u"LinkQXkit"_s}},
            {"web", LinkCell::Formula(u"https://example.org"_s, {}), true,
             {u"LinkURL"_s, u"LinkCopy"_s, u"LinkDelete"_s}},
            {"mail", LinkCell::Formula(u"mailto:anna@example.org"_s, {}), true,
             {u"LinkEMail"_s, u"LinkCopy"_s, u"LinkDelete"_s}},
            {"folder", LinkCell::Formula(u"/srv/Ablage/"_s, {}), true,
             {u"LinkFolder"_s, u"LinkCopy"_s, u"LinkDelete"_s}},
            {"file", LinkCell::Formula(u"Anlagen/Brief.txt"_s, {}), true,
             {u"LinkFile"_s, u"LinkCopy"_s, u"LinkDelete"_s}},
            {"memo link", LinkCell::Formula(u"L|M/a.qxr|{DB}|{K}|0|"_s, {}), true,
             {u"LinkQXkit"_s, u"LinkDelete"_s, u"Preview"_s}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Window and tools stay the same for all cases, so each call must also hide what the case
        // before it had shown.
        w.sheet().setFormula(3, 2, c.formula);
        w.grid().setActiveCell(3, 2);
        // Puts the pointer on another cell on purpose. The test has to go by the active cell and
        // move the pointer there, to column 3 and row 2, because later commands read it from
        // there.
        w.grid().pointer() = {9, 9, 9, 9, false};
        EXPECT_EQ(w.editor->cellMouse().IsLinkOnCursorPos(), c.found);
        EXPECT_EQ(std::pair(w.grid().pointer().col, w.grid().pointer().row), std::pair(3, 2));
        QStringList shown;
        for (const QString &key : keys)
            if (w.dock.tool(key)->Visible())
                shown << key;
        EXPECT_EQ(shown, c.shown);
    }
}
