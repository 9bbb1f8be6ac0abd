// Quillmain's entry.
#include <controls/cRegSettings.h>
#include <core/Global.h>
#include <core/GlobalSettings.h>
#include <mainwindow/TrayIcon.h>
#include <mainwindow/frmMDI.h>
#include <mainwindow/mdXpThemeSupport.h>

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // Until the start routine takes over: the settings object and the start argument.
    qx::cRegSettings settings;
    qx::Global::ConfigureProgramSettings(settings);
    qx::Global::Settings = &settings;
    if (argc > 1)
        qx::Global::StartArgument = QString::fromLocal8Bit(argv[1]);
    qx::mdXpThemeSupport::InitCommonControlsXP();
    qx::Global::ThemesActive = qx::mdXpThemeSupport::ThemesActive();
    qx::frmMDI window;
    window.Form_Load();
    if (!window.trayIcon().isShown())
        window.show();
    return app.exec();
}
