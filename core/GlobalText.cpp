/*
 * Cuts, counts, filters and converts texts, builds the titles of new elements, and translates
 * between typed lengths and page units. A title runs from its template through expandTemplate,
 * which may read the clock, the clipboard or the current memo window, to the clean-up as a file
 * name. Both length functions ask the current memo window for its ruler unit on each call, so a
 * text must be read back under the unit it was written in. Nothing is kept here between calls.
 */
#include "GlobalText.h"

#include "FileHandling.h"
#include "Global.h"
#include "MemoWindowFacts.h"

#include <platform/runtime/AnsiChars.h>
#include <platform/runtime/ComError.h>
#include <platform/runtime/VBDates.h>
#include <platform/runtime/VBFormat.h>

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLocale>

#include <cmath>
#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace qx::Global {

namespace {

constexpr qsizetype kAutoTitleLength = 180;
constexpr qsizetype kTitleLength = 254;

// An automatic title ends before the first of these (the list separator "|" included).
constexpr QStringView kAutoTitleStops = u"©®™,;.:-_#+*~?ß\\/()[]{}<>°&%§!=^„…“»«¿¡\r\n\t|";

[[noreturn]] void raiseInvalidArgument()
{
    throw Error(5, u"Invalid procedure call or argument"_s);
}

// Takes the first 180 characters of the clipboard text and cuts them at the first stop character.
// "Invoice 12, paid" gives "Invoice 12", since a blank is no stop. A text that starts with a stop
// gives "", which DefaultTitle turns into its fallback.
QString autoTitleFromClipboard()
{
    // Programs without a GUI application (command-line tools) have no clipboard to read.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return {};
    QString text = QGuiApplication::clipboard()->text().left(kAutoTitleLength);
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (kAutoTitleStops.contains(text[i])) {
            text.truncate(i);
            break;
        }
    }
    return text;
}

QString expandTemplate(const QString &pattern)
{
    // A lone "%" both starts and ends with the sign, so the size check keeps it as plain text and
    // keeps the length passed to mid from going negative.
    if (pattern.size() < 2 || !pattern.startsWith(u'%') || !pattern.endsWith(u'%'))
        return pattern;
    const QString inner = pattern.mid(1, pattern.size() - 2);
    const QString key = inner.toLower();
    if (key == u"username" || key == u"benutzername") {
        const auto facts = MemoWindowFacts::current();
        return facts ? facts->UserFullName : QString();
    }
    if (key == u"auto-title" || key == u"autotitel")
        return autoTitleFromClipboard();
    // Uses inner, not the lower-cased key, so the format reaches Format with its letters as
    // written.
    return platform::vb::Format(QDateTime::currentDateTime(), inner);
}

int templateIndex(int itemType)
{
    switch (itemType) {
    case 2:
        return 1;
    case 10:
        return 2;
    case 15:
        return 3;
    case 21:
        return 4;
    default:
        return 0;
    }
}

bool rulerInInches()
{
    const auto facts = MemoWindowFacts::current();
    return facts && facts->RulerUnit == 2;
}

// Without group separators a long length reads "1234.50" and not "1,234.50"; the decimal sign
// stays that of the region.
QLocale regionalNumbers()
{
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale;
}

} // namespace

QString GetField(const QString &text, int n, const QString &separator)
{
    if (n < 1 || separator.isEmpty())
        return PipeEnd.toString();
    // Skips n - 1 separators, then takes the text up to the next one. For "a|b|c" and n = 3, from
    // moves to 2 and then 4, and the rest "c" is returned. "a|" with n = 2 gives "", a field that
    // exists but is empty, and not PipeEnd.
    qsizetype from = 0;
    for (int i = 1; i < n; ++i) {
        const qsizetype at = text.indexOf(separator, from);
        if (at < 0)
            return PipeEnd.toString();
        from = at + separator.size();
    }
    const qsizetype end = text.indexOf(separator, from);
    return text.mid(from, (end < 0 ? text.size() : end) - from);
}

QString DefaultTitle(int itemType)
{
    // Expansion comes before cleaning because clipboard text, a user name or a formatted date can
    // bring in characters of its own. The cut to 254 is last, so it applies to the cleaned text.
    const QString title = FileHandling::CleanFileName(expandTemplate(
                                                              DefTitles[templateIndex(itemType)]),
                                                      false)
                                  .left(kTitleLength);
    return title.isEmpty() ? u"[no Title]"_s : title;
}

int CountOccurrences(const QString &text, const QString &find, int start, bool ignoreCase)
{
    if (ignoreCase)
        return CountOccurrences(text.toLower(), find.toLower(), start, false);
    if (find.isEmpty())
        return 0;
    int count = 0;
    // A start below 1 counts as 1, because indexOf would take a negative position as counted from
    // the end. Each search resumes behind the last hit, so "aa" is found twice in "aaaa", not
    // three times.
    for (qsizetype at = text.indexOf(find, qMax(start, 1) - 1); at >= 0;
         at = text.indexOf(find, at + find.size()))
        ++count;
    return count;
}

QString CodesToText(const QString &codes)
{
    if (codes.isEmpty())
        return {};
    QString text;
    const QStringList parts = codes.split(u'|');
    text.reserve(parts.size());
    for (const QString &part : parts) {
        bool ok = false;
        const int code = part.trimmed().toInt(&ok);
        // An empty part is no number either, so "72||105" raises the error; blanks around a code
        // are trimmed first.
        if (!ok)
            throw Error(13, u"Type mismatch"_s);
        text += platform::Chr(code);
    }
    return text;
}

int DateToDayNumber(const QDateTime &value)
{
    return value.isValid() ? platform::vb::OleDayNumber(value.date()) : 0;
}

QString ReplaceCharAt(const QString &text, int position, const QString &insert)
{
    if (position < 1)
        raiseInvalidArgument();
    // For "abc", position 2 and "XY" this joins "a", "XY" and "c". Past the end, left gives the
    // whole text and mid nothing, so insert is appended.
    return text.left(position - 1) + insert + text.mid(position);
}

QString StripParenPart(const QString &text)
{
    QString t = text.trimmed();
    // Without a ")" indexOf gives -1 and mid(0) leaves the text whole.
    if (t.startsWith(u'('))
        t = t.mid(t.indexOf(u')') + 1);
    if (t.endsWith(u')')) {
        // The cut is at the first "(" still left, so "Title (a) (b)" becomes "Title".
        const qsizetype open = t.indexOf(u'(');
        if (open < 0)
            raiseInvalidArgument();
        t.truncate(open);
    }
    return t.trimmed();
}

QString TrimLowChars(const QString &text)
{
    if (text.size() <= 2)
        return text;
    // The code of the character itself: for every character of the Windows code page it equals
    // the ANSI code, and letters of other scripts are kept instead of counting as "?".
    const auto low = [](QChar c) {
        return c.unicode() < 64;
    };
    // The two ends move inwards until they meet a character of code 64 or more: "2024 Report!"
    // becomes "Report". A text of low characters alone ends with from equal to to and gives "".
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && low(text[from]))
        ++from;
    while (to > from && low(text[to - 1]))
        --to;
    return text.mid(from, to - from);
}

QString FilterChars(const QString &text, const QString &set, bool keep, int compareMode)
{
    const Qt::CaseSensitivity cs = compareMode == 1 ? Qt::CaseInsensitive : Qt::CaseSensitive;
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (set.contains(c, cs) == keep)
            out += c;
    }
    return out;
}

int LengthTextToUnits(const QString &text)
{
    if (text.isEmpty())
        return 0;
    bool ok = false;
    const double value = QLocale().toDouble(text.trimmed(), &ok);
    if (!ok)
        return 0;
    const bool inches = rulerInInches();
    const double units = inches ? value * UnitsPerInch : value * UnitsPerMillimetre;
    // The shown precision first, then the whole number with halves to the even neighbour.
    const double shown = QString::number(units, 'f', inches ? 3 : 2).toDouble();
    const double whole = std::nearbyint(shown);
    // Must stand before the conversion: casting an infinite, NaN or too large double to int is
    // undefined in C++.
    if (!std::isfinite(whole) || std::fabs(whole) > std::numeric_limits<int>::max())
        return 0;
    return int(whole);
}

// 14400 units read "1.000" in inches and "25.40" in millimetres, with the region's decimal sign.
QString UnitsToLengthText(double units)
{
    if (rulerInInches())
        return regionalNumbers().toString(units / UnitsPerInch, 'f', 3);
    return regionalNumbers().toString(units / UnitsPerMillimetre, 'f', 2);
}

} // namespace qx::Global
