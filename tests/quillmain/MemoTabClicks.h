// What a user does to the memo tab bar of the running program's memo window: clicks on tabs,
// their close buttons and the pin button, a right click, a tab dragged somewhere, something
// dragged over a tab; and what the bar shows, tab by tab.
#pragma once

#include <memowindow/frmMemo.h>
#include <platform/docking/TabBar.h>

#include <QApplication>
#include <QMimeData>
#include <QMouseEvent>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace qx::test {

// The tags of the tabs in order: "*", "?", "0{...}", "1{...}".
inline QStringList memoTabTags(const frmMemo &memo)
{
    QStringList tags;
    for (int i = 0; i < memo.tabMemos->count(); ++i)
        tags << memo.tabMemos->tabTag(i);
    return tags;
}

// The index of the element's tab, -1 when it has none.
inline int memoTabOf(const frmMemo &memo, const QString &elementId)
{
    for (int i = 0; i < memo.tabMemos->count(); ++i)
        if (memo.tabMemos->tabTag(i).mid(1).compare(elementId, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

inline void clickMemoTab(frmMemo &memo, int index)
{
    QTest::mouseClick(memo.tabMemos, Qt::LeftButton, {}, memo.tabMemos->tabRect(index).center());
    QCoreApplication::processEvents();
}

inline void clickNewTab(frmMemo &memo)
{
    clickMemoTab(memo, memo.tabMemos->count() - 1);
}

inline void clickPinButton(frmMemo &memo)
{
    QTest::mouseClick(memo.cmdDck, Qt::LeftButton);
    QCoreApplication::processEvents();
}

// The close button on the tab (fails the test when the tab has none).
inline void clickTabCloseButton(frmMemo &memo, int index)
{
    QWidget *button = nullptr;
    for (const auto side : {QTabBar::LeftSide, QTabBar::RightSide})
        if (QWidget *b = memo.tabMemos->tabButton(index, side))
            button = b;
    if (!button) {
        ADD_FAILURE() << "tab " << index << " has no close button";
        return;
    }
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    QCoreApplication::processEvents();
}

inline void rightClickMemoTab(frmMemo &memo, int index)
{
    QTest::mouseClick(memo.tabMemos, Qt::RightButton, {}, memo.tabMemos->tabRect(index).center());
    QCoreApplication::processEvents();
}

// Presses on the tab, drags it to the far end of the bar and lets it go.
inline void dragMemoTabToTheEnd(frmMemo &memo, int index)
{
    platform::TabBar &bar = *memo.tabMemos;
    const QPoint from = bar.tabRect(index).center();
    const QRect last = bar.tabRect(bar.count() - 1);
    const QPoint to(last.right() - 1, from.y());
    QTest::mousePress(&bar, Qt::LeftButton, {}, from);
    QCoreApplication::processEvents();
    for (int x = from.x(); x <= to.x(); x += 6) {
        QMouseEvent move(QEvent::MouseMove,
                         QPointF(x, from.y()),
                         bar.mapToGlobal(QPointF(x, from.y())),
                         Qt::NoButton,
                         Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(&bar, &move);
    }
    QTest::mouseRelease(&bar, Qt::LeftButton, {}, to);
    QCoreApplication::processEvents();
}

// Text dragged from elsewhere, held over the tab, then taken away again.
inline void dragTextOverMemoTab(frmMemo &memo, int index)
{
    platform::TabBar &bar = *memo.tabMemos;
    QMimeData data;
    data.setText(QStringLiteral("Grüße aus Köln"));
    const QPoint at = bar.tabRect(index).center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&bar, &enter);
    QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&bar, &move);
    // The switch runs once the drag's event is answered.
    QCoreApplication::processEvents();
    QDragMoveEvent again(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&bar, &again);
    QCoreApplication::processEvents();
    QDragLeaveEvent leave;
    QApplication::sendEvent(&bar, &leave);
    QCoreApplication::processEvents();
}

} // namespace qx::test
