// A click on a node of the tree: what the window shows of the element, which commands it
// offers, and the notice in place of a memo that has a memo password.
#include <database/MemoSchema.h>
#include <database/frmPasswort.h>
#include <mainwindow/frmMDI.h>
#include <memowindow/FolderListRows.h>
#include <memowindow/frmMemo.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/markup/MarkupLabel.h>
#include <platform/reportlist/ReportList.h>
#include <platform/runtime/LinkLabel.h>
#include <platform/textcontrol/TextControl.h>
#include <platform/treeview/TreeView.h>
#include <tree/MemoTree.h>

#include <support/QtGtest.h>
#include <support/RunningProgram.h>

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace qx;

namespace {

enum { AnswerOk = 1 };
constexpr int LockedPicture = 8;

bool menuShown(test::RunningProgram &program, const QString &key)
{
    const auto *bar = program.mainWindow().findChild<QMenuBar *>(u"MenuBar"_s);
    for (const QAction *action : bar->actions())
        if (action->objectName() == key)
            return action->isVisible();
    ADD_FAILURE() << "no menu " << key.toStdString();
    return false;
}

// Types the password into the open password dialog and confirms it.
test::MsgBoxAnswers::Action enterPassword(const QString &password, bool twice)
{
    return [password, twice](QDialog &dialog) {
        auto &form = static_cast<frmPasswort &>(dialog);
        QTest::keyClicks(form.txtPass[0], password);
        if (twice)
            QTest::keyClicks(form.txtPass[1], password);
        QTest::mouseClick(form.cmdAktion[2], Qt::LeftButton);
    };
}

} // namespace

TEST(OpeningElements, ATreeClickSetsTheCommandsTheStatusPanesAndTheRights)
{
    test::RunningProgram program;
    // The window opens on the root: a folder kind at the top level.
    EXPECT_EQ(program.statusPane(u"StatMemo"_s), u"Root of Memos"_s);
    EXPECT_FALSE(menuShown(program, u"mnuInsert"_s));
    EXPECT_FALSE(program.memoWindow().rDel); // the root cannot be deleted

    const QString folder = program.newFolder();
    const QString memo = program.newTextMemo();
    // A memo never saved would read "<Empty Memo>".
    program.typeText(u"Notiz"_s);
    EXPECT_EQ(program.statusPane(u"StatMemo"_s), u"<New Text Memo>"_s);
    const struct
    {
        QString node;
        QString status; // start of the status text
        bool editMenus; // Insert, Format and Table: only where text can be edited
        bool rDel;
    } clicks[] = {
            {folder, u"Folder:  'New Folder'"_s, false, true},
            {memo, u"Modified on "_s, true, true},
            {MemoSchema::RootID, u"Root of Memos"_s, false, false},
            {memo, u"Modified on "_s, true, true},
    };
    for (const auto &c : clicks) {
        SCOPED_TRACE(c.node.toStdString());
        program.clickNode(c.node);
        EXPECT_EQ(program.memoWindow().aktNode.DataKey, c.node);
        EXPECT_TRUE(program.statusPane(u"StatMemo"_s).startsWith(c.status))
                << program.statusPane(u"StatMemo"_s).toStdString();
        for (const QString &menu : {u"mnuInsert"_s, u"mnuFormat"_s, u"mnuTabelle"_s})
            EXPECT_EQ(menuShown(program, menu), c.editMenus) << menu.toStdString();
        EXPECT_EQ(program.memoWindow().rDel, c.rDel);
        EXPECT_TRUE(program.memoWindow().rRead); // a memo file grants every right
        if (c.node == memo) {
            EXPECT_EQ(program.statusPane(u"StatZe"_s), u"Row 1"_s);
            EXPECT_EQ(program.statusPane(u"StatSp"_s), u"Col 0"_s);
        } else {
            // A folder's list counts its children there after the opening's Row and Col: the
            // root holds the folder, the folder the memo.
            const bool root = c.node == MemoSchema::RootID;
            EXPECT_EQ(program.statusPane(u"StatZe"_s), root ? u"Folder: 1"_s : u"Folder: 0"_s);
            EXPECT_EQ(program.statusPane(u"StatSp"_s), root ? u"Memos: 0"_s : u"Memos: 1"_s);
        }
    }
    // Nothing in the recycle bin may be edited.
    program.clickNode(u"X"_s);
    EXPECT_FALSE(program.memoWindow().rEdit);
    EXPECT_FALSE(program.memoWindow().rEditTestObOK);
}

TEST(OpeningElements, AMemoWithAPasswordOpensThroughTheLinkOfItsNotice)
{
    test::RunningProgram program;
    const QString secret = program.newTextMemo();
    program.typeText(u"Geheimnis für Zoë"_s);
    const QString other = program.newTextMemo(); // AutoSave keeps the text

    program.clickNode(secret);
    program.answers().answerWith(enterPassword(u"Abcd1234"_s, /*twice*/ true));
    program.answers().answer(AnswerOk); // "Your password has been saved successfully."
    program.clickMenuItem(program.mainBars(), u"mnuExtras"_s, u"QXPass"_s);
    ASSERT_EQ(program.tree().node(secret).tagPicture(), LockedPicture);

    // Opened again, the memo shows the notice instead of its text.
    program.clickNode(other);
    program.clickNode(secret);
    qx::platform::MarkupLabel *notice = program.memoWindow().NoAccess;
    ASSERT_TRUE(notice->isVisible());
    EXPECT_TRUE(notice->plainText().contains(u"This Memo is secured by a password."_s));
    EXPECT_FALSE(program.editor().isVisible());
    EXPECT_FALSE(program.memoWindow().rEdit);

    // The notice's link asks for the password; the right one opens the memo.
    program.answers().answerWith(enterPassword(u"Abcd1234"_s, /*twice*/ false));
    qx::platform::LinkLabel *link = notice->hyperlink(u"Pass"_s);
    ASSERT_NE(link, nullptr);
    ASSERT_EQ(link->links().size(), 1);
    QTest::mouseClick(link, Qt::LeftButton, {}, link->links()[0].area.center());
    EXPECT_FALSE(notice->isVisible());
    EXPECT_TRUE(program.editor().isVisible());
    EXPECT_EQ(program.editor().text(), u"Geheimnis für Zoë"_s);
    EXPECT_TRUE(program.memoWindow().rEdit);
}

// A folder emptied into the recycle bin has no expand button; a new element in it opens it
// again, shown and selected in the tree, and in the folder's list once the folder is shown.
TEST(NewElementInEmptiedFolder, EachKindIsShownAndSelectedInTheTreeAndTheFolderList)
{
    struct Case
    {
        const char *name;
        QString (*make)(test::RunningProgram &);
    } cases[] = {
            {"text memo",
             [](test::RunningProgram &p) {
                 return p.newTextMemo();
             }},
            {"calculation memo",
             [](test::RunningProgram &p) {
                 return p.newCalcMemo();
             }},
            {"code memo",
             [](test::RunningProgram &p) {
                 return p.newCodeMemo();
             }},
            {"folder",
             [](test::RunningProgram &p) {
                 return p.newFolder();
             }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        test::RunningProgram program;
        const QString folder = program.newFolder();
        const QString last = program.newTextMemo();
        program.clickNode(last);
        program.answers().answer(6); // Yes: into the recycle bin
        program.memoWindow().memoTree().EditTree(u"Delete"_s);
        platform::TreeView &tree = program.tree();
        ASSERT_EQ(tree.node(folder).children(), 0);
        program.clickNode(folder);

        const QString made = c.make(program);
        const platform::TreeNode node = tree.node(made);
        ASSERT_TRUE(node);
        EXPECT_EQ(node.parent().dataKey(), folder);
        EXPECT_TRUE(tree.node(folder).expanded());
        EXPECT_EQ(tree.selectedNode().dataKey(), made);
        QTreeWidgetItem *item = tree.currentItem();
        ASSERT_TRUE(item);
        EXPECT_FALSE(item->isHidden());
        EXPECT_TRUE(tree.visualItemRect(item).isValid());
        EXPECT_NE(tree.itemFromIndex(tree.currentIndex())->parent()->childIndicatorPolicy(),
                  QTreeWidgetItem::DontShowIndicator);

        // Back in the folder, its list shows the new element alone, selected.
        program.clickNode(folder);
        platform::ReportList &list = *program.memoWindow().rctAuswahl;
        ASSERT_TRUE(list.isVisible());
        QStringList listed;
        for (int i = 0; i < list.rowCount(); ++i)
            listed << list.row(i).record()->item(FolderListRows::ColID).value().toString();
        EXPECT_EQ(listed, QStringList{made});
        const QList<platform::ReportRow> selected = list.selectedRows();
        ASSERT_EQ(selected.size(), 1);
        EXPECT_EQ(selected.first().record()->item(FolderListRows::ColID).value().toString(), made);
        EXPECT_EQ(list.focusedRow().record()->item(FolderListRows::ColID).value().toString(), made);
    }
}
