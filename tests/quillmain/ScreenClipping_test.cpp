// Insert, "Screen Clipping..." of a text memo from the window: the main window leaves the
// screen, the user drags a rectangle on the frozen screen, and the clipping goes into the text
// at the caret, shrunk to the page's text width when it is wider; a click inserts nothing and
// a too-small clipping says so.
#include <mainwindow/frmMDI.h>
#include <memowindow/frmMemo.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/textcontrol/TextControl.h>
#include <support/CaptureWindowDriver.h>
#include <support/MsgBoxAnswers.h>
#include <support/RunningProgram.h>

#include <QBuffer>
#include <QImage>
#include <QMenu>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace qx;
using test::CaptureWindowDriver;

namespace {

constexpr int AnswerOk = 1;

class ScreenClipping : public ::testing::Test
{
protected:
    ScreenClipping()
    {
        memoId = program.newTextMemo();
        program.typeText(u"Vorher"_s);
        program.click(program.memoBars(), u"Save"_s);
    }

    // The command from the Insert menu, with the capture window worked by script.
    void clipWith(const std::function<void(QWidget &)> &script)
    {
        CaptureWindowDriver driver([this, script](QWidget &window) {
            mainWindowShownDuringCapture = program.mainWindow().isVisible();
            script(window);
        });
        program.clickMenuItem(program.mainBars(), u"mnuInsert"_s, u"ScrCapt"_s);
        ASSERT_EQ(driver.runs(), 1) << "the capture window came up";
    }

    // The picture at a text position: its id (0 none), selected by a click.
    int pictureAt(int position)
    {
        program.clickText(position);
        if (QMenu *menu = program.mainBars().popupMenu(u"ktxBildattrib"_s))
            menu->hide();
        return program.editor().objectSelected(platform::TextControl::PictureObject);
    }

    test::RunningProgram program;
    QString memoId;
    bool mainWindowShownDuringCapture = true;
};

TEST_F(ScreenClipping, ADraggedRectangleGoesIntoTheTextAtTheCaret)
{
    clipWith([](QWidget &w) { CaptureWindowDriver::drag(w, {40, 30}, {159, 109}); });
    EXPECT_FALSE(mainWindowShownDuringCapture) << "the main window is not in the copy";
    EXPECT_TRUE(program.mainWindow().isVisible());
    platform::TextControl &editor = program.editor();
    EXPECT_EQ(editor.text().size(), 7) << "the text and the picture after it";
    const int picture = pictureAt(6);
    ASSERT_NE(picture, 0);
    EXPECT_EQ(editor.objectScaleX(picture), 100);
    EXPECT_EQ(editor.objectScaleY(picture), 100);
    EXPECT_EQ(QImage::fromData(editor.objectPicture(picture)).size(), QSize(120, 80));
    EXPECT_TRUE(program.answers().shown().isEmpty());
    program.click(program.memoBars(), u"Save"_s);
    EXPECT_FALSE(program.saveEnabled());
    EXPECT_EQ(program.storedDocument(memoId)->text().size(), 7) << "stored with its picture";
}

TEST_F(ScreenClipping, AClippingWiderThanThePageTextIsShrunkToIt)
{
    // 700 pixels are 10500 twips; the page's text is 12240 - 2 x 1418 = 9404 twips wide:
    // 9404 / 105 = 89.6.
    clipWith([](QWidget &w) { CaptureWindowDriver::drag(w, {0, 0}, {699, 99}); });
    const int picture = pictureAt(6);
    ASSERT_NE(picture, 0);
    EXPECT_EQ(program.editor().objectScaleX(picture), 90);
    EXPECT_EQ(program.editor().objectScaleY(picture), 90);
    program.click(program.memoBars(), u"Save"_s);
}

TEST_F(ScreenClipping, AClickInsertsNothingAndAsksNothing)
{
    clipWith([](QWidget &w) {
        CaptureWindowDriver::press(w, {50, 50});
        CaptureWindowDriver::release(w, {50, 50});
    });
    EXPECT_EQ(program.editor().text(), u"Vorher"_s);
    EXPECT_TRUE(program.answers().shown().isEmpty());
    EXPECT_TRUE(program.mainWindow().isVisible());
    EXPECT_FALSE(program.saveEnabled()) << "the memo is as it was";
}

TEST_F(ScreenClipping, ATooSmallClippingIsNamedInAWarning)
{
    program.answers().answer(AnswerOk);
    clipWith([](QWidget &w) { CaptureWindowDriver::drag(w, {50, 50}, {50, 90}); });
    ASSERT_EQ(program.answers().shown().size(), 1);
    EXPECT_EQ(program.answers().shown().first().title, u"Error: 2"_s);
    EXPECT_EQ(program.answers().shown().first().prompt, u"The clipping is too small."_s);
    EXPECT_EQ(program.editor().text(), u"Vorher"_s);
    EXPECT_FALSE(program.saveEnabled());
}

} // namespace
