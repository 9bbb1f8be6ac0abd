// Turning the lines of a selected text into a table: the proposed shape from the separators
// in the lines, and the conversion itself as one undo step that leaves the text as it was
// when it fails.
#pragma once

#include <QString>
#include <QStringList>

namespace qx {

class TextMemoHost;

namespace TextToTable {

// A table may have up to this many columns.
inline constexpr int MaxColumns = 100;

struct Shape
{
    int columns = 0;
    int rows = 0;
    bool found = false; // a separator stands in some line
};

// The lines of a selected text: split at every line feed, so a text ending with one ends with
// an empty line.
QStringList LinesOf(const QString &selectedText);

// One row per line and as many columns as the line with the most fields has, at most
// MaxColumns; nothing found for a separator that is not one character long.
Shape CalculateRowsCols(const QStringList &lines, const QString &separator);

// Whether a conversion may run with this number of columns.
bool ColumnsAccepted(const Shape &shape, int columns);

struct Request
{
    QStringList lines;
    QString separator;
    int columns = 0;
    int filledRows = 0;     // lines copied into the table, from the first
    QString autosizeKey;    // a TableAutosize key, or empty for none
};

enum class Outcome {
    Converted,
    NoTable, // the editor made none
    Failed,  // the error is in platform::Err()
};

// Replaces the selection of the memo's editor by a table of one row per line, the caret in its
// first cell, as one undo step. Unless converted, the text is as it was.
Outcome Convert(TextMemoHost &host, const Request &request);

} // namespace TextToTable
} // namespace qx
