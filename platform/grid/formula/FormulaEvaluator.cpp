/*
 * Walks the node tree of a parsed formula from its root and returns one value. Evaluating a node
 * yields an Operand: operators reduce it to a single value, while function arguments keep
 * references as blocks that the function reads itself through FunctionArgs. Cells are read through
 * the EvalContext, and relative references are resolved against the cell passed in. Errors travel
 * as values: the Coerce conversions return an empty Value on success and an error otherwise, so
 * callers test that result before they use the out parameter.
 */
#include "FormulaEvaluator.h"

#include "FunctionTable.h"

#include <QLocale>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace qx::platform::grid {

namespace Coerce {

// Writes out only on success. A text must hold a number, with an optional "%" at its end: "12.5%"
// gives 0.125. An empty text is refused, whereas an empty cell counts as 0.
Value toNumber(const Value &v, double &out)
{
    switch (v.kind()) {
    case Value::Empty:
        out = 0;
        return {};
    case Value::Number:
    case Value::Boolean:
        out = v.asNumber();
        return {};
    case Value::Text: {
        QString t = v.asText().trimmed();
        double scale = 1;
        if (t.endsWith(u'%')) {
            t.chop(1);
            scale = 0.01;
        }
        bool ok = false;
        // The C locale goes first, so "1.5" reads the same under any default locale; the default
        // locale is asked only about texts that the C locale refuses.
        double n = QLocale::c().toDouble(t, &ok);
        if (!ok)
            n = QLocale().toDouble(t, &ok);
        // Parsing can succeed for texts such as "inf" and "nan", which must not enter the
        // arithmetic as numbers.
        if (!ok || !std::isfinite(n))
            return Value::error(ErrorCode::Value);
        out = n * scale;
        return {};
    }
    case Value::Error:
        return v;
    }
    return Value::error(ErrorCode::Value);
}

QString numberText(double n, QChar decimalChar)
{
    // Whole numbers take the integer path, which also turns negative zero into "0". The bound
    // keeps the cast within qint64; from 1e15 on, the general format below switches to an exponent
    // and gives "1E+15".
    if (n == std::floor(n) && std::fabs(n) < 1e15)
        return QString::number(qint64(n));
    QString t = QString::number(n, 'g', 15);
    t.replace(u"e+"_s, u"E+"_s).replace(u"e-"_s, u"E-"_s);
    if (decimalChar != u'.')
        t.replace(u'.', decimalChar);
    return t;
}

Value toText(const Value &v, QString &out, QChar decimalChar)
{
    switch (v.kind()) {
    case Value::Empty:
        out.clear();
        return {};
    case Value::Number:
        out = numberText(v.asNumber(), decimalChar);
        return {};
    case Value::Boolean:
        out = v.asBoolean() ? u"TRUE"_s : u"FALSE"_s;
        return {};
    case Value::Text:
        out = v.asText();
        return {};
    case Value::Error:
        return v;
    }
    return Value::error(ErrorCode::Value);
}

Value toBoolean(const Value &v, bool &out)
{
    switch (v.kind()) {
    case Value::Empty:
        out = false;
        return {};
    case Value::Number:
    case Value::Boolean:
        out = v.asNumber() != 0;
        return {};
    case Value::Text:
        // Only the two words count, without trimming: "1" is a number for toNumber() but gives
        // #VALUE! here.
        if (v.asText().compare(u"TRUE"_s, Qt::CaseInsensitive) == 0) {
            out = true;
            return {};
        }
        if (v.asText().compare(u"FALSE"_s, Qt::CaseInsensitive) == 0) {
            out = false;
            return {};
        }
        return Value::error(ErrorCode::Value);
    case Value::Error:
        return v;
    }
    return Value::error(ErrorCode::Value);
}

// Kinds are ranked before contents, so nothing is converted between them: 10="10" is FALSE and
// 10<"2" is TRUE. Errors should be handled before the call, as comparison() does.
int compare(const Value &a, const Value &b)
{
    auto rank = [](const Value &v) {
        switch (v.kind()) {
        case Value::Number:
            return 0;
        case Value::Text:
            return 1;
        case Value::Boolean:
            return 2;
        default:
            return 3;
        }
    };
    // An empty value takes the other side's kind: 0, "" or FALSE.
    Value x = a, y = b;
    if (x.isEmpty() && y.isEmpty())
        return 0;
    if (x.isEmpty())
        x = y.isText() ? Value::text({}) : y.isBoolean() ? Value::boolean(false) : Value::number(0);
    if (y.isEmpty())
        y = x.isText() ? Value::text({}) : x.isBoolean() ? Value::boolean(false) : Value::number(0);
    const int rx = rank(x), ry = rank(y);
    if (rx != ry)
        return rx < ry ? -1 : 1;
    if (x.isText()) {
        const int c = x.asText().compare(y.asText(), Qt::CaseInsensitive);
        return c < 0 ? -1 : c > 0 ? 1 : 0;
    }
    if (x.asNumber() == y.asNumber())
        return 0;
    return x.asNumber() < y.asNumber() ? -1 : 1;
}

} // namespace Coerce

Value FunctionArgs::value(int i)
{
    // isMissing() is also true for an index past the last argument, so a function can ask for
    // optional arguments without checking count(), and the access below stays in range.
    if (isMissing(i))
        return {};
    const Operand &op = m_operands[size_t(i)];
    if (!op.isReference)
        return op.value;
    if (op.range.col != op.range.col2 || op.range.row != op.range.row2)
        return Value::error(ErrorCode::Value);
    return m_context.cellValue(op.range.col, op.range.row);
}

// The fallback stands in for an omitted argument only. A reference to an empty cell is not
// omitted: it goes through toNumber() and gives 0.
FunctionArgs::Number FunctionArgs::number(int i, double fallback)
{
    Number n;
    if (isMissing(i)) {
        n.value = fallback;
        return n;
    }
    n.error = Coerce::toNumber(value(i), n.value);
    return n;
}

FunctionArgs::Text FunctionArgs::text(int i)
{
    Text t;
    t.error = Coerce::toText(value(i), t.value, m_context.decimalChar());
    return t;
}

FunctionArgs::Boolean FunctionArgs::boolean(int i, bool fallback)
{
    Boolean b;
    if (isMissing(i)) {
        b.value = fallback;
        return b;
    }
    b.error = Coerce::toBoolean(value(i), b.value);
    return b;
}

// Appends to out, which may already hold earlier arguments' numbers when an error is returned.
// Given directly, TRUE and "5" add 1 and 5; in referenced cells the same two values are skipped.
Value FunctionArgs::numbers(std::vector<double> &out)
{
    for (int i = 0; i < count(); ++i) {
        const Operand &op = m_operands[size_t(i)];
        if (op.missing)
            continue;
        if (op.isReference) {
            Value error;
            m_context.forEachValue(op.range, [&](const Value &v) {
                if (v.isError()) {
                    error = v;
                    // Stops the walk at the first error; the captured value then carries it out of
                    // the callback.
                    return false;
                }
                if (v.isNumber())
                    out.push_back(v.asNumber());
                return true;
            });
            if (!error.isEmpty())
                return error;
            continue;
        }
        double n = 0;
        if (const Value error = Coerce::toNumber(op.value, n); !error.isEmpty())
            return error;
        out.push_back(n);
    }
    return {};
}

namespace {

// Evaluates one formula for one cell. It holds references to the formula and the context, so both
// must outlive it. The recursion follows the tree, whose depth the parser limits.
class Evaluation final
{
public:
    Evaluation(const Formula &formula, int col, int row, EvalContext &context)
        : m_formula(formula)
        , m_col(col)
        , m_row(row)
        , m_context(context)
    {}

    // Returns an Operand rather than a value so that a reference can reach a function as a block.
    // No cell is read for a Ref node itself; that is left to scalar() or the function.
    Operand eval(int index)
    {
        const Node &node = m_formula.nodes()[size_t(index)];
        Operand result;
        switch (node.op) {
        case NodeOp::Number:
            result.value = Value::number(m_formula.numbers()[size_t(node.index)]);
            return result;
        case NodeOp::Text:
            result.value = Value::text(m_formula.texts()[size_t(node.index)]);
            return result;
        case NodeOp::Boolean:
            result.value = Value::boolean(node.index != 0);
            return result;
        case NodeOp::Error:
            result.value = Value::error(ErrorCode(node.index));
            return result;
        case NodeOp::Missing:
            result.missing = true;
            return result;
        case NodeOp::Ref: {
            const Reference &ref = m_formula.references()[size_t(node.index)];
            // Relative ends are offsets from the formula's cell: in C3, a column offset of -1 and
            // a row offset of 0 lead to B3.
            const CellRange target = ref.target(m_col, m_row);
            if (ref.deleted || !Reference::valid(target)) {
                result.value = Value::error(ErrorCode::Ref);
                return result;
            }
            result.isReference = true;
            result.range = target;
            return result;
        }
        case NodeOp::Neg:
        case NodeOp::Plus:
        case NodeOp::Percent:
            result.value = unary(node.op, scalar(node.lhs));
            return result;
        case NodeOp::Concat:
            result.value = concat(scalar(node.lhs), scalar(node.rhs));
            return result;
        case NodeOp::Eq:
        case NodeOp::Ne:
        case NodeOp::Lt:
        case NodeOp::Gt:
        case NodeOp::Le:
        case NodeOp::Ge:
            result.value = comparison(node.op, scalar(node.lhs), scalar(node.rhs));
            return result;
        case NodeOp::Add:
        case NodeOp::Sub:
        case NodeOp::Mul:
        case NodeOp::Div:
        case NodeOp::Pow:
            result.value = arithmetic(node.op, scalar(node.lhs), scalar(node.rhs));
            return result;
        case NodeOp::Call:
            return call(node);
        }
        result.value = Value::error(ErrorCode::Value);
        return result;
    }

    // Reduces a node to one value for operators, the IF condition and the formula's root. A block
    // of several cells has no single value, so A1:A3+1 gives #VALUE!.
    Value scalar(int index)
    {
        const Operand op = eval(index);
        if (op.missing)
            return {};
        if (!op.isReference)
            return op.value;
        if (op.range.col != op.range.col2 || op.range.row != op.range.row2)
            return Value::error(ErrorCode::Value);
        return m_context.cellValue(op.range.col, op.range.row);
    }

private:
    static Value unary(NodeOp op, const Value &v)
    {
        double n = 0;
        if (const Value error = Coerce::toNumber(v, n); !error.isEmpty())
            return error;
        switch (op) {
        case NodeOp::Neg:
            return Value::number(-n);
        case NodeOp::Percent:
            return Value::number(n / 100);
        // Unary plus still coerces: +"5" gives the number 5.
        default:
            return Value::number(n);
        }
    }

    static Value arithmetic(NodeOp op, const Value &a, const Value &b)
    {
        double x = 0, y = 0;
        if (const Value error = Coerce::toNumber(a, x); !error.isEmpty())
            return error;
        if (const Value error = Coerce::toNumber(b, y); !error.isEmpty())
            return error;
        switch (op) {
        case NodeOp::Add:
            return Value::number(x + y);
        case NodeOp::Sub:
            return Value::number(x - y);
        case NodeOp::Mul:
            return Value::number(x * y);
        case NodeOp::Div:
            return y == 0 ? Value::error(ErrorCode::Div0) : Value::number(x / y);
        default:
            // std::pow would return 1 for 0^0 and infinity for 0^-1, so both are caught
            // beforehand.
            if (x == 0 && y == 0)
                return Value::error(ErrorCode::Num);
            if (x == 0 && y < 0)
                return Value::error(ErrorCode::Div0);
            return Value::number(std::pow(x, y)); // NaN for (-8)^0.5 gives #NUM!
        }
    }

    Value concat(const Value &a, const Value &b)
    {
        QString x, y;
        if (const Value error = Coerce::toText(a, x, m_context.decimalChar()); !error.isEmpty())
            return error;
        if (const Value error = Coerce::toText(b, y, m_context.decimalChar()); !error.isEmpty())
            return error;
        return Value::textResult(x + y);
    }

    static Value comparison(NodeOp op, const Value &a, const Value &b)
    {
        // compare() would rank an error like any other value and lose it; the left error wins over
        // the right one.
        if (a.isError())
            return a;
        if (b.isError())
            return b;
        const int c = Coerce::compare(a, b);
        switch (op) {
        case NodeOp::Eq:
            return Value::boolean(c == 0);
        case NodeOp::Ne:
            return Value::boolean(c != 0);
        case NodeOp::Lt:
            return Value::boolean(c < 0);
        case NodeOp::Gt:
            return Value::boolean(c > 0);
        case NodeOp::Le:
            return Value::boolean(c <= 0);
        default:
            return Value::boolean(c >= 0);
        }
    }

    Operand call(const Node &node)
    {
        Operand result;
        // The parser accepts unknown function names and leaves their index negative, so the error
        // arises here.
        if (node.index < 0) {
            result.value = Value::error(ErrorCode::Name);
            return result;
        }
        const FunctionDef &def = FunctionTable::at(node.index);
        if (node.argCount < def.minArgs || node.argCount > def.maxArgs) {
            result.value = Value::error(ErrorCode::Value);
            return result;
        }
        const int *args = m_formula.arguments().data() + node.argFirst;
        if (node.index == FunctionTable::ifIndex()) {
            // Only the branch the condition picks is computed.
            bool condition = false;
            if (const Value error = Coerce::toBoolean(scalar(args[0]), condition);
                !error.isEmpty()) {
                result.value = error;
                return result;
            }
            if (condition)
                return branch(args[1]);
            // Without a third argument a false condition gives FALSE: IF(1>2,5).
            if (node.argCount < 3) {
                result.value = Value::boolean(false);
                return result;
            }
            return branch(args[2]);
        }
        std::vector<Operand> operands;
        // FunctionArgs refers to this vector, so it must live until the function returns. Argument
        // errors are not filtered here; the function receives them as operands.
        operands.reserve(size_t(node.argCount));
        for (int i = 0; i < node.argCount; ++i)
            operands.push_back(eval(args[i]));
        FunctionArgs functionArgs(m_context, operands);
        result.value = def.call(functionArgs);
        return result;
    }

    // Passes a block on unread, so a function around IF can still use the chosen range. An omitted
    // branch becomes 0, as in IF(TRUE,); if the missing flag stayed set, an outer function would
    // take its fallback instead.
    Operand branch(int index)
    {
        Operand op = eval(index);
        if (op.missing) {
            op.missing = false;
            op.value = Value::number(0);
        }
        return op;
    }

    const Formula &m_formula;
    int m_col;
    int m_row;
    EvalContext &m_context;
};

} // namespace

Value FormulaEvaluator::evaluate(const Formula &formula, int col, int row, EvalContext &context)
{
    if (formula.isLink())
        return Value::text(Formula::linkTitle(formula.text(col, row)));
    if (formula.isBroken() || formula.root() < 0)
        return Value::error(ErrorCode::Name);
    Evaluation evaluation(formula, col, row, context);
    Value v = evaluation.scalar(formula.root());
    // Empty becomes 0 only at the root. Within the tree it stays empty, so with A1 empty the
    // comparison A1="" is still TRUE.
    if (v.isEmpty())
        return Value::number(0);
    return v;
}

} // namespace qx::platform::grid
