/*
 * Places the per-user channel folder and uses the kernel's record of a socket's peer to tell
 * whether it runs under the same user.
 */
#include "ChannelFolder.h"

#include <platform/runtime/PrivateFolder.h>

#include <QDir>
#include <QFile>

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace qx::platform::ipc {

QString ChannelFolder()
{
    // The temp folder is shared between users, so the name there carries the user id to keep their
    // folders apart.
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    const QString folder = runtime.isEmpty() ? QDir::tempPath() + u"/quillbox-ipc-"_s
                                                       + QString::number(::geteuid())
                                             : runtime + u"/quillbox-ipc"_s;
    // mkdir with 0700 is atomic: a folder somebody else made first fails the check below.
    ::mkdir(QFile::encodeName(folder).constData(), 0700);
    // The result of mkdir is not needed: an existing folder is the normal case, and this check
    // decides for old and new alike.
    return IsPrivateFolder(folder) ? folder : QString();
}

bool PeerIsSameUser(qintptr socketDescriptor)
{
    struct ucred cred = {};
    socklen_t length = sizeof(cred);
    if (::getsockopt(int(socketDescriptor), SOL_SOCKET, SO_PEERCRED, &cred, &length) != 0)
        return false;
    return cred.uid == ::geteuid();
}

} // namespace qx::platform::ipc
