// Deleting tree elements: into the user's recycle bin, for good, emptying the bin, the
// questions and pictures, the selection afterwards, the users' separate bins and the rights.
#include "MemoTreeFixture.h"

#include <core/Global.h>
#include <database/ElementRights.h>

#include <QDialog>

using namespace Qt::Literals::StringLiterals;
using namespace qx;
using namespace qx::test;
using qx::platform::TreeNode;

namespace {

constexpr int Yes = 6;
constexpr int No = 7;
constexpr int Ok = 1;

// Starts every test from the same tree. The root holds first, projects and last; projects holds
// level2 and beside; level2 holds level3, and that holds deep. Deleting projects therefore takes
// in five elements, the number several bin texts below build on.
class Deletion : public MemoTreeFixture
{
protected:
    void SetUp() override
    {
        MemoTreeFixture::SetUp();
        // A skip in the base SetUp only leaves that function, so it has to be checked here before
        // the session and the database are used.
        if (IsSkipped())
            return;
        Global::UseTrash = true;
        session.rDel = true;
        // The name of the temporary table a deletion works in, made from the eight characters
        // after the brace of the user id, so that users do not share one.
        session.DeletionArea = u"tmpUsr"_s + session.UserID.mid(1, 8);
        first = addMemo(MemoSchema::RootID, 1, u"Erste Notiz"_s);
        projects = addFolder(MemoSchema::RootID, 2, u"Projekte"_s);
        level2 = addFolder(projects, 1, u"Ebene 2"_s);
        level3 = addFolder(level2, 1, u"Ebene 3"_s);
        // The last argument is the element type: 15 is a Calculation Memo and 21, below, a Code
        // Memo. Without it the tests expect a Text Memo, type 10.
        deep = addMemo(level3, 1, u"Tief unten"_s, 15);
        beside = addMemo(projects, 2, u"Daneben"_s);
        last = addMemo(MemoSchema::RootID, 3, u"Müller's Liste"_s, 21);
        // Init comes after the rows are written so that the tree finds them.
        memo->Init();
        memo->SetTrashState();
    }
    void TearDown() override
    {
        // UseTrash is global and outlives the fixture. gtest calls TearDown after a skipped SetUp
        // too, so it is reset in that case as well.
        Global::UseTrash = false;
        MemoTreeFixture::TearDown();
    }

    // Everything a memo refers to, in every table that holds rows of elements.
    void addReferringRows(const QString &id)
    {
        // Shared by the _KWList row and the _Keywords row that links the memo to it.
        const QString keyword = MemoSchema::NewGuid();
        const QStringList statements = {
                u"INSERT INTO %1_Texte (MemoID, RTF) VALUES (?, NULL)"_s,
                u"INSERT INTO %1_Raw (MemoID, Raw) VALUES (?, 'Klartext')"_s,
                u"INSERT INTO %1_Com (ID, MemoID, CInf) VALUES ('"_s + MemoSchema::NewGuid()
                        + u"', ?, 'Anmerkung')"_s,
                u"INSERT INTO %1_KWList (ID, Bez) VALUES ('"_s + keyword + u"', 'Schlüssel "_s + id
                        + u"')"_s,
                u"INSERT INTO %1_Keywords (MemoID, KeyID) VALUES (?, '"_s + keyword + u"')"_s,
                u"INSERT INTO %1_Verfall (MemoID, Verfall, Aktion) VALUES (?, 99999, 0)"_s,
                u"INSERT INTO %1_Links (ID, MemoID, Pfad) VALUES ('"_s + MemoSchema::NewGuid()
                        + u"', ?, '/tmp/a.txt')"_s,
        };
        for (const QString &sql : statements) {
            platform::ado::Command cmd(conn(), sql.arg(table()));
            // The _KWList statement has its values in the text and no placeholder, so it gets no
            // parameter.
            if (sql.contains(u'?'))
                cmd.Parameters(cmd.Append(platform::ado::adVarChar)).Value = id;
            cmd.Execute();
        }
    }
    int referringRows(const QString &id)
    {
        // Gives 6 for an element after addReferringRows, one row in each table, and 0 once all are
        // gone. _KWList is left out, as its rows are not tied to a memo by MemoID.
        int rows = 0;
        for (const char16_t *suffix :
             {u"_Texte", u"_Raw", u"_Com", u"_Keywords", u"_Verfall", u"_Links"})
            rows += value(u"SELECT COUNT(*) FROM %1"_s.arg(table()) + QString::fromUtf16(suffix)
                                  + u" WHERE MemoID=?"_s,
                          {id})
                            .toInt();
        return rows;
    }
    int rows(const QString &id)
    {
        return value(u"SELECT COUNT(*) FROM %1 WHERE ID=?"_s, {id}).toInt();
    }
    QString delOf(const QString &id)
    {
        return value(u"SELECT Del FROM %1 WHERE ID=?"_s, {id}).toString();
    }
    bool areaLeftBehind()
    {
        // PostgreSQL folds unquoted names to lower case while SQLite keeps them as written, so the
        // name is compared in lower case on both. Each branch looks only at temporary tables.
        const QString name = session.DeletionArea.toLower();
        return isSQL() ? value(u"SELECT COUNT(*) FROM pg_tables WHERE tablename=? AND schemaname LIKE 'pg_temp%'"_s,
                               {name})
                                         .toInt()
                                 > 0
                       : value(u"SELECT COUNT(*) FROM temp.sqlite_master WHERE lower(name)=?"_s,
                               {name})
                                         .toInt()
                                 > 0;
    }
    TreeNode bin() const { return node(MemoTreeNodes::BinKey); }
    // Selects and opens a node, loading its folder first.
    void select(const QString &id, const QString &folder = {})
    {
        if (!folder.isEmpty())
            node(folder).setExpanded(true);
        open(id);
    }

    QString first, projects, level2, level3, deep, beside, last;
};

} // namespace

TEST_P(Deletion, MemoGoesIntoTheUsersBinAfterTheQuestionAndTheBinCountsIt)
{
    select(first);
    MsgBoxAnswers answers;
    // The answer is queued first, because the box opens and closes inside EditTree.
    answers.answer(Yes);
    memo->EditTree(u"Delete"_s);

    ASSERT_EQ(answers.shown().size(), 1);
    EXPECT_EQ(answers.shown().first().title, u"Move to Recycle Bin?"_s);
    EXPECT_EQ(answers.shown().first().prompt,
              u"Do you really want to move this Text Memo to the 'Recycle bin'?\r\n\r\nTitle: 'Erste Notiz'"_s);
    EXPECT_EQ(parentOf(first), MemoSchema::TrashID);
    EXPECT_EQ(delOf(first), UserA);
    // The element now lies in the bin, but the bin has not been expanded, so no node stands for it
    // yet.
    EXPECT_FALSE(node(first));
    EXPECT_EQ(bin().text(), u"Recycle Bin (1)"_s);
    EXPECT_TRUE(bin().bold());
    EXPECT_EQ(bin().picture(), 6);
    // The next sibling is current and opened.
    EXPECT_EQ(session.aktNode.DataKey, projects);
    EXPECT_EQ(tree->selectedNode().dataKey(), projects);
    EXPECT_EQ(opened.last(), projects);
    EXPECT_FALSE(areaLeftBehind());
}

TEST_P(Deletion, ThreeLevelFolderGoesIntoTheBinWithEveryRowBelowMarked)
{
    select(projects);
    MsgBoxAnswers answers;
    answers.answer(Yes);
    // false stands for the Shift key not held, so the bin setting decides.
    memo->ItemDeleteRename(u"Delete"_s, false);

    ASSERT_EQ(answers.shown().size(), 1);
    EXPECT_TRUE(answers.shown().first().prompt.startsWith(
            u"Do you wish to delete the folder so that its entire contents will be moved into the Recycle Bin?"_s));
    EXPECT_EQ(parentOf(projects), MemoSchema::TrashID);
    // The rows below keep their folders and carry the user's mark.
    const struct
    {
        QString id, parent;
    } below[] = {{level2, projects}, {level3, level2}, {deep, level3}, {beside, projects}};
    for (const auto &b : below) {
        SCOPED_TRACE(b.id.toStdString());
        EXPECT_EQ(parentOf(b.id), b.parent);
        EXPECT_EQ(delOf(b.id), UserA);
    }
    EXPECT_EQ(delOf(first), QString());
    // Counts elements at every level, not just the folder moved: projects, level2, level3, deep
    // and beside.
    EXPECT_EQ(bin().text(), u"Recycle Bin (5)"_s);
    // The bin shows the folder with its levels.
    bin().setExpanded(true);
    // Only projects has the bin as its parent, so it is the one child; the others appear under
    // their old folders.
    EXPECT_EQ(childTexts(bin()), QStringList{u"Projekte"_s});
    node(projects).setExpanded(true);
    EXPECT_EQ(childTexts(node(projects)), (QStringList{u"Ebene 2"_s, u"Daneben"_s}));
}

TEST_P(Deletion, TheSelectionMovesToTheNextThenThePreviousSiblingThenTheParent)
{
    // The cases run one after the other on the same tree. first has projects after it; beside is
    // the last child, so level2 before it is taken; deep has no siblings, so level3 itself is
    // selected. projects still has a child and keeps its expand button, while level3 is left empty
    // and loses it.
    const struct
    {
        const char *name;
        QString deleted, folder, selectedAfter;
        int parentButton; // expand-button mode of the deleted element's tree parent
    } cases[] = {
            {"middle", first, QString(), projects, -1},
            {"last", beside, projects, level2, platform::TreeExpandButton::OnDemand},
            {"only child", deep, level3, level3, platform::TreeExpandButton::None},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // level3 gets its node when level2 is expanded; projects is already open from the case
        // before.
        if (c.deleted == deep)
            node(level2).setExpanded(true);
        select(c.deleted, c.folder);
        // Fetched before the deletion, since the deleted node can no longer be asked for its
        // parent.
        const TreeNode parent = node(c.deleted).parent();
        MsgBoxAnswers answers;
        answers.answer(Yes);
        memo->EditTree(u"Delete"_s);
        EXPECT_EQ(session.aktNode.DataKey, c.selectedAfter);
        EXPECT_EQ(tree->selectedNode().dataKey(), c.selectedAfter);
        // -1 skips the check for the element directly under the root, whose mode is checked after
        // the loop.
        if (c.parentButton >= 0) {
            EXPECT_EQ(parent.expandButtonMode(), c.parentButton);
        }
    }
    // The tree root keeps its mode.
    EXPECT_EQ(root().expandButtonMode(), platform::TreeExpandButton::Auto);
}

TEST_P(Deletion, TheNodeShowsTheDeletionPictureWhileAskingAndDecliningChangesNothing)
{
    node(projects).setExpanded(true);
    const QString pdf = addMemo(projects, 3, u"Scan"_s, 18);
    // projects was expanded before the memo was added, so closing and opening it makes it read its
    // rows again.
    node(projects).setExpanded(false);
    node(projects).setExpanded(true);
    // A folder and a Text, Calculation, PDF and Code Memo, each with the picture its node must
    // show while the question is open.
    const struct
    {
        QString id;
        int asking;
    } cases[] = {{projects, 4}, {first, 12}, {deep, 17}, {pdf, 20}, {last, 23}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.asking);
        if (c.id == deep) {
            node(level2).setExpanded(true);
            node(level3).setExpanded(true);
        }
        select(c.id);
        const int before = node(c.id).selectedPicture();
        int shown = -1;
        MsgBoxAnswers answers;
        // The handler runs while the box is open, the one moment the picture can be seen, and then
        // declines. shown stays -1 if no box comes, which fails the comparison.
        answers.answerWith([&](QDialog &box) {
            shown = node(c.id).selectedPicture();
            MsgBoxAnswers::clickResult(box, No);
        });
        memo->EditTree(u"Delete"_s);
        EXPECT_EQ(shown, c.asking);
        EXPECT_EQ(node(c.id).selectedPicture(), before);
        EXPECT_NE(parentOf(c.id), MemoSchema::TrashID);
        EXPECT_EQ(delOf(c.id), QString());
    }
    EXPECT_EQ(bin().text(), u"Recycle Bin (Empty)"_s);
    EXPECT_FALSE(areaLeftBehind());
}

TEST_P(Deletion, ModifierDeletesForGoodWithEverythingBelowAndTheRowsReferringToIt)
{
    // The two memos lie at different depths, deep three levels down and beside directly in
    // projects, so the deletion has to clear referring rows for the whole folder and not just its
    // first level.
    addReferringRows(deep);
    addReferringRows(beside);
    select(projects);
    MsgBoxAnswers answers;
    answers.answer(Yes);
    // The held key overrides the bin setting, which SetUp turned on.
    memo->ItemDeleteRename(u"Delete"_s, /*IfDeleteShiftKey*/ true);

    ASSERT_EQ(answers.shown().size(), 1);
    EXPECT_EQ(answers.shown().first().title, u"Do you really want to delete irrevocably?"_s);
    EXPECT_EQ(answers.shown().first().prompt,
              u"Are you sure that the folder and its entire contents to permanently delete?\r\n\r\nTitle: 'Projekte'"_s);
    for (const QString &id : {projects, level2, level3, deep, beside}) {
        SCOPED_TRACE(id.toStdString());
        EXPECT_EQ(rows(id), 0);
        EXPECT_EQ(referringRows(id), 0);
    }
    EXPECT_EQ(rows(first), 1);
    EXPECT_EQ(bin().text(), u"Recycle Bin (Empty)"_s);
    EXPECT_FALSE(node(projects));
}

TEST_P(Deletion, WithoutTheBinSettingAndInsideTheBinDeletingIsForGood)
{
    // Into the bin first, then deleted there: the question is the permanent one.
    select(first);
    {
        MsgBoxAnswers answers;
        answers.answer(Yes);
        memo->EditTree(u"Delete"_s);
    }
    // The moved memo needs a node again before it can be selected, and it gets one when the bin is
    // expanded.
    bin().setExpanded(true);
    select(first);
    MsgBoxAnswers answers;
    answers.answer(Yes);
    memo->EditTree(u"Delete"_s);
    EXPECT_EQ(answers.shown().last().title, u"Do you really want to delete irrevocably?"_s);
    EXPECT_EQ(rows(first), 0);
    EXPECT_EQ(bin().text(), u"Recycle Bin (Empty)"_s);
    // The memo was the bin's only element, so the selection falls back to its parent, the bin.
    EXPECT_EQ(session.aktNode.Key, MemoTreeNodes::BinKey);

    // last lies outside the bin, so here the setting alone makes the deletion permanent.
    Global::UseTrash = false;
    select(last);
    answers.answer(Yes);
    memo->EditTree(u"DeleteKtx"_s);
    EXPECT_EQ(answers.shown().last().prompt,
              u"Are you sure that this Code Memo want to permanently delete?\r\n\r\nTitle: 'Müller's Liste'"_s);
    EXPECT_EQ(rows(last), 0);
}

TEST_P(Deletion, TheRootAndElementsWithoutTheDeleteRightAreNotDeleted)
{
    MsgBoxAnswers answers; // no question comes
    select(MemoSchema::RootID);
    memo->EditTree(u"Delete"_s);
    select(first);
    // The root was refused with the right still given; for first, the session's missing right is
    // what stops the deletion.
    session.rDel = false;
    memo->EditTree(u"Delete"_s);
    EXPECT_EQ(rows(MemoSchema::RootID), 1);
    EXPECT_EQ(parentOf(first), MemoSchema::RootID);
}

TEST_P(Deletion, EmptyingTheBinRemovesOnlyTheUsersElements)
{
    // The other user's folder in the bin holds his memo; both stay.
    const QString theirs = addElement({MemoSchema::TrashID, 1, 2, u"Fremd"_s, {}, {}, {}, UserB});
    const QString theirMemo = addElement({theirs, 1, 10, u"Fremde Notiz"_s, {}, {}, {}, UserB});
    {
        MsgBoxAnswers answers;
        answers.answer(Ok);
        // Delete on the bin itself means emptying it. Two elements of UserB lie in it, yet for
        // UserA it counts as empty.
        bin().setSelected(true);
        memo->EditTree(u"Delete"_s);
        ASSERT_EQ(answers.shown().size(), 1);
        EXPECT_EQ(answers.shown().first().title, u"Recycle Bin is Empty."_s);
        EXPECT_EQ(answers.shown().first().prompt,
                  u"The Recycle Bin does not contain any Elements."_s);
    }
    select(projects);
    MsgBoxAnswers answers;
    // The first Yes confirms the move into the bin, the second the emptying.
    answers.answer(Yes).answer(Yes);
    memo->EditTree(u"Delete"_s);
    memo->EmptyRecycleBin();
    ASSERT_EQ(answers.shown().size(), 2);
    // The five are projects and the four elements below it; UserB's two are not counted.
    EXPECT_EQ(answers.shown().last().title, u"To delete Elements: 5"_s);
    EXPECT_EQ(answers.shown().last().prompt,
              u"Are you sure you wish to permanently delete the folder and its entire contents?"_s);
    for (const QString &id : {projects, level2, level3, deep, beside})
        EXPECT_EQ(rows(id), 0);
    EXPECT_EQ(rows(theirs), 1);
    EXPECT_EQ(rows(theirMemo), 1);
    EXPECT_EQ(bin().text(), u"Recycle Bin (Empty)"_s);
    EXPECT_FALSE(bin().bold());
}

TEST_P(Deletion, TwoUsersBinsNeverShowEachOthersElements)
{
    // A second workstation of user B on the same database.
    MemoSession other;
    // Both sessions share one connection, where temporary tables of the same name would collide,
    // so the different DeletionArea keeps their working tables apart.
    other.DB = &conn();
    other.MemoTable = table();
    other.IsSQLDB = isSQL();
    other.UserID = UserB;
    other.aktDBID = session.aktDBID;
    other.rDel = true;
    other.DeletionArea = u"tmpUsr"_s + UserB.mid(1, 8);
    PrepareMemoCommands(other, {});
    platform::TreeView otherTree;
    MemoTree otherMemo(other, otherTree);
    // Makes the clicked node the session's current one, the element EditTree then works on.
    otherMemo.hooks().MyNodeClick = [&](const TreeNode &n, bool) {
        other.aktNode = MemoTreeNodes::toMemoNode(n);
    };
    otherMemo.Init();

    MsgBoxAnswers answers;
    answers.answer(Yes).answer(Yes);
    select(first);
    memo->EditTree(u"Delete"_s);
    const TreeNode theirLast = otherTree.node(last);
    otherTree.setSelectedNode(theirLast);
    // The click is passed on by hand so that aktNode is last before EditTree runs.
    otherMemo.hooks().MyNodeClick(theirLast, true);
    otherMemo.EditTree(u"Delete"_s);

    // Both bins are counted again after both deletions. Two elements have been moved into the bin,
    // but each user must see 1.
    otherMemo.SetTrashState();
    memo->SetTrashState();
    EXPECT_EQ(bin().text(), u"Recycle Bin (1)"_s);
    EXPECT_EQ(otherTree.node(MemoTreeNodes::BinKey).text(), u"Recycle Bin (1)"_s);
    bin().setExpanded(true);
    const TreeNode otherBin = otherTree.node(MemoTreeNodes::BinKey);
    otherBin.setExpanded(true);
    EXPECT_EQ(childTexts(bin()), QStringList{u"Erste Notiz"_s});
    EXPECT_EQ(childTexts(otherBin), QStringList{u"Müller's Liste"_s});
}

using Row = SelectionDeletion::Row;

TEST_P(Deletion, AListSelectionGoesIntoTheBinAfterOneSummaryQuestion)
{
    const QString second = addMemo(MemoSchema::RootID, 4, u"Zweite"_s);
    MsgBoxAnswers answers;
    answers.answer(Yes);
    // The row with true is a group heading of the list. It is skipped, so four rows give 3
    // selected elements: one folder and two Text Memos.
    memo->SelRowsDelete({{first, 10}, {projects, 2}, {u"Gruppe"_s, 0, true}, {second, 10}},
                        /*shiftHeld*/ false);
    ASSERT_EQ(answers.shown().size(), 1);
    EXPECT_EQ(answers.shown().first().title, u"Move to Recycle Bin?"_s);
    EXPECT_EQ(answers.shown().first().prompt,
              u"Really all 3 selected elements move to 'Recycle Bin'?\r\n"
              u"\r\nNumber of the to be deleted Memo folders: 1"
              u"\r\nNumber of the to be deleted Text Memos: 2"_s);
    for (const QString &id : {first, projects, second}) {
        EXPECT_EQ(parentOf(id), MemoSchema::TrashID);
        EXPECT_EQ(delOf(id), UserA);
    }
    // Not selected themselves but below projects, so they get the mark and keep their folders.
    for (const QString &id : {level2, level3, deep, beside}) {
        EXPECT_EQ(parentOf(id) == MemoSchema::TrashID, false);
        EXPECT_EQ(delOf(id), UserA);
    }
    // first and second, plus projects with the four elements below it: 2 + 5 = 7.
    EXPECT_EQ(bin().text(), u"Recycle Bin (7)"_s);
    EXPECT_EQ(childTexts(root()), QStringList{u"Müller's Liste"_s});
    EXPECT_FALSE(areaLeftBehind());
}

TEST_P(Deletion, AListSelectionAsksByItsSizeAndKindsAndDeletesForGoodWhereItMust)
{
    const QString pdf = addMemo(MemoSchema::RootID, 5, u"Scan"_s, 18);
    // Only this memo gets referring rows, so its zero at the end shows that a list deletion clears
    // them too.
    addReferringRows(pdf);
    // The cases share one database, so none may use an element an earlier one removed. Either the
    // held key or a bin setting of false is enough for a permanent deletion. The kind lines do not
    // follow the list's order: Code comes before PDF although the PDF memo is selected first.
    const struct
    {
        const char *name;
        QList<Row> rows;
        bool shift;
        bool useTrash;
        QString title, prompt;
        QStringList gone;
    } cases[] = {
            {"one memo",
             {{first, 10}},
             false,
             true,
             u"Move to Recycle Bin?"_s,
             u"The Selected Element really to move to 'Recycle Bin'?\r\n\r\nNumber of the to be deleted Text Memos: 1"_s,
             {}},
            {"shift",
             {{pdf, 18}, {last, 21}},
             true,
             true,
             u"Please confirm your deletion."_s,
             u"Really all 2 permanently delete selected elements?\r\n"
             u"\r\nNumber of the to be deleted Code Memos: 1"
             u"\r\nNumber of the to be deleted PDF Memos: 1"_s,
             {pdf, last}},
            {"without the bin",
             {{deep, 15}},
             false,
             false,
             u"Please confirm your deletion."_s,
             u"Delete the selected item permanently?\r\n"
             u"\r\nNumber of the to be deleted Calculation Memos: 1"_s,
             {deep}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Global::UseTrash = c.useTrash;
        MsgBoxAnswers answers;
        answers.answer(Yes);
        memo->SelRowsDelete(c.rows, c.shift);
        ASSERT_EQ(answers.shown().size(), 1);
        EXPECT_EQ(answers.shown().first().title, c.title);
        EXPECT_EQ(answers.shown().first().prompt, c.prompt);
        // gone is empty for the first case, which only moves its memo; that is checked after the
        // loop.
        for (const QString &id : c.gone) {
            EXPECT_EQ(rows(id), 0);
            EXPECT_EQ(referringRows(id), 0);
        }
    }
    EXPECT_EQ(parentOf(first), MemoSchema::TrashID);
}

TEST_P(Deletion, AListOfTheBinIsDeletedForGoodAndDecliningOrNothingToDeleteWritesNothing)
{
    {
        MsgBoxAnswers answers;
        // Ok closes the notice that a heading alone gives nothing to delete; No declines the
        // question about first.
        answers.answer(Ok).answer(No);
        memo->SelRowsDelete({{u"Gruppe"_s, 0, true}}, false);
        memo->SelRowsDelete({{first, 10}}, false);
        ASSERT_EQ(answers.shown().size(), 2);
        EXPECT_EQ(answers.shown().first().prompt, u"No Elements found to delete."_s);
        EXPECT_EQ(answers.shown().first().title, u"Are you missing the delete authorization."_s);
        EXPECT_EQ(parentOf(first), MemoSchema::RootID);
        EXPECT_FALSE(areaLeftBehind());
    }
    MsgBoxAnswers answers;
    answers.answer(Yes).answer(Yes);
    memo->SelRowsDelete({{first, 10}}, false);
    bin().setExpanded(true);
    // With the bin selected and first lying in it, the same call that moved the memo a moment ago
    // now deletes it for good.
    tree->setSelectedNode(bin());
    memo->SelRowsDelete({{first, 10}}, false);
    EXPECT_EQ(answers.shown().last().title, u"Please confirm your deletion."_s);
    EXPECT_EQ(rows(first), 0);
    EXPECT_EQ(bin().text(), u"Recycle Bin (Empty)"_s);
}

QX_INSTANTIATE_FOR_BOTH_MEMO_DATABASES(Deletion);

namespace {

// Server databases: the delete right of the user and his groups.
class DeletionRights : public Deletion
{
protected:
    void grant(const QString &id, const QString &user, bool del)
    {
        // Adds a row and leaves earlier ones for the same memo and user in place. The parameters
        // are appended in the order of the question marks.
        platform::ado::Command insert(
                conn(),
                u"INSERT INTO %1_Rechte (MemoID, UserID, rRead, rEdit, rDel) VALUES (?, ?, 1, 1, ?)"_s
                        .arg(table()));
        insert.Parameters(insert.Append(platform::ado::adVarChar)).Value = id;
        insert.Parameters(insert.Append(platform::ado::adVarChar)).Value = user;
        insert.Parameters(insert.Append(platform::ado::adSmallInt)).Value = del ? 1 : 0;
        insert.Execute();
    }
};

} // namespace

TEST_P(DeletionRights, AListSelectionWithAMemoWithoutTheDeleteRightIsRefusedWhole)
{
    // deep is not in the selection but three levels down in projects, so the check has to go
    // through the whole folder.
    grant(deep, UserA, /*del*/ false);
    MsgBoxAnswers answers;
    answers.answer(Ok);
    memo->SelRowsDelete({{first, 10}, {projects, 2}}, false);
    // The refusal comes in place of the question, and first, on which no right was refused, stays
    // as well.
    ASSERT_EQ(answers.shown().size(), 1);
    EXPECT_EQ(answers.shown().first().prompt,
              u"The elements can not be deleted, since you are missing the delete authorization for at least one Memo element.\r\rPlease get the required authorization or decrease your selection of what you wish to delete."_s);
    EXPECT_EQ(parentOf(first), MemoSchema::RootID);
    EXPECT_EQ(parentOf(projects), MemoSchema::RootID);
    EXPECT_FALSE(areaLeftBehind());
}

TEST_P(DeletionRights, AFolderHoldingAMemoWithoutTheDeleteRightIsRefusedWhole)
{
    grant(deep, UserA, /*del*/ false);
    for (const bool forGood : {false, true}) {
        SCOPED_TRACE(forGood);
        select(projects);
        MsgBoxAnswers answers;
        // Unlike a list selection, a single folder is asked about first and refused after the Yes,
        // so two boxes come.
        answers.answer(Yes).answer(Ok);
        memo->ItemDeleteRename(u"Delete"_s, forGood);
        ASSERT_EQ(answers.shown().size(), 2);
        EXPECT_EQ(answers.shown().last().title,
                  u"Folder protection fault: The deletion process is aborted."_s);
        EXPECT_EQ(answers.shown().last().prompt,
                  u"The folder can not be deleted, since you are missing the delete authorization for at least one contained Memo.\r\rPlease get the required authorization and repeat the process."_s);
        for (const QString &id : {projects, level2, level3, deep, beside}) {
            EXPECT_EQ(rows(id), 1);
            EXPECT_EQ(delOf(id), QString());
        }
        EXPECT_EQ(parentOf(projects), MemoSchema::RootID);
        EXPECT_TRUE(node(projects));
        // The picture changed for the question must also be set back when the deletion is refused
        // after a Yes.
        EXPECT_EQ(node(projects).selectedPicture(), 0);
        EXPECT_FALSE(areaLeftBehind());
    }
    // With the right granted the same folder goes.
    grant(deep, UserA, /*del*/ true);
    // grant added a second row for deep, so the one that refuses has to go; otherwise UserA would
    // have both a 0 and a 1 for the same memo.
    platform::ado::Command drop(conn(), u"DELETE FROM %1_Rechte WHERE rDel=0"_s.arg(table()));
    drop.Execute();
    select(projects);
    MsgBoxAnswers answers;
    answers.answer(Yes);
    memo->EditTree(u"Delete"_s);
    EXPECT_EQ(parentOf(projects), MemoSchema::TrashID);
}

// gtest does not pass a suite's tests on to derived fixtures, so just the two DeletionRights tests
// run here and those of Deletion are not repeated.
INSTANTIATE_TEST_SUITE_P(ServerOnly,
                         DeletionRights,
                         testing::Values(MemoDatabaseKind::Server),
                         memoDatabaseKindName);
