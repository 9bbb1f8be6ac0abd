/*
 * Drives DatabaseFileCommands through run(), which hands over a command key and parameter while
 * recording services stand in for dialogs, messages and window opening. A test sets the answers
 * and the fake windows, runs a command, then compares the ordered list of calls, the current
 * window or the process-wide Global::DBPath. The files are real: each test gets its own temporary
 * directory with a copy of the template and a data folder. The last test leaves the recorders
 * aside and works the file dialog of the standard services.
 */
#include "FakeMemoWindow.h"

#include <mainwindow/DatabaseFileCommands.h>

#include <core/Global.h>
#include <database/ADOZeugs.h>
#include <database/MemoSchema.h>
#include <platform/ado/Command.h>
#include <platform/ado/Connection.h>
#include <platform/commandbars/CommandTool.h>
#include <platform/runtime/ComError.h>
#include <platform/runtime/ModalWait.h>

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>

#include <support/MemoDatabaseFixture.h>
#include <support/QtGtest.h>
#include <support/TestEnvironment.h>

using namespace Qt::Literals::StringLiterals;
using namespace qx;

namespace {

// The commands with recording services: the file dialog answers with a set path, the question
// with a set answer; every call is noted.
class DatabaseFiles : public testing::Test
{
protected:
    // The commands are built last because they take the window access and the services at
    // construction. Tests fill in windows, dialogAnswer and yes afterwards and rely on the
    // commands seeing the later values.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        program = dir.filePath(u"program"_s);
        QDir().mkpath(program + u"/res"_s);
        // A private copy lets a test delete the template without touching the one beside the test
        // binary.
        ASSERT_TRUE(QFile::copy(test::binDir() + u"/res/mem.tpl"_s, templatePath()));
        // The space, umlaut and apostrophe send unusual characters through the path handling. The
        // trailing slash matters, since tests append file names directly and compare
        // Global::DBPath including it.
        data = dir.filePath(u"Daten Müller's"_s) + u'/';
        QDir().mkpath(data);
        Global::DBPath = data;
        windows.windows = {};
        access = windows.access();
        commands = std::make_unique<DatabaseFileCommands>(access, services());
    }
    // Global::DBPath outlives the fixture; without this the next test could inherit a folder that
    // is deleted along with dir.
    void TearDown() override { Global::DBPath.clear(); }

    QString templatePath() const { return program + u"/res/mem.tpl"_s; }

    // The lambdas capture this and read the fields at call time, so an answer set after
    // construction still counts. A test that needs another behaviour takes this set, replaces one
    // member and builds new commands from it.
    DatabaseFileServices services()
    {
        DatabaseFileServices s;
        s.fileDialog = [this](bool isOpen, const QString &folder, const QString &title) {
            calls << u"dialog %1 %2 %3"_s.arg(isOpen ? u"open"_s : u"save"_s, folder, title);
            return dialogAnswer;
        };
        s.askYesNo = [this](const QString &title, const QString &text) {
            calls << u"ask %1"_s.arg(title);
            // The text is kept apart from calls, so the expected lists need only the title.
            question = text;
            return yes;
        };
        s.OeffneMemo = [this](const QString &path) {
            calls << u"OeffneMemo "_s + path;
        };
        s.OpenSQLMemoDB = [this](int id, bool fromList) {
            // A bool goes through arg() as a number, so true is noted as 1 and false as 0.
            calls << u"OpenSQLMemoDB %1 %2"_s.arg(id).arg(fromList);
        };
        s.PinMenuUpdate = [this](const QString &path, bool remove) {
            calls << u"PinMenuUpdate %1 %2"_s.arg(path).arg(remove);
        };
        s.PasswortInit = [this](const QString &what, const QString &title, const QString &pwd) {
            calls << u"PasswortInit %1 [%2] [%3]"_s.arg(what, title, pwd);
        };
        s.CompactMemoDB = [this](const QString &path, bool keep) {
            calls << u"CompactMemoDB %1 %2"_s.arg(path).arg(keep);
        };
        // Not noted in calls; only the last state is kept, which is enough to check that a command
        // ends with the hourglass off.
        s.Hourglass = [this](bool on) {
            hourglass = on;
        };
        s.processEvents = [] {
        };
        s.showMsg = [this](const QString &prompt, int buttons, const QString &title) {
            calls << u"msg %1 %2 %3"_s.arg(title).arg(buttons).arg(prompt);
            return 1;
        };
        s.programFolder = [this] {
            return program;
        };
        return s;
    }

    // Works as a click on a button with this key would. Without a parameter the tool carries an
    // invalid QVariant, as for commands that ask through the dialog.
    void run(const QString &key, const QVariant &parameter = {})
    {
        platform::CommandTool tool(key, platform::ToolKind::Button);
        tool.setParameter(parameter);
        commands->run(tool);
    }

    QTemporaryDir dir;
    QString program;
    QString data;
    QString dialogAnswer;
    bool yes = false;
    bool hourglass = false;
    QString question;
    QStringList calls;
    test::FakeMemoWindows windows;
    MemoWindowAccess access;
    // Declared last and so destroyed first, while the windows, the access and the strings used by
    // the lambdas still exist.
    std::unique_ptr<DatabaseFileCommands> commands;
};

} // namespace

// The check ignores case but keeps the typed spelling: "Über.QXR" stays as it is, while
// "a.qxr.txt" ends in something else and becomes "a.qxr.txt.qxr".
TEST_F(DatabaseFiles, NewDBAppendsTheExtensionOnlyWhenTheLowerCaseNameLacksIt)
{
    const struct
    {
        QString typed, created;
    } cases[] = {{u"Notizen"_s, u"Notizen.qxr"_s},
                 {u"Über.QXR"_s, u"Über.QXR"_s},
                 {u"a.qxr.txt"_s, u"a.qxr.txt.qxr"_s},
                 {u"O'Neil.qxr"_s, u"O'Neil.qxr"_s}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        calls.clear();
        // Differs from data, so the check on Global::DBPath below can tell that the command moved
        // it to the folder of the new file.
        const QString folder = dir.filePath(u"neu"_s) + u'/';
        QDir().mkpath(folder);
        dialogAnswer = folder + c.typed;
        run(u"NewDB"_s);
        const QString created = folder + c.created;
        EXPECT_TRUE(QFile::exists(created));
        EXPECT_EQ(calls,
                  (QStringList{u"dialog save %1 Create new Memo Database"_s.arg(data),
                               u"OeffneMemo "_s + created}));
        EXPECT_EQ(Global::DBPath, folder);
        // The next round expects the dialog to start in data again.
        Global::DBPath = data;
    }
}

TEST_F(DatabaseFiles, NewDBMakesAFileThatOpensAsAnEmptyMemoDatabase)
{
    dialogAnswer = data + u"Zweite Ablage"_s;
    run(u"NewDB"_s);
    const QString path = data + u"Zweite Ablage.qxr"_s;
    std::unique_ptr<platform::ado::Connection> conn;
    ASSERT_TRUE(ADOZeugs::OpenConnection(conn, path, {}, u"~.~"_s));
    platform::ado::Recordset rs = conn->Execute(u"SELECT Build FROM Konfig"_s);
    ASSERT_FALSE(rs.IsEOF());
    // The copied template has to carry the build number the program expects, so raising
    // CurrentBuild without renewing the template fails here.
    EXPECT_EQ(rs.Value(0).toInt(), MemoSchema::CurrentBuild);
    rs = conn->Execute(u"SELECT COUNT(*) FROM Memos"_s);
    EXPECT_EQ(rs.Value(0).toInt(), 2); // root and recycle bin
}

// Both spellings lead to Liste.qxr, which shows that the extension is added before the test for an
// existing file.
TEST_F(DatabaseFiles, NewDBRefusesAnExistingNameAndLeavesThatFileAlone)
{
    const QString existing = data + u"Liste.qxr"_s;
    {
        // The inner block closes the file, so its content is on disk before the command looks at
        // it.
        QFile f(existing);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a memo database");
    }
    for (const QString &typed : {u"Liste"_s, u"Liste.qxr"_s}) {
        calls.clear();
        // A value different from data would reveal a command that sets the folder before it
        // refuses.
        Global::DBPath = data + u"elsewhere/"_s;
        dialogAnswer = data + typed;
        run(u"NewDB"_s);
        // Dialog and message only; OeffneMemo must not follow.
        ASSERT_EQ(calls.size(), 2);
        EXPECT_EQ(calls[1], u"msg Write error! 48 A Memo database with this name already exists."_s);
        EXPECT_EQ(Global::DBPath, data + u"elsewhere/"_s);
    }
    QFile f(existing);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("not a memo database"));
}

TEST_F(DatabaseFiles, NewDBThatCannotCopyTheTemplateReportsAndLeavesNothing)
{
    QFile::remove(templatePath());
    dialogAnswer = data + u"Neu"_s;
    run(u"NewDB"_s);
    ASSERT_EQ(calls.size(), 2);
    EXPECT_EQ(calls[1], u"msg Access error! 48 The Memo Database could not be created."_s);
    EXPECT_FALSE(QFile::exists(data + u"Neu.qxr"_s));
    // A folder that does not exist cannot take the file either.
    calls.clear();
    // With the template back in place, the missing folder is the only cause left for the second
    // failure.
    ASSERT_TRUE(QFile::copy(test::binDir() + u"/res/mem.tpl"_s, templatePath()));
    dialogAnswer = data + u"fehlt/Neu"_s;
    run(u"NewDB"_s);
    EXPECT_EQ(calls.value(1), u"msg Access error! 48 The Memo Database could not be created."_s);
}

// A null answer and one of blanks both count as cancelled. The single call is the dialog itself,
// so neither a message nor an opening follows.
TEST_F(DatabaseFiles, CancelledDialogsDoNothing)
{
    for (const QString &answer : {QString(), u"   "_s}) {
        calls.clear();
        dialogAnswer = answer;
        run(u"NewDB"_s);
        EXPECT_EQ(calls.size(), 1);
    }
    calls.clear();
    dialogAnswer.clear();
    run(u"OpenPinMenu"_s);
    EXPECT_EQ(calls, QStringList{u"dialog open %1 Open Memo Database"_s.arg(data)});
    EXPECT_EQ(Global::DBPath, data);
}

TEST_F(DatabaseFiles, OpeningAFileThatAWindowShowsActivatesThatWindow)
{
    const QString path = data + u"Offen.qxr"_s;
    QFile::copy(templatePath(), path);
    test::FakeMemoWindow first, showing;
    first.dbPfad = data + u"Andere.qxr"_s;
    showing.dbPfad = path;
    // The match stands second and the other window is current, so the command has to search by
    // path and then switch.
    windows.windows = {&first, &showing};
    windows.currentWindow = &first;
    // Starts switched on, so the final check proves that the command turned it off even though it
    // opened nothing.
    hourglass = true;
    run(u"OpenDBFromDragDrop"_s, path);
    EXPECT_EQ(windows.currentWindow, &showing);
    EXPECT_TRUE(calls.isEmpty()) << calls.join(u"; "_s).toStdString();
    EXPECT_FALSE(hourglass);
}

TEST_F(DatabaseFiles, OpeningANewFileOpensItAndFocusesTheTreeOfTheCurrentWindow)
{
    const QString folder = dir.filePath(u"anderswo"_s) + u'/';
    QDir().mkpath(folder);
    const QString path = folder + u"Neu.qxr"_s;
    QFile::copy(templatePath(), path);
    test::FakeMemoWindow opened;
    // The plain recorder opens no window. This one also registers a window and makes it current,
    // as a real opening would, which gives the command a tree to focus afterwards.
    commands = std::make_unique<DatabaseFileCommands>(access, [&] {
        DatabaseFileServices s = services();
        s.OeffneMemo = [&](const QString &p) {
            calls << u"OeffneMemo "_s + p;
            windows.windows << &opened;
            windows.currentWindow = &opened;
        };
        return s;
    }());
    dialogAnswer = path;
    run(u"OpenPinMenu"_s);
    EXPECT_EQ(calls.value(1), u"OeffneMemo "_s + path);
    EXPECT_EQ(opened.calls, QStringList{u"focusTree"_s});
    EXPECT_EQ(Global::DBPath, folder);
}

// The path is never created. Answering no leaves just the question; answering yes adds
// PinMenuUpdate with remove set, noted as 1.
TEST_F(DatabaseFiles, AVanishedFileOffersToLeaveTheRecentList)
{
    const QString path = data + u"Weg.qxr"_s;
    for (bool answer : {false, true}) {
        SCOPED_TRACE(answer);
        calls.clear();
        yes = answer;
        run(u"OpenDBFromDragDrop"_s, path);
        QStringList expected{u"ask #6641 This Database was not found."_s};
        if (answer)
            expected << u"PinMenuUpdate %1 1"_s.arg(path);
        EXPECT_EQ(calls, expected);
        EXPECT_EQ(question,
                  u"The Database was not found..\n ("_s + path
                          + u")\n\nDelete from List of 'Recent Databases'?"_s);
    }
}

// Neither the null string nor two characters even lead to the question about a missing file.
TEST_F(DatabaseFiles, ShortParametersOpenNothing)
{
    for (const QString &parameter : {QString(), u"ab"_s}) {
        run(u"OpenDBFromDragDrop"_s, parameter);
        EXPECT_TRUE(calls.isEmpty());
        EXPECT_EQ(Global::DBPath, data);
        EXPECT_FALSE(hourglass);
    }
}

// The whole text before the first bar must be a positive number, otherwise the result is 0 and the
// entry is no server entry. "12|Vertrieb" gives 12, "12" has no bar, and "1 OR 1=1|x" does not
// parse as a number.
TEST_F(DatabaseFiles, ServerEntriesNeedAWholeNumberBeforeTheFirstBar)
{
    EXPECT_EQ(DatabaseFileCommands::serverEntryId(u"12|Vertrieb"_s), 12);
    EXPECT_EQ(DatabaseFileCommands::serverEntryId(u"12"_s), 0);
    EXPECT_EQ(DatabaseFileCommands::serverEntryId(u"0|x"_s), 0);
    EXPECT_EQ(DatabaseFileCommands::serverEntryId(u"-3|x"_s), 0);
    EXPECT_EQ(DatabaseFileCommands::serverEntryId(u"1 OR 1=1|x"_s), 0);
    EXPECT_EQ(DatabaseFileCommands::serverEntryId(u"/home/a|b.qxr"_s), 0);

    run(u"OpenDBFromDragDrop"_s, u"12|Vertrieb"_s);
    EXPECT_EQ(calls, QStringList{u"OpenSQLMemoDB 12 1"_s});

    // Open already: a server window with that catalogue id, not a file whose id is the same.
    calls.clear();
    test::FakeMemoWindow file, server;
    file.dbId = u"12"_s;
    server.isSql = true;
    server.dbId = u"12"_s;
    windows.windows = {&file, &server};
    run(u"OpenDBFromDragDrop"_s, u"12|Vertrieb"_s);
    EXPECT_TRUE(calls.isEmpty());
    EXPECT_EQ(windows.currentWindow, &server);

    // A file whose name holds a bar is a file.
    calls.clear();
    const QString barred = data + u"a|b.qxr"_s;
    QFile::copy(templatePath(), barred);
    run(u"OpenDBFromDragDrop"_s, barred);
    EXPECT_EQ(calls, QStringList{u"OeffneMemo "_s + barred});
}

// The second argument tells the kinds apart: empty for a file, "-" for a server database. The
// command key itself is passed on as the first.
TEST_F(DatabaseFiles, PasswordCommandsNameTheKindOfDatabase)
{
    test::FakeMemoWindow memo;
    windows.currentWindow = &memo;
    run(u"PasswortSet"_s);
    memo.isSql = true;
    run(u"PasswortDel"_s);
    EXPECT_EQ(calls,
              (QStringList{u"PasswortInit PasswortSet [] []"_s,
                           u"PasswortInit PasswortDel [-] []"_s}));
}

// The part before the first bar must equal CRYPT exactly, including case: "CRYPT|2026" yields
// CRYPT and keeps the encryption, "|CRYPT" yields an empty part and does not.
TEST_F(DatabaseFiles, ReorgKeepsTheFileEncryptedOnlyWhenTheSettingSaysCrypt)
{
    test::TempMemoFile file;
    test::FakeMemoWindow memo;
    memo.dbPfad = file.path();
    // Only borrowed: file owns the connection and is declared before memo, so it outlives it.
    memo.db = &file.conn();
    windows.currentWindow = &memo;
    const struct
    {
        QString setting;
        bool keep;
    } cases[] = {{u"CRYPT"_s, true},
                 {u"CRYPT|2026"_s, true},
                 {u"crypt"_s, false},
                 {u"CRYPTX|"_s, false},
                 {u""_s, false},
                 {u"|CRYPT"_s, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.setting.toStdString());
        calls.clear();
        // Written through the same connection that the window hands to the command, so Reorg reads
        // the value of this round.
        platform::ado::Command update(file.conn(), u"UPDATE Konfig SET Setting = ?"_s);
        update.Parameters(update.Append(platform::ado::adVarChar, 255)).Value = c.setting;
        update.Execute();
        run(u"Reorg"_s);
        EXPECT_EQ(calls, QStringList{u"CompactMemoDB %1 %2"_s.arg(file.path()).arg(c.keep)});
    }
    // No Konfig row at all counts as an empty setting.
    calls.clear();
    file.conn().Execute(u"DELETE FROM Konfig"_s);
    run(u"Reorg"_s);
    EXPECT_EQ(calls, QStringList{u"CompactMemoDB %1 0"_s.arg(file.path())});
}

TEST_F(DatabaseFiles, TheStandardDialogIsAnsweredLikeAUser)
{
    QString seenKind;
    // The answerer gets the dialog in place of a user, so the call to fileDialog below returns
    // without anyone at the screen.
    platform::ModalWait::SetAnswerer([&](QDialog &dialog, const QString &kind) {
        seenKind = kind;
        auto &files = static_cast<QFileDialog &>(dialog);
        EXPECT_EQ(files.windowTitle(), u"Create new Memo Database"_s);
        ASSERT_EQ(files.nameFilters().size(), 1);
        EXPECT_TRUE(files.nameFilters()[0].startsWith(u"Quillbox Databases (*.qxr)"_s));
        EXPECT_EQ(files.acceptMode(), QFileDialog::AcceptSave);
        // NewDB refuses existing names itself, so the dialog must not ask about overwriting first.
        EXPECT_TRUE(files.testOption(QFileDialog::DontConfirmOverwrite));
        files.selectFile(data + u"Gewählt"_s);
        // QFileDialog declares accept() protected; through the base class it is public and, being
        // virtual, still runs the file dialog's version.
        static_cast<QDialog &>(files).accept();
    });
    const QString chosen = DatabaseFileServices::standard()
                                   .fileDialog(false, data, u"Create new Memo Database"_s);
    // The answerer refers to local variables of this test and must not stay installed beyond it.
    platform::ModalWait::SetAnswerer({});
    EXPECT_EQ(seenKind, u"filedialog"_s);
    // The name comes back without an extension; adding it is left to NewDB.
    EXPECT_TRUE(chosen.endsWith(u"Gewählt"_s)) << chosen.toStdString();
}
