// Container bytes as a damaged or hostile file holds them: written beside the control's own
// writer, without its limits, so that tests can hand the reader what the writer never makes.
#pragma once

#include <platform/textcontrol/PageSettings.h>

#include <QByteArray>
#include <QDataStream>
#include <QFont>
#include <QList>
#include <QTextFormat>

#include <cstring>

namespace qx::test {

class RawDocument final
{
public:
    // Format references every document has; extra formats follow from FirstExtraFormat on.
    enum : qint32 { BlockFormat = 0, CharFormat = 1, TableFormat = 2, FrameFormat = 3 };
    static constexpr qint32 FirstExtraFormat = 4;

    explicit RawDocument(const QList<QTextFormat> &extraFormats = {});

    platform::PageSettings page;
    QFont font;
    double margin = 4;
    double indentWidth = 40;

    void block(const QString &text, qint32 charFormat = CharFormat);
    // A text with its format reference.
    using Run = QPair<QString, qint32>;
    // One paragraph of runs.
    void paragraph(const QList<Run> &runs);
    void openTable(qint32 rows, qint32 columns, qint32 format = TableFormat);
    void openCell(qint32 row,
                  qint32 column,
                  qint32 rowSpan = 1,
                  qint32 columnSpan = 1,
                  qint32 format = CharFormat);
    void closeCell();
    void closeTable();
    void openFrame(qint32 format = FrameFormat);
    void closeFrame();
    // A table of rows x columns with every cell stored, each holding the text (or none).
    void fullTable(qint32 rows, qint32 columns, const QString &text, qint32 format = TableFormat);

    QByteArray bytes() const;

private:
    QList<QTextFormat> m_formats;
    QByteArray m_tree;
    QDataStream m_out;
};

// Little-endian bytes of a number, as the container stores it.
template<typename T>
QByteArray storedBytes(T value)
{
    QByteArray bytes(sizeof(T), Qt::Uninitialized);
    std::memcpy(bytes.data(), &value, sizeof(T)); // the machines here are little-endian
    return bytes;
}

// A stored container with its body uncompressed (a version 2 container stored without
// compression), so that tests can find and damage what the body holds.
QByteArray uncompressed(const QByteArray &container);

// bytes with every occurrence of marker replaced; empty when there is none.
QByteArray replaced(const QByteArray &bytes, const QByteArray &marker, const QByteArray &with);

} // namespace qx::test
