/*
 * Writes two shell scripts into a temporary folder and puts that folder first on PATH. Each script
 * appends its arguments to a log of its own, which calls() later cuts back into one list per call.
 */
#include "DesktopHelpers.h"

#include "EnvironmentOverride.h"

#include <QFile>

using namespace Qt::Literals::StringLiterals;

namespace qx::test {

namespace {

// Each call: its arguments one per line, then this line.
constexpr char CallEnd[] = "--end-of-call--";

} // namespace

DesktopHelpers::DesktopHelpers(int exitCode)
{
    for (const QString &program : {u"xdg-open"_s, u"xdg-email"_s}) {
        const QString script = m_dir.filePath(program);
        QFile file(script);
        if (!file.open(QIODevice::WriteOnly))
            continue;
        const QByteArray log = QFile::encodeName(m_dir.filePath(program + u".log"_s));
        // The end mark follows even when there are no arguments, so such a call still counts, as
        // an empty list.
        file.write("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done >> '" + log
                   + "'\necho '" + CallEnd + "' >> '" + log + "'\nexit "
                   + QByteArray::number(exitCode) + "\n");
        // Linux refuses to execute a file that is still open for writing.
        file.close();
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    m_path = std::make_unique<EnvironmentOverride>(
            "PATH", QFile::encodeName(m_dir.path()) + ':' + qgetenv("PATH"));
}

// Defined here because the header only declares EnvironmentOverride. Members go in reverse order,
// so PATH is restored before the folder is removed.
DesktopHelpers::~DesktopHelpers() = default;

QList<QStringList> DesktopHelpers::calls(const QString &program) const
{
    QFile log(m_dir.filePath(program + u".log"_s));
    // The first call creates the log; without one the program was not called.
    if (!log.open(QIODevice::ReadOnly))
        return {};
    QList<QStringList> calls;
    QStringList current;
    for (const QString &line : QString::fromUtf8(log.readAll()).split(u'\n')) {
        if (line == QLatin1String(CallEnd)) {
            calls.append(current);
            current.clear();
        } else if (!line.isEmpty()) {
            current.append(line);
        }
    }
    return calls;
}

} // namespace qx::test
