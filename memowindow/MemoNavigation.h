// The navigation column: its tab strip (tabNav) that switches between the tree pane and the
// side panels (search, tags, favourites, templates), the side panels themselves, each made on
// the first use of its tab, the entry points that jump to a tab, and the column's collapse
// behind a thin button at the window's left edge.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <array>

QT_BEGIN_NAMESPACE
class QStackedWidget;
class QTabBar;
class QToolButton;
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
        // The pane opened again at the column's width.
        virtual void resizeColumn(platform::Pane &pane) = 0;
        // Back on the tree tab: the tree shows its selection, and the editor or the tree takes
        // the focus.
        virtual void showTree() = 0;
        virtual void focusTree() = 0;
    };

    using SidePanelList = std::array<QPointer<QWidget>, 4>;

    // The column's collapse and restore buttons are made in window.
    MemoNavigation(Host &host, QWidget *window);
    // The strip in treePage with the collapse button at its end, and the side-panel page
    // ("PanSide") in the window.
    void createStrip(QWidget *treePage);

    QTabBar *strip() const { return tabNav; }
    // The collapse button at the strip's end and the restore button of the collapsed column.
    QToolButton *collapseButton() const { return butSplitV; }
    QToolButton *restoreButton() const { return butSplitVR; }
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

    // The navigation pane in front: the tree pane (9) or the side-panel pane (10).
    platform::Pane *navPane() const { return m_navPane; }
    void setNavPane(platform::Pane *pane) { m_navPane = pane; }
    bool isNavigationCollapsed() const { return m_collapsedNavPane != 0; }
    // Collapses the column, and restores it with the pane in front that was.
    void butSplitV_Click();
    void butSplitVR_Click();

private:
    QWidget *sidePanel(int tab);
    // The navigation pane in front shows, the other one waits hidden in the same place.
    void bringNavPaneToFront();

    Host &m_host;
    QWidget *m_window;
    QToolButton *butSplitV = nullptr;
    QToolButton *butSplitVR = nullptr;
    platform::Pane *m_navPane = nullptr;
    // The pane (9 or 10) that was in front when the column was collapsed.
    int m_collapsedNavPane = 0;
    QWidget *m_treePage = nullptr;
    QTabBar *tabNav = nullptr;
    SidePanelList m_panels;
    QStackedWidget *m_sidePage = nullptr; // the side-panel pane's page: the panel in front
    int m_navTab = 0;                     // the tab whose pane or panel is in front
    int m_stripTab = 0;                   // the strip's selected tab before a selection
};

} // namespace qx
