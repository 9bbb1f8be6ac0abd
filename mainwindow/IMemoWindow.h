// A memo window as the main window's commands and its shortcut filter see it. The memo window
// layer implements it (an adapter over frmMemo) and hands the windows over through
// MemoWindowAccess, so the main window's commands are testable without a memo window.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <source_location>

QT_BEGIN_NAMESPACE
class QDropEvent;
class QPoint;
QT_END_NAMESPACE

namespace qx::platform {
class CommandBars;
class CommandTool;
}
namespace qx::platform::ado {
class Connection;
}

namespace qx {

class AttachmentMenuState;
class CodeMenuState;
class GridMenuState;
class IMemoFind;
class TextMenuState;

// The current tree node as the menus read it.
struct CurrentNodeFacts
{
    QString dataKey;
    bool isFirstNode = false; // the tree's first node, the root
    int tagPicture = 0;       // the element's tag (0 = none)
    int backColor = -1;       // -1 = no colour set
};

class IMemoWindow
{
public:
    virtual ~IMemoWindow() = default;

    // The database: the file's path (empty on a server), the database id (the catalogue id on
    // a server), the kind and the window's connection.
    virtual QString DBPfad() const = 0;
    virtual QString aktDBID() const = 0;
    virtual bool IsSQLDB() const = 0;
    virtual platform::ado::Connection *DB() = 0;
    // False once the window is being closed.
    virtual bool isVisible() const = 0;

    // The current element: its type code (2 folder, 10 text, 15 calculation, 18 PDF, 21 code
    // memo; 0 without one) and the user's edit and export rights on it.
    virtual int elementType() const = 0;
    virtual bool rEdit() const = 0;
    virtual bool rExp() const = 0;

    // The function bar while its formula line picks cell references, and the end of it
    // (the bar's first button).
    virtual bool isPickingCellReferences() const = 0;
    virtual void endCellReferencePicking() = 0;

    // Focus and editor state for the shortcut filter. The active control is named as on the
    // form ("treMemo", "txtFunc", "rtfText", ...).
    virtual QString activeControlName() const = 0;
    virtual bool isTreeLabelEdited() const = 0;
    virtual void focusTree() = 0;
    // The editor of the current element: the grid for a calculation memo, else the text editor.
    virtual void focusEditor() = 0;
    virtual bool isGridCellEdited() const = 0;
    virtual bool isCaretInTable() const = 0;
    // Replaces the text editor's selection with one tab character.
    virtual void insertTab() = 0;
    virtual void setOverwriteMode(bool overwrite) = 0;
    virtual bool isFolderListVisible() const = 0;
    // Adds every row of the folder list that is not a group row to its selection.
    virtual void selectFolderListDataRows() = 0;

    // The favourites of the format bar's font name box, in list order.
    virtual QStringList fontFavourites() const = 0;
    virtual void setFontFavourites(const QStringList &fonts) = 0;

    // The node history: its current position, a jump to a position (which may ask to save),
    // the selected navigation tab (0 the tree) and the switch back to the tree tab.
    virtual int NodeHistoriePointer() const = 0;
    virtual void Jump2Node(int position) = 0;
    virtual int selectedNavigationTab() const = 0;
    virtual void ShowTreeTab() = 0;

    // What the command state reads and sets beyond the above; the defaults suit a window
    // without these parts.
    // The no-access notice in place of the content is active.
    virtual bool isNoAccessShown() const { return false; }
    // The edit right as the commands use it.
    virtual bool rEditTestObOK() const { return rEdit(); }
    // False while the window holds its format bar's updates back.
    virtual bool AllowUpdateToolbar() const { return true; }
    // The window's own command host with the text format bar "Format".
    virtual platform::CommandBars *DockFormat() { return nullptr; }
    // The text editor's display of control characters.
    virtual void setShowControlChars(bool /*show*/) {}

    // The code editor as a drop target (see CodeEditorDropTarget).
    virtual bool isCodeEditorReadOnly() const { return true; }
    // Switches the text editor off for a drag that passes over the code editor, and on again
    // when the drag leaves or is dropped.
    virtual void setTextEditorEnabled(bool /*enabled*/) {}
    // Puts the code editor's caret at the row and column under the point (editor pixels) and
    // false when the caret was there already.
    virtual bool moveCodeCaretTo(const QPoint & /*pos*/) { return false; }
    // The window's drop routine; it sets the event's drop action.
    virtual void OLEDragDropAllround(QDropEvent & /*event*/, int /*shift*/) {}
    // The history's drop-down list of the split button "hisBack" or "hisForw".
    virtual void FillHistoryMenu(platform::CommandTool & /*button*/) {}
    // The find of the quick search bar in the open memo's editor; null while the current
    // element has no editor that finds.
    virtual IMemoFind *memoFind() { return nullptr; }
    // The search panel lists the places of the text in the current memo (the match list).
    virtual void SucheAnHitlist(const QString & /*Suchbegriff*/) {}

    // What the menus read when they open (a window without these parts reads as nothing
    // readable and nothing shown).
    virtual bool rRead() const { return false; }
    virtual QString MerkeLastDataKey() const { return {}; }
    virtual CurrentNodeFacts currentNode() const { return {}; }
    // The docking pane of the attachments is closed.
    virtual bool isAttachmentPaneClosed() const { return true; }
    // The editors and the attachment pane as the menus read them; null while the window has
    // no such part.
    virtual TextMenuState *textMenuState() { return nullptr; }
    virtual CodeMenuState *codeMenuState() { return nullptr; }
    virtual GridMenuState *gridMenuState() { return nullptr; }
    virtual AttachmentMenuState *attachmentMenuState() { return nullptr; }
};

// How the main window reaches the memo windows; set by the memo window layer. Unset parts read
// as "no memo window".
struct MemoWindowAccess
{
    std::function<IMemoWindow *()> current;               // Global.CurrentMemoWindow
    std::function<QList<IMemoWindow *>()> loaded;         // every loaded memo window
    std::function<void(IMemoWindow &window)> makeCurrent; // Global.SetCurrentMemoWindow
    // The memo window shown by a document of the main window ("f" and the window's id).
    std::function<IMemoWindow *(const QString &documentKey)> ofDocument;

    IMemoWindow *currentWindow() const { return current ? current() : nullptr; }
    QList<IMemoWindow *> loadedWindows() const
    {
        return loaded ? loaded() : QList<IMemoWindow *>{};
    }
    IMemoWindow *windowOf(const QString &documentKey) const
    {
        return ofDocument ? ofDocument(documentKey) : nullptr;
    }
};

// The current memo window, or error 91 raised at the caller's line: commands that act on it
// fail like a first access to a missing window.
IMemoWindow &RequireMemoWindow(const MemoWindowAccess &access,
                               std::source_location where = std::source_location::current());

} // namespace qx
