// The memo databases the program opens at start: the rows of the options dialog's list and
// their stored form in the settings "AStartE1" to "AStartE8".
#pragma once

#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace qx {

// One row: a memo file (folder and name) or a server database (its caption and id).
struct StartupEntry
{
    QString location; // the file's folder ending in "/", or ServerLocation
    QString name;     // the file name, or the database's caption
    QString id;       // the server database's id; empty for a file

    QString path() const { return location + name; }
    // A whole number other than 0 in the id makes a server entry.
    bool isServer() const;
    bool operator==(const StartupEntry &) const = default;
};

namespace StartupList {

inline constexpr int MaxEntries = 8;
inline const QString ServerLocation = QStringLiteral("Microsoft SQL-Server");

StartupEntry ForFile(const QString &path);
StartupEntry ForServer(const QString &caption, const QString &id);
// "12|Team" is server database 12; any other text is a path.
StartupEntry FromStored(const QString &value);
QString StoredForm(const StartupEntry &entry);

// The stored entries from n = 1 on; the first empty value ends the list.
QList<StartupEntry> Load(const std::function<QString(int n)> &storedValue);

// Why a path or caption cannot be stored: "|" would split it when read back.
std::optional<QString> Refusal(const QString &text);

} // namespace StartupList

} // namespace qx
