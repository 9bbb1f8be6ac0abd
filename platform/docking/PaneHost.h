// The docking panes of a main window: created by id, docked at its sides, floating or in
// auto-hide mode, with an action event that can refuse closing or docking and that tells of
// sliding and activation, the free client area between the docks, and a pane's placement as a
// text.
#pragma once

#include <platform/commandbars/BarAppearance.h>

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>

QT_BEGIN_NAMESPACE
class QDockWidget;
class QMainWindow;
QT_END_NAMESPACE

namespace qx::platform {

class Pane;
class SlideOutFrame;

enum class PaneAction {
    Closing,     // the user closes the pane (cancel refuses)
    Docking,     // the pane may go to a kind of container (cancel keeps it out of there)
    SlidingOut,  // an auto-hidden pane starts to slide out
    SlidingBack, // ... starts to slide back
    Activated,   // the focus went into the pane's form
    Deactivated, // the focus left it
};

// Where a pane can go. A handler that refuses a kind for a pane keeps it out of there.
enum class PaneContainer {
    Tabbed = 0, // a tab group with another pane
    Side = 1,   // docked at the left or right edge
    Top = 2,
    Bottom = 3,
    Floating = 4, // its own frame window
};

// The side a new pane docks at first.
enum class PaneDirection { Left, Right, Top, Bottom };

// The numbered entries of the pane manager's options, paint and tab paint objects, as the
// design styles write them (switches as 1 and 0).
struct PaneAppearance
{
    AppearanceSet<6> Options;
    AppearanceSet<5> Paint;
    AppearanceSet<1> TabLayout;
    bool operator==(const PaneAppearance &) const = default;
};

class PaneHost final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY(PaneHost)

public:
    // The slide's delay per step, in seconds, until the program sets another.
    static constexpr double DefaultAnimationDelay = 0.0025;

    explicit PaneHost(QMainWindow &window);

    // Creates pane id (size in pixels) docked at the given side, or returns the existing one.
    Pane *CreatePane(int id, int width, int height, PaneDirection direction);
    Pane *FindPane(int id) const;
    const QList<QPointer<Pane>> &panes() const { return m_panes; }

    // Docks a pane at a side again, out of auto-hide mode, width or height in pixels.
    void DockPane(Pane &pane, int width, int height, PaneDirection direction);
    // Auto-hide mode: the pane leaves its dock area for the strip along its side of the
    // window; selecting it slides its form out over the client area, beside the strip, until
    // the focus goes elsewhere in the window or the pane is hidden again.
    void setAutoHide(Pane &pane, bool on);
    // The strip along a side, made on first use and shown while an open pane of that side is
    // auto-hidden. Its widget is the program's: it puts there what brings the panes back.
    QDockWidget *autoHideStrip(PaneDirection side);
    // The time per step of a slide, in seconds (a slide has a fixed number of steps); 0 slides
    // at once.
    void setAnimationDelay(double seconds) { m_animationDelay = seconds; }
    double animationDelay() const { return m_animationDelay; }

    PaneAppearance &appearance() { return m_appearance; }
    const PaneAppearance &appearance() const { return m_appearance; }
    // Shows the part of the entries that Qt has: paint entry 5, the frame colour, frames the
    // panes' captions, also of the panes created later.
    void appearanceChanged();

    // The free client area between the docks, in the window's pixels.
    QRect ClientRect() const;

    // Placement text: docked "0|autohide|value|left|300|right|4500" in twips,
    // floating "1|0|value|left|top|right|bottom" of its frame window.
    QString placement(const Pane &pane) const;
    // Applies a placement text; a malformed text changes nothing and returns false.
    bool restorePlacement(Pane &pane, const QString &text);

Q_SIGNALS:
    void Action(qx::platform::PaneAction action,
                qx::platform::Pane *pane,
                qx::platform::PaneContainer container,
                bool &cancel);
    // The free client area moved or changed its size (pixels of the window).
    void ClientAreaChanged(const QRect &area);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class Pane;
    bool askAction(PaneAction action, Pane &pane, PaneContainer container);
    void tell(PaneAction action, Pane &pane);
    void applyDockingRules(Pane &pane);
    QDockWidget *stripAt(Qt::DockWidgetArea area);
    void slide(Pane &pane, bool out);
    void setSlideOutForm(Pane &pane, QWidget *form);
    void closeAutoHidden(Pane &pane);
    void openAutoHidden(Pane &pane);
    bool isSlidOut(const Pane &pane) const;
    // Where the pane's form shows while slid out: beside its strip, as long as the strip.
    QRect openRect(const Pane &pane) const;
    void updateStrips();
    void focusChanged(QWidget *old, QWidget *now);
    void watchClientArea();
    void applyAppearance(Pane &pane) const;

    QMainWindow &m_window;
    QList<QPointer<Pane>> m_panes;
    QHash<const Pane *, QPointer<SlideOutFrame>> m_frames;
    QHash<int, QPointer<QDockWidget>> m_strips; // by Qt::DockWidgetArea
    QPointer<QWidget> m_clientWidget;
    double m_animationDelay = DefaultAnimationDelay;
    PaneAppearance m_appearance;
};

} // namespace qx::platform
