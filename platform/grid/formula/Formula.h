// A cell formula: parsed once, kept independent of the cell it stands in, shown as text there.
#pragma once

#include "../GridTypes.h"
#include "FormulaValue.h"

#include <QString>

#include <memory>
#include <vector>

namespace qx::platform::grid {

// One end of a reference. A relative coordinate is an offset from the formula's own cell, an
// absolute one ($A$1) the coordinate itself; so a formula copied to another cell keeps pointing
// the same way, and one that is moved keeps its offsets.
struct RefEnd
{
    int col = 0;
    int row = 0;
    bool absCol = false;
    bool absRow = false;

    int targetCol(int atCol) const { return absCol ? col : atCol + col; }
    int targetRow(int atRow) const { return absRow ? row : atRow + row; }
    bool operator==(const RefEnd &) const = default;
};

struct Reference
{
    RefEnd first;
    RefEnd last; // equal to first for a single cell
    bool isRange = false;
    bool deleted = false; // its cells were deleted: the reference shows and gives #REF!

    // The referenced block seen from the formula's cell, bounds in order. It may lie outside
    // the sheet (a copy moved it there); valid() tells.
    CellRange target(int atCol, int atRow) const;
    static bool valid(const CellRange &target);
};

enum class NodeOp : quint8 {
    Number,
    Text,
    Boolean,
    Error,
    Ref,
    Missing, // an empty argument: ROUND(1,)
    Neg,
    Plus,
    Percent,
    Add,
    Sub,
    Mul,
    Div,
    Pow,
    Concat,
    Eq,
    Ne,
    Lt,
    Gt,
    Le,
    Ge,
    Call,
};

struct Node
{
    NodeOp op = NodeOp::Missing;
    int lhs = -1;     // operand of unary and left of binary operators
    int rhs = -1;     // right of binary operators
    int index = -1;   // into numbers / texts / references, the error code, or the function
    int argFirst = 0; // Call: first of argCount entries in arguments()
    int argCount = 0;
};

class Formula final
{
public:
    static constexpr int MaxLength = 8192;
    // The stored form writes references longer than A1 does.
    static constexpr int MaxStoredLength = 16 * MaxLength;
    static constexpr int MaxNesting = 64;

    // A1 text without the leading "=" as it stands in the cell (col, row). Never fails: a text
    // that is no formula is kept as it was and gives #NAME?. A text that begins with "url("
    // (any case) is a link cell's formula and stays outside the engine.
    static std::unique_ptr<Formula> fromText(const QString &text, int col, int row);
    // The stored form (storedText()) as the block reader finds it; nullptr for a damaged text.
    static std::unique_ptr<Formula> fromStored(const QString &text);
    // A link or a text kept as it was (the other kind that storedText() writes).
    static std::unique_ptr<Formula> fromRaw(const QString &text);

    std::unique_ptr<Formula> clone() const;

    // The A1 text as seen from the cell (col, row): references that left the sheet show #REF!.
    QString text(int col, int row) const;
    // Position-free form: references as {R[-1]C[2]}, {R5C3:R[0]C[1]} or {#REF!}; raw formulas as
    // they are (isRaw()).
    QString storedText() const;

    bool isLink() const { return m_kind == Kind::Link; }
    bool isBroken() const { return m_kind == Kind::Broken; }
    bool isRaw() const { return m_kind != Kind::Parsed; }
    bool isVolatile() const { return m_volatile; }

    // The title a link formula shows: url("target","title").
    static QString linkTitle(const QString &linkFormula);
    static bool isLinkText(const QString &text);

    std::vector<Reference> &references() { return m_references; }
    const std::vector<Reference> &references() const { return m_references; }
    const std::vector<Node> &nodes() const { return m_nodes; }
    const std::vector<double> &numbers() const { return m_numbers; }
    const std::vector<QString> &texts() const { return m_texts; }
    const std::vector<int> &arguments() const { return m_arguments; }
    int root() const { return m_root; }

private:
    friend class FormulaParser;
    enum class Kind : quint8 { Parsed, Link, Broken };

    // The source split into verbatim text and references, so that shown formulas keep the
    // user's spacing and letter case and only references are rewritten.
    struct Piece
    {
        QString text;
        int reference = -1;
    };

    QString render(int col, int row, bool stored) const;

    Kind m_kind = Kind::Parsed;
    bool m_volatile = false;
    QString m_raw;
    std::vector<Piece> m_pieces;
    std::vector<Reference> m_references;
    std::vector<Node> m_nodes;
    std::vector<double> m_numbers;
    std::vector<QString> m_texts;
    std::vector<int> m_arguments;
    int m_root = -1;
};

// "A" for 1, "Z" for 26, "AA" for 27; empty for numbers below 1.
QString columnLetters(int col);
// The column of letters in any case ("ab" is 28); 0 for an empty text, anything that is not
// letters, or a column beyond MaxColumnCount.
int columnNumber(QStringView letters);
// "B3", "$B$3", with #REF! for a cell outside the sheet.
QString cellAddress(int col, int row, bool absCol = false, bool absRow = false);

} // namespace qx::platform::grid
