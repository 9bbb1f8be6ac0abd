/*
 * Decides for each shortcut whether its command runs, is cancelled, or is joined or replaced by an
 * action in the memo window. Dock_ShortcutKey first drops keys that follow too fast, then has
 * currentFacts take a snapshot of focus, clipboard and window. DecideShortcut picks the rules from
 * that snapshot alone, without touching a window, and perform carries out the action it returns.
 * Two values last between calls: the time of the last accepted key and the insert toggle.
 */
#include "ShortcutKeyFilter.h"
#include "IMemoWindow.h"

#include <platform/commandbars/CommandTool.h>
#include <platform/runtime/Trap.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMimeData>

#include <chrono>

using namespace Qt::Literals::StringLiterals;

namespace qx {

namespace {

bool isOneOf(const QString &key, std::initializer_list<QStringView> keys)
{
    return std::find(keys.begin(), keys.end(), QStringView(key)) != keys.end();
}

bool isClipboardKey(const QString &key)
{
    return isOneOf(key, {u"HotKeyEinfügen", u"Copy", u"Cut"});
}

// The first value cancels the command, the second names an action, and the two are independent:
// {false, InsertTab} lets the command run and inserts a tab as well. Inside Dock_ShortcutKey the
// parameter Cancel hides the constant of that name.
constexpr ShortcutDecision Run{false, ShortcutAction::None};
constexpr ShortcutDecision Cancel{true, ShortcutAction::None};

ShortcutDecision decideInTree(const QString &key, const ShortcutFacts &f)
{
    if (isClipboardKey(key)) {
        // The label's edit box handles the key itself; otherwise the editor gets the focus
        // and the key with it the next time.
        if (f.hasMemoWindow && f.treeLabelEdited)
            return Cancel;
        return {true, f.hasMemoWindow ? ShortcutAction::FocusEditor : ShortcutAction::None};
    }
    // The tree works by permission: a key not listed here is cancelled. The rules for the other
    // elements end in Run instead, so a new shortcut works there at once but needs an entry here
    // for the tree.
    if (isOneOf(key, {u"HotKeyStrgTab", u"HotKeyAltGrTab", u"Printing", u"NeuOrdner", u"NeuMemo"}))
        return Run;
    return Cancel;
}

ShortcutDecision decideInCalculationMemo(const QString &key, const ShortcutFacts &f)
{
    if (isClipboardKey(key)) {
        if (f.activeControl == u"txtFunc" || f.activeControl == u"treMemo")
            return Cancel;
        if (f.gridCellEdited)
            return Cancel;
        if (key == u"HotKeyEinfügen" && !f.clipboardHasText)
            return Cancel;
        // Without rEdit only Copy can pass, and only with rExp; cutting and pasting are cancelled.
        // With rEdit all three pass, whatever rExp says.
        if (!f.rEdit && (key != u"Copy" || !f.rExp))
            return Cancel;
        return Run;
    }
    if (isOneOf(key, {u"SelectAll", u"SelectNone", u"InsertLine"}))
        return Cancel;
    return Run;
}

ShortcutDecision decideInOtherElement(const QString &key, const ShortcutFacts &f)
{
    // The command itself runs in either case; a caret in a table adds the tab to it.
    if (key == u"HotKeyStrgTab")
        return {false, f.caretInTable ? ShortcutAction::InsertTab : ShortcutAction::None};
    if (key == u"SelectAll" || key == u"SelectNone") {
        // Outside type 2 selecting depends on rExp. For type 2 it runs without that right, and a
        // visible folder list also gets its rows selected.
        if (f.elementType != 2)
            return f.rExp ? Run : Cancel;
        if (f.folderListVisible)
            return {false, ShortcutAction::SelectFolderListRows};
        return Run;
    }
    return Run;
}

} // namespace

// The first matching test wins, so the order is part of the rules. The insert key is followed
// wherever the focus is, and the tree comes before the line edit test, so that the tree's
// permitted keys still run while a line edit has the focus there.
ShortcutDecision DecideShortcut(const QString &key, const ShortcutFacts &f)
{
    if (key == u"HotKeyInsertKey")
        return {true, ShortcutAction::FollowInsertToggle};
    // Without a memo window the tree test cannot be made, and the tree's rules hold.
    if (!f.hasMemoWindow || f.activeControl == u"treMemo")
        return decideInTree(key, f);
    if (f.flatEditFocused)
        return Cancel;
    if (f.elementType == 15)
        return decideInCalculationMemo(key, f);
    return decideInOtherElement(key, f);
}

ShortcutKeyFilter::ShortcutKeyFilter(const MemoWindowAccess &memoWindows, Clock clock)
    : m_memoWindows(memoWindows)
    , m_clock(std::move(clock))
{
    // The default clock is a steady one: setting the system time neither blocks keys nor lets them
    // through early.
    if (!m_clock)
        m_clock = [] {
            using namespace std::chrono;
            return qint64(
                    duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
        };
}

ShortcutFacts ShortcutKeyFilter::currentFacts() const
{
    ShortcutFacts f;
    const QWidget *focus = QApplication::focusWidget();
    // txtFunc is left out so that its keys reach the calculation memo's rules, which cancel just
    // the clipboard keys there and let most others run.
    f.flatEditFocused = qobject_cast<const QLineEdit *>(focus) && focus->objectName() != u"txtFunc";
    // The clipboard may offer no data object at all, and data that claims to have text may hold an
    // empty one; both count as no text.
    if (const QMimeData *data = QGuiApplication::clipboard()->mimeData())
        f.clipboardHasText = data->hasText() && !data->text().isEmpty();
    IMemoWindow *memo = m_memoWindows.currentWindow();
    if (!memo)
        return f;
    // Each fact on its own: one that cannot be read keeps its empty value.
    f.hasMemoWindow = true;
    platform::IgnoreErrors([&] { f.activeControl = memo->activeControlName(); });
    platform::IgnoreErrors([&] { f.treeLabelEdited = memo->isTreeLabelEdited(); });
    platform::IgnoreErrors([&] { f.elementType = memo->elementType(); });
    platform::IgnoreErrors([&] { f.gridCellEdited = memo->isGridCellEdited(); });
    platform::IgnoreErrors([&] { f.rEdit = memo->rEdit(); });
    platform::IgnoreErrors([&] { f.rExp = memo->rExp(); });
    platform::IgnoreErrors([&] { f.caretInTable = memo->isCaretInTable(); });
    platform::IgnoreErrors([&] { f.folderListVisible = memo->isFolderListVisible(); });
    return f;
}

void ShortcutKeyFilter::Dock_ShortcutKey(platform::CommandTool *Command, bool &Cancel)
{
    // Only accepted events move the time, so a held key repeats at most every 250 ms.
    const qint64 now = m_clock();
    // With the last key accepted at 1000, one at 1200 is cancelled because 950 is below 1000,
    // while one at 1250 passes.
    if (now - DebounceMs < m_lastAccepted) {
        Cancel = true;
        return;
    }
    // The time moves even if there is no command or the decision then cancels it: accepted means
    // only that the key did not come too soon.
    m_lastAccepted = now;
    if (!Command)
        return;
    const ShortcutDecision decision = DecideShortcut(Command->key(), currentFacts());
    perform(decision.action);
    // Cancel is raised but not lowered, so a value already set by the caller survives a decision
    // to run.
    if (decision.cancel)
        Cancel = true;
}

void ShortcutKeyFilter::perform(ShortcutAction action)
{
    // Flipped before the window is looked up, so presses without a window are counted too and the
    // next window told gets the current state.
    if (action == ShortcutAction::FollowInsertToggle)
        m_insertToggled = !m_insertToggled;
    IMemoWindow *memo = m_memoWindows.currentWindow();
    if (!memo || action == ShortcutAction::None)
        return;
    platform::IgnoreErrors([&] {
        switch (action) {
        case ShortcutAction::FollowInsertToggle:
            memo->setOverwriteMode(m_insertToggled);
            break;
        case ShortcutAction::FocusEditor:
            memo->focusEditor();
            break;
        case ShortcutAction::InsertTab:
            memo->insertTab();
            break;
        case ShortcutAction::SelectFolderListRows:
            memo->selectFolderListDataRows();
            break;
        case ShortcutAction::None:
            break;
        }
    });
}

} // namespace qx
