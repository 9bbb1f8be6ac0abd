/*
 * Turns string tables into the tools, bars and menus of one command host. A table row holds a key
 * and a space-separated list of tool keys; tools are registered while the bars and then the menus
 * are walked, and later steps look them up by key to give them pictures, captions, categories,
 * check states and presets. Keys are the only link between the tables, so a key must be spelt the
 * same, case included, wherever it is mentioned. The lookups are used without a null test, which
 * makes the order of the steps binding.
 */
#include "MemoWindowLayout.h"

#include <features/search/SearchScope.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/icons/Icons.h>

#include <QHash>
#include <QSet>

using namespace Qt::Literals::StringLiterals;

namespace qx::MemoWindowLayout {

using platform::CommandTool;
using platform::ToolKind;

namespace {

// One row for a bar or for a menu. The entries are split at spaces, so a tool key cannot contain
// one.
struct Layout
{
    // The key of the bar, or in the menu table the key of the tool that carries the menu.
    const char16_t *key;
    // Only the bar loop strips the mark; in a menu row it would become part of the tool's key.
    const char16_t *entries; // "|" in front of an entry begins a group
};

// The captions a bar is listed and read out under.
const QHash<QString, QString> BarTitles{{u"Auswahl"_s, u"Folder List"_s},
                                        {u"Format"_s, u"Text Format"_s},
                                        {u"FormatXL"_s, u"Calculation Format"_s},
                                        {u"FormatCD"_s, u"Code Format"_s},
                                        {u"tbResult"_s, u"Search Results"_s},
                                        {u"tbSuche"_s, u"Search"_s},
                                        {u"FormatPD"_s, u"PDF Pages"_s}};

// Adjacent literals are joined without a separator, so a piece that another one follows must end
// in a space: without it "Center " and "AlignRight" would become the single key
// "CenterAlignRight". The bars are added in the order of the rows. A key may stand in several
// bars, as Save does in three.
const Layout Bars[] = {
        {u"Auswahl", u"cboGrpTyp FieldChooser |SelRowsDelete"},
        {u"Format",
         u"Save |StyleDlg cboStyles |FontName FontSize |Bold Italic Underline Strikeout |AlignLeft "
         u"Center "
         u"AlignRight Blocktxt Zoom SplNumbering Counting Highlighter FontColor"},
        {u"FormatXL",
         u"Save |FontName FontSize |Bold Italic Underline Strikeout |AlignLeft Center AlignRight "
         u"Multiline "
         u"CellSpan |splFormat fAddDez fDelDez |splBorder popColors"},
        {u"FormatCD", u"Save |cboCodeSyntax CodeSfx |CodeMemberList"},
        {u"tbResult",
         u"sFirst sPrev sInf sNext sLast |1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 "
         u"sMore"},
        {u"tbSuche", u"|cboSuch splSearch SuchAssist"},
        {u"FormatPD", u"pdfFirst pdfPrev pdfPage pdfPageCount pdfNext pdfLast SelectTool"},
};

// Keys built as combo boxes. FontSize and Zoom are handed their lists near the end of the build,
// so taking one of them out of this set would create a plain button that is still given combo
// items.
const QSet<QString> Combos{u"cboGrpTyp"_s,
                           u"cboStyles"_s,
                           u"FontName"_s,
                           u"FontSize"_s,
                           u"cboCodeSyntax"_s,
                           u"CodeSfx"_s,
                           u"cboSuch"_s,
                           u"pdfPage"_s,
                           u"Zoom"_s};
// The colour tools run with their colour and open the palette from their arrow.
const QSet<QString> Splits{u"splSearch"_s,
                           u"splFormat"_s,
                           u"splBorder"_s,
                           u"SplNumbering"_s,
                           u"Highlighter"_s,
                           u"FontColor"_s};
const QSet<QString> Labels{u"sInf"_s, u"pdfPageCount"_s};

// The list view's commands outside the bars, and its context menu (first the entries shown
// only while the list is grouped).
const char16_t *const ListToolsOutsideBars = u"NodesMove NodesCopy GroupRowSortUp "
                                             u"GroupRowSortDown GroupsOpen GroupsClose";
// Tools of the design that no bar shows yet; their texts come with the bar's table.
const char16_t *const ToolsOutsideBars = u"Numbering fDez1 fDez2 fDez3 fDez4 HandTool SnapshotTool "
                                         u"ZoomInTool pdfPageContin pdfPageSingle pdfZoomIn "
                                         u"pdfZoomOut";
// The four group commands are registered from ListToolsOutsideBars, the last two by the bar
// "Auswahl". The menu only looks its entries up, so a key added here must also be registered in
// one of the other tables.
const char16_t *const ListMenu = u"GroupRowSortUp GroupRowSortDown GroupsOpen GroupsClose "
                                 u"FieldChooser SelRowsDelete";

// The drop-down menus of the bar's tools, and the memo tab bar's context menu.
const Layout Menus[] = {
        // keep-in-sync: search-scopes
        {u"splSearch",
         u"Such_FullTree Such_AktElement Such_Titel Such_Content Such_CodeM Such_KalkM Such_TextM "
         u"Such_FrmFld"},
        {u"SplNumbering", u"Numb123 NumbIIIsmall NumbIIIbig NumbABCsmall NumbABCbig"},
        {u"ktxTabMemo", u"MemoTabPin MemoTabClose"},
        {u"popColors", u"FillColor FontColor BorderColor TableTemplate"},
        // keep-in-sync: number-format-commands (the positions the format bar shows)
        {u"splFormat", u"fUni fDez0 fDezTPunkt fGeld fProz fDat fZeit fURL fChk fStatic"},
        {u"splBorder", u"Brdr1 Brdr2 Brdr3 Brdr4 Brdr5 Brdr6 Brdr7 Brdr8 Brdr9 Brdr10 Brdr11 Brdr12"},
};

// Tools with a category: the router sends them to the search, the tab bar or the style
// dialog instead of the current element's editor.
const char16_t *const SearchCategoryTools = u"cboSuch splSearch SuchAssist Such_FullTree "
                                            u"Such_AktElement Such_Titel Such_Content Such_CodeM "
                                            u"Such_KalkM Such_TextM Such_FrmFld";
// StyleDlg comes from the bar "Format", the two tab commands from the menu table; the category
// step looks them up and does not add them.
const char16_t *const GeneralCategoryTools = u"MemoTabPin MemoTabClose StyleDlg";
// Buttons that show their state pressed.
const char16_t *const CheckTools = u"Bold Italic Underline Strikeout AlignLeft Center AlignRight "
                                   u"Multiline Blocktxt Counting Numb123 NumbIIIsmall NumbIIIbig "
                                   u"NumbABCsmall NumbABCbig";

// A key with one text, shared by two tables: in Captions the text is what the tool shows, in
// Pictures it is the name of a theme icon.
struct Caption
{
    const char16_t *key;
    const char16_t *text;
};

const Caption Captions[] = {
        {u"Zoom", u"Zoom"},
        {u"splFormat", u"Format"},
        {u"splBorder", u"Borders"},
        {u"popColors", u"Colors"},
        {u"sFirst", u"First"},
        {u"sPrev", u"Previous"},
        {u"sNext", u"Next"},
        {u"sLast", u"Last"},
        {u"sMore", u"More"},
};

// Walked twice: first to map "Memo." plus the key to the theme icon, later to fetch the picture
// under that same name. A key here needs a tool from the bar or menu table, because the second
// walk runs before the remaining tools are added.
const Caption Pictures[] = {
        {u"Save", u"document-save"},
        {u"Bold", u"format-text-bold"},
        {u"Italic", u"format-text-italic"},
        {u"Underline", u"format-text-underline"},
        {u"Strikeout", u"format-text-strikethrough"},
        {u"AlignLeft", u"format-justify-left"},
        {u"Center", u"format-justify-center"},
        {u"AlignRight", u"format-justify-right"},
        {u"Blocktxt", u"format-justify-fill"},
        {u"Zoom", u"zoom-in"},
        {u"SuchAssist", u"system-search"},
        {u"splSearch", u"edit-find-symbolic"},
        {u"sFirst", u"go-first"},
        {u"sPrev", u"go-previous"},
        {u"sNext", u"go-next"},
        {u"sLast", u"go-last"},
        {u"pdfFirst", u"go-first"},
        {u"pdfPrev", u"go-previous"},
        {u"pdfNext", u"go-next"},
        {u"pdfLast", u"go-last"},
        {u"SelRowsDelete", u"edit-delete"},
};

// Chooses the kind of control by looking the key up in the sets: "FontSize" is found in Combos,
// "splBorder" in Splits, while "Bold" is in none and becomes a button. The sets share no key, so
// the order of the tests decides nothing. The lookup is case-sensitive, which matters for
// SplNumbering beside splFormat.
ToolKind kindOf(const QString &key)
{
    if (Combos.contains(key))
        return ToolKind::Combo;
    if (Splits.contains(key))
        return ToolKind::SplitButton;
    if (Labels.contains(key))
        return ToolKind::Label;
    if (key == u"popColors")
        return ToolKind::Popup;
    // A key that is unlisted or misspelt also ends here, as a plain button and without an error.
    return ToolKind::Button;
}

} // namespace

// A step that uses tool(key) needs the addTool call for that key above it. FillColor, for
// instance, stands in no bar and is registered only by the popColors row of the menu table, so its
// tag can be set only after that loop.
void BuildDockFormat(platform::CommandBars &DockFormat)
{
    for (const Caption &p : Pictures)
        platform::Icons::mapToTheme(u"Memo."_s + QString::fromUtf16(p.key),
                                    QString::fromUtf16(p.text));
    for (const Layout &b : Bars) {
        platform::CommandBar *bar = DockFormat.addBar(QString::fromUtf16(b.key),
                                                      platform::BarKind::ToolBar);
        // The second argument is the fallback: a bar without a row in BarTitles is titled with its
        // key.
        bar->setTitle(BarTitles.value(bar->key(), bar->key()));
        // The word is a copy because the group mark is cut from it in place.
        for (QString word : QString::fromUtf16(b.entries).split(u' ', Qt::SkipEmptyParts)) {
            // "|FontName" sets group and leaves the key FontName; "FontSize" after it has no mark
            // and stays in the same group.
            const bool group = word.startsWith(u'|');
            if (group)
                word.remove(0, 1);
            // The mark has to be gone by now: kindOf would not find "|FontName" in Combos and
            // would choose a button.
            bar->addEntry(DockFormat.addTool(word, kindOf(word)), group);
        }
    }
    for (const Layout &m : Menus) {
        const QString key = QString::fromUtf16(m.key);
        // ktxTabMemo is in none of the sets, so kindOf would make it a button; it is named here to
        // become a popup. For the other rows kindOf gives a split button, or a popup for
        // popColors.
        CommandTool *menu = DockFormat.addTool(key, key == u"ktxTabMemo" ? ToolKind::Popup : kindOf(key));
        // Empty parts are kept by this split, unlike the one for the bars, so a doubled space in a
        // menu row would register a tool with an empty key.
        for (const QString &item : QString::fromUtf16(m.entries).split(u' '))
            menu->addItem(DockFormat.addTool(item, ToolKind::Button));
    }
    for (const Caption &p : Pictures) {
        const QString key = QString::fromUtf16(p.key);
        DockFormat.tool(key)->setPicture(key, platform::Icons::picture(u"Memo."_s + key));
    }
    // Has to run before the list menu is filled, which looks up the group commands registered
    // here.
    for (const QString &key : QString::fromUtf16(ListToolsOutsideBars).split(u' '))
        DockFormat.addTool(key, ToolKind::Button);
    for (const QString &key : QString::fromUtf16(ToolsOutsideBars).split(u' ', Qt::SkipEmptyParts))
        DockFormat.addTool(key, ToolKind::Button);
    // The memo tab bar's context menu.
    CommandTool *tabMenu = DockFormat.addTool(u"ktxTabMemo"_s, ToolKind::Popup);
    for (const QString &key : {u"MemoTabPin"_s, u"MemoTabClose"_s})
        tabMenu->addItem(DockFormat.addTool(key, ToolKind::Button));
    // Set by itself because MemoTabPin is not among CheckTools.
    DockFormat.tool(u"MemoTabPin"_s)->setCheckable(true);
    CommandTool *listMenu = DockFormat.addTool(u"ktxListMenu"_s, ToolKind::Popup);
    for (const QString &key : QString::fromUtf16(ListMenu).split(u' '))
        listMenu->addItem(DockFormat.tool(key));
    for (const Caption &c : Captions)
        DockFormat.tool(QString::fromUtf16(c.key))->setCaption(QString::fromUtf16(c.text));
    // keep-in-sync: folder-list-groupings (the entries' positions are the grouping keys)
    DockFormat.tool(u"cboGrpTyp"_s)
            ->setComboItems({u"None"_s,
                             u"by Type"_s,
                             u"by Date Created"_s,
                             u"by Date Modified"_s,
                             u"by Creator"_s,
                             u"by Editor"_s});
    // The scope button's entries: the search scopes in the order of the search panel's list.
    CommandTool *scopes = DockFormat.tool(u"splSearch"_s);
    for (const SearchScopeEntry &entry : SearchScopeEntries) {
        CommandTool *scope = DockFormat.addTool(QString::fromUtf16(entry.key), ToolKind::Button);
        scope->setCheckable(true);
        scopes->addItem(scope);
    }
    // The numbered tools of the result bar name their match when hovered.
    for (int match = 1; match <= 20; ++match)
        DockFormat.tool(QString::number(match))->setCategory(u"Result"_s);
    // The scope keys in this list are menu entries and stand in no bar, so this step has to follow
    // the menu table.
    for (const QString &key : QString::fromUtf16(SearchCategoryTools).split(u' '))
        DockFormat.tool(key)->setCategory(u"Such"_s);
    for (const QString &key : QString::fromUtf16(GeneralCategoryTools).split(u' '))
        DockFormat.tool(key)->setCategory(u"Allg"_s);
    // The numbering styles in this list are registered by the SplNumbering menu, the other keys by
    // the bars.
    for (const QString &key : QString::fromUtf16(CheckTools).split(u' '))
        DockFormat.tool(key)->setCheckable(true);
    // The presets of the text bar.
    DockFormat.tool(u"FontName"_s)->setText(u"Arial"_s);
    DockFormat.tool(u"FontName"_s)->setFavouritesEditable(true);
    DockFormat.tool(u"FontSize"_s)
            ->setComboItems({u"10"_s, u"11"_s, u"12"_s, u"14"_s, u"16"_s, u"18"_s, u"20"_s,
                             u"22"_s, u"24"_s, u"26"_s, u"28"_s, u"36"_s, u"48"_s, u"72"_s});
    DockFormat.tool(u"FontSize"_s)->setText(u"10"_s);
    // Listed from the largest down; the preset 100% is the fifth of the six entries.
    DockFormat.tool(u"Zoom"_s)
            ->setComboItems({u"400%"_s, u"200%"_s, u"150%"_s, u"125%"_s, u"100%"_s, u"75%"_s});
    DockFormat.tool(u"Zoom"_s)->setText(u"100%"_s);
    DockFormat.tool(u"Highlighter"_s)->setTag(0x80FFFF);
    DockFormat.tool(u"FillColor"_s)->setTag(0xFFFF);
    // The calculation bar's colours and the border its split button repeats.
    DockFormat.tool(u"BorderColor"_s)->setTag(0);
    // Unlike the colour tags this one is a key: Brdr6 is one of the twelve entries of the
    // splBorder menu, so renaming that entry means changing the tag too.
    DockFormat.tool(u"splBorder"_s)->setTag(u"Brdr6"_s);
    // Hidden but still registered: both can be found by key, which the category step above needs
    // for StyleDlg.
    for (const QString &key : {u"StyleDlg"_s, u"cboStyles"_s})
        DockFormat.tool(key)->setVisible(false);
    // Nothing is changed yet when a window opens.
    DockFormat.tool(u"Save"_s)->setEnabled(false);
    // Its wide form until the memo window's layout finds no room for it.
    DockFormat.tool(u"Save"_s)->setStyle(platform::ToolStyle::IconAndCaption);
    // QKeySequence::Save stands for the platform's own save shortcut, such as Ctrl+S, instead of a
    // fixed key.
    DockFormat.tool(u"Save"_s)->setShortcuts({QKeySequence::Save});
}

} // namespace qx::MemoWindowLayout
