// The archive operations on one entry: check-out, cancelling it, opening, saving a copy,
// deleting and sending by mail.
#include "ArchiveContainer.h"
#include "ArchiveFiles.h"
#include "ArchiveHistory.h"
#include "ArchiveWaitNotice.h"
#include "clsCheckIO.h"

#include <controls/TWXFrame.h>
#include <core/FileHandling.h>
#include <core/FileHandlingDialogs.h>
#include <core/Global.h>
#include <core/GlobalMessages.h>
#include <core/GlobalTempFolder.h>
#include <database/ADOZeugs.h>
#include <database/DatabaseMessages.h>
#include <database/InTransaction.h>
#include <memosession/MemoSession.h>
#include <platform/ado/Command.h>
#include <platform/ado/Connection.h>
#include <platform/runtime/Trap.h>
#include <platform/runtime/VBFormat.h>
#include <platform/zip/ZipContainer.h>

#include <QDir>
#include <QFile>

using namespace Qt::Literals::StringLiterals;

namespace qx {

namespace ado = platform::ado;
namespace zip = platform::zip;
using namespace DatabaseMessages;

namespace {

const QString CrLf = u"\r\n"_s;
const QString NotExecutableTitle = u"Action not executable."_s;
const QString SystemMessageTitle = u"System Message."_s;
const QString DeletedFromArchive = u"Meanwhile, the document has been deleted from the archive."_s;
// Ends in a slash because archOpen joins the file name straight onto the folder.
const QString ViewFolderName = u"Archiv-View/"_s;

QString dateText(const QDateTime &date)
{
    return platform::vb::Format(date, u"c"_s);
}

// A file left by an earlier view or extract goes, read-only or not.
void removeEarlierCopy(const QString &path)
{
    // Windows refuses to delete a read-only file, and archOpen marks its view copies read-only, so
    // write permission has to come first. Neither result is checked: a path with no file behind it
    // simply passes through.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    QFile::remove(path);
}

// What the opening of a container says to the user; empty when it is intact. A container the
// archive did not write is refused by the entry's name.
QString containerProblem(int crc, const QString &name, qint64 recordedSize)
{
    // Callers take an empty text as leave to go on and use the extracted file, so a new code must
    // end in some text unless the file is intact.
    switch (crc) {
    case zip::CrcIntact:
        return {};
    case zip::CrcUnreadable:
        return u"The archive container is not readable."_s;
    case zip::CrcNoMember:
        return u"The file does not exist in the checked-in archive container."_s;
    case zip::CrcNotEncrypted:
        return u"The archive container of '"_s + name
               + u"' is not encrypted as the archive writes its containers: it was replaced "
                 u"outside the archive and is not opened."_s;
    case zip::CrcSizeDiffers:
        return u"The archive container of '"_s + name + u"' does not hold the "_s
               + QString::number(recordedSize)
               + u" bytes recorded for the document: it is not opened."_s;
    // Also the way out for CrcNoContainer, which extractTo returns when it is given an empty
    // container path.
    default:
        return u"The file was not found on the file server or you "_s + CrLf
               + u"may have problems with your network connection."_s + CrLf;
    }
}

// A folder of the private temp folder that only this extraction uses, removed with it.
class StagingFolder
{
public:
    // mkdir also fails when the folder already exists. Clearing the path then matters twice:
    // path() tells the caller there is no folder, and the destructor does not remove a folder this
    // object did not create.
    StagingFolder()
        : m_path(Global::UniqueTempFileName(u"-copy"_s))
    {
        if (!m_path.isEmpty() && !QDir().mkdir(m_path))
            m_path.clear();
    }
    ~StagingFolder()
    {
        if (!m_path.isEmpty())
            QDir(m_path).removeRecursively();
    }
    // A copy would hold the same path, and whichever object died first would remove the folder
    // under the other.
    StagingFolder(const StagingFolder &) = delete;
    StagingFolder &operator=(const StagingFolder &) = delete;
    // The slash lets callers append a file name directly. Without a folder the result stays empty
    // rather than "/", which would point at the root and pass the caller's isEmpty() test.
    QString path() const { return m_path.isEmpty() ? QString() : m_path + u'/'; }

private:
    QString m_path;
};

} // namespace

// Copies the newest history row of the entry into the His... members, which the caller reads
// afterwards. They are valid only after a true result: on false they keep whatever an earlier call
// left there. A missing session, a database error and an entry without history all give false.
bool clsCheckIO::archLastState(const QString &ArchID)
{
    std::optional<ArchiveHistory::State> newest;
    try {
        if (m_session && m_session->DB)
            newest = ArchiveHistory::Newest(*m_session->DB, MemoTable, ArchID);
    } catch (const std::exception &) {
        newest.reset();
    }
    if (!newest)
        return false;
    HisID = newest->id;
    HisChkState = newest->checkedIn;
    HisDatum = newest->date;
    HisUserID = newest->userId;
    HisUserName = newest->userName;
    return true;
}

// The result says whether the caller's list is out of date, not whether the check-out succeeded.
// It is false without a session, database or edit right, and when the database call throws.
bool clsCheckIO::archCheckOut(const ArchiveRecord &Rows)
{
    if (!m_session || !m_session->DB || !m_session->rEdit)
        return false;
    bool refill = false;
    Global::Trap(u"Check-Out"_s, [&] {
        const ArchiveHistory::CheckOut outcome
                = ArchiveHistory::CheckOutEntry(*m_session->DB,
                                                MemoTable,
                                                Rows.ID,
                                                ADOZeugs::CurrentUserID);
        // Set before the outcome is looked at: a refusal because the document is gone or held also
        // means the list shows an old state. An exception in CheckOutEntry skips this line, so
        // nothing is refilled then.
        refill = true;
        switch (outcome.result) {
        case ArchiveHistory::CheckOutResult::CheckedOut:
            return;
        case ArchiveHistory::CheckOutResult::Gone:
            Global::ShowMsg(u"Meanwhile, the document has been deleted."_s, vbOKOnly);
            return;
        case ArchiveHistory::CheckOutResult::Held:
            // An entry held by the user is refused like one held by somebody else; only the text
            // differs, since naming the user to themselves would tell them nothing.
            if (outcome.state.userId == ADOZeugs::CurrentUserID)
                Global::ShowMsg(u"Meanwhile, the document received the status 'Checked-Out'."_s,
                                vbInformation,
                                NotExecutableTitle);
            else
                Global::ShowMsg(u"Meanwhile, the document was from '"_s + outcome.state.userName
                                        + u"' checked out."_s,
                                vbInformation,
                                u"Since "_s + dateText(outcome.state.date) + u" checked out."_s);
            return;
        }
    });
    return refill;
}

// Undoes a check-out by deleting its history row, so the row before it becomes the newest again.
// With row 1 checked in and row 2 checked out, deleting row 2 leaves row 1, and the document
// counts as checked in.
void clsCheckIO::archCheckCancel(const ArchiveRecord &Rows)
{
    if (!m_session || !m_session->DB || !m_session->rEdit)
        return;
    Global::Trap(u"Cancel Check-Out"_s, [&] {
        // The state is read afresh instead of being taken from Rows, which may have been filled
        // long before the click. The tests below rely on the His... members set here.
        if (!archLastState(Rows.ID)) {
            Global::ShowMsg(u"Meanwhile, the document has been deleted."_s, vbOKOnly);
            return;
        }
        // The state is tested before the owner: on a checked-in row HisUserID names the person who
        // checked the document in, not the holder of a check-out.
        if (HisChkState) {
            if (HisUserID != ADOZeugs::CurrentUserID)
                Global::ShowMsg(u"Meanwhile, the document was from '"_s + HisUserName
                                        + u"' checked in."_s,
                                vbInformation,
                                u"Since "_s + dateText(HisDatum) + u" checked in."_s);
            else
                Global::ShowMsg(u"Meanwhile, the document received the status 'Checked-In'."_s,
                                vbInformation,
                                NotExecutableTitle);
            return;
        }
        // A user row that is gone holds no check-out anyone may undo.
        if (HisUserID.isEmpty() || HisUserID != ADOZeugs::CurrentUserID) {
            Global::ShowMsg(u"Only the person who checked out the document is able to undo it."_s,
                            vbOKOnly);
            return;
        }
        // The second button, No, is the default, so pressing Enter by habit keeps the check-out.
        if (Global::ShowMsg(u"If you reject to Check-Out, all made changes will be lost in the "
                            u"document."_s
                                    + CrLf + CrLf
                                    + u"Do you really like to reject the Check-Out now?"_s,
                            vbYesNo + vbQuestion + vbDefaultButton2,
                            u"Do you really want to reject the Check-Out?"_s)
            != vbYes)
            return;
        // Only the check-out that was asked about goes, and only while it is still the user's.
        int affected = 0;
        ado::ExecuteWith(*m_session->DB,
                         u"DELETE FROM %1_ArchHis WHERE ID=? AND ChkState=0 AND UserID=?"_s.arg(
                                 MemoTable),
                         {HisID, ADOZeugs::CurrentUserID},
                         &affected);
        // The question above can stay open for any length of time. If the row was checked in,
        // removed or taken over meanwhile, the WHERE clause matches nothing, affected stays 0 and
        // the user learns that nothing was undone.
        if (affected != 1)
            Global::ShowMsg(u"Meanwhile, the Check-Out has been changed; nothing was undone."_s,
                            vbInformation,
                            NotExecutableTitle);
    });
}

// Unpacks one document from its container into folder and returns the zip code, which
// containerProblem turns into a text. folder must end in a slash where the caller builds the
// file's path by appending Name. A wait notice opened here stays open on return; archOpen closes
// it once copying or starting the file is done.
int clsCheckIO::extractTo(const QString &container,
                          const QString &Name,
                          qint64 size,
                          const QString &folder)
{
    if (ArchiveWaitNotice::IsNeededFor(size)) {
        m_waitNotice = std::make_unique<ArchiveWaitNotice>();
        m_waitNotice->fraInf->setCaption(u"Document is being loaded..."_s);
        m_waitNotice->show();
    }
    // For documents below the notice's threshold m_waitNotice may be null, so each report tests
    // it.
    const zip::Progress progress = [this](int percent) {
        if (m_waitNotice)
            m_waitNotice->setProgress(percent);
    };
    // One pass: the key is derived once, the checksum checked as the file is written.
    const int crc = container.isEmpty() ? int(zip::CrcNoContainer)
                                        : zip::ExtractDocument(container,
                                                               Name,
                                                               folder,
                                                               Global::ArchPassword,
                                                               size,
                                                               progress);
    // The caller still has to copy or start the file, so the notice changes its caption instead of
    // closing. After a failure it is left as it stands until archOpen closes it and shows the
    // reason.
    if (crc == zip::CrcIntact && m_waitNotice) {
        m_waitNotice->setProgress(100);
        m_waitNotice->fraInf->setCaption(u"Waiting..."_s);
    }
    return crc;
}

// Unpacks the document in one of three ways and returns the path of the resulting file, or an
// empty string if there is none. MitSpeichern saves a copy where the user chooses and takes
// precedence over IsSilent. IsSilent leaves a file in the temp folder without opening it, as
// archSendMail needs. With neither, a read-only copy is opened in the program registered for it.
QString clsCheckIO::archOpen(bool MitSpeichern, const ArchiveRecord &Rows, bool IsSilent)
{
    QString result;
    // Problems found inside the trap are collected here and shown after it, once the wait notice
    // is closed, so no message box competes with the notice. The messages shown directly inside
    // the trap come before extractTo can open one.
    QString message;
    Global::Trap(u"archOpen"_s, [&] {
        if (!m_session || !m_session->DB)
            return;
        const QString Name = Rows.Datei;
        // The third column is a subquery for the entry's newest check-in, which
        // currentContainerPath needs along with the creation date to find the container. Table
        // names cannot be bound as parameters and are put into the text; the ID is bound.
        const ado::Recordset rs = ado::ExecuteWith(
                *m_session->DB,
                u"SELECT CreateDate,FileSize,%2 FROM %1_Arch WHERE ID=?"_s
                        .arg(MemoTable,
                             ArchiveHistory::NewestCheckInOf(MemoTable, MemoTable + u"_Arch.ID"_s)),
                {Rows.ID});
        if (rs.IsEOF()) {
            Global::ShowMsg(DeletedFromArchive, vbExclamation, NotExecutableTitle);
            return;
        }
        const QDateTime created = rs.Value(0).toDateTime();
        const qint64 size = rs.Value(1).toLongLong();
        const QString container = ArchiveContainer::currentContainerPath(Global::ArchNetPath,
                                                                         aktDBID,
                                                                         created,
                                                                         Rows.ID,
                                                                         Name,
                                                                         rs.Value(2).toString());
        // The stored name becomes a file name of ours: no folder part may come with it.
        if (!zip::IsBareMemberName(Name)) {
            message = containerProblem(zip::CrcNoMember, Name, size);
            return;
        }
        QString target;
        if (MitSpeichern) {
            const QString extension = FileHandling::FileExtensionFromPath(Name);
            // Windows file filters pair a description with a mask, separated by a null character;
            // here the mask serves as both.
            const QString pattern = u"*"_s + extension;
            target = FileHandling::ShowFileDialog(false,
                                                  u"<LastExpPfad>"_s,
                                                  Name,
                                                  u"Save the Document as..."_s,
                                                  pattern + QChar(0) + pattern,
                                                  1,
                                                  false);
            // An empty path ends the call quietly: no message, and an empty result for the caller.
            if (target.isEmpty())
                return;
            // The file dialog may have been open for a long time, so the entry is looked up again
            // before anything is unpacked. This also overwrites the His... members.
            if (!archLastState(Rows.ID)) {
                Global::ShowMsg(DeletedFromArchive, vbExclamation, NotExecutableTitle);
                return;
            }
        }
        if (!Global::EnsureTempFolder()) {
            message = u"There is no private temporary folder to unpack the document into."_s;
            return;
        }
        if (MitSpeichern) {
            // Decrypted, the document waits only in a folder of its own in the private temp folder.
            StagingFolder staging;
            if (staging.path().isEmpty()) {
                message = u"There is no private temporary folder to unpack the document into."_s;
                return;
            }
            message = containerProblem(extractTo(container, Name, size, staging.path()), Name, size);
            if (!message.isEmpty())
                return;
            // Only a file that passed every check in extractTo is copied, so a refused or
            // half-written one does not reach the user's chosen path. The copy must happen inside
            // this block, because staging removes its folder at the closing brace.
            if (FileHandling::CopyFileTo(staging.path() + Name, target))
                result = target;
            else
                message = u"The document could not be saved as '"_s + target + u"'."_s;
        } else if (IsSilent) {
            removeEarlierCopy(Global::TempFolder + Name);
            message = containerProblem(extractTo(container, Name, size, Global::TempFolder),
                                       Name,
                                       size);
            if (message.isEmpty())
                result = Global::TempFolder + Name;
        } else {
            // Kept apart from the silent copies, so a read-only view file does not stand in the
            // way of one of the same name unpacked for a mail.
            const QString folder = Global::TempFolder + ViewFolderName;
            FileHandling::CreateFolderChain(folder);
            removeEarlierCopy(folder + Name);
            message = containerProblem(extractTo(container, Name, size, folder), Name, size);
            if (message.isEmpty()) {
                result = folder + Name;
                // Set before the program starts, so it finds the file read-only from the outset.
                // Nothing here carries changes back to the archive, and edits saved into this copy
                // would be lost with it.
                QFile::setPermissions(result, QFile::ReadOwner | QFile::ReadUser);
                FileHandling::ShellRunFile(result);
            }
        }
    });
    // Reached after an exception too, since the trap ends it; otherwise the notice would stay on
    // the screen.
    closeWaitNotice();
    if (!message.isEmpty())
        Global::ShowMsg(message, vbInformation, SystemMessageTitle);
    return result;
}

// Deletes the entry in three steps: rights and confirmation, a transaction that decides and
// deletes, then the files or a message. No dialog opens inside the transaction, so the row is not
// locked while a user reads.
void clsCheckIO::archDel(const ArchiveRecord &Rows)
{
    if (!m_session || !m_session->DB)
        return;
    if (!m_session->rEdit || !m_session->rDel) {
        Global::ShowMsg(u"You do not have the right to delete documents of this memo."_s,
                        vbExclamation,
                        NotExecutableTitle);
        return;
    }
    if (Global::ShowMsg(u"Would you really like to remove this document from the archive "
                        u"permanently?"_s
                                + CrLf + CrLf + u"Filename: '"_s + Rows.Datei + u"'"_s,
                        vbQuestion + vbYesNo,
                        u"Please confirm your deletion."_s)
        != vbYes)
        return;
    enum class Outcome { Deleted, Gone, Held };
    Outcome outcome = Outcome::Gone;
    // memoId and holder are filled inside the transaction but used after it. The memo's ID has to
    // be read before the DELETE, as the row that holds it is gone afterwards.
    QString memoId;
    ArchiveHistory::State holder;
    const bool ran = Global::Trap(u"Deletion in Archive"_s, [&] {
        ado::Connection &db = *m_session->DB;
        outcome = inTransaction(db, [&] {
            // FOR UPDATE locks the row until the transaction ends. A second deletion of the same
            // entry waits here, then finds no row and reports Gone.
            const ado::Recordset entry
                    = ado::ExecuteWith(db,
                                       u"SELECT MemoID FROM %1_Arch WHERE ID=? FOR UPDATE"_s.arg(
                                               MemoTable),
                                       {Rows.ID});
            if (entry.IsEOF())
                return Outcome::Gone;
            memoId = entry.Value(0).toString();
            // Only a check-out by somebody else blocks the deletion. The user's own check-out, a
            // checked-in state and an entry without any history let it go on.
            if (const auto newest = ArchiveHistory::Newest(db, MemoTable, Rows.ID);
                newest && !newest->checkedIn && newest->userId != ADOZeugs::CurrentUserID) {
                holder = *newest;
                return Outcome::Held;
            }
            // The history and the indexed text go with the entry; the container's key stays
            // behind for the removal once this is committed.
            int affected = 0;
            ado::ExecuteWith(db,
                             u"DELETE FROM %1_Arch WHERE ID=?"_s.arg(MemoTable),
                             {Rows.ID},
                             &affected);
            return affected == 1 ? Outcome::Deleted : Outcome::Gone;
        });
    });
    // After an error outcome still has its starting value Gone, and without this return the user
    // would be told that the document has already been deleted.
    if (!ran)
        return;
    switch (outcome) {
    case Outcome::Deleted:
        // The files go only after the commit. Removed earlier, a rollback would leave an entry
        // whose container no longer exists.
        ArchiveFiles::DeleteArchiveFiles(*m_session, {memoId});
        break;
    case Outcome::Gone:
        Global::ShowMsg(u"The document has already been deleted."_s,
                        vbInformation,
                        SystemMessageTitle);
        break;
    case Outcome::Held:
        Global::ShowMsg(u"The document is checked out by '"_s + holder.userName + u"' since "_s
                                + dateText(holder.date) + u"."_s + CrLf + CrLf
                                + u"It can be deleted once it has been checked in again."_s,
                        vbExclamation,
                        NotExecutableTitle);
        break;
    }
}

void clsCheckIO::archSendMail(const ArchiveRecord &Rows)
{
    // The silent way: the file is unpacked into the temp folder and its path returned, without
    // starting a program.
    const QString path = archOpen(false, Rows, true);
    // Extraction problems were reported; the mail still opens, without the attachment.
    const QStringList attachments = path.isEmpty() ? QStringList() : QStringList{path};
    bool sent = false;
    // Compose may be unset, hence the test before the call. Unset, returning false or throwing all
    // leave sent false and lead to the same message.
    platform::IgnoreErrors(
            [&] { sent = ArchiveMail::Compose && ArchiveMail::Compose(QString(), attachments); });
    if (!sent)
        Global::ShowMsg(u"No mail program could be started for the document."_s,
                        vbExclamation,
                        NotExecutableTitle);
}

} // namespace qx
