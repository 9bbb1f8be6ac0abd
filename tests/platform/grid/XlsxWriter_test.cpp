// The grid's Excel writer read back from the workbook's XML: each kind of cell value with its
// number format, formulas with their results, the cell styles, the sheet layout (sizes, hidden
// columns and rows, merged spans, frozen panes), link cells as hyperlinks, notes as comments,
// picture cells as pictures of the sheet's drawing and sheet names.
#include <platform/grid/SampleWorkbook.h>
#include <platform/grid/Workbook.h>
#include <platform/grid/XlsxFormats.h>
#include <platform/grid/XlsxWriter.h>
#include <platform/grid/formula/ExcelFormula.h>
#include <platform/runtime/VBDates.h>

#include <support/OfficeSpreadsheet.h>
#include <support/QtGtest.h>
#include <support/XlsxReadBack.h>

#include <QBuffer>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace Qt::Literals::StringLiterals;
using namespace qx::platform::grid;
using qx::test::XlsxReadBack;

namespace {

// Base of the tests that go through a whole workbook. A test fills the sheet, calls written() and
// checks what comes back from the file's own parts, so the writer is judged by its output and not
// by its inner state.
class XlsxWriter : public testing::Test
{
protected:
    // The locale is set before a test puts anything in the sheet. Several expected number formats
    // depend on it: the dots in dd\.mm\.yyyy come from dateSeparator and the trailing "€" from
    // currencySymbol with currencyBefore off. The format codes themselves keep the file's neutral
    // signs, so a grouped number is still expected as #,##0.000 although the locale groups with a
    // dot.
    XlsxWriter()
    {
        GridLocale german;
        german.decimal = u',';
        german.group = u'.';
        german.dateSeparator = u'.';
        german.currencySymbol = u"€"_s;
        german.currencyBefore = false;
        book.setLocale(german);
    }
    Sheet &sheet() { return book.sheet(1); }
    // Writes the book as it stands at the call, so changes made afterwards need another call. The
    // check of the error is an EXPECT because ASSERT can't be used in a function that returns a
    // value; after a failure the reading still goes on. Tests in which an error is expected call
    // XlsxWorkbook themselves.
    XlsxReadBack written(const XlsxLinkResolver &links = {})
    {
        QString error;
        const QByteArray bytes = XlsxWorkbook(book, work.path(), links, error);
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
        return XlsxReadBack(bytes);
    }

    Workbook book;
    // Folder handed to the writer for its work; it is removed with the fixture, so nothing stays
    // behind between tests.
    QTemporaryDir work;
};

// One cell of a type with a value, and how the workbook holds it.
struct ValueCase
{
    // Becomes the last part of the test's name, so it has to be unique within the list and hold
    // only letters, digits and underscores.
    const char *name;
    FormatLayer format;
    QString valueText; // the grid's unformatted value text
    // Empty for plain numbers, dates and times, which carry no t; "s" marks a text from the shared
    // strings and "b" a boolean.
    QString type;      // the cell's t attribute
    QString value;
    QString numberFormat;
};

class XlsxCellValues
    : public XlsxWriter
    , public testing::WithParamInterface<ValueCase>
{};

} // namespace

// The grid counts the column first and then the row, both from 1, so (2, 3) is the cell B3 in the
// workbook.
TEST_P(XlsxCellValues, KeepTheirKindAndTheCellsNumberFormat)
{
    const ValueCase &c = GetParam();
    sheet().applyFormat(CellRange::cell(2, 3), c.format);
    sheet().setValueText(2, 3, c.valueText);
    const XlsxReadBack xlsx = written();
    const qx::test::XlsxCell cell = xlsx.cell(1, u"B3"_s);
    // Stops here when the cell is not in the file, since its type, value and style would then say
    // nothing.
    ASSERT_TRUE(cell.exists);
    EXPECT_EQ(cell.type, c.type);
    EXPECT_EQ(cell.value, c.value);
    // The cell holds only an index into the workbook's list of styles; the number format is found
    // through it.
    EXPECT_EQ(xlsx.style(cell.style).numberFormat, c.numberFormat);
}

// Value texts of dates are month, day, year: 12242026 is 24 December 2026. Times are fractions of
// a day: 18:00:00 gives 18 / 24 = 0.75 and 06:30 gives 6.5 / 24 = 0.2708333333333333. Excel's
// calendar has a 29 February 1900 that never was, so the days before March 1900 number one less
// than in the grid: 1 January 1900 is 1, not 2. A date of 1789 has no number in the workbook and
// goes as text, already in the locale's form, yet keeps the date format.
INSTANTIATE_TEST_SUITE_P(
        Kinds,
        XlsxCellValues,
        testing::Values(
                ValueCase{"TextWithMarkupSigns",
                          FormatLayer(),
                          u"Grüße <&> \"Zoë's\""_s,
                          u"s"_s,
                          u"Grüße <&> \"Zoë's\""_s,
                          u"General"_s},
                ValueCase{"GroupedNumber",
                          FormatLayer().setType(CellType::Number).setDecimals(3).setShowSeparator(true),
                          u"1234.5"_s,
                          {},
                          u"1234.5"_s,
                          u"#,##0.000"_s},
                ValueCase{"FloatWithoutDecimals",
                          FormatLayer().setType(CellType::Float).setDecimals(0),
                          u"-7"_s,
                          {},
                          u"-7"_s,
                          u"0"_s},
                ValueCase{"Percent",
                          FormatLayer().setType(CellType::Percent).setDecimals(1),
                          u"0.125"_s,
                          {},
                          u"0.125"_s,
                          u"0.0%"_s},
                ValueCase{"CurrencyAfterTheAmount",
                          FormatLayer().setType(CellType::Currency).setCurrencyShowSeparator(true),
                          u"99.5"_s,
                          {},
                          u"99.5"_s,
                          u"#,##0.00 \"€\""_s},
                // 24 December 2026 is day 46380 in both calendars.
                ValueCase{"DateDayMonthYear",
                          FormatLayer().setType(CellType::Date),
                          u"12242026"_s,
                          {},
                          u"46380"_s,
                          u"dd\\.mm\\.yyyy"_s},
                ValueCase{"DateBeforeMarch1900IsOneDayLess",
                          FormatLayer().setType(CellType::Date).setDateOrder(DateYearMonthDay),
                          u"01011900"_s,
                          {},
                          u"1"_s,
                          u"yyyy\\.mm\\.dd"_s},
                ValueCase{"DateBefore1900StaysItsText",
                          FormatLayer().setType(CellType::Date),
                          u"07141789"_s,
                          u"s"_s,
                          u"14.07.1789"_s,
                          u"dd\\.mm\\.yyyy"_s},
                ValueCase{"TimeWithSeconds",
                          FormatLayer().setType(CellType::Time).setTimeSeconds(true),
                          u"180000"_s,
                          {},
                          u"0.75"_s,
                          u"hh:mm:ss"_s},
                ValueCase{"TwelveHourTime",
                          FormatLayer().setType(CellType::Time).setTime24Hour(false),
                          u"063000"_s,
                          {},
                          u"0.2708333333333333"_s,
                          u"h:mm AM/PM"_s},
                ValueCase{"CheckedBox",
                          FormatLayer().setType(CellType::CheckBox),
                          u"1"_s,
                          u"b"_s,
                          u"1"_s,
                          u"General"_s}),
        [](const testing::TestParamInfo<ValueCase> &info) { return std::string(info.param.name); });

// A cell's formula and its stored result are checked apart, because a program may show the stored
// result without computing the formula anew.
TEST_F(XlsxWriter, FormulasGoInTheWorkbooksSyntaxWithTheirResults)
{
    sheet().setValue(1, 1, Value::number(2));
    sheet().setValue(1, 2, Value::number(3));
    // With A1 = 2 and A2 = 3 the result is (2 + 3) * 2 = 10, which the next formula picks up as
    // its text "Summe: 10"; 2 > 3 then gives FALSE.
    sheet().setFormula(1, 3, u"sum(a1:a2)*2"_s);
    sheet().setFormula(1, 4, u"\"Summe: \"&A3"_s);
    sheet().setFormula(1, 5, u"a1>a2"_s);
    // Only the grid knows what these mean: their value goes instead.
    sheet().setFormula(1, 6, u"len(url(\"ab\"))+1"_s);
    sheet().setFormula(1, 7, u"nosuchfunction(1)"_s);
    const XlsxReadBack xlsx = written();

    EXPECT_EQ(xlsx.cell(1, u"A3"_s).formula, u"SUM(A1:A2)*2"_s);
    EXPECT_EQ(xlsx.cell(1, u"A3"_s).value, u"10"_s);
    EXPECT_EQ(xlsx.cell(1, u"A4"_s).formula, u"\"Summe: \"&A3"_s);
    EXPECT_EQ(xlsx.cell(1, u"A4"_s).value, u"Summe: 10"_s);
    EXPECT_EQ(xlsx.cell(1, u"A5"_s).formula, u"A1>A2"_s);
    EXPECT_EQ(xlsx.cell(1, u"A5"_s).value, u"FALSE"_s);
    const std::array<std::pair<QString, int>, 2> byValue{{{u"A6"_s, 6}, {u"A7"_s, 7}}};
    // The expected value is taken from the grid itself, so the test fixes that the workbook shows
    // the same as the grid without fixing what the grid shows for a function it doesn't know.
    for (const auto &[address, row] : byValue) {
        SCOPED_TRACE(address.toStdString());
        const qx::test::XlsxCell cell = xlsx.cell(1, address);
        EXPECT_TRUE(cell.exists);
        EXPECT_TRUE(cell.formula.isEmpty());
        EXPECT_EQ(cell.value, sheet().text(1, row));
    }
}

namespace {

// A formula as typed in the grid and the text the workbook gets for it.
struct FormulaCase
{
    const char *name;
    QString grid;
    QString excel; // "" when the workbook gets the value
};

// Needs no workbook: the translation works on a parsed formula alone.
class ExcelFormulaText : public testing::TestWithParam<FormulaCase>
{};

} // namespace

// Parses the grid's text and writes it out again from the parsed form. Spaces, letter case and
// needless parentheses of the input are therefore not kept, and parentheses appear only where the
// meaning needs them.
TEST_P(ExcelFormulaText, ReadsAsTheGridComputesIt)
{
    const auto formula = Formula::fromText(GetParam().grid, 3, 5);
    // The same position, 3 and 5, goes to the parsing and to the writing, and a relative reference
    // such as b1 is expected back as B1.
    const std::optional<QString> excel = ExcelFormula(*formula, 3, 5);
    // A formula that can't be translated gives no text at all; value_or turns that into the "" of
    // the case.
    EXPECT_EQ(excel.value_or(QString()), GetParam().excel);
}

// The sign binds tighter than the power, so -2^2 is (-2)^2 = 4 while -(2^2) is -4: dropping those
// parentheses would change the result. The same holds on the right of an operator of equal
// strength, where 8/(2/2) is 8 but 8/2/2 is 2. An argument left empty keeps its comma, as
// ROUND(1.5,) shows. One function without a counterpart anywhere inside, as in len(url("a")), is
// enough to give up the whole formula.
INSTANTIATE_TEST_SUITE_P(
        Formulas,
        ExcelFormulaText,
        testing::Values(
                FormulaCase{"NamesAndReferencesInUpperCase", u"Round( b1 ,2)"_s, u"ROUND(B1,2)"_s},
                FormulaCase{"AbsoluteReferencesKeepTheirSigns", u"$a$1+b$2*$c3"_s, u"$A$1+B$2*$C3"_s},
                FormulaCase{"NegationBindsTighterThanPower", u"-2^2"_s, u"-2^2"_s},
                FormulaCase{"NegatedPowerKeepsItsParentheses", u"-(2^2)"_s, u"-(2^2)"_s},
                FormulaCase{"RightOperandOfSameStrength", u"8/(2/2)-(1-1)"_s, u"8/(2/2)-(1-1)"_s},
                FormulaCase{"NeedlessParenthesesGo", u"((1*2))+3"_s, u"1*2+3"_s},
                FormulaCase{"SumTimesSum", u"(a1+a2)*(a3+a4)"_s, u"(A1+A2)*(A3+A4)"_s},
                FormulaCase{"PercentAndComparison", u"50%<=a1&\"x\""_s, u"50%<=A1&\"x\""_s},
                FormulaCase{"QuotesInTextsDoubled", u"\"a\"\"b\""_s, u"\"a\"\"b\""_s},
                FormulaCase{"EmptyArgument", u"round(1.5,)"_s, u"ROUND(1.5,)"_s},
                FormulaCase{"SmallAndLargeNumbers", u"0.1+1e20"_s, u"0.1+1E+20"_s},
                FormulaCase{"BooleansAndErrors", u"if(true,#n/a,false)"_s, u"IF(TRUE,#N/A,FALSE)"_s},
                FormulaCase{"LinkFormula", u"url(\"https://example.org\",\"Beispiel\")"_s, u""_s},
                FormulaCase{"GridOnlyFunction", u"len(url(\"a\"))"_s, u""_s},
                FormulaCase{"UnknownFunction", u"vlookup(1,a1:b2,2)"_s, u""_s}),
        [](const testing::TestParamInfo<FormulaCase> &info) {
            return std::string(info.param.name);
        });

// Colours in the grid have blue in the highest byte and red in the lowest, while the workbook
// wants alpha, red, green, blue. So 0x0000FF is expected as FFFF0000 and the border's 0xFF0000 as
// FF0000FF, which is blue.
TEST_F(XlsxWriter, CellStylesCarryFontFillBordersAndAlignment)
{
    sheet().setText(2, 2, u"Kopf"_s);
    sheet().applyFormat(CellRange::cell(2, 2),
                        FormatLayer()
                                .setFontName(u"DejaVu Serif"_s)
                                .setFontSize(14)
                                .setBold(true)
                                .setItalic(true)
                                .setUnderline(true)
                                .setStrikeout(true)
                                .setForeColor(0x0000FF) // red
                                .setBackColor(0x00FF00) // green
                                .setHAlign(AlignCenter)
                                .setVAlign(AlignTop));
    // Only two sides are set, so the top one must come back empty.
    sheet().setBorder(CellRange::cell(2, 2), SideLeft | SideBottom, 0xFF0000, 1);
    // Right beside the formatted cell, so that a style or border spreading to its neighbour would
    // show in the checks of C2.
    sheet().setText(3, 2, u"schlicht"_s);
    const XlsxReadBack xlsx = written();

    const qx::test::XlsxStyle s = xlsx.styleOf(1, u"B2"_s);
    EXPECT_EQ(s.fontName, u"DejaVu Serif"_s);
    EXPECT_EQ(s.fontSize, 14);
    EXPECT_TRUE(s.bold && s.italic && s.underline && s.strike);
    EXPECT_EQ(s.fontColor, u"FFFF0000"_s);
    EXPECT_EQ(s.fill, u"FF00FF00"_s);
    EXPECT_EQ(s.horizontal, u"center"_s);
    EXPECT_EQ(s.vertical, u"top"_s);
    EXPECT_EQ(s.leftBorder, u"thin"_s);
    EXPECT_EQ(s.leftBorderColor, u"FF0000FF"_s);
    EXPECT_EQ(s.bottomBorder, u"thin"_s);
    EXPECT_EQ(s.topBorder, QString());

    // A cell of the grid's defaults: its font, no fill, no border, left-aligned.
    const qx::test::XlsxStyle plain = xlsx.styleOf(1, u"C2"_s);
    // The font is written out for unformatted cells too, so that they look as in the grid and
    // don't take the reading program's own standard font.
    EXPECT_EQ(plain.fontName, u"Arial"_s);
    EXPECT_EQ(plain.fontSize, 10);
    EXPECT_FALSE(plain.bold);
    EXPECT_EQ(plain.fill, QString());
    EXPECT_EQ(plain.leftBorder, QString());
    EXPECT_EQ(plain.horizontal, u"left"_s);
}

// The patterns stay within one tag through [^>]*, so an attribute of a neighbouring column or row
// can't satisfy them.
TEST_F(XlsxWriter, SheetLayoutKeepsSizesHiddenBandsAndSpans)
{
    // A small sheet makes the last check possible: with six columns, a col element starting at 7
    // would be one too many.
    sheet().setMaxColumns(6);
    sheet().setMaxRows(6);
    sheet().setColumnWidth(2, 20);
    sheet().setColumnHidden(4, true);
    sheet().setRowHeight(3, 30);
    sheet().setRowHidden(5, true);
    // Beyond what a workbook holds: its largest sizes.
    sheet().setColumnWidth(5, 1000);
    sheet().setRowHeight(6, 1000);
    sheet().setText(2, 2, u"verbunden"_s);
    // Two columns by two rows from B2, which the file has to name by its corners, B2:C3.
    ASSERT_TRUE(sheet().addSpan(2, 2, 2, 2));
    // A width of 20 is expected as 20.71: a character is 7 pixels wide and the padding is 5
    // pixels, or 5 / 7 = 0.71 of a character. The width of 1000 is cut to 255 characters and gets
    // the same padding, 255.71; the height of 1000 is cut to 409 points.
    const QString xml = written().sheetXml(1);

    // Both count widths in characters of the standard font; the file adds the cell's padding.
    EXPECT_TRUE(xml.contains(QRegularExpression(u"<col min=\"2\" max=\"2\" width=\"20\\.7[0-9]*\""_s)))
            << xml.toStdString();
    EXPECT_TRUE(xml.contains(QRegularExpression(u"<col min=\"4\" max=\"4\"[^>]*hidden=\"1\""_s)));
    EXPECT_TRUE(xml.contains(
            QRegularExpression(u"<row r=\"3\"[^>]*ht=\"30\"[^>]*customHeight=\"1\""_s)));
    EXPECT_TRUE(xml.contains(QRegularExpression(u"<row r=\"5\"[^>]*hidden=\"1\""_s)));
    EXPECT_TRUE(xml.contains(
            QRegularExpression(u"<col min=\"5\" max=\"5\" width=\"255\\.7[0-9]*\""_s)));
    EXPECT_TRUE(xml.contains(QRegularExpression(u"<row r=\"6\"[^>]*ht=\"409\""_s)));
    EXPECT_TRUE(xml.contains(u"<mergeCell ref=\"B2:C3\"/>"_s));
    EXPECT_FALSE(xml.contains(u"<col min=\"7\""_s)) << "no columns beyond the sheet's";
}

// Formats for whole bands can't be checked on cells, since empty cells needn't be in the file.
// They are looked for on the col and row elements, which give the look to cells that have no
// element of their own.
TEST_F(XlsxWriter, WholeColumnsAndRowsKeepTheirLookForTheirEmptyCells)
{
    sheet().setMaxColumns(6);
    // All in place of the rows takes in column 3 over its full height; the next range does the
    // same for row 4 over its full width.
    sheet().applyFormat({3, All, 3, All}, FormatLayer().setStrikeout(true));
    sheet().applyFormat({All, 4, All, 4}, FormatLayer().setBackColor(0xEEEEEE));
    const XlsxReadBack xlsx = written();
    const QString xml = xlsx.sheetXml(1);

    const auto column = QRegularExpression(u"<col min=\"3\" max=\"3\"[^>]* style=\"([0-9]+)\""_s)
                                .match(xml);
    // The captured style index is used next, so a missing match has to end the test.
    ASSERT_TRUE(column.hasMatch()) << xml.toStdString();
    EXPECT_TRUE(xlsx.style(column.captured(1).toInt()).strike);
    // The style of a row counts only together with customFormat="1"; without it a reader ignores
    // the s attribute, so the pattern asks for both.
    const auto row = QRegularExpression(u"<row r=\"4\"[^>]* s=\"([0-9]+)\" customFormat=\"1\""_s)
                             .match(xml);
    ASSERT_TRUE(row.hasMatch()) << xml.toStdString();
    EXPECT_EQ(xlsx.style(row.captured(1).toInt()).fill, u"FFEEEEEE"_s);
    // The columns before the formatted one must not get a style from it.
    EXPECT_FALSE(xml.contains(QRegularExpression(u"<col min=\"[12]\"[^>]* style="_s)));
}

TEST_F(XlsxWriter, LinkCellsBecomeHyperlinksAndNotesComments)
{
    sheet().setFormula(1, 1, u"url(\"https://example.org/a b\",\"Beispiel\")"_s);
    sheet().setFormula(1, 2, u"url(\"L|{1234}\",\"Zur Notiz\")"_s);
    sheet().setText(1, 3, u"mit Notiz"_s);
    sheet().setNote(1, 3, u"Zoë's Hinweis <wichtig>"_s);
    // Stands in for the program that knows what its links mean. It gets the formula's text and
    // gives back target and shown text; an empty target means that the text is to be shown without
    // a link, as for A2 here.
    const XlsxLinkResolver links = [](const QString &formula) -> std::optional<XlsxLink> {
        if (formula.contains(u"L|"_s))
            return XlsxLink{{}, u"Zur Notiz"_s};
        return XlsxLink{u"https://example.org/a b"_s, u"Beispiel"_s};
    };
    const XlsxReadBack xlsx = written(links);

    EXPECT_EQ(xlsx.cell(1, u"A1"_s).value, u"Beispiel"_s);
    EXPECT_TRUE(xlsx.sheetXml(1).contains(u"<hyperlink ref=\"A1\""_s));
    EXPECT_FALSE(xlsx.sheetXml(1).contains(u"<hyperlink ref=\"A2\""_s));
    // The sheet only refers to a link by an id; the address itself is in the sheet's
    // relationships, where the space must be written as %20.
    const QString rels = QString::fromUtf8(xlsx.member(u"xl/worksheets/_rels/sheet1.xml.rels"_s));
    EXPECT_TRUE(rels.contains(u"Target=\"https://example.org/a%20b\" TargetMode=\"External\""_s))
            << rels.toStdString();
    EXPECT_EQ(xlsx.cell(1, u"A2"_s).value, u"Zur Notiz"_s);
    // Notes have a member of their own. The angle brackets have to be escaped there, or the note's
    // text would be read as markup.
    EXPECT_TRUE(QString::fromUtf8(xlsx.member(u"xl/comments1.xml"_s))
                        .contains(u"Zoë's Hinweis &lt;wichtig&gt;"_s));
}

// The slash isn't allowed in a sheet name and turns into an underscore. The third name differs
// from the first only in case, which a workbook treats as the same name, so it gets " (2)". The
// order of the sheets stays, as the text "zwei" on the second one shows.
TEST_F(XlsxWriter, EverySheetGoesWithANameTheWorkbookTakes)
{
    sheet().setName(u"Preise & Mengen"_s);
    // Puts two new sheets from position 2 on, so the book has three and the first keeps its place.
    book.insertSheets(2, 2);
    book.sheet(2).setName(u"Übersicht/2026"_s);
    book.sheet(2).setText(1, 1, u"zwei"_s);
    book.sheet(3).setName(u"preise & mengen"_s);
    const XlsxReadBack xlsx = written();
    EXPECT_EQ(xlsx.sheetNames(),
              QStringList({u"Preise & Mengen"_s, u"Übersicht_2026"_s, u"preise & mengen (2)"_s}));
    EXPECT_EQ(xlsx.cell(2, u"A1"_s).value, u"zwei"_s);
}

TEST_F(XlsxWriter, CellTextLosesOnlyCharactersTheFileCannotHold)
{
    // XML 1.0 allows tab and line break but no other characters below the space apart from the
    // carriage return. One \x01 left in the text would make the whole member unreadable.
    sheet().setValueText(1, 1, u"Zeile 1\nZeile\t2\x01\x1F"_s);
    EXPECT_EQ(written().cell(1, u"A1"_s).value, u"Zeile 1\nZeile\t2"_s);
}

namespace {

// Drawings measure in EMU, 914400 to the inch; at 96 pixels to the inch that is 914400 / 96 =
// 9525.
constexpr qint64 EmuPerPixel = 9525;

// A picture file of the size, written in the format at the resolution.
QByteArray pictureFile(int width, int height, const char *format, int dpi = 96)
{
    // A format without alpha, so that JPEG, BMP and PPM can hold the image as well as PNG.
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    // Image files give their resolution per metre and an inch is 0.0254 m: 96 dpi becomes 3780
    // after rounding and 300 dpi 11811.
    image.setDotsPerMeterX(int(std::lround(dpi / 0.0254)));
    image.setDotsPerMeterY(int(std::lround(dpi / 0.0254)));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, format)) << format;
    return bytes;
}

// A picture in a cell of 20 characters by 60 points: 140 x 80 pixels in the grid, 145 x 80 in
// the workbook, which pads columns by five pixels.
struct PictureCase
{
    // Used as the test's name, under the same limits as in the other lists of cases.
    const char *name;
    QByteArray file;
    // The only alignment a case sets; the vertical one stays at its default, for which the test
    // expects the picture in the middle.
    quint8 hAlign;
    QSize shown;     // pixels
    int left;        // pixels from the cell's left edge
    QString suffix;  // of the media member
};

class XlsxPictureCells
    : public XlsxWriter
    , public testing::WithParamInterface<PictureCase>
{};

} // namespace

// Places the picture in a cell of known size and checks its anchor, its size in EMU and the media
// member it refers to.
TEST_P(XlsxPictureCells, StandInTheirCellAtTheSizeTheGridShows)
{
    const PictureCase &c = GetParam();
    sheet().setColumnWidth(2, 20);
    // 60 points at 96 pixels to the inch are 60 * 96 / 72 = 80 pixels, the height used below for
    // the vertical place.
    sheet().setRowHeight(3, 60);
    sheet().applyFormat(CellRange::cell(2, 3),
                        FormatLayer().setType(CellType::Picture).setHAlign(c.hAlign));
    sheet().setPicture(2, 3, c.file);
    const XlsxReadBack xlsx = written();

    const std::vector<qx::test::XlsxPicture> pictures = xlsx.pictures(1);
    ASSERT_EQ(pictures.size(), 1U) << xlsx.sheetXml(1).toStdString();
    const qx::test::XlsxPicture &p = pictures.front();
    // Anchors count columns and rows from 0, so B3 is column 1 and row 2.
    EXPECT_EQ(p.col, 1);
    EXPECT_EQ(p.row, 2);
    // One pixel either way is allowed for rounding. It also covers halves such as the centred
    // picture's left edge.
    EXPECT_NEAR(double(p.width), c.shown.width() * EmuPerPixel, EmuPerPixel);
    EXPECT_NEAR(double(p.height), c.shown.height() * EmuPerPixel, EmuPerPixel);
    EXPECT_NEAR(double(p.colOffset), c.left * EmuPerPixel, EmuPerPixel);
    // Half the free height lies above the picture: (80 - 30) / 2 = 25 pixels for the small ones
    // and (80 - 70) / 2 = 5 for the one shrunk to fit.
    EXPECT_NEAR(double(p.rowOffset), (80 - c.shown.height()) / 2.0 * EmuPerPixel, EmuPerPixel);
    EXPECT_TRUE(p.media.endsWith(c.suffix)) << p.media.toStdString();
    // Decoding the bytes shows that the member holds a whole picture and not just a name with the
    // right ending.
    const QImage media = QImage::fromData(xlsx.member(p.media));
    EXPECT_FALSE(media.isNull()) << "the media member holds the picture";
    EXPECT_TRUE(xlsx.cell(1, u"B3"_s).exists);
}

// Left edges are worked out in the workbook's wider cell: right-aligned gives 145 - 40 = 105
// pixels, centred (145 - 40) / 2 = 52.5, rounded to 53. Shrinking goes by the grid's 140 pixels
// instead: 400 x 200 fits with the smaller of 140 / 400 = 0.35 and 80 / 200 = 0.4, which gives 140
// x 70. A picture smaller than the cell is not enlarged.
INSTANTIATE_TEST_SUITE_P(
        Pictures,
        XlsxPictureCells,
        testing::Values(
                PictureCase{"SmallPngAtItsOwnSize",
                            pictureFile(40, 30, "PNG"),
                            AlignLeft,
                            {40, 30},
                            0,
                            u".png"_s},
                // The grid shows pixels whatever resolution the file gives.
                PictureCase{"HighResolutionPngStillAtItsPixels",
                            pictureFile(40, 30, "PNG", 300),
                            AlignLeft,
                            {40, 30},
                            0,
                            u".png"_s},
                PictureCase{"JpegRightAligned",
                            pictureFile(40, 30, "JPEG", 150),
                            AlignRight,
                            {40, 30},
                            145 - 40,
                            u".jpeg"_s},
                PictureCase{"BmpCentred",
                            pictureFile(40, 30, "BMP", 72),
                            AlignCenter,
                            {40, 30},
                            53,
                            u".bmp"_s},
                PictureCase{"LargePngShrunkToTheCell",
                            pictureFile(400, 200, "PNG"),
                            AlignLeft,
                            {140, 70},
                            0,
                            u".png"_s},
                // A format the workbook cannot hold goes as PNG.
                PictureCase{"PortablePixmapAsPng",
                            pictureFile(40, 30, "PPM"),
                            AlignLeft,
                            {40, 30},
                            0,
                            u".png"_s}),
        [](const testing::TestParamInfo<PictureCase> &info) {
            return std::string(info.param.name);
        });

// The numbers are chosen so that the two outcomes differ: 280 x 100 shrinks by half to 140 x 50 in
// the span, but would be 70 x 25 in the first cell alone.
TEST_F(XlsxWriter, APictureInASpanFillsTheSpanNotItsFirstCell)
{
    // Two columns of 10 characters, two rows of 30 points: 140 x 80 pixels in the grid.
    sheet().setColumnWidth(2, 10);
    sheet().setColumnWidth(3, 10);
    sheet().setRowHeight(2, 30);
    sheet().setRowHeight(3, 30);
    sheet().applyFormat(CellRange::cell(2, 2), FormatLayer().setType(CellType::Picture));
    sheet().setPicture(2, 2, pictureFile(280, 100, "PNG"));
    ASSERT_TRUE(sheet().addSpan(2, 2, 2, 2));
    const std::vector<qx::test::XlsxPicture> pictures = written().pictures(1);
    ASSERT_EQ(pictures.size(), 1U);
    EXPECT_EQ(pictures.front().col, 1);
    EXPECT_EQ(pictures.front().row, 1);
    EXPECT_NEAR(double(pictures.front().width), 140 * EmuPerPixel, EmuPerPixel);
    EXPECT_NEAR(double(pictures.front().height), 50 * EmuPerPixel, EmuPerPixel);
}

// Bad pictures must not make the writing fail: written() also checks that no error is reported,
// and the good picture and the text beside it still have to arrive.
TEST_F(XlsxWriter, APictureThatCannotBeDecodedIsLeftOutAndTheRestWritten)
{
    const QByteArray png = pictureFile(40, 30, "PNG");
    const std::array<std::pair<int, QByteArray>, 3> files{{
            {1, "kein Bild"_ba},
            {2, png.left(png.size() / 2)}, // its size can be read, its pixels not
            {3, png},
    }};
    for (const auto &[row, bytes] : files) {
        sheet().applyFormat(CellRange::cell(1, row), FormatLayer().setType(CellType::Picture));
        sheet().setPicture(1, row, bytes);
    }
    sheet().setText(2, 1, u"daneben"_s);
    const XlsxReadBack xlsx = written();

    const std::vector<qx::test::XlsxPicture> pictures = xlsx.pictures(1);
    ASSERT_EQ(pictures.size(), 1U);
    // Counted from 0, so this is the picture of row 3, the only whole file of the three.
    EXPECT_EQ(pictures.front().row, 2);
    EXPECT_EQ(xlsx.cell(1, u"B1"_s).value, u"daneben"_s);
}

namespace {

// How many columns and rows are frozen and the pane element expected for them.
struct PaneCase
{
    const char *name;
    int columns;
    int rows;
    QString pane; // "" for none
};

class XlsxFrozenPanes
    : public XlsxWriter
    , public testing::WithParamInterface<PaneCase>
{};

} // namespace

// Compares the whole pane element, so an attribute too many fails as well. Without a frozen band
// nothing matches, and the empty capture equals the empty text of that case.
TEST_P(XlsxFrozenPanes, StayFrozenInTheWorkbook)
{
    sheet().setFrozenColumns(GetParam().columns);
    sheet().setFrozenRows(GetParam().rows);
    const QString xml = written().sheetXml(1);
    const QRegularExpressionMatch pane = QRegularExpression(u"<pane [^>]*/>"_s).match(xml);
    EXPECT_EQ(pane.captured(), GetParam().pane) << xml.toStdString();
}

// topLeftCell is the first cell that still scrolls: one frozen column and three frozen rows give
// B4. A split of zero is left out altogether, and activePane names the part that scrolls.
INSTANTIATE_TEST_SUITE_P(
        Panes,
        XlsxFrozenPanes,
        testing::Values(
                PaneCase{"None", 0, 0, {}},
                PaneCase{"HeaderRow",
                         0,
                         1,
                         u"<pane ySplit=\"1\" topLeftCell=\"A2\" activePane=\"bottomLeft\" "
                         u"state=\"frozen\"/>"_s},
                PaneCase{"FirstColumns",
                         2,
                         0,
                         u"<pane xSplit=\"2\" topLeftCell=\"C1\" activePane=\"topRight\" "
                         u"state=\"frozen\"/>"_s},
                PaneCase{"RowsAndColumns",
                         1,
                         3,
                         u"<pane xSplit=\"1\" ySplit=\"3\" topLeftCell=\"B4\" "
                         u"activePane=\"bottomRight\" state=\"frozen\"/>"_s}),
        [](const testing::TestParamInfo<PaneCase> &info) { return std::string(info.param.name); });

// What the workbook holds as another program reads it: LibreOffice turns every kind of
// content the grid keeps into an .xls and back.
TEST_F(XlsxWriter, ASpreadsheetProgramReadsEveryKindOfContent)
{
    QX_REQUIRE_OFFICE_SPREADSHEET(program);
    qx::test::fillRichWorkbook(book);
    QString error;
    // Calls the writer directly because the converter needs the bytes themselves, which written()
    // doesn't hand out.
    const QByteArray xlsx = XlsxWorkbook(book, work.path(), {}, error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    const qx::platform::office::ConversionResult xls
            = qx::platform::office::Converter(program, work.path())
                      .convert(qx::platform::office::XlsxToXls(xlsx));
    ASSERT_TRUE(xls.Ok) << xls.Error.toStdString();

    // The .xls is binary and can't be read by XlsxReadBack, so the program turns it into a
    // workbook of XML once more.
    const XlsxReadBack back(qx::test::xlsAsXlsx(program, xls.Output));
    EXPECT_EQ(back.sheetNames().size(), book.sheetCount());
    EXPECT_EQ(back.cell(1, u"A1"_s).value, u"Straße 😀"_s);
    EXPECT_EQ(back.cell(1, u"B3"_s).formula, u"SUM(B1:B2)*2"_s);
    EXPECT_EQ(back.cell(1, u"B3"_s).value, u"2454.5"_s);
    EXPECT_EQ(back.cell(1, u"C2"_s).value, u"Beispiel"_s);
    EXPECT_EQ(back.styleOf(1, u"A5"_s).fontName, u"DejaVu Serif"_s);
    EXPECT_TRUE(back.sheetXml(1).contains(u"<mergeCell ref=\"A5:C6\"/>"_s));
    EXPECT_TRUE(QString::fromUtf8(back.member(u"xl/comments1.xml"_s)).contains(u"Bitte prüfen"_s));
    const std::vector<qx::test::XlsxPicture> pictures = back.pictures(1);
    ASSERT_EQ(pictures.size(), 1U);
    EXPECT_EQ(pictures.front().col, 5);
    EXPECT_EQ(pictures.front().row, 0);
    // The pixel size of the stored picture is checked, not the size at which the sheet shows it.
    EXPECT_EQ(QImage::fromData(back.member(pictures.front().media)).size(), QSize(8, 6));
}

// Neither of the two folders in the path exists. A failure has to show in both ways a caller can
// look for it: no bytes, and a text in error.
TEST_F(XlsxWriter, AWorkFolderThatIsNotThereFailsWithAReason)
{
    QString error;
    const QByteArray bytes = XlsxWorkbook(book, work.filePath(u"fehlt/auch"_s), {}, error);
    EXPECT_TRUE(bytes.isEmpty());
    EXPECT_FALSE(error.isEmpty());
}

namespace {

// Takes whole lists, because a name's result can depend on the names before it.
struct NamesCase
{
    const char *name;
    QStringList in;
    QStringList out;
};

class XlsxSheetNames : public testing::TestWithParam<NamesCase>
{};

} // namespace

TEST_P(XlsxSheetNames, AreMadeValidAndDistinct)
{
    EXPECT_EQ(XlsxFormats::sheetNames(GetParam().in), GetParam().out);
}

// Each forbidden sign becomes one underscore, so "]:" gives two. Apostrophes go only at the ends,
// and a name left empty by that is numbered like one that was empty from the start. Names hold at
// most 31 characters, and the addition counts: " (2)" takes four, so only 27 of the 31 letters
// stay.
INSTANTIATE_TEST_SUITE_P(
        Names,
        XlsxSheetNames,
        testing::Values(NamesCase{"ForbiddenSigns", {u"a[b]:c*d?e/f\\g"_s}, {u"a_b__c_d_e_f_g"_s}},
                        NamesCase{"ApostrophesAtTheEnds", {u"'Zoë's'"_s}, {u"Zoë's"_s}},
                        NamesCase{"TooLong", {QString(40, u'x')}, {QString(31, u'x')}},
                        NamesCase{"Empty", {u""_s, u"'"_s}, {u"Sheet1"_s, u"Sheet2"_s}},
                        NamesCase{"SameInAnotherCase",
                                  {QString(31, u'a'), QString(31, u'A')},
                                  {QString(31, u'a'), QString(27, u'A') + u" (2)"_s}}),
        [](const testing::TestParamInfo<NamesCase> &info) { return std::string(info.param.name); });
