// Opening memo files: identity and first stamps, the build checks with their questions, the
// password, and refusals that leave the file as it was.
#include "OldMemoFile.h"
#include "ScriptedMessages.h"

#include <core/ProgramFolder.h>
#include <database/DatabaseMessages.h>
#include <database/DatabasePassword.h>
#include <database/MemoFileOpener.h>
#include <database/MemoSchema.h>
#include <platform/ado/Command.h>

#include <support/QtGtest.h>
#include <support/NetworkInstallation.h>
#include <support/ProcessReads.h>

#include <QFile>
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;
namespace ado = qx::platform::ado;
using qx::MemoFileOpener;
using qx::test::OldMemoFile;
using qx::test::ScriptedMessages;
using namespace qx::DatabaseMessages;

namespace {

// The user whose id FinishOpening has to put into FirstUsr and LastUsr; the stamp test compares
// both columns with it.
const QString kUser = u"{5E5E5E5E-0000-4000-8000-00000000AAAA}"_s;
const QString kFormatTitle = u"Invalid database format."_s;

struct Konfig
{
    QVariant DBID;
    int Build = 0;
};

// Reads identity and build straight from the file, past any open MemoFileOpener result. The
// connection from open() is a temporary that ends with the Execute statement, so the recordset has
// to stay readable without it.
Konfig konfigOf(const OldMemoFile &file)
{
    ado::Recordset rs = file.open()->Execute(u"SELECT DBID, Build FROM Konfig"_s);
    return {rs.Fields(0).Value, rs.Fields(1).Value.toInt()};
}

// What the main window does once the memo window's set-up succeeded.
void finishOpening(std::optional<qx::OpenedMemoFile> &file, const QDateTime &when = QDateTime::currentDateTime())
{
    // A refused opening leaves nothing to finish. Thanks to this the table-driven tests can call
    // the helper after every attempt, accepted or not.
    if (!file)
        return;
    // The order matters: BeginSetUp announces the set-up, FinishOpening completes it with user and
    // time. Open alone leaves DBID null in the file, so a test that expects a written identity or
    // a raised build must come through here first.
    MemoFileOpener::BeginSetUp(*file);
    MemoFileOpener::FinishOpening(*file->DB, *file, kUser, when);
}

// Takes the main database file only, not a -wal file beside it. Callers therefore close their own
// connections before the first snapshot. A file that cannot be opened gives an empty array instead
// of a test failure.
QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The callback fails the test as soon as it is asked and returns false, so an unexpected password
// question also ends in a refusal.
MemoFileOpener openerWithoutPassword()
{
    return MemoFileOpener([](const QString &, const QString &) {
        ADD_FAILURE() << "no password was expected";
        return false;
    });
}

TEST(MemoFileOpener, TemplateCopyGetsIdentityAndEqualStampsOnce)
{
    // For build 203 the downgrade removes nothing and only writes the number, so this is the plain
    // template, whose DBID is still null.
    OldMemoFile file(203);
    ASSERT_TRUE(konfigOf(file).DBID.isNull());

    std::optional<qx::OpenedMemoFile> first = openerWithoutPassword().Open(file.path());
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->IsNewFile);
    // The identity exists in memory at this point; the next check shows that the file does not
    // have it yet.
    EXPECT_TRUE(qx::MemoSchema::IsGuidText(first->aktDBID));
    EXPECT_TRUE(konfigOf(file).DBID.isNull()) << "written only once the set-up succeeded";
    EXPECT_EQ(first->Caption, u"Notizen ä"_s);
    EXPECT_EQ(first->DBPfad, file.path());
    // The 456 milliseconds are there on purpose: the stamp read back below must be 01:02:03, so
    // fractions of a second are dropped before storing.
    const QDateTime when(QDate(2026, 12, 19), QTime(1, 2, 3, 456));
    finishOpening(first, when);
    EXPECT_EQ(konfigOf(file).DBID.toString(), first->aktDBID);
    // Releases the opener's connection before the file is read through another one and opened a
    // second time.
    first.reset();

    auto conn = file.open();
    // DISTINCT folds the memos into one row only if all of them carry the same four stamps. The
    // COUNT subquery has the same value in each row, so it does not disturb this: two memos with
    // equal stamps give one row holding a 2.
    ado::Recordset stamps = conn->Execute(
            u"SELECT DISTINCT FirstEdit, FirstUsr, LastEdit, LastUsr, (SELECT COUNT(*) FROM Memos) FROM Memos"_s);
    ASSERT_EQ(stamps.RecordCount(), 1);
    EXPECT_EQ(stamps.Fields(0).Value.toDateTime(), QDateTime(QDate(2026, 12, 19), QTime(1, 2, 3)));
    EXPECT_EQ(stamps.Fields(0).Value, stamps.Fields(2).Value);
    EXPECT_EQ(stamps.Fields(1).Value.toString(), kUser);
    EXPECT_EQ(stamps.Fields(3).Value.toString(), kUser);
    EXPECT_EQ(stamps.Fields(4).Value.toInt(), 2);   // root and recycle bin

    // The second opening finds a DBID, so it must neither count as new nor hand out another
    // identity.
    std::optional<qx::OpenedMemoFile> second = openerWithoutPassword().Open(file.path());
    ASSERT_TRUE(second);
    EXPECT_FALSE(second->IsNewFile);
    EXPECT_EQ(second->aktDBID, konfigOf(file).DBID.toString());
}

TEST(MemoFileOpener, CaptionCutsTheExtensionInAnyCase)
{
    // Only an ending .qxr is cut, so Plan.qxr.bak keeps its whole name. Both slash and backslash
    // separate the folder, whatever platform the test runs on.
    const struct { QString path, caption; } cases[] = {
            {u"/data/Notes.QXR"_s, u"Notes"_s},
            {u"/data/Müller's.qxr"_s, u"Müller's"_s},
            {u"/data/Plan.qxr.bak"_s, u"Plan.qxr.bak"_s},
            {u"C:\\Data\\Work.qxr"_s, u"Work"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        EXPECT_EQ(MemoFileOpener::CaptionOf(c.path), c.caption);
    }
}

// The program folder of the build, with the template every file's schema is checked against.
struct BuildProgramFolder
{
    // The program folder is global state. Setting it in the constructor and emptying it in the
    // destructor keeps it from reaching later tests, even when an ASSERT leaves the test early.
    BuildProgramFolder() { qx::Global::SetProgramFolder(qx::test::binDir()); }
    ~BuildProgramFolder() { qx::Global::SetProgramFolder({}); }
};

TEST(MemoFileOpener, BuildDecidesBetweenOpeningAskingAndRefusing)
{
    // An upgraded file fits the template's schema.
    const BuildProgramFolder program;
    // Build 202 is lifted to 203 without a question, 201 and 199 need a Yes, and 204 gets one box
    // that can only be acknowledged. After a refusal buildAfter equals build, since nothing may be
    // written.
    const struct
    {
        int build;
        QList<int> answers;       // to the boxes shown, in order
        bool opens;
        int buildAfter;
        QStringList titles;
    } cases[] = {
            {202, {}, true, 203, {}},
            {201, {vbYes}, true, 203, {kFormatTitle}},
            {199, {vbYes}, true, 203, {kFormatTitle}},
            {201, {vbNo}, false, 201, {kFormatTitle}},
            {204, {vbOK}, false, 204, {kFormatTitle}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.build);
        OldMemoFile file(c.build);
        const QByteArray before = file.open()->Execute(u"SELECT COUNT(*) FROM Memos"_s).Fields(0).Value.toByteArray();
        ScriptedMessages messages;
        // The answers are queued before Open because the boxes appear while it runs.
        for (int answer : c.answers)
            messages.answer(answer);

        std::optional<qx::OpenedMemoFile> opened = openerWithoutPassword().Open(file.path());

        EXPECT_EQ(opened.has_value(), c.opens);
        EXPECT_EQ(messages.titles(), c.titles);
        // Does nothing for the refused cases; for the accepted ones it brings the identity into
        // the file before konfigOf looks for it.
        finishOpening(opened);
        opened.reset();
        const Konfig after = konfigOf(file);
        EXPECT_EQ(after.Build, c.buildAfter);
        // A refused file keeps no identity either.
        EXPECT_EQ(after.DBID.isNull(), !c.opens);
    }
}

TEST(MemoFileOpener, UpgradeQuestionDefaultsToNoAndNewerFileWarns)
{
    OldMemoFile older(201);
    OldMemoFile newer(204);
    ScriptedMessages messages;
    // One script serves both openings in turn: No goes to the older file's question, OK to the
    // newer file's warning.
    messages.answer(vbNo).answer(vbOK);
    EXPECT_FALSE(openerWithoutPassword().Open(older.path()));
    EXPECT_FALSE(openerWithoutPassword().Open(newer.path()));
    ASSERT_EQ(messages.shown().size(), 2);
    // With vbYesNo the second button is No, so pressing Enter without reading does not convert the
    // file.
    EXPECT_EQ(messages.shown()[0].buttons, vbYesNo | vbQuestion | vbDefaultButton2 | vbSystemModal);
    EXPECT_TRUE(messages.shown()[0].prompt.startsWith(u"The database was created by using an earlier version"_s));
    EXPECT_EQ(messages.shown()[1].prompt, u"The database was created by using a newer version of Quillbox."_s);
}

TEST(MemoFileOpener, FailedUpgradeAsksAgainAndKeepsTheBuild)
{
    OldMemoFile file(199);
    // The name the relation's table rebuild works under is taken.
    file.open()->Execute(u"CREATE TABLE qx_rebuild_Memos_Raw (x)"_s);
    ScriptedMessages messages;
    // Yes starts the upgrade, the two OKs acknowledge the relation error and the failed update,
    // and No answers the question that then comes back. Without that last No the opener would ask
    // yet another time.
    messages.answer(vbYes).answer(vbOK).answer(vbOK).answer(vbNo);

    EXPECT_FALSE(openerWithoutPassword().Open(file.path()));

    EXPECT_EQ(messages.titles(),
              (QStringList{kFormatTitle,
                           u"Error while creating relations."_s,
                           u"The update 2.0 was not successful."_s,
                           kFormatTitle}));
    // The build number may rise only with a complete upgrade; a file left at 199 is offered the
    // upgrade again next time.
    EXPECT_EQ(konfigOf(file).Build, 199);
}

TEST(MemoFileOpener, PasswordDecidesAndRefusalKeepsTheFileUntouched)
{
    qx::DatabasePassword::OverrideLimits({1, 8192});
    for (bool given : {false, true}) {
        SCOPED_TRACE(given);
        OldMemoFile file(203, u"Geheim.qxr"_s);
        const QString stored = qx::DatabasePassword::StoredForm(u"Abc123"_s, qx::DatabasePassword::Store::File);
        {
            // The block ends command and connection, so the update is in the file before its bytes
            // are taken as the reference.
            auto conn = file.open();
            ado::Command set(*conn, u"UPDATE Konfig SET PassProt=?"_s);
            set.Append(ado::adVarWChar, 255);
            set.Parameters(0).Value = stored;
            set.Execute();
        }
        QStringList asked;
        // The opener hands over the caption, Geheim for Geheim.qxr, and the text exactly as it
        // stands in PassProt. The comparison with what the user types is the callback's work; here
        // it just returns the answer of the current pass.
        MemoFileOpener opener([&](const QString &title, const QString &storedPassword) {
            asked.append(title);
            EXPECT_EQ(storedPassword, stored);
            return given;
        });
        const QByteArray before = bytesOf(file.path());
        std::optional<qx::OpenedMemoFile> opened = opener.Open(file.path());
        EXPECT_EQ(opened.has_value(), given);
        EXPECT_EQ(asked, QStringList{u"Geheim"_s});
        // Only a refusal promises an unchanged file, so the accepted pass is not compared.
        if (!given) {
            EXPECT_EQ(bytesOf(file.path()), before);
        }
        finishOpening(opened);
        // Refused means DBID stays null, accepted means finishOpening has filled it.
        EXPECT_EQ(konfigOf(file).DBID.isNull(), !given);
    }
    qx::DatabasePassword::OverrideLimits({0, 0});
}

TEST(MemoFileOpener, MissingOrForeignFileOpensNothing)
{
    OldMemoFile file(203);
    QFile foreign(file.folder() + u"/Fremd.qxr"_s);
    ASSERT_TRUE(foreign.open(QIODevice::WriteOnly));
    // 4096 times x has no SQLite header, so the file exists and can be read but is no database.
    foreign.write(QByteArray(4096, 'x'));
    foreign.close();
    for (const QString &path : {file.folder() + u"/Fehlt.qxr"_s, foreign.fileName()}) {
        SCOPED_TRACE(path.toStdString());
        // Declared inside the loop so that each path is held to exactly one message of its own.
        qx::test::ShownMessages shown;
        EXPECT_FALSE(openerWithoutPassword().Open(path));
        EXPECT_EQ(shown.lines().size(), 1) << "the user is told why";
        // SQLite creates a missing file by default when it opens one; the attempt must not leave
        // an empty Fehlt.qxr behind.
        EXPECT_FALSE(QFile::exists(file.folder() + u"/Fehlt.qxr"_s));
    }
}

// Whatever refuses a file, not one of its bytes changes: no identity, no build, no journal mode.
// A file written in WAL mode by another SQLite program used to be switched to the rollback
// journal by the mere attempt.
TEST(MemoFileOpener, RefusedOpeningLeavesTheFileByteForByteAsItWas)
{
    // Each case is refused for another reason and at another point, yet all go through the same
    // byte comparison. An empty konfigChange means the file is used as the downgrade left it.
    const struct
    {
        const char *what;
        int build;
        QString konfigChange;
        QList<int> answers;
    } cases[] = {
            {"newer build", 204, {}, {vbOK}},
            {"declined upgrade", 201, {}, {vbNo}},
            {"empty configuration", 203, u"DELETE FROM Konfig"_s, {vbOK}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        OldMemoFile file(c.build);
        {
            auto conn = file.open();
            if (!c.konfigChange.isEmpty())
                conn->Execute(c.konfigChange);
            // WAL mode is recorded in the database header and outlives the connection. Closing the
            // last connection at the end of the block moves the log into the main file, so the
            // snapshot below is complete.
            conn->Execute(u"PRAGMA journal_mode=WAL"_s);
        }
        const QByteArray before = bytesOf(file.path());
        ScriptedMessages messages;
        for (const int answer : c.answers)
            messages.answer(answer);
        EXPECT_FALSE(openerWithoutPassword().Open(file.path()));
        EXPECT_EQ(messages.shown().size(), c.answers.size());
        // Compared inside EXPECT_TRUE because EXPECT_EQ would print both files on a failure.
        EXPECT_TRUE(bytesOf(file.path()) == before) << "the file changed";
        EXPECT_EQ(file.open()->Execute(u"PRAGMA journal_mode"_s).Fields(0).Value.toString(),
                  u"wal"_s);
    }
}

// An empty configuration used to show nothing and open nothing.
TEST(MemoFileOpener, MissingConfigurationSaysWhyNothingOpens)
{
    // An empty table, a missing table and a missing column each need their own explanation; why is
    // the part of the prompt that tells them apart.
    const struct
    {
        QString damage;
        QString why;
    } cases[] = {
            {u"DELETE FROM Konfig"_s, u"'Konfig' holds no row"_s},
            {u"DROP TABLE Konfig"_s, u"its configuration cannot be read (no such table: Konfig"_s},
            {u"ALTER TABLE Konfig DROP COLUMN PassProt"_s, u"no such column: PassProt"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.damage.toStdString());
        OldMemoFile file(203);
        file.open()->Execute(c.damage);
        ScriptedMessages messages;
        messages.answer(vbOK);
        EXPECT_FALSE(openerWithoutPassword().Open(file.path()));
        ASSERT_EQ(messages.shown().size(), 1);
        EXPECT_EQ(messages.shown()[0].title, kFormatTitle);
        EXPECT_TRUE(messages.shown()[0].prompt.contains(c.why)) << messages.shown()[0].prompt.toStdString();
        // The prompt must also name the file, so that the user knows which one is damaged.
        EXPECT_TRUE(messages.shown()[0].prompt.contains(file.path()));
    }
}

TEST(MemoFileOpener, AcceptedFileMovesToTheRollbackJournal)
{
    OldMemoFile file(203);
    file.open()->Execute(u"PRAGMA journal_mode=WAL"_s);
    std::optional<qx::OpenedMemoFile> opened = openerWithoutPassword().Open(file.path());
    ASSERT_TRUE(opened);
    // The move to the rollback journal is checked only after the set-up is finished and the
    // connection released; SQLite then reports the mode as delete.
    finishOpening(opened);
    opened.reset();
    EXPECT_EQ(file.open()->Execute(u"PRAGMA journal_mode"_s).Fields(0).Value.toString(),
              u"delete"_s);
}

// A write-protected file (or one in a folder nobody may write) opens for reading: nothing of
// it is changed, not even the identity of a file never opened before.
TEST(MemoFileOpener, ReadOnlyFileOpensWithoutWritingAndCannotBeConverted)
{
    // The replaced probe reports every path as write-protected while the files themselves stay
    // writable. Unchanged bytes therefore show that the opener holds back by itself, not that the
    // disk stopped it.
    MemoFileOpener::ReadOnlyProbe = [](const QString &) {
        return u"the file is write-protected"_s;
    };
    // A 202 file would normally be lifted to 203 without a question. Read-only it must open as it
    // is, with its old build number.
    OldMemoFile current(202);
    const QByteArray before = bytesOf(current.path());
    std::optional<qx::OpenedMemoFile> opened = openerWithoutPassword().Open(current.path());
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->ReadOnlyReason, u"the file is write-protected"_s);
    EXPECT_TRUE(qx::MemoSchema::IsGuidText(opened->aktDBID)) << "an identity of this session";
    // Has to pass without writing: neither the identity nor stamps may reach the file, which the
    // byte comparison below confirms.
    finishOpening(opened);
    EXPECT_THROW(opened->DB->Execute(u"UPDATE Konfig SET Build=1"_s), ado::DatabaseError);
    opened.reset();
    EXPECT_TRUE(bytesOf(current.path()) == before);

    // A 201 file needs a conversion, which a read-only file cannot get. So there is no question,
    // just one box with the reason from the probe.
    OldMemoFile older(201);
    ScriptedMessages messages;
    messages.answer(vbOK);
    EXPECT_FALSE(openerWithoutPassword().Open(older.path()));
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_TRUE(messages.shown()[0].prompt.contains(u"cannot be converted"_s));
    EXPECT_TRUE(messages.shown()[0].prompt.contains(u"write-protected"_s));
    // The probe is static and would otherwise make the files of later tests read-only too.
    MemoFileOpener::ReadOnlyProbe = {};
}

} // namespace

// A file of some 20 MB that no writer left open is looked at where the opening reads anyway
// (header, schema, the first pages of each table), not page by page.
TEST(MemoFileOpener, OpeningAFileClosedCleanlyReadsLittleOfIt)
{
    OldMemoFile file(203);
    // 10,000 rows of 2,000 random bytes make 20,000,000 bytes of content; ids and page overhead
    // carry the file past the 20,971,520 bytes asserted below. The connection closes with the
    // statement, so no writer is left open.
    file.open()->Execute(
            u"INSERT INTO Memos_Texte (MemoID, RTF) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL "
            u"SELECT i + 1 FROM n LIMIT 10000) SELECT printf('{5E5E5E5E-0000-4000-8000-%012d}', "
            u"i), randomblob(2000) FROM n"_s);
    ASSERT_GT(QFileInfo(file.path()).size(), 20 << 20);

    // The counter covers the whole process, so it is read directly before and after Open, with
    // nothing else in between.
    const qint64 before = qx::test::bytesReadByThisProcess();
    std::optional<qx::OpenedMemoFile> opened = openerWithoutPassword().Open(file.path());
    const qint64 read = qx::test::bytesReadByThisProcess() - before;
    ASSERT_TRUE(opened);
    EXPECT_TRUE(opened->ReadOnlyReason.isEmpty());
    // 2,097,152 bytes are less than a tenth of the file; a check that visited every page would go
    // far beyond.
    EXPECT_LT(read, 2 << 20) << "read " << read << " bytes";
}
