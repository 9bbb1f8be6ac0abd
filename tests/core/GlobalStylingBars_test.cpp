// The design styles as the bar hosts and pane managers record them, and the English texts
// that the bars' tables put on their tools.
#include <core/EnglishOnly.h>
#include <core/Global.h>
#include <core/GlobalStyling.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/docking/Pane.h>
#include <platform/docking/PaneHost.h>
#include <platform/runtime/ComError.h>

#include <support/MsgBoxAnswers.h>
#include <support/QtGtest.h>

#include <QDialog>
#include <QMainWindow>
#include <QSet>
#include <QWidget>

#include <memory>

using namespace Qt::Literals::StringLiterals;
using namespace qx;
using platform::BarAppearance;
using platform::CommandBars;
using platform::CommandTool;
using platform::ToolKind;

namespace {

// Both marks end a piece instead of standing between two, so a complete table finishes with an
// EntryEnd.
constexpr QChar EntryEnd = u'\u00B3';
constexpr QChar FieldEnd = u'\u00B2';

// One table row: it sets one property of one tool. The letter chooses the property (C caption, D
// description, T tooltip, L label, S text), and a tool with several texts has several rows with
// the same key.
struct Entry
{
    QString kind, key, letter, text;
};

// Splits a table into its rows. The piece behind the last EntryEnd is left out, so "a³b³" splits
// into three pieces and gives two entries, and an empty table gives none. A last row without its
// mark would be dropped as well.
QList<Entry> entriesOf(const QString &table)
{
    QList<Entry> entries;
    const QStringList pieces = table.split(EntryEnd);
    for (qsizetype i = 0; i + 1 < pieces.size(); ++i) {
        const QStringList f = pieces.at(i).split(FieldEnd);
        // value() fills a missing field with an empty string, so a short row reaches the checks of
        // the tests instead of failing on an index.
        entries.append({f.value(0), f.value(1), f.value(2), f.value(3)});
    }
    return entries;
}

QString tableOf(const QString &barKey)
{
    return EnglishOnly::GetBarTexts(barKey);
}

// A form of the given name holding a bar host "Dock" with a tool for every key of a table.
struct FakeForm
{
    // The form name and the bar name together make the bar key: "sidFav" and "Dock" give
    // "sidFavDock". Keys in leaveOut get no tool, which lets a test play a bar that lacks one its
    // table names.
    FakeForm(const QString &formName, const QString &tableKey, const QSet<QString> &leaveOut = {})
    {
        form.setObjectName(formName);
        dock = new CommandBars(&form);
        dock->setObjectName(u"Dock"_s);
        for (const Entry &e : entriesOf(tableOf(tableKey))) {
            // Runs once for each row and not once for each key, so a tool with a caption and a
            // description is asked for twice. Kind 2 makes a combo, and other kinds become
            // buttons.
            if (!leaveOut.contains(e.key))
                dock->addTool(e.key, e.kind == u"2" ? ToolKind::Combo : ToolKind::Button);
        }
    }
    CommandTool *tool(const QString &key) const { return dock->tool(key); }

    QWidget form;
    CommandBars *dock = nullptr;
};

class GlobalStylingBars : public testing::Test
{
protected:
    // The styling state and the theme callback are static and shared by the whole test process.
    // They are cleared before and after each test, so that no colour or callback reaches a
    // neighbouring test.
    void SetUp() override
    {
        GlobalStyling::ResetState();
        GlobalStyling::SystemThemeNumber = {};
    }
    void TearDown() override
    {
        GlobalStyling::ResetState();
        GlobalStyling::SystemThemeNumber = {};
    }
};

} // namespace

TEST_F(GlobalStylingBars, EveryTableIsWellFormedWithItsNumberOfEntries)
{
    // The numbers count rows, not tools. The order of the lines matters too, because the collected
    // keys are compared at the end with the list from BarKeys(). A new table needs a line here at
    // the same position.
    const struct
    {
        QString key;
        int entries;
    } bars[] = {{u"frmMDIDock"_s, 379},
                {u"frmMDIDockSuch"_s, 7},
                {u"frmMemoDockFormat"_s, 118},
                {u"frmMemoDockFunc"_s, 12},
                {u"frmPrintPrevDock"_s, 20},
                {u"frmPrintPrevSprDock"_s, 14},
                {u"frmVorlagenDetailsDock"_s, 4},
                {u"sidDetailsDock"_s, 8},
                {u"sidFavDock"_s, 9},
                {u"sidMMLinksDock"_s, 10},
                {u"sidSchDock"_s, 8},
                {u"sidTagDock"_s, 16},
                {u"sidVorDock"_s, 13}};
    QStringList keys;
    for (const auto &bar : bars) {
        SCOPED_TRACE(bar.key.toStdString());
        keys.append(bar.key);
        const QString table = tableOf(bar.key);
        EXPECT_TRUE(table.endsWith(EntryEnd));
        const QList<Entry> entries = entriesOf(table);
        EXPECT_EQ(entries.size(), bar.entries);
        QSet<QString> seen;
        for (const Entry &e : entries) {
            SCOPED_TRACE((e.key + u' ' + e.letter).toStdString());
            EXPECT_EQ(table.count(EntryEnd), entries.size());
            // contains() looks for a substring and is also true for an empty string or for "DT",
            // so the length check is what limits the field to a single letter.
            EXPECT_TRUE(u"CDTLS"_s.contains(e.letter) && e.letter.size() == 1);
            EXPECT_FALSE(e.key.isEmpty());
            EXPECT_FALSE(e.text.isEmpty());
            bool number = false;
            e.kind.toInt(&number);
            // The kind is kept as text in the table; toInt reports through the flag whether it can
            // be read as a number.
            EXPECT_TRUE(number);
            // One text per property of a tool.
            EXPECT_FALSE(seen.contains(e.key + e.letter));
            // Key and letter together identify a property, so Add may occur with C and with D, but
            // not twice with C.
            seen.insert(e.key + e.letter);
        }
    }
    EXPECT_EQ(EnglishOnly::BarKeys(), keys);
}

TEST_F(GlobalStylingBars, AnUnknownBarKeyWarnsAndTheBarKeepsItsTexts)
{
    // The answer has to be queued before the call, since the message box opens inside
    // ApplyBarTexts.
    test::MsgBoxAnswers answers;
    answers.answer(1);
    QWidget form;
    form.setObjectName(u"frmX"_s);
    auto *dock = new CommandBars(&form);
    dock->setObjectName(u"Dock"_s);
    dock->addTool(u"Copy"_s, ToolKind::Button)->setCaption(u"Kopieren"_s);
    // The key is built from the names given above, "frmXDock", and no table exists for it. The bar
    // has to stay usable, so the caption it was designed with remains.
    GlobalStyling::ApplyBarTexts(*dock, GlobalStyling::BarKey(*dock));
    ASSERT_EQ(answers.shown().size(), 1);
    EXPECT_EQ(answers.shown().at(0).title, u"Error 9918"_s);
    EXPECT_EQ(answers.shown().at(0).prompt, u"Error on DockSet"_s);
    EXPECT_EQ(dock->tool(u"Copy"_s)->Caption(), u"Kopieren"_s);
}

TEST_F(GlobalStylingBars, AToolKeyTheBarLacksReportsOnceAndLeavesTheLaterEntriesDesigned)
{
    // The favourites table: Add C, Add D, then cboGrpTyp, then Delete, Rename, ...
    const QList<Entry> entries = entriesOf(tableOf(u"sidFavDock"_s));
    // The test depends on the third row being the one left out. If the table is reordered, it
    // stops here instead of failing further down for an unclear reason.
    ASSERT_EQ(entries.at(2).key, u"cboGrpTyp"_s);
    FakeForm fav(u"sidFav"_s, u"sidFavDock"_s, {u"cboGrpTyp"_s});
    // These captions stand for designed texts. Both tools exist on the bar and have rows in the
    // table, so captions that stay unchanged show that work stopped at the missing key.
    fav.tool(u"Delete"_s)->setCaption(u"Löschen"_s);
    fav.tool(u"SortUp"_s)->setCaption(u"Aufsteigend"_s);
    test::MsgBoxAnswers answers;
    answers.answer(1);
    GlobalStyling::ApplyBarTexts(*fav.dock, u"sidFavDock"_s);
    EXPECT_EQ(answers.shown().size(), 1);
    // Both rows of Add come before the missing key, so its caption and its description are already
    // replaced.
    EXPECT_EQ(fav.tool(u"Add"_s)->Caption(), u"Add Current Element as Favorite"_s);
    EXPECT_EQ(fav.tool(u"Add"_s)->Description(), u"Add Current Element"_s);
    EXPECT_EQ(fav.tool(u"Delete"_s)->Caption(), u"Löschen"_s);
    EXPECT_EQ(fav.tool(u"SortUp"_s)->Caption(), u"Aufsteigend"_s);
}

TEST_F(GlobalStylingBars, TheLetterChoosesThePropertyExactly)
{
    // Whole and exact letters are needed: "X", "c" and "CD" leave all five properties empty. The
    // {} entries are null strings, which compare equal to empty ones in Qt.
    const struct
    {
        const char *name;
        QString letter;
        QString caption, description, toolTip, label, text;
    } cases[] = {
            {"caption", u"C"_s, u"New"_s, {}, {}, {}, {}},
            {"description", u"D"_s, {}, u"New"_s, {}, {}, {}},
            {"tooltip", u"T"_s, {}, {}, u"New"_s, {}, {}},
            {"label", u"L"_s, {}, {}, {}, u"New"_s, {}},
            {"text", u"S"_s, {}, {}, {}, {}, u"New"_s},
            {"unknown letter", u"X"_s, {}, {}, {}, {}, {}},
            {"lower case", u"c"_s, {}, {}, {}, {}, {}},
            {"two letters", u"CD"_s, {}, {}, {}, {}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new tool, so a property set by an earlier case cannot hide a wrong one.
        CommandTool tool(u"Tool"_s, ToolKind::Combo);
        GlobalStyling::SetToolText(tool, c.letter, u"New"_s);
        EXPECT_EQ(tool.Caption(), c.caption);
        EXPECT_EQ(tool.Description(), c.description);
        EXPECT_EQ(tool.ToolTip(), c.toolTip);
        EXPECT_EQ(tool.Label(), c.label);
        EXPECT_EQ(tool.Text(), c.text);
    }
}

TEST_F(GlobalStylingBars, TextsKeepTheirBlanksAndDoubledAmpersands)
{
    FakeForm memo(u"frmMemo"_s, u"frmMemoDockFormat"_s);
    GlobalStyling::ApplyBarTexts(*memo.dock, u"frmMemoDockFormat"_s);
    // The blanks around the word belong to the text, so the table must not be trimmed when it is
    // read. The single ampersand marks the shortcut letter.
    EXPECT_EQ(memo.tool(u"Save"_s)->Caption(), u" &Save "_s);
    EXPECT_EQ(memo.tool(u"cboGrpTyp"_s)->Label(), u"Sorting: "_s);
    FakeForm main(u"frmMDI"_s, u"frmMDIDock"_s);
    GlobalStyling::ApplyBarTexts(*main.dock, u"frmMDIDock"_s);
    // A doubled ampersand is how Qt shows a real one. The pair has to reach the tool unreduced, or
    // the sign would turn into a shortcut mark.
    EXPECT_EQ(main.tool(u"rExp"_s)->ToolTip(), u"Permission: Drag && Drop/Export/Print"_s);
    EXPECT_EQ(main.tool(u"AutostartUp"_s)->Caption(), u"Move Up One Position in Startup"_s);
    EXPECT_EQ(main.tool(u"Reorg"_s)->Caption(), u"Compact && Repair..."_s);
}

TEST_F(GlobalStylingBars, PopupAndListTextsGoToTheirBarsOnly)
{
    // Gives a preview bar whose zoom list has six percentages followed by three German names. The
    // form holds a QWidget, which cannot be copied, so it is handed back through a unique_ptr.
    const auto zoomBar = [](const QString &form) {
        auto f = std::make_unique<FakeForm>(form, u"frmPrintPrevDock"_s);
        CommandTool *zoom = f->dock->addTool(u"Zoom"_s, ToolKind::Combo);
        zoom->setComboItems({u"200%"_s,
                             u"150%"_s,
                             u"100%"_s,
                             u"75%"_s,
                             u"50%"_s,
                             u"25%"_s,
                             u"Seitenbreite"_s,
                             u"Seitenhöhe"_s,
                             u"Originalgröße"_s});
        return f;
    };
    // The key is passed in and not worked out from the form name, so one form serves for both
    // preview tables.
    for (const QString &key : {u"frmPrintPrevDock"_s, u"frmPrintPrevSprDock"_s}) {
        SCOPED_TRACE(key.toStdString());
        auto preview = zoomBar(u"frmPrintPrev"_s);
        GlobalStyling::SetBarPopupTexts(*preview->dock, key);
        const QStringList items = preview->tool(u"Zoom"_s)->ComboItems();
        EXPECT_EQ(items.mid(0, 6),
                  (QStringList{u"200%"_s, u"150%"_s, u"100%"_s, u"75%"_s, u"50%"_s, u"25%"_s}));
        // Entries are replaced by position: indexes 6 to 8 get the English names and the
        // percentages before them stay.
        EXPECT_EQ(items.mid(6),
                  (QStringList{u"Page Width"_s, u"Page Height"_s, u"Original Size"_s}));
    }
    // A shorter list keeps its entries and gets none added.
    auto shortList = zoomBar(u"frmPrintPrev"_s);
    // Seven entries leave just index 6 to replace. Its text differs from the one in the full list
    // and still becomes "Page Width", which shows that the position decides and not the old
    // wording.
    shortList->tool(u"Zoom"_s)->setComboItems(
            {u"100%"_s, u"50%"_s, u"25%"_s, u"10%"_s, u"5%"_s, u"1%"_s, u"Breite"_s});
    GlobalStyling::SetBarPopupTexts(*shortList->dock, u"frmPrintPrevDock"_s);
    EXPECT_EQ(shortList->tool(u"Zoom"_s)->ComboItems().size(), 7);
    EXPECT_EQ(shortList->tool(u"Zoom"_s)->ComboItems().last(), u"Page Width"_s);

    // Pop-up entries take their own captions; the tool keeps its own.
    QWidget form;
    form.setObjectName(u"frmMDI"_s);
    CommandBars main(&form);
    CommandTool *grid = main.addTool(u"ktxGridPopup"_s, ToolKind::Popup);
    CommandTool *rows = main.addTool(u"RowsInsOben"_s, ToolKind::Button);
    rows->setCaption(u"Zeilen oberhalb"_s);
    grid->addItem(rows);
    GlobalStyling::SetBarPopupTexts(main, u"sidDetailsDock"_s);
    // With the key of another bar the entry has no caption of its own and falls back to that of
    // its tool.
    EXPECT_EQ(grid->item(u"RowsInsOben"_s)->effectiveCaption(), u"Zeilen oberhalb"_s);
    GlobalStyling::SetBarPopupTexts(main, u"frmMDIDock"_s);
    // Now the entry has its own caption. The tool behind it is shared with the bar, so its caption
    // must not change with the pop-up's.
    EXPECT_EQ(grid->item(u"RowsInsOben"_s)->effectiveCaption(), u"Insert Row"_s);
    EXPECT_EQ(rows->Caption(), u"Zeilen oberhalb"_s);
}

TEST_F(GlobalStylingBars, SideBarsGetTextsButKeepTheirDesignedColours)
{
    // The lists differ on purpose: the tag bar keeps its first entry "Keine", the favourites bar
    // gets "None", and the search bar is checked on cboSuchIn instead of cboGrpTyp.
    const struct
    {
        QString form, table, list, firstEntry;
    } cases[] = {{u"sidTag"_s, u"sidTagDock"_s, u"cboGrpTyp"_s, u"Keine"_s},
                 {u"sidFav"_s, u"sidFavDock"_s, u"cboGrpTyp"_s, u"None"_s},
                 {u"sidSch"_s, u"sidSchDock"_s, u"cboSuchIn"_s, u"Full Tree"_s}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.table.toStdString());
        FakeForm side(c.form, c.table);
        CommandTool *list = side.tool(c.list);
        list->setComboItems({u"Keine"_s, u"nach Typ"_s, u"nach Gruppe"_s});
        GlobalStyling::StyleDockBar(*side.dock, 7);
        EXPECT_EQ(GlobalStyling::BarKey(*side.dock), c.table);
        EXPECT_FALSE(side.tool(u"cboGrpTyp"_s)->Label().isEmpty());
        EXPECT_EQ(list->ComboItems().first(), c.firstEntry);
        // Style 7 would fill the appearance and set FrameColor to 0x00E4D5CB, as the sidDetails
        // bar shows in the next test. For these side bars both keep their initial values, although
        // the bar is still redrawn.
        EXPECT_EQ(side.dock->appearance(), BarAppearance{});
        EXPECT_TRUE(side.dock->Redraw());
        EXPECT_EQ(GlobalStyling::FrameColor, 0u);
    }
}

TEST_F(GlobalStylingBars, EachStyleColoursTheBarAsItsTableSays)
{
    // A marker that equals none of the expected colours, so an entry the style leaves alone can be
    // told from one it writes.
    constexpr quint32 Untouched = 0x00123456;
    const struct
    {
        const char *name;
        int style;
        int theme;
        quint32 frame;
        bool setsWindowFrame;
        quint32 lookNumber;
    } cases[] = {
            {"Standard", 0, 0, 0x00A9A9A9, true, 0},
            {"Classic", 1, 0, 0x00A9A9A9, true, 0},
            {"Office 2003 with a theme", 2, 3, 0x00A9A9A9, true, 1},
            {"Office 2003 without a theme", 2, 0, 0x00A9A9A9, true, 0},
            {"Ocean Fresh", 3, 0, 0x00E2BFA3, true, 0},
            {"Safari", 4, 0, 0x00648686, true, 0},
            {"Silvermine", 5, 0, 0x00B3A2A2, true, 0},
            {"Dark blue", 6, 0, 0x00644532, false, Untouched},
            {"Scenic", 7, 0, 0x00E4D5CB, false, Untouched},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        GlobalStyling::ResetState();
        // Takes the theme by value and replaces the callback for each case. Style 2 depends on it:
        // theme 3 leads to look number 1, and theme 0 to look number 0.
        GlobalStyling::SystemThemeNumber = [theme = c.theme] {
            return theme;
        };
        FakeForm details(u"sidDetails"_s, u"sidDetailsDock"_s);
        BarAppearance &look = details.dock->appearance();
        // The markers are written before the styling runs. Styles 6 and 7 must leave both in
        // place, and the others overwrite them.
        look.WindowE0(1) = Untouched;
        look.LookNumber = Untouched;
        GlobalStyling::StyleDockBar(*details.dock, c.style);
        EXPECT_EQ(GlobalStyling::FrameColor, c.frame);
        EXPECT_EQ(look.FrameColor, c.frame);
        EXPECT_EQ(look.WindowE0.value(1), c.setsWindowFrame ? c.frame : Untouched);
        EXPECT_EQ(look.LookNumber, c.lookNumber);
        EXPECT_TRUE(details.dock->Redraw());
        // Only the scheme styles write S16, and Ocean Fresh does not.
        const quint32 s16 = c.style == 4 ? 0x00426262 : c.style == 5 ? 0x00756565 : 0;
        // The array counts from 0, so S16 is at index 15. ResetState at the top of the loop makes
        // the expected 0 valid after an earlier case has written it.
        EXPECT_EQ(GlobalStyling::Scheme[15], s16);
        // Classic is the one style here that records a look operation.
        EXPECT_EQ(look.LookOperations.size(), c.style == 1 ? 1 : 0);
    }
}

TEST_F(GlobalStylingBars, TheFixedLooksReadBackTheirRepeatedEntries)
{
    for (int style : {6, 7}) {
        SCOPED_TRACE(style);
        FakeForm details(u"sidDetails"_s, u"sidDetailsDock"_s);
        GlobalStyling::StyleDockBar(*details.dock, style);
        const BarAppearance &look = details.dock->appearance();
        // Two unset entries would compare equal as well, so fixed values are checked next to the
        // pairs. ToolC(2) is pinned to a colour below, and that pins ToolD(2) with it.
        EXPECT_EQ(look.ToolD(2), look.ToolC(2));
        EXPECT_EQ(look.DocumentA(6), look.DocumentA(1));
        EXPECT_EQ(look.BarD.value(1), style == 7 ? 0x00FCFCFCu : 0x00EBE7E3u);
        EXPECT_EQ(look.ToolC.value(2), style == 7 ? 0x000AA7FFu : 0x0065C3E5u);
        if (style == 7) {
            EXPECT_EQ(look.BarB(3), look.ToolA(2));
            EXPECT_EQ(look.BarA(2), look.BarA(1));
            EXPECT_EQ(look.BarC(2), look.BarC(1));
        } else {
            EXPECT_EQ(look.BarB(2), look.BarB(1));
            EXPECT_EQ(look.BarF[2](3), look.BarF[2](2));
        }
        // Entries the style leaves alone stay unset.
        EXPECT_FALSE(look.ToolA(1).has_value());
        EXPECT_FALSE(look.WindowC(1).has_value());
    }
}

TEST_F(GlobalStylingBars, TheSchemeStylesTakeTheirRecordAndAStyleAboveSevenTheOneItHolds)
{
    FakeForm details(u"sidDetails"_s, u"sidDetailsDock"_s);
    GlobalStyling::StyleDockBar(*details.dock, 4);
    const BarAppearance &safari = details.dock->appearance();
    // The number in the look is not the number in the record: entry 1 of BarA takes S3, and entry
    // 2 of DocumentA takes S9.
    EXPECT_EQ(safari.BarA.value(1), 0x0072A1A1u);      // S3
    EXPECT_EQ(safari.WindowB.value(9), 0x00FFFFFFu);   // fixed
    EXPECT_EQ(safari.DocumentA.value(2), 0x001C2A2Au); // S9
    EXPECT_EQ(safari.BarF[2].value(1), 3u);

    // A fresh run: style 9 applies the empty scheme record, its entries all 0.
    GlobalStyling::ResetState();
    FakeForm other(u"sidDetails"_s, u"sidDetailsDock"_s);
    GlobalStyling::StyleDockBar(*other.dock, 9);
    const BarAppearance &zero = other.dock->appearance();
    // Compared with an optional holding 0, because an unset entry would fail here, while a plain 0
    // could not show that the entry was written.
    EXPECT_EQ(zero.BarA(1), std::optional<quint32>(0));
    EXPECT_EQ(zero.ToolA(2), std::optional<quint32>(0));
    EXPECT_EQ(zero.WindowE0(1), std::optional<quint32>(0));
    EXPECT_EQ(GlobalStyling::FrameColor, 0u);
}

TEST_F(GlobalStylingBars, PaneManagersTakeTheOptionValueAndTheFrameColour)
{
    // Set by hand in place of a bar styling. The panes read the shared FrameColor, so in use the
    // colour must be there before they are styled.
    GlobalStyling::FrameColor = 0x00E4D5CB;
    for (int option : {0, 1060}) {
        SCOPED_TRACE(option);
        QMainWindow window;
        platform::PaneHost panes(window);
        // The pane is created before the styling so that its style sheet can be checked
        // afterwards.
        platform::Pane *pane = panes.CreatePane(1, 100, 100, platform::PaneDirection::Left);
        GlobalStyling::StyleDockingPanes(panes, option);
        const platform::PaneAppearance &a = panes.appearance();
        // The option value goes into entry 4 alone; the other option entries are the same for 0
        // and for 1060.
        EXPECT_EQ(a.Options(4), std::optional<quint32>(quint32(option)));
        EXPECT_EQ(a.Options(6), std::optional<quint32>(0));
        EXPECT_EQ(a.Options(1), std::optional<quint32>(0));
        for (int n : {2, 3, 5})
            EXPECT_EQ(a.Options(n), std::optional<quint32>(1));
        EXPECT_EQ(a.Paint(5), std::optional<quint32>(0x00E4D5CB));
        EXPECT_EQ(a.Paint(3), std::optional<quint32>(6));
        EXPECT_EQ(a.Paint(1), std::optional<quint32>(1));
        EXPECT_EQ(a.TabLayout(1), std::optional<quint32>(9));
        // The number holds blue, green and red from high to low, while a style sheet wants red
        // first: 0x00E4D5CB has red CB, green D5 and blue E4 and becomes #cbd5e4.
        EXPECT_TRUE(pane->styleSheet().contains(u"#cbd5e4"_s));
    }
}

TEST_F(GlobalStylingBars, BoolToCheckGivesTheCheckState)
{
    // The checked state is 1 here, unlike Qt::Checked, which is 2, so the two must not be mixed.
    EXPECT_EQ(GlobalStyling::BoolToCheck(true), 1);
    EXPECT_EQ(GlobalStyling::BoolToCheck(false), 0);
}

TEST_F(GlobalStylingBars, TheMemoLinksKeyFallsBackToTheDockedWindowAndTheLastMarkEndsTheTable)
{
    QWidget form;
    form.setObjectName(u"frmMDI"_s);
    CommandBars dock(&form);
    QWidget links;
    // The bar has no tool with this key, so the caption row for it can only go to the title of the
    // docked window.
    dock.addDockedWindow(u"sidMMLinks"_s, &links);
    dock.addTool(u"Copy"_s, ToolKind::Button);
    // Three rows: one for the docked window, one with an unknown letter that is passed over
    // without a report, and one that must still be applied after it. The mark at the end must not
    // lead to a fourth, empty row, which would be reported as a missing tool.
    const QString table = u"0²sidMMLinks²C²Memo-Link-Assistant³"
                          u"0²Copy²X²Nothing³"
                          u"0²Copy²C²Copy³"_s;
    test::MsgBoxAnswers answers; // any report fails the test
    GlobalStyling::ApplyTextTable(dock, table, u"frmMDIDock"_s);
    EXPECT_EQ(links.windowTitle(), u"Memo-Link-Assistant"_s);
    EXPECT_EQ(dock.tool(u"Copy"_s)->Caption(), u"Copy"_s);
    EXPECT_TRUE(answers.shown().isEmpty());

    // Without a docked window of that key it is a missing tool like any other.
    CommandBars bare(&form);
    bare.addTool(u"Copy"_s, ToolKind::Button);
    answers.answer(1);
    GlobalStyling::ApplyTextTable(bare, table, u"frmMDIDock"_s);
    EXPECT_EQ(answers.shown().size(), 1);
    // The missing key is in the first row and ends the run there, so the later caption row for
    // Copy is not reached, although the tool exists.
    EXPECT_TRUE(bare.tool(u"Copy"_s)->Caption().isEmpty());
}
