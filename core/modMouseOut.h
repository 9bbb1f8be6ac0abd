// The mouse-leave watch: forms register controls and hear through FlashEvent when the pointer
// is over one of them and when it left it (-3, or -4 for an item reported with -2). The main
// window owns the one watch of the program, switches it on when it loads and ends it when it
// unloads; registrations made while it is off are not made.
#pragma once

#include "MouseLeaveHook.h"

#include <QHash>
#include <QPointer>
#include <QRect>
#include <QString>

QT_BEGIN_NAMESPACE
class QWidget;
QT_END_NAMESPACE

namespace qx {

// A form that registers controls with the watch. hwnd1 is the item: the watched control's
// window handle, or the rectangle id of a control without input of its own.
class MouseOutForm
{
public:
    enum : int { PointerLeft = -3, PointerLeftKept = -4, PointerOverKept = -2 };
    virtual void FlashEvent(int hwnd1, int Item) = 0;

protected:
    ~MouseOutForm() = default;
};

class modMouseOut final
{
public:
    // The container's property that holds its scale mode; 3 is pixels, anything else (or none)
    // twips.
    static constexpr char ScaleModeProperty[] = "ScaleMode";
    static constexpr int ScalePixels = 3;

    modMouseOut();
    ~modMouseOut();
    modMouseOut(const modMouseOut &) = delete;
    modMouseOut &operator=(const modMouseOut &) = delete;

    void EnableMouseOut(bool on);
    void UnhookMouseOut();
    // form must be a MouseOutForm. A control that takes no mouse input of its own
    // (Qt::WA_TransparentForMouseEvents) is watched by its rectangle in its container.
    void AddMouseOutWatch(QWidget *control, QWidget *form);
    void RemoveMouseOutWatch(QWidget *control);
    // A report of the pointer watch: first the leave notice to the item reported before, then
    // the report to item (none for item 0). Always 0.
    int MouseOutCallback(int item, int code);
    void PrepareMouseOut();
    // Left, top, width and height in pixels: the container's units divided by the twips per
    // pixel, or taken as they are when inPixels.
    QRect ControlRectPixels(QWidget *control, bool inPixels) const;
    // Form name, "_", control name, "_", index of a control array ("lblTab(1)" is lblTab, 1);
    // a part that cannot be read is left out with its "_".
    static QString ControlKey(QWidget *control);

    bool watching() const { return m_watching; }
    MouseLeaveHook &hook() { return m_hook; }

private:
    struct Watched
    {
        QPointer<QWidget> control;
        QPointer<QWidget> form;
    };

    static QString itemKey(int item) { return QString::number(item); }
    bool flash(int item, int code);
    // The key that the registration's id is kept under: the control key of this very control.
    static QString idKey(QWidget *control);

    MouseLeaveHook m_hook;
    bool m_watching = false;
    bool m_prepared = false;
    int m_twipsPerPixelX = 0;
    int m_twipsPerPixelY = 0;
    QHash<QString, Watched> m_watchedByItem;
    QHash<QString, int> m_itemByControl;
    int m_pendingLeftKept = 0;
    int m_pendingLeft = 0;
};

} // namespace qx
