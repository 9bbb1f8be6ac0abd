#include "ContainerSectionWriter.h"

#include "ContainerStream.h"
#include "DocumentLimits.h"

#include <QDataStream>
#include <QHash>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>

#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace qx::platform::Container {

namespace {

// Writes one document as a section. The run formats are collected while the frame tree is
// written into a buffer, so that the table written in front of it holds only formats in use.
class SectionWriter final
{
public:
    SectionWriter(const QTextDocument &document, bool utf16, LayoutBudget &budget)
        : m_document(document)
        , m_allFormats(document.allFormats())
        , m_utf16(utf16)
        , m_budget(budget)
        , m_nesting(budget)
    {}

    void write(QDataStream &out, QSet<QString> &imageNames)
    {
        QByteArray tree;
        {
            QDataStream treeOut(&tree, QIODevice::WriteOnly);
            prepare(treeOut);
            writeChildren(treeOut, m_document.rootFrame()->begin(), /*documentStart*/ true);
        }
        // The root frame's format is written as it is: a new document has it outside the
        // format collection.
        QTextFormat rootFormat = m_document.rootFrame()->frameFormat();
        rootFormat.clearProperty(QTextFormat::ObjectIndex);
        DocumentLimits::Clamp(rootFormat);
        QFont font = m_document.defaultFont();
        DocumentLimits::Clamp(font);
        out << font << DocumentLimits::ClampedLength(m_document.documentMargin())
            << DocumentLimits::ClampedLength(m_document.indentWidth()) << rootFormat;
        out << quint32(m_formats.size());
        for (const QTextFormat &format : std::as_const(m_formats))
            out << format;
        out << quint32(m_listFormats.size());
        for (qint32 ref : std::as_const(m_listFormats))
            out << ref;
        out.writeRawData(tree.constData(), int(tree.size()));
        imageNames.unite(m_imageNames);
    }

private:
    // Section format number of the document's format index. Object indexes are dropped: they
    // are rebuilt when the objects are created on load.
    qint32 formatRef(int documentIndex)
    {
        auto it = m_refs.constFind(documentIndex);
        if (it != m_refs.cend())
            return *it;
        QTextFormat format = m_allFormats.value(documentIndex);
        format.clearProperty(QTextFormat::ObjectIndex);
        storeTabs(format);
        DocumentLimits::Clamp(format);
        if (format.isImageFormat())
            m_imageNames.insert(format.toImageFormat().name());
        const qint32 ref = qint32(m_formats.size());
        m_formats.append(format);
        m_refs.insert(documentIndex, ref);
        return ref;
    }

    qint32 listRef(QTextList *list)
    {
        if (!list)
            return EndOfList;
        auto it = m_lists.constFind(list);
        if (it != m_lists.cend())
            return *it;
        const qint32 ref = qint32(m_listFormats.size());
        m_listFormats.append(formatRef(list->formatIndex()));
        m_lists.insert(list, ref);
        return ref;
    }


    // keep-in-sync: frame-marker-blocks. The first block of a frame or cell and the block
    // behind a frame start with the frame's marker: their character format belongs to the
    // frame, is not written and not read.
    void writeChildren(QDataStream &out, QTextFrame::iterator it, bool documentStart = false)
    {
        int position = 0;
        writeChildrenUntil(out, it, position, /*end*/ -1, documentStart);
    }

    // Writes the children from it on that start before the document position end (-1: all up
    // to the frame's end) and leaves it at the first child behind them. position is where the
    // child at it starts; it is followed from child to child, which costs no search.
    void writeChildrenUntil(QDataStream &out,
                            QTextFrame::iterator &it,
                            int &position,
                            int end,
                            bool documentStart = false)
    {
        bool frameMarker = !documentStart;
        for (; !it.atEnd() && (end < 0 || position < end); ++it) {
            if (QTextFrame *frame = it.currentFrame()) {
                if (auto *table = qobject_cast<QTextTable *>(frame))
                    writeTable(out, table);
                else
                    writeFrame(out, frame);
                if (end >= 0)
                    position = frame->lastPosition() + 1;
                frameMarker = true;
            } else {
                const QTextBlock block = it.currentBlock();
                writeBlock(out, block, frameMarker);
                position += block.length();
                frameMarker = false;
            }
        }
        out << quint8(EndOfContent);
    }

    void writeBlock(QDataStream &out, const QTextBlock &block, bool frameMarker)
    {
        const Paragraph kind = frameMarker ? Paragraph::BroughtByFrame : Paragraph::Own;
        if (const QString outside = spendParagraph(m_budget, block.length() - 1, kind);
            !outside.isEmpty())
            raiseTooLarge(outside);
        out << quint8(BlockChild) << formatRef(block.blockFormatIndex())
            << (frameMarker ? EndOfList : formatRef(block.charFormatIndex()))
            << listRef(block.textList());
        // An empty paragraph has no fragments; finding them would search the document.
        for (auto it = block.length() > 1 ? block.begin() : QTextBlock::iterator(); !it.atEnd();
             ++it) {
            const QTextFragment fragment = it.fragment();
            if (isEmbeddedObject(fragment.charFormat())) {
                m_budget.embeddedObjects += fragment.length();
                if (m_budget.embeddedObjects > DocumentLimits::MaxEmbeddedObjects)
                    raiseTooLarge(u"it embeds too many input fields"_s);
            }
            if (const QString outside = spendRun(m_budget); !outside.isEmpty())
                raiseTooLarge(outside);
            out << formatRef(fragment.charFormatIndex());
            writeText(out, fragment.text(), m_utf16);
        }
        out << EndOfList;
    }

    // A cell at the place of the grid where it begins.
    struct Place
    {
        QTextTableCell cell;
        int row = 0;
        int column = 0;
    };

    // The table's cells in reading order. A place begins a cell unless the cell to its left or
    // above covers it too.
    static std::vector<Place> cellsOf(const QTextTable &table)
    {
        std::vector<Place> places;
        const int rows = table.rows();
        const int columns = table.columns();
        places.reserve(size_t(rows) * size_t(columns));
        for (int row = 0; row < rows; ++row) {
            for (int column = 0; column < columns; ++column) {
                const QTextTableCell cell = table.cellAt(row, column);
                if ((column > 0 && table.cellAt(row, column - 1) == cell)
                    || (row > 0 && table.cellAt(row - 1, column) == cell))
                    continue;
                places.push_back({cell, row, column});
            }
        }
        return places;
    }

    // A document the reader would refuse for its tables is not stored at all.
    void enter(qint64 cells, bool isTable)
    {
        if (const QString outside = m_nesting.enter(cells, isTable); !outside.isEmpty())
            raiseTooLarge(outside);
    }

    void writeTable(QDataStream &out, QTextTable *table)
    {
        if (table->columns() > DocumentLimits::MaxColumns)
            raiseTooLarge(u"a table has more than %1 columns"_s.arg(DocumentLimits::MaxColumns));
        const qint64 cells = qint64(table->rows()) * table->columns();
        enter(cells, /*isTable*/ true);
        // A cell's own row, column, end and contents each cost a search through the document:
        // the cells are found on the grid instead, and lie in the document in the same order.
        const std::vector<Place> places = cellsOf(*table);
        QByteArray cellBytes;
        {
            QDataStream cellsOut(&cellBytes, QIODevice::WriteOnly);
            prepare(cellsOut);
            QTextFrame::iterator content = table->begin();
            int position = places.empty() ? 0 : places.front().cell.firstPosition();
            for (size_t i = 0; i < places.size(); ++i) {
                const Place &p = places[i];
                const QTextCharFormat format = p.cell.format();
                cellsOut << qint32(p.row) << qint32(p.column) << qint32(format.tableCellRowSpan())
                         << qint32(format.tableCellColumnSpan())
                         << formatRef(p.cell.tableCellFormatIndex());
                const int end = i + 1 < places.size() ? places[i + 1].cell.firstPosition() : -1;
                writeChildrenUntil(cellsOut, content, position, end);
            }
            cellsOut << EndOfList;
        }
        if (!DocumentLimits::CellsFitBytes(cells, cellBytes.size()))
            raiseTooLarge(u"a large table has nearly all of its cells merged"_s);
        out << quint8(TableChild) << formatRef(table->formatIndex()) << qint32(table->rows())
            << qint32(table->columns());
        out.writeRawData(cellBytes.constData(), int(cellBytes.size()));
        m_nesting.leave(/*isTable*/ true);
    }

    void writeFrame(QDataStream &out, QTextFrame *frame)
    {
        enter(1, /*isTable*/ false);
        out << quint8(FrameChild) << formatRef(frame->formatIndex());
        writeChildren(out, frame->begin());
        m_nesting.leave(/*isTable*/ false);
    }

    const QTextDocument &m_document;
    const QList<QTextFormat> m_allFormats;
    const bool m_utf16;
    LayoutBudget &m_budget;
    Nesting m_nesting;
    QHash<int, qint32> m_refs;
    QList<QTextFormat> m_formats;
    QHash<QTextList *, qint32> m_lists;
    QList<qint32> m_listFormats;
    QSet<QString> m_imageNames;
};

} // namespace

void writeSection(QDataStream &out,
                  const QTextDocument &document,
                  bool utf16,
                  LayoutBudget &budget,
                  QSet<QString> &imageNames)
{
    SectionWriter(document, utf16, budget).write(out, imageNames);
}

} // namespace qx::platform::Container
