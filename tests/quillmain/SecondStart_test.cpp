// A second start of the program hands its argument to the running one, which acts on it.
#include <core/Global.h>
#include <mainwindow/frmMDI.h>
#include <memowindow/frmMemo.h>
#include <platform/docking/DocumentHost.h>
#include <platform/textcontrol/TextControl.h>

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

// A text memo with typed, unsaved text; the program saves only when the user says so.
struct ChangedMemo
{
    test::RunningProgram program{test::RunningProgram::Start{/*autoSave*/ false, {}, {}, {}}};
    QString id;

    ChangedMemo()
    {
        id = program.newTextMemo();
        program.typeText(Typed);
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

TEST(SecondStart, AHandedOverLinkIsFollowedAndAMemoDocumentSaysItsFeatureIsNotBuiltYet)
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
            {u"/home/zoë/Brief an O'Neil.qxo"_s,
             u"\"Importing a memo document\" is not available yet in this version of Quillbox."_s},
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
    const struct
    {
        const char *name;
        int answer;
        bool opensTheFile;
    } cases[] = {{"Yes", AnswerYes, true}, {"Cancel", AnswerCancel, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ChangedMemo scene;
        test::RunningProgram &program = scene.program;
        ASSERT_TRUE(program.saveEnabled());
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
            EXPECT_EQ(scene.openPaths(), (QStringList{program.databasePath(), other}));
            EXPECT_EQ(program.storedText(scene.id).trimmed(), Typed);
        } else {
            // Cancel keeps the user on the memo, its text unsaved and still there.
            EXPECT_EQ(scene.openPaths(), QStringList{program.databasePath()});
            EXPECT_EQ(program.memoWindow().aktNode.DataKey, scene.id);
            EXPECT_TRUE(program.saveEnabled());
            EXPECT_EQ(program.editor().text(), Typed);
            EXPECT_TRUE(program.storedText(scene.id).isEmpty());
            program.answers().answer(AnswerNo); // the program's end asks once more
        }
    }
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
    EXPECT_EQ(program.storedText(scene.id).trimmed(), Typed);
}
