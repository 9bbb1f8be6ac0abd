// Turns a picture box of a form into a borderless pop-up window under the mouse capture that
// closes itself when its form is activated or deactivated: the surface of the table-size
// chooser.
#pragma once

#include "TableGridPicture.h"

#include <core/ISubclass.h>

#include <QPointer>

namespace qx {

class cDropDownToolWindow final : public ISubclass
{
public:
    cDropDownToolWindow() = default;
    ~cDropDownToolWindow() override;
    Q_DISABLE_COPY_MOVE(cDropDownToolWindow)

    TableGridPicture *DropDownObject() const { return m_surface.data(); }

    // Binds the picture box (a surface bound before is released first); it becomes invisible
    // and borderless. Never fails towards the caller: a box that cannot be used leaves the
    // class unbound.
    void Create(TableGridPicture *picThis);
    // Puts the surface back into its form and unbinds it.
    void Destroy();
    // X and Y are twips in the client area of the surface's form: the surface's top-left
    // corner there, shown above everything with the focus and the mouse capture.
    void Show(int X, int Y);
    void Hide();
    bool IsShown() const { return m_shown; }
    // X and Y in twips of the surface; false while it is not shown.
    bool InRect(int X, int Y) const;
    // Pixels; the top-left corner stays, the size stops at the edges of the desktop's work
    // area.
    void Resize(int lNewWidth, int lNewHeight);

    int WindowProc(int hWnd, int iMsg, int wParam, int lParam) override;

private:
    void detachHook();

    QPointer<TableGridPicture> m_surface;
    QPointer<QWidget> m_homeParent;
    int m_hookedWindow = 0;
    int m_shownWindow = 0;
    bool m_shown = false;
};

} // namespace qx
