// What the tags panel reaches of the memo window that owns it and of the main window: the
// session, opening elements through the tree, the list view that shows a group, the pane that
// holds the panel, and the main window's command host with its tag quick menu and pictures.
// The memo window's set-up implements it; the panel never sees either window itself.
#pragma once

#include <QIcon>
#include <QString>

namespace qx::platform {
class CommandBars;
class PropertyBag;
} // namespace qx::platform

namespace qx {

struct MemoSession;

class TagsPanelHost
{
public:
    virtual ~TagsPanelHost() = default;

    // Connection, memo table, dialect and user of the memo window.
    virtual MemoSession &session() = 0;
    // The main window's command host Dock with the quick menu "NodeTag"; null while there is
    // none.
    virtual platform::CommandBars *mainBars() = 0;
    // The program tags bag (the tree's pictures "Img" + n, "Count", the default names); null
    // while the program tags file is not loaded.
    virtual const platform::PropertyBag *programBag() = 0;
    // Picture n of the tree's picture list (the element types below 25, the tags from 25 on).
    virtual QIcon treePicture(int number) = 0;

    // The open memo has unsaved changes (the memo window's "Save" is enabled).
    virtual bool hasUnsavedChanges() = 0;
    // Saves or asks to save the open memo; false when the user cancelled or the save failed.
    virtual bool MemoChange() = 0;
    // Selects the element in the tree, which opens it; false when it was not found.
    virtual bool Jump2TreeNode(const QString &elementId) = 0;
    // The current element's path in the status bar.
    virtual void ShowTreePathStatus() = 0;
    virtual void ShowTreeTab() = 0;
    // The elements of a group in the list view; ids as 'A','B'.
    virtual void ShowElementsInRecordControlGroup(const QString &ids) = 0;
    // The tree's drawing while the panel selects elements behind it (the tree tab switches it
    // on again).
    virtual void setTreeRedraw(bool on) = 0;
    // The title of the side-panel pane that holds the panel.
    virtual void setSidePaneTitle(const QString &title) = 0;
};

} // namespace qx
