// The main window's commands follow the memo window whose tab the user brings to the front.
#include <core/Global.h>
#include <database/MemoSchema.h>
#include <mainwindow/MainWindowStart.h>
#include <mainwindow/frmMDI.h>
#include <memowindow/frmMemo.h>
#include <platform/ado/Command.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/docking/DocumentHost.h>
#include <platform/treeview/TreeView.h>

#include <support/MemoDatabaseFixture.h>
#include <support/MsgBoxAnswers.h>
#include <support/QtGtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace qx;

namespace {

constexpr int TextMemoType = 10;

// Runs each test against a main window that was never shown. MainWindowStart::Connect comes before
// Form_Load, and the tests then read the state of the command tools directly.
class TabSwitchCommandState : public testing::Test
{
protected:
    void SetUp() override
    {
        // The argument is global and Form_Load opens the file it names, so a leftover value would
        // add a tab.
        Global::StartArgument.clear();
        window = std::make_unique<frmMDI>();
        MainWindowStart::Connect(*window);
        window->Form_Load();
    }
    void TearDown() override
    {
        window.reset();
        // The global is a plain pointer to a memo window of the main window just destroyed, so it
        // is cleared after the reset.
        Global::CurrentMemoWindow = nullptr;
    }

    frmMemo *openFile(test::TempMemoFile &file)
    {
        window->OeffneMemo(file.path());
        return Global::CurrentMemoWindow;
    }
    // Writes a memo row straight under the root and returns its ID. It runs before the file is
    // opened, and the test then finds the tree node by this ID.
    static QString addTextMemo(test::TempMemoFile &file)
    {
        const QString id = MemoSchema::NewGuid();
        // The first arg() fills %1 to %3 in one pass and leaves %4 for the type number.
        platform::ado::Command insert(
                file.conn(),
                u"INSERT INTO %1 (ID, Parent, Pos, Typ, Titel) VALUES ('%2', '%3', 1, %4, 'Notiz')"_s.arg(
                        MemoSchema::FamilyBaseName(0), id, MemoSchema::RootID)
                        .arg(TextMemoType));
        insert.Execute();
        return id;
    }
    void activate(frmMemo &memo)
    {
        window->Documents->activate(u"f "_s + QString::number(memo.WindowHandle()));
        // A failed ASSERT in a helper leaves only the helper; the calling test goes on.
        ASSERT_EQ(Global::CurrentMemoWindow, &memo);
    }
    // The quick search works only on a memo the window may show.
    bool quickSearchEnabled() const { return window->DockSuch->tool(u"cboSuche"_s)->Enabled(); }

    test::MsgBoxAnswers answers; // fails the test on any box nobody expected
    std::unique_ptr<frmMDI> window;
};

} // namespace

TEST_F(TabSwitchCommandState, CommandsFollowTheElementOfTheTabBroughtToTheFront)
{
    test::TempMemoFile withMemo, onRoot;
    const QString memo = addTextMemo(withMemo);
    frmMemo *first = openFile(withMemo);
    ASSERT_NE(first, nullptr);
    const platform::TreeNode node = first->treMemo->node(memo);
    ASSERT_TRUE(node);
    first->treMemo->setSelectedNode(node);
    // Selecting the node in code is followed by an explicit NodeClick, the signal that a user's
    // click would send.
    Q_EMIT first->treMemo->NodeClick(node);

    frmMemo *second = openFile(onRoot); // opens on its root: no memo to search in
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(quickSearchEnabled());

    activate(*first);
    EXPECT_TRUE(quickSearchEnabled());
    activate(*second);
    // The first window still has its memo selected, so the command must be worked out anew at each
    // switch and not kept from the last one.
    EXPECT_FALSE(quickSearchEnabled());
}
