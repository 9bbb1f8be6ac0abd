/*
 * A container frame with a caption bar, which can collapse to that bar and expand again. Most
 * property setters store their value, raise changed and redraw, while InitProperties and
 * ReadProperties fill the fields almost entirely without them. A change of height comes back
 * through resizeEvent, which copies it into m_HeightExpanded as long as m_Expandiert is set, so
 * the order in which flag and height change decides which height is remembered. Qt holds back the
 * resize event of a hidden widget, hence deliverPendingResize runs before the flag or the heights
 * are changed. Mouse moves over the caption drive the hover state, and a click there toggles the
 * frame through SetExpanded.
 */
#include "TWXFrame.h"

#include "ControlTwips.h"
#include "TWXFrameBox.h"

#include <platform/runtime/ComError.h>
#include <platform/runtime/PropertyBag.h>
#include <platform/runtime/Twips.h>
#include <platform/runtime/VirtualKeys.h>
#include <platform/runtime/WindowHandle.h>
#include <platform/runtime/WindowMessage.h>

#include <QApplication>
#include <QMouseEvent>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace qx {

namespace VK = platform::VirtualKeys;

namespace {

// 4 x n + 4 must fit the 16-bit number that the caption bar's height was kept in.
bool captionHeightFits(int n)
{
    // The product and the sum must both fit: 4 x -8192 is exactly -32768, and 8190 gives 32764,
    // while 8191 would give 32768, one too many.
    return n >= -8192 && n <= 8190;
}

// The bar's height in pixels: the default CaptionHeight of 4 gives 20. The result is kept in
// m_CaptionPixels, so a change of m_CaptionHeight has to be followed by a new call.
int captionPixelsOf(int n)
{
    return 4 * n + 4;
}

// An absent name is an ordinary case here, because writeStdPicture stores nothing for a picture
// that is not set.
StdPicture readStdPicture(const platform::PropertyBag &bag, const QString &name)
{
    return StdPicture::fromBytes(bag.ReadProperty(name).toByteArray());
}

void writeStdPicture(platform::PropertyBag &bag, const QString &name, const StdPicture &picture)
{
    if (picture.isSet())
        bag.WriteProperty(name, picture.toBytes());
}

} // namespace

TWXFrame::TWXFrame(QWidget *parent)
    : TwxControl(parent)
{
    setObjectName(u"TWXFrame"_s);
    // A virtual call made in a constructor runs this class's own version, even when the object
    // being built is of a derived class.
    InitProperties();
}

TWXFrame::~TWXFrame() = default;

void TWXFrame::InitProperties()
{
    m_Caption.clear();
    m_CaptionAlign = DT_LEFT;
    m_CaptionBorder = pbNone;
    m_CaptionFont = AmbientFont();
    m_CaptionFontColor = 0;
    m_CaptionFontHoverColor = 0x00404040;
    m_CaptionHeight = 4;
    m_CaptionHoverMode = OnlyColor;
    m_CaptionIcon = StdPicture();
    m_CaptionIconShadow = 0x00C0C0C0;
    m_CaptionStyle = pbHozLines;
    m_CaptionTop = 0;
    m_CaptionY = 0;
    m_CollapseIcon = StdPicture::empty();
    m_BackgroundImage = StdPicture::empty();
    setSurfaceBackColor(0x00FFFFFF);
    m_BorderColor = 0x00808080;
    // A new frame starts with the colour of its container, whereas ReadProperties falls back to 0
    // for a frame stored without this entry.
    m_BorderRoundColor = ContainerBackColor();
    m_AutoColorRoundBorder = true;
    m_BorderStyle = pbNone;
    m_TopLeftAColor = 0x00D9DFE3;
    m_TopRightAColor = 0x00808080;
    m_TopLeftBColor = 0x8000000F;
    m_TopRightBColor = 0x00FFFFFF;
    m_Enabled = true;
    m_Expandierbar = false;
    m_Expandiert = true;
    m_HeightExpanded = 0;
    m_PlaySound = true;
    m_ShowBullet = false;
    m_IconTop = 2;
    m_IconLeft = 0;
    m_ShadowWide = 2;
    m_CaptionPixels = captionPixelsOf(m_CaptionHeight);
}

// Fields are assigned directly because setters such as setExpandiert and setHeightExpanded would
// resize the frame from half-read values. Names and defaults have to stay the same as in
// WriteProperties, or a stored frame comes back changed.
void TWXFrame::ReadProperties(const platform::PropertyBag &PropBag)
{
    const auto integer = [&](const QString &name, int defaultValue) {
        return PropBag.ReadProperty(name, defaultValue).toInt();
    };
    m_CollapseIcon = readStdPicture(PropBag, u"CollapseIcon"_s);
    m_TopRightBColor = readColor(PropBag, u"TopRightBColor"_s, 0x00FFFFFF);
    m_TopRightAColor = readColor(PropBag, u"TopRightAColor"_s, 0x00808080);
    m_TopLeftBColor = readColor(PropBag, u"TopLeftBColor"_s, 0x8000000F);
    m_TopLeftAColor = readColor(PropBag, u"TopLeftAColor"_s, 0x00D9DFE3);
    setSurfaceBackColor(readColor(PropBag, u"BackColor"_s, 0x00FFFFFF));
    m_BorderColor = readColor(PropBag, u"BorderColor"_s, 0x00808080);
    m_BorderRoundColor = readColor(PropBag, u"BorderRoundColor"_s, 0);
    m_AutoColorRoundBorder = readBool(PropBag, u"AutoColorRoundBorder"_s, true);
    m_BorderStyle = integer(u"BorderStyle"_s, pbNone);
    m_CurrentX = PropBag.ReadProperty(u"CurrentX"_s, 0.0).toFloat();
    m_CurrentY = PropBag.ReadProperty(u"CurrentY"_s, 0.0).toFloat();
    m_CaptionFont = readFont(PropBag, u"CaptionFont"_s);
    m_CaptionFontColor = readColor(PropBag, u"CaptionFontColor"_s, 0);
    m_Caption = PropBag.ReadProperty(u"Caption"_s, QString()).toString();
    // Through the property: the picture is drawn with what has been read so far.
    setCaptionIcon(readStdPicture(PropBag, u"CaptionIcon"_s));
    m_BackgroundImage = readStdPicture(PropBag, u"BackgroundImage"_s);
    m_CaptionStyle = integer(u"CaptionStyle"_s, pbHozLines);
    m_CaptionBorder = integer(u"CaptionBorder"_s, pbNone);
    m_Enabled = readBool(PropBag, u"Enabled"_s, true);
    m_Expandiert = readBool(PropBag, u"Expandiert"_s, true);
    m_Expandierbar = readBool(PropBag, u"Expandierbar"_s, false);
    m_CaptionAlign = integer(u"CaptionAlign"_s, DT_LEFT);
    m_PlaySound = readBool(PropBag, u"PlaySound"_s, true);
    m_HeightExpanded = integer(u"HeightExpanded"_s, 0);
    m_ShowBullet = readBool(PropBag, u"ShowBullet"_s, false);
    m_CaptionFontHoverColor = readColor(PropBag, u"CaptionFontHoverColor"_s, 0x00404040);
    m_CaptionHoverMode = integer(u"CaptionHoverMode"_s, OnlyColor);
    m_CaptionIconShadow = readColor(PropBag, u"CaptionIconShadow"_s, 0x00C0C0C0);
    // A stored height whose bar does not fit is refused: the bar keeps the height it has.
    const int captionHeight = integer(u"CaptionHeight"_s, 4);
    // Checked while still an int: narrowed first, a stored 70000 would become 4464 and pass as a
    // valid height.
    if (captionHeightFits(captionHeight))
        m_CaptionHeight = qint16(captionHeight);
    m_IconTop = integer(u"IconTop"_s, 2);
    m_CaptionTop = integer(u"CaptionTop"_s, 0);
    m_CaptionY = integer(u"CaptionY"_s, 0);
    m_CaptionPixels = captionPixelsOf(m_CaptionHeight);
    // Outside UserMode the widget itself stays as it is and only m_Enabled carries the value;
    // setEnabled follows the same rule.
    if (UserMode())
        QWidget::setEnabled(m_Enabled);
    m_IconLeft = integer(u"IconLeft"_s, 0);
    m_ShadowWide = integer(u"ShadowWide"_s, 2);
}

// Neither m_CaptionPixels nor m_RestoreHeight is stored: the first is computed again from
// CaptionHeight on reading, and after loading HeightExpanded alone carries the height to expand
// to.
void TWXFrame::WriteProperties(platform::PropertyBag &PropBag) const
{
    writeValue(PropBag, u"Caption"_s, m_Caption, QString());
    writeValue(PropBag, u"CaptionAlign"_s, m_CaptionAlign, int(DT_LEFT));
    writeValue(PropBag, u"CaptionBorder"_s, m_CaptionBorder, int(pbNone));
    writeFont(PropBag, u"CaptionFont"_s, m_CaptionFont);
    writeColor(PropBag, u"CaptionFontColor"_s, m_CaptionFontColor, 0);
    writeColor(PropBag, u"CaptionFontHoverColor"_s, m_CaptionFontHoverColor, 0x00404040);
    writeValue(PropBag, u"CaptionHeight"_s, int(m_CaptionHeight), 4);
    writeValue(PropBag, u"CaptionHoverMode"_s, m_CaptionHoverMode, int(OnlyColor));
    writeStdPicture(PropBag, u"CaptionIcon"_s, m_CaptionIcon);
    writeColor(PropBag, u"CaptionIconShadow"_s, m_CaptionIconShadow, 0x00C0C0C0);
    writeValue(PropBag, u"CaptionStyle"_s, m_CaptionStyle, int(pbHozLines));
    writeValue(PropBag, u"CaptionTop"_s, m_CaptionTop, 0);
    writeValue(PropBag, u"CaptionY"_s, m_CaptionY, 0);
    writeStdPicture(PropBag, u"CollapseIcon"_s, m_CollapseIcon);
    writeStdPicture(PropBag, u"BackgroundImage"_s, m_BackgroundImage);
    writeColor(PropBag, u"BackColor"_s, surfaceBackColor(), 0x00FFFFFF);
    writeColor(PropBag, u"BorderColor"_s, m_BorderColor, 0x00808080);
    writeColor(PropBag, u"BorderRoundColor"_s, m_BorderRoundColor, 0);
    writeBool(PropBag, u"AutoColorRoundBorder"_s, m_AutoColorRoundBorder, true);
    writeValue(PropBag, u"BorderStyle"_s, m_BorderStyle, int(pbNone));
    writeColor(PropBag, u"TopLeftAColor"_s, m_TopLeftAColor, 0x00D9DFE3);
    writeColor(PropBag, u"TopRightAColor"_s, m_TopRightAColor, 0x00808080);
    writeColor(PropBag, u"TopLeftBColor"_s, m_TopLeftBColor, 0x8000000F);
    writeColor(PropBag, u"TopRightBColor"_s, m_TopRightBColor, 0x00FFFFFF);
    writeBool(PropBag, u"Enabled"_s, m_Enabled, true);
    writeBool(PropBag, u"Expandierbar"_s, m_Expandierbar, false);
    writeBool(PropBag, u"Expandiert"_s, m_Expandiert, true);
    writeValue(PropBag, u"HeightExpanded"_s, m_HeightExpanded, 0);
    writeBool(PropBag, u"PlaySound"_s, m_PlaySound, true);
    writeBool(PropBag, u"ShowBullet"_s, m_ShowBullet, false);
    writeValue(PropBag, u"IconTop"_s, m_IconTop, 2);
    writeValue(PropBag, u"IconLeft"_s, m_IconLeft, 0);
    writeValue(PropBag, u"ShadowWide"_s, m_ShadowWide, 2);
    writeValue(PropBag, u"CurrentX"_s, double(m_CurrentX), 0.0);
    writeValue(PropBag, u"CurrentY"_s, double(m_CurrentY), 0.0);
}

// Setters assign their field before calling this, so both changed and the drawing find the new
// value.
void TWXFrame::changedAndDrawn(const QString &name)
{
    changed(name);
    drawControl();
}

void TWXFrame::setCaption(const QString &value)
{
    m_Caption = value;
    changedAndDrawn(u"Caption"_s);
}

void TWXFrame::setCaptionAlign(int value)
{
    m_CaptionAlign = value;
    changedAndDrawn(u"CaptionAlign"_s);
}

void TWXFrame::setCaptionBorder(int value)
{
    m_CaptionBorder = value;
    changedAndDrawn(u"CaptionBorder"_s);
}

void TWXFrame::setCaptionFont(const QFont &value)
{
    m_CaptionFont = value;
    changedAndDrawn(u"CaptionFont"_s);
}

void TWXFrame::setCaptionFontColor(quint32 value)
{
    m_CaptionFontColor = value;
    changedAndDrawn(u"CaptionFontColor"_s);
}

// Raises changed without drawing, as do the setters of the hover mode, the icon shadow, the shadow
// width and the sound; a new value waits for the next drawing or use.
void TWXFrame::setCaptionFontHoverColor(quint32 value)
{
    m_CaptionFontHoverColor = value;
    changed(u"CaptionFontHoverColor"_s);
}

void TWXFrame::setCaptionHeight(qint16 value)
{
    // Refused before anything is touched, so a caller that catches the error finds the frame as it
    // was.
    if (!captionHeightFits(value))
        throw platform::ComError(6, u"Overflow"_s, u"TWXFrame.CaptionHeight"_s);
    // The waiting event has to see the old state, since resizeEvent reads m_Expandiert and draws.
    deliverPendingResize();
    m_CaptionHeight = value;
    m_CaptionPixels = captionPixelsOf(value);
    changedAndDrawn(u"CaptionHeight"_s);
    // A collapsed frame is only as high as its bar, so it has to follow the bar's new height.
    // CaptionHeight 4 means 20 pixels, which at 15 twips a pixel makes 300 + 5 = 305 twips.
    if (!m_Expandiert)
        setHeightTwips(platform::pixelsToTwips(m_CaptionPixels) + 5);
    SetExpanded(m_Expandiert);
}

void TWXFrame::setCaptionHoverMode(int value)
{
    m_CaptionHoverMode = value;
    changed(u"CaptionHoverMode"_s);
}

void TWXFrame::setCaptionIcon(const StdPicture &value)
{
    m_CaptionIcon = value;
    changedAndDrawn(u"CaptionIcon"_s);
}

void TWXFrame::setCaptionIconShadow(quint32 value)
{
    m_CaptionIconShadow = value;
    changed(u"CaptionIconShadow"_s);
}

void TWXFrame::setCaptionStyle(int value)
{
    m_CaptionStyle = value;
    changedAndDrawn(u"CaptionStyle"_s);
}

void TWXFrame::setCaptionTop(int value)
{
    m_CaptionTop = value;
    changedAndDrawn(u"CaptionTop"_s);
}

void TWXFrame::setCaptionY(int value)
{
    m_CaptionY = value;
    changedAndDrawn(u"CaptionY"_s);
}

void TWXFrame::setCollapseIcon(const StdPicture &value)
{
    m_CollapseIcon = value;
    changedAndDrawn(u"CollapseIcon"_s);
}

void TWXFrame::setBackgroundImage(const StdPicture &value)
{
    m_BackgroundImage = value;
    changedAndDrawn(u"BackgroundImage"_s);
}

void TWXFrame::setBackColor(quint32 value)
{
    setSurfaceBackColor(value);
    changedAndDrawn(u"BackColor"_s);
}

void TWXFrame::setBorderColor(quint32 value)
{
    m_BorderColor = value;
    changedAndDrawn(u"BorderColor"_s);
}

// A colour chosen explicitly ends the automatic one; otherwise the two properties would contradict
// each other.
void TWXFrame::setBorderRoundColor(quint32 value)
{
    m_BorderRoundColor = value;
    m_AutoColorRoundBorder = false;
    changedAndDrawn(u"BorderRoundColor"_s);
}

// Switching on replaces the present colour by the container's. Switching off keeps the colour last
// in use, so nothing needs drawing.
void TWXFrame::setAutoColorRoundBorder(bool value)
{
    m_AutoColorRoundBorder = value;
    if (value) {
        m_BorderRoundColor = ContainerBackColor();
        drawControl();
    }
    changed(u"AutoColorRoundBorder"_s);
}

void TWXFrame::setBorderStyle(int value)
{
    m_BorderStyle = value;
    changedAndDrawn(u"BorderStyle"_s);
}

void TWXFrame::setTopLeftAColor(quint32 value)
{
    m_TopLeftAColor = value;
    changedAndDrawn(u"TopLeftAColor"_s);
}

void TWXFrame::setTopRightAColor(quint32 value)
{
    m_TopRightAColor = value;
    changedAndDrawn(u"TopRightAColor"_s);
}

void TWXFrame::setTopLeftBColor(quint32 value)
{
    m_TopLeftBColor = value;
    changedAndDrawn(u"TopLeftBColor"_s);
}

void TWXFrame::setTopRightBColor(quint32 value)
{
    m_TopRightBColor = value;
    changedAndDrawn(u"TopRightBColor"_s);
}

void TWXFrame::setEnabled(bool value)
{
    m_Enabled = value;
    // The qualification is needed: a plain setEnabled would call this method again without end.
    if (UserMode())
        QWidget::setEnabled(value);
    changedAndDrawn(u"Enabled"_s);
}

void TWXFrame::setExpandierbar(bool value)
{
    m_Expandierbar = value;
    changed(u"Expandierbar"_s);
    DrawCaptionIcon(false, false);
}

// Raises changed but neither Expand nor Collapse; those two signals belong to a click on the
// caption.
void TWXFrame::setExpandiert(bool value)
{
    // Must come before the flag changes. If a hidden expanded frame was given 3000 twips and is
    // now collapsed, the waiting event still has to find m_Expandiert true to record 3000 as the
    // expanded height.
    deliverPendingResize();
    m_Expandiert = value;
    changed(u"Expandiert"_s);
    SetExpanded(value);
}

void TWXFrame::setHeightExpanded(int value)
{
    // Delivered first, because resizeEvent would otherwise overwrite the new value with the height
    // of the earlier size.
    deliverPendingResize();
    m_HeightExpanded = value;
    changed(u"HeightExpanded"_s);
    // In a visible frame this leads through resizeEvent back into this method with the height read
    // from the widget. The second round asks for the height the frame already has, Qt sends no
    // further event, and the recursion ends. A collapsed frame just remembers the value.
    if (m_Expandiert)
        setHeightTwips(value);
}

void TWXFrame::setPlaySound(bool value)
{
    m_PlaySound = value;
    changed(u"PlaySound"_s);
}

void TWXFrame::setShowBullet(bool value)
{
    m_ShowBullet = value;
    changedAndDrawn(u"ShowBullet"_s);
    if (value)
        DrawCaptionIcon(false, false);
}

void TWXFrame::setIconTop(int value)
{
    m_IconTop = value;
    changedAndDrawn(u"IconTop"_s);
}

void TWXFrame::setIconLeft(int value)
{
    m_IconLeft = value;
    changedAndDrawn(u"IconLeft"_s);
}

void TWXFrame::setShadowWide(int value)
{
    m_ShadowWide = value;
    changed(u"ShadowWide"_s);
}

int TWXFrame::hWnd() const
{
    return platform::WindowHandle(const_cast<TWXFrame *>(this));
}

// Direct children only; widgets nested inside another control are left out.
QWidgetList TWXFrame::Controls() const
{
    return findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
}

int TWXFrame::heightTwips() const
{
    return ControlTwips::Height(*this);
}

void TWXFrame::setHeightTwips(int twips)
{
    ControlTwips::setHeight(*this, twips);
}

void TWXFrame::deliverPendingResize()
{
    // A hidden frame hears of its new size only when shown; the expanded height must follow
    // the size the host gave it before anything reads it.
    if (!testAttribute(Qt::WA_PendingResizeEvent))
        return;
    // Cleared before sending: resizeEvent can reach this method again through setHeightExpanded,
    // and with the attribute still set that would recurse without end. It also keeps Qt from
    // delivering the same resize again when the frame is shown.
    setAttribute(Qt::WA_PendingResizeEvent, false);
    // The old size is passed as invalid, as the size before the change is not known here.
    // sendEvent returns only after the event is handled, so it can live on the stack.
    QResizeEvent event(size(), QSize());
    QApplication::sendEvent(this, &event);
}

// Changes the height first and m_Expandiert near the end. setExpandiert has already set the flag
// when it calls this, but a click has not, so resizeEvent may run in between with the old flag.
void TWXFrame::SetExpanded(bool expanded)
{
    deliverPendingResize();
    if (expanded) {
        // Two heights are needed. When a click collapses a visible frame from 3000 to 300 twips,
        // resizeEvent still finds m_Expandiert true and puts 300 into m_HeightExpanded;
        // m_RestoreHeight holds 3000, and the larger one wins.
        setHeightTwips(qMax(m_RestoreHeight, m_HeightExpanded));
    } else {
        const int c = platform::pixelsToTwips(m_CaptionPixels);
        // A frame no higher than its bar is left alone, so collapsing it again does not replace
        // the remembered height by that of the bar.
        if (c < heightTwips()) {
            m_RestoreHeight = heightTwips();
            setHeightTwips(c);
        }
    }
    // The cast gives null for any other parent or none. The box is told once the new height is
    // set, but on a click m_Expandiert still has its old value at this point.
    if (auto *box = qobject_cast<TWXFrameBox *>(parentWidget())) {
        int handle = hWnd();
        box->CtrlRefresh(handle);
    }
    drawControl();
    // Set before the icon is drawn, so that DrawCaptionIcon runs with the new state.
    m_Expandiert = expanded;
    DrawCaptionIcon(false, false);
}

// Draws nothing while the base class handles a resize: resizeEvent draws at its end, when the
// expanded height is up to date too.
void TWXFrame::surfaceResized()
{
    if (!m_inResize)
        drawControl();
}

void TWXFrame::resizeEvent(QResizeEvent *event)
{
    m_inResize = true;
    TwxControl::resizeEvent(event);
    m_inResize = false;
    Q_EMIT Resize();
    // While expanded the expanded height follows every change of the frame's height.
    if (m_Expandiert)
        setHeightExpanded(heightTwips());
    drawControl();
    DrawCaptionIcon(false, false);
}

void TWXFrame::mousePressEvent(QMouseEvent *event)
{
    // Noted for a press anywhere in the frame; the release decides whether it was a click on the
    // caption. MouseDown is raised only over the caption of an enabled frame that can collapse.
    m_pressed = true;
    if (!(inCaptionZone() && m_Enabled && m_Expandierbar))
        return;
    DrawCaptionIcon(true, true);
    qint16 button = qint16(VK::buttonState(event->button()));
    qint16 shift = qint16(VK::shiftState(event->modifiers()));
    float x = float(event->position().x()), y = float(event->position().y());
    Q_EMIT MouseDown(button, shift, x, y);
}

void TWXFrame::mouseReleaseEvent(QMouseEvent *event)
{
    if (inCaptionZone() && m_Enabled && m_Expandierbar) {
        qint16 button = qint16(VK::buttonState(event->button()));
        qint16 shift = qint16(VK::shiftState(event->modifiers()));
        float x = float(event->position().x()), y = float(event->position().y());
        Q_EMIT MouseUp(button, shift, x, y);
    }
    // A click needs a press that began here and a release inside the frame. The release that ends
    // a double click fails the first test, so a double click toggles the frame once, not twice.
    const bool click = m_pressed && rect().contains(event->position().toPoint());
    m_pressed = false;
    if (!click || !(inCaptionZone() && m_Enabled && m_Expandierbar))
        return;
    // Set before SetExpanded so that its drawings already find the frame hot.
    m_IsHot = true;
    SetExpanded(!m_Expandiert);
    // SetExpanded has switched the flag by now, so it names the new state, and a handler of either
    // signal finds the height already changed.
    if (m_Expandiert)
        Q_EMIT Expand();
    else
        Q_EMIT Collapse();
    changed(u"Expandiert"_s);
    Q_EMIT IconClick();
}

void TWXFrame::mouseDoubleClickEvent(QMouseEvent *)
{
    // The press of a double click is no click of its own: the first press made that one.
    m_pressed = false;
    // Unlike a click, this does not ask for m_Expandierbar: a frame that cannot collapse reports
    // double clicks too.
    if (inCaptionZone() && m_Enabled)
        Q_EMIT DblClick();
}

void TWXFrame::mouseMoveEvent(QMouseEvent *event)
{
    const QPointF at = event->position();
    m_LastMouseY = float(at.y());
    if (!m_Enabled)
        return;
    // A move reports all buttons held down, whereas press and release report the one that changed.
    qint16 button = qint16(VK::buttonState(event->buttons()));
    qint16 shift = qint16(VK::shiftState(event->modifiers()));
    float x = float(at.x()), y = float(at.y());
    // A frame that cannot collapse has no hover state and reports moves over its whole surface;
    // one that can reports them only over the caption.
    if (!m_Expandierbar) {
        Q_EMIT MouseMove(button, shift, x, y);
        return;
    }
    const QPoint px = at.toPoint();
    // The outermost row and column do not count: with a bar of 20 pixels, y runs from 1 to 19.
    const bool inCaption = px.x() > 0 && px.x() < width() && px.y() > 0 && px.y() < m_CaptionPixels;
    // A control placed over the caption covers it.
    const bool ownWindow = rect().contains(px) && !childAt(px);
    if (inCaption && ownWindow) {
        Q_EMIT MouseMove(button, shift, x, y);
        Q_EMIT CaptionOver();
        // The hover is set up once, at the first move over the caption. m_IsHot cannot serve as
        // the test, because a click sets it without showing the hand.
        if (m_handShown)
            return;
        TrackMouseLeave();
        m_IsHot = true;
        m_handShown = true;
        setCursor(HandCursor());
        if (m_CaptionHoverMode == ColorUnderline || m_CaptionHoverMode == OnlyUnderline)
            setCaptionUnderline(true);
        drawControl();
        DrawCaptionIcon(true, false);
        return;
    }
    // Reached when a child covers the caption at this point, which happens while a pressed button
    // keeps the moves coming to the frame. The move is still reported, but the hover ends below.
    if (inCaption) {
        Q_EMIT MouseMove(button, shift, x, y);
        Q_EMIT CaptionOver();
    }
    if (m_IsHot)
        turnCold();
}

void TWXFrame::mSubClass_NewMessage(int &uMsg, int &, int &, bool &)
{
    // Without a mouse grab the pointer leaving the frame from its caption ends the hover.
    if (uMsg == platform::WM_MOUSELEAVE && m_IsHot)
        turnCold();
}

bool TWXFrame::event(QEvent *event)
{
    // Child controls get this frame as their event filter, which lets eventFilter notice the
    // pointer entering them. The child may still be under construction, so it is used only as a
    // QObject.
    if (event->type() == QEvent::ChildAdded) {
        if (auto *child = static_cast<QChildEvent *>(event)->child(); child->isWidgetType())
            child->installEventFilter(this);
    }
    return TwxControl::event(event);
}

// The filter is not taken off a child that moves to another parent, so the parent is compared each
// time. The event itself always goes on to the base class.
bool TWXFrame::eventFilter(QObject *watched, QEvent *event)
{
    // The pointer moving onto a control placed over the caption leaves the caption; the frame
    // itself hears nothing of it without a mouse grab.
    if (event->type() == QEvent::Enter && m_IsHot && watched->parent() == this)
        turnCold();
    return TwxControl::eventFilter(watched, event);
}

// The one place where a hover ends. Callers test m_IsHot first, so CaptionOut comes once for each
// hot state, and it is raised last, when flags, cursor and drawing are already back to normal.
void TWXFrame::turnCold()
{
    m_IsHot = false;
    m_handShown = false;
    unsetCursor();
    setCaptionUnderline(false);
    drawControl();
    Q_EMIT CaptionOut();
}

void TWXFrame::setCaptionUnderline(bool on)
{
    m_CaptionFont.setUnderline(on);
}

} // namespace qx
