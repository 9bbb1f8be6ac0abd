// Memo files start small and move to large pages when they are compacted once they hold
// enough memos.
#include <database/CompactMemoDB.h>
#include <database/MemoFilePages.h>
#include <database/MemoSchema.h>

#include <support/MemoDatabaseFixture.h>
#include <support/QtGtest.h>

#include <platform/ado/Command.h>

#include <QDateTime>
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
    // One transaction for the whole batch; otherwise SQLite would commit each insert by itself,
    // which is slow for hundreds of memos.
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
        // Repeated 150 times, "Wort 5 " gives 1,050 characters and "Wort 100 " gives 1,350, so
        // several hundred memos are enough to pass the growth limit.
        raw.Parameters(1).Value = u"Wort %1 "_s.arg(i).repeated(150);
        raw.Execute();
    }
    db.CommitTrans();
}

// Counts the plain-text copies; addMemos writes exactly one for each memo.
qint64 memoCount(platform::ado::Connection &db)
{
    return db.Execute(u"SELECT COUNT(*) FROM Memos_Raw"_s).Value(0).toLongLong();
}

// Looks at the file through its own read-only connection, so that checking the result cannot
// change it.
qint64 pageSizeOf(const QString &path)
{
    platform::ado::Connection db;
    platform::ado::ConnectionOptions options;
    options.dataSource = path;
    options.readOnly = true;
    db.Open(options);
    return pragma(db, u"page_size"_s);
}

} // namespace

TEST(MemoFilePages, AnEmptyNewFileIsSmallAndStaysSmallWhenCompacted)
{
    test::TempMemoFile file;
    EXPECT_LT(QFileInfo(file.path()).size(), 200 * 1024);
    const qint64 small = pragma(file.conn(), u"page_size"_s);
    EXPECT_LT(small, MemoFilePages::LargePageSize);
    // CompactedPageSize tells in advance what compacting will choose; the page size read after
    // CompactFile must agree with it.
    EXPECT_EQ(MemoFilePages::CompactedPageSize(file.conn()), small);
    // CompactFile works on the path, so the fixture's connection has to let go of the file first.
    file.conn().Close();
    ASSERT_TRUE(ADOZeugs::CompactFile(file.path()));
    EXPECT_EQ(pageSizeOf(file.path()), small);
    EXPECT_LT(QFileInfo(file.path()).size(), 200 * 1024);
}

TEST(MemoFilePages, AFilePastAMegabyteGetsLargePagesWhenCompactedAndKeepsEveryMemo)
{
    test::TempMemoFile file;
    addMemos(file.conn(), 100);
    EXPECT_LT(MemoFilePages::CompactedPageSize(file.conn()), MemoFilePages::LargePageSize)
            << "still small";
    // Together with the first hundred this makes the 800 memos counted after compacting.
    addMemos(file.conn(), 700);
    // Asserted because the expectations below mean nothing if the file has not reached the limit.
    ASSERT_GE(QFileInfo(file.path()).size(), MemoFilePages::GrowAtBytes);
    EXPECT_EQ(MemoFilePages::CompactedPageSize(file.conn()), MemoFilePages::LargePageSize);
    file.conn().Close();

    ASSERT_TRUE(ADOZeugs::CompactFile(file.path()));
    platform::ado::Connection compacted;
    platform::ado::ConnectionOptions options;
    options.dataSource = file.path();
    compacted.Open(options);
    EXPECT_EQ(pragma(compacted, u"page_size"_s), MemoFilePages::LargePageSize);
    EXPECT_EQ(memoCount(compacted), 800);
    EXPECT_EQ(compacted.Execute(u"PRAGMA integrity_check"_s).Value(0).toString(), u"ok"_s);
    // The choice is stable: a file that already has large pages is not sent back to small ones by
    // the next compacting.
    EXPECT_EQ(MemoFilePages::CompactedPageSize(compacted), MemoFilePages::LargePageSize)
            << "large pages stay";
}
