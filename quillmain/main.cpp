// Quillmain's entry.
#include <core/GlobalStart.h>
#include <mainwindow/MainWindowStart.h>
#include <platform/runtime/LocalTimeZone.h>

#include <QApplication>

int main(int argc, char *argv[])
{
    qx::platform::ReadLocalTimeZoneOnce();
    QApplication app(argc, argv);
    qx::MainWindowStart mainWindow;
    if (qx::Global::Main() != qx::Global::StartEnd::MainWindowRunning)
        return 0; // handed over (to the running instance, the update launcher) or asked to end
    return app.exec();
}
