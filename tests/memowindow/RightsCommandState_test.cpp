// The main window's commands by the rights on the current element, on the real command
// layout: what a missing read, edit or export right takes away, and when the state counts as
// unchanged.
#include <memowindow/RightsCommandState.h>

#include <core/Global.h>
#include <mainwindow/MainWindowLayout.h>
#include <platform/commandbars/CommandBar.h>
#include <platform/commandbars/CommandBars.h>

#include <support/QtGtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace qx;
using qx::RightsCommandState::Input;

namespace {

// Checks how the rights on the current element switch the main window's menus, bars and tools.
// Each test starts from this input, a regular element with every right, takes single rights away
// and runs RightsCommandState::Apply on a command layout built by MainWindowLayout. The signature
// test needs no layout: it compares the strings that tell whether the state has changed.
Input memoWithAllRights()
{
    Input in;
    in.dataKey = u"{00000000-0000-4000-8000-00000000000A}"_s;
    in.type = 10;
    in.rights = ElementRights::UserRights::all(/*isRoot*/ false);
    in.IsRegularElement = true;
    return in;
}

} // namespace

TEST(RightsCommandState, MissingRightsTakeTheirMenusBarsAndToolsAway)
{
    // Each row builds its input with a lambda called on the spot, so a case states only what
    // differs from full rights. The two lists name what must be hidden and what must be disabled.
    const struct
    {
        const char *name;
        Input in;
        QStringList hidden, disabled;
    } cases[] = {
            {"no read right, notice shown",
             [] {
                 Input in = memoWithAllRights();
                 in.rights = {};
                 // The delete right is left on, which shows that it alone brings none of the
                 // listed commands back.
                 in.rights.rDel = true;
                 in.noAccess = true;
                 return in;
             }(),
             {u"mnuExtras"_s, u"mnuAnsicht"_s, u"mnuBearbeiten"_s},
             {u"tbStandard"_s, u"tbTree"_s, u"rRead"_s}},
            {"read only",
             [] {
                 Input in = memoWithAllRights();
                 in.rights.rEdit = in.rights.rEditTestObOK = false;
                 return in;
             }(),
             {u"mnuBearbeiten"_s, u"mnuInsert"_s, u"mnuFormat"_s, u"mnuTabelle"_s},
             {u"Insert"_s, u"TableInsert"_s, u"DokLock"_s, u"FormatUE"_s, u"NodeMove"_s,
              u"NodeColor"_s, u"SubLink"_s, u"rEdit"_s}},
            {"no export right",
             [] {
                 Input in = memoWithAllRights();
                 // Without the export right moving is refused along with copying and printing,
                 // although the edit right is still there.
                 in.rights.rExp = false;
                 return in;
             }(),
             {},
             {u"Printing"_s, u"PDFDirekt"_s, u"NodeCopy"_s, u"NodeMove"_s, u"rExp"_s}},
            {"search tab shown", [] {
                 Input in = memoWithAllRights();
                 in.treeTabShown = false;
                 return in;
             }(),
             {}, {u"tbTree"_s}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A new layout for each case keeps the refusals of one from showing up in the next.
        platform::CommandBars dock;
        MainWindowLayout::BuildDock(dock);
        Global::FormatPainterTool = dock.tool(u"FormatUE"_s);
        // Everything starts usable, so that each refusal is the rights' doing.
        for (const QString &key : c.disabled) {
            // A key may name a bar or a tool; the bar is tried first, here and in the check below.
            if (platform::CommandBar *bar = dock.bar(key))
                bar->setEnabled(true);
            else
                dock.tool(key)->setEnabled(true);
        }
        RightsCommandState::Apply(c.in, dock);
        // The tool belongs to this case's layout, which ends with the loop pass, so the global
        // must not keep pointing at it.
        Global::FormatPainterTool = nullptr;
        for (const QString &key : c.hidden)
            EXPECT_FALSE(dock.tool(key)->Visible()) << key.toStdString();
        for (const QString &key : c.disabled) {
            if (platform::CommandBar *bar = dock.bar(key))
                EXPECT_FALSE(bar->Enabled()) << key.toStdString();
            else
                EXPECT_FALSE(dock.tool(key)->Enabled()) << key.toStdString();
        }
    }
}

TEST(RightsCommandState, TheEditRightGivesTheEditMenuBackButLeavesInsertToTheCommandEnabling)
{
    platform::CommandBars dock;
    MainWindowLayout::BuildDock(dock);
    Input readOnly = memoWithAllRights();
    readOnly.rights.rEdit = readOnly.rights.rEditTestObOK = false;
    RightsCommandState::Apply(readOnly, dock);
    // The second call works on the layout the first one restricted. The edit menu becomes visible
    // again, while mnuInsert and TableInsert stay as the read-only state left them.
    RightsCommandState::Apply(memoWithAllRights(), dock);
    EXPECT_TRUE(dock.tool(u"mnuBearbeiten"_s)->Visible());
    EXPECT_FALSE(dock.tool(u"mnuInsert"_s)->Visible());
    EXPECT_FALSE(dock.tool(u"TableInsert"_s)->Enabled());
}

TEST(RightsCommandState, TheSignatureChangesWithTheElementEachRightAndTheNotice)
{
    const Input base = memoWithAllRights();
    const QString signature = RightsCommandState::Signature(base);
    // Each change is applied to a fresh copy of the base and must by itself give another
    // signature. A part left out of the signature would let a change of rights pass as unchanged.
    const std::function<void(Input &)> changes[] = {
            [](Input &in) { in.dataKey = u"{00000000-0000-4000-8000-00000000000B}"_s; },
            [](Input &in) { in.rights.rRead = false; },
            [](Input &in) { in.rights.rEdit = false; },
            [](Input &in) { in.rights.rDel = false; },
            [](Input &in) { in.rights.rExp = false; },
            [](Input &in) { in.rights.rChg = false; },
            [](Input &in) { in.noAccess = true; },
    };
    for (const auto &change : changes) {
        Input in = base;
        change(in);
        EXPECT_NE(RightsCommandState::Signature(in), signature);
    }
    Input moved = base;
    moved.hasPreviousSibling = true; // the place alone is no new state
    EXPECT_EQ(RightsCommandState::Signature(moved), signature);
}
