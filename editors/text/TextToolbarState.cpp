/*
 * Reads the state of the text editor and sets the commands of the main window and the format bar
 * to match. UpdateToolbar is the one way in: it works out once whether the text can be edited and
 * hands that answer to the helpers for the main commands and the format bar. Tools are looked up
 * by key on each pass, and a missing one is skipped. Most steps run in an error trap of their own,
 * so their order matters only where a later step uses a value that an earlier one found.
 */
#include "TextToolbarState.h"
#include "DocumentLock.h"
#include "TextMemoHost.h"
#include "TextTools.h"

#include <memosession/MemoSession.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/runtime/Trap.h>
#include <platform/runtime/VBConvert.h>
#include <platform/textcontrol/TextControl.h>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace qx {

using platform::IgnoreErrors;
using platform::TextControl;
using TextTools::mainTool;
using TextTools::setMainToolEnabled;
using TextTools::setMainToolVisible;

namespace {

constexpr int InputFieldObject = 8;
constexpr int WhiteBackColor = 0xFFFFFF;
// The size box of a caret whose editor reports no size.
const QString DefaultFontSizeText = u"10"_s;
// The style of paragraphs without a style of their own, as the style list names it.
const QString NormalStyleName = u"[Normal]"_s;

// The comparison ignores case, so a box that shows "arial" is not rewritten for "Arial". A box
// that already matches is left alone, and a null box is skipped.
void setTextWhenDifferent(platform::CommandTool *box, const QString &text)
{
    if (box && box->Text().compare(text, Qt::CaseInsensitive) != 0)
        box->setText(text);
}

void setPressed(platform::CommandTool *button, bool pressed)
{
    if (button)
        button->setChecked(pressed ? 1 : 0);
}

// Repainting of a host suspended for the lifetime of the object.
class RedrawSuspended final
{
public:
    // The host may be null, as the main window's dock can be; the object then does nothing at
    // either end.
    explicit RedrawSuspended(platform::CommandBars *host)
        : m_host(host)
    {
        if (m_host)
            IgnoreErrors([this] { m_host->setRedraw(false); });
    }
    // The trap is needed here: an exception that leaves a destructor ends the program.
    ~RedrawSuspended()
    {
        if (m_host)
            IgnoreErrors([this] { m_host->setRedraw(true); });
    }
    // A copy would switch repainting on at its own end while the first object still counts on it
    // being off.
    RedrawSuspended(const RedrawSuspended &) = delete;
    RedrawSuspended &operator=(const RedrawSuspended &) = delete;

private:
    platform::CommandBars *m_host;
};

} // namespace

TextToolbarState::TextToolbarState(TextMemoHost &host)
    : m_host(host)
{}

void TextToolbarState::UpdateToolbar()
{
    MemoSession &s = m_host.session();
    if (!s.AllowUpdateToolbar)
        return;
    TextControl &editor = m_host.rtfText();
    // Both objects live until the function returns, so the bars repaint after the last step. They
    // end in reverse order, the format bar before the main window.
    const RedrawSuspended mainRedraw(m_host.mainDock());
    const RedrawSuspended formatRedraw(&m_host.DockFormat());

    IgnoreErrors([&] { m_host.SetRechte(false); });
    // Starts as false, so a query that fails disables the editing commands instead of leaving them
    // open. The edit mode is asked for only when the text editor is the one shown.
    bool editable = false;
    IgnoreErrors([&] {
        editable = m_host.isTextEditorShown() && editor.editMode() < TextControl::ReadOnly;
    });
    IgnoreErrors([&] { hideFieldHighlight(); });
    setMainCommands(editable);

    bool canUndo = false;
    bool canRedo = false;
    // Only the other branch refreshes the format bar; under the lock it keeps what it last showed.
    if (s.DokLockMode == DocumentLock::Locked) {
        // Under the lock only the fields change: their undo is the document's.
        IgnoreErrors([&] {
            // One field that can undo is enough, and a value once true stays true. Without input
            // fields the list holds the text editor itself, so the loop still has something to
            // ask.
            for (const TextControl *field : TextTools::formFieldEditors(m_host)) {
                canUndo = canUndo || field->canUndo();
                canRedo = canRedo || field->canRedo();
            }
        });
    } else {
        IgnoreErrors([&] {
            canUndo = editable && editor.canUndo();
            canRedo = editable && editor.canRedo();
        });
        setFormatBar(editable);
    }
    // The Save command of a memo that another editor shows is that editor's: its unsaved
    // changes must not look saved.
    if (m_host.isTextEditorShown())
        IgnoreErrors([&] { m_host.SaveButtonStatus(s.rEdit && canUndo); });
    // Undo and redo share this trap: if an undo key fails, the redo keys keep their old state.
    IgnoreErrors([&] {
        for (const QString &key : {u"Undo"_s, u"Rueckg"_s})
            setMainToolEnabled(m_host, key, canUndo);
        for (const QString &key : {u"Redo"_s, u"Wdhlng"_s})
            setMainToolEnabled(m_host, key, canRedo);
    });
    // Text that cannot be edited counts as main text here, so the header commands are hidden and
    // the field commands shown, wherever the caret is.
    IgnoreErrors([&] {
        // The caret in a header or footer swaps the field and lock commands for those of the
        // header and footer.
        const bool inHeaderFooter = editable && m_host.editedPart() != MainText;
        for (const QString &key : {u"HeadFootSwitch"_s, u"HeadFootProp"_s})
            setMainToolVisible(m_host, key, inHeaderFooter);
        for (const QString &key :
             {u"FieldInsertShort"_s, u"FieldInsertLong"_s, u"FieldInsertMemo"_s, u"DokLock"_s})
            setMainToolVisible(m_host, key, !inHeaderFooter);
    });
}

// The visible FieldDel tool stands for a highlight that is still on. Once it is hidden, later
// calls end at the first test and the fields are not recoloured on each update. The highlight also
// stays while an input field is the active control or such an object is selected in the text.
void TextToolbarState::hideFieldHighlight()
{
    if (!TextTools::isMainToolVisible(m_host, u"FieldDel"_s))
        return;
    if (m_host.activeControlName().compare(u"txIns"_s, Qt::CaseInsensitive) == 0)
        return;
    if (m_host.rtfText().objectSelected(InputFieldObject) != 0)
        return;
    setMainToolVisible(m_host, u"FieldDel"_s, false);
    // The trap is inside the loop, so a field that fails does not keep the others from getting
    // their white background.
    for (TextControl *field : m_host.txIns())
        IgnoreErrors([&] { field->setBackColor(WhiteBackColor); });
}

// Cut is stricter than the rest: it asks for exactly the Editable mode, while the flag passed in
// accepts each mode below ReadOnly. Insert and FormatUE also need the user's edit right.
void TextToolbarState::setMainCommands(bool editable)
{
    const TextControl &editor = m_host.rtfText();
    const bool rEdit = m_host.session().rEdit;
    // The condition is passed as a function so that it is evaluated inside the trap. If canPaste
    // throws, only Insert keeps its old state and the next keys are still set.
    const auto set = [&](const QString &key, const std::function<bool()> &enabled) {
        IgnoreErrors([&] { setMainToolEnabled(m_host, key, enabled()); });
    };
    set(u"InsertLine"_s, [&] { return editable; });
    set(u"InsertTextframe"_s, [&] { return editable; });
    set(u"Insert"_s, [&] { return editor.canPaste() && rEdit && editable; });
    set(u"Cut"_s,
        [&] { return editor.canCopy() && editable && editor.editMode() == TextControl::Editable; });
    set(u"Copy"_s, [&] { return editor.canCopy() && editable; });
    set(u"FormatUE"_s, [&] { return rEdit && editable; });
}

// The style, font and size boxes are filled even when the text cannot be edited; only the buttons
// depend on the flag and are then all released.
void TextToolbarState::setFormatBar(bool editable)
{
    const TextControl &editor = m_host.rtfText();
    IgnoreErrors([&] {
        const QString style = editor.styleName();
        setTextWhenDifferent(TextTools::formatTool(m_host, u"cboStyles"_s),
                             style.isEmpty() ? NormalStyleName : style);
    });
    IgnoreErrors([&] {
        setTextWhenDifferent(TextTools::formatTool(m_host, u"FontName"_s), editor.fontName());
    });
    IgnoreErrors([&] { setFontSizeBox(); });
    // Each row names a button, the getter to ask and the value that presses it. The four alignment
    // buttons ask the same getter, so pressing one releases the other three. Any other value
    // leaves a button up.
    const struct
    {
        const char16_t *key;
        int (TextControl::*state)() const;
        int pressedWhen;
    } buttons[] = {
            {u"Bold", &TextControl::fontBold, TextControl::AttributeOn},
            {u"Italic", &TextControl::fontItalic, TextControl::AttributeOn},
            {u"Underline", &TextControl::fontUnderline, TextControl::AttributeOn},
            {u"Strikeout", &TextControl::fontStrikeout, TextControl::AttributeOn},
            {u"AlignLeft", &TextControl::paragraphAlignment, TextControl::AlignLeft},
            {u"Center", &TextControl::paragraphAlignment, TextControl::AlignCenter},
            {u"AlignRight", &TextControl::paragraphAlignment, TextControl::AlignRight},
            {u"Blocktxt", &TextControl::paragraphAlignment, TextControl::AlignJustify},
            {u"Counting", &TextControl::listType, TextControl::BulletList},
    };
    for (const auto &b : buttons) {
        IgnoreErrors([&] {
            setPressed(TextTools::formatTool(m_host, QString::fromUtf16(b.key)),
                       editable && (editor.*b.state)() == b.pressedWhen);
        });
    }
}

void TextToolbarState::setFontSizeBox()
{
    platform::CommandTool *box = TextTools::formatTool(m_host, u"FontSize"_s);
    if (!box)
        return;
    const TextControl &editor = m_host.rtfText();
    const double size = editor.fontSize();
    // A size of 0 means the editor has no single size to report; the selection length then tells
    // mixed sizes from a bare caret.
    if (size != 0) {
        // Halves round away from zero, so 10.5 is shown as 11. The box is compared as a number, so
        // one that already reads as 11 is not rewritten.
        const int whole = int(std::lround(size));
        if (platform::vb::Val(box->Text()) != whole)
            box->setText(QString::number(whole));
    } else if (editor.selLength() > 0) {
        // A selection that mixes sizes.
        if (!box->Text().isEmpty())
            box->setText(QString());
    } else if (box->Text() != DefaultFontSizeText) {
        box->setText(DefaultFontSizeText);
    }
}

} // namespace qx
