/*
 * Finds windows through the ".caption" files in the channel folder and delivers a message over the
 * local socket beside each file. SendCopyData walks the list, skips windows it cannot connect to,
 * and hands the first connected socket to deliver, which checks the peer, writes the frame and
 * waits for the receipt byte.
 */
#include "CopyDataSender.h"
#include "ChannelFolder.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLocalSocket>

using namespace Qt::Literals::StringLiterals;

namespace qx::platform::ipc {

namespace {

const QString CaptionSuffix = u".caption"_s;

bool captionMatches(const QString &caption, const QString &prefix)
{
    // Only the caption is converted to upper case: "Notes - a" matches the prefix "NOTES" but not
    // "Notes". An empty prefix matches every window.
    return caption.left(prefix.size()).toUpper() == prefix;
}

// A window that went away without removing its entry (a crash) is taken off the list.
void removeStaleEntry(const ListedWindow &window)
{
    // The caption file goes first, since it is what puts a window on the list.
    QFile::remove(window.channel + CaptionSuffix);
    QFile::remove(window.channel);
}

bool deliver(QLocalSocket &socket, const CopyData &message, const QDeadlineTimer &deadline)
{
    // Checked before anything is written, so another user's process never gets the data.
    if (!PeerIsSameUser(socket.socketDescriptor()))
        return false;
    socket.write(EncodeCopyData(message));
    if (!socket.waitForBytesWritten(int(deadline.remainingTime())))
        return false;
    // The wait may end without data, so the buffer and the deadline are tested again each time.
    while (socket.bytesAvailable() < 1) {
        if (deadline.hasExpired() || !socket.waitForReadyRead(int(deadline.remainingTime())))
            return false;
    }
    char answer = 0;
    return socket.read(&answer, 1) == 1 && answer == CopyDataReceived;
}

} // namespace

QList<ListedWindow> ListedWindows()
{
    QList<ListedWindow> windows;
    const QString folder = ChannelFolder();
    if (folder.isEmpty())
        return windows;
    const QDir dir(folder);
    const QStringList names = dir.entryList({u"*"_s + CaptionSuffix}, QDir::Files, QDir::Name);
    for (const QString &name : names) {
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        ListedWindow window;
        // The entry "x.caption" describes the window whose socket is "x" in the same folder.
        window.channel = dir.filePath(name.chopped(CaptionSuffix.size()));
        // A character takes at most four bytes in UTF-8, so this reads enough for 255 characters
        // without loading an oversized file.
        window.caption = QString::fromUtf8(file.read(255 * 4)).left(255);
        windows.append(window);
    }
    return windows;
}

ListedWindow FindWindowByCaptionPrefix(const QString &captionPrefix)
{
    const QList<ListedWindow> windows = ListedWindows();
    for (const ListedWindow &window : windows) {
        if (captionMatches(window.caption, captionPrefix))
            return window;
    }
    return {};
}

bool SendCopyData(const QString &captionPrefix, const CopyData &message, int timeoutMs)
{
    if (message.data.size() > MaxCopyDataBytes)
        return false;
    // One deadline for every window tried: a sender never waits longer than it was told.
    const QDeadlineTimer deadline(qMax(timeoutMs, 1));
    const QList<ListedWindow> windows = ListedWindows();
    for (const ListedWindow &window : windows) {
        if (!captionMatches(window.caption, captionPrefix))
            continue;
        if (deadline.hasExpired())
            return false;
        QLocalSocket socket;
        socket.connectToServer(window.channel);
        if (!socket.waitForConnected(int(deadline.remainingTime()))) {
            // Only these two errors show that nobody listens any more. After a time-out the window
            // may just be busy, so its entry stays.
            if (socket.error() == QLocalSocket::ConnectionRefusedError
                || socket.error() == QLocalSocket::ServerNotFoundError)
                removeStaleEntry(window);
            continue;
        }
        // Once connected, the result is final: trying the next window after a missing receipt
        // could deliver the message twice.
        return deliver(socket, message, deadline);
    }
    return false;
}

} // namespace qx::platform::ipc
