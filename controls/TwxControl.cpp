/*
 * Gives controls a drawing surface that keeps its contents: drawing goes into a pixmap, and
 * paintEvent only copies it to the screen. A derived control opens the surface with beginSurface,
 * draws, and closes it with endSurface, which asks for the repaint. A resize replaces the pixmap
 * and calls surfaceResized so that the control can draw again. Window messages arrive through
 * mSubClass and are handed to mSubClass_NewMessage. The remaining helpers draw shared shapes and
 * store properties, leaving out values equal to their defaults.
 */
#include "TwxControl.h"

#include "OleColor.h"
#include "clsSubClass.h"

#include <platform/runtime/PropertyBag.h>
#include <platform/runtime/WindowHandle.h>
#include <platform/runtime/WindowMessage.h>

#include <QApplication>
#include <QBitmap>
#include <QBuffer>
#include <QIcon>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>

using namespace Qt::Literals::StringLiterals;

namespace qx {

TwxControl::TwxControl(QWidget *parent)
    : QWidget(parent)
    , mSubClass(new clsSubClass(this))
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    m_surface = QPixmap(qMax(1, width()), qMax(1, height()));
    connect(mSubClass,
            &clsSubClass::NewMessage,
            this,
            [this](int, int &uMsg, int &wParam, int &lParam, bool &Cancel) {
                if (uMsg == platform::WM_MOUSELEAVE) {
                    // A leave message passes once per request; the flag is cleared so that a
                    // second one is dropped.
                    if (!m_leaveRequested)
                        return;
                    m_leaveRequested = false;
                }
                mSubClass_NewMessage(uMsg, wParam, lParam, Cancel);
            });
    hookOwnWindow(true);
}

TwxControl::~TwxControl()
{
    // The painter must end while its pixmap still exists, and the hook must be released while the
    // window does.
    m_painter.reset();
    hookOwnWindow(false);
}

void TwxControl::hookOwnWindow(bool hook)
{
    mSubClass->SubClassHwnd(platform::WindowHandle(this), hook);
}

void TwxControl::setUserMode(bool userMode)
{
    m_userMode = userMode;
    // Only releases the hook that the constructor set; passing true does not set it again.
    if (!userMode)
        hookOwnWindow(false);
}

// A control without a parent takes the application's font, and ContainerBackColor likewise falls
// back to the application's palette.
QFont TwxControl::AmbientFont() const
{
    return parentWidget() ? parentWidget()->font() : QApplication::font();
}

quint32 TwxControl::ContainerBackColor() const
{
    const QPalette palette = parentWidget() ? parentWidget()->palette() : QApplication::palette();
    return OleColor::fromColor(palette.color(QPalette::Window));
}

// Only stores the value; the surface shows it after the next Cls or resize.
void TwxControl::setSurfaceBackColor(quint32 ole)
{
    m_backColor = ole;
}

void TwxControl::setSurfaceBackPicture(const QPixmap &picture)
{
    m_backPicture = picture;
}

QColor TwxControl::resolve(quint32 ole) const
{
    return OleColor::TranslateColor(ole, palette());
}

void TwxControl::Cls()
{
    // Inside an open drawing, Cls paints with that painter and leaves it open for the caller.
    // Otherwise it opens and closes the surface itself, which also requests the repaint.
    const bool ownPainter = !m_painter;
    QPainter *p = beginSurface();
    p->fillRect(m_surface.rect(), resolve(m_backColor));
    if (!m_backPicture.isNull())
        p->drawPixmap(0, 0, m_backPicture);
    if (ownPainter)
        endSurface();
}

// Returns the painter already open, if there is one. Calls are not counted, so a single endSurface
// closes the drawing for everyone who holds the pointer.
QPainter *TwxControl::beginSurface()
{
    if (!m_painter) {
        // A hidden control gets its resize event only when shown.
        const QSize wanted(qMax(1, width()), qMax(1, height()));
        // A new pixmap has undefined contents, so a drawing that may follow a size change has to
        // cover the surface, for instance with Cls.
        if (m_surface.size() != wanted)
            m_surface = QPixmap(wanted);
        m_painter = std::make_unique<QPainter>(&m_surface);
        m_painter->setFont(font());
    }
    return m_painter.get();
}

void TwxControl::endSurface()
{
    m_painter.reset();
    update();
}

void TwxControl::drawLine(QPainter &p, const QRect &rect, const QString &text)
{
    // Without the mnemonic flag an ampersand is a character like any other.
    p.drawText(rect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
}

// A disabled icon is drawn as two flat silhouettes, which makes it look engraved.
void TwxControl::drawIcon(QPainter &p, const QIcon &icon, const QRect &rect, bool enabled)
{
    if (enabled) {
        icon.paint(&p, rect);
        return;
    }
    const QPalette palette = QApplication::palette();
    p.drawPixmap(rect.translated(1, 1),
                 silhouette(icon, rect.size(), palette.color(QPalette::Active, QPalette::Light)));
    // Drawn second so that the dark shape covers the light one, leaving only a light edge at the
    // lower right.
    p.drawPixmap(rect,
                 silhouette(icon, rect.size(), palette.color(QPalette::Active, QPalette::Dark)));
}

// The half-pixel inset centres the one-pixel pen on the outermost pixels: at a width of 100 the
// line runs from 0.5 to 99.5 and none of it is cut off.
void TwxControl::drawRoundedBorder(QPainter &p, QSize size, const QColor &color)
{
    p.save();
    p.setPen(QPen(color, 1));
    p.setBrush(Qt::NoBrush);
    // The ellipse size is the corner's whole width: radius 10 each way.
    p.drawRoundedRect(QRectF(0.5, 0.5, size.width() - 1, size.height() - 1), 10, 10);
    p.restore();
}

// Takes family, size and italics from the given font, and keeps the heading's other traits, such
// as its weight.
QFont TwxControl::headingFont(const QFont &heading, const QFont &given)
{
    QFont f = heading;
    f.setFamily(given.family());
    // A font whose size was set in pixels reports a point size of -1, so its pixel size is copied
    // instead.
    if (given.pointSizeF() > 0)
        f.setPointSizeF(given.pointSizeF());
    else
        f.setPixelSize(given.pixelSize());
    f.setItalic(given.italic());
    return f;
}

QPixmap TwxControl::silhouette(const QIcon &icon, QSize size, const QColor &color)
{
    QPixmap shape = icon.pixmap(size);
    if (shape.isNull())
        return shape;
    QPainter p(&shape);
    // SourceIn replaces the colour but keeps the icon's transparency, so only its shape is filled.
    p.setCompositionMode(QPainter::CompositionMode_SourceIn);
    p.fillRect(shape.rect(), color);
    return shape;
}

// Does nothing by default. An override receives references and can change the message or set the
// cancel flag.
void TwxControl::mSubClass_NewMessage(int &, int &, int &, bool &) {}

void TwxControl::writeValue(platform::PropertyBag &bag,
                            const QString &name,
                            const QVariant &value,
                            const QVariant &defaultValue)
{
    if (value != defaultValue)
        bag.WriteProperty(name, value);
}

// Stores true as -1 and false as 0 in 16 bits; readBool accepts any nonzero number as true.
void TwxControl::writeBool(platform::PropertyBag &bag,
                           const QString &name,
                           bool value,
                           bool defaultValue)
{
    if (value != defaultValue)
        bag.WriteProperty(name, QVariant::fromValue(qint16(value ? -1 : 0)));
}

bool TwxControl::readBool(const platform::PropertyBag &bag, const QString &name, bool defaultValue)
{
    return bag.ReadProperty(name, defaultValue).toBool();
}

void TwxControl::writeColor(platform::PropertyBag &bag,
                            const QString &name,
                            quint32 value,
                            quint32 defaultValue)
{
    // The cast keeps all 32 bits: 0x80000005 is stored as -2147483643, and readColor casts it back
    // to the same value.
    if (value != defaultValue)
        bag.WriteProperty(name, int(value));
}

quint32 TwxControl::readColor(const platform::PropertyBag &bag,
                              const QString &name,
                              quint32 defaultValue)
{
    return quint32(bag.ReadProperty(name, int(defaultValue)).toInt());
}

// The default is the container's font at this moment, so a control that matches it stores nothing
// and takes on its container's font when read back.
void TwxControl::writeFont(platform::PropertyBag &bag, const QString &name, const QFont &value) const
{
    if (value != AmbientFont())
        bag.WriteProperty(name, value.toString());
}

QFont TwxControl::readFont(const platform::PropertyBag &bag, const QString &name) const
{
    QFont font = AmbientFont();
    // A stored text that cannot be parsed may leave the font half changed, so the ambient font is
    // fetched again.
    if (bag.contains(name) && !font.fromString(bag.ReadProperty(name).toString()))
        font = AmbientFont();
    return font;
}

// A null picture writes no entry, and readPicture returns a null pixmap for a missing entry or
// unreadable bytes.
void TwxControl::writePicture(platform::PropertyBag &bag, const QString &name, const QPixmap &value)
{
    if (value.isNull())
        return;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    value.save(&buffer, "PNG");
    bag.WriteProperty(name, bytes);
}

QPixmap TwxControl::readPicture(const platform::PropertyBag &bag, const QString &name)
{
    QPixmap picture;
    if (bag.contains(name))
        picture.loadFromData(bag.ReadProperty(name).toByteArray());
    return picture;
}

void TwxControl::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.drawPixmap(0, 0, m_surface);
}

void TwxControl::resizeEvent(QResizeEvent *event)
{
    // The painter must end before the pixmap it draws on is replaced, which also cuts off a
    // drawing still in progress.
    m_painter.reset();
    m_surface = QPixmap(qMax(1, event->size().width()), qMax(1, event->size().height()));
    m_surface.fill(resolve(m_backColor));
    surfaceResized();
}

void TwxControl::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_userMode)
        hookOwnWindow(false);
    // Draws again on show, since the control may have changed size while it was hidden.
    surfaceResized();
}

QCursor TwxControl::HandCursor()
{
    // Built once, on the first call, and then shared; that call needs a running GUI application.
    static const QCursor cursor = [] {
        QPixmap image(32, 32);
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath hand;
        hand.addRoundedRect(QRectF(10.5, 1.5, 4, 13), 2, 2); // the pointing finger
        hand.addRoundedRect(QRectF(14.5, 8.5, 3.5, 8), 1.7, 1.7);
        hand.addRoundedRect(QRectF(18, 9.5, 3.5, 7.5), 1.7, 1.7);
        hand.addRoundedRect(QRectF(21.5, 10.5, 3.5, 7), 1.7, 1.7);
        hand.addRoundedRect(QRectF(6.5, 12.5, 5, 4), 2, 2);     // the thumb
        hand.addRoundedRect(QRectF(9.5, 13.5, 15.5, 10), 3, 3); // the palm
        // With the winding rule the overlapping parts add up instead of cancelling out. It must be
        // set before simplified(), which merges them into one outline without inner lines.
        hand.setFillRule(Qt::WindingFill);
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(Qt::white);
        p.drawPath(hand.simplified());
        // The hot spot (12, 2) lies at the tip of the pointing finger, which spans x 10.5 to 14.5
        // from y 1.5 down.
        return QCursor(image, 12, 2);
    }();
    return cursor;
}

} // namespace qx
