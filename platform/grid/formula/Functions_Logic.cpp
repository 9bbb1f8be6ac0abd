// Logical functions and the tests of a value's kind.
#include "FunctionGroups.h"

#include <array>

namespace qx::platform::grid {

namespace {

using fn::error;

constexpr int Many = 255;

// AND and OR: Booleans and numbers given directly or found in references; texts in references
// are skipped, a text given directly must read TRUE or FALSE.
Value logical(FunctionArgs &a, bool isAnd)
{
    bool any = false;
    bool result = isAnd;
    for (int i = 0; i < a.count(); ++i) {
        if (a.isMissing(i))
            continue;
        if (a.isReference(i)) {
            Value failure;
            a.context().forEachValue(a.operand(i).range, [&](const Value &v) {
                if (v.isError()) {
                    failure = v;
                    return false;
                }
                if (v.isNumber() || v.isBoolean()) {
                    any = true;
                    result = isAnd ? (result && v.asNumber() != 0) : (result || v.asNumber() != 0);
                }
                return true;
            });
            if (!failure.isEmpty())
                return failure;
            continue;
        }
        const auto b = a.boolean(i);
        if (!b.ok())
            return b.error;
        any = true;
        result = isAnd ? (result && b.value) : (result || b.value);
    }
    return any ? Value::boolean(result) : error(ErrorCode::Value);
}

Value fnAnd(FunctionArgs &a)
{
    return logical(a, true);
}

Value fnOr(FunctionArgs &a)
{
    return logical(a, false);
}

Value fnNot(FunctionArgs &a)
{
    const auto b = a.boolean(0);
    return b.ok() ? Value::boolean(!b.value) : b.error;
}

Value fnTrue(FunctionArgs &)
{
    return Value::boolean(true);
}

Value fnFalse(FunctionArgs &)
{
    return Value::boolean(false);
}

// The evaluator runs IF itself so that only one branch is computed; this serves a call that
// reaches the table directly.
Value fnIf(FunctionArgs &a)
{
    const auto b = a.boolean(0);
    if (!b.ok())
        return b.error;
    if (b.value)
        return a.isMissing(1) ? Value::number(0) : a.value(1);
    return a.count() < 3 ? Value::boolean(false) : a.isMissing(2) ? Value::number(0) : a.value(2);
}

// A reference to an empty cell; a formula's "" is not blank.
Value fnIsBlank(FunctionArgs &a)
{
    return Value::boolean(a.value(0).isEmpty() && (a.isReference(0) || a.isMissing(0)));
}

Value fnIsNonText(FunctionArgs &a)
{
    return Value::boolean(!a.value(0).isText());
}

Value fnIsNumber(FunctionArgs &a)
{
    return Value::boolean(a.value(0).isNumber());
}

Value fnIsRef(FunctionArgs &a)
{
    return Value::boolean(a.isReference(0));
}

Value fnIsText(FunctionArgs &a)
{
    return Value::boolean(a.value(0).isText());
}

constexpr std::array Functions = {
        FunctionDef{u"AND", 1, Many, false, fnAnd},
        FunctionDef{u"FALSE", 0, 0, false, fnFalse},
        FunctionDef{u"IF", 2, 3, false, fnIf},
        FunctionDef{u"ISBLANK", 1, 1, false, fnIsBlank},
        FunctionDef{u"ISNONTEXT", 1, 1, false, fnIsNonText},
        FunctionDef{u"ISNUMBER", 1, 1, false, fnIsNumber},
        FunctionDef{u"ISREF", 1, 1, false, fnIsRef},
        FunctionDef{u"ISTEXT", 1, 1, false, fnIsText},
        FunctionDef{u"NOT", 1, 1, false, fnNot},
        FunctionDef{u"OR", 1, Many, false, fnOr},
        FunctionDef{u"TRUE", 0, 0, false, fnTrue},
};

} // namespace

std::span<const FunctionDef> logicFunctions()
{
    return Functions;
}

} // namespace qx::platform::grid
