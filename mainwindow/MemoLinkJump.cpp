/*
 * Follows a memo link from its text to the place it names. Jump2Bookmark checks and splits the
 * link, looks for a loaded window with findWindow, lets openDatabase open the database when there
 * is none, and ends in jumpIn, which selects the element before it shows the position. Whatever
 * touches windows, files or command bars goes through the Services callbacks, which ForMainWindow
 * fills for the real main window; those declared in Services are tested before the call, so one
 * may be left empty. While a database is sought, the earlier window and the bars are disabled and
 * have to be enabled again afterwards.
 */
#include "MemoLinkJump.h"

#include "MemoWindowAdapter.h"
#include "frmMDI.h"

#include <core/FileHandling.h>
#include <core/Global.h>
#include <core/GlobalMessages.h>
#include <core/GlobalText.h>
#include <core/MainWindowServices.h>
#include <core/ModSubClass.h>
#include <core/ScreenPointer.h>
#include <editors/calc/CalcMemoEditor.h>
#include <memosession/MemoContent.h>
#include <memowindow/frmMemo.h>
#include <platform/grid/SpreadGrid.h>
#include <platform/textcontrol/TextControl.h>
#include <platform/runtime/Trap.h>
#include <platform/treeview/TreeView.h>

#include <QFileInfo>
#include <QMenuBar>
#include <QPointer>
#include <QToolBar>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace qx {

using platform::IgnoreErrors;

namespace {

enum : int { InformationOk = 64, QuestionYesNo = 4 + 32, AnswerYes = 6 };

const QString PipeEnd = u"<PipeEnd>"_s;

// An id with a leading brace belongs to a database file; any other id, an empty one too, is taken
// for a server database.
bool isFileDatabaseId(const QString &id)
{
    return id.startsWith(u'{');
}

// Puts the mouse pointer back as it was when the jump began, on every way out.
class PointerRestore final
{
public:
    PointerRestore()
        : m_was(ScreenPointer::Current())
    {}
    ~PointerRestore() { ScreenPointer::Set(m_was); }
    void hourglass() { ScreenPointer::Set(QCursor(Qt::WaitCursor)); }
    // A copy would put the pointer back a second time, at the end of its own life.
    PointerRestore(const PointerRestore &) = delete;
    PointerRestore &operator=(const PointerRestore &) = delete;

private:
    std::optional<QCursor> m_was;
};

// Null for a memo window that is not a MemoWindowAdapter, so callers test the result before they
// use the form.
frmMemo *formOf(IMemoWindow &memo)
{
    auto *adapter = dynamic_cast<MemoWindowAdapter *>(&memo);
    return adapter ? adapter->window() : nullptr;
}

// The caret goes to the anchor's line, scrolled into view; without the anchor it stays where the
// opening put it.
void showAnchor(platform::TextControl &editor, const QString &anchor)
{
    if (!editor.fieldGoTo(platform::TextControl::FieldLinkTarget, anchor))
        return;
    editor.setFocus(Qt::OtherFocusReason);
    editor.ensureCursorVisible();
}

void showCellBlock(frmMemo &form, const MemoLinkJump::CellBlock &block)
{
    CalcMemoEditor &calc = form.calc();
    platform::grid::SpreadGrid &grid = *calc.sprGrid;
    // The sheet comes first, because the block's rows and columns are counted on it.
    grid.workbook().setActiveSheet(block.sheet);
    calc.GridSuchergebnis(block.col, block.row, /*LayoutReset*/ false);
    // Row 0 means that no cell is active: there is nothing to select, and the tree takes the focus
    // instead.
    if (grid.activeRow() == 0) {
        form.treMemo->setFocus();
        return;
    }
    // One cell needs no selection. The grid wants the column before the row, the link stores the
    // row first: "1_4_2_6_3" becomes the selection {2, 4, 3, 6}.
    if (block.col != block.col2 || block.row != block.row2)
        grid.setSelection({block.col, block.row, block.col2, block.row2});
    grid.setFocus(Qt::OtherFocusReason);
}

} // namespace

MemoLinkJump::Link MemoLinkJump::Link::Read(const QString &memoLink)
{
    // Fields count from 1, and the first is the "L". In "L|MC:\a.qxr|{id}|key|pos|" field 2 is
    // "MC:\a.qxr", and mid(1) drops the type letter to leave the path.
    const auto field = [&](int n) { return Global::GetField(memoLink, n, u"|"_s); };
    return {field(2).mid(1), field(3), field(4), field(5)};
}

std::optional<MemoLinkJump::CellBlock> MemoLinkJump::ReadCellBlock(const QString &position)
{
    const QStringList parts = position.split(u'_');
    // Parts after the fifth are ignored. "2_4_1_6_3" gives sheet 2, rows 4 to 6 and columns 1 to
    // 3; "2_0_1_6_3" gives nothing, since each number must be at least 1.
    if (parts.size() < 5)
        return std::nullopt;
    int numbers[5];
    for (int i = 0; i < 5; ++i) {
        bool ok = false;
        numbers[i] = parts[i].trimmed().toInt(&ok);
        if (!ok || numbers[i] < 1)
            return std::nullopt;
    }
    // Filled by position: the members of CellBlock stand in the order of the link's numbers, so
    // reordering them would swap rows and columns without an error.
    return CellBlock{numbers[0], numbers[1], numbers[2], numbers[3], numbers[4]};
}

MemoLinkJump::MemoLinkJump(Services services)
    : m_services(std::move(services))
{}

IMemoWindow *MemoLinkJump::findWindow(const Link &link) const
{
    for (IMemoWindow *memo : m_services.windows.loadedWindows()) {
        // The path is a second way to recognise a database whose id differs. Without the test for
        // an empty path, a link that has none would match the first window that has none either.
        if (memo->aktDBID() == link.databaseId
            || (!link.databasePath.isEmpty() && memo->DBPfad() == link.databasePath))
            return memo;
    }
    return nullptr;
}

IMemoWindow *MemoLinkJump::openDatabase(const Link &link, Origin origin, bool &declined)
{
    if (isFileDatabaseId(link.databaseId)) {
        // A link names a path; only a memo database file is opened from it, by its real path.
        const QString path = QFileInfo(link.databasePath).canonicalFilePath();
        // canonicalFilePath is empty for a missing file, which therefore fails this test already;
        // for a symbolic link the ending tested is that of its target.
        const bool memoDatabase = path.endsWith(u".qxr"_s, Qt::CaseInsensitive);
        if (!memoDatabase || !m_services.fileExists || !m_services.fileExists(path)
            || !m_services.openFile)
            return nullptr;
        // Without the isRecentDatabase callback the database counts as unknown, so a link from
        // outside leads to the question.
        const bool known = m_services.isRecentDatabase && m_services.isRecentDatabase(path);
        if (origin == Origin::Outside && !known
            && Global::ShowMsg(u"The memo link refers to a memo database that is not open:\r\r"_s
                                       + path + u"\r\rDo you want to open it?"_s,
                               QuestionYesNo,
                               u"Memo link"_s)
                       != AnswerYes) {
            // Tells a refusal from a failure, so that Jump2Bookmark does not report the database
            // as deleted or moved.
            declined = true;
            return nullptr;
        }
        m_services.openFile(path);
    } else if (m_services.openServer) {
        m_services.openServer(link.databaseId);
    }
    // The open callbacks return nothing; whether the opening worked shows only in a window that
    // now matches the link.
    return findWindow(link);
}

void MemoLinkJump::Jump2Bookmark(const QString &ZielGUID, Origin origin)
{
    // Links come from memo content, files and other programs: ids reach the database only
    // well-formed.
    if (const QString problem = ModSubClass::MemoLinkProblem(ZielGUID); !problem.isEmpty()) {
        ModSubClass::ReportRefusedMemoLink(ZielGUID, problem);
        return;
    }
    const Link link = Link::Read(ZielGUID);
    PointerRestore pointer;
    IMemoWindow *current = m_services.windows.currentWindow();
    // Inside the current database nothing is searched or opened, so the hourglass and the
    // disabling are skipped.
    if (current && current->aktDBID() == link.databaseId) {
        jumpIn(*current, link);
        return;
    }

    pointer.hourglass();
    // Every way out gives the window that was current and the bars back.
    const auto enableAgain = [&] {
        if (m_services.setCommandBarsEnabled)
            m_services.setCommandBarsEnabled(true);
        if (current && m_services.setWindowEnabled)
            m_services.setWindowEnabled(*current, true);
    };
    if (current && m_services.setWindowEnabled)
        m_services.setWindowEnabled(*current, false);
    if (m_services.setCommandBarsEnabled)
        m_services.setCommandBarsEnabled(false);

    IMemoWindow *target = nullptr;
    bool declined = false;
    // An error while searching or opening must not leave the window and the bars disabled. It is
    // swallowed here and then handled like a database that was not found.
    const bool searched = IgnoreErrors([&] {
        target = findWindow(link);
        if (!target)
            target = openDatabase(link, origin, declined);
    });
    if (!searched || !target) {
        if (m_services.unloadSplash)
            m_services.unloadSplash();
        enableAgain();
        // Only a file database gets this message, and not after the user declined to open it.
        if (isFileDatabaseId(link.databaseId) && !declined)
            Global::ShowMsg(u"The database to which this link refers, has been deleted or moved."_s,
                            InformationOk,
                            u"The Memo Database was not found."_s);
        return;
    }
    if (m_services.windows.makeCurrent)
        m_services.windows.makeCurrent(*target);
    // The jump re-enables the earlier window too, also when the target is another one.
    enableAgain();
    // If the user stays, the target is already the current window, and the bars and the earlier
    // window are enabled again, so returning here leaves nothing locked.
    if (m_services.memoChange && !m_services.memoChange(*target))
        return;
    jumpIn(*target, link);
}

void MemoLinkJump::jumpIn(IMemoWindow &memo, const Link &link)
{
    if (m_services.unloadSplash)
        IgnoreErrors([&] { m_services.unloadSplash(); });
    // Stays false when selectElement is empty or fails with an error, so no position is shown in
    // an element that was not opened.
    bool found = false;
    IgnoreErrors([&] {
        found = m_services.selectElement && m_services.selectElement(memo, link.elementId);
    });
    if (m_services.setCommandBarsEnabled)
        m_services.setCommandBarsEnabled(true);
    if (found && !link.position.isEmpty() && link.position != PipeEnd && m_services.showPosition)
        IgnoreErrors([&] { m_services.showPosition(memo, link.position); });
}

MemoLinkJump::Services MemoLinkJump::ForMainWindow(frmMDI &mdi)
{
    // Turns null when the window is destroyed; the callbacks that hold it test it on each call and
    // then do nothing.
    const QPointer<frmMDI> window(&mdi);
    Services s;
    s.windows = mdi.memoWindowAccess();
    s.fileExists = [](const QString &path) { return FileHandling::FileExists(path, false); };
    s.isRecentDatabase = [](const QString &path) {
        // Entries with Pin 0 do not count. Both sides are canonical paths, so another spelling of
        // the same file still matches; an entry whose file is gone yields an empty path and cannot
        // match the existing file asked for.
        return std::any_of(Global::MRUList.begin(), Global::MRUList.end(), [&](const auto &entry) {
            return entry.Pin != 0 && QFileInfo(entry.Pfad).canonicalFilePath() == path;
        });
    };
    s.openFile = [window](const QString &path) {
        if (window)
            window->OeffneMemo(path);
    };
    s.openServer = [window](const QString &id) {
        if (window && window->OpenSQLMemoDBHook)
            window->OpenSQLMemoDBHook(id, /*AufrufAusMRUList*/ false);
    };
    s.setCommandBarsEnabled = [window](bool enabled) {
        if (!window)
            return;
        if (QMenuBar *menu = window->menuBar())
            menu->setEnabled(enabled);
        // Direct children only: tool bars that sit deeper, inside another widget, keep their
        // state.
        for (QToolBar *bar : window->findChildren<QToolBar *>(Qt::FindDirectChildrenOnly))
            bar->setEnabled(enabled);
    };
    s.unloadSplash = [] {
        if (const auto &unload = Global::MainWindowServicesInUse().AboutUnload)
            unload();
    };
    s.setWindowEnabled = [](IMemoWindow &memo, bool enabled) {
        if (frmMemo *form = formOf(memo))
            form->setEnabled(enabled);
    };
    s.memoChange = [](IMemoWindow &memo) {
        frmMemo *form = formOf(memo);
        // Without a form there is nobody to object, so the jump goes on.
        return !form || form->MemoChange(form->aktNode);
    };
    s.selectElement = [](IMemoWindow &memo, const QString &elementId) {
        frmMemo *form = formOf(memo);
        if (!form)
            return false;
        form->Suchlauf = true;
        const bool found = form->Jump2TreeNode(elementId);
        form->Suchlauf = false;
        return found;
    };
    s.showPosition = [](IMemoWindow &memo, const QString &position) {
        frmMemo *form = formOf(memo);
        if (!form)
            return;
        // A text memo's position names its anchor; any other element takes it as a cell block.
        if (form->aktNode.Picture == MemoContent::TextMemo)
            showAnchor(*form->rtfText, position);
        else if (const std::optional<CellBlock> block = ReadCellBlock(position))
            showCellBlock(*form, *block);
    };
    return s;
}

} // namespace qx
