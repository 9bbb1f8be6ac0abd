// The capture window: what a press, drag and release on the frozen screen capture, the
// statuses of clicks and too-small rectangles, the watermark's size limits, the readout that
// stays on screen, the instructions that hide once hovered, and the caller that comes back.
#include "CaptureFixture.h"

#include <QClipboard>
#include <QLabel>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace qx;
using namespace qx::platform::com;
using test::CaptureWindowDriver;

namespace {

class CaptureWindow : public test::CaptureFixture
{};

// One gesture and its outcome. The area is compared only for a finished capture and stays empty
// for the other statuses.
struct DragCase
{
    const char *name;
    QPoint from;
    QPoint to;
    Qt::MouseButton button;
    int status;
    QRect captured; // the screen area of the picture when the status is 1
};

// Going right and down, both corners belong to the picture: 20 to 59 is 40 columns and 30 to 54 is
// 25 rows. Going left and up, neither corner does: from (60, 50) to (20, 30) leaves columns 21 to
// 59 and rows 31 to 49, which is 39 x 19. One column to the left therefore leaves nothing, while
// one column to the right gives a picture 2 wide. A single row or column is too small as well.
TEST_F(CaptureWindow, ADragCapturesTheRectangleBetweenItsCorners)
{
    const DragCase cases[] = {
            {"a click", {50, 50}, {50, 50}, Qt::LeftButton, CaptCancelled, {}},
            {"the right button, dragged", {50, 50}, {90, 80}, Qt::RightButton, CaptCancelled, {}},
            {"one column right", {50, 50}, {51, 70}, Qt::LeftButton, CaptDone, {50, 50, 2, 21}},
            {"on the start column", {50, 50}, {50, 70}, Qt::LeftButton, CaptTooSmall, {}},
            {"on the start row", {50, 50}, {80, 50}, Qt::LeftButton, CaptTooSmall, {}},
            {"one column left", {50, 50}, {49, 70}, Qt::LeftButton, CaptTooSmall, {}},
            {"one row up", {50, 50}, {80, 49}, Qt::LeftButton, CaptTooSmall, {}},
            {"right and down", {20, 30}, {59, 54}, Qt::LeftButton, CaptDone, {20, 30, 40, 25}},
            {"left and up", {60, 50}, {20, 30}, Qt::LeftButton, CaptDone, {21, 31, 39, 19}},
    };
    for (const DragCase &c : cases) {
        SCOPED_TRACE(c.name);
        // One blue pixel stands for a picture the caller already had, so a capture that fails but
        // still writes to it is noticed.
        QImage picture(1, 1, QImage::Format_RGB32);
        picture.fill(Qt::blue);
        const QImage before = picture;
        const int status = captureWith(
                [&c](QWidget &window) {
                    CaptureWindowDriver::press(window, c.from, c.button);
                    // The move comes before the release even for the click, where it goes nowhere.
                    // Status 0 for the click thus depends on equal end points and not on a missing
                    // move.
                    CaptureWindowDriver::move(window, c.to, c.button);
                    CaptureWindowDriver::release(window, c.to, c.button);
                },
                picture);
        EXPECT_EQ(status, c.status);
        EXPECT_TRUE(caller.isVisible()) << "the caller is back";
        EXPECT_EQ(CaptureWindowDriver::visibleCaptureWindow(), nullptr);
        if (c.status == CaptDone) {
            EXPECT_EQ(picture, screen.copy(c.captured));
            // Sizes are reported at 15 twips a pixel: the 40 x 25 drag gives 600 by 375.
            EXPECT_EQ(capture.PicWidth(), c.captured.width() * 15);
            EXPECT_EQ(capture.PicHeight(), c.captured.height() * 15);
        } else {
            EXPECT_EQ(picture, before) << "the picture stays as it was";
        }
    }
}

TEST_F(CaptureWindow, EscCancelsAndTheCallerComesBackInItsState)
{
    // The maximized state is set before the capture hides the window, so the last check shows that
    // hiding and showing did not lose it.
    caller.showMaximized();
    QImage picture;
    const int status = captureWith(
            [this](QWidget &window) {
                EXPECT_FALSE(caller.isVisible()) << "the caller is out of the copy";
                // A selection is already open when Esc arrives, so this covers cancelling in the
                // middle of a drag.
                CaptureWindowDriver::press(window, {10, 10});
                CaptureWindowDriver::move(window, {60, 60});
                QTest::keyClick(&window, Qt::Key_Escape);
            },
            picture);
    EXPECT_EQ(status, CaptCancelled);
    EXPECT_TRUE(picture.isNull());
    EXPECT_TRUE(caller.isVisible());
    EXPECT_TRUE(caller.windowState() & Qt::WindowMaximized);
}

TEST_F(CaptureWindow, TheWatermarkGoesOnlyIntoCapturesAbove259By49)
{
    struct Case
    {
        QSize size;
        bool marked;
    };
    // The first size is the smallest that gets the mark. Each of the others falls short by one
    // pixel in one direction, so both limits are tested separately.
    const Case cases[] = {{{260, 50}, true}, {{259, 50}, false}, {{260, 49}, false}};
    capture.setWasserzeichen(u"Quillbox"_s);
    const QPoint from(5, 5);
    for (const Case &c : cases) {
        // Width and height become one readable number in the trace, such as 260050 for 260 x 50.
        SCOPED_TRACE(c.size.width() * 1000 + c.size.height());
        QImage picture;
        // The end pixel is part of the capture, so one is taken off each length: 260 x 50 from (5,
        // 5) ends at (264, 54).
        const QPoint to = from + QPoint(c.size.width() - 1, c.size.height() - 1);
        ASSERT_EQ(captureWith([&](QWidget &w) { CaptureWindowDriver::drag(w, from, to); }, picture),
                  CaptDone);
        ASSERT_EQ(picture.size(), c.size);
        // Any difference from the plain screen area counts as the mark, so the unmarked sizes must
        // match it pixel for pixel.
        EXPECT_EQ(picture != screen.copy(QRect(from, c.size)), c.marked);
        if (c.marked) {
            // Light text with a dark outline near the lower-left corner.
            const QImage corner = picture.copy(0, c.size.height() - 16, 80, 16);
            // Both colours are looked for as exact values, and one pixel of each is enough. The
            // test therefore does not depend on the font's letter shapes.
            bool light = false;
            bool dark = false;
            for (int y = 0; y < corner.height(); ++y)
                for (int x = 0; x < corner.width(); ++x) {
                    light |= corner.pixel(x, y) == qRgb(255, 255, 225);
                    dark |= corner.pixel(x, y) == qRgb(113, 3, 0);
                }
            EXPECT_TRUE(light && dark);
        }
    }
}

TEST_F(CaptureWindow, TheReadoutFollowsThePointerAndStaysOnTheScreen)
{
    QImage picture;
    captureWith(
            [this](QWidget &window) {
                // The driver passes a plain QWidget. The cast gives access to the readout and
                // holds because the window being driven is the capture form.
                auto &form = static_cast<capture::frmCapt &>(window);
                const QLabel &readout = form.readout();
                EXPECT_FALSE(readout.isVisible());
                CaptureWindowDriver::press(window, {100, 100});
                CaptureWindowDriver::move(window, {139, 119});
                // The size counts both end pixels: 139 - 100 + 1 = 40 and 119 - 100 + 1 = 20. The
                // label sits 3 pixels right of and below the pointer, at (142, 122).
                EXPECT_EQ(readout.text(), u"40 x 20"_s);
                EXPECT_EQ(readout.pos(), QPoint(142, 122));
                CaptureWindowDriver::move(window, {90, 95});
                // The same sum gives the negative values: 90 - 100 + 1 = -9 and 95 - 100 + 1 = -4.
                EXPECT_EQ(readout.text(), u"-9 x -4"_s) << "left and up of the start";
                const int right = screen.width() - 1;
                const int bottom = screen.height() - 1;
                CaptureWindowDriver::move(window, {right, 119});
                // At the right edge the label no longer follows the pointer but is held back so
                // that 3 pixels stay free beside it.
                EXPECT_EQ(readout.x(), screen.width() - readout.width() - 3);
                CaptureWindowDriver::move(window, {139, bottom});
                // At the bottom edge the label moves above the pointer, its top 18 pixels higher.
                EXPECT_EQ(readout.y(), bottom - 18);
                QTest::keyClick(&window, Qt::Key_Escape);
            },
            picture);
}

TEST_F(CaptureWindow, TheInstructionsSpeakTheCallersLanguageAndHideOnceHovered)
{
    for (const bool inEnglish : {true, false}) {
        SCOPED_TRACE(inEnglish);
        // The language has to be chosen before the capture starts, because the form is already
        // showing its texts when the callback runs.
        english = inEnglish;
        QImage picture;
        captureWith(
                [inEnglish](QWidget &window) {
                    auto &form = static_cast<capture::frmCapt &>(window);
                    ASSERT_TRUE(form.instructionsVisible()) << "visible at every start";
                    const QStringList texts = form.instructionTexts();
                    ASSERT_EQ(texts.size(), 4);
                    EXPECT_EQ(texts[0], inEnglish ? u"Instruction    "_s : u"Anleitung    "_s);
                    // Only the first line of the last text is compared, as the text runs over
                    // several lines.
                    EXPECT_EQ(texts[3].section(u'\n', 0, 0),
                              inEnglish ? u"- The process may be canceled"_s
                                        : u"- Mit einem rechten Mausklick"_s);
                    // No button is held, so these moves are hovering and not a selection. (400,
                    // 400) lies away from the instructions and (5, 5) lies on them.
                    CaptureWindowDriver::move(window, {400, 400}, Qt::NoButton);
                    EXPECT_TRUE(form.instructionsVisible());
                    CaptureWindowDriver::move(window, {5, 5}, Qt::NoButton);
                    EXPECT_FALSE(form.instructionsVisible());
                    CaptureWindowDriver::move(window, {400, 400}, Qt::NoButton);
                    EXPECT_FALSE(form.instructionsVisible()) << "for the rest of the capture";
                    QTest::keyClick(&window, Qt::Key_Escape);
                },
                picture);
    }
}

TEST_F(CaptureWindow, TheClipboardGetsTheClippingWhenAsked)
{
    // Clearing first keeps an image left by an earlier test from passing for this one.
    QGuiApplication::clipboard()->clear();
    CaptureWindowDriver driver([](QWidget &w) {
        CaptureWindowDriver::drag(w, {10, 20}, {39, 39});
    });
    ASSERT_EQ(capture.Capture2Clipboard(&caller), CaptDone);
    // The clipboard may return another pixel format, and images of different formats do not
    // compare equal. The drag covers columns 10 to 39 and rows 20 to 39.
    EXPECT_EQ(QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32),
              screen.copy(10, 20, 30, 20));
}

} // namespace
