#include "FlowLayout.h"

#include "DocumentTables.h"
#include "FlowLayoutEngine.h"
#include "TextPictures.h"
#include "TextProperties.h"

#include <QTextDocument>
#include <QTextTable>

#include <climits>

namespace qx::platform {

FlowLayout::FlowLayout(QTextDocument *document)
    : QAbstractTextDocumentLayout(document)
    , m_engine(std::make_unique<Engine>(*this))
{}

FlowLayout::~FlowLayout() = default;

int FlowLayout::TablesAround(const QTextFrame *frame)
{
    int tables = 0;
    for (; frame; frame = frame->parentFrame())
        tables += qobject_cast<const QTextTable *>(frame) ? 1 : 0;
    return tables;
}

FlowLayout::TableLoad FlowLayout::LoadOf(const QTextDocument &document)
{
    TableLoad load;
    for (const QTextTable *table : TablesOf(document)) {
        load.cells += qint64(table->rows()) * table->columns();
        load.depth = std::max(load.depth, TablesAround(table));
    }
    return load;
}

bool FlowLayout::Suits(const TableLoad &load)
{
    // About 30 ms of Qt's layout for each change in tables of that many cells, and as much for
    // a table nested this deep.
    constexpr qint64 ManyCells = 1000;
    constexpr int DeepNesting = 5;
    return load.cells > ManyCells || load.depth >= DeepNesting;
}

bool FlowLayout::Suits(const QTextDocument &document)
{
    // Qt's layout lays a long text out to its end in timer steps after the first screen, a
    // quarter of a second of the main thread for 1 MB; this layout only what is shown.
    constexpr int LongText = 64 * 1024;
    return document.characterCount() > LongText || Suits(LoadOf(document));
}

void FlowLayout::InstallIfSuited(QTextDocument &document)
{
    if (Suits(document))
        Install(document);
}

void FlowLayout::Install(QTextDocument &document)
{
    // Asking a document without a layout for it would make Qt's, which lays it out at once.
    auto *previous = document.findChild<QAbstractTextDocumentLayout *>(QString(),
                                                                       Qt::FindDirectChildrenOnly);
    if (qobject_cast<FlowLayout *>(previous))
        return;
    auto *layout = new FlowLayout(&document);
    // The pictures and input fields keep their handlers, which know their sizes: the layout
    // before goes with the document's new one.
    for (const int type : {int(QTextFormat::ImageObject), TextProperty::EmbeddedObjectType}) {
        if (!previous)
            break;
        auto *handler = dynamic_cast<QObject *>(previous->handlerForObject(type));
        if (!handler)
            continue;
        if (handler->parent() == previous)
            handler->setParent(layout);
        layout->registerHandler(type, handler);
    }
    TextPictures::attach(*layout);
    document.setDocumentLayout(layout);
}

void FlowLayout::draw(QPainter *painter, const PaintContext &context)
{
    m_engine->draw(*painter, context);
}

int FlowLayout::hitTest(const QPointF &point, Qt::HitTestAccuracy accuracy) const
{
    return m_engine->hitTest(point, accuracy);
}

qreal FlowLayout::idealWidth() const
{
    return m_engine->idealWidth();
}

int FlowLayout::pageCount() const
{
    return 1;
}

QSizeF FlowLayout::documentSize() const
{
    return m_engine->size();
}

QRectF FlowLayout::frameBoundingRect(QTextFrame *frame) const
{
    return m_engine->frameRect(frame);
}

QRectF FlowLayout::blockBoundingRect(const QTextBlock &block) const
{
    return m_engine->blockRect(block);
}

QRectF FlowLayout::oneLineRect(const QTextBlock &block) const
{
    return m_engine->oneLineRect(block);
}

void FlowLayout::reportSizeLater()
{
    if (m_sizeReportQueued)
        return;
    m_sizeReportQueued = true;
    QMetaObject::invokeMethod(
            this,
            [this] {
                m_sizeReportQueued = false;
                if (document()->pageSize().isNull())
                    return;
                const QSizeF size = m_engine->size();
                if (size != m_reportedSize) {
                    m_reportedSize = size;
                    Q_EMIT documentSizeChanged(size);
                }
            },
            Qt::QueuedConnection);
}

void FlowLayout::documentChanged(int from, int charsRemoved, int charsAdded)
{
    m_engine->invalidate(from, charsRemoved, charsAdded);
    if (document()->pageSize().isNull())
        return;
    const QSizeF size = m_engine->size();
    if (size != m_reportedSize) {
        m_reportedSize = size;
        Q_EMIT documentSizeChanged(size);
    }
    Q_EMIT update(m_engine->changedArea());
}

} // namespace qx::platform
