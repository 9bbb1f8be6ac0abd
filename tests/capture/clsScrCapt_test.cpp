// The capture class: its status texts in the caller's language, the sizes in twips, the
// picture a cancelled capture leaves alone, the bitmap file and its failure, and the wait
// that ends when the window goes another way.
#include "CaptureFixture.h"

#include <QDir>
#include <QImageReader>
#include <QTemporaryDir>
#include <QTest>

#include <thread>

using namespace Qt::Literals::StringLiterals;
using namespace qx;
using namespace qx::platform::com;
using test::CaptureWindowDriver;

namespace {

class ScreenCaptureClass : public test::CaptureFixture
{
protected:
    // Esc is the way these tests leave a capture without a picture.
    static void cancel(QWidget &window) { QTest::keyClick(&window, Qt::Key_Escape); }
};

TEST_F(ScreenCaptureClass, BeforeAnyCaptureTheTextIsTheGermanCancellation)
{
    // The shared state is one per thread: a fresh thread sees it as the library starts.
    QString text;
    // -1 is none of the statuses, so the check below passes only if the thread really stored one.
    int id = -1;
    // The join comes before the checks, so both locals are written by the time they are read.
    std::thread([&] {
        capture::clsScrCapt fresh;
        text = fresh.FehlerText();
        id = fresh.FehlerID();
    }).join();
    EXPECT_EQ(text, u"Abbruch durch Benutzer."_s);
    EXPECT_EQ(id, CaptCancelled);
}

TEST_F(ScreenCaptureClass, TheTextsFollowTheLanguageOfTheLastCall)
{
    struct Case
    {
        int status;
        const char16_t *english;
        const char16_t *german;
    };
    // Statuses 1 and 3 have an empty text, and 9 reads the same in both languages. The other three
    // differ, so a swapped language flag shows up.
    const Case cases[] = {
            {0, u"Cancellation by user.", u"Abbruch durch Benutzer."},
            {1, u"", u""},
            {2, u"The clipping is too small.", u"Der Bildausschnitt ist zu klein."},
            {4, u"Error during file storage.", u"Fehler beim Speichern der Datei."},
            {9, u"Still on loop.", u"Still on loop."},
            {3, u"", u""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.status);
        EXPECT_EQ(capture::StatusText(c.status, true), QString::fromUtf16(c.english));
        EXPECT_EQ(capture::StatusText(c.status, false), QString::fromUtf16(c.german));
    }
    QImage picture;
    // The driver has to exist before the capture call, because that call returns only when the
    // capture is over. The checks inside the callback therefore see the status of a capture still
    // under way.
    CaptureWindowDriver english([this](QWidget &w) {
        EXPECT_EQ(capture.FehlerID(), CaptRunning);
        EXPECT_EQ(capture.FehlerText(), u"Still on loop."_s);
        cancel(w);
    });
    capture.Capture2Picture(&caller, picture, true);
    EXPECT_EQ(capture.FehlerText(), u"Cancellation by user."_s);
    CaptureWindowDriver german(cancel);
    // Without the third argument the language falls back to German, even though the call before it
    // asked for English.
    capture.Capture2Picture(&caller, picture);
    EXPECT_EQ(capture.FehlerText(), u"Abbruch durch Benutzer."_s) << "no language is German";
}

TEST_F(ScreenCaptureClass, ACancelledPictureCaptureAfterAClipboardCaptureLeavesThePicture)
{
    QImage picture(3, 3, QImage::Format_RGB32);
    picture.fill(Qt::yellow);
    // The copy shares its pixels with the picture until one of them is written to, so it keeps the
    // yellow content for the comparison at the end.
    const QImage before = picture;
    {
        // The block ends this driver before the next one is made, so the second capture gets only
        // the Esc. The drag includes both end points: 0 to 119 is 120 pixels and 0 to 79 is 80,
        // which gives 80 * 15 = 1200 twips of height.
        CaptureWindowDriver driver([](QWidget &w) {
            CaptureWindowDriver::drag(w, {0, 0}, {119, 79});
        });
        ASSERT_EQ(capture.Capture2Clipboard(&caller, true), CaptDone);
    }
    EXPECT_EQ(capture.PicWidth(), 1800) << "120 pixels of 15 twips";
    EXPECT_EQ(capture.PicHeight(), 1200);
    CaptureWindowDriver driver(cancel);
    EXPECT_EQ(capture.Capture2Picture(&caller, picture, true), CaptCancelled);
    EXPECT_EQ(picture, before);
}

TEST_F(ScreenCaptureClass, AFileCaptureWritesABitmapWhateverTheName)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(u"Ausschnitt.png"_s);
    CaptureWindowDriver driver([](QWidget &w) {
        CaptureWindowDriver::drag(w, {10, 10}, {49, 29});
    });
    ASSERT_EQ(capture.Capture2File(&caller, file, true), CaptDone);
    QImageReader reader(file);
    // The name ends in .png, so the reader must look at the bytes and not at the suffix to tell
    // which format was written.
    reader.setDecideFormatFromContent(true);
    EXPECT_EQ(reader.format(), "bmp");
    // QImage compares formats as well as pixels, hence the conversion. Columns 10 to 49 and rows
    // 10 to 29 make the 40 x 20 area.
    EXPECT_EQ(reader.read().convertToFormat(QImage::Format_RGB32), screen.copy(10, 10, 40, 20));
}

TEST_F(ScreenCaptureClass, AFileInAMissingFolderIsStatus4)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(u"fehlt/clip.bmp"_s);
    // The folder "fehlt" is never created, so saving fails after a valid drag. Each round needs
    // its own driver, as each capture opens the window anew.
    for (const bool inEnglish : {true, false}) {
        CaptureWindowDriver driver([](QWidget &w) {
            CaptureWindowDriver::drag(w, {10, 10}, {49, 29});
        });
        EXPECT_EQ(capture.Capture2File(&caller, file, inEnglish), CaptFileFailed);
        EXPECT_EQ(capture.FehlerText(),
                  inEnglish ? u"Error during file storage."_s
                            : u"Fehler beim Speichern der Datei."_s);
    }
    EXPECT_FALSE(QFileInfo::exists(file));
}

TEST_F(ScreenCaptureClass, TheWaitEndsWhenTheWindowIsClosedAnotherWay)
{
    QImage picture;
    // Closing the window directly skips both Esc and the mouse. The capture call must still
    // return, report a cancellation and show the caller again.
    CaptureWindowDriver driver([](QWidget &w) { w.close(); });
    EXPECT_EQ(capture.Capture2Picture(&caller, picture, true), CaptCancelled);
    EXPECT_TRUE(caller.isVisible());
    EXPECT_TRUE(picture.isNull());
}

} // namespace
