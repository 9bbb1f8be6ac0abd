/*
 * Carries out the commands given while a code memo is open and keeps the command state in step
 * with the editor. The two click handlers compare the tool's key, act on the editor or the memo
 * window through the host, and unless a branch clears the refresh they end in UpdateCodeTB, which
 * works out afresh what may be used. Caret moves lead to the same refresh. The session's
 * AllowUpdateToolbar ties these together: while it is false, the refresh, the caret handling and a
 * choice of scheme do nothing. Unsaved settings are found by comparing the current ones with the
 * snapshot taken by settingsStored.
 */
#include "CodeMemoCommands.h"

#include "CodeMemoHost.h"
#include "CodeMemoSettings.h"
#include "CodeSchemeList.h"
#include <core/TimeStampLine.h>

#include <memosession/MemoSession.h>

#include <core/Global.h>
#include <core/GlobalMessages.h>
#include <core/GlobalSettings.h>
#include <core/GlobalText.h>
#include <core/GlobalWebSearch.h>
#include <core/MSubclass.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/runtime/Trap.h>
#include <platform/runtime/VBFormat.h>
#include <platform/syntaxedit/SyntaxEdit.h>

#include <QApplication>
#include <QClipboard>

#include <initializer_list>

using namespace Qt::Literals::StringLiterals;

namespace qx {

using platform::CommandTool;

namespace {

// Compares whole keys without regard to case, so "COPY" matches "Copy" but "CopyAll" does not.
// Each entry must end in NUL, because fromUtf16 gets no length.
bool isKey(const QString &key, std::initializer_list<const char16_t *> keys)
{
    for (const char16_t *k : keys) {
        if (key.compare(QString::fromUtf16(k), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// Holds the refresh of the command state back while a loop undoes or redoes step by step.
class ToolbarUpdatesHeld final
{
public:
    // Sets the flag to false here and to true in the destructor, whatever it was before. Holders
    // must therefore not be nested: the inner one would release the updates while the outer loop
    // still runs.
    explicit ToolbarUpdatesHeld(MemoSession &session)
        : m_session(session)
    {
        m_session.AllowUpdateToolbar = false;
    }
    ~ToolbarUpdatesHeld() { m_session.AllowUpdateToolbar = true; }
    ToolbarUpdatesHeld(const ToolbarUpdatesHeld &) = delete;
    ToolbarUpdatesHeld &operator=(const ToolbarUpdatesHeld &) = delete;

private:
    MemoSession &m_session;
};

} // namespace

// Keeps a reference to the host, which must outlive this object. The stored settings hold their
// defaults until settingsStored is first called.
CodeMemoCommands::CodeMemoCommands(CodeMemoHost &host)
    : m_host(host)
{}

// Gives null while the window is not docked, so callers check the result before they use it.
CommandTool *CodeMemoCommands::mainTool(const QString &key) const
{
    platform::CommandBars *dock = m_host.mainDock();
    return dock ? dock->tool(key) : nullptr;
}

// Needs the edit right, the code editor as the one shown, and an editor that is not read-only. The
// text-changing paths of EditCode, insertText and undoAll ask this before they touch the text.
bool CodeMemoCommands::editable() const
{
    return m_host.session().rEdit && m_host.isCodeEditorShown()
           && !m_host.synText().isReadOnly();
}

void CodeMemoCommands::focusEditor()
{
    m_host.synText().setFocus(Qt::OtherFocusReason);
}

void CodeMemoCommands::EditCode(CommandTool &Command)
{
    const QString key = Command.key();
    platform::SyntaxEdit &editor = m_host.synText();
    // Branches that need no new command state set this to false. A key that matches no branch
    // leaves it true and just causes a refresh.
    bool refresh = true;
    platform::IgnoreErrors([&] {
        // The clipboard is read as plain text, so formatting copied from elsewhere does not reach
        // the memo.
        if (isKey(key, {u"Insert", u"HotKeyEinfügen", u"InsertText"})) {
            insertText(QApplication::clipboard()->text());
        } else if (isKey(key, {u"Copy", u"Cut", u"Rueckg", u"Undo", u"Wdhlng", u"Redo"})) {
            refresh = false;
            focusEditor();
            if (isKey(key, {u"Copy"}))
                editor.copy();
            else if (!editable())
                return; // the other three change the text
            else if (isKey(key, {u"Cut"}))
                editor.cut();
            else if (isKey(key, {u"Rueckg", u"Undo"}))
                editor.undo();
            else
                editor.redo();
        } else if (isKey(key, {u"RueckgAlle"})) {
            undoAll(false);
        } else if (isKey(key, {u"WdhlngAlle"})) {
            undoAll(true);
        } else if (isKey(key, {u"TimeStamp"})) {
            insertText(TimeStampLine::Line(editor.text(),
                                           QDateTime::currentDateTime(),
                                           Global::ShortDateTimeFormat,
                                           m_host.session().UserFullName));
            focusEditor();
        } else if (isKey(key, {u"TextReplace"})) {
            refresh = false;
            editor.ShowFindReplace();
        } else if (isKey(key, {u"GoogleSuche", u"WikiSuche", u"WoertbSuche"})) {
            refresh = false;
            // The key goes along with the selected text, so that one call can serve the three
            // search commands.
            Global::WebSearch(editor.selectedText(), key);
        } else if (isKey(key, {u"InsertDate", u"InsertTime"})) {
            // The current date and time are passed whole in both cases; the format read from the
            // settings decides which part appears. Without a stored setting the global default
            // format is used.
            const bool date = isKey(key, {u"InsertDate"});
            const QString format = (date ? Global::ReadSetting(u"FormatDate"_s, Global::DateFormat)
                                         : Global::ReadSetting(u"FormatTime"_s, Global::TimeFormat))
                                           .toString();
            insertText(platform::vb::Format(QDateTime::currentDateTime(), format));
        } else if (isKey(key, {u"Printing", u"PrintPreview"})) {
            refresh = false;
            printOrPreview(isKey(key, {u"Printing"}));
        } else if (isKey(key, {u"SelectAll", u"SelectNone"})) {
            // The key does not matter here: toggleSelection goes by the selection the editor has
            // now.
            toggleSelection();
        } else if (isKey(key, {u"ExportTxt", u"ExportMemo"})) {
            exportCode(isKey(key, {u"ExportMemo"}));
        } else if (key.left(4).compare(u"thes"_s, Qt::CaseInsensitive) == 0) {
            applySynonym(Command);
        }
    });
    if (refresh)
        UpdateCodeTB();
}

// The word comes from the dialog for "Thesaurus" and from the tool's own caption for a synonym
// entry. Both then pass through StripParenPart, and an empty result, as after a cancelled dialog,
// leaves the selection untouched.
void CodeMemoCommands::applySynonym(CommandTool &Command)
{
    QString word;
    if (isKey(Command.key(), {u"Thesaurus"})) {
        if (!ThesaurusDialog) {
            Global::ReportUnsetHook(Command.commandName());
            return;
        }
        // The synonyms pop-up keeps the word it looked up with its tool "Thesaurus".
        const CommandTool *thesaurus = mainTool(u"Thesaurus"_s);
        word = ThesaurusDialog(thesaurus ? thesaurus->Parameter().toString() : QString());
    } else {
        word = Command.Caption();
    }
    word = Global::StripParenPart(word);
    if (!word.isEmpty())
        insertText(word);
}

void CodeMemoCommands::insertText(const QString &text)
{
    // The right is checked here too: shortcuts and menus reach this whatever their state.
    if (!editable())
        return;
    m_host.synText().setSelText(text);
}

// Repeats single steps until the editor has none left: with three steps to undo, the loop ends at
// steps = 3 because canUndo is false. The command refresh is held back meanwhile, as it would
// otherwise run for caret moves along the way.
void CodeMemoCommands::undoAll(bool redo)
{
    if (!editable())
        return;
    platform::SyntaxEdit &editor = m_host.synText();
    const ToolbarUpdatesHeld held(m_host.session());
    // Each step takes one back; the bound keeps a step that changes nothing from looping.
    for (int steps = 0; steps < 1000000 && (redo ? editor.canRedo() : editor.canUndo()); ++steps) {
        if (redo)
            editor.redo();
        else
            editor.undo();
    }
}

// Serves "SelectAll" and "SelectNone" alike, so a command whose menu state is out of date still
// does what fits the present selection.
void CodeMemoCommands::toggleSelection()
{
    platform::SyntaxEdit &editor = m_host.synText();
    if (editor.hasSelectionRange())
        editor.removeSelection();
    else
        editor.selectAll();
}

// The title, page line and preview title are set anew on each call, as the memo shown may have
// changed since the last printout. The highlight removed here returns with the next caret change
// that is handled.
void CodeMemoCommands::printOrPreview(bool print)
{
    platform::SyntaxEdit &editor = m_host.synText();
    const QString title = m_host.session().aktNode.Text;
    editor.DocumentName = title;
    editor.PageNumberLine = u"Page &p of &P"_s;
    editor.PreviewTitle = u"Print Preview - Code Memo: "_s + title;
    // The current-line highlight is no part of the printout.
    editor.clearLineColors();
    if (print)
        editor.Print(true);
    else
        editor.PrintPreview(true);
}

// Works in separately guarded steps: redraw off, general rights, code memo states, redraw on. An
// error in a middle step thus does not keep the toolbars from being drawn again.
void CodeMemoCommands::UpdateCodeTB()
{
    MemoSession &session = m_host.session();
    if (!session.AllowUpdateToolbar)
        return;
    platform::CommandBars *dock = m_host.mainDock();
    platform::CommandBars &format = m_host.DockFormat();
    platform::IgnoreErrors([&] {
        if (dock)
            dock->setRedraw(false);
        format.setRedraw(false);
    });
    // Has to run before the states below are set, because it deals with the main window's commands
    // in general and could otherwise overwrite them.
    platform::IgnoreErrors([&] { m_host.SetRechte(false); });
    platform::IgnoreErrors([&] {
        const platform::SyntaxEdit &editor = m_host.synText();
        // The edit right is not part of this value; Save and Insert add it themselves. If just the
        // suffix was changed, canUndo is false, but canEdit and settingsChanged are true, so Save
        // is offered to a user with the edit right.
        const bool canEdit = m_host.isCodeEditorShown() && !editor.isReadOnly();
        const bool canUndo = editor.canUndo() && canEdit;
        const bool canRedo = editor.canRedo() && canEdit;
        // A changed scheme, suffix or page setup is a change too: otherwise leaving the memo
        // would drop it without asking.
        m_host.SaveButtonStatus(session.rEdit && (canUndo || (canEdit && settingsChanged())));
        const auto enable = [&](const QString &key, bool on) {
            if (CommandTool *tool = mainTool(key))
                tool->setEnabled(on);
        };
        enable(u"Insert"_s, editor.canPaste() && session.rEdit && canEdit);
        enable(u"Cut"_s, editor.canCopy() && canEdit);
        enable(u"Copy"_s, editor.canCopy() && canEdit);
        enable(u"Undo"_s, canUndo);
        enable(u"Rueckg"_s, canUndo);
        enable(u"Redo"_s, canRedo);
        enable(u"Wdhlng"_s, canRedo);
    });
    platform::IgnoreErrors([&] {
        if (dock)
            dock->setRedraw(true);
        format.setRedraw(true);
    });
}

// Old line colours are cleared before the new line is coloured, otherwise each line the caret had
// visited would stay highlighted.
void CodeMemoCommands::synText_CaretPositionChanged(int line, int column)
{
    if (!m_host.session().AllowUpdateToolbar)
        return;
    platform::IgnoreErrors([&] {
        UpdateCodeTB();
        platform::SyntaxEdit &editor = m_host.synText();
        editor.clearLineColors();
        editor.setLineColor(line, CurrentLineColor());
        if (CommandTool *row = mainTool(u"StatZe"_s))
            row->setText(u"Row "_s + QString::number(line));
        if (CommandTool *col = mainTool(u"StatSp"_s))
            col->setText(u"Col "_s + QString::number(column));
    });
}

// Brings the context menu into line with the selection before showing it. Users without the edit
// right get no menu here.
void CodeMemoCommands::synText_MouseDown(int button, int /*shift*/, const QPoint &globalPos)
{
    if (button != 2 || !m_host.session().rEdit)
        return;
    platform::IgnoreErrors([&] {
        platform::CommandBars *dock = m_host.mainDock();
        if (!dock)
            return;
        // The searches and the synonyms work on the selected text, so they are disabled when there
        // is none.
        const bool selected = m_host.synText().hasSelectionRange();
        for (const QString &key : {u"GoogleSuche"_s, u"WikiSuche"_s, u"WoertbSuche"_s, u"Synonyms"_s})
            if (CommandTool *tool = dock->tool(key))
                tool->setEnabled(selected);
        CommandTool *all = dock->tool(u"SelectAll"_s);
        CommandTool *none = dock->tool(u"SelectNone"_s);
        // Just one of the pair is visible and holds Ctrl+A: "SelectNone" with a selection,
        // "SelectAll" without. The assignment lasts until the next right click, which does no harm
        // because both keys end in toggleSelection.
        if (all && none) {
            all->setVisible(!selected);
            none->setVisible(selected);
            const QList<QKeySequence> ctrlA{QKeySequence(Qt::CTRL | Qt::Key_A)};
            all->setShortcuts(selected ? QList<QKeySequence>() : ctrlA);
            none->setShortcuts(selected ? ctrlA : QList<QKeySequence>());
        }
        dock->ShowPopup(u"ktxCodePopup"_s, globalPos);
    });
}

// A failed save skips the refresh. A key without a branch of its own, such as "CodeSfx", still
// reaches UpdateCodeTB, where a changed suffix can enable Save.
void CodeMemoCommands::CodeDockClick(CommandTool &Command)
{
    const QString key = Command.key();
    bool refresh = true;
    const bool ok = Global::Trap(u"Format Code"_s, [&] {
        if (isKey(key, {u"Save"})) {
            // Saving changes the stored memo: only with the edit right.
            if (!m_host.session().rEdit || !m_host.MemoSave(false))
                refresh = false;
        } else if (isKey(key, {u"CodeMemberList"})) {
            refresh = false;
            focusEditor();
            m_host.synText().ShowMemberList();
        } else if (isKey(key, {u"cboCodeSyntax"})) {
            if (!m_host.session().AllowUpdateToolbar) {
                refresh = false;
                return;
            }
            changeScheme();
        }
    });
    // changeScheme may have failed with the hourglass on, so it is switched off here, before the
    // early return below can be taken.
    if (!ok)
        MSubclass::Hourglass(false);
    if (!refresh)
        return;
    UpdateCodeTB();
    MSubclass::Hourglass(false);
}

// Takes over the scheme picked in the combo box. Unlike CodeMemoSettings::SelectScheme, which
// serves loading, it also overwrites the suffix. A caption that is not in the list gives an empty
// key, which disables the member list and empties the suffix.
void CodeMemoCommands::changeScheme()
{
    MSubclass::Hourglass(true);
    platform::SyntaxEdit &editor = m_host.synText();
    editor.BeginSchemeChange();
    m_host.setWindowRedraw(false);
    const QString key = CodeMemoSettings::SelectedSchemeKey(m_host);
    platform::CommandBars &format = m_host.DockFormat();
    format.tool(u"CodeMemberList"_s)->setEnabled(!key.isEmpty());
    // Choosing a scheme also sets the suffix.
    format.tool(u"CodeSfx"_s)->setText(key);
    editor.setSchemeKey(CodeSchemeList::EditorSchemeKey(key));
    editor.RefreshColors();
    m_host.setWindowRedraw(true);
    m_host.repaintMemoTabs();
    platform::IgnoreErrors([&] {
        focusEditor();
        MSubclass::Hourglass(false);
    });
}

// Takes the snapshot from the toolbar and editor, not from the loaded header. If a header names an
// unknown scheme, both sides of the later comparison read the same combo box, so the memo does not
// count as changed.
void CodeMemoCommands::settingsStored()
{
    m_stored = CodeMemoSettings::Current(m_host);
}

bool CodeMemoCommands::settingsChanged()
{
    return CodeMemoSettings::Current(m_host) != m_stored;
}

} // namespace qx
