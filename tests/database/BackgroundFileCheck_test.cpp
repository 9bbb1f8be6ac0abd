// The check of every page of an open memo file in the background: what it finds, when it runs,
// and that the window's own saves go through while it reads.
#include <database/BackgroundFileCheck.h>
#include <database/MemoSchema.h>
#include <platform/ado/Command.h>
#include <platform/ado/Connection.h>

#include <support/QtGtest.h>
#include <support/TestEnvironment.h>

#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <functional>

using namespace Qt::Literals::StringLiterals;
using qx::BackgroundFileCheck;
namespace ado = qx::platform::ado;

namespace {

// Hands the open connection to the caller, who owns it. Tests that prepare a file keep it in a
// block of its own, so it is gone before the window's connection opens.
std::unique_ptr<ado::Connection> openFile(const QString &path)
{
    auto conn = std::make_unique<ado::Connection>();
    ado::ConnectionOptions options;
    options.dataSource = path;
    conn->Open(options);
    return conn;
}

// count memos below the root, with ids as the program makes them.
void addElements(ado::Connection &db, int count)
{
    // The LIMIT inside the recursive part bounds all rows of n, the first one included, so a count
    // of 3000 gives i = 1 to 3000. printf pads i to twelve digits: i = 7 makes an id ending in
    // 000000000007, so the ids stay distinct and of equal length.
    ado::Command insert(db,
                        u"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n LIMIT ?) "
                        u"INSERT INTO Memos (ID, Parent, Pos, Typ, Titel) "
                        u"SELECT printf('{7E57DA7A-0000-4000-8000-%012d}', i), ?, i, 10, "
                        u"'Notiz ' || i FROM n"_s);
    // Parameters are bound in the order of the question marks: the row limit first, then the
    // parent. Append returns the index that Parameters takes.
    insert.Parameters(insert.Append(ado::adInteger)).Value = count;
    insert.Parameters(insert.Append(ado::adVarWChar, 38)).Value = qx::MemoSchema::RootID;
    insert.Execute();
}

// The last page of an index overwritten: no statement of the opening reads it.
void damageDeepPage(const QString &path, const QString &index)
{
    qint64 page = 0, pageSize = 0;
    {
        // The connection lives in this block alone, so SQLite has let go of the file before it is
        // overwritten with plain file access below.
        const auto db = openFile(path);
        pageSize = db->Execute(u"PRAGMA page_size"_s).Value(0).toLongLong();
        // SQLite's dbstat table has one row for each page of a table or index; the highest page
        // number is the page to damage.
        ado::Command last(*db, u"SELECT MAX(pageno) FROM dbstat WHERE name=?"_s);
        last.Parameters(last.Append(ado::adVarWChar, 255)).Value = index;
        page = last.Execute().Value(0).toLongLong();
    }
    QFile file(path);
    // A fatal assertion needs a function returning void, and it leaves this helper but not the
    // test that called it.
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // SQLite counts pages from 1: with pages of 4096 bytes, page 5 starts at byte 16384.
    file.seek((page - 1) * pageSize);
    // Exactly one page is replaced, its header included, and the file keeps its length, so the
    // neighbouring pages stay as they were.
    file.write(QByteArray(pageSize, char(0xA5)));
}

// One state of the file and what the check has to say about it. prepare runs on the file the
// fixture has filled, before the window opens it.
struct FileCase
{
    // Also becomes the last part of the test's name, so it must be unique and may hold letters and
    // digits only.
    const char *name;
    std::function<void(const QString &path)> prepare;
    QString finding; // part of what the check reports; empty: it reports nothing
};

// GoogleTest finds this by argument type, so it must stay in the namespace of FileCase; without it
// a failure would print the parameter as raw bytes.
void PrintTo(const FileCase &c, std::ostream *os)
{
    *os << c.name;
}

// Gives each test its own filled file in its own temporary folder. IdleMs, MaxBytes and the memory
// of files already checked are static and outlive a test, so the constructor and destructor reset
// them.
class BackgroundFileCheckTest : public testing::Test
{
protected:
    BackgroundFileCheckTest()
    {
        BackgroundFileCheck::ForgetChecked();
        // m_idleMs already holds the former value, because member initialisers run before this
        // body.
        BackgroundFileCheck::IdleMs = 0;
        QFile::copy(qx::test::binDir() + u"/res/mem.tpl"_s, m_path);
        // QFile::copy takes over the permissions of its source, so the copy of a read-only
        // template could not be written to.
        QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner);
        // The connection is a temporary that ends with this statement, so the test starts with
        // nobody holding the file.
        addElements(*openFile(m_path), 3000);
    }
    ~BackgroundFileCheckTest() override
    {
        BackgroundFileCheck::IdleMs = m_idleMs;
        BackgroundFileCheck::MaxBytes = m_maxBytes;
        BackgroundFileCheck::ForgetChecked();
    }

    // The check's finding on the file as the window has it open; "(none)" when it ended without.
    QString checked(ado::Connection &window)
    {
        BackgroundFileCheck check(m_path, window);
        // The spy must listen before start(), or an early Finished could be missed.
        QSignalSpy finished(&check, &BackgroundFileCheck::Finished);
        // False means that nothing was started: the file was checked before in this program run,
        // or is larger than MaxBytes.
        if (!check.start())
            return u"(not due)"_s;
        // wait() runs the event loop, for 20 seconds at the longest. Running out of time gives
        // "(none)", which differs from the empty text reported for a sound file.
        if (!finished.wait(20000))
            return u"(none)"_s;
        return finished.at(0).at(0).toString();
    }

    // Must stay declared before m_path, whose initialiser asks it for the path.
    QTemporaryDir m_dir;
    const QString m_path = m_dir.filePath(u"Notizen von Jürgen.qxr"_s);
    const int m_idleMs = BackgroundFileCheck::IdleMs;
    const qint64 m_maxBytes = BackgroundFileCheck::MaxBytes;
};

class BackgroundFileCheckFinds : public BackgroundFileCheckTest,
                                 public testing::WithParamInterface<FileCase>
{};

// The file is damaged before the window opens it, so the case also requires that the opening
// itself succeeds.
TEST_P(BackgroundFileCheckFinds, WhatTheOpeningDidNotRead)
{
    const FileCase &c = GetParam();
    c.prepare(m_path);
    const auto window = openFile(m_path);
    const QString finding = checked(*window);
    // An empty finding needs the exact comparison: every string contains the empty one, so
    // contains() would also accept "(none)" or "(not due)".
    if (c.finding.isEmpty())
        EXPECT_EQ(finding, QString());
    else
        EXPECT_TRUE(finding.contains(c.finding)) << finding.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
        Files,
        BackgroundFileCheckFinds,
        testing::Values(
                FileCase{"Sound", [](const QString &) {}, {}},
                FileCase{"DeepIndexPageDamaged",
                         [](const QString &p) { damageDeepPage(p, u"Memos_Parent"_s); },
                         u"Page"_s},
                FileCase{"IdsDifferOnlyInCase",
                         [](const QString &p) {
                             // The two ids are equal but for AB17 and ab17, and the finding must
                             // name both in their own spelling.
                             const auto db = openFile(p);
                             db->Execute(u"INSERT INTO Memos (ID, Parent, Pos, Typ, Titel) VALUES "
                                         u"('{7E57DA7A-0000-4000-8000-00000000AB17}', "
                                         u"'{00000001-0000-0000-0000-000000000000}', 1, 10, 'Groß'), "
                                         u"('{7e57da7a-0000-4000-8000-00000000ab17}', "
                                         u"'{00000001-0000-0000-0000-000000000000}', 2, 10, 'klein')"_s);
                         },
                         u"the element ids {7E57DA7A-0000-4000-8000-00000000AB17} and "
                         u"{7e57da7a-0000-4000-8000-00000000ab17} differ only in letter case"_s}),
        [](const testing::TestParamInfo<FileCase> &info) { return std::string(info.param.name); });

// The size limit is inclusive: one byte below the file's size refuses it, the exact size lets it
// run. The refusal does not count as a check, or the second call would not be due.
TEST_F(BackgroundFileCheckTest, RunsOncePerFileAndProgramRunForFilesUpToItsSize)
{
    const auto window = openFile(m_path);
    BackgroundFileCheck::MaxBytes = QFile(m_path).size() - 1;
    EXPECT_EQ(checked(*window), u"(not due)"_s);
    BackgroundFileCheck::MaxBytes = QFile(m_path).size();
    EXPECT_EQ(checked(*window), QString());
    EXPECT_EQ(checked(*window), u"(not due)"_s) << "checked twice in one run";
    BackgroundFileCheck::ForgetChecked();
    EXPECT_EQ(checked(*window), QString());
}

// The window's saves meet the check's read lock: the check stops for each, and what it reports
// once it could read to the end is still that the file is sound (a check stopped midway would
// name pages it did not reach).
TEST_F(BackgroundFileCheckTest, SavesDuringTheCheckGoThroughAndTheCheckStillEndsSound)
{
    {
        // 4000 rows of 8000 random bytes add about 32 MB, which keeps the check reading while the
        // saves below arrive.
        const auto db = openFile(m_path);
        db->Execute(u"CREATE TABLE Ballast AS WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT "
                    u"i + 1 FROM n LIMIT 4000) SELECT randomblob(8000) AS B FROM n"_s);
    }
    const auto window = openFile(m_path);
    BackgroundFileCheck::IdleMs = 20;
    BackgroundFileCheck check(m_path, *window);
    QSignalSpy finished(&check, &BackgroundFileCheck::Finished);
    ASSERT_TRUE(check.start());
    ado::Command save(*window, u"UPDATE Memos SET Titel=? WHERE ID=?"_s);
    // Becomes parameter 0, which gets a new title in each round; the id after it is set once and
    // stays.
    save.Append(ado::adVarWChar, 255);
    save.Parameters(save.Append(ado::adVarWChar, 38)).Value = qx::MemoSchema::RootID;
    QElapsedTimer clock;
    clock.start();
    // Ends after 200 saves, after three seconds or with the check, whichever comes first.
    // processEvents lets the check's signals arrive between two saves.
    for (int i = 0; i < 200 && finished.isEmpty() && clock.elapsed() < 3000; ++i) {
        save.Parameters(0).Value = u"Stand %1"_s.arg(i);
        save.Execute(); // a Busy error fails the test
        QCoreApplication::processEvents();
    }
    // wait() counts only signals that arrive from now on, so the second half covers a check that
    // ended inside the loop.
    ASSERT_TRUE(finished.wait(20000) || !finished.isEmpty());
    EXPECT_EQ(finished.at(0).at(0).toString(), QString());
}

TEST_F(BackgroundFileCheckTest, ClosingTheWindowStopsARunningCheckAtOnce)
{
    {
        // About 64 MB, so that the check is still reading when its object goes away.
        const auto db = openFile(m_path);
        db->Execute(u"CREATE TABLE Ballast AS WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT "
                    u"i + 1 FROM n LIMIT 8000) SELECT randomblob(8000) AS B FROM n"_s);
    }
    const auto window = openFile(m_path);
    QElapsedTimer clock;
    {
        // The end of this block destroys the check while it runs; the time measured is how long
        // the destructor holds up the window.
        BackgroundFileCheck check(m_path, *window);
        QSignalSpy finished(&check, &BackgroundFileCheck::Finished);
        ASSERT_TRUE(check.start());
        clock.start();
    }
    EXPECT_LT(clock.elapsed(), 1000);
    // Stopped, not checked: the next opening checks it.
    EXPECT_EQ(checked(*window), QString());
}

} // namespace
