// Two memo windows on two connections to one memo database and one memo: the edit lock, the
// locked notice and the messages of a change made elsewhere.
#include "MemoSessionFixture.h"

#include <core/Global.h>
#include <memosession/EditLockTimer.h>
#include <memowindow/MemoWindowHooks.h>
#include <memowindow/frmMemo.h>
#include <memowindow/frmMemoLocked.h>
#include <platform/ado/Connection.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/commandbars/CommandTool.h>

#include <support/MsgBoxAnswers.h>

#include <controls/TWXInfoPanelLight.h>

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QUuid>

using namespace Qt::Literals::StringLiterals;
using namespace qx;
using namespace qx::test;

namespace {

// Puts two memo windows, each on its own connection to one database, through the edit lock.
// SaveButtonStatus(true) asks for the right to edit, SaveButtonStatus(false) gives it up, and the
// lock itself is a row in BMPng that both connections see. SetUp opens the second connection and
// hooks MyNodeClick, so a reopened memo shows up in the reopened list. The helpers store a row and
// tell the windows what they loaded. An answer to a modal box must be registered before the call
// that shows it, because that call returns only once the box has closed.
class MemoWindowEditLock : public MemoSessionTest
{
protected:
    void SetUp() override
    {
        MemoSessionTest::SetUp();
        // A skip in the base set-up returns only from that function; without this check the lines
        // below would run on without their database.
        if (IsSkipped())
            return;
        // The hook is static and captures this fixture, so TearDown has to clear it before the
        // fixture goes away.
        MemoWindowHooks::MyNodeClick = [this](frmMemo &w, const MemoNode &, bool) {
            reopened << &w;
        };
        memoId = QUuid::createUuid().toString().toUpper();
        // One fixed time serves both the row's LastEdit and the windows' LoadedLastEdit, so a row
        // and a window can differ only in the last user.
        stamp = QDateTime(QDate(2026, 5, 6), QTime(7, 8, 9));
        second = std::make_unique<platform::ado::Connection>();
        platform::ado::ConnectionOptions options;
        options.provider = isSQL() ? platform::ado::Provider::PostgreSQL
                                   : platform::ado::Provider::SQLite;
        options.dataSource = isSQL() ? m_server->dataSource() : m_file->path();
        second->Open(options);
    }

    void TearDown() override
    {
        MemoWindowHooks::MyNodeClick = {};
        // The tests' windows are locals and already destroyed here, so a pointer left in the
        // global would dangle into the next test.
        Global::CurrentMemoWindow = nullptr;
        MemoSessionTest::TearDown();
    }

    std::unique_ptr<frmMemo> open(platform::ado::Connection &connection)
    {
        // The session number is global to the program. It goes back to zero before each Init, or
        // the second window would start with the number the first one left.
        SqlSessionNumber = 0;
        auto w = std::make_unique<frmMemo>();
        EXPECT_TRUE(w->Init(openedDatabase(connection, isSQL(), aktDBID)));
        reopened.removeAll(w.get()); // the set-up opens its start element
        return w;
    }

    // The memo as both windows loaded it.
    void loadMemo(frmMemo &w, const QString &lastUsr)
    {
        // Sets the loaded state by hand instead of clicking the node. The 10 equals the Typ that
        // insertMemo stores.
        w.aktNode = {memoId, memoId, u"Notiz"_s, 10};
        w.LoadedLastEdit = stamp;
        w.LoadedLastUsr = lastUsr;
    }

    void insertMemo(const QString &lastUsr)
    {
        // Append returns the index of the new parameter, so the calls must follow the order of the
        // question marks: ID, Parent, LastEdit, LastUsr. Pos, Typ and Titel are literals in the
        // statement.
        platform::ado::Command insert(
                conn(),
                u"INSERT INTO %1 (ID,Parent,Pos,Typ,Titel,LastEdit,LastUsr) VALUES(?,?,1,10,'Notiz',?,?)"_s
                        .arg(table()));
        insert.Parameters(insert.Append(platform::ado::adGUID)).Value = memoId;
        insert.Parameters(insert.Append(platform::ado::adGUID)).Value = MemoSchema::RootID;
        insert.Parameters(insert.Append(platform::ado::adDate)).Value = stamp;
        insert.Parameters(insert.Append(platform::ado::adGUID)).Value = lastUsr;
        insert.Execute();
    }

    // The Save tool is enabled only while the window may edit, which makes it the tests' sign of
    // who has the lock.
    bool saveEnabled(frmMemo &w) { return w.DockFormat->tool(u"Save"_s)->Enabled(); }
    // Two windows on the same memo, one on each connection, both showing it as loaded.
    std::pair<std::unique_ptr<frmMemo>, std::unique_ptr<frmMemo>> twoWindowsOnOneMemo()
    {
        // Both windows are set up before the row exists, so neither Init can come across the memo;
        // loadMemo supplies what they know of it.
        auto first = open(conn());
        auto other = open(*second);
        insertMemo(first->UserID);
        loadMemo(*first, first->UserID);
        // The other window also gets the first one's user, since that is the row's LastUsr; with
        // its own user it could take the memo for changed elsewhere.
        loadMemo(*other, first->UserID);
        return {std::move(first), std::move(other)};
    }

    QString memoId;
    QDateTime stamp;
    std::unique_ptr<platform::ado::Connection> second;
    // The pointers are only compared, never followed, so an entry may outlive its window.
    QList<frmMemo *> reopened;
};

TEST_P(MemoWindowEditLock, TheSecondWindowWaitsInTheNoticeUntilTheFirstSaves)
{
    auto [first, other] = twoWindowsOnOneMemo();

    first->SaveButtonStatus(true);
    EXPECT_TRUE(saveEnabled(*first));

    QString shownUser;
    MsgBoxAnswers answers;
    // The callback runs inside other's SaveButtonStatus(true), while the notice is open; only
    // there can the first window save and the second one look again.
    answers.answerWith([&](QDialog &dialog) {
        ASSERT_EQ(dialog.objectName(), u"frmMemoLocked"_s);
        shownUser = dialog.findChild<QLabel *>(u"lblUser"_s)->text();
        // The holder saves; the waiter's next look closes the notice.
        first->SaveButtonStatus(false);
        // Calls the timer's step directly, so the test does not wait for a real interval.
        other->tmrEdit->Timer();
    });
    other->SaveButtonStatus(true); // returns when the notice closes
    QCoreApplication::processEvents(); // the memo is loaded again after the change's call

    EXPECT_EQ(shownUser, u"'"_s + first->UserFullName + u"'"_s) << "one user, two windows";
    EXPECT_FALSE(saveEnabled(*first));
    EXPECT_FALSE(saveEnabled(*other));
    EXPECT_EQ(other->tmrEdit->state(), EditLockTimer::State::Free);
    EXPECT_EQ(reopened, QList<frmMemo *>{other.get()});
    EXPECT_FALSE(value(u"SELECT UsrID FROM BMPng WHERE MemoID=?"_s, {memoId}).isValid());

    // The end of the wait gives no right to edit by itself: Save was still disabled above, and the
    // window has to ask again to get the lock.
    other->SaveButtonStatus(true);
    EXPECT_TRUE(saveEnabled(*other));
}

TEST_P(MemoWindowEditLock, CancelOnTheNoticeStopsWaitingAndReopens)
{
    auto [first, other] = twoWindowsOnOneMemo();
    first->SaveButtonStatus(true);

    MsgBoxAnswers answers;
    answers.answerWith(
            [](QDialog &dialog) { dialog.findChild<QPushButton *>(u"cmdAktion"_s)->click(); });
    other->SaveButtonStatus(true);
    QCoreApplication::processEvents();
    EXPECT_EQ(other->tmrEdit->state(), EditLockTimer::State::Free);
    EXPECT_EQ(reopened, QList<frmMemo *>{other.get()});
    // Cancel gives up the waiting only; the row of the first window must still be there.
    EXPECT_TRUE(value(u"SELECT UsrID FROM BMPng WHERE MemoID=?"_s, {memoId}).isValid());

    // Closing the waiting window leaves the holder's lock alone.
    other.reset();
    EXPECT_EQ(value(u"SELECT UsrID FROM BMPng WHERE MemoID=?"_s, {memoId}).toString(),
              first->UserID);
}

TEST_P(MemoWindowEditLock, OnlyCancelEndsTheWaitNeitherKeysNorTheCloseBox)
{
    auto [first, other] = twoWindowsOnOneMemo();
    first->SaveButtonStatus(true);

    MsgBoxAnswers answers;
    answers.answerWith([](QDialog &dialog) {
        // The spy counts while the notice is still open, so the three keys have to leave it at 0
        // before reject() ends the dialog on purpose.
        QSignalSpy finished(&dialog, &QDialog::finished);
        for (const int key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter})
            QTest::keyClick(&dialog, Qt::Key(key));
        EXPECT_EQ(finished.count(), 0);
        EXPECT_EQ(dialog.findChild<QLabel *>(u"lblInf2"_s)->text(),
                  u"The memo is processed by the following user:"_s);
        // "Details" shows the explanation and grows the notice downwards.
        const int before = dialog.sizeHint().height();
        dialog.findChild<QPushButton *>(u"cmdHelp"_s)->click();
        auto *details = dialog.findChild<TWXInfoPanelLight *>(u"pnlInfo"_s);
        ASSERT_TRUE(details);
        // isHidden() tells the widget's own flag and does not depend on whether its parents are on
        // screen.
        EXPECT_FALSE(details->isHidden());
        EXPECT_TRUE(details->lblHead->text().startsWith(
                u"Quillbox has stopped the operation because\nanother user of this memo is under review.\n\nIf"_s));
        EXPECT_TRUE(dialog.findChild<QPushButton *>(u"cmdHelp"_s)->isHidden());
        EXPECT_GT(dialog.sizeHint().height(), before);
        dialog.reject(); // the close box
    });
    other->SaveButtonStatus(true);
    // The notice is gone, but the window still waits for the lock.
    EXPECT_EQ(other->tmrEdit->state(), EditLockTimer::State::Waiting);
    EXPECT_TRUE(reopened.isEmpty());
    first->SaveButtonStatus(false);
    // The timer is still waiting although the notice is gone, so its next look finds the lock free
    // and brings the memo back.
    other->tmrEdit->Timer();
    QCoreApplication::processEvents();
    EXPECT_EQ(other->tmrEdit->state(), EditLockTimer::State::Free);
    EXPECT_EQ(reopened, QList<frmMemo *>{other.get()});
}

TEST_P(MemoWindowEditLock, AChangeElsewhereSinceLoadingIsToldAndReloaded)
{
    auto w = open(conn());
    const QString changer = bind(u"Carla Çelik"_s)->UserID;
    // The row carries the changer as LastUsr and the window its own user, with equal times; the
    // differing user alone must count as a change.
    insertMemo(changer);
    loadMemo(*w, w->UserID); // loaded before Carla saved

    QString title;
    QString text;
    MsgBoxAnswers answers;
    answers.answerWith([&](QDialog &box) {
        title = box.windowTitle();
        // This is the object name Qt gives the text label of a QMessageBox.
        text = box.findChild<QLabel *>(u"qt_msgbox_label"_s)->text();
        box.accept();
    });
    w->SaveButtonStatus(true);
    EXPECT_EQ(title, u"Meanwhile, the entry has been changed."_s);
    EXPECT_TRUE(text.startsWith(u"In the meantime, the memo was revised by 'Carla Çelik'."_s))
            << text.toStdString();
    EXPECT_FALSE(saveEnabled(*w));
    // The reload is already recorded when SaveButtonStatus returns; no events have to be processed
    // for it here, unlike after the locked notice.
    EXPECT_EQ(reopened, QList<frmMemo *>{w.get()});
}

TEST_P(MemoWindowEditLock, ADeletedMemoPutsTheRootCurrent)
{
    auto w = open(conn());
    loadMemo(*w, w->UserID); // never stored
    QString title;
    MsgBoxAnswers answers;
    answers.answerWith([&](QDialog &box) {
        title = box.windowTitle();
        box.accept();
    });
    w->SaveButtonStatus(true);
    EXPECT_EQ(title, u"The Memo Element was not found."_s);
    // With no row for the memo, the window falls back to the root, so it does not stay on an
    // element that no longer exists.
    EXPECT_EQ(w->aktNode.Key, MemoSchema::RootID);
    EXPECT_FALSE(saveEnabled(*w));
}

QX_INSTANTIATE_FOR_BOTH_MEMO_DATABASES(MemoWindowEditLock);

} // namespace
