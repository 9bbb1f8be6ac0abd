// File names of a structured export: a title made fit for a file name, and the names already
// written in one run, so that a second memo of the same name gets " (2)", " (3)", ...
#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

namespace qx::ExportNames {

// Every "/", ":", "?", "<", ">", "\" and control character becomes "_".
QString ReplaceNameChars(const QString &text);

// The title with its trailing dots removed ("x" when nothing is left), then cleaned as above:
// every title is one folder level, never "." or "..".
QString FileTitle(const QString &title);

// The names written in one run, compared without regard to case, with their extension: two
// memos of one title only clash when their files would.
class UsedNames final
{
public:
    // The relative path (titles joined by "/") that is still free for extension: the path
    // itself, else the path followed by " (2)", " (3)", ...; the answer is taken.
    QString Claim(const QString &relativePath, const QString &extension);

private:
    QSet<QString> m_used;
    QHash<QString, int> m_nextNumber; // per name: where the search for a free number goes on
};

} // namespace qx::ExportNames
