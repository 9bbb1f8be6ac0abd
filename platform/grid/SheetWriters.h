// The grid's own files of a block of shown cell texts: an HTML table, XML with one element per
// row, and delimited text. Every writer escapes or quotes what would change the file's shape.
#pragma once

#include "GridTypes.h"

#include <QByteArray>
#include <QString>

namespace qx::platform::grid {

class Sheet;

// Whether a web page of cells draws lines between them.
enum class CellLines { None, Grey };

// A table without header row or column.
QByteArray HtmlTable(const Sheet &sheet, const CellRange &block, CellLines lines = CellLines::None);

// <root><node><cell col="A">text</cell>...</node>...</root> with the given element names.
QByteArray XmlRows(const Sheet &sheet,
                   const CellRange &block,
                   const QString &rootElement,
                   const QString &rowElement);

// Cells between columnDelimiter, rowDelimiter after each row. A field holding a delimiter, a
// line break, a comma or a quotation mark goes within quotation marks, its own marks doubled.
QByteArray DelimitedText(const Sheet &sheet,
                         const CellRange &block,
                         const QString &columnDelimiter,
                         const QString &rowDelimiter);

} // namespace qx::platform::grid
