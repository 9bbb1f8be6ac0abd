/*
 * Exports a window's current memo to a document file and turns such a file back into a new memo,
 * with the messages and questions both ways need. Saving collects a header from the session and
 * the content from the window, then hands both to MemoDocument::Write. Opening settles unsaved
 * changes first, reads the file, resolves an id that is already taken, and only then lets the
 * window create the memo. The session's database must be open for either direction.
 */
#include "MemoDocumentIO.h"

#include "MemoDocument.h"

#include <core/Global.h>
#include <core/GlobalMessages.h>
#include <memosession/MemoSession.h>
#include <platform/ado/Command.h>
#include <platform/ado/Recordset.h>
#include <platform/runtime/ComError.h>

#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QUuid>

using namespace Qt::Literals::StringLiterals;

namespace qx::MemoDocumentIO {

namespace {

// Button and icon flags are added into the one number ShowMsg takes, so the yes/no question passes
// 4 + 32 = 36 and its Yes comes back as 6.
constexpr int ExclamationOk = 48;
constexpr int QuestionYesNo = 4 + 32;
constexpr int AnswerYes = 6;

namespace ado = platform::ado;
using MemoDocument::ReadOutcome;

// A user id without a row gives an empty name, and the export goes on with it.
QString creatorName(MemoSession &session)
{
    const ado::Recordset rs = ado::ExecuteWith(*session.DB,
                                               u"SELECT Fullname FROM Benutzer WHERE ID=?"_s,
                                               {session.UserID});
    return rs.IsEOF() ? QString() : rs.Value(0).toString();
}

// A table name cannot be a statement parameter, so it is joined into the text, while the id is
// bound to the placeholder.
bool elementExists(MemoSession &session, const QString &id)
{
    const ado::Recordset rs = ado::ExecuteWith(*session.DB,
                                               u"SELECT ID FROM "_s + session.MemoTable
                                                       + u" WHERE ID=?"_s,
                                               {id});
    return !rs.IsEOF();
}

std::optional<QString> askPassword()
{
    QInputDialog box(QApplication::activeWindow());
    box.setWindowTitle(u"The document is encrypted."_s);
    box.setLabelText(u"Please enter the password:"_s);
    box.setTextEchoMode(QLineEdit::Password);
    // Cancel gives no value at all, which keeps it apart from an empty password confirmed with OK.
    if (box.exec() != QDialog::Accepted)
        return std::nullopt;
    return box.textValue();
}

bool askDuplicate(const QString &title)
{
    return Global::ShowMsg(u"Would you like to create a duplicate in the same folder now?"_s,
                           QuestionYesNo,
                           title)
           == AnswerYes;
}

QString newGuid()
{
    return QUuid::createUuid().toString(QUuid::WithBraces).toUpper();
}

// The messages of a document that is not imported; false for a stop the user chose.
void reportRefusal(const MemoDocument::ReadResult &read)
{
    switch (read.Outcome) {
    case ReadOutcome::NoRegularFile:
        // The explanation comes from the reader here; the other messages are fixed texts.
        Global::ShowMsg(read.Reason, ExclamationOk, u"Document can not be opened."_s);
        break;
    case ReadOutcome::NotADocument:
        Global::ShowMsg(u"Unrecognizable document format."_s,
                        ExclamationOk,
                        u"Document can not be opened."_s);
        break;
    case ReadOutcome::PasswordRefused:
        Global::ShowMsg(u"You have entered a wrong password three times."_s,
                        ExclamationOk,
                        u"Invalid Password."_s);
        break;
    case ReadOutcome::Damaged:
        Global::ShowMsg(u"The memo document is damaged, incomplete or too large."_s,
                        ExclamationOk,
                        u"Document can not be opened."_s);
        break;
    case ReadOutcome::HeaderUnreadable:
        Global::ShowMsg(u"Header can not be read."_s, ExclamationOk, u"Invalid File."_s);
        break;
    case ReadOutcome::NewerVersion:
        Global::ShowMsg(u"The document was produced with a newer version."_s,
                        ExclamationOk,
                        u"Invalid File."_s);
        break;
    case ReadOutcome::UnsupportedType:
        Global::ShowMsg(u"This Memo type is derived from a newer version of Quillbox."_s,
                        ExclamationOk,
                        u"Invalid Memo Format."_s);
        break;
    // Cancelling was the user's own choice and needs no message. Read does not arrive here,
    // because MemoFileOpen reports only the other outcomes.
    case ReadOutcome::Cancelled:
    case ReadOutcome::Read:
        break;
    }
}

} // namespace

bool MemoFileSave(MemoDocumentWindow &window, const QString &sFileName)
{
    MemoSession &session = window.session();
    if (!session.DB || !session.aktNode.isValid())
        return false;
    QString error;
    bool written = false;
    // The name lookup can throw a ComError before anything is written. Its text then lands in the
    // same error string that Write fills, so one message below serves both kinds of failure.
    try {
        MemoDocument::DocumentHeader header;
        header.Id = session.aktNode.DataKey;
        header.Type = session.aktNode.Picture;
        header.CreatorName = creatorName(session);
        header.Created = QDate::currentDate();
        written = MemoDocument::Write(sFileName, header, window.documentContent(), &error);
    } catch (const platform::ComError &e) {
        error = QString::fromUtf8(e.what());
    }
    if (!written)
        Global::ShowMsg(u"The memo document could not be written:\r"_s + sFileName + u"\r\r"_s
                                + error,
                        ExclamationOk,
                        u"Memo Export"_s);
    return written;
}

bool MemoFileOpen(MemoDocumentWindow &window, const QString &sFile, const Questions &ask)
{
    MemoSession &session = window.session();
    if (!session.DB)
        return false;
    // Unsaved changes are settled before the file is read, so a refusal here costs the user no
    // password entry. Without AutoSave the import stops and leaves saving to the user.
    if (window.hasUnsavedChanges()) {
        if (!Global::AutoSave) {
            Global::ShowMsg(u"Save the open Memo first, then try again."_s,
                            ExclamationOk,
                            u"Please save your changes."_s);
            return false;
        }
        if (!window.saveOpenMemo())
            return false;
    }
    // A caller's password function takes precedence; an unset one falls back to the dialog.
    const MemoDocument::ReadResult read = MemoDocument::Read(sFile,
                                                             ask.password ? ask.password
                                                                          : askPassword);
    if (read.Outcome != ReadOutcome::Read) {
        reportRefusal(read);
        return false;
    }
    QString title = MemoDocument::TitleOf(sFile);
    // The id later reaches statements of other parts of the program: only a GUID is kept.
    QString id = MemoDocument::IsBracedGuid(read.Header.Id) ? read.Header.Id : newGuid();
    if (elementExists(session, id)) {
        // The existing element is selected before the question is asked, so it stays selected even
        // if the user declines the duplicate.
        const QString selected = window.selectExisting(id);
        const QString kind = read.Header.Type == MemoDocument::CalcMemo ? u"Calculation Memo"_s
                                                                        : u"Text Memo"_s;
        const QString question = u"That "_s + kind + u" already exists"_s;
        if (!(ask.duplicate ? ask.duplicate(question) : askDuplicate(question)))
            return false;
        // The copy is marked only where the titles would collide or the existing one is unknown.
        // With "Budget" already in the tree, a document titled "Budget" becomes "Budget (Copy)",
        // while one titled "Budget 2" keeps its title.
        if (title == selected || selected.isNull())
            title += u" (Copy)"_s;
        // The document's own id belongs to the existing element, so the duplicate needs a fresh
        // one.
        id = newGuid();
    }
    return window.newMemoFromContent(read.Header.Type, read.Content, title, id);
}

} // namespace qx::MemoDocumentIO
