// The view: zoom, the normal and the page view, the mapping between viewport and document,
// painting where QTextEdit's own painting does not serve, grid lines and printing.
//
// At 100 % in the normal view QTextEdit shows the document itself. Zoomed, or in the page
// view, the control paints the document on its own and hands QTextEdit mouse positions as if
// the document were shown unscaled at the top-left corner; QTextEdit's scroll bars are then
// hidden (its own scrolling still runs, unseen) and two scroll bars of the control scroll the
// view instead.
#include "TextControl.h"

#include "DocumentTables.h"
#include "EmbeddedWindows.h"
#include "FlowLayout.h"
#include "OleColor.h"
#include "PageLayout.h"
#include "PagePainter.h"
#include "TableEdges.h"
#include "TableGeometry.h"
#include "TextFrames.h"

#include <platform/runtime/SafeResources.h>
#include <platform/runtime/Twips.h>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPaintEvent>
#include <QScrollBar>
#include <QStyle>
#include <QTextBlock>
#include <QTextTable>
#include <QTimer>
#include <QWheelEvent>

#include <cmath>
#include <utility>

namespace qx::platform {

namespace {

// Unscaled view pixels between the pages and around them.
constexpr qreal PageGap = 16;
const QColor DeskColor(0x9C, 0xA2, 0xAA);
const QColor ShadowColor(0x6E, 0x74, 0x7C);
const QColor GridColor(0xA8, 0xA8, 0xA8);

} // namespace

// A part editor ignores the page view and paints its own text only when zoomed; at 100 % it leaves
// that to QTextEdit in either mode.
bool TextControl::customView() const
{
    return (m_viewMode == PageView && !m_partEditor) || m_zoom != 100;
}

// A null page size is taken as a document that has no width yet. The width is kept at 1 or more,
// so that a control not yet shown still gets a layout to measure. Being const, this can still lay
// out the document.
void TextControl::ensureLaidOut() const
{
    if (document()->pageSize().isNull())
        document()->setTextWidth(std::max(1, viewport()->width()));
}

// The pages are cut on demand and kept until invalidatePages is called, so many mapping calls
// during one paint share a single layout. Whatever changes the text's height or the page settings
// has to invalidate first, or positions are mapped with the old slices. The reference is to the
// kept object, which a later update changes in place.
const PageLayout &TextControl::pages() const
{
    ensureLaidOut();
    if (!m_pagesValid) {
        m_pages->update(*document(), m_page);
        m_pagesValid = true;
    }
    return *m_pages;
}

void TextControl::invalidatePages()
{
    m_pagesValid = false;
}

int TextControl::pageCount() const
{
    return pages().pageCount();
}

// The page that holds the top of the caret, counted from 1, while pageOf and the slices count from
// 0.
int TextControl::currentPage() const
{
    return pages().pageOf(documentCursorRect(textCursor()).top()) + 1;
}

// The zoom is held within MinZoom and MaxZoom, and an unchanged value ends here without any
// signal. Embedded text controls and text frames take the same percentage before the signals go
// out, so a receiver finds them already scaled.
void TextControl::setZoom(int percent)
{
    percent = std::clamp(percent, MinZoom, MaxZoom);
    if (percent == m_zoom)
        return;
    // The line in the middle of the view stays there; the view starts at the left again.
    const QPointF middle(0, viewport()->height() / 2.0);
    // The document position must be read while the old scale still applies. After the change its
    // new place, less the middle of the view, is the distance to scroll: a line that moves from
    // 300 to 450 in a view 600 high adds 150 to the scroll value.
    const QPointF anchor = viewportToDocument(middle);
    m_zoom = percent;
    // This renews the scroll ranges, without which the new value set below would be cut to the old
    // maximum.
    updateView();
    const QPointF moved = documentToViewport(anchor) - middle;
    if (customView() && !m_partEditor) {
        m_viewScrollH->setValue(0);
        m_viewScrollV->setValue(m_viewScrollV->value() + int(std::lround(moved.y())));
    }
    for (QWidget *window : m_windows->windows()) {
        if (auto *part = qobject_cast<TextControl *>(window))
            part->setZoom(percent);
    }
    m_frames->setZoom(percent);
    Q_EMIT ZoomChanged();
    Q_EMIT ViewChanged();
}

void TextControl::setViewMode(int mode)
{
    if (mode != NormalNoWrap && mode != PageView && mode != NormalWrap)
        return;
    if (mode == m_viewMode)
        return;
    // Editing of a header or footer ends before the mode changes, while the page view is still in
    // effect; 0 stands for the body text.
    if (mode != PageView)
        activateHeaderFooter(0);
    m_viewMode = mode;
    updateView();
    ensureCaretVisible();
    Q_EMIT ViewChanged();
}

void TextControl::setShowControlChars(bool on)
{
    if (on == m_showControlChars)
        return;
    m_showControlChars = on;
    applyControlChars();
    viewport()->update();
}

// Touches just the two flags for marks and keeps the option's other flags as they are.
void TextControl::applyControlChars()
{
    QTextOption option = document()->defaultTextOption();
    const QTextOption::Flags marks = QTextOption::ShowTabsAndSpaces
                                     | QTextOption::ShowLineAndParagraphSeparators;
    const QTextOption::Flags flags = m_showControlChars ? option.flags() | marks
                                                        : option.flags() & ~marks;
    // Setting the option lays the whole document out again: only when it changes.
    if (flags == option.flags())
        return;
    option.setFlags(flags);
    document()->setDefaultTextOption(option);
}

void TextControl::setPageSettings(const PageSettings &page)
{
    m_page = page;
    updateView();
    Q_EMIT ViewChanged();
}

// Brings everything that depends on mode, zoom or page settings up to date. The order matters: the
// text width decides where the pages break, so the pages are dropped after it, and
// layoutScrollBars changes the viewport's size, from which updateScrollBars takes the ranges. The
// overlays come last, as they are placed by the finished mapping.
void TextControl::updateView()
{
    if (!m_viewScrollV)
        return; // still being built
    const bool custom = customView();
    // A part editor is as large as its frame or field: it scrolls with the caret only.
    const Qt::ScrollBarPolicy policy = custom || m_partEditor ? Qt::ScrollBarAlwaysOff
                                                              : Qt::ScrollBarAsNeeded;
    setVerticalScrollBarPolicy(policy);
    setHorizontalScrollBarPolicy(policy);
    m_viewScrollV->setVisible(custom && !m_partEditor);
    m_viewScrollH->setVisible(custom && !m_partEditor);
    updateTextWidth();
    invalidatePages();
    layoutScrollBars();
    updateScrollBars();
    placeOverlays();
    viewport()->update();
}

// Chooses the width at which the text wraps, in unscaled pixels. The page view and NormalNoWrap
// take it from the page settings, whatever the size of the window; a zoomed wrapping view takes
// what fits the viewport, so 800 pixels at scale 2 wrap at 400 and fill the view again once
// painted.
void TextControl::updateTextWidth()
{
    const qreal margin = document()->documentMargin();
    int width = 0;
    // The document's margin lies inside its width on both sides, so it is added twice: a text
    // width of 600 with a margin of 4 gives 608.
    if (!m_partEditor && (m_viewMode == PageView || m_viewMode == NormalNoWrap))
        width = int(std::lround(PageLayout::TextWidthOf(m_page) + 2 * margin));
    else if (m_zoom != 100)
        width = std::max(40, int(viewport()->width() / scale()));
    // Zero means that no fixed width applies and QTextEdit wraps at its own viewport.
    if (width == 0) {
        if (lineWrapMode() != WidgetWidth)
            setLineWrapMode(WidgetWidth);
        return;
    }
    if (lineWrapMode() != FixedPixelWidth)
        setLineWrapMode(FixedPixelWidth);
    // Setting the width lays out the document again, so an unchanged one is left alone.
    if (lineWrapColumnOrWidth() != width)
        setLineWrapColumnOrWidth(width);
}

// The size of the whole view before scaling. Pages have a gap above the first, between them and
// below the last: two pages 1100 high take 16 + 2 * 1116 = 2248.
QSizeF TextControl::viewSize() const
{
    if (m_viewMode == PageView) {
        const PageLayout &layout = pages();
        const QSizeF page = layout.pageSize();
        return QSizeF(page.width() + 2 * PageGap,
                      PageGap + layout.pageCount() * (page.height() + PageGap));
    }
    return document()->documentLayout()->documentSize();
}

// The corner of a page in unscaled view pixels, with the index counted from 0. A page narrower
// than the view is centred: 800 wide in a view of 1000 at scale 1 it starts at 100. A wider one
// starts at the gap, so its left edge can still be reached by scrolling.
QPointF TextControl::pageTopLeft(int index) const
{
    const QSizeF page = pages().pageSize();
    const qreal left = std::max(PageGap, (viewport()->width() / scale() - page.width()) / 2);
    return QPointF(left, PageGap + index * (page.height() + PageGap));
}

// The offset is in viewport pixels, which means already scaled in the control's own view. Callers
// therefore subtract it after multiplying by the scale, and add it before dividing.
QPointF TextControl::scrollOffset() const
{
    if (customView() && m_partEditor)
        return {}; // a field or frame shows its text from the top
    if (customView())
        return QPointF(m_viewScrollH->value(), m_viewScrollV->value());
    return QPointF(horizontalScrollBar()->value(), verticalScrollBar()->value());
}

// The control's bars lie in the strip that the viewport margins free at the right and the bottom;
// without those margins they would cover text. A part editor uses its own margins instead, and has
// no bars.
void TextControl::layoutScrollBars()
{
    if (m_partEditor) {
        setViewportMargins(m_partMargins);
        return;
    }
    if (!customView()) {
        setViewportMargins(0, 0, 0, 0);
        return;
    }
    const int extent = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    setViewportMargins(0, 0, extent, extent);
    const QRect inner = contentsRect();
    // QRect's right and bottom are the last pixel inside, hence the 1: with the right edge at 299
    // and an extent of 15 the bar covers 285 to 299. Each bar stops one extent short, so the
    // corner where they would meet stays free.
    m_viewScrollV->setGeometry(inner.right() - extent + 1, inner.top(), extent,
                               inner.height() - extent);
    m_viewScrollH->setGeometry(inner.left(), inner.bottom() - extent + 1,
                               inner.width() - extent, extent);
}

void TextControl::updateScrollBars()
{
    if (!customView() || m_partEditor)
        return;
    const QSizeF size = viewSize() * scale();
    const QSize shown = viewport()->size();
    // The size is rounded up so that the last partial pixel can be reached, and a view that fits
    // gets the range 0 to 0.
    m_viewScrollV->setRange(0, std::max(0, int(std::ceil(size.height())) - shown.height()));
    m_viewScrollV->setPageStep(shown.height());
    m_viewScrollV->setSingleStep(20);
    const qreal width = m_viewMode == PageView ? size.width() : size.width();
    m_viewScrollH->setRange(0, std::max(0, int(std::ceil(width)) - shown.width()));
    m_viewScrollH->setPageStep(shown.width());
    m_viewScrollH->setSingleStep(20);
}

// In the page view a document position is first taken relative to its page's slice, then moved to
// that page's text corner. With pages 1100 high, a top margin of 96 and a slice starting at 900, y
// 1500 on page index 1 becomes 1132 + 96 + 600 = 1828 before the scale and the scroll offset are
// applied.
QPointF TextControl::documentToViewport(const QPointF &documentPos) const
{
    if (!customView())
        return documentPos - scrollOffset();
    if (m_viewMode != PageView)
        return documentPos * scale() - scrollOffset();
    const PageLayout &layout = pages();
    const int index = layout.pageOf(documentPos.y());
    const PageLayout::Slice slice = layout.slices().at(index);
    const QMarginsF margins = layout.margins();
    const QPointF unscaled = pageTopLeft(index)
                             + QPointF(margins.left() + documentPos.x() - layout.documentOrigin(),
                                       margins.top() + documentPos.y() - slice.top);
    return unscaled * scale() - scrollOffset();
}

// The reverse of documentToViewport for points inside the text. Points elsewhere on the desk or in
// a margin are also given a place in the text, so a click there still sets the caret. It needs a
// layout with at least one page.
QPointF TextControl::viewportToDocument(const QPointF &viewportPos) const
{
    if (!customView())
        return viewportPos + scrollOffset();
    const QPointF unscaled = (viewportPos + scrollOffset()) / scale();
    if (m_viewMode != PageView)
        return unscaled;
    const PageLayout &layout = pages();
    const QSizeF page = layout.pageSize();
    // Half the gap is taken off so that a point between two pages goes to the nearer one. With
    // pages 1100 high, index 1 begins at 8 + 1116 = 1124, the middle of the gap from 1116 to 1132.
    // Above the first page and below the last, the clamp picks that page.
    const int index = std::clamp(int(std::floor((unscaled.y() - PageGap / 2)
                                                / (page.height() + PageGap))),
                                 0,
                                 layout.pageCount() - 1);
    const PageLayout::Slice slice = layout.slices().at(index);
    const QMarginsF margins = layout.margins();
    const QPointF local = unscaled - pageTopLeft(index);
    // A point in a margin stands for the nearest line of the page.
    const qreal y = std::clamp(local.y() - margins.top(),
                               0.0,
                               std::max(0.0, slice.bottom - slice.top - 1));
    return QPointF(local.x() - margins.left() + layout.documentOrigin(), slice.top + y);
}

QPointF TextControl::textOrigin() const
{
    const qreal origin = document()->documentMargin();
    return documentToViewport(QPointF(origin, origin));
}

// QTextEdit adds its own scroll values to a mouse position, even while its bars are hidden, so
// they are taken off here beforehand. With its bar at 300, document y 700 is passed as 400 and
// QTextEdit arrives at 700 again.
QPointF TextControl::editPosition(const QPointF &viewportPos) const
{
    return viewportToDocument(viewportPos)
           - QPointF(horizontalScrollBar()->value(), verticalScrollBar()->value());
}

// QTextEdit gives the rectangle relative to its own scrolling; adding the bar values makes it a
// document position. The call names QTextEdit because this class's cursorRect uses this method
// itself, and would recurse endlessly when zoomed.
QRectF TextControl::documentCursorRect(const QTextCursor &cursor) const
{
    return QRectF(QTextEdit::cursorRect(cursor))
            .translated(horizontalScrollBar()->value(), verticalScrollBar()->value());
}

QRect TextControl::cursorRect(const QTextCursor &cursor) const
{
    if (!customView())
        return QTextEdit::cursorRect(cursor);
    const QRectF rect = documentCursorRect(cursor);
    const QPointF topLeft = documentToViewport(rect.topLeft());
    // Rounded outwards, so that a thin caret keeps at least a pixel when the view is scaled down.
    return QRectF(topLeft, rect.size() * scale()).toAlignedRect();
}

QRect TextControl::cursorRect() const
{
    return cursorRect(textCursor());
}

QTextCursor TextControl::cursorForPosition(const QPoint &viewportPos) const
{
    if (!customView())
        return QTextEdit::cursorForPosition(viewportPos);
    return QTextEdit::cursorForPosition(editPosition(viewportPos).toPoint());
}

// Scroll positions are given to callers in twips of the unscaled view: 300 pixels at scale 2 count
// as 150. In QTextEdit's own view the offset is unscaled already.
int TextControl::scrollPosX() const
{
    return int(std::lround(scrollOffset().x() * TwipsPerPixel / (customView() ? scale() : 1)));
}

int TextControl::scrollPosY() const
{
    return int(std::lround(scrollOffset().y() * TwipsPerPixel / (customView() ? scale() : 1)));
}

// The inverse of scrollPosX and scrollPosY, on whichever pair of bars is in use. The bars cut
// values outside their range, so the position read back can differ from the one set.
void TextControl::setScrollPos(int xTwips, int yTwips)
{
    const qreal factor = customView() ? scale() : 1;
    QScrollBar *h = customView() ? m_viewScrollH : horizontalScrollBar();
    QScrollBar *v = customView() ? m_viewScrollV : verticalScrollBar();
    h->setValue(int(std::lround(xTwips * factor / TwipsPerPixel)));
    v->setValue(int(std::lround(yTwips * factor / TwipsPerPixel)));
}

// Any number of calls before control returns to the event loop lead to one update. A request for
// the caret is remembered even if the update was already scheduled without it.
void TextControl::scheduleViewUpdate(bool caret)
{
    m_caretUpdatePending = m_caretUpdatePending || caret;
    if (m_viewUpdatePending)
        return;
    m_viewUpdatePending = true;
    // With this object as context the timer does not fire once the control is gone. The pending
    // flag is cleared first, so that a change made during the update can schedule another.
    QTimer::singleShot(0, this, [this] {
        m_viewUpdatePending = false;
        updateScrollBars();
        placeOverlays();
        // The ranges were renewed above, so the scroll to a caret in newly added text is not cut
        // to the old maximum.
        if (std::exchange(m_caretUpdatePending, false))
            ensureCaretVisible();
    });
}

// Scrolls the control's own bars just far enough to show the caret with 8 pixels to spare.
// QTextEdit does this itself in its own view, and a part editor has no offset to change.
void TextControl::ensureCaretVisible()
{
    if (!customView() || m_partEditor)
        return;
    const QRect caret = cursorRect();
    const QRect shown = viewport()->rect();
    const int margin = 8;
    if (caret.top() < shown.top()) {
        int target = m_viewScrollV->value() + caret.top() - margin;
        if (m_viewMode == PageView) {
            // A caret in the first lines of a page brings the whole top of its page into view.
            const QRectF rect = documentCursorRect(textCursor());
            const int page = pages().pageOf(rect.top());
            const qreal fromTop = rect.top() - pages().slices().at(page).top;
            // The height in view is divided by the scale to compare it with document pixels. In a
            // view 600 high at scale 2 the limit is 100: a caret 80 below the slice's top brings
            // up the page from the middle of the gap above it, one at 150 scrolls the usual way.
            if (fromTop < shown.height() / 3.0 / scale())
                target = int((pageTopLeft(page).y() - PageGap / 2) * scale());
        }
        m_viewScrollV->setValue(target);
    }
    else if (caret.bottom() > shown.bottom())
        m_viewScrollV->setValue(m_viewScrollV->value() + caret.bottom() - shown.bottom() + margin);
    if (caret.left() < shown.left())
        m_viewScrollH->setValue(m_viewScrollH->value() + caret.left() - margin);
    else if (caret.right() > shown.right())
        m_viewScrollH->setValue(m_viewScrollH->value() + caret.right() - shown.right() + margin);
}

// QTextEdit would shift the pixels already on the viewport, which do not follow its hidden bars in
// the control's own view.
void TextControl::scrollContentsBy(int dx, int dy)
{
    if (customView()) {
        // QTextEdit's own scrolling, unseen while the control paints the view.
        return;
    }
    QTextEdit::scrollContentsBy(dx, dy);
    placeOverlays();
    Q_EMIT ViewChanged();
}

// The bars are laid out before the text width, unlike in updateView, because a zoomed wrapping
// view takes its width from the viewport that remains beside them. The ranges follow once the text
// has its new height.
void TextControl::resizeEvent(QResizeEvent *event)
{
    QTextEdit::resizeEvent(event);
    layoutScrollBars();
    updateTextWidth();
    updateScrollBars();
    placeOverlays();
    Q_EMIT ViewChanged();
}

void TextControl::wheelEvent(QWheelEvent *event)
{
    if (event->modifiers() & Qt::ControlModifier) {
        // One notch of 120 changes the zoom by 10 points, two at once by 20. Smaller movements
        // divide to 0 and leave the zoom alone, but the event is still accepted, so nothing behind
        // the control scrolls.
        const int steps = event->angleDelta().y() / 120;
        if (steps != 0)
            setZoom(m_zoom + steps * 10);
        event->accept();
        return;
    }
    if (!customView()) {
        QTextEdit::wheelEvent(event);
        return;
    }
    // Devices that report pixels scroll by exactly those; otherwise a notch of 120 moves the view
    // by 60 pixels.
    const QPoint delta = event->pixelDelta().isNull() ? event->angleDelta() / 120 * 60
                                                      : event->pixelDelta();
    m_viewScrollV->setValue(m_viewScrollV->value() - delta.y());
    m_viewScrollH->setValue(m_viewScrollH->value() - delta.x());
    event->accept();
}

void TextControl::focusInEvent(QFocusEvent *event)
{
    QTextEdit::focusInEvent(event);
    // The caret starts visible rather than in whatever phase the last blink left it. The timer
    // runs just for the control's own view, as QTextEdit blinks its caret itself.
    m_caretShown = true;
    if (customView())
        m_caretTimer->start();
    viewport()->update();
}

void TextControl::focusOutEvent(QFocusEvent *event)
{
    QTextEdit::focusOutEvent(event);
    m_caretTimer->stop();
    viewport()->update();
}

// The timer stops itself when the control has returned to QTextEdit's painting or lost the focus.
// Otherwise only the caret's surroundings are repainted, 2 pixels wider on each side to cover the
// rounding of the scaled caret.
void TextControl::blinkCaret()
{
    if (!customView() || !hasFocus()) {
        m_caretTimer->stop();
        return;
    }
    m_caretShown = !m_caretShown;
    viewport()->update(cursorRect().adjusted(-2, -2, 2, 2));
}

// What the document layout needs to paint the caret and selections the way QTextEdit would. A
// position of -1 means no caret: that is the case without focus, in the dark phase of the blink,
// in read-only mode and while a header or footer is being edited.
QAbstractTextDocumentLayout::PaintContext TextControl::bodyPaintContext(bool withCaret) const
{
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette = palette();
    const bool caret = withCaret && hasFocus() && m_caretShown && m_editMode != ReadOnly
                       && m_activeHeaderFooter == 0;
    context.cursorPosition = caret ? textCursor().position() : -1;
    const QTextCursor cursor = textCursor();
    if (cursor.hasSelection()) {
        QAbstractTextDocumentLayout::Selection selection;
        selection.cursor = cursor;
        selection.format.setBackground(palette().brush(QPalette::Highlight));
        selection.format.setForeground(palette().brush(QPalette::HighlightedText));
        context.selections.append(selection);
    }
    for (const ExtraSelection &extra : extraSelections())
        context.selections.append({extra.cursor, extra.format});
    return context;
}

// Outlines the cells of tables that have no lines of their own. The painter must already be set to
// document coordinates, and the clip is given in them too.
void TextControl::paintGridLines(QPainter &painter,
                                 const QTextDocument &document,
                                 const QRectF &clip) const
{
    if (!m_gridLines)
        return;
    // Width 0 and the cosmetic flag keep the line one pixel wide at every zoom.
    QPen pen(GridColor, 0, Qt::DotLine);
    pen.setCosmetic(true);
    painter.save();
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    for (QTextTable *table : TablesOf(document)) {
        if (TableEdges::TableLine(table->format()) > 0)
            continue;
        // Only the rows in the clip: a large table is measured at the cost of a screen.
        const TableGeometry::Rows rows = TableGeometry::RowsAcross(*table,
                                                                   clip.top(),
                                                                   clip.bottom());
        const TableGeometry::Grid grid = TableGeometry::Measure(*table, rows.first, rows.last);
        for (const TableGeometry::Cell &cell : grid.cells) {
            if (cell.rect.intersects(clip))
                painter.drawRect(cell.rect);
        }
    }
    painter.restore();
}

void TextControl::paintEvent(QPaintEvent *event)
{
    if (!customView()) {
        // QTextEdit's painter has finished when this returns, so a second one can be opened on the
        // viewport to lay the grid lines over the text.
        QTextEdit::paintEvent(event);
        QPainter painter(viewport());
        const QPointF offset = scrollOffset();
        painter.translate(-offset);
        paintGridLines(painter, *document(), QRectF(event->rect()).translated(offset));
        return;
    }
    QPainter painter(viewport());
    paintCustomView(painter, event->rect());
}

// Paints the region in the control's own view. The scroll offset is in scaled pixels, so the
// painter is translated before it is scaled; the other way round the offset would be multiplied by
// the zoom as well.
void TextControl::paintCustomView(QPainter &painter, const QRect &region)
{
    const qreal z = scale();
    const QPointF offset = scrollOffset();
    const QAbstractTextDocumentLayout::PaintContext body = bodyPaintContext(true);
    if (m_viewMode != PageView) {
        painter.fillRect(region, palette().brush(QPalette::Base));
        painter.translate(-offset);
        painter.scale(z, z);
        QAbstractTextDocumentLayout::PaintContext context = body;
        // The region goes back to document pixels, so that the layout draws only what is needed: a
        // top of 200 scrolled by 1000 at scale 2 becomes 600.
        context.clip = QRectF(QRectF(region).translated(offset).topLeft() / z,
                              QSizeF(region.size()) / z);
        document()->documentLayout()->draw(&painter, context);
        paintGridLines(painter, *document(), context.clip);
        return;
    }
    painter.fillRect(region, DeskColor);
    const PageLayout &layout = pages();
    const PageParts parts = pageParts(document());
    PagePainter pagePainter(layout, parts);
    const QSizeF pageSize = layout.pageSize();
    const QRectF shown = QRectF(QRectF(region).translated(offset).topLeft() / z,
                                QSizeF(region.size()) / z);
    const qreal pitch = pageSize.height() + PageGap;
    // Only pages that can touch the region are visited. With pages 1100 high the pitch is 1116, so
    // a region from 1200 to 1800 gives (1200 - 16) / 1116 and 1800 / 1116, both cut to index 1.
    const int first = std::max(0, int((shown.top() - PageGap) / pitch));
    const int last = std::min(layout.pageCount() - 1, int(shown.bottom() / pitch));
    painter.translate(-offset);
    painter.scale(z, z);
    for (int index = first; index <= last; ++index) {
        const QPointF topLeft = pageTopLeft(index);
        const QRectF sheet(topLeft, pageSize);
        // The index range can include a page of which just the gap is in the region. The extra 3
        // units take in the shadow drawn below and to the right.
        if (!sheet.adjusted(0, 0, 3, 3).intersects(shown))
            continue;
        painter.fillRect(sheet.translated(3, 3), ShadowColor);
        painter.save();
        painter.translate(topLeft);
        const QRectF clip = shown.translated(-topLeft);
        pagePainter.paint(painter, index, body, clip);
        // Grid lines in the page's part of the text.
        const PageLayout::Slice slice = layout.slices().at(index);
        const QMarginsF margins = layout.margins();
        // From here the painter is in document coordinates, with the slice's top lying at the
        // page's upper margin.
        painter.translate(margins.left() - layout.documentOrigin(), margins.top() - slice.top);
        const QRectF band(layout.documentOrigin() - margins.left(), slice.top, pageSize.width(),
                          slice.bottom - slice.top);
        // A table that runs over a page break also has rows outside this slice; without the clip
        // their lines would appear in the page's margins.
        painter.setClipRect(band);
        paintGridLines(painter, *document(), band);
        painter.restore();
    }
}

// The page's place in viewport pixels, with the index counted from 0. Outside the page view, or
// for an index that does not exist, the rectangle is empty.
QRectF TextControl::pageRect(int index) const
{
    if (!customView() || m_viewMode != PageView || index < 0 || index >= pages().pageCount())
        return {};
    return QRectF(pageTopLeft(index) * scale() - scrollOffset(), pages().pageSize() * scale());
}

// The area of the text without margins, in viewport pixels. The index matters in the page view
// alone; the other views have one continuous area.
QRectF TextControl::textArea(int index) const
{
    const qreal origin = document()->documentMargin();
    if (m_viewMode == PageView && customView()) {
        const QRectF sheet = pageRect(index);
        if (sheet.isEmpty())
            return {};
        const QMarginsF margins = pages().margins() * scale();
        return sheet.marginsRemoved(margins);
    }
    const qreal factor = customView() ? scale() : 1;
    const QPointF topLeft = documentToViewport(QPointF(origin, origin));
    const QSizeF size = document()->documentLayout()->documentSize();
    const qreal width = m_viewMode == NormalNoWrap ? PageLayout::TextWidthOf(m_page)
                                                   : document()->textWidth() - 2 * origin;
    // A document whose width is not set reports -1, which would give a negative size here.
    return QRectF(topLeft, QSizeF(std::max(0.0, width), std::max(0.0, size.height() - 2 * origin))
                                   * factor);
}

// The edges are in viewport pixels, or none without a table at the caret. Just the caret's row is
// measured, and its middle serves as y so that the mapping picks the page the caret is on.
QList<qreal> TextControl::tableColumnEdges() const
{
    QList<qreal> edges;
    QTextTable *table = textCursor().currentTable();
    if (!table)
        return edges;
    ensureLaidOut();
    const int row = table->cellAt(textCursor()).row();
    const TableGeometry::Grid grid = TableGeometry::Measure(*table, row, row);
    const qreal y = documentCursorRect(textCursor()).center().y();
    for (const qreal x : grid.columnEdges)
        edges.append(documentToViewport(QPointF(x, y)).x());
    return edges;
}

void TextControl::setTableGridLines(bool on)
{
    if (m_gridLines == on)
        return;
    m_gridLines = on;
    viewport()->update();
}

// The cursor is set on the viewport, as that is the widget under the mouse. Values other than the
// two named ones give the text cursor.
void TextControl::setMousePointer(int pointer)
{
    m_mousePointer = pointer;
    viewport()->setCursor(pointer == PointerCross   ? Qt::CrossCursor
                          : pointer == PointerArrow ? Qt::ArrowCursor
                                                    : Qt::IBeamCursor);
}

// The caller owns the copy, so laying it out for print leaves the document on screen and its
// layout as they are.
std::unique_ptr<QTextDocument> TextControl::printCopy() const
{
    // Laid out at the page's text width at 96 dpi, so that the pages break exactly as the page
    // view shows them; the painter scales it to the device. The width comes before anything
    // asks for the layout, which would otherwise first lay the copy out at the view's width.
    std::unique_ptr<QTextDocument> copy(document()->clone());
    copy->setTextWidth(PageLayout::TextWidthOf(m_page) + 2 * copy->documentMargin());
    for (auto it = m_images.cbegin(); it != m_images.cend(); ++it)
        copy->addResource(QTextDocument::ImageResource, QUrl(it.key()), it.value());
    refuseOtherPictures(*copy, m_images.keys());
    FlowLayout::InstallIfSuited(*copy);
    m_windows->attach(*copy);
    return copy;
}

// Counts on a fresh copy, so the result does not depend on zoom or view mode. Each call clones and
// lays out the whole document.
int TextControl::printedPageCount() const
{
    const std::unique_ptr<QTextDocument> copy = printCopy();
    PageLayout layout;
    layout.update(*copy, m_page);
    return layout.pageCount();
}

QPageLayout TextControl::printPageLayout() const
{
    // The page's own size, whatever the device would offer.
    return QPageLayout(QPageSize(QSizeF(m_page.PageWidth / 20.0, m_page.PageHeight / 20.0),
                                 QPageSize::Point),
                       QPageLayout::Portrait,
                       QMarginsF());
}

// Prints the pages from FirstPage to LastPage, both counted from 1. False means that the painter
// could not start on the device or could not finish.
bool TextControl::print(QPagedPaintDevice &device, const PrintOptions &options) const
{
    const std::unique_ptr<QTextDocument> copy = printCopy();
    PageLayout layout;
    layout.update(*copy, m_page);
    PageParts parts = pageParts(copy.get());
    parts.Paper = colorFromOle(options.PaperColor);
    PagePainter pagePainter(layout, parts);

    // The page size has to be in place before the painter begins, as that opens the first page.
    device.setPageLayout(printPageLayout());
    // The range becomes first inclusive, last exclusive, counted from 0: pages 2 to 3 of 5 give
    // the indices 1 and 2. A LastPage of 0 or less prints to the end.
    const int first = std::max(1, options.FirstPage) - 1;
    const int last = options.LastPage > 0 ? std::min(options.LastPage, layout.pageCount())
                                          : layout.pageCount();
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    // The layout is in pixels at 96 dpi, so a device with 1200 dots per inch needs a factor of
    // 12.5.
    const qreal factor = device.logicalDpiX() / 96.0;
    for (int index = first; index < last; ++index) {
        if (index > first)
            device.newPage();
        painter.save();
        painter.scale(factor, factor);
        // The empty context has no caret and no selections, so neither shows up on paper.
        pagePainter.paint(painter, index, {}, {});
        painter.restore();
    }
    return painter.end();
}

} // namespace qx::platform
