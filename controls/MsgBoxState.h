// What the message box control and its window share while one box is on screen.
#pragma once

#include <QString>

namespace qx::MsgBoxState {

// There is one box at a time: the program has one user-interface thread, and a host must not
// start a second box while one of that thread is open.

// Code the box returns; 0 means the window refuses any close other than by a button.
inline int MsgResult = 0;
// False once the user has ticked the do-not-show-again check box.
inline bool MsgDisplayAgain = true;
inline bool MsgSendPressed = false;
inline QString MsgMailSubject;
inline QString MsgMailBody;
inline bool MsgForeground = false;
inline bool MsgWaitTime = false;
inline bool MsgAutoClose = false;
// Index of the default button that shows and ends the auto-close countdown.
inline int MsgCountdownButton = 0;

// The library's help file (what the runtime called App.HelpFile): a box with a help button
// replaces it for the length of the call.
inline QString AppHelpFile;

} // namespace qx::MsgBoxState
