#include "SearchHistory.h"

namespace qx::SearchHistory {

QStringList AddToSearchHistory(QStringList entries, const QString &text)
{
    if (text.isNull())
        return entries;
    entries.removeAll(text);
    entries.prepend(text);
    while (entries.size() > MaxEntries)
        entries.removeLast();
    return entries;
}

} // namespace qx::SearchHistory
