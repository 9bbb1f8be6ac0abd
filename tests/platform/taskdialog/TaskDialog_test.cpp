/*
 * Drives the task dialog without a user: texts and links are set first, then showModal() runs
 * while an answerer, registered beforehand, plays the key presses and clicks. The other tests read
 * labels, links and width without showing the dialog.
 */
#include <platform/runtime/ModalWait.h>
#include <platform/taskdialog/TaskDialog.h>

#include <QCommandLinkButton>
#include <QLabel>
#include <QTest>

#include <support/QtGtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace qx::platform;

namespace {
// Clears the shared answerer when the test ends, also when an assertion leaves early, so no later
// dialog calls a lambda whose captured variables are gone.
struct AnswererScope
{
    explicit AnswererScope(ModalWait::Answerer answerer) { ModalWait::SetAnswerer(std::move(answerer)); }
    ~AnswererScope() { ModalWait::SetAnswerer({}); }
};
} // namespace

TEST(TaskDialog, CallerTextsShowAsTheyAreAndNeverAsMarkup)
{
    TaskDialog dialog;
    dialog.setMainInstruction(u"<b>bold</b> & <a href='x'>link</a>"_s);
    dialog.setContent(u"a < b"_s);
    dialog.setFooter(u"<i>footer</i>"_s);
    for (const char *name : {"mainInstruction", "content", "footer"}) {
        SCOPED_TRACE(name);
        auto *label = dialog.findChild<QLabel *>(QString::fromLatin1(name));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->textFormat(), Qt::PlainText);
        EXPECT_FALSE(label->openExternalLinks());
    }
}

TEST(TaskDialog, WithoutCancellationEscapeAndCloseKeepItOpen)
{
    TaskDialog dialog;
    dialog.addCommandLink(10, u"Go on"_s, {});
    dialog.setAllowCancellation(false);
    bool stillOpenAfterEscapeAndClose = false;
    AnswererScope scope([&](QDialog &d, const QString &) {
        QTest::keyClick(&d, Qt::Key_Escape);
        d.close();
        stillOpenAfterEscapeAndClose = d.isVisible();
        // This click is what ends the dialog, and its link's number 10 becomes the result of
        // showModal().
        QTest::mouseClick(static_cast<TaskDialog &>(d).commandLink(10), Qt::LeftButton);
    });
    EXPECT_EQ(dialog.showModal(), 10);
    EXPECT_TRUE(stillOpenAfterEscapeAndClose);
}

TEST(TaskDialog, ResetRemovesLinksAndTexts)
{
    TaskDialog dialog;
    dialog.addCommandLink(10, u"A"_s, u"a"_s);
    dialog.setMainInstruction(u"x"_s);
    dialog.setAllowCancellation(false);
    dialog.reset();
    EXPECT_TRUE(dialog.commandLinks().isEmpty());
    EXPECT_TRUE(dialog.findChild<QLabel *>(u"mainInstruction"_s)->text().isEmpty());
    EXPECT_TRUE(dialog.allowsCancellation());
}

TEST(TaskDialog, WidthInDialogUnitsFollowsTheFont)
{
    TaskDialog dialog;
    dialog.setDialogWidth(200);
    // Four dialog units make one average character. Multiplying first keeps the fraction: at 7
    // pixels, 200 units give 1400 / 4 = 350, where 7 / 4 first would give only 200.
    EXPECT_EQ(dialog.width(), 200 * dialog.fontMetrics().averageCharWidth() / 4);
}
