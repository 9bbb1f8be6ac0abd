// A second start of the program hands its argument to the running one, which acts on it.
#include <core/Global.h>
#include <mainwindow/frmMDI.h>
#include <memowindow/frmMemo.h>
#include <platform/docking/DocumentHost.h>

#include <support/QtGtest.h>
#include <support/RunningProgram.h>
#include <support/TestEnvironment.h>

#include <QFile>
#include <QTemporaryDir>

using namespace Qt::Literals::StringLiterals;
using namespace qx;

namespace {

enum { AnswerOk = 1 };

QString copyOfTheEmptyDatabase(const QTemporaryDir &dir, const QString &name)
{
    const QString path = dir.filePath(name);
    QFile::copy(test::binDir() + u"/res/mem.tpl"_s, path);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    return path;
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
