// The navigation column's tab strip (tabNav) that switches between the tree pane and the side
// panels (search, tags, favourites, templates), the side panels themselves, each made on the
// first use of its tab, and the entry points that jump to a tab.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <array>

QT_BEGIN_NAMESPACE
class QStackedWidget;
class QTabBar;
class QWidget;
QT_END_NAMESPACE

namespace qx::platform {
class Pane;
} // namespace qx::platform

namespace qx {

class MemoNavigation final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY(MemoNavigation)

public:
    // What the strip needs of its window.
    class Host
    {
    public:
        virtual ~Host() = default;
        // The window, whose bars a switch looks at.
        virtual QWidget &form() = 0;
        virtual void HideResultToolbar() = 0;
        virtual platform::Pane *pane(int id) = 0;
        virtual bool mayRead() const = 0;
        virtual QString currentElementId() const = 0;
        // The panel of tab 1 to 4 that the program plugs in; null when none is.
        virtual QWidget *createSidePanel(int tab) = 0;
        // The navigation pane in front changed (the tree pane or the side-panel pane).
        virtual void setNavPane(platform::Pane *pane) = 0;
        virtual void bringNavPaneToFront() = 0;
        // Back on the tree tab: the tree shows its selection, and the editor or the tree takes
        // the focus.
        virtual void showTree() = 0;
        virtual void focusTree() = 0;
    };

    using SidePanelList = std::array<QPointer<QWidget>, 4>;

    // The strip in treePage with the collapse button at its end, and the side-panel page
    // ("PanSide") in window.
    MemoNavigation(Host &host, QWidget *treePage, QWidget *collapseButton, QWidget *window);

    QTabBar *strip() const { return tabNav; }
    // The side panels by tab 1 to 4, kept for the window's life once made.
    SidePanelList &panels() { return m_panels; }
    // The side-panel pane's page.
    QWidget *sidePage() const;
    // The tab whose pane or panel is in front.
    int currentTab() const { return m_navTab; }

    // Switches the pane in front to the tab's pane or panel.
    void tabNav_TabSelecting(int Item);
    // Selects a tab of the strip from code, without a second tab switch.
    void selectStripTab(int tab);
    // Back to the tree: tab 0 selected, the tree focused.
    void ShowTreeTab();
    // The tags tab, editing the tags of the current element.
    void KennungenEdit();
    // The search panel lists the places of the text in the current memo.
    void SucheAnHitlist(const QString &Suchbegriff);
    // The strip goes with the pane in front.
    void placeNavigationStrip(platform::Pane &pane);

private:
    QWidget *sidePanel(int tab);

    Host &m_host;
    QWidget *m_treePage = nullptr;
    QTabBar *tabNav = nullptr;
    SidePanelList m_panels;
    QStackedWidget *m_sidePage = nullptr; // the side-panel pane's page: the panel in front
    int m_navTab = 0;                     // the tab whose pane or panel is in front
    int m_stripTab = 0;                   // the strip's selected tab before a selection
};

} // namespace qx
