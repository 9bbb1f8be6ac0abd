// The session's user row, session number, prepared commands and session check on both kinds of
// memo database.
#include "MemoSessionFixture.h"

#include <memosession/SessionCheck.h>
#include <memosession/UserSettingsRow.h>

using namespace Qt::Literals::StringLiterals;
namespace ado = qx::platform::ado;
using qx::MemoSession;
using qx::SessionCheckResult;
using qx::test::MemoSessionTest;

namespace {

// Binds sessions to a real memo database and checks what the set-up leaves in the session object
// and in the tables. bind() resets the program's session number first and so acts as a new program
// run; tests about several windows of one run must bind without it. The number in the user's row
// decides which session is current: a later login replaces it and the earlier session then counts
// as expired. The prepared commands come from the same set-up and are run with only their open
// parameters filled in. The login has an umlaut and an apostrophe, so each query with it also
// tries text handling.
const QString kLogin = u"Jürgen O'Neil"_s;

class UserRow : public MemoSessionTest
{};

TEST_P(UserRow, NewLoginGetsItsRowWithTheDefaults)
{
    const auto s = bind(kLogin);
    ASSERT_TRUE(qx::MemoSchema::IsGuidText(s->UserID));
    EXPECT_EQ(s->UserFullName, kLogin);
    EXPECT_EQ(s->TreeWidth, 3345);
    EXPECT_EQ(s->TextWrap, 3);
    EXPECT_EQ(s->ViewMode, 3);
    EXPECT_TRUE(s->TableGrid);
    EXPECT_EQ(s->SuchOption, 0);
    EXPECT_EQ(s->PageSizeList.join(u'|'), u"1134|1418|1418|1418|12240|15840|0"_s);
    // mid(1, 8) skips the opening brace and takes the first eight digits of the GUID.
    EXPECT_EQ(s->DeletionArea, u"tmpUsr"_s + s->UserID.mid(1, 8));

    const QString where = u" FROM Benutzer WHERE WinUsr=?"_s;
    EXPECT_EQ(value(u"SELECT COUNT(*)"_s + where, {kLogin}).toInt(), 1);
    EXPECT_EQ(value(u"SELECT ID"_s + where, {kLogin}).toString(), s->UserID);
    EXPECT_EQ(value(u"SELECT Fullname"_s + where, {kLogin}).toString(), kLogin);
    EXPECT_EQ(value(u"SELECT Setting"_s + where, {kLogin}).toString(), u"3345"_s);
    EXPECT_EQ(value(u"SELECT PageSizeGrd"_s + where, {kLogin}).toString(),
              u"1418|1134|1134|1418|1|0|0|0"_s);
    EXPECT_EQ(value(u"SELECT PageSizeCode"_s + where, {kLogin}).toString(),
              u"1000|1000|1000|1000|0|0|0"_s);
    EXPECT_EQ(value(u"SELECT TableGrid"_s + where, {kLogin}).toInt(), 1);
    // The PLT column holds the number of the session that logged in last, which is what ties the
    // row to this session.
    EXPECT_EQ(value(u"SELECT PLT"_s + where, {kLogin}).toInt(), s->SessionNumber);
    EXPECT_GT(s->SessionNumber, 0);
}

TEST_P(UserRow, ExistingLoginIsReadAndGetsANewSessionNumber)
{
    // The first session object is dropped at once; only its row is needed for the second login to
    // find.
    const QString id = bind(kLogin)->UserID;
    // The values all differ from the defaults, so a set-up that ignored the row would be noticed.
    // Of '2880|17' only the part before the bar is the tree width.
    run(u"UPDATE Benutzer SET Setting='2880|17', TextWrap=0, ViewMode=2, TableGrid=0, "
        u"SuchOption=2, "
        u"PageSize='1|2|3|4|5|6', Fullname='Jürgen'"_s);
    const int before = value(u"SELECT PLT FROM Benutzer WHERE ID=?"_s, {id}).toInt();

    const auto s = bind(kLogin);
    EXPECT_EQ(s->UserID, id);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM Benutzer WHERE WinUsr=?"_s, {kLogin}).toInt(), 1);
    EXPECT_EQ(s->UserFullName, u"Jürgen"_s);
    EXPECT_EQ(s->TreeWidth, 2880);
    EXPECT_EQ(s->TextWrap, 0);
    EXPECT_EQ(s->ViewMode, 2);
    EXPECT_FALSE(s->TableGrid);
    EXPECT_EQ(s->SuchOption, 2);
    // Six stored numbers are read as seven.
    EXPECT_EQ(s->PageSizeList,
              QStringList({u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s, u"6"_s, u"0"_s}));
    EXPECT_NE(s->SessionNumber, before);
    EXPECT_EQ(value(u"SELECT PLT FROM Benutzer WHERE ID=?"_s, {id}).toInt(), s->SessionNumber);
}

// Empty text gives the default 3345, a part that is no number gives 0, and a fraction is rounded,
// so "1234.6" becomes 1235. What follows the first bar has no influence.
TEST_P(UserRow, SettingTextGivesTheTreeWidth)
{
    MemoSession s;
    const struct
    {
        QString text;
        int width;
    } cases[] = {{{}, 3345},
                 {u"2880"_s, 2880},
                 {u"2880|x|y"_s, 2880},
                 {u"abc|5"_s, 0},
                 {u"1234.6"_s, 1235}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        qx::UserSettingsRow::UserSetting(s, c.text);
        EXPECT_EQ(s.TreeWidth, c.width);
    }
}

TEST_P(UserRow, SaveWritesTheTreeWidth)
{
    const auto s = bind(kLogin);
    s->TreeWidth = 4010;
    // The word "save" makes the same function write the current width instead of reading one from
    // the text.
    qx::UserSettingsRow::UserSetting(*s, u"save"_s);
    EXPECT_EQ(value(u"SELECT Setting FROM Benutzer WHERE ID=?"_s, {s->UserID}).toString(),
              u"4010"_s);
}

TEST_P(UserRow, EmptyLoginStopsTheSetUpWithoutARow)
{
    EXPECT_THROW(bind(QString()), std::exception);
    // A new row takes its Fullname from the login, so a row made for an empty login would show up
    // in this count.
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM Benutzer WHERE Fullname IS NULL OR Fullname=''"_s).toInt(),
              0);
}

TEST_P(UserRow, ServerWindowsOfOneRunShareTheirSessionNumber)
{
    if (!isSQL())
        GTEST_SKIP() << "each file window has its own number";
    const auto first = bind(kLogin);
    // Bound by hand because bind() would reset SqlSessionNumber and so turn this window into a new
    // program run.
    auto second = std::make_unique<MemoSession>();
    qx::OpenedMemoDatabase d = qx::test::openedDatabase(conn(), true, aktDBID);
    qx::MemoSessionSetup::BindDatabase(*second, d, kLogin); // same run: SqlSessionNumber kept
    EXPECT_EQ(second->SessionNumber, first->SessionNumber);
    // The second window wrote no different number to the row, so the first stays current.
    EXPECT_EQ(qx::CheckSession(*first, u"test"_s), SessionCheckResult::Current);
}

QX_INSTANTIATE_FOR_BOTH_MEMO_DATABASES(UserRow);

class SessionCheck : public MemoSessionTest
{};

TEST_P(SessionCheck, ALaterLoginOfTheSameUserExpiresTheFirstSession)
{
    const auto first = bind(kLogin);
    EXPECT_EQ(qx::CheckSession(*first, u"test"_s), SessionCheckResult::Current);
    // Same user, new run: the row now holds this session's number while the first still carries
    // the old one.
    const auto second = bind(kLogin);
    EXPECT_EQ(qx::CheckSession(*first, u"test"_s), SessionCheckResult::Expired);
    EXPECT_EQ(qx::CheckSession(*second, u"test"_s), SessionCheckResult::Current);
}

// The first session is replaced before counting starts, yet three openings still answer Current
// because they do not ask the database. The fourth does and finds the expiry, and the fifth
// reports it again at once without waiting for another four.
TEST_P(SessionCheck, EveryFourthOpeningChecks)
{
    const auto first = bind(kLogin);
    bind(kLogin); // replaces the first session
    const SessionCheckResult expected[] = {SessionCheckResult::Current,
                                           SessionCheckResult::Current,
                                           SessionCheckResult::Current,
                                           SessionCheckResult::Expired,
                                           SessionCheckResult::Expired};
    for (const SessionCheckResult e : expected)
        EXPECT_EQ(qx::CountOpeningAndCheck(*first, u"test"_s), e);
    // After an expiry the counter stands at 9, not at the number of openings.
    EXPECT_EQ(first->SessionCheckCount, 9);
}

TEST_P(SessionCheck, AFailingCheckIsNoExpiry)
{
    const auto s = bind(kLogin);
    // With 3 openings counted, the next one is the one that asks the database.
    s->SessionCheckCount = 3;
    conn().Close();
    EXPECT_EQ(qx::CountOpeningAndCheck(*s, u"test"_s), SessionCheckResult::Failed);
    // The count is not advanced, so the next opening tries the check again.
    EXPECT_EQ(s->SessionCheckCount, 3);
}

QX_INSTANTIATE_FOR_BOTH_MEMO_DATABASES(SessionCheck);

// "-.-" asks for the remembered text and is not remembered itself. Before any real text was set it
// gives an empty string.
TEST(StatusMemoText, PlaceholderShowsTheRememberedTextAgain)
{
    MemoSession s;
    EXPECT_EQ(qx::SetStatusMemoText(s, u"-.-"_s), QString());
    EXPECT_EQ(qx::SetStatusMemoText(s, u"Folder:  'Budget'"_s), u"Folder:  'Budget'"_s);
    EXPECT_EQ(qx::SetStatusMemoText(s, u"-.-"_s), u"Folder:  'Budget'"_s);
    EXPECT_EQ(s.StatusMemoText, u"Folder:  'Budget'"_s);
}

class PreparedCommands : public MemoSessionTest
{};

TEST_P(PreparedCommands, ChildQueriesAndRightsRunWithTheSessionsValues)
{
    const auto s = bind(kLogin);
    auto &c = s->Commands;
    // Only the element is filled in; any other value a command needs was bound to it at set-up.
    c.cmdChildNodes->Parameters(0).Value = qx::MemoSchema::RootID;
    EXPECT_EQ(c.cmdChildNodes->Execute().RecordCount(), 0);

    run(u"UPDATE %1 SET Del=? WHERE ID=?"_s.arg(table()), {s->UserID, qx::MemoSchema::TrashID});
    c.cmdBinChildNodes->Parameters(0).Value = qx::MemoSchema::RootID;
    EXPECT_EQ(c.cmdBinChildNodes->Execute().RecordCount(), 0);

    run(u"INSERT INTO %1_Rechte (MemoID, UserID, rRead, rEdit, rDel, rExp, rChg) VALUES (?, ?, 1, 1, 0, 0, 0)"_s
                .arg(table()),
        {qx::MemoSchema::RootID, s->UserID});
    c.cmdRights->Parameters(0).Value = qx::MemoSchema::RootID;
    ado::Recordset rights = c.cmdRights->Execute();
    ASSERT_EQ(rights.RecordCount(), 1);
    EXPECT_EQ(rights.Value(0).toInt(), 1);
    c.cmdRightsCount->Parameters(0).Value = qx::MemoSchema::RootID;
    EXPECT_EQ(c.cmdRightsCount->Execute().Value(0).toInt(), 1);

    c.cmdLockInsert->Parameters(0).Value = qx::MemoSchema::RootID;
    c.cmdLockInsert->Execute();
    c.cmdLockRead->Parameters(0).Value = qx::MemoSchema::RootID;
    ado::Recordset lock = c.cmdLockRead->Execute();
    ASSERT_FALSE(lock.IsEOF());
    // The lock was inserted with just the element's ID, so the user found here came from the
    // prepared command.
    EXPECT_EQ(lock.Value(1).toString(), s->UserID);
}

TEST_P(PreparedCommands, StampCommandsClaimOnlyWhatStillHoldsTheLoadedStamp)
{
    const auto s = bind(kLogin);
    auto &c = s->Commands;
    const QString root = qx::MemoSchema::RootID;
    run(u"UPDATE %1 SET LastEdit=?, LastUsr=? WHERE ID=?"_s.arg(table()),
        {u"2026-03-01 10:20:30"_s, s->UserID, root});
    const QDateTime loaded(QDate(2026, 3, 1), QTime(10, 20, 30));
    // Returns how many rows still hold the given time for this user. affected starts at -1 so that
    // a count never reported cannot pass for 0 or 1.
    const auto stampCheck = [&](const QDateTime &when) {
        c.cmdStampCheck->Parameters(0).Value = when;
        c.cmdStampCheck->Parameters(1).Value = s->UserID;
        c.cmdStampCheck->Parameters(2).Value = root;
        int affected = -1;
        c.cmdStampCheck->Execute(&affected);
        return affected;
    };
    EXPECT_EQ(stampCheck(loaded), 1);
    // One second off is already a different stamp.
    EXPECT_EQ(stampCheck(loaded.addSecs(1)), 0);

    const QDateTime saved(QDate(2026, 3, 2), QTime(8, 0, 0));
    // The order is new time and user, then the loaded time and user that must still be in the row,
    // then the element. The save succeeds only while nobody else has changed the stamp.
    const QVariant values[] = {saved, s->UserID, loaded, s->UserID, root};
    for (int i = 0; i < 5; ++i)
        c.cmdSaveStamp->Parameters(i).Value = values[i];
    int affected = -1;
    c.cmdSaveStamp->Execute(&affected);
    EXPECT_EQ(affected, 1);
    c.cmdSaveStamp->Execute(&affected); // the loaded stamp is gone now
    EXPECT_EQ(affected, 0);
    EXPECT_EQ(stampCheck(saved), 1);
}

TEST_P(PreparedCommands, RightsCountTheUsersGroupsOnAServer)
{
    if (!isSQL())
        GTEST_SKIP() << "groups exist on a server only";
    qx::admin::ServerAdmin admin(conn());
    const QString group = admin.AddGroup(u"Redaktion Süd"_s);
    // The first login creates the user's row, since a membership needs an existing ID.
    const QString member = bind(kLogin)->UserID;
    admin.AddMember(member, group);
    const auto s = bind(kLogin); // the groups are read at set-up
    // The right is given to the group alone, so a result row can only come through the membership.
    run(u"INSERT INTO %1_Rechte (MemoID, GrpID, rRead, rEdit, rDel, rExp, rChg) VALUES (?, ?, 1, 0, 1, 0, 0)"_s
                .arg(table()),
        {qx::MemoSchema::RootID, group});
    s->Commands.cmdRights->Parameters(0).Value = qx::MemoSchema::RootID;
    ado::Recordset rights = s->Commands.cmdRights->Execute();
    ASSERT_EQ(rights.RecordCount(), 1);
    // Stored are rEdit 0 and rDel 1, so column 1 of the result is not rEdit: its columns do not
    // follow the order of the insert.
    EXPECT_EQ(rights.Value(1).toInt(), 1);
}

QX_INSTANTIATE_FOR_BOTH_MEMO_DATABASES(PreparedCommands);

} // namespace
