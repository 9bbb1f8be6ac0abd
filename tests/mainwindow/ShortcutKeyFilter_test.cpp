/*
 * Checks which shortcut keys may run, which are cancelled and which set off a further action,
 * depending on the state of the memo window. The table test passes hand-built facts straight to
 * DecideShortcut, so it needs neither a window nor a clock. The tests after it send keys through
 * Dock_ShortcutKey of a real filter, which gets its time from a fixture variable and its memo
 * window from fakes. They read the result from the cancel flag and from the calls the fake memo
 * recorded. Keys that are meant to get through must lie at least 250 ms apart on that clock.
 */
#include "FakeMemoWindow.h"

#include <mainwindow/ShortcutKeyFilter.h>

#include <platform/commandbars/CommandTool.h>

#include <support/QtGtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace qx;

namespace {

// The first value is the cancel flag: false lets the key's own command go on.
constexpr ShortcutDecision Runs{false, ShortcutAction::None};
constexpr ShortcutDecision Cancels{true, ShortcutAction::None};

ShortcutFacts noMemoWindow()
{
    return {};
}

// The most permissive start: both rights held and text in the clipboard. A case then changes only
// the facts it is about, and a cancel can be traced to them.
ShortcutFacts inElement(int type, QString activeControl = u"rtfText"_s)
{
    ShortcutFacts f;
    f.hasMemoWindow = true;
    f.elementType = type;
    f.activeControl = std::move(activeControl);
    f.rEdit = true;
    f.rExp = true;
    f.clipboardHasText = true;
    return f;
}

// The facts come by value, so the baselines shared by the whole table stay as they are. The change
// must take its argument by reference, as the lambdas do with auto &; otherwise it would alter a
// copy and the case would test the plain baseline.
template<typename Change>
ShortcutFacts with(ShortcutFacts f, Change change)
{
    change(f);
    return f;
}

struct Case
{
    const char *name;
    QString key;
    ShortcutFacts facts;
    ShortcutDecision expected;
};

} // namespace

namespace qx {
// GoogleTest finds this printer by argument-dependent lookup, so it has to stand in the namespace
// of ShortcutDecision. A failed case then reads "cancel action" or "run action" and the number of
// the action.
void PrintTo(const ShortcutDecision &d, std::ostream *os)
{
    *os << (d.cancel ? "cancel" : "run") << " action " << int(d.action);
}
} // namespace qx

TEST(ShortcutDecision, FollowsTheDecisionTable)
{
    // The tree and the text share element type 10 and differ only in the active control. That
    // alone turns Copy from a cancel with FocusEditor into a plain run.
    const auto tree = inElement(10, u"treMemo"_s);
    const auto grid = inElement(15, u"sprGrid"_s);
    const auto text = inElement(10);
    const auto folder = inElement(2, u"rctAuswahl"_s);
    const Case cases[] = {
            // Insert toggle: always cancelled, the editor follows the key.
            {"insert key", u"HotKeyInsertKey"_s, text, {true, ShortcutAction::FollowInsertToggle}},
            {"insert key without memo",
             u"HotKeyInsertKey"_s,
             noMemoWindow(),
             {true, ShortcutAction::FollowInsertToggle}},
            // Without a memo window only five keys pass.
            {"no memo: ctrl+tab", u"HotKeyStrgTab"_s, noMemoWindow(), Runs},
            {"no memo: altgr+tab", u"HotKeyAltGrTab"_s, noMemoWindow(), Runs},
            {"no memo: print", u"Printing"_s, noMemoWindow(), Runs},
            {"no memo: new folder", u"NeuOrdner"_s, noMemoWindow(), Runs},
            {"no memo: new memo", u"NeuMemo"_s, noMemoWindow(), Runs},
            {"no memo: copy", u"Copy"_s, noMemoWindow(), Cancels},
            {"no memo: undo", u"Undo"_s, noMemoWindow(), Cancels},
            {"no memo: help", u"Help"_s, noMemoWindow(), Cancels},
            // The tree has the focus.
            {"tree: copy moves the focus", u"Copy"_s, tree, {true, ShortcutAction::FocusEditor}},
            {"tree: cut moves the focus", u"Cut"_s, tree, {true, ShortcutAction::FocusEditor}},
            {"tree: paste moves the focus",
             u"HotKeyEinfügen"_s,
             tree,
             {true, ShortcutAction::FocusEditor}},
            {"tree: label edit keeps paste",
             u"HotKeyEinfügen"_s,
             with(tree, [](auto &f) { f.treeLabelEdited = true; }),
             Cancels},
            {"tree: new memo", u"NeuMemo"_s, tree, Runs},
            {"tree: print", u"Printing"_s, tree, Runs},
            {"tree: select all", u"SelectNone"_s, tree, Cancels},
            {"tree: undo", u"Undo"_s, tree, Cancels},
            // An edit box of a form has the focus.
            {"edit box: copy",
             u"Copy"_s,
             with(text, [](auto &f) { f.flatEditFocused = true; }),
             Cancels},
            {"edit box: print",
             u"Printing"_s,
             with(grid, [](auto &f) { f.flatEditFocused = true; }),
             Cancels},
            // Calculation memos.
            {"grid: copy", u"Copy"_s, grid, Runs},
            {"grid: formula box copy",
             u"Copy"_s,
             with(grid, [](auto &f) { f.activeControl = u"txtFunc"_s; }),
             Cancels},
            {"grid: cell edit paste",
             u"HotKeyEinfügen"_s,
             with(grid, [](auto &f) { f.gridCellEdited = true; }),
             Cancels},
            {"grid: paste without text",
             u"HotKeyEinfügen"_s,
             with(grid, [](auto &f) { f.clipboardHasText = false; }),
             Cancels},
            {"grid: copy without text",
             u"Copy"_s,
             with(grid, [](auto &f) { f.clipboardHasText = false; }),
             Runs},
            {"grid: copy with export right only",
             u"Copy"_s,
             with(grid, [](auto &f) { f.rEdit = false; }),
             Runs},
            {"grid: cut with export right only",
             u"Cut"_s,
             with(grid, [](auto &f) { f.rEdit = false; }),
             Cancels},
            {"grid: paste with export right only",
             u"HotKeyEinfügen"_s,
             with(grid, [](auto &f) { f.rEdit = false; }),
             Cancels},
            {"grid: copy without any right",
             u"Copy"_s,
             with(grid,
                  [](auto &f) {
                      // Either right is enough for copying: with rEdit alone taken away the key
                      // still runs. Only the loss of both cancels it, whereas Cut depends on
                      // rEdit.
                      f.rEdit = false;
                      f.rExp = false;
                  }),
             Cancels},
            {"grid: cut with edit right only",
             u"Cut"_s,
             with(grid, [](auto &f) { f.rExp = false; }),
             Runs},
            {"grid: select all", u"SelectAll"_s, grid, Cancels},
            {"grid: select none", u"SelectNone"_s, grid, Cancels},
            {"grid: line", u"InsertLine"_s, grid, Cancels},
            {"grid: undo", u"Undo"_s, grid, Runs},
            // Other elements.
            {"text: tab in a table",
             u"HotKeyStrgTab"_s,
             with(text, [](auto &f) { f.caretInTable = true; }),
             {false, ShortcutAction::InsertTab}},
            {"text: tab outside a table", u"HotKeyStrgTab"_s, text, Runs},
            {"text: select all with export right", u"SelectNone"_s, text, Runs},
            {"text: select all without export right",
             u"SelectNone"_s,
             with(text, [](auto &f) { f.rExp = false; }),
             Cancels},
            {"pdf: select all without export right",
             u"SelectAll"_s,
             with(inElement(18), [](auto &f) { f.rExp = false; }),
             Cancels},
            {"folder: list shown",
             u"SelectNone"_s,
             with(folder,
                  [](auto &f) {
                      // The export right is taken away to show that selecting the list's rows does
                      // not need it, unlike select all in a text.
                      f.folderListVisible = true;
                      f.rExp = false;
                  }),
             {false, ShortcutAction::SelectFolderListRows}},
            {"folder: list hidden",
             u"SelectAll"_s,
             with(folder, [](auto &f) { f.rExp = false; }),
             Runs},
            {"text: copy", u"Copy"_s, text, Runs},
            {"text: paste", u"HotKeyEinfügen"_s, text, Runs},
    };
    for (const Case &c : cases) {
        // Names the case in a failure message; the loop goes on, so one run reports all failing
        // cases.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DecideShortcut(c.key, c.facts), c.expected);
    }
}

namespace {

// The order of the members matters: access comes from windows, and filter is built with access.
// The clock lambda captures this, so a copied fixture would still read the time of the original.
struct FilterFixture
{
    // Time in milliseconds, moved on by the tests themselves, so that none has to wait.
    qint64 now = 100000;
    test::FakeMemoWindow memo;
    test::FakeMemoWindows windows;
    MemoWindowAccess access = windows.access();
    ShortcutKeyFilter filter{access, [this] {
                                 return now;
                             }};

    // Sends one key as a button tool and returns the flag, which starts as false and becomes true
    // only if the filter sets it.
    bool cancelled(const QString &key)
    {
        platform::CommandTool tool(key, platform::ToolKind::Button);
        bool cancel = false;
        filter.Dock_ShortcutKey(&tool, cancel);
        return cancel;
    }
};

} // namespace

// Counted from the first key, the events fall at 0, 200, 249, 250, 500 and 749 ms. Those at 0, 250
// and 500 are accepted; the last is dropped because it comes 249 ms after the one at 500.
TEST(ShortcutKeyFilter, DropsShortcutsWithin250MsOfTheLastAcceptedOne)
{
    FilterFixture f;
    const struct
    {
        qint64 advance;
        bool cancelled;
    } steps[] = {{0, false}, {200, true}, {49, true}, {1, false}, {250, false}, {249, true}};
    // Only accepted events move the time: 200 + 49 after the first is still too soon, 250 is not.
    int i = 0;
    for (const auto &s : steps) {
        SCOPED_TRACE(i++);
        f.now += s.advance;
        // NeuMemo runs even without a memo window, so a cancel here can only come from the time
        // gap.
        EXPECT_EQ(f.cancelled(u"NeuMemo"_s), s.cancelled);
    }
}

TEST(ShortcutKeyFilter, ActsOnTheMemoWindowAsDecided)
{
    FilterFixture f;
    f.windows.currentWindow = &f.memo;
    f.memo.activeControl = u"treMemo"_s;
    EXPECT_TRUE(f.cancelled(u"Copy"_s));
    // Beyond the 250 ms gap; without this step the next key would be dropped and its call would be
    // absent from the list below.
    f.now += 300;
    f.memo.activeControl = u"rtfText"_s;
    f.memo.caretInTable = true;
    // An action does not imply a cancel: the tab is inserted and the key still counts as not
    // cancelled.
    EXPECT_FALSE(f.cancelled(u"HotKeyStrgTab"_s));
    // The Insert key toggles: overwrite after the first press, insert after the second.
    f.now += 300;
    EXPECT_TRUE(f.cancelled(u"HotKeyInsertKey"_s));
    f.now += 300;
    EXPECT_TRUE(f.cancelled(u"HotKeyInsertKey"_s));
    // Compares the whole list in order, so a surplus, absent or swapped call fails as well.
    EXPECT_EQ(f.memo.calls,
              (QStringList{u"focusEditor"_s, u"insertTab"_s, u"overwrite 1"_s, u"overwrite 0"_s}));
}
