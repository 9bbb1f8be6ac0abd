// Text functions. Positions and lengths count characters (code points), so a character outside
// the basic plane is one character and is never cut in half; case changes use Unicode's full
// mappings (UPPER("straße") is "STRASSE").
#include "FunctionGroups.h"

#include <platform/runtime/Win1252.h>

#include <array>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace qx::platform::grid {

namespace {

using fn::error;

constexpr int Many = 255;

bool pairAt(QStringView s, qsizetype i)
{
    return s[i].isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate();
}

// UTF-16 index of the character with index n (from 0); the size beyond the end.
qsizetype offsetOf(QStringView s, qsizetype n)
{
    qsizetype i = 0;
    while (n > 0 && i < s.size()) {
        i += pairAt(s, i) ? 2 : 1;
        --n;
    }
    return i;
}

qsizetype characterCount(QStringView s)
{
    qsizetype n = 0;
    for (qsizetype i = 0; i < s.size(); i += pairAt(s, i) ? 2 : 1)
        ++n;
    return n;
}

// A count argument: whole, not negative.
bool countArg(FunctionArgs &a, int i, double fallback, qsizetype &out, Value &failure)
{
    const auto n = a.number(i, fallback);
    if (!n.ok()) {
        failure = n.error;
        return false;
    }
    const double t = std::trunc(n.value);
    if (t < 0) {
        failure = error(ErrorCode::Value);
        return false;
    }
    out = qsizetype(std::min(t, 1e9));
    return true;
}

Value fnChar(FunctionArgs &a)
{
    return fn::unary(a, [](double x) {
        const int code = int(std::trunc(x));
        if (code < 1 || code > 255)
            return error(ErrorCode::Value);
        return Value::text(QString(Win1252Char(code)));
    });
}

Value fnClean(FunctionArgs &a)
{
    const auto t = a.text(0);
    if (!t.ok())
        return t.error;
    QString out;
    out.reserve(t.value.size());
    for (QChar c : t.value) {
        if (c.unicode() >= 32)
            out.append(c);
    }
    return Value::text(out);
}

// The code page number of the first character; characters it lacks give 63 ("?").
Value fnCode(FunctionArgs &a)
{
    const auto t = a.text(0);
    if (!t.ok())
        return t.error;
    if (t.value.isEmpty())
        return error(ErrorCode::Value);
    if (pairAt(t.value, 0))
        return Value::number(63);
    return Value::number(Win1252Code(t.value[0]));
}

Value fnConcatenate(FunctionArgs &a)
{
    QString out;
    for (int i = 0; i < a.count(); ++i) {
        const auto t = a.text(i);
        if (!t.ok())
            return t.error;
        out += t.value;
        if (out.size() > MaxTextLength)
            return error(ErrorCode::Value);
    }
    return Value::text(out);
}

Value fnExact(FunctionArgs &a)
{
    const auto x = a.text(0), y = a.text(1);
    if (!x.ok())
        return x.error;
    if (!y.ok())
        return y.error;
    return Value::boolean(x.value == y.value);
}

// FIND(find, within, start): case-sensitive; the character position from 1, #VALUE! when absent.
Value fnFind(FunctionArgs &a)
{
    const auto find = a.text(0), within = a.text(1);
    if (!find.ok())
        return find.error;
    if (!within.ok())
        return within.error;
    const auto start = a.number(2, 1);
    if (!start.ok())
        return start.error;
    const double s = std::trunc(start.value);
    if (s < 1 || s > double(characterCount(within.value)) + 1)
        return error(ErrorCode::Value);
    const qsizetype from = offsetOf(within.value, qsizetype(s) - 1);
    const qsizetype at = within.value.indexOf(find.value, from, Qt::CaseSensitive);
    if (at < 0)
        return error(ErrorCode::Value);
    return Value::number(double(characterCount(QStringView(within.value).first(at)) + 1));
}

// The text of the first argument and a count of characters from the second.
template<typename F>
Value textAndCount(FunctionArgs &a, double fallback, F f)
{
    const auto t = a.text(0);
    if (!t.ok())
        return t.error;
    qsizetype n = 0;
    Value failure;
    if (!countArg(a, 1, fallback, n, failure))
        return failure;
    return f(t.value, n);
}

// The part of the first argument that starts at the character the second names (from 1) and
// runs for the count of the third: f gets the text and the part's bounds in code units.
template<typename F>
Value textPart(FunctionArgs &a, F f)
{
    const auto t = a.text(0);
    const auto start = a.number(1);
    if (!t.ok())
        return t.error;
    if (!start.ok())
        return start.error;
    qsizetype n = 0;
    Value failure;
    if (!countArg(a, 2, 0, n, failure))
        return failure;
    const double s = std::trunc(start.value);
    if (s < 1)
        return error(ErrorCode::Value);
    const qsizetype from = offsetOf(t.value, qsizetype(std::min(s, 1e9)) - 1);
    const qsizetype to = from + offsetOf(QStringView(t.value).sliced(from), n);
    return f(t.value, from, to);
}

Value fnLeft(FunctionArgs &a)
{
    return textAndCount(a, 1, [](const QString &t, qsizetype n) {
        return Value::text(t.first(offsetOf(t, n)));
    });
}

Value fnRight(FunctionArgs &a)
{
    return textAndCount(a, 1, [](const QString &t, qsizetype n) {
        const qsizetype total = characterCount(t);
        return Value::text(t.sliced(offsetOf(t, std::max<qsizetype>(0, total - n))));
    });
}

Value fnMid(FunctionArgs &a)
{
    return textPart(a, [](const QString &t, qsizetype from, qsizetype to) {
        return Value::text(t.sliced(from, to - from));
    });
}

Value fnLen(FunctionArgs &a)
{
    const auto t = a.text(0);
    return t.ok() ? Value::number(double(characterCount(t.value))) : t.error;
}

Value fnLower(FunctionArgs &a)
{
    const auto t = a.text(0);
    return t.ok() ? Value::text(t.value.toLower()) : t.error;
}

Value fnUpper(FunctionArgs &a)
{
    const auto t = a.text(0);
    return t.ok() ? Value::textResult(t.value.toUpper()) : t.error;
}

// Every letter after a non-letter in title case, the others in lower case.
Value fnProper(FunctionArgs &a)
{
    const auto t = a.text(0);
    if (!t.ok())
        return t.error;
    const QList<uint> points = t.value.toUcs4();
    QString out;
    out.reserve(t.value.size());
    bool afterLetter = false;
    for (uint p : points) {
        const bool letter = QChar::isLetter(p);
        uint mapped = p;
        if (letter)
            mapped = afterLetter ? QChar::toLower(p) : QChar::toTitleCase(p);
        afterLetter = letter;
        const char32_t c = char32_t(mapped);
        out += QString::fromUcs4(&c, 1);
    }
    return Value::text(out);
}

// REPLACE(old, start, count, new): count characters from start replaced by new.
Value fnReplace(FunctionArgs &a)
{
    return textPart(a, [&a](const QString &t, qsizetype from, qsizetype to) {
        const auto with = a.text(3);
        return with.ok() ? Value::textResult(t.first(from) + with.value + t.sliced(to))
                         : with.error;
    });
}

Value fnRept(FunctionArgs &a)
{
    return textAndCount(a, 0, [](const QString &t, qsizetype n) {
        if (t.isEmpty() || n == 0)
            return Value::text({});
        return n > MaxTextLength / t.size() ? error(ErrorCode::Value) : Value::text(t.repeated(n));
    });
}

// SUBSTITUTE(text, old, new, instance): every occurrence, or only the instance-th one.
Value fnSubstitute(FunctionArgs &a)
{
    const auto t = a.text(0), old = a.text(1), with = a.text(2);
    if (!t.ok())
        return t.error;
    if (!old.ok())
        return old.error;
    if (!with.ok())
        return with.error;
    if (old.value.isEmpty())
        return Value::text(t.value);
    if (a.isMissing(3)) {
        QString out = t.value;
        return Value::textResult(out.replace(old.value, with.value));
    }
    const auto instance = a.number(3);
    if (!instance.ok())
        return instance.error;
    const double which = std::trunc(instance.value);
    if (which < 1)
        return error(ErrorCode::Value);
    qsizetype at = -1;
    for (double i = 0; i < which; ++i) {
        at = t.value.indexOf(old.value, at + (at < 0 ? 1 : old.value.size()));
        if (at < 0)
            return Value::text(t.value);
    }
    QString out = t.value;
    return Value::textResult(out.replace(at, old.value.size(), with.value));
}

// Blanks at both ends removed, runs of blanks inside reduced to one.
Value fnTrim(FunctionArgs &a)
{
    const auto t = a.text(0);
    if (!t.ok())
        return t.error;
    QString out;
    out.reserve(t.value.size());
    bool blank = false;
    for (QChar c : t.value) {
        if (c == u' ') {
            blank = !out.isEmpty();
            continue;
        }
        if (blank)
            out.append(u' ');
        blank = false;
        out.append(c);
    }
    return Value::text(out);
}

// The program's own link function: url("target", "title") shows its title.
Value fnUrl(FunctionArgs &a)
{
    const auto title = a.text(a.count() > 1 ? 1 : 0);
    return title.ok() ? Value::text(title.value) : title.error;
}

constexpr std::array Functions = {
        FunctionDef{u"CHAR", 1, 1, false, fnChar},
        FunctionDef{u"CLEAN", 1, 1, false, fnClean},
        FunctionDef{u"CODE", 1, 1, false, fnCode},
        FunctionDef{u"CONCATENATE", 1, Many, false, fnConcatenate},
        FunctionDef{u"EXACT", 2, 2, false, fnExact},
        FunctionDef{u"FIND", 2, 3, false, fnFind},
        FunctionDef{u"LEFT", 1, 2, false, fnLeft},
        FunctionDef{u"LEN", 1, 1, false, fnLen},
        FunctionDef{u"LOWER", 1, 1, false, fnLower},
        FunctionDef{u"MID", 3, 3, false, fnMid},
        FunctionDef{u"PROPER", 1, 1, false, fnProper},
        FunctionDef{u"REPLACE", 4, 4, false, fnReplace},
        FunctionDef{u"REPT", 2, 2, false, fnRept},
        FunctionDef{u"RIGHT", 1, 2, false, fnRight},
        FunctionDef{u"SUBSTITUTE", 3, 4, false, fnSubstitute},
        FunctionDef{u"TRIM", 1, 1, false, fnTrim},
        FunctionDef{u"UPPER", 1, 1, false, fnUpper},
        FunctionDef{u"URL", 1, 2, false, fnUrl},
};

} // namespace

std::span<const FunctionDef> textFunctions()
{
    return Functions;
}

} // namespace qx::platform::grid
