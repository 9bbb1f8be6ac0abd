/*
 * Keeps a register of watched controls and passes the pointer reports of the hook on to the forms
 * that registered them. AddMouseOutWatch enters a control in the hook, as a window or as a
 * rectangle of its container, and remembers its item under two keys: the control, for removal, and
 * the item, for delivery. The hook then calls MouseOutCallback, which tells the previous item that
 * the pointer left before it reports the new one. The watch must be switched on with
 * EnableMouseOut before controls are added.
 */
#include "modMouseOut.h"

#include <platform/runtime/Twips.h>
#include <platform/runtime/WindowHandle.h>

#include <QRegularExpression>
#include <QWidget>

using namespace Qt::Literals::StringLiterals;

namespace qx {

namespace {

bool hasOwnInput(const QWidget *control)
{
    return !control->testAttribute(Qt::WA_TransparentForMouseEvents);
}

bool isPixelContainer(const QWidget *container)
{
    if (!container)
        return false;
    const QVariant mode = container->property(modMouseOut::ScaleModeProperty);
    return mode.isValid() && mode.toInt() == modMouseOut::ScalePixels;
}

} // namespace

modMouseOut::modMouseOut() = default;

modMouseOut::~modMouseOut() = default;

void modMouseOut::EnableMouseOut(bool on)
{
    m_watching = on;
    m_hook.FlashAll(on);
}

void modMouseOut::UnhookMouseOut()
{
    m_hook.UnHook();
    // Makes the next PrepareMouseOut hand the callback to the hook again.
    m_prepared = false;
    m_pendingLeftKept = 0;
    m_pendingLeft = 0;
}

void modMouseOut::PrepareMouseOut()
{
    if (m_twipsPerPixelX == 0) {
        m_twipsPerPixelX = platform::TwipsPerPixel;
        m_twipsPerPixelY = platform::TwipsPerPixel;
    }
    if (m_prepared)
        return;
    m_hook.Prepare([this](int item, int code) { return MouseOutCallback(item, code); }, 1);
    m_prepared = true;
}

void modMouseOut::AddMouseOutWatch(QWidget *control, QWidget *form)
{
    if (!m_watching || !control || !form)
        return;
    // Must come before the rectangle is computed, because it also sets the twips factors that
    // ControlRectPixels divides by.
    PrepareMouseOut();
    int item = 0;
    if (hasOwnInput(control)) {
        item = m_hook.AddObject(control, form);
    } else {
        QWidget *container = control->parentWidget();
        if (!container)
            return;
        const QRect r = ControlRectPixels(control, isPixelContainer(container));
        item = m_hook.AddRect(container, form, r.x(), r.y(), r.width(), r.height());
    }
    // A second registration of the same control keeps the entries of the first.
    if (!m_itemByControl.contains(idKey(control)))
        m_itemByControl.insert(idKey(control), item);
    if (!m_watchedByItem.contains(itemKey(item)))
        m_watchedByItem.insert(itemKey(item), {control, form});
}

void modMouseOut::RemoveMouseOutWatch(QWidget *control)
{
    if (!control)
        return;
    // The key holds the control's name and window handle, so both must be the same as at
    // registration; otherwise nothing is found and the call ends without effect.
    const auto found = m_itemByControl.constFind(idKey(control));
    if (found == m_itemByControl.cend())
        return;
    const int item = *found;
    m_itemByControl.erase(found);
    m_watchedByItem.remove(itemKey(item));
    // A pending leave notice for a removed item could not be delivered, and MouseOutCallback would
    // then drop the whole next report, even one for another control.
    if (item == m_pendingLeft)
        m_pendingLeft = 0;
    if (item == m_pendingLeftKept)
        m_pendingLeftKept = 0;
    // Chooses the hook's list by the same test as the registration did, so the control's mouse
    // attribute must not change while it is watched.
    if (hasOwnInput(control))
        m_hook.RemoveObject(item);
    else
        m_hook.RemoveRect(item);
}

bool modMouseOut::flash(int item, int code)
{
    const auto found = m_watchedByItem.constFind(itemKey(item));
    if (found == m_watchedByItem.cend() || !found->form)
        return false;
    // A cross-cast: MouseOutForm is no QWidget, so this works only for a form class that derives
    // from both.
    auto *form = dynamic_cast<MouseOutForm *>(found->form.data());
    if (!form)
        return false;
    form->FlashEvent(item, code);
    return true;
}

int modMouseOut::MouseOutCallback(int item, int code)
{
    // Both marks are cleared before any form is called, so a leave notice goes out once. If item 5
    // was reported with -2 and item 7 follows with another code, 5 gets -4, then 7 gets its
    // report; a later item 0 sends -3 to 7.
    const int leftKept = std::exchange(m_pendingLeftKept, 0);
    const int left = std::exchange(m_pendingLeft, 0);
    // A notice that cannot be delivered (its form is gone) ends this report.
    if (leftKept != 0 && !flash(leftKept, MouseOutForm::PointerLeftKept))
        return 0;
    if (left != 0 && !flash(left, MouseOutForm::PointerLeft))
        return 0;
    if (item == 0)
        return 0;
    if (code == MouseOutForm::PointerOverKept)
        m_pendingLeftKept = item;
    else
        m_pendingLeft = item;
    // The mark is set before this call, so a form that removes its own watch inside FlashEvent
    // clears it too.
    if (!flash(item, code)) {
        m_pendingLeftKept = 0;
        m_pendingLeft = 0;
    }
    return 0;
}

QRect modMouseOut::ControlRectPixels(QWidget *control, bool inPixels) const
{
    if (!control)
        return {};
    // The container's units: pixels, or the twips of a form in its default scale.
    const bool pixelContainer = isPixelContainer(control->parentWidget());
    const auto inContainerUnits = [pixelContainer](int pixels) {
        return pixelContainer ? pixels : platform::pixelsToTwips(pixels);
    };
    // The factors are 0 until PrepareMouseOut has run; the lower bound of 1 prevents a division by
    // zero.
    const int perX = inPixels ? 1 : std::max(1, m_twipsPerPixelX);
    const int perY = inPixels ? 1 : std::max(1, m_twipsPerPixelY);
    const QRect g = control->geometry();
    return {inContainerUnits(g.x()) / perX,
            inContainerUnits(g.y()) / perY,
            inContainerUnits(g.width()) / perX,
            inContainerUnits(g.height()) / perY};
}

QString modMouseOut::ControlKey(QWidget *control)
{
    if (!control)
        return {};
    static const QRegularExpression arrayName(u"^(.*)\\((\\d+)\\)$"_s);
    QStringList parts;
    if (const QWidget *form = control->window();
        form && form != control && !form->objectName().isEmpty())
        parts << form->objectName();
    QString name = control->objectName();
    QString index;
    // On a form named "frmMain", "lblTab(1)" gives "frmMain_lblTab_1"; a name without a number in
    // brackets stays whole.
    if (const QRegularExpressionMatch m = arrayName.match(name); m.hasMatch()) {
        name = m.captured(1);
        index = m.captured(2);
    }
    if (!name.isEmpty())
        parts << name;
    if (!index.isEmpty())
        parts << index;
    return parts.join(u'_');
}

QString modMouseOut::idKey(QWidget *control)
{
    // Forms of one kind open more than once name their controls alike.
    return ControlKey(control) + u'|' + QString::number(platform::WindowHandle(control));
}

} // namespace qx
