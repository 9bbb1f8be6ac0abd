#include "CommandBars.h"

#include "FavouritesMenu.h"
#include "FindByKey.h"
#include "MenuBar.h"

#include <platform/runtime/DataText.h>
#include <platform/runtime/ReadableColours.h>

#include <QAction>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QColor>
#include <QComboBox>
#include <QMouseEvent>
#include <QTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPalette>
#include <QScopedValueRollback>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWidgetAction>

using namespace Qt::Literals::StringLiterals;

namespace qx::platform {

namespace {

// The line edit a focused control types into: itself, or the edit of a box that is its focus
// (an editable combo box, a spin box), which gets the keys through the box.
QLineEdit *typedInto(QWidget *widget)
{
    if (auto *edit = qobject_cast<QLineEdit *>(widget))
        return edit;
    if (auto *combo = qobject_cast<QComboBox *>(widget))
        return combo->lineEdit();
    if (qobject_cast<QAbstractSpinBox *>(widget))
        return widget->findChild<QLineEdit *>(QString(), Qt::FindDirectChildrenOnly);
    return nullptr;
}

// A line edit with the focus (a search box, a command-bar box, a rename editor) keeps the keys
// it edits with (select all, clipboard, undo): it claims them when asked, as for any shortcut.
bool lineEditKeepsKey(QWidget *widget, const QKeyEvent &key)
{
    QLineEdit *edit = typedInto(widget);
    if (!edit || !edit->hasFocus())
        return false;
    QKeyEvent ask(QEvent::ShortcutOverride, key.key(), key.modifiers(), key.text());
    ask.ignore();
    QCoreApplication::sendEvent(edit, &ask);
    return ask.isAccepted();
}

} // namespace

// Sees every key press of the host's window before the focused control does. A key event
// that nobody accepts is offered again to each parent widget, so one press is recognised by
// its object identity and handled once.
class ShortcutFilter final : public QObject
{
public:
    ShortcutFilter(CommandBars &host, QWidget *window)
        : QObject(&host)
        , m_host(host)
        , m_window(window)
    {
        qApp->installEventFilter(this);
    }
    ~ShortcutFilter() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress || !m_window)
            return false;
        auto *widget = qobject_cast<QWidget *>(watched);
        // The window may be embedded in another one (a memo window docked in the main window):
        // its keys are those of its own widgets, not of the top-level window around it.
        if (!widget || (widget != m_window && !m_window->isAncestorOf(widget)))
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        // The same press offered again goes to a parent of the widget that saw it first; a new
        // press may reuse the address and, when synthetic, the zero timestamp.
        if (key == m_lastEvent && key->timestamp() == m_lastTimestamp && m_lastWidget
            && widget != m_lastWidget && widget->isAncestorOf(m_lastWidget))
            return false;
        m_lastEvent = key;
        m_lastTimestamp = key->timestamp();
        m_lastWidget = widget;
        // An offer to a parent comes within the same delivery; once the event loop runs again
        // the next press is a new one, even at the same address with the same timestamp (as
        // synthetic presses have).
        if (!m_forgetPending) {
            m_forgetPending = true;
            QTimer::singleShot(0, this, [this] {
                m_forgetPending = false;
                m_lastEvent = nullptr;
            });
        }
        if (key->key() == Qt::Key_unknown || key->isAutoRepeat())
            return false;
        switch (key->key()) {
        case Qt::Key_Shift:
        case Qt::Key_Control:
        case Qt::Key_Alt:
        case Qt::Key_Meta:
            return false;
        default:
            break;
        }
        if (lineEditKeepsKey(widget, *key))
            return false;
        return m_host.shortcutPressed(QKeySequence(key->keyCombination()));
    }

private:
    CommandBars &m_host;
    QPointer<QWidget> m_window;
    const QKeyEvent *m_lastEvent = nullptr;
    QPointer<QWidget> m_lastWidget;
    quint64 m_lastTimestamp = 0;
    bool m_forgetPending = false;
};

namespace {

// The row of the box that shows item index of the tool's items (after its favourites and
// their separator), and back; -1 outside them.
int comboRow(const CommandTool &tool, int index)
{
    if (index < 0 || index >= tool.ComboItems().size())
        return -1;
    const int favourites = int(tool.Favourites().size());
    return index + favourites + (favourites > 0 ? 1 : 0);
}

int comboItemIndex(const CommandTool &tool, int row)
{
    const int favourites = int(tool.Favourites().size());
    const int index = row - favourites - (favourites > 0 ? 1 : 0);
    return index >= 0 && index < tool.ComboItems().size() ? index : -1;
}

// Tells of a double click on a button of a bar once the clicks it is made of have run; the
// button's own clicks go on as they are.
class DoubleClickWatch final : public QObject
{
public:
    DoubleClickWatch(QWidget *button, std::function<void()> notify)
        : QObject(button)
        , m_notify(std::move(notify))
    {
        button->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonDblClick
            && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
            QTimer::singleShot(0, this, m_notify);
        return false;
    }

private:
    std::function<void()> m_notify;
};

// A box of a bar. Qt reports an activation also when the box loses the focus while its text
// equals an entry of its list; leaving a box is no command, only choosing an entry is. Before
// its list opens the box tells, so that the list can still be filled.
class CommandComboBox final : public QComboBox
{
public:
    using QComboBox::QComboBox;
    bool isLosingFocus() const { return m_losingFocus; }
    void setAboutToDropDown(std::function<void()> notify) { m_aboutToDropDown = std::move(notify); }

    void showPopup() override
    {
        if (m_aboutToDropDown)
            m_aboutToDropDown();
        QComboBox::showPopup();
    }

protected:
    void focusOutEvent(QFocusEvent *event) override
    {
        const QScopedValueRollback losing(m_losingFocus, true);
        QComboBox::focusOutEvent(event);
    }

private:
    bool m_losingFocus = false;
    std::function<void()> m_aboutToDropDown;
};

} // namespace

CommandBars::CommandBars(QObject *parent)
    : QObject(parent)
{}

CommandBars::~CommandBars()
{
    // Menus have no widget parent (they are shared by several bars); they go with the host.
    for (const auto &menu : std::as_const(m_menus))
        delete menu.data();
    for (const auto &menu : std::as_const(m_menusWithCommand))
        delete menu.data();
}

CommandTool *CommandBars::addTool(const QString &key, ToolKind kind)
{
    if (CommandTool *existing = m_toolByKey.value(key))
        return existing;
    auto *tool = new CommandTool(key, kind, this);
    m_tools.append(tool);
    m_toolByKey.insert(key, tool);
    connect(tool, &CommandTool::itemsChanged, this, [this, tool] {
        if (m_redraw)
            popupMenu(tool->key());
    });
    return tool;
}

CommandTool *CommandBars::tool(const QString &key) const
{
    return m_toolByKey.value(key);
}

void CommandBars::removeTool(const QString &key)
{
    CommandTool *gone = m_toolByKey.take(key);
    if (!gone)
        return;
    m_tools.removeOne(gone);
    QList<CommandEntry *> removed;
    for (CommandTool *t : std::as_const(m_tools)) {
        const QList<CommandEntry *> items = t->items();
        for (CommandEntry *item : items) {
            if (item->tool() == gone) {
                removed.append(item);
                t->removeItem(item);
            }
        }
    }
    for (CommandBar *b : std::as_const(m_bars))
        removed += b->removeEntriesOf(gone);
    // Their actions go with them; nothing may show them again.
    for (CommandEntry *entry : std::as_const(removed)) {
        m_pending.remove(entry);
        if (QAction *action = m_realised.take(entry).action)
            action->setVisible(false);
    }
    m_menus.remove(gone);
    m_menusWithCommand.remove(gone);
    m_ownActions.remove(gone);
    // The tool may be the one whose click is being handled.
    gone->deleteLater();
}

CommandBar *CommandBars::addBar(const QString &key, BarKind kind)
{
    if (CommandBar *existing = bar(key))
        return existing;
    auto *bar = new CommandBar(key, kind, this);
    m_bars.append(bar);
    return bar;
}

CommandBar *CommandBars::bar(const QString &key) const
{
    return findByKey(m_bars, key);
}

void CommandBars::setRedraw(bool on)
{
    m_redraw = on;
    if (!on)
        return;
    const auto pending = std::exchange(m_pending, {});
    for (CommandEntry *entry : pending)
        apply(entry);
    for (auto it = m_ownActions.cbegin(); it != m_ownActions.cend(); ++it)
        syncOwnCommandAction(it.key());
    if (std::exchange(m_appearancePending, false))
        applyAppearance();
}

void CommandBars::appearanceChanged()
{
    if (m_redraw)
        applyAppearance();
    else
        m_appearancePending = true;
}

void CommandBars::addStyledWidget(QWidget *widget)
{
    if (!widget || m_barWidgets.contains(widget))
        return;
    m_barWidgets.append(widget);
    applyAppearance(*widget);
}

void CommandBars::applyAppearance()
{
    for (const QPointer<QWidget> &widget : std::as_const(m_barWidgets)) {
        if (widget)
            applyAppearance(*widget);
    }
    for (const auto *menus : {&m_menus, &m_menusWithCommand}) {
        for (const QPointer<QMenu> &menu : *menus) {
            if (menu)
                applyAppearance(*menu);
        }
    }
}

void CommandBars::applyAppearance(QWidget &widget) const
{
    const auto colour = [](quint32 ole) {
        return QColor(int(ole & 0xFF), int((ole >> 8) & 0xFF), int((ole >> 16) & 0xFF));
    };
    const bool isMenu = qobject_cast<QMenu *>(&widget) != nullptr;
    const std::optional<quint32> &background = isMenu ? m_appearance.BarD(1) : m_appearance.BarA(1);
    const std::optional<quint32> &hot = m_appearance.ToolA(2);
    if (!background && !hot)
        return;
    QPalette colours = widget.palette();
    if (background) {
        colours.setColor(QPalette::Window, colour(*background));
        widget.setAutoFillBackground(true);
    }
    if (hot) {
        // The text on a hot tool stays readable on the light hot colours of the styles.
        const QColor back = colour(*hot);
        colours.setColor(QPalette::Highlight, back);
        colours.setColor(QPalette::HighlightedText,
                         ContrastRatio(back, Qt::black) >= ContrastRatio(back, Qt::white)
                                 ? QColor(Qt::black)
                                 : QColor(Qt::white));
    }
    widget.setPalette(colours);
}

void CommandBars::addDockedWindow(const QString &key, QWidget *window)
{
    m_dockedWindows.insert(key, window);
}

QWidget *CommandBars::dockedWindow(const QString &key) const
{
    return m_dockedWindows.value(key);
}

void CommandBars::entryChanged(CommandEntry *entry)
{
    if (m_redraw)
        apply(entry);
    else
        m_pending.insert(entry);
}

QAction *CommandBars::realiseAction(CommandEntry *entry, bool inMenu)
{
    Realised &r = m_realised[entry];
    if (r.action)
        return r.action;
    auto *action = new QAction(entry);
    action->setObjectName(entry->key());
    r.action = action;
    r.inMenu = inMenu;
    // A removed item's address may come back for a new one, which must start afresh.
    connect(entry, &QObject::destroyed, this, [this, entry] {
        m_realised.remove(entry);
        m_pending.remove(entry);
    });
    connect(action, &QAction::triggered, this, [this, entry] { triggered(entry); });
    connect(action, &QAction::hovered, this, [this, entry] {
        if (entry->tool())
            Q_EMIT ToolHover(entry->tool());
    });
    connect(entry, &CommandEntry::changed, this, [this, entry] { entryChanged(entry); });
    CommandTool *tool = entry->tool();
    if (tool->kind() == ToolKind::Popup)
        action->setMenu(menuFor(tool, MenuForm::ItemsOnly));
    else if (tool->kind() == ToolKind::SplitButton)
        action->setMenu(menuFor(tool, inMenu ? MenuForm::WithOwnCommand : MenuForm::ItemsOnly));
    apply(entry);
    return action;
}

void CommandBars::apply(CommandEntry *entry)
{
    const auto it = m_realised.constFind(entry);
    if (it == m_realised.cend() || !entry->tool())
        return;
    const Realised &r = it.value();
    CommandTool *tool = entry->tool();
    const bool visible = entry->isEffectivelyVisible();
    const bool enabled = entry->isEffectivelyEnabled();
    const QString caption = entry->effectiveCaption();
    const QString toolTip = ShownToolTip(*tool, caption);
    if (r.separator)
        r.separator->setVisible(visible);
    if (QAction *action = r.action) {
        QString text = caption;
        if (r.inMenu && !tool->Shortcuts().isEmpty())
            text += u'\t' + tool->Shortcuts().constFirst().toString(QKeySequence::NativeText);
        action->setText(text);
        action->setIcon(tool->Picture());
        action->setToolTip(toolTip);
        action->setStatusTip(tool->Description());
        action->setCheckable(tool->isCheckable());
        action->setChecked(tool->Checked() == 1);
        action->setEnabled(enabled && tool->kind() != ToolKind::Label);
        action->setVisible(visible && !(r.inMenu && tool->kind() == ToolKind::WindowList));
        if (!r.inMenu)
            applyStyle(tool->Style(), *action);
    }
    if (auto *label = qobject_cast<QLabel *>(r.widget.data())) {
        // A pane shows its caption until the program writes a text into it; an empty pane
        // stays empty rather than showing its key.
        const bool pane = tool->kind() == ToolKind::StatusPane;
        const QString fallback = pane ? tool->Caption() : caption;
        const QString text = tool->Text().isEmpty() ? fallback : tool->Text();
        // A pane's text doubles an ampersand that it shows as one, as the tree's path does.
        setPlainText(*label, pane ? typedCaption(text) : text);
        label->setToolTip(toolTip);
        label->setEnabled(enabled);
        label->setVisible(visible);
    }
    if (r.label) {
        setPlainText(*r.label, tool->Label());
        if (r.labelAction)
            r.labelAction->setVisible(visible && !tool->Label().isEmpty());
    }
    if (auto *combo = qobject_cast<QComboBox *>(r.widget.data())) {
        applyCombo(tool, combo);
        combo->setEnabled(enabled);
        combo->setToolTip(toolTip);
    }
}

void CommandBars::applyStyle(ToolStyle style, QAction &action)
{
    Qt::ToolButtonStyle shown = Qt::ToolButtonIconOnly;
    if (style == ToolStyle::Caption)
        shown = Qt::ToolButtonTextOnly;
    else if (style == ToolStyle::IconAndCaption)
        shown = Qt::ToolButtonTextBesideIcon;
    for (QObject *object : action.associatedObjects()) {
        if (auto *button = qobject_cast<QToolButton *>(object);
            button && button->toolButtonStyle() != shown)
            button->setToolButtonStyle(shown);
    }
}

void CommandBars::applyCombo(CommandTool *tool, QComboBox *combo)
{
    // Favourites first, a separator, then the items; rebuilt only when either list changed.
    QStringList lists = tool->Favourites() + QStringList{u"\x1f"_s} + tool->ComboItems();
    for (const QIcon &picture : tool->ComboItemPictures())
        lists.append(QString::number(picture.cacheKey()));
    if (combo->property("qxLists").toStringList() != lists) {
        const QSignalBlocker block(combo);
        // Refilling the list resets the edit field: a user typing in it keeps caret and selection.
        QLineEdit *edit = combo->lineEdit();
        const QString typed = edit ? edit->text() : QString();
        const int caret = edit ? edit->cursorPosition() : 0;
        const int selectionStart = edit ? edit->selectionStart() : -1;
        const int selectionLength = edit ? edit->selectionLength() : 0;
        combo->clear();
        combo->addItems(tool->Favourites());
        if (!tool->Favourites().isEmpty() && !tool->ComboItems().isEmpty())
            combo->insertSeparator(combo->count());
        const int first = combo->count();
        combo->addItems(tool->ComboItems());
        const QList<QIcon> pictures = tool->ComboItemPictures();
        for (int i = 0; i < pictures.size() && first + i < combo->count(); ++i)
            combo->setItemIcon(first + i, pictures.at(i));
        combo->setProperty("qxLists", lists);
        if (edit && typed == tool->Text()) {
            edit->setText(typed);
            if (selectionStart >= 0 && selectionLength > 0)
                edit->setSelection(selectionStart == caret ? selectionStart + selectionLength
                                                           : selectionStart,
                                   selectionStart == caret ? -selectionLength : selectionLength);
            else
                edit->setCursorPosition(caret);
        }
    }
    if (combo->isEditable() != tool->ComboEditable()) {
        const QSignalBlocker block(combo);
        combo->setEditable(tool->ComboEditable());
        if (auto *favourites = combo->findChild<FavouritesMenu *>(QString(), Qt::FindDirectChildrenOnly))
            favourites->watch();
    }
    if (combo->isEditable() && combo->currentText() != tool->Text()) {
        const QSignalBlocker block(combo);
        combo->setEditText(tool->Text());
    } else if (!combo->isEditable()) {
        // A box made a plain list shows its chosen item, else the item of the tool's text.
        const int chosen = comboRow(*tool, tool->ComboIndex());
        const int row = chosen >= 0 && combo->itemText(chosen) == tool->Text()
                                ? chosen
                                : combo->findText(tool->Text());
        if (row != combo->currentIndex()) {
            const QSignalBlocker block(combo);
            combo->setCurrentIndex(row);
        }
    }
}

void CommandBars::triggered(CommandEntry *entry)
{
    CommandTool *tool = entry->tool();
    if (!tool)
        return;
    if (entry->isEffectivelyEnabled() && tool->runsCommand())
        Q_EMIT CommandClick(tool);
    // The check state belongs to the program: a click alone does not change it.
    if (m_realised.contains(entry))
        apply(entry);
}

void CommandBars::Execute(CommandTool *tool)
{
    if (tool && tool->Enabled() && tool->runsCommand())
        Q_EMIT CommandClick(tool);
}

QAction *CommandBars::ownCommandAction(CommandTool *tool)
{
    QPointer<QAction> &own = m_ownActions[tool];
    if (!own) {
        own = new QAction(tool);
        own->setObjectName(tool->key());
        connect(tool, &CommandTool::changed, own, [this, tool] {
            if (m_redraw)
                syncOwnCommandAction(tool);
        });
        connect(own, &QAction::triggered, this, [this, tool] { Execute(tool); });
    }
    syncOwnCommandAction(tool);
    return own;
}

void CommandBars::syncOwnCommandAction(CommandTool *tool)
{
    QAction *own = m_ownActions.value(tool);
    if (!own)
        return;
    own->setText(tool->Caption().isEmpty() ? tool->key() : tool->Caption());
    own->setIcon(tool->Picture());
    own->setEnabled(tool->Enabled());
}

QMenu *CommandBars::menuFor(CommandTool *tool, MenuForm form)
{
    auto &cache = form == MenuForm::ItemsOnly ? m_menus : m_menusWithCommand;
    QPointer<QMenu> &menu = cache[tool];
    if (!menu) {
        menu = new QMenu();
        menu->setObjectName(tool->key());
        menu->setToolTipsVisible(true);
        applyAppearance(*menu);
        QMenu *raw = menu;
        connect(menu, &QMenu::aboutToShow, this, [this, tool, form, raw] {
            Q_EMIT PopupOpening(tool);
            rebuildMenu(tool, form, raw);
        });
        connect(menu, &QMenu::aboutToHide, this, [this, tool] { Q_EMIT PopupClosed(tool); });
        rebuildMenu(tool, form, menu);
    }
    return menu;
}

void CommandBars::rebuildMenu(CommandTool *tool, MenuForm form, QMenu *menu)
{
    menu->setTitle(tool->Caption());
    // The entries as they should stand, null for a separator and for the window list, which is
    // made afresh every time.
    QList<QAction *> wanted;
    qsizetype windowListAt = -1;
    if (form == MenuForm::WithOwnCommand) {
        wanted.append(ownCommandAction(tool));
        if (!tool->items().isEmpty())
            wanted.append(nullptr);
    }
    bool first = true;
    for (CommandEntry *item : tool->items()) {
        if (!item->tool())
            continue;
        if (item->BeginGroup() && !first)
            wanted.append(nullptr);
        first = false;
        if (item->tool()->kind() == ToolKind::WindowList) {
            windowListAt = wanted.size();
            wanted.append(nullptr);
            continue;
        }
        wanted.append(realiseAction(item, /*inMenu*/ true));
    }
    // A menu that already shows the first of them in order only gets the rest: each action
    // added costs a look through those the menu has, so a long menu (a tag menu of thousands)
    // built afresh after every change would cost the square of its length.
    const QList<QAction *> shown = menu->actions();
    qsizetype same = 0;
    if (windowListAt < 0) {
        const auto stands = [&](qsizetype i) {
            return wanted.at(i) ? shown.at(i) == wanted.at(i)
                                : shown.at(i)->isSeparator() && shown.at(i)->parent() == menu;
        };
        while (same < shown.size() && same < wanted.size() && stands(same))
            ++same;
    }
    if (same < shown.size()) {
        menu->clear();
        same = 0;
    }
    for (qsizetype i = same; i < wanted.size(); ++i) {
        if (i == windowListAt)
            addWindowList(menu);
        else if (wanted.at(i))
            menu->addAction(wanted.at(i));
        else
            menu->addSeparator();
    }
}

void CommandBars::addWindowList(QMenu *menu)
{
    if (!m_windowList)
        return;
    for (const WindowListItem &item : m_windowList()) {
        QAction *action = menu->addAction(plainCaption(item.caption));
        action->setCheckable(true);
        action->setChecked(item.active);
        connect(action, &QAction::triggered, this, [this, key = item.key] {
            if (m_activateWindow)
                m_activateWindow(key);
        });
    }
}

QMenu *CommandBars::popupMenu(const QString &key)
{
    CommandTool *popup = tool(key);
    if (!popup || !popup->hasItems())
        return nullptr;
    QMenu *menu = menuFor(popup, MenuForm::ItemsOnly);
    rebuildMenu(popup, MenuForm::ItemsOnly, menu);
    if (QMenu *other = m_menusWithCommand.value(popup))
        rebuildMenu(popup, MenuForm::WithOwnCommand, other);
    return menu;
}

void CommandBars::ShowPopup(const QString &key, const QPoint &globalPos)
{
    if (QMenu *menu = popupMenu(key))
        menu->popup(globalPos);
}

void CommandBars::ClosePopup(CommandTool *popup)
{
    for (const auto *cache : {&m_menus, &m_menusWithCommand}) {
        if (QMenu *menu = cache->value(popup))
            QMetaObject::invokeMethod(menu, &QMenu::close, Qt::QueuedConnection);
    }
}

QAction *CommandBars::actionOf(const CommandEntry *entry) const
{
    return m_realised.value(entry).action;
}

QWidget *CommandBars::widgetOf(const CommandEntry *entry) const
{
    return m_realised.value(entry).widget;
}

QComboBox *CommandBars::comboBox(const QString &key) const
{
    for (const CommandBar *b : m_bars) {
        if (const CommandEntry *entry = b->entry(key))
            if (auto *combo = qobject_cast<QComboBox *>(widgetOf(entry)))
                return combo;
    }
    return nullptr;
}

QMenuBar *CommandBars::createMenuBar(const QString &barKey, QWidget *parent)
{
    CommandBar *b = bar(barKey);
    if (!b)
        return nullptr;
    auto *menuBar = new MenuBar(parent);
    menuBar->setObjectName(barKey);
    m_barWidgets.append(menuBar);
    applyAppearance(*menuBar);
    for (CommandEntry *entry : b->entries()) {
        if (entry->BeginGroup() && entry != b->entries().constFirst())
            m_realised[entry].separator = menuBar->addSeparator();
        menuBar->addAction(realiseAction(entry, /*inMenu*/ true));
    }
    return menuBar;
}

QToolBar *CommandBars::createToolBar(const QString &barKey, QWidget *parent)
{
    CommandBar *b = bar(barKey);
    if (!b)
        return nullptr;
    auto *toolBar = new QToolBar(b->Title().isEmpty() ? barKey : b->Title(), parent);
    toolBar->setObjectName(barKey);
    m_barWidgets.append(toolBar);
    applyAppearance(*toolBar);
    toolBar->setEnabled(b->Enabled());
    connect(b, &CommandBar::enabledChanged, toolBar, &QToolBar::setEnabled);
    for (CommandEntry *entry : b->entries()) {
        CommandTool *tool = entry->tool();
        QPointer<QAction> separator;
        if (entry->BeginGroup() && entry != b->entries().constFirst())
            separator = toolBar->addSeparator();
        switch (tool->kind()) {
        case ToolKind::Combo:
            addComboEntry(toolBar, entry);
            break;
        case ToolKind::StatusPane:
        case ToolKind::Label:
            addLabelEntry(toolBar, entry);
            break;
        case ToolKind::WindowList:
            continue;
        default: {
            QAction *action = realiseAction(entry, /*inMenu*/ false);
            if (tool->kind() == ToolKind::DropDownWindow && tool->popupWindow() && !action->menu()) {
                auto *menu = new QMenu(toolBar);
                auto *host = new QWidgetAction(menu);
                host->setDefaultWidget(tool->popupWindow());
                menu->addAction(host);
                action->setMenu(menu);
                // The form is filled when its window opens, as a pop-up's items are.
                connect(menu, &QMenu::aboutToShow, this, [this, tool] {
                    Q_EMIT PopupOpening(tool);
                });
                connect(menu, &QMenu::aboutToHide, this, [this, tool] { Q_EMIT PopupClosed(tool); });
            }
            toolBar->addAction(action);
            if (auto *button = qobject_cast<QToolButton *>(toolBar->widgetForAction(action))) {
                if (tool->kind() == ToolKind::Popup)
                    button->setPopupMode(QToolButton::InstantPopup);
                else if (action->menu())
                    button->setPopupMode(QToolButton::MenuButtonPopup);
                new DoubleClickWatch(button, [this, entry] {
                    if (CommandTool *t = entry->tool())
                        Q_EMIT ToolDoubleClick(t);
                });
            }
            break;
        }
        }
        m_realised[entry].separator = separator;
        apply(entry);
    }
    return toolBar;
}

void CommandBars::addComboEntry(QToolBar *toolBar, CommandEntry *entry)
{
    // The box's label stands before it while the tool has one.
    auto *label = new QLabel(toolBar);
    label->setObjectName(entry->key() + u"Label"_s);
    QAction *labelAction = toolBar->addWidget(label);
    labelAction->setVisible(false);
    auto *combo = new CommandComboBox(toolBar);
    combo->setAboutToDropDown([this, entry] {
        if (CommandTool *t = entry->tool())
            Q_EMIT ComboDropDown(t);
    });
    combo->setObjectName(entry->key());
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setMinimumContentsLength(16);
    new FavouritesMenu(combo, entry);
    // Choosing an entry runs the command; typing only keeps the tool's text current.
    connect(combo, &QComboBox::textActivated, this, [this, entry, combo](const QString &text) {
        if (combo->isLosingFocus())
            return;
        if (CommandTool *t = entry->tool()) {
            t->setComboIndex(comboItemIndex(*t, combo->currentIndex()));
            t->setText(text);
            if (entry->isEffectivelyEnabled())
                Q_EMIT CommandClick(t);
        }
    });
    connect(combo, &QComboBox::editTextChanged, this, [entry](const QString &text) {
        if (CommandTool *t = entry->tool()) {
            const QSignalBlocker block(t);
            t->setText(text);
        }
    });
    Realised &r = m_realised[entry];
    r.action = toolBar->addWidget(combo);
    r.widget = combo;
    r.label = label;
    r.labelAction = labelAction;
    connect(entry, &CommandEntry::changed, this, [this, entry] { entryChanged(entry); });
}

void CommandBars::addLabelEntry(QToolBar *toolBar, CommandEntry *entry)
{
    auto *label = new QLabel(toolBar);
    label->setObjectName(entry->key());
    Realised &r = m_realised[entry];
    r.action = toolBar->addWidget(label);
    r.widget = label;
    connect(entry, &CommandEntry::changed, this, [this, entry] { entryChanged(entry); });
}

QStatusBar *CommandBars::createStatusBar(const QString &barKey, QWidget *parent)
{
    CommandBar *b = bar(barKey);
    if (!b)
        return nullptr;
    auto *statusBar = new QStatusBar(parent);
    statusBar->setObjectName(barKey);
    bool first = true;
    for (CommandEntry *entry : b->entries()) {
        auto *label = new QLabel(statusBar);
        label->setObjectName(entry->key());
        label->setContentsMargins(4, 0, 4, 0);
        // The first pane takes the spare width, as a message pane does.
        statusBar->addWidget(label, first ? 1 : 0);
        first = false;
        m_realised[entry].widget = label;
        connect(entry, &CommandEntry::changed, this, [this, entry] { entryChanged(entry); });
        apply(entry);
    }
    return statusBar;
}

void CommandBars::installShortcutFilter(QWidget *window)
{
    delete m_shortcutFilter.data();
    m_shortcutFilter = new ShortcutFilter(*this, window);
}

void CommandBars::setWindowList(WindowListSource source, WindowActivator activate)
{
    m_windowList = std::move(source);
    m_activateWindow = std::move(activate);
}

bool CommandBars::shortcutPressed(const QKeySequence &sequence)
{
    for (CommandTool *tool : std::as_const(m_tools)) {
        if (!tool->Shortcuts().contains(sequence))
            continue;
        // A command that cannot run leaves its key to the focused control.
        if (!tool->Enabled() || !tool->runsCommand())
            return false;
        bool cancel = false;
        Q_EMIT ShortcutKey(tool, cancel);
        if (cancel)
            return false;
        Execute(tool);
        return true;
    }
    return false;
}

} // namespace qx::platform
