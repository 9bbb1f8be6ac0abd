// The comments tab of the details panel: every user's comments on the current element, each
// with its author and day and its text under the row; the author adds, changes and deletes his
// own in the comment editor.
#include "sidDetails.h"

#include "MessageStyles.h"
#include "CommentStore.h"
#include "LimitedTextEdit.h"
#include "frmKommentarMemo.h"

#include <core/Global.h>
#include <core/GlobalMessages.h>
#include <core/GlobalStyling.h>
#include <core/MainWindowHook.h>
#include <memosession/MemoSession.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/reportlist/ReportList.h>
#include <platform/runtime/ModalWait.h>
#include <platform/runtime/VirtualKeys.h>

#include <QLabel>
#include <QLocale>

using namespace Qt::Literals::StringLiterals;

namespace qx {

using namespace details;

using platform::ReportList;
using platform::ReportRow;

namespace {

// Positions of both the columns and the items in a record. refreshComments adds its items without
// naming a position, so it must keep this order.
enum CommentItem { IdItem = 0, AuthorItem = 1, UserItem = 2, DateItem = 3 };

// Date and time as the labels of the editor show them; seconds included, so that a change a
// moment after the comment was written shows as one.
QString dateTimeText(const QDateTime &when)
{
    // OpenCommentEditor compares two of these texts to see whether a comment was changed.
    // Fractions of a second are lost: 10:15:02.100 and 10:15:02.900 count as the same, 10:15:03
    // does not.
    return QLocale::system().toString(when.date(), QLocale::ShortFormat) + u' '
           + when.time().toString(u"hh:mm:ss"_s);
}

} // namespace

void sidDetails::setUpCommentList()
{
    ReportList &list = *rctComments;
    // This column and the next stay hidden and carry data for the other methods: the ID finds the
    // comment in the store, the author decides who may change it.
    list.addColumn(IdItem, u"ID"_s, 0, false)->setVisible(false);
    list.addColumn(AuthorItem, u"FirstUsr"_s, 0, false)->setVisible(false);
    for (int position : {0, 1})
        list.column(position)->setShowInFieldChooser(false);
    list.addColumn(UserItem, u"User"_s, 50, true)->setAutoSize(true);
    // Wide enough for a whole date in any regional form.
    list.addColumn(DateItem, u"Date"_s, 95, true);
    // The commands act on the one focused row, so several selected rows would have no meaning
    // here.
    list.setMultipleSelection(false);
    list.setPreviewMode(true);
    list.setPreviewTextColour(QColor(108, 109, 111));
    GlobalStyling::LoadSaveReportLayout(list, {}, true, u"No comments available."_s);
    // The captured name is a reference to the list widget itself, not to a local object, so it
    // stays valid after this method returns. A selected row keeps its selection colour even under
    // the mouse.
    list.setRowPaintHook([&list](const ReportRow &row, int, platform::ReportRowPaint &paint) {
        if (row == list.hotRow() && !paint.selected)
            paint.backColour = QColor(238, 243, 249);
    });
    connect(&list, &ReportList::SelectionChanged, this, &sidDetails::rctComments_SelectionChanged);
    connect(&list, &ReportList::RowDblClick, this, [this](const ReportRow &row, int) {
        if (row && !row.isGroupRow())
            OpenCommentEditor(false);
    });
    connect(&list, &ReportList::KeyDown, this, &sidDetails::rctComments_KeyDown);
    connect(&list, &ReportList::KeyUp, this, &sidDetails::rctComments_KeyUp);
}

void sidDetails::refreshComments(bool editable)
{
    ReportList &list = *rctComments;
    list.clearRecords();
    enableTool(u"AddComment"_s, editable);
    // Both stay disabled until rctComments_SelectionChanged finds a comment of the user's own.
    enableTool(u"EditComment"_s, false);
    enableTool(u"DelComment"_s, false);
    if (editable) {
        const QLocale locale = QLocale::system();
        for (const CommentStore::Listed &c : m_comments->List(elementKey())) {
            platform::ReportRecord &record = list.addRecord();
            record.addItem(c.id);
            record.addItem(c.authorId);
            record.addItem(c.authorName);
            // The item's value remains the day; the caption is merely the text shown for it.
            record.addItem(c.day).setCaption(locale.toString(c.day, QLocale::ShortFormat));
            record.setPreviewText(c.text);
        }
    }
    list.populate();
}

void sidDetails::rctComments_SelectionChanged()
{
    // With no focused row, or a row without a record, own is false and both commands go off. Other
    // users' comments can still be opened by double click or Enter, for reading.
    const ReportRow row = rctComments->focusedRow();
    const bool own = row && row.record()
                     && row.record()->item(AuthorItem).value().toString()
                                == oParent.session->UserID;
    enableTool(u"EditComment"_s, own);
    enableTool(u"DelComment"_s, own);
}

void sidDetails::rctComments_KeyDown(int &KeyCode, int)
{
    // Any other key clears the flag. It ties the release in rctComments_KeyUp to a press in this
    // list, so the release of an Enter pressed in a dialog that has just closed opens nothing.
    m_commentEnter = KeyCode == platform::VirtualKeys::KeyReturn;
}

void sidDetails::rctComments_KeyUp(int &KeyCode, int)
{
    // The editor opens when Enter is released, so that its key does not reach the editor.
    if (KeyCode != platform::VirtualKeys::KeyReturn || !m_commentEnter)
        return;
    // Cleared before the editor opens, since that call does not return until the editor is closed.
    m_commentEnter = false;
    if (rctComments->focusedRow())
        OpenCommentEditor(false);
}

// Adds a comment (bNew) or opens the one in the focused row. An existing comment is read from the
// store again, because the list may be out of date by now.
void sidDetails::OpenCommentEditor(bool bNew)
{
    MemoSession &s = *oParent.session;
    Global::Trap(u"Edit Comment"_s, [&] {
        QString commentId;
        QString authorId;
        if (!bNew) {
            const ReportRow row = rctComments->focusedRow();
            if (!row || !row.record())
                return;
            // Copied out of the row before refresh() clears the records.
            commentId = row.record()->item(IdItem).value().toString();
            authorId = row.record()->item(AuthorItem).value().toString();
        }
        frmKommentarMemo editor(oParent.DialogOwner ? oParent.DialogOwner() : Global::MainWindow());
        editor.setWindowTitle(u"Personal comment"_s);
        if (bNew) {
            // One text serves both labels, so a new comment compares as unmodified below; two
            // calls could fall on either side of a second.
            const QString today = dateTimeText(QDateTime::currentDateTime());
            editor.lblFirstEdit->setText(today);
            editor.lblLastEdit->setText(today);
            editor.lblFirstUsr->setText(s.UserFullName);
            editor.lblLastUsr->setText(s.UserFullName);
            editor.txt->setFocus();
        } else {
            const std::optional<CommentStore::Stored> stored = m_comments->Read(commentId);
            if (!stored) {
                Global::ShowMsg(u"Meanwhile, the comment has been deleted."_s,
                                vbExclamation,
                                u"For your information!"_s);
                refresh();
                return;
            }
            editor.txtTag = stored->text;
            editor.lblFirstEdit->setText(dateTimeText(stored->firstEdit));
            editor.lblFirstUsr->setText(stored->firstName);
            editor.lblLastEdit->setText(dateTimeText(stored->lastEdit));
            editor.lblLastUsr->setText(stored->lastName);
            // Goes by the author's ID, not by the name. The read-only state also blocks the save
            // after the editor closes.
            if (authorId != s.UserID) {
                editor.setWindowTitle(u"Comment from '"_s + stored->firstName + u"'"_s);
                editor.makeReadOnly();
            }
        }
        // First and last edit differ only after a change. Written at 10:15:02 and changed at
        // 10:15:40 by the same user, the comment shows its last edit but not the last user.
        const bool modified = editor.lblFirstEdit->text() != editor.lblLastEdit->text();
        editor.showLastEdit(modified);
        editor.showLastUser(modified && editor.lblFirstUsr->text() != editor.lblLastUsr->text());
        editor.txt->setText(editor.txtTag);
        platform::ModalWait::Exec(editor, u"frmKommentarMemo"_s);
        // Both tests must pass before anything is written, so a comment opened just for reading is
        // not stored again.
        if (editor.Tag != u"x"_s && !editor.txt->isReadOnly()) {
            const QString text = editor.txt->text();
            // Add gives the ID of the new comment, which SelectRowByID needs to find its row.
            const QString id = bNew ? m_comments->Add(elementKey(), text) : commentId;
            if (!bNew)
                m_comments->Update(commentId, text);
            // The reload rebuilds the rows, so the selection has to come after it.
            refresh();
            SelectRowByID(*rctComments, id);
        }
        rctComments->setFocus();
    });
}

// Relies on rctComments_SelectionChanged, which enables the command for the user's own comments.
// The ID is taken before the question and the row is not used afterwards.
void sidDetails::deleteComment()
{
    const ReportRow row = rctComments->focusedRow();
    if (!row || !row.record())
        return;
    const QString id = row.record()->item(IdItem).value().toString();
    if (Global::ShowMsg(u"Are you sure you want to delete this comment?"_s,
                        vbYesNoQuestion,
                        u"Please confirm your deletion."_s)
        != vbYes)
        return;
    m_comments->Delete(id);
    refresh();
}

// Searches from the top and stops at the first match. An empty ID or one not in the list leaves
// the focus as it is, and rows without a record are passed over.
void sidDetails::SelectRowByID(ReportList &list, const QString &id)
{
    if (id.isEmpty())
        return;
    for (int i = 0; i < list.rowCount(); ++i) {
        const ReportRow row = list.row(i);
        if (row.record() && row.record()->item(IdItem).value().toString() == id) {
            list.ensureVisible(row);
            list.setFocusedRow(row);
            return;
        }
    }
}

} // namespace qx
