// The lines of the editor's tables. A table with collapsed borders costs Qt's layout on the
// order of a hundred cell lookups per cell, each a search through the document; the editor's
// tables draw the same lines as each cell's own left and top edge (and the right and bottom edge
// at the table's sides), which Qt lays out as separate borders at a fraction of the cost.
//
// What the user set is kept beside the drawn edges: the table's line width (also the mark of
// a table in this form) and a cell's own line width. Derive() makes the drawn edges from them
// by the collapsing rule: of the two sides meeting at an edge the wider one shows, and an own
// line beats the table's line of the same width.
#pragma once

#include <QtGlobal>

#include <memory>
#include <optional>

QT_BEGIN_NAMESPACE
class QTextCharFormat;
class QTextDocument;
class QTextFormat;
class QTextTable;
class QTextTableCell;
class QTextTableCellFormat;
class QTextTableFormat;
QT_END_NAMESPACE

namespace qx::platform::TableEdges {

// A new table's format: lines of the given width, text distances of 3 pixels, 100 % wide.
QTextTableFormat NewTableFormat(double lineWidth);

// Whether the table's lines are drawn as its cells' own edges.
bool Drawn(const QTextTableFormat &format);

// The table's line width: between cells without lines of their own and around the table.
double TableLine(const QTextTableFormat &format);
// The width of the lines a cell of a table in this form was given, if it was given any.
std::optional<double> OwnLine(const QTextTableCellFormat &format);
// The width of the lines around a cell: its own, else the table's.
double CellLine(const QTextTable &table, const QTextTableCell &cell);

// Sets the line width of the table, or of one of its cells (the cell's format, which the
// caller sets on the cell). Either shows after Derive().
void SetTableLine(QTextTable &table, double width);
void SetOwnLine(const QTextTable &table, QTextTableCellFormat &format, double width);

// A table with collapsed borders, as older memos and pasted HTML bring it, takes this form
// when its cells have plain lines (the same solid line on all four sides, or none); others
// stay as they are. Tables inside the table are not visited.
void Adopt(QTextTable &table);
// Adopt() for every table of the document, nested ones included.
void AdoptAll(QTextDocument &document);

// Whether Adopt() turns a table of this format into this form, given cells it adopts.
bool Adopts(const QTextFormat &table);
// Whether a cell of this format lets its table take this form.
bool AdoptsCell(const QTextFormat &cell);
// The format Adopt() gives a table.
QTextTableFormat AdoptedFormat(QTextTableFormat format);

// Adopt() for a table that a reader makes and fills cell by cell, with the result Adopt() has:
// the table is made in AdoptedFormat(), all its cells get the most common drawn format in one
// change before any is filled (preset()), and a cell whose edges differ gets its own when it
// is placed. A large table so costs no change per cell. Only for a table of Adopts() whose
// every cell format is AdoptsCell(); tables inside it are read on their own.
class FillingAdoption final
{
public:
    explicit FillingAdoption(QTextTable &table);
    ~FillingAdoption();

    bool started() const;
    // The format to give every cell of the still empty table, before the first cell (stored
    // with firstCell) is placed.
    QTextCharFormat preset(const QTextCharFormat &firstCell);
    // A cell placed in reading order, merged already and still empty, with its stored format;
    // key, 0 or more, stands for that format (the same key, the same format).
    void place(int row,
               int column,
               int rowSpan,
               int columnSpan,
               int key,
               const QTextCharFormat &format);
    // Draws the places no stored cell covered and the left edges of cells that span rows, which
    // wait for the rows below.
    void finish();

private:
    struct State;
    std::unique_ptr<State> m_state;
};

// Draws the lines of a table in this form again after its lines, rows, columns or spans
// changed. Only cells whose edges change are touched.
void Derive(QTextTable &table);

// The widths of the edges a cell draws, in pixels (for measuring where its text starts).
struct Widths
{
    double left = 0, top = 0, right = 0, bottom = 0;
};
Widths DrawnWidths(const QTextTableCellFormat &format);

} // namespace qx::platform::TableEdges
