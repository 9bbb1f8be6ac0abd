// frmMDI.EditRTF, the text command handler: every command of the menus, toolbars, context
// menus and keys that the router hands the text editor of the current memo window. One chain
// of key tests in a fixed order; the first that matches runs, and most actions end with the
// common end (the toolbar refresh). The families of other subsystems plug in through
// TextMemoHooks.
#pragma once

#include "TextMemoHooks.h"

#include <QString>

namespace qx::platform {
class CommandTool;
class TextControl;
} // namespace qx::platform

namespace qx {

class DocumentLock;
class TextEditorEvents;
class TextLinks;
class TextToolbarState;

class TextCommands final
{
public:
    TextCommands(TextMemoHost &host,
                 TextToolbarState &toolbar,
                 DocumentLock &lock,
                 TextEditorEvents &events,
                 TextLinks &links);

    void EditRTF(platform::CommandTool &Command);

private:
    using Own = TextCommandEnd (TextCommands::*)(platform::CommandTool &Command);
    struct Row;
    static const Row *findRow(const QString &key);

    TextCommandEnd run(const Row &row, platform::CommandTool &Command);
    void commonEnd();
    void reportFailure();

    // Clipboard, undo, document lock and selection (TextCommands_Clipboard.cpp).
    TextCommandEnd cut(platform::CommandTool &Command);
    TextCommandEnd copy(platform::CommandTool &Command);
    TextCommandEnd paste(platform::CommandTool &Command);
    TextCommandEnd pastePlainText(platform::CommandTool &Command);
    TextCommandEnd undo(platform::CommandTool &Command);
    TextCommandEnd redo(platform::CommandTool &Command);
    TextCommandEnd undoAll(platform::CommandTool &Command);
    TextCommandEnd redoAll(platform::CommandTool &Command);
    TextCommandEnd stepOrAll(bool forward, const QString &allKey);
    TextCommandEnd allSteps(bool forward);
    TextCommandEnd toggleLock(platform::CommandTool &Command);
    TextCommandEnd toggleSelection(platform::CommandTool &Command);
    // The one-line actions.
    bool editorDialog(bool (*dialog)(platform::TextControl &));
    TextCommandEnd tabsSetting(platform::CommandTool &Command);
    TextCommandEnd listDialog(platform::CommandTool &Command);
    TextCommandEnd paragraphDialog(platform::CommandTool &Command);
    TextCommandEnd fontDialog(platform::CommandTool &Command);
    TextCommandEnd findReplaceDialog(platform::CommandTool &Command);
    TextCommandEnd pageBreak(platform::CommandTool &Command);
    TextCommandEnd historyJump(platform::CommandTool &Command);
    // Links, look-ups and the thesaurus (TextCommands_Links.cpp).
    TextCommandEnd fileLink(platform::CommandTool &Command);
    TextCommandEnd folderLink(platform::CommandTool &Command);
    TextCommandEnd linkAtCaret(platform::CommandTool &Command);
    TextCommandEnd linkDelete(platform::CommandTool &Command);
    TextCommandEnd linkCopy(platform::CommandTool &Command);
    TextCommandEnd memoLinkEntry(platform::CommandTool &Command);
    TextCommandEnd webLookUp(platform::CommandTool &Command);
    TextCommandEnd synonym(platform::CommandTool &Command);
    TextCommandEnd nothing(platform::CommandTool &Command);

    TextMemoHost &m_host;
    TextToolbarState &m_toolbar;
    DocumentLock &m_lock;
    TextEditorEvents &m_events;
    TextLinks &m_links;
};

} // namespace qx
