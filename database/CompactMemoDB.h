// Compacting and checking a memo file (ADOZeugs.CompactMemoDB): the file is copied compacted
// next to itself, the copy's integrity is checked, and only then does it take the file's place;
// the state before stays as N.Bak. The memo window of the file is closed first and may be
// reopened after.
#pragma once

#include <core/Hook.h>

#include <QString>

#include <functional>

namespace qx::ADOZeugs {

// What compaction needs of the main window; the main window sets it at start.
struct CompactionHost
{
    // Closes the active memo window (which may ask to save); false when the user cancelled.
    std::function<bool()> closeActiveMemoWindow;
    // On: the wait notice is shown and the main window disabled; off: both undone.
    std::function<void(bool on)> setBusy;
    // Opens the file again in a new memo window.
    std::function<void(const QString &path)> reopen;
};
inline CompactionHost CompactHost;

// Which parts of the host are set, for the wiring check.
inline QList<HookState> HookStates(const CompactionHost &host)
{
    return Hooks::MemberStates("ADOZeugs::CompactHost",
                               host,
                               Hooks::member("closeActiveMemoWindow",
                                             &CompactionHost::closeActiveMemoWindow),
                               Hooks::member("setBusy", &CompactionHost::setBusy),
                               Hooks::member("reopen", &CompactionHost::reopen));
}

enum class CompactResult { Missing, Cancelled, InUse, Failed, Compacted };

// encrypt: the file is marked "CRYPT" in Konfig.Setting. The marker is kept as it is; the
// content itself is not encrypted yet.
CompactResult CompactMemoDB(const QString &path, bool encrypt);

// The file steps alone, for a file no memo window holds: leftovers removed, lock test,
// compacted copy, integrity check, exchange. Raises a ComError when a step after the lock test
// fails; the database then is still under its own name (or, at worst, as N_.Bak beside the new
// file that failed to move). Returns false when another connection uses the file.
bool CompactFile(const QString &path);

} // namespace qx::ADOZeugs
