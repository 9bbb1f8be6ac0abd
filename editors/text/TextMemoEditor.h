// The text memo editor of one memo window: its command handler, the editor's events, the
// context menus, the document lock and the toolbar state, over the window's TextMemoHost.
#pragma once

#include "DocumentLock.h"
#include "TextCommands.h"
#include "TextContextMenu.h"
#include "TextEditorEvents.h"
#include "TextToolbarState.h"

namespace qx {

class TextMemoEditor final
{
public:
    explicit TextMemoEditor(TextMemoHost &host);
    TextMemoEditor(const TextMemoEditor &) = delete;
    TextMemoEditor &operator=(const TextMemoEditor &) = delete;

    TextMemoHost &host() { return m_host; }
    TextToolbarState &toolbar() { return m_toolbar; }
    DocumentLock &lock() { return m_lock; }
    TextContextMenu &contextMenu() { return m_menu; }
    TextEditorEvents &events() { return m_events; }
    TextCommands &commands() { return m_commands; }

private:
    TextMemoHost &m_host;
    TextToolbarState m_toolbar;
    DocumentLock m_lock;
    TextContextMenu m_menu;
    TextEditorEvents m_events;
    TextCommands m_commands;
};

} // namespace qx
