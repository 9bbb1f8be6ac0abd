// The memo window's key preview: the keys it gives a meaning of its own across its editors.
#include "frmMemo.h"

#include "MemoKeyboard.h"

#include <editors/text/TextMemoEditor.h>

#include <core/Global.h>
#include <editors/calc/CalcMemoEditor.h>
#include <editors/calc/FunctionBar.h>
#include <platform/grid/SpreadGrid.h>
#include <platform/commandbars/CommandBar.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/commandbars/CommandEntry.h>
#include <platform/commandbars/CommandTool.h>
#include <platform/runtime/VirtualKeys.h>
#include <platform/textcontrol/TextControl.h>
#include <platform/treeview/TreeView.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

using namespace Qt::Literals::StringLiterals;

namespace qx {

namespace {

// Walks each bar's entries until one is shown by this very widget. The match is exact, so a child
// of the widget, such as a combo box's line edit, finds nothing and gives null. openFormatCombo
// uses it as a test, typeAhead to reach the entry's tool.
platform::CommandEntry *entryOfWidget(platform::CommandBars &host, const QWidget *widget)
{
    for (platform::CommandBar *bar : host.bars())
        for (platform::CommandEntry *entry : bar->entries())
            if (host.widgetOf(entry) == widget)
                return entry;
    return nullptr;
}

} // namespace

// A key passes through up to three stages: Form_KeyDown for the window's own meanings,
// formatBarKey for the boxes of the format bar, then the base class. True from either of the first
// two ends the event, so the focused control does not see that key.
bool frmMemo::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn) {
        if (watched == rtfText)
            m_text->events().rtfText_GotFocus();
        else
            inputFieldFocused(watched);
    }
    // Whatever is no key press for a widget goes to formatBarEvent, which only reacts and cannot
    // consume it. The base class decides about such events.
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) {
        formatBarEvent(watched, *event);
        return QMainWindow::eventFilter(watched, event);
    }
    auto *target = static_cast<QWidget *>(watched);
    // Only keys for this window's own controls, or for its format bar's open list.
    const bool own = target == this || isAncestorOf(target);
    // The open list of a combo box is a popup window of its own, so isAncestorOf is false for it
    // although the combo box belongs to this window. openFormatCombo lets those keys through;
    // without it type-ahead would not see them.
    if (!own && !openFormatCombo())
        return QMainWindow::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    // Zero has two meanings here: before the call it marks a key that Form_KeyDown need not see,
    // after the call a key that was swallowed. Hence the variable is not const and is tested
    // twice.
    int keyCode = WindowsKeyCode(key->key());
    if (keyCode != 0) {
        Form_KeyDown(keyCode, platform::VirtualKeys::shiftState(key->modifiers()));
        if (keyCode == 0)
            return true;
    }
    // Then the format bar's boxes see their keys, Enter included.
    if (own && formatBarKey(target, *key))
        return true;
    return QMainWindow::eventFilter(watched, event);
}

// KeyCode goes in and out: DecideMemoKey chooses the action from the key and the context, and
// setting KeyCode to 0 tells eventFilter to stop the key.
void frmMemo::Form_KeyDown(int &KeyCode, int Shift)
{
    MemoKeyContext context;
    context.picture = aktNode.Picture;
    context.minimizeOnEsc = Global::MinimizeOnEsc == 1;
    context.formatListOpen = openFormatCombo() != nullptr;
    platform::CommandTool *searchBox = DockFormat->tool(u"cboSuch"_s);
    // A missing box counts as tag 0, the same as a tag that holds no number.
    context.searchBoxTag = searchBox ? searchBox->Tag().toInt() : 0;

    const MemoKeyDecision d = DecideMemoKey(KeyCode, Shift, context);
    switch (d.action) {
    case MemoKeyAction::None:
    case MemoKeyAction::RepaintText: // the editors repaint themselves
        break;
    case MemoKeyAction::RecalcGrid:
        calc().sprGrid->sheet().recalculate();
        break;
    case MemoKeyAction::EndMouseModes:
        endMouseModes();
        break;
    case MemoKeyAction::SystemTray:
        if (MemoKeyboardHooks::SystemTray)
            MemoKeyboardHooks::SystemTray(true);
        break;
    case MemoKeyAction::Help:
        if (MemoKeyboardHooks::ShowMainHelp)
            MemoKeyboardHooks::ShowMainHelp();
        break;
    case MemoKeyAction::TypeAhead:
        typeAhead(KeyCode);
        // The list's own search would move on to the favourites' match: this choice stands.
        KeyCode = 0;
        return;
    case MemoKeyAction::ChooseQuickSearch:
    case MemoKeyAction::ChooseMemoSearch:
        // The choice lasts in the box's tag; the focus moves at once, as Ctrl+Q would.
        if (searchBox)
            searchBox->setTag(KeyCode);
        if (d.action == MemoKeyAction::ChooseQuickSearch) {
            if (MemoKeyboardHooks::FocusQuickSearch)
                MemoKeyboardHooks::FocusQuickSearch();
        } else {
            focusMemoSearchBox();
        }
        break;
    case MemoKeyAction::FocusQuickSearch:
        if (MemoKeyboardHooks::FocusQuickSearch)
            MemoKeyboardHooks::FocusQuickSearch();
        break;
    case MemoKeyAction::FocusMemoSearch:
        focusMemoSearchBox();
        break;
    }
    // This has to stay behind the switch: the search choices store KeyCode in the box's tag, and
    // clearing it earlier would store 0.
    if (d.swallow)
        KeyCode = 0;
}

void frmMemo::endMouseModes()
{
    if (Global::FormatPainterTool && Global::FormatPainterTool->Checked() == 1)
        Global::FormatPainterTool->setChecked(0);
    DrawingFrame = false;
    // Tests the member itself, since without a calculation editor there is neither a cell border
    // nor a function bar to reset.
    if (!m_calc)
        return;
    m_calc->GridSelBorder(-1);
    // Escape cancels the formula that the function bar builds from selected cells.
    if (m_calc->panFunc->isVisible() && !m_calc->panFunc->isGoToBarEnabled())
        m_calc->panFunc->hovF_Click(0);
}

void frmMemo::focusMemoSearchBox()
{
    QComboBox *box = DockFormat->comboBox(u"cboSuch"_s);
    if (!box)
        return;
    box->setFocus(Qt::ShortcutFocusReason);
    // With the old text selected, the first typed character replaces it.
    if (QLineEdit *edit = box->lineEdit(); edit && !edit->text().isEmpty())
        edit->selectAll();
}

QComboBox *frmMemo::openFormatCombo() const
{
    // The active popup is the application's, so it may belong to another window or be a menu. The
    // checks below accept it only if its parent is a combo box inside this window that stands for
    // an entry of DockFormat.
    QWidget *popup = QApplication::activePopupWidget();
    if (!popup)
        return nullptr;
    auto *combo = qobject_cast<QComboBox *>(popup->parentWidget());
    if (!combo || !isAncestorOf(combo) || !entryOfWidget(*DockFormat, combo))
        return nullptr;
    return combo;
}

void frmMemo::typeAhead(int keyCode)
{
    QComboBox *combo = openFormatCombo();
    platform::CommandEntry *entry = combo ? entryOfWidget(*DockFormat, combo) : nullptr;
    platform::CommandTool *tool = entry ? entry->tool() : nullptr;
    if (!tool)
        return;
    // The index counts in the tool's items, not in the rows of the list, and is negative when
    // nothing matches.
    const int index = TypeAheadIndex(tool->ComboItems(), QChar(keyCode));
    if (index < 0)
        return;
    // The favourites (and their separator) stand above the items in the list.
    const QString &item = tool->ComboItems().at(index);
    // Starting behind the favourites skips a second copy of the same name among them. With 3
    // favourites the search begins at row 3, the separator, whose text does not match, and item 0
    // follows at row 4.
    for (int row = int(tool->Favourites().size()); row < combo->count(); ++row) {
        if (combo->itemText(row) == item) {
            // Moves only the highlight in the open list; the combo box keeps its current value
            // until the user picks a row.
            combo->view()->setCurrentIndex(combo->model()->index(row, 0));
            return;
        }
    }
}

} // namespace qx
