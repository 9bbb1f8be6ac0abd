// Where this user's copy-data channels live, and the check that a peer is this user.
#pragma once

#include <QString>
#include <QtGlobal>

namespace qx::platform::ipc {

// The folder of this user's channels: "quillbox-ipc" in $XDG_RUNTIME_DIR, or
// "quillbox-ipc-<uid>" in the system temp folder when that is not set. Made with mode 0700 when
// missing. "" when it is not a real folder owned by this user with no access for others:
// another user could then plant or read channels.
QString ChannelFolder();

// True when the process at the other end of a connected local socket runs as this user.
bool PeerIsSameUser(qintptr socketDescriptor);

} // namespace qx::platform::ipc
