/*
 * Starts a program detached through QProcess, unless a replacement starter is set, which then
 * receives the call and decides its result.
 */
#include "Programs.h"

#include <QProcess>

namespace qx::platform::shell {

namespace {
ProgramStarter &starterSlot()
{
    static ProgramStarter starter;
    return starter;
}
} // namespace

bool StartProgram(const QString &program, const QStringList &arguments, const QString &workingFolder)
{
    if (const ProgramStarter &starter = starterSlot())
        return starter(program, arguments, workingFolder);
    return QProcess::startDetached(program, arguments, workingFolder);
}

void SetProgramStarter(ProgramStarter starter)
{
    starterSlot() = std::move(starter);
}

} // namespace qx::platform::shell
