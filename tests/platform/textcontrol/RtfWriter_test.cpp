// The text control's RTF: what word processors need to read back of a document, and how text
// that RTF gives a meaning is written.
#include "SampleDocument.h"

#include <platform/office/OfficeConverter.h>
#include <platform/textcontrol/TextControl.h>
#include <platform/textcontrol/TextProperties.h>

#include <support/QtGtest.h>
#include <support/TestFiles.h>
#include <support/ZipMembers.h>

#include <QFile>
#include <QRegularExpression>
#include <QTextCursor>
#include <QTextDocument>
#include <QTemporaryDir>

#include <optional>

using namespace Qt::Literals::StringLiterals;
using namespace qx::platform;

namespace {

QByteArray rtfOf(const QString &text)
{
    TextControl control;
    control.setText(text);
    return control.saveToMemory(TextControl::FormatRtf);
}

// Every brace closes one that was opened, and all are closed at the end.
bool braceBalanced(const QByteArray &rtf)
{
    int depth = 0;
    for (qsizetype i = 0; i < rtf.size(); ++i) {
        if (rtf[i] == '\\') {
            ++i;
            continue;
        }
        if (rtf[i] == '{')
            ++depth;
        else if (rtf[i] == '}' && --depth < 0)
            return false;
    }
    return depth == 0;
}

// A memo as a converted Word or RTF document and a web page bring it: every paragraph, run and
// cell with a transparent background, beside one run that is really marked yellow.
QByteArray rtfOfTransparentBackgrounds()
{
    TextControl control;
    control.loadFromMemory(
            "<html><body>"
            "<p style=\"background: transparent\"><span style=\"background: transparent\">"
            "Wei\xc3\x9f auf Wei\xc3\x9f</span></p>"
            "<p style=\"background-color:transparent\">Zeile <span "
            "style=\"background-color:#ffff00\">gelb</span></p>"
            "<table border=\"1\"><tr><td style=\"background: transparent\">Zelle</td>"
            "<td style=\"background-color:rgba(0,0,0,0)\">leer</td></tr></table>"
            "</body></html>",
            TextControl::FormatHtml);
    return control.saveToMemory(TextControl::FormatRtf);
}

// A field of kind (3 page number, 7 page count) showing shown, in the footer.
void insertFooterField(QTextCursor &cursor, int id, int kind, const QString &shown)
{
    QTextCharFormat format;
    format.setProperty(TextProperty::FieldId, id);
    format.setProperty(TextProperty::FieldKind, kind);
    format.setProperty(TextProperty::FieldData, kind == TextControl::FieldPageCount ? u"NUMPAGES"_s
                                                                                     : QString());
    cursor.insertText(shown, format);
}

// Two pages with "Page x of y" in the footer of every page but the first, whose own footer
// stays empty.
QByteArray rtfOfTwoNumberedPages()
{
    TextControl control;
    control.setText(u"Seite eins"_s);
    QTextCursor body(control.document());
    body.movePosition(QTextCursor::End);
    QTextBlockFormat pageBreak;
    pageBreak.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    body.insertBlock(pageBreak);
    body.insertText(u"Seite zwei"_s);
    control.setHeaderFooter(TextControl::Footer | TextControl::FirstFooter);
    QTextCursor footer(control.footerDocument(true));
    const QTextCharFormat plain;
    footer.insertText(u"Page "_s, plain);
    insertFooterField(footer, 1, TextControl::FieldPageNumber, u"1"_s);
    footer.insertText(u" of "_s, plain);
    insertFooterField(footer, 2, TextControl::FieldPageCount, u"2"_s);
    return control.saveToMemory(TextControl::FormatRtf);
}

} // namespace

TEST(RtfWriter, TransparentBackgroundsGetNoColourAndRealOnesKeepTheirs)
{
    const QByteArray rtf = rtfOfTransparentBackgrounds();
    EXPECT_FALSE(rtf.contains("\\cbpat")) << rtf.toStdString();
    EXPECT_FALSE(rtf.contains("\\clcbpat")) << rtf.toStdString();
    // Only the yellow run is marked, and with yellow.
    const QRegularExpression highlight(u"\\\\highlight(\\d+)"_s);
    const QString text = QString::fromLatin1(rtf);
    QList<int> marked;
    for (auto it = highlight.globalMatch(text); it.hasNext();)
        marked.append(it.next().captured(1).toInt());
    ASSERT_FALSE(marked.isEmpty()) << rtf.toStdString();
    EXPECT_TRUE(std::all_of(marked.cbegin(), marked.cend(), [&](int m) { return m == marked.first(); }));
    const QRegularExpression colours(u"\\{\\\\colortbl;([^}]*)\\}"_s);
    const QStringList table = colours.match(text).captured(1).split(u';');
    ASSERT_GE(table.size(), marked.first());
    EXPECT_EQ(table.at(marked.first() - 1), u"\\red255\\green255\\blue0"_s);
}

TEST(RtfWriter, PageNumberAndPageCountAreFieldsAndTheFirstPageKeepsItsOwnFooter)
{
    const QByteArray rtf = rtfOfTwoNumberedPages();
    EXPECT_TRUE(braceBalanced(rtf));
    EXPECT_TRUE(rtf.contains("{\\field{\\*\\fldinst{PAGE}}{\\fldrslt{")) << rtf.toStdString();
    EXPECT_TRUE(rtf.contains("{\\field{\\*\\fldinst{NUMPAGES}}{\\fldrslt{")) << rtf.toStdString();
    // \sectd resets the section's words: the first page's own footer comes after it.
    const qsizetype section = rtf.indexOf("\\sectd");
    ASSERT_GE(section, 0);
    EXPECT_GT(rtf.indexOf("\\titlepg"), section) << rtf.left(600).toStdString();
}

TEST(RtfWriter, TheSampleDocumentIsSevenBitRtfWithItsFormatsTableAndPicture)
{
    TextControl control;
    qx::test::fillSampleDocument(control);
    const QByteArray rtf = control.saveToMemory(TextControl::FormatRtf);
    ASSERT_TRUE(rtf.startsWith("{\\rtf1"));
    EXPECT_TRUE(braceBalanced(rtf));
    EXPECT_TRUE(std::all_of(rtf.cbegin(), rtf.cend(), [](char c) { return uchar(c) < 0x80; }));
    for (const char *word : {"\\b ", "\\i ", "\\trowd", "\\cellx", "\\row",
                             "\\pngblip", "{\\header", "{\\footer", "\\paperw"}) {
        EXPECT_TRUE(rtf.contains(word)) << word;
    }
    // "Zelle ä" in the table's first cell.
    EXPECT_TRUE(rtf.contains("Zelle \\u228?")) << rtf.left(400).toStdString();
}

TEST(RtfWriter, TheHeaderAndFooterStandAtTheirDistancesFromTheEdge)
{
    TextControl control;
    control.setText(u"eins"_s);
    control.setHeaderFooter(TextControl::Header | TextControl::Footer);
    control.setHeaderFooterDistance(TextControl::Header, 567);
    control.setHeaderFooterDistance(TextControl::Footer, 851);
    const QByteArray rtf = control.saveToMemory(TextControl::FormatRtf);
    EXPECT_TRUE(rtf.contains("\\sectd\\headery567\\footery851")) << rtf.left(400).toStdString();
}

TEST(RtfWriter, CharactersWithAMeaningInRtfAreEscaped)
{
    const struct
    {
        const char *name;
        QString text;
        QByteArray written;
    } cases[] = {
            {"braces and backslash", u"a{b}c\\d"_s, "a\\{b\\}c\\\\d"},
            {"tab", u"a\tb"_s, "a\\tab b"},
            {"umlaut and euro", u"ü€"_s, "\\u252?\\u8364?"},
            {"beyond 16 bits", u"😀"_s, "\\u-10179?\\u-8704?"},
            {"no-break space", u"a\u00A0b"_s, "a\\~b"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(rtfOf(c.text).contains(c.written)) << rtfOf(c.text).toStdString();
    }
    // A selection alone is written as a document of its own.
    TextControl control;
    control.setText(u"eins zwei drei"_s);
    control.setSelStart(5);
    control.setSelLength(4);
    const QByteArray selected = control.saveToMemory(TextControl::FormatRtf, true);
    EXPECT_TRUE(selected.contains("zwei"));
    EXPECT_FALSE(selected.contains("eins"));
}

// What a word processor reads of the RTF: LibreOffice turns it into HTML, where bold, italics,
// the table and the picture must still be there. Runs where LibreOffice is installed.
TEST(RtfWriter, LibreOfficeReadsBackBoldItalicsTheTableAndThePicture)
{
    const QString program = office::FindProgram();
    if (program.isEmpty())
        GTEST_SKIP() << "LibreOffice is not installed";
    TextControl control;
    qx::test::fillSampleDocument(control);
    QTemporaryDir work;
    const office::ConversionResult html = office::Converter(program, work.path())
                                                  .convert(office::RtfToHtml(
                                                          control.saveToMemory(TextControl::FormatRtf)));
    ASSERT_TRUE(html.Ok) << html.Error.toStdString();
    const QString page = QString::fromUtf8(html.Output);
    for (const QString &tag : {u"<b>"_s, u"<i>"_s, u"<table"_s, u"<img"_s})
        EXPECT_TRUE(page.contains(tag, Qt::CaseInsensitive)) << tag.toStdString();
    // (The HTML may break the line between the words.)
    EXPECT_TRUE(page.contains(QRegularExpression(u"Zelle\\s+ä"_s))) << page.toStdString();
}

namespace {

// LibreOffice's conversion in work; nothing where LibreOffice is not installed.
std::optional<office::ConversionResult> converted(const office::Conversion &conversion,
                                                  const QTemporaryDir &work)
{
    const QString program = office::FindProgram();
    if (program.isEmpty())
        return std::nullopt;
    return office::Converter(program, work.path()).convert(conversion);
}

} // namespace

// The Word file made from the RTF has no black marking or shading where the memo had none.
TEST(RtfWriter, LibreOfficeMakesNoBlackBarsOfTransparentBackgrounds)
{
    QTemporaryDir work;
    const auto docx = converted(office::RtfToDocx(rtfOfTransparentBackgrounds()), work);
    if (!docx)
        GTEST_SKIP() << "LibreOffice is not installed";
    ASSERT_TRUE(docx->Ok) << docx->Error.toStdString();
    const QByteArray xml = qx::test::zipMember(docx->Output, u"word/document.xml"_s);
    ASSERT_FALSE(xml.isEmpty());
    EXPECT_FALSE(xml.contains("w:val=\"black\"")) << xml.toStdString();
    EXPECT_FALSE(xml.contains("w:fill=\"000000\"")) << xml.toStdString();
    EXPECT_TRUE(xml.contains("w:val=\"yellow\"")) << "the yellow run keeps its marking";
}

// As a word processor prints it: every page counts itself and the pages, and the first page
// shows no number.
TEST(RtfWriter, LibreOfficePrintsEachPagesOwnNumber)
{
    QTemporaryDir work;
    const auto pdf = converted({rtfOfTwoNumberedPages(),
                                u"rtf"_s,
                                u"Rich Text Format"_s,
                                u"pdf"_s,
                                u"writer_pdf_Export"_s},
                               work);
    if (!pdf)
        GTEST_SKIP() << "LibreOffice is not installed";
    ASSERT_TRUE(pdf->Ok) << pdf->Error.toStdString();
    const QString path = work.filePath(u"numbered.pdf"_s);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(pdf->Output);
    file.close();
    const QStringList pages = qx::test::pdfText(path).split(u'\f');
    ASSERT_GE(pages.size(), 2);
    EXPECT_FALSE(pages.at(0).contains(u"Page"_s)) << pages.at(0).toStdString();
    EXPECT_TRUE(pages.at(1).contains(u"Page 2 of 2"_s)) << pages.at(1).toStdString();
}
