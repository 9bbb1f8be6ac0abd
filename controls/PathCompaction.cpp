/*
 * Tries three forms in turn and returns the first that fits: the whole text, a cut head with the
 * last path part, then a cut last part alone. Both cut forms use one binary search over the number
 * of kept characters.
 */
#include "PathCompaction.h"

#include <QFontMetrics>

#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace qx {

namespace {

// The largest n in [0, limit] for which fits(n) holds, fits being true up to some point;
// -1 when even fits(0) fails.
qsizetype largestFitting(qsizetype limit, const std::function<bool(qsizetype)> &fits)
{
    if (!fits(0))
        return -1;
    qsizetype low = 0, high = limit;
    while (low < high) {
        // Rounding up keeps the loop moving: with low 3 and high 4, mid is 4, while rounding down
        // would give 3 again and never end.
        const qsizetype mid = low + (high - low + 1) / 2;
        if (fits(mid))
            low = mid;
        else
            high = mid - 1;
    }
    return low;
}

} // namespace

QString CompactPath(const QString &text, const QFontMetrics &metrics, int pixelWidth)
{
    const auto fits = [&](const QString &s) {
        return metrics.horizontalAdvance(s) <= pixelWidth;
    };
    if (fits(text))
        return text;
    const QString ellipsis = u"..."_s;
    const qsizetype cut = qMax(text.lastIndexOf(u'\\'), text.lastIndexOf(u'/'));
    // The separator stays with the last part: "C:\a\b.txt" splits into "C:\a" and "\b.txt".
    const QString last = cut >= 0 ? text.mid(cut) : QString();
    const QString head = cut >= 0 ? text.left(cut) : text;
    const qsizetype kept = largestFitting(head.size(), [&](qsizetype n) {
        return fits(head.left(n) + ellipsis + last);
    });
    if (kept >= 0)
        return head.left(kept) + ellipsis + last;
    const QString tail = cut >= 0 ? last.mid(1) : text;
    const qsizetype shown = largestFitting(tail.size(), [&](qsizetype n) {
        return fits(tail.left(n) + ellipsis);
    });
    if (shown >= 0)
        return tail.left(shown) + ellipsis;
    return QString();
}

} // namespace qx
