/*
 * Moves a pane's form over the client area and back by animating the geometry of a child frame of
 * the window. setForm lays the form into the frame, slide starts or reverses a movement, and
 * follow puts an open frame on a new rectangle. m_out holds the direction asked for last, which
 * tells the handler at the animation's end whether to hide the frame.
 */
#include "SlideOutFrame.h"

#include <QVBoxLayout>
#include <QVariantAnimation>

namespace qx::platform {

SlideOutFrame::SlideOutFrame(QWidget *window)
    : QFrame(window)
    , m_animation(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("SlideOutFrame"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    hide();
    m_animation->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        setGeometry(value.toRect());
    });
    connect(m_animation, &QVariantAnimation::finished, this, [this] {
        if (!m_out)
            hide();
    });
}

void SlideOutFrame::setForm(QWidget *form)
{
    m_form = form;
    if (form) {
        layout()->addWidget(form);
        form->show();
    }
}

QWidget *SlideOutFrame::takeForm()
{
    QWidget *form = m_form;
    if (form)
        layout()->removeWidget(form);
    m_form = nullptr;
    return form;
}

// QRect's right() and bottom() name the last pixel inside, so the far edges need the + 1: an open
// rectangle at x 100 with width 200 has right() 299 and collapses to x 300, width 0.
QRect SlideOutFrame::collapsed(const QRect &open, Qt::DockWidgetArea side)
{
    switch (side) {
    case Qt::LeftDockWidgetArea:
        return QRect(open.topLeft(), QSize(0, open.height()));
    case Qt::TopDockWidgetArea:
        return QRect(open.topLeft(), QSize(open.width(), 0));
    case Qt::BottomDockWidgetArea:
        return QRect(QPoint(open.left(), open.bottom() + 1), QSize(open.width(), 0));
    default:
        return QRect(QPoint(open.right() + 1, open.top()), QSize(0, open.height()));
    }
}

void SlideOutFrame::slide(const QRect &open, Qt::DockWidgetArea side, bool out, int durationMs)
{
    m_out = out;
    m_animation->stop();
    // A frame caught in the middle of a slide goes on from where it stands, so a reversal does not
    // jump; a hidden one starts at the edge.
    const QRect from = isVisible() ? geometry() : collapsed(open, side);
    const QRect to = out ? open : collapsed(open, side);
    if (out) {
        show();
        raise();
    }
    if (durationMs <= 0 || from == to) {
        setGeometry(to);
        if (!out)
            hide();
        return;
    }
    setGeometry(from);
    m_animation->setDuration(durationMs);
    m_animation->setStartValue(from);
    m_animation->setEndValue(to);
    m_animation->start();
}

void SlideOutFrame::follow(const QRect &open)
{
    if (!m_out)
        return;
    // A slide still running would go on setting geometry towards its old end.
    m_animation->stop();
    setGeometry(open);
}

} // namespace qx::platform
