// The document archive of a server memo database: every archived document is packed into its
// own encrypted zip container under the archive root, and the memo database records the entry
// (<T>_Arch), its check-ins and check-outs (<T>_ArchHis) and its indexed text (<T>_ArchRaw).
#pragma once

#include <core/Hook.h>

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace qx::platform::ado {
class Command;
}

namespace qx {

struct MemoSession;
class ArchiveInfoHost;
class ArchiveWaitNotice;

// The first selected row of the attachment pane's archive list, by the items it reads.
struct ArchiveRecord
{
    QString ID;             // item 0: <T>_Arch.ID
    QString Datei;          // item 1: the document's file name
    QString Typ;            // item 3: the document type text
    QString HolderUserID;   // item 5: the user of the entry's newest history row
    QDateTime CheckOutDate; // item 6 value: null while the entry is checked in
    QString HolderName;     // item 6 caption: who checked it out
};

class clsCheckIO final
{
public:
    clsCheckIO();
    ~clsCheckIO();
    clsCheckIO(const clsCheckIO &) = delete;
    clsCheckIO &operator=(const clsCheckIO &) = delete;

    // Packs QuellDateiMitPfad and records it: IsINSERT creates entry sArchGUID for element
    // MemoID dated Datum; otherwise stores a new version of entry sArchGUID. The container, the
    // rows and the indexed text go in together or not at all. True on success and when the
    // entry had meanwhile been removed (after saying so); false after reporting a failure.
    bool archCheckInSub(const QString &QuellDateiMitPfad,
                        bool IsINSERT,
                        const QString &sArchGUID,
                        const QString &MemoID,
                        const QDateTime &Datum,
                        const QString &ErrZusatz);

    // Binds the instance to a memo window's session (its MemoTable, aktDBID and DB).
    void Init(MemoSession &MForm);

    // Rows null: a new document for element MemoID; otherwise a new version of that entry.
    // sFile empty lets the user choose the file. True when something was archived.
    bool archCheckIn(const QString &MemoID, const ArchiveRecord *Rows, const QString &sFile);

    // Checks the entry out for the current user when it is checked in at this moment; true
    // when the check-out row is written (the list is then to be refilled).
    bool archCheckOut(const ArchiveRecord &Rows);
    // Undoes the current user's own check-out after asking; reports what stands in the way.
    void archCheckCancel(const ArchiveRecord &Rows);
    // MitSpeichern: saves a copy where the user chooses; otherwise IsSilent extracts the
    // document into the private temp folder, and without it a read-only copy opens for
    // viewing. Returns the extracted or saved file, "" when there is none.
    QString archOpen(bool MitSpeichern, const ArchiveRecord &Rows, bool IsSilent);
    // Deletes the entry with its history and indexed text after asking (the right to delete
    // is needed, another user's check-out refuses), then its container.
    void archDel(const ArchiveRecord &Rows);
    // The entry window with the document's facts and history; nothing without history rows.
    // memoWindow: the memo window it is shown for; null leaves its header lines empty.
    void archInfo(const ArchiveRecord &Rows, ArchiveInfoHost *memoWindow = nullptr);
    // A new mail with the document attached, through ArchiveMail::Compose.
    void archSendMail(const ArchiveRecord &Rows);

    // The container of an entry of the bound database.
    QString containerPathOf(const QString &entryId,
                            const QString &datei,
                            const QDateTime &createDate) const;

private:
    bool packAndRecord(const QString &source,
                       bool IsINSERT,
                       const QString &sArchGUID,
                       const QString &MemoID,
                       const QDateTime &createDate,
                       const QString &ErrZusatz);
    std::optional<QString> indexedText(const QString &source, const QString &extension);
    void closeWaitNotice();
    // Fills HisID ... HisUserName from the entry's newest history row; false when it has none
    // (or it could not be read).
    bool archLastState(const QString &ArchID);
    // Extracts the document into folder; a platform::zip::CrcResult.
    int extractTo(const QString &container, const QString &Name, qint64 size, const QString &folder);

    MemoSession *m_session = nullptr;
    QString MemoTable;
    QString aktDBID;
    std::unique_ptr<platform::ado::Command> cmdArchInsert;
    std::unique_ptr<ArchiveWaitNotice> m_waitNotice;
    QString HisID;
    bool HisChkState = false;
    QDateTime HisDatum;
    QString HisUserID;
    QString HisUserName;
};

namespace ArchiveCheckIn {

// The points of a check-in after each of its steps, in their order: the new container packed
// under a temporary name, the rows written and the container placed under its own name (both
// inside the transaction), the commit. The old version's container goes after the last.
enum class Step { Packed, RowsWritten, ContainerPlaced, Committed };

// The fault-injection seam of the check-in: while set, it runs at every step a check-in reaches,
// for a test to end the process there. The program never sets it.
inline Hook<void(Step step)> AfterStep{"ArchiveCheckIn::AfterStep"};

} // namespace ArchiveCheckIn

namespace ArchiveMail {

// Opens a new mail for the user to complete, with the subject and the files attached (each
// its own argument); false when no mail program could take it.
inline Hook<bool(const QString &subject, const QStringList &attachments)> Compose{
        "ArchiveMail::Compose"};

} // namespace ArchiveMail

} // namespace qx
