// The main window as start-up and the single-instance receiver reach it: made when start-up
// loads it, extended so that a second start finds it, and closed before the application ends.
#pragma once

#include <memory>

namespace qx {

class FormXtend;
class frmMDI;

class MainWindowStart final
{
public:
    // Offers the main window's services to the core (Global::SetMainWindowServices).
    MainWindowStart();
    ~MainWindowStart();
    MainWindowStart(const MainWindowStart &) = delete;
    MainWindowStart &operator=(const MainWindowStart &) = delete;

    frmMDI *window() const { return m_window.get(); }

private:
    void load(bool show);

    std::unique_ptr<frmMDI> m_window;
    std::unique_ptr<FormXtend> m_track;
};

} // namespace qx
