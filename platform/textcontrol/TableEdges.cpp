#include "TableEdges.h"

#include "DocumentTables.h"
#include "TextProperties.h"

#include <QBrush>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

#include <algorithm>
#include <array>
#include <vector>

namespace qx::platform::TableEdges {

namespace {

using F = QTextFormat;

enum Edge { Left, Top, Right, Bottom };

struct EdgeProperties
{
    int width;
    int style;
    int brush;
};

constexpr std::array<EdgeProperties, 4> Properties{{
        {F::TableCellLeftBorder, F::TableCellLeftBorderStyle, F::TableCellLeftBorderBrush},
        {F::TableCellTopBorder, F::TableCellTopBorderStyle, F::TableCellTopBorderBrush},
        {F::TableCellRightBorder, F::TableCellRightBorderStyle, F::TableCellRightBorderBrush},
        {F::TableCellBottomBorder, F::TableCellBottomBorderStyle, F::TableCellBottomBorderBrush},
}};

// The width of the line on one side, when it has one: Qt draws a line whose width is not given
// three pixels wide.
double lineWidth(const QTextTableCellFormat &format, const EdgeProperties &side)
{
    return format.hasProperty(side.width) ? format.doubleProperty(side.width) : 3.0;
}

// Which line a side of a cell shows; of two of the same width the later kind wins.
enum class Kind { None, Grid, TableBorder, Own };

struct Side
{
    double width = 0;
    Kind kind = Kind::None;
};

Side widest(const Side &a, const Side &b)
{
    if (a.width != b.width)
        return a.width > b.width ? a : b;
    return b.kind > a.kind ? b : a;
}

// A cell at its top-left place, with its format and the line it was given.
struct Place
{
    QTextTableCell cell;
    QTextTableCellFormat format;
    int row = 0;
    int column = 0;
    int rowSpan = 1;
    int columnSpan = 1;
    std::optional<double> own;
};

struct Cells
{
    int rows = 0;
    int columns = 0;
    std::vector<int> owner; // place index of every row x column slot
    std::vector<Place> places;

    const Place &at(int row, int column) const
    {
        return places[size_t(owner[size_t(row) * size_t(columns) + size_t(column)])];
    }
};

// Walks the grid rather than asking cells for their row and column: each such question
// searches the document, and the grid is what makes a table cheap here.
Cells gather(const QTextTable &table)
{
    Cells cells;
    cells.rows = table.rows();
    cells.columns = table.columns();
    cells.owner.assign(size_t(cells.rows) * size_t(cells.columns), -1);
    for (int r = 0; r < cells.rows; ++r) {
        for (int c = 0; c < cells.columns; ++c) {
            if (cells.owner[size_t(r) * size_t(cells.columns) + size_t(c)] >= 0)
                continue;
            Place place;
            place.cell = table.cellAt(r, c);
            // Read once: each reading copies the format.
            place.format = place.cell.format().toTableCellFormat();
            place.row = r;
            place.column = c;
            place.rowSpan = std::clamp(place.format.tableCellRowSpan(), 1, cells.rows - r);
            place.columnSpan = std::clamp(place.format.tableCellColumnSpan(), 1, cells.columns - c);
            const int index = int(cells.places.size());
            for (int rr = r; rr < r + place.rowSpan; ++rr) {
                for (int cc = c; cc < c + place.columnSpan; ++cc) {
                    int &slot = cells.owner[size_t(rr) * size_t(cells.columns) + size_t(cc)];
                    if (slot < 0)
                        slot = index;
                }
            }
            cells.places.push_back(place);
        }
    }
    return cells;
}

// A cell's lines are the same on all four sides. A table's lines show from a width of one
// pixel; at its sides a wider table line shows, between cells a line of one pixel.
Side sideOf(const std::optional<double> &own, double tableLine, bool outermost)
{
    if (own)
        return {*own, Kind::Own};
    if (tableLine < 1)
        return {};
    if (outermost && tableLine > 1)
        return {tableLine, Kind::TableBorder};
    return {1, Kind::Grid};
}

class Lines
{
public:
    Lines(const Cells &cells, double tableLine)
        : m_cells(cells)
        , m_tableLine(tableLine)
    {}

    // The edge a cell draws on each side: shared edges on its left and top, the table's sides
    // where it reaches them.
    std::array<Side, 4> drawn(const Place &p) const
    {
        std::array<Side, 4> edges;
        Side left = side(p, p.column == 0);
        if (p.column > 0) {
            for (int r = p.row; r < p.row + p.rowSpan; ++r)
                left = widest(left, side(m_cells.at(r, p.column - 1), false));
        }
        Side top = side(p, p.row == 0);
        if (p.row > 0) {
            for (int c = p.column; c < p.column + p.columnSpan; ++c)
                top = widest(top, side(m_cells.at(p.row - 1, c), false));
        }
        edges[Left] = left;
        edges[Top] = top;
        if (p.column + p.columnSpan == m_cells.columns)
            edges[Right] = side(p, true);
        if (p.row + p.rowSpan == m_cells.rows)
            edges[Bottom] = side(p, true);
        return edges;
    }

private:
    Side side(const Place &p, bool outermost) const
    {
        return sideOf(p.own, m_tableLine, outermost);
    }

    const Cells &m_cells;
    double m_tableLine;
};

void setEdge(QTextTableCellFormat &format, Edge edge, const Side &side, const QBrush &tableBrush)
{
    const EdgeProperties &p = Properties[size_t(edge)];
    if (side.width <= 0) {
        format.clearProperty(p.width);
        format.clearProperty(p.style);
        format.clearProperty(p.brush);
        return;
    }
    format.setProperty(p.width, side.width);
    format.setProperty(p.style, int(QTextFrameFormat::BorderStyle_Solid));
    if (side.kind == Kind::Own || tableBrush.style() == Qt::NoBrush)
        format.clearProperty(p.brush);
    else
        format.setProperty(p.brush, tableBrush);
}

// The format a cell of format before draws its edges with, its own line kept beside them.
QTextTableCellFormat drawnFormat(const QTextTableCellFormat &before,
                                 const std::optional<double> &own,
                                 const std::array<Side, 4> &edges,
                                 const QBrush &tableBrush)
{
    QTextTableCellFormat after = before;
    if (own)
        after.setProperty(TextProperty::CellLineWidth, *own);
    else
        after.clearProperty(TextProperty::CellLineWidth);
    for (const Edge edge : {Left, Top, Right, Bottom})
        setEdge(after, edge, edges[size_t(edge)], tableBrush);
    return after;
}

void apply(QTextTable &table, const Cells &cells, double tableLine, const QBrush &tableBrush)
{
    const Lines lines(cells, tableLine);
    // One change for the layout (it lays a table out as a whole) and one undo step.
    QTextCursor edit(table.document());
    edit.beginEditBlock();
    for (const Place &p : cells.places) {
        const QTextTableCellFormat &before = p.format;
        const QTextTableCellFormat after = drawnFormat(before, p.own, lines.drawn(p), tableBrush);
        if (after != before) {
            QTextTableCell cell = p.cell;
            cell.setFormat(after);
        }
    }
    edit.endEditBlock();
}

// The one solid line a cell with collapsed borders has on all four sides, none when it has no
// line of its own; false when its sides differ.
bool plainCollapsedLine(const QTextTableCellFormat &format, std::optional<double> &line)
{
    line.reset();
    bool anyStyle = false;
    for (const EdgeProperties &p : Properties)
        anyStyle = anyStyle || format.hasProperty(p.style);
    if (!anyStyle)
        return true;
    std::optional<double> width;
    for (const EdgeProperties &p : Properties) {
        if (format.intProperty(p.style) != QTextFrameFormat::BorderStyle_Solid
            || format.brushProperty(p.brush).style() != Qt::NoBrush)
            return false;
        const double w = lineWidth(format, p);
        if (width && *width != w)
            return false;
        width = w;
    }
    line = width;
    return true;
}

} // namespace

QTextTableFormat NewTableFormat(double lineWidth)
{
    QTextTableFormat format;
    format.setBorder(0);
    format.setBorderCollapse(false);
    format.setCellPadding(3);
    format.setCellSpacing(0);
    format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    format.setProperty(TextProperty::TableLineWidth, lineWidth);
    return format;
}

bool Drawn(const QTextTableFormat &format)
{
    return format.hasProperty(TextProperty::TableLineWidth);
}

double TableLine(const QTextTableFormat &format)
{
    return Drawn(format) ? format.doubleProperty(TextProperty::TableLineWidth) : format.border();
}

std::optional<double> OwnLine(const QTextTableCellFormat &format)
{
    if (format.hasProperty(TextProperty::CellLineWidth))
        return format.doubleProperty(TextProperty::CellLineWidth);
    return std::nullopt;
}

double CellLine(const QTextTable &table, const QTextTableCell &cell)
{
    const QTextTableCellFormat format = cell.format().toTableCellFormat();
    const QTextTableFormat tableFormat = table.format();
    if (Drawn(tableFormat))
        return OwnLine(format).value_or(TableLine(tableFormat));
    return format.hasProperty(F::TableCellLeftBorder) ? format.leftBorder() : tableFormat.border();
}

void SetTableLine(QTextTable &table, double width)
{
    QTextTableFormat format = table.format();
    if (Drawn(format))
        format.setProperty(TextProperty::TableLineWidth, width);
    else
        format.setBorder(width);
    table.setFormat(format);
}

void SetOwnLine(const QTextTable &table, QTextTableCellFormat &format, double width)
{
    if (Drawn(table.format())) {
        format.setProperty(TextProperty::CellLineWidth, width);
        return;
    }
    format.setBorder(width);
    format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
}

void Adopt(QTextTable &table)
{
    QTextTableFormat format = table.format();
    if (Drawn(format) || !format.borderCollapse())
        return;
    Cells cells = gather(table);
    for (Place &p : cells.places) {
        if (!plainCollapsedLine(p.format, p.own))
            return;
    }
    const double line = format.border();
    format = AdoptedFormat(format);
    QTextCursor edit(table.document());
    edit.beginEditBlock();
    table.setFormat(format);
    apply(table, cells, line, format.borderBrush());
    edit.endEditBlock();
}

bool Adopts(const QTextFormat &table)
{
    return table.isTableFormat() && table.toTableFormat().borderCollapse()
           && !Drawn(table.toTableFormat());
}

bool AdoptsCell(const QTextFormat &cell)
{
    std::optional<double> line;
    return plainCollapsedLine(cell.toTableCellFormat(), line);
}

QTextTableFormat AdoptedFormat(QTextTableFormat format)
{
    format.setProperty(TextProperty::TableLineWidth, format.border());
    format.setBorderCollapse(false);
    format.setBorder(0);
    format.setCellSpacing(0);
    return format;
}

// The cells placed so far on the grid, and the drawn formats made for them by stored format and
// edges: a large table has only a few of each.
struct FillingAdoption::State
{
    QTextTable *table = nullptr;
    double tableLine = 0;
    QBrush tableBrush;
    Cells cells;
    int nextSlot = 0;
    bool started = false;
    // The first cell's format, which the table gave every cell before it was filled, and the
    // drawn format made of it for a cell inside.
    QTextTableCellFormat firstStored;
    QTextTableCellFormat preset;
    std::vector<size_t> spanningRows; // places whose left edge waits for the rows below
    struct Made
    {
        int key;
        std::array<Side, 4> edges;
        QTextTableCellFormat format;
        bool isPreset;
    };
    std::vector<Made> made;
    static constexpr int UncoveredKey = -1;

    // What QTextTableCell::setFormat() makes of a format for a cell without spans.
    static QTextTableCellFormat cellFormatOf(const QTextFormat &format)
    {
        QTextTableCellFormat cell = format.toTableCellFormat();
        cell.clearProperty(QTextFormat::ObjectIndex);
        cell.clearProperty(QTextFormat::TableCellRowSpan);
        cell.clearProperty(QTextFormat::TableCellColumnSpan);
        cell.setObjectType(QTextFormat::TableCellObject);
        return cell;
    }

    static bool sameEdges(const std::array<Side, 4> &a, const std::array<Side, 4> &b)
    {
        return std::equal(a.begin(), a.end(), b.begin(), [](const Side &x, const Side &y) {
            return x.width == y.width && x.kind == y.kind;
        });
    }

    const Made &drawn(const Place &p, int key)
    {
        const std::array<Side, 4> edges = Lines(cells, tableLine).drawn(p);
        for (const Made &m : made) {
            if (m.key == key && sameEdges(m.edges, edges))
                return m;
        }
        QTextTableCellFormat format = drawnFormat(p.format, p.own, edges, tableBrush);
        const bool isPreset = format == preset;
        made.push_back({key, edges, std::move(format), isPreset});
        return made.back();
    }

    void setDrawn(const Place &p, int key)
    {
        const Made &m = drawn(p, key);
        if (!m.isPreset) {
            QTextTableCell cell = p.cell;
            cell.setFormat(m.format);
        }
    }

    // A stored format as a cell has it, and its own line, made once per key.
    struct Stored
    {
        int key;
        QTextTableCellFormat format;
        std::optional<double> own;
    };
    std::vector<Stored> stored;

    const Stored &storedOf(int key, const QTextFormat &format)
    {
        for (const Stored &known : stored) {
            if (known.key == key)
                return known;
        }
        Stored made{key, cellFormatOf(format), {}};
        plainCollapsedLine(made.format, made.own);
        stored.push_back(std::move(made));
        return stored.back();
    }

    // Puts a cell on the grid; its left and top neighbours are placed already.
    Place &put(int row, int column, int rowSpan, int columnSpan, int key, const QTextFormat &format)
    {
        const Stored &known = storedOf(key, format);
        // Made whole: a cell format made empty first costs an allocation per cell.
        Place place{table->cellAt(row, column),
                    known.format,
                    row,
                    column,
                    rowSpan,
                    columnSpan,
                    known.own};
        const int index = int(cells.places.size());
        for (int r = row; r < row + rowSpan; ++r) {
            for (int c = column; c < column + columnSpan; ++c)
                cells.owner[size_t(r) * size_t(cells.columns) + size_t(c)] = index;
        }
        cells.places.push_back(std::move(place));
        return cells.places.back();
    }

    // The places before slot that no stored cell covers: cells as the table made them, with
    // the format every cell was given first.
    void putUncoveredBefore(int slot)
    {
        for (; nextSlot < slot; ++nextSlot) {
            if (cells.owner[size_t(nextSlot)] >= 0)
                continue;
            const Place &p = put(nextSlot / cells.columns,
                                 nextSlot % cells.columns,
                                 1,
                                 1,
                                 UncoveredKey,
                                 firstStored);
            setDrawn(p, UncoveredKey);
        }
    }
};

FillingAdoption::FillingAdoption(QTextTable &table)
    : m_state(std::make_unique<State>())
{
    const QTextTableFormat format = table.format();
    m_state->table = &table;
    m_state->tableLine = TableLine(format);
    m_state->tableBrush = format.borderBrush();
    m_state->cells.rows = table.rows();
    m_state->cells.columns = table.columns();
    m_state->cells.owner.assign(size_t(m_state->cells.rows) * size_t(m_state->cells.columns), -1);
    m_state->cells.places.reserve(m_state->cells.owner.size());
}

FillingAdoption::~FillingAdoption() = default;

bool FillingAdoption::started() const
{
    return m_state->started;
}

QTextCharFormat FillingAdoption::preset(const QTextCharFormat &firstCell)
{
    State &s = *m_state;
    s.started = true;
    s.firstStored = State::cellFormatOf(firstCell);
    std::optional<double> own;
    plainCollapsedLine(s.firstStored, own);
    // The edges of a cell inside the table whose neighbours have its line.
    const Side inside = sideOf(own, s.tableLine, /*outermost*/ false);
    s.preset = drawnFormat(s.firstStored, own, {inside, inside, Side{}, Side{}}, s.tableBrush);
    return s.preset;
}

void FillingAdoption::place(
        int row, int column, int rowSpan, int columnSpan, int key, const QTextCharFormat &format)
{
    State &s = *m_state;
    s.putUncoveredBefore(row * s.cells.columns + column);
    const Place &p = s.put(row, column, rowSpan, columnSpan, key, format);
    if (rowSpan > 1)
        s.spanningRows.push_back(s.cells.places.size() - 1);
    else
        s.setDrawn(p, key);
}

void FillingAdoption::finish()
{
    State &s = *m_state;
    s.putUncoveredBefore(s.cells.rows * s.cells.columns);
    for (const size_t index : s.spanningRows) {
        const Place &p = s.cells.places[index];
        QTextTableCell cell = p.cell;
        cell.setFormat(
                drawnFormat(p.format, p.own, Lines(s.cells, s.tableLine).drawn(p), s.tableBrush));
    }
}

void AdoptAll(QTextDocument &document)
{
    for (QTextTable *table : TablesOf(document))
        Adopt(*table);
}

void Derive(QTextTable &table)
{
    const QTextTableFormat format = table.format();
    if (!Drawn(format))
        return;
    Cells cells = gather(table);
    for (Place &p : cells.places)
        p.own = OwnLine(p.format);
    apply(table, cells, TableLine(format), format.borderBrush());
}

Widths DrawnWidths(const QTextTableCellFormat &format)
{
    const auto width = [&](Edge edge) {
        const EdgeProperties &p = Properties[size_t(edge)];
        return format.hasProperty(p.style) ? lineWidth(format, p) : 0.0;
    };
    return {width(Left), width(Top), width(Right), width(Bottom)};
}

} // namespace qx::platform::TableEdges
