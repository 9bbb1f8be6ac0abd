// The function table in groups, one file each; FunctionTable puts them together.
#pragma once

#include "FormulaEvaluator.h"
#include "FunctionTable.h"
#include "Rounding.h"

#include <span>

namespace qx::platform::grid {

std::span<const FunctionDef> mathFunctions();
std::span<const FunctionDef> statisticFunctions();
std::span<const FunctionDef> textFunctions();
std::span<const FunctionDef> dateFunctions();
std::span<const FunctionDef> financeFunctions();
std::span<const FunctionDef> logicFunctions();

namespace fn {

inline Value error(ErrorCode code)
{
    return Value::error(code);
}

// A function of one number: f gets the number and gives the result.
template<typename F>
Value unary(FunctionArgs &args, F f)
{
    const auto x = args.number(0);
    return x.ok() ? f(x.value) : x.error;
}

// A function of two numbers; a missing second one takes the fallback.
template<typename F>
Value binary(FunctionArgs &args, F f, double fallback = 0)
{
    const auto x = args.number(0);
    const auto y = args.number(1, fallback);
    if (!x.ok())
        return x.error;
    return y.ok() ? f(x.value, y.value) : y.error;
}

} // namespace fn

} // namespace qx::platform::grid
