// Saving rights replaces an element's rows, and those of its sub-elements, atomically.
#include "ServerInstallation.h"

#include <database/RightsWriter.h>
#include <platform/ado/AdoError.h>

using namespace Qt::Literals::StringLiterals;
namespace ado = qx::platform::ado;
using qx::RightsAssignment;
using qx::RightsWriter;
using qx::ElementRights::RightsHolder;
using qx::MemoSchema::RootID;
using qx::test::rightsOf;

namespace {

// Saves rights through RightsWriter and reads the rights table back to see which rows were
// replaced. The fixture builds a small tree: folder holds closedSub and openMemo, and closedSub
// holds grandChild. Only closedSub starts with a row, which lets bert alone change its rights; the
// other elements have none and are therefore open. Each writer is built for the user who saves,
// and the result depends on that user's rights to each element. Connection and table name come
// from the base fixture, and the tests also check that no transaction stays open.
class RightsSave : public qx::test::ServerInstallation
{
protected:
    void SetUp() override
    {
        ServerInstallation::SetUp();
        // A skip or fatal failure in the base SetUp only leaves that function, so without this
        // check the code below would run without a usable server.
        if (IsSkipped() || HasFatalFailure())
            return;
        anna = addUser(u"anna"_s);
        bert = addUser(u"bert"_s);
        team = addGroup(u"Team Ärzte"_s);
        // anna belongs to the group and bert does not. The tests repeat this in the RightsHolder
        // they pass to the writer.
        addMember(anna, team);
        folder = addElement(RootID, u"Ordner"_s, 2);
        closedSub = addElement(folder, u"Unterordner"_s, 2);
        grandChild = addElement(closedSub, u"Enkel"_s);
        openMemo = addElement(folder, u"Notiz"_s);
        // bert alone may change the sub-folder's rights
        addRow(closedSub, {}, bert, rightsOf("erdxc"));
    }

    // The rows of element as "holder:bits" texts, sorted.
    QStringList rowsOf(const QString &element)
    {
        // A row names either a group or a user; COALESCE turns the unused column into an empty
        // text that the loop can test.
        ado::Command select(
                conn(),
                u"SELECT COALESCE(GrpID, ''), COALESCE(UserID, ''), rEdit, rRead, rDel, rExp, rChg "
                "FROM %1_Rechte WHERE MemoID=?"_s.arg(table));
        select.Append(ado::adGUID);
        select.Parameters(0).Value = element;
        QStringList rows;
        for (ado::Recordset rs = select.Execute(); !rs.IsEOF(); rs.MoveNext()) {
            QString bits;
            // Columns 2 to 6 map to the letters e, r, d, x and c, with a dot for a right not
            // given. Edit, read and change alone give "er..c".
            for (int i = 2; i < 7; ++i)
                bits += rs.Fields(i).Value.toInt() ? u"erdxc"_s.at(i - 2) : u'.';
            const QString grp = rs.Fields(0).Value.toString(), usr = rs.Fields(1).Value.toString();
            rows << (grp.isEmpty() ? u"U"_s + usr : u"G"_s + grp) + u":"_s + bits;
        }
        // The query sets no order, so the texts are sorted. "G" comes before "U", which is why
        // expected lists name groups first.
        rows.sort();
        return rows;
    }

    QString anna, bert, team, folder, closedSub, grandChild, openMemo;
};

TEST_F(RightsSave, GroupAndUserRowsNameOneHolderEach)
{
    RightsWriter writer(conn(), table, RightsHolder{anna, {team}});
    const QList<RightsAssignment> set = {{team, true, rightsOf(".r...")},
                                         {anna, false, rightsOf("erdxc")}};
    EXPECT_EQ(writer.Save(openMemo, set, false), RightsWriter::Outcome::Saved);
    EXPECT_EQ(rowsOf(openMemo),
              (QStringList{u"G"_s + team + u":.r..."_s, u"U"_s + anna + u":erdxc"_s}));
    EXPECT_TRUE(rowsOf(folder).isEmpty());
}

TEST_F(RightsSave, RecursiveSaveSkipsSubElementsTheUserMayNotChangeButSearchesThem)
{
    // anna may not change closedSub, so its row stays. grandChild below it has no rows and is open
    // to her, so the search has to go on past the closed element to reach it.
    RightsWriter writer(conn(), table, RightsHolder{anna, {team}});
    // Starts at a value no progress report is expected to give, so a callback that never ran would
    // be noticed.
    int lastProgress = -1;
    const auto outcome = writer.Save(folder,
                                     {{team, true, rightsOf("er..c")}},
                                     /*withSubElements*/ true,
                                     [&](int value, int maximum) {
                                         EXPECT_LE(value, maximum);
                                         lastProgress = value;
                                     });
    EXPECT_EQ(outcome, RightsWriter::Outcome::Saved);
    EXPECT_EQ(lastProgress, 1);
    // The new set gives the change right to the group, so a changer remains in each saved element.
    const QStringList newRows = {u"G"_s + team + u":er..c"_s};
    EXPECT_EQ(rowsOf(folder), newRows);
    EXPECT_EQ(rowsOf(openMemo), newRows);
    EXPECT_EQ(rowsOf(grandChild), newRows);
    EXPECT_EQ(rowsOf(closedSub), QStringList{u"U"_s + bert + u":erdxc"_s});
    // The three are folder, openMemo and grandChild; the skipped closedSub is not among them.
    EXPECT_EQ(writer.ElementIDs().size(), 3);
}

TEST_F(RightsSave, WithoutSubElementsOnlyTheElementChanges)
{
    RightsWriter writer(conn(), table, RightsHolder{anna, {team}});
    EXPECT_EQ(writer.Save(folder, {{anna, false, rightsOf("erdxc")}}, false),
              RightsWriter::Outcome::Saved);
    EXPECT_EQ(rowsOf(folder), QStringList{u"U"_s + anna + u":erdxc"_s});
    EXPECT_TRUE(rowsOf(openMemo).isEmpty());
}

TEST_F(RightsSave, AnEmptySetOpensTheElementToEverybody)
{
    // Saves as bert, the only one who may change closedSub. An empty set names no changer and is
    // still accepted, because an element without rows is open to everyone.
    RightsWriter writer(conn(), table, RightsHolder{bert, {}});
    EXPECT_EQ(writer.Save(closedSub, {}, true), RightsWriter::Outcome::Saved);
    EXPECT_TRUE(rowsOf(closedSub).isEmpty());
    EXPECT_TRUE(rowsOf(grandChild).isEmpty());
}

TEST_F(RightsSave, RefusesASetWithoutChangerAndAUserWithoutTheChangeRight)
{
    // The first set lacks the "c" right for everyone it names, so nobody could change the rights
    // afterwards. It is refused although anna herself may change openMemo.
    RightsWriter annaWriter(conn(), table, RightsHolder{anna, {team}});
    EXPECT_EQ(annaWriter.Save(openMemo, {{anna, false, rightsOf("erdx.")}}, false),
              RightsWriter::Outcome::NoChangerLeft);
    EXPECT_TRUE(rowsOf(openMemo).isEmpty());
    // the dialog's view is not trusted: the change right is checked again at save time
    EXPECT_EQ(annaWriter.Save(closedSub, {{anna, false, rightsOf("erdxc")}}, true),
              RightsWriter::Outcome::NotAllowed);
    EXPECT_EQ(rowsOf(closedSub), QStringList{u"U"_s + bert + u":erdxc"_s});
    // Sub-elements were asked for, but a refusal at the top element ends the save before anything
    // below is touched.
    EXPECT_TRUE(rowsOf(grandChild).isEmpty());
    EXPECT_EQ(conn().transactionLevel(), 0);
}

TEST_F(RightsSave, AFailingInsertLeavesTheOldRightsInPlace)
{
    // Old rows are needed here to show that the deletion is undone. The group keeps the change
    // right, so anna may still save.
    addRow(folder, team, {}, rightsOf("erdxc"));
    addRow(grandChild, team, {}, rightsOf(".r..."));
    const QStringList folderBefore = rowsOf(folder), grandChildBefore = rowsOf(grandChild);
    // The server refuses the insert of the last collected element, after the deletion and
    // after the other inserts ran.
    conn().ExecuteScript(uR"sql(
CREATE FUNCTION qx_refuse() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN RAISE EXCEPTION 'refused for the test'; END $$;
CREATE TRIGGER qx_refuse BEFORE INSERT ON %1_Rechte FOR EACH ROW WHEN (NEW.MemoID = '%2')
  EXECUTE FUNCTION qx_refuse();
)sql"_s.arg(table, openMemo));

    RightsWriter writer(conn(), table, RightsHolder{anna, {team}});
    // The trigger fires for openMemo alone, so the error comes in the middle of the save and must
    // reach the caller as a DatabaseError.
    EXPECT_THROW(writer.Save(folder,
                             {{anna, false, rightsOf("erdxc")}, {team, true, rightsOf(".r...")}},
                             true),
                 ado::DatabaseError);
    // Level 0 shows that the transaction was ended and not left open; the comparisons below show
    // that it was rolled back.
    EXPECT_EQ(conn().transactionLevel(), 0);
    EXPECT_EQ(rowsOf(folder), folderBefore);
    EXPECT_EQ(rowsOf(grandChild), grandChildBefore);
    EXPECT_TRUE(rowsOf(openMemo).isEmpty());
}

TEST_F(RightsSave, DeletingAnElementRemovesItsRightsRows)
{
    addRow(openMemo, team, {}, rightsOf("erdxc"));
    // Only the element's own table is named here, so the database itself has to take the rights
    // rows along.
    conn().Execute(u"DELETE FROM %1 WHERE ID='%2'"_s.arg(table, openMemo));
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM %1_Rechte WHERE MemoID='%2'"_s.arg(table, openMemo)), 0);
}

} // namespace
