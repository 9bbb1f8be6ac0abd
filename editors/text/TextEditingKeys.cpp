/*
 * Steps in before, during and after the editor's own handling of a key. Key-down handles table
 * keys, word deletion and Shift+Tab, key-press handles the typed Tab, and key-up reads the
 * finished text to format what was just typed. Codes are passed by reference, and a zero written
 * into them keeps the key from the editor. Edits made here are grouped for undo in most cases and
 * hold back the toolbar through the session's AllowUpdateToolbar flag where many caret moves would
 * refresh it. Errors inside an edit are swallowed, so the closing steps behind it still run.
 */
#include "TextEditingKeys.h"
#include "TextCommands.h"
#include "TextEditorEvents.h"
#include "TextLinks.h"
#include "TextMemoHost.h"
#include "TextToolbarState.h"
#include "TextTools.h"

#include <memosession/MemoSession.h>
#include <platform/runtime/Trap.h>
#include <platform/textcontrol/TextControl.h>
#include <platform/textcontrol/TextTables.h>

#include <QGuiApplication>

using namespace Qt::Literals::StringLiterals;

namespace qx {

using platform::IgnoreErrors;
using platform::TextControl;
using platform::TextTables;

namespace {

// Codes as the key events deliver them. Tab has the same value as a key and as a character, which
// is why KeyTab also serves the key-press handler.
enum Key : int {
    KeyTab = 9,
    KeyEnter = 13,
    KeyEscape = 27,
    KeySpace = 32,
    KeyLeft = 37,
    KeyInsert = 45,
    KeyDelete = 46,
    KeyF5 = 116,
};
// Bits of the Shift argument. A comparison with == asks for that key alone, a test with & also
// accepts it together with others.
enum ShiftState : int { ShiftKey = 1, CtrlKey = 2 };

constexpr int WordScanLength = 128;
constexpr int LookBackLength = 255;
// A typed word is a link candidate from this many characters on (the space before it counted).
constexpr int MinimumWordSpan = 10;
constexpr int NumberSeparatorTab = 9;

// Carriage return and line feed count as marks, so a word deletion halts at the end of a
// paragraph.
bool isSentenceMark(QChar c)
{
    return QStringView(u".!?,:;\r\n").contains(c);
}

// Sets the toolbar guard off, and on again however the edit ends.
class ToolbarGuard
{
public:
    // While the flag is off, rtfText_PosChange returns at once, so the selection moves of an edit
    // do not refresh the toolbar.
    explicit ToolbarGuard(MemoSession &session)
        : m_session(session)
    {
        m_session.AllowUpdateToolbar = false;
    }
    // Sets true and not the value found before, so guards must not be nested: the inner one would
    // end the protection of the outer one.
    ~ToolbarGuard() { m_session.AllowUpdateToolbar = true; }
    // A copy would switch the flag on again when it is destroyed, while the edit is still running.
    ToolbarGuard(const ToolbarGuard &) = delete;
    ToolbarGuard &operator=(const ToolbarGuard &) = delete;

private:
    MemoSession &m_session;
};

// The field whose text the character at position is part of (the caret stands in front of
// it); 0 when none. A character typed right behind a link is no part of it.
int fieldHoldingTypedCharacter(TextControl &editor, int position)
{
    const int field = editor.fieldAtInputPos();
    if (field == 0)
        return 0;
    // fieldStart and fieldEnd refer to the current field.
    editor.setFieldCurrent(field);
    // The field's start counts from 1 and the position from 0. With fieldStart 5 and fieldEnd 9
    // the positions 4 to 8 belong to the field, and 9 is the character right behind it.
    return position >= editor.fieldStart() - 1 && position < editor.fieldEnd() ? field : 0;
}

} // namespace

TextEditingKeys::TextEditingKeys(TextMemoHost &host,
                                 TextToolbarState &toolbar,
                                 TextCommands &commands,
                                 TextLinks &links,
                                 TextEditorEvents &events)
    : m_host(host)
    , m_toolbar(toolbar)
    , m_commands(commands)
    , m_links(links)
    , m_events(events)
{}

// Takes the next word with one space behind it: "word next" gives 5. One space in front goes
// along, so " word next" gives 6, but two or more are removed alone: "  word" gives 2. A sentence
// mark ends a word ("word." gives 4), while a mark at the start is taken itself: ", next" gives 2.
// Empty text gives 0.
int TextEditingKeys::WordDeletionLength(const QString &following)
{
    const QString s = following.left(WordScanLength);
    int spaces = 0;
    bool word = false;
    int taken = 0;
    for (const QChar c : s) {
        if (c == u' ') {
            ++taken;
            if (word)
                break;
            ++spaces;
            continue;
        }
        if (isSentenceMark(c)) {
            if (word)
                break;
        } else if (spaces > 1) {
            break;
        }
        ++taken;
        word = true;
    }
    return taken;
}

// Leaves out the character just typed. With the caret at 300 it starts at 45 and returns 254
// characters, up to position 298. The inner max keeps the length at 0 for a caret at 0, since a
// negative length would make mid return everything to the end.
QString TextEditingKeys::LookBack(const QString &text, int caret)
{
    const int from = std::max(0, caret - LookBackLength);
    return text.mid(from, std::max(0, caret - 1 - from));
}

// For "see " followed by an address of 12 characters and the typed space, the caret is 17 and the
// look-back has 16 characters. The last space is at 3, so n is 13, and the result starts at 17 -
// 13 = 4 with length 12.
std::optional<TextEditingKeys::TypedLink> TextEditingKeys::DetectTypedLink(const QString &text,
                                                                           int caret)
{
    QString w = LookBack(text, caret);
    w.replace(u'\n', u' ');
    w.replace(u'\t', u' ');
    // Without a blank in the look-back there is no link. That covers a word at the very start of
    // the text and one longer than the window.
    const qsizetype space = w.lastIndexOf(u' ');
    if (space < 0)
        return std::nullopt;
    const int n = int(w.size() - space);
    if (n < MinimumWordSpan)
        return std::nullopt;
    // Lower case serves the tests alone; the link itself is built later from the text as typed.
    const QString word = w.right(n - 1).toLower();
    // A dot is required, but a word that ends in one is left as plain text.
    if (!word.contains(u'.') || word.endsWith(u'.'))
        return std::nullopt;
    // Web schemes are tested before the @ sign, so a web address that contains one does not become
    // a mail link. The @ needs at least one character in front of it.
    QString prefix;
    if (word.startsWith(u"www."_s))
        prefix = u"http://"_s;
    else if (word.startsWith(u"http:"_s) || word.startsWith(u"https:"_s)
             || word.startsWith(u"ftp:"_s))
        prefix.clear();
    else if (word.indexOf(u'@') >= 1)
        prefix = u"mailto:"_s;
    else
        return std::nullopt;
    return TypedLink{caret - n, n - 1, prefix};
}

void TextEditingKeys::rtfText_KeyDown(int &KeyCode, int Shift)
{
    TextControl &editor = m_host.rtfText();
    if (KeyCode == KeyLeft && Shift == ShiftKey) {
        // Table ids are never negative here, so Shift+Left is always the editor's.
        return;
    }
    // Ordinary characters and most other keys leave here, before the tables are touched.
    if (KeyCode >= 32 && KeyCode != KeyF5 && KeyCode != KeyInsert && KeyCode != KeyDelete)
        return;
    TextTables tables = editor.tables();
    switch (KeyCode) {
    case KeyEnter:
        IgnoreErrors([&] {
            if (!tables.canSplit())
                return;
            // Ctrl+Enter splits the table behind the row. Shift+Enter splits in front of it, and
            // only at the start of the first row. The code is zeroed before the split, so the
            // editor adds no paragraph even if the split fails.
            if (Shift == CtrlKey) {
                KeyCode = 0;
                tables.split(TextTables::After);
            } else if (Shift == ShiftKey && tables.rowAtInputPos() == 1
                       && editor.currentColumn() == 0) {
                KeyCode = 0;
                tables.split(TextTables::Before);
            }
        });
        break;
    case KeyEscape:
        IgnoreErrors([&] { m_events.SetMouseCursor(TextEditorEvents::EditorCursor); });
        break;
    case KeyTab:
        IgnoreErrors([&] {
            // A row the memo could not be stored with is refused with the reason.
            const int table = tables.atInputPos();
            // Leaves the lambda, not the handler: outside a table the Shift+Tab step below still
            // runs.
            if (table == 0)
                return;
            // In the last cell there is no next one to go to, so Tab appends a row.
            if (tables.rowAtInputPos() == tables.rows(table)
                && tables.columnAtInputPos() == tables.columns(table)) {
                KeyCode = 0;
                tables.insertRows(1, TextTables::After);
            }
        });
        // Shift+Tab types no character here: its outdent runs now.
        if (KeyCode == KeyTab && (Shift & ShiftKey)) {
            // indentOrOutdent zeroes its argument just when it acts, so it gets a copy; the key
            // itself is swallowed in either case.
            int typed = KeyTab;
            indentOrOutdent(typed, /*shift*/ true);
            KeyCode = 0;
        }
        break;
    case KeyF5:
        KeyCode = 0;
        editor.viewport()->update();
        break;
    case KeyDelete:
        if (Shift == CtrlKey) {
            KeyCode = 0;
            deleteWord();
        }
        break;
    default:
        break;
    }
}

void TextEditingKeys::deleteWord()
{
    TextControl &editor = m_host.rtfText();
    // The group makes the deletion one undo step. It is closed outside IgnoreErrors and so ends
    // even if the deletion fails.
    editor.beginUndoGroup();
    editor.setBulkUpdate(true);
    IgnoreErrors([&] {
        const int caret = editor.selStart();
        const int length = WordDeletionLength(editor.text().mid(caret, WordScanLength));
        if (length > 0) {
            editor.setSelStart(caret);
            editor.setSelLength(length);
            editor.clip(TextControl::ClipDelete);
        }
    });
    editor.endUndoGroup();
    editor.setBulkUpdate(false);
}

void TextEditingKeys::rtfText_KeyPress(int &KeyAscii)
{
    if (KeyAscii != KeyTab)
        return;
    // The event brings the character alone, so the state of Shift is asked from the application.
    const bool shift = QGuiApplication::keyboardModifiers() & Qt::ShiftModifier;
    indentOrOutdent(KeyAscii, shift);
}

void TextEditingKeys::indentOrOutdent(int &KeyAscii, bool shift)
{
    TextControl &editor = m_host.rtfText();
    // A selection of more than two characters is indented as a block if it holds a line feed.
    // Without one the Tab is not swallowed and goes on to the editor.
    if (editor.selLength() > 2) {
        if (editor.selText().contains(u'\n')) {
            KeyAscii = 0;
            indentBlock(shift);
        }
        return;
    }
    if (!shift)
        return;
    editor.setBulkUpdate(true);
    const int start = editor.selStart();
    // Shift+Tab is swallowed even when no tab stands in front of the caret, so none is typed.
    KeyAscii = 0;
    IgnoreErrors([&] {
        if (start > 0 && editor.text().at(start - 1) == u'\t') {
            editor.setSelStart(start - 1);
            editor.setSelLength(1);
            editor.setSelText({});
        } else {
            editor.setSelStart(start);
        }
    });
    editor.setBulkUpdate(false);
}

// Widens the selection to whole lines, then adds or removes one tab at each paragraph start in
// that range.
void TextEditingKeys::indentBlock(bool outdent)
{
    TextControl &editor = m_host.rtfText();
    {
        ToolbarGuard guard(m_host.session());
        editor.beginUndoGroup();
        editor.setBulkUpdate(true);
        IgnoreErrors([&] {
            const int selStart = editor.selStart();
            const int selEnd = selStart + editor.selLength();
            const int start = editor.lineStartPosition(editor.lineFromPosition(selStart));
            // The line of the last selected character counts, hence the minus 1: a selection that
            // ends exactly at the start of a line does not draw that line in. A negative result
            // means that no line follows, and the text's end is taken.
            const int nextLine = editor.lineStartPosition(editor.lineFromPosition(selEnd - 1) + 1);
            const int end = nextLine < 0 ? editor.textLength() : nextLine;
            const QString text = editor.text();
            QList<int> paragraphs;
            for (int q = start; q < end; ++q) {
                // A paragraph starts at 0 or behind a line feed; a line that begins elsewhere gets
                // no tab.
                if (q == 0 || text.at(q - 1) == u'\n')
                    paragraphs.append(q);
            }
            // Net change in length: three indented paragraphs give 3, and an outdent that finds
            // tabs at two of them gives -2. The new selection is corrected by it.
            int delta = 0;
            // From the back, so that the positions in front stay where they are.
            for (auto it = paragraphs.crbegin(); it != paragraphs.crend(); ++it) {
                editor.setSelStart(*it);
                if (!outdent) {
                    editor.setSelText(u"\t"_s);
                    ++delta;
                } else if (*it < text.size() && text.at(*it) == u'\t') {
                    editor.setSelLength(1);
                    editor.setSelText({});
                    --delta;
                }
            }
            editor.setSelStart(start);
            editor.setSelLength(end - start + delta - (start == 0 ? 1 : 0));
        });
    }
    // Must stand behind the guard's block: with the flag still off the call would return without
    // refreshing anything.
    m_events.rtfText_PosChange();
    editor.endUndoGroup();
    editor.setBulkUpdate(false);
}

// Runs after the editor has put the character in, so the caret stands behind it. Space leads to
// the link test alone; Enter first looks for dashes, then carries on a list and then looks for a
// link.
void TextEditingKeys::rtfText_KeyUp(int &KeyCode, int)
{
    if (KeyCode == KeyDelete) {
        m_toolbar.UpdateToolbar();
        return;
    }
    if (KeyCode != KeySpace && KeyCode != KeyEnter)
        return;
    TextControl &editor = m_host.rtfText();
    const int caret = editor.selStart();
    if (caret < 5)
        return;
    const QString text = editor.text();
    if (KeyCode == KeyEnter && LookBack(text, caret).endsWith(u"---"_s)) {
        dashLine(LookBack(text, caret), caret);
        return;
    }
    if (KeyCode == KeyEnter)
        IgnoreErrors([&] { continueNumberedList(); });
    if (const std::optional<TypedLink> link = DetectTypedLink(text, caret))
        makeTypedLink(KeyCode, caret, *link);
}

// Replaces a paragraph made of dashes alone by the line that the command "InsertLine" draws. False
// means that the paragraph did not qualify and the text is unchanged.
bool TextEditingKeys::dashLine(const QString &lookBack, int caret)
{
    const qsizetype lineFeed = lookBack.lastIndexOf(u'\n');
    // Dashes count only behind a line feed within the look-back.
    if (lineFeed < 0)
        return false;
    const QString dashes = lookBack.mid(lineFeed + 1);
    if (dashes.isEmpty() || QString(dashes).remove(u'-').size() > 0)
        return false;
    TextControl &editor = m_host.rtfText();
    ToolbarGuard guard(m_host.session());
    editor.beginUndoGroup();
    editor.setBulkUpdate(true);
    IgnoreErrors([&] {
        // With three dashes and the caret at 7, the typed character is at 6 and the dashes are at
        // 3 to 5. They are deleted from 3, and the caret then goes to 7 - 3 = 4, again behind the
        // typed character.
        editor.setSelStart(caret - 1 - int(dashes.size()));
        editor.setSelLength(int(dashes.size()));
        editor.setSelText({});
        editor.setSelStart(caret - int(dashes.size()));
    });
    IgnoreErrors([&] {
        if (platform::CommandTool *line = TextTools::mainTool(m_host, u"InsertLine"_s))
            m_commands.EditRTF(*line);
    });
    editor.endUndoGroup();
    return true;
}

// Acts only where the caret's list type is numbered; other text stays as it is.
void TextEditingKeys::continueNumberedList()
{
    TextControl &editor = m_host.rtfText();
    if (editor.listType() != TextControl::NumberedList)
        return;
    editor.setListAttribute(1, editor.listAttribute(1));
    editor.setListAttribute(0, 1);
    editor.setListType(TextControl::NumberedList);
    editor.setListAttribute(2, NumberSeparatorTab);
}

void TextEditingKeys::makeTypedLink(int keyCode, int caret, const TypedLink &link)
{
    TextControl &editor = m_host.rtfText();
    ToolbarGuard guard(m_host.session());
    editor.beginUndoGroup();
    IgnoreErrors([&] {
        if (editor.selLength() > 0)
            editor.setSelText({});
        // Steps back in front of the typed character, so the field test sees the place where it
        // was typed.
        editor.setSelStart(caret - 1);
        if (const int field = fieldHoldingTypedCharacter(editor, caret - 1)) {
            // A space typed inside a link splits it: the link goes, its text stays.
            if (keyCode == KeySpace) {
                editor.setFieldCurrent(field);
                m_links.LinkDelete(/*IsDialogAufruf*/ false);
            }
            // As with the other returns in this lambda, the caret is still restored and the undo
            // group closed.
            return;
        }
        // One character inside the word: if a field is found there, the word already is a link and
        // is left alone.
        editor.setSelStart(link.start + 1);
        if (editor.fieldAtInputPos())
            return;
        editor.setSelStart(link.start);
        editor.setSelLength(link.length);
        editor.setForeColor(TextLinks::LinkColor);
        editor.setFontUnderline(true);
        const QString word = editor.selText();
        if (!editor.fieldInsert(word))
            return;
        editor.setFieldKind(TextControl::FieldLink);
        // The prefix goes into the target only; the visible text stays as typed.
        editor.setFieldData(link.prefix + word);
        editor.setFieldSetting(TextLinks::LinkFieldSetting);
        editor.setSelLength(0);
    });
    // The steps above moved the selection, so the caret is put back behind the typed character for
    // typing to go on.
    editor.setSelStart(caret);
    editor.endUndoGroup();
}

} // namespace qx
