// The main program's window services: the busy pointer, moving a borderless form by one of its
// controls, and multi-client window subclassing for ISubclass clients.
#pragma once

#include <core/ISubclass.h>

#include <QList>

QT_BEGIN_NAMESPACE
class QWidget;
QT_END_NAMESPACE

namespace qx::MSubclass {

// The module's errors, raised ORed with &H80040000.
inline constexpr int ErrCantSubclass = 13081;
inline constexpr int ErrAlreadyHandled = 13082;
inline constexpr int ErrInvalidWindow = 13083;
inline constexpr int ErrExternalWindow = 13084;
inline constexpr int ErrorBase = int(0x80040000u);

// The application-wide busy pointer; no nesting: the last call wins.
void Hourglass(bool on);

// Left button (1) only: the form follows the mouse as if its caption had been grabbed.
// Failures are ignored.
void DragFormByCaption(QWidget *form, int button);

// Raise ComError: 13083 for a window that does not exist, 13084 for one that is not ours to
// change, 13082 when the client already watches that message. A failed attach changes nothing.
void AttachMessage(ISubclass *client, int hWnd, int iMsg);
// Removes the client; later clients of the message move up one place. The window's own
// handling is back once its last attachment is gone. Unknown pairs change nothing.
void DetachMessage(ISubclass *client, int hWnd, int iMsg);

// Runs a message through the clients of the window as its window procedure does; the window's
// own handling gets the message as a Qt event. Returns the value the window procedure returns.
int WindowProc(int hWnd, int iMsg, int wParam, int lParam);

// True when the window belongs to the calling thread of this process.
bool IsWindowLocal(int hWnd);

[[noreturn]] void ErrRaise(int number);

// The registry as the window carries it: its number of attachments and a message's clients
// in order of attachment.
int AttachmentCount(int hWnd);
QList<ISubclass *> Clients(int hWnd, int iMsg);

} // namespace qx::MSubclass
