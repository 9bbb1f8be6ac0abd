/*
 * Puts questions and reports around QTabBar's own handling of the mouse. A click and chooseTab
 * both pass mayChoose, which asks the receivers, and then reportSelection, which makes the change
 * and announces it when it is complete. While m_quiet is set, Qt's currentChanged is not passed
 * on; m_moved remembers a move of tabs until the left button is released. Close buttons are real
 * child widgets, added as tabs are inserted and renamed when the layout changes.
 */
#include "TabBar.h"

#include "TabBarAccessible.h"

#include <platform/runtime/DataText.h>
#include <platform/runtime/VirtualKeys.h>

#include <QDragMoveEvent>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QStyle>
#include <QToolButton>

namespace qx::platform {

namespace {

constexpr char CloseButtonName[] = "tabClose";

} // namespace

TabBar::TabBar(QWidget *parent)
    : QTabBar(parent)
{
    UseTabBarAccessible();
    setMovable(true);
    setAcceptDrops(true);
    // Only a click chooses a tab: the arrow keys of a focused bar would skip the question.
    setFocusPolicy(Qt::NoFocus);
    setSelectionBehaviorOnRemove(QTabBar::SelectRightTab);
    connect(this, &QTabBar::currentChanged, this, [this](int index) {
        if (!m_quiet)
            Q_EMIT TabSelected(index);
    });
    connect(this, &QTabBar::tabMoved, this, [this] { m_moved = true; });
}

// Both index and tag are compared, since a removal can leave the index as it was: with tabs A, B
// and C and B selected at 1, dropping B selects C, again at 1, and the tag shows the difference.
// Dropping A instead moves B from 1 to 0, which is reported as well.
bool TabBar::reportSelection(const std::function<void()> &body)
{
    const int selected = currentIndex();
    const QString tag = tabTag(selected);
    {
        // The inner scope ends before TabSelected goes out, so m_quiet has its former value again
        // and a receiver that selects yet another tab gets that reported too.
        const QScopedValueRollback quiet(m_quiet, true);
        body();
    }
    if (currentIndex() == selected && tabTag(selected) == tag)
        return false;
    Q_EMIT TabSelected(currentIndex());
    return true;
}

void TabBar::dropTab(int index)
{
    reportSelection([&] { removeTab(index); });
}

QString TabBar::tabTag(int index) const
{
    return tabData(index).toString();
}

void TabBar::setTabTag(int index, const QString &tag)
{
    setTabData(index, tag);
}

QTabBar::ButtonPosition TabBar::closeSide() const
{
    return ButtonPosition(style()->styleHint(QStyle::SH_TabBar_CloseButtonPosition, nullptr, this));
}

void TabBar::setTabClosable(int index, bool closable)
{
    // The comparison with the present state also keeps a second button from being made for a tab
    // that has one.
    if (index < 0 || index >= count() || closable == isTabClosable(index))
        return;
    if (closable) {
        addCloseButton(index);
        return;
    }
    QWidget *button = tabButton(index, closeSide());
    // Taken off the tab first, so that the bar no longer refers to the button when it is deleted.
    setTabButton(index, closeSide(), nullptr);
    delete button;
}

// There is no flag per tab: a tab is closable exactly when the widget on its close side bears the
// object name given in addCloseButton. A different widget put there does not count.
bool TabBar::isTabClosable(int index) const
{
    const QWidget *button = tabButton(index, closeSide());
    return button && button->objectName() == QLatin1String(CloseButtonName);
}

void TabBar::tabInserted(int index)
{
    QTabBar::tabInserted(index);
    addCloseButton(index);
}

void TabBar::tabLayoutChange()
{
    QTabBar::tabLayoutChange();
    // Texts changed, tabs came, went or moved.
    nameCloseButtons();
}

void TabBar::nameCloseButtons()
{
    for (int i = 0; i < count(); ++i) {
        if (QWidget *button = isTabClosable(i) ? tabButton(i, closeSide()) : nullptr)
            NameCloseButton(*this, i, *button);
    }
}

void TabBar::addCloseButton(int index)
{
    auto *button = new QToolButton(this);
    button->setObjectName(QLatin1String(CloseButtonName));
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton, nullptr, this));
    button->setIconSize(QSize(10, 10));
    button->setFixedSize(16, 16);
    button->setToolTip(tr("Close Tab"));
    connect(button, &QToolButton::clicked, this, [this, button] { closeButtonClicked(button); });
    setTabButton(index, closeSide(), button);
    nameCloseButtons();
}

void TabBar::closeButtonClicked(QWidget *button)
{
    // The tab of the button is looked up at the click: tabs move.
    int index = -1;
    for (int i = 0; i < count(); ++i) {
        if (tabButton(i, closeSide()) == button)
            index = i;
    }
    if (index < 0)
        return;
    bool cancel = false;
    Q_EMIT CloseButton(CloseButtonNumber, cancel);
    if (!cancel)
        Q_EMIT TabClose(index);
}

bool TabBar::mayChoose(int index, const std::optional<QPoint> &pointer)
{
    // What the tab is, to see whether the receiver changed the bar.
    const QString tag = tabTag(index);
    const int tabs = count();
    const int selected = currentIndex();
    bool cancel = false;
    Q_EMIT TabSelecting(index, cancel);
    // Count, selection, the tag at index and, for a click, the tab under the pointer must all be
    // as before. If a receiver removes tab 0 of three while tab 1 is asked about, two tabs are
    // left and the choice is dropped, although nobody set cancel.
    const bool changed = count() != tabs || currentIndex() != selected || tabTag(index) != tag
                         || (pointer && tabAt(*pointer) != index);
    return !cancel && !changed;
}

void TabBar::chooseTab(int index)
{
    if (index >= 0 && index < count() && mayChoose(index, std::nullopt))
        reportSelection([&] { setCurrentIndex(index); });
}

void TabBar::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        Q_EMIT ContextMenu(VirtualKeys::buttonState(event->button()),
                           event->modifiers(),
                           event->position().toPoint());
        event->accept();
        return;
    }
    const int index = tabAt(event->position().toPoint());
    if (index < 0) {
        QTabBar::mousePressEvent(event);
        return;
    }
    // Qt's handler is left out on a refusal, so the press neither selects the tab nor prepares a
    // drag.
    if (!mayChoose(index, event->position().toPoint())) {
        event->accept();
        return;
    }
    const int tabs = count();
    // tabMoved also comes when the program moves a tab; a flag left from that would make the
    // coming release report a drag.
    m_moved = false;
    // The receivers of TabSelected may change the bar: Qt learns of the press first.
    const bool switched = reportSelection([&] { QTabBar::mousePressEvent(event); });
    if (switched && (count() != tabs || tabAt(event->position().toPoint()) != index)) {
        // The tab under the pointer is another one now: nothing is dragged from here.
        QMouseEvent release(QEvent::MouseButtonRelease,
                            event->position(),
                            event->globalPosition(),
                            Qt::LeftButton,
                            Qt::NoButton,
                            event->modifiers());
        // Ends the press that Qt has just been told of. The base handler is called directly, so
        // TabMoved is not sent from here.
        QTabBar::mouseReleaseEvent(&release);
    }
}

void TabBar::mouseReleaseEvent(QMouseEvent *event)
{
    QTabBar::mouseReleaseEvent(event);
    // Qt moves the tabs while they are dragged; the program learns of it once, at the end.
    if (event->button() == Qt::LeftButton && m_moved) {
        m_moved = false;
        Q_EMIT TabMoved(currentIndex());
    }
}

void TabBar::wheelEvent(QWheelEvent *event)
{
    // QTabBar would switch tabs on the wheel; ignored, the event can go on to the parent widget.
    event->ignore();
}

void TabBar::dragEnterEvent(QDragEnterEvent *event)
{
    // Taken, so that the moves over the tabs come; nothing is ever dropped.
    event->accept();
}

void TabBar::dragMoveEvent(QDragMoveEvent *event)
{
    Q_EMIT DragOver(event->mimeData(), tabAt(event->position().toPoint()));
    // Refuses a drop at this place; the accepted enter event still lets further moves arrive.
    event->ignore();
}

void TabBar::dragLeaveEvent(QDragLeaveEvent *event)
{
    QTabBar::dragLeaveEvent(event);
    Q_EMIT DragEnded();
}

void TabBar::dropEvent(QDropEvent *event)
{
    event->ignore();
    Q_EMIT DragEnded();
}

} // namespace qx::platform
