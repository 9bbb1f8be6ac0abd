/*
 * Runs a helper program without blocking and reports its outcome through a callback. The end of
 * the process, a failed start and a timer compete to settle it; the first one wins and the later
 * ones are dropped. The process object belongs to the application and is deleted after its end or
 * failed start, which also cancels a timer still waiting on it.
 */
#include "HelperProcess.h"

#include <QCoreApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

#include <memory>
#include <utility>

namespace qx::platform::shell {

bool StartHelper(const QString &program, const QStringList &arguments, HelperSettled settled)
{
    const QString path = QStandardPaths::findExecutable(program);
    if (path.isEmpty())
        return false;
    auto *process = new QProcess(QCoreApplication::instance());
    process->setProgram(path);
    process->setArguments(arguments);
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    // Shared because each connection holds its own copy of settle; a plain captured bool would let
    // every copy report once.
    auto told = std::make_shared<bool>(false);
    const auto settle = [settled, told](bool done, int exitCode) {
        if (std::exchange(*told, true) || !settled)
            return;
        // Never inside start(): the caller may still be setting up around the call.
        QTimer::singleShot(0, QCoreApplication::instance(), [settled, done, exitCode] {
            settled(done, exitCode);
        });
    };
    QObject::connect(process,
                     &QProcess::finished,
                     process,
                     [settle, process](int code, QProcess::ExitStatus status) {
                         // After a crash the exit code has no meaning, so -1 is told instead.
                         const bool normal = status == QProcess::NormalExit;
                         settle(normal && code == 0, normal ? code : -1);
                         process->deleteLater();
                     });
    QObject::connect(process,
                     &QProcess::errorOccurred,
                     process,
                     [settle, process](QProcess::ProcessError error) {
                         // A crash also arrives here but is followed by finished, which settles
                         // it. A failed start has no finished signal, so it must be settled and
                         // cleaned up here.
                         if (error != QProcess::FailedToStart)
                             return;
                         settle(false, -1);
                         process->deleteLater();
                     });
    // A helper that outlives the wait is left to end on its own; the application owns it.
    QTimer::singleShot(StillRunningMeansDoneMs, process, [settle] { settle(true, 0); });
    // Comes last because a start failure can be signalled from within this call, when the
    // connections must already exist.
    process->start();
    return true;
}

} // namespace qx::platform::shell
