/*
 * Leads the user's wish to delete from the question to the updated tree. A command first picks the
 * node, and after confirmation run hands the write to DeletionWriter, then brings the bin's
 * caption, the tree, the session's current node and the window's hooks into line with the
 * database. The tree changes only after the write has succeeded, so a refused or failed deletion
 * leaves the node where it is. The node's selected picture serves as a sign while the question is
 * open, and ItemDelete puts it back if the node survives.
 */
#include "ElementDeletion.h"

#include "DeletionWriter.h"
#include "ElementTable.h"
#include "MemoTreeHooks.h"
#include "MemoTreeNodes.h"
#include "RecycleBinNode.h"
#include "clsNodeHistorie.h"

#include <core/Global.h>
#include <core/GlobalMessages.h>
#include <core/IMainWindow.h>
#include <database/DatabaseMessages.h>
#include <database/MemoSchema.h>
#include <memosession/MemoMaintenance.h>
#include <memosession/MemoSession.h>
#include <platform/treeview/TreeView.h>

#include <QCoreApplication>

using namespace Qt::Literals::StringLiterals;
using qx::platform::TreeNode;

namespace qx {

using namespace MemoTreeNodes;

namespace {

using namespace DatabaseMessages;
constexpr int MsgYesNoQuestion = vbYesNo + vbQuestion;
// While a deletion waits for the answer: the folder's own picture, a memo's is its type + 2.
constexpr int FolderDeletionPicture = 4;
constexpr int MemoDeletionPictureOffset = 2;

QPixmap mainWindowPicture(const QString &key)
{
    // Without a main window the message box simply gets an empty picture.
    IMainWindow *main = Global::MainWindowInterface();
    return main ? main->img32x32(key) : QPixmap();
}

QString memoKind(int picture)
{
    switch (picture) {
    case CalcMemo:
        return u"Calculation Memo"_s;
    case PdfMemo:
        return u"PDF Memo"_s;
    case CodeMemo:
        return u"Code Memo"_s;
    default:
        return u"Text Memo"_s;
    }
}

// The number in "Recycle Bin (n)".
QString countOfCaption(const QString &caption)
{
    // Takes the text after the last bracket and cuts the closing one: "Recycle Bin (12)" gives
    // "12)" and then "12". A caption without a bracket gives an empty string.
    const qsizetype open = caption.lastIndexOf(u'(');
    return open < 0 ? QString() : caption.mid(open + 1).chopped(1);
}

} // namespace

QString ElementDeletion::Question(bool isFolder, int picture, bool toBin)
{
    if (isFolder)
        return toBin ? u"Do you wish to delete the folder so that its entire contents will be moved into the Recycle Bin?"_s
                     : u"Are you sure that the folder and its entire contents to permanently delete?"_s;
    return toBin ? u"Do you really want to move this "_s + memoKind(picture)
                           + u" to the 'Recycle bin'?"_s
                 : u"Are you sure that this "_s + memoKind(picture)
                           + u" want to permanently delete?"_s;
}

void ElementDeletion::hourglass(bool on) const
{
    if (m_hooks.Hourglass)
        m_hooks.Hourglass(on);
}

void ElementDeletion::SetTrashState()
{
    Global::Trap(u"Bin-Function"_s, [&] { RecycleBinNode::ShowState(m_session, m_tree); });
}

void ElementDeletion::ItemDelete(bool IfDeleteShiftKey)
{
    const TreeNode selected = m_tree.selectedNode();
    if (!selected)
        return;
    // The bin node stands for its contents, so it takes the path with its own question and is
    // never deleted itself.
    if (selected.key().compare(BinKey, Qt::CaseInsensitive) == 0) {
        EmptyRecycleBin();
        return;
    }
    // The rights are checked here too, not only by the commands' state.
    if (selected.dataKey() == MemoSchema::RootID || !m_session.rDel)
        return;
    // All three conditions must hold for the bin. An element already in the bin is therefore
    // deleted for good even without the modifier, as is any element when Global::UseTrash is off.
    const bool toBin = !IfDeleteShiftKey && Global::UseTrash && !inRecycleBin(selected);
    const bool isFolder = selected.picture() == FolderPicture;
    // Kept because confirm changes the picture and does not restore it.
    const int shownPicture = selected.selectedPicture();
    if (!confirm(selected, isFolder, toBin)) {
        selected.setSelectedPicture(shownPicture);
        return;
    }
    run(selected, Target::Element, isFolder, toBin);
    if (selected) // refused or gone meanwhile: the node stays
        selected.setSelectedPicture(shownPicture);
}

void ElementDeletion::EmptyRecycleBin()
{
    const TreeNode bin = m_tree.node(BinKey);
    if (!bin || !confirmEmptyBin())
        return;
    // The bin counts as a folder here, which brings up the progress message; toBin is false
    // because its contents go for good.
    run(bin, Target::Bin, true, false);
}

bool ElementDeletion::confirm(const TreeNode &node, bool isFolder, bool toBin) const
{
    // A memo with picture 5 would show 7 while the question is open. The change stays after the
    // answer, so the caller has to undo it.
    node.setSelectedPicture(isFolder ? FolderDeletionPicture
                                     : node.picture() + MemoDeletionPictureOffset);
    const QString prompt = Question(isFolder, node.picture(), toBin) + u"\r\n\r\n"_s + u"Title"_s
                           + u": '"_s + node.text() + u"'"_s;
    const int answer = toBin ? Global::ShowMsg(prompt,
                                               MsgYesNoQuestion,
                                               u"Move to Recycle Bin?"_s,
                                               {},
                                               0,
                                               0,
                                               {},
                                               false,
                                               mainWindowPicture(u"DelP"_s))
                             : Global::ShowMsg(prompt,
                                               MsgYesNoQuestion,
                                               u"Do you really want to delete irrevocably?"_s,
                                               {},
                                               0,
                                               0,
                                               {},
                                               false,
                                               mainWindowPicture(u"DelF"_s));
    // Lets waiting events such as repaints run before the database work blocks the event loop.
    QCoreApplication::processEvents();
    return answer == vbYes;
}

bool ElementDeletion::confirmEmptyBin() const
{
    // The caption held in the session decides whether the bin is empty, without asking the
    // database. It has to be kept current through SetTrashState, which is why run calls that after
    // each deletion that changed something.
    if (m_session.BinNode.Text.endsWith(u"(Empty)"_s, Qt::CaseInsensitive)) {
        Global::ShowMsg(u"The Recycle Bin does not contain any Elements."_s,
                        vbInformation,
                        u"Recycle Bin is Empty."_s);
        return false;
    }
    return Global::ShowMsg(
                   u"Are you sure you wish to permanently delete the folder and its entire contents?"_s,
                   MsgYesNoQuestion,
                   u"To delete Elements: "_s + countOfCaption(m_session.BinNode.Text),
                   {},
                   0,
                   0,
                   {},
                   false,
                   mainWindowPicture(u"BinCLR"_s))
           == vbYes;
}

void ElementDeletion::run(const TreeNode &node, Target target, bool isFolder, bool toBin)
{
    hourglass(true);
    if (isFolder)
        showStatusMessage(m_hooks, u"Deleting in progress..."_s);
    const bool isBin = target == Target::Bin;
    // The bin wins over toBin, so the three kinds exclude each other.
    const DeletionWriter::Kind kind = isBin   ? DeletionWriter::Kind::EmptyBin
                                      : toBin ? DeletionWriter::Kind::IntoBin
                                              : DeletionWriter::Kind::ForGood;
    DeletionWriter::Outcome outcome;
    // If Write raises an error, outcome keeps its defaults and written is false. Nothing below may
    // then run, since the tree must go on showing what the database still holds.
    const bool written = Global::Trap(u"Element action"_s, [&] {
        outcome = DeletionWriter(m_session).Write(kind,
                                                  isBin ? QStringList()
                                                        : QStringList{node.dataKey()});
    });
    // Switched off before the early returns and before the refusal's message, so the hourglass
    // stays on neither after an error nor behind the box.
    hourglass(false);
    if (!written)
        return;
    if (outcome.refused) {
        Global::ShowMsg(
                u"The folder can not be deleted, since you are missing the delete authorization for at least one contained Memo.\r\rPlease get the required authorization and repeat the process."_s,
                vbExclamation,
                u"Folder protection fault: The deletion process is aborted."_s);
        return;
    }
    // Archive files go only after the transaction has ended, because a rollback could not bring
    // them back. A move into the bin leaves deletedIds empty and so keeps the files.
    if (m_session.IsSQLDB && !outcome.deletedIds.isEmpty()
        && MemoMaintenance::DeleteArchiveFilesHook)
        MemoMaintenance::DeleteArchiveFilesHook(m_session, outcome.deletedIds);

    // The bin's level is read again when it is opened next.
    if (const TreeNode bin = m_tree.node(BinKey); bin && (isBin || toBin))
        bin.setExpanded(false);
    // With no affected row, another user or window had already removed the element, and the bin's
    // count is left as it is.
    if (isBin || outcome.rowsAffected > 0)
        SetTrashState();
    // The deletion is already committed here. An error while updating the tree is trapped on its
    // own, so the ElementsDeleted hook below is still called.
    Global::Trap(u"Element action"_s, [&] {
        if (isBin) {
            // The current element may have been in the bin.
            if (!treeNodeOf(m_tree, m_session.aktNode)) {
                // When the current element can no longer be found in the tree, the bin node takes
                // its place, so that the session does not point at something deleted.
                m_session.aktNode = toMemoNode(node);
                m_tree.setSelectedNode(node);
            }
        } else if (outcome.rowsAffected > 0) {
            afterElementGone(node);
        }
        // Opened again to show the change; a memo with unsaved changes stays as it is.
        const TreeNode akt = treeNodeOf(m_tree, m_session.aktNode);
        // Asked after afterElementGone, which clears the state of a deleted memo. Changes that are
        // still unsaved here belong to a memo that remains, and opening it again could lose them.
        const bool unsaved = m_hooks.HasUnsavedChanges && m_hooks.HasUnsavedChanges();
        if (m_hooks.MyNodeClick && akt && !unsaved)
            m_hooks.MyNodeClick(akt, true);
        m_tree.setFocus();
        showStatusMessage(m_hooks, u"Press <F1> for help."_s);
    });
    if (m_hooks.ElementsDeleted && (isBin || outcome.rowsAffected > 0))
        m_hooks.ElementsDeleted();
}

void ElementDeletion::afterElementGone(const TreeNode &node)
{
    // The neighbours are read while the node is still in the tree. The selection goes to the next
    // sibling, else the previous one, else the parent: deleting C from A, B, C selects B, and
    // deleting an only child selects its folder.
    const TreeNode parent = node.parent();
    TreeNode next = node.next();
    if (!next)
        next = node.previous();
    if (!next)
        next = parent;
    // The deleted memo's unsaved changes go with it, and so does the undo history.
    if (m_hooks.HasUnsavedChanges && m_hooks.HasUnsavedChanges()) {
        // Recording is paused around the change of the save button and resumed afterwards, so that
        // this step is not recorded itself.
        if (m_hooks.SetUndoRecording)
            m_hooks.SetUndoRecording(false);
        if (m_hooks.SaveButtonStatus)
            m_hooks.SaveButtonStatus(false);
        if (m_hooks.SetUndoRecording)
            m_hooks.SetUndoRecording(true);
    }
    // The session moves to the new node before the old one is removed, so it never refers to a
    // node that has left the tree.
    m_session.aktNode = toMemoNode(next);
    m_tree.remove(node);
    m_history.setIUBound(m_history.NodeHistoriePointer - 1);
    // The database is asked for the remaining children, and a folder that lost its last one loses
    // its expand button. The root's button is left alone.
    if (parent && parent.dataKey() != MemoSchema::RootID)
        parent.setExpandButtonMode(
                ElementTable(*m_session.DB, m_session.MemoTable).childCount(parent.dataKey()) > 0
                        ? platform::TreeExpandButton::OnDemand
                        : platform::TreeExpandButton::None);
    m_tree.setSelectedNode(next);
}

} // namespace qx
