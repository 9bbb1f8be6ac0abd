// A program killed in the middle of a deletion leaves the memo file as it was before the
// deletion or as it is after it, never in between: a child process runs the deletion on the
// file and is killed with SIGKILL at a chosen step.
#include <tree/DeletionWriter.h>

#include <database/MemoSchema.h>
#include <memosession/MemoSession.h>
#include <platform/ado/Command.h>
#include <platform/ado/Connection.h>

#include <support/MemoDatabaseFixture.h>
#include <support/QtGtest.h>

#include <QCoreApplication>
#include <QProcess>

#include <csignal>

using namespace Qt::Literals::StringLiterals;
using namespace qx;
namespace ado = qx::platform::ado;

namespace {

// mid(1, 8) skips the opening brace, so this id gives the working area the name tmpUsrCCCCCCCC.
const QString User = u"{CCCCCCCC-0000-4000-8000-000000000003}"_s;

void run(ado::Connection &db, const QString &sql, const QVariantList &values)
{
    ado::ExecuteWith(db, sql, values);
}

// Every element row with its folder and mark, and the content rows, in one text.
QString fingerprint(ado::Connection &db)
{
    QString text;
    // Sorted by ID, so that equal contents give equal text whatever order the rows are stored in.
    // An element reads as ID>Parent/Del, with nothing after the slash while Del is NULL.
    for (ado::Recordset rs = db.Execute(u"SELECT ID, Parent, Del FROM Memos ORDER BY ID"_s);
         !rs.IsEOF();
         rs.MoveNext())
        text += rs.Value(0).toString() + u'>' + rs.Value(1).toString() + u'/'
                + rs.Value(2).toString() + u'\n';
    for (const char16_t *table : {u"Memos_Texte", u"Memos_Raw", u"Memos_Com"})
        text += QString::fromUtf16(table) + u": "_s
                + db.Execute(u"SELECT COUNT(*) FROM "_s + QString::fromUtf16(table))
                          .Value(0)
                          .toString()
                + u'\n';
    return text;
}

// Any name other than bin, not just good, means deletion for good.
DeletionWriter::Kind kindOf(const QString &name)
{
    return name == u"bin"_s ? DeletionWriter::Kind::IntoBin : DeletionWriter::Kind::ForGood;
}

} // namespace

// The child's part: deletes the folder given in the environment and kills itself at the step.
TEST(KilledDeletion, DISABLED_ChildDeletesAndDiesAtTheStep)
{
    // The parent test hands everything over through the environment; started without it, the child
    // stops here before it opens a file.
    const QString path = qEnvironmentVariable("QX_KILL_DB");
    ASSERT_FALSE(path.isEmpty());
    ado::Connection db;
    ado::ConnectionOptions options;
    options.dataSource = path;
    db.Open(options);
    MemoSession session;
    session.DB = &db;
    session.MemoTable = u"Memos"_s;
    session.UserID = User;
    session.DeletionArea = u"tmpUsr"_s + User.mid(1, 8);
    DeletionWriter writer(session);
    const QString killAt = qEnvironmentVariable("QX_KILL_STEP");
    // SIGKILL cannot be caught, so no destructor, rollback or close runs in the child, just as
    // when a program is killed from outside.
    writer.afterStep = [&](const QString &step) {
        if (step == killAt)
            std::raise(SIGKILL);
    };
    writer.Write(kindOf(qEnvironmentVariable("QX_KILL_KIND")), {qEnvironmentVariable("QX_KILL_ID")});
}

TEST(KilledDeletion, LeavesTheFileAsBeforeOrAsAfter)
{
    // Each kind also has a run to the end, which shows that the child really deletes when nothing
    // stops it.
    const struct
    {
        const char *kind;
        const char *step; // "" runs to the end
        bool killed;
    } cases[] = {{"bin", "moved", true},
                 {"bin", "marked", true},
                 {"bin", "", false},
                 {"good", "area", true},
                 {"good", "deleted", true},
                 {"good", "", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.step);
        test::TempMemoFile file;
        ado::Connection &db = file.conn();
        // Builds a chain of three folders, each in the one before, with a memo in each: six
        // elements and three rows in each content table. top keeps the first folder, whose
        // deletion takes in all six.
        QString folder = MemoSchema::RootID;
        QString top;
        for (int level = 1; level <= 3; ++level) {
            const QString id = MemoSchema::NewGuid();
            run(db,
                u"INSERT INTO Memos (ID, Parent, Pos, Typ, Titel) VALUES (?, ?, 1, 2, 'Ebene')"_s,
                {id, folder});
            const QString memo = MemoSchema::NewGuid();
            run(db,
                u"INSERT INTO Memos (ID, Parent, Pos, Typ, Titel) VALUES (?, ?, 2, 10, 'Notiz')"_s,
                {memo, id});
            run(db, u"INSERT INTO Memos_Texte (MemoID, RTF) VALUES (?, NULL)"_s, {memo});
            run(db, u"INSERT INTO Memos_Raw (MemoID, Raw) VALUES (?, 'Text')"_s, {memo});
            run(db,
                u"INSERT INTO Memos_Com (ID, MemoID, CInf) VALUES (?, ?, 'Anmerkung')"_s,
                {MemoSchema::NewGuid(), memo});
            if (top.isEmpty())
                top = id;
            folder = id;
        }
        const QString before = fingerprint(db);

        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"QX_KILL_DB"_s, file.path());
        env.insert(u"QX_KILL_ID"_s, top);
        env.insert(u"QX_KILL_KIND"_s, QString::fromLatin1(c.kind));
        env.insert(u"QX_KILL_STEP"_s, QString::fromLatin1(c.step));
        child.setProcessEnvironment(env);
        // The child is this same executable, narrowed to the one disabled test; without the first
        // flag gtest would skip it and the child would end normally with nothing deleted.
        child.start(QCoreApplication::applicationFilePath(),
                    {u"--gtest_also_run_disabled_tests"_s,
                     u"--gtest_filter=KilledDeletion.DISABLED_ChildDeletesAndDiesAtTheStep"_s});
        ASSERT_TRUE(child.waitForFinished(30000));
        if (c.killed) {
            // A death by signal is reported as CrashExit. This also catches a step name the writer
            // never reports, since the child would then finish normally.
            EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);
        } else {
            EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
            EXPECT_EQ(child.exitCode(), 0) << child.readAllStandardOutput().toStdString();
        }

        const QString now = fingerprint(db);
        // All six elements carry a mark after going into the bin. Deleting for good leaves 2 rows
        // in Memos, the ones a new file holds before the loop adds its six.
        const bool done = c.kind == std::string("bin")
                                  ? db.Execute(u"SELECT COUNT(*) FROM Memos WHERE Del IS NOT NULL"_s)
                                                    .Value(0)
                                                    .toInt()
                                            == 6
                                  : db.Execute(u"SELECT COUNT(*) FROM Memos"_s).Value(0).toInt()
                                            == 2;
        // Each kill in the table has to leave the old state exactly, so these steps must come
        // before the deletion is committed; a step after that point would need the other check.
        if (c.killed)
            EXPECT_EQ(now, before);
        else
            EXPECT_TRUE(done) << now.toStdString();
    }
}
