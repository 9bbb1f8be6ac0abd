// The Format, Tools and Table menus, the grid's row and column sub-menus and the e-mail
// sub-menu.
#include "PopupPreparation.h"

#include "EditorMenuState.h"

#include <platform/commandbars/CommandBars.h>
#include <platform/commandbars/CommandEntry.h>
#include <platform/commandbars/CommandTool.h>
#include <platform/treeview/TreeView.h>
#include <tree/MemoTreeNodes.h>

using namespace Qt::Literals::StringLiterals;

namespace qx {

using namespace MemoTreeNodes;
using platform::CommandTool;

namespace {

// The callers compare with "less than", so every edit mode from 2 upwards counts as read-only.
constexpr int ReadOnlyMode = 2;

// Whether the look-up commands have a word to look up. A PDF memo has no editor that selects.
bool hasLookUpText(IMemoWindow &memo, int type)
{
    // Each type asks its own editor state, and a state that is missing means there is nothing to
    // look up.
    switch (type) {
    case TextMemo: {
        const TextMenuState *text = memo.textMenuState();
        // The length alone decides here, so a selected blank counts. The code and calculation
        // branches trim the text first, and blanks alone do not count there.
        return text && text->selLength() > 0;
    }
    case CodeMemo: {
        const CodeMenuState *code = memo.codeMenuState();
        return code && !code->selText().trimmed().isEmpty();
    }
    case CalcMemo: {
        // The grid needs no selection within the cell: the whole text of the active cell is what
        // would be looked up.
        const GridMenuState *grid = memo.gridMenuState();
        return grid && !grid->activeCellText().trimmed().isEmpty();
    }
    default:
        return false;
    }
}

} // namespace

// The loop settles by type which entries show, and the steps after it settle which can be used.
// Chars is not named in the loop, so this method only enables or greys it.
void PopupPreparation::formatMenu(const Context &c)
{
    for (platform::CommandEntry *item : c.popup.items()) {
        step([&] {
            const QString key = item->key();
            if (key == u"RowFormat" || key == u"ColFormat")
                item->setVisible(c.type == CalcMemo);
            else if (key == u"Paragraph" || key == u"ListFormat" || key == u"TabsSetting")
                item->setVisible(c.type == TextMemo);
        });
    }
    step([&] {
        const TextMenuState *text = c.memo ? c.memo->textMenuState() : nullptr;
        // All three conditions must hold; a text memo whose editor is in mode 2 or above keeps the
        // entries visible but greyed.
        const bool formattable = c.type == TextMemo && text && text->editMode() < ReadOnlyMode;
        for (const QString &key : {u"Paragraph"_s, u"ListFormat"_s, u"Chars"_s})
            enableTool(key, formattable);
    });
    step([&] {
        const GridMenuState *grid = c.memo ? c.memo->gridMenuState() : nullptr;
        // A selection of whole columns reports row -1, which disables RowFormat and leaves
        // ColFormat enabled, and the other way round for whole rows. The type is not asked because
        // the loop shows these entries for a calculation memo only.
        enableTool(u"RowFormat"_s, grid && grid->selectionBlockRow() > 0);
        enableTool(u"ColFormat"_s, grid && grid->selectionBlockColumn() > 0);
    });
    // The enabling test is wider than the visibility set in the loop; together they leave a usable
    // entry to a text memo with rEdit. The editor's mode is not asked here, as it is for
    // Paragraph.
    step([&] { enableTool(u"TabsSetting"_s, c.type >= TextMemo && c.rEdit); });
    step([&] {
        showTool(u"PageColor"_s, c.type == TextMemo && c.rEdit);
        // The right is already part of the visibility, so the tool is enabled outright and can be
        // used whenever it shows.
        enableTool(u"PageColor"_s, true);
    });
}

// The password and look-up answers are fetched in steps of their own and kept in locals, because
// the entries that depend on them are set later. Those fetching steps must stay ahead of their
// users.
void PopupPreparation::toolsMenu(const Context &c)
{
    // The password check reads the database on every opening; a failing one reports itself
    // and offers the removal.
    bool noPassword = false;
    step([&] {
        if (c.memo)
            noPassword = m_services.hasNoDatabasePassword(*c.memo);
    });
    step([&] {
        // With rRead exactly one of the two shows, without it neither. Without a memo window
        // noPassword keeps its false, which selects PasswortDel.
        showTool(u"PasswortSet"_s, c.rRead && noPassword);
        showTool(u"PasswortDel"_s, c.rRead && !noPassword);
    });
    step([&] {
        // Rights and the later Reorg are counterparts: an SQL database shows the first, any other
        // the second. Without a window both keep their state.
        if (c.memo)
            showTool(u"Rights"_s, c.memo->IsSQLDB());
    });
    bool lookUp = false;
    step([&] {
        // Asked once ahead of the loop, since Synonyms and Research share the answer; without a
        // window it stays false and both are greyed.
        if (c.memo)
            lookUp = hasLookUpText(*c.memo, c.type);
    });
    for (platform::CommandEntry *item : c.popup.items()) {
        step([&] {
            const QString key = item->key();
            if (key == u"Synonyms") {
                item->setVisible(c.type >= TextMemo && c.rEdit);
                enableTool(key, lookUp);
            } else if (key == u"Research") {
                item->setVisible(c.type >= TextMemo && c.rRead);
                enableTool(key, lookUp);
            } else if (key == u"WordCount") {
                item->setVisible(c.type == TextMemo && c.rRead);
            } else if (key == u"SendMemoAsMailMSG" || key == u"OutlookElement") {
                // Reading shows the entry and exporting enables it: a user with rRead but not rExp
                // sees it greyed.
                item->setVisible(c.rRead);
                enableTool(key, c.rExp);
            } else if (key == u"QXPass") {
                showTool(key, c.type >= TextMemo);
            } else if (key == u"MwStCalc") {
                item->setVisible(c.type >= TextMemo && c.type != CodeMemo && c.rEdit);
            }
        });
    }
    // With no start element remembered, the root counts as the start element.
    step([&] {
        if (!c.memo)
            return;
        const CurrentNodeFacts node = c.memo->currentNode();
        const QString remembered = c.memo->MerkeLastDataKey();
        // With "A7" remembered, a current key "a7" checks the entry, as case is ignored. Once any
        // key is remembered, being the first node no longer counts, and the root is checked only
        // if its own key matches.
        const bool isStart = remembered.isEmpty()
                                     ? node.isFirstNode
                                     : !node.dataKey.isEmpty()
                                               && node.dataKey.compare(remembered,
                                                                       Qt::CaseInsensitive)
                                                          == 0;
        checkTool(u"MerkeLastMemo"_s, isStart);
    });
    step([&] {
        if (c.memo)
            showTool(u"Reorg"_s, !c.memo->IsSQLDB());
    });
    step([&] {
        showTool(u"SpellCheck"_s, c.type == TextMemo && c.rEdit);
        enableTool(u"SpellCheck"_s, c.rEdit);
    });
}

// The text editor's own report of the table at the caret, whatever element is open.
void PopupPreparation::tableMenu(const Context &c)
{
    const TextMenuState *text = c.memo ? c.memo->textMenuState() : nullptr;
    // Takes a pointer to one of the editor's queries, so that each question passes the same two
    // guards: a text state exists and its mode is below ReadOnlyMode. The query is called last and
    // is therefore not reached on a null state.
    const auto editorSays = [&](bool (TextMenuState::*query)() const) {
        return text && text->editMode() < ReadOnlyMode && (text->*query)();
    };
    step([&] {
        enableTool(u"TableAttrDialog"_s, editorSays(&TextMenuState::canChangeTableAttributes));
    });
    step([&] {
        // TableInsert and TableIns ask the editor the same question, but only this one also needs
        // rEdit.
        enableTool(u"TableInsert"_s, c.rEdit && editorSays(&TextMenuState::canInsertTable));
    });
    step([&] { enableTool(u"TableIns"_s, editorSays(&TextMenuState::canInsertTable)); });
    const bool inTable = editorSays(&TextMenuState::isInTable);
    step([&] {
        enableTool(u"TableSplit"_s, inTable);
        // One answer serves both directions of an insertion. Deleting rows or columns has queries
        // of its own further down, so inserting can be enabled while deleting is not.
        const bool rows = editorSays(&TextMenuState::canInsertTableRow);
        enableTool(u"TableRowOben"_s, rows);
        enableTool(u"TableRowUnten"_s, rows);
        const bool columns = editorSays(&TextMenuState::canInsertTableColumn);
        enableTool(u"TableColLinks"_s, columns);
        enableTool(u"TableColRechts"_s, columns);
        enableTool(u"TableDel"_s, inTable);
        enableTool(u"TableRowDel"_s, editorSays(&TextMenuState::canDeleteTableRows));
        enableTool(u"TableColDel"_s, editorSays(&TextMenuState::canDeleteTableColumns));
        for (const QString &key : {u"TableSel"_s,
                                   u"TableSelAll"_s,
                                   u"TableSelRow"_s,
                                   u"TableSelCell"_s,
                                   u"TableAutoSize"_s})
            enableTool(key, inTable);
    });
    step([&] {
        // Two selected characters leave the tool disabled, three enable it. The mode guard is
        // repeated because editorSays takes only queries that answer with a bool.
        enableTool(u"ConvertText2Table"_s,
                   text && text->editMode() < ReadOnlyMode && text->selLength() >= 3);
    });
}

// Serves two sub-menus and tells them apart by the popup's own key: "RowFormat" means rows and
// RowFix, any other key means columns and ColFix.
void PopupPreparation::rowColumnMenu(const Context &c)
{
    step([&] {
        const GridMenuState *grid = c.memo ? c.memo->gridMenuState() : nullptr;
        if (!grid)
            return;
        const bool rows = c.popup.key() == u"RowFormat";
        const int frozen = rows ? grid->frozenRows() : grid->frozenColumns();
        // The caption names what a click would do: two frozen rows give "Unfreeze Panes", none
        // gives "Freeze Panes".
        if (CommandTool *fix = m_dock.tool(rows ? u"RowFix"_s : u"ColFix"_s))
            fix->setCaption(frozen > 0 ? u"Unfreeze Panes"_s : u"Freeze Panes"_s);
    });
}

// Only the type counts here; rights are not asked. A text memo gets PDF, DOC, RTF and QXO, a PDF
// memo loses DOC and RTF, and XLS is for calculation memos alone.
void PopupPreparation::mailMenu(const Context &c)
{
    const bool notCalc = c.type != CalcMemo;
    step([&] {
        showTool(u"SendMemoAsMailPDF"_s, notCalc && c.type != CodeMemo);
        showTool(u"SendMemoAsMailDOC"_s, notCalc && c.type != CodeMemo && c.type != PdfMemo);
        showTool(u"SendMemoAsMailRTF"_s, notCalc && c.type != CodeMemo && c.type != PdfMemo);
        showTool(u"SendMemoAsMailXLS"_s, !notCalc);
        showTool(u"SendMemoAsMailQXO"_s, c.type >= TextMemo);
    });
}

} // namespace qx
