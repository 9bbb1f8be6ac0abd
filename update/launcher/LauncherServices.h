// What the update launcher does to the system, in one place, so that tests can stand in for
// stopping programs, refused writes and the setup run.
#pragma once

#include "SetupRun.h"

#include <QByteArray>
#include <QString>

#include <functional>

namespace qx::kickoff {

struct LauncherServices
{
    // Asks the first running process of this user whose program file is programFile to end;
    // true when there was one.
    std::function<bool(const QString &programFile)> KillProcessByName;
    // Writes the text and a line end to a new file; true when it could be written.
    std::function<bool(const QString &path, const QString &text)> WriteTextFile;
    // Runs the checked setup copy and waits for its end.
    SetupRunner RunSetupProgram;
    // The publisher's public key that the waiting version file must be signed with.
    QByteArray PublisherKey;

    // The real system, with the publisher key of the program folder (UpdateSignature.h).
    static LauncherServices System();
};

} // namespace qx::kickoff
