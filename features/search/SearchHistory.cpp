/*
 * Keeps a list of searched texts, newest first, and turns it into one setting string and back. A
 * leading separator marks the JSON form; where what follows is not an array of strings alone,
 * FromSettingText falls back to splitting at the separator.
 */
#include "SearchHistory.h"

#include <QJsonArray>
#include <QJsonDocument>

using namespace Qt::Literals::StringLiterals;

namespace qx::SearchHistory {

namespace {

const QString Separator = u"¿"_s;

} // namespace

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

QString SettingText(const QStringList &entries)
{
    // An empty entry counts as well as the separator: "" and "a" would join to "¿a", which begins
    // like the JSON form. An empty list passes the test and joins to an empty string, which
    // FromSettingText reads as an empty list again.
    const bool joinable = std::none_of(entries.cbegin(), entries.cend(), [](const QString &e) {
        return e.isEmpty() || e.contains(Separator);
    });
    if (joinable)
        return entries.join(Separator);
    return Separator
           + QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(entries))
                                       .toJson(QJsonDocument::Compact));
}

QStringList FromSettingText(const QString &text)
{
    if (text.isEmpty())
        return {};
    if (text.startsWith(Separator)) {
        QJsonParseError error{};
        const QJsonDocument doc = QJsonDocument::fromJson(text.mid(Separator.size()).toUtf8(),
                                                          &error);
        if (error.error == QJsonParseError::NoError && doc.isArray()) {
            const QJsonArray array = doc.array();
            if (std::all_of(array.cbegin(), array.cend(), [](const QJsonValue &v) {
                    return v.isString();
                })) {
                QStringList entries;
                for (const QJsonValue &v : array)
                    entries << v.toString();
                return entries;
            }
        }
    }
    return text.split(Separator);
}

} // namespace qx::SearchHistory
