/*
 * Fills the set of system actions with the real ones and reads the publisher key of the program
 * folder once, when System() is called.
 */
#include "LauncherServices.h"
#include "ProcessStop.h"

#include <core/ProgramFolder.h>
#include <core/UpdateSignature.h>

#include <QFile>

using namespace Qt::Literals::StringLiterals;

namespace qx::kickoff {

namespace {

bool writeTextFile(const QString &path, const QString &text)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return false;
    const QByteArray bytes = (text + u'\n').toUtf8();
    // write() may only fill the buffer of QFile, so flush() is needed to notice a write that the
    // system refuses, as on a full disk.
    return file.write(bytes) == bytes.size() && file.flush();
}

} // namespace

LauncherServices LauncherServices::System()
{
    LauncherServices system;
    system.KillProcessByName = &kickoff::KillProcessByName;
    system.WriteTextFile = writeTextFile;
    system.RunSetupProgram = [](const SetupStart &start) {
        return RunAndWait(start);
    };
    system.PublisherKey = UpdateSignature::PublisherKey(Global::ProgramFolder());
    return system;
}

} // namespace qx::kickoff
