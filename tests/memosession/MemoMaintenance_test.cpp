// The start-of-session maintenance: the user's recycle bin and the expiries that are due.
#include "MemoSessionFixture.h"

#include <memosession/MemoMaintenance.h>

using namespace Qt::Literals::StringLiterals;
namespace ado = qx::platform::ado;
using qx::MemoSchema::RootID;
using qx::MemoSchema::TrashID;

namespace {

// Puts elements and expiry entries straight into the tables, runs the maintenance for one user's
// session and reads the tables back. Two users take part: the session under test belongs to the
// first, while the second supplies foreign bin contents and foreign expiries. Elements are named
// by small numbers that become fixed GUIDs, so 1 gives {AAAAAAAA-0000-4000-8000-000000000001} and
// the same number means the same element throughout a test. The session borrows the fixture's
// connection, so setup, maintenance and checks all see the same data.
QString id(int n)
{
    return u"{AAAAAAAA-0000-4000-8000-%1}"_s.arg(n, 12, 10, QChar(u'0'));
}

class Maintenance : public qx::test::MemoSessionTest
{
protected:
    void SetUp() override
    {
        MemoSessionTest::SetUp();
        // A fatal failure or skip in the base SetUp only returns from that function. Without this
        // check the code would go on and bind sessions to a database that is not there.
        if (HasFatalFailure() || IsSkipped())
            return;
        // Only the ID is kept. The session object ends with this statement, but the user's row
        // stays in the database.
        other = bind(u"Zoë d'Arc"_s)->UserID;
        me = bind(u"Jürgen O'Neil"_s);
    }

    // Inserts the element and a content row for it. del is the ID of the user whose bin holds the
    // element, and is left empty for elements outside a bin; the tests pass typ 2 for elements
    // that get children.
    void element(const QString &elementId,
                 const QString &parent,
                 const QVariant &del = {},
                 int typ = 10)
    {
        ado::Command insert(
                conn(),
                u"INSERT INTO %1 (ID, Parent, Pos, Typ, Titel, Del) VALUES (?, ?, 1, ?, ?, ?)"_s.arg(
                        table()));
        // Parameters are appended in the order of the question marks, so a new column needs its
        // place in both lists.
        insert.Parameters(insert.Append(ado::adGUID)).Value = elementId;
        insert.Parameters(insert.Append(ado::adGUID)).Value = parent;
        insert.Parameters(insert.Append(ado::adTinyInt)).Value = typ;
        // The apostrophe needs no doubling because the title is bound and not pasted into the
        // statement.
        insert.Parameters(insert.Append(ado::adVarChar)).Value = u"Müller's Notiz"_s;
        insert.Parameters(insert.Append(ado::adGUID)).Value = del;
        insert.Execute();
        ado::Command content(conn(),
                             u"INSERT INTO %1_Texte (MemoID, RTF) VALUES (?, ?)"_s.arg(table()));
        content.Parameters(content.Append(ado::adGUID)).Value = elementId;
        content.Parameters(content.Append(ado::adLongVarBinary)).Value = QByteArray("x");
        content.Execute();
    }

    // day is a day number like ServerDatum. Action 1 deletes the element and action 0 moves it to
    // the bin of the given user.
    void expiry(const QString &elementId, const QString &user, int day, int action)
    {
        ado::Command insert(
                conn(),
                u"INSERT INTO %1_Verfall (MemoID, UserID, Verfall, Aktion) VALUES (?, ?, ?, ?)"_s
                        .arg(table()));
        insert.Parameters(insert.Append(ado::adGUID)).Value = elementId;
        insert.Parameters(insert.Append(ado::adGUID)).Value = user;
        insert.Parameters(insert.Append(ado::adInteger)).Value = day;
        insert.Parameters(insert.Append(ado::adSmallInt)).Value = action;
        insert.Execute();
    }

    bool exists(const QString &elementId)
    {
        return value(u"SELECT COUNT(*) FROM %1 WHERE ID=?"_s.arg(table()), {elementId}).toInt()
               == 1;
    }
    QString parentOf(const QString &elementId)
    {
        // value() gives an empty QVariant when no row is found, so a missing element yields an
        // empty string here.
        return value(u"SELECT Parent FROM %1 WHERE ID=?"_s.arg(table()), {elementId}).toString();
    }
    QString delOf(const QString &elementId)
    {
        return value(u"SELECT Del FROM %1 WHERE ID=?"_s.arg(table()), {elementId}).toString();
    }
    int expiries() { return value(u"SELECT COUNT(*) FROM %1_Verfall"_s.arg(table())).toInt(); }

    QString other;
    std::unique_ptr<qx::MemoSession> me;
};

TEST_P(Maintenance, ClearTrashEmptiesOnlyTheUsersBinWithWhatLiesBelow)
{
    // Element 1 lies in the user's own bin with element 2 below it, 3 lies in the other user's bin
    // and 4 is an ordinary element.
    element(id(1), TrashID, me->UserID, 2);
    element(id(2), id(1), me->UserID);
    element(id(3), TrashID, other);
    element(id(4), RootID);

    // The first run shows that the bin is left alone unless asked for; the second then works on
    // unchanged data.
    qx::MemoMaintenance::Run(*me, /*clearTrash*/ false);
    EXPECT_TRUE(exists(id(1)));

    qx::MemoMaintenance::Run(*me, /*clearTrash*/ true);
    EXPECT_FALSE(exists(id(1)));
    EXPECT_FALSE(exists(id(2)));
    // The child's content must go too, or rows would remain whose element no longer exists.
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM %1_Texte WHERE MemoID=?"_s.arg(table()), {id(2)}).toInt(),
              0);
    EXPECT_TRUE(exists(id(3)));
    EXPECT_TRUE(exists(id(4)));
    EXPECT_TRUE(exists(TrashID));
}

TEST_P(Maintenance, DueExpiriesAreCarriedOutAndTodaysWait)
{
    // Taken from the session and not from the clock, so the days below are relative to the date
    // the session itself holds.
    const int today = me->ServerDatum;
    element(id(1), RootID, {}, 2);
    element(id(2), id(1));
    element(id(3), RootID);
    element(id(4), RootID, {}, 2);
    element(id(5), id(4));
    expiry(id(1), me->UserID, today - 1, 1); // delete, due
    expiry(id(3), me->UserID, today, 1);     // due only from tomorrow on
    expiry(id(4), other, today - 3, 0);      // into the bin of whoever set it

    qx::MemoMaintenance::Run(*me, false);
    EXPECT_FALSE(exists(id(1)));
    EXPECT_FALSE(exists(id(2)));
    EXPECT_TRUE(exists(id(3)));
    EXPECT_EQ(parentOf(id(4)), TrashID);
    EXPECT_EQ(delOf(id(4)), other);
    // The child carries the same Del mark as its parent, although only the parent had an expiry.
    EXPECT_EQ(delOf(id(5)), other);
    // Of the three entries the two that were carried out are removed.
    EXPECT_EQ(expiries(), 1); // today's stays
}

TEST_P(Maintenance, ServerExpiryNeedsTheDeleteRightOfWhoSetIt)
{
    if (!isSQL())
        GTEST_SKIP() << "a memo file has no element rights";
    const int today = me->ServerDatum;
    element(id(1), RootID);
    element(id(2), RootID);
    // Only the current user may delete both; the expiries were set by the other user.
    for (const QString &e : {id(1), id(2)})
        run(u"INSERT INTO %1_Rechte (MemoID, UserID, rRead, rDel) VALUES (?, ?, 1, 1)"_s.arg(
                    table()),
            {e, me->UserID});
    // The other user gets the delete right on element 2 only, which makes this right the sole
    // difference between the two elements.
    run(u"INSERT INTO %1_Rechte (MemoID, UserID, rRead, rDel) VALUES (?, ?, 1, 1)"_s.arg(table()),
        {id(2), other});
    expiry(id(1), other, today - 1, 1);
    expiry(id(2), other, today - 1, 1);

    qx::MemoMaintenance::Run(*me, false);
    EXPECT_TRUE(exists(id(1))); // the setter has no delete right: left, and so is its entry
    EXPECT_FALSE(exists(id(2)));
    EXPECT_EQ(expiries(), 1);
}

TEST_P(Maintenance, AFailureRollsEverythingBack)
{
    element(id(1), TrashID, me->UserID);
    expiry(id(1), me->UserID, me->ServerDatum - 1, 0);
    // The bin is emptied first; the expiry steps after it fail.
    run(u"DROP TABLE %1_Verfall"_s.arg(table()));
    EXPECT_THROW(qx::MemoMaintenance::Run(*me, true), std::exception);
    // Read over the same connection, so a deletion that had not been rolled back would show here.
    EXPECT_TRUE(exists(id(1)));
}

QX_INSTANTIATE_FOR_BOTH_MEMO_DATABASES(Maintenance);

} // namespace
