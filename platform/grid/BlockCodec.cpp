#include "BlockCodec.h"

#include "GridError.h"

#include <platform/runtime/ComError.h>

#include <QSysInfo>
#include <QtEndian>

#include <cmath>
#include <cstring>
#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace qx::platform::grid {

namespace {

constexpr char WorkbookMagic[4] = {'Q', 'X', 'G', 'W'};
constexpr char BlockMagic[4] = {'Q', 'X', 'G', 'B'};

// Limits of stored values: what the grid itself makes, with room for nothing else.
// Texts the grid takes without limit are only bounded by the bytes left.
constexpr qsizetype MaxNameLength = 255;
constexpr qsizetype Unbounded = std::numeric_limits<qsizetype>::max();
constexpr double MaxNumberLimit = std::numeric_limits<double>::max();
constexpr quint32 MaxFormatLayers = 1'000'000;
constexpr int MaxPagesToPrint = 100'000;

// Bits of a stored cell: which parts follow.
enum CellPart : quint8 {
    PartValue = 1,
    PartFormula = 2,
    PartNote = 4,
    PartUserText = 8,
    PartPicture = 16,
    PartFormat = 32,
};
constexpr quint8 AllParts = 63;

enum FormulaKind : quint8 { FormulaParsed = 0, FormulaRaw = 1 };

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

class Writer final
{
public:
    // The bytes written so far.
    QByteArray bytes() const { return QByteArray(m_buf.data(), qsizetype(m_size)); }
    void append(const Writer &other) { raw(other.m_buf.data(), qsizetype(other.m_size)); }

    void raw(const void *p, qsizetype n)
    {
        if (m_size + size_t(n) > m_buf.size())
            m_buf.resize(std::max(m_buf.size() * 2, m_size + size_t(n) + 4096));
        std::memcpy(m_buf.data() + m_size, p, size_t(n));
        m_size += size_t(n);
    }
    template<typename T>
    void number(T v)
    {
        const T le = qToLittleEndian(v);
        raw(&le, sizeof le);
    }
    void u8(quint8 v) { raw(&v, 1); }
    void u16(quint16 v) { number(v); }
    void u32(quint32 v) { number(v); }
    void i32(qint32 v) { number(v); }
    void u64(quint64 v) { number(v); }
    void f64(double v)
    {
        quint64 bits = 0;
        std::memcpy(&bits, &v, sizeof bits);
        number(bits);
    }
    void flag(bool v) { u8(v ? 1 : 0); }
    void text(const QString &t)
    {
        u32(quint32(t.size()));
        if constexpr (QSysInfo::ByteOrder == QSysInfo::LittleEndian) {
            raw(t.constData(), t.size() * 2);
        } else {
            for (QChar c : t)
                u16(c.unicode());
        }
    }
    void bytes(const QByteArray &b)
    {
        u32(quint32(b.size()));
        raw(b.constData(), b.size());
    }

private:
    std::vector<char> m_buf;
    size_t m_size = 0;
};

[[noreturn]] void invalid(const QString &detail)
{
    throw ComError(GridError::InvalidBlock,
                   u"The grid data cannot be read: %1."_s.arg(detail),
                   u"Grid"_s);
}

class Reader final
{
public:
    explicit Reader(const QByteArray &bytes)
        : m_p(bytes.constData())
        , m_left(bytes.size())
    {}

    qsizetype remaining() const { return m_left; }

    const char *take(qsizetype n)
    {
        if (n < 0 || n > m_left)
            invalid(u"it ends too early"_s);
        const char *p = m_p;
        m_p += n;
        m_left -= n;
        return p;
    }
    template<typename T>
    T number()
    {
        T v;
        std::memcpy(&v, take(sizeof v), sizeof v);
        return qFromLittleEndian(v);
    }
    quint8 u8() { return quint8(*take(1)); }
    quint16 u16() { return number<quint16>(); }
    quint32 u32() { return number<quint32>(); }
    qint32 i32() { return number<qint32>(); }
    quint64 u64() { return number<quint64>(); }
    double f64(double lo, double hi, const char *what)
    {
        const quint64 bits = number<quint64>();
        double v = 0;
        std::memcpy(&v, &bits, sizeof v);
        if (!std::isfinite(v) || v < lo || v > hi)
            invalid(u"%1 out of range"_s.arg(QLatin1StringView(what)));
        return v;
    }
    qint32 i32(qint64 lo, qint64 hi, const char *what)
    {
        const qint32 v = i32();
        if (v < lo || v > hi)
            invalid(u"%1 out of range"_s.arg(QLatin1StringView(what)));
        return v;
    }
    quint8 u8(quint8 hi, const char *what)
    {
        const quint8 v = u8();
        if (v > hi)
            invalid(u"%1 out of range"_s.arg(QLatin1StringView(what)));
        return v;
    }
    bool flag()
    {
        const quint8 v = u8();
        if (v > 1)
            invalid(u"a flag is neither 0 nor 1"_s);
        return v == 1;
    }
    // A count of entries that take at least minBytes each: never more than the bytes left.
    quint32 count(qsizetype minBytes, qsizetype limit, const char *what)
    {
        const quint32 n = u32();
        if (qsizetype(n) > limit || qsizetype(n) > m_left / minBytes)
            invalid(u"too many %1"_s.arg(QLatin1StringView(what)));
        return n;
    }
    QString text(qsizetype maxLength)
    {
        const quint32 n = u32();
        if (qsizetype(n) > maxLength || qsizetype(n) > m_left / 2)
            invalid(u"a text is too long"_s);
        const char *p = take(qsizetype(n) * 2);
        QString t(qsizetype(n), Qt::Uninitialized);
        std::memcpy(t.data(), p, size_t(n) * 2);
        if constexpr (QSysInfo::ByteOrder != QSysInfo::LittleEndian) {
            for (QChar &c : t)
                c = QChar(qFromLittleEndian(c.unicode()));
        }
        return t;
    }
    QByteArray bytes(qsizetype maxLength)
    {
        const quint32 n = u32();
        if (qsizetype(n) > maxLength || qsizetype(n) > m_left)
            invalid(u"a picture is too large"_s);
        return QByteArray(take(qsizetype(n)), qsizetype(n));
    }

private:
    const char *m_p;
    qsizetype m_left;
};

// keep-in-sync: format-properties
void writeProperty(Writer &w, FormatProperty p, const CellFormat &f)
{
    switch (p) {
    case FormatProperty::CellType:
        w.u8(quint8(f.type));
        break;
    case FormatProperty::FontName:
        w.text(f.fontName);
        break;
    case FormatProperty::FontSize:
        w.f64(f.fontSize);
        break;
    case FormatProperty::Bold:
        w.flag(f.bold);
        break;
    case FormatProperty::Italic:
        w.flag(f.italic);
        break;
    case FormatProperty::Underline:
        w.flag(f.underline);
        break;
    case FormatProperty::Strikeout:
        w.flag(f.strikeout);
        break;
    case FormatProperty::ForeColor:
        w.i32(f.foreColor);
        break;
    case FormatProperty::BackColor:
        w.i32(f.backColor);
        break;
    case FormatProperty::HAlign:
        w.u8(f.hAlign);
        break;
    case FormatProperty::VAlign:
        w.u8(f.vAlign);
        break;
    case FormatProperty::WordWrap:
        w.flag(f.wordWrap);
        break;
    case FormatProperty::BorderLeft:
    case FormatProperty::BorderRight:
    case FormatProperty::BorderTop:
    case FormatProperty::BorderBottom: {
        const Border &b = f.borders[size_t(int(p) - int(FormatProperty::BorderLeft))];
        w.i32(b.color);
        w.u8(b.style);
        break;
    }
    case FormatProperty::Decimals:
        w.u8(f.decimals);
        break;
    case FormatProperty::ThousandsSeparator:
        w.u16(f.thousandsSeparator.unicode());
        break;
    case FormatProperty::ShowSeparator:
        w.flag(f.showSeparator);
        break;
    case FormatProperty::MinValue:
        w.f64(f.minValue);
        break;
    case FormatProperty::MaxValue:
        w.f64(f.maxValue);
        break;
    case FormatProperty::CurrencyShowSeparator:
        w.flag(f.currencyShowSeparator);
        break;
    case FormatProperty::CurrencyMin:
        w.f64(f.currencyMin);
        break;
    case FormatProperty::CurrencyMax:
        w.f64(f.currencyMax);
        break;
    case FormatProperty::DateMin:
        w.i32(f.dateMin);
        break;
    case FormatProperty::DateMax:
        w.i32(f.dateMax);
        break;
    case FormatProperty::DateOrder:
        w.u8(f.dateOrder);
        break;
    case FormatProperty::DateYear4:
        w.flag(f.dateYear4);
        break;
    case FormatProperty::Time24Hour:
        w.flag(f.time24Hour);
        break;
    case FormatProperty::TimeSeconds:
        w.flag(f.timeSeconds);
        break;
    case FormatProperty::CheckCaption:
        w.text(f.checkCaption);
        break;
    case FormatProperty::Locked:
        w.flag(f.locked);
        break;
    case FormatProperty::Count:
        break;
    }
}

// keep-in-sync: format-properties
void readProperty(Reader &r, FormatProperty p, FormatLayer &layer)
{
    switch (p) {
    case FormatProperty::CellType: {
        const quint8 t = r.u8();
        if (!isCellTypeNumber(t))
            invalid(u"unknown cell type"_s);
        layer.setType(CellType(t));
        break;
    }
    case FormatProperty::FontName:
        layer.setFontName(r.text(Unbounded));
        break;
    case FormatProperty::FontSize:
        layer.setFontSize(r.f64(0, MaxFontSize, "font size"));
        break;
    case FormatProperty::Bold:
        layer.setBold(r.flag());
        break;
    case FormatProperty::Italic:
        layer.setItalic(r.flag());
        break;
    case FormatProperty::Underline:
        layer.setUnderline(r.flag());
        break;
    case FormatProperty::Strikeout:
        layer.setStrikeout(r.flag());
        break;
    case FormatProperty::ForeColor:
        layer.setForeColor(r.i32());
        break;
    case FormatProperty::BackColor:
        layer.setBackColor(r.i32());
        break;
    case FormatProperty::HAlign:
        layer.setHAlign(r.u8(AlignCenter, "alignment"));
        break;
    case FormatProperty::VAlign:
        layer.setVAlign(r.u8(AlignVCenter, "alignment"));
        break;
    case FormatProperty::WordWrap:
        layer.setWordWrap(r.flag());
        break;
    case FormatProperty::BorderLeft:
    case FormatProperty::BorderRight:
    case FormatProperty::BorderTop:
    case FormatProperty::BorderBottom: {
        static constexpr int Sides[] = {SideLeft, SideRight, SideTop, SideBottom};
        const qint32 color = r.i32();
        const quint8 style = r.u8(MaxBorderStyle, "border style");
        layer.setBorder(Sides[int(p) - int(FormatProperty::BorderLeft)], color, style);
        break;
    }
    case FormatProperty::Decimals:
        layer.setDecimals(r.u8(MaxDecimals, "decimal places"));
        break;
    case FormatProperty::ThousandsSeparator:
        layer.setThousandsSeparator(QChar(r.u16()));
        break;
    case FormatProperty::ShowSeparator:
        layer.setShowSeparator(r.flag());
        break;
    case FormatProperty::MinValue:
        layer.setMinValue(r.f64(-MaxNumberLimit, MaxNumberLimit, "minimum"));
        break;
    case FormatProperty::MaxValue:
        layer.setMaxValue(r.f64(-MaxNumberLimit, MaxNumberLimit, "maximum"));
        break;
    case FormatProperty::CurrencyShowSeparator:
        layer.setCurrencyShowSeparator(r.flag());
        break;
    case FormatProperty::CurrencyMin:
        layer.setCurrencyMin(r.f64(-MaxNumberLimit, MaxNumberLimit, "minimum"));
        break;
    case FormatProperty::CurrencyMax:
        layer.setCurrencyMax(r.f64(-MaxNumberLimit, MaxNumberLimit, "maximum"));
        break;
    case FormatProperty::DateMin:
        layer.setDateMin(r.i32(EarliestDay, LatestDay, "date"));
        break;
    case FormatProperty::DateMax:
        layer.setDateMax(r.i32(EarliestDay, LatestDay, "date"));
        break;
    case FormatProperty::DateOrder:
        layer.setDateOrder(r.u8(DateYearMonthDay, "date order"));
        break;
    case FormatProperty::DateYear4:
        layer.setDateYear4(r.flag());
        break;
    case FormatProperty::Time24Hour:
        layer.setTime24Hour(r.flag());
        break;
    case FormatProperty::TimeSeconds:
        layer.setTimeSeconds(r.flag());
        break;
    case FormatProperty::CheckCaption:
        layer.setCheckCaption(r.text(Unbounded));
        break;
    case FormatProperty::Locked:
        layer.setLocked(r.flag());
        break;
    case FormatProperty::Count:
        break;
    }
}

void writeLayer(Writer &w, const FormatLayer &layer)
{
    w.u64(layer.mask());
    for (int p = 0; p < int(FormatProperty::Count); ++p) {
        if (layer.has(FormatProperty(p)))
            writeProperty(w, FormatProperty(p), layer.values());
    }
}

FormatLayer readLayer(Reader &r)
{
    const quint64 mask = r.u64();
    if (mask & ~FormatLayer::AllProperties)
        invalid(u"unknown format property"_s);
    FormatLayer layer;
    for (int p = 0; p < int(FormatProperty::Count); ++p) {
        if (mask & FormatLayer::bit(FormatProperty(p)))
            readProperty(r, FormatProperty(p), layer);
    }
    return layer;
}

// Format ids of the stored form: the used layers of a sheet, numbered from 1 in first use.
class LayerIds final
{
public:
    explicit LayerIds(const FormatTable &table)
        : m_table(table)
    {}
    quint32 id(quint32 sheetId)
    {
        if (sheetId == 0)
            return 0;
        const auto it = m_ids.constFind(sheetId);
        if (it != m_ids.cend())
            return *it;
        m_order.push_back(sheetId);
        const auto stored = quint32(m_order.size());
        m_ids.insert(sheetId, stored);
        return stored;
    }
    void write(Writer &w) const
    {
        w.u32(quint32(m_order.size()));
        for (quint32 sheetId : m_order)
            writeLayer(w, m_table.at(sheetId));
    }

private:
    const FormatTable &m_table;
    QHash<quint32, quint32> m_ids;
    std::vector<quint32> m_order;
};

std::vector<FormatLayer> readLayers(Reader &r)
{
    const quint32 n = r.count(8, MaxFormatLayers, "formats");
    std::vector<FormatLayer> layers;
    layers.reserve(n);
    for (quint32 i = 0; i < n; ++i)
        layers.push_back(readLayer(r));
    return layers;
}

quint32 readLayerId(Reader &r, size_t layerCount)
{
    const quint32 id = r.u32();
    if (id > layerCount)
        invalid(u"unknown format"_s);
    return id;
}

void writeValue(Writer &w, const Value &v)
{
    w.u8(v.kind());
    switch (v.kind()) {
    case Value::Number:
        w.f64(v.asNumber());
        break;
    case Value::Boolean:
        w.flag(v.asBoolean());
        break;
    case Value::Text:
        w.text(v.asText());
        break;
    case Value::Error:
        w.u8(quint8(v.asError()));
        break;
    case Value::Empty:
        break;
    }
}

Value readValue(Reader &r)
{
    switch (r.u8()) {
    case Value::Empty:
        return {};
    case Value::Number:
        return Value::number(r.f64(-MaxNumberLimit, MaxNumberLimit, "number"));
    case Value::Boolean:
        return Value::boolean(r.flag());
    case Value::Text:
        return Value::text(r.text(Unbounded));
    case Value::Error: {
        const quint8 code = r.u8();
        if (code < quint8(ErrorCode::Null) || code > quint8(ErrorCode::Circular))
            invalid(u"unknown error value"_s);
        return Value::error(ErrorCode(code));
    }
    default:
        invalid(u"unknown value kind"_s);
    }
}

// Cells are written at (col - originCol, row - originRow).
template<typename Cells>
void writeCells(Writer &w, const Cells &cells, int originCol, int originRow, LayerIds &ids)
{
    w.u32(quint32(cells.size()));
    for (const auto &[key, cellPtr] : cells) {
        const Cell &cell = *cellPtr;
        w.i32(keyColumn(key) - originCol);
        w.i32(keyRow(key) - originRow);
        quint8 parts = 0;
        if (!cell.formula && !cell.value.isEmpty())
            parts |= PartValue;
        if (cell.formula)
            parts |= PartFormula;
        if (!cell.note().isEmpty())
            parts |= PartNote;
        if (!cell.userText().isEmpty())
            parts |= PartUserText;
        if (!cell.picture().isEmpty())
            parts |= PartPicture;
        if (cell.format)
            parts |= PartFormat;
        w.u8(parts);
        if (parts & PartValue)
            writeValue(w, cell.value);
        if (parts & PartFormula) {
            w.u8(cell.formula->isRaw() ? FormulaRaw : FormulaParsed);
            w.text(cell.formula->storedText());
        }
        if (parts & PartNote)
            w.text(cell.note());
        if (parts & PartUserText)
            w.text(cell.userText());
        if (parts & PartPicture)
            w.bytes(cell.picture());
        if (parts & PartFormat)
            w.u32(ids.id(cell.format));
    }
}

struct StoredCell
{
    int col = 0;
    int row = 0;
    Cell cell;
    quint32 layer = 0; // stored id
};

// Reads cells whose offsets lie within [0, cols] x [0, rows], in ascending key order.
std::vector<StoredCell> readCells(Reader &r, int cols, int rows, size_t layerCount, qsizetype &budget)
{
    const quint32 n = r.count(9, budget, "cells");
    budget -= n;
    std::vector<StoredCell> cells;
    cells.reserve(n);
    qint64 previous = -1;
    for (quint32 i = 0; i < n; ++i) {
        StoredCell s;
        s.col = r.i32(0, cols, "column");
        s.row = r.i32(0, rows, "row");
        const qint64 key = qint64(s.col) * (qint64(MaxRowCount) + 1) + s.row;
        if (key <= previous)
            invalid(u"cells out of order"_s);
        previous = key;
        const quint8 parts = r.u8();
        if (parts & ~AllParts || ((parts & PartValue) && (parts & PartFormula)))
            invalid(u"unknown cell parts"_s);
        if (parts & PartValue)
            s.cell.value = readValue(r);
        if (parts & PartFormula) {
            const quint8 kind = r.u8(FormulaRaw, "formula kind");
            // Parsed formulas are as long as the parser takes; raw ones as long as typed.
            const QString text = r.text(kind == FormulaRaw ? Unbounded : Formula::MaxStoredLength);
            if (kind == FormulaRaw) {
                s.cell.formula = Formula::fromRaw(text);
            } else {
                s.cell.formula = Formula::fromStored(text);
                if (!s.cell.formula)
                    invalid(u"a formula is damaged"_s);
            }
        }
        if (parts & PartNote)
            s.cell.setNote(r.text(Unbounded));
        if (parts & PartUserText)
            s.cell.setUserText(r.text(Unbounded));
        if (parts & PartPicture)
            s.cell.setPicture(r.bytes(BlockCodec::MaxPictureBytes));
        if (parts & PartFormat)
            s.layer = readLayerId(r, layerCount);
        cells.push_back(std::move(s));
    }
    return cells;
}

void writeSpans(Writer &w, const std::vector<CellRange> &spans, int originCol, int originRow)
{
    w.u32(quint32(spans.size()));
    for (const CellRange &s : spans) {
        w.i32(s.col - originCol);
        w.i32(s.row - originRow);
        w.i32(s.col2 - originCol);
        w.i32(s.row2 - originRow);
    }
}

// Spans inside [lo, cols] x [lo, rows], none overlapping another.
std::vector<CellRange> readSpans(Reader &r, int lo, int cols, int rows)
{
    const quint32 n = r.count(16, Sheet::MaxSpans, "spans");
    std::vector<CellRange> spans;
    spans.reserve(n);
    for (quint32 i = 0; i < n; ++i) {
        CellRange s;
        s.col = r.i32(lo, cols, "span");
        s.row = r.i32(lo, rows, "span");
        s.col2 = r.i32(s.col, cols, "span");
        s.row2 = r.i32(s.row, rows, "span");
        for (const CellRange &other : spans) {
            if (other.intersects(s))
                invalid(u"spans overlap"_s);
        }
        spans.push_back(s);
    }
    return spans;
}

void checkMagic(Reader &r, const char (&magic)[4])
{
    if (std::memcmp(r.take(4), magic, 4) != 0)
        invalid(u"no grid data"_s);
    const quint16 version = r.u16();
    if (version > BlockCodec::Version)
        throw ComError(GridError::NewerBlock,
                       u"The grid data was written by a newer version (%1)."_s.arg(version),
                       u"Grid"_s);
    if (version == 0 || r.u16() != 0)
        invalid(u"unknown format version"_s);
}

void writeMagic(Writer &w, const char (&magic)[4])
{
    w.raw(magic, 4);
    w.u16(BlockCodec::Version);
    w.u16(0);
}

} // namespace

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
        const quint32 n = r.count(17, qsizetype(count) + 1, "column or row settings");
        std::map<int, AxisEntry> entries;
        int previous = -1;
        for (quint32 i = 0; i < n; ++i) {
            const int index = r.i32(previous + 1, count, "column or row");
            previous = index;
            AxisEntry e;
            e.size = r.f64(-1, maxSize, "size");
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
        ids.write(w);
        w.append(body);
    }

    static std::unique_ptr<Sheet> readSheet(Reader &r, qsizetype &budget)
    {
        auto s = std::make_unique<Sheet>(r.text(MaxNameLength));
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
        if (Sheet::refusesPosition(t.col, t.row))
            return;
        const int width = std::min(cols, t.columnCount()), height = std::min(rows, t.rowCount());
        const CellRange area{t.col, t.row, t.col + width - 1, t.row + height - 1};
        sheet.clearRange(area, ClearMode::All);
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
        for (const CellRange &s : sheet.m_spans) {
            if (s.col >= b.col && s.col2 <= b.col2 && s.row >= b.row && s.row2 <= b.row2)
                spans.push_back(s);
        }
        writeSpans(body, spans, b.col, b.row);
        std::vector<std::pair<CellKey, const Cell *>> cells;
        forEachCellIn(sheet.m_cells, b, [&](int c, int r, const Cell &cell) {
            cells.emplace_back(cellKey(c, r), &cell);
        });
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
    const quint32 count = r.count(64, 1000, "sheets");
    if (count == 0)
        invalid(u"no sheet"_s);
    loaded.active = r.i32(1, qint64(count), "shown sheet");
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
