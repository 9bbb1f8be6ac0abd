// Saving the current element and what the user is told when someone else changed or deleted it.
#include "frmMemo.h"

#include <memosession/MemoContent.h>
#include <memosession/MemoPageSetup.h>
#include <memosession/MemoStorage.h>

#include <editors/code/CodeMemoCommands.h>

#include <core/Global.h>
#include <core/GlobalMessages.h>
#include <database/MemoSchema.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/runtime/VBFormat.h>
#include <platform/syntaxedit/SyntaxEdit.h>
#include <platform/textcontrol/TextControl.h>
#include <platform/treeview/TreeView.h>

#include <QApplication>
#include <QTreeWidget>

using namespace Qt::Literals::StringLiterals;

namespace qx {

namespace MC = MemoContent;

namespace {

enum : int {
    ExclamationOk = 48,
    YesNoCancelExclamation = 3 + 48,
    AnswerYes = 6,
    AnswerNo = 7,
};

// The hourglass for the length of a save.
class WaitCursor final
{
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

} // namespace

bool frmMemo::hasUnsavedChanges() const
{
    const platform::CommandTool *save = DockFormat->tool(u"Save"_s);
    return save && save->Enabled();
}

bool frmMemo::MemoSave(bool ErzwingeInsert)
{
    if (!DB || !aktNode.isValid() || !Commands.isPrepared())
        return false;
    if (!CheckSessionNow())
        return false;
    const WaitCursor wait;
    AllowUpdateToolbar = false;
    const bool saved = saveCurrentElement(ErzwingeInsert);
    AllowUpdateToolbar = true;
    return saved;
}

bool frmMemo::saveCurrentElement(bool erzwingeInsert)
{
    bool result = false;
    MemoStorage::SaveOutcome outcome = MemoStorage::SaveOutcome::Saved;
    const bool textMemo = aktNode.Picture == MC::TextMemo;
    const bool codeMemo = aktNode.Picture == MC::CodeMemo;
    Global::Trap(u"Save Memo"_s, [&] {
        MemoStorage::SaveRequest request;
        request.ElementId = aktNode.DataKey;
        request.ParentId = parentOf(aktNode).DataKey;
        request.ErzwingeInsert = erzwingeInsert;
        request.Now = QDateTime::currentDateTime();
        if (textMemo) {
            MemoStorage::ContentRows rows;
            rows.Content = rtfText->saveToMemory(MC::TextStorageFormat(Global::StorageFormat));
            rows.PlainText = MC::TextMemoPlainText(*rtfText);
            rows.IsNew = MC::IsNewMarker(MC::TextMemo, rtfText->Tag);
            request.Rows = std::move(rows);
        } else if (codeMemo) {
            MemoStorage::ContentRows rows;
            rows.Content = codeMemoHeaderBytes();
            rows.PlainText = synText->text();
            rows.IsNew = MC::IsNewMarker(MC::CodeMemo, synText->Tag);
            request.Rows = std::move(rows);
        }
        outcome = MemoStorage::Save(*this, request);
        if (outcome != MemoStorage::SaveOutcome::Saved)
            return;
        SaveButtonStatus(false);
        const QDateTime filed = erzwingeInsert ? request.Now : LoadedLastEdit;
        SetStatusMemoText(u"Filed on "_s + platform::vb::Format(filed, Global::LongDateTimeFormat));
        if (textMemo) {
            rtfText->Tag.clear();
            // Off and on again empties the undo history: nothing is left to save.
            rtfText->setUndoRecording(false);
            rtfText->setUndoRecording(true);
        }
        if (codeMemo) {
            synText->Tag.clear();
            synText->EmptyUndoBuffer();
            m_code->settingsStored();
        }
        result = true;
    });
    switch (outcome) {
    case MemoStorage::SaveOutcome::Saved:
        return result;
    case MemoStorage::SaveOutcome::ChangedElsewhere:
        return resolveConflict();
    case MemoStorage::SaveOutcome::Deleted:
    case MemoStorage::SaveOutcome::FolderDeleted:
        reportVanished(outcome == MemoStorage::SaveOutcome::FolderDeleted);
        return false;
    }
    return false;
}

bool frmMemo::resolveConflict()
{
    // Another workstation saved this memo after it was opened here. Nothing of either version
    // is lost unless the user says so.
    const int answer = Global::ShowMsg(
            u"Meanwhile, the entry has been changed.\r\r"
            u"Another user has saved '%1' since you opened it. Your changes have not been saved "
            u"and are still in the editor.\r\r"
            u"Yes: save your version over the other one.\r"
            u"No: discard your changes and show the other version.\r"
            u"Cancel: keep your changes in the editor without saving."_s.arg(aktNode.Text),
            YesNoCancelExclamation,
            u"The Memo was changed by another user."_s);
    if (answer == AnswerYes) {
        // The user chose to overwrite: claim the element with the stamp it carries now.
        if (const auto stamp = MemoStorage::ReadStamp(*this, aktNode.DataKey)) {
            LoadedLastEdit = stamp->LastEdit;
            LoadedLastUsr = stamp->LastUsr;
        }
        return saveCurrentElement(false);
    }
    if (answer == AnswerNo) {
        SaveButtonStatus(false);
        MemoNode node = aktNode;
        MyNodeClick(node, true);
        return true;
    }
    return false;
}

void frmMemo::reportVanished(bool folderGone)
{
    // The edits stay in the editor so that the user can copy them; the element is gone from
    // the tree, and leaving it asks nothing more.
    if (folderGone)
        Global::ShowMsg(u"Meanwhile, the entire Memo folder has been deleted.\r\r"
                        u"Your changes have not been saved and are still in the editor."_s,
                        ExclamationOk,
                        u"Memo Folder was deleted."_s);
    else
        Global::ShowMsg(u"Meanwhile, the Memo has been deleted.\r\r"
                        u"Your changes have not been saved and are still in the editor."_s,
                        ExclamationOk,
                        u"The original Memo does no longer exist."_s);
    SaveButtonStatus(false);
    const MemoWindowTree shown = tree();
    const MemoNode parent = parentOf(aktNode);
    shown.remove(aktNode.DataKey);
    if (folderGone)
        shown.remove(parent.DataKey);
    shown.select(folderGone ? MemoSchema::RootID : parent.DataKey);
}

bool frmMemo::IsNodeStillExist(MemoNode &nod)
{
    bool exists = true;
    Global::Trap(u"Node Selection"_s,
                 [&] { exists = MemoStorage::ElementExists(*this, nod.DataKey); });
    if (exists)
        return true;
    const MemoWindowTree shown = tree();
    const MemoNode selected = shown.selected();
    if (!MC::IsFolderKind((selected.isValid() ? selected : nod).Picture)) {
        MemoNode parent = parentOf(nod);
        bool folderExists = false;
        if (parent.isValid())
            Global::Trap(u"Node Selection"_s,
                         [&] { folderExists = MemoStorage::ElementExists(*this, parent.DataKey); });
        if (folderExists)
            Global::ShowMsg(u"Meanwhile, the Memo has been deleted."_s,
                            ExclamationOk,
                            u"Original Memo not available."_s);
        shown.remove(nod.DataKey);
        if (!parent.isValid())
            parent = shown.node(MemoSchema::RootID);
        shown.select(parent.DataKey);
        aktNode = parent;
        MyNodeClick(aktNode, true);
        return false;
    }
    Global::ShowMsg(u"Meanwhile, the memo folder has been deleted or has been moved!"_s,
                    ExclamationOk,
                    u"Data not available."_s);
    shown.select(MemoSchema::RootID);
    shown.collapseAll();
    aktNode = shown.node(MemoSchema::RootID);
    if (aktNode.isValid())
        MyNodeClick(aktNode, true);
    return false;
}

void frmMemo::DruckerEinrichtung()
{
    Global::Trap(u"Printer Setup"_s, [&] {
        const MemoPageSetup::PageDialog dialog = MemoPageSetup::PageDialogFor(aktNode.Picture);
        if (!MemoPageSetup::ShowPageDialog || !MemoPageSetup::ShowPageDialog(*this, dialog))
            return;
        // The grid keeps its own page list once it is part of the window.
        if (dialog == MemoPageSetup::PageDialog::Text)
            MemoPageSetup::StoreTextPageDefaults(PageSizeList, rtfText->pageSettings());
        else if (dialog == MemoPageSetup::PageDialog::Code)
            MemoPageSetup::StoreCodePageDefaults(PageSizeCodeList, synText->PrintSettings());
    });
}

} // namespace qx
