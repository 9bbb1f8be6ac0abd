// A tab bar whose tabs carry a tag text and whose user actions the program may refuse: a click
// asks before the selection changes, a tab's close button asks before the tab goes, a tab
// dragged to another place is reported once it is let go, and a right click and something
// dragged over the bar are reported. The program's own changes (inserting, removing, selecting)
// ask nobody. The wheel and the keyboard do not change the selection.
#pragma once

#include <QPointer>
#include <QTabBar>

#include <functional>
#include <optional>

QT_BEGIN_NAMESPACE
class QMimeData;
QT_END_NAMESPACE

namespace qx::platform {

class TabBar final : public QTabBar
{
    Q_OBJECT
    Q_DISABLE_COPY(TabBar)

public:
    // The number of the close button among the bar's navigation buttons.
    static constexpr int CloseButtonNumber = 2;

    explicit TabBar(QWidget *parent = nullptr);

    // The tag text of a tab; empty for an index out of range.
    QString tabTag(int index) const;
    void setTabTag(int index, const QString &tag);
    // Tabs are closable unless the program says otherwise (the close button goes).
    void setTabClosable(int index, bool closable);
    bool isTabClosable(int index) const;

    // Chooses a tab as a click on it does: TabSelecting asks first.
    void chooseTab(int index);

    // Removes a tab. When that changes the selected tab, TabSelected comes once the tab is
    // gone and the bar is whole again (Qt tells of it half-way through the removal).
    void dropTab(int index);

    // The program's free text on the bar.
    QString Tag;

Q_SIGNALS:
    // A left click on a tab, before the selection changes; also for the selected tab. Setting
    // cancel keeps the selection. A receiver that changes the bar takes the click: the bar
    // does not select what now lies under the pointer.
    void TabSelecting(int index, bool &cancel);
    // The selected tab changed, by a click or by the program; -1 when none is left.
    void TabSelected(int index);
    // A tab's close button was pressed: cancel keeps the tab, otherwise TabClose follows.
    void CloseButton(int button, bool &cancel);
    // The tab whose close button was pressed; the receiver removes it (or not).
    void TabClose(int index);
    // A tab was dragged to another place and let go there: its index now.
    void TabMoved(int index);
    // A mouse button other than the left one pressed over the bar, at a position in pixels.
    void ContextMenu(int button, Qt::KeyboardModifiers modifiers, const QPoint &position);
    // Something dragged over the bar, here over the tab of index (-1 between tabs or beside
    // them). Nothing can be dropped on the bar.
    void DragOver(const QMimeData *data, int index);
    // The drag left the bar or was let go over it.
    void DragEnded();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void tabInserted(int index) override;
    void tabLayoutChange() override;

private:
    ButtonPosition closeSide() const;
    // Asks TabSelecting about the tab: true when nobody refused and the receivers left the bar
    // as it was (and, for a click, the tab under the pointer).
    bool mayChoose(int index, const std::optional<QPoint> &pointer);
    void addCloseButton(int index);
    void closeButtonClicked(QWidget *button);
    // A close button is read as "Close" and its tab's caption: a bar has one per tab.
    void nameCloseButtons();
    // Tells TabSelected after body, when the selection changed meanwhile; true when it did.
    bool reportSelection(const std::function<void()> &body);

    bool m_moved = false;
    bool m_quiet = false;
};

} // namespace qx::platform
