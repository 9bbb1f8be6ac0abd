// A save killed between its writes (SIGKILL of a real process, stopped there by the storage
// layer's seam) leaves the memo file with the old memo or the new one, never a mix, and the next
// opening rolls the left-over journal back without a word.
#include <database/MemoSchema.h>
#include <platform/ado/Command.h>

#include <support/ChildProcess.h>
#include <support/MemoDatabaseFixture.h>
#include <support/QtGtest.h>

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>

#include <array>
#include <iostream>
#include <memory>

using namespace Qt::Literals::StringLiterals;
using namespace qx;

namespace {

const QString Memo = u"{EEEEEEEE-0000-4000-8000-000000000001}"_s;
const QString Login = u"Zoë O'Brien"_s;
const QString EarlierEditor = u"{EEEEEEEE-0000-4000-8000-0000000000FF}"_s;
const QStringList Steps{u"StampClaimed"_s, u"ContentWritten"_s, u"PlainTextWritten"_s, u"Committed"_s};
// Lines of a saved memo: enough that its rows do not fit into the saving process's cache.
constexpr int Lines = 1200;

// What the children report of a memo's content and plain text.
QString hashOf(const QString &text)
{
    if (text.isEmpty())
        return {};
    QString body;
    for (int n = 0; n < Lines; ++n)
        body += text + u'\n';
    return QString::fromLatin1(
            QCryptographicHash::hash(body.toUtf8(), QCryptographicHash::Sha1).toHex());
}

QVariant value(platform::ado::Connection &conn, const QString &sql)
{
    platform::ado::Command cmd(conn, sql);
    const platform::ado::Recordset rs = cmd.Execute();
    return rs.IsEOF() ? QVariant() : rs.Value(0);
}

// One memo file whose saves are killed one after the other; it knows what each next opening
// must find.
class KillChain
{
public:
    explicit KillChain(int number)
        : m_number(number)
    {
        test::insertTextMemo(m_file.conn(),
                             MemoSchema::FamilyBaseName(0),
                             Memo,
                             MemoSchema::RootID,
                             u"Kill"_s,
                             QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5)),
                             EarlierEditor);
    }

    // Starts save i, to be stopped and killed at its step.
    void start(int i)
    {
        m_step = Steps.at((i + m_number) % Steps.size());
        m_text = u"Fassung %1.%2 für Zoë"_s.arg(m_number).arg(i);
        m_child = std::make_unique<test::ChildProcess>();
        ASSERT_TRUE(m_child->start(QStringLiteral(QX_MEMO_STORAGE_CHILD),
                                   {u"kill-save"_s,
                                    u"file:"_s + m_file.path(),
                                    Login,
                                    Memo,
                                    m_step,
                                    m_text,
                                    QString::number(Lines)}))
                << m_child->errorText().toStdString();
    }

    // What the opening of save i found, then the kill where it stopped.
    void check(int i)
    {
        SCOPED_TRACE(u"file %1, save %2 stopped at %3, the one before at %4"_s.arg(m_number).arg(i).arg(
                             m_step, m_killedAt)
                             .toStdString());
        const auto opened = m_child->next(u"opened"_s);
        ASSERT_TRUE(opened) << m_child->errorText().toStdString();
        // A kill inside the transaction leaves its journal; the opening rolled a hot one back
        // silently (any message would have ended the child with a "box" report).
        EXPECT_EQ(opened->value(u"journalBefore"_s).toString(), m_journalAtKill);
        EXPECT_EQ(opened->value(u"journalAfter"_s).toString(), u"none"_s);
        if (m_journalAtKill == u"hot")
            ++m_hotJournals;

        const auto read = m_child->next(u"read"_s);
        ASSERT_TRUE(read) << m_child->errorText().toStdString();
        const QString stamp = read->value(u"stamp"_s).toString();
        if (m_killedAt == u"Committed") {
            m_stored = m_written;
            EXPECT_NE(stamp, m_storedStamp);
        } else if (i > 0) {
            EXPECT_EQ(stamp, m_storedStamp);
        }
        m_storedStamp = stamp;
        // Content, plain text and stamp all old, or all new.
        EXPECT_EQ(read->value(u"content"_s).toString(), hashOf(m_stored));
        EXPECT_EQ(read->value(u"raw"_s).toString(), hashOf(m_stored));

        const auto stopped = m_child->next(u"stopped"_s);
        ASSERT_TRUE(stopped) << m_child->errorText().toStdString();
        m_child->kill();
        m_journalAtKill = stopped->value(u"journal"_s).toString();
        m_written = m_text;
        m_killedAt = m_step;
    }

    // The test's own connection is the next opening.
    void checkTheEnd()
    {
        SCOPED_TRACE(u"file %1"_s.arg(m_number).toStdString());
        if (m_killedAt == u"Committed")
            m_stored = m_written;
        EXPECT_EQ(value(m_file.conn(), u"PRAGMA integrity_check"_s).toString(), u"ok"_s);
        // A hot journal is gone with that read; one that SQLite ignores may stay until the next write.
        if (m_journalAtKill == u"hot") {
            EXPECT_FALSE(QFile::exists(m_file.path() + u"-journal"_s));
        }
        EXPECT_EQ(hashOf(test::storedPlainText(m_file.conn(), MemoSchema::FamilyBaseName(0), Memo)
                                 .section(u'\n', 0, 0)),
                  hashOf(m_stored));
        EXPECT_EQ(value(m_file.conn(), u"SELECT COUNT(*) FROM Memos_Texte"_s).toInt(), 1);
    }

private:
    test::TempMemoFile m_file;
    int m_number;
    std::unique_ptr<test::ChildProcess> m_child;
    QString m_step;
    QString m_text;
    QString m_stored;      // the text of the last save that committed ("" before the first)
    QString m_storedStamp; // the stamp that came with it
    QString m_written;     // the text the last killed save was writing
    QString m_killedAt;    // where it was killed
    QString m_journalAtKill = u"none"_s; // the journal it left: none, cold (ignored) or hot

public:
    int m_hotJournals = 0; // hot journals the next opening rolled back
};

TEST(MemoStorageKill, ASaveKilledBetweenItsWritesLeavesTheOldOrTheNewMemoAndTheJournalIsRolledBack)
{
    // Files side by side, so that the kills of one wait for no other's.
    constexpr int Rounds = 50;
    std::array<std::unique_ptr<KillChain>, 6> chains;
    for (int c = 0; c < int(chains.size()); ++c)
        chains[c] = std::make_unique<KillChain>(c);
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < Rounds && !HasFailure(); ++i) {
        for (auto &chain : chains)
            chain->start(i);
        for (auto &chain : chains)
            chain->check(i);
    }
    const qint64 elapsed = clock.elapsed();
    for (auto &chain : chains)
        chain->checkTheEnd();
    const int killed = Rounds * int(chains.size());
    int hot = 0;
    for (auto &chain : chains)
        hot += chain->m_hotJournals;
    // The kills inside the writes of the content must have left journals to roll back.
    EXPECT_GT(hot, 0);
    std::cout << "[ saves    ] " << killed << " saves killed between their writes in " << elapsed
              << " ms, " << hot << " hot journals rolled back\n";
    RecordProperty("killedSaves", killed);
}

} // namespace
