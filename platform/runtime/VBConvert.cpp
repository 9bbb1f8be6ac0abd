/*
 * Converts between texts, variants and numbers. CInt and CLng go through ToNumber, which hands
 * texts to ParseNumber; a failure at any stage travels up as an empty optional. Val is the lenient
 * road: it takes the longest numeric prefix and answers 0 instead of nothing. ParseNumber and Val
 * share parseRadix, which reports how much it used, so that the first can insist on the whole text
 * and the second can ignore the rest.
 */
#include "VBConvert.h"

#include <QLocale>

#include <cmath>
#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace qx::platform::vb {

namespace {

bool isValBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

int digitValue(QChar c)
{
    const char16_t u = c.toUpper().unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    // Larger than either base, so the caller's "digit >= base" test ends the number here.
    return 99;
}

// Reads "&H1F" / "&O17" at the start of text; consumed is the number of characters used.
std::optional<double> parseRadix(QStringView text, qsizetype *consumed)
{
    if (text.size() < 3 || text[0] != u'&')
        return std::nullopt;
    const QChar kind = text[1].toUpper();
    const int base = kind == u'H' ? 16 : kind == u'O' ? 8 : 0;
    if (!base)
        return std::nullopt;
    qsizetype i = 2;
    quint64 n = 0;
    while (i < text.size()) {
        const int digit = digitValue(text[i]);
        if (digit >= base)
            break;
        n = n * base + quint64(digit);
        ++i;
    }
    // A prefix without a digit, such as "&H" or "&HZ", is no number.
    if (i == 2)
        return std::nullopt;
    // A trailing "&" marks a 32-bit number, as in "&HFFFF&" (65535).
    const bool isLong = i < text.size() && text[i] == u'&';
    *consumed = isLong ? i + 1 : i;
    // Without it, up to four hex digits (six octal ones up to 177777) are a 16-bit, more a
    // 32-bit two's-complement number.
    const bool isShort = !isLong && (base == 16 ? i - 2 <= 4 : n <= 0xFFFF);
    // "&HFFFF" has four digits and gives -1, while "&H0FFFF" has five and stays 65535.
    if (isShort && n > 0x7FFF)
        return double(qint16(quint16(n)));
    // The same wrap at 32 bits: "&HFFFFFFFF" is -1.
    if (n <= 0xFFFFFFFFull && n > 0x7FFFFFFF)
        return double(qint32(quint32(n)));
    return double(n);
}

} // namespace

double RoundHalfEven(double value)
{
    return std::nearbyint(value); // the default rounding mode is to nearest, ties to even
}

std::optional<double> ParseNumber(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    qsizetype consumed = 0;
    // A whole-text number has no type mark: "&H10&" stays no number here.
    if (const auto radix = parseRadix(t, &consumed);
        radix && consumed == t.size() && !t.endsWith(u'&'))
        return radix;
    bool ok = false;
    // The regional reading comes first: under a German locale "1.500" is 1500. The C locale is
    // asked just when that fails, which lets a decimal point through.
    double d = QLocale().toDouble(t, &ok);
    if (!ok)
        d = QLocale::c().toDouble(t, &ok);
    if (!ok || !std::isfinite(d))
        return std::nullopt;
    return d;
}

std::optional<double> ToNumber(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? -1.0 : 0.0;
    case QMetaType::QString:
        return ParseNumber(value.toString());
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::UChar:
    case QMetaType::SChar:
    case QMetaType::Long:
    case QMetaType::ULong:
        return value.toDouble();
    default:
        return std::nullopt;
    }
}

double Val(const QString &text)
{
    // Blanks go before any parsing, so "1 2" reads as 12.
    QString compact;
    compact.reserve(text.size());
    for (QChar c : text) {
        if (!isValBlank(c))
            compact.append(c);
    }
    qsizetype consumed = 0;
    if (const auto radix = parseRadix(compact, &consumed))
        return *radix;
    // Longest prefix of the form [+-]digits[.digits][(e|d)[+-]digits].
    qsizetype i = 0;
    const qsizetype n = compact.size();
    // Moves i past a run of digits and tells whether there was one. isDigit() also accepts digits
    // of other scripts, hence the ASCII limit.
    auto digits = [&] {
        const qsizetype start = i;
        while (i < n && compact[i].isDigit() && compact[i].unicode() < 128)
            ++i;
        return i > start;
    };
    if (i < n && (compact[i] == u'+' || compact[i] == u'-'))
        ++i;
    bool any = digits();
    if (i < n && compact[i] == u'.') {
        ++i;
        // digits() stands first so that it runs even when whole digits were found; the other way
        // round, "1.5" would stop at the point.
        any = digits() || any;
    }
    if (!any)
        return 0;
    // The end moves past the exponent only when digits follow it: "12e" gives 12 and "1e+" gives
    // 1.
    qsizetype end = i;
    if (i < n && (compact[i].toLower() == u'e' || compact[i].toLower() == u'd')) {
        ++i;
        if (i < n && (compact[i] == u'+' || compact[i] == u'-'))
            ++i;
        if (digits())
            end = i;
    }
    QString number = compact.left(end);
    number.replace(QChar(u'd'), QChar(u'e'), Qt::CaseInsensitive);
    const double d = QLocale::c().toDouble(number);
    // A number too large for a double, such as "1e999", gives 0.
    return std::isfinite(d) ? d : 0;
}

std::optional<qint16> CInt(const QVariant &value)
{
    const auto d = ToNumber(value);
    if (!d)
        return std::nullopt;
    const double r = RoundHalfEven(*d);
    // The range is tested after rounding: 32767.4 becomes 32767 and fits, 32767.5 becomes 32768
    // and gives nothing. Testing before the cast also keeps an out-of-range double from being
    // converted.
    if (r < std::numeric_limits<qint16>::min() || r > std::numeric_limits<qint16>::max())
        return std::nullopt;
    return qint16(r);
}

std::optional<qint32> CLng(const QVariant &value)
{
    const auto d = ToNumber(value);
    if (!d)
        return std::nullopt;
    const double r = RoundHalfEven(*d);
    if (r < std::numeric_limits<qint32>::min() || r > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return qint32(r);
}

QString CStr(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? u"True"_s : u"False"_s;
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = value.toDouble();
        // Whole values below 1e15 take the integer road and so show no exponent; 1e15 itself comes
        // out below as "1E+15".
        if (d == std::floor(d) && std::fabs(d) < 1e15)
            return QString::number(qint64(d));
        // Fifteen digits hide binary noise: 0.1 + 0.2 shows as 0.3.
        return QString::number(d, 'g', 15).replace(u"e+"_s, u"E+"_s).replace(u"e-"_s, u"E-"_s);
    }
    default:
        return value.toString();
    }
}

} // namespace qx::platform::vb
