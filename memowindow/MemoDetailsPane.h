// The details pane at the memo window's right edge: the details panel (fDetails), docked or
// auto-hidden behind a strip of its own with the buttons that slide it out (SideChoice) and
// dock it again (SideChoiceDock), and its placement between runs ("QXDetailsProps").
#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

QT_BEGIN_NAMESPACE
class QDockWidget;
class QMainWindow;
class QToolButton;
class QWidget;
QT_END_NAMESPACE

namespace qx::platform {
class Pane;
class PaneHost;
enum class PaneAction;
} // namespace qx::platform

namespace qx {

class MemoDetailsPane final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY(MemoDetailsPane)

public:
    // The strip's buttons are made in window, whose panes hold the details pane.
    MemoDetailsPane(QMainWindow &window, platform::PaneHost &panes, std::function<void()> focusTree);

    // A flat button of the panes' strips and headings.
    static QToolButton *stripToolButton(const QString &name, QWidget *parent);

    QToolButton *sideChoice() const { return SideChoice; }
    QToolButton *sideChoiceDock() const { return SideChoiceDock; }

    // The details panel: the one the program plugs in, or without one a heading with the
    // button that hides the pane above the notice of what the panel will show.
    QWidget *panel(QWidget *plugged);
    // The pane of the panel at the placement the setting gives, and its strip.
    void place();
    // The width a docked pane is to have; null while it is auto-hidden.
    QDockWidget *dockedPane(int &width) const;
    void saveDetailsPlacement();
    // The pane slid out or back, was activated or deactivated: the strip's button follows.
    void paneAction(platform::PaneAction Action, const platform::Pane &Pane);

    // The strip's button: slides the pane out or back.
    void SideChoice_Click();
    // The strip's upper button: docks the pane again.
    void SideChoiceDock_Click();
    // The panel's own button: a docked pane goes into auto-hide mode, a slid-out one slides
    // back.
    void HideDetailsPane();

private:
    QMainWindow &m_window;
    platform::PaneHost &m_panes;
    std::function<void()> m_focusTree;
    QPointer<QWidget> m_panel;
    QToolButton *SideChoiceDock = nullptr;
    QToolButton *SideChoice = nullptr;
    int m_detailsWidth = 0; // pixels, as the placement setting gave it
};

} // namespace qx
