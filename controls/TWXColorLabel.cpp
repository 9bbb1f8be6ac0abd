/*
 * Holds a label's caption, colours, font and pointer, loads and saves them through a property bag,
 * and turns Qt mouse events into signals with positions in twips. Most setters store the value,
 * call notify and then redraw or set the cursor, so listeners hear of a change before the drawing
 * follows. Loading assigns most fields directly and skips those steps. Changes that can alter the
 * label's width go through redrawWithWidthCheck, and a resize draws the caption too unless
 * m_ResizeLock is set.
 */
#include "TWXColorLabel.h"

#include "TWQXkit2.h"

#include <platform/runtime/PropertyBag.h>
#include <platform/runtime/Trap.h>
#include <platform/runtime/Twips.h>
#include <platform/runtime/VBStrings.h>
#include <platform/runtime/VirtualKeys.h>

#include <QMouseEvent>

using namespace Qt::Literals::StringLiterals;

namespace qx {

namespace VK = platform::VirtualKeys;

namespace {

constexpr qint16 CustomPointer = 99;

// The standard pointers by their mouse pointer codes; unknown codes give the arrow.
Qt::CursorShape pointerShape(qint16 code)
{
    // Codes 5 and 15 share a shape; 0, 1 and 4 have no case and end in the arrow.
    switch (code) {
    case 2:
        return Qt::CrossCursor;
    case 3:
        return Qt::IBeamCursor;
    case 5:
    case 15:
        return Qt::SizeAllCursor;
    case 6:
        return Qt::SizeBDiagCursor;
    case 7:
        return Qt::SizeVerCursor;
    case 8:
        return Qt::SizeFDiagCursor;
    case 9:
        return Qt::SizeHorCursor;
    case 10:
        return Qt::UpArrowCursor;
    case 11:
        return Qt::WaitCursor;
    case 12:
        return Qt::ForbiddenCursor;
    case 13:
        return Qt::BusyCursor;
    case 14:
        return Qt::WhatsThisCursor;
    default:
        return Qt::ArrowCursor;
    }
}

// Mouse positions can hold fractions of a pixel, so the product is not rounded to whole twips.
float twipsOf(qreal pixels)
{
    return float(pixels * platform::TwipsPerPixel);
}

} // namespace

TWXColorLabel::TWXColorLabel(QWidget *parent)
    : TwxControl(parent)
{
    setObjectName(u"TWXColorLabel"_s);
    resize(platform::twipsToPixels(NewWidthTwips), platform::twipsToPixels(NewHeightTwips));
    InitProperties();
}

TWXColorLabel::~TWXColorLabel() = default;

QString TWXColorLabel::ProgID()
{
    return TWQXkit2::ProgID(u"TWXColorLabel"_s);
}

QStringList TWXColorLabel::PropertyPages()
{
    return {u"Caption"_s};
}

// The ambient font and the container's colour are trapped one by one, so a failure with the font
// does not keep the colour and the later fields from being set.
void TWXColorLabel::InitProperties()
{
    m_Caption.clear();
    platform::IgnoreErrors([&] { QWidget::setFont(AmbientFont()); });
    m_ForeColor = DefaultForeColor;
    platform::IgnoreErrors([&] { setSurfaceBackColor(ContainerBackColor()); });
    m_Autosize = false;
    m_WordWrap = false;
}

// The defaults given here must stay equal to those in WriteProperties, or a value saved as the
// default could load as a different one.
void TWXColorLabel::ReadProperties(const platform::PropertyBag &PropBag)
{
    m_ResizeLock = false;
    m_ForeColor = readColor(PropBag, u"ForeColor"_s, DefaultForeColor);
    setSurfaceBackColor(readColor(PropBag, u"BackColor"_s, DefaultBackColor));
    QWidget::setFont(readFont(PropBag, u"Font"_s));
    // Loaded as stored: only the setter trims.
    m_Caption = PropBag.ReadProperty(u"Caption"_s, objectName()).toString();
    m_Autosize = readBool(PropBag, u"Autosize"_s, false);
    m_WordWrap = readBool(PropBag, u"WordWrap"_s, false);
    // The qualified call sets the state without the notify that this class's own setter makes.
    QWidget::setEnabled(readBool(PropBag, u"Enabled"_s, true));
    // This setter already applies the pointer, but with the code held before loading. The call at
    // the end sets the cursor again once both the icon and the code are loaded.
    setMouseIcon(readPicture(PropBag, u"MouseIcon"_s));
    m_MousePointer = qint16(PropBag.ReadProperty(u"MousePointer"_s, 0).toInt());
    applyPointer();
}

void TWXColorLabel::WriteProperties(platform::PropertyBag &PropBag) const
{
    writeColor(PropBag, u"ForeColor"_s, m_ForeColor, DefaultForeColor);
    writeColor(PropBag, u"BackColor"_s, surfaceBackColor(), DefaultBackColor);
    writeFont(PropBag, u"Font"_s, font());
    writeValue(PropBag, u"Caption"_s, m_Caption, objectName());
    writeBool(PropBag, u"Autosize"_s, m_Autosize, false);
    writeBool(PropBag, u"WordWrap"_s, m_WordWrap, false);
    writeBool(PropBag, u"Enabled"_s, isEnabled(), true);
    writePicture(PropBag, u"MouseIcon"_s, MouseIcon());
    // Value and default are both wrapped as qint16, so they have the same type when compared.
    writeValue(PropBag,
               u"MousePointer"_s,
               QVariant::fromValue(m_MousePointer),
               QVariant::fromValue(qint16(0)));
}

void TWXColorLabel::setBackColor(quint32 value)
{
    setSurfaceBackColor(value);
    notify(u"BackColor"_s);
    DrawCaption();
}

void TWXColorLabel::setForeColor(quint32 value)
{
    m_ForeColor = value;
    notify(u"ForeColor"_s);
    DrawCaption();
}

// A new text can need another width, hence the redraw with the width check rather than a plain
// one.
void TWXColorLabel::setCaption(const QString &value)
{
    m_Caption = platform::vb::Trim(value);
    notify(u"Caption"_s);
    redrawWithWidthCheck();
}

void TWXColorLabel::setAutosize(bool value)
{
    m_Autosize = value;
    notify(u"Autosize"_s);
    redrawWithWidthCheck();
}

void TWXColorLabel::setWordWrap(bool value)
{
    m_WordWrap = value;
    notify(u"WordWrap"_s);
    DrawCaption();
}

void TWXColorLabel::setFont(const QFont &value)
{
    // The class name is needed: this method hides the base one, and an unqualified call would call
    // itself without end. The same holds in setEnabled.
    QWidget::setFont(value);
    notify(u"Font"_s);
    redrawWithWidthCheck();
}

void TWXColorLabel::setEnabled(bool value)
{
    QWidget::setEnabled(value);
    notify(u"Enabled"_s);
}

// The icon shows only while the pointer code is 99, so with another code the cursor keeps its
// standard shape.
void TWXColorLabel::setMouseIcon(const QPixmap &value)
{
    m_MouseIcon = value;
    notify(u"MouseIcon"_s);
    applyPointer();
}

void TWXColorLabel::setMousePointer(qint16 value)
{
    m_MousePointer = value;
    notify(u"MousePointer"_s);
    applyPointer();
}

void TWXColorLabel::applyPointer()
{
    // Code 99 without an icon falls through to pointerShape, which has no case for it and gives
    // the arrow.
    if (m_MousePointer == CustomPointer && !m_MouseIcon.isNull())
        setCursor(QCursor(m_MouseIcon));
    else
        setCursor(pointerShape(m_MousePointer));
}

// Draws once more when the first drawing has widened the label, so that the caption is laid out
// for the final width. Going from 1500 to 1800 twips draws twice; shrinking to 1200 or staying at
// 1500 draws once.
void TWXColorLabel::redrawWithWidthCheck()
{
    LastWidth = widthTwips();
    DrawCaption();
    if (widthTwips() > LastWidth)
        DrawCaption();
}

int TWXColorLabel::widthTwips() const
{
    return platform::pixelsToTwips(width());
}

void TWXColorLabel::setWidthTwips(int twips)
{
    // At least one pixel remains, so 0 or a negative width does not collapse the label; the height
    // setter does the same.
    resize(qMax(1, platform::twipsToPixels(twips)), height());
}

int TWXColorLabel::heightTwips() const
{
    return platform::pixelsToTwips(height());
}

void TWXColorLabel::setHeightTwips(int twips)
{
    resize(width(), qMax(1, platform::twipsToPixels(twips)));
}

void TWXColorLabel::resizeEvent(QResizeEvent *event)
{
    TwxControl::resizeEvent(event);
    // The signal goes out before the drawing, and also while the lock is set: the lock holds back
    // only DrawCaption.
    Q_EMIT Resize();
    if (!m_ResizeLock)
        DrawCaption();
}

// Remembers that the press began here, which the release needs to tell a click. The base handler
// is not called, so the event stays accepted and does not go on to the parent widget.
void TWXColorLabel::mousePressEvent(QMouseEvent *event)
{
    m_pressedInside = true;
    qint16 button = qint16(VK::buttonState(event->button()));
    qint16 shift = qint16(VK::shiftState(event->modifiers()));
    float x = twipsOf(event->position().x()), y = twipsOf(event->position().y());
    Q_EMIT MouseDown(button, shift, x, y);
}

void TWXColorLabel::mouseMoveEvent(QMouseEvent *event)
{
    // A move has no single button that caused it, so this reads all the buttons held down, while
    // press and release report the one that changed.
    qint16 button = qint16(VK::buttonState(event->buttons()));
    qint16 shift = qint16(VK::shiftState(event->modifiers()));
    float x = twipsOf(event->position().x()), y = twipsOf(event->position().y());
    Q_EMIT MouseMove(button, shift, x, y);
}

void TWXColorLabel::mouseReleaseEvent(QMouseEvent *event)
{
    qint16 button = qint16(VK::buttonState(event->button()));
    qint16 shift = qint16(VK::shiftState(event->modifiers()));
    float x = twipsOf(event->position().x()), y = twipsOf(event->position().y());
    Q_EMIT MouseUp(button, shift, x, y);
    // MouseUp goes out before Click. A click needs a press that began here and a release inside
    // the label; dragging out and letting go gives MouseUp alone.
    const bool click = m_pressedInside && rect().contains(event->position().toPoint());
    // Cleared before Click is sent, so a handler already finds the press finished.
    m_pressedInside = false;
    if (click)
        Q_EMIT Click();
}

// Clearing the flag keeps the second release from counting as a click. A full double click
// therefore gives MouseDown, MouseUp, Click, DblClick and MouseUp, in that order.
void TWXColorLabel::mouseDoubleClickEvent(QMouseEvent *)
{
    // The second press of a double click is no MouseDown of its own; its release follows.
    m_pressedInside = false;
    Q_EMIT DblClick();
}

} // namespace qx
