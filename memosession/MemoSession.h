// The session state of one open memo database: what the memo window knows about its database,
// its user and its current element. frmMemo inherits it; features and tests work on it without
// a window.
#pragma once

#include "MemoCommands.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <memory>

namespace qx::platform::ado {
class Connection;
}

namespace qx {

// A node of the memo tree as the session remembers it: key and data key are the element id
// (the recycle-bin node has the key "X"), the picture is the element type code.
struct MemoNode
{
    QString Key;
    QString DataKey;
    QString Text;
    int Picture = 0;
    int TagPicture = 0; // second picture: 8 while the element has a memo password

    bool isValid() const { return !Key.isEmpty(); }
    explicit operator bool() const { return isValid(); }
};

// The one session number of every server memo window of this program run (0 until the first
// one made it).
inline qint32 SqlSessionNumber = 0;

struct MemoSession
{
    MemoSession();
    ~MemoSession();
    MemoSession(const MemoSession &) = delete;
    MemoSession &operator=(const MemoSession &) = delete;

    // --- public members of the memo window, in their declaration order --------------------------
    bool rEditTestObOK = false;
    bool rRead = false;
    bool rEdit = false;
    bool rDel = false;
    bool rExp = false;
    bool rChg = false;
    int LastDragDrop = 0;
    QString MerkeLastDataKey;
    bool AllowUpdateToolbar = true;
    quint8 TextWrap = 3;
    qint16 SuchOption = 0;
    bool DrawingFrame = false;
    QString UserID;
    QString UserFullName;
    bool IsSQLDB = false;
    // A file's own connection (owned through OwnConnection), or on a server the shared central
    // connection, which the window only borrows.
    platform::ado::Connection *DB = nullptr;
    QString DBPfad;
    QString MemoTable;
    QString aktDBID;
    QString AktExpWizPfad;
    bool Suchlauf = false;
    MemoNode aktNode;
    MemoNode BinNode;
    int RulerHeight = 0;
    int nTextControls = 0;
    int DokLockMode = 0;

    // --- private state of the window's set-up -------------------------------------------------
    // Why the memo file can only be read (empty: it can be written). A read-only session writes
    // nothing: no user row, session number, maintenance, lock, identity or content.
    QString ReadOnlyReason;
    bool isReadOnly() const { return !ReadOnlyReason.isEmpty(); }
    std::unique_ptr<platform::ado::Connection> OwnConnection;
    MemoCommands Commands;
    QString DeletionArea;
    int ServerDatum = 0; // today as a day number (1 = 31 December 1899)
    qint32 SessionNumber = 0;
    int TreeWidth = 3345; // twips
    quint8 ViewMode = 3;  // text editor view mode at start: 2 page layout, else TextWrap
    bool TableGrid = true;
    QStringList PageSizeList;
    QStringList PageSizeGrdList;
    QStringList PageSizeCodeList;
    quint8 SessionCheckCount = 0;
    QString StatusMemoText;
    // Element ids whose edit-lock rows this window inserted; closing releases only these.
    QStringList OwnLocks;
    // The current memo's change stamp as it was loaded, or as this window's last save wrote it:
    // a save claims the element only while its row still holds exactly these two values.
    QDateTime LoadedLastEdit;
    QString LoadedLastUsr;
};

} // namespace qx
