// The attachment pane of a memo window (sidAnhang), made on the window it serves: the window's
// session, its docking pane, the main window's commands and the window's archive check-in are
// what the pane reaches through its host.
#pragma once

namespace qx {

class frmMemo;
class sidAnhang;

namespace AttachmentPane {

// The pane; the memo window takes it into its attachment pane.
sidAnhang *Create(frmMemo &window);
// The pane of a memo window; null before it is made (or where another stands in).
sidAnhang *Of(const frmMemo &window);
// "Attach": files chosen in the open dialog linked to the window's current element.
void Attach(frmMemo &window);

} // namespace AttachmentPane
} // namespace qx
