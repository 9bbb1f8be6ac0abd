/*
 * Packs a document into an encrypted container and records it in the memo database as a new
 * archive entry or a new version of one. Init must bind a session first. archCheckIn then settles
 * the questions and the file choice, archCheckInSub finds the entry's creation date, and
 * packAndRecord does the work. The container is packed and checked under a temporary name before
 * the transaction starts, and gets its final name as the last step that can refuse before the
 * commit. The session, the insert command and the wait notice are shared between these methods.
 */
#include "clsCheckIO.h"
#include "ArchiveContainer.h"
#include "ArchiveHistory.h"
#include "ArchiveWaitNotice.h"
#include "frmTextExtract.h"

#include <core/FileHandling.h>
#include <core/FileHandlingDialogs.h>
#include <core/Global.h>
#include <core/GlobalMessages.h>
#include <database/ADOZeugs.h>
#include <database/DatabaseMessages.h>
#include <database/GlobalNetworkStart.h>
#include <database/InTransaction.h>
#include <database/MemoSchema.h>
#include <memosession/MemoSession.h>
#include <platform/ado/Command.h>
#include <platform/ado/Connection.h>
#include <platform/runtime/OutsideFile.h>
#include <platform/runtime/VBFormat.h>
#include <platform/zip/ZipContainer.h>

#include <QFile>
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace qx {

namespace ado = platform::ado;
using namespace DatabaseMessages;

namespace {

const QString CrLf = u"\r\n"_s;
const QString NotPossibleTitle = u"Archiving is not possible."_s;
const QString DismissedTitle = u"Check-In was dismissed."_s;

void warn(const QString &text, const QString &title)
{
    Global::ShowMsg(text, vbExclamation, title);
}

// A step of the check-in that failed after telling the user; the rows are rolled back.
struct Reported
{};

} // namespace

// Constructor and destructor are defined here because the header only forward-declares the classes
// held by its unique_ptr members, and destroying those needs the complete types.
clsCheckIO::clsCheckIO() = default;
clsCheckIO::~clsCheckIO() = default;

// Keeps a pointer to the session without owning it, so the session must outlive the use of this
// object. The table name and database id are copied, so a change of either in the session needs a
// new Init.
void clsCheckIO::Init(MemoSession &MForm)
{
    m_session = &MForm;
    MemoTable = MForm.MemoTable;
    aktDBID = MForm.aktDBID;
    // Dropped before the database test, so that a session without a database leaves no command
    // bound to the earlier connection. archCheckInSub takes the missing command as a reason to
    // stop.
    cmdArchInsert.reset();
    if (!MForm.DB)
        return;
    cmdArchInsert = std::make_unique<ado::Command>(
            *MForm.DB,
            u"INSERT INTO "_s + MemoTable
                    + u"_Arch(ID,MemoID,Datei,FileSize,CreateDate) VALUES(?,?,?,?,?)"_s);
    // The order must follow the placeholders of the statement, because packAndRecord fills the
    // parameters by index 0 to 4.
    cmdArchInsert->Append(ado::adGUID, 0, u"@ID"_s);
    cmdArchInsert->Append(ado::adGUID, 0, u"@MemoID"_s);
    cmdArchInsert->Append(ado::adVarChar, 255, u"@Datei"_s);
    cmdArchInsert->Append(ado::adBigInt, 0, u"@FileSize"_s);
    cmdArchInsert->Append(ado::adDate, 0, u"@CreateDate"_s);
}

// The creation date is part of what locates the container, so callers need the date stored with
// the entry, not that of a later check-in.
QString clsCheckIO::containerPathOf(const QString &entryId,
                                    const QString &datei,
                                    const QDateTime &createDate) const
{
    return ArchiveContainer::containerPath(Global::ArchNetPath, aktDBID, createDate, entryId, datei);
}

// Calling this without an open notice does nothing, so every way out may call it again.
void clsCheckIO::closeWaitNotice()
{
    m_waitNotice.reset();
}

std::optional<QString> clsCheckIO::indexedText(const QString &source, const QString &extension)
{
    // Setting 3 turns indexing off and setting 2 asks for each document; with other values an
    // indexable document is extracted without a question.
    if (Global::ArchIndexing == 3 || !frmTextExtract::IsIndexable(extension))
        return std::nullopt;
    // The notice has to be gone before the question or the extraction window appears.
    closeWaitNotice();
    if (Global::ArchIndexing == 2
        && Global::ShowMsg(
                   u"You have just archived an indexable document."_s + CrLf
                           + u"Would you like to index this document additionally now?"_s,
                   vbYesNo + vbQuestion,
                   u"Index Document?"_s,
                   {},
                   0,
                   0,
                   u"<b>Full-text indexing</b> <br><br> If you Yes to confirm, will be added to "
                   "the archived documents text content is extracted and indexed. <br><br> "
                   "This allows a subsequent full-text search within the archived document."_s)
                   != vbYes)
        return std::nullopt;
    frmTextExtract extract(*m_session);
    extract.show();
    std::optional<QString> text = extract.ExtractText(source, extension);
    extract.hide();
    return text;
}

// Finds the date that decides the container's folder, then passes the work on. The result is true
// only if the trapped block ran through and reported success.
bool clsCheckIO::archCheckInSub(const QString &QuellDateiMitPfad,
                                bool IsINSERT,
                                const QString &sArchGUID,
                                const QString &MemoID,
                                const QDateTime &Datum,
                                const QString &ErrZusatz)
{
    bool result = false;
    const bool ran = Global::Trap(u"archCheckInSub"_s, [&] {
        if (!m_session || !m_session->DB || !cmdArchInsert)
            return;
        QDateTime createDate = Datum;
        // A new version must land in the folder of its entry, so the caller's Datum is replaced by
        // the stored creation date. An entry created in March and checked in again in June still
        // uses the March date.
        if (!IsINSERT) {
            const ado::Recordset rs = ado::ExecuteWith(*m_session->DB,
                                                       u"SELECT CreateDate FROM "_s + MemoTable
                                                               + u"_Arch WHERE ID=?"_s,
                                                       {sArchGUID});
            if (rs.IsEOF()) {
                warn(u"Meanwhile, the document has been removed from the archive."_s,
                     DismissedTitle);
                result = true;
                return;
            }
            createDate = rs.Fields(0).Value.toDateTime();
        }
        result = packAndRecord(QuellDateiMitPfad, IsINSERT, sArchGUID, MemoID, createDate, ErrZusatz);
    });
    // Stands outside the trapped block so that the notice also goes when an error cut the block
    // short.
    closeWaitNotice();
    return ran && result;
}

namespace {

// A file that cannot go now goes at the entry's next check-in or with the entry.
void removeFiles(const QStringList &paths)
{
    for (const QString &path : paths)
        QFile::remove(path);
}

void reached(ArchiveCheckIn::Step step)
{
    if (ArchiveCheckIn::AfterStep)
        ArchiveCheckIn::AfterStep(step);
}

} // namespace

// Works in the order pack, verify, extract text, write rows, place the container, commit, remove
// the old container. Moving a step can leave rows that name no container or delete a version that
// the rows still name.
bool clsCheckIO::packAndRecord(const QString &source,
                               bool IsINSERT,
                               const QString &sArchGUID,
                               const QString &MemoID,
                               const QDateTime &createDate,
                               const QString &ErrZusatz)
{
    const QString Name = FileHandling::FilenameFromPath(source);
    // The first character is the dot, so ".PDF" is looked up as "pdf" when the text is to be
    // indexed.
    const QString extension = FileHandling::FileExtensionFromPath(Name).mid(1).toLower();
    // A new version goes beside the old one under a name of its own, which its check-in row
    // names: until the commit the rows and the old container agree, after it the new ones.
    const QString checkInId = MemoSchema::NewGuid();
    const QString folder = ArchiveContainer::containerFolder(Global::ArchNetPath,
                                                             aktDBID,
                                                             createDate);
    // Both cases store checkInId as the id of the history row, but only a new version also carries
    // it in its file name. A first version is named by the entry id and the document name.
    const QString containerName = IsINSERT ? ArchiveContainer::containerFileName(sArchGUID, Name)
                                           : ArchiveContainer::versionFileName(sArchGUID,
                                                                               Name,
                                                                               checkInId);
    const QString container = folder + containerName;
    // Tested before the folder is created and before packing, so this refusal leaves nothing on
    // the disk.
    if (Global::ArchPassword.isEmpty() || folder.isEmpty() || containerName.isEmpty()) {
        warn(u"The document archive of this installation has no password yet."_s + CrLf + CrLf
                     + u"Please contact your system administrator."_s,
             NotPossibleTitle);
        return false;
    }
    FileHandling::CreateFolderChain(folder);
    // This one measurement decides on the wait notice, is checked against the packed file and is
    // stored as FileSize.
    const qint64 size = FileHandling::GetFileSize(source);
    if (ArchiveWaitNotice::IsNeededFor(size)) {
        m_waitNotice = std::make_unique<ArchiveWaitNotice>();
        m_waitNotice->show();
    }
    // Small documents have no notice, hence the test on each call.
    const platform::zip::Progress progress = [this](int percent) {
        if (m_waitNotice)
            m_waitNotice->setProgress(percent);
    };
    QString zipError;
    // The final name stays unused until PlaceContainer, so an interrupted packing does not look
    // like a finished container.
    const QString packed = platform::zip::ZipToTemporary(container,
                                                         source,
                                                         Global::ArchPassword,
                                                         progress,
                                                         &zipError);
    if (packed.isEmpty()) {
        closeWaitNotice();
        // The folder is examined only after the failure, to choose between a message about access
        // rights and the packer's own error text.
        if (!FileHandling::FolderExists(folder) || !QFileInfo(folder).isWritable())
            warn(u"You do not have write access to the document archive."_s + CrLf + CrLf
                         + u"Please contact your system administrator."_s,
                 NotPossibleTitle);
        else
            warn(u"The document could not be packed into the archive:"_s + CrLf + CrLf + zipError,
                 NotPossibleTitle);
        return false;
    }
    // Whatever fails from here on, the new container goes and the old one stays.
    struct RemoveUnlessKept
    {
        // Holds the temporary file first, the placed container later, and nothing once the commit
        // is through. The destructor deletes whatever is named at that moment, on a return as well
        // as on an exception.
        QString path;
        ~RemoveUnlessKept()
        {
            if (!path.isEmpty())
                QFile::remove(path);
        }
    } pending{packed};
    reached(ArchiveCheckIn::Step::Packed);

    // Checked while no row has been written, so a bad container costs only the temporary file.
    if (!platform::zip::IsPackedAsMeant(packed, Name, size, Global::ArchPassword)) {
        closeWaitNotice();
        const QString extra = ErrZusatz.isEmpty() ? QString() : CrLf + CrLf + ErrZusatz;
        warn(u"The following file could not be compressed without errors:"_s + CrLf + CrLf
                     + u">>> '"_s + Name + u"'"_s + extra,
             u"Error while archiving: File contains defective header."_s);
        return false;
    }
    if (m_waitNotice)
        m_waitNotice->setProgress(100);
    // Done before the transaction, because it may wait for the user's answer and for the
    // extraction; inside, the entry's row would stay locked all that time.
    const std::optional<QString> text = indexedText(source, extension);

    ado::Connection &db = *m_session->DB;
    QString previous; // the container the new version takes over from
    try {
        // An exception leaving this block rolls the rows back. Reported marks failures the user
        // has already been told about; others pass through to the Trap in archCheckInSub.
        inTransaction(db, [&] {
            int affected = 0;
            if (IsINSERT) {
                cmdArchInsert->Parameters(0).Value = sArchGUID;
                cmdArchInsert->Parameters(1).Value = MemoID;
                cmdArchInsert->Parameters(2).Value = Name;
                cmdArchInsert->Parameters(3).Value = size;
                cmdArchInsert->Parameters(4).Value = createDate;
                cmdArchInsert->Execute(&affected);
            } else {
                // The entry's row is held until the commit: check-ins of the same entry take
                // their turns from here, so the files seen below are settled.
                const ado::Recordset stored
                        = ado::ExecuteWith(db,
                                           u"SELECT Datei FROM %1_Arch WHERE ID=? FOR UPDATE"_s.arg(
                                                   MemoTable),
                                           {sArchGUID});
                // If the row is gone, previous stays empty and the update below finds nothing to
                // change, which ends the check-in at the count test.
                if (!stored.IsEOF())
                    previous = ArchiveContainer::currentContainerPath(
                            Global::ArchNetPath,
                            aktDBID,
                            createDate,
                            sArchGUID,
                            stored.Value(0).toString(),
                            ArchiveHistory::NewestCheckInId(db, MemoTable, sArchGUID));
                // The creation date is left alone, since the container's folder depends on it.
                ado::Command update(db,
                                    u"UPDATE "_s + MemoTable
                                            + u"_Arch SET Datei=?,FileSize=? WHERE ID=?"_s);
                update.Append(ado::adVarChar, 255);
                update.Append(ado::adBigInt);
                update.Append(ado::adGUID);
                update.Parameters(0).Value = Name;
                update.Parameters(1).Value = size;
                update.Parameters(2).Value = sArchGUID;
                update.Execute(&affected);
            }
            // Exactly one row must be hit. For a new version, zero can mean that the entry was
            // deleted after archCheckInSub had read its date.
            if (affected != 1) {
                closeWaitNotice();
                warn(u"The record could not be added."_s, u"System Message."_s);
                throw Reported{};
            }
            ado::ExecuteWith(db,
                             u"INSERT INTO "_s + MemoTable
                                     + u"_ArchHis(ID,ArchID,UserID,ChkState) VALUES(?,?,?,1)"_s,
                             {checkInId, sArchGUID, ADOZeugs::CurrentUserID});
            // Tests whether there is a text at all, not whether it is empty: an extracted empty
            // text is still stored. Without a value the step is skipped, and a failed store undoes
            // the whole check-in.
            if (text && !frmTextExtract::StoreText(db, MemoTable, sArchGUID, *text)) {
                closeWaitNotice();
                warn(u"The index value could not be saved."_s, u"Database access error."_s);
                throw Reported{};
            }
            reached(ArchiveCheckIn::Step::RowsWritten);
            // Comes after the row changes, so a refused statement never leaves a container under
            // its final name. If placing fails, the throw takes the rows back and pending still
            // names the temporary file.
            if (!platform::zip::PlaceContainer(packed, container)) {
                closeWaitNotice();
                warn(u"You do not have write access to the document archive."_s + CrLf + CrLf
                             + u"Please contact your system administrator."_s,
                     NotPossibleTitle);
                throw Reported{};
            }
            pending.path = container; // the new container goes again when the commit fails
            reached(ArchiveCheckIn::Step::ContainerPlaced);
            if (!IsINSERT) {
                // What killed check-ins left of this entry: temporaries and versions that no
                // row names.
                QStringList stale = ArchiveContainer::entryFiles(folder, sArchGUID);
                // The previous container must survive until the commit, because after a rollback
                // the rows name it again. The new one is what the rows are about to name.
                stale.removeAll(previous);
                stale.removeAll(container);
                removeFiles(stale);
            }
        });
    } catch (const Reported &) {
        // The user has already seen the message; leaving the function lets pending remove the new
        // file.
        return false;
    }
    // Only now do committed rows name the container. Without this line the destructor would delete
    // the document just archived.
    pending.path.clear();
    reached(ArchiveCheckIn::Step::Committed);
    // The old container becomes superfluous only with the commit. The comparison protects the new
    // one should both paths be the same.
    if (!previous.isEmpty() && previous != container)
        removeFiles({previous});
    closeWaitNotice();
    return true;
}

// Settles everything that needs the user before any packing starts: a foreign check-out, the
// choice of file and the matching name. Each of these can end the call with false and leave the
// archive as it was.
bool clsCheckIO::archCheckIn(const QString &MemoID, const ArchiveRecord *Rows, const QString &sFile)
{
    if (!Global::ArchiveEnabled())
        return false;
    bool result = false;
    Global::Trap(u"archCheckIn"_s, [&] {
        const QString Name = Rows ? Rows->Datei : QString();
        // Asks only when another user holds the entry; one's own check-out is simply ended by the
        // check-in. The second button is the default, so pressing Enter keeps the other user's
        // check-out.
        if (Rows && Rows->CheckOutDate.isValid() && Rows->HolderUserID != ADOZeugs::CurrentUserID) {
            const QString question = u"The document '"_s + Name + u"' is from "_s + Rows->HolderName
                                     + u" since "_s
                                     + platform::vb::Format(Rows->CheckOutDate,
                                                            Global::DateTimeFormat)
                                     + u" checked out."_s + CrLf + CrLf
                                     + u"Do you really like to overwrite this Check-Out now?"_s;
            if (Global::ShowMsg(question,
                                vbYesNo + vbQuestion + vbDefaultButton2,
                                u"Check-Out over-write?"_s)
                != vbYes)
                return;
        }
        QString file = sFile;
        if (file.isEmpty()) {
            // Description and pattern are each closed by a null character, and both are the
            // document's name, so the dialog offers only files called like the entry.
            const QString filter = Rows ? Name + QChar(0) + Name + QChar(0) : QString();
            file = FileHandling::ShowFileDialog(true,
                                                u"<LastCheckInPfad>"_s,
                                                Name,
                                                u"Document in Quillbox "_s
                                                        + (Rows ? u"Check-In..."_s
                                                                : u"archive..."_s),
                                                filter,
                                                1,
                                                false);
        }
        // Still empty after the dialog means the user chose nothing, which needs no message.
        if (file.isEmpty())
            return;
        // A FIFO or a device is named: packing it would hang or never end.
        if (QFileInfo::exists(file)) {
            if (const QString why = platform::NotARegularFile(file); !why.isEmpty()) {
                warn(why, DismissedTitle);
                return;
            }
        }
        if (!FileHandling::FileExists(file))
            return;
        QString entryId;
        if (!Rows) {
            entryId = MemoSchema::NewGuid();
        } else {
            const QString chosen = FileHandling::FilenameFromPath(file);
            // The comparison is exact, including case: for an entry "Plan.docx", both "Plan
            // (1).docx" and "plan.docx" are refused.
            if (chosen != Name) {
                warn(u"The document must retain the current name and file type. "_s + CrLf + CrLf
                             + u"    - Original document:      "_s + Name + CrLf
                             + u"    - document to be checked in:  "_s + chosen,
                     DismissedTitle);
                return;
            }
            entryId = Rows->ID;
        }
        // A null time next to a valid date gives midnight, so a new entry is dated by day alone.
        // For a new version, neither this date nor MemoID is used, since the stored entry already
        // has both.
        result = archCheckInSub(file,
                                !Rows,
                                entryId,
                                MemoID,
                                QDateTime(QDate::currentDate(), QTime()),
                                {});
    });
    return result;
}

} // namespace qx
