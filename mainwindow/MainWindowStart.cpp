#include "MainWindowStart.h"
#include "TrayIcon.h"
#include "frmMDI.h"
#include "mdXpThemeSupport.h"

#include <core/FormXtend.h>
#include <core/Global.h>
#include <core/MainWindowServices.h>
#include <database/GlobalClientConfig.h>
#include <platform/docking/DocumentHost.h>

namespace qx {

MainWindowStart::MainWindowStart()
{
    MainWindowServices services;
    services.ThemeSupport = [] {
        mdXpThemeSupport::InitCommonControlsXP();
        return mdXpThemeSupport::ThemesActive();
    };
    services.LoadMainWindow = [this](bool show) {
        load(show);
    };
    services.SystemTray = [this](bool toTray) {
        if (m_window)
            m_window->SystemTray(toTray);
    };
    services.IsInTray = [this] {
        return m_window && m_window->trayIcon().isShown();
    };
    services.DocumentCount = [this] {
        return m_window && m_window->Documents ? m_window->Documents->count() : 0;
    };
    services.ReadClientConfig = [] { Global::ReadClientConfig(); };
    Global::SetMainWindowServices(std::move(services));
}

MainWindowStart::~MainWindowStart()
{
    Global::SetMainWindowServices({});
    m_track.reset();
    m_window.reset();
}

void MainWindowStart::load(bool show)
{
    if (m_window)
        return;
    m_window = std::make_unique<frmMDI>();
    m_window->Form_Load();
    // From here on a second start reaches this window.
    if (Global::IsCompiled) {
        m_track = std::make_unique<FormXtend>();
        m_track->FormExtender_Start(m_window.get());
    }
    if (show && !m_window->trayIcon().isShown())
        m_window->show();
}

} // namespace qx
