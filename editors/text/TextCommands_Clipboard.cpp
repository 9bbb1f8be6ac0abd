// The clipboard, undo, document lock and selection actions of the text command handler. They
// work on the focused input field when the focus is in one, else on the text editor.
#include "DocumentLock.h"
#include "TextCommands.h"
#include "TextEditorEvents.h"
#include "TextMemoHost.h"
#include "TextTools.h"

#include <core/MSubclass.h>
#include <memosession/MemoSession.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/runtime/Trap.h>
#include <platform/textcontrol/TextControl.h>

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QTextCursor>
#include <QTextTable>

using namespace Qt::Literals::StringLiterals;

namespace qx {

using End = TextCommandEnd;
using platform::TextControl;

namespace {

bool clipboardHasText()
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    return data && data->hasText();
}

QString clipboardText()
{
    return QGuiApplication::clipboard()->text();
}

// AllowUpdateToolbar off for the lifetime of the object: the editor's own notifications during
// a programmatic change leave the toolbar alone.
class ToolbarHeld final
{
public:
    explicit ToolbarHeld(MemoSession &session)
        : m_session(session)
    {
        m_session.AllowUpdateToolbar = false;
    }
    ~ToolbarHeld() { m_session.AllowUpdateToolbar = true; }
    ToolbarHeld(const ToolbarHeld &) = delete;
    ToolbarHeld &operator=(const ToolbarHeld &) = delete;

private:
    MemoSession &m_session;
};

// The hourglass for the lifetime of the object.
class Hourglass final
{
public:
    Hourglass() { MSubclass::Hourglass(true); }
    ~Hourglass() { MSubclass::Hourglass(false); }
    Hourglass(const Hourglass &) = delete;
    Hourglass &operator=(const Hourglass &) = delete;
};

} // namespace

TextCommandEnd TextCommands::cut(platform::CommandTool &)
{
    if (TextControl *field = TextTools::focusedInputField(m_host)) {
        field->clip(TextControl::ClipCut);
    } else {
        TextControl &editor = m_host.rtfText();
        editor.setFocus();
        editor.clip(TextControl::ClipCut);
    }
    return End::Common;
}

TextCommandEnd TextCommands::copy(platform::CommandTool &)
{
    if (TextControl *field = TextTools::focusedInputField(m_host)) {
        field->clip(TextControl::ClipCopy);
        return End::Common;
    }
    TextControl &editor = m_host.rtfText();
    editor.setFocus();
    editor.clip(TextControl::ClipCopy);
    TextTools::setMainToolEnabled(m_host, u"Insert"_s, editor.canPaste());
    return End::Direct;
}

TextCommandEnd TextCommands::paste(platform::CommandTool &)
{
    {
        const ToolbarHeld held(m_host.session());
        TextControl *field = TextTools::focusedInputField(m_host);
        if (field) {
            // An input field takes only text; without any it gets one blank.
            field->setSelText(clipboardHasText() ? clipboardText() : u" "_s);
        } else {
            // A picture on the clipboard is pasted as it is; the clipboard stays untouched.
            TextControl &editor = m_host.rtfText();
            editor.setFocus();
            editor.clip(TextControl::ClipPaste);
            editor.viewport()->update();
        }
    }
    m_events.rtfText_PosChange();
    return End::Common;
}

TextCommandEnd TextCommands::pastePlainText(platform::CommandTool &)
{
    {
        const ToolbarHeld held(m_host.session());
        if (TextControl *field = TextTools::focusedInputField(m_host)) {
            field->setSelText(clipboardHasText() ? clipboardText() : u" "_s);
        } else {
            TextControl &editor = m_host.rtfText();
            editor.setFocus();
            // No formatting is taken over; a locked or read-only text takes nothing.
            if (editor.editMode() == TextControl::Editable)
                editor.setSelText(clipboardText());
        }
    }
    m_events.rtfText_PosChange();
    return End::Common;
}

TextCommandEnd TextCommands::undo(platform::CommandTool &)
{
    return stepOrAll(/*forward*/ false, u"RueckgAlle"_s);
}

TextCommandEnd TextCommands::redo(platform::CommandTool &)
{
    return stepOrAll(/*forward*/ true, u"WdhlngAlle"_s);
}

TextCommandEnd TextCommands::stepOrAll(bool forward, const QString &allKey)
{
    if (TextTools::isMainToolChecked(m_host, u"DokLock"_s)) {
        // A form's one step back takes back everything typed into its fields.
        if (platform::CommandTool *all = TextTools::mainTool(m_host, allKey))
            EditRTF(*all);
        else
            allSteps(forward);
        return End::Direct;
    }
    const ToolbarHeld held(m_host.session());
    TextControl &editor = m_host.rtfText();
    if (forward)
        editor.redo();
    else
        editor.undo();
    return End::Common;
}

TextCommandEnd TextCommands::undoAll(platform::CommandTool &)
{
    return allSteps(/*forward*/ false);
}

TextCommandEnd TextCommands::redoAll(platform::CommandTool &)
{
    return allSteps(/*forward*/ true);
}

TextCommandEnd TextCommands::allSteps(bool forward)
{
    const Hourglass wait;
    const ToolbarHeld held(m_host.session());
    const auto run = [forward](TextControl &editor) {
        while (forward ? editor.canRedo() : editor.canUndo()) {
            if (forward)
                editor.redo();
            else
                editor.undo();
        }
    };
    if (TextTools::isMainToolChecked(m_host, u"DokLock"_s)) {
        // The fields' changes only; the text around them stays as it is.
        for (TextControl *field : TextTools::formFieldEditors(m_host))
            run(*field);
    } else {
        TextControl &editor = m_host.rtfText();
        editor.setBulkUpdate(true);
        run(editor);
        editor.setBulkUpdate(false);
    }
    return End::Common;
}

TextCommandEnd TextCommands::toggleLock(platform::CommandTool &)
{
    MemoSession &s = m_host.session();
    // Without the edit right there is no lock to lift: the text stays read-only.
    if (!s.rEdit || s.DokLockMode == DocumentLock::NoEditRight)
        return End::Common;
    TextControl &editor = m_host.rtfText();
    using platform::IgnoreErrors;
    if (TextTools::isMainToolChecked(m_host, u"DokLock"_s)) {
        IgnoreErrors([&] { m_lock.SetDockLockMode(DocumentLock::Unlocked); });
        IgnoreErrors([&] {
            m_host.setTableGridLines(TextTools::isMainToolChecked(m_host, u"TableGridShow"_s));
        });
        IgnoreErrors([&] { editor.setFocus(); });
        IgnoreErrors([&] { m_host.EnableDisableIcons(false); });
        IgnoreErrors([&] { editor.setUndoRecording(true); });
        return End::Common;
    }
    IgnoreErrors([&] {
        const QList<TextControl *> fields = m_host.txIns();
        if (!fields.isEmpty())
            fields.first()->setFocus();
    });
    IgnoreErrors([&] { m_lock.SetDockLockMode(DocumentLock::Locked); });
    IgnoreErrors([&] { m_host.setTableGridLines(false); });
    return End::Direct;
}

TextCommandEnd TextCommands::toggleSelection(platform::CommandTool &)
{
    TextControl &editor = m_host.rtfText();
    if (editor.selLength() > 0) {
        editor.setSelLength(0);
    } else if (QTextTable *table = editor.textCursor().currentTable()) {
        QTextCursor whole = editor.textCursor();
        whole.setPosition(table->firstPosition());
        whole.setPosition(table->lastPosition(), QTextCursor::KeepAnchor);
        editor.setTextCursor(whole);
    } else {
        editor.setSelStart(0);
        editor.setSelLength(editor.textLength());
    }
    return End::Common;
}

} // namespace qx
