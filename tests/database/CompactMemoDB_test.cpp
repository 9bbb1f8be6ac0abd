// Compacting a memo file: the compacted file under its own name and the state before as N.Bak,
// leftovers of an earlier run removed first, a file in use refused, and no failure that loses
// the database.
#include "OldMemoFile.h"
#include "ScriptedMessages.h"

#include <database/CompactMemoDB.h>
#include <platform/ado/Command.h>

#include <support/QtGtest.h>

#include <QDir>
#include <QFile>

using namespace Qt::Literals::StringLiterals;
namespace ado = qx::platform::ado;
using qx::ADOZeugs::CompactResult;
using qx::test::OldMemoFile;
using qx::test::ScriptedMessages;
using namespace qx::DatabaseMessages;

namespace {

// Titles of the message boxes, compared with what ScriptedMessages recorded; the text below the
// title is checked as prompt.
const QString kAbort = u"Critical abortion."_s;
const QString kDone = u"The Memo Database has been compressed successfully"_s;

// Records what the main window is asked to do during a compaction.
class CompactMemoDB : public testing::Test
{
protected:
    // Puts recorders in place of the main window. Each call adds a word to events, so the tests
    // can compare the calls and their order in one list.
    void SetUp() override
    {
        qx::ADOZeugs::CompactHost.closeActiveMemoWindow = [this] {
            events.append(u"close"_s);
            // False tells the compaction that the user kept the window open, and it must stop
            // there.
            return !cancelClose;
        };
        qx::ADOZeugs::CompactHost.setBusy = [this](bool on) { events.append(on ? u"busy"_s : u"idle"_s); };
        qx::ADOZeugs::CompactHost.reopen = [this](const QString &path) { events.append(u"reopen "_s + path); };
    }
    // The callbacks point into this fixture while the host is global, so they must be gone before
    // the fixture is destroyed.
    void TearDown() override { qx::ADOZeugs::CompactHost = {}; }

    // Names of the files beside the database, sorted, so that a forgotten temporary file shows up
    // as an extra entry.
    QStringList filesIn(const OldMemoFile &file) const
    {
        QStringList names = QDir(file.folder()).entryList(QDir::Files);
        // The journal of the other connection's transaction is SQLite's, not ours.
        names.removeIf([](const QString &name) { return name.endsWith(u"-journal"_s); });
        // Sorts by character code, which puts Notes.Bak before Notes.qxr, the order the expected
        // lists are written in.
        names.sort();
        return names;
    }

    // Adds count memos below the root with Pos running from 0, all in one transaction so that the
    // file is synced once and not for each row.
    static void addElements(ado::Connection &conn, int count)
    {
        conn.BeginTrans();
        for (int i = 0; i < count; ++i) {
            ado::Command insert(conn, u"INSERT INTO Memos (ID, Parent, Pos, Typ, Titel) VALUES (?, ?, ?, 10, ?)"_s);
            insert.Append(ado::adGUID);
            insert.Append(ado::adGUID);
            insert.Append(ado::adSmallInt);
            insert.Append(ado::adVarWChar, 255);
            // Padded with zeros to twelve digits: i = 7 gives an id ending in 000000000007.
            insert.Parameters(0).Value = u"{5E5E5E5E-0000-4000-8000-%1}"_s.arg(i, 12, 10, QChar(u'0'));
            insert.Parameters(1).Value = u"{00000001-0000-0000-0000-000000000000}"_s;
            insert.Parameters(2).Value = i;
            // The 200 extra characters make the rows take up room that compacting can win back.
            // The longest title has 236 characters and fits the 255 of the parameter.
            insert.Parameters(3).Value = u"Notiz Nr. %1 für Müller's Übersicht"_s.arg(i) + QString(200, u'x');
            insert.Execute();
        }
        conn.CommitTrans();
    }

    // Opens the file anew, which also shows that it is still a database that can be read. A fresh
    // OldMemoFile counts 2.
    static int elementCount(const QString &path)
    {
        ado::Connection conn;
        ado::ConnectionOptions options;
        options.dataSource = path;
        conn.Open(options);
        return conn.Execute(u"SELECT COUNT(*) FROM Memos"_s).Fields(0).Value.toInt();
    }

    QStringList events;
    bool cancelClose = false;
};

// Runs once for each answer to the closing question. Both must leave the same files, and the
// answer decides only whether the database is opened again.
TEST_F(CompactMemoDB, LeavesCompactedFileAndBackupAndOffersToReopen)
{
    for (int answer : {vbOK, vbCancel}) {
        SCOPED_TRACE(answer);
        events.clear();
        OldMemoFile file(203, u"Notes.qxr"_s);
        {
            // This connection must end with the block, or the compaction would find the file in
            // use.
            auto conn = file.open();
            addElements(*conn, 400);
            // Leaves Pos 0 to 9, ten of the 400 added, which with the file's own two makes the 12
            // counted below.
            conn->Execute(u"DELETE FROM Memos WHERE Pos >= 10"_s);
        }
        // Leftovers of an earlier run and an older backup.
        for (const QString &name : {u"Notes_.Bak"_s, u"Notes.tmp"_s, u"Notes.Bak"_s}) {
            QFile leftover(file.folder() + u'/' + name);
            ASSERT_TRUE(leftover.open(QIODevice::WriteOnly));
            leftover.write("old");
        }
        // Taken after the deletion, so that any loss in size comes from the compaction and not
        // from the deleted rows.
        const qint64 sizeBefore = QFileInfo(file.path()).size();
        ScriptedMessages messages;
        messages.answer(answer);

        EXPECT_EQ(qx::ADOZeugs::CompactMemoDB(file.path(), false), CompactResult::Compacted);

        EXPECT_EQ(filesIn(file), (QStringList{u"Notes.Bak"_s, u"Notes.qxr"_s}));
        EXPECT_LT(QFileInfo(file.path()).size(), sizeBefore);
        // The same size as before shows that the backup is the uncompacted state and not a second
        // compacted copy; the four bytes of the old backup are gone too.
        EXPECT_EQ(QFileInfo(file.folder() + u"/Notes.Bak"_s).size(), sizeBefore);
        EXPECT_EQ(elementCount(file.path()), 12);
        EXPECT_EQ(elementCount(file.folder() + u"/Notes.Bak"_s), 12);
        EXPECT_EQ(messages.titles(), QStringList{kDone});
        EXPECT_EQ(messages.shown().value(0).buttons, vbOKCancel | vbInformation);
        // The window closes before the wait notice appears, and the notice is gone before the file
        // is opened again.
        QStringList expected{u"close"_s, u"busy"_s, u"idle"_s};
        if (answer == vbOK)
            expected.append(u"reopen "_s + file.path());
        EXPECT_EQ(events, expected);
    }
}

TEST_F(CompactMemoDB, FileInUseByAnotherConnectionIsRefusedUnchanged)
{
    OldMemoFile file(203, u"Notes.qxr"_s);
    auto other = file.open();
    other->BeginTrans();
    // The uncommitted change keeps SQLite's write lock on the file, which is what the compaction
    // must run into.
    other->Execute(u"UPDATE Memos SET Titel='In Arbeit' WHERE Typ=2 AND Titel<>'BIN'"_s);
    ScriptedMessages messages;
    messages.answer(vbOK);

    EXPECT_EQ(qx::ADOZeugs::CompactMemoDB(file.path(), false), CompactResult::InUse);

    EXPECT_EQ(messages.titles(), QStringList{kAbort});
    EXPECT_EQ(messages.shown().value(0).prompt, u"This can only be compressed if not opened by any other user."_s);
    // The refusal must come before anything is left behind: neither a temporary file nor a backup.
    EXPECT_EQ(filesIn(file), QStringList{u"Notes.qxr"_s});
    EXPECT_EQ(events, (QStringList{u"close"_s, u"busy"_s, u"idle"_s}));
    // The other user's transaction must still be able to commit, so the refused attempt may not
    // have moved or replaced the file under it.
    other->CommitTrans();
    EXPECT_EQ(elementCount(file.path()), 2);
}

// The two early exits, in their order: the file's existence is tested first, so a wrong path does
// not cost the user the open window; then a cancelled close ends the run before the wait notice.
TEST_F(CompactMemoDB, MissingFileOrCancelledCloseChangesNothing)
{
    OldMemoFile file(203, u"Notes.qxr"_s);
    {
        ScriptedMessages messages;
        messages.answer(vbOK);
        EXPECT_EQ(qx::ADOZeugs::CompactMemoDB(file.folder() + u"/Fehlt.qxr"_s, false), CompactResult::Missing);
        EXPECT_EQ(messages.shown().value(0).prompt, u"Memo Database does not exist."_s);
        EXPECT_TRUE(events.isEmpty());   // the memo window is not touched
    }
    // From here on the recorder reports that the window stayed open.
    cancelClose = true;
    EXPECT_EQ(qx::ADOZeugs::CompactMemoDB(file.path(), true), CompactResult::Cancelled);
    EXPECT_EQ(events, QStringList{u"close"_s});   // no wait notice
    EXPECT_EQ(filesIn(file), QStringList{u"Notes.qxr"_s});
}

// If the copy fails, the database must stay byte for byte as it was, and the old backup may not be
// given up: it can be the last good state.
TEST_F(CompactMemoDB, DamagedFileKeepsItsNameAndOldBackup)
{
    OldMemoFile file(203, u"Notes.qxr"_s);
    {
        QFile backup(file.folder() + u"/Notes.Bak"_s);
        ASSERT_TRUE(backup.open(QIODevice::WriteOnly));
        backup.write("previous state");
    }
    // The first page survives, the rest of the file is garbage: the copy cannot be made.
    {
        QFile damaged(file.path());
        ASSERT_TRUE(damaged.open(QIODevice::ReadWrite));
        // Replaces bytes 4096 to 12287 and leaves the header at the start of the file intact.
        damaged.seek(4096);
        damaged.write(QByteArray(8192, '\xA5'));
    }
    // Read after the damage and before the run, as the state that the failed compaction has to
    // leave untouched.
    const QByteArray content = [&] {
        QFile f(file.path());
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();

    EXPECT_EQ(qx::ADOZeugs::CompactMemoDB(file.path(), false), CompactResult::Failed);

    // The unfinished copy has to be removed as well, so just the two known names remain.
    EXPECT_EQ(filesIn(file), (QStringList{u"Notes.Bak"_s, u"Notes.qxr"_s}));
    QFile after(file.path());
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), content);
    QFile backup(file.folder() + u"/Notes.Bak"_s);
    ASSERT_TRUE(backup.open(QIODevice::ReadOnly));
    // A successful run replaces this backup; here its old content must survive, so it may be
    // removed only after the copy has succeeded.
    EXPECT_EQ(backup.readAll(), "previous state");
    // The wait notice must be taken back on failure too, and reopening is not offered.
    EXPECT_EQ(events, (QStringList{u"close"_s, u"busy"_s, u"idle"_s}));
}

} // namespace
