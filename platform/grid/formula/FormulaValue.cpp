/*
 * Builds the tagged values that cells and formulas pass around, compares them, and maps error
 * codes to their texts and back. Each factory sets the kind and the member that goes with it,
 * leaving the rest at their defaults. Numbers that are not finite and overlong text results come
 * out as error values.
 */
#include "FormulaValue.h"

#include <array>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace qx::platform::grid {

namespace {

// keep-in-sync: error-codes
constexpr std::array<const char16_t *, 9> ErrorTexts = {
        u"",
        u"#NULL!",
        u"#DIV/0!",
        u"#VALUE!",
        u"#REF!",
        u"#NAME?",
        u"#NUM!",
        u"#N/A",
        u"#CIRC!",
};

} // namespace

QString errorText(ErrorCode code)
{
    const auto index = size_t(code);
    // The code's number is the index, so Div0 = 2 gives "#DIV/0!"; a number past the table gives a
    // null string.
    return index < ErrorTexts.size() ? QString::fromUtf16(ErrorTexts[index]) : QString();
}

std::optional<ErrorCode> errorFromText(QStringView text)
{
    // Starts at 1 because index 0 is None, which is not an error; "#n/a" matches at 7 and returns
    // NA.
    for (size_t i = 1; i < ErrorTexts.size(); ++i) {
        if (text.compare(QStringView(ErrorTexts[i]), Qt::CaseInsensitive) == 0)
            return ErrorCode(i);
    }
    return std::nullopt;
}

Value Value::number(double n)
{
    if (!std::isfinite(n))
        return error(ErrorCode::Num);
    Value v;
    v.m_kind = Number;
    // -0 shows as 0.
    v.m_number = n == 0 ? 0.0 : n;
    return v;
}

Value Value::text(QString t)
{
    Value v;
    v.m_kind = Text;
    v.m_text = std::move(t);
    return v;
}

Value Value::textResult(QString t)
{
    return t.size() > MaxTextLength ? error(ErrorCode::Value) : text(std::move(t));
}

Value Value::boolean(bool b)
{
    Value v;
    v.m_kind = Boolean;
    v.m_number = b ? 1 : 0;
    return v;
}

Value Value::error(ErrorCode code)
{
    Value v;
    v.m_kind = Error;
    v.m_error = code;
    return v;
}

bool Value::operator==(const Value &other) const
{
    // Kinds are compared first, since Boolean true and the number 1 both store 1 but are not
    // equal.
    if (m_kind != other.m_kind)
        return false;
    switch (m_kind) {
    case Empty:
        return true;
    case Number:
    case Boolean:
        return m_number == other.m_number;
    case Text:
        return m_text == other.m_text;
    case Error:
        return m_error == other.m_error;
    }
    return false;
}

} // namespace qx::platform::grid
