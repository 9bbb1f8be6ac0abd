/*
 * Drives clsTaskMsgBox through task dialogs without a user: a function given to
 * platform::ModalWait answers the dialog while Show is running. The fixture's answerWith installs
 * that function, which first copies what the dialog displays into seen and then lets the test
 * click, press a key or close. The answer therefore has to be installed before Show, and seen and
 * the returned id are checked after it. The function is held outside the fixture, so TearDown has
 * to take it away again.
 */
#include <core/clsTaskMsgBox.h>

#include "FakeMainWindow.h"

#include <platform/runtime/ModalWait.h>
#include <platform/taskdialog/TaskDialog.h>

#include <QCommandLinkButton>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <support/MsgBoxAnswers.h>
#include <support/QtGtest.h>

#include <functional>

using namespace Qt::Literals::StringLiterals;
using namespace qx;

namespace {

// What a showing looked like to the user, and how the user answered it.
struct SeenDialog
{
    QString title;
    QStringList links;   // "id: main line / explanation"
    int defaultLink = 0;
    bool closable = true;
};

class TaskMsgBoxTest : public ::testing::Test
{
protected:
    test::FakeMainWindow mainWindow;
    SeenDialog seen;

    void answerWith(std::function<void(platform::TaskDialog &)> answer)
    {
        platform::ModalWait::SetAnswerer([this, answer](QDialog &dialog, const QString &kind) {
            EXPECT_EQ(kind, u"taskdialog"_s);
            auto &task = static_cast<platform::TaskDialog &>(dialog);
            // Each showing starts from a blank record; otherwise the links appended below would
            // pile up when one test shows several dialogs.
            seen = {};
            seen.title = task.windowTitle();
            for (QCommandLinkButton *link : task.commandLinks()) {
                const int id = link->property(test::ModalResultProperty).toInt();
                seen.links << u"%1: %2 / %3"_s.arg(id).arg(link->text(), link->description());
                if (link->isDefault())
                    seen.defaultLink = id;
            }
            seen.closable = task.allowsCancellation();
            // Runs last, because the answer may close the dialog and the record has to show it as
            // it stood before.
            answer(task);
        });
    }

    // The installed function captures this, so leaving it in place would let a later test call
    // into a destroyed fixture.
    void TearDown() override { platform::ModalWait::SetAnswerer({}); }
};

void clickLink(platform::TaskDialog &dialog, int id)
{
    QCommandLinkButton *link = dialog.commandLink(id);
    // The assertion leaves only this helper. With an unknown id the dialog stays unanswered and
    // the calling test carries on.
    ASSERT_NE(link, nullptr);
    QTest::mouseClick(link, Qt::LeftButton);
}

} // namespace

TEST_F(TaskMsgBoxTest, ResultIsTheChosenLinkOrDefaultReturnIdWhenClosed)
{
    const struct
    {
        const char *name;
        std::function<void(platform::TaskDialog &)> answer;
        int defaultReturnId;
        // A clicked link wins over the return id: 10 comes back although the id is 5. The other
        // endings listed here, even no answer at all, give DefaultReturnID, such as 7 for 7.
        int expected;
    } cases[] = {
        {"second link clicked", [](platform::TaskDialog &d) { clickLink(d, 11); }, 0, 11},
        {"first link clicked", [](platform::TaskDialog &d) { clickLink(d, 10); }, 5, 10},
        {"closed by its close button", [](platform::TaskDialog &d) { d.close(); }, 0, 0},
        {"closed, return id set", [](platform::TaskDialog &d) { d.close(); }, 7, 7},
        {"Escape", [](platform::TaskDialog &d) { QTest::keyClick(&d, Qt::Key_Escape); }, 3, 3},
        {"left unanswered", [](platform::TaskDialog &) {}, 4, 4},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        answerWith(c.answer);
        clsTaskMsgBox box;
        box.DefaultReturnID = quint8(c.defaultReturnId);
        box.AddButtonText(10, u"Save the memo first"_s, u"Save"_s, false);
        box.AddButtonText(11, u"Close without saving"_s, {}, false);
        EXPECT_EQ(box.Show(), c.expected);
    }
}

TEST_F(TaskMsgBoxTest, LinksShowTheirLinesAndTheLaterDefaultWins)
{
    answerWith([](platform::TaskDialog &d) { d.close(); });
    clsTaskMsgBox box;
    box.WindowTitle = u"Müller's <b>memo</b>"_s;
    box.AddButtonText(10, u"Keep the file"_s, u"Keep"_s, true);
    box.AddButtonText(12, u"Line & <i>markup</i>"_s, {}, true);
    box.Show();
    EXPECT_EQ(seen.title, u"Müller's <b>memo</b>"_s);
    // AddButtonText takes the explanation before the main line, so "Keep the file", "Keep" shows
    // as Keep / Keep the file. When the main line is empty the explanation takes its place and the
    // description stays empty. Markup and "&" come through as plain characters.
    EXPECT_EQ(seen.links, (QStringList{u"10: Keep / Keep the file"_s,
                                       u"12: Line & <i>markup</i> / "_s}));
    EXPECT_EQ(seen.defaultLink, 12);
}

TEST_F(TaskMsgBoxTest, EveryShowingStartsFromTheResetValues)
{
    answerWith([](platform::TaskDialog &d) { d.close(); });
    clsTaskMsgBox box;
    box.WindowTitle = u"Import"_s;
    box.DefaultReturnID = 9;
    box.AllowCancel = false;
    box.AddButtonText(10, u"Import all"_s, {}, false);
    EXPECT_EQ(box.Show(), 9) << "without cancellation closing does nothing: unanswered";
    EXPECT_FALSE(seen.closable);

    EXPECT_EQ(box.WindowTitle, u"How do you want to continue?"_s);
    // Show returned 9 although the field is already 0 again, so the result has to be taken before
    // the reset.
    EXPECT_EQ(box.DefaultReturnID, 0);
    EXPECT_EQ(box.DefaultButton, 10);
    EXPECT_TRUE(box.AllowCancel);
    EXPECT_EQ(box.MainIcon, 3);
    EXPECT_EQ(box.FooterIcon, 4);

    // Nothing is set between the two showings, so this one displays the reset values themselves
    // and closing it gives 0.
    EXPECT_EQ(box.Show(), 0);
    EXPECT_EQ(seen.title, u"How do you want to continue?"_s);
    EXPECT_TRUE(seen.links.isEmpty()) << "the links of the last showing are gone";
    EXPECT_TRUE(seen.closable);
}

TEST_F(TaskMsgBoxTest, ExpanderShowsOneTextInBothStates)
{
    const struct
    {
        // The expanded text wins in both states and the collapsed one only fills in when it is
        // empty: More with Less shows Less, More alone shows More.
        QString collapsed, expanded, shown;
    } cases[] = {
        {u"More"_s, u"Less"_s, u"Less"_s},
        {u"More"_s, {}, u"More"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.shown.toStdString());
        QStringList expanderTexts;
        bool informationVisible = false;
        // The captured references belong to this turn of the loop, so each turn installs its own
        // answer before its Show.
        answerWith([&](platform::TaskDialog &d) {
            expanderTexts << d.expanderButton()->text();
            QTest::mouseClick(d.expanderButton(), Qt::LeftButton);
            expanderTexts << d.expanderButton()->text();
            informationVisible = d.findChild<QLabel *>(u"expandedInformation"_s)->isVisible();
            d.close();
        });
        clsTaskMsgBox box;
        box.CollapsedControlText = c.collapsed;
        box.ExpandedControlText = c.expanded;
        box.ExpandedInformationText = u"C:\\Memos\\a.qxr"_s;
        box.Show();
        ASSERT_EQ(expanderTexts.size(), 2);
        // Only the end is compared, so anything the button puts in front of the text does not
        // matter.
        EXPECT_TRUE(expanderTexts[0].endsWith(c.shown));
        EXPECT_TRUE(expanderTexts[1].endsWith(c.shown));
        EXPECT_TRUE(informationVisible);
    }
}

TEST_F(TaskMsgBoxTest, WithoutMainWindowShowReturnsDefaultReturnIdAndResets)
{
    // The fixture's window object still exists, but Global no longer knows it. Show then has to
    // hand back 6 and still reset the fields.
    Global::SetMainWindow(nullptr);
    clsTaskMsgBox box;
    box.DefaultReturnID = 6;
    box.WindowTitle = u"x"_s;
    EXPECT_EQ(box.Show(), 6);
    EXPECT_EQ(box.WindowTitle, u"How do you want to continue?"_s);
}

TEST(TaskMsgBoxAnswers, LinksAnswerByTheirIdLikeButtonsOfAMessageBox)
{
    test::FakeMainWindow mainWindow;
    test::MsgBoxAnswers answers;
    // Has to be set before Show, which does not return until the dialog is dealt with. The number
    // is matched to the id given to AddButtonText, not to the link's position.
    answers.answer(11);
    clsTaskMsgBox box;
    box.MainInstructionText = u"The memo was changed."_s;
    box.AddButtonText(10, u"Keep"_s, {}, false);
    box.AddButtonText(11, u"Discard"_s, {}, false);
    EXPECT_EQ(box.Show(), 11);
    ASSERT_EQ(answers.shown().size(), 1);
    EXPECT_EQ(answers.shown()[0].kind, u"taskdialog"_s);
    EXPECT_EQ(answers.shown()[0].title, u"How do you want to continue?"_s);
    EXPECT_EQ(answers.shown()[0].prompt, u"The memo was changed."_s);
}
