// Paints the pages of a text document: the sheet, header and footer in the margins, the
// page's part of the text and the text frames on it. The page view and printing share it.
#pragma once

#include "DocumentContent.h"
#include "PageLayout.h"

#include <QAbstractTextDocumentLayout>
#include <QColor>
#include <QList>
#include <QTextBlock>

QT_BEGIN_NAMESPACE
class QPainter;
class QTextDocument;
QT_END_NAMESPACE

namespace qx::platform {

struct PageParts
{
    struct Frame
    {
        TextFrameGeometry Geometry;
        QTextDocument *Content = nullptr;
    };

    const QTextDocument *Body = nullptr;
    // Laid out at the text width by the painter; null: none.
    QTextDocument *Header = nullptr;
    QTextDocument *Footer = nullptr;
    QTextDocument *FirstHeader = nullptr;
    QTextDocument *FirstFooter = nullptr;
    QList<Frame> Frames;
    HeaderFooterDistances Distances;
    QColor Paper = Qt::white;
};

class PagePainter final
{
public:
    PagePainter(const PageLayout &layout, const PageParts &parts);

    // Paints page index (0-based) with its top-left corner at the painter's origin, in
    // document pixels. body carries the caret and selections of the screen; clip (page
    // coordinates) limits the work to what is visible.
    void paint(QPainter &painter,
               int index,
               const QAbstractTextDocumentLayout::PaintContext &body,
               const QRectF &clip) const;

    // The document-pixel rectangle of a text frame, and the page (0-based) that shows it.
    QRectF frameRect(const TextFrameGeometry &frame) const;
    int frameRectPage(const TextFrameGeometry &frame) const;

    // Where the header's and footer's text areas lie on page index, in page coordinates.
    QRectF headerRect(int index) const;
    QRectF footerRect(int index) const;
    QTextDocument *headerOf(int index) const;
    QTextDocument *footerOf(int index) const;

    // Draws a text frame's border and text into rect (painter coordinates).
    static void PaintFrame(QPainter &painter, const QRectF &rect, const PageParts::Frame &frame);

private:
    // The paragraphs that run on over the top of the page into it, but those that the screen's
    // caret or a selection marks (the layout draws those: on screen only the page's lines show).
    QList<QTextBlock> continuedBlocks(const QAbstractTextDocumentLayout::PaintContext &body,
                                      const PageLayout::Slice &slice) const;
    // Draws the page's lines of such a paragraph, and its background.
    void paintContinued(QPainter &painter,
                        const QAbstractTextDocumentLayout::PaintContext &body,
                        const QTextBlock &block,
                        const PageLayout::Slice &slice) const;
    // Page fields of the part show page index + 1 and the page count.
    void paintPart(QPainter &painter, QTextDocument *shown, const QRectF &rect, int index) const;

    const PageLayout &m_layout;
    const PageParts &m_parts;
};

} // namespace qx::platform
