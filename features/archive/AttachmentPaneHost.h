// What the attachment pane reaches of the memo window that owns it: the session, the window's
// refill of the list, the docking pane that holds the list, the main window's command host and
// the archive's check-in. The memo window implements it; the pane never sees the window itself.
#pragma once

#include <QString>

namespace qx::platform {
class CommandBars;
class CommandTool;
class Pane;
} // namespace qx::platform

namespace qx {

struct MemoSession;

class AttachmentPaneHost
{
public:
    virtual ~AttachmentPaneHost() = default;

    // Connection, memo table, database path and id, dialect, rights and the current element.
    virtual MemoSession &session() = 0;
    // frmMemo.ViewFolder: the window's refill of the list for its current element.
    virtual void ViewFolder() = 0;
    // The window's docking pane that holds the list; null while there is none.
    virtual platform::Pane *attachmentPane() = 0;
    // The main window's command host Dock (the link and archive commands, the context menus);
    // null while there is none.
    virtual platform::CommandBars *mainBars() = 0;
    // A tool of that host clicked, as the command router takes it.
    virtual void mainCommandClick(platform::CommandTool &tool) = 0;
    // frmMemo.archAdd: the file checked into the archive for the current element.
    virtual void archAdd(const QString &file) = 0;
};

} // namespace qx
