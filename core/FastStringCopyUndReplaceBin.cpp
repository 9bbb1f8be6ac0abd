#include "FastStringCopyUndReplaceBin.h"

#include <platform/runtime/Assert.h>

#include <QRandomGenerator>

#include <cmath>

namespace qx::FastStringCopyUndReplaceBin {

namespace {

// Only the first s_used characters of s_buffer are text; the rest is blank reserve.
QString s_buffer;
qsizetype s_used = 0;

constexpr qsizetype kClearedBufferLength = 100;

// Ranks by upper-case form, characters compared exactly: "a" and "A" rank equal, "a" before "B".
int rank(const QString &a, const QString &b)
{
    return a.toUpper().compare(b.toUpper(), Qt::CaseSensitive);
}

void quickSort(QStringList &items, qsizetype first, qsizetype last)
{
    while (last > first) {
        if (last - first == 1) {
            if (rank(items[first], items[last]) > 0)
                SwapItems(items[first], items[last]);
            return;
        }
        const double fraction = QRandomGenerator::global()->generateDouble();
        const auto pivotIndex = qsizetype(std::nearbyint(fraction * double(last - first))) + first;
        SwapItems(items[pivotIndex], items[last]);
        const QString pivot = items[last].toUpper();

        qsizetype i = first;
        qsizetype j = last;
        do {
            while (i < j && items[i].toUpper().compare(pivot, Qt::CaseSensitive) <= 0)
                ++i;
            while (j > i && items[j].toUpper().compare(pivot, Qt::CaseSensitive) >= 0)
                --j;
            if (i < j)
                SwapItems(items[i], items[j]);
        } while (i < j);
        SwapItems(items[i], items[last]);

        // The smaller part first (the upper one on a tie), the larger one by the loop, so the
        // recursion stays logarithmic.
        if (i - first < last - i) {
            quickSort(items, first, i - 1);
            first = i + 1;
        } else {
            quickSort(items, i + 1, last);
            last = i - 1;
        }
    }
}

} // namespace

void ClearBuffer()
{
    s_buffer = QString(kClearedBufferLength, u' ');
    s_used = 0;
}

void AppendToBuffer(const QString &text)
{
    if (s_buffer.size() < s_used + text.size())
        s_buffer.resize(2 * s_buffer.size() + text.size(), u' ');
    std::copy(text.cbegin(), text.cend(), s_buffer.begin() + s_used);
    s_used += text.size();
}

QString BufferText()
{
    return s_buffer.left(s_used);
}

qsizetype BufferCapacity()
{
    return s_buffer.size();
}

void FastReplace(QString &result,
                 const QString &source,
                 const QString &searchIn,
                 const QString &find,
                 const QString &replaceWith,
                 int start,
                 int count)
{
    QX_ASSERT(source.size() == searchIn.size(), result = source; return );
    qsizetype at = find.isEmpty() || count < 1 ? -1 : searchIn.indexOf(find, qMax(start, 1) - 1);
    if (at < 0) {
        result = source;
        return;
    }
    if (replaceWith.size() == find.size()) {
        // Same length: one copy of the source, overwritten in place.
        QString out = source;
        for (int done = 0; at >= 0 && done < count; ++done) {
            std::copy(replaceWith.cbegin(), replaceWith.cend(), out.begin() + at);
            at = searchIn.indexOf(find, at + find.size());
        }
        result = std::move(out);
        return;
    }
    // Different length: every character is written once into a buffer reserved up front.
    QString out;
    out.reserve(replaceWith.size() > find.size() ? source.size() + replaceWith.size()
                                                 : source.size());
    qsizetype copiedTo = 0;
    for (int done = 0; at >= 0 && done < count; ++done) {
        out.append(QStringView(source).mid(copiedTo, at - copiedTo));
        out.append(replaceWith);
        copiedTo = at + find.size();
        at = searchIn.indexOf(find, copiedTo);
    }
    out.append(QStringView(source).mid(copiedTo));
    result = std::move(out);
}

void SortStrings(QStringList &items, qsizetype first, qsizetype last)
{
    if (items.isEmpty())
        return;
    if (last == 0)
        last = items.size() - 1;
    QX_ASSERT(first >= 0 && last < items.size(), return );
    quickSort(items, first, last);
}

void SwapItems(QString &a, QString &b)
{
    a.swap(b);
}

} // namespace qx::FastStringCopyUndReplaceBin
