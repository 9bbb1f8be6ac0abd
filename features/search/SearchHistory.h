// The search box's history list ("SuchHis"): most recent first, each text once.
#pragma once

#include <QString>
#include <QStringList>

namespace qx::SearchHistory {

inline constexpr int MaxEntries = 20;

// entries after text was searched: text first, an equal entry (exact, case-sensitive) removed,
// at most MaxEntries kept. A null text changes nothing.
QStringList AddToSearchHistory(QStringList entries, const QString &text);

// The entries as the setting keeps them: joined by "¿" while that gives them back, else (an
// entry holds "¿" or is empty) "¿" and a JSON array of the texts, which no joined list begins
// with.
QString SettingText(const QStringList &entries);
// The entries of a setting written by SettingText or by a build that only joined them.
QStringList FromSettingText(const QString &text);

} // namespace qx::SearchHistory
