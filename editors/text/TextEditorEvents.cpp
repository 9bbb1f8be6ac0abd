/*
 * Turns the text control's notifications into changes of the toolbar, the status panes, the cursor
 * and the form fields. Mouse events go to one of three users: the context menu for the right
 * button, the frame being drawn, or the format painter when a selection has been made. The session
 * decides much of this through its lock mode, its DrawingFrame flag and AllowUpdateToolbar, which
 * mutes the position handler during internal edits. Input fields are tied to the fields of the
 * text by a tag made from the field id, so loading, clicking and state changes all find them
 * through that tag.
 */
#include "TextEditorEvents.h"
#include "DocumentLock.h"
#include "TextContextMenu.h"
#include "TextFormatPainter.h"
#include "TextMemoHost.h"
#include "TextToolbarState.h"
#include "TextTools.h"

#include <core/Global.h>
#include <core/GlobalMessages.h>
#include <memosession/MemoSession.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/runtime/Trap.h>
#include <platform/runtime/Twips.h>
#include <platform/textcontrol/TextControl.h>
#include <platform/textcontrol/TextControlError.h>
#include <platform/textcontrol/TextDialogs.h>

#include <QCursor>
#include <QPainter>
#include <QPixmap>

using namespace Qt::Literals::StringLiterals;

namespace qx {

using platform::IgnoreErrors;
using platform::TextControl;

namespace {

enum : int { LeftButton = 1, RightButton = 2, InformationOk = 64 };
constexpr int WhiteBackColor = 0xFFFFFF;

// A brush beside a text beam; the brush's tip is the hot spot.
QCursor formatPainterCursor()
{
    QPixmap picture(32, 32);
    // A new pixmap has undefined content, so it is cleared before anything is drawn.
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setPen(QPen(Qt::black, 1));
    // The text beam.
    p.drawLine(8, 6, 8, 22);
    p.drawLine(5, 6, 11, 6);
    p.drawLine(5, 22, 11, 22);
    // The brush: handle, ferrule and bristles.
    p.fillRect(QRect(21, 1, 5, 6), QColor(0x80, 0x40, 0x00));
    p.fillRect(QRect(20, 7, 7, 2), Qt::gray);
    p.fillRect(QRect(21, 9, 5, 4), Qt::black);
    // Painting has to end before the pixmap is handed to the cursor.
    p.end();
    // The hot spot lies in the middle column of the bristles, which cover 21 to 25, and in their
    // top row.
    return QCursor(picture, 23, 9);
}

} // namespace

TextEditorEvents::TextEditorEvents(TextMemoHost &host,
                                   TextToolbarState &toolbar,
                                   DocumentLock &lock,
                                   TextContextMenu &menu)
    : m_host(host)
    , m_toolbar(toolbar)
    , m_lock(lock)
    , m_menu(menu)
    , m_frame(host)
    , m_painterCursor(formatPainterCursor())
{}

// Does nothing while an edit has switched AllowUpdateToolbar off or while an object is selected;
// the panes then keep their last text.
void TextEditorEvents::rtfText_PosChange()
{
    if (!m_host.session().AllowUpdateToolbar)
        return;
    TextControl &editor = m_host.rtfText();
    if (editor.objectSelected(TextControl::AnyObject) > 0)
        return;
    m_toolbar.UpdateToolbar();
    IgnoreErrors([&] {
        const int line = editor.currentLine();
        const int column = editor.currentColumn();
        if (platform::CommandTool *row = TextTools::mainTool(m_host, u"StatZe"_s))
            row->setText(u"Row "_s + QString::number(line));
        if (platform::CommandTool *col = TextTools::mainTool(m_host, u"StatSp"_s))
            col->setText(u"Col "_s + QString::number(column));
    });
}

void TextEditorEvents::rtfText_GotFocus()
{
    if (!m_host.isTextEditorShown())
        return;
    Global::MainWindowInactive = false;
    MemoSession &s = m_host.session();
    // Without the right to edit, the edit mode and the toolbar are left as they are.
    if (s.DokLockMode == DocumentLock::NoEditRight)
        return;
    TextControl &editor = m_host.rtfText();
    IgnoreErrors([&] {
        // The lock mode is passed on as the edit mode, so the numbers of the two must keep
        // matching. While a frame is drawn the text is read-only.
        editor.setEditMode(s.DrawingFrame ? int(TextControl::ReadOnly) : s.DokLockMode);
    });
    IgnoreErrors([&] {
        // A form sends the focus back into the field that had it last.
        if (s.DokLockMode == DocumentLock::Unlocked
            || m_host.activeControlName().compare(u"txIns"_s, Qt::CaseInsensitive) == 0)
            return;
        const QList<TextControl *> fields = m_host.txIns();
        const int index = m_lock.CurrentInputField();
        // The remembered field counts from 1: 3 means fields.at(2). Zero or a number beyond the
        // list leaves the focus alone.
        if (index >= 1 && index <= fields.size())
            fields.at(index - 1)->setFocus();
    });
    m_toolbar.UpdateToolbar();
}

// Drops a selection while the panes still show the start of the text, "Row 1" and "Col 0". A
// missing pane reads as empty and so never matches.
void TextEditorEvents::rtfText_Change()
{
    TextControl &editor = m_host.rtfText();
    IgnoreErrors([&] {
        const auto pane = [this](const QString &key) {
            const platform::CommandTool *tool = TextTools::mainTool(m_host, key);
            return tool ? tool->Text() : QString();
        };
        if (editor.selLength() > 0
            && pane(u"StatSp"_s).compare(u"Col 0"_s, Qt::CaseInsensitive) == 0
            && pane(u"StatZe"_s).compare(u"Row 1"_s, Qt::CaseInsensitive) == 0)
            editor.setSelLength(0);
    });
    editor.viewport()->update();
}

void TextEditorEvents::rtfText_Error(int number, const QString &description, bool &cancelDisplay)
{
    // Set before any return, so the control's own message is held back for errors that are not
    // shown here as well.
    cancelDisplay = true;
    // An edit the memo could not be stored with is refused with its reason.
    const bool refused = number == platform::TextControlError::DocumentTooLarge;
    if (!refused && (number < FirstShownError || number > LastShownError))
        return;
    QString caption = m_host.caption();
    // Every asterisk is taken out of the caption before it goes into the message title.
    caption.remove(u'*');
    Global::ShowMsg(description, InformationOk, u"Quillbox: '"_s + caption + u"'"_s);
}

void TextEditorEvents::rtfText_MouseDown(int button, int, int x, int y)
{
    // An open label edit in the tree is ended by a click of either button, before the click is
    // handled.
    IgnoreErrors([&] { m_host.endTreeLabelEdit(); });
    if (button == RightButton) {
        m_menu.rightButtonDown(x, y);
        if (TextTools::isFormatPainterActive())
            SetMouseCursor(EditorCursor);
        return;
    }
    if (m_host.session().DrawingFrame)
        m_frame.start(x, y);
}

void TextEditorEvents::rtfText_MouseMove(int button, int, int x, int y)
{
    // Without the left button the move only keeps the painter's cursor in place; with it, the move
    // stretches the frame being drawn.
    if (button != LeftButton) {
        if (TextTools::isFormatPainterActive())
            SetMouseCursor(FormatPainterCursor);
        return;
    }
    if (m_host.session().DrawingFrame)
        m_frame.follow(x, y);
}

void TextEditorEvents::rtfText_MouseUp(int button, int, int x, int y)
{
    MemoSession &s = m_host.session();
    TextControl &editor = m_host.rtfText();
    if (button == RightButton) {
        if (s.DokLockMode != DocumentLock::Locked && s.rEdit) {
            // The event's coordinates are twips, while mapToGlobal expects pixels of the viewport.
            const QPoint at(platform::twipsToPixels(x), platform::twipsToPixels(y));
            m_menu.rightButtonUp(editor.viewport()->mapToGlobal(at));
        }
        return;
    }
    if (button != LeftButton)
        return;
    // Finishing a frame takes precedence, so neither the selection rule nor the format painter
    // applies to that release.
    if (s.DrawingFrame) {
        m_frame.finish();
        m_toolbar.UpdateToolbar();
        return;
    }
    // A plain click has length 0 and does nothing here. The format painter needs two or more
    // characters.
    const int length = editor.selLength();
    if (length == 1) {
        // Only a paragraph end is let go; any other single character stays selected.
        if (editor.selText() == u"\n"_s)
            collapseParagraphEnd();
    } else if (length >= 2 && TextTools::isFormatPainterActive()) {
        applyFormatPainter();
    }
}

void TextEditorEvents::collapseParagraphEnd()
{
    MemoSession &s = m_host.session();
    // Muted, so that dropping the selection does not set off a refresh through rtfText_PosChange.
    s.AllowUpdateToolbar = false;
    m_host.rtfText().setSelLength(0);
    s.AllowUpdateToolbar = true;
}

void TextEditorEvents::applyFormatPainter()
{
    // Both list levels are tested because first() must not be called on an empty list.
    if (Global::FormatPainterData.isEmpty() || Global::FormatPainterData.first().isEmpty())
        return;
    MemoSession &s = m_host.session();
    TextControl &editor = m_host.rtfText();
    // Only an editable text takes a format.
    if (editor.editMode() != TextControl::Editable)
        return;
    s.AllowUpdateToolbar = false;
    TextFormatPainter::Apply(editor, Global::FormatPainterData.first().first());
    s.AllowUpdateToolbar = true;
    platform::CommandTool *painter = Global::FormatPainterTool;
    // A painter with this parameter stays on for further selections; otherwise it is unchecked
    // after one use and the text cursor returns.
    const bool always
            = painter
              && painter->Parameter().toString().compare(QStringView(TextFormatPainter::Always),
                                                         Qt::CaseInsensitive)
                         == 0;
    if (painter && !always) {
        painter->setChecked(0);
        SetMouseCursor(EditorCursor);
    }
    m_toolbar.UpdateToolbar();
}

// In a document that is not unlocked, a click moves the focus into the first field with the tag.
// In an unlocked one it marks the clicked field: the form fields with other tags turn white and
// the clicked one is highlighted, ready for "FieldDel".
void TextEditorEvents::rtfText_FieldClicked(int fieldId)
{
    const MemoSession &s = m_host.session();
    const QString tag = TextTools::inputFieldTag(fieldId);
    const QList<TextControl *> fields = m_host.txIns();
    if (s.DokLockMode != DocumentLock::Unlocked) {
        for (TextControl *field : fields) {
            if (field->Tag.compare(tag, Qt::CaseInsensitive) == 0) {
                field->setFocus();
                break;
            }
        }
    } else {
        bool highlighted = false;
        for (TextControl *field : fields) {
            if (!TextTools::isFormFieldTag(field->Tag))
                continue;
            if (field->Tag.compare(tag, Qt::CaseInsensitive) != 0) {
                IgnoreErrors([&] { field->setBackColor(WhiteBackColor); });
                continue;
            }
            // Only a field that shows the unlocked look takes the highlight.
            if (field->editMode() == TextControl::ReadOnly
                && TextTools::inputFieldSetting(*field) == DocumentLock::UnlockedLook) {
                field->setFocus();
                field->setBackColor(HighlightBackColor);
                TextTools::setMainToolVisible(m_host, u"FieldDel"_s, true);
                highlighted = true;
            }
        }
        // The full refresh runs only when no field took the highlight.
        if (!highlighted)
            m_toolbar.UpdateToolbar();
    }
    // These come after the possible refresh, so that their disabled state is the last one set.
    TextTools::setMainToolEnabled(m_host, u"InsertLine"_s, false);
    TextTools::setMainToolEnabled(m_host, u"InsertTextframe"_s, false);
}

// Creates the control for an input field of the text and returns it, or null if none could be
// loaded.
platform::TextControl *TextEditorEvents::rtfText_InputFieldWanted(int fieldId)
{
    MemoSession &s = m_host.session();
    if (s.nTextControls == 0) {
        // The first input field makes the memo a form.
        IgnoreErrors([&] {
            if (platform::CommandTool *lock = TextTools::mainTool(m_host, u"DokLock"_s))
                lock->setChecked(1);
        });
        IgnoreErrors([&] { m_host.setTableGridLines(false); });
    }
    TextControl *field = m_host.loadInputField();
    if (!field)
        return nullptr;
    // Counted only after a successful load: if the first load fails, the count stays 0 and the
    // next request sets up the form again.
    ++s.nTextControls;
    field->Tag = TextTools::inputFieldTag(fieldId);
    field->setVisible(true);
    return field;
}

// Makes the input field of the given id editable and gives it the look of a locked form. Without
// input fields, or without a matching tag, nothing changes.
void TextEditorEvents::rtfText_InputFieldState(int fieldId)
{
    if (m_host.session().nTextControls == 0)
        return;
    const QString tag = TextTools::inputFieldTag(fieldId);
    for (TextControl *field : m_host.txIns()) {
        if (field->Tag.compare(tag, Qt::CaseInsensitive) == 0) {
            field->setEditMode(TextControl::Editable);
            TextTools::setInputFieldSetting(*field, DocumentLock::LockedLook);
            return;
        }
    }
}

void TextEditorEvents::rtfText_ObjectClicked(int objectId)
{
    TextControl &editor = m_host.rtfText();
    if (editor.objectSelected(TextControl::AnyObject) == 0)
        return;
    // The selected picture gets its menu at the mouse position, since the event brings no
    // coordinates. Other objects open the attributes dialog, and the toolbar is refreshed only if
    // that returns true.
    if (objectId == editor.objectSelected(TextControl::PictureObject))
        m_menu.showPictureMenu(QCursor::pos());
    else if (platform::TextDialogs::ObjectAttributes(editor))
        m_toolbar.UpdateToolbar();
}

void TextEditorEvents::rtfText_ObjectDblClicked(int objectId)
{
    // Only the selected picture opens by double click, through the same command as the tool
    // "PicOpen".
    if (objectId != m_host.rtfText().objectSelected(TextControl::PictureObject))
        return;
    if (platform::CommandTool *open = TextTools::mainTool(m_host, u"PicOpen"_s))
        m_host.runMainCommand(*open);
}

void TextEditorEvents::rtfText_EditingState()
{
    m_toolbar.UpdateToolbar();
}

// Sets the cursor on the viewport, the area that shows the text. Unknown values are ignored.
void TextEditorEvents::SetMouseCursor(int CursorName)
{
    TextControl &editor = m_host.rtfText();
    switch (CursorName) {
    case EditorCursor:
        // The editor cursor also takes the focus, so a disabled editor is left alone.
        if (!editor.isEnabled())
            return;
        editor.viewport()->setCursor(Qt::IBeamCursor);
        editor.setFocus();
        break;
    case HandCursor:
        editor.viewport()->setCursor(Qt::PointingHandCursor);
        break;
    case FormatPainterCursor:
        editor.viewport()->setCursor(m_painterCursor);
        break;
    default:
        break;
    }
}

} // namespace qx
