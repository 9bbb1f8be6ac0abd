#include "DocumentContainer.h"

#include "TextControlError.h"

#include <platform/runtime/ComError.h>

#include <QBuffer>
#include <QDataStream>
#include <QFont>
#include <QHash>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>

#include <algorithm>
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

// Limits that keep a damaged container from asking for absurd allocations or recursion.
constexpr qint32 MaxTableCells = 1'000'000;
constexpr int MaxNesting = 256;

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

QDataStream &prepare(QDataStream &stream)
{
    stream.setVersion(StreamVersion);
    stream.setByteOrder(QDataStream::LittleEndian);
    return stream;
}

// Writes one document as a section. The run formats are collected while the frame tree is
// written into a buffer, so that the table written in front of it holds only formats in use.
class SectionWriter final
{
public:
    SectionWriter(const QTextDocument &document, bool utf16)
        : m_document(document)
        , m_allFormats(document.allFormats())
        , m_utf16(utf16)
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
        out << m_document.defaultFont() << m_document.documentMargin() << m_document.indentWidth()
            << rootFormat;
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

    void writeText(QDataStream &out, const QString &text) const
    {
        if (m_utf16)
            out << text;
        else
            out << text.toUtf8();
    }

    // keep-in-sync: frame-marker-blocks. The first block of a frame or cell and the block
    // behind a frame start with the frame's marker: their character format belongs to the
    // frame, is not written and not read.
    void writeChildren(QDataStream &out, QTextFrame::iterator it, bool documentStart = false)
    {
        bool frameMarker = !documentStart;
        for (; !it.atEnd(); ++it) {
            if (QTextFrame *frame = it.currentFrame()) {
                if (auto *table = qobject_cast<QTextTable *>(frame))
                    writeTable(out, table);
                else
                    writeFrame(out, frame);
                frameMarker = true;
            } else {
                writeBlock(out, it.currentBlock(), frameMarker);
                frameMarker = false;
            }
        }
        out << quint8(EndOfContent);
    }

    void writeBlock(QDataStream &out, const QTextBlock &block, bool frameMarker)
    {
        out << quint8(BlockChild) << formatRef(block.blockFormatIndex())
            << (frameMarker ? EndOfList : formatRef(block.charFormatIndex()))
            << listRef(block.textList());
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            out << formatRef(fragment.charFormatIndex());
            writeText(out, fragment.text());
        }
        out << EndOfList;
    }

    void writeTable(QDataStream &out, QTextTable *table)
    {
        out << quint8(TableChild) << formatRef(table->formatIndex()) << qint32(table->rows())
            << qint32(table->columns());
        for (int row = 0; row < table->rows(); ++row) {
            for (int column = 0; column < table->columns(); ++column) {
                const QTextTableCell cell = table->cellAt(row, column);
                if (cell.row() != row || cell.column() != column)
                    continue; // covered by a spanning cell
                out << qint32(row) << qint32(column) << qint32(cell.rowSpan())
                    << qint32(cell.columnSpan()) << formatRef(cell.tableCellFormatIndex());
                writeChildren(out, cell.begin());
            }
        }
        out << EndOfList;
    }

    void writeFrame(QDataStream &out, QTextFrame *frame)
    {
        out << quint8(FrameChild) << formatRef(frame->formatIndex());
        writeChildren(out, frame->begin());
    }

    const QTextDocument &m_document;
    const QList<QTextFormat> m_allFormats;
    const bool m_utf16;
    QHash<int, qint32> m_refs;
    QList<QTextFormat> m_formats;
    QHash<QTextList *, qint32> m_lists;
    QList<qint32> m_listFormats;
    QSet<QString> m_imageNames;
};

// Rebuilds one section into a fresh document through text cursors, the same operations an
// editing user causes, so the document is as consistent as one typed by hand.
class SectionReader final
{
public:
    SectionReader(QDataStream &in, bool utf16)
        : m_in(in)
        , m_utf16(utf16)
    {}

    std::unique_ptr<QTextDocument> read()
    {
        auto document = std::make_unique<QTextDocument>();
        document->setUndoRedoEnabled(false);
        QFont font;
        qreal margin = 0;
        qreal indentWidth = 0;
        QTextFormat rootFormat;
        m_in >> font >> margin >> indentWidth >> rootFormat;
        check();
        if (!rootFormat.isFrameFormat())
            raiseInvalid(u"the page frame is damaged"_s);
        document->setDefaultFont(font);
        document->setDocumentMargin(margin);
        document->setIndentWidth(indentWidth);

        const quint32 formatCount = readCount();
        m_formats.reserve(int(formatCount));
        for (quint32 i = 0; i < formatCount; ++i) {
            QTextFormat format;
            m_in >> format;
            check();
            m_formats.append(format);
        }
        const quint32 listCount = readCount();
        for (quint32 i = 0; i < listCount; ++i) {
            qint32 ref = 0;
            m_in >> ref;
            m_listFormats.append(format(ref, &QTextFormat::isListFormat).toListFormat());
        }
        m_lists.assign(listCount, nullptr);

        QTextFrameFormat rootFrameFormat = rootFormat.toFrameFormat();
        rootFrameFormat.clearProperty(QTextFormat::ObjectIndex);
        document->rootFrame()->setFrameFormat(rootFrameFormat);
        QTextCursor cursor(document.get());
        readChildren(cursor, Start::Document);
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

    QString readText()
    {
        QString text;
        if (m_utf16) {
            m_in >> text;
        } else {
            QByteArray utf8;
            m_in >> utf8;
            text = QString::fromUtf8(utf8);
        }
        check();
        return text;
    }

    void readChildren(QTextCursor &cursor, Start start)
    {
        if (++m_depth > MaxNesting)
            raiseInvalid(u"tables or frames are nested too deeply"_s);
        for (;;) {
            quint8 kind = EndOfContent;
            m_in >> kind;
            check();
            switch (kind) {
            case EndOfContent:
                --m_depth;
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
        const QTextBlockFormat blockFormat = format(readInt(), &QTextFormat::isBlockFormat)
                                                     .toBlockFormat();
        const qint32 charRef = readInt();
        const qint32 listRef = readInt();
        if (listRef < EndOfList || listRef >= qint32(m_lists.size()))
            raiseInvalid(u"a list reference is wrong"_s);

        switch (start) {
        case Start::Document:
            cursor.setBlockFormat(blockFormat);
            cursor.setBlockCharFormat(format(charRef, &QTextFormat::isCharFormat).toCharFormat());
            break;
        case Start::Frame:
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
        for (qint32 ref = readInt(); ref != EndOfList; ref = readInt()) {
            const QTextCharFormat charFormat = format(ref, &QTextFormat::isCharFormat).toCharFormat();
            cursor.insertText(readText(), charFormat);
        }
    }

    void readTable(QTextCursor &cursor)
    {
        QTextTableFormat tableFormat = format(readInt(), &QTextFormat::isTableFormat).toTableFormat();
        const qint32 rows = readInt();
        const qint32 columns = readInt();
        const qint64 cells = qint64(rows) * columns;
        // A cell takes at least one stored byte, unless a span covers it.
        if (rows < 1 || columns < 1 || cells > MaxTableCells
            || (cells > 1024 && cells > m_in.device()->bytesAvailable()))
            raiseInvalid(u"a table size is out of range"_s);
        QTextTable *table = cursor.insertTable(rows, columns, tableFormat);
        for (qint32 row = readInt(); row != EndOfList; row = readInt()) {
            const qint32 column = readInt();
            const qint32 rowSpan = readInt();
            const qint32 columnSpan = readInt();
            if (row < 0 || column < 0 || rowSpan < 1 || columnSpan < 1 || row + rowSpan > rows
                || column + columnSpan > columns)
                raiseInvalid(u"a table cell is out of range"_s);
            if (rowSpan > 1 || columnSpan > 1)
                table->mergeCells(row, column, rowSpan, columnSpan);
            QTextTableCell cell = table->cellAt(row, column);
            cell.setFormat(format(readInt(), &QTextFormat::isCharFormat).toCharFormat());
            QTextCursor cellCursor = cell.firstCursorPosition();
            readChildren(cellCursor, Start::Frame);
        }
        cursor = table->lastCursorPosition();
        cursor.movePosition(QTextCursor::NextCharacter);
    }

    void readFrame(QTextCursor &cursor)
    {
        const QTextFrameFormat frameFormat = format(readInt(), &QTextFormat::isFrameFormat)
                                                     .toFrameFormat();
        QTextFrame *frame = cursor.insertFrame(frameFormat);
        readChildren(cursor, Start::Frame);
        cursor = frame->lastCursorPosition();
        cursor.movePosition(QTextCursor::NextCharacter);
    }

    QDataStream &m_in;
    const bool m_utf16;
    QList<QTextFormat> m_formats;
    QList<QTextListFormat> m_listFormats;
    std::vector<QTextList *> m_lists;
    int m_depth = 0;
};

void writePage(QDataStream &out, const PageSettings &page)
{
    out << qint32(page.MarginTop) << qint32(page.MarginBottom) << qint32(page.MarginLeft)
        << qint32(page.MarginRight) << qint32(page.PageWidth) << qint32(page.PageHeight)
        << qint32(page.Orientation);
}

PageSettings readPage(QDataStream &in)
{
    qint32 v[7] = {};
    for (qint32 &value : v)
        in >> value;
    return PageSettings{v[0], v[1], v[2], v[3], v[4], v[5], v[6]};
}

void addImages(QTextDocument *document, const QHash<QString, QByteArray> &images)
{
    if (!document)
        return;
    for (auto it = images.cbegin(); it != images.cend(); ++it)
        document->addResource(QTextDocument::ImageResource, QUrl(it.key()), it.value());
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

QByteArray DocumentContainer::save(const DocumentParts &content, int formatTag)
{
    const bool utf16 = storesUtf16(formatTag);
    QSet<QString> imageNames;
    QByteArray sections;
    {
        QDataStream out(&sections, QIODevice::WriteOnly);
        prepare(out);
        SectionWriter(*content.Body, utf16).write(out, imageNames);
        for (const QTextDocument *part : {content.Header, content.Footer}) {
            out << quint8(part ? 1 : 0);
            if (part)
                SectionWriter(*part, utf16).write(out, imageNames);
        }
    }

    QByteArray bytes;
    bytes.reserve(sections.size() + 1024);
    QDataStream out(&bytes, QIODevice::WriteOnly);
    prepare(out);
    out.writeRawData(Magic, 4);
    out << Version << quint16(formatTag);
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
    return bytes;
}

DocumentContent DocumentContainer::load(const QByteArray &bytes)
{
    if (!isContainer(bytes))
        raiseInvalid(u"it is no text document"_s);
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QDataStream in(&buffer);
    prepare(in);
    in.skipRawData(4);
    quint16 version = 0;
    quint16 tag = 0;
    in >> version >> tag;
    if (version > Version) {
        throw ComError(TextControlError::NewerDocument,
                       u"The document was saved by a newer program version (format %1) and "
                       "cannot be read."_s.arg(version),
                       u"TextControl"_s);
    }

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

    const bool utf16 = storesUtf16(tag);
    content.Body = SectionReader(in, utf16).read();
    for (auto *part : {&content.Header, &content.Footer}) {
        quint8 present = 0;
        in >> present;
        if (in.status() != QDataStream::Ok)
            raiseInvalid(u"it ends early"_s);
        if (present)
            *part = SectionReader(in, utf16).read();
    }
    addImages(content.Body.get(), content.Images);
    addImages(content.Header.get(), content.Images);
    addImages(content.Footer.get(), content.Images);
    return content;
}

} // namespace qx::platform
