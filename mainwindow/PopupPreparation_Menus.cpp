// The File, Edit, Insert and View menus, the export sub-menu and the grid's delete sub-menu.
#include "PopupPreparation.h"

#include "EditorMenuState.h"
#include "frmMDI.h"

#include <platform/commandbars/CommandBar.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/commandbars/CommandEntry.h>
#include <platform/commandbars/CommandTool.h>
#include <platform/treeview/TreeView.h>
#include <tree/MemoTreeNodes.h>

#include <QKeySequence>

using namespace Qt::Literals::StringLiterals;

namespace qx {

using namespace MemoTreeNodes;
using platform::CommandTool;

namespace {

// Null stands for two cases, no memo window and a window without a grid state, so callers need to
// test only the returned pointer.
const GridMenuState *gridOf(IMemoWindow *memo)
{
    return memo ? memo->gridMenuState() : nullptr;
}

// "Undo: Input" names the step; a step of unknown kind is offered by the command's own name.
QString stepCaption(const QString &command, int type, const TextMenuState *text, bool undo)
{
    // Only a text memo with a text state gets a named step; the other types fall back to the bare
    // command.
    if (type != TextMemo || !text)
        return command;
    // Either an unknown action or an empty name ends in the bare command, so no caption is left
    // with a colon and nothing after it.
    const int action = undo ? text->nextUndoAction() : text->nextRedoAction();
    const QString name = frmMDI::UndoRedoActionName(action);
    if (action == TextMenuState::UnknownAction || name.isEmpty())
        return command;
    return command + u": "_s + name;
}

} // namespace

// Showing and enabling are settled apart: PrintSetting is shown by the first step and enabled by a
// later one. A text memo with rRead set, rExp not set and one document gets the entry, but greyed.
void PopupPreparation::fileMenu(const Context &c)
{
    const bool locked = isDocumentLocked();
    step([&] { showTool(u"PrintSetting"_s, c.type != PdfMemo && c.rRead && c.documents > 0); });
    step([&] { showTool(u"SubExport"_s, c.documents > 0 && c.rExp && !locked); });
    // The right to import is asked of the memo window itself, so without a window the sub-menu
    // keeps the state it had.
    step([&] {
        if (c.memo)
            showTool(u"SubImport"_s, c.memo->rEditTestObOK());
    });
    // A text memo under the document lock, or one the user may not export, has no page setup.
    step([&] {
        // Every other type enables the tool outright, which also lifts the disabling left behind
        // by a text memo that was open before.
        if (c.memo)
            enableTool(u"PrintSetting"_s, c.type != TextMemo || (!locked && c.rExp));
    });
    step([&] { showTool(u"PrintPreview"_s, c.type != PdfMemo && c.documents > 0); });
}

// The order matters for SelectAll and SelectNone. The selection first picks which of the two
// shows, then the loop over the popup's items can only hide them further. With the loop first, the
// later step would show again what the loop had hidden.
void PopupPreparation::editMenu(const Context &c)
{
    TextMenuState *text = c.memo ? c.memo->textMenuState() : nullptr;
    CodeMenuState *code = c.memo ? c.memo->codeMenuState() : nullptr;
    bool nothingSelected = true;
    // A missing state counts as nothing selected, and so does a text editor that is not shown.
    // Types other than text and code memos also get a result here, but it does not matter for the
    // menu: the loop below hides both items for them.
    step([&] {
        if (c.type == TextMemo)
            nothingSelected = !text || !text->isShown() || text->selLength() == 0;
        else
            nothingSelected = !code || code->isSelectionEmpty();
    });
    step([&] {
        // The two conditions are opposites, so exactly one of the pair is switched on here.
        showTool(u"SelectAll"_s, nothingSelected);
        showTool(u"SelectNone"_s, !nothingSelected);
        // Ctrl+A belongs to the one that shows: the hidden one must not catch the key first.
        const QList<QKeySequence> ctrlA{QKeySequence(Qt::CTRL | Qt::Key_A)};
        for (const auto &[key, owns] : {std::pair{u"SelectAll"_s, nothingSelected},
                                        std::pair{u"SelectNone"_s, !nothingSelected}}) {
            CommandTool *tool = m_dock.tool(key);
            if (!tool)
                continue;
            // Ctrl+A is taken out of both lists and added back to the owner alone, so repeated
            // openings do not pile it up and the tool's other shortcuts stay. With text selected,
            // a SelectAll holding only Ctrl+A ends with an empty list and SelectNone gains the
            // key.
            QList<QKeySequence> keys = tool->Shortcuts();
            keys.removeAll(ctrlA.constFirst());
            if (owns)
                keys += ctrlA;
            tool->setShortcuts(keys);
        }
    });
    const bool editable = c.type >= TextMemo && !isDocumentLocked();
    for (platform::CommandEntry *item : c.popup.items()) {
        step([&] {
            const QString key = item->key();
            if (key == u"SelectAll" || key == u"SelectNone") {
                // This branch only hides. Setting the item visible here would bring back the one
                // that the selection has just ruled out, and both would show.
                if ((c.type != TextMemo && c.type != CodeMemo) || !editable)
                    showTool(key, false);
            } else if (key == u"Undo" || key == u"Redo" || key == u"TextReplace") {
                item->setVisible(editable && c.type != PdfMemo);
            } else if (key == u"SubRowOrColDel") {
                item->setVisible(c.type == CalcMemo);
            } else if (key == u"NodeMove" || key == u"NodeCopy" || key == u"Delete") {
                // Unlike the branches that use editable, this one and the next two do not ask
                // about the document lock.
                item->setVisible(c.type > 1);
            } else if (key == u"Rename") {
                item->setVisible(true);
            } else if (key == u"Expire") {
                item->setVisible(c.type >= TextMemo);
            } else {
                // Every key not named above lands here. An entry newly added to the popup
                // therefore disappears under the document lock and for types below TextMemo until
                // it gets its own branch.
                item->setVisible(editable);
            }
        });
    }
    // Both captions are written on each opening, whatever the type, so a step name from a text
    // memo does not linger once another element is open.
    step([&] {
        if (CommandTool *undo = m_dock.tool(u"Undo"_s))
            undo->setCaption(stepCaption(u"Undo"_s, c.type, text, /*undo*/ true));
        if (CommandTool *redo = m_dock.tool(u"Redo"_s))
            redo->setCaption(stepCaption(u"Redo"_s, c.type, text, /*undo*/ false));
    });
}

// Unlike in the edit menu, the loop has no final branch: an item whose key is not listed keeps the
// visibility it had.
void PopupPreparation::insertMenu(const Context &c)
{
    const TextMenuState *text = c.memo ? c.memo->textMenuState() : nullptr;
    const GridMenuState *grid = gridOf(c.memo);
    for (platform::CommandEntry *item : c.popup.items()) {
        step([&] {
            const QString key = item->key();
            if (key == u"InsertTextframe") {
                item->setVisible(c.type == TextMemo);
            } else if (key == u"InsertLine") {
                // A text memo without a text state still offers the line; it is withheld only
                // where the editor reports that table attributes can be changed.
                item->setVisible(c.type == TextMemo && !(text && text->canChangeTableAttributes()));
            } else if (key == u"RowsInsOben" || key == u"ColsInsLinks" || key == u"RowOrColInsert") {
                item->setVisible(c.type == CalcMemo);
            } else if (key == u"SubFields" || key == u"ImportMNU" || key == u"ScrCapt") {
                item->setVisible(c.type == TextMemo);
            } else if (key == u"InsertImage") {
                // A calculation memo takes a picture into its active cell.
                item->setVisible(c.type == TextMemo || c.type == CalcMemo);
            } else if (key == u"PageBreak") {
                // The caption is set on every pass, so the "Remove" wording goes away as soon as
                // the selection leaves the break or another type is open.
                const bool onBreak = c.type == CalcMemo && grid
                                     && grid->hasPageBreakAtSelectionBlock();
                item->setCaption(onBreak ? u"Remove Page &Break"_s : u"Page &Break"_s);
                item->setVisible(c.type != CodeMemo);
            }
        });
    }
    // Without the grid a calculation memo's comments cannot be read: neither item shows.
    step([&] {
        const bool readable = c.type == CalcMemo && grid;
        // The test of readable comes first and keeps the null grid from being asked. A readable
        // grid shows exactly one of the two items: an empty comment gives CellTipAdd, any other
        // text CellTipEdit.
        const bool hasComment = readable && !grid->commentAtSelectionBlock().isEmpty();
        showTool(u"CellTipAdd"_s, readable && !hasComment);
        showTool(u"CellTipEdit"_s, readable && hasComment);
    });
    step([&] {
        // Both tools follow the enabled state of the tbTree bar, and a missing bar counts as a
        // disabled one.
        const platform::CommandBar *tree = m_dock.bar(u"tbTree"_s);
        const bool treeEnabled = tree && tree->Enabled();
        enableTool(u"NeuOrdner"_s, treeEnabled);
        enableTool(u"NeuMemoSplit"_s, treeEnabled);
    });
}

// Visibility follows the element's type, the check marks follow what the window reports. Items
// with keys not listed in the loop are left as they are.
void PopupPreparation::viewMenu(const Context &c)
{
    const bool locked = isDocumentLocked();
    for (platform::CommandEntry *item : c.popup.items()) {
        step([&] {
            const QString key = item->key();
            if (key == u"PageLayout" || key == u"TextWrap" || key == u"Ruler" || key == u"CtrlChars")
                item->setVisible(c.type == TextMemo);
            else if (key == u"GridH" || key == u"GridV" || key == u"GridHeadH"
                     || key == u"GridHeadV")
                item->setVisible(c.type == CalcMemo);
            else if (key == u"AnhangSplitter")
                item->setVisible(c.type >= TextMemo);
            else if (key == u"HeadFoot")
                item->setVisible(c.type == TextMemo && !locked);
        });
    }
    step([&] {
        // The window reports the closed pane while the mark stands for the open one, hence the
        // negation: a closed pane leaves the entry unchecked.
        if (c.memo)
            checkTool(u"AnhangSplitter"_s, !c.memo->isAttachmentPaneClosed());
    });
    // The grid's view is read whatever element is open.
    step([&] {
        if (const GridMenuState *grid = gridOf(c.memo)) {
            checkTool(u"GridH"_s, grid->showsHorizontalGridLines());
            checkTool(u"GridV"_s, grid->showsVerticalGridLines());
            // The pairs are not swapped: GridHeadH takes the column headers and GridHeadV the row
            // headers.
            checkTool(u"GridHeadH"_s, grid->showsColumnHeaders());
            checkTool(u"GridHeadV"_s, grid->showsRowHeaders());
        }
    });
    // This is the opposite bound to the one for AnhangSplitter above, so a type that shows that
    // entry has the sort sub-menu disabled.
    step([&] { enableTool(u"SubNodeSort"_s, c.type < TextMemo); });
}

void PopupPreparation::exportMenu(const Context &c)
{
    const bool notCalc = c.type != CalcMemo;
    // The test excludes types instead of listing them, so any element that is not a calculation,
    // code or PDF memo is offered Word, RTF and PDF. A PDF memo keeps ExportPDF and gains
    // ExportImg, but loses Word, RTF and Web.
    const bool wordLike = notCalc && c.type != CodeMemo && c.type != PdfMemo;
    step([&] {
        showTool(u"ExportWord"_s, wordLike);
        showTool(u"ExportRTF"_s, wordLike);
        showTool(u"ExportPDF"_s, notCalc && c.type != CodeMemo);
        showTool(u"ExportExcel"_s, !notCalc);
        showTool(u"ExportXML"_s, !notCalc);
        showTool(u"ExportWeb"_s, c.type != CodeMemo && c.type != PdfMemo);
        showTool(u"ExportImg"_s, c.type == PdfMemo);
        showTool(u"ExportMemo"_s, c.type >= TextMemo);
    });
    step([&] { enableTool(u"ExportAssist"_s, c.type <= 2); });
}

// Whole columns selected report the block's row as -1, whole rows its column: rows can be
// deleted only with a real first row, columns only with a real first column.
void PopupPreparation::gridDeleteMenu(const Context &c)
{
    // With whole columns selected from column 3 the block reports row -1 and column 3: RowsDel is
    // hidden, while ColsDel and both cell entries show. A block at row 2, column 3 shows all four.
    // Without a grid all four are hidden, so the element's type needs no test.
    step([&] {
        const GridMenuState *grid = gridOf(c.memo);
        const bool rows = grid && grid->selectionBlockRow() > 0;
        const bool columns = grid && grid->selectionBlockColumn() > 0;
        showTool(u"RowsDel"_s, rows);
        showTool(u"ColsDel"_s, columns);
        showTool(u"CellContentDel"_s, rows || columns);
        showTool(u"CellFullDel"_s, rows || columns);
    });
}

} // namespace qx
