/*
 * Keeps a bar's entries in the order they were added, to be looked up by key or position and
 * removed by tool.
 */
#include "CommandBar.h"

#include "CommandEntry.h"
#include "FindByKey.h"

namespace qx::platform {

CommandBar::CommandBar(const QString &key, BarKind kind, QObject *parent)
    : QObject(parent)
    , m_key(key)
    , m_kind(kind)
{
    setObjectName(key);
}

void CommandBar::setEnabled(bool enabled)
{
    if (m_enabled == enabled)
        return;
    m_enabled = enabled;
    Q_EMIT enabledChanged(enabled);
}

CommandEntry *CommandBar::addEntry(CommandTool *tool, bool beginGroup)
{
    auto *entry = new CommandEntry(tool, beginGroup, this);
    m_entries.append(entry);
    return entry;
}

QList<CommandEntry *> CommandBar::removeEntriesOf(const CommandTool *tool)
{
    // Matches are gathered first because removing from m_entries while looping over it would
    // invalidate the iterators.
    QList<CommandEntry *> removed;
    for (CommandEntry *e : std::as_const(m_entries)) {
        if (e->tool() == tool)
            removed.append(e);
    }
    for (CommandEntry *e : std::as_const(removed)) {
        m_entries.removeOne(e);
        // Deletion waits for the event loop, so the caller can still read the returned entries
        // until then.
        e->deleteLater();
    }
    return removed;
}

CommandEntry *CommandBar::entry(const QString &key) const
{
    return findByKey(m_entries, key);
}

CommandEntry *CommandBar::entryAt(int position) const
{
    // With three entries, position 3 reads index 2, while 0 and 4 give nullptr.
    if (position < 1 || position > m_entries.size())
        return nullptr;
    return m_entries.at(position - 1);
}

} // namespace qx::platform
