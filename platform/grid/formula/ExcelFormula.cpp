/*
 * Renders a parsed grid formula as the text a workbook file takes, or gives nothing if that is not
 * possible. ExcelFormula() starts a Renderer at the root node, and node() descends through
 * operand() and call() to the leaves, joining the pieces on the way back. A failure anywhere sets
 * one shared flag, which makes further calls of node() return at once and the whole text void.
 * Parentheses are not taken from the source but worked out anew from the precedence of parent and
 * child.
 */
#include "ExcelFormula.h"

#include "FunctionTable.h"

#include <QLocale>

using namespace Qt::Literals::StringLiterals;

namespace qx::platform::grid {

namespace {

// The longest formula a workbook cell holds.
constexpr qsizetype MaxExcelFormulaLength = 8192;

// Binding strength as both the grid and spreadsheet programs count it, loosest first.
enum Precedence : int {
    // The order carries meaning: operand() compares these values with <, and node() adds 1 to ask
    // for the next stronger level, so a new level must go in at its proper place.
    Comparison = 1,
    Concatenation,
    Additive,
    Multiplicative,
    Exponent,
    PercentSign,
    Unary,
    Operand,
};

int precedenceOf(NodeOp op)
{
    switch (op) {
    case NodeOp::Eq:
    case NodeOp::Ne:
    case NodeOp::Lt:
    case NodeOp::Gt:
    case NodeOp::Le:
    case NodeOp::Ge:
        return Comparison;
    case NodeOp::Concat:
        return Concatenation;
    case NodeOp::Add:
    case NodeOp::Sub:
        return Additive;
    case NodeOp::Mul:
    case NodeOp::Div:
        return Multiplicative;
    case NodeOp::Pow:
        return Exponent;
    case NodeOp::Percent:
        return PercentSign;
    case NodeOp::Neg:
    case NodeOp::Plus:
        return Unary;
    // Literals, references and calls end up here and never need parentheses, as nothing binds more
    // strongly than Operand.
    default:
        return Operand;
    }
}

QString binarySign(NodeOp op)
{
    switch (op) {
    case NodeOp::Eq:
        return u"="_s;
    case NodeOp::Ne:
        return u"<>"_s;
    case NodeOp::Lt:
        return u"<"_s;
    case NodeOp::Gt:
        return u">"_s;
    case NodeOp::Le:
        return u"<="_s;
    case NodeOp::Ge:
        return u">="_s;
    case NodeOp::Concat:
        return u"&"_s;
    case NodeOp::Add:
        return u"+"_s;
    case NodeOp::Sub:
        return u"-"_s;
    case NodeOp::Mul:
        return u"*"_s;
    case NodeOp::Div:
        return u"/"_s;
    // This stands for Pow, the one binary operator not listed above.
    default:
        return u"^"_s;
    }
}

class Renderer final
{
public:
    Renderer(const Formula &formula, int col, int row)
        : m_f(formula)
        , m_col(col)
        , m_row(row)
    {}

    bool failed() const { return m_failed; }

    QString node(int index)
    {
        // An index outside the node list fails the formula and is not read; an earlier failure
        // ends the call here too.
        if (m_failed || index < 0 || size_t(index) >= m_f.nodes().size()) {
            m_failed = true;
            return {};
        }
        const Node &n = m_f.nodes()[size_t(index)];
        switch (n.op) {
        case NodeOp::Number:
            return number(m_f.numbers()[size_t(n.index)]);
        case NodeOp::Text:
            // Quotes inside a text are doubled, as spreadsheet formulas want them: say "hi"
            // becomes "say ""hi""".
            return u'"' + QString(m_f.texts()[size_t(n.index)]).replace(u"\""_s, u"\"\""_s) + u'"';
        case NodeOp::Boolean:
            return n.index ? u"TRUE"_s : u"FALSE"_s;
        case NodeOp::Error:
            return error(ErrorCode(n.index));
        case NodeOp::Ref:
            return reference(m_f.references()[size_t(n.index)]);
        // An argument left out renders as nothing while its commas stay, as in IF(A1,,2).
        case NodeOp::Missing:
            return {};
        case NodeOp::Neg:
        case NodeOp::Plus:
            return (n.op == NodeOp::Neg ? u"-"_s : u"+"_s) + operand(n.lhs, Unary);
        case NodeOp::Percent:
            return operand(n.lhs, PercentSign) + u'%';
        case NodeOp::Call:
            return call(n);
        default: {
            // Operators group from the left: a right operand of the same strength keeps its
            // parentheses, 8/(2/2) is not 8/2/2.
            const int own = precedenceOf(n.op);
            // In 8/(2/2) the division has strength 4, so the right side must reach 5; the inner
            // division has 4 and gets parentheses. In (8/2)/2 the left side needs only 4 and goes
            // without.
            return operand(n.lhs, own) + binarySign(n.op) + operand(n.rhs, own + 1);
        }
        }
    }

private:
    QString operand(int index, int weakest)
    {
        const QString text = node(index);
        // This test must come before the lookup below: an index that node() rejected would read
        // outside the node list.
        if (m_failed)
            return {};
        const int inner = precedenceOf(m_f.nodes()[size_t(index)].op);
        return inner < weakest ? u'(' + text + u')' : text;
    }

    QString call(const Node &n)
    {
        // A negative index has no entry in the function table, so there is no name to write.
        if (n.index < 0) {
            m_failed = true;
            return {};
        }
        const QString name = QString::fromUtf16(FunctionTable::at(n.index).name);
        // The grid's own link function means nothing to a spreadsheet program.
        if (name == u"URL") {
            m_failed = true;
            return {};
        }
        QString out = name + u'(';
        for (int a = 0; a < n.argCount; ++a) {
            if (a > 0)
                out += u',';
            out += node(m_f.arguments()[size_t(n.argFirst + a)]);
        }
        return out + u')';
    }

    // The corners keep the order of first and last and are not normalized, so each keeps its own $
    // marks. A deleted reference, or one that leaves the sheet as seen from this cell, becomes the
    // reference error as text, and the rest of the formula is still written.
    QString reference(const Reference &ref) const
    {
        const CellRange target{ref.first.targetCol(m_col),
                               ref.first.targetRow(m_row),
                               ref.last.targetCol(m_col),
                               ref.last.targetRow(m_row)};
        if (ref.deleted || !Reference::valid(target))
            return errorText(ErrorCode::Ref);
        QString out = cellAddress(target.col, target.row, ref.first.absCol, ref.first.absRow);
        if (ref.isRange)
            out += u':' + cellAddress(target.col2, target.row2, ref.last.absCol, ref.last.absRow);
        return out;
    }

    QString error(ErrorCode code)
    {
        // A cycle is the grid's own mark, no error a formula can write.
        if (code == ErrorCode::Circular || code == ErrorCode::None) {
            m_failed = true;
            return {};
        }
        return errorText(code);
    }

    static QString number(double value)
    {
        // The shortest text that reads back as the same number, in the C locale ("1E+20").
        return QString::number(value, 'g', QLocale::FloatingPointShortest).toUpper();
    }

    const Formula &m_f;
    int m_col;
    int m_row;
    bool m_failed = false;
};

} // namespace

std::optional<QString> ExcelFormula(const Formula &formula, int col, int row)
{
    // Raw formulas, links and broken ones, are held as plain text and cannot be rendered from
    // nodes.
    if (formula.isRaw() || formula.root() < 0)
        return std::nullopt;
    Renderer renderer(formula, col, row);
    const QString text = renderer.node(formula.root());
    // The length is checked on the finished text: 8192 characters still pass, 8193 do not.
    if (renderer.failed() || text.isEmpty() || text.size() > MaxExcelFormulaLength)
        return std::nullopt;
    return text;
}

} // namespace qx::platform::grid
