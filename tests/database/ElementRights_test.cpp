// The rule by which rights rows of users and groups give the current user his rights.
#include "ServerInstallation.h"

#include <platform/ado/Command.h>

#include <QSet>

using namespace Qt::Literals::StringLiterals;
namespace ado = qx::platform::ado;
using qx::ElementRights::Evaluator;
using qx::ElementRights::Right;
using qx::ElementRights::RightsHolder;
using qx::ElementRights::UserRights;
using qx::MemoSchema::RootID;
using qx::MemoSchema::TrashID;
using qx::test::rightsOf;

namespace qx::ElementRights {
// googletest finds this through argument-dependent lookup, which is why it sits in the namespace
// of UserRights. Failed comparisons then print the same five-letter pattern that rightsOf takes,
// such as "er.xc".
void PrintTo(const UserRights &r, std::ostream *os)
{
    *os << (r.rEdit ? 'e' : '.') << (r.rRead ? 'r' : '.') << (r.rDel ? 'd' : '.')
        << (r.rExp ? 'x' : '.') << (r.rChg ? 'c' : '.') << (r.rEditTestObOK ? "+ok" : "");
}
} // namespace qx::ElementRights

namespace {

// Sets up a server database with anna in both groups, bert in sales only and loner in none. Tests
// add rights rows and compare what an Evaluator answers for these three.
class ElementRightsRule : public qx::test::ServerInstallation
{
protected:
    void SetUp() override
    {
        ServerInstallation::SetUp();
        // A skip or fatal failure in the base SetUp returns only from that function; without this
        // check the lines below would go on without a usable database.
        if (IsSkipped() || HasFatalFailure())
            return;
        anna = addUser(u"anna"_s);
        bert = addUser(u"bert"_s);
        loner = addUser(u"loner"_s);
        office = addGroup(u"Büro"_s);
        sales = addGroup(u"Vertrieb"_s);
        addMember(anna, office);
        addMember(anna, sales);
        addMember(bert, sales);
        // The element starts without rights rows, which leaves it open to everybody until a test
        // adds one.
        memo = addElement(RootID, u"Müller's Notiz"_s);
    }

    // Builds a new Evaluator for each call, so an answer cannot depend on anything an earlier one
    // may have kept. The groups that count are those the caller lists.
    UserRights rightsOfUser(const QString &user,
                            const QStringList &groups,
                            const QString &element,
                            bool inBin = false)
    {
        Evaluator evaluator(conn(), table, RightsHolder{user, groups}, /*isSQLDB*/ true);
        return evaluator.Evaluate(element, inBin);
    }

    QString anna, bert, loner, office, sales, memo;
};

TEST_F(ElementRightsRule, RowsOfUserAndGroupsAddUpAndUnlistedUsersGetNothing)
{
    struct Row
    {
        int holder; // 0 office, 1 sales, 2 anna, 3 loner
        const char *bits;
    };
    // Rights are the union of the holder's own row and the rows of his groups. With office ".r.x."
    // and sales "er..c", anna gets "er.xc", bert only "er..c", and loner nothing, because the
    // element has rows but none for him. Without the read bit the other bits are worthless:
    // "e.dxc" gives ".....".
    const struct
    {
        const char *name;
        std::vector<Row> rows;
        const char *anna, *bert, *loner;
    } cases[] = {
            {"no rows: everybody everything", {}, "erdxc", "erdxc", "erdxc"},
            {"group row read only", {{1, ".r..."}}, ".r...", ".r...", "....."},
            {"own row all clear, group row read and edit",
             {{2, "....."}, {0, "er..."}},
             "er...",
             ".....",
             "....."},
            {"row without the read bit grants nothing", {{1, "e.dxc"}}, ".....", ".....", "....."},
            {"two groups add up", {{0, ".r.x."}, {1, "er..c"}}, "er.xc", "er..c", "....."},
            {"user without groups: own row counts",
             {{3, ".rd.."}, {1, "erdxc"}},
             "erdxc",
             "erdxc",
             ".rd.."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one element, so rows left from the previous case would add to the rights
        // of the next.
        conn().Execute(u"DELETE FROM %1_Rechte"_s.arg(table));
        // The order must match Row::holder. Indexes 0 and 1 are groups and go into addRow's group
        // argument, 2 and 3 are users and go into its user argument.
        const QString holders[] = {office, sales, anna, loner};
        for (const Row &row : c.rows)
            addRow(memo,
                   row.holder < 2 ? holders[row.holder] : QString(),
                   row.holder >= 2 ? holders[row.holder] : QString(),
                   rightsOf(row.bits));
        EXPECT_EQ(rightsOfUser(anna, {office, sales}, memo), rightsOf(c.anna));
        EXPECT_EQ(rightsOfUser(bert, {sales}, memo), rightsOf(c.bert));
        EXPECT_EQ(rightsOfUser(loner, {}, memo), rightsOf(c.loner));
    }
}

TEST_F(ElementRightsRule, RootIsNeverDeletableAndTheRecycleBinNeverEditable)
{
    // Root has no rows here and would otherwise give "erdxc"; only the delete bit is taken away.
    EXPECT_EQ(rightsOfUser(anna, {office}, RootID), rightsOf("er.xc"));
    const QString binned = addElement(TrashID, u"weg"_s);
    // The row grants all five bits, so the missing edit bit in the result comes from inBin alone.
    addRow(binned, {}, anna, rightsOf("erdxc"));
    EXPECT_EQ(rightsOfUser(anna, {office}, binned, /*inBin*/ true), rightsOf(".rdxc"));
}

TEST_F(ElementRightsRule, RowsOfDeletedHoldersCloseTheElementToEverybody)
{
    // The new GUID belongs to no user. The row still counts as a row, so the element is closed
    // instead of falling back to the open state of an element without rows.
    addRow(memo, {}, qx::MemoSchema::NewGuid(), rightsOf("erdxc"));
    EXPECT_EQ(rightsOfUser(anna, {office, sales}, memo), rightsOf("....."));
    Evaluator evaluator(conn(), table, RightsHolder{anna, {office, sales}}, true);
    EXPECT_FALSE(evaluator.MayChangeRights(memo));
}

TEST_F(ElementRightsRule, ChangeRightFollowsTheHoldersRows)
{
    const QString open = addElement(RootID, u"offen"_s);
    // anna may change rights through the sales row; the office row without that bit takes nothing
    // away. loner has no row on memo and is refused, but may change rights on the element that has
    // no rows at all.
    addRow(memo, sales, {}, rightsOf("er..c"));
    addRow(memo, office, {}, rightsOf("er..."));
    Evaluator annaEval(conn(), table, RightsHolder{anna, {office, sales}}, true);
    Evaluator lonerEval(conn(), table, RightsHolder{loner, {}}, true);
    EXPECT_TRUE(annaEval.MayChangeRights(memo));
    EXPECT_FALSE(lonerEval.MayChangeRights(memo));
    EXPECT_TRUE(lonerEval.MayChangeRights(open));
}

TEST_F(ElementRightsRule, AFailingQueryGrantsNothing)
{
    // A failed query must not look like a query that found no rows, since that would grant
    // everything.
    Evaluator broken(conn(), u"NoSuchTable"_s, RightsHolder{anna, {office}}, true);
    EXPECT_EQ(broken.Evaluate(memo), rightsOf("....."));
}

TEST_F(ElementRightsRule, DeletionNeedsTheDeleteRightOnEveryElementThatHasRows)
{
    const QString open = addElement(RootID, u"offen"_s);
    const QString guarded = addElement(RootID, u"geschützt"_s);
    addRow(guarded, sales, {}, rightsOf(".rd.."));
    Evaluator bertEval(conn(), table, RightsHolder{bert, {sales}}, true);
    Evaluator lonerEval(conn(), table, RightsHolder{loner, {}}, true);
    // bert passes because the first element has no rows and the second grants deletion to sales.
    // For loner the guarded element alone is enough to refuse the whole list.
    EXPECT_TRUE(bertEval.MayDeleteAll({open, guarded}));
    EXPECT_TRUE(lonerEval.MayDeleteAll({open}));
    EXPECT_FALSE(lonerEval.MayDeleteAll({open, guarded}));
}

TEST_F(ElementRightsRule, IDFilterListsOpenElementsAndThoseTheRightIsGrantedFor)
{
    const QString open = addElement(RootID, u"offen"_s);
    const QString readable = addElement(RootID, u"lesbar"_s);
    const QString exportOnly = addElement(RootID, u"nur Export"_s);
    addRow(readable, sales, {}, rightsOf(".r.x."));
    addRow(readable, office, {}, rightsOf(".r...")); // a second row must not list it twice
    addRow(exportOnly, sales, {}, rightsOf("...x."));
    addRow(memo, office, {}, rightsOf("erdxc"));
    // IDFilter gives the text for the inside of IN (...), and BindHolder then supplies the
    // holder's values. Both must get the same holder, and the binding has to come before Execute.
    const auto listed = [&](Right right, const RightsHolder &holder) {
        ado::Command select(conn(),
                            u"SELECT ID FROM %1 WHERE ID IN (%2)"_s
                                    .arg(table, qx::ElementRights::IDFilter(table, right, holder)));
        qx::ElementRights::BindHolder(select, holder);
        QStringList ids;
        for (ado::Recordset rs = select.Execute(); !rs.IsEOF(); rs.MoveNext())
            ids << rs.Fields(0).Value.toString();
        return QSet<QString>(ids.begin(), ids.end());
    };
    // Elements without rows are listed for each holder. memo is not among them, as its office row
    // closes it to everybody outside that group.
    const QSet<QString> always = {RootID, TrashID, open};
    const RightsHolder bertHolder{bert, {sales}}, annaHolder{anna, {office, sales}},
            lonerHolder{loner, {}};
    EXPECT_EQ(listed(Right::Read, bertHolder), always + QSet<QString>{readable});
    // export needs the read right too, so the row with export alone lists nothing
    EXPECT_EQ(listed(Right::Exp, bertHolder), always + QSet<QString>{readable});
    // anna reaches one element through the sales row, which has both read and export, and memo
    // through the office row. The element with export alone stays out for her too.
    EXPECT_EQ(listed(Right::Exp, annaHolder), (always + QSet<QString>{readable, memo}));
    EXPECT_EQ(listed(Right::Read, lonerHolder), always);
}

TEST(ElementRightsFile, AMemoFileGivesEveryRightWithoutReadingRows)
{
    qx::test::TempMemoFile file;
    // A table that does not exist proves that nothing is read.
    Evaluator evaluator(file.conn(),
                        u"NoSuchTable"_s,
                        RightsHolder{u"{X}"_s, {}},
                        /*isSQLDB*/ false);
    const UserRights everything = rightsOf("erdxc");
    // The GUID names no element, and still every right is given: in a memo file the answer does
    // not depend on rows.
    EXPECT_EQ(evaluator.Evaluate(qx::MemoSchema::NewGuid()), everything);
    // The rule that root cannot be deleted holds in a file as well.
    EXPECT_EQ(evaluator.Evaluate(RootID), rightsOf("er.xc"));
    EXPECT_TRUE(evaluator.MayChangeRights(RootID));

    // the search filters in a memo file too: with its empty rights table every element passes
    const RightsHolder someone{qx::MemoSchema::NewGuid(), {}};
    ado::Command select(file.conn(),
                        u"SELECT COUNT(*) FROM Memos WHERE ID IN (%1)"_s.arg(
                                qx::ElementRights::IDFilter(u"Memos"_s, Right::Read, someone)));
    qx::ElementRights::BindHolder(select, someone);
    // The two are root and the recycle bin, the elements a fresh memo file starts with.
    EXPECT_EQ(select.Execute().Fields(0).Value.toInt(), 2);
}

} // namespace
