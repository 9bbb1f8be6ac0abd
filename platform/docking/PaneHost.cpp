#include "PaneHost.h"

#include "Pane.h"

#include <platform/runtime/Twips.h>

#include <QMainWindow>
#include <QStringList>

using namespace Qt::Literals::StringLiterals;

namespace qx::platform {

PaneHost::PaneHost(QMainWindow &window)
    : QObject(&window)
    , m_window(window)
{}

Pane *PaneHost::CreatePane(int id, int width, int height, PaneDirection direction)
{
    if (Pane *existing = FindPane(id))
        return existing;
    auto *pane = new Pane(id, *this, &m_window);
    pane->resize(width, height);
    m_panes.append(pane);
    applyDockingRules(*pane);
    Qt::DockWidgetArea area = Qt::LeftDockWidgetArea;
    switch (direction) {
    case PaneDirection::Left:
        area = Qt::LeftDockWidgetArea;
        break;
    case PaneDirection::Right:
        area = Qt::RightDockWidgetArea;
        break;
    case PaneDirection::Top:
        area = Qt::TopDockWidgetArea;
        break;
    case PaneDirection::Bottom:
        area = Qt::BottomDockWidgetArea;
        break;
    }
    m_window.addDockWidget(area, pane);
    return pane;
}

Pane *PaneHost::FindPane(int id) const
{
    for (const QPointer<Pane> &pane : m_panes) {
        if (pane && pane->Id() == id)
            return pane;
    }
    return nullptr;
}

bool PaneHost::askAction(PaneAction action, Pane &pane, PaneContainer container)
{
    bool cancel = false;
    Q_EMIT Action(action, &pane, container, cancel);
    return !cancel;
}

void PaneHost::applyDockingRules(Pane &pane)
{
    // Qt docks without asking first, so the handler is asked once per kind of container and
    // the refused kinds are taken out of what the pane allows.
    Qt::DockWidgetAreas areas;
    if (askAction(PaneAction::Docking, pane, PaneContainer::Side))
        areas |= Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea;
    if (askAction(PaneAction::Docking, pane, PaneContainer::Top))
        areas |= Qt::TopDockWidgetArea;
    if (askAction(PaneAction::Docking, pane, PaneContainer::Bottom))
        areas |= Qt::BottomDockWidgetArea;
    pane.setAllowedAreas(areas);
    QDockWidget::DockWidgetFeatures features = QDockWidget::DockWidgetClosable
                                               | QDockWidget::DockWidgetMovable;
    if (askAction(PaneAction::Docking, pane, PaneContainer::Floating))
        features |= QDockWidget::DockWidgetFloatable;
    pane.setFeatures(features);
    if (!askAction(PaneAction::Docking, pane, PaneContainer::Tabbed))
        m_window.setDockOptions(m_window.dockOptions() & ~QMainWindow::AllowTabbedDocks);
}

QString PaneHost::placement(const Pane &pane) const
{
    const QString value = QString::number(pane.Id());
    if (pane.isFloating()) {
        const QRect frame = pane.frameGeometry();
        return u"1|0|%1|%2|%3|%4|%5"_s.arg(value)
                .arg(pixelsToTwips(frame.left()))
                .arg(pixelsToTwips(frame.top()))
                .arg(pixelsToTwips(frame.right() + 1))
                .arg(pixelsToTwips(frame.bottom() + 1));
    }
    const QRect docked = pane.geometry();
    return u"0|%1|%2|%3|300|%4|4500"_s.arg(pane.isHidden() ? 1 : 0)
            .arg(value)
            .arg(pixelsToTwips(docked.left()))
            .arg(pixelsToTwips(docked.right() + 1));
}

bool PaneHost::restorePlacement(Pane &pane, const QString &text)
{
    const QStringList fields = text.split(u'|');
    if (fields.size() != 7)
        return false;
    std::array<int, 7> n{};
    for (int i = 0; i < 7; ++i) {
        bool ok = false;
        n[i] = fields[i].trimmed().toInt(&ok);
        if (!ok)
            return false;
    }
    if (n[0] == 1) {
        if (!pane.features().testFlag(QDockWidget::DockWidgetFloatable))
            return false;
        const QRect frame(QPoint(twipsToPixels(n[3]), twipsToPixels(n[4])),
                          QPoint(twipsToPixels(n[5]) - 1, twipsToPixels(n[6]) - 1));
        pane.setFloating(true);
        pane.setGeometry(frame.normalized().adjusted(0, 0, 0, 0));
        return true;
    }
    if (n[0] != 0)
        return false;
    pane.setFloating(false);
    const int width = twipsToPixels(n[5] - n[3]);
    if (width > 0)
        m_window.resizeDocks({&pane}, {width}, Qt::Horizontal);
    return true;
}

} // namespace qx::platform
