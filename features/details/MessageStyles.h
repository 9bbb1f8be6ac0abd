// The message box styles and results the details features ask and tell with (Global::ShowMsg).
#pragma once

namespace qx::details {

inline constexpr int vbExclamation = 48;
// Yes and No with the question icon; with No as the default button.
inline constexpr int vbYesNoQuestion = 36;
inline constexpr int vbYesNoQuestionNoDefault = 292;
inline constexpr int vbYes = 6;

} // namespace qx::details
