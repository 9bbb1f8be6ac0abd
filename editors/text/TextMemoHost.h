// What the text memo editor needs of its memo window: the session, the text editor and its
// input fields, the window's own command host and the main window's, and the window's routines
// for saving, the Save command, the command state and the pane layout.
#pragma once

#include <QList>
#include <QPoint>
#include <QString>

namespace qx::platform {
class CommandBars;
class CommandTool;
class TextControl;
} // namespace qx::platform

namespace qx {

struct MemoSession;

class TextMemoHost
{
public:
    virtual ~TextMemoHost() = default;

    virtual MemoSession &session() = 0;
    // rtfText, the editor of the open text memo.
    virtual platform::TextControl &rtfText() = 0;
    // The text editor is the editor the window shows now.
    virtual bool isTextEditorShown() const = 0;

    // The input fields txIns(1) to txIns(nTextControls): small text editors that stand in the
    // text like form fields, each tagged "Feld" and its field id. loadInputField adds one more
    // (named "txIns", visible) and gives it back; null when the window cannot make one.
    virtual QList<platform::TextControl *> txIns() = 0;
    virtual platform::TextControl *loadInputField() = 0;

    // The name of the window's active control as the form names it ("rtfText", "txIns",
    // "treMemo", ...), empty when the focus is elsewhere.
    virtual QString activeControlName() const = 0;
    // The window's caption, as error titles name the window.
    virtual QString caption() const = 0;

    // DockFormat, the window's own command host with the format bar "Format".
    virtual platform::CommandBars &DockFormat() = 0;
    // The main window's command host Dock; none while the window is not docked.
    virtual platform::CommandBars *mainDock() = 0;
    // A command of the main window run as its click would run it (frmMDI.Dock_CommandClick).
    virtual void runMainCommand(platform::CommandTool &tool) = 0;
    // The main window's commands for the current element (true: the tree has the focus).
    virtual void EnableDisableIcons(bool focusOnTree) = 0;

    virtual bool MemoSave(bool ErzwingeInsert) = 0;
    virtual void SaveButtonStatus(bool bEnabled) = 0;
    // The main window's rights-bound commands, when the rights or the element changed since the
    // last call (or always with Erzwingen).
    virtual void SetRechte(bool Erzwingen) = 0;
    // Lays the window's panes and editors out again.
    virtual void PaneResizeErzwingen() = 0;
    // Ends a running label edit of the memo tree, as before each tree command.
    virtual void endTreeLabelEdit() = 0;
    // Before another element becomes current: saves or asks to save the memo's changes.
    // False: the user stays where he is.
    virtual bool MemoChange() = 0;
    // Jumps the node history to a position (which may ask to save the memo being left).
    virtual void Jump2Node(int position) = 0;

    // The editor's zoom factor in percent.
    virtual int zoomFactor() const = 0;
    virtual void setZoomFactor(int percent) = 0;
    // Inserts a text frame at the rectangle (twips of the document), as one undo step.
    virtual void insertTextFrame(int left, int top, int width, int height) = 0;
    // The part of the document the caret edits: 16 the main text, other values a header or
    // footer.
    virtual int editedPart() const = 0;
    // The grid lines of tables without borders, shown or hidden for the whole editor.
    virtual void setTableGridLines(bool shown) = 0;

    // The horizontal and vertical rulers: switched off ends a drag they started.
    virtual void setRulersEnabled(bool enabled) = 0;
    virtual int rulerHeight() const = 0;
    // Where the text starts on the horizontal ruler, twips from its left edge.
    virtual int rulerTextOffset() const = 0;
    // The dotted guide line through the text at x (twips from the text's left edge), from the
    // top to the editor's height; hidden with shown false.
    virtual void showGuideLine(int x, bool shown) = 0;
};

} // namespace qx
