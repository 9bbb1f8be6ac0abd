// Memo files start small and move to large pages once they hold enough memos.
#include <database/MemoFilePages.h>
#include <database/MemoSchema.h>

#include <support/MemoDatabaseFixture.h>
#include <support/QtGtest.h>

#include <platform/ado/Command.h>

#include <QDateTime>
#include <QElapsedTimer>
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;
using namespace qx;

namespace {

qint64 pragma(platform::ado::Connection &db, const QString &name)
{
    return db.Execute(u"PRAGMA "_s + name).Value(0).toLongLong();
}

// Memos with plain-text copies of some 1,500 characters each.
void addMemos(platform::ado::Connection &db, int count)
{
    platform::ado::Command raw(db, u"INSERT INTO Memos_Raw (MemoID, Raw) VALUES (?, ?)"_s);
    raw.Append(platform::ado::adGUID);
    raw.Append(platform::ado::adLongVarWChar);
    db.BeginTrans();
    for (int i = 0; i < count; ++i) {
        const QString id = MemoSchema::NewGuid();
        test::insertTextMemo(db,
                             u"Memos"_s,
                             id,
                             MemoSchema::RootID,
                             u"Notiz %1"_s.arg(i),
                             QDateTime::currentDateTime(),
                             MemoSchema::NewGuid());
        raw.Parameters(0).Value = id;
        raw.Parameters(1).Value = u"Wort %1 "_s.arg(i).repeated(150);
        raw.Execute();
    }
    db.CommitTrans();
}

qint64 memoCount(platform::ado::Connection &db)
{
    return db.Execute(u"SELECT COUNT(*) FROM Memos_Raw"_s).Value(0).toLongLong();
}

} // namespace

TEST(MemoFilePages, AnEmptyNewFileIsSmall)
{
    test::TempMemoFile file;
    EXPECT_LT(QFileInfo(file.path()).size(), 200 * 1024);
    EXPECT_LT(pragma(file.conn(), u"page_size"_s), MemoFilePages::LargePageSize);
    EXPECT_FALSE(MemoFilePages::GrowWhenFull(file.conn()));
}

TEST(MemoFilePages, AFilePastAMegabyteGetsLargePagesAndKeepsEveryMemo)
{
    test::TempMemoFile file;
    addMemos(file.conn(), 100);
    EXPECT_FALSE(MemoFilePages::GrowWhenFull(file.conn())) << "still small";
    addMemos(file.conn(), 700);
    ASSERT_GE(QFileInfo(file.path()).size(), MemoFilePages::GrowAtBytes);

    // Not inside a transaction: the rewrite would end it.
    file.conn().BeginTrans();
    EXPECT_FALSE(MemoFilePages::GrowWhenFull(file.conn()));
    file.conn().CommitTrans();

    EXPECT_TRUE(MemoFilePages::GrowWhenFull(file.conn()));
    EXPECT_EQ(pragma(file.conn(), u"page_size"_s), MemoFilePages::LargePageSize);
    EXPECT_EQ(memoCount(file.conn()), 800);
    EXPECT_EQ(file.conn().Execute(u"PRAGMA integrity_check"_s).Value(0).toString(), u"ok"_s);
    EXPECT_FALSE(MemoFilePages::GrowWhenFull(file.conn())) << "once";
}

TEST(MemoFilePages, AFileThatAnotherConnectionHoldsIsLeftForLaterWithoutWaiting)
{
    test::TempMemoFile file;
    addMemos(file.conn(), 800);
    platform::ado::Connection other;
    platform::ado::ConnectionOptions options;
    options.dataSource = file.path();
    other.Open(options);
    other.BeginTrans();

    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(MemoFilePages::GrowWhenFull(file.conn()));
    EXPECT_LT(clock.elapsed(), 1000) << "it waited for the other connection";
    EXPECT_LT(pragma(file.conn(), u"page_size"_s), MemoFilePages::LargePageSize);

    other.RollbackTrans();
    EXPECT_TRUE(MemoFilePages::GrowWhenFull(file.conn()));
    EXPECT_EQ(memoCount(file.conn()), 800);
}
