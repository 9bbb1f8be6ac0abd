// The memo window on a memo database: set-up, what it shows, the session notice and closing.
#include "MemoSessionFixture.h"

#include <controls/cMyTools.h>
#include <core/Global.h>
#include <core/GlobalSettings.h>
#include <core/MemoWindowFacts.h>
#include <database/ADOZeugs.h>
#include <database/GlobalDBPassword.h>
#include <memowindow/MemoWindowHooks.h>
#include <memowindow/frmMemo.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/reportlist/ReportList.h>
#include <platform/docking/Pane.h>
#include <platform/docking/PaneHost.h>
#include <platform/treeview/TreeView.h>

#include <support/MsgBoxAnswers.h>


using namespace Qt::Literals::StringLiterals;
using qx::frmMemo;
using qx::MemoSchema::TrashID;

namespace {

// Checks a single memo window on a memo database: what Init builds from rows and settings, how
// MemoSave meets an expired session, and what Form_QueryUnload stores and lets go. The tests read
// the window's public members directly. Rows and settings that Init has to find are written before
// it runs, because changing them later would not reach the window under test. The hook and the
// current-window pointer are global state shared by the tests, so TearDown resets both.
class MemoWindow : public qx::test::MemoSessionTest
{
protected:
    QString windowLogin()
    {
        // Gives the login under which the window will look up its user: on a server the one the
        // server reports for the connection, on a file the name of the Windows user.
        return isSQL() ? qx::ADOZeugs::ServerLogin(conn()) : qx::cMyTools().WinUserName();
    }
    std::unique_ptr<frmMemo> open()
    {
        // Starts without a session left over from an earlier window, since the number is global.
        qx::SqlSessionNumber = 0;
        auto w = std::make_unique<frmMemo>();
        EXPECT_TRUE(w->Init(qx::test::openedDatabase(conn(), isSQL(), aktDBID)));
        return w;
    }

    void TearDown() override
    {
        // The hook's lambda refers to locals of the test that set it, which are gone by now.
        qx::MemoWindowHooks::ExitApp = {};
        qx::Global::CurrentMemoWindow = nullptr;
        MemoSessionTest::TearDown();
    }
};

TEST_P(MemoWindow, ShowsTheRootInBoldAndTheRecycleBin)
{
    const auto w = open();
    // An assertion, because the lines below walk from the first node to the next and need both the
    // root and the bin.
    ASSERT_EQ(w->treMemo->topLevelItemCount(), 2);
    const qx::platform::TreeNode root = w->treMemo->firstNode();
    EXPECT_TRUE(root.bold());
    EXPECT_EQ(w->treMemo->selectedNode(), root);
    EXPECT_EQ(w->aktNode.DataKey, qx::MemoSchema::RootID);
    const qx::platform::TreeNode bin = root.next();
    EXPECT_EQ(bin.text(), u"Recycle Bin (Empty)"_s);
    EXPECT_FALSE(bin.bold());
    // Picture 5 goes with the empty bin; the next test gets 6 for a bin with elements.
    EXPECT_EQ(bin.picture(), 5);
    EXPECT_EQ(w->BinNode.Key, u"X"_s);
    EXPECT_EQ(w->BinNode.Picture, 5);
    for (int pane : {1, 2, 9})
        EXPECT_NE(w->Panes->FindPane(pane), nullptr) << pane;
    EXPECT_EQ(w->rctAuswahl->column(2)->caption(), u"Title"_s);
    EXPECT_FALSE(w->DockFormat->tool(u"Save"_s)->Enabled());
}

TEST_P(MemoWindow, RecycleBinCountsTheUsersElements)
{
    // The elements lie under TrashID with this user in Del, so they count for this user's bin
    // only.
    const QString user = bind(u"Jürgen O'Neil"_s)->UserID;
    for (const QString &e :
         {u"{AAAAAAAA-0000-4000-8000-000000000001}"_s, u"{AAAAAAAA-0000-4000-8000-000000000002}"_s})
        run(u"INSERT INTO %1 (ID, Parent, Pos, Typ, Titel, Del) VALUES (?, ?, 1, 10, 'x', ?)"_s.arg(
                    table()),
            {e, TrashID, user});
    qx::Global::WriteSetting(u"ClearTrash"_s, u"0"_s, true);
    // Init is called by hand here, because the login must be moved to the bin's owner between the
    // inserts and the set-up.
    const auto w = std::make_unique<frmMemo>();
    qx::SqlSessionNumber = 0;
    // The window's user is the login (on a server the one the server authenticated); give that
    // login the bin's owner row.
    run(u"UPDATE Benutzer SET WinUsr=? WHERE ID=?"_s, {windowLogin(), user});
    ASSERT_TRUE(w->Init(qx::test::openedDatabase(conn(), isSQL(), aktDBID)));
    const qx::platform::TreeNode bin = w->treMemo->node(u"X"_s);
    EXPECT_EQ(bin.text(), u"Recycle Bin (2)"_s);
    EXPECT_TRUE(bin.bold());
    EXPECT_EQ(bin.picture(), 6);
    EXPECT_EQ(w->BinNode.Picture, 6);
}

TEST_P(MemoWindow, ExpiredSessionEndsTheProgramOnceWhileItsShutdownRuns)
{
    const auto w = open();
    // Binding the same login again from zero starts a newer session, which makes the one the open
    // window holds an expired one.
    qx::SqlSessionNumber = 0;
    bind(windowLogin()); // the same login starts again elsewhere

    qx::test::MsgBoxAnswers answers;
    int exits = 0;
    // The hook stands in for the program's end and saves again from inside it, as a real closing
    // would. The nested MemoSave must return false without a box and without calling the hook a
    // second time.
    qx::MemoWindowHooks::ExitApp = [&] {
        ++exits;
        // What the closing does meets the expired session again: no second notice, no second end.
        EXPECT_FALSE(w->MemoSave(false));
    };
    // Queues an answer for exactly one box; the size of shown() below proves that no second one
    // came.
    answers.answer(1);
    EXPECT_FALSE(w->MemoSave(false));
    EXPECT_EQ(exits, 1);
    ASSERT_EQ(answers.shown().size(), 1);
    EXPECT_EQ(answers.shown().first().title, u"Your session has expired."_s);

    // The user cancelled that closing: the next save tells him again and ends the program again.
    answers.answer(1);
    // The hook has returned with the window still open, which is how a cancelled closing looks, so
    // the notice and the exit must come again: exits goes from 1 to 2.
    EXPECT_FALSE(w->MemoSave(false));
    EXPECT_EQ(exits, 2);
    EXPECT_EQ(answers.shown().size(), 2);
}

TEST_P(MemoWindow, ClosingStoresTheSettingsAndOnlyItsOwnLocks)
{
    const auto w = open();
    const QString other = u"{BBBBBBBB-0000-4000-8000-000000000001}"_s;
    for (const QString &memo : {u"{AAAAAAAA-0000-4000-8000-000000000001}"_s,
                                u"{AAAAAAAA-0000-4000-8000-000000000002}"_s}) {
        // Both rows are written through the window's own command, but only the first memo is
        // entered in OwnLocks below.
        w->Commands.cmdLockInsert->Parameters(0).Value = memo;
        w->Commands.cmdLockInsert->Execute();
    }
    w->OwnLocks.append(u"{AAAAAAAA-0000-4000-8000-000000000001}"_s);
    run(u"INSERT INTO BMPng (MemoID, UsrID, Png) VALUES (?, ?, 0)"_s,
        {u"{AAAAAAAA-0000-4000-8000-000000000003}"_s, other});
    // An unusual width, so that finding 2999 in the user's Setting proves it was written by this
    // closing.
    w->TreeWidth = 2999;

    w->Form_QueryUnload();
    EXPECT_EQ(value(u"SELECT Setting FROM Benutzer WHERE ID=?"_s, {w->UserID}).toString(),
              u"2999"_s);
    // Three lock rows existed; only the one listed in OwnLocks is removed. The unlisted row of the
    // same window and the row of the other user remain, which makes 2.
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM BMPng"_s).toInt(), 2);
    EXPECT_FALSE(qx::Global::ReadSetting(u"QXDetailsProps"_s, QString()).toString().isEmpty());
    EXPECT_EQ(w->DB, nullptr);
    // The user's id outlives the closing; the query for the Setting above already relies on it.
    EXPECT_FALSE(w->UserID.isEmpty());
    // A borrowed connection stays open.
    EXPECT_EQ(conn().State(), qx::platform::ado::adStateOpen);
}

TEST_P(MemoWindow, DetailsPanePlacementComesFromTheSetting)
{
    qx::Global::WriteSetting(u"QXDetailsProps"_s, u"0|1|1|0|0|3000|3000"_s);
    // The window is a temporary and is destroyed at the end of this statement, so the next setting
    // is written after it has gone and cannot be overwritten by it.
    EXPECT_TRUE(open()->Panes->FindPane(2)->IsAutoHidden());
    qx::Global::WriteSetting(u"QXDetailsProps"_s, u"0|0|1|0|300|4500|4500"_s);
    const auto w = open();
    EXPECT_FALSE(w->Panes->FindPane(2)->IsAutoHidden());
    EXPECT_FALSE(w->Panes->FindPane(2)->IsClosed());
}

TEST_P(MemoWindow, MissingRootStopsTheSetUp)
{
    // Init needs the root row; without it the window must report false instead of coming up with
    // an empty tree.
    run(u"DELETE FROM %1 WHERE ID=?"_s.arg(table()), {qx::MemoSchema::RootID});
    auto w = std::make_unique<frmMemo>();
    EXPECT_FALSE(w->Init(qx::test::openedDatabase(conn(), isSQL(), aktDBID)));
}

TEST_P(MemoWindow, OnlyTheFirstActivationMovesTheFocusAndShowsTheEditorArea)
{
    const auto w = open();
    // isVisibleTo asks whether the pane would show if the window did, so it also works before
    // show().
    EXPECT_FALSE(w->PaneF->isVisibleTo(w.get()));
    w->show(); // the first activation
    EXPECT_TRUE(w->PaneF->isVisibleTo(w.get()));
    EXPECT_FALSE(w->fraRTF->isVisibleTo(w.get())); // the root is selected
    // Shows the frame against the state the first activation chose; if a second Form_Activate ran
    // the same steps again, it would be hidden once more.
    w->fraRTF->setVisible(true);
    w->Form_Activate();
    EXPECT_TRUE(w->fraRTF->isVisibleTo(w.get()));
}

TEST_P(MemoWindow, TextStylesSettingShowsTheStyleTools)
{
    // Only "1" switches the tools on; a text that is no number, such as "ja", counts as off.
    const struct
    {
        QString value;
        bool shown;
    } cases[] = {{u"1"_s, true}, {u"0"_s, false}, {u"ja"_s, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value.toStdString());
        qx::Global::WriteSetting(u"TxTextStyles"_s, c.value);
        const auto w = open();
        EXPECT_EQ(w->DockFormat->tool(u"StyleDlg"_s)->Visible(), c.shown);
        EXPECT_EQ(w->DockFormat->tool(u"cboStyles"_s)->Visible(), c.shown);
        // With the style tools hidden, FontName becomes the start of the group and carries the
        // separator instead.
        EXPECT_EQ(w->DockFormat->bar(u"Format"_s)->entry(u"FontName"_s)->BeginGroup(), !c.shown);
    }
    // Leaves the setting at "1" and not at the value of the last case, so later windows do not
    // inherit it.
    qx::Global::WriteSetting(u"TxTextStyles"_s, u"1"_s);
}

TEST_P(MemoWindow, FormatShortcutsAndMeasuredBarWidths)
{
    const auto w = open();
    const struct
    {
        QString key;
        QKeySequence keys;
    } cases[] = {{u"Blocktxt"_s, QKeySequence(Qt::CTRL | Qt::Key_J)},
                 {u"CodeMemberList"_s, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_J)},
                 {u"Bold"_s, QKeySequence(Qt::CTRL | Qt::Key_B)},
                 {u"Italic"_s, QKeySequence(Qt::CTRL | Qt::Key_I)},
                 {u"Underline"_s, QKeySequence(Qt::CTRL | Qt::Key_U)}};
    for (const auto &c : cases)
        EXPECT_EQ(w->DockFormat->tool(c.key)->Shortcuts(), QList<QKeySequence>{c.keys})
                << c.key.toStdString();
    // Five pixels of slack on top of the bar's own width.
    EXPECT_GT(w->FormatBarWidth, 5 * 15);
    EXPECT_EQ(w->FormatBarWidth % 15, 0);
}

TEST_P(MemoWindow, CurrentWindowFactsFollowTheCurrentWindow)
{
    frmMemo::InstallProviders();
    // Installed providers alone give no facts: without a current window the answer is empty, not a
    // set of default values.
    EXPECT_FALSE(qx::MemoWindowFacts::current().has_value());
    const auto w = open();
    qx::Global::CurrentMemoWindow = w.get();
    const auto facts = qx::MemoWindowFacts::current();
    ASSERT_TRUE(facts.has_value());
    EXPECT_EQ(facts->IsSQLDB, isSQL());
    EXPECT_EQ(facts->DBPfad, w->DBPfad);
    const auto database = qx::Global::CurrentMemoDatabaseHook();
    ASSERT_TRUE(database.has_value());
    EXPECT_EQ(database->DB, &conn());
    // The database id has a meaning on a server only; a file reports 0.
    EXPECT_EQ(database->aktDBID, isSQL() ? aktDBID : 0);
    w->Form_QueryUnload();
    // Closing must clear the global itself, as the providers would otherwise read a closed window.
    EXPECT_EQ(qx::Global::CurrentMemoWindow, nullptr);
}

QX_INSTANTIATE_FOR_BOTH_MEMO_DATABASES(MemoWindow);

} // namespace
