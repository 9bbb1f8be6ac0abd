// The document archive of a server memo database: every archived document is packed into its
// own encrypted zip container under the archive root, and the memo database records the entry
// (<T>_Arch), its check-ins and check-outs (<T>_ArchHis) and its indexed text (<T>_ArchRaw).
#pragma once

#include <QDateTime>
#include <QString>

#include <memory>
#include <optional>

namespace qx::platform::ado {
class Command;
}

namespace qx {

struct MemoSession;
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

    MemoSession *m_session = nullptr;
    QString MemoTable;
    QString aktDBID;
    std::unique_ptr<platform::ado::Command> cmdArchInsert;
    std::unique_ptr<ArchiveWaitNotice> m_waitNotice;
};

} // namespace qx
