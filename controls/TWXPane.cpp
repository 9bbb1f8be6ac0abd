/*
 * Paints a container pane with an optional gradient and etched lines, and keeps the coordinate
 * scale in which children are placed and mouse positions reported. Decorate turns the border style
 * and the size in twips into lines and, for styles other than None, a scale; PaintPane draws the
 * lines over the background and stores that scale in m_scale. placeChild, childRect and the mouse
 * handlers then convert through m_scale and the current size, so their results depend on the last
 * painting. Setters that affect the look store the value, announce it and repaint the whole pane.
 */
#include "TWXPane.h"

#include "CGradient.h"

#include <platform/runtime/PropertyBag.h>
#include <platform/runtime/Trap.h>
#include <platform/runtime/Twips.h>
#include <platform/runtime/VirtualKeys.h>
#include <platform/runtime/WindowHandle.h>

#include <QKeyEvent>
#include <QLayout>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace qx {

namespace VK = platform::VirtualKeys;

namespace {

// The fixed greys and whites of the etched styles are not system colours.
constexpr quint32 Grey = 0x00808080;
constexpr quint32 White = 0x00FFFFFF;
constexpr quint32 DefaultBackColor = 0x8000000F;

struct EdgeColors
{
    quint32 top, right, bottom, left;
};

// The edges are appended in drawing order, so where two meet in a corner the later one shows. The
// left edge comes last and wins both of its corners.
void addRectangle(QList<PaneLine> &lines, double x0, double y0, double x1, double y1, EdgeColors c)
{
    lines.append({{x0, y0}, {x1, y0}, c.top});
    lines.append({{x1, y0}, {x1, y1}, c.right});
    lines.append({{x0 + 1, y1}, {x1 + 1, y1}, c.bottom});
    lines.append({{x0, y0}, {x0, y1}, c.left});
}

// The inside of the last rectangle drawn becomes the scale children are placed in.
ControlScale insetScale(double x0, double y0, double x1, double y1)
{
    return {float(x0 + 4), float(y0 + 4), float(x1 - 4), float(y1 - 4)};
}

// Under the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
double roundEven(double v)
{
    return std::nearbyint(v);
}

} // namespace

// Works only from its arguments and touches no pane state. None returns no lines and no scale, so
// the caller keeps the scale it has. Other styles start with the full size as scale, and the four
// rectangle styles replace it with one set 4 twips inside their innermost rectangle. An unknown
// style gives the full scale and no lines.
TWXPane::Decoration TWXPane::Decorate(
        int style, int W, int H, int headLineDiff, quint32 crossColor1, quint32 crossColor2)
{
    constexpr double tppx = platform::TwipsPerPixel, tppy = platform::TwipsPerPixel;
    Decoration d;
    if (style == None)
        return d;
    d.Scale = ControlScale{0, 0, float(W), float(H)};
    // These offsets land on the outermost pixels. At 15 twips per pixel a 100-pixel pane has W =
    // 1500, so x runs from 4 to 1492, which PaintPane floors to pixels 0 and 99.
    double x0 = 4, y0 = 4, x1 = W - 8, y1 = H - 8;
    const double mx = x1 / 2, my = y1 / 2;
    const EdgeColors sunken{Grey, White, White, Grey}, raised{White, Grey, Grey, White};
    switch (style) {
    case Flat:
        addRectangle(d.Lines, x0, y0, x1, y1, {crossColor1, crossColor1, crossColor1, crossColor1});
        d.Scale = insetScale(x0, y0, x1, y1);
        break;
    case Inset:
        addRectangle(d.Lines, x0, y0, x1, y1, sunken);
        d.Scale = insetScale(x0, y0, x1, y1);
        break;
    case Raised:
        addRectangle(d.Lines, x0, y0, x1, y1, raised);
        d.Scale = insetScale(x0, y0, x1, y1);
        break;
    case Frame:
        addRectangle(d.Lines, x0, y0, x1, y1, sunken);
        // The raised rectangle lies 15 twips inside the sunken one, which is one pixel at 15 twips
        // per pixel: 4 becomes 19, pixel 1, and 1492 becomes 1477, pixel 98.
        x0 += 15, y0 += 15, x1 -= 15, y1 -= 15;
        addRectangle(d.Lines, x0, y0, x1, y1, raised);
        d.Scale = insetScale(x0, y0, x1, y1);
        break;
    case CrossSingle:
    case CrossFull:
        // Both cross styles draw this pair of crossing double lines at the top left; CrossFull
        // adds its counterpart at the bottom right. With W = 3008, x1 is 3000 and mx 1500, so this
        // line ends at 750 and the lower one starts at 2250.
        d.Lines.append({{x0, y0 + 150}, {mx - mx / 2, y0 + 150}, crossColor1});
        d.Lines.append({{x0 + 50, y0 + 190}, {mx - mx / 2 + 60, y0 + 190}, crossColor2});
        d.Lines.append({{x0 + 150, y0 + 50}, {x0 + 150, my}, crossColor2});
        d.Lines.append({{x0 + 190, y0}, {x0 + 190, my - 60}, crossColor1});
        if (style == CrossFull) {
            d.Lines.append({{mx + mx / 2 - 50, y1 - 200}, {x1 - 50, y1 - 200}, crossColor2});
            d.Lines.append({{mx + mx / 2, y1 - 150}, {x1 + 10, y1 - 150}, crossColor1});
            d.Lines.append({{x1 - 150, my + 10}, {x1 - 150, y1 - 50}, crossColor2});
            d.Lines.append({{x1 - 200, my + 70}, {x1 - 200, y1 + 10}, crossColor1});
        }
        break;
    case HeadLines: {
        // headLineDiff shifts the pair in pixels from the middle, downwards when positive. With H
        // = 608, 15 twips per pixel and a shift of 2, y is 300 - 15 + 30 = 315, and the second
        // line follows one pixel below at 330.
        const double y = y1 / 2 - tppy + roundEven(headLineDiff * tppy);
        d.Lines.append({{250, y}, {x1, y}, crossColor1});
        d.Lines.append({{250, y + tppy}, {x1, y + tppy}, crossColor2});
        break;
    }
    case HeadLinesVert: {
        // Here the shift counts from the left edge, not from the middle, so 0 puts the pair on the
        // first two pixel columns.
        const double x = roundEven(headLineDiff * tppx);
        d.Lines.append({{x, y0}, {x, y1}, crossColor1});
        d.Lines.append({{x + tppx, y0}, {x + tppx, y1}, crossColor2});
        break;
    }
    default:
        break;
    }
    return d;
}

// The surface gets a back colour before InitProperties, whose colour setters paint at once.
// ClickFocus lets a click give the pane the keyboard focus, so that it receives keys.
TWXPane::TWXPane(QWidget *parent)
    : TwxControl(parent)
{
    setObjectName(u"TWXPane"_s);
    setSurfaceBackColor(DefaultBackColor);
    setFocusPolicy(Qt::ClickFocus);
    InitProperties();
}

TWXPane::~TWXPane() = default;

void TWXPane::InitProperties()
{
    setCrossColor1(Grey);
    setCrossColor2(White);
    m_Gradient = false;
    m_GradientAngle = 130;
    m_BackColor2 = 0x000000FF;
    setSurfaceBackColor(ContainerBackColor());
    // Like a back colour set on the surface, the new colour clears it.
    Cls();
}

// One trap covers all values: an error leaves the later ones as they were, but the pointer and the
// painting still follow.
void TWXPane::ReadProperties(const platform::PropertyBag &PropBag)
{
    platform::IgnoreErrors([&] {
        setSurfaceBackColor(readColor(PropBag, u"BackColor"_s, DefaultBackColor));
        m_BorderStyle = PropBag.ReadProperty(u"BorderStyle"_s, 0).toInt();
        m_MousePointer = qint16(PropBag.ReadProperty(u"MousePointer"_s, 0).toInt());
        setMouseIcon(readPicture(PropBag, u"MouseIcon"_s));
        // The stored scale lasts only with the style None. For other styles the repaint in
        // setCrossColor1 already replaces it with the scale from Decorate.
        m_scale.ScaleHeight = PropBag.ReadProperty(u"ScaleHeight"_s, 6300.0).toFloat();
        m_scale.ScaleLeft = PropBag.ReadProperty(u"ScaleLeft"_s, 0.0).toFloat();
        m_scale.ScaleTop = PropBag.ReadProperty(u"ScaleTop"_s, 0.0).toFloat();
        m_scale.ScaleWidth = PropBag.ReadProperty(u"ScaleWidth"_s, 8025.0).toFloat();
        setCrossColor1(readColor(PropBag, u"CrossColor1"_s, Grey));
        setCrossColor2(readColor(PropBag, u"CrossColor2"_s, White));
        m_Gradient = readBool(PropBag, u"Gradient"_s, false);
        m_GradientAngle = PropBag.ReadProperty(u"GradientAngle"_s, 130.0).toFloat();
        m_HeadLineDiff = PropBag.ReadProperty(u"HeadLineDiff"_s, 0).toInt();
        m_BackColor2 = readColor(PropBag, u"BackColor2"_s, 0x000000FF);
    });
    applyPointer();
    PaintPane();
}

// The defaults must stay equal to those in ReadProperties, or a value left at its default could
// come back changed.
void TWXPane::WriteProperties(platform::PropertyBag &PropBag) const
{
    writeColor(PropBag, u"BackColor"_s, surfaceBackColor(), DefaultBackColor);
    writeValue(PropBag, u"BorderStyle"_s, m_BorderStyle, 0);
    writeValue(PropBag,
               u"MousePointer"_s,
               QVariant::fromValue(m_MousePointer),
               QVariant::fromValue(qint16(0)));
    writePicture(PropBag, u"MouseIcon"_s, m_MouseIcon);
    writeValue(PropBag, u"ScaleHeight"_s, double(m_scale.ScaleHeight), 6300.0);
    writeValue(PropBag, u"ScaleLeft"_s, double(m_scale.ScaleLeft), 0.0);
    writeValue(PropBag, u"ScaleTop"_s, double(m_scale.ScaleTop), 0.0);
    writeValue(PropBag, u"ScaleWidth"_s, double(m_scale.ScaleWidth), 8025.0);
    writeColor(PropBag, u"CrossColor1"_s, m_CrossColor1, Grey);
    writeColor(PropBag, u"CrossColor2"_s, m_CrossColor2, White);
    writeBool(PropBag, u"Gradient"_s, m_Gradient, false);
    writeValue(PropBag, u"GradientAngle"_s, double(m_GradientAngle), 130.0);
    writeValue(PropBag, u"HeadLineDiff"_s, m_HeadLineDiff, 0);
    writeColor(PropBag, u"BackColor2"_s, m_BackColor2, 0x000000FF);
}

void TWXPane::setCrossColor1(quint32 value)
{
    m_CrossColor1 = value;
    changed(u"CrossColor1"_s);
    PaintPane();
}

void TWXPane::setCrossColor2(quint32 value)
{
    m_CrossColor2 = value;
    changed(u"CrossColor2"_s);
    PaintPane();
}

void TWXPane::setBackColor(quint32 value)
{
    setSurfaceBackColor(value);
    changed(u"BackColor"_s);
    PaintPane();
}

void TWXPane::setBorderStyle(int value)
{
    m_BorderStyle = value;
    changed(u"BorderStyle"_s);
    PaintPane();
}

int TWXPane::hDC() const
{
    return platform::WindowHandle(const_cast<TWXPane *>(this));
}

int TWXPane::hWnd() const
{
    return platform::WindowHandle(const_cast<TWXPane *>(this));
}

// Pointer and icon can be set in either order, since both setters call applyPointer; 99 without an
// icon shows the default until one arrives.
void TWXPane::setMousePointer(qint16 value)
{
    m_MousePointer = value;
    applyPointer();
    changed(u"MousePointer"_s);
}

void TWXPane::setMouseIcon(const QPixmap &value)
{
    m_MouseIcon = value;
    applyPointer();
    changed(u"MouseIcon"_s);
}

void TWXPane::applyPointer()
{
    // 99 is the custom pointer: the icon; 0 the default of the surface.
    if (m_MousePointer == 99 && !m_MouseIcon.isNull())
        setCursor(QCursor(m_MouseIcon));
    else
        unsetCursor();
}

// Affects later conversions only: children already placed stay where they are, and the next
// painting overwrites the value unless the style is None.
void TWXPane::setScaleHeight(float value)
{
    m_scale.ScaleHeight = value;
    changed(u"ScaleHeight"_s);
}

void TWXPane::setScaleLeft(float value)
{
    m_scale.ScaleLeft = value;
    changed(u"ScaleLeft"_s);
}

void TWXPane::setScaleTop(float value)
{
    m_scale.ScaleTop = value;
    changed(u"ScaleTop"_s);
}

void TWXPane::setScaleWidth(float value)
{
    m_scale.ScaleWidth = value;
    changed(u"ScaleWidth"_s);
}

void TWXPane::setGradient(bool value)
{
    m_Gradient = value;
    changed(u"Gradient"_s);
    PaintPane();
}

void TWXPane::setGradientAngle(float value)
{
    m_GradientAngle = value;
    changed(u"GradientAngle"_s);
    PaintPane();
}

void TWXPane::setBackColor2(quint32 value)
{
    m_BackColor2 = value;
    changed(u"BackColor2"_s);
    PaintPane();
}

void TWXPane::setHeadLineDiff(int value)
{
    m_HeadLineDiff = value;
    changed(u"HeadLineDiff"_s);
    PaintPane();
}

// Both colours are stored before the single repaint; calling the two setters would paint once with
// a mixed pair.
void TWXPane::ChangeColors(quint32 lBackColor1, quint32 lBackColor2)
{
    setSurfaceBackColor(lBackColor1);
    m_BackColor2 = lBackColor2;
    changed(u"BackColor"_s);
    changed(u"BackColor2"_s);
    PaintPane();
}

QSize TWXPane::sizeHint() const
{
    return layout() ? layout()->sizeHint() : TwxControl::sizeHint();
}

// Takes the position in units of the current scale and rounds it to whole pixels, so childRect may
// return slightly different numbers. The child keeps its pixel geometry until it is placed again.
void TWXPane::placeChild(QWidget *child, double left, double top, double width, double height)
{
    const QRectF user(left, top, width, height);
    child->setGeometry(m_scale.toPixels(user, size()).toRect());
}

QRectF TWXPane::childRect(const QWidget *child) const
{
    return m_scale.fromPixels(QRectF(child->geometry()), size());
}

// The order builds the picture up: clear, gradient, then lines on top. The new scale is stored
// last and holds until another painting replaces it.
void TWXPane::PaintPane()
{
    platform::IgnoreErrors([&] {
        QPainter *p = beginSurface();
        Cls();
        if (m_Gradient) {
            CGradient gradient;
            gradient.setAngle(m_GradientAngle);
            gradient.setColor1(int(surfaceBackColor()));
            gradient.setColor2(int(m_BackColor2));
            gradient.Draw({hWnd(), p});
        }
        const Decoration d = Decorate(m_BorderStyle,
                                      platform::pixelsToTwips(width()),
                                      platform::pixelsToTwips(height()),
                                      m_HeadLineDiff,
                                      m_CrossColor1,
                                      m_CrossColor2);
        m_lines = d.Lines;
        // Lines are laid in twips: whole pixels, one pixel wide.
        const auto pixel = [](QPointF twips) {
            // Rounding down keeps negative positions off the pane: -1 twip becomes pixel -1, where
            // cutting off the fraction would give pixel 0.
            return QPoint(int(std::floor(twips.x() / platform::TwipsPerPixel)),
                          int(std::floor(twips.y() / platform::TwipsPerPixel)));
        };
        for (const PaneLine &line : d.Lines) {
            p->setPen(QPen(resolve(line.Color), 0));
            p->drawLine(pixel(line.From), pixel(line.To));
        }
        if (d.Scale)
            m_scale = *d.Scale;
        endSurface();
    });
    // Sent even when the painting failed. A directly connected handler must not call a setter that
    // repaints, as that would lead back here without end.
    Q_EMIT painted();
}

// The widget already has its new size when Resize goes out, so a handler can place children
// against it.
void TWXPane::resizeEvent(QResizeEvent *event)
{
    TwxControl::resizeEvent(event);
    Q_EMIT Resize();
}

QPointF TWXPane::scaled(const QMouseEvent *event) const
{
    return m_scale.fromPixels(event->position(), size());
}

// A key that fromQtKey maps to 0 sends no KeyDown. KeyPress needs a single character below 256, so
// é (233) is reported and € (8364) is not.
void TWXPane::keyPressEvent(QKeyEvent *event)
{
    qint16 shift = qint16(VK::shiftState(event->modifiers()));
    if (qint16 code = qint16(VK::fromQtKey(event->key())))
        Q_EMIT KeyDown(code, shift);
    if (const QString text = event->text(); text.size() == 1 && text.at(0).unicode() < 256) {
        qint16 ascii = qint16(text.at(0).unicode());
        Q_EMIT KeyPress(ascii);
    }
    // The pane only reports keys: the window's shortcuts still see them.
    TwxControl::keyPressEvent(event);
}

void TWXPane::keyReleaseEvent(QKeyEvent *event)
{
    qint16 shift = qint16(VK::shiftState(event->modifiers()));
    if (qint16 code = qint16(VK::fromQtKey(event->key())))
        Q_EMIT KeyUp(code, shift);
    TwxControl::keyReleaseEvent(event);
}

void TWXPane::mousePressEvent(QMouseEvent *event)
{
    qint16 button = qint16(VK::buttonState(event->button())),
           shift = qint16(VK::shiftState(event->modifiers()));
    QPointF at = scaled(event);
    float x = float(at.x()), y = float(at.y());
    Q_EMIT MouseDown(button, shift, x, y);
}

// Reports the buttons held down, as a move has none of its own. The arguments go out by reference
// to locals, so a handler's changes end here.
void TWXPane::mouseMoveEvent(QMouseEvent *event)
{
    qint16 button = qint16(VK::buttonState(event->buttons())),
           shift = qint16(VK::shiftState(event->modifiers()));
    QPointF at = scaled(event);
    float x = float(at.x()), y = float(at.y());
    Q_EMIT MouseMove(button, shift, x, y);
}

void TWXPane::mouseReleaseEvent(QMouseEvent *event)
{
    qint16 button = qint16(VK::buttonState(event->button())),
           shift = qint16(VK::shiftState(event->modifiers()));
    QPointF at = scaled(event);
    float x = float(at.x()), y = float(at.y());
    Q_EMIT MouseUp(button, shift, x, y);
}

} // namespace qx
