/*
 * Handles the focus, key, mouse and error events of a text memo's input fields, which are
 * addressed by their index from 1 in the host's txIns, with 0 for none. Key down moves between
 * fields by their position in the text, and key up follows the lock mode: locked it refreshes the
 * toolbar, unlocked it deletes or unmarks a field. The field focused last is kept in DocumentLock.
 */
#include "InputFieldEvents.h"
#include "DocumentLock.h"
#include "TextCommands.h"
#include "TextMemoHost.h"
#include "TextToolbarState.h"
#include "TextTools.h"

#include <core/GlobalMessages.h>
#include <memosession/MemoSession.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/runtime/ComError.h>
#include <platform/runtime/Trap.h>
#include <platform/runtime/Twips.h>
#include <platform/runtime/VirtualKeys.h>
#include <platform/textcontrol/TextControl.h>

#include <QPoint>

#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace qx {

using platform::pixelsToTwips;
using platform::TextControl;

namespace {

enum : int { RightButton = 2 };
constexpr int White = 0xFFFFFF;

// Where a field stands in the reading order: the text holds its window on the line's base, so
// windows of one line share their lower edge, whatever their heights.
int topOf(const TextControl &f)
{
    // A field at y 100 with height 21 and one at y 80 with height 41 both end at 121 and so count
    // as one line.
    return pixelsToTwips(f.y() + f.height());
}
int leftOf(const TextControl &f)
{
    return pixelsToTwips(f.x());
}
int heightOf(const TextControl &f)
{
    return pixelsToTwips(f.height());
}

} // namespace

InputFieldEvents::InputFieldEvents(TextMemoHost &host,
                                   DocumentLock &lock,
                                   TextToolbarState &toolbar,
                                   TextCommands &commands)
    : m_host(host)
    , m_lock(lock)
    , m_toolbar(toolbar)
    , m_commands(commands)
{}

TextControl *InputFieldEvents::field(int index)
{
    const QList<TextControl *> fields = m_host.txIns();
    // An index out of range, 0 from nextField included, gives null, which the callers test for.
    return index >= 1 && index <= fields.size() ? fields.at(index - 1) : nullptr;
}

void InputFieldEvents::txIns_GotFocus(int index)
{
    m_lock.setCurrentInputField(index);
}

int InputFieldEvents::nextField(int index, bool forward)
{
    const QList<TextControl *> fields = m_host.txIns();
    const TextControl *from = field(index);
    if (!from)
        return 0;
    const int top = topOf(*from);
    const int left = leftOf(*from);
    std::optional<int> target;
    const auto better = [&](int candidate, bool largestTop) {
        if (!target)
            return true;
        const int a = topOf(*fields.at(candidate - 1));
        const int b = topOf(*fields.at(*target - 1));
        // Of several with the same top, forward takes the lowest index, backward the highest.
        return largestTop ? a > b || (a == b && candidate > *target)
                          : a < b || (a == b && candidate < *target);
    };
    // With fields 1, 2 and 3 at lower edges 300, 600 and 600, 2 standing left of 3, forward from 1
    // gives 2 and from 2 gives 3; backward from 3 gives 2. Hidden fields are passed over.
    for (int i = 1; i <= fields.size(); ++i) {
        const TextControl &f = *fields.at(i - 1);
        if (!f.isVisible())
            continue;
        const int t = topOf(f);
        const int l = leftOf(f);
        const bool after = t > top || (t == top && l > left);
        const bool before = t < top || (t == top && l < left);
        if ((forward ? after : before) && better(i, /*largestTop*/ !forward))
            target = i;
    }
    if (target)
        return *target;
    // Nothing visible lies beyond the current field, so the search goes round. Forward takes the
    // lowest visible index, which can be the current field itself.
    for (int i = 1; i <= fields.size(); ++i) {
        const TextControl &f = *fields.at(i - 1);
        if (!f.isVisible())
            continue;
        if (forward)
            return i; // round to the first one
        // Backward from the first row: the last row.
        if (topOf(f) > top && better(i, /*largestTop*/ true))
            target = i;
    }
    // 0 comes back when going backward finds no field before the current one and no row below it;
    // the focus then stays.
    return target.value_or(0);
}

void InputFieldEvents::txIns_KeyDown(int index, int &keyCode, int shift)
{
    platform::IgnoreErrors([&] {
        using namespace platform::VirtualKeys;
        // Fields of at least MultiLineHeight keep Tab and Return for their own text.
        const TextControl *from = field(index);
        if (!from || (keyCode != KeyTab && keyCode != KeyReturn)
            || heightOf(*from) >= MultiLineHeight)
            return;
        // Cleared before the search, so the key does not reach the field's text even when there is
        // no field to go to.
        keyCode = 0;
        // Any modifier goes backwards.
        const int target = nextField(index, /*forward*/ shift == 0);
        TextControl *to = field(target);
        if (!to)
            return;
        to->setFocus();
        // A single-line field is entered with its whole content selected, so typing replaces it; a
        // taller one keeps its caret and selection.
        if (heightOf(*to) < MultiLineHeight) {
            to->setSelStart(0);
            to->setSelLength(to->textLength());
        }
    });
}

void InputFieldEvents::txIns_KeyUp(int index, int &keyCode, int)
{
    if (m_host.session().DokLockMode != DocumentLock::Unlocked) {
        // Under the lock undo and redo follow the fields.
        m_toolbar.UpdateToolbar();
        return;
    }
    // While the "FieldDel" tool is hidden, Delete and Escape get no special treatment here.
    if (!TextTools::isMainToolVisible(m_host, u"FieldDel"_s))
        return;
    using namespace platform::VirtualKeys;
    if (keyCode == KeyDelete) {
        keyCode = 0;
        // Runs the tool through the text command handler, so that the key takes the same way as
        // the command.
        if (platform::CommandTool *remove = TextTools::mainTool(m_host, u"FieldDel"_s))
            m_commands.EditRTF(*remove);
    } else if (keyCode == KeyEscape) {
        // White takes the mark off, since DeleteSelectedField knows a marked field by its
        // background colour alone.
        if (TextControl *f = field(index))
            f->setBackColor(White);
        m_host.rtfText().setFocus();
    }
}

void InputFieldEvents::txIns_MouseUp(int index, int button, const QPoint &globalPos)
{
    if (button != RightButton)
        return;
    TextControl *f = field(index);
    platform::CommandBars *dock = m_host.mainDock();
    if (!f || !dock)
        return;
    platform::CommandTool *menu = dock->tool(u"ktxFeldPopup"_s);
    // No character dialog in input fields.
    if (platform::CommandEntry *chars = menu ? menu->item(u"Chars"_s) : nullptr)
        chars->setVisible(false);
    // The tool states are set at each right click, before the menu opens, from this field: Cut and
    // Copy follow canCopy, "InsertText" follows canPaste, and the three searches need selected
    // text.
    for (const QString &key : {u"Cut"_s, u"Copy"_s}) {
        TextTools::setMainToolVisible(m_host, key, true);
        TextTools::setMainToolEnabled(m_host, key, f->canCopy());
    }
    TextTools::setMainToolEnabled(m_host, u"InsertText"_s, f->canPaste());
    for (const QString &key : {u"GoogleSuche"_s, u"WikiSuche"_s, u"WoertbSuche"_s})
        TextTools::setMainToolEnabled(m_host, key, f->selLength() > 0);
    dock->ShowPopup(u"ktxFeldPopup"_s, globalPos);
}

void InputFieldEvents::txIns_Error(int, int number, const QString &description, bool &cancelDisplay)
{
    // Keeps the control from showing its own message, as the error is reported below; Err is
    // filled first and so holds the same number and text as the report.
    cancelDisplay = true;
    platform::Err().Number = number;
    platform::Err().Description = description;
    Global::ErrorReport(u"InputFieldError"_s, description, number);
}

} // namespace qx
