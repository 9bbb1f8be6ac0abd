/*
 * Draws a ruler beside a text control and turns drags on it into new margins, indents and tab
 * stops. scale() works out all places afresh from the control's page, text area and zoom, so
 * painting and hit testing agree on the same ruler pixels. A press picks a handle with handleAt(),
 * moves shift m_dragPosition and repaint a preview, and finishDrag() converts the final place to
 * snapped twips and hands it to the control, which is unchanged until then. Mouse events also go
 * out as signals, presses and moves before the ruler acts on them, releases after.
 */
#include "TextRuler.h"

#include "PageLayout.h"
#include "TextControl.h"

#include <platform/runtime/Twips.h>
#include <platform/runtime/VirtualKeys.h>

#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace qx::platform {

namespace {

constexpr qreal TwipsPerCentimetre = 1440 / 2.54;
constexpr qreal TwipsPerInch = 1440;
constexpr qreal MarkerHalf = 4.5;
// Margins never shrink the text below an inch.
constexpr int MinTextTwips = 1440;

// Dragged positions snap to the small ticks: a quarter centimetre or an eighth of an inch.
int snapped(qreal twips, bool inches)
{
    // A centimetre step is about 141.7 twips, an inch step 180. 1000 twips are 7.06 centimetre
    // steps and become 7 of them, 992 twips; in inches they are 5.56 steps and become 6, 1080
    // twips. Whole steps are found before rounding to whole twips, so rounding errors do not add
    // up along the ruler.
    const qreal step = inches ? TwipsPerInch / 8 : TwipsPerCentimetre / 4;
    return int(std::lround(std::round(twips / step) * step));
}

} // namespace

void TextRuler::setColour(int entry, const QColor &colour)
{
    // An entry out of range or an invalid colour changes nothing, while colour() clamps its index
    // instead.
    if (entry < 0 || entry >= int(m_colours.size()) || !colour.isValid())
        return;
    m_colours[entry] = colour;
    update();
}

// Changes the painted scale and the step that drags snap to; positions stay in twips, so the
// document is not affected.
void TextRuler::setInches(bool inches)
{
    m_inches = inches;
    update();
}

TextRuler::TextRuler(Qt::Orientation orientation, QWidget *parent)
    : QWidget(parent)
    , m_orientation(orientation)
{
    setFocusPolicy(Qt::NoFocus);
    // Without tracking, moves would arrive only while a button is down and the cursor could not
    // change over a margin.
    setMouseTracking(true);
    if (orientation == Qt::Horizontal)
        setFixedHeight(Thickness);
    else
        setFixedWidth(Thickness);
}

QSize TextRuler::sizeHint() const
{
    return m_orientation == Qt::Horizontal ? QSize(400, Thickness) : QSize(Thickness, 300);
}

// Follows another control, or none when control is null. The connections to the previous one are
// cut first, as its view changes would otherwise go on repainting this ruler. m_control is a
// QPointer and turns null when the control is destroyed.
void TextRuler::setTextControl(TextControl *control)
{
    if (m_control)
        disconnect(m_control, nullptr, this, nullptr);
    m_control = control;
    if (control)
        connect(control, &TextControl::ViewChanged, this, qOverload<>(&QWidget::update));
    update();
}

qreal TextRuler::along(const QPointF &p) const
{
    return m_orientation == Qt::Horizontal ? p.x() : p.y();
}

qreal TextRuler::across(const QPointF &p) const
{
    return m_orientation == Qt::Horizontal ? p.y() : p.x();
}

int TextRuler::length() const
{
    return m_orientation == Qt::Horizontal ? width() : height();
}

// Goes through global coordinates, so the ruler and the control's viewport need not share a parent
// or an edge. With the viewport's origin 30 pixels right of the ruler's, viewport x 10 becomes 40.
// m_control must not be null here.
qreal TextRuler::toRuler(const QPointF &controlViewportPoint) const
{
    const QPoint offset = mapFromGlobal(m_control->viewport()->mapToGlobal(QPoint(0, 0)));
    return along(controlViewportPoint + QPointF(offset));
}

// The result stays invalid, with its default values, without a control or when the current page
// has no text area. The default pixelsPerTwip is not zero, so dividing by it stays defined.
TextRuler::Scale TextRuler::scale() const
{
    Scale s;
    if (!m_control)
        return s;
    const int page = m_control->currentPage() - 1;
    const QRectF sheet = m_control->pageRect(page);
    const QRectF area = m_control->textArea(page);
    if (area.isNull())
        return s;
    const bool horizontal = m_orientation == Qt::Horizontal;
    // Without a sheet the text area stands for the page too, and the two bands coincide.
    const QRectF outer = sheet.isEmpty() ? area : sheet;
    s.pageStart = toRuler(horizontal ? outer.topLeft() : outer.topLeft());
    s.pageEnd = toRuler(outer.bottomRight());
    s.textStart = toRuler(area.topLeft());
    s.textEnd = toRuler(area.bottomRight());
    // Zoom is in percent: at 15 twips a pixel, 100 gives 1/15 pixel for a twip and 200 gives 2/15.
    s.pixelsPerTwip = m_control->zoom() / 100.0 / TwipsPerPixel;
    s.valid = true;
    return s;
}

// Zoom plays no part: the result is a distance on the screen, in the same measure as the mouse
// signals. A text start at pixel 40 gives 600. Without a valid scale it is zero.
int TextRuler::textOffset() const
{
    const Scale s = scale();
    return s.valid ? int(std::lround(s.textStart * TwipsPerPixel)) : 0;
}

void TextRuler::paintScale(QPainter &painter, const Scale &s) const
{
    const bool horizontal = m_orientation == Qt::Horizontal;
    const auto band = [&](qreal from, qreal to, qreal inset) {
        return horizontal ? QRectF(from, inset, to - from, Thickness - 2 * inset)
                          : QRectF(inset, from, Thickness - 2 * inset, to - from);
    };
    painter.fillRect(band(s.pageStart, s.pageEnd, 4), colour(1));
    painter.fillRect(band(s.textStart, s.textEnd, 4), colour(5));
    painter.setPen(QPen(colour(0), 0));
    painter.drawRect(band(s.pageStart, s.pageEnd, 4));

    const qreal unit = m_inches ? TwipsPerInch : TwipsPerCentimetre;
    const int subdivisions = m_inches ? 8 : 4;
    // At 100 percent zoom a quarter centimetre is about 9.4 pixels and an eighth of an inch 12.
    // Below 1.5 pixels the ticks would run together, so just the bands remain; the test also keeps
    // the loop below from running forever on a step of zero.
    const qreal step = unit / subdivisions * s.pixelsPerTwip;
    if (step < 1.5)
        return;
    QFont small = font();
    small.setPixelSize(9);
    painter.setFont(small);
    const auto tick = [&](qreal at, qreal size) {
        const qreal middle = Thickness / 2.0;
        if (horizontal)
            painter.drawLine(QPointF(at, middle - size / 2), QPointF(at, middle + size / 2));
        else
            painter.drawLine(QPointF(middle - size / 2, at), QPointF(middle + size / 2, at));
    };
    // From the text's start outwards both ways, numbers counting the units from it.
    for (const int direction : {1, -1}) {
        // Zero belongs to the first direction, so the second starts at one and no place is drawn
        // twice. The half pixel of slack below keeps a tick that rounding puts just past the
        // page's end.
        for (int i = direction == 1 ? 0 : 1;; ++i) {
            const qreal at = s.textStart + direction * i * step;
            if (at < s.pageStart - 0.5 || at > s.pageEnd + 0.5)
                break;
            if (i % subdivisions == 0) {
                if (i == 0)
                    continue;
                const QString label = QString::number(i / subdivisions);
                const QRectF box = horizontal ? QRectF(at - 10, 0, 20, Thickness)
                                              : QRectF(0, at - 10, Thickness, 20);
                painter.drawText(box, Qt::AlignCenter, label);
            } else {
                // The halfway tick is the long one: i = 2 of four subdivisions, i = 4 of eight.
                tick(at, i % (subdivisions / 2) == 0 ? 6 : 3);
            }
        }
    }
}

// Draws the marks from the control's current values, except that a dragged one appears at
// m_dragPosition, since the control learns its new value when the drag ends.
void TextRuler::paintMarkers(QPainter &painter, const Scale &s) const
{
    if (m_orientation != Qt::Horizontal || !m_control)
        return;
    const qreal ppt = s.pixelsPerTwip;
    const TextControl::Indents indents = m_control->paragraphIndents();
    // The first line's indent counts from the left indent, not from the text's edge: Left 567 with
    // FirstLine -567 puts its mark on the text's start.
    qreal firstLine = s.textStart + (indents.Left + indents.FirstLine) * ppt;
    qreal left = s.textStart + indents.Left * ppt;
    qreal right = s.textEnd - indents.Right * ppt;
    switch (m_drag) {
    case Handle::FirstLine:
        firstLine = m_dragPosition;
        break;
    case Handle::LeftIndent:
        // The first line's mark travels the same distance, which has to be worked out before left
        // is overwritten.
        firstLine += m_dragPosition - left;
        left = m_dragPosition;
        break;
    case Handle::HangingIndent:
        left = m_dragPosition;
        break;
    case Handle::RightIndent:
        right = m_dragPosition;
        break;
    default:
        break;
    }

    // Table columns: grey blocks at the cell borders.
    const QList<qreal> edges = m_control->tableColumnEdges();
    for (const qreal edge : edges) {
        const qreal at = toRuler(QPointF(edge, 0));
        painter.fillRect(QRectF(at - 3, 4, 6, Thickness - 8), colour(2));
    }

    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colour(3), 1));
    painter.setBrush(QColor(0xF4, 0xF4, 0xF4));
    const auto triangle = [&](qreal at, bool pointingDown) {
        QPainterPath path;
        const qreal tip = pointingDown ? 9 : Thickness - 9;
        const qreal base = pointingDown ? 2 : Thickness - 2;
        path.moveTo(at, tip);
        path.lineTo(at - MarkerHalf, base);
        path.lineTo(at + MarkerHalf, base);
        path.closeSubpath();
        painter.drawPath(path);
    };
    triangle(firstLine, true);
    triangle(left, false);
    // This block under the left mark is the grip that moves both indents; handleAt() tells it from
    // the triangle by the last 4 pixels of the thickness.
    painter.drawRect(QRectF(left - MarkerHalf, Thickness - 3, 2 * MarkerHalf, 3));
    triangle(right, false);

    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(colour(3), 2));
    const QList<TextControl::TabStop> tabs = m_control->tabStops();
    for (int i = 0; i < tabs.size(); ++i) {
        qreal at = s.textStart + tabs.at(i).Position * ppt;
        if (m_drag == Handle::Tab && i == m_dragTab) {
            if (m_dragOff)
                continue;
            at = m_dragPosition;
        }
        const qreal y = Thickness - 6;
        switch (tabs.at(i).Type) {
        case QTextOption::RightTab:
            painter.drawLine(QPointF(at, y - 5), QPointF(at, y));
            painter.drawLine(QPointF(at - 5, y), QPointF(at, y));
            break;
        case QTextOption::CenterTab:
        case QTextOption::DelimiterTab:
            painter.drawLine(QPointF(at, y - 5), QPointF(at, y));
            painter.drawLine(QPointF(at - 4, y), QPointF(at + 4, y));
            break;
        default:
            painter.drawLine(QPointF(at, y - 5), QPointF(at, y));
            painter.drawLine(QPointF(at, y), QPointF(at + 5, y));
            break;
        }
    }
    if (m_drag == Handle::NewTab) {
        const qreal y = Thickness - 6;
        painter.drawLine(QPointF(m_dragPosition, y - 5), QPointF(m_dragPosition, y));
        painter.drawLine(QPointF(m_dragPosition, y), QPointF(m_dragPosition + 5, y));
    }
}

void TextRuler::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));
    painter.setPen(palette().color(QPalette::Mid));
    if (m_orientation == Qt::Horizontal)
        painter.drawLine(0, height() - 1, width(), height() - 1);
    else
        painter.drawLine(width() - 1, 0, width() - 1, height());
    Scale s = scale();
    if (!s.valid)
        return;
    // The dragged margin replaces the text's edge in this copy of the scale, so the band, the
    // numbers and the marks counted from that edge move with the preview.
    if (m_drag == Handle::MarginStart)
        s.textStart = m_dragPosition;
    else if (m_drag == Handle::MarginEnd)
        s.textEnd = m_dragPosition;
    painter.setClipRect(rect());
    paintScale(painter, s);
    paintMarkers(painter, s);
}

TextRuler::Handle TextRuler::handleAt(qreal position, qreal acrossPos, int *tabIndex) const
{
    const Scale s = scale();
    if (!s.valid || !m_control)
        return Handle::None;
    const qreal ppt = s.pixelsPerTwip;
    const bool pageView = m_control->viewMode() != TextControl::NormalWrap;
    // The middle band belongs to the margins: the indent marks sit above and below it.
    const bool middle = acrossPos > Thickness * 0.4 && acrossPos < Thickness * 0.6;
    if (pageView && middle && std::abs(position - s.textStart) <= 3)
        return Handle::MarginStart;
    if (pageView && middle && std::abs(position - s.textEnd) <= 3)
        return Handle::MarginEnd;
    if (m_orientation == Qt::Horizontal) {
        const TextControl::Indents indents = m_control->paragraphIndents();
        const qreal firstLine = s.textStart + (indents.Left + indents.FirstLine) * ppt;
        const qreal left = s.textStart + indents.Left * ppt;
        const qreal right = s.textEnd - indents.Right * ppt;
        const bool upper = acrossPos <= Thickness * 0.4;
        if (upper && std::abs(position - firstLine) <= MarkerHalf + 1)
            return Handle::FirstLine;
        if (!upper && std::abs(position - left) <= MarkerHalf + 1)
            return acrossPos >= Thickness - 4 ? Handle::LeftIndent : Handle::HangingIndent;
        if (!upper && std::abs(position - right) <= MarkerHalf + 1)
            return Handle::RightIndent;
        const QList<TextControl::TabStop> tabs = m_control->tabStops();
        for (int i = 0; i < tabs.size(); ++i) {
            if (!upper && std::abs(position - (s.textStart + tabs.at(i).Position * ppt)) <= 4) {
                *tabIndex = i;
                return Handle::Tab;
            }
        }
    }
    if (pageView && std::abs(position - s.textStart) <= 3)
        return Handle::MarginStart;
    if (pageView && std::abs(position - s.textEnd) <= 3)
        return Handle::MarginEnd;
    if (m_orientation == Qt::Horizontal && position > s.textStart && position < s.textEnd
        && acrossPos >= Thickness / 2.0)
        return Handle::NewTab;
    return Handle::None;
}

// The three mouse signals share this conversion; signal points to the one to emit. A move event
// has no button of its own, so the buttons held down are reported, while a press or release
// reports the one that changed.
void TextRuler::report(void (TextRuler::*signal)(int, int, int, int), QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    const Qt::MouseButtons buttons = event->type() == QEvent::MouseMove ? event->buttons()
                                                                         : event->button();
    Q_EMIT(this->*signal)(VirtualKeys::buttonState(buttons),
                          VirtualKeys::shiftState(event->modifiers()),
                          pixelsToTwips(pos.x()),
                          pixelsToTwips(pos.y()));
}

void TextRuler::mousePressEvent(QMouseEvent *event)
{
    report(&TextRuler::MouseDown, event);
    // The receiver may have refused the press (a locked form disables the ruler).
    if (!isEnabled() || !m_control || event->button() != Qt::LeftButton
        || m_control->editMode() != TextControl::Editable)
        return;
    int tab = -1;
    m_drag = handleAt(along(event->position()), across(event->position()), &tab);
    m_dragTab = tab;
    m_dragPosition = along(event->position());
    m_dragOff = false;
    update();
}

void TextRuler::mouseMoveEvent(QMouseEvent *event)
{
    report(&TextRuler::MouseMove, event);
    // Also reached when the receiver of MouseMove disabled the ruler, as changeEvent() has then
    // already ended the drag.
    if (m_drag == Handle::None) {
        int tab = -1;
        const Handle under = handleAt(along(event->position()), across(event->position()), &tab);
        const bool margin = under == Handle::MarginStart || under == Handle::MarginEnd;
        setCursor(margin ? (m_orientation == Qt::Horizontal ? Qt::SizeHorCursor
                                                            : Qt::SizeVerCursor)
                         : Qt::ArrowCursor);
        return;
    }
    const Scale s = scale();
    m_dragPosition = std::clamp(along(event->position()), s.pageStart, s.pageEnd);
    const qreal off = across(event->position());
    // A tab stop counts as dragged off when it is more than 8 pixels outside the thickness, below
    // -8 or above 32. Coming back clears the flag.
    m_dragOff = m_drag == Handle::Tab && (off < -8 || off > Thickness + 8);
    update();
}

void TextRuler::mouseReleaseEvent(QMouseEvent *event)
{
    // The change is made before MouseUp is reported, so its receiver already finds the new values
    // in the control.
    if (event->button() == Qt::LeftButton)
        finishDrag(isEnabled());
    report(&TextRuler::MouseUp, event);
}

void TextRuler::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && m_drag != Handle::None) {
        finishDrag(false);
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TextRuler::changeEvent(QEvent *event)
{
    // Disabling the ruler during a drag drops it, and the release that follows has nothing to
    // apply.
    if (event->type() == QEvent::EnabledChange && !isEnabled())
        finishDrag(false);
    QWidget::changeEvent(event);
}

void TextRuler::finishDrag(bool apply)
{
    const Handle drag = m_drag;
    // Cleared before the control is changed, so that whatever the change sets off, a repaint or
    // another call to this method, finds no drag under way.
    m_drag = Handle::None;
    update();
    if (!apply || drag == Handle::None || !m_control
        || m_control->editMode() != TextControl::Editable)
        return;
    const Scale s = scale();
    const qreal ppt = s.pixelsPerTwip;
    const bool horizontal = m_orientation == Qt::Horizontal;
    if (drag == Handle::MarginStart || drag == Handle::MarginEnd) {
        PageSettings page = m_control->pageSettings();
        const int length = horizontal ? page.PageWidth : page.PageHeight;
        int &start = horizontal ? page.MarginLeft : page.MarginTop;
        int &end = horizontal ? page.MarginRight : page.MarginBottom;
        // The limit leaves MinTextTwips between the margins: on a page 11906 wide with a right
        // margin of 1134, the left one stops at 9332. std::max keeps the upper bound from falling
        // below zero on a small page, where std::clamp would be undefined.
        if (drag == Handle::MarginStart)
            start = std::clamp(snapped((m_dragPosition - s.pageStart) / ppt, m_inches), 0,
                               std::max(0, length - end - MinTextTwips));
        else
            end = std::clamp(snapped((s.pageEnd - m_dragPosition) / ppt, m_inches), 0,
                             std::max(0, length - start - MinTextTwips));
        m_control->editPageSettings(page);
        return;
    }
    // Counted from the text's start, so it is negative in the margin before it; for tab stops that
    // is cut off at zero below.
    const int at = snapped((m_dragPosition - s.textStart) / ppt, m_inches);
    TextControl::Indents indents = m_control->paragraphIndents();
    switch (drag) {
    case Handle::FirstLine:
        indents.FirstLine = at - indents.Left;
        break;
    case Handle::LeftIndent:
        indents.Left = at;
        break;
    case Handle::HangingIndent:
        // Keeps the first line in place while the left indent moves. With Left 567, FirstLine 0
        // and a drag to 1134, FirstLine becomes -567 and the sum is still 567. This needs the old
        // Left and so comes before the assignment.
        indents.FirstLine = indents.Left + indents.FirstLine - at;
        indents.Left = at;
        break;
    case Handle::RightIndent:
        indents.Right = snapped((s.textEnd - m_dragPosition) / ppt, m_inches);
        break;
    case Handle::Tab:
    case Handle::NewTab: {
        QList<TextControl::TabStop> tabs = m_control->tabStops();
        // The index dates from the press and the list may have changed since, so it is checked
        // against the list as it is now.
        if (drag == Handle::Tab && m_dragTab >= 0 && m_dragTab < tabs.size()) {
            if (m_dragOff)
                tabs.removeAt(m_dragTab);
            else
                tabs[m_dragTab].Position = std::max(0, at);
        } else if (drag == Handle::NewTab && tabs.size() < TextControl::MaxTabs) {
            tabs.append({std::max(0, at), QTextOption::LeftTab});
        }
        m_control->setTabStops(tabs);
        return;
    }
    default:
        return;
    }
    m_control->setParagraphIndents(indents);
}

} // namespace qx::platform
