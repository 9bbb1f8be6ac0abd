/*
 * Builds formulas from typed, stored or raw text and turns them back into text. A parsed formula
 * is a list of pieces, literal text or an index into its references, and render() writes the
 * pieces in order. Only the references are computed anew, for the cell asked about or in a form
 * that depends on no cell. Links and broken formulas keep their raw text, which text() and
 * storedText() return unchanged.
 */
#include "Formula.h"

#include "FormulaParser.h"

using namespace Qt::Literals::StringLiterals;

namespace qx::platform::grid {

namespace {

bool inSheet(int col, int row)
{
    return col >= 1 && col <= MaxColumnCount && row >= 1 && row <= MaxRowCount;
}

// An absolute coordinate is a bare number, a relative one stands in brackets: row 3 absolute with
// column -1 relative gives R3C[-1] in storedEnd().
QString storedCoordinate(int value, bool absolute)
{
    return absolute ? QString::number(value) : u'[' + QString::number(value) + u']';
}

QString storedEnd(const RefEnd &end)
{
    return u'R' + storedCoordinate(end.row, end.absRow) + u'C'
           + storedCoordinate(end.col, end.absCol);
}

} // namespace

CellRange Reference::target(int atCol, int atRow) const
{
    return CellRange{first.targetCol(atCol),
                     first.targetRow(atRow),
                     last.targetCol(atCol),
                     last.targetRow(atRow)}
            .normalized();
}

// Both corners are tested, so a range that is only partly on the sheet is not valid.
bool Reference::valid(const CellRange &target)
{
    return inSheet(target.col, target.row) && inSheet(target.col2, target.row2);
}

std::unique_ptr<Formula> Formula::fromText(const QString &text, int col, int row)
{
    auto formula = std::make_unique<Formula>();
    // Links are recognised before the parser is asked, so a text that starts with url( is never
    // parsed here.
    if (isLinkText(text)) {
        formula->m_kind = Kind::Link;
        formula->m_raw = text;
    } else if (!FormulaParser::parse(text, FormulaParser::Syntax::A1, col, row, *formula)) {
        *formula = Formula();
        formula->m_kind = Kind::Broken;
        formula->m_raw = text;
    }
    return formula;
}

std::unique_ptr<Formula> Formula::fromStored(const QString &text)
{
    auto formula = std::make_unique<Formula>();
    // Position 0, 0 is passed because the stored form does not depend on a cell. Unlike
    // fromText(), a failure gives null here.
    if (!FormulaParser::parse(text, FormulaParser::Syntax::Stored, 0, 0, *formula))
        return nullptr;
    return formula;
}

std::unique_ptr<Formula> Formula::fromRaw(const QString &text)
{
    auto formula = std::make_unique<Formula>();
    // The parser is not tried: text that is no link becomes Broken even if it could be parsed.
    formula->m_kind = isLinkText(text) ? Kind::Link : Kind::Broken;
    formula->m_raw = text;
    return formula;
}

std::unique_ptr<Formula> Formula::clone() const
{
    return std::make_unique<Formula>(*this);
}

QString Formula::text(int col, int row) const
{
    return isRaw() ? m_raw : render(col, row, /*stored*/ false);
}

QString Formula::storedText() const
{
    return isRaw() ? m_raw : render(0, 0, /*stored*/ true);
}

QString Formula::render(int col, int row, bool stored) const
{
    QString out;
    // As an example, SUM( and ) are literal pieces around one reference, and the stored form reads
    // SUM({R1C1:R[-1]C[0]}).
    for (const Piece &piece : m_pieces) {
        if (piece.reference < 0) {
            out += piece.text;
            continue;
        }
        const Reference &ref = m_references[size_t(piece.reference)];
        if (stored) {
            if (ref.deleted)
                out += u"{#REF!}"_s;
            else
                out += u'{' + storedEnd(ref.first)
                       + (ref.isRange ? u':' + storedEnd(ref.last) : QString()) + u'}';
            continue;
        }
        const int c1 = ref.first.targetCol(col), r1 = ref.first.targetRow(row);
        const int c2 = ref.last.targetCol(col), r2 = ref.last.targetRow(row);
        // One end off the sheet is enough to turn the whole reference into the error text; its
        // stored form still keeps the coordinates.
        if (ref.deleted || !inSheet(c1, r1) || !inSheet(c2, r2)) {
            out += errorText(ErrorCode::Ref);
            continue;
        }
        out += cellAddress(c1, r1, ref.first.absCol, ref.first.absRow);
        if (ref.isRange)
            out += u':' + cellAddress(c2, r2, ref.last.absCol, ref.last.absRow);
    }
    return out;
}

bool Formula::isLinkText(const QString &text)
{
    return text.startsWith(u"url("_s, Qt::CaseInsensitive);
}

QString Formula::linkTitle(const QString &linkFormula)
{
    // url("target","title"): the target runs from the sixth character to the next quote, the
    // title from three characters after that quote to the quote after it.
    const qsizetype targetEnd = linkFormula.indexOf(u'"', 5);
    if (targetEnd < 0)
        return {};
    // In url("a","b") the target's closing quote is at index 6, so the title starts at 9 and ends
    // before the quote at 10, which gives b. Without a closing quote the title runs to the end of
    // the text.
    const qsizetype titleStart = targetEnd + 3;
    if (titleStart > linkFormula.size())
        return {};
    const qsizetype titleEnd = linkFormula.indexOf(u'"', titleStart);
    return linkFormula.mid(titleStart, titleEnd < 0 ? -1 : titleEnd - titleStart);
}

QString columnLetters(int col)
{
    QString letters;
    // There is no digit for zero, hence the 1 taken off in both steps: 28 gives B, then 27 / 26 =
    // 1 gives A, so AB; 26 gives Z and stops. A column of 0 or below yields an empty text.
    while (col > 0) {
        const int digit = (col - 1) % 26;
        letters.prepend(QChar(u'A' + digit));
        col = (col - 1) / 26;
    }
    return letters;
}

int columnNumber(QStringView letters)
{
    if (letters.isEmpty())
        return 0;
    int col = 0;
    for (QChar c : letters) {
        const char16_t u = c.toUpper().unicode();
        if (u < u'A' || u > u'Z')
            return 0;
        // The reverse of columnLetters(): AB is 1, then 1 * 26 + 2 = 28. The limit is tested after
        // each letter, so a long text returns 0 before the number can overflow.
        col = col * 26 + (u - u'A' + 1);
        if (col > MaxColumnCount)
            return 0;
    }
    return col;
}

QString cellAddress(int col, int row, bool absCol, bool absRow)
{
    if (!inSheet(col, row))
        return errorText(ErrorCode::Ref);
    // Column 28, row 5 with only the column absolute gives $AB5.
    return (absCol ? u"$"_s : QString()) + columnLetters(col) + (absRow ? u"$"_s : QString())
           + QString::number(row);
}

} // namespace qx::platform::grid
