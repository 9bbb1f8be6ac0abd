/*
 * Takes a command from the menus and toolbars, finds the first table row that fits its key, and
 * runs the action named there. A row leads either to a method of this class or to a hook that
 * another subsystem fills in. Each action returns how the command ends: with Common the toolbar is
 * refreshed afterwards, with Direct it is not. A failure in an action is caught in one place,
 * reported to the user and followed by the same refresh. Actions that change the text check that
 * it is editable first.
 */
#include "TextCommands.h"
#include "TextEditorEvents.h"
#include "TextMemoHost.h"
#include "TextToolbarState.h"

#include <core/GlobalMessages.h>
#include <core/MSubclass.h>
#include <memosession/MemoSession.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/runtime/ComError.h>
#include <platform/runtime/Trap.h>
#include <platform/textcontrol/TextControl.h>
#include <platform/textcontrol/TextDialogs.h>

#include <QTextBlock>
#include <QTextCursor>

using namespace Qt::Literals::StringLiterals;

namespace qx {

using End = TextCommandEnd;
namespace H = TextMemoHooks;

namespace {

// How a row's keys are compared. LowerCasePrefix lowers only the command's key, so the prefix in
// the row must itself be in lower case.
enum class Match { Exact, Prefix, LowerCasePrefix, Any };

enum : int {
    ExclamationOk = 48,
    TypeMismatch = 13,
    PathFileAccessError = 75,
    // The cast makes this the negative int that an error number of this form has, so that it can
    // serve as a case label.
    RowDeleted = int(0x80040E23),
};

} // namespace

// One link of the chain. A row sets own or family; own wins if both are set, and a row with
// neither would make run dereference a null pointer.
struct TextCommands::Row
{
    const char16_t *keys; // blank-separated keys, or one prefix
    Match match = Match::Exact;
    Own own = nullptr;
    // Points at the hook variable rather than holding a copy, so a hook assigned after the table
    // was built is still found.
    H::Action *family = nullptr;
    // How a command of a family that is not built yet ends, as its row says.
    End unbuiltEnd = End::Common;
};

// keep-in-sync: text-command-chain. The chain in the order the handler tests it; keys are
// compared exactly unless the row says otherwise. The order matters for the prefixes: "thes"
// takes "Thesaurus", which has no row of its own.
const TextCommands::Row *TextCommands::findRow(const QString &key)
{
    using T = TextCommands;
    // Built once, at the first command. A new row must stand before the last one, which takes
    // every key, and before any prefix row that would catch its key.
    static const Row rows[] = {
            {u"FieldInsertShort FieldInsertLong FieldInsertMemo FieldDel",
             Match::Exact,
             nullptr,
             &H::Fields},
            {u"MakeTable", Match::Exact, nullptr, &H::TableDialogs},
            {u"TableInsert TableColLinks TableColRechts TableRowOben TableRowUnten TableSplit "
             u"TableColDel TableSpalteDel TableRowDel TableZeileDel TableSelAll TableSelRow "
             u"TableSelCell TableDelete AutoSizeContent AutoSizePaperWidth AutoSizeColPaperWidth "
             u"AutoSizeColumns",
             Match::Exact,
             nullptr,
             &H::Tables},
            {u"ConvertText2Table", Match::Exact, nullptr, &H::TableDialogs},
            {u"TableGridShow TableAttrDialog", Match::Exact, nullptr, &H::Tables},
            {u"TabsSetting", Match::Exact, &T::tabsSetting},
            {u"Printing PrintPreview", Match::Exact, nullptr, &H::Printing},
            {u"Cut", Match::Exact, &T::cut},
            {u"Copy", Match::Exact, &T::copy},
            {u"Insert HotKeyEinfügen", Match::Exact, &T::paste},
            {u"InsertText", Match::Exact, &T::pastePlainText},
            {u"Rueckg Undo", Match::Exact, &T::undo},
            {u"RueckgAlle", Match::Exact, &T::undoAll},
            {u"Wdhlng Redo", Match::Exact, &T::redo},
            {u"WdhlngAlle", Match::Exact, &T::redoAll},
            {u"DokLock", Match::Exact, &T::toggleLock},
            {u"TimeStamp InsertDate InsertTime", Match::Exact, nullptr, &H::Insertions},
            {u"ListFormat", Match::Exact, &T::listDialog},
            {u"Paragraph", Match::Exact, &T::paragraphDialog},
            {u"PageBreak", Match::Exact, &T::pageBreak},
            {u"InsertTextframe InsertImage InsertLine", Match::Exact, nullptr, &H::Insertions},
            {u"LinkFile", Match::Exact, &T::fileLink},
            {u"LinkFolder", Match::Exact, &T::folderLink},
            {u"SubLink LinkURL LinkEMail LinkQXkit Preview", Match::Exact, &T::linkAtCaret},
            {u"LinkDelete", Match::Exact, &T::linkDelete},
            {u"LinkCopy", Match::Exact, &T::linkCopy},
            {u"ExportWord ExportRTF ExportPDF ExportWeb ExportTxt ExportMemo DevExport WordDirekt",
             Match::Exact,
             nullptr,
             &H::Printing},
            // A folder's mail keys: its chosen memos, sent as one document.
            {u"SendMemoAsMail", Match::Prefix, nullptr, &H::Printing},
            {u"SelectAll SelectNone", Match::Exact, &T::toggleSelection},
            {u"Chars", Match::Exact, &T::fontDialog},
            {u"TextReplace", Match::Exact, &T::findReplaceDialog},
            {u"GoogleSuche WikiSuche WoertbSuche", Match::Exact, &T::webLookUp},
            {u"ScrCapt", Match::Exact, nullptr, &H::Insertions},
            {u"BM", Match::Prefix, &T::memoLinkEntry},
            {u"thes", Match::LowerCasePrefix, &T::synonym},
            {u"his_", Match::Prefix, &T::historyJump},
            {u"", Match::Any, &T::nothing},
    };
    for (const Row &row : rows) {
        const QString keys = QString::fromUtf16(row.keys);
        switch (row.match) {
        case Match::Exact:
            // Whole keys are compared, so "TableRowDel" does not answer to "TableRow". An empty
            // key matches nothing here, as empty parts are skipped, and ends at the last row.
            if (keys.split(u' ', Qt::SkipEmptyParts).contains(key))
                return &row;
            break;
        case Match::Prefix:
            if (key.startsWith(keys))
                return &row;
            break;
        case Match::LowerCasePrefix:
            // "Thesaurus" is cut to "Thes", lowered to "thes" and so matches.
            if (key.left(keys.size()).toLower() == keys)
                return &row;
            break;
        case Match::Any:
            return &row;
        }
    }
    return nullptr;
}

// The collaborators are kept as references and must outlive this object.
TextCommands::TextCommands(TextMemoHost &host,
                           TextToolbarState &toolbar,
                           DocumentLock &lock,
                           TextEditorEvents &events,
                           TextLinks &links)
    : m_host(host)
    , m_toolbar(toolbar)
    , m_lock(lock)
    , m_events(events)
    , m_links(links)
{}

// May be entered again from within an action: a single undo while DokLock is checked calls it with
// the tool for undoing everything. The inner call then does the refresh, and the outer action
// returns Direct so that it does not happen twice.
void TextCommands::EditRTF(platform::CommandTool &Command)
{
    End end = End::Common;
    const bool ran = platform::Attempt([&] {
        // A command that was interrupted with the flag set must not leave the editor unpainted.
        m_host.rtfText().setBulkUpdate(false);
        if (const Row *row = findRow(Command.key()))
            end = run(*row, Command);
    });
    if (!ran) {
        // An action stops at its first failure and the handler ends with the refresh.
        reportFailure();
        end = End::Common;
    }
    // Stands outside the attempt, so that the refresh also follows a failed action.
    if (end == End::Common)
        commonEnd();
}

TextCommandEnd TextCommands::run(const Row &row, platform::CommandTool &Command)
{
    if (row.own)
        return (this->*row.own)(Command);
    const H::Action &family = *row.family;
    // An unset hook is reported under the command's name instead of being called, because calling
    // an empty function would itself fail.
    if (!family) {
        Global::ReportUnsetHook(Command.commandName());
        return row.unbuiltEnd;
    }
    return family(m_host, Command);
}

void TextCommands::commonEnd()
{
    // Updates are allowed again first, in case an interrupted action left them switched off.
    m_host.session().AllowUpdateToolbar = true;
    m_toolbar.UpdateToolbar();
}

void TextCommands::reportFailure()
{
    // An action that failed midway may have left the hourglass on, so it goes before any message
    // appears.
    MSubclass::Hourglass(false);
    const platform::ErrObject &e = platform::Err();
    switch (e.Number) {
    case TypeMismatch:
    case PathFileAccessError:
        Global::ShowMsg(u"The document could not be opened because it is either in the wrong file "
                        u"format or is being exclusively opened by another application."_s,
                        ExclamationOk,
                        u"Open failed, error: "_s + QString::number(e.Number) + u"."_s
                                + QString::number(e.Line));
        break;
    case RowDeleted:
        Global::ShowMsg(u"Meanwhile, the Memo has been deleted. Please update your data view."_s,
                        ExclamationOk,
                        u"The data can not be saved."_s);
        break;
    default:
        Global::ErrorReport(u"EditRTF"_s);
        break;
    }
}

// The editor's own dialogs change the text as one undo step when confirmed; a text the user
// may not edit opens none.
bool TextCommands::editorDialog(bool (*dialog)(platform::TextControl &))
{
    platform::TextControl &editor = m_host.rtfText();
    if (editor.editMode() != platform::TextControl::Editable)
        return false;
    return dialog(editor);
}

TextCommandEnd TextCommands::tabsSetting(platform::CommandTool &)
{
    // The tab stops are set on the ruler: it shows first.
    if (m_host.session().RulerHeight == 0) {
        // Without a main dock or a Ruler tool this step is skipped and the dialog is still tried.
        if (platform::CommandBars *dock = m_host.mainDock())
            if (platform::CommandTool *ruler = dock->tool(u"Ruler"_s))
                m_host.runMainCommand(*ruler);
    }
    editorDialog(&platform::TextDialogs::TabStops);
    return End::Common;
}

TextCommandEnd TextCommands::listDialog(platform::CommandTool &)
{
    editorDialog(&platform::TextDialogs::Lists);
    return End::Common;
}

TextCommandEnd TextCommands::paragraphDialog(platform::CommandTool &)
{
    editorDialog(&platform::TextDialogs::Paragraph);
    return End::Common;
}

TextCommandEnd TextCommands::fontDialog(platform::CommandTool &)
{
    editorDialog(&platform::TextDialogs::Font);
    return End::Common;
}

TextCommandEnd TextCommands::findReplaceDialog(platform::CommandTool &)
{
    // It stays open beside the text; the toolbar follows the caret meanwhile.
    platform::TextControl &editor = m_host.rtfText();
    if (editor.editMode() == platform::TextControl::Editable)
        platform::TextDialogs::FindReplace(editor);
    return End::Direct;
}

TextCommandEnd TextCommands::pageBreak(platform::CommandTool &)
{
    platform::TextControl &editor = m_host.rtfText();
    if (editor.editMode() != platform::TextControl::Editable)
        return End::Common;
    // The selection gives way to a paragraph that begins on a new page: the editor's form of
    // the page-break character.
    QTextCursor cursor = editor.textCursor();
    // The edit block joins the removal and the new paragraph into one undo step.
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    // Read after the removal, when the caret's paragraph is settled. Starting from its format
    // keeps alignment and indents; only the page break is added.
    QTextBlockFormat format = cursor.blockFormat();
    format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    cursor.insertBlock(format, cursor.charFormat());
    cursor.endEditBlock();
    // The steps above worked on a copy of the editor's cursor, so it is handed back to put the
    // caret at the start of the new page.
    editor.setTextCursor(cursor);
    return End::Common;
}

TextCommandEnd TextCommands::historyJump(platform::CommandTool &Command)
{
    // "his_B|" or "his_F|" and the position in the history.
    bool ok = false;
    // For "his_B|3" the part behind the bar gives position 3. A key without a bar or with no
    // number there makes ok false, and no jump takes place. The letter before the bar is not
    // looked at: the position alone decides the target.
    const int position = Command.key().section(u'|', 1, 1).toInt(&ok);
    if (ok)
        m_host.Jump2Node(position);
    return End::Common;
}

// Takes the keys no other row knows; they do no more than refresh the toolbar.
TextCommandEnd TextCommands::nothing(platform::CommandTool &)
{
    return End::Common;
}

} // namespace qx
