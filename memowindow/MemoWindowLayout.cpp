#include "MemoWindowLayout.h"

#include <platform/commandbars/CommandBars.h>
#include <platform/icons/Icons.h>

#include <QSet>

using namespace Qt::Literals::StringLiterals;

namespace qx::MemoWindowLayout {

using platform::CommandTool;
using platform::ToolKind;

namespace {

struct Layout
{
    const char16_t *key;
    const char16_t *entries; // "|" in front of an entry begins a group
};

const Layout Bars[] = {
        {u"Auswahl", u"lblGrpTyp cboGrpTyp FieldChooser |SelRowsDelete"},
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

const QSet<QString> Combos{u"cboGrpTyp"_s,
                           u"cboStyles"_s,
                           u"FontName"_s,
                           u"FontSize"_s,
                           u"cboCodeSyntax"_s,
                           u"CodeSfx"_s,
                           u"cboSuch"_s,
                           u"pdfPage"_s};
const QSet<QString> Splits{u"splSearch"_s, u"splFormat"_s, u"splBorder"_s, u"SplNumbering"_s};
const QSet<QString> Labels{u"lblGrpTyp"_s, u"sInf"_s, u"pdfPageCount"_s};

// The list view's commands outside the bars, and its context menu (first the entries shown
// only while the list is grouped).
const char16_t *const ListToolsOutsideBars = u"NodesMove NodesCopy GroupRowSortUp "
                                             u"GroupRowSortDown GroupsOpen GroupsClose";
const char16_t *const ListMenu = u"GroupRowSortUp GroupRowSortDown GroupsOpen GroupsClose "
                                 u"FieldChooser SelRowsDelete";

struct Caption
{
    const char16_t *key;
    const char16_t *text;
};

const Caption Captions[] = {
        {u"FieldChooser", u"&Field Selection"},
        {u"SelRowsDelete", u"Delete Elements"},
        {u"NodesMove", u"Move to Folder..."},
        {u"NodesCopy", u"Copy to Folder..."},
        {u"GroupRowSortUp", u"Sort Group Ascending"},
        {u"GroupRowSortDown", u"Sort Group Descending"},
        {u"GroupsOpen", u"Expand All &Groups"},
        {u"GroupsClose", u"Co&llapse All Groups"},
        {u"MemoTabPin", u"Pin Tab"},
        {u"MemoTabClose", u"Close Tab"},
        {u"Save", u"Save"},
        {u"StyleDlg", u"Styles"},
        {u"Bold", u"Bold"},
        {u"Italic", u"Italic"},
        {u"Underline", u"Underline"},
        {u"Strikeout", u"Strikeout"},
        {u"AlignLeft", u"Align Left"},
        {u"Center", u"Center"},
        {u"AlignRight", u"Align Right"},
        {u"Blocktxt", u"Justify"},
        {u"Zoom", u"Zoom"},
        {u"SplNumbering", u"Numbering"},
        {u"Counting", u"Bullets"},
        {u"Highlighter", u"Highlighter"},
        {u"FontColor", u"Font Color"},
        {u"Multiline", u"Multiline"},
        {u"CellSpan", u"Merge Cells"},
        {u"splFormat", u"Format"},
        {u"fAddDez", u"Add Decimal"},
        {u"fDelDez", u"Delete Decimal"},
        {u"splBorder", u"Borders"},
        {u"popColors", u"Colors"},
        {u"CodeMemberList", u"Member List"},
        {u"sFirst", u"First"},
        {u"sPrev", u"Previous"},
        {u"sNext", u"Next"},
        {u"sLast", u"Last"},
        {u"sMore", u"More"},
        {u"splSearch", u"Search Options"},
        {u"SuchAssist", u"Search Assistant"},
        {u"pdfFirst", u"First Page"},
        {u"pdfPrev", u"Previous Page"},
        {u"pdfNext", u"Next Page"},
        {u"pdfLast", u"Last Page"},
        {u"SelectTool", u"Select"},
};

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
    return ToolKind::Button;
}

} // namespace

void BuildDockFormat(platform::CommandBars &DockFormat)
{
    for (const Caption &p : Pictures)
        platform::Icons::mapToTheme(u"Memo."_s + QString::fromUtf16(p.key),
                                    QString::fromUtf16(p.text));
    for (const Layout &b : Bars) {
        platform::CommandBar *bar = DockFormat.addBar(QString::fromUtf16(b.key),
                                                      platform::BarKind::ToolBar);
        bar->setTitle(QString::fromUtf16(b.key));
        for (QString word : QString::fromUtf16(b.entries).split(u' ', Qt::SkipEmptyParts)) {
            const bool group = word.startsWith(u'|');
            if (group)
                word.remove(0, 1);
            bar->addEntry(DockFormat.addTool(word, kindOf(word)), group);
        }
    }
    for (const Caption &p : Pictures) {
        const QString key = QString::fromUtf16(p.key);
        DockFormat.tool(key)->setPicture(key, platform::Icons::picture(u"Memo."_s + key));
    }
    for (const QString &key : QString::fromUtf16(ListToolsOutsideBars).split(u' '))
        DockFormat.addTool(key, ToolKind::Button);
    // The memo tab bar's context menu.
    CommandTool *tabMenu = DockFormat.addTool(u"ktxTabMemo"_s, ToolKind::Popup);
    for (const QString &key : {u"MemoTabPin"_s, u"MemoTabClose"_s})
        tabMenu->addItem(DockFormat.addTool(key, ToolKind::Button));
    DockFormat.tool(u"MemoTabPin"_s)->setCheckable(true);
    CommandTool *listMenu = DockFormat.addTool(u"ktxListMenu"_s, ToolKind::Popup);
    for (const QString &key : QString::fromUtf16(ListMenu).split(u' '))
        listMenu->addItem(DockFormat.tool(key));
    const struct
    {
        const char16_t *key;
        const char16_t *toolTip;
    } toolTips[] = {{u"SelRowsDelete", u"Delete Selected Elements"},
                    {u"NodesMove", u"Move Selected Elements to Folder"},
                    {u"NodesCopy", u"Copy Selected Elements to Folder"}};
    for (const auto &t : toolTips)
        DockFormat.tool(QString::fromUtf16(t.key))->setToolTip(QString::fromUtf16(t.toolTip));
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
    DockFormat.tool(u"cboGrpTyp"_s)->setText(u"None"_s);
    DockFormat.tool(u"lblGrpTyp"_s)->setText(u"Sorting: "_s);
    // The numbered tools of the result bar name their match when hovered.
    for (int match = 1; match <= 20; ++match)
        DockFormat.tool(QString::number(match))->setCategory(u"Result"_s);
    for (const QString &key : {u"StyleDlg"_s, u"cboStyles"_s})
        DockFormat.tool(key)->setVisible(false);
    // Nothing is changed yet when a window opens.
    DockFormat.tool(u"Save"_s)->setEnabled(false);
    // Its wide form until the memo window's layout finds no room for it.
    DockFormat.tool(u"Save"_s)->setStyle(platform::ToolStyle::IconAndCaption);
    DockFormat.tool(u"Save"_s)->setShortcuts({QKeySequence::Save});
}

} // namespace qx::MemoWindowLayout
