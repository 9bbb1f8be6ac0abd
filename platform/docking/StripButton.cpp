/*
 * Draws a tool button with its caption turned: the style paints the frame without text or icon,
 * the caption follows in a rotated coordinate system, and the size hints take the width from the
 * font's height.
 */
#include "StripButton.h"

#include <QStyleOptionToolButton>
#include <QStylePainter>

namespace qx::platform {

StripButton::StripButton(QWidget *parent)
    : QToolButton(parent)
{
    setCheckable(true);
    setAutoRaise(true);
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
}

QSize StripButton::sizeHint() const
{
    const int along = fontMetrics().horizontalAdvance(text());
    return {fontMetrics().height() + 8, along + 16};
}

QSize StripButton::minimumSizeHint() const
{
    return {fontMetrics().height() + 8, fontMetrics().height() + 8};
}

void StripButton::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionToolButton option;
    initStyleOption(&option);
    // The frame as any tool button draws it, the caption turned along the strip.
    option.text.clear();
    option.icon = QIcon();
    painter.drawComplexControl(QStyle::CC_ToolButton, option);
    // After the shift and the quarter turn, x runs down the button and y from its right edge to
    // its left; a button 24 wide and 100 high gets the text rectangle 8, 0, 84, 24.
    painter.translate(width(), 0);
    painter.rotate(90);
    const QRect along(8, 0, height() - 16, width());
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled,
                                   QPalette::ButtonText));
    painter.drawText(along, Qt::AlignLeft | Qt::AlignVCenter, text());
}

} // namespace qx::platform
