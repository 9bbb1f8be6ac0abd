// The link, look-up and thesaurus actions of the text command handler: they fill the Create
// Link dialog from the link at the caret or the selection, preview, copy and remove links,
// look the selection up on the web and put a synonym in place of the looked-up word.
#include "TextCommands.h"
#include "TextLinks.h"
#include "TextMemoHost.h"
#include "TextTools.h"

#include <core/FileHandling.h>
#include <core/FileHandlingDialogs.h>
#include <core/GlobalMessages.h>
#include <core/GlobalText.h>
#include <core/GlobalWebSearch.h>
#include <core/LinkTexts.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/textcontrol/TextControl.h>

using namespace Qt::Literals::StringLiterals;

namespace qx {

using End = TextCommandEnd;
using platform::TextControl;
namespace H = TextMemoHooks;

namespace {

// The dialog is reached through a hook that may be unset; the action is then reported under
// "Create Link" and nothing opens, so callers need no check of their own.
void openLinkDialog(const QString &kind, const QString &address, const QString &title)
{
    if (!H::LinkDialog) {
        Global::ReportUnsetHook(u"Create Link"_s);
        return;
    }
    H::LinkDialog(kind, address, title);
}

} // namespace

TextCommandEnd TextCommands::fileLink(platform::CommandTool &)
{
    const QString path = FileHandling::ShowFileDialog(/*isOpen*/ true,
                                                      u"<LastImpPfad>"_s,
                                                      {},
                                                      u"Please select the desired File"_s,
                                                      LinkTexts::FileLinkFilter(),
                                                      1,
                                                      /*multiSelect*/ false);
    // An empty path means that no file was chosen, and the link dialog stays closed.
    if (path.isEmpty())
        return End::Common;
    const TextControl &editor = m_host.rtfText();
    // Selected text becomes the title; without a selection the name is cut from the path.
    const QString title = editor.selLength() > 0 ? editor.selText()
                                                 : FileHandling::FilenameFromPath(path);
    openLinkDialog(u"LinkFile"_s, path, title);
    return End::Common;
}

TextCommandEnd TextCommands::folderLink(platform::CommandTool &)
{
    const QString folder = FileHandling::ChooseFolder(u"Please select Folder..."_s, {}, false);
    if (folder.isEmpty())
        return End::Common;
    const TextControl &editor = m_host.rtfText();
    // The last character is dropped before the name is cut, which suits a path that ends in a
    // separator. chopped(1) needs at least one character, and the empty check above guarantees it.
    const QString title = editor.selLength() > 0
                                  ? editor.selText()
                                  : FileHandling::FilenameFromPath(folder.chopped(1));
    openLinkDialog(u"LinkFolder"_s, folder, title);
    return End::Common;
}

// Serves several commands, told apart by their key. A link at the caret comes first, then a
// selection; with neither, the dialog opens with empty address and title. The key also goes to the
// dialog as the kind of link.
TextCommandEnd TextCommands::linkAtCaret(platform::CommandTool &Command)
{
    const QString key = Command.key();
    TextControl &editor = m_host.rtfText();
    editor.setFocus();
    QString address;
    QString title;
    // Field number 0 means that the caret stands in no field.
    if (const int field = editor.fieldAtInputPos()) {
        // fieldData and fieldText speak of the current field, so the field found must be made
        // current before they are read.
        editor.setFieldCurrent(field);
        const QString data = editor.fieldData();
        // The prefix is matched without regard to case but cut by its length, so the address keeps
        // its own spelling. This test comes before the one for "Preview", so a mail link is put
        // into the dialog under that key too.
        if (data.toLower().startsWith(LinkTexts::MailPrefix)) {
            address = data.mid(LinkTexts::MailPrefix.size());
        } else if (key == u"Preview") {
            if (H::LinkPreview)
                H::LinkPreview(data);
            else
                Global::ReportUnsetHook(Command.commandName());
            return End::Direct;
        } else {
            address = data;
        }
        title = editor.fieldText();
    } else if (editor.selLength() >= 1) {
        title = editor.selText();
        // A selection serves as the address as well as the title when it looks like a typed
        // target; the flag tells the test whether a mail address is wanted.
        if (LinkTexts::IsTypedTarget(title, key == u"LinkEMail"))
            address = title;
    }
    openLinkDialog(key, address, title);
    return End::Common;
}

TextCommandEnd TextCommands::linkDelete(platform::CommandTool &)
{
    m_links.LinkDelete(/*IsDialogAufruf*/ true);
    return End::Direct;
}

TextCommandEnd TextCommands::linkCopy(platform::CommandTool &)
{
    m_links.LinkCopy();
    return End::Direct;
}

// The entry itself carries the link: its Tag is the address and its caption supplies the title.
TextCommandEnd TextCommands::memoLinkEntry(platform::CommandTool &Command)
{
    openLinkDialog(u"LinkQXkit"_s,
                   Command.Tag().toString(),
                   LinkTexts::MemoLinkEntryTitle(Command.Caption()));
    return End::Common;
}

TextCommandEnd TextCommands::webLookUp(platform::CommandTool &Command)
{
    QString text;
    // While a form's input field is active, the word comes from that field and not from the main
    // text. If no focused field is found, the search is still called, with an empty text.
    if (m_host.activeControlName() == u"txIns") {
        if (const TextControl *field = TextTools::focusedInputField(m_host))
            text = field->selText();
    } else {
        text = m_host.rtfText().selText();
    }
    Global::WebSearch(text, Command.key());
    return End::Common;
}

TextCommandEnd TextCommands::synonym(platform::CommandTool &Command)
{
    const platform::CommandTool *thesaurus = TextTools::mainTool(m_host, u"Thesaurus"_s);
    // The synonyms pop-up keeps the word it looked up with its tool "Thesaurus".
    QString lookedUp;
    if (thesaurus) {
        // Parameter takes precedence; Tag is read when Parameter is empty.
        lookedUp = thesaurus->Parameter().toString();
        if (lookedUp.isEmpty())
            lookedUp = thesaurus->Tag().toString();
    }
    QString word;
    // The key "Thesaurus" asks for the word in the dialog; for other keys the caption of the
    // clicked entry is the synonym.
    if (Command.key() == u"Thesaurus") {
        if (!H::ThesaurusDialog) {
            Global::ReportUnsetHook(Command.commandName());
            return End::Common;
        }
        word = H::ThesaurusDialog(lookedUp);
    } else {
        word = Command.Caption();
    }
    word = Global::StripParenPart(word);
    // Nothing left to insert, for instance after a dialog that returned no word: the text stays
    // untouched.
    if (word.isEmpty())
        return End::Common;
    TextControl &editor = m_host.rtfText();
    // The start is read before the text is replaced, so that the new text can be selected again
    // from the same place.
    const int start = editor.selStart();
    QString replaced = editor.selText();
    // Only the looked-up word is exchanged inside the selection, at each place where it occurs, so
    // spaces around it survive. The selection "house " with "house" looked up and "home" chosen
    // becomes "home ", and 5 characters are selected afterwards. Without a looked-up word the
    // selection is written back as it was.
    if (!lookedUp.isEmpty())
        replaced.replace(lookedUp, word, Qt::CaseSensitive);
    editor.setSelText(replaced);
    editor.setSelStart(start);
    editor.setSelLength(int(replaced.size()));
    return End::Common;
}

} // namespace qx
