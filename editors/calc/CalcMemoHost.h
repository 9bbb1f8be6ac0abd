// What the calculation memo editor needs of its memo window: the session with the rights, the
// window's own command host and the main window's, the Save command and the main window's
// global copy grid.
#pragma once

#include <QString>

QT_BEGIN_NAMESPACE
class QMimeData;
QT_END_NAMESPACE

namespace qx::platform {
class CommandBars;
class CommandTool;
namespace grid {
class Workbook;
}
} // namespace qx::platform

namespace qx {

struct MemoSession;

class CalcMemoHost
{
public:
    virtual ~CalcMemoHost() = default;

    virtual MemoSession &session() = 0;
    // DockFormat, the window's own command host with the calculation bar "FormatXL".
    virtual platform::CommandBars &DockFormat() = 0;
    // The main window's command host Dock; none while the window is not docked.
    virtual platform::CommandBars *mainDock() = 0;
    virtual void SaveButtonStatus(bool bEnabled) = 0;
    // frmMDI.SprGU, the one copy buffer of all calculation memos; none without a main window.
    virtual platform::grid::Workbook *SprGU() = 0;
    // The main window's rights-bound commands, when the element or its rights changed since the
    // last call (or always with Erzwingen).
    virtual void SetRechte(bool Erzwingen) = 0;
    // The name of the window's active control as the form names it ("sprGrid", "txtFunc",
    // "treMemo", ...), empty when the focus is elsewhere.
    virtual QString activeControlName() const = 0;
    // frmMemo.MemoChange for the current element: saves or asks to save its changes; false when
    // the user cancelled and the memo must not be left.
    virtual bool MemoChange() = 0;
    // A memo database file dropped from another program (the first of the drop's files): the
    // main window opens it once the drop has ended. effect 0 when none opens.
    virtual void OpenDroppedMemoDatabase(const QMimeData *data, int &effect) = 0;
    // frmMemo.ViewFolder: the attachment list of the current element refilled.
    virtual void ViewFolder() = 0;
    // frmMemo.archAdd: the file checked into the document archive for the current element.
    virtual void archAdd(const QString &sFile) = 0;
};

} // namespace qx
