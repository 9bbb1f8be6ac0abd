// One sheet of a workbook: its cells with values, formulas, formats, notes and pictures, the
// column and row settings, spans, panes and print settings, and the structural operations.
#pragma once

#include "CalcEngine.h"
#include "Cell.h"
#include "CellFormat.h"
#include "CellText.h"
#include "FormatTable.h"

#include <QString>

#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace qx::platform::grid {

class BlockCodec;

// Told of every change, so that a view can repaint.
class SheetObserver
{
public:
    virtual ~SheetObserver() = default;
    // Content or format of these cells changed; formula results elsewhere may follow.
    virtual void onCellsChanged(const CellRange &block) = 0;
    // Counts, sizes, hidden flags, spans, panes or headers changed.
    virtual void onLayoutChanged() = 0;
};

// Printing of the sheet; margins in twips, orientation 1 portrait, 2 landscape.
struct PrintSettings
{
    int marginLeft = 1134;
    int marginTop = 1418;
    int marginRight = 1134;
    int marginBottom = 1418;
    int orientation = 1;
    bool gridLines = false;
    bool columnHeaders = false;
    bool rowHeaders = false;
    bool border = false;
    bool color = true;
    bool shadows = false;
    int pagesToPrint = 0; // 0 all
    QString jobName;

    static constexpr int MaxMargin = 40 * 1440; // 40 inches
    bool operator==(const PrintSettings &) const = default;
};

// Settings of one column or row; a size below 0 stands for the sheet's default size.
struct AxisEntry
{
    double size = -1;
    bool hidden = false;
    bool pageBreak = false;
    quint32 format = 0; // the format layer of the whole column or row
    bool isDefault() const { return size < 0 && !hidden && !pageBreak && format == 0; }
    bool operator==(const AxisEntry &) const = default;
};

enum class ClearMode : quint8 {
    DataOnly,    // values, formulas and pictures; formats and notes stay
    FormatsOnly, // formats; values and formulas stay
    All,         // everything: data, formats, notes and user texts
};

struct SortKey
{
    int index = 1; // the key column (when rows are sorted) or key row
    bool ascending = true;
};

class Sheet final
{
public:
    // Column widths in characters of the standard font, row heights in points.
    static constexpr double MaxColumnWidth = 1200;
    static constexpr double MaxRowHeight = 1600;
    static constexpr int MaxSpans = 4096;
    // Search flags: the text may stand anywhere in the cell's text; letter case counts.
    enum SearchFlag : int { SearchPartial = 2, SearchCaseSensitive = 8 };

    explicit Sheet(QString name = QStringLiteral("Sheet1"));
    ~Sheet();
    Sheet(const Sheet &) = delete;
    Sheet &operator=(const Sheet &) = delete;

    void setObserver(SheetObserver *observer) { m_observer = observer; }
    const GridLocale &locale() const { return m_locale; }
    void setLocale(const GridLocale &locale);

    QString name() const { return m_name; }
    void setName(const QString &name) { m_name = name.left(255); }

    // Counts of columns and rows (headers not counted). Making them smaller drops the cells,
    // spans and settings beyond the new count.
    int maxColumns() const { return m_maxCols; }
    int maxRows() const { return m_maxRows; }
    void setMaxColumns(int count);
    void setMaxRows(int count);
    // The last column and row that hold data (a value, a formula or a picture); 0 when none.
    int dataColumnCount() const;
    int dataRowCount() const;
    // -1 in a block resolved to 1..count.
    CellRange resolve(const CellRange &area) const;

    // Content. A cell holds either a value or a formula: setting one removes the other.
    const Cell *cellAt(int col, int row) const;
    // The cells that exist in a block, column by column.
    void forEachCell(const CellRange &block,
                     const std::function<void(int col, int row, const Cell &cell)> &f) const;
    QString text(int col, int row) const;     // shown
    QString editText(int col, int row) const; // "=" and the formula, or the value to edit
    // A typed text, read by the cell's type (CellText::parse).
    void setText(int col, int row, const QString &text);
    Value value(int col, int row) const; // a formula's result
    void setValue(int col, int row, const Value &value);
    QString valueText(int col, int row) const; // CellText::valueText
    void setValueText(int col, int row, const QString &text);
    // A1 formula without "=" as seen from its cell; an empty text removes the formula. Header
    // cells take no formula.
    QString formula(int col, int row) const;
    void setFormula(int col, int row, const QString &formula);
    QString note(int col, int row) const;
    void setNote(int col, int row, const QString &note);
    QString userText(int col, int row) const;
    void setUserText(int col, int row, const QString &text);
    QByteArray picture(int col, int row) const;
    void setPicture(int col, int row, const QByteArray &imageFileBytes);

    // Formats. The effective format of a cell is the sheet's layer, then its column's, its
    // row's and its own; header cells start from their own defaults and take only their own
    // header row's or column's layer. Applying a layer to whole columns (rows -1) or whole rows
    // sets that column's or row's layer and takes those properties off the cells in it.
    CellFormat format(int col, int row) const;
    CellType cellType(int col, int row) const { return format(col, row).type; }
    // What a whole column (row) looks like: the format of an empty cell of it where no row
    // (column) layer applies.
    CellFormat columnFormat(int col) const;
    CellFormat rowFormat(int row) const;
    void applyFormat(const CellRange &area, const FormatLayer &layer);
    // sides: a set of BorderSide; Outline draws the block's outer edge.
    void setBorder(const CellRange &area, int sides, OleColor color, int style);
    Border border(int col, int row, int side) const;

    // Sizes and flags; -1 sets every column or row.
    double defaultColumnWidth() const { return m_defaultColWidth; }
    double defaultRowHeight() const { return m_defaultRowHeight; }
    double columnWidth(int col) const;
    void setColumnWidth(int col, double width);
    double rowHeight(int row) const;
    void setRowHeight(int row, double height);
    bool columnHidden(int col) const { return axisEntry(Axis::Columns, col).hidden; }
    void setColumnHidden(int col, bool hidden);
    bool rowHidden(int row) const { return axisEntry(Axis::Rows, row).hidden; }
    void setRowHidden(int row, bool hidden);
    bool columnPageBreak(int col) const { return axisEntry(Axis::Columns, col).pageBreak; }
    void setColumnPageBreak(int col, bool on);
    bool rowPageBreak(int row) const { return axisEntry(Axis::Rows, row).pageBreak; }
    void setRowPageBreak(int row, bool on);
    // The columns and rows with settings of their own, by index (0 is the header).
    const std::map<int, AxisEntry> &columnEntries() const { return m_cols; }
    const std::map<int, AxisEntry> &rowEntries() const { return m_rows; }
    // The first page-break column (row) after the one given; -1 when there is none.
    int nextColumnPageBreak(int after) const;
    int nextRowPageBreak(int after) const;

    // Panes, lines and headers.
    int frozenColumns() const { return m_frozenCols; }
    int frozenRows() const { return m_frozenRows; }
    void setFrozenColumns(int count);
    void setFrozenRows(int count);
    bool horizontalGridLines() const { return m_gridH; }
    bool verticalGridLines() const { return m_gridV; }
    void setHorizontalGridLines(bool on);
    void setVerticalGridLines(bool on);
    bool columnHeadersShown() const { return m_colHeaders; }
    bool rowHeadersShown() const { return m_rowHeaders; }
    void setColumnHeadersShown(bool on);
    void setRowHeadersShown(bool on);
    PrintSettings &printSettings() { return m_print; }
    const PrintSettings &printSettings() const { return m_print; }

    // Spans: a merged block shows its first cell over all of it. A new span replaces the spans
    // it overlaps; a single cell may be a span of its own.
    bool addSpan(int col, int row, int columns, int rows);
    std::optional<CellRange> spanAt(int col, int row) const;
    void removeSpan(int col, int row);
    const std::vector<CellRange> &spans() const { return m_spans; }

    // Structure. Inserting moves the cells at and after the index on, deleting drops the band;
    // references, spans and settings follow, references into a deleted band become #REF!. No
    // cell with content is pushed out of the sheet: the count grows instead.
    void insertRows(int at, int count);
    void deleteRows(int at, int count);
    void insertColumns(int at, int count);
    void deleteColumns(int at, int count);
    void clearRange(const CellRange &area, ClearMode mode);
    // Sorts the rows (Axis::Rows) or columns of a block by the keys; empty keys sort last
    // either way, equal keys keep their order. Moved formulas keep their relative references.
    void sort(const CellRange &block, Axis axis, const std::vector<SortKey> &keys);
    // Copy: the target gets the source's cells, formulas shifted like a paste. Move: the
    // source is emptied, moved formulas keep their targets and references to the moved cells
    // follow them.
    void copyBlock(const CellRange &source, int col, int row);
    void moveBlock(const CellRange &source, int col, int row);

    // The first row after fromRow up to toRow (or column after fromCol up to toCol) whose shown
    // text matches; -1 when none. flags: SearchFlag.
    int searchColumn(int col, int fromRow, int toRow, const QString &text, int flags) const;
    int searchRow(int row, int fromCol, int toCol, const QString &text, int flags) const;

    // Shown texts with a tab between cells and CR LF after each row; and the reverse, typed
    // into the cells from (col, row) on. Returns the block written.
    QString clipText(const CellRange &block) const;
    CellRange pasteText(int col, int row, const QString &text);

    // Calculation.
    CalcEngine &calc() { return m_calc; }
    void recalculate();

private:
    friend class BlockCodec;

    // Cell keys hold a position as two unsigned halves: a negative one would sort after every
    // real cell and send the block walks round in circles, so writes refuse it here.
    static bool refusesPosition(int col, int row);
    Cell &cellFor(int col, int row);
    void tidy(CellKey key);
    void setContent(int col, int row, const Value &value);
    const FormatLayer &layer(quint32 id) const { return m_formats.at(id); }
    void mergeLayer(quint32 &id, const FormatLayer &layer);
    void clearFromLayer(quint32 &id, quint64 mask);
    AxisEntry axisEntry(Axis axis, int index) const;
    void updateAxis(Axis axis, int index, const std::function<void(AxisEntry &)> &change);
    std::map<int, AxisEntry> &axis(Axis a) { return a == Axis::Rows ? m_rows : m_cols; }
    const std::map<int, AxisEntry> &axis(Axis a) const { return a == Axis::Rows ? m_rows : m_cols; }
    void dropBeyond(Axis axis, int count);
    void shiftAxis(Axis axis, int at, int count, bool insert);
    void cellsChanged(const CellRange &block);
    void layoutChanged();
    void invalidateExtent() { m_extentValid = false; }
    bool matches(const Cell *cell, int col, int row, const QString &text, int flags) const;

    QString m_name;
    GridLocale m_locale;
    int m_maxCols = 500;
    int m_maxRows = 500;
    double m_defaultColWidth = 10;
    double m_defaultRowHeight = 12.54;
    int m_frozenCols = 0;
    int m_frozenRows = 0;
    bool m_gridH = true;
    bool m_gridV = true;
    bool m_colHeaders = true;
    bool m_rowHeaders = true;
    PrintSettings m_print;

    // Results are computed when read, so the cells and the engine change in const reads.
    mutable CellMap m_cells;
    mutable CalcEngine m_calc;
    FormatTable m_formats;
    quint32 m_sheetFormat = 0;
    std::map<int, AxisEntry> m_cols;
    std::map<int, AxisEntry> m_rows;
    std::vector<CellRange> m_spans;

    mutable bool m_extentValid = false;
    mutable int m_dataCols = 0;
    mutable int m_dataRows = 0;
    SheetObserver *m_observer = nullptr;
};

} // namespace qx::platform::grid
