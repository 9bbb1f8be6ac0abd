// The memo databases the main window opens when it loads: the one the start argument names,
// or else those of the autostart list.
#pragma once

#include <QString>
#include <QVariant>

#include <functional>

namespace qx::StartDatabases {

struct Actions
{
    std::function<QVariant(const QString &key, const QVariant &defaultValue)> readSetting;
    std::function<bool(const QString &path)> fileExists;
    std::function<void(const QString &path)> openFile;         // OeffneMemo
    std::function<void(const QString &databaseId)> openServer; // OpenSQLMemoDB (from the list: no)
    std::function<void(const QString &memoLink)> jumpToLink;   // Jump2Bookmark
    // The message about a start argument that names a missing file (the path in its details).
    std::function<void(const QString &path)> reportMissingFile;
};

// Reads and empties startArgument as the opening requires: a ".qxr" path (any letter case) or a
// memo link ("L|...") is opened alone; anything else opens the autostart list "AStartE1".."8",
// which ends at its first empty entry. A link handed over while the file opened is followed.
void Open(QString &startArgument, const Actions &actions);

} // namespace qx::StartDatabases
