/*
 * Opens the program's message boxes for real and checks what the user would have seen. A box
 * blocks its caller until it is answered, so each test queues an answer first; while the box is
 * open, that answer copies its state into seen and clicks a button. The call then returns and the
 * expectations run on the copy. Plain messages go through Global::ShowMsg, errors through
 * Global::Trap or Global::ErrorReport. The pending error, the busy pointer and the main window are
 * shared by the whole process, so the tests set them up and check them around the call.
 */
#include <core/GlobalMessages.h>

#include "FakeMainWindow.h"

#include <controls/TWXHTML.h>
#include <controls/frmMsgBoxIe.h>
#include <core/Global.h>
#include <core/MSubclass.h>

#include <platform/runtime/ComError.h>
#include <platform/runtime/Trap.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include <support/MsgBoxAnswers.h>
#include <support/QtGtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace qx;

namespace {

// What the user saw in a box, read from its window while it is open.
struct SeenBox
{
    // Kept by value, so the comparisons can run after the call has returned without touching the
    // box.
    QString title, prompt, details, detailsText;
    QPixmap icon;
    bool copySendShown = false;
    QRect geometry;
    // True when any override cursor was set on the application at the moment of looking, whatever
    // its shape.
    bool overridePointer = false;
};

// The cast is unchecked: the dialog must be a frmMsgBoxIe, so this cannot be used on a task
// dialog.
SeenBox look(QDialog &dialog)
{
    auto &box = static_cast<frmMsgBoxIe &>(dialog);
    SeenBox seen;
    seen.title = box.windowTitle();
    seen.prompt = box.lblMsg()->text();
    // Text() is the content as the control holds it, with its markup; shownText() is what is left
    // to read once the markup is applied.
    seen.details = box.txtDetail()->Text();
    seen.detailsText = box.txtDetail()->shownText();
    seen.icon = box.ImIco()->pixmap();
    seen.copySendShown = !box.cmdCopier()->isHidden();
    seen.geometry = box.frameGeometry();
    seen.overridePointer = QGuiApplication::overrideCursor() != nullptr;
    return seen;
}

class ShowMsgTest : public ::testing::Test
{
protected:
    ShowMsgTest()
    {
        mainWindow.move(300, 200);   // well away from the screen's centre
        mainWindow.show();
    }
    // The reporter is global. Without this, the one installed by the trap test would still be
    // there for the tests that follow.
    ~ShowMsgTest() override { platform::SetErrorReporter({}); }

    test::FakeMainWindow mainWindow;
    test::MsgBoxAnswers answers;
    SeenBox seen;

    // Looks at the box, then clicks the button with the result code.
    void lookAndAnswer(int code)
    {
        // The code is captured by value because the lambda runs only when a box opens, after this
        // function has returned.
        answers.answerWith([this, code](QDialog &dialog) {
            seen = look(dialog);
            EXPECT_TRUE(test::MsgBoxAnswers::clickResult(dialog, code));
        });
    }
};

} // namespace

TEST_F(ShowMsgTest, BoxShowsOverTheMainWindowAndReturnsTheButtonsCode)
{
    lookAndAnswer(6);
    // Left pending on purpose: with no error set beforehand, the check for 0 below would prove
    // nothing.
    platform::Err().Number = 5;
    const int result = Global::ShowMsg(u"Save the changes to »Müller's Notizen«?"_s, 36,
                                       u"Quillbox"_s);
    EXPECT_EQ(result, 6);
    EXPECT_EQ(seen.title.trimmed(), u"Quillbox"_s);
    EXPECT_EQ(seen.prompt, u"Save the changes to »Müller's Notizen«?"_s);
    EXPECT_EQ(mainWindow.dockShown, 1);
    EXPECT_EQ(platform::Err().Number, 0) << "a pending error is cleared";
    // exCenterOwner: centred over the main window rather than the screen.
    const QPoint ownerCentre = mainWindow.frameGeometry().center();
    // The distance is the sum of both offsets: 4 across and 5 down pass with 9, 6 and 5 fail with
    // 11.
    EXPECT_LE((seen.geometry.center() - ownerCentre).manhattanLength(), 10)
        << "box centre " << seen.geometry.center().x() << "," << seen.geometry.center().y();
}

// The pair \r\n counts as one break and a lone \r as another, while a lone \n stays as it is.
// Replacing each \r without regard to the pair would leave a stray \n after the first break and
// fail the match.
TEST_F(ShowMsgTest, DetailsReachTheControlAsMarkupWithTheirLineBreaksConverted)
{
    lookAndAnswer(1);
    Global::ShowMsg(u"Import finished"_s, 64, u"Import"_s, {}, 0, 0,
                    u"one\r\ntwo\rthree\nfour"_s);
    EXPECT_TRUE(seen.details.contains(u"one<br>two<br>three\nfour"_s)) << seen.details.toStdString();
}

TEST_F(ShowMsgTest, PointerIsTheDefaultDuringTheBoxAndRestoredAfterIt)
{
    lookAndAnswer(1);
    MSubclass::Hourglass(true);
    Global::ShowMsg(u"Working"_s, 0, u"Quillbox"_s);
    EXPECT_FALSE(seen.overridePointer);
    // Stops the test here if the pointer was not restored, since the next line dereferences it.
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    // Takes back the Hourglass(true) above, so that the wait cursor does not reach the next test.
    MSubclass::Hourglass(false);
}

// Start-up shows messages before the main window exists (a refused client configuration, no
// connection to the server): they used to go to standard error only.
TEST_F(ShowMsgTest, WithoutMainWindowTheBoxStandsOnItsOwnInTheMiddleOfTheScreen)
{
    Global::SetMainWindow(nullptr);
    mainWindow.hide();
    QStringList captions;
    // Not lookAndAnswer, because the captions too have to be read while the box is open.
    answers.answerWith([&](QDialog &dialog) {
        seen = look(dialog);
        auto &box = static_cast<frmMsgBoxIe &>(dialog);
        captions = {box.cmdSys(0)->text(), box.cmdSys(1)->text()};
        EXPECT_TRUE(test::MsgBoxAnswers::clickResult(dialog, 7));
    });
    EXPECT_EQ(Global::ShowMsg(u"Nicht verloren\r\rZweiter Absatz"_s, 36, u"Quillbox"_s), 7);
    ASSERT_EQ(answers.shown().size(), 1);
    EXPECT_EQ(captions, (QStringList{u"&Yes"_s, u"&No"_s})) << "the program's captions";
    EXPECT_EQ(seen.prompt, u"Nicht verloren\n\nZweiter Absatz"_s);
    EXPECT_EQ(mainWindow.dockShown, 0);
    const QPoint screenCentre = QGuiApplication::primaryScreen()->availableGeometry().center();
    EXPECT_LE((seen.geometry.center() - screenCentre).manhattanLength(), 10);
}

// The throw ends the lambda, Trap returns false instead of passing the error on, and the installed
// reporter opens the box before that. The error number is the signed reading of the hexadecimal
// code: 0x80040E23 is -2147483648 + 265763 = -2147217885.
TEST_F(ShowMsgTest, TrappedRoutineReportsContextLineAndDetailsThroughTheErrorReport)
{
    Global::InstallErrorReporter();
    lookAndAnswer(1);
    MSubclass::Hourglass(true);
    int line = 0;
    const bool ran = Global::Trap(u"frmMemo.SaveMemo"_s, [&] {
        // Must stay on the line directly above the throw: the title is expected to name the
        // throw's own line.
        line = __LINE__ + 1;
        throw Error(int(0x80040E23u), u"Row <handle> deleted"_s);
    });
    EXPECT_FALSE(ran);
    EXPECT_EQ(seen.title.trimmed(),
              u"Error -2147217885, Procedure: \"frmMemo.SaveMemo\", Line: %1, v%2"_s.arg(line).arg(
                  Global::ProgramVersion()));
    EXPECT_EQ(seen.prompt, u"The Record was deleted in the meantime."_s);
    // Taken as markup, the part in angle brackets would vanish as an unknown tag.
    EXPECT_TRUE(seen.detailsText.endsWith(u"\nRow <handle> deleted"_s))
        << "shown as text, not as markup: " << seen.detailsText.toStdString();
    EXPECT_TRUE(seen.copySendShown);
    EXPECT_EQ(seen.icon.toImage().pixelColor(0, 0), QColor(Qt::red)) << "the MsgError picture";
    // Nothing in this test calls Hourglass(false): the error report ends the busy pointer for
    // good, whereas a plain ShowMsg brings it back.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "the busy pointer is off";
}

TEST_F(ShowMsgTest, ErrorReportWithMinus666ShowsTheExtraTextAlone)
{
    lookAndAnswer(1);
    // A complete pending error, so the prompt check proves that its description is left out. With
    // Line at 0 the title carries no line part either.
    platform::Err().Number = 9;
    platform::Err().Description = u"Subscript out of range"_s;
    platform::Err().Line = 0;
    Global::ErrorReport(u"frmMDI.Import"_s, u"Nothing to import."_s, -666);
    EXPECT_EQ(seen.prompt.trimmed(), u"Nothing to import."_s);
    EXPECT_FALSE(seen.title.contains(u"Line"_s));
}
