/*
 * Searches, cuts, trims and wildcard-matches text with positions that count from 1, on top of
 * QString calls that count from 0. The search functions settle out-of-range positions first and
 * then shift by one, so Qt's -1 for a missing text turns into 0. Like hands the whole text and
 * pattern to likeFrom, which walks both together and calls matchList for a bracket list. Nothing
 * here keeps state between calls.
 */
#include "VBStrings.h"

#include <algorithm>

namespace qx::platform::vb {

namespace {

Qt::CaseSensitivity sensitivity(CompareMethod compare)
{
    return compare == vbTextCompare ? Qt::CaseInsensitive : Qt::CaseSensitive;
}

bool sameChar(QChar a, QChar b, CompareMethod compare)
{
    return compare == vbTextCompare ? a.toCaseFolded() == b.toCaseFolded() : a == b;
}

// One "[...]" list starting after its "[" at pattern[p]; p is left after the "]".
// Returns false when the list is not closed (then the pattern is malformed).
bool matchList(QChar c, const QString &pattern, qsizetype &p, CompareMethod compare, bool *matched)
{
    bool negate = false;
    if (p < pattern.size() && pattern[p] == u'!') {
        negate = true;
        ++p;
    }
    bool found = false;
    bool first = true;
    // A "]" straight after "[" or "[!" is a member of the list, not its end, so "[]a]" matches "]"
    // or "a".
    while (p < pattern.size() && (pattern[p] != u']' || first)) {
        first = false;
        QChar lo = pattern[p++];
        QChar hi = lo;
        // A "-" makes a range only with a character on both sides: in "[a-]" it is read as a
        // member in the next round.
        if (p + 1 < pattern.size() && pattern[p] == u'-' && pattern[p + 1] != u']') {
            hi = pattern[p + 1];
            p += 2;
        }
        if (compare == vbTextCompare) {
            const QChar f = c.toCaseFolded();
            found = found || (f >= lo.toCaseFolded() && f <= hi.toCaseFolded());
        } else {
            found = found || (c >= lo && c <= hi);
        }
    }
    if (p >= pattern.size())
        return false;
    ++p; // the "]"
    *matched = found != negate;
    return true;
}

bool likeFrom(const QString &text,
              qsizetype t,
              const QString &pattern,
              qsizetype p,
              CompareMethod compare)
{
    while (p < pattern.size()) {
        const QChar pc = pattern[p];
        if (pc == u'*') {
            while (p < pattern.size() && pattern[p] == u'*')
                ++p;
            if (p == pattern.size())
                return true;
            // Tries each place where the star's run could end, the shortest run first, and lets a
            // recursive call match the rest. For "file7.txt" and "*#.txt" the calls from 0 to 3
            // fail on "#" and the one from 4 succeeds.
            for (qsizetype k = t; k <= text.size(); ++k) {
                if (likeFrom(text, k, pattern, p, compare))
                    return true;
            }
            return false;
        }
        if (t >= text.size())
            return false;
        const QChar c = text[t];
        if (pc == u'?') {
            ++p;
        } else if (pc == u'#') {
            if (!c.isDigit())
                return false;
            ++p;
        } else if (pc == u'[') {
            ++p;
            bool matched = false;
            if (!matchList(c, pattern, p, compare, &matched) || !matched)
                return false;
        } else {
            if (!sameChar(c, pc, compare))
                return false;
            ++p;
        }
        ++t;
    }
    return t == text.size();
}

} // namespace

qsizetype InStr(qsizetype start, const QString &text, const QString &find, CompareMethod compare)
{
    start = std::max<qsizetype>(start, 1);
    if (text.isEmpty() || start > text.size())
        return 0;
    if (find.isEmpty())
        return start;
    return text.indexOf(find, start - 1, sensitivity(compare)) + 1;
}

qsizetype InStr(const QString &text, const QString &find, CompareMethod compare)
{
    return InStr(1, text, find, compare);
}

qsizetype InStrRev(const QString &text, const QString &find, qsizetype start, CompareMethod compare)
{
    if (start == -1)
        start = text.size();
    if (start < 1 || start > text.size())
        return 0;
    if (find.isEmpty())
        return start;
    // The last index where find still ends by start: with "abcabc", "bc" and start 5 it is 3, and
    // searching back from there finds index 1, so the result is 2. A negative value must stop here
    // because lastIndexOf would count it from the end of the text.
    const qsizetype from = start - find.size();
    if (from < 0)
        return 0;
    return text.lastIndexOf(find, from, sensitivity(compare)) + 1;
}

QString Mid(const QString &text, qsizetype start, qsizetype length)
{
    start = std::max<qsizetype>(start, 1);
    if (start > text.size())
        return {};
    return text.mid(start - 1, length < 0 ? -1 : length);
}

QString Left(const QString &text, qsizetype length)
{
    // QString::left gives the whole text for a negative length; raising it to 0 gives an empty
    // one.
    return text.left(std::max<qsizetype>(length, 0));
}

QString Right(const QString &text, qsizetype length)
{
    return text.right(std::max<qsizetype>(length, 0));
}

bool Like(const QString &text, const QString &pattern, CompareMethod compare)
{
    return likeFrom(text, 0, pattern, 0, compare);
}

QString Trim(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin] == u' ')
        ++begin;
    while (end > begin && text[end - 1] == u' ')
        --end;
    return text.mid(begin, end - begin);
}

} // namespace qx::platform::vb
