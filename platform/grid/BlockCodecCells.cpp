// The cells and spans of the grid's stored form: values, formulas, notes, pictures and formats
// of each cell, checked for order and range as they are read.
#include "BlockCodecCells.h"

#include "BlockCodec.h"

using namespace Qt::Literals::StringLiterals;

namespace qx::platform::grid::blockcodec {

namespace {

// Bits of a stored cell: which parts follow.
enum CellPart : quint8 {
    // Excludes PartFormula: the writer stores a value only for a cell without a formula, and the
    // reader refuses both bits together.
    PartValue = 1,
    PartFormula = 2,
    PartNote = 4,
    PartUserText = 8,
    PartPicture = 16,
    PartFormat = 32,
};
// The sum of the six bits above; a bit outside it is refused, since the reader could not know what
// follows it.
constexpr quint8 AllParts = 63;

enum FormulaKind : quint8 { FormulaParsed = 0, FormulaRaw = 1 };

// The kind goes first because readValue picks the payload by it; an empty value is the kind byte
// alone. The numbers behind the kinds and error codes are thereby part of the stored form.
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

} // namespace

// Takes each cell's key apart, shifts it by the origin and puts a byte of part bits before the
// parts. The parts follow in the ascending order of their bits, as readCells expects them.
void writeCells(Writer &w, const CellRefs &cells, int originCol, int originRow, LayerIds &ids)
{
    w.u32(quint32(cells.size()));
    for (const auto &[key, cellPtr] : cells) {
        const Cell &cell = *cellPtr;
        w.i32(keyColumn(key) - originCol);
        w.i32(keyRow(key) - originRow);
        quint8 parts = 0;
        // A formula's result is not saved; loading rebuilds the sheet's calculation instead.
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
        // Records the layer in ids as a side effect, so the caller may write the layers only after
        // this.
        if (parts & PartFormat)
            w.u32(ids.id(cell.format));
    }
}

std::vector<StoredCell> readCells(Reader &r, int cols, int rows, size_t layerCount, qsizetype &budget)
{
    // The smallest cell is two 4-byte offsets and the part byte, 9 bytes; the budget caps the
    // count before memory is reserved.
    const quint32 n = r.count(9, budget, "cells");
    budget -= n;
    std::vector<StoredCell> cells;
    cells.reserve(n);
    qint64 previous = -1;
    for (quint32 i = 0; i < n; ++i) {
        StoredCell s;
        s.col = r.i32(0, cols, "column");
        s.row = r.i32(0, rows, "row");
        // Rows stay at or below MaxRowCount, so the factor gives each position its own number in
        // column-first order. Were MaxRowCount 99, (2, 5) would be 205 and (3, 0) would be 300.
        // The 64-bit factors keep the product from overflowing.
        const qint64 key = qint64(s.col) * (qint64(MaxRowCount) + 1) + s.row;
        // Equal keys are refused too, so a cell cannot come twice; -1 at the start admits the key
        // 0.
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
            // Raw text is taken as it is, while a null result for a parsed formula fails the whole
            // load.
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
        // Both corners move by the origin: a span from (3, 4) to (5, 6) in a block starting at (3,
        // 2) becomes (0, 2) to (2, 4).
        w.i32(s.col - originCol);
        w.i32(s.row - originRow);
        w.i32(s.col2 - originCol);
        w.i32(s.row2 - originRow);
    }
}

std::vector<CellRange> readSpans(Reader &r, int lo, int cols, int rows)
{
    const quint32 n = r.count(16, Sheet::MaxSpans, "spans");
    std::vector<CellRange> spans;
    spans.reserve(n);
    for (quint32 i = 0; i < n; ++i) {
        CellRange s;
        s.col = r.i32(lo, cols, "span");
        s.row = r.i32(lo, rows, "span");
        // The first corner is the lower limit of the second, so a span cannot run backwards.
        s.col2 = r.i32(s.col, cols, "span");
        s.row2 = r.i32(s.row, rows, "span");
        // Compares with all earlier spans; MaxSpans bounds the work.
        for (const CellRange &other : spans) {
            if (other.intersects(s))
                invalid(u"spans overlap"_s);
        }
        spans.push_back(s);
    }
    return spans;
}

} // namespace qx::platform::grid::blockcodec
