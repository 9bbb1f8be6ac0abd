/*
 * Builds the parts of one text memo editor, each after those passed to it.
 */
#include "TextMemoEditor.h"

namespace qx {

TextMemoEditor::TextMemoEditor(TextMemoHost &host, FormatBarHost &bar)
    : m_host(host)
    , m_toolbar(host)
    , m_lock(host)
    , m_menu(host)
    , m_events(host, m_toolbar, m_lock, m_menu)
    , m_links(host, m_toolbar, m_events)
    , m_commands(host, m_toolbar, m_lock, m_events, m_links)
    , m_keys(host, m_toolbar, m_commands, m_links, m_events)
    , m_format(host, m_toolbar)
    , m_router(host, bar, m_format, m_toolbar)
    , m_inputFields(host, m_lock, m_toolbar, m_commands)
    , m_rulers(host)
{
    // Links need the events and these need the menu, so the menu gets the links last.
    m_menu.setLinks(m_links);
}

} // namespace qx
