#include "ContainerSectionReader.h"

#include "ContainerStream.h"
#include "DocumentLimits.h"
#include "TableEdges.h"

#include <platform/runtime/SafeResources.h>

#include <QDataStream>
#include <QFont>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>

#include <algorithm>
#include <optional>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace qx::platform::Container {

namespace {

// Rebuilds one section into a fresh document through text cursors, the same operations an
// editing user causes, so the document is as consistent as one typed by hand. Nothing read is
// trusted: every count is held against the bytes left, every format against the limits of a
// stored document, every cell against its table, and the tables against the layout budget.
class SectionReader final
{
public:
    SectionReader(QDataStream &in, bool utf16, LayoutBudget &budget)
        : m_in(in)
        , m_utf16(utf16)
        , m_budget(budget)
        , m_nesting(budget)
    {}

    std::unique_ptr<QTextDocument> read()
    {
        auto document = std::make_unique<SafeTextDocument>();
        document->setUndoRedoEnabled(false);
        const QFont font = readFont();
        qreal margin = 0;
        qreal indentWidth = 0;
        m_in >> margin >> indentWidth;
        check();
        using DocumentLimits::MaxLength;
        if (!(margin >= 0 && margin <= MaxLength && indentWidth >= 0 && indentWidth <= MaxLength))
            raiseInvalid(u"the page margin is out of range"_s);
        const QTextFormat rootFormat = readFormat();
        if (!isPlainFrame(rootFormat))
            raiseInvalid(u"the page frame is damaged"_s);
        document->setDefaultFont(font);
        document->setDocumentMargin(margin);
        document->setIndentWidth(indentWidth);

        const quint32 formatCount = readCount();
        m_formats.reserve(int(formatCount));
        for (quint32 i = 0; i < formatCount; ++i)
            m_formats.append(readFormat());
        m_plainBlock.reserve(formatCount);
        m_plainCell.reserve(formatCount);
        for (const QTextFormat &stored : std::as_const(m_formats)) {
            m_plainBlock.push_back(stored.isBlockFormat() && stored == QTextBlockFormat());
            m_plainCell.push_back(stored.isCharFormat() && isPlainCell(stored));
            m_cellsAdopted = m_cellsAdopted
                             && (!stored.isCharFormat() || TableEdges::AdoptsCell(stored));
        }
        const quint32 listCount = readCount();
        for (quint32 i = 0; i < listCount; ++i) {
            qint32 ref = 0;
            m_in >> ref;
            m_listFormats.append(format(ref, &QTextFormat::isListFormat).toListFormat());
        }
        m_lists.assign(listCount, nullptr);

        document->rootFrame()->setFrameFormat(rootFormat.toFrameFormat());
        // A new frame, cell or document begins with a paragraph of this format.
        const QTextBlock first = document->begin();
        m_plainBlockIndex = first.blockFormat() == QTextBlockFormat() ? first.blockFormatIndex()
                                                                      : -1;
        QTextCursor cursor(document.get());
        // Inside one edit block a cursor neither creates the layout nor lays out the
        // paragraph it writes to after each run: the runs of a paragraph cost their length.
        cursor.beginEditBlock();
        readChildren(cursor, Start::Document);
        cursor.endEditBlock();
        return document;
    }

private:
    // How the block that the cursor stands in came to be, which decides what of a stored
    // block is applied to it. keep-in-sync: frame-marker-blocks
    enum class Start { Document, Frame, None };

    void check() const
    {
        if (m_in.status() != QDataStream::Ok)
            raiseInvalid(u"it ends early or is damaged"_s);
    }

    static bool isPlainFrame(const QTextFormat &format)
    {
        return format.isFrameFormat() && !format.isTableFormat();
    }

    // Whether a cell given this format is as a new cell is: QTextTableCell::setFormat keeps a
    // cell's spans and object and sets its object type.
    static bool isPlainCell(const QTextFormat &format)
    {
        const QMap<int, QVariant> properties = format.properties();
        return std::all_of(properties.keyBegin(), properties.keyEnd(), [](int property) {
            return property == QTextFormat::ObjectType || property == QTextFormat::ObjectIndex
                   || property == QTextFormat::TableCellRowSpan
                   || property == QTextFormat::TableCellColumnSpan;
        });
    }

    QFont readFont()
    {
        const QFont font = readScanned<QFont>(m_in, &StoredValueScanner::font);
        if (const QString outside = DocumentLimits::Check(font); !outside.isEmpty())
            raiseInvalid(outside);
        return font;
    }

    QTextFormat readFormat()
    {
        QTextFormat format = readStoredFormat(m_in);
        restoreTabs(format);
        return format;
    }

    quint32 readCount()
    {
        quint32 count = 0;
        m_in >> count;
        check();
        // Every entry takes at least one byte: more entries than bytes left is damage.
        if (count > quint32(m_in.device()->bytesAvailable()))
            raiseInvalid(u"a count is out of range"_s);
        return count;
    }

    qint32 readInt()
    {
        qint32 value = 0;
        m_in >> value;
        check();
        return value;
    }

    const QTextFormat &format(qint32 ref, bool (QTextFormat::*kind)() const)
    {
        check();
        if (ref < 0 || ref >= m_formats.size() || !(m_formats.at(ref).*kind)())
            raiseInvalid(u"a format reference is wrong"_s);
        return m_formats.at(ref);
    }


    void enter(qint64 cells, bool isTable)
    {
        if (const QString outside = m_nesting.enter(cells, isTable); !outside.isEmpty())
            raiseInvalid(outside);
    }

    void readChildren(QTextCursor &cursor, Start start)
    {
        for (;;) {
            quint8 kind = EndOfContent;
            m_in >> kind;
            check();
            switch (kind) {
            case EndOfContent:
                return;
            case BlockChild:
                readBlock(cursor, start);
                start = Start::None;
                break;
            case TableChild:
                readTable(cursor);
                start = Start::Frame;
                break;
            case FrameChild:
                readFrame(cursor);
                start = Start::Frame;
                break;
            default:
                raiseInvalid(u"an unknown part"_s);
            }
        }
    }

    void readBlock(QTextCursor &cursor, Start start)
    {
        const qint32 blockRef = readInt();
        const QTextBlockFormat blockFormat = format(blockRef, &QTextFormat::isBlockFormat)
                                                     .toBlockFormat();
        const qint32 charRef = readInt();
        const qint32 listRef = readInt();
        if (listRef < EndOfList || listRef >= qint64(m_lists.size()))
            raiseInvalid(u"a list reference is wrong"_s);

        switch (start) {
        case Start::Document:
            cursor.setBlockFormat(blockFormat);
            cursor.setBlockCharFormat(format(charRef, &QTextFormat::isCharFormat).toCharFormat());
            break;
        case Start::Frame:
            // Most paragraphs that a cell or frame begins with keep the format they came with;
            // setting it again costs as much as building the cell.
            if (!m_plainBlock[size_t(blockRef)]
                || cursor.block().blockFormatIndex() != m_plainBlockIndex)
                cursor.setBlockFormat(blockFormat);
            break;
        case Start::None:
            cursor.insertBlock(blockFormat,
                               format(charRef, &QTextFormat::isCharFormat).toCharFormat());
            break;
        }
        if (listRef != EndOfList) {
            QTextList *&list = m_lists[size_t(listRef)];
            if (list)
                list->add(cursor.block());
            else
                list = cursor.createList(m_listFormats.at(listRef));
        }
        // Qt lays out a paragraph as a whole: one longer than it lays out in time, or with more
        // changes of format, goes on in a new paragraph of the same formats.
        Paragraph kind = start == Start::Frame ? Paragraph::BroughtByFrame : Paragraph::Own;
        qint64 length = 0;
        qint64 runs = 0;
        for (qint32 ref = readInt(); ref != EndOfList; ref = readInt()) {
            const QTextCharFormat charFormat = format(ref, &QTextFormat::isCharFormat).toCharFormat();
            const QString text = readText(m_in, m_utf16);
            if (const QString outside = spendRun(m_budget); !outside.isEmpty())
                raiseInvalid(outside);
            if (isEmbeddedObject(charFormat)) {
                m_budget.embeddedObjects += text.size();
                if (m_budget.embeddedObjects > DocumentLimits::MaxEmbeddedObjects)
                    raiseInvalid(u"it embeds too many input fields"_s);
            }
            for (qsizetype at = 0; at < text.size();) {
                qsizetype part = std::min(text.size() - at,
                                          qsizetype(DocumentLimits::MaxParagraphLength - length));
                if (part > 0 && at + part < text.size() && text.at(at + part - 1).isHighSurrogate())
                    --part; // a character of two halves stays in one paragraph
                if (part == 0 || runs >= DocumentLimits::MaxParagraphRuns) {
                    spend(length, kind);
                    kind = Paragraph::Own;
                    cursor.insertBlock(cursor.blockFormat(), cursor.blockCharFormat());
                    length = 0;
                    runs = 0;
                    continue;
                }
                cursor.insertText(text.mid(at, part), charFormat);
                at += part;
                length += part;
                ++runs;
            }
        }
        spend(length, kind);
    }

    void spend(qint64 paragraphLength, Paragraph kind)
    {
        if (const QString outside = spendParagraph(m_budget, paragraphLength, kind);
            !outside.isEmpty())
            raiseInvalid(outside);
    }

    void readTable(QTextCursor &cursor)
    {
        const QTextTableFormat tableFormat = format(readInt(), &QTextFormat::isTableFormat)
                                                     .toTableFormat();
        const qint64 rows = readInt();
        const qint64 columns = readInt();
        if (rows < 1 || columns < 1 || columns > DocumentLimits::MaxColumns)
            raiseInvalid(u"a table size is out of range"_s);
        const qint64 cells = rows * columns;
        if (!DocumentLimits::CellsFitBytes(cells, m_in.device()->bytesAvailable()))
            raiseInvalid(u"a table size is out of range"_s);
        enter(cells, /*isTable*/ true);
        // A table with collapsed borders whose cells all let it take the drawn form is made in
        // that form and gets its edges while it is filled.
        const bool adopting = m_cellsAdopted && TableEdges::Adopts(tableFormat);
        QTextTable *table = cursor.insertTable(int(rows),
                                               int(columns),
                                               adopting ? TableEdges::AdoptedFormat(tableFormat)
                                                        : tableFormat);
        std::optional<TableEdges::FillingAdoption> adoption;
        if (adopting)
            adoption.emplace(*table);
        // The format every new cell has, when it is one of no properties of its own.
        const QTextTableCell firstCell = table->cellAt(0, 0);
        CellPreset preset;
        preset.index = isPlainCell(firstCell.format()) ? firstCell.tableCellFormatIndex() : -1;
        QTextCursor cellCursor = firstCell.firstCursorPosition();
        // The cells come in reading order, each on a place that no cell before covers, so that
        // every merge joins cells that are still single.
        std::vector<bool> covered(size_t(cells), false);
        qint64 next = 0;
        for (qint64 row = readInt(); row != EndOfList; row = readInt()) {
            const qint64 column = readInt();
            const qint64 rowSpan = readInt();
            const qint64 columnSpan = readInt();
            if (row < 0 || column < 0 || rowSpan < 1 || columnSpan < 1 || row + rowSpan > rows
                || column + columnSpan > columns || row * columns + column < next)
                raiseInvalid(u"a table cell is out of range"_s);
            for (qint64 r = row; r < row + rowSpan; ++r) {
                for (qint64 c = column; c < column + columnSpan; ++c) {
                    const size_t at = size_t(r * columns + c);
                    if (covered[at])
                        raiseInvalid(u"table cells overlap"_s);
                    covered[at] = true;
                }
            }
            const bool first = next == 0;
            next = row * columns + column + 1;
            const qint32 cellRef = readInt();
            const QTextCharFormat cellFormat = format(cellRef, &QTextFormat::isCharFormat)
                                                       .toCharFormat();
            if (first && adoption)
                presetCells(*table, cellRef, adoption->preset(cellFormat));
            else if (first && !m_plainCell[size_t(cellRef)])
                preset = presetCells(*table, cellRef, cellFormat);
            if (rowSpan > 1 || columnSpan > 1)
                table->mergeCells(int(row), int(column), int(rowSpan), int(columnSpan));
            QTextTableCell cell = table->cellAt(int(row), int(column));
            const bool presetFits = cellRef == preset.ref
                                    || (preset.ref < 0 && m_plainCell[size_t(cellRef)]);
            if (adoption)
                adoption->place(int(row),
                                int(column),
                                int(rowSpan),
                                int(columnSpan),
                                cellRef,
                                cellFormat);
            else if (!presetFits || cell.tableCellFormatIndex() != preset.index)
                cell.setFormat(cellFormat);
            // Within the edit block a cursor moves without laying anything out.
            cellCursor.setPosition(cell.firstPosition());
            readChildren(cellCursor, Start::Frame);
        }
        m_nesting.leave(/*isTable*/ true);
        if (adoption) {
            if (!adoption->started())
                presetCells(*table, -1, adoption->preset(QTextCharFormat()));
            adoption->finish();
        }
        TableEdges::Adopt(*table);
        cursor = table->lastCursorPosition();
        cursor.movePosition(QTextCursor::NextCharacter);
    }

    // The format the cells of a new table start with, and the stored format it is (-1 for
    // the plain one of a new cell).
    struct CellPreset
    {
        qint32 ref = -1;
        int index = -1;
    };

    // Gives every cell of a table that holds nothing yet the first cell's format in one
    // change: a table's cells mostly share their lines, and setting a cell's format one by one
    // is most of the cost of a large table. The first cell is read before anything is merged.
    static CellPreset presetCells(QTextTable &table, qint32 ref, QTextCharFormat format)
    {
        // What QTextTableCell::setFormat would make of it for a cell without spans.
        format.clearProperty(QTextFormat::ObjectIndex);
        format.clearProperty(QTextFormat::TableCellRowSpan);
        format.clearProperty(QTextFormat::TableCellColumnSpan);
        format.setObjectType(QTextFormat::TableCellObject);
        // From the first cell's marker up to the table's end marker: only the cells' markers,
        // each keeping the table it belongs to.
        QTextCursor cells(table.document());
        cells.setPosition(table.firstPosition() - 1);
        cells.setPosition(table.lastPosition(), QTextCursor::KeepAnchor);
        cells.setCharFormat(format);
        return {ref, table.cellAt(0, 0).tableCellFormatIndex()};
    }

    void readFrame(QTextCursor &cursor)
    {
        const qint32 ref = readInt();
        // A table format would make the frame a table without cells.
        if (!isPlainFrame(format(ref, &QTextFormat::isFrameFormat)))
            raiseInvalid(u"a format reference is wrong"_s);
        enter(1, /*isTable*/ false);
        QTextFrame *frame = cursor.insertFrame(m_formats.at(ref).toFrameFormat());
        readChildren(cursor, Start::Frame);
        m_nesting.leave(/*isTable*/ false);
        cursor = frame->lastCursorPosition();
        cursor.movePosition(QTextCursor::NextCharacter);
    }

    QDataStream &m_in;
    const bool m_utf16;
    LayoutBudget &m_budget;
    Nesting m_nesting;
    QList<QTextFormat> m_formats;
    // Per stored format: whether a paragraph or cell given it keeps what it has when new.
    std::vector<bool> m_plainBlock;
    std::vector<bool> m_plainCell;
    // Whether every format of the section would let a table with collapsed borders take the
    // drawn form as a cell's.
    bool m_cellsAdopted = true;
    int m_plainBlockIndex = -1;
    QList<QTextListFormat> m_listFormats;
    std::vector<QTextList *> m_lists;
};

} // namespace

std::unique_ptr<QTextDocument> readSection(QDataStream &in, bool utf16, LayoutBudget &budget)
{
    return SectionReader(in, utf16, budget).read();
}

} // namespace qx::platform::Container
