/*
 * Runs a picture button whose look follows the mouse, the enabled state and its stored value.
 * Setters store a property and announce it, and those that affect the look go on to PaintState,
 * which picks the picture. A bitmap becomes the surface's background and the source of the
 * widget's mask, while an icon is drawn on top. Mouse moves and presses ask for the hot or pressed
 * look, and the leave message brings back the look of m_Value. A double click is turned into a
 * press, which mousePressEvent then drops through SkipNextMouseDown.
 */
#include "TWXHoverPic.h"

#include "OleColor.h"

#include <platform/runtime/PropertyBag.h>
#include <platform/runtime/Trap.h>
#include <platform/runtime/Twips.h>
#include <platform/runtime/VirtualKeys.h>
#include <platform/runtime/WindowMessage.h>

#include <QBitmap>
#include <QMouseEvent>
#include <QPainter>

using namespace Qt::Literals::StringLiterals;

namespace qx {

namespace VK = platform::VirtualKeys;

namespace {

// A picture equal to the default is not written, so the reader has to supply the default when the
// name is absent.
void writeStdPicture(platform::PropertyBag &bag,
                     const QString &name,
                     const StdPicture &picture,
                     const StdPicture &defaultValue)
{
    if (!(picture == defaultValue))
        bag.WriteProperty(name, picture.toBytes());
}

StdPicture readStdPicture(const platform::PropertyBag &bag,
                          const QString &name,
                          const StdPicture &defaultValue)
{
    // Asking contains() first keeps an absent entry, which gives the default, apart from one that
    // was stored.
    return bag.contains(name) ? StdPicture::fromBytes(bag.ReadProperty(name).toByteArray())
                              : defaultValue;
}

} // namespace

TWXHoverPic::TWXHoverPic(QWidget *parent)
    : TwxControl(parent)
{
    setObjectName(u"TWXHoverPic"_s);
    setSurfaceBackColor(0x00FFFFFF);
    resize(platform::twipsToPixels(NewWidthTwips), platform::twipsToPixels(NewHeightTwips));
    InitProperties();
}

TWXHoverPic::~TWXHoverPic() = default;

void TWXHoverPic::InitProperties()
{
    QWidget::setEnabled(true);
    m_ImageDown = StdPicture::empty();
    m_ImageHot = m_ImageDisabled = m_ImageUp = StdPicture();
    m_Style = abStandardButton;
    m_Value = abUnPressed;
    m_MaskColor = 0x000000FF;
    m_BackStyle = abOpaque;
    // Cleared before renewMask, which then removes any mask left from an earlier picture.
    m_maskPicture = QPixmap();
    renewMask();
    m_IconShadow = 0x00C0C0C0;
    m_Autosize = true;
    m_Sound = true;
    applyPointer();
}

void TWXHoverPic::ReadProperties(const platform::PropertyBag &PropBag)
{
    // The base class is called directly, so loading neither announces a change nor paints before
    // the pictures have been read.
    QWidget::setEnabled(readBool(PropBag, u"Enabled"_s, true));
    applyPointer();
    m_ImageUp = readStdPicture(PropBag, u"ImageUp"_s, StdPicture::empty());
    m_ImageDown = readStdPicture(PropBag, u"ImageDown"_s, StdPicture());
    m_ImageHot = readStdPicture(PropBag, u"ImageHot"_s, StdPicture());
    m_ImageDisabled = readStdPicture(PropBag, u"ImageDisabled"_s, StdPicture());
    m_Style = PropBag.ReadProperty(u"Style"_s, 0).toInt();
    m_Value = PropBag.ReadProperty(u"Value"_s, 0).toInt();
    m_MaskColor = readColor(PropBag, u"MaskColor"_s, 0x000000FF);
    m_BackStyle = PropBag.ReadProperty(u"BackStyle"_s, 1).toInt();
    setSurfaceBackColor(readColor(PropBag, u"BackColor"_s, 0x00FFFFFF));
    // Paints only now because PaintState needs the enabled state and the pictures, and for a
    // bitmap also the mask colour and back style.
    PaintState(qint16(m_Value));
    // PaintState renews the mask only when it shows a bitmap; this call covers the other cases.
    renewMask();
    m_IconShadow = readColor(PropBag, u"IconShadow"_s, 0x00C0C0C0);
    setMouseIcon(readPicture(PropBag, u"MouseIcon"_s));
    m_Autosize = readBool(PropBag, u"AutoSize"_s, true);
    m_Sound = readBool(PropBag, u"Sound"_s, true);
}

void TWXHoverPic::WriteProperties(platform::PropertyBag &PropBag) const
{
    // The plain defaults in this method repeat those in ReadProperties. Change them together, or a
    // value left out on saving comes back as a different one.
    writeBool(PropBag, u"Enabled"_s, isEnabled(), true);
    writeStdPicture(PropBag, u"ImageDown"_s, m_ImageDown, StdPicture());
    writeStdPicture(PropBag, u"ImageHot"_s, m_ImageHot, StdPicture());
    writeStdPicture(PropBag, u"ImageDisabled"_s, m_ImageDisabled, StdPicture());
    writeStdPicture(PropBag, u"ImageUp"_s, m_ImageUp, StdPicture());
    writeValue(PropBag, u"Style"_s, m_Style, 0);
    writeValue(PropBag, u"Value"_s, m_Value, 0);
    writeColor(PropBag, u"MaskColor"_s, m_MaskColor, 0x000000FF);
    writeValue(PropBag, u"BackStyle"_s, m_BackStyle, 1);
    writeColor(PropBag, u"BackColor"_s, surfaceBackColor(), 0x00FFFFFF);
    writeColor(PropBag, u"IconShadow"_s, m_IconShadow, 0x00C0C0C0);
    writePicture(PropBag, u"MouseIcon"_s, m_MouseIcon);
    writeBool(PropBag, u"AutoSize"_s, m_Autosize, true);
    writeBool(PropBag, u"Sound"_s, m_Sound, true);
}

void TWXHoverPic::setImageUp(const StdPicture &value)
{
    m_ImageUp = value;
    notify(u"ImageUp"_s);
    // Drops the old bitmap first; otherwise it would stay as the background behind a new icon.
    // PaintState puts a new bitmap in its place.
    setSurfaceBackPicture(QPixmap());
    ApplyAutoSize();
    PaintState(0);
}

void TWXHoverPic::setImageDown(const StdPicture &value)
{
    m_ImageDown = value;
    notify(u"ImageDown"_s);
}

void TWXHoverPic::setImageHot(const StdPicture &value)
{
    m_ImageHot = value;
    notify(u"ImageHot"_s);
}

void TWXHoverPic::setImageDisabled(const StdPicture &value)
{
    m_ImageDisabled = value;
    notify(u"ImageDisabled"_s);
    PaintState(0);
}

void TWXHoverPic::setStyle(int value)
{
    m_Style = value;
    // A new style starts unpressed, so a check button that was down does not carry its value over.
    m_Value = abUnPressed;
    notify(u"Style"_s);
    PaintState(0);
}

void TWXHoverPic::setValue(int value)
{
    m_Value = value;
    notify(u"Value"_s);
    // The value doubles as the paint state: 0 shows the normal look and 1 the pressed one.
    PaintState(qint16(value));
}

void TWXHoverPic::setEnabled(bool value)
{
    applyPointer();
    // Has to precede PaintState, which asks isEnabled() to choose the picture.
    QWidget::setEnabled(value);
    notify(u"Enabled"_s);
    PaintState(qint16(m_Value));
}

void TWXHoverPic::setMaskColor(quint32 value)
{
    m_MaskColor = value;
    notify(u"MaskColor"_s);
    const bool iconAgainstState = m_ImageUp.isSet() && m_ImageDisabled.isSet()
                                  && ((m_ImageUp.isIcon() && !isEnabled())
                                      || (m_ImageDisabled.isIcon() && isEnabled()));
    m_maskPicture = iconAgainstState ? QPixmap() : surfaceBackPicture();
    renewMask();
}

void TWXHoverPic::setBackStyle(int value)
{
    m_BackStyle = value;
    notify(u"BackStyle"_s);
    m_maskPicture = QPixmap();
    // Only a bitmap can shape the widget. With an icon as the normal picture the mask picture
    // stays null and the control keeps its full rectangle.
    if (m_ImageUp.isBitmap() || (!m_ImageUp.isSet() && m_ImageDisabled.isBitmap()))
        m_maskPicture = surfaceBackPicture();
    renewMask();
}

void TWXHoverPic::setBackColor(quint32 value)
{
    setSurfaceBackColor(value);
    notify(u"BackColor"_s);
    PaintState(qint16(m_Value));
}

void TWXHoverPic::setIconShadow(quint32 value)
{
    m_IconShadow = value;
    notify(u"IconShadow"_s);
}

void TWXHoverPic::setMouseIcon(const QPixmap &value)
{
    m_MouseIcon = value;
    notify(u"MouseIcon"_s);
    applyPointer();
}

void TWXHoverPic::setAutosize(bool value)
{
    m_Autosize = value;
    notify(u"AutoSize"_s);
    ApplyAutoSize();
}

void TWXHoverPic::setSound(bool value)
{
    m_Sound = value;
    notify(u"Sound"_s);
}

void TWXHoverPic::applyPointer()
{
    setCursor(m_MouseIcon.isNull() ? QCursor(Qt::ArrowCursor) : QCursor(m_MouseIcon));
}

void TWXHoverPic::renewMask()
{
    if (m_BackStyle != abTransparent || m_maskPicture.isNull()) {
        clearMask();
        return;
    }
    // Pixels of exactly the mask colour are cut out of the widget: they are not drawn and take no
    // mouse events. The colour is translated through the palette before the comparison.
    setMask(QBitmap::fromImage(m_maskPicture.toImage().createMaskFromColor(
            OleColor::TranslateColor(m_MaskColor, palette()).rgb(), Qt::MaskInColor)));
}

// Fits the control to the normal picture alone, whichever picture is showing. A 32 by 32 icon
// gives 34 by 34 pixels; a bitmap gives its exact size.
void TWXHoverPic::ApplyAutoSize()
{
    if (!m_Autosize || !m_ImageUp.isSet())
        return;
    QSize pixels = m_ImageUp.size();
    if (m_ImageUp.isIcon())
        pixels += QSize(2, 2); // room for the shadow of the hot look
    resize(pixels);
}

// State 0 is the normal look, 1 the pressed and 2 the hot one. It counts only while the control is
// enabled; a disabled control shows the same look for each of them.
void TWXHoverPic::PaintState(qint16 State)
{
    m_shownState = State;
    platform::IgnoreErrors([&] {
        QPainter *p = beginSurface();
        Cls();
        const StdPicture *picture = nullptr;
        int offset = 0;
        const QRect upRect(QPoint(0, 0), m_ImageUp.size());
        if (isEnabled()) {
            if (State == 0) {
                picture = &m_ImageUp;
            } else if (State == 1) {
                picture = m_ImageDown.isSet() ? &m_ImageDown : &m_ImageUp;
                // An icon standing in for a missing pressed picture is drawn one pixel down and to
                // the right, so the press can still be seen. A bitmap or a real pressed picture
                // stays in place.
                offset = m_ImageDown.isSet() || !m_ImageUp.isIcon() ? 0 : 1;
            } else if (State == 2) {
                if (m_ImageHot.isSet()) {
                    picture = &m_ImageHot;
                } else if (m_ImageUp.isIcon()) {
                    const QIcon up(m_ImageUp.image());
                    // The silhouette goes first, two pixels down and to the right, so the icon
                    // covers it and only its edge shows as a shadow.
                    p->drawPixmap(upRect.translated(2, 2),
                                  silhouette(up, upRect.size(), resolve(m_IconShadow)));
                    p->drawPixmap(upRect, m_ImageUp.image());
                }
            }
        } else if (m_ImageDisabled.isSet()) {
            picture = &m_ImageDisabled;
        } else if (m_ImageUp.isIcon()) {
            drawIcon(*p, QIcon(m_ImageUp.image()), upRect, false);
        }
        if (picture && picture->isBitmap()) {
            // A bitmap is the background the surface keeps, and its own mask.
            setSurfaceBackPicture(picture->image());
            m_maskPicture = picture->image();
            // The first Cls ran with the previous background, so the surface is cleared again to
            // bring up the new one.
            Cls();
            renewMask();
        } else if (picture && picture->isIcon()) {
            p->drawPixmap(QPoint(offset, offset), picture->image());
        }
        endSurface();
    });
}

void TWXHoverPic::mSubClass_NewMessage(int &uMsg, int &, int &, bool &)
{
    if (uMsg == platform::WM_LBUTTONDBLCLK || uMsg == platform::WM_RBUTTONDBLCLK) {
        // uMsg is a reference, so the caller goes on with a button press instead of a double
        // click. The flag set below makes mousePressEvent swallow that press, and MouseDown is not
        // raised for it.
        uMsg = platform::WM_LBUTTONDOWN;
        PaintState(0);
        Q_EMIT DblClick();
        SkipNextMouseDown = true;
    } else if (uMsg == platform::WM_MOUSELEAVE) {
        // Goes back to the stored value rather than to 0, so a check button that is down still
        // looks pressed after the mouse has left.
        PaintState(qint16(m_Value));
        Q_EMIT MouseOut();
    }
}

void TWXHoverPic::mouseMoveEvent(QMouseEvent *event)
{
    qint16 button = qint16(VK::buttonState(event->buttons())), shift = qint16(VK::shiftState(event->modifiers()));
    float x = float(platform::pixelsToTwips(int(event->position().x())));
    float y = float(platform::pixelsToTwips(int(event->position().y())));
    Q_EMIT MouseMove(button, shift, x, y);
    // Asks for the leave message; it is what ends the hot look painted below.
    TrackMouseLeave();
    // A held left button shows the pressed look. Without it the hot look follows, except on a
    // check button that is down, which keeps its pressed look under the mouse.
    if (button == 1)
        PaintState(1);
    else if (!(m_Style == abCheckButton && m_Value != 0))
        PaintState(2);
}

void TWXHoverPic::mousePressEvent(QMouseEvent *event)
{
    // Set before the early return, so the release that ends a double click can still count as a
    // click.
    m_pressedInside = true;
    if (SkipNextMouseDown) {
        SkipNextMouseDown = false;
        return;
    }
    qint16 button = qint16(VK::buttonState(event->button())), shift = qint16(VK::shiftState(event->modifiers()));
    if (button == 1)
        PaintState(1);
    float x = float(platform::pixelsToTwips(int(event->position().x())));
    float y = float(platform::pixelsToTwips(int(event->position().y())));
    Q_EMIT MouseDown(button, shift, x, y);
}

void TWXHoverPic::mouseReleaseEvent(QMouseEvent *event)
{
    // The value changes before MouseUp and Click are raised, so their handlers already read the
    // new one. A check button switches between its two values; other styles go back to unpressed.
    if (m_Style == abCheckButton)
        m_Value = m_Value == abPressed ? abUnPressed : abPressed;
    else
        m_Value = abUnPressed;
    qint16 button = qint16(VK::buttonState(event->button())), shift = qint16(VK::shiftState(event->modifiers()));
    float x = float(platform::pixelsToTwips(int(event->position().x())));
    float y = float(platform::pixelsToTwips(int(event->position().y())));
    Q_EMIT MouseUp(button, shift, x, y);
    // A click needs a press that began on the control and a release inside its rectangle. Dragging
    // out before letting go gives MouseUp alone.
    const bool click = m_pressedInside && rect().contains(event->position().toPoint());
    m_pressedInside = false;
    if (click)
        Q_EMIT Click();
}

void TWXHoverPic::mouseDoubleClickEvent(QMouseEvent *)
{
    // Only reached without the hook: the double click is no press of its own then.
}

} // namespace qx
