// The user's favourite fonts: the file "System/UserFont.fcf" in the settings folder, which the
// program's font boxes show instead of every screen font while "UseAllFonts" is "0".
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace qx::FavouriteFonts {

QString FilePath();

// The favourites as stored, one name per line; empty when there is no file.
QStringList Read(const QString &path);

// The rows of fonts to tick: each stored name is looked for from the last match on, so a
// name out of the list's order, or no longer installed, is passed over.
QList<int> TickedRows(const QStringList &fonts, const QStringList &favourites);

// Replaces the file with the names, each line ending in CR LF. An error text, empty when done;
// the old file stays when the new one cannot be written whole.
QString Write(const QString &path, const QStringList &names);

} // namespace qx::FavouriteFonts
