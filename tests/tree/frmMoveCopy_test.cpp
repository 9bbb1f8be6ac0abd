// The move/copy dialog's destination tree: folders only, by the user's rights, the bin never,
// and "<Access denied!>" when the root is closed to him.
#include "MemoTreeFixture.h"

#include <tree/frmMoveCopy.h>

#include <QComboBox>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;
using namespace qx;
using namespace qx::test;
using qx::platform::TreeNode;

namespace {

// Sets up three folders, a memo and a folder in the bin, and helps to grant rights and to list
// what the dialog offers.
class MoveCopyDialog : public MemoTreeFixture
{
protected:
    void SetUp() override
    {
        MemoTreeFixture::SetUp();
        // A skip in the base SetUp returns only from that function. Without this check the folders
        // would be added although the base had given up its preparation.
        if (IsSkipped())
            return;
        openFolder = addFolder(MemoSchema::RootID, 1, u"Offen"_s);
        readOnly = addFolder(MemoSchema::RootID, 2, u"Nur lesen"_s);
        twice = addFolder(MemoSchema::RootID, 3, u"Zweifach"_s);
        // The sub-folder gives "Offen" something to expand. The memo and the folder in the bin are
        // there to be left out of the dialog's tree.
        addFolder(openFolder, 1, u"Darunter"_s);
        memoId = addMemo(MemoSchema::RootID, 4, u"Notiz"_s);
        addFolder(MemoSchema::TrashID, 1, u"Im Papierkorb"_s);
        memo->Init();
    }
    // Adds one rights row that always allows reading; edit decides whether the user may also
    // change the folder. An invalid QVariant stands for no user or no group. The parameters are
    // bound by position, so their order must follow the question marks.
    void grant(const QString &id, const QVariant &user, const QVariant &group, int edit)
    {
        platform::ado::Command insert(
                conn(),
                u"INSERT INTO %1_Rechte (MemoID, UserID, GrpID, rRead, rEdit) VALUES (?, ?, ?, 1, ?)"_s
                        .arg(table()));
        insert.Parameters(insert.Append(platform::ado::adVarChar)).Value = id;
        insert.Parameters(insert.Append(platform::ado::adVarChar)).Value = user;
        insert.Parameters(insert.Append(platform::ado::adVarChar)).Value = group;
        insert.Parameters(insert.Append(platform::ado::adInteger)).Value = edit;
        insert.Execute();
    }
    QStringList offered(frmMoveCopy &dialog)
    {
        QStringList texts;
        // The root has level 1 and gets 2 - 2 = 0 spaces, a folder directly below it has level 2
        // and gets two. The indentation thus puts the nesting into the compared text.
        for (const TreeNode &n : dialog.treMemo->allNodes())
            texts << QString(n.level() * 2 - 2, u' ') + n.text();
        return texts;
    }

    QString openFolder, readOnly, twice, memoId;
};

} // namespace

TEST_P(MoveCopyDialog, OffersTheFoldersTheUserMayEditButNeverTheBin)
{
    const QString group = u"{99999999-0000-4000-8000-000000000009}"_s;
    // The rights differ by folder: "Offen" has no row at all and stays open, "Nur lesen" may be
    // read but not edited, and "Zweifach" is granted both to the user and to his group.
    grant(readOnly, UserA, QVariant(), 0);
    grant(twice, UserA, QVariant(), 1);
    grant(twice, QVariant(), group, 1);
    // The group's right reaches the user only through these rows, which make him a member. With
    // both rights in force, "Zweifach" must still be offered once, not twice.
    if (isSQL()) {
        platform::ado::Command
                member(conn(), u"INSERT INTO Benutzer_Gruppen (UserID, GrpID) VALUES (?, ?)"_s);
        platform::ado::Command user(conn(),
                                    u"INSERT INTO Benutzer (ID, WinUsr) VALUES (?, 'anna')"_s);
        user.Parameters(user.Append(platform::ado::adVarChar)).Value = UserA;
        user.Execute();
        platform::ado::Command grp(conn(), u"INSERT INTO Gruppen (ID, Bez) VALUES (?, 'Team')"_s);
        grp.Parameters(grp.Append(platform::ado::adVarChar)).Value = group;
        grp.Execute();
        member.Parameters(member.Append(platform::ado::adVarChar)).Value = UserA;
        member.Parameters(member.Append(platform::ado::adVarChar)).Value = group;
        member.Execute();
    }
    // The open memo is the one to be copied, so it is opened before the dialog is prepared.
    open(memoId);
    frmMoveCopy dialog({u"Prüfung"_s, &session, memo.get()}, {});
    dialog.Prepare(/*bDoMove*/ false);
    EXPECT_EQ(dialog.windowTitle(), u"Copy Memo to..."_s);
    EXPECT_EQ(dialog.cboZielDB->count(), 1);
    // Only the root is expanded. "Darunter" therefore does not appear in the expected list, and
    // its parent shows only the button for it.
    dialog.treMemo->firstNode().setExpanded(true);
    // On a server the folder without the edit right is missing. A file database knows no rights,
    // so there the rows granted above change nothing and all three folders are offered.
    const QStringList expected = isSQL() ? QStringList{u"Memos"_s, u"  Offen"_s, u"  Zweifach"_s}
                                         : QStringList{u"Memos"_s,
                                                       u"  Offen"_s,
                                                       u"  Nur lesen"_s,
                                                       u"  Zweifach"_s};
    EXPECT_EQ(offered(dialog), expected);
    EXPECT_TRUE(dialog.cmdMoveCopy->isEnabled());
    // A folder with sub-folders shows its expand button.
    for (const TreeNode &n : dialog.treMemo->allNodes()) {
        if (n.text() == u"Offen"_s) {
            EXPECT_EQ(n.expandButtonMode(), platform::TreeExpandButton::OnDemand);
        }
    }
}

QX_INSTANTIATE_FOR_BOTH_MEMO_DATABASES(MoveCopyDialog);

// Server databases: a file has no rights.
using MoveCopyDialogRights = MoveCopyDialog;

// The alias gives this test a suite name of its own, so it can be run for the server alone while
// the suite above runs for both kinds of database.
TEST_P(MoveCopyDialogRights, ARootClosedToTheUserShowsAccessDeniedAndNoConfirm)
{
    // The root's only right belongs to UserB, which closes it to the user of the session.
    grant(MemoSchema::RootID, UserB, QVariant(), 1);
    open(memoId);
    frmMoveCopy dialog({u"Prüfung"_s, &session, memo.get()}, {});
    dialog.Prepare(/*bDoMove*/ true);
    // Stops the test if the tree is not down to the single notice, since the lines below read its
    // first node. With no destination to choose, the confirm button has to be off.
    ASSERT_EQ(dialog.treMemo->count(), 1);
    EXPECT_EQ(dialog.treMemo->firstNode().text(), u"<Access denied!>"_s);
    EXPECT_EQ(dialog.treMemo->firstNode().backColor(), 15790320);
    EXPECT_FALSE(dialog.cmdMoveCopy->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(ServerOnly,
                         MoveCopyDialogRights,
                         testing::Values(MemoDatabaseKind::Server),
                         memoDatabaseKindName);
