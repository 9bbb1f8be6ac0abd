/*
 * Translates a formula between English and comma-decimal separators in one pass that flips a flag
 * at each quote, so text literals pass through untouched.
 */
#include "FormulaDisplay.h"

namespace qx::platform::grid::FormulaDisplay {

namespace {

// Maps the characters outside "..." literals; a doubled quote inside a literal stays in it.
template<typename F>
QString mapOutsideLiterals(const QString &text, F map)
{
    QString out = text;
    bool inLiteral = false;
    for (QChar &c : out) {
        if (c == u'"') {
            inLiteral = !inLiteral;
            continue;
        }
        if (!inLiteral)
            c = map(c);
    }
    return out;
}

} // namespace

QString toRegional(const QString &englishFormula, QChar decimalChar)
{
    if (decimalChar != u',')
        return englishFormula;
    return mapOutsideLiterals(englishFormula, [](QChar c) {
        // Every character is mapped once, so the comma made from a decimal point does not become
        // ";" as well: ROUND(1.5,2) turns into ROUND(1,5;2).
        return c == u',' ? QChar(u';') : c == u'.' ? QChar(u',') : c;
    });
}

QString toEnglish(const QString &regionalFormula, QChar decimalChar)
{
    if (decimalChar != u',')
        return regionalFormula;
    return mapOutsideLiterals(regionalFormula, [](QChar c) {
        return c == u',' ? QChar(u'.') : c == u';' ? QChar(u',') : c;
    });
}

} // namespace qx::platform::grid::FormulaDisplay
