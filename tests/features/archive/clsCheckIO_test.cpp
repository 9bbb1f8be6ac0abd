#include <core/Global.h>
#include <database/ADOZeugs.h>
#include <database/MemoSchema.h>
#include <database/admin/ServerAdmin.h>
#include <features/archive/ArchiveContainer.h>
#include <features/archive/ArchiveFiles.h>
#include <features/archive/ArchiveHistory.h>
#include <features/archive/clsCheckIO.h>
#include <memosession/MemoSession.h>
#include <platform/ado/Command.h>
#include <platform/zip/ZipContainer.h>
#include <support/CpuClock.h>
#include <support/HostileFiles.h>
#include <support/MemoDatabaseFixture.h>
#include <support/MsgBoxAnswers.h>
#include <support/ProgramSettings.h>
#include <support/QtGtest.h>
#include <support/TestEnvironment.h>

#include "ArchiveFixture.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>

#include <fcntl.h>
#include <functional>

#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace qx {
namespace {

namespace ado = platform::ado;
using namespace test;

TEST(ArchiveContainerPath, FolderAndNameFollowTheDatabaseTheMonthAndTheEntry)
{
    const struct
    {
        const char *name;
        QString root;
        QString dbId;
        QDateTime created;
        QString id;
        QString file;
        QString expected;
    } cases[] = {
            {"a document of December 2026 in database 12",
             u"/srv/arch/"_s,
             u"12"_s,
             December5,
             EntryId,
             u"Bericht.pdf"_s,
             u"/srv/arch/00012/2612/0A1B2C3D4E5F4A6B8C7D9E0F1A2B3C4D.pdf"_s},
            {"the extension in lower case",
             u"/srv/arch/"_s,
             u"12"_s,
             December5,
             EntryId,
             u"Report.DOCX"_s,
             u"/srv/arch/00012/2612/0A1B2C3D4E5F4A6B8C7D9E0F1A2B3C4D.docx"_s},
            {"a root stored with backslashes",
             u"\\srv\\arch\\"_s,
             u"7"_s,
             QDateTime(QDate(2009, 3, 31), QTime(23, 59)),
             EntryId,
             u"a.b.txt"_s,
             u"/srv/arch/00007/0903/0A1B2C3D4E5F4A6B8C7D9E0F1A2B3C4D.txt"_s},
            {"an entry id that is no GUID",
             u"/srv/arch/"_s,
             u"12"_s,
             December5,
             u"{0A1B2C3D}/../x"_s,
             u"x.pdf"_s,
             {}},
            {"a database number that is no number",
             u"/srv/arch/"_s,
             u"../1"_s,
             December5,
             EntryId,
             u"x.pdf"_s,
             {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ArchiveContainer::containerPath(c.root, c.dbId, c.created, c.id, c.file),
                  c.expected);
    }
}

TEST(ArchiveCheckIn, ANewDocumentIsPackedIntoItsMonthFolderAndRecordedCheckedIn)
{
    QX_REQUIRE_PG(pg);
    ArchiveFixture f(pg);
    test::MsgBoxAnswers answers;
    const QString file = f.source(u"Bericht Ärger.PDF"_s, "%PDF-1.4 kein Text");
    ASSERT_TRUE(f.checkIO.archCheckInSub(file, true, EntryId, MemoId, December5, {}));

    const QString expected = u"00012/2612/0A1B2C3D4E5F4A6B8C7D9E0F1A2B3C4D.pdf"_s;
    EXPECT_EQ(f.containers(), QStringList{expected});
    EXPECT_EQ(platform::zip::CRCCheck(f.root.filePath(expected),
                                      u"Bericht Ärger.PDF"_s,
                                      Global::ArchPassword),
              platform::zip::CrcIntact);
    const ado::Recordset entry = ado::ExecuteWith(f.server.conn(),
                                                  u"SELECT MemoID, Datei, FileSize, CreateDate FROM "_s
                                                          + f.table + u"_Arch WHERE ID=?"_s,
                                                  {EntryId});
    ASSERT_FALSE(entry.IsEOF());
    EXPECT_EQ(entry.Fields(0).Value.toString(), MemoId);
    EXPECT_EQ(entry.Fields(1).Value.toString(), u"Bericht Ärger.PDF"_s);
    EXPECT_EQ(entry.Fields(2).Value.toLongLong(), 18);
    EXPECT_EQ(entry.Fields(3).Value.toDateTime(), December5);
    EXPECT_EQ(count(f.server.conn(),
                    u"SELECT COUNT(*) FROM "_s + f.table
                            + u"_ArchHis WHERE ArchID=? AND UserID=? AND ChkState=1"_s,
                    {EntryId, f.userId}),
              1);
    EXPECT_EQ(f.rows(u"_ArchRaw"_s), 0); // indexing is off
}

// A FIFO or a link to an endless device chosen for the archive: named at once, nothing packed
// and no row written.
TEST(ArchiveCheckIn, AFifoOrADeviceIsNamedAndNothingIsArchived)
{
    QX_REQUIRE_PG(pg);
    ArchiveFixture f(pg);
    const QString fifo = f.files.filePath(u"Rohr.pdf"_s);
    const QString zero = f.files.filePath(u"Null.pdf"_s);
    test::makeFifo(fifo);
    test::makeLink(u"/dev/zero"_s, zero);
    const struct
    {
        QString file;
        const char *kind;
    } cases[] = {{fifo, "a FIFO"}, {zero, "a device"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.kind);
        test::MsgBoxAnswers answers;
        answers.answer(1);
        bool waited = false;
        {
            const test::HostileReadGuard guard(c.file);
            const test::CpuClock clock;
            EXPECT_FALSE(f.checkIO.archCheckIn(MemoId, nullptr, c.file));
            EXPECT_LT(clock.elapsed(), 1000);
            waited = guard.waitedOnFifo();
        }
        EXPECT_FALSE(waited) << "the check-in opened the FIFO and waited on it";
        ASSERT_EQ(answers.shown().size(), 1);
        EXPECT_TRUE(answers.shown().first().prompt.contains(QString::fromLatin1(c.kind)))
                << answers.shown().first().prompt.toStdString();
        EXPECT_EQ(answers.shown().first().title, u"Check-In was dismissed."_s);
        EXPECT_TRUE(f.containers().isEmpty());
        EXPECT_EQ(f.rows(u"_Arch"_s), 0);
    }
}

TEST(ArchiveCheckIn, ANewVersionGoesToTheFolderOfTheEntrysCreationAndAddsAHistoryRow)
{
    QX_REQUIRE_PG(pg);
    ArchiveFixture f(pg);
    test::MsgBoxAnswers answers;
    const QString file = f.source(u"Plan.txt"_s, "erste Fassung");
    const QDateTime march(QDate(2025, 3, 5), QTime());
    ASSERT_TRUE(f.checkIO.archCheckInSub(file, true, EntryId, MemoId, march, {}));
    writeFile(file, "zweite, längere Fassung");
    ASSERT_TRUE(f.checkIO.archCheckInSub(file, false, EntryId, {}, December5, {}));

    // Beside the first one, under the name of its check-in, which took its place.
    const QString checkIn = ArchiveHistory::NewestCheckInId(f.server.conn(), f.table, EntryId);
    const QString container = u"00012/2503/"_s
                              + ArchiveContainer::versionFileName(EntryId, u"Plan.txt"_s, checkIn);
    EXPECT_TRUE(container.startsWith(u"00012/2503/0A1B2C3D4E5F4A6B8C7D9E0F1A2B3C4D-"_s));
    EXPECT_EQ(f.containers(), QStringList{container});
    QTemporaryDir out;
    ASSERT_EQ(platform::zip::Extract(f.root.filePath(container),
                                     u"Plan.txt"_s,
                                     out.path(),
                                     Global::ArchPassword),
              1);
    QFile extracted(out.filePath(u"Plan.txt"_s));
    ASSERT_TRUE(extracted.open(QIODevice::ReadOnly));
    EXPECT_EQ(extracted.readAll(), QByteArray("zweite, längere Fassung"));
    EXPECT_EQ(count(f.server.conn(), u"SELECT FileSize FROM "_s + f.table + u"_Arch"_s),
              QByteArray("zweite, längere Fassung").size());
    // The two rows are told apart by their sequence even when their times are equal.
    const ado::Recordset history = f.server.conn().Execute(
            u"SELECT COUNT(DISTINCT Seq), COUNT(*) FROM "_s + f.table + u"_ArchHis"_s);
    EXPECT_EQ(history.Fields(0).Value.toInt(), 2);
    EXPECT_EQ(history.Fields(1).Value.toInt(), 2);
}

// The document as the archive opens it now: the entry's row, its newest check-in and the
// container they name ("<refused>" when the opening said why not).
QByteArray openedDocument(ArchiveFixture &f, const QString &name)
{
    ArchiveRecord rows;
    rows.ID = EntryId;
    rows.Datei = name;
    const QString path = f.checkIO.archOpen(false, rows, /*IsSilent*/ true);
    if (path.isEmpty())
        return "<refused>";
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// A check-in of a new version in a process of its own, with its own connection, killed after
// step: nothing of it runs on, as when the workstation dies there.
void killedCheckIn(ArchiveFixture &f, const QString &file, ArchiveCheckIn::Step at)
{
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ado::Connection own;
        ado::ConnectionOptions options;
        options.provider = ado::Provider::PostgreSQL;
        options.dataSource = f.server.dataSource();
        own.Open(options);
        f.session.DB = &own;
        f.checkIO.Init(f.session);
        ArchiveCheckIn::AfterStep = [at](ArchiveCheckIn::Step step) {
            if (step == at)
                ::raise(SIGKILL);
        };
        f.checkIO.archCheckInSub(file, false, EntryId, {}, December5, {});
        ::_exit(3); // the step never came
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
}

// A kill after each step leaves the old version or the new one whole, the rows agreeing with
// the container; the next check-in stores its version and leaves no file of the killed one.
TEST(ArchiveCheckIn, AKillAfterEveryStepLeavesOneVersionWholeAndTheNextCheckInTidiesUp)
{
    QX_REQUIRE_PG(pg);
    using Step = ArchiveCheckIn::Step;
    const QByteArray first = "erste Fassung";
    const QByteArray second = "zweite, längere Fassung";
    const struct
    {
        const char *name;
        Step step;
        QByteArray left;
    } cases[] = {
            {"packed under its temporary name", Step::Packed, first},
            {"rows written, not committed", Step::RowsWritten, first},
            {"placed under its own name, not committed", Step::ContainerPlaced, first},
            {"committed, the old container still there", Step::Committed, second},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ArchiveFixture f(pg);
        test::MsgBoxAnswers answers;
        const QString file = f.source(u"Plan.txt"_s, first);
        ASSERT_TRUE(f.checkIO.archCheckInSub(file, true, EntryId, MemoId, December5, {}));
        writeFile(file, second);
        killedCheckIn(f, file, c.step);
        EXPECT_GE(f.containers().size(), 2) << "the kill left nothing to tidy up";

        EXPECT_EQ(openedDocument(f, u"Plan.txt"_s), c.left);
        EXPECT_EQ(count(f.server.conn(), u"SELECT FileSize FROM "_s + f.table + u"_Arch"_s),
                  c.left.size());

        writeFile(file, "dritte Fassung");
        ASSERT_TRUE(f.checkIO.archCheckInSub(file, false, EntryId, {}, December5, {}));
        EXPECT_EQ(openedDocument(f, u"Plan.txt"_s), QByteArray("dritte Fassung"));
        EXPECT_EQ(f.containers().size(), 1) << f.containers().join(u", "_s).toStdString();
        EXPECT_TRUE(answers.shown().isEmpty());
    }
}

// What a killed check-in left goes with the entry when its element is deleted for good.
TEST(ArchiveFiles, TheLeftoversOfAKilledCheckInGoWithTheEntry)
{
    QX_REQUIRE_PG(pg);
    ArchiveFixture f(pg);
    test::MsgBoxAnswers answers;
    const QString file = f.source(u"Plan.txt"_s, "erste Fassung");
    ASSERT_TRUE(f.checkIO.archCheckInSub(file, true, EntryId, MemoId, December5, {}));
    writeFile(file, "zweite Fassung");
    killedCheckIn(f, file, ArchiveCheckIn::Step::Committed);
    killedCheckIn(f, file, ArchiveCheckIn::Step::Packed);
    ASSERT_EQ(f.containers().size(), 3);

    ado::ExecuteWith(f.server.conn(), u"DELETE FROM "_s + f.table + u" WHERE ID=?"_s, {MemoId});
    ArchiveFiles::DeleteArchiveFiles(f.session, {MemoId});
    EXPECT_TRUE(f.containers().isEmpty());
    EXPECT_EQ(f.rows(u"_ArchGone"_s), 0);
}

// A container replaced on the share without the archive password, or one that holds other
// than the recorded size, is refused by the entry's name; nothing is extracted.
TEST(ArchiveOpen, AContainerTheArchiveDidNotWriteIsRefusedNamingTheEntry)
{
    QX_REQUIRE_PG(pg);
    ArchiveFixture f(pg);
    test::MsgBoxAnswers answers;
    const QByteArray text = "Vertragstext";
    ASSERT_TRUE(f.checkIO.archCheckInSub(f.source(u"Plan.txt"_s, text),
                                         true,
                                         EntryId,
                                         MemoId,
                                         December5,
                                         {}));
    const QString container = f.checkIO.containerPathOf(EntryId, u"Plan.txt"_s, December5);
    const QString replacement = f.source(u"Plan.txt"_s, QByteArray(600 * 1024, '\0'));
    const struct
    {
        const char *name;
        std::function<void()> spoil;
        QString says;
    } cases[] = {
            {"an unencrypted zip in its place",
             [&] { ASSERT_TRUE(platform::zip::ZipOneFile(container, replacement, {})); },
             u"The archive container of 'Plan.txt' is not encrypted"_s},
            {"a record that names another size",
             [&] {
                 ASSERT_TRUE(
                         platform::zip::ZipOneFile(container, replacement, Global::ArchPassword));
             },
             u"The archive container of 'Plan.txt' does not hold the 12 bytes"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        c.spoil();
        answers.answer(1);
        EXPECT_EQ(openedDocument(f, u"Plan.txt"_s), QByteArray("<refused>"));
        ASSERT_FALSE(answers.shown().isEmpty());
        EXPECT_TRUE(answers.shown().last().prompt.startsWith(c.says))
                << qPrintable(answers.shown().last().prompt);
        EXPECT_FALSE(QFile::exists(Global::TempFolder + u"Plan.txt"_s));
    }
}

// On a shared archive root another user opens what the first one archived: the container gets
// the mode the umask gives, as any file the user saves.
TEST(ArchiveCheckIn, AnotherUserCanReadTheContainer)
{
    QX_REQUIRE_PG(pg);
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to act as another user";
    ArchiveFixture f(pg);
    test::MsgBoxAnswers answers;
    // A root that every user may enter, outside the test's private folders.
    QTemporaryDir shared(u"/tmp/qx-archive-XXXXXX"_s);
    ASSERT_TRUE(shared.isValid());
    QFile::setPermissions(shared.path(), QFile::Permissions(0x7755));
    Global::ArchNetPath = shared.path() + u"/"_s;
    const mode_t before = ::umask(022);
    const bool stored = f.checkIO.archCheckInSub(f.source(u"Plan.txt"_s, "Vertragstext"),
                                                 true,
                                                 EntryId,
                                                 MemoId,
                                                 December5,
                                                 {});
    ::umask(before);
    ASSERT_TRUE(stored);
    const QByteArray container = QFile::encodeName(
            f.checkIO.containerPathOf(EntryId, u"Plan.txt"_s, December5));

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // nobody: another uid and group than the one who archived.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(4);
        const int fd = ::open(container.constData(), O_RDONLY);
        char byte = 0;
        ::_exit(fd >= 0 && ::read(fd, &byte, 1) == 1 ? 0 : 5);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the other user cannot read the container";
}

TEST(ArchiveCheckIn, AnEntryRemovedMeanwhileIsReportedAndCountsAsDone)
{
    QX_REQUIRE_PG(pg);
    ArchiveFixture f(pg);
    test::MsgBoxAnswers answers;
    answers.answer(1);
    const QString file = f.source(u"Plan.txt"_s, "Text");
    EXPECT_TRUE(f.checkIO.archCheckInSub(file, false, EntryId, {}, December5, {}));
    ASSERT_EQ(answers.shown().size(), 1);
    EXPECT_EQ(answers.shown().first().title, u"Check-In was dismissed."_s);
    EXPECT_TRUE(f.containers().isEmpty());
    EXPECT_EQ(f.rows(u"_ArchHis"_s), 0);
}

TEST(ArchiveCheckIn, ANewVersionMustKeepTheExactNameAndAnotherUsersCheckOutIsAskedAbout)
{
    QX_REQUIRE_PG(pg);
    const struct
    {
        const char *name;
        QString chosen;
        QString holder; // user of the newest history row
        bool checkedOut;
        QList<int> answers; // the boxes answered in order
        bool archived;
    } cases[] = {
            {"a name that differs in case", u"Report.DOCX"_s, {}, false, {1}, false},
            {"checked out by the user himself", u"Report.docx"_s, u"self"_s, true, {}, true},
            {"another user's check-out kept", u"Report.docx"_s, u"{OTHER}"_s, true, {7}, false},
            {"another user's check-out overwritten", u"Report.docx"_s, u"{OTHER}"_s, true, {6}, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ArchiveFixture f(pg);
        const QString first = f.source(u"Report.docx"_s, "v1");
        ASSERT_TRUE(f.checkIO.archCheckInSub(first, true, EntryId, MemoId, December5, {}));
        QTemporaryDir other;
        const QString chosen = writeFile(QDir(other.path()).filePath(c.chosen), "v2");
        ArchiveRecord row;
        row.ID = EntryId;
        row.Datei = u"Report.docx"_s;
        row.HolderUserID = c.holder == u"self" ? f.userId : c.holder;
        row.HolderName = u"Bernd"_s;
        if (c.checkedOut)
            row.CheckOutDate = QDateTime::currentDateTime();
        test::MsgBoxAnswers answers;
        for (const int answer : c.answers)
            answers.answer(answer);
        EXPECT_EQ(f.checkIO.archCheckIn({}, &row, chosen), c.archived);
        if (c.chosen != row.Datei) {
            EXPECT_EQ(answers.shown().value(0).title, u"Check-In was dismissed."_s);
        }
        if (c.holder == u"{OTHER}") {
            EXPECT_EQ(answers.shown().value(0).title, u"Check-Out over-write?"_s);
        }
        EXPECT_EQ(f.rows(u"_ArchHis"_s), c.archived ? 2 : 1);
    }
}

TEST(ArchiveCheckIn, OnlyADocumentAbove1024000BytesShowsTheWaitNotice)
{
    QX_REQUIRE_PG(pg);
    ArchiveFixture f(pg);
    test::MsgBoxAnswers answers;
    const struct
    {
        const char *name;
        qint64 size;
        bool notice;
    } cases[] = {
            {"exactly 1,024,000 bytes", 1'024'000, false},
            {"one byte more", 1'024'001, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        WaitNoticeWatch watch;
        const QString file = f.source(u"Daten.bin"_s, QByteArray(c.size, 'q'));
        ASSERT_TRUE(
                f.checkIO.archCheckInSub(file, true, MemoSchema::NewGuid(), MemoId, December5, {}));
        EXPECT_EQ(watch.shown > 0, c.notice);
        const QWidgetList windows = qApp->topLevelWidgets();
        EXPECT_TRUE(std::none_of(windows.begin(), windows.end(), [](QWidget *w) {
            return w->objectName() == u"frmWaitInfo"_s && w->isVisible();
        }));
    }
}

TEST(ArchiveCheckIn, AFolderThatCannotBeMadeLeavesNoRowAndNoFile)
{
    QX_REQUIRE_PG(pg);
    ArchiveFixture f(pg);
    // The archive root is a file: no folder can be made below it, not even by root.
    const QString blocked = writeFile(f.root.filePath(u"blocked"_s), "not a folder");
    Global::ArchNetPath = blocked + u"/"_s;
    test::MsgBoxAnswers answers;
    answers.answer(1);
    EXPECT_FALSE(f.checkIO.archCheckInSub(f.source(u"a.txt"_s, "x"),
                                          true,
                                          EntryId,
                                          MemoId,
                                          December5,
                                          {}));
    ASSERT_EQ(answers.shown().size(), 1);
    EXPECT_EQ(answers.shown().first().title, u"Archiving is not possible."_s);
    EXPECT_EQ(f.rows(u"_Arch"_s), 0);
    EXPECT_EQ(f.rows(u"_ArchHis"_s), 0);
}

TEST(ArchiveCheckIn, FailingRowsTakeTheNewContainerWithThem)
{
    QX_REQUIRE_PG(pg);
    ArchiveFixture f(pg);
    test::MsgBoxAnswers answers;
    // An element that does not exist: the entry's row is refused (and the error reported).
    const QString ghost = MemoSchema::NewGuid();
    EXPECT_FALSE(
            f.checkIO.archCheckInSub(f.source(u"a.txt"_s, "x"), true, EntryId, ghost, December5, {}));
    EXPECT_EQ(f.rows(u"_Arch"_s), 0);
    EXPECT_EQ(f.rows(u"_ArchHis"_s), 0);
    EXPECT_TRUE(f.containers().isEmpty());
}

TEST(ArchiveCheckIn, AnIndexableDocumentIsIndexedByTheSettingInTheSameCheckIn)
{
    QX_REQUIRE_PG(pg);
    const struct
    {
        const char *name;
        quint8 indexing;
        QString file;
        QList<int> answers;
        QString stored; // null: no row
    } cases[] = {
            {"automatically", 1, u"Notiz.txt"_s, {}, u"one two three"_s},
            {"asked and agreed", 2, u"Notiz.txt"_s, {6}, u"one two three"_s},
            {"asked and declined", 2, u"Notiz.txt"_s, {7}, {}},
            {"never", 3, u"Notiz.txt"_s, {}, {}},
            {"an extension outside the list", 1, u"Notiz.csv"_s, {}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ArchiveFixture f(pg);
        Global::ArchIndexing = c.indexing;
        test::MsgBoxAnswers answers;
        for (const int answer : c.answers)
            answers.answer(answer);
        ASSERT_TRUE(f.checkIO.archCheckInSub(f.source(c.file, "One.  Two,three"),
                                             true,
                                             EntryId,
                                             MemoId,
                                             December5,
                                             {}));
        const ado::Recordset raw = ado::ExecuteWith(f.server.conn(),
                                                    u"SELECT ARaw FROM "_s + f.table
                                                            + u"_ArchRaw WHERE ArchID=?"_s,
                                                    {EntryId});
        EXPECT_EQ(raw.IsEOF() ? QString() : raw.Fields(0).Value.toString(), c.stored);
    }
}

TEST(ArchiveFiles, DeletingAnElementForGoodTakesItsEntriesRowsAndContainers)
{
    QX_REQUIRE_PG(pg);
    ArchiveFixture f(pg);
    Global::ArchIndexing = 1;
    test::MsgBoxAnswers answers;
    const QString second = MemoSchema::NewGuid();
    ASSERT_TRUE(f.checkIO.archCheckInSub(f.source(u"a.txt"_s, "alpha"),
                                         true,
                                         EntryId,
                                         MemoId,
                                         December5,
                                         {}));
    ASSERT_TRUE(f.checkIO.archCheckInSub(f.source(u"b.TXT"_s, "beta"),
                                         true,
                                         second,
                                         MemoId,
                                         December5,
                                         {}));
    ASSERT_EQ(f.containers().size(), 2);
    // Another workstation already removed one container.
    QFile::remove(f.checkIO.containerPathOf(EntryId, u"a.txt"_s, December5));

    ado::ExecuteWith(f.server.conn(), u"DELETE FROM "_s + f.table + u" WHERE ID=?"_s, {MemoId});
    for (const QString &suffix : {u"_Arch"_s, u"_ArchHis"_s, u"_ArchRaw"_s})
        EXPECT_EQ(f.rows(suffix), 0) << suffix.toStdString();
    ArchiveFiles::DeleteArchiveFiles(f.session, {MemoId});
    EXPECT_TRUE(f.containers().isEmpty());
    EXPECT_EQ(f.rows(u"_ArchGone"_s), 0);
}

TEST(ArchiveFiles, WithoutAnArchiveRootNoFileIsTouched)
{
    QX_REQUIRE_PG(pg);
    ArchiveFixture f(pg);
    test::MsgBoxAnswers answers;
    ASSERT_TRUE(f.checkIO.archCheckInSub(f.source(u"a.txt"_s, "alpha"),
                                         true,
                                         EntryId,
                                         MemoId,
                                         December5,
                                         {}));
    ado::ExecuteWith(f.server.conn(), u"DELETE FROM "_s + f.table + u" WHERE ID=?"_s, {MemoId});
    const QString root = Global::ArchNetPath;
    Global::ArchNetPath.clear();
    ArchiveFiles::DeleteArchiveFiles(f.session, {MemoId});
    Global::ArchNetPath = root;
    EXPECT_EQ(f.containers().size(), 1);
}

} // namespace
} // namespace qx
