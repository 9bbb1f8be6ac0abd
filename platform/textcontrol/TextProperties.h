// Custom text-format properties with which the text control marks fields, pictures and lists.
#pragma once

#include <QString>
#include <QTextFormat>

namespace qx::platform::TextProperty {

// keep-in-sync: text-properties. These numbers are stored in documents: never renumber one.
enum : int {
    // Character runs of a field: every character of a field carries all four.
    FieldId = QTextFormat::UserProperty + 1,
    FieldKind = QTextFormat::UserProperty + 2,
    FieldData = QTextFormat::UserProperty + 3,
    FieldSetting = QTextFormat::UserProperty + 4,
    // An embedded picture or window: its object id (a run of one character).
    ObjectId = QTextFormat::UserProperty + 10,
    // An embedded window's size, twips.
    ObjectWidth = QTextFormat::UserProperty + 11,
    ObjectHeight = QTextFormat::UserProperty + 12,
    // A picture's scale in percent of its own size, horizontally and vertically.
    ObjectScaleX = QTextFormat::UserProperty + 13,
    ObjectScaleY = QTextFormat::UserProperty + 14,
    // Paragraph settings kept for the program: a frame value and a style name.
    ParagraphFrame = QTextFormat::UserProperty + 20,
    StyleName = QTextFormat::UserProperty + 21,
    // A paragraph's tab stops, which Qt cannot store: "position type" pairs joined by ";".
    TabStops = QTextFormat::UserProperty + 22,
    // A table's id (QTextTableFormat) and the width set for a cell (QTextTableCellFormat),
    // twips.
    TableId = QTextFormat::UserProperty + 30,
    CellWidth = QTextFormat::UserProperty + 31,
    // The line widths of a table whose lines its cells draw (QTextTableFormat; its presence
    // marks that form) and of a cell's own lines (QTextTableCellFormat), pixels.
    TableLineWidth = QTextFormat::UserProperty + 32,
    CellLineWidth = QTextFormat::UserProperty + 33,
    // Indexed list attributes as the caller set them (QTextListFormat); the visible parts
    // (style, indents) are also mapped onto Qt's own list and block properties.
    ListAttributeBase = QTextFormat::UserProperty + 100, // + index 0 .. 15
};

inline constexpr int ListAttributeCount = 16;

// The object type of a character that shows an embedded window (an input field).
inline constexpr int EmbeddedObjectType = QTextFormat::UserObject + 1;

// The one character that carries a field inserted without text (a link target): invisible and
// of no width, and left out of every export.
inline constexpr char16_t AnchorMark = u'\u2060';

// A field lives inside one paragraph: line breaks in its text become soft line breaks.
inline QString singleParagraph(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\n', QChar::LineSeparator);
    text.replace(u'\r', QChar::LineSeparator);
    return text;
}

} // namespace qx::platform::TextProperty
