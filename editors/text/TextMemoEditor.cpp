#include "TextMemoEditor.h"

namespace qx {

TextMemoEditor::TextMemoEditor(TextMemoHost &host)
    : m_host(host)
    , m_toolbar(host)
    , m_lock(host)
    , m_menu(host)
    , m_events(host, m_toolbar, m_lock, m_menu)
    , m_commands(host, m_toolbar, m_lock, m_events)
{}

} // namespace qx
