// Formulas as users in a comma-decimal region see and type them: ";" between arguments and ","
// as the decimal sign, while the grid keeps "," and "." (English) in the cell.
#pragma once

#include <QString>

namespace qx::platform::grid::FormulaDisplay {

// With decimalChar ",", every "," becomes ";" and every "." a ",", outside text literals only,
// so "a,b" in quotes stays as typed. Any other decimal sign leaves the text as it is.
QString toRegional(const QString &englishFormula, QChar decimalChar);
// The way back: "," becomes "." and ";" becomes ",", outside text literals.
QString toEnglish(const QString &regionalFormula, QChar decimalChar);

} // namespace qx::platform::grid::FormulaDisplay
