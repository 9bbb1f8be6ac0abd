// The current user's hot key for an element (<MemoTable>_TP): at most one row per element and
// user, shared with the hot-key tool Tapper, which learns of every change by a message.
#pragma once

#include <core/Hook.h>

#include <QString>

#include <functional>
#include <optional>

namespace qx {

struct MemoSession;

struct HotKeyRow
{
    int KeyA = 0;    // modifier bits
    int KeyB = 0;    // virtual-key code; 0 without a modifier
    int Format = 1;  // paste format 1 to 4
    int TColor = -1; // colour of format 4 (red in the lowest byte); -1 automatic
};

class HotKeyStore final
{
public:
    explicit HotKeyStore(MemoSession &session);

    // The user's row for the element; nullopt without one. Raises DatabaseError.
    std::optional<HotKeyRow> Read(const QString &elementId) const;

    enum class Saved {
        Nothing,  // no row to remove
        Removed,  // "D"
        Inserted, // "I"
        Updated,  // "U"
        Taken,    // the combination belongs to another element of the user (or a global one)
    };
    // Writes row, or removes the user's row when row is nullopt. A combination already given
    // to another element is refused before anything is written. Raises DatabaseError.
    Saved Save(const QString &elementId, const std::optional<HotKeyRow> &row) const;

    // What Tapper is told after a save: the element id, "|", the kind letter, "|", KeyA, "|",
    // KeyB ("|D|0|0" for a removal); empty for Nothing and Taken.
    static QString Announcement(const QString &elementId, Saved saved, const HotKeyRow &row);

private:
    bool isTaken(const QString &elementId, const HotKeyRow &row) const;

    MemoSession &m_session;
    QString T;
};

// How the announcement reaches Tapper (command "SetHotKey"); unset, it goes through
// Global::SendToTapper without starting the tool. Tests set it.
inline Hook<void(const QString &command, const QString &text)> TapperMessageHook{
        "TapperMessageHook"};

} // namespace qx
