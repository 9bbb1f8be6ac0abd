/*
 * Writes a document container field by field: the body tree is streamed into one buffer as the
 * calls come, and bytes() puts the head and the format list before it and the tail behind it.
 * Opening and closing calls have to be paired and nested by the caller, since nothing here checks
 * them. Two further functions work on finished containers: one unpacks a compressed body, the
 * other exchanges byte sequences.
 */
#include "RawDocument.h"

#include <platform/textcontrol/DocumentCompression.h>

#include <QIODevice>
#include <QTextFrameFormat>
#include <QTextTableFormat>

namespace qx::test {

namespace {

// The underlying type decides what the stream writes: these marks take one byte, while EndOfList
// below takes four.
enum : quint8 { EndOfContent = 0, BlockChild = 1, TableChild = 2, FrameChild = 3 };
constexpr qint32 EndOfList = -1;

// The tree and the container around it are written by two streams and joined as raw bytes, so both
// need the same version and byte order.
void prepare(QDataStream &stream)
{
    stream.setVersion(QDataStream::Qt_6_4);
    stream.setByteOrder(QDataStream::LittleEndian);
}

} // namespace

RawDocument::RawDocument(const QList<QTextFormat> &extraFormats)
    : m_formats{QTextBlockFormat(), QTextCharFormat(), QTextTableFormat(), QTextFrameFormat()}
    , m_out(&m_tree, QIODevice::WriteOnly)
{
    // The four formats set above stand at the indexes that BlockFormat to FrameFormat name, so the
    // first extra one gets index 4, which is FirstExtraFormat.
    m_formats << extraFormats;
    prepare(m_out);
}

void RawDocument::block(const QString &text, qint32 charFormat)
{
    m_out << BlockChild << BlockFormat << CharFormat << EndOfList << charFormat << text.toUtf8()
          << EndOfList;
}

void RawDocument::paragraph(const QList<Run> &runs)
{
    m_out << BlockChild << BlockFormat << CharFormat << EndOfList;
    // Each run starts with its format reference, so the closing -1 stands where the next reference
    // would. A run with format -1 would end the list early.
    for (const auto &[text, format] : runs)
        m_out << format << text.toUtf8();
    m_out << EndOfList;
}

void RawDocument::openTable(qint32 rows, qint32 columns, qint32 format)
{
    m_out << TableChild << format << rows << columns;
}

void RawDocument::openCell(
        qint32 row, qint32 column, qint32 rowSpan, qint32 columnSpan, qint32 format)
{
    m_out << row << column << rowSpan << columnSpan << format;
}

void RawDocument::closeCell()
{
    m_out << EndOfContent;
}

void RawDocument::closeTable()
{
    // Stands where the next cell's row would, hence the four-byte mark and not the one-byte mark
    // that ends a cell.
    m_out << EndOfList;
}

void RawDocument::openFrame(qint32 format)
{
    m_out << FrameChild << format;
}

void RawDocument::closeFrame()
{
    m_out << EndOfContent;
}

void RawDocument::fullTable(qint32 rows, qint32 columns, const QString &text, qint32 format)
{
    openTable(rows, columns, format);
    for (qint32 row = 0; row < rows; ++row) {
        for (qint32 column = 0; column < columns; ++column) {
            openCell(row, column);
            if (text.isEmpty())
                paragraph({}); // as the writer stores an empty cell: no run at all
            else
                block(text);
            closeCell();
        }
    }
    closeTable();
}

QByteArray RawDocument::bytes() const
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    prepare(out);
    // Raw, because << would put a length before the four characters. With the two 16-bit numbers
    // that follow, the head is 8 bytes long, the HeaderSize that uncompressed() skips.
    out.writeRawData("QXTD", 4);
    out << quint16(1) << quint16(3);
    out << qint32(page.MarginTop) << qint32(page.MarginBottom) << qint32(page.MarginLeft)
        << qint32(page.MarginRight) << qint32(page.PageWidth) << qint32(page.PageHeight)
        << qint32(page.Orientation);
    out << quint8(0) << qint32(0) << quint32(0); // no page colour, no pictures
    out << font << margin << indentWidth << QTextFormat(QTextFrameFormat());
    out << quint32(m_formats.size());
    for (const QTextFormat &format : m_formats)
        out << format;
    out << quint32(0); // no lists
    // The tree goes in without a length; the EndOfContent behind it is what ends the body.
    out.writeRawData(m_tree.constData(), int(m_tree.size()));
    out << EndOfContent << quint8(0) << quint8(0); // no header, no footer
    return bytes;
}

QByteArray uncompressed(const QByteArray &container)
{
    constexpr int HeaderSize = 8;
    using platform::DocumentCompression::Dictionary;
    // Behind the head come one byte for the kind of compression and four for the unpacked size, so
    // the body starts at byte 13. Whatever does not fit this comes back unchanged.
    if (container.size() < HeaderSize + 5 || container[4] != 2
        || (container[HeaderSize] != 1 && container[HeaderSize] != 2))
        return container;
    quint32 size = 0;
    std::memcpy(&size, container.constData() + HeaderSize + 1, sizeof size);
    const auto body = platform::DocumentCompression::Inflate(container.mid(HeaderSize + 5),
                                                             size,
                                                             container[HeaderSize] == 2
                                                                     ? Dictionary::Body
                                                                     : Dictionary::None);
    if (!body)
        return container;
    QByteArray stored = container.left(HeaderSize + 5);
    // Only the kind of compression changes; the size field stays, as it already holds the unpacked
    // length.
    stored[HeaderSize] = 0;
    return stored + *body;
}

QByteArray replaced(const QByteArray &bytes, const QByteArray &marker, const QByteArray &with)
{
    // replace() alone would return the bytes unchanged, which a caller could not tell from a
    // replacement that took place.
    if (!bytes.contains(marker))
        return {};
    QByteArray result = bytes;
    return result.replace(marker, with);
}

} // namespace qx::test
