// The search box's history list ("SuchHis"): most recent first, each text once.
#pragma once

#include <QString>
#include <QStringList>

namespace qx::SearchHistory {

inline constexpr int MaxEntries = 20;

// entries after text was searched: text first, an equal entry (exact, case-sensitive) removed,
// at most MaxEntries kept. A null text changes nothing.
QStringList AddToSearchHistory(QStringList entries, const QString &text);

} // namespace qx::SearchHistory
