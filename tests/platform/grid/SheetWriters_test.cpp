// The grid's web page, XML and delimited text of a block: what is in the cells comes back out
// of the file unchanged, whatever characters of the file's own syntax the cells hold.
#include <platform/grid/Sheet.h>
#include <platform/grid/SheetWriters.h>

#include <support/QtGtest.h>

#include <QXmlStreamReader>

using namespace Qt::Literals::StringLiterals;
using namespace qx::platform::grid;

namespace {

using Rows = QList<QStringList>;

// A reader of quoted delimited text as spreadsheet programs read it: a field in quotation
// marks runs to the closing mark, a doubled mark inside is one mark.
Rows readDelimited(const QString &text, QChar column, QChar row)
{
    Rows rows;
    QStringList fields;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        if (quoted) {
            if (ch == u'"' && i + 1 < text.size() && text.at(i + 1) == u'"') {
                field += u'"';
                ++i;
            } else if (ch == u'"') {
                quoted = false;
            } else {
                field += ch;
            }
        } else if (ch == u'"') {
            quoted = true;
        } else if (ch == column) {
            fields << field;
            field.clear();
        } else if (ch == row) {
            rows << (fields << field);
            fields.clear();
            field.clear();
        } else {
            field += ch;
        }
    }
    return rows;
}

Rows readXml(const QByteArray &xml)
{
    Rows rows;
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (reader.name() == u"node")
            rows << QStringList();
        else if (reader.name() == u"cell" && !rows.isEmpty())
            rows.last() << reader.readElementText();
    }
    EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    return rows;
}

class SheetWriters : public testing::Test
{
protected:
    // The cells in rows from A1.
    void fill(const Rows &rows)
    {
        for (int r = 0; r < rows.size(); ++r)
            for (int c = 0; c < rows[r].size(); ++c)
                sheet.setText(c + 1, r + 1, rows[r][c]);
    }

    Sheet sheet;
    const Rows awkward{
            {u"Müller, Hans"_s, u"sagt \"Hallo\""_s, u"a;b"_s},
            {u"Zeile 1\nZeile 2"_s, u"Windows\r\nZeile"_s, u"\"ganz zitiert\""_s},
            {u"<b>&amp;</b>"_s, u""_s, u"schlicht"_s},
    };
};

} // namespace

TEST_F(SheetWriters, DelimitedTextWithDelimitersQuotesAndLineBreaksReadsBackEqual)
{
    fill(awkward);
    const QByteArray text = DelimitedText(sheet, {1, 1, 3, 3}, u";"_s, u"\r"_s);
    EXPECT_EQ(readDelimited(QString::fromUtf8(text), u';', u'\r'), awkward);
    // Plain fields stay as they are, rows end in a lone carriage return.
    EXPECT_TRUE(text.endsWith(";schlicht\r"));
    EXPECT_EQ(QString::fromUtf8(text).section(u'\r', 0, 0),
              u"\"Müller, Hans\";\"sagt \"\"Hallo\"\"\";\"a;b\""_s);
}

TEST_F(SheetWriters, DelimitedTextOfABlockHoldsOnlyThatBlock)
{
    fill(awkward);
    EXPECT_EQ(DelimitedText(sheet, {3, 2, 3, 3}, u";"_s, u"\r"_s),
              "\"\"\"ganz zitiert\"\"\"\rschlicht\r");
}

TEST_F(SheetWriters, XmlHasARowElementPerRowAndTheCellsTextsEscaped)
{
    fill(awkward);
    const Rows back = readXml(XmlRows(sheet, {1, 1, 3, 3}, u"root"_s, u"node"_s));
    ASSERT_EQ(back.size(), 3);
    EXPECT_EQ(back[0], awkward[0]);
    EXPECT_EQ(back[2], awkward[2]);
    EXPECT_EQ(back[1][0], awkward[1][0]);
}

TEST_F(SheetWriters, TheWebPageEscapesMarkupAndHasNoHeaders)
{
    fill(awkward);
    const QString html = QString::fromUtf8(HtmlTable(sheet, {1, 3, 3, 3}));
    EXPECT_TRUE(html.contains(u"<TABLE CELLSPACING=0 CELLPADDING=0>"_s));
    EXPECT_TRUE(html.contains(u"<TD>&lt;b&gt;&amp;amp;&lt;/b&gt;</TD>"_s));
    EXPECT_EQ(html.count(u"<TR>"_s), 1);
    EXPECT_FALSE(html.contains(u"Müller"_s));
    EXPECT_FALSE(html.contains(u"<TH"_s));
}
