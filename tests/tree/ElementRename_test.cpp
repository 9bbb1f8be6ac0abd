// Renaming an element through its label: cleaning, storing, tabs, history, status texts.
#include "MemoTreeFixture.h"

#include <tree/ElementRename.h>

#include <QLineEdit>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace qx;
using namespace qx::test;
using qx::platform::TreeNode;

// Checks the cleaning of a typed title on its own, then the whole way of a rename: F2 opens the
// label editor, Enter commits, the cleaned text goes to the database, and from there the label,
// the memo tab, the history and the status texts follow. The later tests share a fixture with one
// folder and one memo in it, and record the hook calls for tabs and status. Where the title is
// empty after cleaning, the row is gone or the database refuses the write, the old label must
// stay.
TEST(ElementRenameTitle, CleaningAndCutting)
{
    const QString long300 = QString(300, u'ä');
    // Outer blanks go, as do the bar, backslash, asterisk, double quote, line breaks and tab, with
    // nothing put in their place; the apostrophe stays. Longer titles are cut to 254 characters.
    const struct
    {
        QString typed, stored;
    } cases[] = {
            {u"  A|B\\C*  "_s, u"ABC"_s},
            {long300, long300.left(254)},
            {u"O'Neil \"quoted\""_s, u"O'Neil quoted"_s},
            {u"Zeile\r\nzwei\tdrei"_s, u"Zeilezweidrei"_s},
            {u"|||"_s, QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        EXPECT_EQ(ElementRename::CleanTitle(c.typed), c.stored);
    }
}

namespace {

class Renaming : public MemoTreeFixture
{
protected:
    void SetUp() override
    {
        MemoTreeFixture::SetUp();
        if (IsSkipped())
            return;
        folder = addFolder(MemoSchema::RootID, 1, u"Mappe"_s);
        memoId = addMemo(folder, 1, u"Alt"_s);
        memo->Init();
        node(folder).setExpanded(true);
        // A widget counts as visible only when its ancestors are shown too, and renameTo looks for
        // a visible editor.
        mainWindow.show();
        tree->show();
        // Stand in for the window's tabs and status bar and record what a rename sends them.
        memo->hooks().RenameMemoTab = [this](const QString &id, const QString &caption) {
            tabCaptions[id] = caption;
        };
        memo->hooks().SetStatusMemoText = [this](const QString &text) {
            memoStatus = text;
        };
    }
    // Renames the open element as the user does: F2, type, Enter.
    void renameTo(const QString &id, const QString &typed)
    {
        open(id);
        QTest::keyClick(tree.get(), Qt::Key_F2);
        // An ASSERT in a helper leaves just the helper; the calling test goes on and fails at its
        // own checks.
        ASSERT_TRUE(tree->labelEditing());
        QLineEdit *editor = nullptr;
        // The visibility check passes over closed editors that may still be children of the
        // viewport.
        for (QLineEdit *e : tree->viewport()->findChildren<QLineEdit *>()) {
            if (e->isVisible())
                editor = e;
        }
        ASSERT_TRUE(editor);
        editor->selectAll();
        for (const QChar ch : typed) // keyClicks takes ASCII only
            QTest::sendKeyEvent(QTest::Click, editor, Qt::Key_unknown, QString(ch), Qt::NoModifier);
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents(); // the editor commits Enter once the key is done
        ASSERT_FALSE(tree->labelEditing());
        // processEvents alone may leave deferred deletions pending. Carrying them out here keeps a
        // finished editor from being found by the next rename.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QString title(const QString &id)
    {
        return value(u"SELECT Titel FROM %1 WHERE ID=?"_s, {id}).toString();
    }

    QString folder, memoId;
    QHash<QString, QString> tabCaptions;
    QString memoStatus;
};

} // namespace

TEST_P(Renaming, TypedTitleIsCleanedStoredAndShown)
{
    const QString long300 = QString(150, u'x') + QString(150, u'ö');
    const struct
    {
        QString typed, shown;
    } cases[] = {{u"  A|B\\C*  "_s, u"ABC"_s},
                 {long300, long300.left(254)},
                 {u"Müller's"_s, u"Müller's"_s}};
    // The cases rename the same memo one after another, so each starts from the title before it.
    // The long one keeps 150 x and 104 ö, which makes 254.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.shown.toStdString());
        renameTo(memoId, c.typed);
        EXPECT_EQ(title(memoId), c.shown);
        EXPECT_EQ(node(memoId).text(), c.shown);
        EXPECT_EQ(tabCaptions.value(memoId), c.shown);
        EXPECT_EQ(statusText(), u"Memos\\Mappe\\"_s + c.shown);
        EXPECT_TRUE(memoStatus.isEmpty()); // a memo gets no folder text
    }
}

TEST_P(Renaming, TitleOfOnlyRemovedCharactersKeepsTheOldLabel)
{
    renameTo(memoId, u"|||"_s);
    EXPECT_EQ(title(memoId), u"Alt"_s);
    EXPECT_EQ(node(memoId).text(), u"Alt"_s);
}

TEST_P(Renaming, ACurrentFolderShowsTheFolderTextAndItsNewPath)
{
    renameTo(folder, u"Projekte & Ideen"_s);
    EXPECT_EQ(memoStatus, u"Folder: 'Projekte & Ideen'"_s);
    // The path doubles the ampersand while the folder text keeps it single. A folder's path ends
    // in a backslash, a memo's doesn't.
    EXPECT_EQ(statusText(), u"Memos\\Projekte && Ideen\\"_s);
}

TEST_P(Renaming, HistoryEntriesTakeTheNewTitle)
{
    // Added while the title is still "Alt", so "Neu" in the entry can only come from the rename.
    memo->NodeHistorie().AddEntry(node(memoId));
    renameTo(memoId, u"Neu"_s);
    EXPECT_EQ(memo->NodeHistorie().entry(1).Text, u"Neu"_s);
}

TEST_P(Renaming, AnElementDeletedMeanwhileKeepsItsLabelAndIsRepaired)
{
    int checked = 0;
    memo->hooks().IsNodeStillExist = [&](const TreeNode &) {
        ++checked;
        return false;
    };
    // Deletes the row behind the tree's back: the node is still shown when the rename finds
    // nothing to update.
    conn().Execute(u"DELETE FROM %1 WHERE ID='%2'"_s.arg(table(), memoId));
    renameTo(memoId, u"Neu"_s);
    EXPECT_EQ(checked, 1);
    EXPECT_EQ(node(memoId).text(), u"Alt"_s);
    EXPECT_TRUE(tabCaptions.isEmpty());
}

TEST_P(Renaming, ATitleTheDatabaseRefusesLeavesTheOldLabel)
{
    // A rule of the database's own, as an administrator may add one.
    if (isSQL())
        conn().Execute(u"ALTER TABLE %1 ADD CONSTRAINT NoForbidden CHECK (Titel <> 'Verboten') "
                       "NOT VALID"_s.arg(table()));
    else
        conn().Execute(u"CREATE TRIGGER NoForbidden BEFORE UPDATE OF Titel ON %1 "
                       "WHEN NEW.Titel = 'Verboten' BEGIN SELECT RAISE(ABORT, 'refused'); END"_s
                               .arg(table()));
    // Both rules strike during the write. PostgreSQL's NOT VALID leaves existing rows unchecked
    // but tests later updates; the SQLite trigger aborts the statement. The label may therefore
    // change only after the write has succeeded.
    renameTo(memoId, u"Verboten"_s);
    EXPECT_EQ(title(memoId), u"Alt"_s);
    EXPECT_EQ(node(memoId).text(), u"Alt"_s);
    EXPECT_TRUE(tabCaptions.isEmpty());
    // A title it takes goes in as before.
    renameTo(memoId, u"Erlaubt"_s);
    EXPECT_EQ(node(memoId).text(), u"Erlaubt"_s);
    EXPECT_EQ(title(memoId), u"Erlaubt"_s);
}

TEST_P(Renaming, CancelledSaveQuestionKeepsTheSelection)
{
    open(memoId);
    memo->hooks().MemoChange = [](const TreeNode &) {
        return false;
    };
    // Up would select the folder above the memo; the hook's false has to stop that.
    QTest::keyClick(tree.get(), Qt::Key_Up);
    EXPECT_EQ(tree->selectedNode().key(), memoId);
}

TEST_P(Renaming, RenameCommandStartsTheLabelEdit)
{
    open(memoId);
    memo->EditTree(u"RenameKtx"_s);
    EXPECT_TRUE(tree->labelEditing());
}

QX_INSTANTIATE_FOR_BOTH_MEMO_DATABASES(Renaming);
