// The program's composition root: the main window as start-up and the single-instance receiver
// reach it, and every hook and service through which the layers below reach the main window,
// its memo windows and the features that are built. A reader sees here what the program is
// made of; the memo window's own set-up (frmMemo) wires the parts inside one memo window.
#pragma once

#include <memory>

namespace qx {

class FormXtend;
class frmAbout;
class frmMDI;
class TerminationRoad;
namespace platform {
class TerminationRequests;
}

class MainWindowStart final
{
public:
    // Offers the main window's services to the core (Global::SetMainWindowServices).
    MainWindowStart();
    // Takes back every service and hook, so that nothing below reaches a window that is gone.
    ~MainWindowStart();
    MainWindowStart(const MainWindowStart &) = delete;
    MainWindowStart &operator=(const MainWindowStart &) = delete;

    frmMDI *window() const { return m_window.get(); }
    // What a request to end runs; null before the main window is loaded.
    TerminationRoad *terminationRoad() const { return m_road.get(); }

    // Plugs a main window into the program: the hooks of the memo windows, the memo tree, the
    // database layer and the memo session that lead up to it, and the command owners of the
    // built features. load() runs it for the program's own window; a test that makes a window
    // of its own runs it too. The hooks hold the window weakly: once it is gone they do nothing.
    static void Connect(frmMDI &window);
    // Clears every hook that Connect set.
    static void Disconnect();

private:
    void load(bool show);
    static void showFirst(frmMDI &window);
    void exitOnTerminationRequest();

    std::unique_ptr<frmMDI> m_window;
    std::unique_ptr<FormXtend> m_track;
    // The splash screen while the program starts (kept off-screen when none is shown).
    std::unique_ptr<frmAbout> m_splash;
    // Go before the window: a request must never reach a window that is gone.
    std::unique_ptr<TerminationRoad> m_road;
    std::unique_ptr<platform::TerminationRequests> m_termination;
};

} // namespace qx
