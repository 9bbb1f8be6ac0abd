// The memo tree's commands that open a dialog on the current element: its memo password and,
// on a server, its rights.
#include "MemoSessionFixture.h"

#include <core/FakeMainWindow.h>
#include <core/Global.h>
#include <database/ElementRights.h>
#include <database/frmPasswort.h>
#include <database/frmRechte.h>
#include <memowindow/MemoWindowHooks.h>
#include <memowindow/frmMemo.h>
#include <platform/treeview/TreeView.h>
#include <tree/MemoTree.h>

#include <support/MsgBoxAnswers.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using qx::frmMemo;
using qx::MemoSchema::RootID;
using qx::platform::TreeNode;

namespace {

constexpr int LockedPicture = 8;

// The parameter picks the kind of memo database, and isSQL() tells a test which one it runs on.
// Tests add their rows first, then open the window, then replace the click hook and queue the
// dialog answers.
class MemoTreeDialogs : public qx::test::MemoSessionTest
{
protected:
    // The hook captures this fixture, so it is cleared before the window goes and cannot write to
    // reopened during the teardown. The window is destroyed before the base class ends the session
    // whose connection it was given.
    void TearDown() override
    {
        qx::MemoWindowHooks::MyNodeClick = {};
        window.reset();
        qx::Global::CurrentMemoWindow = nullptr;
        MemoSessionTest::TearDown();
    }

    // The element must already be stored, because the node is looked up right after Init. A failed
    // ASSERT ends just this helper, not the calling test.
    void openOn(const QString &element)
    {
        qx::SqlSessionNumber = 0;
        window = std::make_unique<frmMemo>();
        ASSERT_TRUE(window->Init(qx::test::openedDatabase(conn(), isSQL(), aktDBID)));
        window->resize(800, 600);
        window->show();
        const TreeNode node = window->treMemo->node(element);
        ASSERT_TRUE(node);
        window->treMemo->setSelectedNode(node);
        // The test sends the click signal itself after selecting the node; the check below proves
        // that the element really became the current one.
        Q_EMIT window->treMemo->NodeClick(node);
        ASSERT_EQ(window->aktNode.DataKey, element);
    }
    QString addMemo(const QString &title)
    {
        const QString id = qx::MemoSchema::NewGuid();
        run(u"INSERT INTO %1 (ID, Parent, Pos, Typ, Titel) VALUES (?, ?, 1, 10, ?)"_s.arg(table()),
            {id, RootID, title});
        return id;
    }
    // Counts the openings of the element from now on, instead of opening it.
    void countReopenings()
    {
        // Set after openOn, so the opening click is not counted and reopened holds just what the
        // command under test triggers.
        qx::MemoWindowHooks::MyNodeClick = [this](frmMemo &, const qx::MemoNode &node, bool) {
            reopened.append(node);
        };
    }
    int rightsRowsOf(const QString &element)
    {
        return value(u"SELECT COUNT(*) FROM %1_Rechte WHERE MemoID=?"_s.arg(table()), {element}).toInt();
    }
    static QPushButton *button(QDialog &dialog, const QString &name)
    {
        return dialog.findChild<QPushButton *>(name);
    }

    qx::test::FakeMainWindow mainWindow; // shows the message boxes
    std::unique_ptr<frmMemo> window;
    QList<qx::MemoNode> reopened;
};

} // namespace

TEST_P(MemoTreeDialogs, MemoPasswordLocksTheElementInTheTreeAndOpensItAgain)
{
    const QString memo = addMemo(u"Geheim"_s);
    openOn(memo);
    countReopenings();
    qx::test::MsgBoxAnswers answers;
    QString caption;
    // The answers are queued before EditTree because the dialogs appear during that call. They are
    // used in order, so the first must meet the password form for the cast to hold.
    answers.answerWith([&](QDialog &dialog) {
        auto &form = static_cast<qx::frmPasswort &>(dialog);
        caption = form.windowTitle();
        QTest::keyClicks(form.txtPass[0], u"Abcd1234"_s);
        QTest::keyClicks(form.txtPass[1], u"Abcd1234"_s);
        // Button 2 confirms the form; the cancelling test below uses button 0. Both fields got the
        // same text, so the password is accepted.
        QTest::mouseClick(form.cmdAktion[2], Qt::LeftButton);
    });
    answers.answer(1); // "Your password has been saved successfully."
    window->memoTree().EditTree(u"QXPass"_s);

    EXPECT_EQ(caption, u" Set Memo Password"_s);
    ASSERT_EQ(answers.shown().size(), 2);
    EXPECT_EQ(answers.shown().at(1).prompt, u"Your password has been saved successfully."_s);
    EXPECT_FALSE(value(u"SELECT MPW FROM %1 WHERE ID=?"_s.arg(table()), {memo}).isNull());
    EXPECT_EQ(window->treMemo->node(memo).tagPicture(), LockedPicture);
    // Exactly one reopening, and its node already carries the locked picture: the tree is updated
    // before the element is opened again.
    ASSERT_EQ(reopened.size(), 1);
    EXPECT_EQ(reopened.first().DataKey, memo);
    EXPECT_EQ(reopened.first().TagPicture, LockedPicture);
}

TEST_P(MemoTreeDialogs, CancelledMemoPasswordChangesNothing)
{
    const QString memo = addMemo(u"Offen"_s);
    openOn(memo);
    countReopenings();
    qx::test::MsgBoxAnswers answers;
    answers.answerWith([](QDialog &dialog) {
        QTest::mouseClick(static_cast<qx::frmPasswort &>(dialog).cmdAktion[0], Qt::LeftButton);
    });
    window->memoTree().EditTree(u"QXPass"_s);
    // All three traces of a set password are absent: the column stays NULL, the node keeps tag
    // picture 0 and the element is not reopened.
    EXPECT_TRUE(value(u"SELECT MPW FROM %1 WHERE ID=?"_s.arg(table()), {memo}).isNull());
    EXPECT_EQ(window->treMemo->node(memo).tagPicture(), 0);
    EXPECT_TRUE(reopened.isEmpty());
}

TEST_P(MemoTreeDialogs, RightsAreShownOnlyForAServerDatabase)
{
    const QString memo = addMemo(u"Befund"_s);
    openOn(memo);
    countReopenings();
    qx::test::MsgBoxAnswers answers;
    if (!isSQL()) {
        // A memo file has no rights: the command shows nothing.
        window->memoTree().EditTree(u"Rights"_s);
        EXPECT_TRUE(answers.shown().isEmpty());
        return;
    }
    // Starts with the opposite of the expected value, so the check fails if the dialog's lambda
    // never runs.
    bool couldChange = false;
    QString tabText;
    answers.answerWith([&](QDialog &dialog) {
        auto &rights = static_cast<qx::frmRechte &>(dialog);
        couldChange = rights.CanChange();
        tabText = rights.findChild<QTabWidget *>(u"tabEdit"_s)->tabText(0);
        // The user gives himself the full rights and saves.
        QTest::mouseClick(button(rights, u"cmdMove(3)"_s), Qt::LeftButton);
        QTest::mouseClick(button(rights, u"cmdSaveClose"_s), Qt::LeftButton);
    });
    window->memoTree().EditTree(u"Rights"_s);
    ASSERT_EQ(answers.shown().size(), 1);
    EXPECT_EQ(answers.shown().first().kind, u"frmRechte"_s);
    EXPECT_TRUE(couldChange);
    EXPECT_EQ(tabText, u"Element: 'Befund'"_s);
    // The test stored no rights row for this memo, and the user could still change the rights. The
    // one row counted here comes from the save.
    EXPECT_EQ(rightsRowsOf(memo), 1);
    ASSERT_EQ(reopened.size(), 1);
    EXPECT_EQ(reopened.first().DataKey, memo);
}

TEST_P(MemoTreeDialogs, RightsAreReadOnlyForAUserWithoutTheChangeRight)
{
    if (!isSQL())
        GTEST_SKIP() << "rights exist on server databases only";
    const QString memo = addMemo(u"Fremd"_s);
    // Only somebody else holds rights on the element.
    run(u"INSERT INTO %1_Rechte (MemoID, UserID, rEdit, rRead, rDel, rExp, rChg) VALUES ('%2', '%3', 1, 1, 1, 1, 1)"_s
                .arg(table(), memo, qx::MemoSchema::NewGuid()));
    openOn(memo);
    countReopenings();
    qx::test::MsgBoxAnswers answers;
    bool couldChange = true;
    bool saveOffered = true;
    answers.answerWith([&](QDialog &dialog) {
        auto &rights = static_cast<qx::frmRechte &>(dialog);
        couldChange = rights.CanChange();
        // isHidden() tells whether the button itself was hidden, whereas isVisible() would also
        // depend on its parents being shown.
        saveOffered = !button(rights, u"cmdSaveClose"_s)->isHidden();
        QTest::mouseClick(button(rights, u"cmdCancel"_s), Qt::LeftButton);
    });
    window->memoTree().EditTree(u"Rights"_s);
    ASSERT_EQ(answers.shown().size(), 1);
    EXPECT_FALSE(couldChange);
    EXPECT_FALSE(saveOffered);
    // The count is still the one foreign row, so cancelling added none for the user.
    EXPECT_EQ(rightsRowsOf(memo), 1);
    EXPECT_TRUE(reopened.isEmpty());
}

// A TEST_P body runs only through an instantiation, so the tests above need this line.
QX_INSTANTIATE_FOR_BOTH_MEMO_DATABASES(MemoTreeDialogs);
