// The docking panes of a main window: created by id, docked at its sides or floating, with
// an action event that can refuse closing or docking, and their placement as a text.
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

QT_BEGIN_NAMESPACE
class QMainWindow;
QT_END_NAMESPACE

namespace qx::platform {

class Pane;

enum class PaneAction { Closing, Docking };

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

class PaneHost final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY(PaneHost)

public:
    explicit PaneHost(QMainWindow &window);

    // Creates pane id (size in pixels) docked at the given side, or returns the existing one.
    Pane *CreatePane(int id, int width, int height, PaneDirection direction);
    Pane *FindPane(int id) const;
    const QList<QPointer<Pane>> &panes() const { return m_panes; }

    // Placement text, positions in twips: docked "0|hidden|value|left|300|right|4500",
    // floating "1|0|value|left|top|right|bottom" of its frame window.
    QString placement(const Pane &pane) const;
    // Applies a placement text; a malformed text changes nothing and returns false.
    bool restorePlacement(Pane &pane, const QString &text);

Q_SIGNALS:
    void Action(qx::platform::PaneAction action,
                qx::platform::Pane *pane,
                qx::platform::PaneContainer container,
                bool &cancel);

private:
    friend class Pane;
    bool askAction(PaneAction action, Pane &pane, PaneContainer container);
    void applyDockingRules(Pane &pane);

    QMainWindow &m_window;
    QList<QPointer<Pane>> m_panes;
};

} // namespace qx::platform
