/*
 * Paints a one-line link label and turns mouse and key events into signals. Property setters store
 * and announce their value; those that change the resting look then call PaintLink(false), after
 * refitting the width when auto width is on. A mouse move shows the hover look through
 * PaintLink(true), a press draws the click colour directly, and the leave message or a completed
 * click restores the resting look. The widget's own font carries the hover underline from one
 * painting to the next, so measuring and press drawing use the font that the last painting left.
 */
#include "TWXLineHover.h"

#include "OleColor.h"
#include "PathCompaction.h"

#include <platform/runtime/PropertyBag.h>
#include <platform/runtime/Trap.h>
#include <platform/runtime/Twips.h>
#include <platform/runtime/VirtualKeys.h>
#include <platform/runtime/WindowMessage.h>

#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace qx {

namespace VK = platform::VirtualKeys;

namespace {

constexpr int IconSize = 16;
constexpr int IconTextLeft = 20;
// Equals the 20 pixels of IconTextLeft at 15 twips per pixel; at 12 per pixel it comes to 25,
// which AdjustAutoWidth allows for.
constexpr int IconRoomTwips = 300;

QPixmap iconPicture(const QIcon &icon)
{
    return icon.isNull() ? QPixmap() : icon.pixmap(IconSize, IconSize);
}

} // namespace

// The size is set before InitProperties, which paints at once and shortens the caption to the
// current width. At 15 twips per pixel a new label measures 218 by 25 pixels.
TWXLineHover::TWXLineHover(QWidget *parent)
    : TwxControl(parent)
{
    setObjectName(u"TWXLineHover"_s);
    resize(platform::twipsToPixels(NewWidthTwips), platform::twipsToPixels(NewHeightTwips));
    InitProperties();
}

TWXLineHover::~TWXLineHover() = default;

// One trap covers all steps, so an error in AmbientFont or ContainerBackColor skips the lines
// after it. The closing PaintLink repaints with the final colours, font and background.
void TWXLineHover::InitProperties()
{
    platform::IgnoreErrors([&] {
        m_Caption = u"Xx"_s;
        m_HoverStyle = ColorUnderline;
        applyPointer();
        PaintLink(false);
        m_ForeColor = 0x00FF0000;
        m_ForeColorHover = 0x00800080;
        m_ForeColorClick = 0x000000FF;
        m_AutoBackColor = true;
        QWidget::setFont(AmbientFont());
        setSurfaceBackColor(ContainerBackColor());
        m_MaxAutoWidth = 0;
        m_AutoWidth = false;
        PaintLink(false);
    });
}

// Each property has its own trap, so an error in one does not stop the others from loading. The
// width is not refitted here, even with AutoWidth on.
void TWXLineHover::ReadProperties(const platform::PropertyBag &PropBag)
{
    const auto step = [](const std::function<void()> &body) {
        platform::IgnoreErrors(body);
    };
    step([&] { QWidget::setEnabled(readBool(PropBag, u"Enabled"_s, true)); });
    step([&] {
        const QPixmap icon = readPicture(PropBag, u"Icon"_s);
        m_Icon = icon.isNull() ? QIcon() : QIcon(icon);
    });
    step([&] { setSurfaceBackPicture(readPicture(PropBag, u"BackgroundImage"_s)); });
    step([&] { m_Caption = PropBag.ReadProperty(u"Caption"_s, QString()).toString(); });
    step([&] { m_HoverStyle = PropBag.ReadProperty(u"HoverStyle"_s, int(ColorUnderline)).toInt(); });
    step([&] { m_ForeColor = readColor(PropBag, u"ForeColor"_s, 0x00FF0000); });
    step([&] { m_ForeColorHover = readColor(PropBag, u"ForeColorHover"_s, 0x00800080); });
    step([&] { m_ForeColorClick = readColor(PropBag, u"ForeColorClick"_s, 0x000000FF); });
    step([&] { QWidget::setFont(readFont(PropBag, u"Font"_s)); });
    step([&] { m_AutoBackColor = readBool(PropBag, u"AutoBackColor"_s, true); });
    step([&] { m_AutoWidth = readBool(PropBag, u"AutoWidth"_s, false); });
    step([&] { applyPointer(); });
    // Must follow AutoBackColor, which it tests: outside user mode an automatic label takes the
    // container's colour, otherwise the stored BackColor counts. The painting relies on the
    // caption, icon, colours and font read above.
    step([&] {
        setSurfaceBackColor(!UserMode() && m_AutoBackColor ? ContainerBackColor()
                                                           : readColor(PropBag, u"BackColor"_s, 0));
        PaintLink(false);
    });
    step([&] { m_MaxAutoWidth = PropBag.ReadProperty(u"MaxAutoWidth"_s, 0).toInt(); });
}

void TWXLineHover::WriteProperties(platform::PropertyBag &PropBag) const
{
    writeBool(PropBag, u"Enabled"_s, isEnabled(), true);
    writePicture(PropBag, u"Icon"_s, iconPicture(m_Icon));
    writePicture(PropBag, u"BackgroundImage"_s, surfaceBackPicture());
    writeValue(PropBag, u"Caption"_s, m_Caption, QString());
    writeValue(PropBag, u"HoverStyle"_s, m_HoverStyle, int(ColorUnderline));
    writeColor(PropBag, u"BackColor"_s, surfaceBackColor(), 0);
    writeColor(PropBag, u"ForeColor"_s, m_ForeColor, 0x00FF0000);
    writeColor(PropBag, u"ForeColorHover"_s, m_ForeColorHover, 0x00800080);
    writeColor(PropBag, u"ForeColorClick"_s, m_ForeColorClick, 0x000000FF);
    writeFont(PropBag, u"Font"_s, font());
    writeBool(PropBag, u"AutoBackColor"_s, m_AutoBackColor, true);
    writeBool(PropBag, u"AutoWidth"_s, m_AutoWidth, false);
    writeValue(PropBag, u"MaxAutoWidth"_s, m_MaxAutoWidth, 0);
}

// The width is fitted before painting, because PaintLink shortens the caption to the width it
// finds.
void TWXLineHover::setCaption(const QString &value)
{
    m_Caption = value;
    notify(u"Caption"_s);
    if (m_AutoWidth)
        AdjustAutoWidth();
    PaintLink(false);
}

void TWXLineHover::setIcon(const QIcon &value)
{
    m_Icon = value;
    notify(u"Icon"_s);
    if (m_AutoWidth)
        AdjustAutoWidth();
    PaintLink(false);
}

void TWXLineHover::setHoverStyle(int value)
{
    m_HoverStyle = value;
    notify(u"HoverStyle"_s);
    applyPointer();
}

void TWXLineHover::setForeColor(quint32 value)
{
    m_ForeColor = value;
    notify(u"ForeColor"_s);
    PaintLink(false);
}

// No repaint is needed, as the resting look does not use this colour.
void TWXLineHover::setForeColorHover(quint32 value)
{
    m_ForeColorHover = value;
    notify(u"ForeColorHover"_s);
}

void TWXLineHover::setForeColorClick(quint32 value)
{
    m_ForeColorClick = value;
    notify(u"ForeColorClick"_s);
}

// A colour set by hand ends the automatic one; with the flag still set, loading outside user mode
// would put the container's colour in its place.
void TWXLineHover::setBackColor(quint32 value)
{
    setSurfaceBackColor(value);
    m_AutoBackColor = false;
    notify(u"BackColor"_s);
    PaintLink(false);
}

void TWXLineHover::setAutoBackColor(bool value)
{
    m_AutoBackColor = value;
    notify(u"AutoBackColor"_s);
    if (value) {
        platform::IgnoreErrors([&] {
            setSurfaceBackColor(ContainerBackColor());
            PaintLink(false);
        });
    }
}

void TWXLineHover::setFont(const QFont &value)
{
    QWidget::setFont(value);
    notify(u"Font"_s);
    if (m_AutoWidth)
        AdjustAutoWidth();
    PaintLink(false);
}

void TWXLineHover::setEnabled(bool value)
{
    QWidget::setEnabled(value);
    notify(u"Enabled"_s);
    PaintLink(false);
}

void TWXLineHover::setBackgroundImage(const QPixmap &value)
{
    setSurfaceBackPicture(value);
    notify(u"BackgroundImage"_s);
    PaintLink(false);
}

void TWXLineHover::setAutoWidth(bool value)
{
    m_AutoWidth = value;
    notify(u"AutoWidth"_s);
    if (value)
        AdjustAutoWidth();
}

void TWXLineHover::setMaxAutoWidth(int value)
{
    m_MaxAutoWidth = value;
    notify(u"MaxAutoWidth"_s);
    if (m_AutoWidth)
        AdjustAutoWidth();
}

int TWXLineHover::widthTwips() const
{
    return platform::pixelsToTwips(width());
}

void TWXLineHover::setWidthTwips(int twips)
{
    resize(qMax(1, platform::twipsToPixels(twips)), height());
}

// The icon's room comes off first, then the rest is held to the 16-bit range. At 15 twips per
// pixel a 218-pixel label has 3270 twips; with an icon 2970 remain, so the text gets 198 pixels.
QString TWXLineHover::CompactString(const QString &Str) const
{
    const int twips = widthTwips() - (m_Icon.isNull() ? 0 : IconRoomTwips);
    const int widthPixels = platform::twipsToPixels(double(qBound(-32768, twips, 32767)));
    return CompactPath(Str, QFontMetrics(font()), widthPixels);
}

// Measures the full caption and adds a margin that still leaves room for it in CompactString. With
// an icon at 12 twips per pixel, a 100-pixel caption wants (25 + 100) * 12 = 1500 twips; less the
// icon's 300 that is 1200, exactly 100 pixels. A margin of 23 would leave only 98.
void TWXLineHover::AdjustAutoWidth()
{
    const int extra = m_Icon.isNull() ? 3 : (platform::TwipsPerPixel == 12 ? 25 : 23);
    const int wanted = int(
            std::nearbyint(double(extra + QFontMetrics(font()).horizontalAdvance(m_Caption))
                           * platform::TwipsPerPixel));
    // A limit below 1 means no limit. With 1545 twips wanted, a limit of 1200 gives 1200 and one
    // of 2000 gives 1545.
    setWidthTwips(m_MaxAutoWidth >= 1 && m_MaxAutoWidth < wanted ? m_MaxAutoWidth : wanted);
}

void TWXLineHover::applyPointer()
{
    setCursor(isActive() ? HandCursor() : QCursor(Qt::ArrowCursor));
}

int TWXLineHover::paintBase(QPainter &p)
{
    Cls();
    if (m_Icon.isNull())
        return 0;
    drawIcon(p, m_Icon, QRect(0, 0, IconSize, IconSize), true);
    return IconTextLeft;
}

// At rest the two underline styles remove the underline, even one that came with the font.
// OnlyColor and Deactivate leave the font's underline alone, and Deactivate paints the same
// whether hovered or not.
void TWXLineHover::PaintLink(bool bHover)
{
    platform::IgnoreErrors([&] {
        const QString text = CompactString(m_Caption);
        QPainter *p = beginSurface();
        const int left = paintBase(*p);
        QFont f = font();
        quint32 color = m_ForeColor;
        if (!bHover) {
            if (m_HoverStyle == ColorUnderline || m_HoverStyle == OnlyUnderline)
                f.setUnderline(false);
        } else if (m_HoverStyle == ColorUnderline) {
            f.setUnderline(true);
            color = m_ForeColorHover;
        } else if (m_HoverStyle == OnlyUnderline) {
            f.setUnderline(true);
        } else if (m_HoverStyle == OnlyColor) {
            color = m_ForeColorHover;
        }
        // The underline belongs to the label's font, as later paintings see it.
        QWidget::setFont(f);
        p->setFont(f);
        const QRect rect(QPoint(left, 1), QPoint(width() - 1, height() - 1));
        if (isEnabled()) {
            p->setPen(resolve(color));
            drawLine(*p, rect, text);
        } else {
            // A disabled label looks etched: white text one pixel down and right, then the shadow
            // colour over it. In the other order the white would cover the text.
            p->setPen(resolve(0x00FFFFFF));
            drawLine(*p, rect.translated(1, 1), text);
            p->setPen(resolve(OleColor::ButtonShadow));
            drawLine(*p, rect, text);
        }
        endSurface();
    });
}

void TWXLineHover::mSubClass_NewMessage(int &uMsg, int &, int &, bool &)
{
    if (uMsg == platform::WM_LBUTTONDBLCLK || uMsg == platform::WM_RBUTTONDBLCLK) {
        // The second press of a double click still works as a press.
        uMsg = platform::WM_LBUTTONDOWN;
        if (isActive())
            Q_EMIT DblClick();
        PaintLink(false);
    } else if (uMsg == platform::WM_MOUSELEAVE) {
        PaintLink(false);
        Q_EMIT MouseOut();
    }
}

// Draws the click colour without changing the widget's font, so a hover underline stays. The next
// PaintLink, from a move or a completed click, replaces it.
void TWXLineHover::mousePressEvent(QMouseEvent *event)
{
    m_pressedInside = true;
    if (isActive()) {
        platform::IgnoreErrors([&] {
            const QString text = CompactString(m_Caption);
            QPainter *p = beginSurface();
            const int left = paintBase(*p);
            p->setFont(font());
            p->setPen(resolve(m_ForeColorClick));
            drawLine(*p, QRect(QPoint(left, 1), QPoint(width() - 1, height() - 1)), text);
            endSurface();
        });
    }
    qint16 button = qint16(VK::buttonState(event->button())), shift = qint16(VK::shiftState(event->modifiers()));
    float x = float(event->position().x()), y = float(event->position().y());
    Q_EMIT MouseDown(button, shift, x, y);
}

void TWXLineHover::mouseMoveEvent(QMouseEvent *event)
{
    // A move event has no button of its own, so the buttons held down are reported, unlike in
    // press and release.
    qint16 button = qint16(VK::buttonState(event->buttons())), shift = qint16(VK::shiftState(event->modifiers()));
    float x = float(event->position().x()), y = float(event->position().y());
    Q_EMIT MouseMove(button, shift, x, y);
    TrackMouseLeave();
    PaintLink(true);
}

// A click needs press and release both inside the label: pressing, dragging out and letting go
// sends MouseUp alone. The flag is cleared and the resting look painted before Click goes out.
void TWXLineHover::mouseReleaseEvent(QMouseEvent *event)
{
    qint16 button = qint16(VK::buttonState(event->button())), shift = qint16(VK::shiftState(event->modifiers()));
    float x = float(event->position().x()), y = float(event->position().y());
    Q_EMIT MouseUp(button, shift, x, y);
    const bool click = m_pressedInside && rect().contains(event->position().toPoint());
    m_pressedInside = false;
    if (click && isActive()) {
        PaintLink(false);
        Q_EMIT Click();
    }
}

// QWidget's own handler would call mousePressEvent, which this empty body prevents. The first
// release has cleared m_pressedInside, so the second sends MouseUp without Click.
void TWXLineHover::mouseDoubleClickEvent(QMouseEvent *)
{
    // Only reached without the hook: the double click is no press of its own then.
}

// KeyDown goes out before KeyPress, and a key without text sends no KeyPress. Of a longer text
// only the first character is reported.
void TWXLineHover::keyPressEvent(QKeyEvent *event)
{
    qint16 code = qint16(event->key() & 0xFFFF), shift = qint16(VK::shiftState(event->modifiers()));
    Q_EMIT KeyDown(code, shift);
    if (!event->text().isEmpty()) {
        qint16 ascii = qint16(event->text().at(0).unicode());
        Q_EMIT KeyPress(ascii);
    }
}

void TWXLineHover::keyReleaseEvent(QKeyEvent *event)
{
    qint16 code = qint16(event->key() & 0xFFFF), shift = qint16(VK::shiftState(event->modifiers()));
    Q_EMIT KeyUp(code, shift);
}

} // namespace qx
