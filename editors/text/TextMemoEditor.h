// The text memo editor of one memo window: its command handler, the editor's events, the
// links, the editing keys, the context menus, the document lock, the toolbar state, the
// format bar's commands and router, the input fields and the rulers, over the window's
// TextMemoHost and FormatBarHost.
#pragma once

#include "DocumentLock.h"
#include "FormatBarRouter.h"
#include "InputFieldEvents.h"
#include "RulerEvents.h"
#include "TextCommands.h"
#include "TextContextMenu.h"
#include "TextEditorEvents.h"
#include "TextEditingKeys.h"
#include "TextFormatCommands.h"
#include "TextLinks.h"
#include "TextToolbarState.h"

namespace qx {

class TextMemoEditor final
{
public:
    TextMemoEditor(TextMemoHost &host, FormatBarHost &bar);
    TextMemoEditor(const TextMemoEditor &) = delete;
    TextMemoEditor &operator=(const TextMemoEditor &) = delete;

    TextMemoHost &host() { return m_host; }
    TextToolbarState &toolbar() { return m_toolbar; }
    DocumentLock &lock() { return m_lock; }
    TextContextMenu &contextMenu() { return m_menu; }
    TextEditorEvents &events() { return m_events; }
    TextLinks &links() { return m_links; }
    TextEditingKeys &keys() { return m_keys; }
    TextCommands &commands() { return m_commands; }
    TextFormatCommands &formatCommands() { return m_format; }
    FormatBarRouter &formatBar() { return m_router; }
    InputFieldEvents &inputFields() { return m_inputFields; }
    RulerEvents &rulers() { return m_rulers; }

private:
    TextMemoHost &m_host;
    TextToolbarState m_toolbar;
    DocumentLock m_lock;
    TextContextMenu m_menu;
    TextEditorEvents m_events;
    TextLinks m_links;
    TextCommands m_commands;
    TextEditingKeys m_keys;
    TextFormatCommands m_format;
    FormatBarRouter m_router;
    InputFieldEvents m_inputFields;
    RulerEvents m_rulers;
};

} // namespace qx
