#include "TableGridPicture.h"

#include <platform/runtime/Twips.h>
#include <platform/runtime/VirtualKeys.h>

#include <QMouseEvent>
#include <QPainter>

namespace qx {

namespace VK = platform::VirtualKeys;

namespace {

QPoint twipsOf(const QMouseEvent &event)
{
    const QPoint p = event.position().toPoint();
    return {platform::pixelsToTwips(p.x()), platform::pixelsToTwips(p.y())};
}

} // namespace

TableGridPicture::TableGridPicture(QWidget *parent)
    : QWidget(parent)
{
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TableGridPicture::Cls()
{
    m_image = QPixmap(size());
    m_image.fill(palette().color(QPalette::Button));
    m_statusText.clear();
    update();
}

void TableGridPicture::Refresh()
{
    repaint();
}

void TableGridPicture::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Button));
    painter.drawPixmap(0, 0, m_image);
}

void TableGridPicture::resizeEvent(QResizeEvent *)
{
    ensureImage(size());
}

void TableGridPicture::ensureImage(const QSize &size)
{
    const QSize wanted = m_image.size().expandedTo(size);
    if (wanted == m_image.size())
        return;
    QPixmap grown(wanted);
    grown.fill(palette().color(QPalette::Button));
    QPainter painter(&grown);
    painter.drawPixmap(0, 0, m_image);
    painter.end();
    m_image = grown;
}

void TableGridPicture::mousePressEvent(QMouseEvent *event)
{
    // Not the base handler: a pop-up would close itself on a click outside. The chooser
    // decides that.
    const QPoint p = twipsOf(*event);
    Q_EMIT MouseDown(VK::buttonState(event->button()), VK::shiftState(event->modifiers()), p.x(), p.y());
}

void TableGridPicture::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint p = twipsOf(*event);
    Q_EMIT MouseMove(VK::buttonState(event->buttons()), VK::shiftState(event->modifiers()), p.x(), p.y());
}

void TableGridPicture::mouseReleaseEvent(QMouseEvent *event)
{
    // The button that went up, as a picture box reports its release.
    const QPoint p = twipsOf(*event);
    Q_EMIT MouseUp(VK::buttonState(event->button()), VK::shiftState(event->modifiers()), p.x(), p.y());
}

void TableGridPicture::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The second press of a double click is a press like the first.
    mousePressEvent(event);
}

void TableGridPicture::hideEvent(QHideEvent *)
{
    Q_EMIT Hidden();
}

} // namespace qx
