/*
 * Turns the rows selected in the list into one deletion. The rows are sorted into folders and
 * memos and counted by kind, the delete right is tested, and the user confirms a summary; then
 * DeletionWriter gets the ids in a single call. Once the write has succeeded, the archive files,
 * the tree and the bin caption are brought in line. A refusal, an error or an answer other than
 * Yes ends the run early, so the later steps can rely on a completed write.
 */
#include "SelectionDeletion.h"

#include "DeletionWriter.h"
#include "ElementTable.h"
#include "MemoTreeHooks.h"
#include "MemoTreeNodes.h"
#include "RecycleBinNode.h"

#include <core/Global.h>
#include <core/GlobalMessages.h>
#include <core/IMainWindow.h>
#include <database/DatabaseMessages.h>
#include <database/MemoSchema.h>
#include <memosession/MemoMaintenance.h>
#include <memosession/MemoSession.h>
#include <platform/treeview/TreeView.h>

#include <QCoreApplication>
#include <QStringList>

using namespace Qt::Literals::StringLiterals;
using qx::platform::TreeNode;

namespace qx {

using namespace MemoTreeNodes;

namespace {

using namespace DatabaseMessages;
constexpr int MsgYesNoQuestion = vbYesNo + vbQuestion;
// From this many elements on the deletion shows the hourglass.
constexpr int ManyElements = 6;

} // namespace

void SelectionDeletion::showRefusal()
{
    Global::ShowMsg(
            u"The elements can not be deleted, since you are missing the delete authorization for at least one Memo element.\r\rPlease get the required authorization or decrease your selection of what you wish to delete."_s,
            vbExclamation,
            u"Folder protection fault: The deletion process is aborted."_s);
}

// Each line starts with its own line break, so the text can be appended to a question. With 2
// folders and 1 text memo the result is two lines, "...Memo folders: 2" and "...Text Memos: 1";
// kinds with a count of 0 are left out.
QString SelectionDeletion::Summary(const Counts &c)
{
    const struct
    {
        int count;
        const char16_t *label;
    } lines[] = {{c.folders, u"Number of the to be deleted Memo folders: "},
                 {c.textMemos, u"Number of the to be deleted Text Memos: "},
                 {c.codeMemos, u"Number of the to be deleted Code Memos: "},
                 {c.pdfMemos, u"Number of the to be deleted PDF Memos: "},
                 {c.calcMemos, u"Number of the to be deleted Calculation Memos: "}};
    QString summary;
    for (const auto &line : lines) {
        if (line.count > 0)
            summary += u"\r\n"_s + QString::fromUtf16(line.label) + QString::number(line.count);
    }
    return summary;
}

void SelectionDeletion::SelRowsDelete(const QList<Row> &rows, bool shiftHeld)
{
    const TreeNode selected = m_tree.selectedNode();
    // The bin is used when four things hold: Shift is up, UseTrash is set, a tree node is selected
    // and that node lies outside the bin. Otherwise the deletion is permanent, which is also how
    // elements leave the bin itself.
    const bool toBin = !shiftHeld && Global::UseTrash && selected && !inRecycleBin(selected);
    Counts counts;
    QStringList folders, memos;
    for (const Row &row : rows) {
        if (row.isGroup)
            continue;
        switch (row.typ) {
        case FolderPicture:
            ++counts.folders;
            folders << row.id;
            break;
        case TextMemo:
            ++counts.textMemos;
            memos << row.id;
            break;
        case CalcMemo:
            ++counts.calcMemos;
            memos << row.id;
            break;
        case PdfMemo:
            ++counts.pdfMemos;
            memos << row.id;
            break;
        case CodeMemo:
            ++counts.codeMemos;
            memos << row.id;
            break;
        // A row of another type is neither counted nor passed on, so the total in the question
        // matches the ids handed to the writer.
        default:
            break;
        }
    }
    bool mayDelete = false;
    // The right is tested before the question, so nobody confirms a deletion that is then refused.
    // An error during the test is reported by Trap and ends the run with nothing deleted.
    if (!Global::Trap(u"Multiple Deletion"_s,
                      [&] { mayDelete = DeletionWriter(m_session).MayDelete(memos + folders); }))
        return;
    if (!mayDelete) {
        showRefusal();
        return;
    }
    const int total = counts.total();
    if (total < 1) {
        Global::ShowMsg(u"No Elements found to delete."_s,
                        vbInformation,
                        u"Are you missing the delete authorization."_s);
        return;
    }
    const QString summary = Summary(counts);
    int answer = 0;
    if (toBin) {
        IMainWindow *main = Global::MainWindowInterface();
        answer = Global::ShowMsg((total == 1 ? u"The Selected Element really to"_s
                                             : u"Really all "_s + QString::number(total)
                                                       + u" selected elements"_s)
                                         + u" move to 'Recycle Bin'?"_s + u"\r\n"_s + summary,
                                 MsgYesNoQuestion,
                                 u"Move to Recycle Bin?"_s,
                                 {},
                                 0,
                                 0,
                                 {},
                                 false,
                                 main ? main->img32x32(u"DelP"_s) : QPixmap());
    } else {
        answer = Global::ShowMsg((total == 1 ? u"Delete the selected item permanently?"_s
                                             : u"Really all "_s + QString::number(total)
                                                       + u" permanently delete selected elements?"_s)
                                         + u"\r\n"_s + summary,
                                 MsgYesNoQuestion,
                                 u"Please confirm your deletion."_s);
    }
    if (answer != vbYes)
        return;

    // With ManyElements at 6, five elements are deleted without the hourglass and six with it.
    // Pending events are processed now because the write that follows keeps this thread busy.
    const bool many = total >= ManyElements;
    if (many && m_hooks.Hourglass) {
        m_hooks.Hourglass(true);
        QCoreApplication::processEvents();
    }
    DeletionWriter::Outcome outcome;
    const bool written = Global::Trap(u"Multiple Deletion"_s, [&] {
        outcome = DeletionWriter(m_session).Write(toBin ? DeletionWriter::Kind::IntoBin
                                                        : DeletionWriter::Kind::ForGood,
                                                  memos + folders);
    });
    // Switched off before the result is looked at, so that a failed or refused write does not
    // leave the hourglass on.
    if (many && m_hooks.Hourglass)
        m_hooks.Hourglass(false);
    if (!written)
        return;
    // The writer can still refuse although MayDelete agreed earlier; the user then sees the same
    // message as for the first test.
    if (outcome.refused) {
        showRefusal();
        return;
    }
    // Runs after the successful write and takes the ids the writer reports as deleted, not the
    // ones selected. Memo files skip this step.
    if (m_session.IsSQLDB && !outcome.deletedIds.isEmpty()
        && MemoMaintenance::DeleteArchiveFilesHook)
        MemoMaintenance::DeleteArchiveFilesHook(m_session, outcome.deletedIds);
    // The deletion is already written here. An error while updating the display is reported, but
    // does not undo it or hold back ElementsDeleted below.
    Global::Trap(u"Multiple Deletion"_s, [&] {
        // An open bin still shows its old children; closing it makes the next opening read them
        // again, including the new arrivals.
        if (const TreeNode bin = m_tree.node(BinKey); bin && toBin)
            bin.setExpanded(false);
        if (m_refresh)
            m_refresh();
        const TreeNode folder = m_tree.selectedNode();
        // A tree node without children may just not have been read yet, so the table decides
        // whether the folder is empty. The query stands last in the condition and is skipped for
        // the root, the bin and folders with visible children.
        if (folder && folder.dataKey() != MemoSchema::RootID && folder.key() != BinKey
            && folder.children() == 0
            && ElementTable(*m_session.DB, m_session.MemoTable).childCount(folder.dataKey()) == 0) {
            folder.setExpanded(false);
            folder.setExpandButtonMode(platform::TreeExpandButton::None);
        }
        RecycleBinNode::ShowState(m_session, m_tree);
    });
    if (m_hooks.ElementsDeleted)
        m_hooks.ElementsDeleted();
}

} // namespace qx
