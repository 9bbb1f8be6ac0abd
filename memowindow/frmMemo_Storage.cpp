// Saving the current element and what the user is told when someone else changed or deleted it.
#include "frmMemo.h"

#include <editors/calc/CalcMemoContent.h>
#include <editors/calc/CalcMemoEditor.h>
#include <memosession/MemoContent.h>
#include <memosession/MemoPageSetup.h>
#include <memosession/MemoRecoveryFile.h>
#include <memosession/MemoStorage.h>
#include <memosession/SessionCheck.h>
#include <platform/grid/Sheet.h>
#include <platform/grid/SpreadGrid.h>

#include <editors/code/CodeMemoCommands.h>
#include <editors/code/CodeMemoSettings.h>

#include <core/Global.h>
#include <core/GlobalMessages.h>
#include <core/ProgramFolder.h>
#include <database/MemoSchema.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/runtime/ComError.h>
#include <platform/runtime/VBFormat.h>
#include <platform/syntaxedit/SyntaxEdit.h>
#include <platform/textcontrol/TextControl.h>
#include <platform/treeview/TreeView.h>

#include <QApplication>
#include <QScopedValueRollback>
#include <QTreeWidget>

using namespace Qt::Literals::StringLiterals;

namespace qx {

namespace MC = MemoContent;

namespace {

// Values of the Visual Basic message box: buttons and icon are added into one argument, so 3 + 48
// = 51 asks Yes, No or Cancel beside an exclamation mark. Cancel has no name here because
// resolveConflict treats every answer other than 6 and 7 as Cancel.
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
    // Qt stacks override cursors, so each construction needs exactly one restore. Tying the pair
    // to a scope keeps that balance on every return path of MemoSave.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    // A copy would restore the cursor twice for a single override.
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

} // namespace

// The enabled state of the Save command is what counts as "unsaved"; no separate flag is
// consulted. Although const, the question has side effects: it ends a cell edit or refreshes the
// code toolbar before it reads the command.
bool frmMemo::hasUnsavedChanges() const
{
    // A cell still being typed into is a change: its editor ends first. A suffix typed into
    // the code toolbar changes no text: the Save command learns of it now.
    if (aktNode.Picture == MC::CalcMemo && m_calc)
        m_calc->commitEdit();
    else if (aktNode.Picture == MC::CodeMemo)
        m_code->UpdateCodeTB();
    const platform::CommandTool *save = DockFormat->tool(u"Save"_s);
    // Without a Save command the answer is "nothing unsaved".
    return save && save->Enabled();
}

// True means that nothing in the editor still waits to be kept, not that the database took it: the
// user may have discarded the changes in resolveConflict, or they may have gone into a recovery
// file. False leaves the changes where they are.
bool frmMemo::MemoSave(bool ErzwingeInsert)
{
    if (!DB || !aktNode.isValid() || !Commands.isPrepared() || isReadOnly())
        return false;
    const SessionCheckResult session = CheckSession(*this, u"Session Check"_s);
    // When the check itself fails, the state of the session is unknown, so nothing is written.
    if (session == SessionCheckResult::Failed)
        return false;
    // Once the session expired, only the save that the closing's question agreed to still
    // stores anything.
    if (session == SessionCheckResult::Expired && !m_savingBeforeClosing) {
        SessionExpired();
        return false;
    }
    const WaitCursor wait;
    // The text editor's Change handler returns at once while this is false, so changes the save
    // itself causes cannot enable Save again.
    AllowUpdateToolbar = false;
    // Failed has already returned, and Expired gets this far only with m_savingBeforeClosing set,
    // so the second branch is exactly the save before closing in an expired session.
    const bool saved = session == SessionCheckResult::Current ? saveCurrentElement(ErzwingeInsert)
                                                              : keepChangesOfExpiredSession();
    AllowUpdateToolbar = true;
    return saved;
}

bool frmMemo::saveBeforeClosing()
{
    // Lets MemoSave past its check for an expired session. The rollback puts the old value back
    // however the save ends, so a later ordinary save is refused again.
    const QScopedValueRollback closing(m_savingBeforeClosing, true);
    return MemoSave(false);
}

// Takes a snapshot of the element from its editor without changing either. Rows stays empty for
// kinds other than text, calculation and code memos, and keepChangesInFiles tests for that.
MemoStorage::SaveRequest frmMemo::currentSaveRequest(bool erzwingeInsert) const
{
    MemoStorage::SaveRequest request;
    request.ElementId = aktNode.DataKey;
    request.ParentId = parentOf(aktNode).DataKey;
    request.ErzwingeInsert = erzwingeInsert;
    // The clock is read once per request: finishSave shows this same time for a forced insert.
    request.Now = QDateTime::currentDateTime();
    if (aktNode.Picture == MC::TextMemo) {
        MemoStorage::ContentRows rows;
        // LoadTextMemo reads the content back with the same format expression; the two must change
        // together.
        rows.Content = rtfText->saveToMemory(MC::TextStorageFormat(Global::StorageFormat));
        rows.PlainText = MC::TextMemoPlainText(*rtfText);
        // LoadTextMemo sets the marker in Tag when it finds no stored content for an existing
        // element; finishSave clears it after the first successful save.
        rows.IsNew = MC::IsNewMarker(MC::TextMemo, rtfText->Tag);
        request.Rows = std::move(rows);
    } else if (aktNode.Picture == MC::CalcMemo) {
        request.Rows = calc().contentRows();
    } else if (aktNode.Picture == MC::CodeMemo) {
        MemoStorage::ContentRows rows;
        // For a code memo, Content carries only the header bytes; the text itself travels in
        // PlainText.
        rows.Content = codeMemoHeaderBytes();
        rows.PlainText = synText->text();
        rows.IsNew = MC::IsNewMarker(MC::CodeMemo, synText->Tag);
        request.Rows = std::move(rows);
    }
    return request;
}

// Brings the window in line with a save that succeeded. Call it only after the outcome Saved: it
// turns Save off and drops the undo history, so after a refused save the user's edits would look
// stored.
void frmMemo::finishSave(const MemoStorage::SaveRequest &request)
{
    SaveButtonStatus(false);
    // A forced insert shows the time of its request, other saves the stamp in LoadedLastEdit, the
    // field that MyNodeClick fills on opening and resolveConflict renews.
    const QDateTime filed = request.ErzwingeInsert ? request.Now : LoadedLastEdit;
    SetStatusMemoText(u"Filed on "_s + platform::vb::Format(filed, Global::LongDateTimeFormat));
    if (aktNode.Picture == MC::TextMemo) {
        // From here on the memo has a stored row, so the next request must not call it new.
        rtfText->Tag.clear();
        // Off and on again empties the undo history: nothing is left to save.
        rtfText->setUndoRecording(false);
        // The Change handler enables Save only while canUndo() is true; with an empty history it
        // takes a new edit to do so.
        rtfText->setUndoRecording(true);
    } else if (aktNode.Picture == MC::CalcMemo) {
        calc().afterSave();
    } else if (aktNode.Picture == MC::CodeMemo) {
        synText->Tag.clear();
        synText->EmptyUndoBuffer();
        m_code->settingsStored();
    }
}

bool frmMemo::saveCurrentElement(bool erzwingeInsert)
{
    bool result = false;
    // Starts as Saved so that an error trapped before Save returns leads to no conflict or
    // deletion message. In that case result is still false, and false is what the caller gets.
    MemoStorage::SaveOutcome outcome = MemoStorage::SaveOutcome::Saved;
    Global::Trap(u"Save Memo"_s, [&] {
        const MemoStorage::SaveRequest request = currentSaveRequest(erzwingeInsert);
        outcome = MemoStorage::Save(*this, request);
        // Leaves only the lambda; the switch below then deals with the outcome.
        if (outcome != MemoStorage::SaveOutcome::Saved)
            return;
        finishSave(request);
        result = true;
    });
    // The questions to the user come after the trapped block. Overwriting in resolveConflict calls
    // this method again, so a further change made elsewhere in between brings the question up once
    // more.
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

bool frmMemo::keepChangesOfExpiredSession()
{
    // The newer session of this login may work on the same memo: the claim still guards it, so
    // a memo saved or deleted there is never overwritten from here. Whatever the database does
    // not take goes into a file instead; the program is ending and nobody could ask again.
    QString reason;
    // Errors are caught here and not left to Global::Trap because their text becomes the reason in
    // the one message that writeRecoveryFile shows.
    try {
        const MemoStorage::SaveRequest request = currentSaveRequest(false);
        switch (MemoStorage::Save(*this, request)) {
        case MemoStorage::SaveOutcome::Saved:
            finishSave(request);
            return true;
        case MemoStorage::SaveOutcome::ChangedElsewhere:
            reason = u"Another user has saved this memo since you opened it."_s;
            break;
        case MemoStorage::SaveOutcome::Deleted:
            reason = u"The memo has been deleted meanwhile."_s;
            break;
        case MemoStorage::SaveOutcome::FolderDeleted:
            reason = u"The memo's folder has been deleted meanwhile."_s;
            break;
        }
    } catch (const platform::ComError &e) {
        reason = e.Description;
    } catch (const std::exception &e) {
        reason = QString::fromLocal8Bit(e.what());
    }
    // Reached for every result except Saved, which has returned above.
    return writeRecoveryFile(reason);
}

// Where the unsaved changes of the current memo went: a file any program reads, and a memo
// database with the whole memo.
struct frmMemo::KeptChanges
{
    // Each result holds either the path of its file or the failure. One file is enough for the
    // changes to count as kept.
    Result<QString> written;
    Result<QString> database;
    bool kept() const { return written || database; }
};

// Writes both files and reports nothing itself: writeRecoveryFile tells the user, while
// keepChangesAtProgramEnd only logs. Neither the database nor the editor's Save state is touched
// here.
frmMemo::KeptChanges frmMemo::keepChangesInFiles()
{
    const QString title = aktNode.Text;
    QByteArray contents;
    // Stays "txt" for calculation and code memos, whose plain text is written as UTF-8; a text
    // memo changes it to "html".
    QString suffix = u"txt"_s;
    std::optional<MemoRecoveryFile::RecoveredMemo> whole;
    // If reading the editor fails, built is false and whole stays empty, since it is assigned
    // last. Both results below are then failures and no half-read memo is written.
    const bool built = Global::Trap(u"Save Memo"_s, [&] {
        const std::optional<MemoStorage::ContentRows> rows = currentSaveRequest(false).Rows;
        if (aktNode.Picture == MC::TextMemo) {
            // A page that any browser or word processor opens, pictures included.
            contents = rtfText->saveToMemory(platform::TextControl::FormatHtml);
            suffix = u"html"_s;
        } else if (rows) {
            contents = rows->PlainText.toUtf8();
        }
        if (rows)
            whole = MemoRecoveryFile::RecoveredMemo{title,
                                                    aktNode.Picture,
                                                    *rows,
                                                    UserID,
                                                    UserFullName};
    });
    const QStringList folders = MemoRecoveryFile::Folders(*this);
    // One time for both names, so the two files of a memo differ only in their suffix, for example
    // "html" and "qxr".
    const QDateTime now = QDateTime::currentDateTime();
    const auto nameWith = [&](const QString &nameSuffix) {
        return MemoRecoveryFile::FileName(windowTitle(), title, now, nameSuffix);
    };
    // Beside the readable file, a memo database that the program opens with everything the
    // memo held: a calculation's formulas and formats, a code memo's syntax.
    return KeptChanges{built ? MemoRecoveryFile::Write(folders, nameWith(suffix), contents)
                             : Result<QString>(
                                     Failure{title, u"The memo's content could not be read."_s}),
                       whole ? MemoRecoveryFile::WriteMemoDatabase(folders,
                                                                   nameWith(u"qxr"_s),
                                                                   Global::ProgramFolder()
                                                                           + u"/res/mem.tpl"_s,
                                                                   *whole)
                             : Result<QString>(
                                     Failure{title, u"The memo has no content to keep."_s})};
}

// Returns true as soon as one of the two files exists, which lets the window close. On false Save
// stays enabled, because the editor then holds the only copy.
bool frmMemo::writeRecoveryFile(const QString &reason)
{
    const QString title = aktNode.Text;
    const KeptChanges files = keepChangesInFiles();
    const QString notStored = u"Your session has expired, and the changes in '"_s + title
                              + u"' could not be stored in the memo database:\r"_s + reason;
    // Only when both files failed; the message gives the reason for the readable one.
    if (!files.kept()) {
        Global::ShowMsg(notStored + u"\r\rNor could they be written to a file:\r"_s
                                + files.written.failure().detail
                                + u"\r\rThey are still in the editor. Copy them to a safe place "
                                  u"before you close this window."_s,
                        ExclamationOk,
                        u"The changes could not be saved."_s);
        return false;
    }
    // Only files that were really written are named, so with one failure the message has one
    // paragraph less.
    QString kept;
    if (files.written)
        kept += u"\r\rThey have been kept in the file\r"_s + *files.written;
    if (files.database)
        kept += u"\r\rThe whole memo is in the memo database\r"_s + *files.database
                + u"\rOpen it in Quillbox to get it back with everything in it."_s;
    Global::ShowMsg(notStored + kept, ExclamationOk, u"The changes were kept in a file."_s);
    // The changes are safe: the window may close without them.
    SaveButtonStatus(false);
    return true;
}

// Asks nothing and shows no message box: the outcome goes to the log. True means that there was
// nothing to keep or that at least one file holds it.
bool frmMemo::keepChangesAtProgramEnd()
{
    // The check also ends a cell edit in progress, so the files written next contain that cell's
    // last input.
    if (!aktNode.isValid() || !hasUnsavedChanges())
        return true;
    const KeptChanges files = keepChangesInFiles();
    for (const Result<QString> *file : {&files.written, &files.database}) {
        if (*file)
            qWarning("Quillbox: the unsaved changes in '%s' were kept in %s",
                     qUtf8Printable(aktNode.Text),
                     qUtf8Printable(**file));
    }
    if (!files.kept()) {
        qWarning("Quillbox: the unsaved changes in '%s' could not be kept: %s",
                 qUtf8Printable(aktNode.Text),
                 qUtf8Printable(files.written.failure().detail));
        return false;
    }
    // Turned off only after a file exists, so that a later hasUnsavedChanges does not report the
    // same changes again.
    SaveButtonStatus(false);
    return true;
}

// Yes returns the result of a second save. No returns true, because the editor then shows the
// other version and nothing is pending. Cancel returns false.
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
            // Both halves of the stamp are renewed together. If there is no stamp to read, the old
            // values stay and the repeated save decides by its own outcome.
            LoadedLastEdit = stamp->LastEdit;
            LoadedLastUsr = stamp->LastUsr;
        }
        return saveCurrentElement(false);
    }
    if (answer == AnswerNo) {
        // The discarded edits must not count as unsaved while the memo is opened again.
        SaveButtonStatus(false);
        // A copy, because MyNodeClick takes its node by non-const reference and reassigns aktNode
        // while it runs.
        MemoNode node = aktNode;
        MyNodeClick(node, true);
        return true;
    }
    // The loaded stamp is left as it was, so the next attempt to save meets the same conflict and
    // asks again.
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
    // Looked up before the removal: parentOf asks the tree first and would have to query the
    // database once the node is gone.
    const MemoNode parent = parentOf(aktNode);
    shown.remove(aktNode.DataKey);
    if (folderGone)
        shown.remove(parent.DataKey);
    // With the folder gone its node has just been removed too, so the selection falls back to the
    // root.
    shown.select(folderGone ? MemoSchema::RootID : parent.DataKey);
}

// Lets LoadTextMemo tell a new, empty memo from a deleted one when no content is found. On false
// another element has usually been opened already through MyNodeClick, so the caller must return
// without touching the editor.
bool frmMemo::IsNodeStillExist(MemoNode &nod)
{
    // Starts as true: if the query fails, the element counts as existing and its node is not
    // removed because of a database error.
    bool exists = true;
    Global::Trap(u"Node Selection"_s,
                 [&] { exists = MemoStorage::ElementExists(*this, nod.DataKey); });
    if (exists)
        return true;
    const MemoWindowTree shown = tree();
    // The kind of the selected node picks the branch; with no selection, the node being checked
    // decides.
    const MemoNode selected = shown.selected();
    if (!MC::IsFolderKind((selected.isValid() ? selected : nod).Picture)) {
        MemoNode parent = parentOf(nod);
        // Starts as false, the opposite of exists above: the message that only the memo is gone
        // needs proof that its folder is still there.
        bool folderExists = false;
        if (parent.isValid())
            Global::Trap(u"Node Selection"_s,
                         [&] { folderExists = MemoStorage::ElementExists(*this, parent.DataKey); });
        if (folderExists)
            Global::ShowMsg(u"Meanwhile, the Memo has been deleted."_s,
                            ExclamationOk,
                            u"Original Memo not available."_s);
        shown.remove(nod.DataKey);
        // A memo without a known parent falls back to the root.
        if (!parent.isValid())
            parent = shown.node(MemoSchema::RootID);
        shown.select(parent.DataKey);
        // LoadTextMemo passes aktNode itself as nod, so this assignment may overwrite nod as well.
        // Everything that needs the deleted node's key has to come before it.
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
    // A tree without a root node leaves nothing to open.
    if (aktNode.isValid())
        MyNodeClick(aktNode, true);
    return false;
}

void frmMemo::DruckerEinrichtung()
{
    Global::Trap(u"Printer Setup"_s, [&] {
        namespace PS = MemoPageSetup;
        PS::PageRequest request;
        request.dialog = PS::PageDialogFor(aktNode.Picture);
        // A local copy that the dialog edits through request.textPage. The editor's page stays
        // untouched until the dialog is accepted, and the comparison below shows whether anything
        // changed.
        platform::PageSettings page = rtfText->pageSettings();
        request.textPage = &page;
        // On any other element (a folder) the dialog changes only the standard.
        request.editorShown = (aktNode.Picture == MC::TextMemo || aktNode.Picture == MC::CalcMemo
                               || aktNode.Picture == MC::CodeMemo)
                              && !isNoAccessShown();
        // The calculation and code dialogs start from the open memo's print settings.
        switch (request.dialog) {
        // The open memo's own page reaches the dialog through textPage, so standard is always the
        // default list here, unlike in the other two cases.
        case PS::PageDialog::Text:
            request.standard = PageSizeList;
            break;
        case PS::PageDialog::Calc:
            request.standard = request.editorShown
                                       ? PS::PrintOptionFields(PS::PageDialog::Calc,
                                                               CalcMemoContent::PrintOptionsOf(
                                                                       calc().sprGrid->sheet()
                                                                               .printSettings()))
                                       : PageSizeGrdList;
            break;
        case PS::PageDialog::Code:
            request.standard = request.editorShown
                                       ? PS::PrintOptionFields(PS::PageDialog::Code,
                                                               CodeMemoSettings::PrintOptionsOf(
                                                                       synText->PrintSettings()))
                                       : PageSizeCodeList;
            break;
        }
        if (!PS::ShowPageDialog)
            return;
        const PS::PageResult result = PS::ShowPageDialog(*this, request);
        // Cancelling drops the local page copy; neither the memo nor the defaults have been
        // changed yet.
        if (!result.accepted)
            return;
        // The page and print settings are stored with the memo: a change is one to save.
        bool changed = false;
        if (request.dialog == PS::PageDialog::Text && page != rtfText->pageSettings()) {
            rtfText->setPageSettings(page);
            changed = true;
            if (aktNode.Picture == MC::TextMemo)
                UpdateToolbar();
        }
        if (request.dialog == PS::PageDialog::Calc && request.editorShown) {
            // A reference into the sheet: applyPrintOptions changes the settings in place, so the
            // old values have to be copied first for the comparison.
            platform::grid::PrintSettings &print = calc().sprGrid->sheet().printSettings();
            const platform::grid::PrintSettings before = print;
            CalcMemoContent::applyPrintOptions(print, result.options);
            changed = print != before;
        }
        if (request.dialog == PS::PageDialog::Code && request.editorShown) {
            // The limits are applied before the comparison, so the values compared are the ones
            // that would be set, and a choice that ends at the present settings is no change.
            const platform::CodePrintSettings chosen
                    = CodeMemoSettings::PrintSettingsOf(result.options).bounded();
            if (chosen != synText->PrintSettings()) {
                synText->setPrintSettings(chosen);
                changed = true;
            }
        }
        // Without the edit right Save stays off, even though the editor has taken the new
        // settings.
        if (changed && request.editorShown && rEdit)
            SaveButtonStatus(true);
        // The memo's own settings are applied by now; what follows changes only the defaults.
        if (!result.GlobalSettingsChanged)
            return;
        switch (request.dialog) {
        case PS::PageDialog::Text:
            // The text page comes from the edited copy, the other two kinds from result.options.
            // LoadTextMemo reads PageSizeList when it sets up a memo without content.
            PS::StoreTextPageDefaults(PageSizeList, page);
            break;
        case PS::PageDialog::Calc:
            PageSizeGrdList = PS::PrintOptionFields(PS::PageDialog::Calc, result.options);
            break;
        case PS::PageDialog::Code:
            PageSizeCodeList = PS::PrintOptionFields(PS::PageDialog::Code, result.options);
            break;
        }
    });
}

} // namespace qx
