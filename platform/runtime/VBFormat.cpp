/*
 * Formats dates and numbers by pattern strings. The variant overload of Format picks the date or
 * number road by type; both first replace a named pattern with its symbols. Dates are written in
 * one pass over runs of equal letters, with the hour form settled beforehand. Numbers are split
 * into sections by sign; the chosen one is cut into tokens, the value is rounded as a decimal
 * string, and its digits are laid into the placeholders. Locale names, separators and AM/PM texts
 * come from the default QLocale.
 */
#include "VBFormat.h"
#include "VBConvert.h"
#include "VBDates.h"

#include <QLocale>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace qx::platform::vb {

namespace {

// The locale's long time without its time zone: the long time of the platform the patterns come
// from never names one, and Qt's ("HH:mm:ss t") would show "UTC" in every date column.
QString longTime(const QLocale &locale, const QTime &time)
{
    const QString format = locale.timeFormat(QLocale::LongFormat);
    QString zoneless;
    bool quoted = false;
    for (const QChar c : format) {
        // Inside quotes a "t" is literal text and has to stay.
        if (c == u'\'')
            quoted = !quoted;
        if (!quoted && c == u't')
            continue;
        zoneless += c;
    }
    return locale.toString(time, zoneless.trimmed());
}

// --- dates --------------------------------------------------------------------------------------

QString twoDigits(int n)
{
    return QString::number(n).rightJustified(2, u'0');
}

// Length of the run of one letter from i, whatever its case, so "Hh" counts as two. i must lie
// inside the pattern.
qsizetype runLength(const QString &pattern, qsizetype i)
{
    const QChar c = pattern[i].toLower();
    qsizetype j = i;
    while (j < pattern.size() && pattern[j].toLower() == c)
        ++j;
    return j - i;
}

// An AM/PM mark found in a date pattern. The length of its spelling tells formatDateTime how far
// to move on; the flags choose between the locale's names, one letter or two, and the case, which
// follows the mark's first letter.
struct AmPmMarker
{
    QString pattern; // as it is spelled in a format, compared case-insensitively
    bool lowerCase;
    bool oneLetter;
    bool localeNames;
};

// The marker that starts at pattern[i], if any.
std::optional<AmPmMarker> amPmAt(const QString &pattern, qsizetype i)
{
    const QStringView rest = QStringView(pattern).mid(i);
    if (rest.startsWith(u"am/pm", Qt::CaseInsensitive))
        return AmPmMarker{rest.left(5).toString(), rest[0] == u'a', false, false};
    if (rest.startsWith(u"a/p", Qt::CaseInsensitive))
        return AmPmMarker{rest.left(3).toString(), rest[0] == u'a', true, false};
    if (rest.startsWith(u"ampm", Qt::CaseInsensitive))
        return AmPmMarker{rest.left(4).toString(), false, false, true};
    return std::nullopt;
}

// Skips escaped and quoted text just as formatDateTime does. The two must agree, or a quoted
// "am/pm" would switch the hours to twelve without a mark being shown.
bool hasAmPm(const QString &pattern)
{
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == u'\\') {
            ++i;
        } else if (pattern[i] == u'"') {
            i = pattern.indexOf(u'"', i + 1);
            // A quote that is never closed makes the rest of the pattern literal.
            if (i < 0)
                return false;
        } else if (amPmAt(pattern, i)) {
            return true;
        }
    }
    return false;
}

QString amPmText(const AmPmMarker &marker, const QTime &time)
{
    const bool pm = time.hour() >= 12;
    const QLocale locale;
    if (marker.localeNames)
        return pm ? locale.pmText() : locale.amText();
    QString text = marker.oneLetter ? (pm ? u"P"_s : u"A"_s) : (pm ? u"PM"_s : u"AM"_s);
    return marker.lowerCase ? text.toLower() : text;
}

// Week of the year with weeks starting on Sunday and week 1 holding 1 January.
int weekOfYear(const QDate &date)
{
    const QDate first(date.year(), 1, 1);
    // Qt numbers Sunday 7, which the remainder turns into 0. The year 2022 began on a Saturday
    // (6), so 2 January gives (2 - 1 + 6) / 7 + 1 = week 2.
    const int firstWeekday = first.dayOfWeek() % 7; // Sunday 0
    return (date.dayOfYear() - 1 + firstWeekday) / 7 + 1;
}

QString formatDateTime(const QDateTime &dt, const QString &pattern)
{
    const QLocale locale;
    const QDate date = dt.date();
    const QTime time = dt.time();
    // Looked up over the whole pattern first, since the mark usually stands after the hour it
    // affects.
    const bool twelveHour = hasAmPm(pattern);
    bool afterHour = false; // an "m" right after an hour token is the minute
    QString out;
    // The loop header does not advance i: each branch moves it past what it used, and a new branch
    // must do the same.
    for (qsizetype i = 0; i < pattern.size();) {
        const QChar c = pattern[i];
        if (c == u'\\') {
            if (i + 1 < pattern.size())
                out += pattern[i + 1];
            i += 2;
            continue;
        }
        if (c == u'"') {
            const qsizetype end = pattern.indexOf(u'"', i + 1);
            out += pattern.mid(i + 1, end < 0 ? -1 : end - i - 1);
            i = end < 0 ? pattern.size() : end + 1;
            continue;
        }
        // Tested before the letter runs; otherwise the "a" would be copied as text and the "m"
        // after it read as a month or minute.
        if (const auto marker = amPmAt(pattern, i)) {
            out += amPmText(*marker, time);
            i += marker->pattern.size();
            continue;
        }
        const qsizetype n = runLength(pattern, i);
        const QChar lower = c.toLower();
        bool hourToken = false;
        // Up to four letters give the day or its name; five stand for the locale's whole short
        // date, six or more for its long one.
        if (lower == u'd') {
            if (n == 1)
                out += QString::number(date.day());
            else if (n == 2)
                out += twoDigits(date.day());
            else if (n == 3)
                out += locale.dayName(date.dayOfWeek(), QLocale::ShortFormat);
            else if (n == 4)
                out += locale.dayName(date.dayOfWeek(), QLocale::LongFormat);
            else if (n == 5)
                out += locale.toString(date, QLocale::ShortFormat);
            else
                out += locale.toString(date, QLocale::LongFormat);
        } else if (lower == u'm') {
            // For 09:05, "hh:mm" gives "09:05". Three or more letters are a month name even after
            // an hour.
            if (n <= 2 && afterHour)
                out += n == 1 ? QString::number(time.minute()) : twoDigits(time.minute());
            else if (n == 1)
                out += QString::number(date.month());
            else if (n == 2)
                out += twoDigits(date.month());
            else if (n == 3)
                out += locale.monthName(date.month(), QLocale::ShortFormat);
            else
                out += locale.monthName(date.month(), QLocale::LongFormat);
        } else if (lower == u'y') {
            // One letter is the day of the year, and three are the two-digit year followed by that
            // day: 5 February 2024 under "yyy" gives "2436".
            if (n == 1)
                out += QString::number(date.dayOfYear());
            else if (n <= 3)
                out += twoDigits(date.year() % 100)
                       + (n == 3 ? QString::number(date.dayOfYear()) : QString());
            else
                out += QString::number(date.year()).rightJustified(4, u'0');
        } else if (lower == u'h') {
            int hour = time.hour();
            if (twelveHour) {
                // Hour 0 shows as 12 and hour 13 as 1.
                hour %= 12;
                if (hour == 0)
                    hour = 12;
            }
            out += n == 1 ? QString::number(hour) : twoDigits(hour);
            hourToken = true;
        } else if (lower == u'n') {
            out += n == 1 ? QString::number(time.minute()) : twoDigits(time.minute());
        } else if (lower == u's') {
            out += n == 1 ? QString::number(time.second()) : twoDigits(time.second());
        } else if (lower == u'w') {
            // Turns Qt's Monday 1 to Sunday 7 into Sunday 1 to Saturday 7.
            out += n == 1 ? QString::number(date.dayOfWeek() % 7 + 1)
                          : QString::number(weekOfYear(date));
        } else if (lower == u'q') {
            // Integer division by three: November gives 10 / 3 + 1 = 4.
            out += QString::number((date.month() - 1) / 3 + 1);
        } else if (lower == u't' && n == 5) {
            out += longTime(locale, time);
        } else if (lower == u'c' && n == 1) {
            out += locale.toString(date, QLocale::ShortFormat);
            // Midnight counts as "no time given", so a plain date shows without 00:00:00.
            if (time.msecsSinceStartOfDay() != 0)
                out += u' ' + longTime(locale, time);
        } else {
            out += pattern.mid(i, n);
            i += n;
            continue; // literals keep an hour's claim on a following "m" ("hh:mm")
        }
        // Any other token ends the hour's claim: in "hh:nn mm" the last pair is the month.
        afterHour = hourToken;
        i += n;
    }
    return out;
}

// --- numbers ------------------------------------------------------------------------------------

// Splits at ";" outside quotes and escapes.
QStringList sections(const QString &pattern)
{
    // Starts with one empty part, so callers may read the first section even of an empty pattern.
    QStringList parts{QString()};
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c == u'\\' && i + 1 < pattern.size()) {
            // Escapes and quotes are copied with their marks, because formatSection interprets
            // them again.
            parts.last() += pattern.mid(i, 2);
            ++i;
        } else if (c == u'"') {
            const qsizetype end = pattern.indexOf(u'"', i + 1);
            const qsizetype stop = end < 0 ? pattern.size() - 1 : end;
            parts.last() += pattern.mid(i, stop - i + 1);
            i = stop;
        } else if (c == u';') {
            parts.append(QString());
        } else {
            parts.last() += c;
        }
    }
    return parts;
}

// Digits of |value| rounded half away from zero to `decimals` places, from the value's
// 15-significant-digit decimal form (so 1.005 counts as 1.005, not as its binary neighbour).
void roundedDigits(double value, int decimals, QString *integerDigits, QString *fractionDigits)
{
    // One digit before the point and 14 after make the 15. For 1.005 with two decimals the digits
    // are "100500000000000" with the point after the first; "100" is kept, the next digit 5 rounds
    // it up to "101", and the result is "1" and "01".
    const QString sci = QString::number(std::fabs(value), 'e', 14); // d.dddddddddddddde±XX
    const int exponent = sci.mid(sci.indexOf(u'e') + 1).toInt();
    QString mantissa = sci.left(sci.indexOf(u'e')).remove(u'.');
    // Place the point: digits before it = exponent + 1.
    int pointAt = exponent + 1;
    // Small values get their leading zeros back: 0.05 has exponent -2, so one zero goes in front
    // and the point stands before it.
    if (pointAt <= 0) {
        mantissa = QString(-pointAt, u'0') + mantissa;
        pointAt = 0;
    }
    // Guarantees a digit after the last kept one, which the rounding test reads; large values such
    // as 1e20 need it too.
    if (mantissa.size() < pointAt + decimals + 1)
        mantissa += QString(pointAt + decimals + 1 - mantissa.size(), u'0');
    QString kept = mantissa.left(pointAt + decimals);
    const bool roundUp = mantissa[pointAt + decimals] >= u'5';
    if (roundUp) {
        // The carry runs left through the nines. 9.99 to one decimal keeps "99", which turns to
        // "00" and gains a leading 1, so the point moves and the result is 10.0. With nothing
        // kept, as for 0.5 to no decimals, the same branch yields "1".
        qsizetype k = kept.size() - 1;
        while (k >= 0 && kept[k] == u'9') {
            kept[k] = u'0';
            --k;
        }
        if (k < 0) {
            kept.prepend(u'1');
            ++pointAt;
        } else {
            kept[k] = QChar(kept[k].unicode() + 1);
        }
    }
    QString whole = kept.left(pointAt);
    while (whole.size() > 1 && whole.startsWith(u'0'))
        whole.remove(0, 1);
    // A zero whole part is returned empty, so that "#" shows nothing for it; a "0" placeholder
    // pads it back in formatSection.
    if (whole == u"0"_s)
        whole.clear();
    *integerDigits = whole;
    *fractionDigits = kept.mid(pointAt);
}

QString groupDigits(const QString &digits, const QString &separator)
{
    QString out;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        // A separator goes in wherever the digits still to come are a multiple of three: 1234567
        // gets one before the 2 and one before the 5.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += separator;
        out += digits[i];
    }
    return out;
}

// One piece of a number section, in pattern order. formatSection refers to tokens by their index,
// so the list must stay unchanged once the slots are collected.
struct Token
{
    enum Kind { Literal, Digit, Point } kind;
    QString text; // a literal's text, or "0"/"#" for a digit
};

// Writes the magnitude of value through one section. The sign is dropped in roundedDigits, and
// Format adds it where it is needed.
QString formatSection(double value, const QString &section)
{
    // Tokenise; "," between digit placeholders only switches grouping on.
    QList<Token> tokens;
    bool grouping = false;
    bool percent = false;
    bool seenDigit = false;
    for (qsizetype i = 0; i < section.size(); ++i) {
        const QChar c = section[i];
        if (c == u'\\') {
            if (i + 1 < section.size())
                tokens.append(Token{Token::Literal, section.mid(i + 1, 1)});
            ++i;
        } else if (c == u'"') {
            const qsizetype end = section.indexOf(u'"', i + 1);
            tokens.append(Token{Token::Literal, section.mid(i + 1, end < 0 ? -1 : end - i - 1)});
            i = end < 0 ? section.size() : end;
        } else if (c == u'0' || c == u'#') {
            tokens.append(Token{Token::Digit, QString(c)});
            seenDigit = true;
        } else if (c == u'.') {
            // Further points are kept as tokens too, but the first one alone separates whole from
            // fraction slots.
            tokens.append(Token{Token::Point, {}});
        } else if (c == u',' && seenDigit) {
            // A comma before the first placeholder falls to the branch below and is printed as
            // text.
            grouping = true;
        } else {
            // The sign stays in the text as well as scaling the value: 0.256 under "0.00%" gives
            // "25.60%". A quoted or escaped "%" does not scale.
            if (c == u'%')
                percent = true;
            tokens.append(Token{Token::Literal, QString(c)});
        }
    }
    if (percent)
        value *= 100;

    qsizetype pointIndex = -1;
    for (qsizetype k = 0; k < tokens.size(); ++k) {
        if (tokens[k].kind == Token::Point) {
            pointIndex = k;
            break;
        }
    }
    // Indexes of the placeholders on each side of the point; the number of fraction slots sets the
    // decimals to round to.
    QList<qsizetype> intSlots, fracSlots;
    for (qsizetype k = 0; k < tokens.size(); ++k) {
        if (tokens[k].kind != Token::Digit)
            continue;
        (pointIndex >= 0 && k > pointIndex ? fracSlots : intSlots).append(k);
    }
    if (intSlots.isEmpty() && fracSlots.isEmpty()) {
        QString out; // no placeholder: the pattern is the text
        for (const Token &t : tokens)
            out += t.kind == Token::Point ? QLocale().decimalPoint() : t.text;
        return out;
    }

    QString intDigits, fracDigits;
    roundedDigits(value, int(fracSlots.size()), &intDigits, &fracDigits);
    // The leftmost "0" sets the minimum width, and a "#" to its right counts as well: "#,##0"
    // needs one digit, while "0##" needs three and shows 5 as "005".
    qsizetype minInt = 0;
    for (qsizetype s = 0; s < intSlots.size(); ++s) {
        if (tokens[intSlots[s]].text == u"0"_s) {
            minInt = intSlots.size() - s;
            break;
        }
    }
    if (intDigits.size() < minInt)
        intDigits = QString(minInt - intDigits.size(), u'0') + intDigits;
    // Optional fraction digits drop their trailing zeros.
    qsizetype fracKeep = fracDigits.size();
    // 1.5 under "0.0#" loses its last zero and shows "1.5". The point is a token of its own and
    // stays, so 2 under "0.##" shows as "2.".
    while (fracKeep > 0 && tokens[fracSlots[fracKeep - 1]].text == u"#"_s
           && fracDigits[fracKeep - 1] == u'0')
        --fracKeep;

    const QLocale locale;
    // Parallel to tokens. Slots left empty print nothing, which is how unused "#" placeholders
    // vanish.
    QList<QString> slotText(tokens.size());
    if (!intSlots.isEmpty()) {
        if (grouping) {
            // Separators depend on the whole number, so all its digits go into the first slot and
            // the other whole slots stay empty.
            slotText[intSlots.first()] = groupDigits(intDigits, locale.groupSeparator());
        } else {
            // Right-aligned over the slots; the first slot takes every digit left over.
            qsizetype d = intDigits.size();
            // Filling from the right keeps literals between placeholders in place: 12345 under
            // "00-00" becomes "123-45".
            for (qsizetype s = intSlots.size() - 1; s >= 0; --s) {
                if (s == 0)
                    slotText[intSlots[s]] = intDigits.left(d);
                else if (d > 0)
                    slotText[intSlots[s]] = intDigits.mid(--d, 1);
            }
        }
    } else if (!intDigits.isEmpty()) {
        // Fraction slots exist only behind a point, so with no whole slots pointIndex is valid
        // here.
        slotText[pointIndex] = intDigits; // ".00" still shows the whole part
    }
    for (qsizetype s = 0; s < fracKeep; ++s)
        slotText[fracSlots[s]] = fracDigits.mid(s, 1);

    QString out;
    for (qsizetype k = 0; k < tokens.size(); ++k) {
        switch (tokens[k].kind) {
        case Token::Literal:
            out += tokens[k].text;
            break;
        case Token::Digit:
            out += slotText[k];
            break;
        case Token::Point:
            // The slot text before the point is empty unless the pattern had no whole
            // placeholders.
            out += slotText[k] + locale.decimalPoint();
            break;
        }
    }
    return out;
}

// Replaces a named format when the pattern is exactly that name, in any case; other patterns pass
// through unchanged.
QString namedNumberPattern(const QString &pattern)
{
    if (pattern.compare(u"Fixed"_s, Qt::CaseInsensitive) == 0)
        return u"0.00"_s;
    if (pattern.compare(u"Standard"_s, Qt::CaseInsensitive) == 0)
        return u"#,##0.00"_s;
    if (pattern.compare(u"Percent"_s, Qt::CaseInsensitive) == 0)
        return u"0.00%"_s;
    return pattern;
}

QString namedDatePattern(const QString &pattern)
{
    static const struct
    {
        QString name, pattern;
    } names[] = {{u"General Date"_s, u"c"_s},
                 {u"Long Date"_s, u"dddddd"_s},
                 {u"Short Date"_s, u"ddddd"_s},
                 {u"Long Time"_s, u"ttttt"_s},
                 {u"Short Time"_s, u"hh:nn"_s},
                 {u"Medium Time"_s, u"hh:nn AM/PM"_s}};
    // The match covers the whole pattern, so a name inside a longer pattern is read letter by
    // letter instead.
    for (const auto &n : names) {
        if (pattern.compare(n.name, Qt::CaseInsensitive) == 0)
            return n.pattern;
    }
    return pattern;
}

} // namespace

QString Format(const QDateTime &dateTime, const QString &pattern)
{
    return formatDateTime(dateTime, pattern.isEmpty() ? u"c"_s : namedDatePattern(pattern));
}

QString Format(double number, const QString &pattern)
{
    if (pattern.isEmpty() || pattern.compare(u"General Number"_s, Qt::CaseInsensitive) == 0)
        return CStr(number);
    // The sections stand for positive, negative and zero values in that order; a missing or empty
    // one falls back to the first.
    const QStringList parts = sections(namedNumberPattern(pattern));
    // The negative section gets the magnitude and no minus sign, so it must show the sign itself:
    // -5 under "0;(0)" is "(5)".
    if (number < 0 && parts.size() > 1 && !parts[1].isEmpty())
        return formatSection(-number, parts[1]);
    if (number == 0 && parts.size() > 2 && !parts[2].isEmpty())
        return formatSection(0, parts[2]);
    const QString text = formatSection(number, parts[0]);
    // The minus goes before the whole text, literals included: -5 under "$0" is "-$5".
    return number < 0 ? u'-' + text : text;
}

QString Format(const QVariant &value, const QString &pattern)
{
    switch (value.typeId()) {
    case QMetaType::QDateTime:
        return Format(value.toDateTime(), pattern);
    case QMetaType::QDate:
        return Format(QDateTime(value.toDate(), QTime(0, 0)), pattern);
    case QMetaType::QTime:
        // A lone time is placed on day 0, so date symbols in the pattern show 30 December 1899.
        return Format(QDateTime(OleEpoch(), value.toTime()), pattern);
    case QMetaType::QString:
        // A text that is a number is formatted as one; any other text comes back unchanged and the
        // pattern is ignored.
        if (const auto number = ParseNumber(value.toString()))
            return Format(*number, pattern);
        return value.toString();
    default:
        // Booleans come through here as numbers, so True under "Fixed" shows "-1.00".
        if (const auto number = ToNumber(value))
            return Format(*number, pattern);
        return value.toString();
    }
}

} // namespace qx::platform::vb
