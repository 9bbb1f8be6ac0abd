// The entries of the search panel's match list: every place of the search words in the open
// memo, each with a one-line snippet that shows the found text in bold, a key that orders the
// entries by their place in the memo, and what the jump to the place needs.
//
// Text memos give one entry per occurrence of a word (occurrences do not overlap), code memos
// one per occurrence in each line (they may overlap), calculation memos one per cell and word
// with every occurrence of the word in the cell in bold.
#pragma once

#include <platform/reportlist/ReportText.h>

#include <QStringList>
#include <QVariant>

#include <vector>

namespace qx {

class CodeMatchEditor;
class GridMatchEditor;

struct MatchEntry
{
    // Orders the entries by place: the character position in a text memo; line and column
    // (row and column of a grid) in one number, so that any line or row number orders right.
    qint64 sortKey = 0;
    platform::ReportText snippet;
    // Where the place is: the start (0-based character, or 0-based column in the line) and
    // the length of the word, and the line (code memos, from 1) or the cell (grids).
    int start = 0;
    int length = 0;
    int line = 0;
    int column = 0; // grids only, from 1

    // What the entry's item keeps for the jump: the length for a text memo, "line|column|
    // length" for a code memo (column from 0), "row|column" for a grid.
    QVariant textTag() const { return length; }
    QString codeTag() const;
    QString gridTag() const;
};

namespace MatchList {

// The words the list looks for: the query's words while the match box holds the marker, else
// the box's text cut at "¿|~" (a typed text normally is one phrase, blanks included).
QStringList SearchWords(const QString &boxText, const QString &marker, const QStringList &hitWords);

// The occurrences in a text memo's plain text (one character per selection position).
std::vector<MatchEntry> InText(const QString &plainText, const QStringList &words);
// The occurrences in the lines of a code memo.
std::vector<MatchEntry> InCode(const CodeMatchEditor &editor, const QStringList &words);
// The cells of a grid that hold a word; the grid does not repaint meanwhile.
std::vector<MatchEntry> InGrid(GridMatchEditor &grid, const QStringList &words);

// The count label's text: two blanks and the number with the locale's thousands grouped.
QString CountText(int count);

// A sort key of a place given as line (or row) and column.
qint64 PlaceKey(int line, int column);

} // namespace MatchList
} // namespace qx
