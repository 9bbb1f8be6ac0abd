// Finds a window of this user's programs by its caption and sends it a copy-data message.
#pragma once

#include "CopyDataFrame.h"

#include <QList>
#include <QString>

namespace qx::platform::ipc {

struct ListedWindow
{
    QString channel; // the socket path
    QString caption; // at most 255 characters
};

// The reachable windows of this user, oldest first.
QList<ListedWindow> ListedWindows();

// The first window whose caption, in upper case, begins with captionPrefix (compared as
// given: callers pass it in upper case); nullopt-like empty channel when there is none.
ListedWindow FindWindowByCaptionPrefix(const QString &captionPrefix);

// How long a sender waits for the receiver's receipt, connecting included. The receipt comes
// before the receiver acts on the message, so a few seconds are plenty.
inline constexpr int CopyDataReceiptWaitMs = 5000;

// Sends message to the first window found by captionPrefix and waits for its receipt, at most
// timeoutMs in all. False when no window took it (none listed, or none answered in time).
// Refuses data over MaxCopyDataBytes: callers check the length first and tell the user.
bool SendCopyData(const QString &captionPrefix,
                  const CopyData &message,
                  int timeoutMs = CopyDataReceiptWaitMs);

} // namespace qx::platform::ipc
