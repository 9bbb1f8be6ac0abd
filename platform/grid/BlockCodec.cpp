// The workbook and the block as a whole: sheets with their settings, columns and rows, and the
// public entry points. The byte level, the formats and the cells have files of their own
// (BlockCodecStream, BlockCodecFormats, BlockCodecCells).
#include "BlockCodec.h"

#include "BlockCodecCells.h"

using namespace Qt::Literals::StringLiterals;

namespace qx::platform::grid {

using namespace blockcodec;

namespace {

// Turns whole workbooks and single blocks of cells into bytes and back, working on the sheet's own
// members directly. Saving gathers the ids of the used formats while the sheet's lists go into a
// second writer, then puts the layers ahead of them, so that loading has the layers before the ids
// that name them. Loading takes the fields in the same order, with earlier values such as the
// column count limiting later ones. A workbook is built from new sheets; a block is read to its
// end before the target sheet changes.
constexpr char WorkbookMagic[4] = {'Q', 'X', 'G', 'W'};
constexpr char BlockMagic[4] = {'Q', 'X', 'G', 'B'};

// Limits of stored values: what the grid itself makes, with room for nothing else.
constexpr qsizetype MaxNameLength = 255;
// Used by the writer's clamp and the reader's range alike, so that a saved value loads again:
// 250,000 pages are stored as 100,000.
constexpr int MaxPagesToPrint = 100'000;

// The bits are part of the stored form, so their numbers must stay. They fill bits 0 to 4, which
// lets readSheet refuse unknown ones by an upper limit of 31.
enum SheetFlag : quint8 {
    FlagGridH = 1,
    FlagGridV = 2,
    FlagColumnHeaders = 4,
    FlagRowHeaders = 8,
    FlagAutoCalc = 16,
};

enum PrintFlag : quint8 {
    PrintGrid = 1,
    PrintColumnHeaders = 2,
    PrintRowHeaders = 4,
    PrintBorder = 8,
    PrintColor = 16,
    PrintShadows = 32,
};

enum AxisFlag : quint8 { AxisHidden = 1, AxisPageBreak = 2 };

} // namespace

// Fields carry no tags, so each write function and its reader must agree on order and width; a
// change to one side alone shifts everything after it.
struct BlockCodec::IO
{
    static void writeAxis(Writer &w, const std::map<int, AxisEntry> &entries, LayerIds &ids)
    {
        w.u32(quint32(entries.size()));
        for (const auto &[index, e] : entries) {
            w.i32(index);
            w.f64(e.size);
            w.u8(quint8((e.hidden ? AxisHidden : 0) | (e.pageBreak ? AxisPageBreak : 0)));
            w.u32(ids.id(e.format));
        }
    }

    static std::map<int, AxisEntry> readAxis(Reader &r,
                                             int count,
                                             double maxSize,
                                             const std::vector<quint32> &layerMap)
    {
        // An entry takes 17 bytes (4 index, 8 size, 1 flags, 4 format), so a count the remaining
        // bytes cannot hold is refused. Indexes run from 0 to count, hence at most one entry more
        // than count.
        const quint32 n = r.count(17, qsizetype(count) + 1, "column or row settings");
        std::map<int, AxisEntry> entries;
        int previous = -1;
        for (quint32 i = 0; i < n; ++i) {
            // Starting one past the last index forces strictly ascending entries without
            // duplicates: after 3 the next may be 4 but not 3 again. This is what makes the hint
            // at the end of the map right.
            const int index = r.i32(previous + 1, count, "column or row");
            previous = index;
            AxisEntry e;
            e.size = r.f64(-1, maxSize, "size");
            // -1 is the one negative size taken; the range above would also let -0.5 through.
            if (e.size < 0 && e.size != -1)
                invalid(u"size out of range"_s);
            const quint8 flags = r.u8(AxisHidden | AxisPageBreak, "flags");
            e.hidden = flags & AxisHidden;
            e.pageBreak = flags & AxisPageBreak;
            e.format = layerMap[readLayerId(r, layerMap.size() - 1)];
            if (!e.isDefault())
                entries.emplace_hint(entries.end(), index, e);
        }
        return entries;
    }

    static void writeSheet(Writer &w, const Sheet &s)
    {
        w.text(s.m_name);
        w.i32(s.m_maxCols);
        w.i32(s.m_maxRows);
        w.f64(s.m_defaultColWidth);
        w.f64(s.m_defaultRowHeight);
        w.i32(s.m_frozenCols);
        w.i32(s.m_frozenRows);
        w.u8(quint8((s.m_gridH ? FlagGridH : 0) | (s.m_gridV ? FlagGridV : 0)
                    | (s.m_colHeaders ? FlagColumnHeaders : 0)
                    | (s.m_rowHeaders ? FlagRowHeaders : 0)
                    | (s.m_calc.autoCalc() ? FlagAutoCalc : 0)));
        // Print settings are open fields: written within the ranges the reader takes.
        const PrintSettings &p = s.m_print;
        for (int margin : {p.marginLeft, p.marginTop, p.marginRight, p.marginBottom})
            w.i32(std::clamp(margin, 0, PrintSettings::MaxMargin));
        w.i32(std::clamp(p.orientation, 0, 2));
        w.u8(quint8((p.gridLines ? PrintGrid : 0) | (p.columnHeaders ? PrintColumnHeaders : 0)
                    | (p.rowHeaders ? PrintRowHeaders : 0) | (p.border ? PrintBorder : 0)
                    | (p.color ? PrintColor : 0) | (p.shadows ? PrintShadows : 0)));
        w.i32(std::clamp(p.pagesToPrint, 0, MaxPagesToPrint));
        w.text(p.jobName);

        // The layers go first but are known only once the rest is written.
        LayerIds ids(s.m_formats);
        // Filling body hands out the format ids as it goes: with sheet format 7 and a column of
        // format 3, 7 becomes 1 and 3 becomes 2, and a cell of format 7 stores 1.
        Writer body;
        body.u32(ids.id(s.m_sheetFormat));
        writeAxis(body, s.m_cols, ids);
        writeAxis(body, s.m_rows, ids);
        writeSpans(body, s.m_spans, 0, 0);
        std::vector<std::pair<CellKey, const Cell *>> cells;
        cells.reserve(s.m_cells.size());
        for (const auto &[key, cell] : s.m_cells)
            cells.emplace_back(key, &cell);
        // Stored in (column, row) order, the order of the keys.
        writeCells(body, cells, 0, 0, ids);
        // Must follow the last use of ids, since a layer first named later would be missing from
        // the list.
        ids.write(w);
        w.append(body);
    }

    static std::unique_ptr<Sheet> readSheet(Reader &r, qsizetype &budget)
    {
        auto s = std::make_unique<Sheet>(r.text(MaxNameLength));
        // The counts come first because panes, column and row entries, spans and cells are checked
        // against them.
        s->m_maxCols = r.i32(0, MaxColumnCount, "column count");
        s->m_maxRows = r.i32(0, MaxRowCount, "row count");
        s->m_defaultColWidth = r.f64(0, Sheet::MaxColumnWidth, "column width");
        s->m_defaultRowHeight = r.f64(0, Sheet::MaxRowHeight, "row height");
        s->m_frozenCols = r.i32(0, s->m_maxCols, "frozen columns");
        s->m_frozenRows = r.i32(0, s->m_maxRows, "frozen rows");
        const quint8 flags = r.u8(FlagGridH | FlagGridV | FlagColumnHeaders | FlagRowHeaders
                                          | FlagAutoCalc,
                                  "sheet flags");
        s->m_gridH = flags & FlagGridH;
        s->m_gridV = flags & FlagGridV;
        s->m_colHeaders = flags & FlagColumnHeaders;
        s->m_rowHeaders = flags & FlagRowHeaders;
        s->m_calc.setAutoCalc(flags & FlagAutoCalc);
        PrintSettings &p = s->m_print;
        p.marginLeft = r.i32(0, PrintSettings::MaxMargin, "margin");
        p.marginTop = r.i32(0, PrintSettings::MaxMargin, "margin");
        p.marginRight = r.i32(0, PrintSettings::MaxMargin, "margin");
        p.marginBottom = r.i32(0, PrintSettings::MaxMargin, "margin");
        p.orientation = r.i32(0, 2, "orientation");
        const quint8 print = r.u8(63, "print flags");
        p.gridLines = print & PrintGrid;
        p.columnHeaders = print & PrintColumnHeaders;
        p.rowHeaders = print & PrintRowHeaders;
        p.border = print & PrintBorder;
        p.color = print & PrintColor;
        p.shadows = print & PrintShadows;
        p.pagesToPrint = r.i32(0, MaxPagesToPrint, "pages");
        p.jobName = r.text(Unbounded);

        const std::vector<quint32> layerMap = internLayers(*s, readLayers(r));
        s->m_sheetFormat = layerMap[readLayerId(r, layerMap.size() - 1)];
        s->m_cols = readAxis(r, s->m_maxCols, Sheet::MaxColumnWidth, layerMap);
        s->m_rows = readAxis(r, s->m_maxRows, Sheet::MaxRowHeight, layerMap);
        s->m_spans = readSpans(r, 1, s->m_maxCols, s->m_maxRows);
        for (StoredCell &stored :
             readCells(r, s->m_maxCols, s->m_maxRows, layerMap.size() - 1, budget)) {
            stored.cell.format = layerMap[stored.layer];
            s->m_cells.emplace_hint(s->m_cells.end(),
                                    cellKey(stored.col, stored.row),
                                    std::move(stored.cell));
        }
        // The formulas went into the cell map directly, so the calculation is rebuilt once they
        // are all there.
        s->m_calc.rebuild();
        return s;
    }

    // Stored ids (from 1) to the sheet's own ids; entry 0 stays the empty layer.
    static std::vector<quint32> internLayers(Sheet &s, const std::vector<FormatLayer> &layers)
    {
        std::vector<quint32> map{0};
        map.reserve(layers.size() + 1);
        for (const FormatLayer &layer : layers)
            map.push_back(s.m_formats.intern(layer));
        return map;
    }

    static void loadBlockInto(Sheet &sheet, const CellRange &target, const QByteArray &bytes)
    {
        Reader r(bytes);
        checkMagic(r, BlockMagic);
        // Columns 0 to MaxColumnCount make MaxColumnCount + 1; below, cols - 1 is the highest
        // offset.
        const int cols = r.i32(1, MaxColumnCount + 1, "block width");
        const int rows = r.i32(1, MaxRowCount + 1, "block height");
        const std::vector<FormatLayer> layers = readLayers(r);
        const std::vector<CellRange> spans = readSpans(r, 0, cols - 1, rows - 1);
        qsizetype budget = MaxStoredCells;
        std::vector<StoredCell> cells = readCells(r, cols - 1, rows - 1, layers.size(), budget);
        if (r.remaining() != 0)
            invalid(u"bytes after the end"_s);

        // Everything read: now the sheet changes.
        const CellRange t = target.normalized();
        // A refused position leaves the sheet as it was, without an error.
        if (Sheet::refusesPosition(t.col, t.row))
            return;
        // The smaller of block and target counts: a block of 3 x 2 loaded into columns 2 to 3,
        // rows 5 to 9 fills columns 2 to 3, rows 5 to 6. Its third column is dropped, and rows 7
        // to 9 keep their content.
        const int width = std::min(cols, t.columnCount()), height = std::min(rows, t.rowCount());
        const CellRange area{t.col, t.row, t.col + width - 1, t.row + height - 1};
        sheet.clearRange(area, ClearMode::All);
        // Spans go even when they only partly reach into the area, so that those added below
        // cannot overlap an old one.
        std::erase_if(sheet.m_spans, [&](const CellRange &s) { return s.intersects(area); });
        const std::vector<quint32> layerMap = internLayers(sheet, layers);
        for (StoredCell &stored : cells) {
            const int c = t.col + stored.col, rr = t.row + stored.row;
            if (stored.col >= width || stored.row >= height || c > sheet.m_maxCols
                || rr > sheet.m_maxRows)
                continue;
            stored.cell.format = layerMap[stored.layer];
            stored.cell.dirty = false;
            if (!stored.cell.isBlank())
                sheet.m_cells.insert_or_assign(cellKey(c, rr), std::move(stored.cell));
        }
        for (CellRange s : spans) {
            s = {s.col + t.col, s.row + t.row, s.col2 + t.col, s.row2 + t.row};
            // A span cut by the area's edge is dropped whole rather than shortened, as is one
            // starting in column or row 0 and any beyond MaxSpans.
            if (s.col2 <= area.col2 && s.row2 <= area.row2 && s.col >= 1 && s.row >= 1
                && int(sheet.m_spans.size()) < Sheet::MaxSpans)
                sheet.m_spans.push_back(s);
        }
        sheet.m_calc.rebuild();
        sheet.layoutChanged();
        sheet.cellsChanged(area);
    }

    static QByteArray saveBlockOf(const Sheet &sheet, const CellRange &requested)
    {
        const CellRange b = sheet.resolve(requested);
        Writer w;
        writeMagic(w, BlockMagic);
        w.i32(b.columnCount());
        w.i32(b.rowCount());
        LayerIds ids(sheet.m_formats);
        Writer body;
        std::vector<CellRange> spans;
        // Spans count only when they lie wholly in the block; one that crosses its edge is left
        // out.
        for (const CellRange &s : sheet.m_spans) {
            if (s.col >= b.col && s.col2 <= b.col2 && s.row >= b.row && s.row2 <= b.row2)
                spans.push_back(s);
        }
        writeSpans(body, spans, b.col, b.row);
        std::vector<std::pair<CellKey, const Cell *>> cells;
        // The visit must come in key order, as readCells refuses anything else. The pointers lead
        // into the sheet's own map, which stays unchanged here.
        forEachCellIn(sheet.m_cells, b, [&](int c, int r, const Cell &cell) {
            cells.emplace_back(cellKey(c, r), &cell);
        });
        // Formats come from the cells alone: the layers of the sheet, its columns and its rows are
        // not part of a block.
        writeCells(body, cells, b.col, b.row, ids);
        ids.write(w);
        w.append(body);
        return w.bytes();
    }
};

QByteArray BlockCodec::saveWorkbook(const std::vector<std::unique_ptr<Sheet>> &sheets, int active)
{
    Writer w;
    writeMagic(w, WorkbookMagic);
    w.u32(quint32(sheets.size()));
    // Counted from 1: loadWorkbook takes 1 up to the number of sheets.
    w.i32(active);
    for (const auto &sheet : sheets)
        IO::writeSheet(w, *sheet);
    return w.bytes();
}

BlockCodec::LoadedWorkbook BlockCodec::loadWorkbook(const QByteArray &bytes)
{
    Reader r(bytes);
    checkMagic(r, WorkbookMagic);
    LoadedWorkbook loaded;
    // A sheet with empty texts and lists still takes 90 bytes, so 64 per sheet is a cautious lower
    // bound for weighing the count against the bytes left.
    const quint32 count = r.count(64, 1000, "sheets");
    if (count == 0)
        invalid(u"no sheet"_s);
    loaded.active = r.i32(1, qint64(count), "shown sheet");
    // Shared by all sheets: after one of 3,000,000 cells the rest may hold 1,000,000 together.
    qsizetype budget = MaxStoredCells;
    for (quint32 i = 0; i < count; ++i)
        loaded.sheets.push_back(IO::readSheet(r, budget));
    if (r.remaining() != 0)
        invalid(u"bytes after the end"_s);
    return loaded;
}

QByteArray BlockCodec::saveBlock(const Sheet &sheet, const CellRange &block)
{
    return IO::saveBlockOf(sheet, block);
}

void BlockCodec::loadBlock(Sheet &sheet, const CellRange &target, const QByteArray &bytes)
{
    IO::loadBlockInto(sheet, target, bytes);
}

} // namespace qx::platform::grid
