// A save killed between its writes (SIGKILL of a real process, stopped there by the storage
// layer's seam) leaves the memo file with the old memo or the new one, never a mix, and the next
// opening rolls the left-over journal back without a word.
#include <database/MemoSchema.h>
#include <platform/ado/Command.h>

#include <support/ChildProcess.h>
#include <support/MemoDatabaseFixture.h>
#include <support/QtGtest.h>

#include <QElapsedTimer>
#include <QFile>

#include <iostream>

using namespace Qt::Literals::StringLiterals;
using namespace qx;

namespace {

const QString Memo = u"{EEEEEEEE-0000-4000-8000-000000000001}"_s;
const QString Login = u"Zoë O'Brien"_s;
const QString EarlierEditor = u"{EEEEEEEE-0000-4000-8000-0000000000FF}"_s;

QVariant value(platform::ado::Connection &conn, const QString &sql)
{
    platform::ado::Command cmd(conn, sql);
    const platform::ado::Recordset rs = cmd.Execute();
    return rs.IsEOF() ? QVariant() : rs.Value(0);
}

TEST(MemoStorageKill, ASaveKilledBetweenItsWritesLeavesTheOldOrTheNewMemoAndTheJournalIsRolledBack)
{
    test::TempMemoFile file;
    {
        platform::ado::Command memo(
                file.conn(),
                u"INSERT INTO Memos (ID,Parent,Pos,Typ,Titel,LastEdit,LastUsr) VALUES(?,?,1,10,'Kill',?,?)"_s);
        memo.Parameters(memo.Append(platform::ado::adGUID)).Value = Memo;
        memo.Parameters(memo.Append(platform::ado::adGUID)).Value = MemoSchema::RootID;
        memo.Parameters(memo.Append(platform::ado::adDate)).Value = QDateTime(QDate(2024, 1, 2),
                                                                              QTime(3, 4, 5));
        memo.Parameters(memo.Append(platform::ado::adGUID)).Value = EarlierEditor;
        memo.Execute();
    }
    const QString db = u"file:"_s + file.path();
    const QStringList steps{u"StampClaimed"_s,
                            u"ContentWritten"_s,
                            u"PlainTextWritten"_s,
                            u"Committed"_s};
    constexpr int Iterations = 300;

    QString stored;          // the text of the last save that committed ("" before the first)
    QString written;         // the text the last killed save was writing
    QString killedAt;        // where it was killed
    QString storedStamp;     // the stamp that belongs to stored
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < Iterations; ++i) {
        const QString step = steps.at(i % steps.size());
        const QString text = u"Fassung %1 für Zoë"_s.arg(i);
        SCOPED_TRACE(u"save %1 stopped at %2, the one before at %3"_s.arg(i).arg(step, killedAt)
                             .toStdString());
        test::ChildProcess child;
        ASSERT_TRUE(child.start(QStringLiteral(QX_MEMO_STORAGE_CHILD),
                                {u"kill-save"_s, db, Login, Memo, step, text}))
                << child.errorText().toStdString();

        const auto opened = child.next(u"opened"_s);
        ASSERT_TRUE(opened) << child.errorText().toStdString();
        const bool killedInside = i > 0 && killedAt != u"Committed";
        // A kill inside the transaction leaves its journal; the opening rolled it back silently
        // (any message would have ended the child with a "box" report).
        EXPECT_EQ(opened->value(u"journalBefore"_s).toBool(), killedInside);
        EXPECT_FALSE(opened->value(u"journalAfter"_s).toBool());

        const auto read = child.next(u"read"_s);
        ASSERT_TRUE(read) << child.errorText().toStdString();
        if (killedAt == u"Committed") {
            stored = written;
            EXPECT_NE(read->value(u"stamp"_s).toString(), storedStamp);
            storedStamp = read->value(u"stamp"_s).toString();
        } else if (i > 0) {
            EXPECT_EQ(read->value(u"stamp"_s).toString(), storedStamp);
        } else {
            storedStamp = read->value(u"stamp"_s).toString();
        }
        // Content, plain text and stamp all old, or all new.
        EXPECT_EQ(read->value(u"content"_s).toString(), stored);
        EXPECT_EQ(read->value(u"raw"_s).toString(), stored);

        ASSERT_TRUE(child.next(u"stopped"_s)) << child.errorText().toStdString();
        child.kill();
        written = text;
        killedAt = step;
        if (HasFailure())
            break;
    }
    const qint64 elapsed = clock.elapsed();

    // The test's own connection is the next opening now.
    if (killedAt == u"Committed")
        stored = written;
    EXPECT_EQ(value(file.conn(), u"PRAGMA integrity_check"_s).toString(), u"ok"_s);
    EXPECT_FALSE(QFile::exists(file.path() + u"-journal"_s));
    EXPECT_EQ(value(file.conn(), u"SELECT Raw FROM Memos_Raw WHERE MemoID='%1'"_s.arg(Memo)).toString(),
              stored);
    EXPECT_EQ(value(file.conn(), u"SELECT COUNT(*) FROM Memos_Texte"_s).toInt(), 1);
    std::cout << "[ saves    ] " << Iterations << " saves killed between their writes in "
              << elapsed << " ms\n";
    RecordProperty("killedSaves", Iterations);
}

} // namespace
