// The archive's operations on one entry against a server database: check-out (one holder even
// when two workstations try at once), cancelling, opening and saving copies, deleting, the
// entry window and the mail hand-over.
#include "ArchiveFixture.h"

#include <controls/TWXLineHover.h>
#include <core/GlobalTempFolder.h>
#include <features/archive/ArchiveHistory.h>
#include <features/archive/frmArchHistory.h>
#include <features/details/LimitedTextEdit.h>
#include <features/details/frmKommentar.h>
#include <platform/reportlist/ReportColumn.h>
#include <platform/reportlist/ReportList.h>
#include <platform/reportlist/ReportRecord.h>
#include <platform/runtime/VBFormat.h>
#include <support/MsgBoxAnswers.h>
#include <support/OpenedAddresses.h>

#include <QFileInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>

#include <thread>

namespace qx {
namespace {

using namespace test;
using ArchiveHistory::CheckOutResult;

// A test builds a fixture that checks one document in, changes the database or the share behind it
// where needed, and calls one archive operation with the fixture's list row. That row is not
// reloaded, so the operation meets a list that may be out of date. Dialogs and message boxes are
// worked inside the call, so their answers must be queued beforehand and in the order in which
// they appear. The outcome is then read from the history table, the files on disk and the prompts
// shown. Cases that destroy the entry get a new fixture each.
constexpr int Yes = 6;
constexpr int No = 7;
constexpr int Ok = 1;

// The fixture with one document checked in by its user, and a second user "Bernd".
class EntryFixture : public ArchiveFixture
{
public:
    explicit EntryFixture(const QString &pg, const QByteArray &bytes = "Inhalt des Plans")
        : ArchiveFixture(pg)
    {
        // The second user is needed wherever somebody else holds the document or has checked it
        // in.
        admin::ServerAdmin admin(server.conn());
        admin::UserSpec bernd;
        bernd.winUsr = u"bernd"_s;
        bernd.fullname = u"Bernd Berg"_s;
        otherId = admin.AddUser(bernd);
        session.rEdit = true;
        session.rDel = true;
        // The tests build their expected paths from Global::TempFolder, so it has to be set before
        // they start.
        Global::EnsureTempFolder();
        // A recorder that lives only in this constructor, so a box shown during the check-in does
        // not count among those a test compares later.
        MsgBoxAnswers quiet;
        // GoogleTest's ASSERT macros cannot be used in a constructor, so a failed check-in is
        // reported and the test still runs on.
        EXPECT_TRUE(checkIO.archCheckInSub(source(u"Plan.txt"_s, bytes),
                                           true,
                                           EntryId,
                                           MemoId,
                                           December5,
                                           {}));
        // Filled by hand as a list would hold it, and left unchanged by what later happens in the
        // database.
        row.ID = EntryId;
        row.Datei = u"Plan.txt"_s;
        row.Typ = u"Text document"_s;
    }

    // A history row of user at the given time.
    void addHistory(const QString &user, int chkState, const QDateTime &when)
    {
        // Written straight into the table, past the checks of archCheckOut(). A ChkState of 0 is a
        // check-out, 1 a check-in.
        ado::ExecuteWith(server.conn(),
                         u"INSERT INTO "_s + table
                                 + u"_ArchHis(ID,ArchID,UserID,ChkState,Datum) VALUES(?,?,?,?,?)"_s,
                         {MemoSchema::NewGuid(), EntryId, user, chkState, when});
    }
    // Counts the check-outs ever recorded, not the ones still open: a check-out followed by a
    // check-in still counts as 1.
    int checkOuts()
    {
        return count(server.conn(),
                     u"SELECT COUNT(*) FROM "_s + table + u"_ArchHis WHERE ChkState=0"_s);
    }
    // Empty when there is no state to report, so a test asserts on it before reading the fields.
    std::optional<ArchiveHistory::State> newest()
    {
        return ArchiveHistory::Newest(server.conn(), table, EntryId);
    }
    QString container() const
    {
        // Spelled out instead of asked of the archive, so a change in where containers are stored
        // makes the tests fail.
        return root.filePath(u"00012/2612/0A1B2C3D4E5F4A6B8C7D9E0F1A2B3C4D.txt"_s);
    }

    QString otherId;
    ArchiveRecord row;
};

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened reads as empty. The tests expect some text, so a missing copy
    // fails the comparison.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// --- check-out ---------------------------------------------------------------------------------

TEST(ArchiveCheckOut, ACheckedInEntryIsCheckedOutOnlyOnceWhateverTheListShowed)
{
    // Comes first because it introduces pg, which the fixture needs for its connection.
    QX_REQUIRE_PG(pg);
    EntryFixture f(pg);
    MsgBoxAnswers answers;
    EXPECT_TRUE(f.checkIO.archCheckOut(f.row));
    ASSERT_TRUE(f.newest());
    EXPECT_FALSE(f.newest()->checkedIn);
    EXPECT_EQ(f.newest()->userId, f.userId);

    // A list that still shows it checked in: the user's second try writes nothing.
    answers.answer(Ok);
    // The result is true here as well although nothing was written, so it does not tell whether
    // this call took the document. The number of check-outs and the box do.
    EXPECT_TRUE(f.checkIO.archCheckOut(f.row));
    EXPECT_EQ(f.checkOuts(), 1);
    ASSERT_EQ(answers.shown().size(), 1);
    EXPECT_EQ(answers.shown().first().prompt,
              u"Meanwhile, the document received the status 'Checked-Out'."_s);

    // Another user's try names who holds it.
    ADOZeugs::CurrentUserID = f.otherId;
    answers.answer(Ok);
    // The row is the same as before; the current user differs from the holder, so the box names
    // the holder instead of only the status.
    EXPECT_TRUE(f.checkIO.archCheckOut(f.row));
    EXPECT_EQ(f.checkOuts(), 1);
    ASSERT_EQ(answers.shown().size(), 2);
    // Only the beginning is compared, because the rest of the title depends on when the test runs.
    EXPECT_TRUE(answers.shown().last().title.startsWith(u"Since "_s));
    EXPECT_EQ(answers.shown().last().prompt,
              u"Meanwhile, the document was from 'anna' checked out."_s);
}

TEST(ArchiveCheckOut, TwoConnectionsCheckingOutAtOnceLeaveOneCheckOut)
{
    QX_REQUIRE_PG(pg);
    EntryFixture f(pg);
    ado::ConnectionOptions options;
    options.provider = ado::Provider::PostgreSQL;
    options.dataSource = f.server.dataSource();
    // Two threads may happen to run one after the other, so several rounds give them more chances
    // to collide.
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE(round);
        // Each thread works on a connection of its own, opened before the threads start so that
        // the two check-outs begin close together.
        ado::Connection first;
        ado::Connection second;
        first.Open(options);
        second.Open(options);
        // Each thread writes its own element and the results are read after both joins, so no lock
        // is needed.
        CheckOutResult results[2]{};
        std::thread a([&] {
            results[0] = ArchiveHistory::CheckOutEntry(first, f.table, EntryId, f.userId).result;
        });
        std::thread b([&] {
            results[1] = ArchiveHistory::CheckOutEntry(second, f.table, EntryId, f.otherId).result;
        });
        a.join();
        b.join();
        // The sum tells both failures apart: 0 means that neither got the document, 2 that both
        // believe they hold it.
        EXPECT_EQ(int(results[0] == CheckOutResult::CheckedOut)
                          + int(results[1] == CheckOutResult::CheckedOut),
                  1);
        EXPECT_EQ(f.checkOuts(), 1);
        // Takes away the round's check-out but leaves the fixture's check-in, so the next round
        // again starts from a document that is checked in.
        ado::ExecuteWith(f.server.conn(),
                         u"DELETE FROM "_s + f.table + u"_ArchHis WHERE ChkState=0"_s,
                         {});
    }
}

// --- cancelling a check-out --------------------------------------------------------------------

TEST(ArchiveCheckCancel, OnlyTheHoldersOwnCheckOutIsUndoneAndEveryOtherStateIsTold)
{
    QX_REQUIRE_PG(pg);
    // A minute ahead, so that an added row is newer than the check-in the fixture has just
    // written.
    const QDateTime later = QDateTime::currentDateTime().addSecs(60);
    const struct
    {
        const char *name;
        int newest;         // 0 the user's check-out, 1 Bernd's, 2 a deleted user's,
                            // 3 Bernd's check-in after the user's check-out, 4 none
        QList<int> answers; // in order
        QString prompt;     // of the last box
        // The user's own check-out goes from 1 to 0 when confirmed. Where the answer is No or
        // another state is told, the number stays as it was set up.
        int checkOutsAfter;
    } cases[] = {
            {"the user's own, confirmed", 0, {Yes}, u"Do you really like to reject"_s, 0},
            {"the user's own, kept", 0, {No}, u"Do you really like to reject"_s, 1},
            {"another user's",
             1,
             {Ok},
             u"Only the person who checked out the document is able to undo it."_s,
             1},
            {"a deleted user's",
             2,
             {Ok},
             u"Only the person who checked out the document is able to undo it."_s,
             1},
            {"checked in by another user meanwhile",
             3,
             {Ok},
             u"Meanwhile, the document was from 'Bernd Berg' checked in."_s,
             1},
            {"an entry deleted meanwhile",
             4,
             {Ok},
             u"Meanwhile, the document has been deleted."_s,
             0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A new fixture for each case, since one case deletes the entry and the others add
        // history.
        EntryFixture f(pg);
        switch (c.newest) {
        case 0:
            f.addHistory(f.userId, 0, later);
            break;
        case 1:
            f.addHistory(f.otherId, 0, later);
            break;
        case 2:
            // No user has this id, so the holder cannot be found among the users.
            f.addHistory(u"{00000000-0000-0000-0000-00000000DEAD}"_s, 0, later);
            break;
        case 3:
            f.addHistory(f.userId, 0, later);
            // One second after the check-out, so that the check-in is clearly the newest row.
            f.addHistory(f.otherId, 1, later.addSecs(1));
            break;
        case 4:
            ado::ExecuteWith(f.server.conn(), u"DELETE FROM "_s + f.table + u"_Arch"_s, {});
            break;
        }
        // Taken after the case was set up, so the added rows are included and only the effect of
        // the cancelling is measured.
        const int historyBefore = f.rows(u"_ArchHis"_s);
        MsgBoxAnswers answers;
        for (const int answer : c.answers)
            answers.answer(answer);
        f.checkIO.archCheckCancel(f.row);
        ASSERT_FALSE(answers.shown().isEmpty());
        EXPECT_TRUE(answers.shown().last().prompt.contains(c.prompt))
                << answers.shown().last().prompt.toStdString();
        EXPECT_EQ(f.checkOuts(), c.checkOutsAfter);
        if (c.checkOutsAfter == 1) {
            // A check-out that stays must leave the history as it was, with no row added to record
            // the refusal.
            EXPECT_EQ(f.rows(u"_ArchHis"_s), historyBefore);
        }
        if (c.newest == 3) {
            // The title must give the time of the check-in, which is one second after the
            // check-out, in Visual Basic's general date format.
            EXPECT_EQ(answers.shown().last().title,
                      u"Since "_s + platform::vb::Format(later.addSecs(1), u"c"_s)
                              + u" checked in."_s);
        }
    }
}

// --- opening and saving copies -----------------------------------------------------------------

TEST(ArchiveOpen, AViewReplacesTheEarlierReadOnlyCopyInThePrivateTempFolder)
{
    QX_REQUIRE_PG(pg);
    EntryFixture f(pg, "erste Fassung");
    MsgBoxAnswers answers;
    OpenedAddresses desktop;
    // With both flags false the copy is opened for viewing. The first flag asks for a copy at a
    // place the user chooses, the last for a silent extract.
    const QString first = f.checkIO.archOpen(false, f.row, false);
    EXPECT_EQ(first, Global::TempFolder + u"Archiv-View/Plan.txt"_s);
    EXPECT_EQ(contentOf(first), QByteArray("erste Fassung"));
    // Masking leaves just the owner's write bit, which has to be missing.
    EXPECT_EQ(QFileInfo(first).permissions() & QFile::WriteOwner, QFile::Permissions());
    // Rewrites the source file under the same name, so that the second check-in stores other
    // content for the same entry.
    f.source(u"Plan.txt"_s, "zweite Fassung");
    ASSERT_TRUE(f.checkIO.archCheckInSub(f.files.filePath(u"Plan.txt"_s),
                                         false,
                                         EntryId,
                                         {},
                                         December5,
                                         {}));
    // The earlier copy is read-only and has the same name, so the view has to replace it and not
    // fail on it or pick another path.
    EXPECT_EQ(f.checkIO.archOpen(false, f.row, false), first);
    EXPECT_EQ(contentOf(first), QByteArray("zweite Fassung"));
    // Two views open the same address twice; the list constructor repeats the one entry.
    EXPECT_EQ(desktop.opened, QStringList(2, QUrl::fromLocalFile(first).toString()));
    // Neither the group nor others may read the folder, and others may not enter it, so the
    // extracted documents stay private to the user.
    EXPECT_EQ(QFileInfo(Global::TempFolder).permissions()
                      & (QFile::ReadOther | QFile::ReadGroup | QFile::ExeOther),
              QFile::Permissions());
}

TEST(ArchiveOpen, TheSilentExtractLeavesTheDocumentInTheTempFolderUnderItsName)
{
    QX_REQUIRE_PG(pg);
    EntryFixture f(pg, "still");
    MsgBoxAnswers answers;
    const QString path = f.checkIO.archOpen(false, f.row, true);
    // The silent extract lies directly in the temp folder, not in the "Archiv-View" folder that a
    // view uses.
    EXPECT_EQ(path, Global::TempFolder + u"Plan.txt"_s);
    EXPECT_EQ(contentOf(path), QByteArray("still"));
}

TEST(ArchiveOpen, OnlyADocumentRecordedAbove1024000BytesIsLoadedWithTheWaitNotice)
{
    QX_REQUIRE_PG(pg);
    // The two sizes on either side of the limit: exactly 1,024,000 bytes gives no notice, one byte
    // more gives one.
    for (const qint64 size : {qint64(1'024'000), qint64(1'024'001)}) {
        SCOPED_TRACE(size);
        EntryFixture f(pg, QByteArray(size, 'x'));
        MsgBoxAnswers answers;
        // Created after the fixture, so the check-in of the large document is over when the
        // watching starts.
        WaitNoticeWatch watch;
        EXPECT_FALSE(f.checkIO.archOpen(false, f.row, true).isEmpty());
        EXPECT_EQ(watch.shown, size > 1'024'000 ? 1 : 0);
    }
}

TEST(ArchiveOpen, ACopyIsSavedWhereTheUserChoosesAndNothingStaysInTheTempFolder)
{
    QX_REQUIRE_PG(pg);
    EntryFixture f(pg, "gespeichert");
    QTemporaryDir target;
    const QString path = target.filePath(u"Kopie.txt"_s);
    MsgBoxAnswers answers;
    answers.chooseFile(path);
    // Listed after the fixture has set up the folder and compared as a whole afterwards, so a file
    // left over under any name would show.
    const QStringList before = QDir(Global::TempFolder)
                                       .entryList(QDir::NoDotAndDotDot | QDir::AllEntries);
    EXPECT_EQ(f.checkIO.archOpen(true, f.row, false), path);
    EXPECT_EQ(contentOf(path), QByteArray("gespeichert"));
    EXPECT_EQ(QDir(Global::TempFolder).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), before);
}

TEST(ArchiveOpen, AnEntryOrContainerThatIsGoneIsToldAndChangesNoRow)
{
    QX_REQUIRE_PG(pg);
    const struct
    {
        const char *name;
        bool deleteWhileChoosing; // else the container is removed
        QString title;
        QString prompt;
    } cases[] = {
            {"an entry deleted while the file dialog is open",
             true,
             u"Action not executable."_s,
             u"Meanwhile, the document has been deleted from the archive."_s},
            {"a container removed from the share",
             false,
             u"System Message."_s,
             u"The file was not found on the file server"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EntryFixture f(pg);
        if (!c.deleteWhileChoosing) {
            // Without this removal the case would test nothing, so its failure ends the test.
            ASSERT_TRUE(QFile::remove(f.container()));
        }
        QTemporaryDir target;
        const QString path = target.filePath(u"Plan.txt"_s);
        MsgBoxAnswers answers;
        // Runs while the file dialog is open, so the entry disappears after the user picked it but
        // before the copy is written.
        answers.answerWith([&](QDialog &dialog) {
            if (c.deleteWhileChoosing)
                ado::ExecuteWith(f.server.conn(), u"DELETE FROM "_s + f.table + u"_Arch"_s, {});
            // Qt's own file dialog gives its name box this object name; a native dialog would have
            // no such child.
            auto *edit = dialog.findChild<QLineEdit *>(u"fileNameEdit"_s);
            ASSERT_TRUE(edit);
            edit->setText(path);
            dialog.done(QDialog::Accepted);
        });
        // Queued second, for the message box that follows the file dialog. Both count as shown,
        // which is why two are expected below.
        answers.answer(Ok);
        const int entries = f.rows(u"_Arch"_s);
        const int history = f.rows(u"_ArchHis"_s);
        EXPECT_EQ(f.checkIO.archOpen(true, f.row, false), QString());
        ASSERT_EQ(answers.shown().size(), 2);
        EXPECT_EQ(answers.shown().last().title, c.title);
        EXPECT_TRUE(answers.shown().last().prompt.startsWith(c.prompt));
        EXPECT_FALSE(QFile::exists(path));
        EXPECT_EQ(f.rows(u"_Arch"_s), c.deleteWhileChoosing ? 0 : entries);
        // The callback deletes from the _Arch table alone, yet no history may remain: the history
        // rows go together with their entry.
        EXPECT_EQ(f.rows(u"_ArchHis"_s), c.deleteWhileChoosing ? 0 : history);
    }
}

// --- deleting ----------------------------------------------------------------------------------

TEST(ArchiveDelete, AConfirmedDeletionTakesTheHistoryTheTextAndTheContainer)
{
    QX_REQUIRE_PG(pg);
    EntryFixture f(pg);
    // The fixture's check-in is not relied on to store searchable text, so a row is added for the
    // deletion to remove.
    ado::ExecuteWith(f.server.conn(),
                     u"INSERT INTO "_s + f.table + u"_ArchRaw(ArchID,ARaw) VALUES(?,?)"_s,
                     {EntryId, u"inhalt des plans"_s});
    MsgBoxAnswers answers;
    answers.answer(Yes);
    f.checkIO.archDel(f.row);
    EXPECT_EQ(f.rows(u"_Arch"_s), 0);
    EXPECT_EQ(f.rows(u"_ArchHis"_s), 0);
    // Searches by the text and not by the entry's id, so text left behind under another id would
    // be found too.
    EXPECT_EQ(count(f.server.conn(),
                    u"SELECT COUNT(*) FROM "_s + f.table + u"_ArchRaw WHERE ARaw LIKE ?"_s,
                    {u"%plans%"_s}),
              0);
    EXPECT_EQ(f.rows(u"_ArchGone"_s), 0);
    EXPECT_FALSE(QFile::exists(f.container()));
}

TEST(ArchiveDelete, WhatStandsInTheWayIsToldAndNothingIsDeleted)
{
    QX_REQUIRE_PG(pg);
    const struct
    {
        const char *name;
        int situation; // 0 answered No, 1 Bernd holds it, 2 already gone, 3 no right to delete
        // A Yes followed by Ok means that the question comes first and the obstacle is told after
        // it. Without the right there is no question, only the message.
        QList<int> answers;
        QString prompt; // of the last box
    } cases[] = {
            {"answered No", 0, {No}, u"Would you really like to remove this document"_s},
            {"checked out by another user",
             1,
             {Yes, Ok},
             u"The document is checked out by 'Bernd Berg'"_s},
            {"already deleted", 2, {Yes, Ok}, u"The document has already been deleted."_s},
            {"without the right to delete", 3, {Ok}, u"You do not have the right to delete"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EntryFixture f(pg);
        // Dated ahead of the fixture's check-in so that the second user's check-out is the newest
        // state.
        if (c.situation == 1)
            f.addHistory(f.otherId, 0, QDateTime::currentDateTime().addSecs(60));
        // Both tables are emptied while the container stays on disk, so the entry is unknown to
        // the database and its file must still be there afterwards.
        if (c.situation == 2) {
            ado::ExecuteWith(f.server.conn(), u"DELETE FROM "_s + f.table + u"_Arch"_s, {});
            ado::ExecuteWith(f.server.conn(), u"DELETE FROM "_s + f.table + u"_ArchGone"_s, {});
        }
        if (c.situation == 3)
            f.session.rDel = false;
        MsgBoxAnswers answers;
        for (const int answer : c.answers)
            answers.answer(answer);
        f.checkIO.archDel(f.row);
        ASSERT_FALSE(answers.shown().isEmpty());
        EXPECT_TRUE(answers.shown().last().prompt.startsWith(c.prompt))
                << answers.shown().last().prompt.toStdString();
        EXPECT_TRUE(QFile::exists(f.container()));
        // In the case of the missing entry the test itself removed the row, so 0 is expected there
        // and 1 in the others.
        EXPECT_EQ(f.rows(u"_Arch"_s), c.situation == 2 ? 0 : 1);
    }
}

// --- the entry window --------------------------------------------------------------------------

TEST(ArchiveEntryWindow, SizesAreShownInBytesBelowOneKilobyteAndInWholeKilobytesAbove)
{
    // The unit changes at 1024: 1023 still reads in bytes. Kilobytes keep growing with separators,
    // so 1,048,576 / 1024 reads "1,024 KB" and no larger unit appears.
    const struct
    {
        qint64 bytes;
        QString shown;
    } cases[] = {
            {0, u"0 Byte"_s},
            {1023, u"1,023 Byte"_s},
            {1024, u"1 KB"_s},
            {1'048'576, u"1,024 KB"_s},
    };
    for (const auto &c : cases)
        EXPECT_EQ(frmArchHistory::SizeText(c.bytes), c.shown) << c.bytes;
}

// What the entry window showed while it was open.
struct Shown
{
    // The texts are copied while the window is open, because its widgets are not available once
    // archInfo() has returned.
    QString status;
    QString createdBy;
    QString size;
    QString comment;
    QString caption;
    QStringList history;          // "user|action" newest first
    bool textsUnshortened = true; // the dates and actions of the history
};

Shown showInfo(EntryFixture &f,
               MsgBoxAnswers &answers,
               const std::function<void(frmArchHistory &)> &work = {})
{
    Shown shown;
    // The callback fills the result by reference. That works because it runs inside archInfo()
    // below, before this function returns.
    answers.answerWith([&](QDialog &dialog) {
        auto &window = dynamic_cast<frmArchHistory &>(dialog);
        // Done before the texts are read, so the result shows the window after the work, such as
        // an edited comment.
        if (work)
            work(window);
        shown.status = window.lblStatus->text();
        shown.createdBy = window.lblCreateBy->text();
        shown.size = window.lblFileSize->text();
        shown.comment = window.hovInf->Caption();
        shown.caption = window.windowTitle();
        for (int i = 0; i < window.rctRep->recordCount(); ++i) {
            const platform::ReportRecord &record = window.rctRep->record(i);
            shown.history << record.item(1).value().toString() + u'|'
                                     + record.item(2).value().toString();
            // What remains for the text after the margins: a column 100 wide leaves 94. A text
            // that fits comes back from elidedText() unchanged, so any difference means that it
            // was shortened.
            const int room = window.rctRep->column(0)->width() - 6; // the cell's margins
            const QFontMetrics metrics(window.rctRep->view()->font());
            const QString date = record.item(0).caption().toPlainText();
            if (metrics.elidedText(date, Qt::ElideRight, room) != date)
                shown.textsUnshortened = false;
            const QString action = record.item(2).value().toString();
            const int actionRoom = window.rctRep->column(2)->width() - 6;
            if (metrics.elidedText(action, Qt::ElideRight, actionRoom) != action)
                shown.textsUnshortened = false;
        }
        // Closes the window, which lets archInfo() return.
        dialog.done(QDialog::Accepted);
    });
    f.checkIO.archInfo(f.row);
    return shown;
}

TEST(ArchiveEntryWindow, OneCheckInReadsArchivedAndAGoneUserReadsDeleted)
{
    QX_REQUIRE_PG(pg);
    // One byte below a kilobyte, so the window has to show the size in bytes.
    EntryFixture f(pg, QByteArray(1023, 'x'));
    MsgBoxAnswers answers;
    Shown shown = showInfo(f, answers);
    EXPECT_EQ(shown.status, u"Checked-In"_s);
    EXPECT_EQ(shown.size, u"1,023 Byte"_s);
    // A dash stands for an entry without a comment.
    EXPECT_EQ(shown.comment, u"-"_s);
    EXPECT_EQ(shown.caption, u"Details to 'Plan.txt'"_s);
    ASSERT_EQ(shown.history.size(), 1);
    EXPECT_TRUE(shown.history.first().endsWith(u"|Archived"_s));
    EXPECT_TRUE(shown.textsUnshortened);

    // A check-out by an id that belongs to no user, dated to be the newest row.
    f.addHistory(u"{00000000-0000-0000-0000-00000000DEAD}"_s,
                 0,
                 QDateTime::currentDateTime().addSecs(60));
    shown = showInfo(f, answers);
    EXPECT_EQ(shown.status, u"Checked-Out"_s);
    // The check-in's user still exists, so this label follows the newest history row and not the
    // first one.
    EXPECT_EQ(shown.createdBy, u"<deleted>"_s);
    EXPECT_EQ(shown.history.size(), 2);
    // value() gives an empty text for a missing row, so the check fails instead of reading past
    // the list if the size was wrong.
    EXPECT_EQ(shown.history.value(0), u"<deleted>|Checked-Out"_s);
    EXPECT_TRUE(shown.textsUnshortened);
    EXPECT_TRUE(shown.history.value(1).endsWith(u"|Archived"_s));
}

TEST(ArchiveEntryWindow, CommentsAreEditedAndStoredExactly)
{
    QX_REQUIRE_PG(pg);
    const struct
    {
        const char *name;
        QString stored;
        QString typed; // empty: the field is emptied
        // What the table holds can differ from what the window shows: an emptied comment is stored
        // empty but displayed as a dash.
        QString kept;
        QString shown;
    } cases[] = {
            {"a dated comment",
             u"2024-05-01 final"_s,
             u"2024-05-01 final, signed"_s,
             u"2024-05-01 final, signed"_s,
             u"2024-05-01 final, signed"_s},
            {"an apostrophe", {}, u"Anna's copy"_s, u"Anna's copy"_s, u"Anna's copy"_s},
            {"emptied", u"alt"_s, {}, {}, u"-"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EntryFixture f(pg);
        // The comment is bound as a parameter, so an apostrophe or a leading date reaches the
        // column as plain text.
        ado::ExecuteWith(f.server.conn(),
                         u"UPDATE "_s + f.table + u"_Arch SET AInf=?"_s,
                         {c.stored});
        MsgBoxAnswers answers;
        QString opened;
        const Shown shown = showInfo(f, answers, [&](frmArchHistory &window) {
            // Registered from inside the entry window's callback, because editComment() opens a
            // second dialog while the first is still open.
            answers.answerWith([&](QDialog &d) {
                auto &comment = dynamic_cast<frmKommentar &>(d);
                opened = comment.txt->toPlainText();
                comment.txt->setPlainText(c.typed);
                comment.cmdAction[1]->click();
            });
            window.editComment();
        });
        // Proves that the editor opened with the stored text before it was replaced.
        EXPECT_EQ(opened, c.stored);
        EXPECT_EQ(shown.comment, c.shown);
        // Read back from the table, so a comment changed only in the window would not pass.
        EXPECT_EQ(ado::ExecuteWith(f.server.conn(),
                                   u"SELECT AInf FROM "_s + f.table + u"_Arch"_s,
                                   {})
                          .Value(0)
                          .toString(),
                  c.kept);
    }
}

TEST(ArchiveEntryWindow, ACommentOfAnEntryGoneMeanwhileIsReportedAndTheOldOneShows)
{
    QX_REQUIRE_PG(pg);
    EntryFixture f(pg);
    ado::ExecuteWith(f.server.conn(), u"UPDATE "_s + f.table + u"_Arch SET AInf='alt'"_s, {});
    MsgBoxAnswers answers;
    const Shown shown = showInfo(f, answers, [&](frmArchHistory &window) {
        // The window has already loaded the old comment, so the entry disappears between showing
        // and saving.
        ado::ExecuteWith(f.server.conn(), u"DELETE FROM "_s + f.table + u"_Arch"_s, {});
        answers.answerWith([&](QDialog &d) {
            auto &comment = dynamic_cast<frmKommentar &>(d);
            comment.txt->setPlainText(u"neu"_s);
            comment.cmdAction[1]->click();
        });
        // Queued after the comment dialog's callback, since the message box appears once that
        // dialog has been confirmed.
        answers.answer(Ok);
        window.editComment();
    });
    EXPECT_EQ(shown.comment, u"alt"_s);
    // Index 2 is the third thing shown: the entry window, the comment dialog, then the message.
    EXPECT_TRUE(answers.shown().value(2).prompt.startsWith(u"The comment could not be saved"_s));
}

// --- mail --------------------------------------------------------------------------------------

TEST(ArchiveSendMail, TheComposerGetsTheSubjectAndTheExtractedDocumentAsSeparateArguments)
{
    QX_REQUIRE_PG(pg);
    EntryFixture f(pg, "per Post");
    // A start value that is not empty tells an empty subject handed over from a composer that was
    // never called.
    QString subject = u"unset"_s;
    QStringList attachments;
    // The hook is global and captures local variables by reference, so it is cleared right after
    // the call, before they go out of scope.
    ArchiveMail::Compose = [&](const QString &s, const QStringList &files) {
        subject = s;
        attachments = files;
        return true;
    };
    MsgBoxAnswers answers;
    f.checkIO.archSendMail(f.row);
    ArchiveMail::Compose = {};
    EXPECT_EQ(subject, QString());
    // The attachment is the path a silent extract gives. The check has to stop the test on
    // failure, because first() below needs an entry.
    ASSERT_EQ(attachments, QStringList{Global::TempFolder + u"Plan.txt"_s});
    EXPECT_EQ(contentOf(attachments.first()), QByteArray("per Post"));
}

} // namespace
} // namespace qx
