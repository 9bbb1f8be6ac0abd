// The sixteen prepared commands of a memo window, built once on its connection at set-up.
#pragma once

#include <QStringList>

#include <memory>

namespace qx::platform::ado {
class Command;
}

namespace qx {

struct MemoSession;

// Each command's "?" parameters come in a fixed order; callers set the ones listed first by
// position (index 0 = the first) and execute. Values the session fixes at set-up (user id,
// groups, database id, session number) are bound parameters behind the callers' ones, never
// text in the statement.
struct MemoCommands
{
    MemoCommands();
    ~MemoCommands();
    MemoCommands(MemoCommands &&) noexcept;
    MemoCommands &operator=(MemoCommands &&) noexcept;

    // 0 loaded LastEdit, 1 loaded LastUsr, 2 ID; one affected row = unchanged.
    std::unique_ptr<platform::ado::Command> cmdStampCheck;
    // 0 new LastEdit, 1 new LastUsr, 2 loaded LastEdit, 3 loaded LastUsr, 4 ID.
    std::unique_ptr<platform::ado::Command> cmdSaveStamp;
    // ID, Parent, Pos, Typ, Titel, KInf, FirstUsr, LastUsr, Clr, Tag.
    std::unique_ptr<platform::ado::Command> cmdInsertElement;
    // 0 parent id; rows ID, Typ, Titel, Clr, Tag, MPW, K.
    std::unique_ptr<platform::ado::Command> cmdChildNodes;
    // 0 parent id; all columns and K of what this user deleted.
    std::unique_ptr<platform::ado::Command> cmdBinChildNodes;
    std::unique_ptr<platform::ado::Command> cmdSelectTexte; // 0 MemoID
    // The two inserts update a row that exists already (insert-or-update).
    // The two inserts update a row that exists already (insert-or-update).
    std::unique_ptr<platform::ado::Command> cmdInsertTexte; // 0 MemoID, 1 RTF
    std::unique_ptr<platform::ado::Command> cmdInsertRaw;   // 0 MemoID, 1 Raw
    std::unique_ptr<platform::ado::Command> cmdUpdateTexte; // 0 RTF, 1 MemoID
    std::unique_ptr<platform::ado::Command> cmdUpdateRaw;   // 0 Raw, 1 MemoID
    // 0 MemoID; rows rEdit, rDel, rExp, rChg of the user's and his groups' read rights.
    std::unique_ptr<platform::ado::Command> cmdRights;
    std::unique_ptr<platform::ado::Command> cmdRightsCount; // 0 MemoID
    std::unique_ptr<platform::ado::Command> cmdLockInsert;  // 0 MemoID; ping 0, this user
    std::unique_ptr<platform::ado::Command> cmdLockPing;    // 0 Png, 1 MemoID; this user's row
    std::unique_ptr<platform::ado::Command> cmdLockRead;    // 0 MemoID; rows Png, UsrID
    // No caller parameters; a row while this window's session is the user's current one.
    std::unique_ptr<platform::ado::Command> cmdSessionCheck;

    bool isPrepared() const { return bool(cmdSessionCheck); }
    void release();
};

// Builds all sixteen on session.DB from its MemoTable, IsSQLDB, UserID, aktDBID, SessionNumber
// and the user's groups (server only). Each statement is prepared on its first run.
void PrepareMemoCommands(MemoSession &session, const QStringList &userGroups);

} // namespace qx
