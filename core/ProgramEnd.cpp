#include "ProgramEnd.h"
#include "MainWindowHook.h"

#include <QMetaObject>
#include <QPointer>
#include <QWidget>

#include <cstdlib>

namespace qx::Global {

namespace {

struct EndState
{
    ProgramEndHandler handler;
    bool ending = false;
};

EndState &state()
{
    static EndState s;
    return s;
}

void standardEnd(int exitCode)
{
    QPointer<QWidget> mainWindow = MainWindow();
    if (!mainWindow) {
        std::exit(exitCode); // nothing is open yet that could be saved
    }
    // Queued: the failing access returns first, and the close runs from the event loop. A
    // close that the user cancels at a save question leaves the program running as before the
    // failure, so that the next failure tells him and closes again.
    QMetaObject::invokeMethod(
            mainWindow.data(),
            [mainWindow] {
                if (mainWindow && !mainWindow->close())
                    state().ending = false;
            },
            Qt::QueuedConnection);
}

} // namespace

void EndProgram(int exitCode)
{
    EndState &s = state();
    if (s.ending)
        return;
    s.ending = true;
    if (s.handler)
        s.handler(exitCode);
    else
        standardEnd(exitCode);
}

bool ProgramEnding()
{
    return state().ending;
}

void SetProgramEndHandler(ProgramEndHandler handler)
{
    state().handler = std::move(handler);
    state().ending = false;
}

} // namespace qx::Global
