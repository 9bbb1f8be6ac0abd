// The control library's multi-client window subclassing: ISubclass clients watch messages of
// windows of this process. The registry lives in properties of each window, as counts and
// client entries under names built from the window handle and the message number.
#pragma once

#include "ISubclass.h"

#include <QString>

#include <functional>

namespace qx::TWQXkit2::MSubclass {

inline constexpr int ErrCantSubclass = 13081;
inline constexpr int ErrAlreadyHandled = 13082;
inline constexpr int ErrInvalidWindow = 13083;
inline constexpr int ErrExternalWindow = 13084;
inline constexpr int ErrorBase = int(0x80040000u);

// Raises 13083 for a window that does not exist, 13084 for one that is not ours, 13082 when
// the client already watches the message, and 5 when a property write fails, with every
// write of the attach undone.
void AttachMessage(ISubclass *client, int hWnd, int iMsg);
// Later clients of the message move up one place; the last attachment gives the window its
// own handling back. A window that is gone or not ours changes nothing.
void DetachMessage(ISubclass *client, int hWnd, int iMsg);
// The window procedure of a subclassed window: clients from the newest to the first attached;
// the window's own handling before client 1 when it answers emrPreprocess, after all when the
// client handled last answers emrPostProcess. A window that is not subclassed answers 0.
int WindowProc(int hWnd, int iMsg, int wParam, int lParam);
bool IsWindowLocal(int hWnd);
// Numbers up to 1000 as they are; 13081 to 13084 ORed with &H80040000, with their text.
[[noreturn]] void ErrRaise(int number);

// The window property of that name, 0 when it is missing: "<hWnd>" (subclassed), "C<hWnd>"
// (attachments), "<hWnd>#<iMsg>C" (clients of a message), "<hWnd>#<iMsg>#<i>" (client i).
int GetProp(int hWnd, const QString &name);

// A test seam: a write that the function refuses fails as a refused window property would.
using WriteRefusal = std::function<bool(const QString &name, int value)>;
void SetWriteRefusal(WriteRefusal refusal);

} // namespace qx::TWQXkit2::MSubclass
