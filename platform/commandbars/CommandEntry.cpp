/*
 * Joins the state of one entry with that of the tool it shows. The setters store a new value
 * before they emit changed() and stay silent when nothing differs. The effective getters read the
 * tool afresh on each call; once the tool is deleted they report the entry as disabled and hidden.
 */
#include "CommandEntry.h"

#include "CommandTool.h"

namespace qx::platform {

CommandEntry::CommandEntry(CommandTool *tool, bool beginGroup, QObject *parent)
    : QObject(parent)
    , m_tool(tool)
    , m_beginGroup(beginGroup)
{
    // Passes each change of the tool on as the entry's own, so a listener can connect to the entry
    // alone.
    connect(tool, &CommandTool::changed, this, &CommandEntry::changed);
}

CommandTool *CommandEntry::tool() const
{
    return m_tool;
}

QString CommandEntry::key() const
{
    return m_tool ? m_tool->key() : QString();
}

void CommandEntry::setBeginGroup(bool beginGroup)
{
    if (m_beginGroup == beginGroup)
        return;
    m_beginGroup = beginGroup;
    Q_EMIT changed();
}

void CommandEntry::setEnabled(bool enabled)
{
    if (m_enabled == enabled)
        return;
    m_enabled = enabled;
    Q_EMIT changed();
}

void CommandEntry::setVisible(bool visible)
{
    if (m_visible == visible)
        return;
    m_visible = visible;
    Q_EMIT changed();
}

void CommandEntry::setCaption(const QString &caption)
{
    if (m_caption == caption)
        return;
    m_caption = caption;
    Q_EMIT changed();
}

bool CommandEntry::isEffectivelyEnabled() const
{
    return m_tool && m_enabled && m_tool->Enabled();
}

bool CommandEntry::isEffectivelyVisible() const
{
    return m_tool && m_visible && m_tool->Visible();
}

QString CommandEntry::effectiveCaption() const
{
    // The entry's caption wins, then the tool's, then the key: with both captions empty, a tool
    // keyed "Save" shows as "Save".
    if (!m_caption.isEmpty() || !m_tool)
        return m_caption;
    return m_tool->Caption().isEmpty() ? m_tool->key() : m_tool->Caption();
}

} // namespace qx::platform
