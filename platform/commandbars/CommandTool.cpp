/*
 * Keeps the state of a command and tells its listeners when that state changes. Setters that go
 * through setAndNotify emit changed() only for a value that differs, while the picture and pop-up
 * window setters emit it on every call. Edits of the item list emit itemsChanged() instead, after
 * the list has its new content. The entries in that list belong to this tool, but the tools they
 * point to do not. The two free functions turn captions into text for display.
 */
#include "CommandTool.h"
#include "CommandEntry.h"
#include "FindByKey.h"

#include <platform/runtime/DataText.h>

#include <QRegularExpression>
#include <QWidget>

using namespace Qt::Literals::StringLiterals;

namespace qx::platform {

QString WithoutMnemonicMarks(QString caption)
{
    // Compiled once: every tool's caption passes here while the bars are built.
    static const QRegularExpression mark(u"&(?!&)"_s);
    // An "&" goes unless another follows it, so "&Save && Close" becomes "Save & Close": of the
    // pair, the first stays and the second goes.
    caption.remove(mark);
    return caption;
}

// The caller passes the caption because an entry may show its own in place of the tool's. It
// counts only while the tool has no written tooltip.
QString ShownToolTip(const CommandTool &tool, const QString &caption)
{
    // A written tooltip doubles "&" as captions do; it shows the single one.
    return plainToolTip(tool.ToolTip().isEmpty()
                                ? WithoutMnemonicMarks(caption)
                                : QString(tool.ToolTip()).replace(u"&&"_s, u"&"_s));
}

CommandTool::CommandTool(const QString &key, ToolKind kind, QObject *parent)
    : QObject(parent)
    , m_key(key)
    , m_kind(kind)
{
    // Lets Qt's lookup by object name, such as findChild(), find the tool by its key.
    setObjectName(key);
}

CommandTool::~CommandTool() = default;

bool CommandTool::hasItems() const
{
    return m_kind == ToolKind::Popup || m_kind == ToolKind::SplitButton;
}

bool CommandTool::runsCommand() const
{
    return m_kind != ToolKind::Label && m_kind != ToolKind::StatusPane && m_kind != ToolKind::Popup
           && m_kind != ToolKind::WindowList;
}

// Stores the value before the signal, so a receiver that reads the tool back sees the new state.
// The comparison also ends loops in which a receiver sets the same value again.
void CommandTool::setAndNotify(auto &member, const auto &value)
{
    if (member == value)
        return;
    member = value;
    Q_EMIT changed();
}

QString CommandTool::commandName() const
{
    // "&Open..." gives "Open". The replacement after this call matters only for longer runs: "&&&"
    // leaves it as "&&" and ends as one "&".
    QString caption = WithoutMnemonicMarks(m_caption);
    caption.replace(u"&&"_s, u"&"_s);
    caption.remove(u"..."_s);
    caption = caption.trimmed();
    return caption.isEmpty() ? m_key : caption;
}

void CommandTool::setCaption(const QString &caption)
{
    setAndNotify(m_caption, caption);
}
void CommandTool::setLabel(const QString &label)
{
    setAndNotify(m_label, label);
}
void CommandTool::setDescription(const QString &description)
{
    setAndNotify(m_description, description);
}
void CommandTool::setToolTip(const QString &toolTip)
{
    setAndNotify(m_toolTip, toolTip);
}
void CommandTool::setCategory(const QString &category)
{
    setAndNotify(m_category, category);
}
void CommandTool::setTag(const QVariant &tag)
{
    setAndNotify(m_tag, tag);
}
void CommandTool::setParameter(const QVariant &parameter)
{
    setAndNotify(m_parameter, parameter);
}
void CommandTool::setEnabled(bool enabled)
{
    setAndNotify(m_enabled, enabled);
}
void CommandTool::setVisible(bool visible)
{
    setAndNotify(m_visible, visible);
}
void CommandTool::setShortcuts(const QList<QKeySequence> &shortcuts)
{
    setAndNotify(m_shortcuts, shortcuts);
}
void CommandTool::setText(const QString &text)
{
    setAndNotify(m_text, text);
}
void CommandTool::setComboEditable(bool editable)
{
    setAndNotify(m_comboEditable, editable);
}

void CommandTool::setComboItems(const QStringList &items)
{
    setAndNotify(m_comboItems, items);
}
void CommandTool::setComboItemKeys(const QStringList &keys)
{
    setAndNotify(m_comboItemKeys, keys);
}
void CommandTool::setComboItemPictures(const QList<QIcon> &pictures)
{
    // Icons have no equality of their own: any new list counts as a change.
    m_comboItemPictures = pictures;
    Q_EMIT changed();
}
void CommandTool::setComboIndex(int index)
{
    // The range is that of the items held now, so set the items first. With three items, 0 to 2
    // are kept, while 3 or -7 is stored as -1.
    setAndNotify(m_comboIndex, index >= 0 && index < m_comboItems.size() ? index : -1);
}

QString CommandTool::ComboKey() const
{
    // value() gives an empty string past the end, which covers a key list shorter than the item
    // list.
    return m_comboIndex >= 0 ? m_comboItemKeys.value(m_comboIndex) : QString();
}
void CommandTool::setFavourites(const QStringList &favourites)
{
    setAndNotify(m_favourites, favourites);
}
void CommandTool::setFavouritesEditable(bool editable)
{
    setAndNotify(m_favouritesEditable, editable);
}

void CommandTool::setChecked(int state)
{
    // A check state is only ever 1 or 0; any other value reads as checked.
    const int normalised = state != 0 ? 1 : 0;
    // Set before the notification, so a receiver finds the tool checkable as well as checked.
    // Clearing the check leaves the tool checkable.
    if (normalised)
        m_checkable = true;
    setAndNotify(m_checked, normalised);
}

void CommandTool::setCheckable(bool checkable)
{
    setAndNotify(m_checkable, checkable);
}

void CommandTool::setStyle(ToolStyle style)
{
    setAndNotify(m_style, style);
}

void CommandTool::setPicture(const QString &name, const QIcon &icon)
{
    m_pictureName = name;
    m_picture = icon;
    Q_EMIT changed();
}

CommandEntry *CommandTool::addItem(CommandTool *tool, bool beginGroup)
{
    // The entry is a child of this tool and is deleted with it at the latest.
    auto *entry = new CommandEntry(tool, beginGroup, this);
    m_items.append(entry);
    Q_EMIT itemsChanged();
    return entry;
}

void CommandTool::addItems(const QList<CommandTool *> &tools)
{
    if (tools.isEmpty())
        return;
    m_items.reserve(m_items.size() + tools.size());
    // Makes the entries directly, since addItem() would emit itemsChanged() for each one.
    for (CommandTool *tool : tools)
        m_items.append(new CommandEntry(tool, /*beginGroup*/ false, this));
    Q_EMIT itemsChanged();
}

CommandEntry *CommandTool::insertItem(int position, CommandTool *tool, bool beginGroup)
{
    auto *entry = new CommandEntry(tool, beginGroup, this);
    // Turns the position counted from 1 into a list index and clamps it. With three items,
    // position 1 gives index 0, position 9 gives index 3 and appends, and position 0 inserts at
    // the front.
    m_items.insert(qBound(0, position - 1, int(m_items.size())), entry);
    Q_EMIT itemsChanged();
    return entry;
}

CommandEntry *CommandTool::item(const QString &key) const
{
    // Nothing stops a tool from being added twice; the first of its entries is returned.
    return findByKey(m_items, key);
}

void CommandTool::removeItem(CommandEntry *item)
{
    // An entry of another list, or null, is not found here and so is left alone.
    if (!m_items.removeOne(item))
        return;
    // Deletion waits for the event loop, so an entry may be removed while one of its own signals
    // is being handled.
    item->deleteLater();
    Q_EMIT itemsChanged();
}

void CommandTool::clearItems()
{
    if (m_items.isEmpty())
        return;
    for (CommandEntry *entry : std::as_const(m_items))
        entry->deleteLater();
    m_items.clear();
    Q_EMIT itemsChanged();
}

QWidget *CommandTool::popupWindow() const
{
    return m_popupWindow;
}

void CommandTool::setPopupWindow(QWidget *window)
{
    // Held as a QPointer, so it reads as null once the form is deleted elsewhere.
    m_popupWindow = window;
    Q_EMIT changed();
}

} // namespace qx::platform
