// Decimal rounding as spreadsheets do it, for functions and for shown numbers alike.
#pragma once

namespace qx::platform::grid::fn {

// Rounds x to digits decimals: halves away from zero, and values that sit a rounding error
// below a half (2.675 stored as 2.67499...) treated as halves. mode 0 rounds to the nearest,
// -1 toward zero, 1 away from zero.
double roundDigits(double x, double digits, int mode);

} // namespace qx::platform::grid::fn
