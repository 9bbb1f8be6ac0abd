/*
 * Runs the real program inside the test process and drives it with synthetic Qt input. The
 * constructor redirects the home folders, writes the settings and hands over to launch(), which
 * runs Global::Main; no event loop runs afterwards, so the methods that act process the pending
 * events themselves before they return. Input methods find a widget, send it mouse or key events
 * and leave the result to be read from widgets or over a separate database connection. A missing
 * window throws, while other problems are recorded as test failures and the method returns. The
 * destructor, end() and restart() share one teardown, endRun(), which needs a started program.
 */
#include "RunningProgram.h"
#include "EnvironmentOverride.h"
#include "ProgramRun.h"
#include "TestEnvironment.h"

#include <controls/cRegSettings.h>
#include <core/Global.h>
#include <core/GlobalSettings.h>
#include <core/GlobalStart.h>
#include <core/ProgramEnd.h>
#include <core/ProgramFolder.h>
#include <editors/calc/CalcMemoEditor.h>
#include <mainwindow/MainWindowStart.h>
#include <mainwindow/frmMDI.h>
#include <database/MemoSchema.h>
#include <memosession/MemoContent.h>
#include <memosession/MemoStorage.h>
#include <memowindow/frmMemo.h>
#include <platform/ado/Command.h>
#include <platform/ado/Connection.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/grid/SpreadGrid.h>
#include <platform/runtime/Twips.h>
#include <platform/syntaxedit/SyntaxEdit.h>
#include <platform/textcontrol/TextControl.h>
#include <platform/treeview/TreeView.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidgetItemIterator>

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>

using namespace Qt::Literals::StringLiterals;

namespace qx::test {

namespace {

// How long a second start may take to hand over and end.
constexpr int SecondStartTimeoutMs = 30000;

// The build's program files, linked into another program folder (what it holds already stays).
void linkBuildFiles(const QString &folder)
{
    // Only the top level is walked: a subfolder becomes one link to the build's whole subfolder. A
    // test folder with its own "res" therefore keeps it as it is, without the build's files mixed
    // in.
    const QDir build(binDir());
    for (const QFileInfo &entry : build.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
        const QString link = folder + u'/' + entry.fileName();
        if (!QFileInfo::exists(link)) {
            EXPECT_TRUE(QFile::link(entry.absoluteFilePath(), link)) << link.toStdString();
        }
    }
}

} // namespace

RunningProgram::RunningProgram()
    : RunningProgram(Start{})
{}

// The order matters: the environment comes first, then the settings, then what beforeStart adds on
// top of them, then the answers, and the launch last, because Global::Main may already read or ask
// for any of these.
RunningProgram::RunningProgram(Start start,
                               const std::function<void(const QString &home)> &beforeStart,
                               const std::function<void(MsgBoxAnswers &)> &answersAtStart)
{
    // Home, settings and data of this program alone; the runtime folder stays the test
    // process's, where the single-instance lock of the first start lives.
    const QString home = m_home.path() + u"/home"_s;
    // The XDG variables are set beside HOME because a value inherited from the user's session
    // would take precedence over the default derived from HOME and lead out of the private folder.
    const struct
    {
        const char *name;
        QString folder;
    } folders[] = {{"HOME", home},
                   {"XDG_CONFIG_HOME", home + u"/.config"_s},
                   {"XDG_DATA_HOME", home + u"/.local/share"_s},
                   {"XDG_CACHE_HOME", home + u"/.cache"_s}};
    for (const auto &f : folders) {
        QDir().mkpath(f.folder);
        m_environment.push_back(
                std::make_unique<EnvironmentOverride>(f.name, QFile::encodeName(f.folder)));
    }

    // The pointer where a fresh test process has it: a test that moved it over a window
    // would otherwise move hover and focus in every program started after it.
    static const QPoint pointerAtProcessStart = QCursor::pos();
    // The static is filled once, by the first construction in the process, so later programs
    // return to that same point and not to where the previous test left the pointer.
    QCursor::setPos(pointerAtProcessStart);

    // Kept as a member because restart() goes through launch() too and is measured against the
    // same expected end.
    m_expectedEnd = start.expectedEnd;
    m_programFolder = start.programFolder.isEmpty() ? binDir() : start.programFolder;
    if (!start.programFolder.isEmpty())
        linkBuildFiles(m_programFolder);
    // launch() does this pair again, since it resets the state itself; here it serves the settings
    // and callbacks that come before the launch.
    Global::ResetState();
    Global::SetProgramFolder(m_programFolder);
    writeSettings(start);
    if (beforeStart)
        beforeStart(home);
    // The answers have to be in place before launch(), as a box shown by the start appears while
    // Global::Main is still running.
    if (answersAtStart)
        answersAtStart(m_answers);

    QString argument = start.argument;
    // An empty argument becomes the path of the fresh copy, "-" becomes an empty argument list,
    // and another value is passed on unchanged. Only the first case fills m_databasePath, which
    // database(), storedText() and storedDocument() rely on.
    if (argument.isEmpty()) {
        // Spaces, an umlaut, a diaeresis and an apostrophe in the name take a default start
        // through path handling that a plain name would not exercise.
        m_databasePath = m_home.path() + u"/Memos für Zoë's Büro.qxr"_s;
        EXPECT_TRUE(QFile::copy(binDir() + u"/res/mem.tpl"_s, m_databasePath));
        // QFile::copy carries the permissions over, so a read-only template would otherwise give a
        // database that the program cannot write.
        QFile::setPermissions(m_databasePath, QFile::ReadOwner | QFile::WriteOwner);
        argument = m_databasePath;
    }
    m_arguments = argument == u"-"_s ? QStringList() : QStringList{argument};
    launch();
}

// Used by the constructor and by restart(). It touches neither the settings nor the answers, so a
// second run finds what the first one left.
void RunningProgram::launch()
{
    Global::ResetState();
    // A new program run has no server session number yet.
    SqlSessionNumber = 0;
    // The standard end (through the main window's close), not ending yet.
    Global::SetProgramEndHandler({});
    // Set again here because the reset above comes after the constructor's call.
    Global::SetProgramFolder(m_programFolder);
    m_start = std::make_unique<MainWindowStart>();
    // Main returns while the window is still open (MainWindowRunning), so the test keeps control
    // and decides when events are processed.
    m_startEnd = Global::Main(m_arguments);
    EXPECT_EQ(m_startEnd, m_expectedEnd) << "the start ended otherwise than the test expects";
    // A start that ends at once leaves no window, and then there is nothing to prepare.
    if (frmMDI *window = m_start->window()) {
        // Shortcuts closer than 250 ms to the one before are dropped; a test presses them
        // faster than any user, so its clock moves on a second with every press.
        window->setShortcutClock([tick = qint64(0)]() mutable { return tick += 1000; });
        // Without an active window Qt reports no focus widget, which pressKey() and the typing
        // into cells depend on.
        QApplication::setActiveWindow(window);
    }
    QCoreApplication::processEvents();
}

RunningProgram::~RunningProgram()
{
    release();
}

// Writes through a cRegSettings configured like the program's own, so the start reads these values
// back as stored settings.
void RunningProgram::writeSettings(const Start &start)
{
    cRegSettings settings;
    Global::ConfigureProgramSettings(settings);
    // Int and bool values are stored as decimal text flagged as a number: true becomes "1" with
    // the flag set. Other types go in as plain text without the flag, so a double 1.5 is stored as
    // the text "1.5".
    const auto put = [&](const QString &key, const QVariant &value) {
        const bool number = value.typeId() == QMetaType::Int || value.typeId() == QMetaType::Bool;
        EXPECT_TRUE(settings.SetSetting({},
                                        key,
                                        number ? QString::number(value.toInt()) : value.toString(),
                                        number));
    };
    // No update reminder at start: it would ask on every first run.
    put(u"UpdRemember"_s, 0);
    // A window of 1280 x 800 pixels whatever the offscreen screen measures, so that every
    // toolbar shows all its buttons.
    put(u"WinState"_s, 0);
    put(u"StartL"_s, 0);
    put(u"StartT"_s, 0);
    // The size is stored in twips, hence the conversion from pixels.
    put(u"StartW"_s, platform::pixelsToTwips(1280));
    put(u"StartH"_s, platform::pixelsToTwips(800));
    put(u"AutoSave"_s, start.autoSave ? 1 : 0);
    // Written last, so an entry with one of the keys above, "AutoSave" included, takes the place
    // of the default.
    for (const auto &[key, value] : start.settings)
        put(key, value);
}

void RunningProgram::release()
{
    // After end() there is no run left to close, and the destructor then has nothing to do here.
    if (!m_start)
        return;
    endRun();
}

void RunningProgram::endRun()
{
    // The window is closed only if quit() was not called before and it is still showing. A quit()
    // that a document refused counts as called, so the question does not come up a second time.
    if (!m_quit && m_start->window() && m_start->window()->isVisible())
        quit();
    // The program's objects go first, then the test's own connection, then the rest of the run. A
    // reference obtained from database() ends here; the next call opens a new connection.
    m_start.reset();
    m_database.reset();
    EndProgramRun();
    // Objects given to deleteLater() outside an event loop are not deleted by processEvents(), so
    // their deletion is forced here, before another program starts.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void RunningProgram::end()
{
    if (m_start)
        endRun();
}

void RunningProgram::restart()
{
    if (m_start)
        endRun();
    // Without this reset endRun() would take the new run for one already closed and skip the close
    // of its window.
    m_quit = false;
    launch();
}

namespace {

// A window that did not open ends the test with this message instead of a crash: the test's
// body reports the exception and goes no further.
[[noreturn]] void missingWindow(const char *what)
{
    throw std::runtime_error(what);
}

} // namespace

frmMDI &RunningProgram::mainWindow() const
{
    // Covers both a start that opened no window and a call after end(), when m_start is null.
    frmMDI *window = m_start ? m_start->window() : nullptr;
    if (!window)
        missingWindow("the program has no main window: it did not open (see the messages before)");
    return *window;
}

bool RunningProgram::hasMemoWindow() const
{
    return Global::CurrentMemoWindow != nullptr;
}

frmMemo &RunningProgram::memoWindow() const
{
    // The pointer is read anew at each call, so the result follows the current memo window. A
    // reference kept across an action that closes or changes that window may no longer be valid.
    frmMemo *memo = Global::CurrentMemoWindow;
    if (!memo)
        missingWindow("no memo window is current: the memo database did not open, or its window "
                      "has closed (see the messages before)");
    return *memo;
}

// This accessor and the ones after it go through memoWindow() or mainWindow(), and throw as those
// do when the window is missing.
platform::TreeView &RunningProgram::tree() const
{
    return *memoWindow().treMemo;
}

platform::TextControl &RunningProgram::editor() const
{
    return *memoWindow().rtfText;
}

platform::SyntaxEdit &RunningProgram::codeEditor() const
{
    return *memoWindow().synText;
}

platform::grid::SpreadGrid &RunningProgram::grid() const
{
    return *memoWindow().calc().sprGrid;
}

platform::CommandBars &RunningProgram::mainBars() const
{
    return *mainWindow().Dock;
}

platform::CommandBars &RunningProgram::memoBars() const
{
    return *memoWindow().DockFormat;
}

QString RunningProgram::statusPane(const QString &key) const
{
    // What the pane's label shows, not what the tool holds: the user reads the label.
    const auto *label = mainWindow().findChild<QLabel *>(key);
    // An unknown key is recorded as a failure and gives a null string, so the test goes on to its
    // next check.
    if (!label)
        ADD_FAILURE() << "no status pane " << key.toStdString();
    return label ? label->text() : QString();
}

bool RunningProgram::saveEnabled() const
{
    return memoBars().tool(u"Save"_s)->Enabled();
}

platform::ado::Connection &RunningProgram::database()
{
    // This connection is separate from the program's, so what it reads comes from the database and
    // not from the program's memory. It stays open until the run ends.
    if (!m_database) {
        m_database = std::make_unique<platform::ado::Connection>();
        platform::ado::ConnectionOptions options;
        options.dataSource = m_databasePath;
        m_database->Open(options);
    }
    return *m_database;
}

QString RunningProgram::storedText(const QString &memoId)
{
    platform::ado::Command read(database(), u"SELECT Raw FROM Memos_Raw WHERE MemoID=?"_s);
    // Append returns the handle that Parameters takes to reach the new parameter. It is typed as a
    // GUID, so the id is bound as one and not as plain text.
    read.Parameters(read.Append(platform::ado::adGUID)).Value = memoId;
    const platform::ado::Recordset rs = read.Execute();
    return rs.IsEOF() ? QString() : rs.Value(0).toString();
}

std::unique_ptr<platform::TextControl> RunningProgram::storedDocument(const QString &memoId)
{
    auto document = std::make_unique<platform::TextControl>();
    // The stored bytes are read in the format that Global::StorageFormat gives at the time of this
    // call; no format is taken from the row itself.
    if (const std::optional<QByteArray> stored
        = MemoStorage::ReadContent(database(), MemoSchema::FamilyBaseName(0), memoId))
        document->loadFromMemory(*stored, MemoContent::TextStorageFormat(Global::StorageFormat));
    return document;
}

QWidget *RunningProgram::toolButton(platform::CommandBars &bars, const QString &toolKey)
{
    // A tool on several bars ("Save" of each editor's bar) is clicked where it shows.
    QWidget *found = nullptr;
    // The first visible button wins; failing that, the first hidden one is returned, and null if
    // there is neither. With "Save" on a hidden bar and then on a visible one, the second is
    // found. Returning a hidden button lets click() tell "hidden" from "no toolbar".
    for (platform::CommandBar *bar : bars.bars()) {
        platform::CommandEntry *entry = bar->entry(toolKey);
        QAction *action = entry ? bars.actionOf(entry) : nullptr;
        if (!action)
            continue;
        // The toolbar made for a bar carries the bar's key as its name.
        for (QWidget *widget : QApplication::allWidgets()) {
            // The search spans the toolbars of all windows, so two bars may share a key;
            // widgetForAction() then settles it, as it gives a button only where this very action
            // was added.
            auto *toolBar = qobject_cast<QToolBar *>(widget);
            if (toolBar && toolBar->objectName() == bar->key())
                if (QWidget *button = toolBar->widgetForAction(action)) {
                    if (button->isVisible())
                        return button;
                    if (!found)
                        found = button;
                }
        }
    }
    return found;
}

void RunningProgram::click(platform::CommandBars &bars, const QString &toolKey)
{
    QWidget *button = toolButton(bars, toolKey);
    if (!button) {
        ADD_FAILURE() << "no toolbar shows " << toolKey.toStdString();
        return;
    }
    // Qt does not pass mouse clicks on to a disabled widget, so without this check the click would
    // do nothing and the test would fail later, far from the cause.
    if (!button->isVisible() || !button->isEnabled()) {
        ADD_FAILURE() << "the button " << toolKey.toStdString() << " is "
                      << (button->isVisible() ? "disabled" : "hidden");
        return;
    }
    // A split button runs its own command from its left part.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(4, button->height() / 2));
    QCoreApplication::processEvents();
}

void RunningProgram::clickMenuItem(platform::CommandBars &bars,
                                   const QString &menuKey,
                                   const QString &toolKey)
{
    QMenu *menu = bars.popupMenu(menuKey);
    if (!menu) {
        ADD_FAILURE() << "no menu " << menuKey.toStdString();
        return;
    }
    // Opening the menu prepares its items as a user's click on its title does.
    menu->popup(mainWindow().mapToGlobal(QPoint(40, 40)));
    // popup() returns at once, unlike exec(), so the events are processed here to bring the menu
    // up before its items are checked and measured.
    QCoreApplication::processEvents();
    QAction *item = nullptr;
    // Items are matched by object name, which holds the tool key. If several carry the same key,
    // the last one counts.
    for (QAction *action : menu->actions()) {
        if (action->objectName() == toolKey)
            item = action;
    }
    if (!item || !item->isVisible() || !item->isEnabled()) {
        // An open pop-up menu would catch the mouse and keyboard input that the test sends next.
        menu->hide();
        ADD_FAILURE() << "the menu " << menuKey.toStdString() << " shows no enabled item "
                      << toolKey.toStdString();
        return;
    }
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
    QCoreApplication::processEvents();
}

void RunningProgram::clickNode(const QString &elementId)
{
    platform::TreeView &view = tree();
    const platform::TreeNode node = view.node(elementId);
    if (!node) {
        ADD_FAILURE() << "the tree shows no node " << elementId.toStdString();
        return;
    }
    // Scrolls the node into view and opens its parents, since the search below can only hit rows
    // that are on screen.
    node.ensureVisible();
    // The row whose node carries this key, found through the tree's own hit test. The click
    // comes after the walk: what it does may end the window and its tree.
    std::optional<QPoint> target;
    // The centre of each item's row is converted to twips for nodeAt(): a row at left 40 and 100
    // wide gives x = 90 before the conversion. A row that is not shown has an empty rectangle,
    // whose point may lie on another row; comparing the key of the node hit there keeps the click
    // on the right one.
    for (QTreeWidgetItemIterator it(&view); *it && !target; ++it) {
        const QRect row = view.visualItemRect(*it);
        const QPoint at(row.left() + row.width() / 2, row.center().y());
        const platform::TreeNode hit = view.nodeAt(platform::pixelsToTwips(at.x()),
                                                   platform::pixelsToTwips(at.y()));
        // Ids that differ only in the case of their letters count as the same.
        if (hit && hit.key().compare(node.key(), Qt::CaseInsensitive) == 0)
            target = at;
    }
    if (!target) {
        ADD_FAILURE() << "the node " << elementId.toStdString() << " is not on screen";
        return;
    }
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, *target);
    QCoreApplication::processEvents();
}

void RunningProgram::typeText(const QString &text)
{
    platform::TextControl &edit = editor();
    edit.setFocus(Qt::MouseFocusReason);
    // One key click goes out per UTF-16 unit, with the character as the event's text and no real
    // key code, so that "ü" needs no keyboard mapping. "a\nü" gives three clicks: the text a, the
    // Return key, the text ü. A character beyond the basic plane arrives as two halves.
    for (const QChar c : text) {
        if (c == u'\n')
            QTest::keyClick(&edit, Qt::Key_Return);
        else
            QTest::sendKeyEvent(QTest::Click, &edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
    QCoreApplication::processEvents();
}

namespace {

// A point on the character at position (its first third, nearer to its start than to its
// end), in the editor's viewport.
QPoint characterPoint(platform::TextControl &edit, int position)
{
    // textCursor() returns a copy, so moving it to measure leaves the editor's own cursor and
    // selection alone.
    QTextCursor at = edit.textCursor();
    at.setPosition(position);
    const QRect left = edit.cursorRect(at);
    // Clamped so that a position at the end of the text does not ask for one beyond it.
    at.setPosition(std::min(position + 1, edit.textLength()));
    const QRect right = edit.cursorRect(at);
    // With the character's edges at x = 10 and x = 19 on one line, the point is 10 + 9 / 3 = 13.
    // When the next position is on another line its x says nothing about the width, so 2 pixels
    // past the left edge are used.
    const int x = right.top() == left.top() ? left.x() + (right.x() - left.x()) / 3 : left.x() + 2;
    return {x, left.center().y()};
}

} // namespace

void RunningProgram::clickText(int position, Qt::MouseButton button)
{
    platform::TextControl &edit = editor();
    edit.setFocus(Qt::MouseFocusReason);
    QTest::mouseClick(edit.viewport(), button, {}, characterPoint(edit, position));
    QCoreApplication::processEvents();
}

void RunningProgram::dragText(int from, int to)
{
    platform::TextControl &edit = editor();
    edit.setFocus(Qt::MouseFocusReason);
    // Both points are cursor positions, which lie before a character: a drag from 2 to 5 selects
    // the characters 2, 3 and 4. They are measured before the press, while the view stands still.
    QTextCursor at = edit.textCursor();
    at.setPosition(from);
    const QPoint start = edit.cursorRect(at).center();
    at.setPosition(to);
    const QPoint end = edit.cursorRect(at).center();
    QTest::mousePress(edit.viewport(), Qt::LeftButton, {}, start);
    QTest::mouseMove(edit.viewport(), (start + end) / 2);
    QTest::mouseMove(edit.viewport(), end);
    QTest::mouseRelease(edit.viewport(), Qt::LeftButton, {}, end);
    QCoreApplication::processEvents();
}

void RunningProgram::pressKey(const QKeySequence &keys)
{
    QWidget *target = QApplication::focusWidget();
    if (!target)
        target = &editor();
    // Only the first combination of a sequence is sent: "Ctrl+K, Ctrl+C" presses Ctrl+K alone.
    const QKeyCombination combination = keys[0];
    QTest::keyClick(target, combination.key(), combination.keyboardModifiers());
    QCoreApplication::processEvents();
}

QString RunningProgram::newTextMemo(const QString &title)
{
    return newElement(u"NeuMemoSplit"_s, title);
}

QString RunningProgram::newFolder(const QString &title)
{
    return newElement(u"NeuOrdner"_s, title);
}

QString RunningProgram::newElement(const QString &toolKey, const QString &title)
{
    click(mainBars(), toolKey);
    return nameNewElement(title);
}

QString RunningProgram::newCodeMemo(const QString &title)
{
    // The same key names the split button and its drop-down menu: newTextMemo() clicks the button
    // itself, this opens the menu.
    clickMenuItem(mainBars(), u"NeuMemoSplit"_s, u"NeuMemoCode"_s);
    return nameNewElement(title);
}

QString RunningProgram::newCalcMemo(const QString &title)
{
    clickMenuItem(mainBars(), u"NeuMemoSplit"_s, u"NeuMemoGrid"_s);
    return nameNewElement(title);
}

void RunningProgram::clickCell(int col, int row)
{
    platform::grid::SpreadGrid &g = grid();
    const std::optional<QRect> cell = g.cellRect(col, row);
    if (!cell) {
        ADD_FAILURE() << "cell " << col << "," << row << " is not in view";
        return;
    }
    // cellRect() answers in twips relative to the whole grid, while the click goes to the viewport
    // of the main view. If that viewport starts at (40, 20) in the grid, a cell centre at pixel
    // (100, 50) becomes (60, 30).
    const QPoint inGrid(platform::twipsToPixels(cell->center().x()),
                        platform::twipsToPixels(cell->center().y()));
    QWidget *viewport = g.mainView()->viewport();
    QTest::mouseClick(viewport, Qt::LeftButton, {}, viewport->mapFrom(&g, inGrid));
    QCoreApplication::processEvents();
}

void RunningProgram::dragCells(int col, int row, int col2, int row2)
{
    platform::grid::SpreadGrid &g = grid();
    QWidget *viewport = g.mainView()->viewport();
    // A cell out of view is recorded as a failure and replaced by the grid's top left corner, so
    // the press is still followed by its release. The target is looked up after the press, in case
    // the grid has moved by then.
    const auto at = [&](int c, int r) {
        const std::optional<QRect> cell = g.cellRect(c, r);
        if (!cell)
            ADD_FAILURE() << "cell " << c << "," << r << " is not in view";
        const QPoint inGrid = cell ? QPoint(platform::twipsToPixels(cell->center().x()),
                                            platform::twipsToPixels(cell->center().y()))
                                   : QPoint();
        return viewport->mapFrom(&g, inGrid);
    };
    QTest::mousePress(viewport, Qt::LeftButton, {}, at(col, row));
    QTest::mouseMove(viewport, at(col2, row2));
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, at(col2, row2));
    QCoreApplication::processEvents();
}

void RunningProgram::dragBlock(
        int col, int row, int toCol, int toRow, Qt::KeyboardModifiers modifiers)
{
    platform::grid::SpreadGrid &g = grid();
    QAbstractItemView *view = g.mainView();
    QWidget *viewport = view->viewport();
    // Columns and rows count from 1 here and from 0 in the model, which also takes the row first:
    // column 2, row 3 is index(2, 1). visualRect() already gives viewport pixels, so no conversion
    // from twips is needed.
    const QRect source = view->visualRect(view->model()->index(row - 1, col - 1));
    const QRect target = view->visualRect(view->model()->index(toRow - 1, toCol - 1));
    const QPoint edge(source.left() + 1, source.center().y());
    const QPoint to(target.left() + 1, target.center().y());
    // Ctrl on the press would add a selection: the copy is decided at the release.
    QTest::mousePress(viewport, Qt::LeftButton, {}, edge);
    // Built by hand because QTest::mouseMove takes no modifiers. A move has no button that
    // changed, hence NoButton, with the left one listed as held down.
    QMouseEvent move(QEvent::MouseMove,
                     to,
                     viewport->mapToGlobal(to),
                     Qt::NoButton,
                     Qt::LeftButton,
                     modifiers);
    QApplication::sendEvent(viewport, &move);
    QTest::mouseRelease(viewport, Qt::LeftButton, modifiers, to);
    QCoreApplication::processEvents();
}

void RunningProgram::typeIntoCell(int col, int row, const QString &text)
{
    typeIntoCellEditor(col, row, text);
    // Return goes to whatever has the focus after the typing, which is the cell's editor once the
    // text has opened it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCoreApplication::processEvents();
}

void RunningProgram::typeIntoCellEditor(int col, int row, const QString &text)
{
    clickCell(col, row);
    // The focus widget is asked for again with each character, because it can change on the way:
    // with "12" the 1 goes to the grid and opens the cell editor, and the 2 goes to that editor.
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click,
                            QApplication::focusWidget(),
                            Qt::Key_unknown,
                            QString(c),
                            {});
    QCoreApplication::processEvents();
}

QString RunningProgram::nameNewElement(const QString &title)
{
    // The new node's title opens for editing.
    if (tree().labelEditing()) {
        // Item views create their editors as children of the viewport. Hidden line edits are
        // passed over, so the keys reach the one on screen.
        for (QLineEdit *edit : tree().viewport()->findChildren<QLineEdit *>()) {
            if (!edit->isVisible())
                continue;
            if (!title.isEmpty()) {
                // With the proposed title selected, the first character typed replaces it.
                edit->selectAll();
                for (const QChar c : title)
                    QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), {});
            }
            QTest::keyClick(edit, Qt::Key_Return);
        }
        QCoreApplication::processEvents();
    }
    // The id is that of the memo window's current node, so it relies on the command having opened
    // the new element. If no label edit was open, the title given was not used.
    return memoWindow().aktNode.DataKey;
}

void RunningProgram::typeCode(const QString &text)
{
    // The keys go to the viewport here, whereas typeText() sends them to the control itself.
    QWidget *edit = codeEditor().viewport();
    codeEditor().setFocus(Qt::MouseFocusReason);
    for (const QChar c : text) {
        if (c == u'\n')
            QTest::keyClick(edit, Qt::Key_Return);
        else
            QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
    QCoreApplication::processEvents();
}

int RunningProgram::secondStart(const QStringList &arguments)
{
    const std::unique_ptr<QProcess> second = beginSecondStart(arguments);
    return finishSecondStart(*second);
}

// Returns without waiting. The caller must keep the process object until finishSecondStart() is
// done, since destroying a QProcess kills a program that still runs.
std::unique_ptr<QProcess> RunningProgram::beginSecondStart(const QStringList &arguments)
{
    auto second = std::make_unique<QProcess>();
    second->setProgram(binDir() + u"/quillmain"_s);
    second->setArguments(arguments);
    // What the second program prints appears in the test's own output. It inherits this process's
    // environment, and with it the private home.
    second->setProcessChannelMode(QProcess::ForwardedChannels);
    second->start();
    return second;
}

int RunningProgram::finishSecondStart(QProcess &second)
{
    // A process that has already ended emits finished() no more, and waiting for the signal would
    // then last until the timeout.
    if (second.state() != QProcess::NotRunning) {
        QEventLoop loop;
        QObject::connect(&second, &QProcess::finished, &loop, &QEventLoop::quit);
        // A program that could not be started reports an error and never finishes, so the loop has
        // to end on that signal too.
        QObject::connect(&second, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
        QTimer::singleShot(SecondStartTimeoutMs, &loop, &QEventLoop::quit);
        // The running program takes the hand-over from this loop, as from its own.
        if (second.state() != QProcess::NotRunning)
            loop.exec();
    }
    if (second.state() != QProcess::NotRunning) {
        ADD_FAILURE() << "the second start did not end";
        // Killed and waited for, so that no second program outlives the test that began it.
        second.kill();
        second.waitForFinished();
        return -1;
    }
    // The running program acts on a hand-over after its receipt: what it got runs now.
    QCoreApplication::processEvents();
    // A crash or a failed start is a test failure here; an exit code other than 0 is not, and is
    // left to the caller to judge.
    if (second.exitStatus() != QProcess::NormalExit || second.error() == QProcess::FailedToStart)
        ADD_FAILURE() << "the second start failed: " << second.errorString().toStdString();
    return second.exitCode();
}

bool RunningProgram::quit()
{
    // Set even if the close is refused, so that endRun() does not close the window a second time.
    m_quit = true;
    const bool closed = mainWindow().close();
    QCoreApplication::processEvents();
    return closed;
}

} // namespace qx::test
