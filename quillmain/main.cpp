// Quillmain's entry.
#include <core/Global.h>
#include <core/GlobalMessages.h>
#include <mainwindow/TrayIcon.h>
#include <mainwindow/frmMDI.h>
#include <mainwindow/mdXpThemeSupport.h>

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    qx::Global::InstallErrorReporter();
    qx::mdXpThemeSupport::InitCommonControlsXP();
    qx::Global::ThemesActive = qx::mdXpThemeSupport::ThemesActive();
    qx::frmMDI window;
    window.Form_Load();
    if (!window.trayIcon().isShown())
        window.show();
    return app.exec();
}
