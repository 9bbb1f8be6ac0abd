// Where the subsystems above the memo window plug their parts into it: each hook is set once
// at start by its owner; an unset hook leaves its part out (an empty pane, nothing opened).
#pragma once

#include <core/Hook.h>

#include <QString>

#include <functional>
#include <utility>

QT_BEGIN_NAMESPACE
class QWidget;
QT_END_NAMESPACE

namespace qx::platform {
class CommandBars;
class CommandTool;
namespace grid {
class Workbook;
}
class TreeView;
} // namespace qx::platform

namespace qx {

class LabelEditTimer;
class frmMemo;
struct MemoNode;

namespace MemoWindowHooks {

// The details panel (fDetails) and the attachment panel (fAnhang) of a new window.
inline Hook<QWidget *(frmMemo &window)> CreateDetailsPanel{"MemoWindowHooks::CreateDetailsPanel"};
inline Hook<QWidget *(frmMemo &window)> CreateAttachmentPanel{
        "MemoWindowHooks::CreateAttachmentPanel"};
// The attachment panel's refill of the current element's list (frmMemo.ViewFolder); unset
// until that panel exists, and a refill does nothing meanwhile.
inline Hook<void(frmMemo &window)> ViewFolder{"MemoWindowHooks::ViewFolder"};
// Stands in for the window's own opening of an element when set (tests of parts that only need
// to see that an element is opened again).
inline Hook<void(frmMemo &window, const MemoNode &node, bool memoVisible)> MyNodeClick{
        "MemoWindowHooks::MyNodeClick"};
// The main window's command host Dock, a click on one of its tools (the command router) and
// the recomputation of its commands' states (true: the tree has the focus).
inline Hook<platform::CommandBars *()> MainCommandBars{"MemoWindowHooks::MainCommandBars"};
// The main window's command host, or null while there is none.
inline platform::CommandBars *mainCommandBars()
{
    return MainCommandBars ? MainCommandBars() : nullptr;
}
inline Hook<void(platform::CommandTool *tool)> MainCommandClick{
        "MemoWindowHooks::MainCommandClick"};
inline Hook<void(bool focusOnTree)> EnableDisableIcons{"MemoWindowHooks::EnableDisableIcons"};
// The memo windows of the main window's documents with their document captions, in the
// documents' order (the move/copy dialog offers them as destinations).
inline Hook<QList<std::pair<frmMemo *, QString>>()> DocumentMemoWindows{
        "MemoWindowHooks::DocumentMemoWindows"};
// frmMDI.SprGU: the main window's copy buffer of calculation memos, shared by all its memo
// windows; null while there is no main window.
inline Hook<platform::grid::Workbook *()> GlobalCopyGrid{"MemoWindowHooks::GlobalCopyGrid"};
// The main window's pictures and tag menu for a new window's tree (frmMDI.LoadTreePics), and
// the name of a tag number (empty when it has none).
inline Hook<void(platform::TreeView &tree)> LoadTreePics{"MemoWindowHooks::LoadTreePics"};
inline Hook<QString(int tag)> TagName{"MemoWindowHooks::TagName"};
// The main window's timer that removes the drag insertion line of the memo trees.
inline Hook<LabelEditTimer *()> tmrLabelEdit{"MemoWindowHooks::tmrLabelEdit"};
// Runs the main window's command "ExitApp".
inline Hook<void()> ExitApp{"MemoWindowHooks::ExitApp"};
// A link of the notices that stand in for a memo's content ("NoAcc", "Pass"): the main
// window's markup handler.
inline Hook<void(const QString &tag)> MarkupClick{"MemoWindowHooks::MarkupClick"};
// The format bar's commands for the current element's editor (bold, alignment, lists, the
// folder list's grouping, the search box): the editors' and views' own routers. Without it a
// command reports the program's error, and its shortcut key stays with the editor.
inline Hook<void(frmMemo &window, platform::CommandTool &tool)> FormatBarClick{
        "MemoWindowHooks::FormatBarClick"};

// The side panel of navigation tab 1 to 4 (search, tags, favourites, templates) of a window,
// made on the tab's first use; null keeps the notice that the feature is still to come. The
// pane's title is the panel's window title. The window calls the panel's invokable methods by
// name: Init() on every switch to its tab; the search panel's Suchen(), txtHit_KeyPress(int)
// and its property LastSelectedNode (the element id current when the tree was left). It finds
// the panels' controls by name: the search panel's hit list "rctRep" (a ReportList) and match
// box "txtHit", the tags and templates panels' command host "Dock".
inline Hook<QWidget *(frmMemo &window, int tab)> CreateSidePanel{
        "MemoWindowHooks::CreateSidePanel"};
// Makes the window's code editor a drop target of the main window (false: no longer).
inline Hook<void(bool bDoReg, frmMemo &window)> RegUnregDragDrop{
        "MemoWindowHooks::RegUnregDragDrop"};

} // namespace MemoWindowHooks
} // namespace qx
