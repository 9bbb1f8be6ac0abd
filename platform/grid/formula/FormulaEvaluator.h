// Computes a Formula in a cell: operators, coercions, lazy IF and the function calls.
#pragma once

#include "Formula.h"

#include <QDateTime>

#include <functional>
#include <vector>

namespace qx::platform::grid {

// What a formula sees of its sheet.
class EvalContext
{
public:
    virtual ~EvalContext() = default;
    // The value of a cell (a formula cell's result); empty for an empty cell.
    virtual Value cellValue(int col, int row) = 0;
    // Every non-empty value of the block, column by column, until f returns false.
    virtual void forEachValue(const CellRange &block, const std::function<bool(const Value &)> &f)
            = 0;
    virtual QDateTime now() = 0;
    virtual double random() = 0;     // in [0, 1)
    virtual QChar decimalChar() = 0; // of numbers turned into text
};

// An evaluated argument: a value, or a reference that the function reads cell by cell.
struct Operand
{
    Value value;
    CellRange range;
    bool isReference = false;
    bool missing = false;
};

// The arguments a function gets, with the coercions of spreadsheet functions.
class FunctionArgs final
{
public:
    FunctionArgs(EvalContext &context, std::vector<Operand> &operands)
        : m_context(context)
        , m_operands(operands)
    {}

    int count() const { return int(m_operands.size()); }
    bool isMissing(int i) const { return i >= count() || m_operands[size_t(i)].missing; }
    bool isReference(int i) const { return i < count() && m_operands[size_t(i)].isReference; }
    const Operand &operand(int i) const { return m_operands[size_t(i)]; }
    EvalContext &context() { return m_context; }

    // One value: a one-cell reference gives its cell's value, a larger block #VALUE!, a missing
    // argument an empty value.
    Value value(int i);

    struct Number
    {
        double value = 0;
        Value error; // empty when the argument was a number
        bool ok() const { return error.isEmpty(); }
    };
    struct Text
    {
        QString value;
        Value error;
        bool ok() const { return error.isEmpty(); }
    };
    struct Boolean
    {
        bool value = false;
        Value error;
        bool ok() const { return error.isEmpty(); }
    };
    // A missing argument gives the fallback.
    Number number(int i, double fallback = 0);
    Text text(int i);
    Boolean boolean(int i, bool fallback = false);

    // The numbers of the arguments as SUM counts them: numbers, Booleans and number texts given
    // directly, only numbers from references; an error or a non-number text ends it.
    Value numbers(std::vector<double> &out);

private:
    EvalContext &m_context;
    std::vector<Operand> &m_operands;
};

namespace Coerce {
Value toNumber(const Value &v, double &out);
Value toText(const Value &v, QString &out, QChar decimalChar);
Value toBoolean(const Value &v, bool &out);
// Up to 15 significant digits, no trailing zeros; "E+" beyond them.
QString numberText(double n, QChar decimalChar);
// Sorting and comparison order: numbers, texts (ignoring case), Booleans; 0 when equal.
int compare(const Value &a, const Value &b);
} // namespace Coerce

class FormulaEvaluator final
{
public:
    // The formula's result in cell (col, row); never a reference, an empty result is 0.
    static Value evaluate(const Formula &formula, int col, int row, EvalContext &context);
};

} // namespace qx::platform::grid
