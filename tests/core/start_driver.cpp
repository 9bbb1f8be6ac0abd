// A program for the two-process start tests: the real start-up with a plain main window that
// records what the hand-over asks of it.
#include <core/FormXtend.h>
#include <core/Global.h>
#include <core/GlobalStart.h>
#include <core/MainWindowServices.h>
#include <core/ProgramFolder.h>

#include <QApplication>
#include <QFile>
#include <QTimer>
#include <QWidget>

using namespace Qt::Literals::StringLiterals;
using namespace qx;

namespace {

void record(const QString &line)
{
    // Opened and closed for each line, so what was recorded is on disk however the process ends,
    // and new lines go behind the earlier ones.
    QFile file(qEnvironmentVariable("QX_DRIVER_OUT"));
    if (file.open(QIODevice::Append))
        file.write((line + u'\n').toUtf8());
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget *window = nullptr;
    FormXtend track;
    MainWindowServices services;
    services.LoadMainWindow = [&](bool show) {
        window = new QWidget;
        window->setWindowTitle(u"Quillbox\u00A0"_s);
        track.FormExtender_Start(window);
        if (show)
            window->show();
        record(u"loaded"_s);
    };
    services.OeffneMemo = [&](const QString &path) {
        record(u"OeffneMemo "_s + path);
        // Queued instead of called, because quit has no effect before exec is running; the timer
        // fires once the loop has started.
        QTimer::singleShot(0, &app, &QCoreApplication::quit);
    };
    Global::SetMainWindowServices(services);
    Global::SetProgramFolder(qEnvironmentVariable("QX_PROGRAM_FOLDER"));

    const Global::StartEnd end = Global::Main();
    record(u"end %1 settings %2"_s.arg(int(end)).arg(Global::Settings ? 1 : 0));
    // Exit codes from 10 up tell how the start ended, for example 12 for the value 2, while a
    // normal quit gives 0.
    if (end != Global::StartEnd::MainWindowRunning)
        return 10 + int(end);
    QTimer::singleShot(30000, &app, &QCoreApplication::quit); // never outlives its test
    const int code = app.exec();
    // Tracking stops while the window still exists; only then is it deleted.
    track.FormExtender_Stop();
    delete window;
    return code;
}
