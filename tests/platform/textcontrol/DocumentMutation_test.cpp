// A rich stored document through thousands of single-byte and single-field mutations: every
// load either succeeds or refuses cleanly, and each ends quickly.
#include "RawDocument.h"
#include "SampleDocument.h"

#include <platform/runtime/ComError.h>
#include <platform/textcontrol/TextControl.h>
#include <platform/textcontrol/TextControlError.h>

#include <QAbstractTextDocumentLayout>
#include <QRandomGenerator>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>

#include <support/CpuClock.h>
#include <support/QtGtest.h>

#include <limits>

using namespace Qt::Literals::StringLiterals;
using namespace qx::platform;
using qx::test::storedBytes;

namespace {

// The sample document (formats, numbered list, merged table cells, picture, link and input
// fields, header, footer, page settings and colour) with a table inside a table cell, a second
// picture and a bulleted list.
QByteArray richDocument()
{
    TextControl control;
    qx::test::fillSampleDocument(control);
    QTextCursor cursor(control.document());
    QTextTable *outer = nullptr;
    // Outside a table currentTable() is null, so this finds the first table in the text. The
    // sample must hold one with at least two rows and two columns, because cell (1, 1) is used
    // right away.
    for (QTextBlock block = control.document()->begin(); block.isValid() && !outer;
         block = block.next())
        outer = QTextCursor(block).currentTable();
    QTextCursor inCell = outer->cellAt(1, 1).firstCursorPosition();
    QTextTable *inner = inCell.insertTable(2, 2);
    inner->cellAt(1, 0).firstCursorPosition().insertText(u"innen ö"_s);

    cursor.movePosition(QTextCursor::End);
    control.setTextCursor(cursor);
    control.setSelText(u"\nPunkt eins\nPunkt zwei"_s);
    QTextListFormat bullets;
    bullets.setStyle(QTextListFormat::ListDisc);
    control.textCursor().createList(bullets);
    control.imageInsert(qx::test::samplePicture(12, 9, Qt::darkCyan), -1, 50);
    return qx::test::uncompressed(control.saveToMemory(TextControl::FormatStorageAnsi));
}

// The length of bytes decides what is done: a single byte is a mask laid over the old one with
// exclusive or, anything longer overwrites the bytes from at on. A field value must therefore
// never be one byte long.
struct Mutation
{
    qsizetype at = 0;
    QByteArray bytes;
};

// Boundary values laid over whole fields wherever they may lie: counts, references, sizes and
// floating-point numbers.
QList<QByteArray> fieldValues()
{
    // Ten whole numbers of four bytes and seven doubles of eight, from which the field mutations
    // are drawn.
    QList<QByteArray> values;
    for (const qint32 v : {0,
                           -1,
                           1,
                           2,
                           255,
                           65535,
                           1 << 20,
                           std::numeric_limits<qint32>::max(),
                           std::numeric_limits<qint32>::min(),
                           std::numeric_limits<qint32>::max() - 1})
        values << storedBytes(v);
    for (const double v : {std::numeric_limits<double>::quiet_NaN(),
                           std::numeric_limits<double>::infinity(),
                           -1e300,
                           1e300,
                           -1.0,
                           0.0,
                           1e9})
        values << storedBytes(v);
    return values;
}

// The same seed and size give the same list, so a failing mutation can be repeated.
QList<Mutation> mutations(quint32 seed, int singleBytes, int fields, qsizetype size)
{
    QRandomGenerator random(seed);
    QList<Mutation> list;
    // The mask is one of the eight single bits or a number from 1 to 255, and so never 0: each
    // single-byte mutation really changes its byte.
    for (int i = 0; i < singleBytes; ++i) {
        const qsizetype at = random.bounded(qint64(size));
        // A flipped bit is the damage a disk or a transfer does; any other byte a program's.
        const char mask = random.bounded(2) ? char(1 << random.bounded(8))
                                            : char(1 + random.bounded(255));
        list.append({at, QByteArray(1, mask)});
    }
    const QList<QByteArray> values = fieldValues();
    for (int i = 0; i < fields; ++i) {
        const QByteArray &value = values.at(random.bounded(int(values.size())));
        // The bound leaves room for the value, so overwriting never makes the document longer. It
        // needs a document of more than eight bytes.
        list.append({random.bounded(qint64(size - value.size())), value});
    }
    return list;
}

class DocumentMutation : public testing::TestWithParam<quint32>
{};

} // namespace

TEST_P(DocumentMutation, EveryLoadSucceedsOrRefusesCleanlyAndQuickly)
{
    // Static, so the document is built once and shared by the three seeds; each round changes a
    // copy.
    static const QByteArray original = richDocument();
    // One control takes all 1600 loads of a seed, so each load also has to cope with what the
    // previous one left behind, be it a document or a refusal.
    TextControl control;
    control.resize(700, 500);
    const QList<Mutation> list = mutations(GetParam(), 800, 800, original.size());
    int loaded = 0;
    int refused = 0;
    for (const Mutation &m : list) {
        QByteArray bytes = original;
        if (m.bytes.size() == 1)
            bytes[m.at] = char(bytes[m.at] ^ m.bytes[0]);
        else
            bytes.replace(m.at, m.bytes.size(), m.bytes);
        qx::test::CpuClock clock;
        try {
            control.loadFromMemory(bytes, TextControl::FormatStorageAnsi);
            control.document()->documentLayout()->documentSize();
            ++loaded;
        } catch (const ComError &error) {
            // A changed byte can also make the document look newer than the reader, which counts
            // as a clean refusal.
            ASSERT_TRUE(error.Number == TextControlError::InvalidDocument
                        || error.Number == TextControlError::NewerDocument)
                    << "at " << m.at << ": " << error.Number << " "
                    << error.Description.toStdString();
            ++refused;
        }
        ASSERT_LT(clock.elapsed(), 100)
                << "mutation at " << m.at << " of " << m.bytes.toHex().toStdString();
    }
    // Both outcomes must occur. If all loads ended the same way, the mutations would test only one
    // half of the promise.
    EXPECT_GT(loaded, 0);
    EXPECT_GT(refused, 0);
}

TEST_P(DocumentMutation, TruncatedDocumentsAreRefused)
{
    static const QByteArray original = richDocument();
    TextControl control;
    QRandomGenerator random(GetParam());
    for (int i = 0; i < 100; ++i) {
        // The bound is exclusive: lengths run from 0 to one byte less than the whole, so the
        // complete document is never among them.
        const qsizetype length = random.bounded(qint64(original.size()));
        EXPECT_THROW(control.loadFromMemory(original.left(length), TextControl::FormatStorageAnsi),
                     ComError)
                << "cut at " << length;
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, DocumentMutation, testing::Values(1u, 2u, 3u));
