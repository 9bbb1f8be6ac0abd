// The keys that the memo window gives a meaning of its own in the text editor: Enter and Tab
// in tables, Ctrl+Delete (the next word), F5, Escape, Tab and Shift+Tab over several lines
// (indent, outdent), and after Space and Enter the typing auto-format: a paragraph of dashes
// becomes a line, numbered lists go on, typed web and mail addresses become links.
#pragma once

#include <QString>

#include <optional>

namespace qx {

class TextCommands;
class TextEditorEvents;
class TextLinks;
class TextMemoHost;
class TextToolbarState;

class TextEditingKeys final
{
public:
    TextEditingKeys(TextMemoHost &host,
                    TextToolbarState &toolbar,
                    TextCommands &commands,
                    TextLinks &links,
                    TextEditorEvents &events);

    // Before the editor sees the key; a handler swallows it by setting the code to 0.
    void rtfText_KeyDown(int &KeyCode, int Shift);
    // Before the editor inserts the character; 0 swallows it.
    void rtfText_KeyPress(int &KeyAscii);
    // After the editor has processed the key.
    void rtfText_KeyUp(int &KeyCode, int Shift);

    // How many characters Ctrl+Delete takes of the text that follows the caret.
    static int WordDeletionLength(const QString &following);

    // A typed address that becomes a link: where its word starts in the text, its length and
    // what the target puts in front of it.
    struct TypedLink
    {
        int start = 0;
        int length = 0;
        QString prefix;
        friend bool operator==(const TypedLink &, const TypedLink &) = default;
    };
    // text is the editor's text after Space or Enter was typed, caret behind that character.
    static std::optional<TypedLink> DetectTypedLink(const QString &text, int caret);
    // The characters before the typed one that the auto-format looks at (at most 254).
    static QString LookBack(const QString &text, int caret);

private:
    void deleteWord();
    // Tab with a selection over several lines: indents, or with outdent outdents, its lines.
    void indentBlock(bool outdent);
    // Tab typed (shift: Shift+Tab): a block of lines is indented or outdented; Shift+Tab at a
    // caret or a short selection removes the tab in front of it. KeyAscii 0: swallowed.
    void indentOrOutdent(int &KeyAscii, bool shift);
    bool dashLine(const QString &lookBack, int caret);
    void continueNumberedList();
    void makeTypedLink(int keyCode, int caret, const TypedLink &link);

    TextMemoHost &m_host;
    TextToolbarState &m_toolbar;
    TextCommands &m_commands;
    TextLinks &m_links;
    TextEditorEvents &m_events;
};

} // namespace qx
