/*
 * Turns mouse events into the look and the click of a text link. The handlers choose a state, and
 * setState() passes it to SetLinkState() only when it differs from the current one. A left press
 * has to be followed by a release in the Pressed state and inside the label for Click to be
 * emitted; a link disabled in between returns to Normal and stays silent.
 */
#include "ActionLink.h"

#include <QEnterEvent>
#include <QMouseEvent>

namespace qx::kickoff {

void SetLinkState(QLabel &link, LinkState state)
{
    QFont font = link.font();
    font.setUnderline(state != LinkState::Normal);
    link.setFont(font);
    QPalette palette = link.palette();
    palette.setColor(QPalette::WindowText,
                     state == LinkState::Pressed ? QColor(255, 0, 0) : QColor(0, 0, 255));
    link.setPalette(palette);
    link.setCursor(state == LinkState::Normal ? Qt::ArrowCursor : Qt::PointingHandCursor);
}

ActionLink::ActionLink(QWidget *parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    // Called directly, since setState() would return at once: m_state already is Normal.
    SetLinkState(*this, m_state);
}

void ActionLink::enterEvent(QEnterEvent *event)
{
    QLabel::enterEvent(event);
    if (m_state == LinkState::Normal)
        setState(LinkState::Hovered);
}

void ActionLink::leaveEvent(QEvent *event)
{
    QLabel::leaveEvent(event);
    setState(LinkState::Normal);
}

void ActionLink::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !isEnabled())
        return QLabel::mousePressEvent(event);
    setState(LinkState::Pressed);
}

void ActionLink::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || m_state != LinkState::Pressed)
        return QLabel::mouseReleaseEvent(event);
    // Qt keeps sending mouse events to the pressed widget when the pointer has left it, so the
    // position decides.
    const bool inside = rect().contains(event->position().toPoint());
    setState(inside ? LinkState::Hovered : LinkState::Normal);
    if (inside)
        Q_EMIT Click();
}

void ActionLink::changeEvent(QEvent *event)
{
    QLabel::changeEvent(event);
    // A link that is disabled or hidden while pressed must not stay red.
    if (event->type() == QEvent::EnabledChange && !isEnabled())
        setState(LinkState::Normal);
}

void ActionLink::setState(LinkState state)
{
    if (m_state == state)
        return;
    m_state = state;
    SetLinkState(*this, state);
}

} // namespace qx::kickoff
