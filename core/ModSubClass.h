// The single-instance hand-over: a second start sends its start argument to the running
// instance's main window, whose extended window receives it and acts on it.
#pragma once

#include <platform/ipc/CopyDataSender.h>

#include <QByteArray>
#include <QString>

QT_BEGIN_NAMESPACE
class QWidget;
QT_END_NAMESPACE

namespace qx {
class FormXtend;
}

namespace qx::ModSubClass {

// The copy-data number of a hand-over; any other number is not one.
inline constexpr quint32 InstanceMessage = 3;
// The most a hand-over frame carries: a memo link with a long folder path fits whole.
inline constexpr int MaxArgumentBytes = platform::ipc::MaxCopyDataBytes;

// The main window's caption begins with the product name in upper case and a no-break space.
QString InstanceCaptionPrefix();

// Hands text to the running instance's main window and waits for its receipt (at most
// receiptWaitMs), not for what the running instance then does with it. A text longer than
// MaxArgumentBytes (UTF-8) is refused with a message instead of being cut (a cut path would open
// another file); when no running instance answers, the user is told so. False when nothing was
// handed over.
bool SendToRunningInstance(const QString &text,
                           int receiptWaitMs = platform::ipc::CopyDataReceiptWaitMs);

// Makes window the extended window, reachable by hand-overs, unless one is extended already.
void StartSubclass(QWidget *window);
// Ends the extension of whatever window is extended.
void StopSubclass();
QWidget *ExtendedWindow();

// The extender whose events the extended window raises (FormXtend manages it).
FormXtend *RegisteredExtender();
void SetRegisteredExtender(FormXtend *extender);

// The receiver of a copy-data message on the extended window.
void OnCopyData(quint32 dwData, const QByteArray &data);

// A memo link ("L|" type letter and database path "|database id|element key|position|")
// whose id and key are well-formed: the id a whole number (a server database) or a GUID in
// braces (a file's identity), the key a GUID in braces, the position free of control
// characters. Links come from other programs and files; the database code only sees these.
bool IsWellFormedMemoLink(const QString &link);
// Why a text beginning with "L|" is no memo link that can be followed; empty when it is one.
QString MemoLinkProblem(const QString &link);
// The message of a memo link that cannot be followed: why, and the link itself.
void ReportRefusedMemoLink(const QString &link, const QString &problem);

} // namespace qx::ModSubClass
