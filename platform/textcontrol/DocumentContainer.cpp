#include "DocumentContainer.h"

#include "DocumentCompression.h"
#include "DocumentLimits.h"
#include "StoredValueScanner.h"
#include "TableEdges.h"
#include "TextControlError.h"
#include "TextProperties.h"

#include <platform/runtime/ComError.h>
#include <platform/runtime/SafeResources.h>

#include <QBuffer>
#include <QDataStream>
#include <QFont>
#include <QHash>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>

#include <QtEndian>

#include <algorithm>
#include <optional>
#include <cstring>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace qx::platform {

namespace {

constexpr char Magic[4] = {'Q', 'X', 'T', 'D'};
constexpr int HeaderSize = 8;
constexpr auto StreamVersion = QDataStream::Qt_6_4;

// keep-in-sync: container-children. Stored numbers; append only.
enum ChildKind : quint8 { EndOfContent = 0, BlockChild = 1, TableChild = 2, FrameChild = 3 };
constexpr qint32 EndOfList = -1;

using DocumentLimits::MaxNesting;
using DocumentLimits::MaxTableNesting;

constexpr int MaxStyleName = 255;

bool storesUtf16(int formatTag)
{
    return formatTag == 8;
}

[[noreturn]] void raiseInvalid(const QString &detail)
{
    throw ComError(TextControlError::InvalidDocument,
                   u"The document cannot be read: %1."_s.arg(detail),
                   u"TextControl"_s);
}

[[noreturn]] void raiseTooLarge(const QString &detail)
{
    throw ComError(TextControlError::DocumentTooLarge,
                   u"The document cannot be stored: %1."_s.arg(detail),
                   u"TextControl"_s);
}

// What the tables and frames of a whole document (body, header and footer) cost to lay out.
struct LayoutBudget
{
    qint64 spent = 0;
    // Characters that show an embedded window, in all parts together.
    qint64 embeddedObjects = 0;
    // Characters of all parts together, a paragraph's end among them.
    qint64 characters = 0;
    qint64 paragraphs = 0;
    qint64 runs = 0;
};

// Why one more run of format does not fit the document; empty when it does. Every run is shaped
// on its own, in a cell too: the runs bound how much text a document's tables hold.
QString spendRun(LayoutBudget &budget)
{
    if (++budget.runs > DocumentLimits::MaxRuns)
        return u"it changes its format more than %1 times"_s.arg(DocumentLimits::MaxRuns);
    return {};
}

// How a paragraph came to be. A table cell or frame brings its first paragraph, and the one
// behind it, with it: those are paid for by the cell's cost, not from the paragraphs.
enum class Paragraph { Own, BroughtByFrame };

// Why a paragraph of length characters does not fit the document; empty when it does. The
// whole text is held in memory and laid out paragraph by paragraph.
QString spendParagraph(LayoutBudget &budget, qint64 length, Paragraph kind)
{
    if (kind == Paragraph::Own && ++budget.paragraphs > DocumentLimits::MaxParagraphs)
        return u"it holds more than %1 paragraphs"_s.arg(DocumentLimits::MaxParagraphs);
    budget.characters += length + 1;
    if (budget.characters > DocumentLimits::MaxCharacters)
        return u"it holds more than %1 characters"_s.arg(DocumentLimits::MaxCharacters);
    return {};
}

// Tab stops are kept in a text property of their own while stored.
void storeTabs(QTextFormat &format)
{
    if (!format.isBlockFormat() || !format.hasProperty(QTextFormat::TabPositions))
        return;
    QStringList stops;
    for (const QTextOption::Tab &tab : format.toBlockFormat().tabPositions()) {
        if (stops.size() == DocumentLimits::MaxListedValues)
            break;
        const double position = std::clamp(tab.position, 0.0, DocumentLimits::MaxLength);
        stops << QString::number(position, 'g', 10) + u' ' + QString::number(int(tab.type));
    }
    format.clearProperty(QTextFormat::TabPositions);
    if (!stops.isEmpty())
        format.setProperty(TextProperty::TabStops, stops.join(u';'));
}

void restoreTabs(QTextFormat &format)
{
    if (!format.isBlockFormat() || !format.hasProperty(TextProperty::TabStops))
        return;
    const QStringList stops = format.stringProperty(TextProperty::TabStops).split(u';');
    format.clearProperty(TextProperty::TabStops);
    if (stops.size() > DocumentLimits::MaxListedValues)
        raiseInvalid(u"a paragraph holds too many tab stops"_s);
    QList<QTextOption::Tab> tabs;
    for (const QString &stop : stops) {
        const QStringList parts = stop.split(u' ');
        bool positionOk = false;
        bool typeOk = false;
        const double position = parts.value(0).toDouble(&positionOk);
        const int type = parts.value(1).toInt(&typeOk);
        if (parts.size() != 2 || !positionOk || !typeOk || type < QTextOption::LeftTab
            || type > QTextOption::DelimiterTab || !(position >= 0)
            || position > DocumentLimits::MaxLength)
            raiseInvalid(u"a tab stop is damaged"_s);
        tabs.append(QTextOption::Tab(position, QTextOption::TabType(type)));
    }
    QTextBlockFormat block = format.toBlockFormat();
    block.setTabPositions(tabs);
    format = block;
}

bool isEmbeddedObject(const QTextFormat &format)
{
    return format.objectType() == TextProperty::EmbeddedObjectType;
}

// The tables and frames around the part being written or read, paid from the budget. The
// writer and the reader apply the same rules, so that nothing stored is refused.
class Nesting final
{
public:
    explicit Nesting(LayoutBudget &budget)
        : m_budget(budget)
    {}

    // Why the table (rows x columns cells) or frame (one cell) breaks the limits; empty when
    // it fits.
    QString enter(qint64 cells, bool isTable)
    {
        ++m_level;
        if (isTable)
            ++m_tableLevel;
        if (m_level > MaxNesting || m_tableLevel > MaxTableNesting)
            return u"tables or frames are nested too deeply"_s;
        const qint64 cost = DocumentLimits::TableCost(cells, m_tableLevel + (isTable ? 0 : 1));
        if (cost > DocumentLimits::MaxCost - m_budget.spent)
            return u"its tables hold too many cells"_s;
        m_budget.spent += cost;
        return {};
    }

    void leave(bool isTable)
    {
        --m_level;
        if (isTable)
            --m_tableLevel;
    }

private:
    LayoutBudget &m_budget;
    int m_level = 0;
    int m_tableLevel = 0;
};

QDataStream &prepare(QDataStream &stream)
{
    stream.setVersion(StreamVersion);
    stream.setByteOrder(QDataStream::LittleEndian);
    return stream;
}

void writeText(QDataStream &out, const QString &text, bool utf16)
{
    if (utf16)
        out << text;
    else
        out << text.toUtf8();
}

QString readText(QDataStream &in, bool utf16)
{
    QString text;
    if (utf16) {
        in >> text;
    } else {
        QByteArray utf8;
        in >> utf8;
        text = QString::fromUtf8(utf8);
    }
    if (in.status() != QDataStream::Ok)
        raiseInvalid(u"it ends early or is damaged"_s);
    return text;
}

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

// Lets Qt's reader at bytes the scanner accepted; it must then take exactly those bytes.
template<typename T>
T readScanned(QDataStream &in, bool (StoredValueScanner::*shape)())
{
    QIODevice *device = in.device();
    const qint64 start = device->pos();
    if (!(StoredValueScanner(in).*shape)())
        raiseInvalid(u"a format is damaged"_s);
    const qint64 end = device->pos();
    device->seek(start);
    T value;
    in >> value;
    if (in.status() != QDataStream::Ok || device->pos() != end)
        raiseInvalid(u"a format is damaged"_s);
    return value;
}

// Object indexes are the document's own business: one read from bytes could tie text to a
// table or frame it does not belong to.
QTextFormat readStoredFormat(QDataStream &in)
{
    QTextFormat format = readScanned<QTextFormat>(in, &StoredValueScanner::format);
    format.clearProperty(QTextFormat::ObjectIndex);
    if (const QString outside = DocumentLimits::Check(format); !outside.isEmpty())
        raiseInvalid(outside);
    return format;
}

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
        QTextTable *table = cursor.insertTable(int(rows), int(columns), tableFormat);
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
            if (first && !m_plainCell[size_t(cellRef)])
                preset = presetCells(*table, cellRef, cellFormat);
            if (rowSpan > 1 || columnSpan > 1)
                table->mergeCells(int(row), int(column), int(rowSpan), int(columnSpan));
            QTextTableCell cell = table->cellAt(int(row), int(column));
            const bool presetFits = cellRef == preset.ref
                                    || (preset.ref < 0 && m_plainCell[size_t(cellRef)]);
            if (!presetFits || cell.tableCellFormatIndex() != preset.index)
                cell.setFormat(cellFormat);
            // Within the edit block a cursor moves without laying anything out.
            cellCursor.setPosition(cell.firstPosition());
            readChildren(cellCursor, Start::Frame);
        }
        m_nesting.leave(/*isTable*/ true);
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
    int m_plainBlockIndex = -1;
    QList<QTextListFormat> m_listFormats;
    std::vector<QTextList *> m_lists;
};

void writePage(QDataStream &out, const PageSettings &stored)
{
    const PageSettings page = DocumentLimits::Clamped(stored);
    out << qint32(page.MarginTop) << qint32(page.MarginBottom) << qint32(page.MarginLeft)
        << qint32(page.MarginRight) << qint32(page.PageWidth) << qint32(page.PageHeight)
        << qint32(page.Orientation);
}

PageSettings readPage(QDataStream &in)
{
    qint32 v[7] = {};
    for (qint32 &value : v)
        in >> value;
    const PageSettings page{v[0], v[1], v[2], v[3], v[4], v[5], v[6]};
    if (in.status() == QDataStream::Ok) {
        if (const QString outside = DocumentLimits::Check(page); !outside.isEmpty())
            raiseInvalid(outside);
    }
    return page;
}

// Pays the tables and frames inside frame but those that lie wholly in [from, to), the
// selection that an addition replaces; false when they break the limits.
bool spendFrames(const QTextFrame *frame, Nesting &nesting, int from, int to)
{
    const QList<QTextFrame *> children = frame->childFrames();
    for (const QTextFrame *child : children) {
        if (child->firstPosition() >= from && child->lastPosition() < to)
            continue;
        const auto *table = qobject_cast<const QTextTable *>(child);
        const qint64 cells = table ? qint64(table->rows()) * table->columns() : 1;
        if (!nesting.enter(cells, table != nullptr).isEmpty()
            || !spendFrames(child, nesting, from, to))
            return false;
        nesting.leave(table != nullptr);
    }
    return true;
}

void addImages(QTextDocument *document, const QHash<QString, QByteArray> &images)
{
    if (!document)
        return;
    for (auto it = images.cbegin(); it != images.cend(); ++it)
        document->addResource(QTextDocument::ImageResource, QUrl(it.key()), it.value());
}

void readEmbedded(QDataStream &in, bool utf16, LayoutBudget &budget, DocumentContent &content)
{
    quint32 count = 0;
    in >> count;
    if (in.status() != QDataStream::Ok || count > quint32(DocumentLimits::MaxEmbeddedObjects))
        raiseInvalid(u"the input fields are damaged"_s);
    for (quint32 i = 0; i < count; ++i) {
        qint32 id = 0;
        in >> id;
        if (in.status() != QDataStream::Ok || id < 1 || id > DocumentLimits::MaxFieldId
            || content.Embedded.count(id))
            raiseInvalid(u"an input field is damaged"_s);
        content.Embedded[id] = SectionReader(in, utf16, budget).read();
    }
}

void readFrames(QDataStream &in, bool utf16, LayoutBudget &budget, DocumentContent &content)
{
    quint32 count = 0;
    in >> count;
    if (in.status() != QDataStream::Ok || count > quint32(DocumentLimits::MaxTextFrames))
        raiseInvalid(u"the text frames are damaged"_s);
    for (quint32 i = 0; i < count; ++i) {
        qint32 v[10] = {};
        for (qint32 &value : v)
            in >> value;
        StoredTextFrame frame;
        frame.Id = v[0];
        frame.Geometry = TextFrameGeometry{v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9]};
        const bool idTaken = std::any_of(content.Frames.cbegin(),
                                         content.Frames.cend(),
                                         [&](const StoredTextFrame &f) { return f.Id == frame.Id; });
        if (in.status() != QDataStream::Ok || frame.Id < 1 || frame.Id > DocumentLimits::MaxFieldId
            || idTaken || !DocumentLimits::Check(frame.Geometry).isEmpty())
            raiseInvalid(u"a text frame is damaged"_s);
        // A frame costs one cell at the text's level, like a frame in the text.
        Nesting nesting(budget);
        if (!nesting.enter(1, /*isTable*/ false).isEmpty())
            raiseInvalid(u"its tables hold too many cells"_s);
        frame.Content = SectionReader(in, utf16, budget).read();
        content.Frames.push_back(std::move(frame));
    }
}

void readStyles(QDataStream &in, bool utf16, DocumentContent &content)
{
    quint32 count = 0;
    in >> count;
    if (in.status() != QDataStream::Ok || count > quint32(DocumentLimits::MaxStyles))
        raiseInvalid(u"the styles are damaged"_s);
    for (quint32 i = 0; i < count; ++i) {
        TextStyle style;
        style.Name = readText(in, utf16);
        const QTextFormat characters = readStoredFormat(in);
        const QTextFormat paragraph = readStoredFormat(in);
        if (style.Name.isEmpty() || style.Name.size() > MaxStyleName
            || !characters.isCharFormat() || !paragraph.isBlockFormat())
            raiseInvalid(u"a style is damaged"_s);
        style.Characters = characters.toCharFormat();
        style.Paragraph = paragraph.toBlockFormat();
        content.Styles.append(style);
    }
}

// Behind the styles, so that a reader that knows no distances stops before them.
void writeDistances(QDataStream &out, const HeaderFooterDistances &distances)
{
    for (const int twips :
         {distances.Header, distances.FirstHeader, distances.Footer, distances.FirstFooter})
        out << qint32(std::clamp(twips, 0, DocumentLimits::MaxPageTwips));
}

HeaderFooterDistances readDistances(QDataStream &in)
{
    HeaderFooterDistances distances;
    for (int *twips :
         {&distances.Header, &distances.FirstHeader, &distances.Footer, &distances.FirstFooter}) {
        qint32 value = 0;
        in >> value;
        if (in.status() != QDataStream::Ok || value < 0 || value > DocumentLimits::MaxPageTwips)
            raiseInvalid(u"the header and footer distances are damaged"_s);
        *twips = value;
    }
    return distances;
}

// The part of a container behind its header (and, from version 2 on, behind the body's
// length and compression).
DocumentContent readBody(const QByteArray &body, bool utf16, bool withExtraParts)
{
    QBuffer buffer;
    buffer.setData(body);
    buffer.open(QIODevice::ReadOnly);
    QDataStream in(&buffer);
    prepare(in);

    DocumentContent content;
    content.Page = readPage(in);
    quint8 hasColor = 0;
    qint32 color = 0;
    in >> hasColor >> color;
    if (hasColor)
        content.PageColor = color;
    quint32 imageCount = 0;
    in >> imageCount;
    if (in.status() != QDataStream::Ok || imageCount > quint32(buffer.bytesAvailable()))
        raiseInvalid(u"the picture table is damaged"_s);
    for (quint32 i = 0; i < imageCount; ++i) {
        QString name;
        QByteArray image;
        in >> name >> image;
        if (in.status() != QDataStream::Ok)
            raiseInvalid(u"a picture is damaged"_s);
        content.Images.insert(name, image);
    }

    LayoutBudget budget;
    content.Body = SectionReader(in, utf16, budget).read();
    std::vector<std::unique_ptr<QTextDocument> *> optionalParts{&content.Header, &content.Footer};
    if (withExtraParts) {
        optionalParts.push_back(&content.FirstHeader);
        optionalParts.push_back(&content.FirstFooter);
    }
    for (auto *part : optionalParts) {
        quint8 present = 0;
        in >> present;
        if (in.status() != QDataStream::Ok)
            raiseInvalid(u"it ends early"_s);
        if (present)
            *part = SectionReader(in, utf16, budget).read();
    }
    if (withExtraParts) {
        readEmbedded(in, utf16, budget, content);
        readFrames(in, utf16, budget, content);
        readStyles(in, utf16, content);
        if (in.status() != QDataStream::Ok)
            raiseInvalid(u"it ends early"_s);
        // Documents saved before the distances were kept end here and get the standard ones.
        if (!in.atEnd())
            content.Distances = readDistances(in);
    }
    std::vector<QTextDocument *> parts{content.Body.get(),
                                       content.Header.get(),
                                       content.Footer.get(),
                                       content.FirstHeader.get(),
                                       content.FirstFooter.get()};
    for (const auto &[id, part] : content.Embedded)
        parts.push_back(part.get());
    for (const StoredTextFrame &frame : content.Frames)
        parts.push_back(frame.Content.get());
    for (QTextDocument *part : parts)
        addImages(part, content.Images);
    return content;
}

} // namespace

bool DocumentContainer::isContainer(const QByteArray &bytes)
{
    return bytes.size() >= HeaderSize && std::equal(Magic, Magic + 4, bytes.constData());
}

int DocumentContainer::formatTag(const QByteArray &bytes)
{
    if (!isContainer(bytes))
        return 0;
    return quint8(bytes[6]) | (quint8(bytes[7]) << 8);
}

QByteArray DocumentContainer::save(const DocumentParts &content,
                                   int formatTag,
                                   Compression compression)
{
    const bool utf16 = storesUtf16(formatTag);
    QSet<QString> imageNames;
    QByteArray sections;
    {
        QDataStream out(&sections, QIODevice::WriteOnly);
        prepare(out);
        LayoutBudget budget;
        const auto writeSection = [&](const QTextDocument &part) {
            SectionWriter(part, utf16, budget).write(out, imageNames);
        };
        const auto writeOptional = [&](const QTextDocument *part) {
            out << quint8(part ? 1 : 0);
            if (part)
                writeSection(*part);
        };
        writeSection(*content.Body);
        for (const QTextDocument *part :
             {content.Header, content.Footer, content.FirstHeader, content.FirstFooter})
            writeOptional(part);
        if (content.Embedded.size() > size_t(DocumentLimits::MaxEmbeddedObjects))
            raiseTooLarge(u"it embeds too many input fields"_s);
        out << quint32(content.Embedded.size());
        for (const auto &[id, part] : content.Embedded) {
            out << qint32(std::clamp(id, 1, DocumentLimits::MaxFieldId));
            writeSection(*part);
        }
        if (content.Frames.size() > DocumentLimits::MaxTextFrames)
            raiseTooLarge(u"it holds too many text frames"_s);
        out << quint32(content.Frames.size());
        for (const DocumentParts::Frame &frame : content.Frames) {
            const TextFrameGeometry g = DocumentLimits::Clamped(frame.Geometry);
            out << qint32(std::clamp(frame.Id, 1, DocumentLimits::MaxFieldId)) << qint32(g.Left)
                << qint32(g.Top) << qint32(g.Width) << qint32(g.Height) << qint32(g.BorderWidth)
                << qint32(g.DistanceLeft) << qint32(g.DistanceTop) << qint32(g.DistanceRight)
                << qint32(g.DistanceBottom);
            if (!Nesting(budget).enter(1, /*isTable*/ false).isEmpty())
                raiseTooLarge(u"its tables hold too many cells"_s);
            writeSection(*frame.Content);
        }
        const QList<TextStyle> styles = content.Styles.mid(0, DocumentLimits::MaxStyles);
        out << quint32(styles.size());
        for (const TextStyle &style : styles) {
            QTextFormat characters = style.Characters;
            QTextFormat paragraph = style.Paragraph;
            DocumentLimits::Clamp(characters);
            DocumentLimits::Clamp(paragraph);
            writeText(out, style.Name.left(MaxStyleName), utf16);
            out << characters << paragraph;
        }
        writeDistances(out, content.Distances);
    }

    QByteArray body;
    body.reserve(sections.size() + 1024);
    {
        QDataStream out(&body, QIODevice::WriteOnly);
        prepare(out);
        writePage(out, content.Page);
        out << quint8(content.PageColor ? 1 : 0) << qint32(content.PageColor.value_or(0));
        // Sorted, so that saving the same document twice gives the same bytes.
        QStringList names;
        for (const QString &name : std::as_const(imageNames)) {
            if (content.Images.contains(name))
                names.append(name);
        }
        names.sort();
        out << quint32(names.size());
        for (const QString &name : std::as_const(names))
            out << name << content.Images.value(name);
        out.writeRawData(sections.constData(), int(sections.size()));
    }
    if (body.size() > DocumentCompression::MaxBodyBytes)
        raiseTooLarge(u"it is larger than %1 MB"_s.arg(DocumentCompression::MaxBodyBytes >> 20));

    const QByteArray payload
            = compression == Compression::Stored
                      ? body
                      : DocumentCompression::Deflate(body,
                                                     compression == Compression::Deflate
                                                             ? DocumentCompression::Dictionary::None
                                                             : DocumentCompression::Dictionary::Body);
    QByteArray bytes;
    bytes.reserve(payload.size() + HeaderSize + 5);
    QDataStream out(&bytes, QIODevice::WriteOnly);
    prepare(out);
    out.writeRawData(Magic, 4);
    out << Version << quint16(formatTag) << quint8(compression) << quint32(body.size());
    out.writeRawData(payload.constData(), int(payload.size()));
    return bytes;
}

namespace {

// Characters of the texts: stored as UTF-8 they take at most three bytes each.
qint64 storedBytesAtMost(const QList<const QTextDocument *> &parts, const DocumentAddition &addition)
{
    constexpr qint64 BytesPerCharacter = 3;
    qint64 characters = addition.content ? addition.content->characterCount() : 0;
    for (const QTextDocument *part : parts)
        characters += part ? part->characterCount() : 0;
    return characters * BytesPerCharacter + addition.bytes;
}

qint64 embeddedObjectsIn(const QTextDocument &part, int from = 0, int to = -1)
{
    qint64 count = 0;
    for (QTextBlock block = part.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!isEmbeddedObject(fragment.charFormat()))
                continue;
            if (to >= 0 && fragment.position() >= from
                && fragment.position() + fragment.length() <= to)
                continue; // replaced by the addition
            count += fragment.length();
        }
    }
    return count;
}

bool bringsFrames(const QTextDocument &content)
{
    return !content.rootFrame()->childFrames().isEmpty();
}

QString widestTableOf(const QTextFrame *frame)
{
    for (const QTextFrame *child : frame->childFrames()) {
        const auto *table = qobject_cast<const QTextTable *>(child);
        if (table && table->columns() > DocumentLimits::MaxColumns)
            return u"a table would have more than %L1 columns"_s.arg(DocumentLimits::MaxColumns);
        if (QString wide = widestTableOf(child); !wide.isEmpty())
            return wide;
    }
    return {};
}

} // namespace

QString DocumentContainer::refusal(const QList<const QTextDocument *> &parts,
                                   int textFrames,
                                   const QTextCursor &at,
                                   const DocumentAddition &addition)
{
    const QTextDocument *content = addition.content;
    if (storedBytesAtMost(parts, addition) > DocumentCompression::MaxBodyBytes)
        return u"the text would then be larger than %L1 MB"_s.arg(DocumentCompression::MaxBodyBytes
                                                                  >> 20);
    if (qint64(textFrames) + addition.textFrames > DocumentLimits::MaxTextFrames)
        return u"the text would then hold more than %L1 text frames"_s.arg(
                DocumentLimits::MaxTextFrames);
    const int from = at.selectionStart();
    const int to = at.hasSelection() ? at.selectionEnd() : from;
    const QTextDocument *edited = at.isNull() ? nullptr : at.document();
    const qint64 addedObjects = addition.embeddedObjects
                                + (content ? embeddedObjectsIn(*content) : 0);
    if (addedObjects > 0) {
        qint64 objects = addedObjects;
        for (const QTextDocument *part : parts) {
            if (part)
                objects += part == edited ? embeddedObjectsIn(*part, from, to)
                                          : embeddedObjectsIn(*part);
        }
        if (objects > DocumentLimits::MaxEmbeddedObjects)
            return u"the text would then embed more than %L1 input fields"_s.arg(
                    DocumentLimits::MaxEmbeddedObjects);
    }
    const bool addsTable = addition.tableRows > 0 && addition.tableColumns > 0;
    if (std::max(addition.tableColumns, addition.tableWidth) > DocumentLimits::MaxColumns)
        return u"a table would have more than %L1 columns"_s.arg(DocumentLimits::MaxColumns);
    if (content) {
        if (QString wide = widestTableOf(content->rootFrame()); !wide.isEmpty())
            return wide;
    }
    if (!addsTable && addition.textFrames == 0 && !(content && bringsFrames(*content)))
        return {};

    const QString tooDeep = u"tables would then be nested more than %L1 deep"_s.arg(
            DocumentLimits::MaxTableNesting);
    const QString tooMany = u"tables in the text would then hold more than %L1 cells"_s.arg(
            DocumentLimits::MaxCost / DocumentLimits::TableCost(1, 1));
    LayoutBudget budget;
    for (const QTextDocument *part : parts) {
        Nesting nesting(budget);
        if (part && !spendFrames(part->rootFrame(), nesting, from, part == edited ? to : from))
            return tooMany;
    }
    for (int frame = 0; frame < textFrames + addition.textFrames; ++frame) {
        if (!Nesting(budget).enter(1, /*isTable*/ false).isEmpty())
            return tooMany;
    }
    QList<bool> around; // outermost first: table or frame
    for (const QTextFrame *frame = at.isNull() ? nullptr : at.currentFrame();
         frame && frame->parentFrame();
         frame = frame->parentFrame())
        around.prepend(qobject_cast<const QTextTable *>(frame) != nullptr);
    // A table that grows pays its new cells at its own level.
    const bool grows = addsTable && addition.growsTable && !around.isEmpty() && around.last();
    if (grows)
        around.removeLast();
    Nesting nesting(budget);
    for (const bool isTable : std::as_const(around)) {
        if (!nesting.enter(0, isTable).isEmpty())
            return tooDeep;
    }
    const auto refusalOf = [&](const QString &outside) {
        return outside.contains(u"nested"_s) ? tooDeep : tooMany;
    };
    if (addsTable) {
        if (QString outside = nesting.enter(qint64(addition.tableRows) * addition.tableColumns,
                                            /*isTable*/ true);
            !outside.isEmpty())
            return refusalOf(outside);
        nesting.leave(/*isTable*/ true);
    }
    if (content) {
        // The content's own tables and frames, nested in what surrounds the cursor.
        QList<std::pair<const QTextFrame *, int>> pending; // frame, index of its next child
        pending.append({content->rootFrame(), 0});
        while (!pending.isEmpty()) {
            auto &[frame, next] = pending.last();
            const QList<QTextFrame *> children = frame->childFrames();
            if (next >= children.size()) {
                if (pending.size() > 1)
                    nesting.leave(qobject_cast<const QTextTable *>(frame) != nullptr);
                pending.removeLast();
                continue;
            }
            const QTextFrame *child = children.at(next++);
            const auto *table = qobject_cast<const QTextTable *>(child);
            const qint64 cells = table ? qint64(table->rows()) * table->columns() : 1;
            if (QString outside = nesting.enter(cells, table != nullptr); !outside.isEmpty())
                return refusalOf(outside);
            pending.append({child, 0});
        }
    }
    return {};
}

namespace {

// The text in the dictionary pays off only while the body's text lies within deflate's reach
// of it; a larger body keeps its compression, which also bounds the cost of a save.
constexpr qint64 MaxPrimedBody = 256 * 1024;

// The compressed part of a container of version 2 or later.
struct Packed
{
    quint8 compression = 0;
    quint32 bodySize = 0;
    QByteArray payload;
};

std::optional<Packed> packedOf(const QByteArray &bytes)
{
    if (!DocumentContainer::isContainer(bytes) || bytes.size() < HeaderSize + 5)
        return std::nullopt;
    const quint16 version = quint8(bytes[4]) | (quint8(bytes[5]) << 8);
    if (version < 2 || version > DocumentContainer::Version)
        return std::nullopt;
    Packed packed;
    packed.compression = quint8(bytes[HeaderSize]);
    std::memcpy(&packed.bodySize, bytes.constData() + HeaderSize + 1, sizeof packed.bodySize);
    packed.bodySize = qFromLittleEndian(packed.bodySize);
    packed.payload = bytes.mid(HeaderSize + 5);
    return packed;
}

QByteArray repacked(const QByteArray &bytes,
                    DocumentContainer::Compression compression,
                    quint32 bodySize,
                    const QByteArray &payload)
{
    QByteArray result = bytes.left(HeaderSize);
    result.reserve(HeaderSize + 5 + payload.size());
    result.append(char(compression));
    const quint32 size = qToLittleEndian(bodySize);
    result.append(reinterpret_cast<const char *>(&size), sizeof size);
    result.append(payload);
    return result;
}

// The text as the body of a container with this format tag holds its runs' texts.
QByteArray encodedAsIn(const QByteArray &bytes, const QString &text)
{
    if (!storesUtf16(DocumentContainer::formatTag(bytes)))
        return text.toUtf8();
    QByteArray encoded(text.size() * 2, Qt::Uninitialized);
    qToLittleEndian<char16_t>(text.utf16(), text.size(), encoded.data());
    return encoded;
}

std::optional<QByteArray> inflatedBody(const Packed &packed, const QByteArray &encodedText)
{
    using DocumentCompression::Dictionary;
    switch (DocumentContainer::Compression(packed.compression)) {
    case DocumentContainer::Compression::Stored:
        if (packed.payload.size() != qsizetype(packed.bodySize))
            return std::nullopt;
        return packed.payload;
    case DocumentContainer::Compression::Deflate:
        return DocumentCompression::Inflate(packed.payload, packed.bodySize, Dictionary::None);
    case DocumentContainer::Compression::DeflateWithDictionary:
        return DocumentCompression::Inflate(packed.payload, packed.bodySize, Dictionary::Body);
    case DocumentContainer::Compression::DeflateWithText:
        return DocumentCompression::Inflate(packed.payload,
                                            packed.bodySize,
                                            DocumentCompression::BodyAndTextDictionary(encodedText));
    }
    return std::nullopt;
}

} // namespace

bool DocumentContainer::needsText(const QByteArray &bytes)
{
    const std::optional<Packed> packed = packedOf(bytes);
    return packed && packed->compression == quint8(Compression::DeflateWithText);
}

QByteArray DocumentContainer::compressed(const QByteArray &bytes, const QString &text)
{
    const std::optional<Packed> packed = packedOf(bytes);
    if (!packed || packed->compression == quint8(Compression::DeflateWithText))
        return bytes;
    const bool withText = !text.isEmpty() && packed->bodySize <= MaxPrimedBody;
    if (!withText && packed->compression != quint8(Compression::Stored))
        return bytes;
    const std::optional<QByteArray> body = inflatedBody(*packed, {});
    if (!body)
        return bytes;
    if (!withText)
        return repacked(bytes,
                        Compression::DeflateWithDictionary,
                        packed->bodySize,
                        DocumentCompression::Deflate(*body, DocumentCompression::Dictionary::Body));
    const QByteArray dictionary
            = DocumentCompression::BodyAndTextDictionary(encodedAsIn(bytes, text));
    return repacked(bytes,
                    Compression::DeflateWithText,
                    packed->bodySize,
                    DocumentCompression::Deflate(*body, dictionary));
}

QByteArray DocumentContainer::withoutText(const QByteArray &bytes, const QString &text)
{
    if (!needsText(bytes))
        return bytes;
    const Packed packed = *packedOf(bytes);
    const std::optional<QByteArray> body = inflatedBody(packed, encodedAsIn(bytes, text));
    if (!body)
        raiseInvalid(u"its compressed content is damaged or does not fit its plain text"_s);
    return repacked(bytes, Compression::Stored, packed.bodySize, *body);
}

DocumentContent DocumentContainer::load(const QByteArray &bytes)
{
    if (!isContainer(bytes))
        raiseInvalid(u"it is no text document"_s);
    const quint16 version = quint8(bytes[4]) | (quint8(bytes[5]) << 8);
    if (version > Version) {
        throw ComError(TextControlError::NewerDocument,
                       u"The document was saved by a newer program version (format %1) and "
                       "cannot be read."_s.arg(version),
                       u"TextControl"_s);
    }
    const bool utf16 = storesUtf16(formatTag(bytes));
    if (version < 2)
        return readBody(bytes.mid(HeaderSize), utf16, /*withExtraParts*/ false);

    // The body's length comes first: nothing is inflated beyond it.
    const std::optional<Packed> packed = packedOf(bytes);
    if (!packed)
        raiseInvalid(u"it ends early"_s);
    if (packed->compression == quint8(Compression::DeflateWithText))
        raiseInvalid(u"it was stored with its plain text, which is missing or no longer the same"_s);
    if (packed->compression > quint8(Compression::DeflateWithText))
        raiseInvalid(u"it is compressed in an unknown way"_s);
    const std::optional<QByteArray> body = inflatedBody(*packed, {});
    if (!body)
        raiseInvalid(packed->compression == quint8(Compression::Stored)
                             ? u"its length is wrong"_s
                             : u"its compressed content is damaged"_s);
    return readBody(*body, utf16, /*withExtraParts*/ true);
}

} // namespace qx::platform
