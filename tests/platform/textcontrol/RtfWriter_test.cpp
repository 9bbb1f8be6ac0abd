// The text control's RTF: what word processors need to read back of a document, and how text
// that RTF gives a meaning is written.
#include "SampleDocument.h"

#include <platform/office/OfficeConverter.h>
#include <platform/textcontrol/TextControl.h>

#include <support/QtGtest.h>

#include <QRegularExpression>
#include <QTemporaryDir>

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

} // namespace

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
