// A calculation memo's workbook files: the page-break lines stay out of the cells' borders
// (and in the memo), link cells lead where the memo's links lead, an .xls that could not hold
// the data is refused, and the .xls that LibreOffice converts holds the cells.
#include <editors/calc/CalcWorkbookFile.h>
#include <editors/calc/LinkCell.h>
#include <editors/calc/PageBreakLines.h>
#include <platform/grid/Workbook.h>

#include <support/OfficeSpreadsheet.h>
#include <support/QtGtest.h>
#include <support/XlsxReadBack.h>

using namespace Qt::Literals::StringLiterals;
using namespace qx;
namespace G = qx::platform::grid;

// The page break's marker line is stored as an ordinary left border of C2, so the export has to
// tell it from a border that the user drew. B4 carries such a real border as the counterpart: it
// must come through while C2's left side stays bare.
TEST(CalcWorkbookFile, PageBreakLinesAreNoBordersAndStayInTheMemo)
{
    G::Workbook book;
    G::Sheet &sheet = book.sheet(1);
    sheet.setText(3, 2, u"nach dem Umbruch"_s);
    sheet.setText(2, 4, u"umrandet"_s);
    sheet.setBorder(G::CellRange::cell(2, 4), G::SideLeft, 0x000000, 1);
    sheet.setColumnPageBreak(3, true);
    PageBreakLines::showColumnLine(sheet, 3, true);
    // Asserted before the export: without the marker line on the sheet, the empty border expected
    // for C2 further down would prove nothing.
    ASSERT_EQ(sheet.border(3, 2, G::SideLeft).style, PageBreakLines::LineStyle);

    QString error;
    const test::XlsxReadBack xlsx(CalcWorkbookFile::Xlsx(book, error));
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_EQ(xlsx.cell(1, u"C2"_s).value, u"nach dem Umbruch"_s);
    // In Qt a null QString equals an empty one, so this holds whether the reader returns no style
    // or an empty style for the side.
    EXPECT_EQ(xlsx.styleOf(1, u"C2"_s).leftBorder, QString());
    EXPECT_EQ(xlsx.styleOf(1, u"B4"_s).leftBorder, u"thin"_s);
    // The export must leave the workbook it was given as it was. If it removed the marker lines
    // from the sheet itself, the open memo would lose them on saving.
    EXPECT_EQ(sheet.border(3, 2, G::SideLeft).style, PageBreakLines::LineStyle);
}

TEST(CalcWorkbookFile, LinkCellsLeadWhereTheMemosLinksLead)
{
    // The targets are written as a memo stores them and the urls as the .xlsx must hold them: a
    // missing scheme is added, and a blank in a file path becomes %20 while ë and ü stay as they
    // are.
    const struct
    {
        const char *name;
        QString target;
        QString url; // "" for no hyperlink
    } cases[] = {
            {"web address without a scheme",
             u"www.example.org/preise"_s,
             u"http://www.example.org/preise"_s},
            {"web address", u"https://example.org/"_s, u"https://example.org/"_s},
            {"e-mail address", u"zoe@example.org"_s, u"mailto:zoe@example.org"_s},
            {"absolute file", u"/tmp/Zoë Büro.txt"_s, u"file:///tmp/Zoë%20Büro.txt"_s},
            {"memo link", u"L|{8E0A5D57-3C34-4F0B-9B7A-000000000001}"_s, QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        G::Workbook book;
        book.sheet(1).setFormula(1, 1, LinkCell::Formula(c.target, u"Titel"_s));
        QString error;
        const test::XlsxReadBack xlsx(CalcWorkbookFile::Xlsx(book, error));
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
        EXPECT_EQ(xlsx.cell(1, u"A1"_s).value, u"Titel"_s);
        // An .xlsx keeps the addresses of a sheet's hyperlinks in this relationships part and not
        // in the sheet's own XML, so the check reads the package member directly.
        const QString rels = QString::fromUtf8(
                xlsx.member(u"xl/worksheets/_rels/sheet1.xml.rels"_s));
        // A memo link has no address that a spreadsheet program could open. Its cell keeps the
        // title, and no relationships may be written for the sheet.
        if (c.url.isEmpty()) {
            EXPECT_TRUE(rels.isEmpty()) << rels.toStdString();
        } else {
            // The quotes on both sides belong to the match, so an address with something missing
            // in front or added behind fails instead of passing as a part of the text.
            EXPECT_TRUE(rels.contains(u"Target=\""_s + c.url + u'"')) << rels.toStdString();
        }
    }
}

TEST(CalcWorkbookFile, AnXlsThatCouldNotHoldTheDataIsRefused)
{
    G::Workbook book;
    book.sheet(1).setName(u"Breit"_s);
    // An .xls sheet ends at column 256. The sheet is widened to 300 columns so that the text can
    // go into column 257, the first one that the format has no place for.
    book.sheet(1).setMaxColumns(300);
    book.sheet(1).setText(257, 1, u"zu weit"_s);
    QString error;
    EXPECT_TRUE(CalcWorkbookFile::Xls(book, error).isEmpty());
    // Said before LibreOffice is asked, or that LibreOffice is missing.
    EXPECT_TRUE(error.contains(u"\"Breit\""_s) || error.contains(u"not installed"_s))
            << error.toStdString();
}

TEST(CalcWorkbookFile, TheXlsHoldsTheCellsOfEverySheet)
{
    // Declares program, which the conversion back to .xlsx needs further down.
    QX_REQUIRE_OFFICE_SPREADSHEET(program);
    G::Workbook book;
    book.sheet(1).setName(u"Preise"_s);
    book.sheet(1).setText(1, 1, u"Grüße"_s);
    book.sheet(1).setValue(2, 1, G::Value::number(2.5));
    // Written in lower case on purpose: it is read back as B1*2, and with 2.5 in B1 its stored
    // result is 5.
    book.sheet(1).setFormula(3, 1, u"b1*2"_s);
    book.insertSheets(2, 1);
    book.sheet(2).setName(u"Zoë's Blatt"_s);
    book.sheet(2).setText(1, 1, u"zwei"_s);
    QString error;
    const QByteArray xls = CalcWorkbookFile::Xls(book, error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    // The leading bytes are checked before the file is converted back, because LibreOffice opens
    // other formats too and would hide a file of the wrong kind.
    ASSERT_TRUE(xls.startsWith("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"));

    const test::XlsxReadBack back(test::xlsAsXlsx(program, xls));
    ASSERT_TRUE(back.isWorkbook());
    EXPECT_EQ(back.sheetNames(), QStringList({u"Preise"_s, u"Zoë's Blatt"_s}));
    EXPECT_EQ(back.cell(1, u"A1"_s).value, u"Grüße"_s);
    EXPECT_EQ(back.cell(1, u"B1"_s).value, u"2.5"_s);
    EXPECT_EQ(back.cell(1, u"C1"_s).formula, u"B1*2"_s);
    EXPECT_EQ(back.cell(1, u"C1"_s).value, u"5"_s);
    EXPECT_EQ(back.cell(2, u"A1"_s).value, u"zwei"_s);
}
