/*
 * Turns a laid-out document into page slices. Page size and margins come from the settings in
 * twips; the line extents and forced breaks are gathered in document pixels from the layout, and
 * update walks them downwards once, cutting the text at the last gap between lines that fits. The
 * document must already be laid out at the page's text width, since nothing here lays it out
 * again. Comparisons allow half a pixel, so that rounding neither splits nor joins lines.
 */
#include "PageLayout.h"

#include "DocumentTables.h"
#include "FlowLayout.h"
#include "TableGeometry.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextTable>

#include <algorithm>
#include <vector>

namespace qx::platform {

namespace {

constexpr double TwipsPerPixel = 15;
// A page always shows some text, however small its text area is set.
constexpr double MinTextHeight = 48;

struct Span
{
    qreal top;
    qreal bottom;
};

// A paragraph that a page may break inside: its lines' extent.
struct Paragraph
{
    Span span;
    int block;
};

// The vertical extents of all lines of the document, merged where they overlap: a page may
// end only between two of them. paragraphs gets the paragraphs of more than one line.
std::vector<Span> lineSpans(const QTextDocument &document,
                            std::vector<qreal> &breaks,
                            std::vector<Paragraph> &paragraphs)
{
    std::vector<Span> lines;
    QAbstractTextDocumentLayout *layout = document.documentLayout();
    const auto *flow = qobject_cast<const FlowLayout *>(layout);
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QTextBlockFormat format = block.blockFormat();
        // A block for which the flow layout has a one-line rectangle counts as one line; a null
        // rectangle, or another layout, leads to the walk over its lines.
        QRectF rect = flow ? flow->oneLineRect(block) : QRectF();
        if (rect.isNull()) {
            rect = layout->blockBoundingRect(block);
            const QTextLayout *textLayout = block.layout();
            // Lines are placed relative to their text layout; this offset turns their y into
            // document y.
            const qreal origin = rect.top() - textLayout->boundingRect().top();
            const int count = textLayout->lineCount();
            for (int i = 0; i < count; ++i) {
                const QTextLine line = textLayout->lineAt(i);
                lines.push_back({origin + line.y(), origin + line.y() + line.height()});
            }
            if (count == 0)
                lines.push_back({rect.top(), rect.bottom()});
            if (count > 1)
                paragraphs.push_back({{origin + textLayout->lineAt(0).y(), lines.back().bottom},
                                      block.blockNumber()});
        } else {
            lines.push_back({rect.top(), rect.bottom()});
        }
        // The break lies above the top margin, so the margin moves to the new page with its
        // paragraph.
        if (format.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)
            breaks.push_back(rect.top() - format.topMargin());
        if (format.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysAfter)
            breaks.push_back(rect.bottom() + format.bottomMargin());
    }
    // A row of a table starts at its top line: a page ends in front of the line, not between
    // the line and the row's text.
    for (QTextTable *table : TablesOf(document)) {
        for (const TableGeometry::RowStart &row : TableGeometry::RowStarts(*table)) {
            // The extra pixel makes the span overlap the row's text by more than the merge
            // tolerance: box 100 and text 104 give 100 to 105, which joins a line starting at 104.
            if (row.box < row.text)
                lines.push_back({row.box, row.text + 1});
        }
    }
    // Blocks come in document order, but cells side by side share the same heights; merging needs
    // them ordered by top.
    std::sort(lines.begin(), lines.end(), [](const Span &a, const Span &b) {
        return a.top < b.top;
    });
    std::vector<Span> merged;
    for (const Span &line : lines) {
        // After a line from 0 to 20, one starting at 19.7 stays separate, while one from 19 to 40
        // extends the span to 0 to 40.
        if (!merged.empty() && line.top < merged.back().bottom - 0.5)
            merged.back().bottom = std::max(merged.back().bottom, line.bottom);
        else
            merged.push_back(line);
    }
    std::sort(breaks.begin(), breaks.end());
    return merged;
}

// Notes each paragraph in the pages whose top it stands across, lines above and below.
void noteContinued(QList<PageLayout::Slice> &slices, const std::vector<Paragraph> &paragraphs)
{
    for (const Paragraph &paragraph : paragraphs) {
        // The first page starting below the paragraph's top; a page that begins with the paragraph
        // does not continue it.
        auto slice = std::upper_bound(slices.begin(),
                                      slices.end(),
                                      paragraph.span.top + 0.5,
                                      [](qreal y, const PageLayout::Slice &s) { return y < s.top; });
        for (; slice != slices.end() && slice->top < paragraph.span.bottom - 0.5; ++slice)
            slice->continued.append(paragraph.block);
    }
}

} // namespace

QSizeF PageLayout::PageSizeOf(const PageSettings &page)
{
    return QSizeF(std::max(1.0, page.PageWidth / TwipsPerPixel),
                  std::max(1.0, page.PageHeight / TwipsPerPixel));
}

QMarginsF PageLayout::MarginsOf(const PageSettings &page)
{
    const QSizeF size = PageSizeOf(page);
    // Margins never leave less than an inch of text area, whatever the settings say.
    const auto fit = [](qreal a, qreal b, qreal length, qreal keep) {
        const qreal room = std::max(0.0, length - keep);
        if (a + b <= room)
            return std::pair{a, b};
        // Both margins shrink in proportion: 600 and 600 on a length of 816 with 96 kept have room
        // for 720, so each becomes 360.
        const qreal scale = room / std::max(1.0, a + b);
        return std::pair{a * scale, b * scale};
    };
    // A sheet narrower than 96 pixels keeps its whole width for text, and its side margins become
    // 0.
    const auto [left, right] = fit(page.MarginLeft / TwipsPerPixel,
                                   page.MarginRight / TwipsPerPixel,
                                   size.width(),
                                   std::min(96.0, size.width()));
    const auto [top, bottom] = fit(page.MarginTop / TwipsPerPixel,
                                   page.MarginBottom / TwipsPerPixel,
                                   size.height(),
                                   std::min(std::max(MinTextHeight, 96.0), size.height()));
    return QMarginsF(left, top, right, bottom);
}

qreal PageLayout::TextWidthOf(const PageSettings &page)
{
    const QMarginsF margins = MarginsOf(page);
    return PageSizeOf(page).width() - margins.left() - margins.right();
}

void PageLayout::update(const QTextDocument &document, const PageSettings &page)
{
    m_pageSize = PageSizeOf(page);
    m_margins = MarginsOf(page);
    m_origin = document.documentMargin();
    m_slices.clear();

    std::vector<qreal> breaks;
    std::vector<Paragraph> paragraphs;
    const std::vector<Span> lines = lineSpans(document, breaks, paragraphs);
    // A positive height guarantees that each page moves on, so the loop below ends.
    const qreal pageText = std::max(MinTextHeight, textHeight());
    const qreal end = lines.empty() ? m_origin : lines.back().bottom;
    qreal top = m_origin;
    size_t line = 0;
    size_t forced = 0;
    while (true) {
        while (line < lines.size() && lines[line].bottom <= top + 0.5)
            ++line;
        qreal bottom = top + pageText;
        // The first line that does not fit ends the page in front of it.
        for (size_t i = line; i < lines.size() && lines[i].top < bottom; ++i) {
            if (lines[i].bottom > bottom + 0.5) {
                // With a page from 4 to 904, a line from 890 to 910 ends it at 890. A line that
                // starts at the page's top is cut at 904 instead, as ending in front of it would
                // make no progress.
                if (lines[i].top > top + 0.5)
                    bottom = lines[i].top;
                break;
            }
        }
        // Breaks at or above the page's top are used up: one at the document's start adds no empty
        // page, and two at the same height count once.
        while (forced < breaks.size() && breaks[forced] <= top + 0.5)
            ++forced;
        if (forced < breaks.size() && breaks[forced] < bottom)
            bottom = breaks[forced];
        m_slices.append({top, bottom, {}});
        if (bottom >= end - 0.5)
            break;
        top = bottom;
    }
    // Needs the finished slices, as a paragraph may run across several pages.
    noteContinued(m_slices, paragraphs);
}

int PageLayout::pageOf(qreal documentY) const
{
    if (m_slices.isEmpty())
        return 0;
    // A y exactly on a boundary belongs to the later page, matching a slice's excluded bottom; a y
    // above the first slice gives page 0.
    const auto it = std::upper_bound(m_slices.cbegin(),
                                     m_slices.cend(),
                                     documentY,
                                     [](qreal y, const Slice &slice) { return y < slice.bottom; });
    return it == m_slices.cend() ? int(m_slices.size()) - 1 : int(it - m_slices.cbegin());
}

} // namespace qx::platform
