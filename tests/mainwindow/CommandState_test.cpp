/*
 * Checks which commands are enabled or visible for the current element, in two layers. The table
 * feeds plain inputs to DecideCommandState and compares the decision, then passes its conditions
 * on to StandardBarEntryEnabled for the standard bar. The window tests call EnableDisableIcons on
 * a real main window with a fake memo and check that such decisions arrive at the tools, the bar
 * entries and the memo. An empty optional stands for a state that is left alone, which is
 * different from switching it off.
 */
#include "FakeMemoWindow.h"
#include "MainWindowFixture.h"

#include <mainwindow/CommandState.h>

#include <platform/commandbars/CommandBar.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/commandbars/CommandEntry.h>
#include <platform/commandbars/CommandTool.h>

using namespace Qt::Literals::StringLiterals;
using namespace qx;
using namespace qx::test;

namespace {

// Short names for the two properties, to keep the rows of the table readable.
constexpr auto On = ToolStateChange::Enabled;
constexpr auto Shown = ToolStateChange::Visible;

// One tool and one of its two properties. A tool that should be checked for both needs two rows.
struct ToolExpectation
{
    const char16_t *key;
    ToolStateChange::Property property;
    std::optional<bool> value; // nullopt: not touched
};

// An entry of the standard bar. An empty value means that no decision is made for it, as for Help
// in a locked text memo.
struct BarExpectation
{
    const char16_t *key;
    std::optional<bool> enabled;
};

// One input with the results expected from it. The lists name the tools worth checking in that
// situation; a tool that is not listed is not tested.
struct CommandStateCase
{
    // Becomes part of the test's name, so it may hold letters, digits and underscores and must be
    // unique in the table.
    const char *name;
    CommandStateInput input;
    // Empty where the format bar is not decided on, as for the calculation, code and folder cases.
    // In the text memo cases it is true, or false once the memo is locked.
    std::optional<bool> formatBar;
    // Follows the same pattern, but needs more to be true: the CtrlChars tool must be checked and
    // the memo unlocked. TextMemoUnlocked gives true, TextMemoLocked gives false although the tool
    // is checked there too.
    std::optional<bool> controlChars;
    bool quickSearch;
    QList<ToolExpectation> tools;
    QList<BarExpectation> bar;
};

// Sets the type and the edit right and leaves the other fields at their defaults, so a case states
// just what differs from an ordinary element.
CommandStateInput element(int type, bool editRight = true)
{
    CommandStateInput in;
    in.elementType = type;
    in.editRight = editRight;
    return in;
}

// Works on its own copy and returns it, which lets a case be written as a single expression. The
// parameter is a plain function pointer, so the lambda passed in cannot capture anything.
CommandStateInput with(CommandStateInput in, void (*change)(CommandStateInput &))
{
    change(in);
    return in;
}

// Cases differ in one condition where possible, so that a failure points to its cause. Compare
// Folder with FocusOnTreeOnFolder: both use type 2, but the second has the focus on the tree and
// expects Cut, Copy and Insert disabled. The list is built on the first call and lives until the
// program ends, so returning a reference is fine.
const QList<CommandStateCase> &commandStateCases()
{
    static const QList<CommandStateCase> cases{
            {"TextMemoUnlocked",
             with(element(10), [](CommandStateInput &i) { i.ctrlCharsChecked = true; }),
             true,
             true,
             true,
             {{u"mnuInsert", Shown, true},
              {u"mnuFormat", Shown, true},
              {u"mnuTabelle", Shown, true},
              {u"WordDirekt", Shown, true},
              {u"ExcelDirekt", Shown, false},
              {u"PDFDirekt", Shown, false},
              {u"HeadFootSwitch", Shown, std::nullopt},
              {u"TableInsert", On, true},
              {u"MerkeLastMemo", On, true}},
             {{u"TableInsert", true},
              {u"WordDirekt", true},
              {u"TSortUp", false},
              {u"DeleteSplit", false},
              {u"PrintPreview", true},
              {u"Cut", true}}},
            {"TextMemoLocked",
             with(element(10),
                  [](CommandStateInput &i) { i.docLockChecked = i.ctrlCharsChecked = true; }),
             false,
             false,
             true,
             {{u"Insert", Shown, false},
              {u"Cut", Shown, false},
              {u"Copy", Shown, true},
              {u"mnuInsert", Shown, false},
              {u"mnuFormat", Shown, false},
              {u"mnuTabelle", Shown, false},
              {u"WordDirekt", Shown, false},
              {u"DokLock", On, true}},
             {{u"DokLock", true},         {u"PrintPreview", true},
              {u"Rueckg", true},          {u"Wdhlng", true},
              {u"WordDirekt", false},     {u"PDFDirekt", false},
              {u"ExcelDirekt", false},    {u"Cut", false},
              {u"Insert", false},         {u"FormatUE", false},
              {u"SubLink", false},        {u"TimeStamp", false},
              {u"InsertDate", false},     {u"InsertTime", false},
              {u"HeadFootSwitch", false}, {u"HeadFootProp", false},
              {u"ClipboardWatch", false}, {u"GoTray", false},
              {u"TableInsert", false},    {u"FieldDel", false},
              {u"ScrCapt", false},        {u"SubArchiv", std::nullopt},
              {u"Help", std::nullopt},    {u"Copy", std::nullopt}}},
            {"TextMemoWithoutAccess",
             with(element(10), [](CommandStateInput &i) { i.noAccessShown = true; }),
             true,
             false,
             false,
             {{u"ListFormat", On, false},
              {u"Ruler", On, false},
              {u"PageLayout", On, false},
              {u"TextWrap", On, false},
              {u"InsertDate", Shown, false},
              {u"InsertTime", Shown, false},
              {u"TimeStamp", Shown, false},
              {u"DokLock", On, false},
              {u"QXPass", On, false}},
             {{u"DokLock", true}, {u"Rueckg", false}}},
            {"CalculationMemo",
             element(15),
             std::nullopt,
             std::nullopt,
             true,
             {{u"ExcelDirekt", Shown, true},
              {u"HeadFootSwitch", Shown, false},
              {u"HeadFootProp", Shown, false},
              {u"mnuTabelle", Shown, false},
              {u"mnuFormat", Shown, true},
              {u"WordDirekt", Shown, false}},
             {{u"TSortUp", true},
              {u"TSortDown", true},
              {u"DeleteSplit", true},
              {u"TableInsert", false},
              {u"DokLock", false}}},
            {"CodeMemo",
             element(21),
             std::nullopt,
             std::nullopt,
             true,
             {{u"SubLink", Shown, false},
              {u"mnuFormat", Shown, false},
              {u"mnuInsert", Shown, true},
              {u"HeadFootSwitch", Shown, false},
              {u"HeadFootProp", Shown, false}},
             {{u"FormatUE", false}, {u"TSortUp", false}, {u"Cut", true}}},
            {"CodeMemoWithoutEditRight",
             element(21, false),
             std::nullopt,
             std::nullopt,
             true,
             {{u"mnuInsert", Shown, false}, {u"FormatUE", On, false}, {u"ListFormat", On, true}},
             {{u"Rueckg", true}}},
            {"Folder",
             element(2),
             std::nullopt,
             std::nullopt,
             false,
             {{u"Insert", Shown, true},
              {u"Cut", Shown, true},
              {u"Copy", Shown, false},
              {u"mnuInsert", Shown, false},
              {u"HeadFootSwitch", Shown, std::nullopt}},
             {{u"Cut", true}, {u"TableInsert", false}, {u"DokLock", true}}},
            {"NothingSelected",
             element(0),
             std::nullopt,
             std::nullopt,
             false,
             {{u"Copy", Shown, false}, {u"PDFDirekt", Shown, false}, {u"MerkeLastMemo", On, true}},
             {{u"PrintPreview", true}}},
            {"FocusOnTreeWithAccess",
             with(element(10), [](CommandStateInput &i) { i.focusOnTree = true; }),
             true,
             false,
             true,
             {{u"FormatUE", On, false},
              {u"SubRowOrColDel", On, false},
              {u"DeleteSplit", On, false},
              {u"Chars", On, false},
              {u"Paragraph", On, false},
              {u"ListFormat", On, false},
              {u"Cut", On, std::nullopt},
              {u"Copy", On, std::nullopt},
              {u"Insert", On, std::nullopt}},
             {}},
            {"FocusOnTreeOnFolder",
             with(element(2), [](CommandStateInput &i) { i.focusOnTree = true; }),
             std::nullopt,
             std::nullopt,
             false,
             {{u"Cut", On, false}, {u"Copy", On, false}, {u"Insert", On, false}},
             {}},
    };
    return cases;
}

// Needs no set-up of its own, because the decision under test takes its whole input as a value.
class CommandStateTable : public testing::TestWithParam<CommandStateCase>
{};

TEST_P(CommandStateTable, ToolsFollowTheElementKindLockRightsAndFocus)
{
    const CommandStateCase &c = GetParam();
    const CommandState state = DecideCommandState(c.input);
    // Comparing optionals keeps "not decided" apart from "off": an empty result does not match an
    // expected false.
    EXPECT_EQ(state.formatBarEnabled, c.formatBar);
    EXPECT_EQ(state.showControlChars, c.controlChars);
    EXPECT_EQ(state.quickSearchEnabled, c.quickSearch);
    // Asks for the one property that the row names. The failure text adds the key and the
    // property, because one case holds many rows.
    for (const ToolExpectation &t : c.tools)
        EXPECT_EQ(state.toolState(QString::fromUtf16(t.key), t.property), t.value)
                << QString::fromUtf16(t.key).toStdString()
                << (t.property == On ? " enabled" : " visible");
    // The standard bar is worked out from the conditions that the decision returned, so an error
    // there shows up here as well.
    for (const BarExpectation &b : c.bar)
        EXPECT_EQ(StandardBarEntryEnabled(QString::fromUtf16(b.key), state.conditions), b.enabled)
                << QString::fromUtf16(b.key).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Elements,
                         CommandStateTable,
                         testing::ValuesIn(commandStateCases()),
                         [](const testing::TestParamInfo<CommandStateCase> &info) {
                             // Names the test after the case instead of its index, so adding a
                             // case does not rename the others.
                             return std::string(info.param.name);
                         });

// Adds to the window and its fake memo a format bar of six entries, Save first, that belongs to
// the memo and not to the main window.
class CommandStateOfTheWindow : public MainWindowWithFakeMemo
{
protected:
    void SetUp() override
    {
        // The base has to run first, since it prepares the window and the memo that the following
        // lines and the tests use.
        MainWindowWithFakeMemo::SetUp();
        platform::CommandBar *bar = format.addBar(u"Format"_s, platform::BarKind::ToolBar);
        for (const auto &key :
             {u"Save"_s, u"StyleDlg"_s, u"cboStyles"_s, u"FontName"_s, u"Bold"_s, u"FontColor"_s})
            bar->addEntry(format.addTool(key, platform::ToolKind::Button));
        // The memo gets a pointer while the fixture keeps the bars, so the tests can look at the
        // same object that the window changes.
        memo.dockFormat = &format;
    }

    platform::CommandBars format;
};

// Follows one memo through locking and unlocking. Both calls work on the same window, so the
// second half also shows what the first call left behind.
TEST_F(CommandStateOfTheWindow, ALockedTextMemoDisablesItsFormatBarAndTextCommands)
{
    frmMDI &w = *window;
    memo.type = 10;
    // Leaves the redrawing of the memo's format bars off after the update, which the check of
    // Redraw() below relies on.
    memo.allowUpdateToolbar = false;
    w.Dock->tool(u"DokLock"_s)->setChecked(1);
    // Checked although the memo is locked: the lock must win and hide the control characters, and
    // the tick must still count after unlocking.
    w.Dock->tool(u"CtrlChars"_s)->setChecked(1);
    // Set beforehand so that the later check proves the update removes the group line; otherwise
    // it might never have been there.
    w.Dock->bar(u"tbStandard"_s)->entry(u"Copy"_s)->setBeginGroup(true);

    w.EnableDisableIcons(false);

    platform::CommandBar *bar = format.bar(u"Format"_s);
    // Entries count from 1. Save, the first one, stays usable in a locked memo, while entries 2 to
    // 6 are disabled.
    EXPECT_TRUE(bar->entryAt(1)->Enabled());
    for (int i = 2; i <= bar->count(); ++i)
        EXPECT_FALSE(bar->entryAt(i)->Enabled()) << i;
    EXPECT_FALSE(format.Redraw());
    // The main window's own bars are drawing again after the update, unlike the memo's.
    EXPECT_TRUE(w.Dock->Redraw());
    EXPECT_EQ(memo.controlChars, 0);
    EXPECT_FALSE(entryOf(u"tbStandard"_s, u"Cut"_s)->Enabled());
    EXPECT_TRUE(entryOf(u"tbStandard"_s, u"DokLock"_s)->Enabled());
    EXPECT_FALSE(entryOf(u"tbStandard"_s, u"Copy"_s)->BeginGroup());
    EXPECT_FALSE(w.Dock->tool(u"Insert"_s)->Visible());
    // A locked text can still be copied, so Copy stays visible while Insert is hidden.
    EXPECT_TRUE(w.Dock->tool(u"Copy"_s)->Visible());
    EXPECT_FALSE(w.Dock->tool(u"PDFDirekt"_s)->Visible());
    EXPECT_TRUE(w.DockSuch->tool(u"cboSuche"_s)->Enabled());

    // Unlocking brings the text commands back, the first four entries keep their state.
    entryOf(u"tbStandard"_s, u"NewDB"_s)->setEnabled(false);
    // Just the lock changes between the two calls. CtrlChars is still checked, so the control
    // characters go from 0 back to 1.
    w.Dock->tool(u"DokLock"_s)->setChecked(0);
    w.EnableDisableIcons(false);
    EXPECT_TRUE(bar->entryAt(2)->Enabled());
    EXPECT_EQ(memo.controlChars, 1);
    EXPECT_TRUE(entryOf(u"tbStandard"_s, u"Cut"_s)->Enabled());
    // NewDB was disabled by hand before the second call. If the update touched the leading
    // entries, it would be enabled again here.
    EXPECT_FALSE(entryOf(u"tbStandard"_s, u"NewDB"_s)->Enabled());
    EXPECT_TRUE(w.Dock->tool(u"Insert"_s)->Visible());
}

// With no memo window there is no element type to go by. The result resembles that of a folder in
// the table: Copy is hidden, while Cut stays visible but disabled, and quick search is off.
TEST_F(CommandStateOfTheWindow, WithoutAMemoWindowTheCommandsCountAsAnotherType)
{
    frmMDI &w = *window;
    // Removed after the fixture's set-up, so the memo and its format bars still exist and can be
    // checked for being left alone.
    memoWindows.currentWindow = nullptr;
    w.EnableDisableIcons(true);
    EXPECT_FALSE(w.DockSuch->tool(u"cboSuche"_s)->Enabled());
    EXPECT_FALSE(w.Dock->tool(u"Copy"_s)->Visible());
    EXPECT_TRUE(w.Dock->tool(u"Cut"_s)->Visible());
    EXPECT_FALSE(w.Dock->tool(u"Cut"_s)->Enabled());
    // The format painter is reached through the global pointer here, the same one the command
    // router uses to uncheck it.
    EXPECT_FALSE(Global::FormatPainterTool->Enabled());
    // The memo's bars are not touched when no memo is current, so their redrawing stays on.
    EXPECT_TRUE(format.Redraw());
}

} // namespace
