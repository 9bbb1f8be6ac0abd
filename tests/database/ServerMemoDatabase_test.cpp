// Opening a memo database of the server catalogue after a network start.
#include <support/NetworkInstallation.h>

#include <core/Global.h>
#include <core/GlobalSettings.h>
#include <database/ADOZeugs.h>
#include <database/DatabasePassword.h>
#include <database/GlobalDBPassword.h>
#include <database/GlobalNetworkStart.h>
#include <database/MemoSchema.h>
#include <database/RecentDatabases.h>
#include <database/ServerMemoDatabase.h>
#include <database/SqlDialect.h>
#include <database/frmPasswort.h>
#include <platform/runtime/VBDates.h>

#include "ScriptedMessages.h"

#include <support/MsgBoxAnswers.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
namespace ado = qx::platform::ado;
namespace smd = qx::ServerMemoDatabase;
using qx::test::NetworkInstallation;
using qx::test::ShownMessages;

namespace {

// Checks the way from a catalogue number to an opened memo database, along with the recent-list
// text and the password kept in the catalogue. The fixture creates an installation and a user,
// then runs the network start, which leaves its result in the global ADOZeugs::Connection. Open
// works on that connection and puts its questions through callbacks, whose answers come from
// fixture fields that a test fills beforehand. Message texts collect in shown, so tests that open
// several times clear it before they look for a new message.
TEST(ServerMemoDatabase, RecentEntryCarriesNumberAndTitle)
{
    EXPECT_EQ(qx::RecentDatabases::ServerEntry(12, u"Projects"_s), u"SQL:12:Projects"_s);
    // The number is the part between the first two colons and must be a positive whole number. A
    // title may hold colons of its own, so "SQL:7:Büro: Pläne" still gives 7, while an empty,
    // zero, negative or mixed number part gives no value.
    const struct
    {
        QString entry;
        std::optional<int> number;
    } cases[] = {
            {u"SQL:12:Projects"_s, 12},
            {u"SQL:7:Büro: Pläne"_s, 7},
            {u"SQL:12 OR 1=1:x"_s, std::nullopt},
            {u"SQL:0:x"_s, std::nullopt},
            {u"SQL:-3:x"_s, std::nullopt},
            {u"SQL::x"_s, std::nullopt},
            {u"/home/jörg/SQL:5:x.qxr"_s, std::nullopt}, // a path that holds "SQL:" is a file
            {u"/home/jörg/a|b.qxr"_s, std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.entry.toStdString());
        EXPECT_EQ(qx::RecentDatabases::ServerId(c.entry), c.number);
    }
}

class OpenServerMemoDatabase : public testing::Test
{
protected:
    void SetUp() override
    {
        // These limits are static and outlast the test, so TearDown sets them again with zeros.
        qx::DatabasePassword::OverrideLimits({1, 8192});
        // Both resets must precede the login, because the network start stores its connection in
        // this global state.
        qx::test::resetGlobalState();
        qx::ADOZeugs::ResetState();
        QX_REQUIRE_PG(pg);
        server = std::make_unique<NetworkInstallation>(pg);
        login = server->newLogin(u"jörg"_s);
        // The account has to exist before the client configuration is read, since the network
        // start logs in with it. It is not an administrator, which the tests with other people's
        // entries depend on.
        userId = server->admin().AddUser({login, u"Jörg"_s, 3, 3, false, true});
        server->writeClientConfig(login);
        qx::Global::ReadClientConfig(server->programFolder());
        ASSERT_TRUE(qx::ADOZeugs::Connection) << shown.lines().join(u"\n"_s).toStdString();
        // The day comes from the database server and not from the local clock. Open therefore sees
        // equal dates by default, even when the test machine runs in another time zone, and no
        // date warning disturbs the other tests.
        const int serverDay = qx::ADOZeugs::Connection
                                      ->Execute(qx::SqlDialect::TodayDayNumberQuery(true))
                                      .Fields(0)
                                      .Value.toInt();
        today = qx::platform::vb::FromOleDayNumber(serverDay);
        // The callback reads the member at the time of the call, so a test can shift today after
        // SetUp and the next Open sees the new day.
        questions.today = [this] {
            return today;
        };
        // Stands in for the password dialog. It tries the prepared entries in order and accepts at
        // the first match; with no match, or no entries, it returns false like a cancelled dialog.
        // The title is recorded once per dialog, however many entries are tried.
        questions.askPassword = [this](const QString &title, const QString &stored) {
            askedFor.append(title);
            // The dialog compares each entry with the stored hash.
            EXPECT_FALSE(stored.contains(u"Kenn4wort"_s));
            for (const QString &entry : entries) {
                if (qx::DatabasePassword::Matches(stored,
                                                  entry,
                                                  qx::DatabasePassword::Store::Server))
                    return true;
            }
            return false;
        };
        // Returning true means that the user cancelled. The state of the tick box goes back
        // through the reference parameter.
        questions.askDateWarning =
                [this](const QString &title, const QString &, bool &dontShowAgain) {
                    dateWarnings.append(title);
                    dontShowAgain = tickDontShowAgain;
                    return cancelAtDateWarning;
                };
    }
    // GoogleTest calls this even when SetUp stopped early. The server may then still be null, and
    // resetting an empty unique_ptr does nothing.
    void TearDown() override
    {
        server.reset();
        qx::test::resetGlobalState();
        qx::DatabasePassword::OverrideLimits({0, 0});
    }

    int addEntry(qx::admin::CatalogueSpec entry) { return server->admin().AddCatalogueEntry(entry); }

    ShownMessages shown;
    std::unique_ptr<NetworkInstallation> server;
    QString login, userId;
    // The day reported to Open as the local date. It starts equal to the server's day.
    QDate today;
    smd::Questions questions;
    // A test fills entries before it calls Open; the callbacks fill the other two lists.
    QStringList askedFor, entries, dateWarnings;
    bool tickDontShowAgain = false;
    bool cancelAtDateWarning = false;
};

TEST_F(OpenServerMemoDatabase, OwnEntryTwelveOpensAsMemos12)
{
    qx::admin::CatalogueSpec entry;
    entry.title = u"Projekte & Pläne"_s;
    entry.ownerId = userId;
    entry.number = 12;
    ASSERT_EQ(addEntry(entry), 12);

    const smd::Opening opening = smd::Open(u"12"_s, questions);

    EXPECT_EQ(opening.result, smd::Handled);
    ASSERT_TRUE(opening.opened);
    // Comparing the pointers shows that the opened database works on the central connection itself
    // and not on a second one.
    EXPECT_EQ(opening.opened->sharedConnection, qx::ADOZeugs::Connection.get());
    EXPECT_EQ(opening.opened->sPfad_or_SQLMemoDB, u"Memos12"_s);
    EXPECT_EQ(opening.opened->sCaption, u"Projekte & Pläne"_s);
    EXPECT_EQ(opening.opened->sDBID, u"12"_s);
    EXPECT_EQ(opening.opened->ServerDatum, qx::platform::vb::OleDayNumber(today));
    EXPECT_EQ(opening.recentEntry, u"SQL:12:Projekte & Pläne"_s);
    EXPECT_TRUE(askedFor.isEmpty());
    EXPECT_TRUE(dateWarnings.isEmpty());
    // The memo table is there to be read.
    EXPECT_EQ(qx::ADOZeugs::Connection->Execute(u"SELECT COUNT(*) FROM Memos12"_s)
                      .Fields(0)
                      .Value.toInt(),
              2);
    // The next free number lies past the chosen one.
    qx::admin::CatalogueSpec next;
    next.title = u"Weiter"_s;
    EXPECT_EQ(addEntry(next), 13);
}

// The user owns this entry and is asked all the same, so ownership does not replace the password.
TEST_F(OpenServerMemoDatabase, DatabasePasswordIsAskedAndAWrongOneRefused)
{
    qx::admin::CatalogueSpec entry;
    entry.title = u"Geheimsache"_s;
    entry.ownerId = userId;
    entry.password = u"Kenn4wort"_s;
    const int number = addEntry(entry);

    entries = {u"kenn4wort"_s, u"falsch"_s}; // letter case counts
    smd::Opening refused = smd::Open(QString::number(number), questions);
    EXPECT_EQ(refused.result, smd::PasswordRefused);
    EXPECT_FALSE(refused.opened);
    EXPECT_TRUE(refused.recentEntry.isEmpty());
    // Two entries were tried but one title is recorded, so Open asked once and left the repeated
    // attempts to the dialog.
    EXPECT_EQ(askedFor, QStringList{u"Geheimsache"_s});

    // The wrong first entry does no harm: the second one matches within the same dialog, and Open
    // gets a single positive answer.
    entries = {u"falsch"_s, u"Kenn4wort"_s};
    const smd::Opening opened = smd::Open(QString::number(number), questions);
    EXPECT_EQ(opened.result, smd::Handled);
    ASSERT_TRUE(opened.opened);

    // A cancelled dialog, or none at all, opens nothing.
    questions.askPassword = {};
    EXPECT_EQ(smd::Open(QString::number(number), questions).result, smd::PasswordRefused);
}

TEST_F(OpenServerMemoDatabase, AccessNeedsOwnershipOrAGroupOfTheEntry)
{
    const QString otherLogin = server->newLogin(u"anna"_s);
    const QString other = server->admin().AddUser({otherLogin, u"Anna"_s, 0, 0, false, true});
    const QString shared = server->admin().AddGroup(u"Team"_s);
    const QString foreign = server->admin().AddGroup(u"Fremde"_s);
    server->admin().AddMember(userId, shared);
    server->admin().AddMember(other, shared);

    qx::admin::CatalogueSpec mine;
    mine.title = u"Öffentlich"_s;
    mine.groupIds = {shared};
    qx::admin::CatalogueSpec closed;
    closed.title = u"Zu"_s;
    closed.groupIds = {foreign};
    // The user shares a group with this entry and is still refused, because the personal mark
    // outweighs group membership for everyone but the owner.
    qx::admin::CatalogueSpec personal;
    personal.title = u"Annas"_s;
    personal.ownerId = other;
    personal.personal = true;
    personal.groupIds = {shared};
    // Copied after personal is complete, so it differs only in title and owner. The new GUID
    // belongs to no user, which leads to the text for a deleted owner.
    qx::admin::CatalogueSpec orphan = personal;
    orphan.title = u"Verwaist"_s;
    orphan.ownerId = qx::MemoSchema::NewGuid();

    // The entries are created while this table is being built, so all of them exist before the
    // first Open. The last two ids have no entry behind them: 999 is a number that was not given
    // out, and the other is no number at all.
    const struct
    {
        QString id;
        smd::OpenResult result;
        QStringList message;
    } cases[] = {
            {QString::number(addEntry(mine)), smd::Handled, {}},
            {QString::number(addEntry(closed)),
             smd::NotOpened,
             {u"Access denied!"_s, u"you are is missing the access authorization."_s}},
            {QString::number(addEntry(personal)),
             smd::NotOpened,
             {u"Access to personal Memo database denied!"_s, u"Personal Memo database of Anna"_s}},
            {QString::number(addEntry(orphan)),
             smd::NotOpened,
             {u"Personal Memo database of <deleted User>"_s}},
            {u"999"_s,
             smd::NotOpened,
             {u"Memo database is not available."_s, u"This Memo database has been deleted."_s}},
            {u"1 OR 1=1"_s, smd::NotOpened, {u"Memo database is not available."_s}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.id.toStdString());
        // Without this, a message from an earlier case could satisfy the check of a later one.
        shown.clear();
        const smd::Opening opening = smd::Open(c.id, questions);
        EXPECT_EQ(opening.result, c.result);
        EXPECT_EQ(opening.opened.has_value(), c.result == smd::Handled);
        // An empty list means that messages are not checked, not that none may appear.
        if (!c.message.isEmpty()) {
            EXPECT_TRUE(shown.contains(c.message)) << shown.lines().join(u"\n"_s).toStdString();
        }
        // A refusal keeps the central connection.
        EXPECT_TRUE(qx::ADOZeugs::Connection);
    }
}

TEST_F(OpenServerMemoDatabase, DifferentDatesWarnUntilTheWarningIsSwitchedOff)
{
    qx::admin::CatalogueSpec entry;
    entry.title = u"Termine"_s;
    entry.ownerId = userId;
    const QString id = QString::number(addEntry(entry));
    // In this program format mm stands for the month. QDate::toString needs MM for it, because mm
    // means minutes there, hence the different spelling in the expected title.
    qx::Global::DateFormat = u"dd.mm.yyyy"_s;
    const QDate serverDate = today;
    // The local day moves one back while serverDate keeps the real one, so the two differ by
    // exactly one day.
    today = serverDate.addDays(-1);

    cancelAtDateWarning = true;
    smd::Opening cancelled = smd::Open(id, questions);
    // Handled does not mean opened. After a cancelled warning the result is still Handled, and
    // only the empty opened member tells that there is no database.
    EXPECT_EQ(cancelled.result, smd::Handled);
    EXPECT_FALSE(cancelled.opened);
    ASSERT_EQ(dateWarnings.size(), 1);
    EXPECT_EQ(dateWarnings.at(0),
              u"Security Note ~ Server: "_s + serverDate.toString(u"dd.MM.yyyy"_s) + u", Local: "_s
                      + today.toString(u"dd.MM.yyyy"_s));

    cancelAtDateWarning = false;
    tickDontShowAgain = true;
    const smd::Opening opened = smd::Open(id, questions);
    ASSERT_TRUE(opened.opened);
    // The opened database carries the server's day, although the local date is a day behind.
    EXPECT_EQ(opened.opened->ServerDatum, qx::platform::vb::OleDayNumber(serverDate));
    EXPECT_EQ(qx::Global::ReadSetting(u"PCDateChk"_s, 1).toString(), u"0"_s);

    // The dates still differ, but the ticked box has stored 0 in the setting. The count stays at
    // 2, one for the cancelled call and one for the accepted call.
    ASSERT_TRUE(smd::Open(id, questions).opened);
    EXPECT_EQ(dateWarnings.size(), 2);
}

// The build belongs to the installation and not to a single entry. It is changed while the central
// connection stays open, so Open has to read it afresh and cannot rely on the login. Build 202
// gets a message of its own; 201 and 204 are reported as earlier and newer.
TEST_F(OpenServerMemoDatabase, OtherSchemaBuildsAreNotOpened)
{
    qx::admin::CatalogueSpec entry;
    entry.title = u"Alt"_s;
    entry.ownerId = userId;
    const QString id = QString::number(addEntry(entry));
    const struct
    {
        int build;
        QStringList message;
    } cases[] = {
            {202,
             {u"Incompatible database format!"_s,
              u"This memo database requires the hotfix 1.0."_s,
              u"Download: https://"_s}},
            {201,
             {u"Invalid database format."_s,
              u"This database was created by an earlier version of Quillbox."_s}},
            {204,
             {u"Invalid database format."_s,
              u"This database was created by a newer version of Quillbox."_s}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.build);
        shown.clear();
        server->conn().Execute(u"UPDATE Konfig SET Build=%1"_s.arg(c.build));
        const smd::Opening opening = smd::Open(id, questions);
        EXPECT_EQ(opening.result, smd::Handled);
        EXPECT_FALSE(opening.opened);
        EXPECT_TRUE(shown.contains(c.message)) << shown.lines().join(u"\n"_s).toStdString();
    }
}

TEST_F(OpenServerMemoDatabase, WithoutCentralConnectionTheNetworkStartRunsAgain)
{
    qx::admin::CatalogueSpec entry;
    entry.title = u"Wieder"_s;
    entry.ownerId = userId;
    const QString id = QString::number(addEntry(entry));
    // Dropping the connection is enough to make Open run the start again, since the client
    // configuration is still known from SetUp.
    qx::ADOZeugs::Connection.reset();
    EXPECT_TRUE(smd::Open(id, questions).opened);

    // A refused login gives nothing to open, after the refusal message of the start.
    server->conn().Execute(u"UPDATE Benutzer SET Aktiv=0 WHERE WinUsr='%1'"_s.arg(login));
    // The Open above has brought a new connection, so it must be dropped again. Otherwise no login
    // would take place and the deactivated account would go unnoticed.
    qx::ADOZeugs::Connection.reset();
    shown.clear();
    const smd::Opening refused = smd::Open(id, questions);
    EXPECT_EQ(refused.result, smd::NotOpened);
    EXPECT_FALSE(qx::ADOZeugs::Connection);
    EXPECT_TRUE(shown.contains({u"No Database Access"_s}));
}

TEST_F(OpenServerMemoDatabase, StoredPasswordIsAHashThatTheCheckConfirms)
{
    qx::admin::CatalogueSpec entry;
    entry.title = u"Neu"_s;
    entry.ownerId = userId;
    const int number = addEntry(entry);
    // The reference points into the object held by the global, so it is valid only until that
    // connection is reset.
    ado::Connection &conn = *qx::ADOZeugs::Connection;

    ASSERT_TRUE(smd::StorePassword(conn, number, u"Abc1"_s));
    const QString stored = conn.Execute(u"SELECT PWD FROM DBList WHERE ID=%1"_s.arg(number))
                                   .Fields(0)
                                   .Value.toString();
    EXPECT_FALSE(stored.contains(u"Abc1"_s));
    EXPECT_TRUE(qx::Global::CheckDBPassword(&conn, number, u"Abc1"_s, true));
    EXPECT_FALSE(qx::Global::CheckDBPassword(&conn, number, u"abc1"_s, true));
    // A lone "-" stands for having no password. It fails while one is stored and passes after the
    // removal further down.
    EXPECT_FALSE(qx::Global::CheckDBPassword(&conn, number, u"-"_s, true));

    EXPECT_TRUE(smd::MayChangePassword(conn, number));
    qx::admin::CatalogueSpec foreign;
    foreign.title = u"Fremd"_s;
    // This entry has no owner, so the user has no claim to it. Setting IsAdmin alone turns the
    // answer round, and the flag is cleared again because it is static.
    const int foreignNumber = addEntry(foreign);
    EXPECT_FALSE(smd::MayChangePassword(conn, foreignNumber));
    qx::ADOZeugs::IsAdmin = true;
    EXPECT_TRUE(smd::MayChangePassword(conn, foreignNumber));
    qx::ADOZeugs::IsAdmin = false;

    // An empty password removes the stored one. The call after it names a number without an entry
    // and must report failure.
    ASSERT_TRUE(smd::StorePassword(conn, number, QString()));
    EXPECT_TRUE(qx::Global::CheckDBPassword(&conn, number, u"-"_s, true));
    EXPECT_FALSE(smd::StorePassword(conn, 9999, u"Abc1"_s));
}

// The password dialog on a server memo database: one entry typed and confirmed with OK.
bool runPasswordDialog(ado::Connection &conn,
                       int number,
                       const QString &whatDo,
                       const QString &entry)
{
    qx::PasswordTarget target;
    target.DB = &conn;
    target.IsSQLDB = true;
    target.aktDBID = number;
    qx::test::MsgBoxAnswers boxes;
    // The handler has to be in place before run is called, because run returns only after the
    // dialog has been dealt with. Its cast relies on frmPasswort being the dialog that appears.
    boxes.answerWith([&](QDialog &dialog) {
        auto &form = static_cast<qx::frmPasswort &>(dialog);
        // Both fields get the same text, so the repetition always agrees and the outcome depends
        // on the password alone.
        form.txtPass[0]->setText(entry);
        form.txtPass[1]->setText(entry);
        QTest::mouseClick(form.cmdAktion[2], Qt::LeftButton);
        // The first click may already have closed the form, so the other button is pressed only
        // while it is still showing.
        if (form.isVisible())
            QTest::mouseClick(form.cmdAktion[0], Qt::LeftButton);
    });
    qx::frmPasswort dialog(target);
    return dialog.run(whatDo, u"-"_s, {});
}

TEST_F(OpenServerMemoDatabase, PasswordDialogSetsAndRemovesTheCataloguePasswordForItsOwner)
{
    using namespace qx::DatabaseMessages;
    qx::admin::CatalogueSpec entry;
    entry.title = u"Eigene"_s;
    entry.ownerId = userId;
    const int number = addEntry(entry);
    ado::Connection &conn = *qx::ADOZeugs::Connection;
    {
        // Each step has its own block, so its list holds just the messages of that step.
        qx::test::ScriptedMessages messages;
        messages.answer(vbOK);
        runPasswordDialog(conn, number, u"PasswortSet"_s, u"Abc1"_s);
        // No question about encrypting: that is for memo files.
        EXPECT_EQ(messages.titles(), QStringList{u"For your information!"_s});
    }
    EXPECT_TRUE(qx::Global::CheckDBPassword(&conn, number, u"Abc1"_s, true));
    EXPECT_FALSE(conn.Execute(u"SELECT PWD FROM DBList WHERE ID=%1"_s.arg(number))
                         .Fields(0)
                         .Value.toString()
                         .contains(u"Abc1"_s));
    {
        qx::test::ScriptedMessages messages;
        messages.answer(vbOK);
        // Differs from the stored Abc1 only in the case of one letter, which is enough for a
        // refusal. The password stays, and the next step can remove it with the right spelling.
        runPasswordDialog(conn, number, u"PasswortDel"_s, u"abc1"_s);
        EXPECT_EQ(messages.shown().value(0).prompt, u"This password could not be confirmed."_s);
    }
    {
        qx::test::ScriptedMessages messages;
        messages.answer(vbOK);
        runPasswordDialog(conn, number, u"PasswortDel"_s, u"Abc1"_s);
        EXPECT_EQ(messages.shown().value(0).prompt, u"The password was deleted."_s);
    }
    EXPECT_TRUE(qx::Global::CheckDBPassword(&conn, number, u"-"_s, true));

    // Someone else's database keeps its password, unless an administrator changes it.
    qx::admin::CatalogueSpec foreign;
    foreign.title = u"Fremde"_s;
    foreign.password = u"Alt1"_s;
    const int other = addEntry(foreign);
    {
        qx::test::ScriptedMessages messages;
        messages.answer(vbOK);
        // The typed password is correct, so the refusal comes from the missing ownership. The
        // check after this block confirms that the password is still there.
        runPasswordDialog(conn, other, u"PasswortDel"_s, u"Alt1"_s);
        EXPECT_EQ(messages.titles(), QStringList{u"Access denied!"_s});
    }
    EXPECT_TRUE(qx::Global::CheckDBPassword(&conn, other, u"Alt1"_s, true));
    // The same call with the same password now succeeds, so the flag alone makes the difference.
    qx::ADOZeugs::IsAdmin = true;
    {
        qx::test::ScriptedMessages messages;
        messages.answer(vbOK);
        runPasswordDialog(conn, other, u"PasswortDel"_s, u"Alt1"_s);
    }
    EXPECT_TRUE(qx::Global::CheckDBPassword(&conn, other, u"-"_s, true));
    qx::ADOZeugs::IsAdmin = false;
}

} // namespace
