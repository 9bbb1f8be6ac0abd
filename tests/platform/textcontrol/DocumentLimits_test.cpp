// Damaged and hostile text documents: the reader refuses them quickly and cleanly, and the
// writer never stores what the reader would refuse.
#include "RawDocument.h"
#include "SampleDocument.h"

#include <platform/runtime/ComError.h>
#include <platform/textcontrol/DocumentContainer.h>
#include <platform/textcontrol/DocumentLimits.h>
#include <platform/textcontrol/StoredValueScanner.h>
#include <platform/textcontrol/TextControl.h>
#include <platform/textcontrol/TextControlError.h>
#include <platform/textcontrol/TextProperties.h>

#include <QAbstractTextDocumentLayout>
#include <QBrush>
#include <QBuffer>
#include <QDataStream>
#include <QPen>
#include <QElapsedTimer>
#include <QImage>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

#include <support/QtGtest.h>

#include <functional>
#include <limits>

using namespace Qt::Literals::StringLiterals;
using namespace qx::platform;
using qx::platform::StoredValueScanner;
using qx::test::RawDocument;
using qx::test::replaced;
using qx::test::storedBytes;

namespace {

// Result of one load attempt. It starts as neither loaded nor refused; loadAndLayOut then sets
// either loaded or the error number with its description, and records the time in both cases.
struct Outcome
{
    bool loaded = false;
    int error = 0;
    QString description;
    qint64 milliseconds = 0;
};

// What a user meets: the bytes read and the text laid out as the editor shows it.
Outcome loadAndLayOut(const QByteArray &bytes)
{
    QElapsedTimer clock;
    clock.start();
    Outcome outcome;
    try {
        // The parts belong to content, which lives until the end of the try block. Laying them out
        // must therefore happen inside it, and their destruction is part of the measured time.
        const DocumentContent content = DocumentContainer::load(bytes);
        for (QTextDocument *part :
             {content.Body.get(), content.Header.get(), content.Footer.get()}) {
            // A document without a header or footer has a null pointer here, which is skipped.
            if (part) {
                part->setTextWidth(800);
                // Qt lays a document out in steps; asking for its size makes it finish, so a
                // layout that takes too long shows up in the measured time instead of being put
                // off.
                part->documentLayout()->documentSize();
            }
        }
        // Set last, so that it means both read and laid out. Only ComError is caught below: any
        // other exception leaves the function and fails the calling test, since a refusal has to
        // arrive as a ComError.
        outcome.loaded = true;
    } catch (const ComError &error) {
        outcome.error = error.Number;
        outcome.description = error.Description;
    }
    outcome.milliseconds = clock.elapsed();
    return outcome;
}

void expectRefusedQuickly(const QByteArray &bytes)
{
    // An empty array means that the marker to be replaced was not there. Without this check,
    // loading nothing could be refused too and pass for a successful test. The ASSERT leaves only
    // this helper, so the caller's loop goes on with its next case.
    ASSERT_FALSE(bytes.isEmpty()) << "the damage could not be made";
    const Outcome outcome = loadAndLayOut(bytes);
    EXPECT_FALSE(outcome.loaded);
    EXPECT_EQ(outcome.error, TextControlError::InvalidDocument);
    // Only the fixed beginning of the message is compared. The reason that follows it may differ
    // from case to case.
    EXPECT_TRUE(outcome.description.startsWith(u"The document cannot be read: "_s))
            << outcome.description.toStdString();
    EXPECT_LT(outcome.milliseconds, 1000);
}

// A document whose numbers of each kind carry a value found nowhere else in its bytes.
QByteArray markedDocument()
{
    // The fractions used as markers are multiples of 1/8, such as 13.625 or 456.125. Binary
    // floating point holds them exactly, so their bytes can be predicted and searched for. A new
    // number needs a value that no other one uses, or the replacement could hit the wrong field.
    TextControl control;
    QTextDocument *document = control.document();
    document->setDocumentMargin(7.75);
    document->setIndentWidth(44.25);
    QFont font = document->defaultFont();
    font.setPointSizeF(13.625);
    document->setDefaultFont(font);
    QTextCursor cursor(document);

    QTextBlockFormat block;
    block.setLeftMargin(456.125);
    block.setTextIndent(567.375);
    block.setLineHeight(678.625, QTextBlockFormat::FixedHeight);
    QTextCharFormat characters;
    characters.setFontPointSize(77.25);
    // Without the absolute type, 89.125 would count as a percentage of the normal spacing and not
    // as a length.
    characters.setFontLetterSpacingType(QFont::AbsoluteSpacing);
    characters.setFontLetterSpacing(89.125);
    cursor.insertBlock(block, characters);
    cursor.insertText(u"Größe"_s, characters);

    QTextTableFormat tableFormat;
    tableFormat.setCellSpacing(1234.5);
    tableFormat.setCellPadding(2345.25);
    tableFormat.setBorder(345.5);
    tableFormat.setWidth(QTextLength(QTextLength::FixedLength, 3456.75));
    QTextTable *table = cursor.insertTable(2, 3, tableFormat);
    QTextTableCellFormat cellFormat;
    cellFormat.setTopPadding(123.375);
    cellFormat.setTopBorder(234.625);
    // The table has rows 0 and 1 and columns 0 to 2, so this is its last cell. Its top padding and
    // top border are the markers for numbers stored per cell.
    table->cellAt(1, 2).setFormat(cellFormat);
    table->cellAt(1, 2).firstCursorPosition().insertText(u"Zelle"_s);
    // The last position of the table still lies in cell (1, 2). One step further leaves the table;
    // otherwise the frame below would be nested in that cell.
    cursor = table->lastCursorPosition();
    cursor.movePosition(QTextCursor::NextCharacter);

    QTextFrameFormat frameFormat;
    frameFormat.setBorder(11.375);
    frameFormat.setTopMargin(22.625);
    frameFormat.setPadding(33.125);
    frameFormat.setWidth(QTextLength(QTextLength::FixedLength, 1111.5));
    // Inserting the frame moves the cursor into it, so the picture and the field that follow lie
    // inside the frame.
    cursor.insertFrame(frameFormat);
    QTextImageFormat image;
    image.setName(u"bild.png"_s);
    image.setWidth(456.75);
    image.setHeight(345.25);
    // The resource has the name that the image format refers to. The picture is 4 by 3, but the
    // markers are the width and height set in the format, which are independent of it.
    document->addResource(QTextDocument::ImageResource, QUrl(u"bild.png"_s), qx::test::samplePicture(4, 3, Qt::green));
    cursor.insertImage(image);
    QTextCharFormat field;
    // One of the two whole-number markers; the other is the page width of 12345 below.
    field.setProperty(TextProperty::FieldId, 4242);
    cursor.insertText(u"Feld"_s, field);

    PageSettings page;
    page.PageWidth = 12345;
    control.setPageSettings(page);
    // The markers are looked for as plain bytes, which needs the document in uncompressed form.
    return qx::test::uncompressed(control.saveToMemory(TextControl::FormatStorageAnsi));
}

} // namespace

// The counterpart to the refusals below: if the unchanged document were refused already, a refusal
// after a replacement would prove nothing about the number replaced.
TEST(DocumentLimits, MarkedDocumentLoadsAsItIs)
{
    const Outcome outcome = loadAndLayOut(markedDocument());
    EXPECT_TRUE(outcome.loaded) << outcome.description.toStdString();
}

// Every number the layout reads is refused outside the range the editor produces: NaN,
// infinities and absurd values used to hang Qt's layout for ever.
TEST(DocumentLimits, NumbersOutsideTheEditorsRangeAreRefused)
{
    // Each row repeats a marker set in markedDocument, so the two lists have to change together.
    const struct
    {
        const char *what;
        double marker;
    } numbers[] = {
            {"cell spacing", 1234.5},     {"cell padding", 2345.25},
            {"table border", 345.5},      {"table width", 3456.75},
            {"left margin", 456.125},     {"text indent", 567.375},
            {"line height", 678.625},     {"font size", 77.25},
            {"letter spacing", 89.125},   {"cell padding top", 123.375},
            {"cell border top", 234.625}, {"frame border", 11.375},
            {"frame margin", 22.625},     {"frame padding", 33.125},
            {"frame width", 1111.5},      {"picture width", 456.75},
            {"picture height", 345.25},   {"document margin", 7.75},
            {"indent width", 44.25},      {"default font size", 13.625},
    };
    // With 20 markers this gives 100 loads. NaN needs its own case because each ordered comparison
    // with it is false: a check written only as "greater than the maximum" lets it through. The
    // value 1e7 is finite and harmless as arithmetic, yet still beyond what any of these fields
    // may hold.
    const double hostile[] = {std::numeric_limits<double>::quiet_NaN(),
                              std::numeric_limits<double>::infinity(),
                              -1e300,
                              1e300,
                              1e7};
    const QByteArray document = markedDocument();
    for (const auto &number : numbers) {
        for (const double value : hostile) {
            SCOPED_TRACE(std::string(number.what) + " = " + QString::number(value).toStdString());
            // Marker and value are both stored as doubles, so the replacement keeps the length,
            // and everything behind it stays where the reader expects it.
            expectRefusedQuickly(replaced(document, storedBytes(number.marker), storedBytes(value)));
        }
    }
}

TEST(DocumentLimits, WholeNumbersOutsideTheirRangeAreRefused)
{
    // The page width is tried above and below its range, 2147483647 and -5, the field id only
    // above it.
    const struct
    {
        const char *what;
        qint32 marker;
        qint32 value;
    } numbers[] = {
            {"page width", 12345, std::numeric_limits<qint32>::max()},
            {"page width", 12345, -5},
            {"field id", 4242, std::numeric_limits<qint32>::max()},
    };
    const QByteArray document = markedDocument();
    for (const auto &number : numbers) {
        SCOPED_TRACE(std::string(number.what) + " = " + std::to_string(number.value));
        expectRefusedQuickly(
                replaced(document, storedBytes(number.marker), storedBytes(number.value)));
    }
}

// The scanner must walk exactly the bytes Qt's stream writes for every kind it lets through:
// a count it took from another place would be one Qt allocates for unchecked.
TEST(DocumentLimits, ScannerTakesExactlyTheBytesOfEveryStoredKind)
{
    // This pen sets brush pattern, width, cap, dashes, offset and the cosmetic flag. Together with
    // the plain QPen() in the list, it covers a dash list that is filled and one that is empty.
    QPen dashed(QBrush(Qt::red, Qt::Dense4Pattern), 2.5, Qt::CustomDashLine, Qt::RoundCap);
    dashed.setDashPattern({1, 3, 2, 4});
    dashed.setDashOffset(1.5);
    dashed.setCosmetic(true);
    // Empty and null values stand beside filled ones because the stream writes them differently. A
    // null QString is a length of 0xFFFFFFFF with no characters, while "Größe 😀" takes eight
    // UTF-16 units, two of them for the emoji, and so 16 bytes.
    const QVariant values[] = {
            true,
            7,
            7u,
            qint64(-7),
            quint64(7),
            1.5,
            u"Größe 😀"_s,
            QString(),
            QStringList{u"Arial"_s, u"DejaVu Sans"_s},
            QColor(1, 2, 3),
            QColor::fromHsv(120, 50, 60),
            QColor(),
            QBrush(Qt::blue),
            QBrush(Qt::green, Qt::Dense3Pattern),
            QBrush(),
            QPen(),
            dashed,
            QVariant::fromValue(QTextLength(QTextLength::FixedLength, 12)),
            QVariant::fromValue(QTextLength(QTextLength::PercentageLength, 50)),
            QVariantList{QVariant::fromValue(QTextLength()),
                         QVariant::fromValue(QTextLength(QTextLength::FixedLength, 3))},
    };
    // Writes a value with Qt's stream, lets the given scanner method walk over the bytes, and
    // demands both that it accepts them and that it stops exactly at their end. Acceptance alone
    // would also pass a scanner that stops too early.
    const auto scans = [](const auto &value, bool (StoredValueScanner::*shape)()) {
        QByteArray bytes;
        {
            QDataStream out(&bytes, QIODevice::WriteOnly);
            // The bytes of a font or pen depend on the stream version, so the writer and the
            // reader below must be set to the same version and byte order.
            out.setVersion(QDataStream::Qt_6_4);
            out.setByteOrder(QDataStream::LittleEndian);
            out << value;
        }
        // The scanner reads through a device of the test's own, whose position afterwards tells
        // how many bytes were taken.
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        QDataStream in(&buffer);
        in.setVersion(QDataStream::Qt_6_4);
        in.setByteOrder(QDataStream::LittleEndian);
        const bool accepted = (StoredValueScanner(in).*shape)();
        return accepted && buffer.pos() == bytes.size();
    };
    for (const QVariant &value : values) {
        SCOPED_TRACE(value.typeName());
        QTextCharFormat format;
        // Qt gives no meaning to properties from UserProperty on, so a value of each kind in the
        // list can be put there and is written as part of a whole format.
        format.setProperty(QTextFormat::UserProperty + 1, value);
        EXPECT_TRUE(scans(QTextFormat(format), &StoredValueScanner::format));
    }
    // The three fonts differ in what they carry: nothing set, several families with a style name,
    // and a size in pixels with absolute letter spacing in place of a point size.
    QFont families(u"DejaVu Sans"_s, 11);
    families.setFamilies({u"DejaVu Sans"_s, u"Liberation Sans"_s});
    families.setStyleName(u"Bold"_s);
    QFont pixels;
    pixels.setPixelSize(20);
    pixels.setLetterSpacing(QFont::AbsoluteSpacing, 2);
    for (const QFont &font : {QFont(), families, pixels}) {
        SCOPED_TRACE(font.toString().toStdString());
        EXPECT_TRUE(scans(font, &StoredValueScanner::font));
    }
}

TEST(DocumentLimits, RawDocumentOfTheTestsLoads)
{
    RawDocument raw;
    raw.block(u"vorn"_s);
    raw.openTable(2, 2);
    // This cell spans one row and two columns and so fills row 0. In row 1 only column 1 is
    // opened, which leaves cell (1, 0) without an entry.
    raw.openCell(0, 0, 1, 2);
    raw.block(u"oben"_s);
    raw.closeCell();
    raw.openCell(1, 1);
    raw.block(u"unten"_s);
    raw.closeCell();
    raw.closeTable();
    const DocumentContent content = DocumentContainer::load(raw.bytes());
    // The empty line between "oben" and "unten" is cell (1, 0), which the reader has to supply.
    // The line break at the end comes from the empty paragraph behind the table.
    EXPECT_EQ(content.Body->toPlainText(), u"vorn\noben\n\nunten\n"_s);
}

// Table structures no editor makes: each is refused before Qt is asked to build it. A cell
// row near 2^31 used to overflow the bounds check and crash in cellAt().
TEST(DocumentLimits, ImpossibleTablesAreRefused)
{
    constexpr qint32 Max = std::numeric_limits<qint32>::max();
    const struct
    {
        const char *what;
        std::function<void(RawDocument &)> make;
    } cases[] = {
            {"cell row near 2^31",
             [](RawDocument &d) {
                 d.openTable(2, 3);
                 d.openCell(Max, 0);
             }},
            {"cell column near 2^31",
             [](RawDocument &d) {
                 d.openTable(2, 3);
                 // Column 2147483646 plus a span of 2 is 2147483648, one more than a 32-bit int
                 // holds. A sum made in that type would overflow and could slip under the column
                 // count.
                 d.openCell(0, Max - 1, 1, 2);
             }},
            {"row span near 2^31",
             [](RawDocument &d) {
                 d.openTable(2, 3);
                 // Again the sum is what matters: row 1 plus a span of 2147483647 is 2^31.
                 d.openCell(1, 0, Max);
             }},
            {"negative cell",
             [](RawDocument &d) {
                 d.openTable(2, 3);
                 d.openCell(-2, 0);
             }},
            {"overlapping cells",
             [](RawDocument &d) {
                 d.openTable(3, 3);
                 d.openCell(0, 0, 2, 2);
                 d.closeCell();
                 // The first cell covers rows 0 and 1 and columns 0 and 1, so (1, 1) is already
                 // taken.
                 d.openCell(1, 1);
             }},
            {"cells out of order",
             [](RawDocument &d) {
                 d.openTable(2, 2);
                 d.openCell(1, 0);
                 d.closeCell();
                 d.openCell(0, 0);
             }},
            {"no rows",
             [](RawDocument &d) {
                 d.openTable(0, 3);
             }},
            {"rows times columns past 2^31",
             [](RawDocument &d) {
                 // The product is about 2.1 * 10^12, so it has to be formed in 64 bits to be
                 // compared with a limit.
                 d.openTable(Max, 1000);
             }},
            {"more columns than a table may have",
             [](RawDocument &d) {
                 // One row of 1001 cells is less than the 3500 cells of the 100 by 35 table that
                 // tableInsert accepts further down, so the number of columns is at stake here and
                 // not the size.
                 d.fullTable(1, 1001, {});
             }},
            {"a thousand rows of a thousand cells",
             [](RawDocument &d) {
                 d.fullTable(1000, 1000, u"x"_s);
             }},
            {"table stored as a frame",
             [](RawDocument &d) {
                 d.openFrame(RawDocument::TableFormat);
             }},
            {"frame stored as a table",
             [](RawDocument &d) {
                 d.openTable(1, 1, RawDocument::FrameFormat);
             }},
            {"20 tables of one cell inside each other",
             [](RawDocument &d) {
                 // Only 20 cells in all, so the depth is what has to be refused.
                 for (int i = 0; i < 20; ++i) {
                     d.openTable(1, 1);
                     d.openCell(0, 0);
                 }
                 d.block(u"innen"_s);
             }},
            {"tables past the budget side by side",
             [](RawDocument &d) {
                 // The loop includes its upper bound, so it makes one table more than MaxCost /
                 // 10'000. At 10,000 cells each, the cells alone come to more than MaxCost,
                 // although each table has only 100 rows and 100 columns.
                 for (qint64 i = 0; i <= DocumentLimits::MaxCost / 10'000; ++i)
                     d.fullTable(100, 100, {});
             }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        RawDocument raw;
        c.make(raw);
        expectRefusedQuickly(raw.bytes());
    }
}

// Format values whose reading would let Qt allocate gigabytes or decode pictures, or whose
// kind no text document holds.
TEST(DocumentLimits, FormatsOfUnstoredShapesAreRefused)
{
    QTextCharFormat families;
    families.setFontFamilies(QStringList{u"Zz"_s});
    // The stored form of a list holding "Zz": a count of 1, a length of 4 bytes, then two UTF-16
    // units with the low byte first. The _ba literal keeps the zero bytes, at which a plain C
    // string would end.
    const QByteArray familyList = storedBytes(quint32(1)) + storedBytes(quint32(4)) + "Z\0z\0"_ba;

    QTextCharFormat textured;
    QImage picture(2, 2, QImage::Format_RGB32);
    picture.fill(Qt::red);
    // A brush made from an image is a texture brush, and streaming it writes the picture along
    // with it.
    textured.setBackground(QBrush(picture));

    QTextCharFormat gradient;
    gradient.setForeground(QBrush(QLinearGradient(0, 0, 10, 10)));

    QTextCharFormat outlined;
    QPen outline(Qt::red);
    outline.setDashPattern({3.25, 4.75});
    outlined.setTextOutline(outline);
    // A dash pattern is stored as its count followed by that many doubles. The marker takes in the
    // doubles as well, since a count of 2 alone would occur in many places.
    const QByteArray dashes = storedBytes(quint32(2)) + storedBytes(3.25) + storedBytes(4.75);

    QTextCharFormat odd;
    odd.setProperty(QTextFormat::UserProperty + 77, QVariant::fromValue(QSizeF(1, 2)));

    const struct
    {
        const char *what;
        QTextFormat format;
        // Empty when the format is refused as it stands and nothing needs replacing. For the
        // unknown type, the marker joins the type with a property count of 1, which the single
        // property of the families format gives.
        QByteArray marker;
        // As long as the marker. In the two count cases, mid(4) drops the old four-byte count and
        // 0x7FFFFFFF, which is 2^31 - 1, takes its place: the elements stay, and only their number
        // is wrong.
        QByteArray replacement;
    } cases[] = {
            {"a list count of 2^31",
             families,
             familyList,
             storedBytes(quint32(0x7FFFFFFF)) + familyList.mid(4)},
            {"a dash count of 2^31", outlined, dashes,
             storedBytes(quint32(0x7FFFFFFF)) + dashes.mid(4)},
            {"a picture in a brush", textured, {}, {}},
            {"a gradient brush", gradient, {}, {}},
            {"a value of an unknown kind", odd, {}, {}},
            {"an unknown format type",
             families,
             storedBytes(qint32(QTextFormat::CharFormat)) + storedBytes(quint32(1)),
             storedBytes(qint32(42)) + storedBytes(quint32(1))},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        RawDocument raw({c.format});
        raw.block(u"Text"_s, RawDocument::FirstExtraFormat);
        const QByteArray bytes = raw.bytes();
        expectRefusedQuickly(c.marker.isEmpty() ? bytes : replaced(bytes, c.marker, c.replacement));
    }
}

TEST(DocumentLimits, ObjectIndexesOfStoredFormatsAreIgnored)
{
    // An index pointing at the table would tie the text to it.
    QTextCharFormat tied;
    tied.setProperty(QTextFormat::ObjectIndex, 0);
    // The same format is used inside the cell and behind the table, so an index that was taken
    // over would claim text on both sides of the table's end.
    RawDocument raw({tied});
    raw.openTable(1, 1);
    raw.openCell(0, 0);
    raw.block(u"Zelle"_s, RawDocument::FirstExtraFormat);
    raw.closeCell();
    raw.closeTable();
    raw.block(u"hinten"_s, RawDocument::FirstExtraFormat);
    const Outcome outcome = loadAndLayOut(raw.bytes());
    EXPECT_TRUE(outcome.loaded) << outcome.description.toStdString();
}

// Pasted text can carry anything Qt's HTML reader takes: the writer clamps it, so the memo can
// always be read again.
TEST(DocumentLimits, WriterKeepsPastedExtremesInsideTheLimits)
{
    TextControl control;
    control.document()->setHtml(
            uR"(<p style="margin-left:-900000px; text-indent:1e9px; line-height:900000px">
                <span style="font-size:90000pt; letter-spacing:80000px">riesig</span></p>
                <table cellspacing="99999" cellpadding="99999" width="99999" border="99999">
                <tr><td style="padding:99999px">x</td></tr></table>
                <img src="none.png" width="9999999" height="9999999">)"_s);
    QTextBlockFormat tabs;
    tabs.setTabPositions({QTextOption::Tab(100, QTextOption::LeftTab),
                          QTextOption::Tab(9e9, QTextOption::RightTab)});
    // A cursor made from the document stands at its start without a selection, so the tab stops go
    // to the first paragraph. Merging keeps the margins and line height that came from the HTML.
    QTextCursor(control.document()).mergeBlockFormat(tabs);
    const QByteArray bytes = control.saveToMemory(TextControl::FormatStorageAnsi);
    const Outcome outcome = loadAndLayOut(bytes);
    ASSERT_TRUE(outcome.loaded) << outcome.description.toStdString();

    // Loaded a second time because Outcome keeps only the result and not the document.
    const DocumentContent content = DocumentContainer::load(bytes);
    for (const QTextFormat &format : content.Body->allFormats()) {
        if (format.hasProperty(QTextFormat::FontPointSize)) {
            EXPECT_LE(format.doubleProperty(QTextFormat::FontPointSize),
                      DocumentLimits::MaxPointSize);
        }
        if (format.isTableFormat()) {
            EXPECT_LE(format.toTableFormat().cellSpacing(), DocumentLimits::MaxLength);
        }
        // A format without tab stops gives an empty list, so the loop needs no check of the
        // format's type.
        for (const QTextOption::Tab &tab : format.toBlockFormat().tabPositions())
            EXPECT_LE(tab.position, DocumentLimits::MaxLength);
    }
    EXPECT_EQ(content.Body->toPlainText().trimmed().left(6), u"riesig"_s);
}

TEST(DocumentLimits, TablesPastTheLimitsAreNeitherMadeNorStored)
{
    TextControl control;
    // The loop relies on the cursor standing in the table just made, so each insertion goes one
    // level deeper until the limit is reached.
    for (int level = 1; level <= DocumentLimits::MaxTableNesting; ++level) {
        ASSERT_TRUE(control.tableInsert(1, 1)) << "level " << level;
    }
    EXPECT_FALSE(control.tableInsert(1, 1)) << "one more level";
    EXPECT_FALSE(control.tableInsert(1, DocumentLimits::MaxColumns + 1));

    TextControl wide;
    EXPECT_TRUE(wide.tableInsert(100, 35)) << "the largest table of the insert dialog";
    EXPECT_FALSE(wide.tableInsert(1000, 100));

    // A large table merged into one cell stores a few bytes for many cells: the reader would
    // take it for damage, so the writer refuses it too.
    TextControl merged;
    // 40 by 30 makes 1200 cells, which the merge turns into one.
    ASSERT_TRUE(merged.tableInsert(40, 30));
    merged.textCursor().currentTable()->mergeCells(0, 0, 40, 30);
    EXPECT_THROW(merged.saveToMemory(TextControl::FormatStorageAnsi), ComError);

    // Pasted or imported text is not limited on its way in; the save then refuses it with a
    // message instead of storing a memo that could not be opened again.
    TextControl nested;
    QTextCursor cursor(nested.document());
    // Counts from 0 up to and including the limit, which makes one level too many. The tables are
    // made with a plain QTextCursor because tableInsert would refuse the last one.
    for (int level = 0; level <= DocumentLimits::MaxTableNesting; ++level)
        cursor = cursor.insertTable(1, 1)->cellAt(0, 0).firstCursorPosition();
    try {
        nested.saveToMemory(TextControl::FormatStorageAnsi);
        ADD_FAILURE() << "stored";
    } catch (const ComError &error) {
        // The writer has an error number of its own, apart from the InvalidDocument that the
        // reader reports.
        EXPECT_EQ(error.Number, TextControlError::DocumentTooLarge);
        EXPECT_TRUE(error.Description.startsWith(u"The document cannot be stored: "_s));
    }
}
