// The text control's own layout of a document's body: blocks, lists and tables in the flow of
// their frame, placed as Qt's document layout places them, at a cost linear in the document.
//
// Qt's layout lays out every table cell twice (once to measure it), measures a nested table
// again at each level of nesting, and lays out a whole table after a change in one cell. This
// layout measures a block once and keeps the measure until the block changes, measures a table
// from its cells' measures, and lays out again only the frames a change lies in; a table whose
// cells did not change and whose width stayed keeps its geometry.
//
// The root frame's flow is laid out from the top only as far as it is shown or asked for; the
// height of the rest is estimated from what is laid out, so a long text costs its first screens
// until it is scrolled through.
//
// Positions follow Qt's layout: a block's text layout sits relative to the flow that holds it
// (the root frame, or a cell's content), a table relative to the flow around it; so the
// positions the rest of the control reads (block and frame rectangles, text lines) mean the same.
#pragma once

#include <QAbstractTextDocumentLayout>

#include <memory>

namespace qx::platform {

class FlowLayout final : public QAbstractTextDocumentLayout
{
    Q_OBJECT

public:
    explicit FlowLayout(QTextDocument *document);
    ~FlowLayout() override;

    // Whether the document's text is long, or its tables are large or deep enough that Qt's own
    // layout, which lays out a table as a whole after any change in it and a nested table twice
    // per level, would make the document slow to show and to edit. Such documents get this
    // layout.
    static bool Suits(const QTextDocument &document);
    // The tables of a document: their cells, and how deep they lie in each other.
    struct TableLoad
    {
        qint64 cells = 0;
        int depth = 0;
    };
    static TableLoad LoadOf(const QTextDocument &document);
    // The tables frame lies in, itself included when it is one.
    static int TablesAround(const QTextFrame *frame);
    static bool Suits(const TableLoad &load);
    // Gives the document this layout unless it has it already.
    static void Install(QTextDocument &document);
    // Install() for a document that Suits().
    static void InstallIfSuited(QTextDocument &document);

    // The width the document would take unwrapped, its margins included (QTextDocument's
    // idealWidth() knows only Qt's own layout).
    qreal idealWidth() const;

    // Where a block lies whose text waits for its line (a cell's text on one line), as
    // blockBoundingRect() gives it but without making the line; an empty rectangle for every
    // other block. Measuring all of a document's lines, as pages do, shapes no text again.
    QRectF oneLineRect(const QTextBlock &block) const;

    void draw(QPainter *painter, const PaintContext &context) override;
    int hitTest(const QPointF &point, Qt::HitTestAccuracy accuracy) const override;
    int pageCount() const override;
    QSizeF documentSize() const override;
    QRectF frameBoundingRect(QTextFrame *frame) const override;
    QRectF blockBoundingRect(const QTextBlock &block) const override;

protected:
    void documentChanged(int from, int charsRemoved, int charsAdded) override;

private:
    class Engine;
    // The size tells how far the layout has come: laid out further while drawing, the layout
    // says so once the paint is over.
    void reportSizeLater();

    std::unique_ptr<Engine> m_engine;
    QSizeF m_reportedSize;
    bool m_sizeReportQueued = false;
};

} // namespace qx::platform
