// A value of the grid: what a cell holds and what a formula computes.
#pragma once

#include <QString>

#include <optional>

namespace qx::platform::grid {

// Error values as formulas produce and show them. Circular marks the cells of a reference
// cycle; the others are the usual spreadsheet errors. Stored numbers; append only.
enum class ErrorCode : quint8 {
    None = 0,
    Null = 1,
    Div0 = 2,
    Value = 3,
    Ref = 4,
    Name = 5,
    Num = 6,
    NA = 7,
    Circular = 8,
};

QString errorText(ErrorCode code);
// "#DIV/0!" and the others in any letter case.
std::optional<ErrorCode> errorFromText(QStringView text);

// The longest text a formula makes; longer results are #VALUE! (as a spreadsheet cell allows),
// so that a chain of doubling concatenations cannot exhaust memory.
inline constexpr qsizetype MaxTextLength = 32767;

class Value final
{
public:
    enum Kind : quint8 { Empty = 0, Number = 1, Text = 2, Boolean = 3, Error = 4 };

    Value() = default;
    // A number that is not finite becomes #NUM!.
    static Value number(double n);
    static Value text(QString t);
    // As text(), but #VALUE! beyond MaxTextLength.
    static Value textResult(QString t);
    static Value boolean(bool b);
    static Value error(ErrorCode code);

    Kind kind() const { return m_kind; }
    bool isEmpty() const { return m_kind == Empty; }
    bool isNumber() const { return m_kind == Number; }
    bool isText() const { return m_kind == Text; }
    bool isBoolean() const { return m_kind == Boolean; }
    bool isError() const { return m_kind == Error; }

    double asNumber() const { return m_number; } // numbers; Booleans as 1 or 0
    const QString &asText() const { return m_text; }
    bool asBoolean() const { return m_number != 0; }
    ErrorCode asError() const { return m_error; }

    bool operator==(const Value &other) const;

private:
    Kind m_kind = Empty;
    ErrorCode m_error = ErrorCode::None;
    double m_number = 0;
    QString m_text;
};

} // namespace qx::platform::grid
