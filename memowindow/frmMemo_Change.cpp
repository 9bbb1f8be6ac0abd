// The change prompt: before another element becomes current, unsaved changes are saved (at
// once with "AutoSave", otherwise after asking) and the view position is remembered.
#include "frmMemo.h"

#include <memosession/MemoContent.h>

#include <controls/msg.h>
#include <core/Global.h>
#include <core/GlobalMessages.h>
#include <editors/calc/CalcMemoEditor.h>
#include <platform/grid/SpreadGrid.h>
#include <core/GlobalSettings.h>
#include <core/IMainWindow.h>
#include <platform/syntaxedit/SyntaxEdit.h>
#include <platform/textcontrol/TextControl.h>
#include <platform/treeview/TreeView.h>

#include <QApplication>
#include <QScrollBar>
#include <QTreeWidget>

using namespace Qt::Literals::StringLiterals;

namespace qx {

namespace MC = MemoContent;

namespace {

enum : int { YesNoCancel = 3, AnswerYes = 6, AnswerNo = 7, AnswerCancel = 2 };

const QString AutoSaveCheckText = u"Save future changes automatically"_s;
const QString DefaultCheckText = u"Don't show this message again"_s;

} // namespace

int frmMemo::askToSave()
{
    if (Global::AutoSave)
        return AnswerYes;
    QApplication::beep();
    IMainWindow *main = Global::MainWindowInterface();
    if (!main)
        return AnswerCancel; // nobody to ask: stay, nothing is lost
    main->msg().setStrCheck(AutoSaveCheckText);
    const QString title = aktNode.Text;
    int answer = Global::ShowMsg(u"Would you like to save the changes in '"_s + title + u"'?"_s,
                                 YesNoCancel,
                                 title + u" save?"_s,
                                 {},
                                 0,
                                 msg::exShowCheck,
                                 {},
                                 false,
                                 main->img32x32(u"MsgSave"_s));
    main->msg().setStrCheck(DefaultCheckText);
    if (!main->msg().DisplayAgain()) {
        Global::WriteSetting(u"AutoSave"_s, u"1"_s, /*isNumber*/ true);
        Global::AutoSave = true;
    }
    if (answer != AnswerYes && answer != AnswerNo)
        answer = AnswerCancel;
    return answer;
}

bool frmMemo::MemoChange(MemoNode &Node)
{
    // What is left is always this window's current element, whatever node the caller hands
    // over: a node that is already gone from the tree, or the one about to be opened, must
    // never make a changed memo count as a folder.
    Q_UNUSED(Node)
    if (!MC::IsFolderKind(aktNode.Picture) && hasUnsavedChanges()) {
        int answer = askToSave();
        if (answer == AnswerYes && !MemoSave(false))
            answer = AnswerCancel;
        if (answer == AnswerCancel) {
            tree().select(aktNode.DataKey);
            if (aktNode.Picture == MC::TextMemo)
                rtfText->setFocus();
            else if (aktNode.Picture == MC::CalcMemo)
                calc().sprGrid->setFocus();
            else if (aktNode.Picture == MC::CodeMemo)
                synText->setFocus();
            return false;
        }
        // No: the changes stay in the editor unsaved until the next opening replaces them.
        rtfText->setUndoRecording(false);
        rtfText->setUndoRecording(true);
        if (treMemo->isVisible())
            treMemo->setFocus();
    }
    rememberViewPosition();
    return true;
}

void frmMemo::rememberViewPosition()
{
    if (MC::IsFolderKind(aktNode.Picture) || !aktNode.isValid())
        return;
    if (MemoPosList.value(MemoPosCurrent).Key.compare(aktNode.DataKey, Qt::CaseInsensitive) != 0) {
        MemoPosList.append(MemoPosEntry{});
        MemoPosCurrent = int(MemoPosList.size()) - 1;
        MemoPosList[MemoPosCurrent].Key = aktNode.DataKey;
    }
    MemoPosEntry &entry = MemoPosList[MemoPosCurrent];
    if (aktNode.Picture == MC::TextMemo) {
        entry.Top = rtfText->verticalScrollBar()->value();
        entry.Col2 = rtfText->selStart();
        entry.Row2 = rtfText->selLength();
    } else if (aktNode.Picture == MC::CalcMemo) {
        rememberGridPosition(entry);
    }
}

} // namespace qx
