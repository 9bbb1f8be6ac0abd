// The program as a user runs it, for tests of whole user roads: the real start-up
// (Global::Main with the services that MainWindowStart offers), the real main window frmMDI
// offscreen, and a copy of the empty memo database opened by its start argument, docked as a
// frmMemo. A test clicks, types and answers message boxes, then looks at what the window shows
// and what the database holds.
//
//     test::RunningProgram program;                 // AutoSave on, a fresh database open
//     const QString id = program.newTextMemo();     // the tree's "New Text Memo" command
//     program.typeText(u"Grüße"_s);
//     program.clickNode(MemoSchema::RootID);        // leaving the memo saves it
//     EXPECT_EQ(program.storedText(id), u"Grüße"_s);
//
// Each program gets private settings and a private home (so first-run set-up runs each time),
// the test process's runtime folder (so a second start finds it), and the build's program
// folder. Message boxes and other modal waits go to answers(): a box without an answer fails
// the test. One program at a time per test process.
#pragma once

#include "MsgBoxAnswers.h"

#include <core/GlobalStart.h>

#include <QKeySequence>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

QT_BEGIN_NAMESPACE
class QAction;
class QProcess;
class QWidget;
QT_END_NAMESPACE

namespace qx {
class frmMDI;
class frmMemo;
class MainWindowStart;
namespace platform {
class CommandBars;
class SyntaxEdit;
namespace grid {
class SpreadGrid;
}
class TextControl;
class TreeView;
namespace ado {
class Connection;
}
} // namespace platform
} // namespace qx

namespace qx::test {

class EnvironmentOverride;

class RunningProgram final
{
public:
    struct Start
    {
        // The setting "AutoSave": leaving a changed memo saves it without asking.
        bool autoSave = true;
        // Further settings written before the start, as the options dialog would have.
        QList<std::pair<QString, QVariant>> settings;
        // The start argument; empty: the path of a fresh copy of the empty memo database.
        // Give "-" to start without any argument.
        QString argument;
        // The program's folder; empty: the build's. A folder of a test's own holds what an
        // installation puts beside the program (QXClient.cfg) and links to the build's files.
        QString programFolder;
        // How the start is to end; MainWindowClosed for a start that is asked to end at once.
        Global::StartEnd expectedEnd = Global::StartEnd::MainWindowRunning;
    };

    RunningProgram();
    // beforeStart runs once the program's private home is in place, before the start: what an
    // installation leaves behind there (another program's registry entries and files).
    // answersAtStart gives the boxes that the start itself shows their answers.
    explicit RunningProgram(Start start,
                            const std::function<void(const QString &home)> &beforeStart = {},
                            const std::function<void(MsgBoxAnswers &)> &answersAtStart = {});
    // Closes the program as the close box does (when quit() did not), then removes what the
    // run left behind. A save question at that point is a box like any other.
    ~RunningProgram();
    RunningProgram(const RunningProgram &) = delete;
    RunningProgram &operator=(const RunningProgram &) = delete;

    // --- what the user sees ------------------------------------------------------------------
    // The main window; fails the test with a message (an exception its body reports) when
    // the program has none.
    frmMDI &mainWindow() const;
    // The current memo window; fails the test in the same way when there is none.
    frmMemo &memoWindow() const;
    bool hasMemoWindow() const;
    platform::TreeView &tree() const;
    platform::TextControl &editor() const;
    platform::SyntaxEdit &codeEditor() const; // the code editor of code memos
    platform::grid::SpreadGrid &grid() const;  // the grid of calculation memos
    platform::CommandBars &mainBars() const;  // Dock: menus, toolbars, status bar
    platform::CommandBars &memoBars() const;  // the memo window's DockFormat
    // The text of a status pane of the main window ("StatMemo", "StatZe", ...).
    QString statusPane(const QString &key) const;
    // The memo window's Save command is enabled: the open memo holds unsaved changes.
    bool saveEnabled() const;
    MsgBoxAnswers &answers() { return m_answers; }
    // How the last start ended (Global::Main's answer).
    Global::StartEnd startEnd() const { return m_startEnd; }
    // The program's start-up and composition root, for what only it reaches.
    MainWindowStart &start() const { return *m_start; }

    // --- the database ------------------------------------------------------------------------
    // The file that the start argument named (empty when the program started with another one).
    QString databasePath() const { return m_databasePath; }
    // A connection of the test's own to that file, opened on first use.
    platform::ado::Connection &database();
    // The plain text that the database holds for a memo (its "_Raw" row); null when none.
    QString storedText(const QString &memoId);
    // The formatted document that the database holds for a text memo, loaded into an editor of
    // the test's own (owned by the caller); an empty editor when there is none.
    std::unique_ptr<platform::TextControl> storedDocument(const QString &memoId);

    // --- what the user does ------------------------------------------------------------------
    // A click on the tool's button in a toolbar of bars, or on its item in an open menu when no
    // toolbar shows it. Fails the test when the tool is nowhere to click.
    void click(platform::CommandBars &bars, const QString &toolKey);
    // The menu item toolKey in the pop-up menuKey (a menu of the menu bar, or a context menu).
    void clickMenuItem(platform::CommandBars &bars, const QString &menuKey, const QString &toolKey);
    // A mouse click on the element's node in the tree (its path must be loaded).
    void clickNode(const QString &elementId);
    // Text typed into the editor, key by key (non-ASCII too); the editor takes the focus first.
    void typeText(const QString &text);
    // A mouse click into the editor's text, on the character at position.
    void clickText(int position, Qt::MouseButton button = Qt::LeftButton);
    // The mouse drawn over the editor's text with the left button, from the character at
    // from to the one before to, as a user selects.
    void dragText(int from, int to);
    // A key press and release on the widget that has the focus (the editor when none has).
    void pressKey(const QKeySequence &keys);
    // The tree toolbar's "New Text Memo" and "New Folder" buttons: a new element after the
    // current memo, or first in the current folder, opened, titled as given (empty: its
    // proposed title kept). Its id.
    QString newTextMemo(const QString &title = {});
    QString newFolder(const QString &title = {});
    // "New Code Memo" from the drop-down of "New Memo", titled as given (empty: the proposed
    // title kept), opened in the code editor. Its id.
    QString newCodeMemo(const QString &title = {});
    // Code typed into the code editor, key by key (non-ASCII too; "\n" as Enter).
    void typeCode(const QString &text);
    // "New Calculation Memo" from the drop-down of "New Memo", as newCodeMemo. Its id.
    QString newCalcMemo(const QString &title = {});
    // A mouse click on a cell of the grid (in view).
    void clickCell(int col, int row);
    // The mouse drawn over the grid with the left button from one cell to another (both in view).
    void dragCells(int col, int row, int col2, int row2);
    // The selected cell (col, row) dragged by its left edge onto the cell (toCol, toRow), with
    // Ctrl held for a copy.
    void dragBlock(int col, int row, int toCol, int toRow, Qt::KeyboardModifiers modifiers = {});
    // A click on the cell, the text typed key by key and Enter.
    void typeIntoCell(int col, int row, const QString &text);
    // As typeIntoCell without the Enter: the cell editor stays open with the text.
    void typeIntoCellEditor(int col, int row, const QString &text);
    // Starts the built program a second time with these arguments, as a user would from a file
    // manager, and waits until it has handed them over and ended. Its exit code.
    int secondStart(const QStringList &arguments);
    // The same in two steps, for a test that works the program while the second start runs:
    // begun (not waited for), then waited for as secondStart waits, with its exit code.
    std::unique_ptr<QProcess> beginSecondStart(const QStringList &arguments);
    int finishSecondStart(QProcess &second);
    // Closes the main window as its close box does; false when a document refused.
    bool quit();
    // Ends the program as quit() does and starts it again as a user would, with the same start
    // argument, the settings and files the first run left and the first run's answers.
    void restart();
    // Ends the program as quit() does and releases it; restart() then only starts it.
    void end();

    // The widget that shows the tool in a toolbar, or null.
    static QWidget *toolButton(platform::CommandBars &bars, const QString &toolKey);

private:
    void writeSettings(const Start &start);
    void launch();
    void endRun();
    QString newElement(const QString &toolKey, const QString &title);
    // The new node's title, in its label edit: Enter keeps the proposed one.
    QString nameNewElement(const QString &title);
    void release();

    QTemporaryDir m_home;
    std::vector<std::unique_ptr<EnvironmentOverride>> m_environment;
    MsgBoxAnswers m_answers;
    QString m_databasePath;
    QString m_programFolder;
    QStringList m_arguments;
    Global::StartEnd m_expectedEnd = Global::StartEnd::MainWindowRunning;
    Global::StartEnd m_startEnd = Global::StartEnd::MainWindowRunning;
    std::unique_ptr<platform::ado::Connection> m_database;
    std::unique_ptr<MainWindowStart> m_start;
    bool m_quit = false;
};

} // namespace qx::test
