// A second start of the program hands its argument to the running one, which acts on it.
#include <core/Global.h>
#include <core/GlobalSettings.h>
#include <database/admin/ServerAdmin.h>
#include <mainwindow/frmMDI.h>
#include <memowindow/frmMemo.h>
#include <platform/ado/Command.h>
#include <platform/docking/DocumentHost.h>
#include <platform/textcontrol/TextControl.h>

#include <support/NetworkInstallation.h>
#include <support/QtGtest.h>
#include <support/RunningProgram.h>
#include <support/TestEnvironment.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <functional>

using namespace Qt::Literals::StringLiterals;
using namespace qx;

namespace {

enum { AnswerOk = 1, AnswerCancel = 2, AnswerYes = 6, AnswerNo = 7 };

const QString Typed = u"Grüße an Zoë"_s;

QString copyOfTheEmptyDatabase(const QTemporaryDir &dir, const QString &name)
{
    const QString path = dir.filePath(name);
    QFile::copy(test::binDir() + u"/res/mem.tpl"_s, path);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    return path;
}

// The program's event loop runs until condition holds (at most 20 s); whether it came.
bool serveUntil(const std::function<bool()> &condition)
{
    QDeadlineTimer deadline(20000);
    while (!condition() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return condition();
}

// A text memo with typed, unsaved text; the program saves only when the user says so. On a
// server, the memo is one of catalogue entry 12, which the program opens at its start.
struct ChangedMemo
{
    std::unique_ptr<test::NetworkInstallation> server;
    std::unique_ptr<test::RunningProgram> owned;
    test::RunningProgram &program;
    QString id;

    // pg: the server's test connection; empty: a memo file.
    explicit ChangedMemo(const QString &pg = {})
        : owned(start(pg))
        , program(*owned)
    {
        id = program.newTextMemo();
        program.typeText(Typed);
    }

    std::unique_ptr<test::RunningProgram> start(const QString &pg)
    {
        if (pg.isEmpty())
            return std::make_unique<test::RunningProgram>(
                    test::RunningProgram::Start{/*autoSave*/ false, {}, {}, {}});
        server = std::make_unique<test::NetworkInstallation>(pg);
        const QString login = server->newLogin(u"jörg"_s);
        admin::CatalogueSpec entry;
        entry.title = u"Büro"_s;
        entry.ownerId = server->admin().AddUser({login, u"Jörg"_s, 3, 3, false, true});
        entry.number = 12;
        EXPECT_EQ(server->admin().AddCatalogueEntry(entry), 12);
        auto running = std::make_unique<test::RunningProgram>(
                test::RunningProgram::Start{/*autoSave*/ false, {}, u"-"_s, server->programFolder()});
        // Installed while the program runs; the next start logs in and opens the database.
        server->writeClientConfig(login);
        EXPECT_TRUE(Global::WriteSetting(u"AStartE1"_s, u"12|"_s + entry.title, /*isNumber*/ false));
        running->restart();
        EXPECT_TRUE(running->hasMemoWindow());
        return running;
    }

    QString storedText()
    {
        if (!server)
            return program.storedText(id);
        platform::ado::Command read(server->conn(), u"SELECT Raw FROM Memos12_Raw WHERE MemoID=?"_s);
        read.Parameters(read.Append(platform::ado::adGUID)).Value = id;
        const platform::ado::Recordset rs = read.Execute();
        return rs.IsEOF() ? QString() : rs.Value(0).toString();
    }

    QStringList openPaths() const
    {
        QStringList paths;
        const platform::DocumentHost &documents = *program.mainWindow().Documents;
        for (const QString &key : documents.keys()) {
            if (auto *memo = qobject_cast<frmMemo *>(documents.document(key)))
                paths.append(memo->DBPfad);
        }
        return paths;
    }
};

// With a changed memo, a hand-over asks first; the sender is gone before the answer. Yes
// stores the text and opens the file, Cancel keeps the user on the memo with its text.
void answerAfterTheSenderHasGone(const QString &pg)
{
    const struct
    {
        const char *name;
        int answer;
        bool opensTheFile;
    } cases[] = {{"Yes", AnswerYes, true}, {"Cancel", AnswerCancel, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ChangedMemo scene(pg);
        test::RunningProgram &program = scene.program;
        ASSERT_TRUE(program.saveEnabled());
        const QString database = program.memoWindow().DBPfad;
        QTemporaryDir dir;
        const QString other = copyOfTheEmptyDatabase(dir, u"Andere Notizen.qxr"_s);

        const std::unique_ptr<QProcess> second = program.beginSecondStart({other});
        bool answered = false;
        program.answers().answerWith([&](QDialog &box) {
            second->kill();
            second->waitForFinished(10000);
            // Whatever the sender's going leaves for the program runs under the open question.
            for (int i = 0; i < 5; ++i)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            EXPECT_TRUE(test::MsgBoxAnswers::clickResult(box, c.answer));
            answered = true;
        });
        ASSERT_TRUE(serveUntil([&] { return answered; }));
        serveUntil([&] { return scene.openPaths().size() == (c.opensTheFile ? 2 : 1); });

        ASSERT_EQ(program.answers().shown().size(), 1);
        EXPECT_TRUE(program.answers().shown()[0].prompt.startsWith(
                u"Would you like to save the changes in '"_s));
        if (c.opensTheFile) {
            EXPECT_EQ(scene.openPaths(), (QStringList{database, other}));
            EXPECT_EQ(scene.storedText().trimmed(), Typed);
        } else {
            // Cancel keeps the user on the memo, its text unsaved and still there.
            EXPECT_EQ(scene.openPaths(), QStringList{database});
            EXPECT_EQ(program.memoWindow().aktNode.DataKey, scene.id);
            EXPECT_TRUE(program.saveEnabled());
            EXPECT_EQ(program.editor().text(), Typed);
            EXPECT_TRUE(scene.storedText().isEmpty());
            program.answers().answer(AnswerNo); // the program's end asks once more
        }
    }
}

} // namespace

TEST(SecondStart, ADatabaseFileOpensInTheRunningWindowAndAnOpenOneBecomesCurrent)
{
    test::RunningProgram program;
    QTemporaryDir dir;
    const QString other = copyOfTheEmptyDatabase(dir, u"Übersicht 2024.qxr"_s);

    EXPECT_EQ(program.secondStart({other}), 0);
    ASSERT_EQ(program.mainWindow().Documents->count(), 2);
    EXPECT_EQ(program.memoWindow().DBPfad, other);
    EXPECT_EQ(program.memoWindow().windowTitle(), u"Übersicht 2024"_s);
    EXPECT_EQ(Global::MRUList[0].Pfad, other);

    // The first database is open already: it becomes current, nothing is opened twice.
    EXPECT_EQ(program.secondStart({program.databasePath()}), 0);
    EXPECT_EQ(program.mainWindow().Documents->count(), 2);
    EXPECT_EQ(program.memoWindow().DBPfad, program.databasePath());
    EXPECT_TRUE(program.answers().shown().isEmpty());
}

TEST(SecondStart, AHandedOverLinkIsFollowedAndAMissingMemoDocumentIsRefused)
{
    const struct
    {
        QString argument;
        QString prompt;
    } cases[] = {
            // The link's database file is gone: following it says so.
            {u"L|M/home/zoë/Memos.qxr|{0A1B2C3D-0000-1111-2222-333344445555}|"
             u"{0A1B2C3D-0000-1111-2222-333344445556}|12"_s,
             u"The database to which this link refers, has been deleted or moved."_s},
            {u"/home/zoë/Brief an O'Neil.qxo"_s, u"Unrecognizable document format."_s},
    };
    test::RunningProgram program;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.argument.toStdString());
        const qsizetype before = program.answers().shown().size();
        program.answers().answer(AnswerOk);
        EXPECT_EQ(program.secondStart({c.argument}), 0);
        ASSERT_EQ(program.answers().shown().size(), before + 1);
        EXPECT_EQ(program.answers().shown().last().prompt, c.prompt);
        EXPECT_EQ(program.mainWindow().Documents->count(), 1);
    }
}

TEST(SecondStart, ALinkToAnElementOfTheOpenDatabaseSelectsIt)
{
    test::RunningProgram program;
    const QString id = program.newTextMemo();
    program.clickNode(u"{00000001-0000-0000-0000-000000000000}"_s);
    const frmMemo &memo = program.memoWindow();
    const QString link = u"L|M"_s + memo.DBPfad + u"|"_s + memo.aktDBID + u"|"_s + id + u"||"_s;
    EXPECT_EQ(program.secondStart({link}), 0);
    EXPECT_EQ(program.memoWindow().aktNode.DataKey, id);
    EXPECT_TRUE(program.answers().shown().isEmpty());
}

// The save question used to run inside the hand-over socket's signal: once the sender had gone,
// the answer ended the program with a crash and the typed text was lost.
TEST(SecondStart, WithAChangedMemoTheAnswerCountsAfterTheSenderHasGone)
{
    answerAfterTheSenderHasGone({});
}

TEST(SecondStart, WithAChangedServerMemoTheAnswerCountsAfterTheSenderHasGone)
{
    QX_REQUIRE_PG(pg);
    answerAfterTheSenderHasGone(pg);
}

// Two hand-overs at once used to nest their questions: the second one's stayed hidden.
TEST(SecondStart, TwoHandOversAtOnceOpenBothFilesOneAfterTheOtherWithOneQuestion)
{
    ChangedMemo scene;
    test::RunningProgram &program = scene.program;
    QTemporaryDir dir;
    const QString first = copyOfTheEmptyDatabase(dir, u"Erste.qxr"_s);
    const QString second = copyOfTheEmptyDatabase(dir, u"Zweite.qxr"_s);
    program.answers().answer(AnswerYes);

    const std::unique_ptr<QProcess> one = program.beginSecondStart({first});
    const std::unique_ptr<QProcess> two = program.beginSecondStart({second});
    EXPECT_EQ(program.finishSecondStart(*one), 0);
    EXPECT_EQ(program.finishSecondStart(*two), 0);
    ASSERT_TRUE(serveUntil([&] { return scene.openPaths().size() == 3; }));

    QStringList opened = scene.openPaths().mid(1);
    opened.sort();
    EXPECT_EQ(opened, (QStringList{first, second}));
    EXPECT_EQ(program.answers().shown().size(), 1);
    EXPECT_EQ(scene.storedText().trimmed(), Typed);
}
