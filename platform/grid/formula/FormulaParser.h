// Turns formula text into a Formula: tokens, then a tree by operator precedence.
#pragma once

#include "Formula.h"

namespace qx::platform::grid {

// Precedence, from loosest to tightest: comparisons (= <> < > <= >=), "&", "+ -", "* /", "^",
// postfix "%", unary "- +", then operands and ":" between two references. Binary operators
// group from the left: 8/2/2 is 2 and 2^3^2 is 64; -2^2 is 4, as spreadsheets count.
class FormulaParser final
{
public:
    enum class Syntax : quint8 {
        A1,     // references as B3, $B$3, B3:C5 seen from the formula's cell
        Stored, // references as {R[-1]C[2]}; A1 references are names there
    };

    // Fills formula; false when the text is no formula (the caller keeps it raw).
    static bool parse(const QString &text, Syntax syntax, int col, int row, Formula &formula);
};

} // namespace qx::platform::grid
