/*
 * Turns raw dropped mails into memo content. ImportOutlookMails lets one import run per window and
 * hands the list to an Import object, which settles the open memo's changes, quiets tree and
 * toolbar, and takes the mails one by one. Each is parsed, given a new memo or a position in the
 * open one, written as body and header, then archived and saved as the mode asks. A mail that
 * fails is passed over; only the user's answer about data that is no mail, or an error that
 * escapes, ends the loop early.
 */
#include "MailImport.h"

#include "MailHeaderBlock.h"
#include "MailImportHost.h"

#include <controls/MsgBoxState.h>
#include <controls/TWXProgress.h>
#include <controls/cMyTools.h>
#include <controls/msg.h>
#include <core/FileHandling.h>
#include <core/Global.h>
#include <core/GlobalMessages.h>
#include <core/GlobalSettings.h>
#include <core/GlobalTempFolder.h>
#include <database/DatabaseMessages.h>
#include <database/GlobalNetworkStart.h>
#include <features/archive/clsCheckIO.h>
#include <memosession/MemoContent.h>
#include <memosession/MemoSession.h>
#include <platform/mail/MailMessage.h>
#include <platform/runtime/Trap.h>
#include <platform/runtime/VBFormat.h>
#include <platform/textcontrol/TextControl.h>
#include <platform/treeview/TreeNode.h>
#include <platform/treeview/TreeView.h>
#include <tree/MemoTree.h>

#include <QApplication>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QWidget>

using namespace Qt::Literals::StringLiterals;

namespace qx::MailImport {

namespace {

using platform::TextControl;
using platform::mail::MailMessage;
using namespace DatabaseMessages;

constexpr int vbYesNoCancel = 3;
// Name of the dynamic property on the window that marks a running import; being kept there, it
// blocks a second import into the same window but not into another one.
constexpr char RunningProperty[] = "qxMailImportRunning";
constexpr int TitleLength = 255;
constexpr int ReceivedTag = 104;
constexpr int SentTag = 108;
constexpr int DetailsLength = 2000;
const QString NotAMailTitle = u"No E-mail Object."_s;

// Runs body with the window marked as importing; false when an import already runs there
// (a drop that came in while a question of the first one was open).
bool OneAtATime(QWidget &window, const std::function<void()> &body)
{
    if (window.property(RunningProperty).toBool())
        return false;
    window.setProperty(RunningProperty, true);
    // Released by scope, so the mark also goes when body throws; otherwise the window would refuse
    // every later drop.
    const auto release = qScopeGuard([&window] { window.setProperty(RunningProperty, false); });
    body();
    return true;
}

enum class NotAMail { Skip, Stop };

// Asks what to do with data that is no mail and remembers a "do not show again" for the rest of
// one import. Import holds it as a member, so the next drop asks anew.
class NotAMailQuestion
{
public:
    NotAMail ask(const QByteArray &data)
    {
        if (m_skipSilently)
            return NotAMail::Skip;
        // Set before the call and read after it: the message's check box reports through this
        // shared flag, and a value left from an earlier message would otherwise count as this
        // answer.
        MsgBoxState::MsgDisplayAgain = true;
        // Only the first 2000 bytes are shown, escaped because DetailsMarkup receives markup and
        // the data may contain tags of its own.
        const QString details = QString::fromUtf8(data.left(DetailsLength)).toHtmlEscaped();
        const int answer = Global::ShowMsg(
                u"Only E-mail Objects can be transferred to Quillbox.\r\rWould you like to cancel "
                "now and open this Outlook item?"_s,
                vbYesNoCancel + vbExclamation + vbDefaultButton2,
                NotAMailTitle,
                {},
                0,
                msg::exShowCheck,
                Global::DetailsMarkup(details));
        // Yes and Cancel both stop. No, the default button, goes on with the next mail, and only
        // then does the check box count.
        if (answer != vbNo)
            return NotAMail::Stop;
        m_skipSilently = !MsgBoxState::MsgDisplayAgain;
        return NotAMail::Skip;
    }

private:
    bool m_skipSilently = false;
};

struct Body
{
    QByteArray bytes;
    int format = TextControl::FormatText;
};

// The bodies to try, best first: a body the editor cannot take falls back to the next one.
QList<Body> BodiesOf(const MailMessage &mail)
{
    // Holds none, one or two entries. With both bodies present the HTML comes first and the plain
    // text is the fallback.
    QList<Body> bodies;
    if (!mail.htmlBody.isEmpty())
        bodies.append({mail.htmlBody.toUtf8(), TextControl::FormatHtml});
    if (!mail.plainBody.isEmpty())
        bodies.append({mail.plainBody.toUtf8(), TextControl::FormatText});
    return bodies;
}

// Inserts at the caret as a paste of the own format does, read into a control of its own first.
bool insertAtCaret(TextControl &editor, const QByteArray &bytes, int format)
{
    TextControl scratch;
    bool inserted = false;
    // An error while reading leaves the editor untouched and inserted false, because the editor is
    // reached only after the scratch control has taken the bytes.
    platform::Attempt([&] {
        scratch.loadFromMemory(bytes, format);
        inserted = editor.insertFromMemory(scratch.saveToMemory(TextControl::FormatStorageUnicode));
    });
    return inserted;
}

bool writeBody(TextControl &editor, const MailMessage &mail, bool intoOpenMemo)
{
    const QList<Body> bodies = BodiesOf(mail);
    // A mail without any text counts as written, so writeMail shows no message and the memo gets
    // the header alone.
    if (bodies.isEmpty())
        return true;
    for (const Body &body : bodies) {
        // The open memo must keep its text, so the body is inserted at the caret; a new memo is
        // loaded as a whole. Either way a failure moves on to the next body.
        const bool in = intoOpenMemo ? insertAtCaret(editor, body.bytes, body.format)
                                     : platform::Attempt([&] {
                                           editor.loadFromMemory(body.bytes, body.format);
                                       });
        if (in)
            return true;
    }
    return false;
}

// The header block first, then the body: both into the new memo, or at position into the
// open one. False when the editor took neither; a body it could not take is said.
bool writeMail(TextControl &editor, const MailMessage &mail, int position, bool intoOpenMemo)
{
    // Body and header form one undo group, closed on every way out.
    editor.beginUndoGroup();
    const auto endGroup = qScopeGuard([&editor] { editor.endUndoGroup(); });
    editor.setSelStart(position);
    const bool bodyIn = writeBody(editor, mail, intoOpenMemo);
    // The caret goes back to the start of the body, so the header lands in front of it without the
    // body's length being needed. With position 10, the body goes in at 10, then the header at 10
    // pushes it down.
    editor.setSelStart(position);
    const bool headerIn = insertAtCaret(editor,
                                        MailHeaderBlock::Build(mail).toUtf8(),
                                        TextControl::FormatHtml);
    if (!bodyIn)
        Global::ShowMsg(u"The text of this e-mail is too large or cannot be read; only its header "
                        "was taken over:\r\r>>> "_s
                                + mail.subject,
                        vbExclamation,
                        u"E-mail import"_s);
    return bodyIn || headerIn;
}

QString sentInGeneralFormat(const QDateTime &sent)
{
    return sent.isValid() ? platform::vb::Format(sent, u"c"_s) : QString();
}

// Each attachment goes into the archive of the current element, the last one first; a file
// that cannot be saved is said, the others still go in.
void archiveAttachments(MailImportHost &window, const MailMessage &mail)
{
    if (mail.attachments.isEmpty() || !Global::EnsureTempFolder())
        return;
    // A folder of its own for this mail; QTemporaryDir deletes it with whatever is left in it when
    // the function ends.
    QTemporaryDir folder(Global::TempFolder + u"mail-XXXXXX"_s);
    if (!folder.isValid())
        return;
    // The same note goes with each attachment of the mail. Without a valid time the parentheses
    // stay empty, as in "E-mail: Hello ()".
    const QString note = u"E-mail: "_s + mail.subject + u" ("_s + sentInGeneralFormat(mail.sent)
                         + u")"_s;
    for (qsizetype i = mail.attachments.size() - 1; i >= 0; --i) {
        const platform::mail::MailAttachment &attachment = mail.attachments.at(i);
        const QString name = AttachmentFileName(attachment.fileName);
        const QString path = folder.filePath(name.isEmpty() ? u"Attachment"_s : name);
        QFile file(path);
        // NewOnly refuses a name that already exists instead of overwriting it, and a write that
        // takes fewer bytes than the attachment has counts as failed.
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)
            || file.write(attachment.data) != attachment.data.size()) {
            Global::ShowMsg(u"The attachment could not be saved for the archive:\r"_s
                                    + attachment.fileName,
                            vbExclamation,
                            u"E-mail import"_s);
            continue;
        }
        // Closing flushes what QFile still buffers; the archive opens the file by its path and
        // could otherwise read it incomplete.
        file.close();
        window.checkIO().archCheckInSub(path,
                                        true,
                                        Global::MyTools->MakeGUID(),
                                        window.session().aktNode.Key,
                                        mail.sent.isValid() ? mail.sent
                                                            : QDateTime::currentDateTime(),
                                        note);
        // Frees the name for the next attachment: two files both called "image.png" can go in one
        // after the other. The archive must be done with the file when its call returns.
        QFile::remove(path);
    }
}

bool archivingWanted(const MemoSession &window)
{
    // Off unless the setting is a number other than 0. The archive itself is asked last, only for
    // an SQL database with the setting on.
    return window.IsSQLDB && Global::ReadSetting(u"OLMailAttArch"_s, 0).toInt() != 0
           && Global::ArchiveEnabled();
}

// Progress bar laid over the top of the window while several mails come in. With one mail m_bar
// stays null, which moveTo checks and delete accepts.
class ProgressOverWindow
{
public:
    ProgressOverWindow(QWidget &window, int count)
    {
        if (count <= 1)
            return; // one mail shows no progress
        m_bar = new TWXProgress(&window);
        const QRect area = window.rect();
        // 16 pixels stay free on each side, but the bar is never narrower than 40: a window 600
        // wide gives 568, one 50 wide gives 40 instead of 18.
        m_bar->setGeometry(area.left() + 16, area.top() + 20, qMax(area.width() - 32, 40), 20);
        m_bar->setMaxValue(count);
        m_bar->show();
        m_bar->raise();
        // Lets the bar paint before the loop starts; user input stays queued, so no click or key
        // reaches the window in between.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    ~ProgressOverWindow() { delete m_bar; }
    ProgressOverWindow(const ProgressOverWindow &) = delete;
    ProgressOverWindow &operator=(const ProgressOverWindow &) = delete;

    void moveTo(int value)
    {
        if (m_bar)
            m_bar->UpdateTo(value);
    }

private:
    TWXProgress *m_bar = nullptr;
};

// One import from start to end. It keeps references to the window and its editor, so both must
// outlive it.
class Import
{
public:
    Import(MailImportHost &window, bool insertAtPoint, float x, float y)
        : m_window(window)
        , m_editor(window.textEditor())
        , m_insertAtPoint(insertAtPoint)
        , m_x(x)
        , m_y(y)
    {}

    void run(const QList<QByteArray> &mails)
    {
        // Cut to one before the limit is checked, so a drop of 300 mails at a point is accepted
        // and only its first is used.
        const qsizetype count = m_insertAtPoint ? qMin<qsizetype>(mails.size(), 1) : mails.size();
        if (count == 0)
            return;
        if (count > MaxMails) {
            Global::ShowMsg(u"The drag and drop buffer was exceeded. Please repeat the process "
                            "with a maximum of 200 Outlook items."_s,
                            vbExclamation,
                            u"E-mail - Drag & Drop Buffer has been exceeded."_s);
            return;
        }
        // At a point, the open element must be a text memo. Otherwise its unsaved changes are
        // settled first, because new memos are about to take its place in the editor; a cancel
        // ends the import with nothing changed.
        if (m_insertAtPoint ? m_window.session().aktNode.Picture != MemoContent::TextMemo
                            : !m_window.MemoChange())
            return;
        m_archive = archivingWanted(m_window.session());
        m_window.session().AllowUpdateToolbar = false;
        platform::TreeView &tree = m_window.memoTree().treMemo();
        tree.setRedraw(false);
        // Undoes the two switches above on every exit, errors included. The earlier returns lie
        // before them and need no undoing. The tree scrolls to the selected node only once
        // redrawing is on again.
        const auto finish = qScopeGuard([&] {
            m_window.session().AllowUpdateToolbar = true;
            tree.setRedraw(true);
            if (const platform::TreeNode node = tree.selectedNode())
                node.ensureVisible();
            if (m_insertAtPoint)
                m_editor.setFocus();
            m_window.ViewFolder();
        });
        // Declared after finish and so destroyed before it: the bar is gone when the tree redraws
        // and the attachment list is refilled.
        ProgressOverWindow progress(m_window.widget(), int(count));
        for (qsizetype i = 0; i < count; ++i) {
            progress.moveTo(int(i + 1));
            if (!importOne(mails.at(i)))
                break;
        }
    }

private:
    // False ends the import.
    bool importOne(const QByteArray &data)
    {
        const std::optional<MailMessage> mail = platform::mail::ReadMail(data);
        // Skip gives true and the loop goes on; Stop gives false, the only way this method ends
        // the import.
        if (!mail)
            return m_question.ask(data) == NotAMail::Skip;
        // A new memo is written from its start; only a drop at a point needs a position looked up.
        int position = 0;
        if (m_insertAtPoint) {
            position = m_editor.positionAtPoint(int(m_x), int(m_y));
        } else if (!newMemoFor(*mail)) {
            return true; // no memo for it: its content must not go into another one
        }
        m_editor.setBulkUpdate(true);
        const bool written = writeMail(m_editor, *mail, position, m_insertAtPoint);
        m_editor.setBulkUpdate(false);
        m_editor.setSelStart(position);
        // Neither body nor header went in, so nothing is archived or saved for this mail, and the
        // next one follows.
        if (!written)
            return true;
        if (m_archive)
            archiveAttachments(m_window, *mail);
        if (m_insertAtPoint)
            m_window.SaveButtonStatus(true); // left changed, as after typing
        else
            m_window.MemoSave(false);
        return true;
    }

    bool newMemoFor(const MailMessage &mail)
    {
        QString id;
        // A mail that names who received it is tagged as received; without that name it is taken
        // as sent.
        const qint16 tag = mail.receivedByName.isEmpty() ? SentTag : ReceivedTag;
        return m_window.memoTree()
                .NeuesItem(u"NeuMemo"_s, mail.subject.left(TitleLength), id, true, false, tag);
    }

    MailImportHost &m_window;
    TextControl &m_editor;
    const bool m_insertAtPoint;
    const float m_x;
    const float m_y;
    bool m_archive = false;
    NotAMailQuestion m_question;
};

} // namespace

QString AttachmentFileName(const QString &name)
{
    QString base = name;
    // Windows separators are unified first, so the path is cut the same way on every platform:
    // "C:\a\b.pdf" becomes "C:/a/b.pdf" and then "b.pdf".
    base.replace(u'\\', u'/');
    base = FileHandling::FilenameFromPath(base);
    base = FileHandling::CleanFileName(base, true);
    // These two name folders, not files; the empty result makes archiveAttachments use
    // "Attachment".
    if (base == u"."_s || base == u".."_s)
        return {};
    return base;
}

void ImportOutlookMails(
        MailImportHost &host, const QList<QByteArray> &mails, float X, float Y, bool InsertAtPoint)
{
    // The trap lies inside the running mark, so an error is dealt with while the window is still
    // marked as importing.
    OneAtATime(host.widget(), [&] {
        Global::Trap(u"ImportOutlookMails"_s, [&] { Import(host, InsertAtPoint, X, Y).run(mails); });
    });
}

} // namespace qx::MailImport
