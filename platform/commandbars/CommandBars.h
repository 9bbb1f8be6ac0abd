// A command host: tools by key, bars by key, their Qt widgets, the redraw switch and the
// events the program answers (command click, pop-up opening and closed, hover, shortcut).
#pragma once

#include "BarAppearance.h"
#include "CommandBar.h"
#include "CommandEntry.h"
#include "CommandTool.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>

#include <functional>

QT_BEGIN_NAMESPACE
class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QMenuBar;
class QStatusBar;
class QToolBar;
class QWidget;
QT_END_NAMESPACE

namespace qx::platform {

class ShortcutFilter;

// One open document as the window list shows it.
struct WindowListItem
{
    QString key;
    QString caption;
    bool active = false;
};

class CommandBars final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY(CommandBars)

public:
    explicit CommandBars(QObject *parent = nullptr);
    ~CommandBars() override;

    // A key exists once; adding it again returns the existing tool unchanged.
    CommandTool *addTool(const QString &key, ToolKind kind);
    CommandTool *tool(const QString &key) const;
    const QList<CommandTool *> &tools() const { return m_tools; }
    // Deletes the tool with every entry that shows it, on the bars and in the pop-ups; the key
    // is free again at once.
    void removeTool(const QString &key);

    CommandBar *addBar(const QString &key, BarKind kind);
    CommandBar *bar(const QString &key) const;
    const QList<CommandBar *> &bars() const { return m_bars; }

    // Off: state changes are collected and shown together when it is switched on again.
    bool Redraw() const { return m_redraw; }
    void setRedraw(bool on);

    // The colour and look entries of the design styles. The widgets show the bar background
    // (bar set A entry 1), the menu background (bar set D entry 1) and the hot tool (tool set A
    // entry 2) once the redraw is switched on, or at once while it is on, after
    // appearanceChanged().
    BarAppearance &appearance() { return m_appearance; }
    const BarAppearance &appearance() const { return m_appearance; }
    void appearanceChanged();
    // A bar or menu that its window made itself and that shows the appearance as the host's
    // own bars do; not owned. Adding it again changes nothing.
    void addStyledWidget(QWidget *widget);

    // The windows docked in the host, found by key like its tools; not owned.
    void addDockedWindow(const QString &key, QWidget *window);
    QWidget *dockedWindow(const QString &key) const;

    // The widgets of a bar; each bar is made once, the host keeps them in step with the tools.
    QMenuBar *createMenuBar(const QString &barKey, QWidget *parent);
    QToolBar *createToolBar(const QString &barKey, QWidget *parent);
    QStatusBar *createStatusBar(const QString &barKey, QWidget *parent);

    // The menu of a pop-up or split-button tool, built from its current items.
    QMenu *popupMenu(const QString &key);
    // Shows a pop-up (a context menu) at a screen position.
    void ShowPopup(const QString &key, const QPoint &globalPos);
    // Closes the pop-up's menus once the event that is showing them has ended: also one that
    // its opening event is just preparing.
    void ClosePopup(CommandTool *popup);
    // The Qt action that stands for an entry, once its bar or pop-up has been made.
    QAction *actionOf(const CommandEntry *entry) const;
    QWidget *widgetOf(const CommandEntry *entry) const;
    // The box of a combo tool in the first toolbar that shows it; null when none is made.
    QComboBox *comboBox(const QString &key) const;

    // Runs a tool as a click would: only while it is enabled and runs a command.
    void Execute(CommandTool *tool);

    // Key presses in this window (and its children, also while the window is embedded in
    // another one) are matched against the tools' shortcuts before the focused control sees
    // them. The key of a disabled tool goes on to the focused control.
    void installShortcutFilter(QWidget *window);

    using WindowListSource = std::function<QList<WindowListItem>()>;
    using WindowActivator = std::function<void(const QString &key)>;
    void setWindowList(WindowListSource source, WindowActivator activate);

Q_SIGNALS:
    void CommandClick(qx::platform::CommandTool *tool);
    void PopupOpening(qx::platform::CommandTool *popup);
    void PopupClosed(qx::platform::CommandTool *popup);
    void ToolHover(qx::platform::CommandTool *tool);
    // The list of a combo tool is about to open: a receiver may still change its items and text.
    void ComboDropDown(qx::platform::CommandTool *tool);
    // A double click on a toolbar button, after the clicks it is made of.
    void ToolDoubleClick(qx::platform::CommandTool *tool);
    // Set cancel to keep the shortcut from running its command; the key then goes on to
    // the focused control.
    void ShortcutKey(qx::platform::CommandTool *tool, bool &cancel);

private:
    friend class ShortcutFilter;
    enum class MenuForm { ItemsOnly, WithOwnCommand };
    struct Realised
    {
        QPointer<QAction> action;
        QPointer<QAction> separator;
        QPointer<QWidget> widget; // status pane label or combo box
        QPointer<QLabel> label;   // a combo box's label
        QPointer<QAction> labelAction;
        bool inMenu = false;
    };

    QAction *realiseAction(CommandEntry *entry, bool inMenu);
    QMenu *menuFor(CommandTool *tool, MenuForm form);
    void rebuildMenu(CommandTool *tool, MenuForm form, QMenu *menu);
    void addWindowList(QMenu *menu);
    QAction *ownCommandAction(CommandTool *tool);
    void syncOwnCommandAction(CommandTool *tool);
    void addComboEntry(QToolBar *toolBar, CommandEntry *entry);
    void addLabelEntry(QToolBar *toolBar, CommandEntry *entry);
    void entryChanged(CommandEntry *entry);
    void apply(CommandEntry *entry);
    void applyCombo(CommandTool *tool, QComboBox *combo);
    static void applyStyle(ToolStyle style, QAction &action);
    void triggered(CommandEntry *entry);
    bool shortcutPressed(const QKeySequence &sequence);
    void applyAppearance();
    void applyAppearance(QWidget &widget) const;

    QList<CommandTool *> m_tools;
    QHash<QString, CommandTool *> m_toolByKey;
    QList<CommandBar *> m_bars;
    QHash<const CommandEntry *, Realised> m_realised;
    QHash<CommandTool *, QPointer<QMenu>> m_menus;
    QHash<CommandTool *, QPointer<QMenu>> m_menusWithCommand;
    QHash<CommandTool *, QPointer<QAction>> m_ownActions;
    QSet<CommandEntry *> m_pending;
    bool m_redraw = true;
    bool m_appearancePending = false;
    BarAppearance m_appearance;
    QList<QPointer<QWidget>> m_barWidgets;
    QHash<QString, QPointer<QWidget>> m_dockedWindows;
    WindowListSource m_windowList;
    WindowActivator m_activateWindow;
    QPointer<ShortcutFilter> m_shortcutFilter;
};

} // namespace qx::platform
