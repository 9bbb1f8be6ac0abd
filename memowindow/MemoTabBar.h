// The memo tab bar over the editors (tabMemos) with its pin button (cmdDck): the tabs of the
// memos kept at hand, which the window's current element follows and which open elements
// through the window.
#pragma once

#include <QObject>
#include <QString>

#include <functional>

QT_BEGIN_NAMESPACE
class QMimeData;
class QPoint;
class QToolButton;
class QWidget;
QT_END_NAMESPACE

namespace qx::platform {
class CommandBars;
class TabBar;
} // namespace qx::platform

namespace qx {

struct MemoNode;

class MemoTabBar final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY(MemoTabBar)

public:
    // What the bar needs of its window.
    class Host
    {
    public:
        virtual ~Host() = default;
        // The element shown; the bar reads it again after every call below.
        virtual const MemoNode &currentElement() const = 0;
        // Before the element shown is left: saves or asks to save it. False: it stays.
        virtual bool leaveCurrentElement() = 0;
        // Opens an element through the tree; true when its node was found.
        virtual bool jumpToElement(const QString &elementId) = 0;
        // A click on the tab of the element shown: shows its content again where a notice
        // stands in for it.
        virtual void reopenCurrentElement() = 0;
        virtual bool inRecycleBin(const MemoNode &node) const = 0;
        // Only what lies under the tree's root keeps a tab.
        virtual bool mayPin(const MemoNode &node) const = 0;
        // The empty tab is selected: its choice panel in place of the element's content.
        virtual void showChoicePanel() = 0;
        // The command host of the tab context menu "ktxTabMemo".
        virtual platform::CommandBars &commands() = 0;
    };

    // The bar and the pin's panel are made in parent; the window lays them out.
    MemoTabBar(Host &host, QWidget *parent);

    platform::TabBar *bar() const { return tabMemos; }
    QWidget *pinPanel() const { return pnlTabMemos; }
    QToolButton *pinButton() const { return cmdDck; }

    // Brings the bar in line with the current element.
    void SyncMemoTab();
    // The pin button: pins or unpins the current element's tab.
    void cmdDck_Click();
    // The first tab of the element gets the caption (the element was renamed).
    void RenameMemoTab(const QString &elementId, const QString &caption);
    // The tab context menu's commands "MemoTabPin" and "MemoTabClose"; true when the key was
    // one of them.
    bool memoTabCommand(const QString &key);
    // The empty tab of the choice panel is the selected one.
    bool emptyTabSelected() const;
    // The tabs whose elements isGone says have left the tree go (the root's stays).
    void dropTabsOf(const std::function<bool(const QString &elementId)> &isGone);

private:
    void tabMemos_TabSelecting(int Item, bool &Cancel);
    void tabMemos_TabSelected(int Item);
    void tabMemos_CloseButton(int Button, bool &Cancel);
    void tabMemos_TabClose(int Item);
    void tabMemos_TabMoved(int Item);
    void tabMemos_ContextMenu(int Button, Qt::KeyboardModifiers Shift, const QPoint &Position);
    void tabMemos_DragOver(const QMimeData *Data, int Item);
    // The new-tab tab's command: an empty tab with the choice panel.
    void newMemoTab();
    // A tab's element opened through the tree; false when it is gone.
    bool openTabElement(int index);
    void showTabIcon(int index);
    void showPinState(bool pinned);

    Host &m_host;
    QWidget *pnlTabMemos = nullptr;
    QToolButton *cmdDck = nullptr;
    platform::TabBar *tabMemos = nullptr;
    // During one drag over the bar: the tab whose switch was refused, or is under way.
    QString m_dragRefusedTag;
    bool m_dragSwitchRunning = false;
};

} // namespace qx
