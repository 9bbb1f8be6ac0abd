// The pages of a text document: where its text is broken into pages, and where each page and
// its text area lie, in document pixels at 96 dpi. The page view and printing share it.
#pragma once

#include "PageSettings.h"

#include <QList>
#include <QMarginsF>
#include <QSizeF>

QT_BEGIN_NAMESPACE
class QTextDocument;
QT_END_NAMESPACE

namespace qx::platform {

class PageLayout final
{
public:
    // The part of the text that one page shows: document y from top (included) to bottom.
    struct Slice
    {
        qreal top = 0;
        qreal bottom = 0;
        // The block numbers of the paragraphs (in the body's flow or in table cells) that begin
        // on an earlier page and go on on this one.
        QList<int> continued;
    };

    // Breaks a document laid out at the page's text width into pages. A page ends in front of
    // the first line that would not fit whole, and in front of a paragraph that must start a
    // page (or behind one that must end it); a line taller than a page is cut.
    void update(const QTextDocument &document, const PageSettings &page);

    int pageCount() const { return int(m_slices.size()); }
    const QList<Slice> &slices() const { return m_slices; }
    // The page that shows document y (the last one below the text).
    int pageOf(qreal documentY) const;

    QSizeF pageSize() const { return m_pageSize; }
    QMarginsF margins() const { return m_margins; }
    qreal textWidth() const { return m_pageSize.width() - m_margins.left() - m_margins.right(); }
    qreal textHeight() const { return m_pageSize.height() - m_margins.top() - m_margins.bottom(); }
    // Document x and y of the top-left corner of the text area (the document margin, which the
    // page margins replace).
    qreal documentOrigin() const { return m_origin; }

    // The page's size and margins alone, for a document that is laid out later.
    static QSizeF PageSizeOf(const PageSettings &page);
    static QMarginsF MarginsOf(const PageSettings &page);
    static qreal TextWidthOf(const PageSettings &page);

private:
    QList<Slice> m_slices;
    QSizeF m_pageSize;
    QMarginsF m_margins;
    qreal m_origin = 0;
};

} // namespace qx::platform
