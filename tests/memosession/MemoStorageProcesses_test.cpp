// Several workstations on one memo database, each a real process with its own connection and
// the real memo session: users saving their own memos at once lose nothing, and two users on the
// same memo meet the edit lock, on both kinds of memo database.
#include "MemoSessionFixture.h"

#include <support/ChildProcess.h>

#include <QElapsedTimer>

#include <array>
#include <iostream>

using namespace Qt::Literals::StringLiterals;
using namespace qx;

namespace {

const QString EarlierEditor = u"{EEEEEEEE-0000-4000-8000-0000000000FF}"_s;

class MemoStorageProcesses : public test::MemoSessionTest
{
protected:
    // How the children find the database: "file:<path>" or "server:<id>:<connection>".
    QString databaseLocation() const
    {
        return isSQL() ? u"server:%1:%2"_s.arg(aktDBID).arg(m_server->dataSource())
                       : u"file:"_s + m_file->path();
    }

    void addMemo(const QString &id)
    {
        test::insertTextMemo(conn(),
                             table(),
                             id,
                             MemoSchema::RootID,
                             u"Gemeinsam"_s,
                             QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9)),
                             EarlierEditor);
    }

    QString rawOf(const QString &memoId) { return test::storedPlainText(conn(), table(), memoId); }
    QString contentOf(const QString &memoId)
    {
        return QString::fromUtf8(
                value(u"SELECT RTF FROM %1_Texte WHERE MemoID=?"_s.arg(table()), {memoId})
                        .toByteArray());
    }
    int lockRows() { return value(u"SELECT COUNT(*) FROM BMPng"_s).toInt(); }
    QString lockHolder(const QString &memoId)
    {
        return value(u"SELECT UsrID FROM BMPng WHERE MemoID=?"_s, {memoId}).toString();
    }
    QString userId(const QString &login)
    {
        return value(u"SELECT ID FROM Benutzer WHERE WinUsr=?"_s, {login}).toString();
    }
    void expectSoundFile()
    {
        if (!isSQL()) {
            EXPECT_EQ(value(u"PRAGMA integrity_check"_s).toString(), u"ok"_s);
        }
    }

    void start(test::ChildProcess &child, const QStringList &arguments)
    {
        ASSERT_TRUE(child.start(QStringLiteral(QX_MEMO_STORAGE_CHILD), arguments))
                << child.errorText().toStdString();
    }
};

TEST_P(MemoStorageProcesses, FourUsersSavingTheirOwnMemosAtOnceLoseNoSave)
{
    const std::array<QString, 4> logins{u"Ännchen Müller"_s,
                                        u"Bernd O'Neil"_s,
                                        u"Çelik Şahin"_s,
                                        u"Zoë d'Arc"_s};
    constexpr int MemosEach = 3;
    constexpr int SavesEach = 64;
    std::array<QStringList, 4> memos;
    for (int u = 0; u < 4; ++u) {
        for (int m = 0; m < MemosEach; ++m) {
            memos[u].append(u"{FFFFFFFF-0000-4000-8000-0000000000%1%2}"_s.arg(u).arg(m));
            addMemo(memos[u].last());
        }
    }
    QElapsedTimer clock;
    clock.start();
    std::array<test::ChildProcess, 4> children;
    for (int u = 0; u < 4; ++u)
        start(children[u],
              QStringList{u"edit-own"_s,
                          databaseLocation(),
                          logins[u],
                          QString::number(SavesEach),
                          QString::number(4711 + u)}
                      + memos[u]);
    for (int u = 0; u < 4; ++u)
        ASSERT_TRUE(children[u].next(u"ready"_s, 30000)) << children[u].errorText().toStdString();
    for (auto &child : children)
        child.send(u"go"_s);
    int checked = 0;
    for (int u = 0; u < 4; ++u) {
        SCOPED_TRACE(logins[u].toStdString());
        const auto done = children[u].next(u"done"_s, 90000);
        ASSERT_TRUE(done) << children[u].errorText().toStdString();
        EXPECT_EQ(children[u].waitForExit(), 0);
        EXPECT_EQ(done->value(u"saves"_s).toInt(), SavesEach);
        const QJsonObject last = done->value(u"last"_s).toObject();
        ASSERT_EQ(last.size(), MemosEach);
        for (const QString &memoId : memos[u]) {
            // Each memo holds its user's last save, in both rows.
            EXPECT_EQ(rawOf(memoId), last.value(memoId).toString()) << memoId.toStdString();
            EXPECT_EQ(contentOf(memoId), last.value(memoId).toString()) << memoId.toStdString();
        }
        checked += done->value(u"saves"_s).toInt();
    }
    const qint64 elapsed = clock.elapsed();

    QStringList ids;
    for (const QString &login : logins)
        ids.append(userId(login));
    ids.removeDuplicates();
    ids.removeAll(QString());
    EXPECT_EQ(ids.size(), 4); // four user rows
    EXPECT_EQ(lockRows(), 0);
    expectSoundFile();
    std::cout << "[ saves    ] " << checked << " saves of 4 users checked in " << elapsed << " ms\n";
    RecordProperty("checkedSaves", checked);
}

TEST_P(MemoStorageProcesses, SecondUserOfAMemoWaitsForTheFirstAndTakesOverTheLockOfAKilledOne)
{
    const QString memo = u"{FFFFFFFF-0000-4000-8000-000000000100}"_s;
    addMemo(memo);
    const QString first = u"Ännchen Müller"_s;
    const QString second = u"Bernd O'Neil"_s;
    // Short intervals instead of the window's 10 and 15 seconds; the holder renews several
    // times within every look of the watcher.
    const QString hold = u"100"_s;
    const QString watch = u"700"_s;
    test::ChildProcess a, b;
    start(a, {u"edit-shared"_s, databaseLocation(), first, memo, hold, watch});
    start(b, {u"edit-shared"_s, databaseLocation(), second, memo, hold, watch});
    ASSERT_TRUE(a.next(u"opened"_s)) << a.errorText().toStdString();
    ASSERT_TRUE(b.next(u"opened"_s)) << b.errorText().toStdString();
    const auto state = [](test::ChildProcess &child) {
        const auto report = child.next(u"state"_s);
        return report ? report->value(u"state"_s).toString() : child.errorText();
    };

    // The first keystroke of each: the first user holds the memo, the second one is locked out.
    a.send(u"change"_s);
    ASSERT_EQ(state(a), u"holding"_s);
    b.send(u"change"_s);
    const auto notice = b.next(u"noticeUser"_s);
    ASSERT_TRUE(notice) << b.errorText().toStdString();
    EXPECT_EQ(notice->value(u"user"_s).toString(), u"'"_s + first + u"'"_s);
    ASSERT_EQ(state(b), u"waiting"_s);
    EXPECT_EQ(lockHolder(memo), userId(first));
    // Looks at a renewed lock keep him waiting.
    EXPECT_FALSE(b.next(u"reopened"_s, 1600)) << "the lock of a live holder was taken";

    // The first user saves: the second one's notice closes and he sees that text.
    a.send(u"save Text von Ännchen"_s);
    const auto saved = a.next(u"saved"_s);
    ASSERT_TRUE(saved) << a.errorText().toStdString();
    EXPECT_EQ(saved->value(u"outcome"_s).toInt(), 0);
    ASSERT_TRUE(b.next(u"noticeClosed"_s, 8000)) << b.errorText().toStdString();
    const auto reopened = b.next(u"reopened"_s);
    ASSERT_TRUE(reopened) << b.errorText().toStdString();
    EXPECT_EQ(reopened->value(u"raw"_s).toString(), u"Text von Ännchen"_s);

    // The first user edits again and his program is killed: the lock he leaves goes stale and
    // the second user gets the memo as it was stored.
    a.send(u"change"_s);
    ASSERT_EQ(state(a), u"holding"_s);
    b.send(u"change"_s);
    ASSERT_EQ(state(b), u"waiting"_s);
    a.kill();
    ASSERT_TRUE(b.next(u"noticeClosed"_s, 8000)) << b.errorText().toStdString();
    const auto afterKill = b.next(u"reopened"_s);
    ASSERT_TRUE(afterKill) << b.errorText().toStdString();
    EXPECT_EQ(afterKill->value(u"raw"_s).toString(), u"Text von Ännchen"_s);
    EXPECT_EQ(lockRows(), 0);
    b.send(u"change"_s);
    ASSERT_EQ(state(b), u"holding"_s);
    EXPECT_EQ(lockHolder(memo), userId(second));
    b.send(u"save Text von Bernd"_s);
    const auto secondSave = b.next(u"saved"_s);
    ASSERT_TRUE(secondSave) << b.errorText().toStdString();
    EXPECT_EQ(secondSave->value(u"outcome"_s).toInt(), 0);
    b.send(u"quit"_s);
    EXPECT_EQ(b.waitForExit(), 0);

    EXPECT_EQ(rawOf(memo), u"Text von Bernd"_s);
    EXPECT_EQ(lockRows(), 0);
    expectSoundFile();
    std::cout << "[ saves    ] 2 saves of 2 users on one memo checked, 1 lock of a killed "
                 "process taken over\n";
    RecordProperty("checkedSaves", 2);
}

QX_INSTANTIATE_FOR_BOTH_MEMO_DATABASES(MemoStorageProcesses);

} // namespace
