// The memo tab bar over the editors: one tab per memo kept at hand, the one unpinned tab of the
// element shown last, pinned tabs that stay, the new-tab tab at the end that opens an empty
// tab with the choice panel, and the pin button at the bar's left end. A tab's tag says what it
// is: "*" the new-tab tab, "?" the empty tab, "0" or "1" (pinned) followed by an element id.
#include "MemoTabBar.h"

#include "TreePictures.h"

#include <core/Global.h>
#include <core/GlobalMessages.h>
#include <core/MSubclass.h>
#include <database/MemoSchema.h>
#include <memosession/MemoSession.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/docking/TabBar.h>
#include <platform/icons/Icons.h>
#include <platform/runtime/DataText.h>
#include <platform/runtime/Trap.h>

#include <QApplication>
#include <QMimeData>
#include <QPainter>
#include <QTimer>
#include <QToolButton>

using namespace Qt::Literals::StringLiterals;

namespace qx {

namespace {

const QString NewTabTag = u"*"_s;
const QString EmptyTabTag = u"?"_s;
const QString SwitchMarker = u"Switch"_s;
constexpr int TabBarHeight = 23;
constexpr int PinButtonSize = 15;
constexpr int MsgExclamation = 48;

// The element id of a tab's tag; empty for the new-tab and the empty tab.
QString elementOf(const QString &tag)
{
    return tag.mid(1);
}

bool isPinned(const QString &tag)
{
    return tag.startsWith(u'1');
}

bool sameId(const QString &a, const QString &b)
{
    return !a.isEmpty() && a.compare(b, Qt::CaseInsensitive) == 0;
}

// The pin button's two pictures: the pin, and the pin faded while the tab is not pinned.
QIcon pinPicture(bool pinned)
{
    const QIcon pin = platform::Icons::picture(u"Memo.Pin"_s);
    if (pinned)
        return pin;
    QPixmap faded(PinButtonSize, PinButtonSize);
    faded.fill(Qt::transparent);
    QPainter painter(&faded);
    painter.setOpacity(0.35);
    pin.paint(&painter, faded.rect());
    return QIcon(faded);
}

} // namespace

MemoTabBar::MemoTabBar(Host &host, QWidget *parent)
    : m_host(host)
{
    platform::Icons::mapToTheme(u"QXTabAdd"_s, u"list-add"_s);
    platform::Icons::mapToTheme(u"Memo.Pin"_s, u"view-pin-symbolic"_s);
    pnlTabMemos = new QWidget(parent);
    pnlTabMemos->setObjectName(u"pnlTabMemos"_s);
    pnlTabMemos->setFixedSize(PinButtonSize + 2, TabBarHeight);
    cmdDck = new QToolButton(pnlTabMemos);
    cmdDck->setObjectName(u"cmdDck"_s);
    cmdDck->setCheckable(true);
    cmdDck->setAutoRaise(true);
    cmdDck->setFocusPolicy(Qt::NoFocus);
    cmdDck->setToolTip(u"Clip/Unclip Memo"_s);
    cmdDck->setGeometry(1, (TabBarHeight - PinButtonSize) / 2, PinButtonSize, PinButtonSize);
    cmdDck->setIconSize(QSize(PinButtonSize - 2, PinButtonSize - 2));
    cmdDck->setIcon(pinPicture(false));
    // The button shows the tab's pin, not the click's toggle.
    connect(cmdDck, &QToolButton::clicked, this, [this] {
        cmdDck->setChecked(!cmdDck->isChecked());
        cmdDck_Click();
    });

    tabMemos = new platform::TabBar(parent);
    tabMemos->setObjectName(u"tabMemos"_s);
    tabMemos->setFixedHeight(TabBarHeight);
    tabMemos->setExpanding(false);
    tabMemos->setDrawBase(false);
    tabMemos->setElideMode(Qt::ElideRight);
    tabMemos->setUsesScrollButtons(true);
    tabMemos->setIconSize(QSize(16, 16));
    const int newTab = tabMemos->addTab(platform::Icons::picture(u"QXTabAdd"_s), QString());
    tabMemos->setTabTag(newTab, NewTabTag);
    tabMemos->setTabClosable(newTab, false);
    tabMemos->setTabToolTip(newTab, u"New Tab"_s);
    connect(tabMemos, &platform::TabBar::TabSelecting, this, &MemoTabBar::tabMemos_TabSelecting);
    connect(tabMemos, &platform::TabBar::TabSelected, this, &MemoTabBar::tabMemos_TabSelected);
    connect(tabMemos, &platform::TabBar::CloseButton, this, &MemoTabBar::tabMemos_CloseButton);
    connect(tabMemos, &platform::TabBar::TabClose, this, &MemoTabBar::tabMemos_TabClose);
    connect(tabMemos, &platform::TabBar::TabMoved, this, &MemoTabBar::tabMemos_TabMoved);
    connect(tabMemos, &platform::TabBar::ContextMenu, this, &MemoTabBar::tabMemos_ContextMenu);
    connect(tabMemos, &platform::TabBar::DragOver, this, &MemoTabBar::tabMemos_DragOver);
    connect(tabMemos, &platform::TabBar::DragEnded, this, [this] { m_dragRefusedTag.clear(); });
}

void MemoTabBar::showPinState(bool pinned)
{
    cmdDck->setChecked(pinned);
    cmdDck->setIcon(pinPicture(pinned));
}

void MemoTabBar::showTabIcon(int index)
{
    const MemoNode &aktNode = m_host.currentElement();
    // The tag picture (or the password picture) when the node carries one, else its type's.
    const int picture = aktNode.TagPicture > 0 ? aktNode.TagPicture : aktNode.Picture;
    tabMemos->setTabIcon(index, TreePictures::picture(picture));
}

void MemoTabBar::SyncMemoTab()
{
    const MemoNode &aktNode = m_host.currentElement();
    const QString id = aktNode.DataKey;
    // The unpinned tab belongs to the element shown last.
    for (int i = 0; i < tabMemos->count(); ++i) {
        if (tabMemos->tabTag(i).startsWith(u'0')) {
            tabMemos->dropTab(i);
            break;
        }
    }
    int tab = -1;
    for (int i = 0; i < tabMemos->count() && tab < 0; ++i) {
        if (sameId(elementOf(tabMemos->tabTag(i)), id))
            tab = i;
    }
    const int empty = [&] {
        for (int i = 0; i < tabMemos->count(); ++i)
            if (tabMemos->tabTag(i) == EmptyTabTag)
                return i;
        return -1;
    }();
    if (tab < 0 && empty >= 0) {
        tab = empty;
        tabMemos->setTabTag(tab, u'0' + id);
    } else if (tab >= 0 && empty >= 0) {
        tabMemos->dropTab(empty);
        tab -= empty < tab ? 1 : 0;
    }
    if (tab < 0) {
        tab = tabMemos->insertTab(tabMemos->count() - 1, platform::plainCaption(aktNode.Text));
        tabMemos->setTabTag(tab, u'0' + id);
    }
    tabMemos->setCurrentIndex(tab);
    tabMemos->setTabText(tab, platform::plainCaption(aktNode.Text));
    tabMemos->setTabToolTip(tab, platform::plainToolTip(aktNode.Text));
    showTabIcon(tab);
    showPinState(isPinned(tabMemos->tabTag(tab)));
    cmdDck->setEnabled(true);
}

void MemoTabBar::cmdDck_Click()
{
    const MemoNode &aktNode = m_host.currentElement();
    const int selected = tabMemos->currentIndex();
    if (selected < 0 || !aktNode)
        return;
    QString flag = u"0"_s;
    if (!cmdDck->isChecked()) {
        if (!m_host.mayPin(aktNode)) {
            QApplication::beep();
            Global::ShowMsg(u"Clipping not possible for deleted items."_s,
                            MsgExclamation,
                            u"Action not executable."_s);
            return;
        }
        flag = u"1"_s;
    }
    tabMemos->setTabTag(selected, flag + aktNode.DataKey);
    showPinState(!cmdDck->isChecked());
}

void MemoTabBar::RenameMemoTab(const QString &elementId, const QString &caption)
{
    for (int i = 0; i < tabMemos->count(); ++i) {
        if (sameId(elementOf(tabMemos->tabTag(i)), elementId)) {
            tabMemos->setTabText(i, platform::plainCaption(caption));
            tabMemos->setTabToolTip(i, platform::plainToolTip(caption));
            return;
        }
    }
}

void MemoTabBar::tabMemos_TabSelecting(int Item, bool &Cancel)
{
    const MemoNode &aktNode = m_host.currentElement();
    Global::Trap(u"Memo TabBar, Click"_s, [&] {
        const QString tag = tabMemos->tabTag(Item);
        if (!sameId(elementOf(tag), aktNode.DataKey)) {
            MSubclass::Hourglass(true);
            // The element being left saves or asks first.
            if (!m_host.leaveCurrentElement()) {
                Cancel = true;
                return;
            }
            if (tag == NewTabTag) {
                newMemoTab();
                Cancel = true;
                return;
            }
            // A click on the selected tab changes no selection that could take the marker.
            if (Item != tabMemos->currentIndex())
                tabMemos->Tag = SwitchMarker;
            return;
        }
        if (tabMemos->tabTag(tabMemos->currentIndex()) == EmptyTabTag) {
            // Back from the choice panel to the element still current.
            MSubclass::Hourglass(true);
            tabMemos->dropTab(tabMemos->currentIndex());
            m_host.jumpToElement(elementOf(tag));
        }
    });
    MSubclass::Hourglass(false);
}

void MemoTabBar::newMemoTab()
{
    if (m_host.inRecycleBin(m_host.currentElement())) {
        if (tabMemos->count() < 3) {
            QApplication::beep();
            return;
        }
        tabMemos->dropTab(tabMemos->currentIndex());
    }
    const int last = tabMemos->count() - 1;
    for (int i = 0; i < last; ++i) {
        const QString tag = tabMemos->tabTag(i);
        if (tag == EmptyTabTag) {
            QApplication::beep();
            return;
        }
        tabMemos->setTabTag(i, u'1' + elementOf(tag));
    }
    const int empty = tabMemos->insertTab(last, u"<Undefined>"_s);
    tabMemos->setTabTag(empty, EmptyTabTag);
    tabMemos->setCurrentIndex(empty);
    showPinState(false);
    cmdDck->setEnabled(false);
    m_host.showChoicePanel();
}

void MemoTabBar::tabMemos_TabSelected(int Item)
{
    if (tabMemos->Tag != SwitchMarker)
        return;
    tabMemos->Tag.clear();
    const MemoNode &aktNode = m_host.currentElement();
    Global::Trap(u"Memo TabBar, Changed"_s, [&] {
        const QString tag = tabMemos->tabTag(Item);
        const QString id = elementOf(tag);
        if (id.isEmpty()) {
            // The selection fell on the new-tab tab when the tab before it closed: the element
            // tab that stood before the closed one.
            const int previous = tabMemos->count() - 2;
            if (tag == NewTabTag && previous >= 0
                && !elementOf(tabMemos->tabTag(previous)).isEmpty()) {
                tabMemos->setCurrentIndex(previous);
                openTabElement(previous);
            }
            return;
        }
        if (!sameId(id, aktNode.DataKey)) {
            MSubclass::Hourglass(true);
            openTabElement(Item);
        } else {
            m_host.reopenCurrentElement();
        }
    });
    MSubclass::Hourglass(false);
}

bool MemoTabBar::emptyTabSelected() const
{
    return tabMemos->tabTag(tabMemos->currentIndex()) == EmptyTabTag;
}

bool MemoTabBar::openTabElement(int index)
{
    const QString tag = tabMemos->tabTag(index);
    // The jump finds a node that the tree still shows even when its element is gone: it is the
    // opening that finds out and opens another element instead.
    if (m_host.jumpToElement(elementOf(tag))
        && sameId(m_host.currentElement().DataKey, elementOf(tag)))
        return true;
    // The element is gone: so is its tab.
    for (int i = 0; i < tabMemos->count(); ++i) {
        if (tabMemos->tabTag(i) == tag) {
            tabMemos->dropTab(i);
            break;
        }
    }
    return false;
}

void MemoTabBar::tabMemos_CloseButton(int Button, bool &Cancel)
{
    if (tabMemos->count() >= 3 || Button != platform::TabBar::CloseButtonNumber) {
        tabMemos->Tag = SwitchMarker;
        return;
    }
    // The one element tab stays; a pinned one lets go of its pin.
    Cancel = true;
    if (cmdDck->isChecked())
        cmdDck_Click();
}

void MemoTabBar::tabMemos_TabClose(int Item)
{
    platform::IgnoreErrors([&] {
        if (tabMemos->tabTag(Item) == NewTabTag || tabMemos->count() <= 2) {
            tabMemos->Tag.clear();
            return;
        }
        // Closing the shown memo leaves it: its changes are saved or asked for first.
        if (Item == tabMemos->currentIndex() && !m_host.leaveCurrentElement()) {
            tabMemos->Tag.clear();
            return;
        }
        tabMemos->Tag = SwitchMarker;
        tabMemos->dropTab(Item);
    });
    // Another tab than the selected one went: no selection change takes the marker.
    tabMemos->Tag.clear();
}

void MemoTabBar::tabMemos_TabMoved(int Item)
{
    platform::IgnoreErrors([&] {
        // The new-tab tab stays last.
        if (Item > tabMemos->count() - 2)
            tabMemos->moveTab(Item, Item - 1);
    });
}

void MemoTabBar::tabMemos_ContextMenu(int Button,
                                      Qt::KeyboardModifiers Shift,
                                      const QPoint &Position)
{
    Q_UNUSED(Shift)
    if (Button != 2)
        return;
    const int index = tabMemos->tabAt(Position);
    if (index < 0 || tabMemos->tabTag(index).size() <= 1)
        return;
    platform::CommandBars &DockFormat = m_host.commands();
    if (platform::CommandTool *close = DockFormat.tool(u"MemoTabClose"_s))
        close->setEnabled(tabMemos->count() > 2);
    if (platform::CommandTool *pin = DockFormat.tool(u"MemoTabPin"_s))
        pin->setChecked(isPinned(tabMemos->tabTag(index)) ? 1 : 0);
    if (platform::CommandTool *menu = DockFormat.tool(u"ktxTabMemo"_s))
        menu->setTag(index);
    DockFormat.ShowPopup(u"ktxTabMemo"_s, tabMemos->mapToGlobal(Position));
}

bool MemoTabBar::memoTabCommand(const QString &key)
{
    if (key != u"MemoTabPin" && key != u"MemoTabClose")
        return false;
    const platform::CommandTool *menu = m_host.commands().tool(u"ktxTabMemo"_s);
    bool known = false;
    const int index = menu ? menu->Tag().toInt(&known) : -1;
    if (!known || index < 0 || index >= tabMemos->count()
        || elementOf(tabMemos->tabTag(index)).isEmpty())
        return true;
    if (key == u"MemoTabPin") {
        // A tab that is not the current one exists only while pinned: releasing its pin
        // closes it.
        if (index == tabMemos->currentIndex())
            cmdDck_Click();
        else
            tabMemos->dropTab(index);
        return true;
    }
    if (tabMemos->count() <= 2
        || (index == tabMemos->currentIndex() && !m_host.leaveCurrentElement()))
        return true;
    tabMemos->Tag = SwitchMarker;
    tabMemos->dropTab(index);
    tabMemos->Tag.clear();
    return true;
}

void MemoTabBar::tabMemos_DragOver(const QMimeData *Data, int Item)
{
    Q_UNUSED(Data)
    if (Item < 0 || Item == tabMemos->currentIndex() || m_dragSwitchRunning)
        return;
    const QString tag = tabMemos->tabTag(Item);
    // Once per tab and drag: a refused switch is not asked again while the drag goes on.
    if (tag == m_dragRefusedTag)
        return;
    m_dragRefusedTag = tag;
    // The switch may ask to save: it runs once the drag's event is answered.
    QTimer::singleShot(0, this, [this, tag] {
        int index = -1;
        for (int i = 0; i < tabMemos->count() && index < 0; ++i) {
            if (tabMemos->tabTag(i) == tag)
                index = i;
        }
        if (index < 0 || index == tabMemos->currentIndex())
            return;
        m_dragSwitchRunning = true;
        bool cancel = false;
        tabMemos_TabSelecting(index, cancel);
        if (!cancel && tabMemos->tabTag(index) == tag) {
            tabMemos->Tag = SwitchMarker;
            tabMemos->setCurrentIndex(index);
        }
        tabMemos->Tag.clear();
        m_dragSwitchRunning = false;
    });
}

void MemoTabBar::dropTabsOf(const std::function<bool(const QString &elementId)> &isGone)
{
    for (int i = tabMemos->count() - 1; i >= 0; --i) {
        const QString id = elementOf(tabMemos->tabTag(i));
        if (id.isEmpty() || sameId(id, MemoSchema::RootID))
            continue;
        if (isGone(id))
            tabMemos->dropTab(i);
    }
}

} // namespace qx
