/*
 * Turns a block of a sheet into the bytes of an HTML page, an XML document or delimited text. The
 * three writers walk the block row by row and take each cell's shown text, so formulas appear as
 * their results and formats only as far as they shape that text. The block's numbers are used as
 * they stand: callers resolve -1 to real columns and rows first, and a block whose end lies before
 * its start gives no rows.
 */
#include "SheetWriters.h"

#include "Sheet.h"

#include <QXmlStreamWriter>

using namespace Qt::Literals::StringLiterals;

namespace qx::platform::grid {

QByteArray HtmlTable(const Sheet &sheet, const CellRange &block, CellLines lines)
{
    // The lines are the table's background showing between cells one pixel apart.
    const QString table = lines == CellLines::Grey
                                  ? u"<TABLE CELLSPACING=1 BGCOLOR=\"#666666\" CELLPADDING=1>"_s
                                  : u"<TABLE CELLSPACING=0 CELLPADDING=0>"_s;
    QString html = u"<HTML>\r\n<HEAD><META HTTP-EQUIV=\"Content-Type\" "
                   u"CONTENT=\"text/html; charset=utf-8\"></HEAD>\r\n<BODY>\r\n"_s
                   + table + u"\r\n"_s;
    for (int r = block.row; r <= block.row2; ++r) {
        html += u"<TR>"_s;
        for (int c = block.col; c <= block.col2; ++c) {
            const QString text = sheet.text(c, r);
            // Escaping comes before the line breaks are replaced; the other way round the BR tags
            // would be escaped and shown as text. An empty cell gets a non-breaking space so that
            // it keeps its height.
            html += u"<TD>"_s
                    + (text.isEmpty() ? u"&nbsp;"_s : text.toHtmlEscaped().replace(u'\n', u"<BR>"_s))
                    + u"</TD>"_s;
        }
        html += u"</TR>\r\n"_s;
    }
    html += u"</TABLE>\r\n</BODY>\r\n</HTML>\r\n"_s;
    return html.toUtf8();
}

QByteArray XmlRows(const Sheet &sheet,
                   const CellRange &block,
                   const QString &rootElement,
                   const QString &rowElement)
{
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(rootElement);
    for (int r = block.row; r <= block.row2; ++r) {
        xml.writeStartElement(rowElement);
        for (int c = block.col; c <= block.col2; ++c) {
            xml.writeStartElement(u"cell"_s);
            xml.writeAttribute(u"col"_s, columnLetters(c));
            // The writer escapes markup characters itself, so the text is passed on raw.
            xml.writeCharacters(sheet.text(c, r));
            xml.writeEndElement();
        }
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    return bytes;
}

namespace {

QString field(const QString &text, const QString &columnDelimiter, const QString &rowDelimiter)
{
    // A comma too: programs reading a ".csv" file may take it for the delimiter.
    const bool quote = text.contains(u'"') || text.contains(u',') || text.contains(u'\r')
                       || text.contains(u'\n')
                       || (!columnDelimiter.isEmpty() && text.contains(columnDelimiter))
                       || (!rowDelimiter.isEmpty() && text.contains(rowDelimiter));
    if (!quote)
        return text;
    // Inner marks are doubled before the outer pair is added, so 5" x 3 becomes "5"" x 3".
    QString quoted = text;
    quoted.replace(u'"', u"\"\""_s);
    return u'"' + quoted + u'"';
}

} // namespace

QByteArray DelimitedText(const Sheet &sheet,
                         const CellRange &block,
                         const QString &columnDelimiter,
                         const QString &rowDelimiter)
{
    QString text;
    for (int r = block.row; r <= block.row2; ++r) {
        for (int c = block.col; c <= block.col2; ++c) {
            // The column delimiter stands only between cells, while the row delimiter also ends
            // the last row.
            if (c > block.col)
                text += columnDelimiter;
            text += field(sheet.text(c, r), columnDelimiter, rowDelimiter);
        }
        text += rowDelimiter;
    }
    return text.toUtf8();
}

} // namespace qx::platform::grid
