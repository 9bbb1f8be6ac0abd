// A memo file that an import has made large, as a user meets it in the running program: the
// start reads little of it, a save writes the memo and nothing else, compacting it gives it
// large pages, and a damaged page met after the opening turns it read-only.
#include <database/MemoSchema.h>
#include <memowindow/frmMemo.h>
#include <platform/ado/Connection.h>
#include <platform/treeview/TreeView.h>

#include <support/MemoDatabaseFixture.h>
#include <support/ProcessReads.h>
#include <support/QtGtest.h>
#include <support/RunningProgram.h>
#include <support/TestEnvironment.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;
using namespace qx;

namespace {

enum { AnswerOk = 1 };
constexpr qint64 SmallPages = 4096;
constexpr qint64 LargePages = 16384;

// A copy of the template with count memos of 1,500 characters of plain text below the root.
QString grownFile(const QTemporaryDir &dir, int count)
{
    const QString path = dir.filePath(u"Großes Archiv.qxr"_s);
    QFile::copy(test::binDir() + u"/res/mem.tpl"_s, path);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    platform::ado::Connection db;
    platform::ado::ConnectionOptions options;
    options.dataSource = path;
    db.Open(options);
    test::insertManyMemos(db, MemoSchema::RootID, count, 1500);
    return path;
}

// A look of the test's own at the file, closed again at once: compacting needs it alone.
template<typename Look>
auto lookAt(const QString &path, const Look &look)
{
    platform::ado::Connection db;
    platform::ado::ConnectionOptions options;
    options.dataSource = path;
    options.readOnly = true;
    db.Open(options);
    return look(db);
}

qint64 pageSizeOf(const QString &path)
{
    return lookAt(path, [](platform::ado::Connection &db) {
        return db.Execute(u"PRAGMA page_size"_s).Value(0).toLongLong();
    });
}

} // namespace

TEST(GrownMemoFile, TheStartReadsLittleOfALargeFileThatWasClosedCleanly)
{
    QTemporaryDir dir;
    const QString path = grownFile(dir, 12000);
    ASSERT_GT(QFileInfo(path).size(), 24 << 20);

    const qint64 before = test::bytesReadByThisProcess();
    test::RunningProgram program({true, {}, path, {}});
    const qint64 read = test::bytesReadByThisProcess() - before;
    ASSERT_TRUE(program.hasMemoWindow());
    EXPECT_TRUE(program.tree().node(u"{AAAAAAAA-0000-4000-8000-000000012000}"_s));
    // The program's own files (settings, pictures) take some hundred kilobytes of it.
    EXPECT_LT(read, 4 << 20) << "read " << read << " bytes";
}

TEST(GrownMemoFile, ASaveKeepsItsSmallPagesAndCompactingGivesItLargeOnes)
{
    QTemporaryDir dir;
    const QString path = grownFile(dir, 800);
    ASSERT_GT(QFileInfo(path).size(), 1 << 20);
    ASSERT_EQ(pageSizeOf(path), SmallPages);

    test::RunningProgram program({true, {}, path, {}});
    const QString id = program.newTextMemo();
    program.typeText(u"Grüße aus dem großen Archiv"_s);
    program.click(program.memoBars(), u"Save"_s);
    ASSERT_FALSE(program.saveEnabled());
    EXPECT_EQ(pageSizeOf(path), SmallPages) << "the save rewrote the file";

    program.answers().answer(AnswerOk); // "compressed successfully": OK opens it again
    program.clickMenuItem(program.mainBars(), u"mnuExtras"_s, u"Reorg"_s);
    ASSERT_TRUE(program.hasMemoWindow());
    EXPECT_EQ(pageSizeOf(path), LargePages);
    EXPECT_EQ(lookAt(path,
                     [&id](platform::ado::Connection &db) {
                         return test::storedPlainText(db, u"Memos"_s, id).trimmed();
                     }),
              u"Grüße aus dem großen Archiv"_s);
}

// The opening reads only some pages: a damaged page that a click meets later turns the file
// read-only with a message, and nothing is written to it from then on.
TEST(GrownMemoFile, ADamagedPageThatAClickMeetsMakesTheFileReadOnly)
{
    QTemporaryDir dir;
    const QString path = grownFile(dir, 800);
    QString damagedMemo;
    qint64 damagedPage = 0;
    const qint64 pageSize = pageSizeOf(path);
    {
        platform::ado::Connection db;
        platform::ado::ConnectionOptions options;
        options.dataSource = path;
        db.Open(options);
        db.Execute(u"INSERT INTO Memos_Texte (MemoID, RTF) SELECT MemoID, randomblob(1500) "
                   u"FROM Memos_Raw ORDER BY MemoID"_s);
        damagedMemo = db.Execute(u"SELECT MemoID FROM Memos_Texte ORDER BY rowid DESC LIMIT 1"_s)
                              .Value(0)
                              .toString();
        // The rightmost leaf: the opening's look at the table's first pages never reaches it.
        damagedPage = db.Execute(u"SELECT pageno FROM dbstat WHERE name='Memos_Texte' AND "
                                 u"pagetype='leaf' ORDER BY path DESC LIMIT 1"_s)
                              .Value(0)
                              .toLongLong();
    }
    ASSERT_GT(damagedPage, 2);
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        file.seek((damagedPage - 1) * pageSize);
        file.write(QByteArray(pageSize, char(0xA5)));
    }

    test::RunningProgram program({true, {}, path, {}});
    ASSERT_TRUE(program.hasMemoWindow());
    EXPECT_TRUE(program.memoWindow().lblReadOnly->isHidden());
    program.answers().answer(AnswerOk).answer(AnswerOk);
    program.clickNode(damagedMemo);
    QTest::qWait(0);
    QCoreApplication::processEvents();

    EXPECT_FALSE(program.memoWindow().lblReadOnly->isHidden());
    EXPECT_TRUE(program.memoWindow().lblReadOnly->text().contains(u"Read-only: the file is damaged"_s));
    QStringList titles;
    for (const test::ShownBox &box : program.answers().shown())
        titles << box.title + u": "_s + box.prompt.left(60);
    EXPECT_TRUE(std::any_of(program.answers().shown().cbegin(),
                            program.answers().shown().cend(),
                            [](const test::ShownBox &box) {
                                return box.prompt.startsWith(u"The Memo-Database is damaged"_s);
                            }))
            << titles.join(u" | "_s).toStdString();
    const QDateTime before = QFileInfo(path).lastModified();
    EXPECT_THROW(program.memoWindow().DB->Execute(u"UPDATE Konfig SET Setting='x'"_s),
                 platform::ado::DatabaseError);
    EXPECT_EQ(QFileInfo(path).lastModified(), before);
}
