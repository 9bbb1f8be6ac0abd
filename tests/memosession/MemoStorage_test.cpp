// Saving memo content against concurrent changes, on both kinds of memo database.
#include "MemoSessionFixture.h"

#include <memosession/MemoContent.h>
#include <memosession/MemoStorage.h>
#include <platform/runtime/ComError.h>
#include <platform/textcontrol/DocumentContainer.h>
#include <platform/textcontrol/TextControl.h>
#include <platform/textcontrol/TextControlError.h>

using namespace Qt::Literals::StringLiterals;
using namespace qx;
using MemoStorage::SaveOutcome;

namespace {

const QString Folder = u"{CCCCCCCC-0000-4000-8000-000000000001}"_s;
const QString Memo = u"{CCCCCCCC-0000-4000-8000-000000000002}"_s;
// In the past and in whole seconds, so a save made at the current time must get a later stamp, and
// a stamp still equal to this value shows that the row's stamp was left alone.
const QDateTime Loaded(QDate(2024, 2, 29), QTime(23, 59, 58));

// Tests start from a folder holding one memo that has its tree row but no content rows, and from a
// session that remembers that row's stamp as if the memo had just been opened.
class MemoStorageTest : public test::MemoSessionTest
{
protected:
    void SetUp() override
    {
        MemoSessionTest::SetUp();
        // A skip or fatal failure in the base SetUp returns from that function alone, so it has to
        // be asked for here before the database is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The order matters: insertElement writes this session's UserID as the last editor, and
        // openMemo reads the stamp of the memo row inserted just before it.
        session = bind(u"Jürgen O'Neil"_s);
        insertElement(Folder, MemoSchema::RootID, 2);
        insertElement(Memo, Folder, 10);
        openMemo(*session);
    }

    void insertElement(const QString &id, const QString &parent, int type)
    {
        platform::ado::Command cmd(
                conn(),
                u"INSERT INTO %1 (ID,Parent,Pos,Typ,Titel,LastEdit,LastUsr) VALUES(?,?,1,?,?,?,?)"_s
                        .arg(table()));
        // Parameters are positional and must follow the question marks: ID, Parent, Typ, Titel,
        // LastEdit, LastUsr. Pos is not among them; it is the literal 1 in the statement.
        cmd.Parameters(cmd.Append(platform::ado::adGUID)).Value = id;
        cmd.Parameters(cmd.Append(platform::ado::adGUID)).Value = parent;
        cmd.Parameters(cmd.Append(platform::ado::adInteger)).Value = type;
        cmd.Parameters(cmd.Append(platform::ado::adVarChar)).Value = u"Grüße"_s;
        cmd.Parameters(cmd.Append(platform::ado::adDate)).Value = Loaded;
        cmd.Parameters(cmd.Append(platform::ado::adGUID)).Value = session->UserID;
        cmd.Execute();
    }

    // What the opening remembers of the memo.
    static void openMemo(MemoSession &s)
    {
        const auto stamp = MemoStorage::ReadStamp(s, Memo);
        // A failed assertion leaves this helper but not its caller, and it needs a void return
        // type. That is why the stamp goes into the session instead of being returned.
        ASSERT_TRUE(stamp);
        s.LoadedLastEdit = stamp->LastEdit;
        s.LoadedLastUsr = stamp->LastUsr;
    }

    // isNew is the marker by which the caller claims that the content rows do not exist yet. The
    // default for now is evaluated anew at every call, so a test that needs equal times must pass
    // its own.
    static MemoStorage::SaveRequest request(const QByteArray &content,
                                            const QString &plain,
                                            bool isNew,
                                            const QDateTime &now = QDateTime::currentDateTime())
    {
        MemoStorage::SaveRequest r;
        r.ElementId = Memo;
        r.ParentId = Folder;
        r.Rows = MemoStorage::ContentRows{content, plain, isNew};
        r.Now = now;
        return r;
    }

    QString raw()
    {
        return value(u"SELECT Raw FROM %1_Raw WHERE MemoID=?"_s.arg(table()), {Memo}).toString();
    }
    // The fallback text keeps a missing content apart from an empty one. This goes through
    // ReadContent, whose result can differ from the bytes in the RTF column of a memo file.
    QByteArray content() { return MemoStorage::ReadContent(*session, Memo).value_or("<none>"); }
    int rows(const QString &suffix)
    {
        return value(u"SELECT COUNT(*) FROM %1%2 WHERE MemoID=?"_s.arg(table(), suffix), {Memo})
                .toInt();
    }

    std::unique_ptr<MemoSession> session;
};

TEST_P(MemoStorageTest, FirstSaveInsertsBothRowsAndLaterSavesUpdateThem)
{
    EXPECT_FALSE(MemoStorage::ReadContent(*session, Memo));
    ASSERT_EQ(MemoStorage::Save(*session, request("erste", u"Äpfel"_s, true)), SaveOutcome::Saved);
    // This second save passes without another openMemo because a successful Save moves the
    // session's loaded stamp to the one it wrote.
    ASSERT_EQ(MemoStorage::Save(*session, request("zweite", u"Birnen & Öl"_s, false)),
              SaveOutcome::Saved);
    EXPECT_EQ(content(), "zweite");
    EXPECT_EQ(raw(), u"Birnen & Öl"_s);
    EXPECT_EQ(rows(u"_Texte"_s), 1);
    EXPECT_EQ(rows(u"_Raw"_s), 1);
    const auto stamp = MemoStorage::ReadStamp(*session, Memo);
    EXPECT_EQ(stamp->LastEdit, session->LoadedLastEdit);
    EXPECT_EQ(stamp->LastUsr, session->UserID);
    EXPECT_GT(session->LoadedLastEdit, Loaded);
}

TEST_P(MemoStorageTest, AWrongMarkerNeverLosesTheContent)
{
    // Rows missing while the marker says they exist, and rows present while it says new.
    ASSERT_EQ(MemoStorage::Save(*session, request("ohne Marker", u"eins"_s, false)),
              SaveOutcome::Saved);
    EXPECT_EQ(content(), "ohne Marker");
    // The rows exist by now, written by the save above, so here the marker is wrong in the other
    // direction.
    ASSERT_EQ(MemoStorage::Save(*session, request("mit Marker", u"zwei"_s, true)),
              SaveOutcome::Saved);
    EXPECT_EQ(content(), "mit Marker");
    EXPECT_EQ(raw(), u"zwei"_s);
}

TEST_P(MemoStorageTest, TwoSavesInOneSecondBothPassAndMoveTheStamp)
{
    // Both requests carry the same time, so the clock cannot move the stamp. By the rule tested in
    // NextStampIsNowButAlwaysAfterTheLoadedOne, a now of 10:00:00.400 gives 10:00:00 for the first
    // save and 10:00:01 for the second.
    const QDateTime now = QDateTime::currentDateTime();
    ASSERT_EQ(MemoStorage::Save(*session, request("a", u"a"_s, true, now)), SaveOutcome::Saved);
    const QDateTime first = session->LoadedLastEdit;
    ASSERT_EQ(MemoStorage::Save(*session, request("b", u"b"_s, false, now)), SaveOutcome::Saved);
    EXPECT_GT(session->LoadedLastEdit, first);
}

TEST_P(MemoStorageTest, SaveReportsConcurrentChangeWhenStampMovedAndWritesNothing)
{
    auto other = bind(u"Zoë d'Arc"_s);
    // Both sessions now remember the same stamp. The save that comes first moves it in the
    // database, which leaves the other session with an outdated one.
    openMemo(*other);
    ASSERT_EQ(MemoStorage::Save(*other, request("von Zoë", u"Zoë"_s, true)), SaveOutcome::Saved);

    const QDateTime loadedBefore = session->LoadedLastEdit;
    EXPECT_EQ(MemoStorage::Save(*session, request("von Jürgen", u"Jürgen"_s, true)),
              SaveOutcome::ChangedElsewhere);
    EXPECT_EQ(content(), "von Zoë");
    EXPECT_EQ(raw(), u"Zoë"_s);
    EXPECT_EQ(MemoStorage::ReadStamp(*session, Memo)->LastUsr, other->UserID);
    // The refused session must not adopt the other user's stamp, or its next save would pass the
    // check and overwrite a text it has not loaded.
    EXPECT_EQ(session->LoadedLastEdit, loadedBefore);
}

TEST_P(MemoStorageTest, SaveTellsADeletedMemoFromADeletedFolder)
{
    run(u"DELETE FROM %1 WHERE ID=?"_s.arg(table()), {Memo});
    EXPECT_EQ(MemoStorage::Save(*session, request("x", u"x"_s, true)), SaveOutcome::Deleted);
    // With both rows gone the missing folder decides the outcome; with the folder still there, the
    // same request was answered with Deleted.
    run(u"DELETE FROM %1 WHERE ID=?"_s.arg(table()), {Folder});
    EXPECT_EQ(MemoStorage::Save(*session, request("x", u"x"_s, true)), SaveOutcome::FolderDeleted);
    EXPECT_EQ(rows(u"_Texte"_s), 0);
}

TEST_P(MemoStorageTest, AFailingPlainTextRowRollsBackStampAndContent)
{
    ASSERT_EQ(MemoStorage::Save(*session, request("alt", u"alt"_s, true)), SaveOutcome::Saved);
    const QDateTime stored = session->LoadedLastEdit;
    // Without its table the plain-text write must fail. It follows the stamp and the content, so
    // two earlier writes are there to be undone.
    run(u"DROP TABLE %1_Raw"_s.arg(table()));

    EXPECT_THROW(MemoStorage::Save(*session, request("neu", u"neu"_s, false)), platform::ComError);
    EXPECT_EQ(content(), "alt");
    EXPECT_EQ(MemoStorage::ReadStamp(*session, Memo)->LastEdit, stored);
    EXPECT_EQ(session->LoadedLastEdit, stored);
    // The exception must not leave a transaction open, or later statements on this connection
    // would run inside it.
    EXPECT_EQ(conn().transactionLevel(), 0);
}

TEST_P(MemoStorageTest, AFailureBetweenTheWritesOfASaveKeepsNoneOfThem)
{
    ASSERT_EQ(MemoStorage::Save(*session, request("alt", u"alt"_s, true)), SaveOutcome::Saved);
    const QDateTime stored = session->LoadedLastEdit;
    for (const MemoStorage::SaveStep failing : {MemoStorage::SaveStep::StampClaimed,
                                                MemoStorage::SaveStep::ContentWritten,
                                                MemoStorage::SaveStep::PlainTextWritten}) {
        SCOPED_TRACE(int(failing));
        std::vector<MemoStorage::SaveStep> reached;
        // Save calls this hook after finishing a step, so throwing here fails the save with that
        // step's write done and the later ones still to come.
        MemoStorage::AfterSaveStep = [&](MemoStorage::SaveStep step) {
            reached.push_back(step);
            if (step == failing)
                throw platform::ComError{-2147467259, u"Disk I/O error"_s};
        };
        EXPECT_THROW(MemoStorage::Save(*session, request("neu", u"neu"_s, false)),
                     platform::ComError);
        // The hook outlives this pass but refers to its local variables, so it has to be cleared
        // before they go; the save after the loop must run without it too.
        MemoStorage::AfterSaveStep = {};
        // The save stopped exactly at the chosen step: an exception from an earlier one would
        // leave a different last entry.
        EXPECT_EQ(reached.back(), failing);
        EXPECT_EQ(content(), "alt");
        EXPECT_EQ(raw(), u"alt"_s);
        EXPECT_EQ(MemoStorage::ReadStamp(*session, Memo)->LastEdit, stored);
        EXPECT_EQ(session->LoadedLastEdit, stored);
        EXPECT_EQ(conn().transactionLevel(), 0);
    }
    // The connection took no harm: the next save stores everything.
    ASSERT_EQ(MemoStorage::Save(*session, request("neu", u"neu"_s, false)), SaveOutcome::Saved);
    EXPECT_EQ(content(), "neu");
    EXPECT_EQ(raw(), u"neu"_s);
    EXPECT_GT(MemoStorage::ReadStamp(*session, Memo)->LastEdit, stored);
}

TEST_P(MemoStorageTest, ForcedSaveOfAMemoWithoutContentKeepsTheStamp)
{
    // Built by hand because request() fills in Rows. Here they stay unset, and the save must
    // succeed without moving the stamp or creating a content row.
    MemoStorage::SaveRequest r;
    r.ElementId = Memo;
    r.ParentId = Folder;
    r.ErzwingeInsert = true;
    r.Now = QDateTime::currentDateTime();
    ASSERT_EQ(MemoStorage::Save(*session, r), SaveOutcome::Saved);
    EXPECT_EQ(MemoStorage::ReadStamp(*session, Memo)->LastEdit, Loaded);
    EXPECT_EQ(rows(u"_Texte"_s), 0);
}

// A file grown past a megabyte by an import keeps its small pages: a save writes its memo's
// rows, never the whole file anew with other pages.
TEST_P(MemoStorageTest, ASaveInAGrownFileOfSmallPagesRewritesNothing)
{
    if (isSQL())
        GTEST_SKIP() << "a server database has no pages of its own";
    test::insertManyMemos(conn(), Folder, 800, 1500);
    const qint64 pageSize = value(u"PRAGMA page_size"_s).toLongLong();
    const qint64 pages = value(u"PRAGMA page_count"_s).toLongLong();
    // These two assertions secure the precondition: small pages in a file above one megabyte. With
    // pages of 4096 bytes, for example, 256 pages are exactly 1048576 bytes, so at least 257 are
    // needed.
    ASSERT_LT(pageSize, 16384);
    ASSERT_GT(pageSize * pages, 1024 * 1024);

    ASSERT_EQ(MemoStorage::Save(*session, request("<p>neu</p>", u"neu"_s, true)),
              SaveOutcome::Saved);
    EXPECT_EQ(value(u"PRAGMA page_size"_s).toLongLong(), pageSize);
    // The new rows may need a few pages of their own, so a growth of up to four is accepted.
    EXPECT_LE(value(u"PRAGMA page_count"_s).toLongLong(), pages + 4) << "the file was rewritten";
    EXPECT_EQ(raw(), u"neu"_s);
}

// A text memo's document is stored compressed with its plain-text copy in a memo file, and
// reads back as its editor saved it; the text its copy cannot give back exactly is stored as
// it came.
TEST_P(MemoStorageTest, ATextMemoReadsBackAsItsEditorSavedIt)
{
    QString note;
    // Every seventh entry starts differently and the numbers run from 0 to 12, with nothing
    // between entries: i = 0 gives "Müller prüft 0", i = 1 "Termin 1", i = 14 "Müller prüft 1".
    for (int i = 0; i < 300; ++i)
        note += (i % 7 ? u"Termin "_s : u"Müller prüft "_s) + QString::number(i % 13);
    const struct
    {
        const char *what;
        QString text;
        // False for the lone surrogate: half of a surrogate pair is not valid Unicode text, so
        // that document must not depend on its copy when it is read.
        bool compressedWithText; // in a memo file
    } cases[] = {
            {"a note of 300 words", note, true},
            {"a note with a lone surrogate", note + QChar(0xD800) + u"Ende"_s, false},
            {"a short note", u"Äpfel"_s, true},
    };
    // The cases share one memo, so the first inserts the rows and the later ones replace what the
    // case before stored, switching between the two forms of storage.
    bool isNew = true;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        platform::TextControl editor;
        editor.setText(c.text);
        const QByteArray saved = editor.saveToMemory(platform::TextControl::FormatStorageAnsi);
        ASSERT_EQ(MemoStorage::Save(*session,
                                    request(saved, MemoContent::TextMemoPlainText(editor), isNew)),
                  SaveOutcome::Saved);
        isNew = false;
        platform::TextControl loaded;
        loaded.loadFromMemory(content(), platform::TextControl::FormatStorageAnsi);
        // Saving the freshly loaded editor again must give the same bytes, which covers the whole
        // document and not just its text.
        EXPECT_EQ(loaded.saveToMemory(platform::TextControl::FormatStorageAnsi), saved);
        // Read by SQL, past ReadContent, to see the form in which the document is really stored.
        const QByteArray column
                = value(u"SELECT RTF FROM %1_Texte WHERE MemoID=?"_s.arg(table()), {Memo})
                          .toByteArray();
        EXPECT_EQ(platform::DocumentContainer::needsText(column),
                  c.compressedWithText && !isSQL());
        EXPECT_LE(column.size(), saved.size());
    }
}

// The document and its plain-text copy belong together: a copy changed behind the program's
// back makes the document refuse to load rather than show wrong text.
TEST_P(MemoStorageTest, ADocumentWhosePlainTextWasChangedIsRefused)
{
    if (isSQL())
        GTEST_SKIP() << "a server database stores documents as they are";
    platform::TextControl editor;
    editor.setText(u"Besprechung mit dem Kunden über das Angebot, "_s.repeated(20));
    ASSERT_EQ(MemoStorage::Save(*session,
                                request(editor.saveToMemory(
                                                platform::TextControl::FormatStorageAnsi),
                                        MemoContent::TextMemoPlainText(editor),
                                        true)),
              SaveOutcome::Saved);
    // Only the copy changes; the document's own row stays as saved, so the two no longer match.
    run(u"UPDATE %1_Raw SET Raw='anders' WHERE MemoID=?"_s.arg(table()), {Memo});
    platform::TextControl loaded;
    try {
        // Reading and loading both stand inside the try, so the refusal may come from either of
        // them.
        loaded.loadFromMemory(content(), platform::TextControl::FormatStorageAnsi);
        // Without this line a load that succeeds would pass the test unnoticed, since the check of
        // the error number sits in the handler.
        ADD_FAILURE() << "loaded";
    } catch (const platform::ComError &error) {
        EXPECT_EQ(error.Number, platform::TextControlError::InvalidDocument);
    }
}

TEST(MemoStorage, NextStampIsNowButAlwaysAfterTheLoadedOne)
{
    const QDateTime t(QDate(2025, 12, 31), QTime(23, 59, 59));
    const struct
    {
        // With t = 23:59:59 on 31 December: a now of 23:59:59.400 loses its milliseconds; a now
        // equal to the loaded stamp, or five seconds behind it, gives the loaded stamp plus one
        // second, 00:00:00 on 1 January; without a loaded stamp, now is taken.
        QDateTime now, loaded, stamp;
    } cases[] = {
            {t.addMSecs(400), t.addSecs(-10), t},
            {t, t, t.addSecs(1)},
            {t.addSecs(-5), t, t.addSecs(1)},
            {t, QDateTime(), t},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.now.toString(Qt::ISODateWithMs).toStdString());
        EXPECT_EQ(MemoStorage::NextStamp(c.now, c.loaded), c.stamp);
    }
}

// Runs the TEST_P cases above once for each kind of database. The NextStamp test is a plain TEST,
// as it needs no database, and runs once.
QX_INSTANTIATE_FOR_BOTH_MEMO_DATABASES(MemoStorageTest);

} // namespace
