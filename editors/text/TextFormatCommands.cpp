/*
 * Carries out the format bar's tools on the memo's text editor. rtfDockClick runs each command
 * inside an error trap and then refreshes the toolbar, unless the command reports that no refresh
 * is wanted. run picks the command by the tool's key: saving comes first and needs no edit right,
 * while formatting requires both the session's edit right and an editable editor. The attribute,
 * alignment and list commands are switches that read the editor's present state and set or undo
 * it, so no state is kept here between clicks. Lists take their indents and separator from the
 * user's settings each time.
 */
#include "TextFormatCommands.h"
#include "TextMemoHost.h"
#include "TextToolbarState.h"

#include <core/GlobalMessages.h>
#include <core/GlobalSettings.h>
#include <core/MSubclass.h>
#include <memosession/MemoSession.h>
#include <platform/commandbars/CommandTool.h>
#include <platform/runtime/Trap.h>
#include <platform/runtime/VBConvert.h>
#include <platform/textcontrol/TextControl.h>

using namespace Qt::Literals::StringLiterals;

namespace qx {

using platform::TextControl;

namespace {

// List attributes of numbered lists, bullet attributes of bulleted ones.
enum : int {
    // The two groups number their attributes separately, so a value has a meaning only together
    // with its setter: 1 is the style in setListAttribute but the separator in setBulletAttribute.
    // Keep the Number names and the switches with the first, the Bullet names with the second.
    ContinueSwitch = 0,
    NumberStyle = 1,
    NumberSeparator = 2,
    NumberIndent = 4,
    RestartSwitch = 7,
    NumberTextIndent = 9,
    BulletSeparator = 1,
    BulletIndent = 3,
    BulletTextIndent = 5,
};

bool is(const QString &key, QStringView name)
{
    return key.compare(name, Qt::CaseInsensitive) == 0;
}

// The user's list settings, read each time a list is made; their stored texts are twips times
// ten.
struct ListSettings
{
    double indent = 0;
    double textIndent = 0;
    QString separator;

    static ListSettings read()
    {
        ListSettings s;
        // Val reads the number at the start of the text and gives 0 where there is none. The
        // default "6000" becomes an indent of 600 twips, and "10800" below becomes 1080.
        s.indent = platform::vb::Val(Global::ReadSetting(u"BulletPos"_s, u"6000"_s).toString())
                   / 10;
        s.textIndent = platform::vb::Val(
                               Global::ReadSetting(u"BulletTextPos"_s, u"10800"_s).toString())
                       / 10;
        s.separator = Global::ReadSetting(u"BulletFormatChar"_s, u"9"_s).toString();
        return s;
    }
};

} // namespace

TextFormatCommands::TextFormatCommands(TextMemoHost &host, TextToolbarState &toolbar)
    : m_host(host)
    , m_toolbar(toolbar)
{}

int TextFormatCommands::numberingStyleOf(const QString &key)
{
    // Two keys may share a style, as Numb123 and SplNumbering do with 3. No entry may use style 0,
    // because run takes 0 to mean that the key is no numbering tool.
    const struct
    {
        QStringView key;
        int style;
    } styles[] = {{u"Numb123", 3},
                  {u"NumbABCsmall", 4},
                  {u"NumbABCbig", 5},
                  {u"NumbIIIbig", 6},
                  {u"NumbIIIsmall", 7},
                  {u"SplNumbering", 3}};
    for (const auto &s : styles)
        if (is(key, s.key))
            return s.style;
    return 0;
}

void TextFormatCommands::rtfDockClick(platform::CommandTool &Command)
{
    bool refresh = true;
    // A command that throws may already have changed part of the text, so after the report the
    // toolbar is refreshed to show what is now in force. The hourglass is switched off here
    // because the failed command may not have got as far as doing so.
    if (!platform::Attempt([&] { refresh = run(Command); })) {
        MSubclass::Hourglass(false);
        Global::ErrorReport(u"Format Text"_s);
        refresh = true;
    }
    if (refresh)
        m_toolbar.UpdateToolbar();
}

// The result tells rtfDockClick whether to refresh the toolbar. It can be false only through
// MemoSave; a refused or unknown command still returns true.
bool TextFormatCommands::run(platform::CommandTool &Command)
{
    const QString key = Command.key();
    // Saving stands before the edit check, so it reaches MemoSave even when the text cannot be
    // edited.
    if (is(key, u"Save"))
        return m_host.MemoSave(/*ErzwingeInsert*/ false);
    TextControl &editor = m_host.rtfText();
    // Formats change only a text the user may edit.
    if (!m_host.session().rEdit || editor.editMode() != TextControl::Editable)
        return true;
    // AlignLeft is set outright because the other three alignments fall back to it on their second
    // click. In the numbering branch a style other than 0 both selects the branch and is handed to
    // number.
    if (is(key, u"Bold"))
        toggleAttribute(&TextControl::fontBold, &TextControl::setFontBold);
    else if (is(key, u"Italic"))
        toggleAttribute(&TextControl::fontItalic, &TextControl::setFontItalic);
    else if (is(key, u"Underline"))
        toggleAttribute(&TextControl::fontUnderline, &TextControl::setFontUnderline);
    else if (is(key, u"Strikeout"))
        toggleAttribute(&TextControl::fontStrikeout, &TextControl::setFontStrikeout);
    else if (is(key, u"AlignLeft"))
        editor.setParagraphAlignment(TextControl::AlignLeft);
    else if (is(key, u"Center"))
        toggleAlignment(TextControl::AlignCenter);
    else if (is(key, u"AlignRight"))
        toggleAlignment(TextControl::AlignRight);
    else if (is(key, u"Blocktxt"))
        toggleAlignment(TextControl::AlignJustify);
    else if (const int style = numberingStyleOf(key))
        number(style);
    else if (is(key, u"Counting"))
        bullets();
    else if (is(key, u"Highlighter")) {
        // The colour tools carry their colour as a number in the Tag; a Tag that is not a number
        // gives 0.
        editor.setTextBackColor(Command.Tag().toInt());
        // The new highlight shows at once behind the caret.
        editor.setSelStart(editor.selStart() + editor.selLength());
    } else if (is(key, u"FontColor")) {
        editor.setForeColor(Command.Tag().toInt());
    }
    return true;
}

// The getter returns an int because a selection can also be mixed. Off and mixed both lead to on,
// and only AttributeOn leads to off.
void TextFormatCommands::toggleAttribute(int (TextControl::*state)() const,
                                         void (TextControl::*set)(bool))
{
    TextControl &editor = m_host.rtfText();
    // A selection that is partly set becomes wholly set.
    (editor.*set)((editor.*state)() != TextControl::AttributeOn);
}

// A second click on the same tool goes back to left: Center on a centred paragraph makes it
// left-aligned, while Center on a right-aligned one centres it.
void TextFormatCommands::toggleAlignment(int alignment)
{
    TextControl &editor = m_host.rtfText();
    editor.setParagraphAlignment(
            editor.paragraphAlignment() == alignment ? int(TextControl::AlignLeft) : alignment);
}

// Works as a switch: the first click on plain paragraphs makes the list, and a click on paragraphs
// already in a list removes it without reading the settings.
void TextFormatCommands::number(int style)
{
    TextControl &editor = m_host.rtfText();
    // Any list goes, whatever style was chosen.
    if (editor.listType() != TextControl::NoList) {
        editor.setListType(TextControl::NoList);
        return;
    }
    const ListSettings settings = ListSettings::read();
    // A line break inside the selection means that more than one paragraph is touched, which
    // decides how the count starts.
    const bool severalParagraphs = editor.selText().contains(u'\n');
    // The whole change is one step of the editor's undo.
    editor.beginUndoGroup();
    // One paragraph restarts the count by itself. Several are all set to continue first, and the
    // block below then restarts the first of them; restarting them all would begin a new count in
    // each paragraph.
    editor.setListAttribute(severalParagraphs ? ContinueSwitch : RestartSwitch, 1);
    editor.setListAttribute(NumberStyle, style);
    editor.setListAttribute(NumberIndent, settings.indent);
    editor.setListAttribute(NumberTextIndent, settings.textIndent);
    editor.setListAttribute(NumberSeparator, settings.separator);
    editor.setListType(TextControl::NumberedList);
    if (severalParagraphs) {
        // The first paragraph starts the numbering; the others continue it.
        MemoSession &s = m_host.session();
        // Toolbar updates stay off while the selection is cut down to one character, and come on
        // again once its full length is back.
        s.AllowUpdateToolbar = false;
        // With the length at 1 the list calls reach just the paragraph where the selection starts.
        // The saved length is put back afterwards, so the user's selection looks untouched.
        const int length = editor.selLength();
        editor.setSelLength(1);
        editor.setListAttribute(NumberStyle, editor.listAttribute(NumberStyle));
        editor.setListAttribute(RestartSwitch, 1);
        editor.setListType(TextControl::NumberedList);
        editor.setListAttribute(NumberSeparator, platform::vb::Val(settings.separator));
        editor.setSelLength(length);
        s.AllowUpdateToolbar = true;
    }
    editor.endUndoGroup();
}

void TextFormatCommands::bullets()
{
    TextControl &editor = m_host.rtfText();
    const ListSettings settings = ListSettings::read();
    // The indents and the separator are set before the list type, so they are already in place
    // when the paragraphs turn into bullets.
    editor.setBulletAttribute(BulletIndent, settings.indent);
    editor.setBulletAttribute(BulletTextIndent, settings.textIndent);
    editor.setBulletAttribute(BulletSeparator, settings.separator);
    // Numbered paragraphs lose their numbers; a second click then makes bullets.
    editor.setListType(editor.listType() == TextControl::NoList ? int(TextControl::BulletList)
                                                                : int(TextControl::NoList));
}

} // namespace qx
