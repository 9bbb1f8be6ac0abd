// The router's own view commands for the memo windows' editors: control characters, rulers,
// page view, word wrap, the attachment pane and the page colour; the header and footer editing
// of text memos; and the rulers of every memo window brought in line with the "Ruler" button.
#pragma once

namespace qx::platform {
class CommandTool;
}

namespace qx {

class frmMDI;
class frmMemo;

namespace EditorViewCommands {

// The height the attachment pane gets when the command shows it, pixels.
inline constexpr int AttachmentPaneHeight = 77;

// "CtrlChars", "Ruler", "PageLayout", "TextWrap", "AnhangSplitter" and "PageColor" on the
// current memo window. Failures raise to the router's error report, except where noted.
void Run(frmMDI &mdi, platform::CommandTool &Command);

// frmMDI.HeaderFooterEdit: "HeadFoot" (false) starts editing the header, or the first-page
// header or footer on page 1, switching page view on and creating a missing header and footer
// first; "HeadFootSwitch" (true) moves to the partner of the part being edited, or ends the
// editing when none is.
void HeaderFooterEdit(frmMDI &mdi, bool bSwitch);

// frmMDI.ApplyRulerState: shows or hides the rulers of every memo window as the "Ruler" button
// says. A window whose RulerHeight is neither 0 nor 360 is left alone; failures are ignored.
void ApplyRulerState(frmMDI &mdi);

} // namespace EditorViewCommands
} // namespace qx
