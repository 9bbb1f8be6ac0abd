// Desktop entry files (".desktop") that start a program with arguments: the shortcuts of this
// system.
#pragma once

#include <QString>
#include <QStringList>

namespace qx::platform::shell {

struct DesktopEntry
{
    QString name;
    QString comment;
    QString program;
    QStringList arguments;
    QString workingFolder;
    QString icon;
    // Given to the desktop unquoted after the arguments ("%f": the opened file).
    QString fieldCode;
    QStringList mimeTypes;
};

// One Exec argument quoted and escaped so that the desktop passes it back unchanged: no
// argument can add another one, and "%" never becomes a field code.
QString QuoteExecArgument(const QString &argument);

// The file's text.
QString DesktopEntryText(const DesktopEntry &entry);

// The program and arguments of a desktop entry file's Exec key as the desktop reads them,
// field codes left out; empty when the text has none.
QStringList ExecArguments(const QString &fileText);

// Writes the entry to path, replacing the file only when the whole text was written.
bool WriteDesktopEntry(const QString &path, const DesktopEntry &entry);

} // namespace qx::platform::shell
