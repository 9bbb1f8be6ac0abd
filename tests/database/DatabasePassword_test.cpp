/*
 * Checks how database passwords are stored and compared, first on bare values and then through a
 * real memo database. The plain tests call StoredForm and Matches directly. The parameterised
 * suite runs on a memo file and on a server catalogue entry: store() writes the stored form, and
 * check() has CheckDBPassword compare a given password with it. No password is "-" in a file and
 * an empty string on the server, and either spelling is accepted as input. The overload without a
 * connection finds its database through a global hook, which the tests set and clear themselves.
 */
#include "MemoDatabases.h"

#include <database/DatabasePassword.h>
#include <database/GlobalDBPassword.h>
#include <database/GlobalScrambler.h>
#include <support/NetworkInstallation.h>

using namespace Qt::Literals::StringLiterals;
namespace ado = qx::platform::ado;
using qx::DatabasePassword::Store;

namespace {

// Fast hashes in tests; verification reads the factors from the stored value.
class FastHashes : public testing::Environment
{
public:
    void SetUp() override { qx::DatabasePassword::OverrideLimits({1, 8192}); }
};
// googletest owns the environment and deletes it, so nothing here may free the pointer. The
// variable exists so that the registration runs during static initialisation, before the tests
// start.
const auto *const fastHashes = testing::AddGlobalTestEnvironment(new FastHashes);

TEST(DatabasePassword, StoredPasswordsAreSaltedHashes)
{
    // Hashing the same password twice gives two values because of the salt, so stored forms cannot
    // be compared as text.
    const QString a = qx::DatabasePassword::StoredForm(u"Geheim"_s, Store::Server);
    const QString b = qx::DatabasePassword::StoredForm(u"Geheim"_s, Store::Server);
    EXPECT_TRUE(a.startsWith(u"$argon2id$"_s));
    EXPECT_NE(a, b);
    EXPECT_FALSE(a.contains(u"Geheim"_s));
    // store() binds the value as a text parameter of size 128, so a stored form has to fit into
    // that.
    EXPECT_LE(a.size(), 128);
    // Each store has one form for no password, whichever spelling comes in: empty becomes "-" for
    // a file, "-" becomes empty for the server.
    EXPECT_EQ(qx::DatabasePassword::StoredForm(u""_s, Store::File), u"-"_s);
    EXPECT_EQ(qx::DatabasePassword::StoredForm(u"-"_s, Store::Server), u""_s);
}

TEST(DatabasePassword, MatchesNoneHashesAndOlderValues)
{
    const QString hash = qx::DatabasePassword::StoredForm(u"Grüße 1"_s, Store::File);
    const QString scrambled = qx::Global::Encrypt(u"alt"_s, qx::Global::PasswordParameterSet());
    // A null stored value counts as no password. Once a hash is stored, neither "-" nor an empty
    // input matches it. Plain and scrambled values are still accepted, with case respected.
    const struct
    {
        QVariant stored;
        QString given;
        Store store;
        bool match;
    } cases[] = {
            {u"-"_s, u"-"_s, Store::File, true},
            {u"-"_s, u"x"_s, Store::File, false},
            {QVariant(), u"-"_s, Store::File, true},
            {u""_s, u""_s, Store::Server, true},
            {u""_s, u"-"_s, Store::Server, true},
            {u""_s, u"x"_s, Store::Server, false},
            {hash, u"Grüße 1"_s, Store::File, true},
            {hash, u"grüße 1"_s, Store::File, false},
            {hash, u"-"_s, Store::File, false},
            {hash, u""_s, Store::File, false},
            {u"alt"_s, u"alt"_s, Store::File, true},
            {u"alt"_s, u"Alt"_s, Store::File, false},
            {scrambled, u"alt"_s, Store::Server, true},
            {scrambled, u"ALT"_s, Store::Server, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE((c.stored.toString() + u" / "_s + c.given).toStdString());
        EXPECT_EQ(qx::DatabasePassword::Matches(c.stored, c.given, c.store), c.match);
    }
}

class CheckDBPassword : public qx::test::EitherMemoDatabase
{
protected:
    void store(const QString &password)
    {
        // DBList has a row per database, so the server update needs the ID; Konfig has a single
        // row and needs no WHERE.
        const Store kind = isSQL() ? Store::Server : Store::File;
        ado::Command update(conn(),
                            isSQL() ? u"UPDATE DBList SET PWD=? WHERE ID=?"_s
                                    : u"UPDATE Konfig SET PassProt=?"_s);
        update.Append(ado::adVarChar, 128);
        update.Parameters(0).Value = qx::DatabasePassword::StoredForm(password, kind);
        if (isSQL()) {
            update.Append(ado::adInteger);
            update.Parameters(1).Value = aktDBID;
        }
        int updated = 0;
        update.Execute(&updated);
        // ASSERT leaves only this helper: the failure is recorded, but the calling test carries
        // on.
        ASSERT_EQ(updated, 1);
    }
    bool check(const QString &pwd)
    {
        return qx::Global::CheckDBPassword(&conn(), aktDBID, pwd, isSQL());
    }
};

TEST_P(CheckDBPassword, WithoutPasswordOnlyNoneMatches)
{
    EXPECT_TRUE(check(u"-"_s));
    EXPECT_TRUE(check(u""_s));
    EXPECT_FALSE(check(u"geheim"_s));
}

TEST_P(CheckDBPassword, PasswordMatchesExactlyWithCase)
{
    store(u"Geheim's"_s);
    EXPECT_TRUE(check(u"Geheim's"_s));
    EXPECT_FALSE(check(u"geheim's"_s));
    EXPECT_FALSE(check(u"-"_s));
    EXPECT_FALSE(check(u"Geheim"_s));
    store(u"-"_s);
    EXPECT_TRUE(check(u"-"_s));
}

TEST_P(CheckDBPassword, UsesTheCurrentMemoWindowsDatabase)
{
    store(u"Zugang"_s);
    // The lambda holds this and the address of the fixture's connection, so it must be cleared
    // before the fixture goes away. A failed EXPECT does not return, so the clearing below is
    // still reached.
    qx::Global::CurrentMemoDatabaseHook = [this] {
        return std::optional<qx::Global::CurrentMemoDatabase>({&conn(), aktDBID});
    };
    EXPECT_TRUE(qx::Global::CheckDBPassword(u"Zugang"_s, isSQL()));
    EXPECT_FALSE(qx::Global::CheckDBPassword(u"zugang"_s, isSQL()));
    qx::Global::CurrentMemoDatabaseHook = {};
}

TEST_P(CheckDBPassword, FailuresAnswerFalse)
{
    qx::test::ShownMessages shown;
    // A missing catalogue row must not be taken for a database without password, hence false even
    // for "-".
    if (isSQL()) {
        EXPECT_FALSE(
                qx::Global::CheckDBPassword(&conn(), aktDBID + 1000, u"-"_s, true)); // no such entry
    }
    conn().Close();
    EXPECT_FALSE(check(u"-"_s));
    EXPECT_TRUE(shown.contains({u"Error %1,"_s.arg(ado::adErrObjectClosed)}))
            << shown.lines().join(u" | "_s).toStdString();
}

QX_INSTANTIATE_FOR_BOTH_MEMO_DATABASES(CheckDBPassword);

TEST(CheckDBPasswordWithoutWindow, IsFalseAndReportsTheMissingDatabase)
{
    qx::Global::CurrentMemoDatabaseHook = {};
    qx::test::ShownMessages shown;
    EXPECT_FALSE(qx::Global::CheckDBPassword(u"-"_s, false));
    EXPECT_TRUE(shown.contains({u"Error 91,"_s, u"The database could not be opened."_s}))
            << shown.lines().join(u" | "_s).toStdString();
    // The text depends on the error number: 91 stands for a database that is not there, 3704 gets
    // the general wording.
    EXPECT_EQ(qx::Global::CheckDBPasswordFailureContext(91), u"The database could not be opened."_s);
    EXPECT_EQ(qx::Global::CheckDBPasswordFailureContext(3704),
              u"Error during password verification."_s);
}

} // namespace
