// Following a memo link over stand-in memo windows: which window the link leads to, when a
// database is opened, the save question of the target window, what every way out gives back,
// and the cell block of a calculation memo's position.
#include "FakeMemoWindow.h"

#include <mainwindow/MemoLinkJump.h>

#include <support/MsgBoxAnswers.h>
#include <support/QtGtest.h>

#include <QFile>
#include <QTemporaryDir>

using namespace Qt::Literals::StringLiterals;
using namespace qx;

namespace {

// The values equal the Windows message box results for OK, Yes and No.
enum { AnswerOk = 1, AnswerYes = 6, AnswerNo = 7 };

const QString FileId = u"{11111111-1111-4111-8111-111111111111}"_s;
const QString OtherFileId = u"{33333333-3333-4333-8333-333333333333}"_s;
const QString ElementId = u"{22222222-2222-4222-8222-222222222222}"_s;

// Joins the link's fields with bars: path /a.qxr, id X and position 1_2_3_4_5 give L|T/a.qxr|X|,
// then ElementId, then |1_2_3_4_5|. Without a position its field stays but is empty, so the link
// ends in two bars.
QString linkTo(const QString &path, const QString &dbId, const QString &position = {})
{
    return u"L|T"_s + path + u"|"_s + dbId + u"|"_s + ElementId + u"|"_s + position + u"|"_s;
}

// Holds two open memo windows, with "here" as the current one, and replaces the services of the
// jump by lambdas. These write what they are asked to do into log, in order, and answer from the
// flags below, so a test sets flags, follows a link and compares the log.
class MemoLinkJumping : public testing::Test
{
protected:
    void SetUp() override
    {
        here.dbId = FileId;
        here.dbPfad = u"/home/anna/Haushalt.qxr"_s;
        other.dbId = OtherFileId;
        other.dbPfad = u"/home/anna/Firma.qxr"_s;
        // The list holds addresses of fixture members, which live as long as the test does.
        windows.windows = {&here, &other};
        windows.currentWindow = &here;
    }

    // A file in the test's folder; its real path.
    QString file(const QString &name) const
    {
        // Opening for writing creates the file; canonicalFilePath gives an empty string for a path
        // that does not exist.
        QFile made(dir.filePath(name));
        EXPECT_TRUE(made.open(QIODevice::WriteOnly));
        return QFileInfo(made).canonicalFilePath();
    }

    // Every window other than "here" is called "other", including one that a test adds itself.
    QString nameOf(IMemoWindow &memo) const { return &memo == &here ? u"here"_s : u"other"_s; }

    // Builds a new jump for each link. The services capture the fixture and not copies of its
    // flags, so a flag changed between two links takes effect on the next.
    MemoLinkJump jump()
    {
        MemoLinkJump::Services s;
        s.windows = windows.access();
        s.fileExists = [](const QString &path) { return QFile::exists(path); };
        s.isRecentDatabase = [this](const QString &path) { return recent.contains(path); };
        // Opening only adds the window in "opens" to the list; when that is null, the call is
        // logged and no window appears.
        s.openFile = [this](const QString &path) {
            log << u"open "_s + path;
            if (opens)
                windows.windows << opens;
        };
        s.openServer = [this](const QString &id) { log << u"server "_s + id; };
        s.setCommandBarsEnabled = [this](bool on) { barsEnabled = on; };
        // Only the last state is kept. The tests can therefore tell that a window ended up
        // enabled, but not whether it was disabled in between.
        s.setWindowEnabled = [this](IMemoWindow &memo, bool on) {
            (&memo == &here ? hereEnabled : otherEnabled) = on;
        };
        // Stands for the save question of a window: false means that the user cancelled it.
        s.memoChange = [this](IMemoWindow &memo) {
            log << u"ask "_s + nameOf(memo);
            return leaveAllowed;
        };
        s.selectElement = [this](IMemoWindow &memo, const QString &id) {
            log << u"select "_s + nameOf(memo) + u" "_s + id;
            return elementFound;
        };
        s.showPosition = [this](IMemoWindow &memo, const QString &position) {
            log << u"position "_s + nameOf(memo) + u" "_s + position;
        };
        return MemoLinkJump(std::move(s));
    }

    test::FakeMemoWindow here;
    test::FakeMemoWindow other;
    test::FakeMemoWindows windows;
    test::MsgBoxAnswers answers;
    QTemporaryDir dir;
    QStringList recent;
    test::FakeMemoWindow *opens = nullptr; // the window that opening a file brings
    bool leaveAllowed = true;
    bool elementFound = true;
    bool barsEnabled = true;
    bool hereEnabled = true;
    bool otherEnabled = true;
    QStringList log;
};

} // namespace

TEST_F(MemoLinkJumping, ALinkIntoTheCurrentDatabaseSelectsAndShowsWithoutAskingItself)
{
    // The log has no "ask here" entry, since a jump within the current window does not put the
    // save question itself.
    jump().Jump2Bookmark(linkTo(here.dbPfad, FileId, u"1_2_3_4_5"_s));
    EXPECT_EQ(log,
              (QStringList{u"select here "_s + ElementId, u"position here 1_2_3_4_5"_s}));
    EXPECT_EQ(windows.currentWindow, &here);
}

TEST_F(MemoLinkJumping, AnotherOpenDatabaseIsFoundByItsIdOrElseByItsPath)
{
    // The first link has a path that no window has and the id of "other"; the second has the path
    // of "other" and an id that no window has. Either match alone must be enough.
    const struct
    {
        const char *name;
        QString link;
    } cases[] = {
            {"by id, the file moved", linkTo(u"/mnt/alt/Firma.qxr"_s, OtherFileId)},
            {"by path, another id", linkTo(other.dbPfad, u"{44444444-4444-4444-8444-444444444444}"_s)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        // The previous case left "other" as the current window, which would make the next link one
        // into the current database.
        windows.currentWindow = &here;
        jump().Jump2Bookmark(c.link);
        EXPECT_EQ(windows.currentWindow, &other);
        EXPECT_EQ(log, (QStringList{u"ask other"_s, u"select other "_s + ElementId}));
        EXPECT_TRUE(barsEnabled);
        EXPECT_TRUE(hereEnabled);
    }
}

TEST_F(MemoLinkJumping, ACancelledSaveQuestionOfTheTargetStopsAndLeavesEverythingUsable)
{
    leaveAllowed = false;
    jump().Jump2Bookmark(linkTo(other.dbPfad, OtherFileId, u"1_1_1_1_1"_s));
    // Neither a selection nor a position follows, although the link has both. The target has
    // already become current when it asks, and it stays so.
    EXPECT_EQ(log, QStringList{u"ask other"_s});
    EXPECT_EQ(windows.currentWindow, &other);
    EXPECT_TRUE(barsEnabled);
    EXPECT_TRUE(hereEnabled);
}

TEST_F(MemoLinkJumping, AClosedMemoFileIsOpenedAndTheJumpFollows)
{
    test::FakeMemoWindow opened;
    opened.dbId = u"{55555555-5555-4555-8555-555555555555}"_s;
    opened.dbPfad = file(u"Archiv 2024.qxr"_s);
    opens = &opened;
    // With "other" out of the list as well, neither id nor path of the link matches an open
    // window.
    windows.windows = {&here};
    jump().Jump2Bookmark(linkTo(opened.dbPfad, opened.dbId));
    // Only the first entry is compared by its text; nameOf would call the opened window "other" in
    // the rest.
    ASSERT_EQ(log.size(), 3);
    EXPECT_EQ(log[0], u"open "_s + opened.dbPfad);
    EXPECT_EQ(windows.currentWindow, &opened);
    EXPECT_TRUE(answers.shown().isEmpty());
}

TEST_F(MemoLinkJumping, AMissingMemoFileIsNotOpenedAndSaysSoOnce)
{
    // The first path does not exist, while the second is a real file without the .qxr ending. Both
    // must end in the same message.
    const struct
    {
        const char *name;
        QString path;
    } cases[] = {
            {"deleted file", dir.filePath(u"Weg.qxr"_s)},
            // A link names any path: only a memo database file is opened from it.
            {"not a memo database", file(u".bashrc"_s)},
    };
    windows.windows = {&here};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        // The list of shown boxes grows over all cases, so each case counts from where the last
        // one ended.
        const qsizetype before = answers.shown().size();
        answers.answer(AnswerOk);
        jump().Jump2Bookmark(linkTo(c.path, u"{66666666-6666-4666-8666-666666666666}"_s));
        EXPECT_TRUE(log.isEmpty());
        ASSERT_EQ(answers.shown().size() - before, 1);
        EXPECT_EQ(answers.shown().last().title, u"The Memo Database was not found."_s);
        EXPECT_EQ(windows.currentWindow, &here);
        EXPECT_TRUE(barsEnabled);
        EXPECT_TRUE(hereEnabled);
    }
}

TEST_F(MemoLinkJumping, AServerDatabaseIsOpenedByItsIdAndReportsItsOwnFailures)
{
    // An empty path marks a server database, and its id is handed to openServer unchanged. Nothing
    // else is logged: the jump ends there without a selection.
    jump().Jump2Bookmark(linkTo(QString(), u"7"_s));
    EXPECT_EQ(log, QStringList{u"server 7"_s});
    EXPECT_TRUE(answers.shown().isEmpty());
    EXPECT_TRUE(hereEnabled);
}

TEST_F(MemoLinkJumping, AMalformedLinkIsRefusedBeforeAnyDatabaseIsTouched)
{
    answers.answer(AnswerOk);
    jump().Jump2Bookmark(u"L|T/home/a.qxr|1; DROP TABLE Memos|{K}||"_s);
    EXPECT_TRUE(log.isEmpty());
    ASSERT_EQ(answers.shown().size(), 1);
    EXPECT_EQ(answers.shown().first().title, u"Memo link"_s);
}

TEST_F(MemoLinkJumping, ThePositionIsShownOnlyForAFoundElementThatHasOne)
{
    // The second link has a position, but selectElement returns false. The third breaks off after
    // the element id and has a foreign path, so it reaches "here" by the id alone.
    const struct
    {
        const char *name;
        QString link;
        bool found;
        QStringList log;
    } cases[] = {
            {"no position", linkTo(here.dbPfad, FileId), true,
             {u"select here "_s + ElementId}},
            {"element gone", linkTo(here.dbPfad, FileId, u"1_2_2_2_2"_s), false,
             {u"select here "_s + ElementId}},
            {"link without a position field",
             u"L|T/a.qxr|"_s + FileId + u"|"_s + ElementId, true,
             {u"select here "_s + ElementId}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        elementFound = c.found;
        jump().Jump2Bookmark(c.link);
        EXPECT_EQ(log, c.log);
    }
}

TEST(MemoLinkPositions, ACalculationMemoPositionIsFiveNumbers)
{
    using Block = MemoLinkJump::CellBlock;
    // The numbers are taken in the order of the text. In 2_5_3_5_3 the pair 5, 3 comes twice, so
    // the block starts and ends at the same cell; 1_2_1_6_4 spans from 2, 1 to 6, 4. Any other
    // form gives no block instead of a partly filled one.
    const struct
    {
        const char *name;
        QString position;
        std::optional<Block> block;
    } cases[] = {
            {"single cell", u"2_5_3_5_3"_s, Block{2, 5, 3, 5, 3}},
            {"block", u"1_2_1_6_4"_s, Block{1, 2, 1, 6, 4}},
            {"too few numbers", u"1_2_3"_s, std::nullopt},
            {"not a number", u"1_x_1_1_1"_s, std::nullopt},
            {"a text memo's anchor", u"Kapitel 3"_s, std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MemoLinkJump::ReadCellBlock(c.position), c.block);
    }
}

TEST_F(MemoLinkJumping, ALinkFromOutsideAsksBeforeItOpensADatabaseThatIsNeitherOpenNorRecent)
{
    test::FakeMemoWindow opened;
    opened.dbId = u"{55555555-5555-4555-8555-555555555555}"_s;
    opened.dbPfad = file(u"Fremd.qxr"_s);
    opens = &opened;
    const QString openIt = u"open "_s + opened.dbPfad;
    // The database closed again before each link.
    const auto follow = [&](MemoLinkJump::Origin origin) {
        // Takes the opened window out again; otherwise the next link would find it by its id and
        // open nothing.
        windows.windows = {&here};
        windows.currentWindow = &here;
        log.clear();
        jump().Jump2Bookmark(linkTo(opened.dbPfad, opened.dbId), origin);
    };
    using Origin = MemoLinkJump::Origin;

    // No keeps it closed and says nothing more.
    answers.answer(AnswerNo);
    follow(Origin::Outside);
    // One box in all: after No there is no second message that the database was not found.
    ASSERT_EQ(answers.shown().size(), 1);
    EXPECT_EQ(answers.shown().last().title, u"Memo link"_s);
    EXPECT_TRUE(answers.shown().last().prompt.contains(opened.dbPfad));
    EXPECT_TRUE(log.isEmpty());
    EXPECT_EQ(windows.currentWindow, &here);
    EXPECT_TRUE(hereEnabled);

    answers.answer(AnswerYes);
    follow(Origin::Outside);
    // The count includes the box answered with No, so this link added exactly one.
    EXPECT_EQ(answers.shown().size(), 2);
    EXPECT_EQ(log.value(0), openIt);
    EXPECT_EQ(windows.currentWindow, &opened);

    // A recent database, or a link in memo content, opens without the question.
    recent << opened.dbPfad;
    // The origin is still Outside here, so only the entry in the recent list can spare the
    // question.
    follow(Origin::Outside);
    EXPECT_EQ(log.value(0), openIt);
    // With the recent list empty again, the origin is the only reason left for opening without a
    // question.
    recent.clear();
    follow(Origin::MemoContent);
    EXPECT_EQ(log.value(0), openIt);
    // Still two boxes, so neither of the last two links asked.
    EXPECT_EQ(answers.shown().size(), 2);
}
