/*
 * Exercises the edit lock between memo windows against real tables, on PostgreSQL and on SQLite.
 * Windows of one test share nothing but the database, so they meet through the memo's row in BMPng
 * as separate programs would. A test plays a change or a save with SaveButtonStatus and one tick
 * with Timer, then compares the state, what the hooks recorded and the lock row. The fixture
 * writes the memo's row before a window is built, and each window starts with the stamp and editor
 * of that row as its loaded values.
 */
#include "MemoSessionFixture.h"

#include <memosession/EditLock.h>
#include <memosession/EditLockTimer.h>
#include <memosession/MemoCommands.h>

#include <platform/ado/Connection.h>

#include <QTest>
#include <QTimer>
#include <QUuid>

using namespace Qt::Literals::StringLiterals;
using namespace qx;
using namespace qx::test;

namespace {

// One memo window as the edit lock sees it: its session on a connection of its own, its Save
// tool and what its notice and messages showed.
struct LockWindow
{
    // Declared first so that it is destroyed last: the session holds a raw pointer to this
    // connection, and the timer was built on a reference to the session.
    std::unique_ptr<platform::ado::Connection> connection;
    std::unique_ptr<MemoSession> session;
    std::unique_ptr<EditLockTimer> timer;
    bool saveEnabled = false;
    int noticesShown = 0;
    int noticesClosed = 0;
    int reopened = 0;
    QString noticeUser;
    QList<ForeignChange> changes;
    QStringList errors;

    // In lock().lock() the outer call gives this timer and the inner one the EditLock below it,
    // which takes, renews and releases the rows.
    EditLockTimer &lock() { return *timer; }
};

class EditLockProtocol : public MemoSessionTest
{
protected:
    void SetUp() override
    {
        MemoSessionTest::SetUp();
        // A skip in the base SetUp only returns from that function, so without this check the code
        // below would go on to use a database that was not set up.
        if (IsSkipped())
            return;
        memoId = QUuid::createUuid().toString().toUpper();
        stamp = QDateTime(QDate(2026, 3, 4), QTime(10, 11, 12));
        author = bind(u"Autorin"_s)->UserID;
        writeStamp(stamp, author);
    }

    // Replaces the memo's row, so it serves both for the first write and for a later change by
    // someone else. It leaves the members stamp and author alone: windows keep the old values as
    // what they loaded, and the difference is what the lock has to notice.
    void writeStamp(const QDateTime &when, const QString &user)
    {
        platform::ado::Command cmd(conn(), u"DELETE FROM %1 WHERE ID=?"_s.arg(table()));
        cmd.Parameters(cmd.Append(platform::ado::adGUID)).Value = memoId;
        cmd.Execute();
        platform::ado::Command insert(
                conn(),
                u"INSERT INTO %1 (ID,Parent,Pos,Typ,Titel,LastEdit,LastUsr) VALUES(?,?,1,10,?,?,?)"_s
                        .arg(table()));
        // Parameters are appended in the order of the question marks: ID, Parent, Titel, LastEdit,
        // LastUsr. Pos and Typ are literals in the statement and take none.
        insert.Parameters(insert.Append(platform::ado::adGUID)).Value = memoId;
        insert.Parameters(insert.Append(platform::ado::adGUID)).Value = QUuid::createUuid()
                                                                                .toString();
        insert.Parameters(insert.Append(platform::ado::adVarChar)).Value = u"Notiz"_s;
        insert.Parameters(insert.Append(platform::ado::adDate)).Value = when;
        insert.Parameters(insert.Append(platform::ado::adGUID)).Value = user;
        insert.Execute();
    }

    // A window of login on its own connection, with the memo loaded.
    std::unique_ptr<LockWindow> window(const QString &login, int picture = 10)
    {
        auto w = std::make_unique<LockWindow>();
        w->session = bind(login);
        w->connection = std::make_unique<platform::ado::Connection>();
        platform::ado::ConnectionOptions options;
        options.provider = isSQL() ? platform::ado::Provider::PostgreSQL
                                   : platform::ado::Provider::SQLite;
        // The window opens the same database as the fixture, so its lock rows are visible to the
        // other windows and to lockHolder().
        options.dataSource = isSQL() ? m_server->dataSource() : m_file->path();
        w->connection->Open(options);
        w->session->DB = w->connection.get();
        PrepareMemoCommands(*w->session, {});
        w->session->aktNode = {memoId, memoId, u"Notiz"_s, picture};
        // These two are the baseline for the look for a foreign change: as long as the row still
        // carries them, the memo counts as unchanged since loading.
        w->session->LoadedLastEdit = stamp;
        w->session->LoadedLastUsr = author;
        // The hooks capture the plain address and not w, because w is moved out to the caller. The
        // LockWindow itself stays where it is on the heap, so the address remains valid as long as
        // the window lives.
        LockWindow *p = w.get();
        EditLockHooks hooks;
        hooks.isSaveEnabled = [p] {
            return p->saveEnabled;
        };
        hooks.setSaveEnabled = [p](bool on) {
            p->saveEnabled = on;
        };
        hooks.showNotice = [p] {
            ++p->noticesShown;
        };
        hooks.setNoticeUser = [p](const QString &caption) {
            p->noticeUser = caption;
        };
        hooks.closeNotice = [p] {
            ++p->noticesClosed;
        };
        hooks.foreignChange = [p](const ForeignChange &c) {
            p->changes << c;
        };
        hooks.reopenMemo = [p] {
            ++p->reopened;
        };
        hooks.reportError = [p](const QString &e) {
            p->errors << e;
        };
        w->timer = std::make_unique<EditLockTimer>(*w->session, std::move(hooks));
        return w;
    }

    // Gives an invalid QVariant when the memo has no lock row, which is how the tests check that
    // the memo is free.
    QVariant lockHolder() { return value(u"SELECT UsrID FROM BMPng WHERE MemoID=?"_s, {memoId}); }

    QString memoId;
    QDateTime stamp;
    QString author;
};

TEST_P(EditLockProtocol, TheSecondUserWaitsWithTheHoldersNameUntilTheHolderSaves)
{
    auto anna = window(u"Anna Ärger"_s);
    auto bernd = window(u"Bernd O'Brien"_s);

    anna->lock().SaveButtonStatus(true);
    EXPECT_EQ(anna->lock().state(), EditLockTimer::State::Holding);
    EXPECT_TRUE(anna->saveEnabled);
    EXPECT_EQ(lockHolder().toString(), anna->session->UserID);

    bernd->lock().SaveButtonStatus(true);
    EXPECT_EQ(bernd->lock().state(), EditLockTimer::State::Waiting);
    EXPECT_FALSE(bernd->saveEnabled);
    EXPECT_EQ(bernd->noticesShown, 1);
    EXPECT_EQ(bernd->noticeUser, u"'Anna Ärger'"_s);

    // The holder renews, the watcher sees it alive.
    anna->lock().Timer();
    // The holder's tick must come before this look. It changes the ping, so the waiter sees a live
    // lock; with the ping unchanged, this second look would count the lock as stale.
    bernd->lock().Timer();
    EXPECT_EQ(bernd->lock().state(), EditLockTimer::State::Waiting);
    EXPECT_EQ(bernd->noticesClosed, 0);

    // The save releases the lock: the next look closes the notice and reopens the memo.
    anna->lock().SaveButtonStatus(false);
    EXPECT_FALSE(anna->saveEnabled);
    EXPECT_EQ(anna->lock().state(), EditLockTimer::State::Free);
    EXPECT_FALSE(lockHolder().isValid());
    bernd->lock().Timer();
    // The waiter ends up Free and not Holding: the end of the wait only reopens the memo, and the
    // lock is taken with the next change.
    EXPECT_EQ(bernd->lock().state(), EditLockTimer::State::Free);
    EXPECT_EQ(bernd->noticesClosed, 1);
    EXPECT_EQ(bernd->reopened, 1);

    // Reopened, his next change takes the lock.
    bernd->lock().SaveButtonStatus(true);
    // Nothing wrote a new LastEdit in between, so the loaded stamp still matches and this change
    // leads to the lock instead of a report.
    EXPECT_EQ(bernd->lock().state(), EditLockTimer::State::Holding);
    EXPECT_EQ(lockHolder().toString(), bernd->session->UserID);
}

TEST_P(EditLockProtocol, AKilledHoldersLockIsTakenOverAfterTwoEqualLooks)
{
    auto bernd = window(u"Bernd"_s);
    {
        auto killed = window(u"Anna"_s);
        killed->lock().SaveButtonStatus(true);
        ASSERT_EQ(killed->lock().state(), EditLockTimer::State::Holding);
        // With this list empty, the window's destruction at the end of the block leaves its row in
        // the table; the assertion after the block makes sure of that.
        killed->session->OwnLocks.clear(); // the program ended without releasing
    }
    ASSERT_TRUE(lockHolder().isValid());

    bernd->lock().SaveButtonStatus(true); // the first look: alive
    EXPECT_EQ(bernd->lock().state(), EditLockTimer::State::Waiting);
    bernd->lock().Timer(); // the same ping and holder again: stale
    EXPECT_EQ(bernd->lock().state(), EditLockTimer::State::Free);
    // The waiter deletes the stale row but does not put its own in place; as after a normal
    // release, the memo is reopened first.
    EXPECT_FALSE(lockHolder().isValid());
    EXPECT_EQ(bernd->reopened, 1);
}

TEST_P(EditLockProtocol, TheSameUserInTwoWindowsCountsAsAnotherHolder)
{
    auto first = window(u"Anna"_s);
    auto second = window(u"Anna"_s);
    first->lock().SaveButtonStatus(true);
    second->lock().SaveButtonStatus(true);
    // The user ID is the same in both windows, so it cannot be what tells a window its own lock
    // from another one's.
    EXPECT_EQ(second->lock().state(), EditLockTimer::State::Waiting);
    EXPECT_EQ(second->noticeUser, u"'Anna'"_s);

    // Closing the second window releases nothing of the first.
    second->lock().CancelWaiting();
    // The second window holds no row, so this must delete nothing, although the first window's row
    // carries the same user ID.
    second->lock().lock().ReleaseOwn();
    EXPECT_EQ(lockHolder().toString(), first->session->UserID);
}

TEST_P(EditLockProtocol, ReleasingRemovesOnlyThisWindowsRows)
{
    auto first = window(u"Anna"_s);
    auto second = window(u"Anna"_s);
    const QString otherMemo = QUuid::createUuid().toString().toUpper();
    // Takes the lock directly, without the timer, so that two rows with the same UsrID exist. A
    // release that went by user alone would remove both.
    second->lock().lock().Take(otherMemo);

    first->lock().SaveButtonStatus(true);
    first->lock().SaveButtonStatus(false);
    EXPECT_FALSE(lockHolder().isValid());
    EXPECT_EQ(value(u"SELECT UsrID FROM BMPng WHERE MemoID=?"_s, {otherMemo}).toString(),
              second->session->UserID);
}

TEST_P(EditLockProtocol, AChangeOrDeletionSinceLoadingIsReportedInsteadOfLocking)
{
    auto anna = window(u"Anna"_s);
    const QString changer = bind(u"Carla Çelik"_s)->UserID;
    // The row now says 10:12:12 by another user while the window still holds 10:11:12 by the
    // author, which makes the next change a foreign one.
    writeStamp(stamp.addSecs(60), changer);

    anna->lock().SaveButtonStatus(true);
    ASSERT_EQ(anna->changes.size(), 1);
    EXPECT_EQ(anna->changes[0].kind, ForeignChange::Changed);
    EXPECT_EQ(anna->changes[0].changedBy, u"Carla Çelik"_s);
    EXPECT_EQ(anna->lock().state(), EditLockTimer::State::Free);
    EXPECT_FALSE(anna->saveEnabled);
    EXPECT_FALSE(lockHolder().isValid());

    // With the row gone altogether, the same call reports a deletion. The report is appended, so
    // it is found at index 1.
    run(u"DELETE FROM %1 WHERE ID=?"_s.arg(table()), {memoId});
    anna->lock().SaveButtonStatus(true);
    ASSERT_EQ(anna->changes.size(), 2);
    EXPECT_EQ(anna->changes[1].kind, ForeignChange::Deleted);
}

TEST_P(EditLockProtocol, FoldersOnlySwitchTheSaveTool)
{
    // Only the picture of the current node is different here; the row in the table keeps Typ 10.
    // The picture 2 alone keeps the lock out of play.
    auto anna = window(u"Anna"_s, 2);
    anna->lock().SaveButtonStatus(true);
    EXPECT_TRUE(anna->saveEnabled);
    EXPECT_EQ(anna->lock().state(), EditLockTimer::State::Free);
    EXPECT_FALSE(lockHolder().isValid());
    anna->lock().SaveButtonStatus(false);
    EXPECT_FALSE(anna->saveEnabled);
}

TEST_P(EditLockProtocol, RenewalsCycleThePingFromOneToNine)
{
    auto anna = window(u"Anna"_s);
    anna->lock().SaveButtonStatus(true);
    EditLock &lock = anna->lock().lock();
    // Each pair is the ping before a renewal and the one stored after it. 8 goes on to 9, while 9
    // and 255, the largest quint8, both start again at 1, so a renewal writes no 0 here.
    for (const auto &[before, after] : {std::pair{0, 1}, {8, 9}, {9, 1}, {255, 1}}) {
        lock.LockPing = quint8(before);
        EXPECT_TRUE(lock.Renew());
        EXPECT_EQ(value(u"SELECT Png FROM BMPng WHERE MemoID=?"_s, {memoId}).toInt(), after)
                << before;
    }
}

TEST_P(EditLockProtocol, ARenewalAfterAStaleDeleteClaimsTheRowAgain)
{
    auto anna = window(u"Anna"_s);
    anna->lock().SaveButtonStatus(true);
    // Stands for a waiter that took this lock for stale and deleted its row while the holder was
    // still running.
    run(u"DELETE FROM BMPng WHERE MemoID=?"_s, {memoId});
    anna->lock().Timer();
    EXPECT_EQ(lockHolder().toString(), anna->session->UserID);
}

TEST_P(EditLockProtocol, TheTimerReleasesTheWaiterByItself)
{
    auto anna = window(u"Anna"_s);
    auto bernd = window(u"Bernd"_s);
    anna->lock().setIntervals(20, 30);
    bernd->lock().setIntervals(20, 30);
    anna->lock().SaveButtonStatus(true);
    bernd->lock().SaveButtonStatus(true);
    ASSERT_EQ(bernd->lock().state(), EditLockTimer::State::Waiting);
    // The second interval is the one that runs while waiting, in milliseconds.
    EXPECT_EQ(bernd->lock().tmrEdit()->interval(), 30);
    anna->lock().SaveButtonStatus(false);
    // This macro runs the event loop while it waits, up to 2000 ms. Without that the QTimer could
    // not fire, as nothing here calls Timer() by hand.
    QTRY_COMPARE_WITH_TIMEOUT(bernd->reopened, 1, 2000);
    EXPECT_EQ(bernd->lock().state(), EditLockTimer::State::Free);
}

TEST_P(EditLockProtocol, ALockTableThatCannotBeWrittenIsReportedAndEditingGoesOn)
{
    auto anna = window(u"Anna"_s);
    // Without the table neither taking nor reading a lock can work. The failure must not look like
    // a lock held by someone else, which would block the user for no reason.
    run(u"DROP TABLE BMPng"_s);
    anna->lock().SaveButtonStatus(true);
    EXPECT_EQ(anna->errors.size(), 1);
    EXPECT_EQ(anna->noticesShown, 0) << "no other holder is claimed";
    EXPECT_TRUE(anna->saveEnabled) << "the change stays savable";
    EXPECT_EQ(anna->lock().state(), EditLockTimer::State::Free);
}

// Typing must stay a change that can be saved when the look for a change elsewhere fails.
TEST_P(EditLockProtocol, AFailedLookForAChangeElsewhereIsReportedAndEditingGoesOn)
{
    auto anna = window(u"Anna"_s);
    // The renamed column makes the look itself fail while the memo's row stays, so an error has to
    // be told apart from a deleted memo.
    run(u"ALTER TABLE %1 RENAME COLUMN Typ TO TypAlt"_s.arg(table()));
    anna->lock().SaveButtonStatus(true);
    EXPECT_EQ(anna->errors.size(), 1);
    EXPECT_TRUE(anna->changes.isEmpty());
    EXPECT_TRUE(anna->saveEnabled) << "the change stays savable";
}

// Opening a database used to delete every lock row of the user: a second program of the same
// login took the memo that the first one was editing, without the lock's question.
TEST_P(EditLockProtocol, OpeningKeepsTheSameLoginsLiveLockAndRemovesOnlyALeftOne)
{
    auto first = window(u"Anna Ärger"_s);
    first->lock().SaveButtonStatus(true);
    ASSERT_EQ(first->lock().state(), EditLockTimer::State::Holding);
    // A run of the same login that ended without releasing left a row for another memo.
    const QString leftOver = QUuid::createUuid().toString().toUpper();
    {
        auto ended = window(u"Anna Ärger"_s);
        ASSERT_EQ(ended->lock().lock().Take(leftOver), EditLock::TakeResult::Taken);
        ended->session->OwnLocks.clear();
    }
    const auto holderOf = [this](const QString &memo) {
        return value(u"SELECT UsrID FROM BMPng WHERE MemoID=?"_s, {memo});
    };

    // The same login opens the database in a second program: both rows are still there.
    auto second = window(u"Anna Ärger"_s);
    second->lock().setIntervals(20, 30);
    // Both rows must survive this call: a single look cannot tell a running program from an ended
    // one, so the decision falls only at a later look.
    second->lock().RemoveStaleOwnRowsLater();
    EXPECT_EQ(lockHolder().toString(), first->session->UserID);
    EXPECT_TRUE(holderOf(leftOver).isValid());

    // The first program renews its lock within the watch interval; the left row pings no more.
    first->lock().Timer();
    QTRY_VERIFY_WITH_TIMEOUT(!holderOf(leftOver).isValid(), 2000);
    EXPECT_EQ(lockHolder().toString(), first->session->UserID);

    // The second program's change of that memo meets the first program's lock.
    second->lock().SaveButtonStatus(true);
    EXPECT_EQ(second->lock().state(), EditLockTimer::State::Waiting);
    // Exactly one notice, so the removal in the background showed none of its own.
    EXPECT_EQ(second->noticesShown, 1);
    EXPECT_EQ(lockHolder().toString(), first->session->UserID);
}

QX_INSTANTIATE_FOR_BOTH_MEMO_DATABASES(EditLockProtocol);

} // namespace
