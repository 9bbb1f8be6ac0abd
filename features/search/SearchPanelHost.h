// What the search panel reaches of the memo window that owns it: the session, the format bar
// with the search box, opening elements through the tree, the views that show a group, the
// pane that holds the panel and the editors the match list jumps into. The memo window
// implements it; the panel never sees the window itself.
#pragma once

#include <QIcon>
#include <QString>

namespace qx::platform {
class CommandBars;
}

namespace qx {

class CodeMatchEditor;
class GridMatchEditor;
class TextMatchEditor;
struct MemoSession;

class SearchPanelHost
{
public:
    virtual ~SearchPanelHost() = default;

    // Connection, memo table, dialect, user, scope choice (SuchOption), current element,
    // document lock and the toolbar guard (AllowUpdateToolbar).
    virtual MemoSession &session() = 0;
    // The format bar DockFormat: the search box "cboSuch" (its text is the query, its list the
    // history) and the scope button "splSearch" (its parameter is the chosen entry's position).
    virtual platform::CommandBars &formatBar() = 0;

    // The open memo holds changes, a cell still being typed into and a typed suffix included.
    virtual bool hasUnsavedChanges() = 0;
    // Before another element opens: saves or asks to save the open memo; false when the user
    // cancelled or the save failed.
    virtual bool MemoChange() = 0;
    // Selects the element in the tree, which opens it; false when it was not found.
    virtual bool Jump2TreeNode(const QString &elementId) = 0;
    // The current element's path in the status bar.
    virtual void ShowTreePathStatus() = 0;
    // Back to the tree tab.
    virtual void ShowTreeTab() = 0;
    // The elements of a group in the list view; ids as 'A','B'.
    virtual void ShowElementsInRecordControlGroup(const QString &ids) = 0;
    // The text of the tree's first node (the root).
    virtual QString rootNodeText() = 0;
    // The picture of an element type as the tree and the lists show it.
    virtual QIcon elementPicture(int type) = 0;
    // The title of the side-panel pane that holds the panel.
    virtual void setSidePaneTitle(const QString &title) = 0;
    // The format bar's result toolbar "tbResult".
    virtual void setResultToolbarVisible(bool visible) = 0;
    // While a hit opens: the text frame and editor and the result bar's count field disabled,
    // the drawing of the format bar and the tree off. Ending it switches the drawing on and
    // the frame and count field on again; the text editor comes back by itself when the
    // pointer is over it, or at once when nothing opened.
    virtual void beginOpeningHit() = 0;
    virtual void endOpeningHit(bool opened) = 0;

    // The open memo's editors; null when the memo window has no such editor.
    virtual TextMatchEditor *textEditor() = 0;
    virtual CodeMatchEditor *codeEditor() = 0;
    virtual GridMatchEditor *gridEditor() = 0;
};

} // namespace qx
