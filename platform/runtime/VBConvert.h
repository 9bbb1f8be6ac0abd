// Number conversions with the semantics the program's stored texts and settings rely on.
#pragma once

#include <QString>
#include <QVariant>

#include <optional>

namespace qx::platform::vb {

// Rounds to the nearest whole number, halves to the even neighbour (2.5 -> 2, 3.5 -> 4).
double RoundHalfEven(double value);

// The number a text holds when all of it (blanks around it aside) is one: decimal in the
// user's regional format or with a point, "&H" hexadecimal, "&O" octal. Otherwise nothing.
std::optional<double> ParseNumber(const QString &text);

// A variant as a number: numbers and Booleans (True is -1) as they are, texts through
// ParseNumber; nothing for empty variants and texts that are no number.
std::optional<double> ToNumber(const QVariant &value);

// The leading number of a text, 0 when there is none: blanks, tabs and line feeds are skipped
// everywhere, only a point is a decimal sign, "&H"/"&O" prefixes are read, "1e3" is 1000.
double Val(const QString &text);

// Whole numbers, rounded halves to even. Nothing when the value is no number or outside the
// 16-bit (CInt) or 32-bit (CLng) range.
std::optional<qint16> CInt(const QVariant &value);
std::optional<qint32> CLng(const QVariant &value);

// A variant as text the way the program shows values: Booleans "True"/"False", numbers with up
// to 15 significant digits, a point as decimal sign and no trailing zeros.
QString CStr(const QVariant &value);

} // namespace qx::platform::vb
