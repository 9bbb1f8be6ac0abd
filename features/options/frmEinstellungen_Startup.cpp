// The options dialog's list of memo databases opened at start.
#include "frmEinstellungen.h"

#include <controls/TWXLineHover.h>
#include <controls/cRegSettings.h>
#include <core/FileHandling.h>
#include <core/FileHandlingDialogs.h>
#include <core/Global.h>
#include <core/GlobalMessages.h>
#include <core/GlobalSettings.h>
#include <platform/reportlist/ReportList.h>
#include <platform/shell/SystemIntegration.h>

#include <QApplication>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

namespace qx {

namespace {

constexpr int InformationIcon = 64;
constexpr int RightButton = 2;
constexpr int CtrlMask = 2;
constexpr int KeyUp = 38;
constexpr int KeyDown = 40;

const QString StartupKey = u"AStartE"_s;

// n counts from 1, so the first entry is stored under AStartE1 and the third under AStartE3.
QString startupValueName(int n)
{
    return StartupKey + QString::number(n);
}

} // namespace

void frmEinstellungen::loadStartupList()
{
    m_startup = StartupList::Load(
            [](int n) { return Global::ReadSetting(startupValueName(n), QString()).toString(); });
    // An empty list passes -1, which showStartupList takes as "focus no row".
    showStartupList(m_startup.isEmpty() ? -1 : 0);
    cmdAStart[2]->setEnabled(!m_startup.isEmpty());
    // The service is tested before the call because calling an empty std::function throws. The
    // button reflects the moment of loading, so cmdAStart_Click asks for the database again.
    const bool memoWindow = m_services.currentDatabase && m_services.currentDatabase();
    cmdAStart[1]->setEnabled(memoWindow);
}

void frmEinstellungen::saveStartupList()
{
    // DeleteRegValue needs the registry path spelled out, while WriteSetting below takes just the
    // value name. Without a settings object the path falls back to the product key.
    const QString path = Global::Settings ? Global::Settings->DefaultPath() : Global::ProductKey();
    // All slots are deleted before any is written, because the list may have become shorter. With
    // five stored entries and three left, the second loop writes slots 1 to 3, and the old 4 and 5
    // would otherwise come back at the next load.
    for (int n = 1; n <= StartupList::MaxEntries; ++n)
        Global::DeleteRegValue(Global::HKEY_CURRENT_USER, path, startupValueName(n));
    for (int n = 1; n <= m_startup.size(); ++n)
        Global::WriteSetting(startupValueName(n), StartupList::StoredForm(m_startup[n - 1]));
}

// Rebuilds the rows from m_startup, in its order. The other methods use a row's index directly as
// an index into m_startup, so each change to m_startup must be followed by a call of this method.
void frmEinstellungen::showStartupList(int focusRow)
{
    rctAStart->clearRecords();
    for (const StartupEntry &entry : std::as_const(m_startup)) {
        platform::ReportRecord &record = rctAStart->addRecord();
        record.addItem(entry.location);
        record.addItem(entry.name);
        record.addItem(entry.id);
    }
    rctAStart->populate();
    // The range check lets callers pass size() - 1 without looking: for an emptied list that is
    // -1, and no row is focused.
    if (focusRow >= 0 && focusRow < rctAStart->rowCount())
        rctAStart->setFocusedRow(rctAStart->row(focusRow));
}

int frmEinstellungen::focusedStartupRow() const
{
    const platform::ReportRow row = rctAStart->focusedRow();
    return row.isValid() ? row.index() : -1;
}

// An empty id makes a file entry, any other a server entry. The limit is not checked here, so
// callers ask startupListFull first.
void frmEinstellungen::AddStartupEntry(const QString &text, const QString &id)
{
    for (const StartupEntry &entry : std::as_const(m_startup)) {
        if (entry.path() == text) {
            QApplication::beep();
            return;
        }
    }
    m_startup.append(id.isEmpty() ? StartupList::ForFile(text) : StartupList::ForServer(text, id));
    // The argument is evaluated before the rows are cleared, so the row that had the focus gets it
    // back.
    showStartupList(focusedStartupRow());
}

// Steps 4 and 5 of "Search and Add...", which "Add Current Database" shares for a memo file.
void frmEinstellungen::addStartupFile(const QString &path)
{
    // A file already listed ends the call silently, before AddStartupEntry could beep. Server
    // entries are skipped because their path is not compared as a file.
    for (const StartupEntry &entry : std::as_const(m_startup)) {
        if (!entry.isServer() && platform::shell::SameFile(entry.path(), path))
            return;
    }
    if (!FileHandling::FileExists(path))
        return;
    if (const auto refusal = StartupList::Refusal(path)) {
        Global::ShowMsg(*refusal, InformationIcon, u"Adding not possible"_s);
        return;
    }
    AddStartupEntry(path, QString());
}

// Returns true after it has told the user, so callers just leave. The number in the message is
// plain text and must be changed together with MaxEntries.
bool frmEinstellungen::startupListFull()
{
    if (m_startup.size() < StartupList::MaxEntries)
        return false;
    Global::ShowMsg(u"You can open up to 8 Memo databases automatically when the program "
                    u"starts."_s,
                    InformationIcon,
                    u"Adding not possible"_s);
    return true;
}

void frmEinstellungen::cmdAStart_Click(int index)
{
    // A return inside the lambda leaves the lambda and not the method, so the check of done below
    // still runs.
    const bool done = Global::Trap(u"startup"_s, [&] {
        switch (index) {
        case 0: {
            if (startupListFull())
                return;
            QString path = FileHandling::ShowFileDialog(true,
                                                        hovPfad[0]->Caption(),
                                                        QString(),
                                                        u"Choose the Memo database"_s,
                                                        u"Quillbox Databases (*.qxr)|*.qxr"_s,
                                                        1,
                                                        false);
            // A cancelled dialog adds nothing, whatever file of that name may lie about.
            if (path.isEmpty())
                return;
            // The test ignores case: "Notes" becomes "Notes.qxr", while "Notes.QXR" stays as it
            // is.
            if (!path.toLower().endsWith(u".qxr"_s))
                path += u".qxr"_s;
            addStartupFile(path);
            showStartupList(int(m_startup.size()) - 1);
            return;
        }
        case 1: {
            if (startupListFull())
                return;
            const std::optional<OptionsCurrentDatabase> current
                    = m_services.currentDatabase ? m_services.currentDatabase() : std::nullopt;
            if (!current)
                return;
            if (current->isServer) {
                // Servers are recognised by id and not by caption. A database already listed ends
                // the command without a message.
                const bool listed = std::any_of(m_startup.cbegin(),
                                                m_startup.cend(),
                                                [&](const StartupEntry &entry) {
                                                    return entry.id == current->id;
                                                });
                if (listed)
                    return;
                // The server route does not pass through addStartupFile, so it has to ask for a
                // refusal itself.
                if (const auto refusal = StartupList::Refusal(current->caption)) {
                    Global::ShowMsg(*refusal, InformationIcon, u"Adding not possible"_s);
                    return;
                }
                AddStartupEntry(current->caption, current->id);
            } else {
                addStartupFile(current->path);
            }
            showStartupList(int(m_startup.size()) - 1);
            return;
        }
        default: {
            QList<int> rows;
            for (const platform::ReportRow &row : rctAStart->selectedRows())
                rows.append(row.index());
            // Removing from the highest index down keeps the remaining indexes valid. With rows 1
            // and 3 selected, removing 1 first would move the old row 3 to 2, and removeAt(3)
            // would then hit the wrong entry.
            std::sort(rows.begin(), rows.end(), std::greater<>());
            for (int row : std::as_const(rows))
                m_startup.removeAt(row);
            showStartupList(int(m_startup.size()) - 1);
            if (m_startup.isEmpty())
                cmdAStart[2]->setEnabled(false);
            return;
        }
        }
    });
    if (!done)
        rctAStart->setFocus();
}

// Swaps in m_startup alone. Callers check that both indexes are in range beforehand and redraw the
// list afterwards.
void frmEinstellungen::exchangeStartupEntries(int row, int other)
{
    m_startup.swapItemsAt(row, other);
}

void frmEinstellungen::cmdAUpDwn_Click(int index)
{
    const int focused = focusedStartupRow();
    const int target = focused + (index == 0 ? -1 : 1);
    // The test of focused is needed besides that of target: without a focused row focused is -1,
    // and a move down would give the seemingly valid target 0.
    if (focused < 0 || target < 0 || target >= m_startup.size()) {
        QApplication::beep();
    } else {
        exchangeStartupEntries(focused, target);
        // Moved by a button, the focus follows the entry.
        showStartupList(target);
    }
    rctAStart->setFocus();
}

// A direction of -1 moves the focused entry up and 1 moves it down. Unlike the buttons, a move
// past either end is ignored without a beep.
void frmEinstellungen::MoveStartupEntry(int direction)
{
    const int focused = focusedStartupRow();
    const int target = focused + direction;
    if (focused < 0 || target < 0 || target >= m_startup.size())
        return;
    exchangeStartupEntries(focused, target);
    showStartupList(target);
}

void frmEinstellungen::rctAStart_KeyUp(int keyCode, int shift)
{
    // The mask is compared for equality, so Ctrl together with another modifier does nothing.
    if (shift != CtrlMask || (keyCode != KeyUp && keyCode != KeyDown))
        return;
    // The list has moved its focus already: the entry it came from travels along, so Ctrl+Down
    // does the up button's exchange and Ctrl+Up the down button's.
    const int focused = focusedStartupRow();
    // With entries A, B, C and the focus on A, Ctrl+Down has already moved the focus to row 1.
    // other is then 0, the swap gives B, A, C, and row 1 keeps the focus, now on A.
    const int other = focused + (keyCode == KeyDown ? -1 : 1);
    if (focused < 0 || other < 0 || other >= m_startup.size()) {
        QApplication::beep();
        return;
    }
    exchangeStartupEntries(focused, other);
    showStartupList(focused);
}

void frmEinstellungen::rctAStart_MouseUp(int button, const QPoint &position)
{
    if (button != RightButton)
        return;
    const platform::ReportRow row = rctAStart->hitTest(position).row;
    if (!row.isValid() || !row.record())
        return;
    // The focus moves to the clicked row before the menu opens, so commands that work on the
    // focused row act on that entry.
    rctAStart->setFocusedRow(row);
    if (!m_services.showStartupPopup)
        return;
    const int focused = row.index();
    // The two flags tell whether the entry can move up and down: for row 0 of three entries they
    // are false and true.
    m_services.showStartupPopup(focused > 0,
                                focused < m_startup.size() - 1,
                                rctAStart->mapToGlobal(position));
}

} // namespace qx
