// Starting programs with argument lists, never through a shell command line.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace qx::platform::shell {

// Starts program detached in workingFolder ("" keeps the current one); true when it started.
bool StartProgram(const QString &program,
                  const QStringList &arguments,
                  const QString &workingFolder = {});

// Test seam: receives every start instead of the system. Empty: real starts again.
using ProgramStarter = std::function<
        bool(const QString &program, const QStringList &arguments, const QString &workingFolder)>;
void SetProgramStarter(ProgramStarter starter);

} // namespace qx::platform::shell
