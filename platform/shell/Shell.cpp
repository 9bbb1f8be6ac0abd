/*
 * Passes urls and files to the desktop and looks up the default program of a file type, each
 * through a replaceable function that is consulted first. OpenFileOfType combines the two and
 * opens a file only after the lookup has named a program.
 */
#include "Shell.h"

#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>

namespace qx::platform::shell {

namespace {
UrlOpener &openerSlot()
{
    static UrlOpener opener;
    return opener;
}
DefaultProgramLookup &lookupSlot()
{
    static DefaultProgramLookup lookup;
    return lookup;
}

constexpr int LookupMilliseconds = 2000;

QString askDesktop(const QString &mimeType)
{
    const QString xdgMime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (xdgMime.isEmpty())
        return {};
    QProcess query;
    query.start(xdgMime, {QStringLiteral("query"), QStringLiteral("default"), mimeType});
    // Blocks the calling thread, at worst for about four seconds: two for the answer and two more
    // after the kill, so that the process has normally ended before its object is destroyed. A
    // failed start also comes through here.
    if (!query.waitForFinished(LookupMilliseconds)) {
        query.kill();
        query.waitForFinished(LookupMilliseconds);
        return {};
    }
    if (query.exitStatus() != QProcess::NormalExit || query.exitCode() != 0)
        return {};
    // The answer ends with a newline, which is trimmed; blank output thus becomes "", the sign for
    // no default program.
    return QString::fromUtf8(query.readAllStandardOutput()).trimmed();
}
} // namespace

bool OpenUrl(const QUrl &url)
{
    if (const UrlOpener &opener = openerSlot())
        return opener(url);
    return url.isValid() && QDesktopServices::openUrl(url);
}

void SetUrlOpener(UrlOpener opener)
{
    openerSlot() = std::move(opener);
}

QString DefaultProgramFor(const QString &mimeType)
{
    if (const DefaultProgramLookup &lookup = lookupSlot())
        return lookup(mimeType);
    return askDesktop(mimeType);
}

bool OpenFileOfType(const QString &path, const QString &mimeType)
{
    if (DefaultProgramFor(mimeType).isEmpty())
        return false;
    return OpenUrl(QUrl::fromLocalFile(path));
}

void SetDefaultProgramLookup(DefaultProgramLookup lookup)
{
    lookupSlot() = std::move(lookup);
}

} // namespace qx::platform::shell
