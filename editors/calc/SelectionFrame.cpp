/*
 * Paints a translucent fill and moving dashed lines over the grid. The setters, SetPosition and
 * Timer only store state and ask for a repaint; paintEvent draws from that state. None of them
 * shows the widget, which starts hidden.
 */
#include "SelectionFrame.h"

#include <platform/runtime/Twips.h>

#include <QPainter>
#include <QTimer>

namespace qx {

namespace {

// The lowest byte is red: 0x6400 gives red 0, green 100, blue 0.
QColor colorOf(int bgr)
{
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

int pixels(int twips)
{
    return qRound(double(twips) / platform::TwipsPerPixel);
}

constexpr int BlinkMs = 400;

} // namespace

SelectionFrame::SelectionFrame(QWidget *parent)
    : QWidget(parent)
    , m_blink(new QTimer(this))
{
    setObjectName(QStringLiteral("SprSel"));
    // An overlay: the grid under it keeps every click and key.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    m_blink->setInterval(BlinkMs);
    // The lines march: the dashes move on by half a dash at every tick.
    connect(m_blink, &QTimer::timeout, this, [this] {
        m_phase = (m_phase + 1) % 2;
        update();
    });
    hide();
}

void SelectionFrame::setColor(int color)
{
    m_color = color;
    update();
}

void SelectionFrame::setBackColor(int color)
{
    m_backColor = color;
    update();
}

void SelectionFrame::SetPosition(int L, int T, int lW, int lH, bool bIsFullSel)
{
    m_frame = QRect(pixels(L), pixels(T), pixels(lW), pixels(lH));
    m_position = QRect(L, T, lW, lH);
    m_openEnd = bIsFullSel;
    update();
}

void SelectionFrame::Timer(bool YN)
{
    m_linesShown = YN;
    if (YN)
        m_blink->start();
    else
        m_blink->stop();
    update();
}

bool SelectionFrame::isBlinking() const
{
    return m_blink->isActive();
}

void SelectionFrame::paintEvent(QPaintEvent *)
{
    if (m_frame.isEmpty())
        return;
    QPainter painter(this);
    // A negative colour means no fill. The fill does not depend on Timer, so it stays when the
    // lines are switched off.
    if (m_backColor >= 0) {
        QColor fill = colorOf(m_backColor);
        fill.setAlpha(110);
        painter.fillRect(m_frame, fill);
    }
    if (!m_linesShown)
        return;
    QPen pen(colorOf(m_color), 2, Qt::DashLine);
    pen.setDashOffset(m_phase * 2);
    painter.setPen(pen);
    // The pen is 2 pixels wide and centred on the rectangle's edge; moving in by 1 keeps the lines
    // within the frame.
    QRect lines = m_frame.adjusted(1, 1, -1, -1);
    // The bottom edge is put below the widget, where it is clipped, so the frame looks open at its
    // lower end.
    if (m_openEnd)
        lines.setBottom(height() + 2);
    painter.drawRect(lines);
}

} // namespace qx
