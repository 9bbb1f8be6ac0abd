// The compressed body of stored text documents: smaller than the text, read back exactly, and
// refused cleanly and quickly when damaged or made to exhaust memory.
#include "RawDocument.h"
#include "SampleDocument.h"

#include <platform/runtime/ComError.h>
#include <platform/textcontrol/DocumentCompression.h>
#include <platform/textcontrol/DocumentContainer.h>
#include <platform/textcontrol/TextControl.h>
#include <platform/textcontrol/TextControlError.h>

#include <QTextDocument>

#include <support/CpuClock.h>
#include <support/QtGtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace qx::platform;
using qx::test::storedBytes;

namespace {

// Bytes in front of the body's own fields: four letters and two 16-bit numbers, 4 + 2 + 2 = 8, as
// container() writes them. The compression byte follows at offset 8 and the 32-bit stated size at
// 9 to 12, so a payload starts at HeaderSize + 5 = 13.
constexpr int HeaderSize = 8;

// Builds the same text on each run, so that sizes and saved bytes can be compared. The vocabulary
// has 19 words: i = 0, 1, 2, 3 pick the indexes 0, 7, 14 and 22 % 19 = 3, giving "Notiz Größe
// Projekt Kunde". Without i / 3 the order would repeat after 19 words; with it, after 57. Every
// twelfth word ends a line instead of being followed by a space.
QString words(int count)
{
    static const QStringList vocabulary = u"Notiz Termin Besprechung Kunde Angebot Rechnung "
                                          "Müller Größe Straße morgen heute wichtig prüfen "
                                          "senden Projekt Ergebnis Frage Antwort Liste"_s.split(u' ');
    QString text;
    for (int i = 0; i < count; ++i)
        text += vocabulary.at((i * 7 + i / 3) % vocabulary.size()) + (i % 12 == 11 ? u"\n"_s : u" "_s);
    return text;
}

// A version 2 container around body bytes as a damaged or hostile file holds them.
QByteArray container(quint8 compression, quint32 statedSize, const QByteArray &payload)
{
    // The stated size is written as given and not compared with the payload, so a caller can make
    // the two contradict each other.
    return QByteArray("QXTD", 4) + storedBytes(quint16(2)) + storedBytes(quint16(3))
           + QByteArray(1, char(compression)) + storedBytes(statedSize) + payload;
}

// Loads the bytes into an editor that already holds text and expects three things: the
// InvalidDocument error, little processor time spent, and the earlier text still in place.
void expectRefusedQuickly(const QByteArray &bytes)
{
    TextControl control;
    // Set before the load, so that a load which clears or half fills the editor before it fails
    // shows up in the last check.
    control.setText(u"bleibt"_s);
    qx::test::CpuClock clock;
    try {
        control.loadFromMemory(bytes, TextControl::FormatStorageAnsi);
        // Does not end the function, so the time and the remaining text are still checked after a
        // wrong success.
        ADD_FAILURE() << "loaded";
    } catch (const ComError &error) {
        EXPECT_EQ(error.Number, TextControlError::InvalidDocument);
    }
    EXPECT_LT(clock.elapsed(), 500);
    EXPECT_EQ(control.text(), u"bleibt"_s);
}

} // namespace

TEST(DocumentCompression, TextMemoIsStoredInAFractionOfItsText)
{
    TextControl control;
    control.setText(words(300));
    const QByteArray stored = control.saveToMemory(TextControl::FormatStorageAnsi);
    EXPECT_LT(stored.size(), control.text().toUtf8().size() / 2);

    TextControl loaded;
    loaded.loadFromMemory(stored, TextControl::FormatStorageAnsi);
    EXPECT_EQ(loaded.text(), control.text());
}

TEST(DocumentCompression, StoredAndCompressedBodiesLoadAlike)
{
    TextControl control;
    qx::test::fillSampleDocument(control);
    const QByteArray compressed = control.saveToMemory(TextControl::FormatStorageAnsi);
    // The same document with its body stored plainly, which gives the reader its other way in.
    const QByteArray stored = qx::test::uncompressed(compressed);
    // If both forms were equal, the comparison below would load the compressed form again and
    // prove nothing about stored bodies.
    ASSERT_NE(stored, compressed);
    EXPECT_EQ(quint8(stored[HeaderSize]), quint8(DocumentContainer::Compression::Stored));

    TextControl fromStored;
    fromStored.loadFromMemory(stored, TextControl::FormatStorageAnsi);
    // Saving compresses again, so equal bytes show that nothing was lost on the way through the
    // stored form.
    EXPECT_EQ(fromStored.saveToMemory(TextControl::FormatStorageAnsi), compressed);
}

TEST(DocumentCompression, DamagedOrHostileBodiesAreRefused)
{
    TextControl control;
    qx::test::fillSampleDocument(control);
    const QByteArray good = control.saveToMemory(TextControl::FormatStorageAnsi);
    // Skips the header, the compression byte and the four size bytes. What remains is the plain
    // body, whose length is the size a correct container states.
    const QByteArray body = qx::test::uncompressed(good).mid(HeaderSize + 5);
    const QByteArray stream = good.mid(HeaderSize + 5);
    const auto size = quint32(body.size());

    QByteArray flipped = stream;
    // Flips a single bit in the middle, so the stream keeps its length and the stated size stays
    // right; only the content is damaged.
    flipped[flipped.size() / 2] = char(flipped[flipped.size() / 2] ^ 0x10);
    // 24 MB of zeros shrink to about 24 KB: within what deflate can do, far beyond what a
    // document body does.
    const QByteArray zeros(24 << 20, '\0');
    const QByteArray bomb = DocumentCompression::Deflate(zeros);

    // Most cases change one thing in the valid combination of compression 2, the true size and the
    // whole stream. The bomb states its real size of 24 << 20 = 25,165,824 bytes, so it cannot be
    // refused for a mismatch. The stored body is exactly size bytes long and therefore 4 short of
    // what its container claims.
    const struct
    {
        const char *what;
        QByteArray bytes;
    } cases[] = {
            {"a stated size of 4 GB", container(2, 0xFFFFFFFF, stream)},
            {"a stated size too large for the stream", container(2, 700 << 20, stream)},
            {"a stated size one short", container(2, size - 1, stream)},
            {"a stated size one long", container(2, size + 1, stream)},
            {"a damaged stream", container(2, size, flipped)},
            {"a cut stream", container(2, size, stream.left(stream.size() - 9))},
            {"a stream with bytes behind it", container(2, size, stream + "tail")},
            {"no stream", container(2, size, {})},
            {"a stream that needs the dictionary, read without", container(1, size, stream)},
            {"an unknown compression", container(7, size, stream)},
            {"a stream primed with its text, read without it", container(3, size, stream)},
            {"a stored body of the wrong length", container(0, size + 4, body)},
            {"a decompression bomb", container(1, quint32(zeros.size()), bomb)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        expectRefusedQuickly(c.bytes);
    }
}

// Deflate and Inflate are called directly here, without a container. A refusal is a result that
// tests false, not an exception as in loadFromMemory.
TEST(DocumentCompression, InflateNeverGoesBeyondTheStatedSize)
{
    const QByteArray plain = words(2000).toUtf8();
    const QByteArray packed = DocumentCompression::Deflate(plain);
    EXPECT_EQ(DocumentCompression::Inflate(packed, plain.size()), plain);
    using DocumentCompression::Dictionary;
    const QByteArray primed = DocumentCompression::Deflate(plain, Dictionary::Body);
    EXPECT_EQ(DocumentCompression::Inflate(primed, plain.size(), Dictionary::Body), plain);
    // A stream made with a dictionary refers to bytes in it, so reading it takes the same
    // dictionary.
    EXPECT_FALSE(DocumentCompression::Inflate(primed, plain.size(), Dictionary::None));
    EXPECT_FALSE(DocumentCompression::Inflate(packed, plain.size() / 2));
    EXPECT_FALSE(DocumentCompression::Inflate(packed, -1));
    // Empty input is no stream at all, and is refused even when the stated size is 0.
    EXPECT_FALSE(DocumentCompression::Inflate(QByteArray(), 0));
}

namespace {

struct PrimedCase
{
    const char *what;
    // Used for saving and for loading again, since both have to name the same format.
    int format;
    bool sample; // tables, pictures, frames and fields besides the text
};

void fill(TextControl &control, const PrimedCase &c)
{
    if (c.sample)
        qx::test::fillSampleDocument(control);
    else
        control.setText(words(300));
}

} // namespace

// A memo's document compressed with its plain-text copy as well takes little more than its
// formats, and reads back, given that text, exactly as the editor saved it.
TEST(DocumentCompression, ADocumentPrimedWithItsTextReadsBackWithIt)
{
    const PrimedCase cases[] = {
            {"a note of 300 words", TextControl::FormatStorageAnsi, false},
            {"a note of 300 words in UTF-16", TextControl::FormatStorageUnicode, false},
            {"a document with tables and pictures", TextControl::FormatStorageAnsi, true},
            {"a document with tables and pictures in UTF-16",
             TextControl::FormatStorageUnicode,
             true},
    };
    for (const PrimedCase &c : cases) {
        SCOPED_TRACE(c.what);
        TextControl control;
        fill(control, c);
        const QByteArray saved = control.saveToMemory(c.format);
        // Taken from the same unchanged control as the saved bytes, because the text has to match
        // exactly when the document is read back.
        const QString text = control.plainTextExport();
        const QByteArray primed = DocumentContainer::compressed(saved, text);
        // withoutText() returns a document that needs no text unchanged, so without this check the
        // round trip below could pass with nothing primed.
        ASSERT_TRUE(DocumentContainer::needsText(primed));
        EXPECT_LT(primed.size(), saved.size());
        // The sample is left out because its tables and pictures add bytes that the text cannot
        // supply.
        if (!c.sample) {
            // The formats and references into the text, not the text once more.
            EXPECT_LT(primed.size(), text.toUtf8().size() / 8);
        }
        // Loading gets only the bytes and no text, so a primed document has to be refused there.
        expectRefusedQuickly(primed);

        // Turns the primed document back into one that loads by itself, which is the step needed
        // before loadFromMemory.
        const QByteArray alone = DocumentContainer::withoutText(primed, text);
        EXPECT_FALSE(DocumentContainer::needsText(alone));
        TextControl loaded;
        loaded.loadFromMemory(alone, c.format);
        EXPECT_EQ(loaded.saveToMemory(c.format), saved);
    }
}

TEST(DocumentCompression, APrimedDocumentRefusesAnyOtherText)
{
    TextControl control;
    control.setText(words(300));
    const QString text = control.plainTextExport();
    const QByteArray primed = DocumentContainer::compressed(
            control.saveToMemory(TextControl::FormatStorageAnsi), text);
    ASSERT_TRUE(DocumentContainer::needsText(primed));
    QString changed = text;
    // No vocabulary word contains an X, so this surely differs from the original while the length
    // stays the same.
    changed[10] = u'X';
    // The cases differ in length or only in content. Upper case does both, as Qt turns "ß" into
    // "SS".
    const struct
    {
        const char *what;
        QString text;
    } cases[] = {
            {"no text", QString()},
            {"one letter changed", changed},
            {"the text cut short", text.left(text.size() - 1)},
            {"the text in other letter case", text.toUpper()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        try {
            // The result is dropped because the call is expected to throw.
            DocumentContainer::withoutText(primed, c.text);
            ADD_FAILURE() << "read with another text";
        } catch (const ComError &error) {
            EXPECT_EQ(error.Number, TextControlError::InvalidDocument);
        }
    }
}

TEST(DocumentCompression, OnlyASmallDocumentWithATextIsCompressedWithIt)
{
    TextControl control;
    control.setText(words(300));
    const QByteArray saved = control.saveToMemory(TextControl::FormatStorageAnsi);
    const QString text = control.plainTextExport();
    TextControl large;
    large.setText(words(60000));
    const QByteArray largeSaved = large.saveToMemory(TextControl::FormatStorageAnsi);
    const QByteArray primed = DocumentContainer::compressed(saved, text);

    // Where priming does not apply, compressed() hands back its input, except that a plainly
    // stored body still comes back compressed in the ordinary way. The last case passes the small
    // document's text with the large body, and the expected result is the same as without priming.
    const struct
    {
        const char *what;
        QByteArray bytes;
        QString text;
        QByteArray expected;
    } cases[] = {
            {"bytes of no document", "grid block bytes", u"grid block bytes"_s, "grid block bytes"},
            {"a document without text", saved, QString(), saved},
            {"a body too large to gain much", largeSaved, large.plainTextExport(), largeSaved},
            {"a document compressed with its text already", primed, text, primed},
            {"a stored body without text", qx::test::uncompressed(saved), QString(), saved},
            {"a stored body too large", qx::test::uncompressed(largeSaved), text, largeSaved},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(DocumentContainer::compressed(c.bytes, c.text), c.expected);
    }
    // A stored body gives the same primed bytes as the compressed one, so the form a document
    // arrives in makes no difference.
    EXPECT_EQ(DocumentContainer::compressed(qx::test::uncompressed(saved), text), primed);
    // A document that was not primed comes back unchanged, even with a text that has nothing to do
    // with it.
    EXPECT_EQ(DocumentContainer::withoutText(saved, u"beliebig"_s), saved);
}
