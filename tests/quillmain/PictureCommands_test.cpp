// The commands on a picture in a text memo from the window: its context menu saves it as an
// image file of the format its name ends in, a double click shows it in the desktop's viewer,
// and its size can be changed.
#include <core/Global.h>
#include <memowindow/frmMemo.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/shell/ShellExecute.h>
#include <platform/textcontrol/TextControl.h>
#include <support/MsgBoxAnswers.h>
#include <support/RunningProgram.h>

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QMenu>
#include <QMouseEvent>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QUrl>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace qx;

namespace {

// Runs the picture commands on a memo that the fixture prepares the same way each time: a 40 by 30
// PNG is inserted into a new text memo, which is then saved. Tests set the answer to a dialog
// before they choose the menu item that opens it, then look at the files on disk, the messages
// shown or the Save button. Requests to open a document end up in a list instead of starting a
// viewer.
constexpr int AnswerOk = 1;

class PictureCommands : public ::testing::Test
{
protected:
    PictureCommands()
    {
        // The opener is set for the whole process and captures this fixture, so the destructor has
        // to replace it before the list it appends to is gone.
        platform::shell::SetDocumentOpener([this](const QUrl &url) {
            opened.append(url);
            return true;
        });
        QImage picture(40, 30, QImage::Format_RGB32);
        picture.fill(Qt::darkGreen);
        const QString file = dir.filePath(u"Foto.png"_s);
        picture.save(file, "PNG");
        program.newTextMemo();
        program.answers().chooseFile(file);
        program.clickMenuItem(program.mainBars(), u"mnuInsert"_s, u"InsertImage"_s);
        // Saving here means that a Save button enabled later comes from the picture command under
        // test, not from the insertion.
        program.click(program.memoBars(), u"Save"_s);
    }
    ~PictureCommands() override { platform::shell::SetDocumentOpener({}); }

    // A click on the picture selects it and opens its menu; then the item.
    void pictureMenu(const QString &toolKey)
    {
        // A failed ASSERT leaves only this helper, not the test that called it. The popup is
        // hidden again because the item is then chosen through clickMenuItem().
        program.clickText(0);
        QMenu *menu = program.mainBars().popupMenu(u"ktxBildattrib"_s);
        ASSERT_TRUE(menu && menu->isVisible()) << "the picture menu opens on a click";
        menu->hide();
        program.clickMenuItem(program.mainBars(), u"ktxBildattrib"_s, toolKey);
    }

    // Declared before the program and so destroyed after it: the folder outlasts the program that
    // uses its files.
    QTemporaryDir dir;
    test::RunningProgram program;
    QList<QUrl> opened;
};

// Judges the file by its content, not its extension, so PNG data saved as A.JPG would come back as
// "png". A missing or unreadable file gives an empty array.
QByteArray formatOf(const QString &path)
{
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    return reader.canRead() ? reader.format() : QByteArray();
}

} // namespace

TEST_F(PictureCommands, SaveAsWritesTheFormatTheNameEndsIn)
{
    // The expected format is Qt's name for it, not the extension: "A.JPG" keeps its upper case on
    // disk but reads back as "jpeg", and "Scan.tif" as "tiff".
    const struct
    {
        const char *name;
        QString chosen;
        QString written;
        QByteArray format;
    } cases[] = {
            {"no extension: a bitmap", u"x"_s, u"x.bmp"_s, "bmp"},
            {"upper-case JPEG", u"A.JPG"_s, u"A.JPG"_s, "jpeg"},
            {"PNG", u"Bild.png"_s, u"Bild.png"_s, "png"},
            {"TIFF", u"Scan.tif"_s, u"Scan.tif"_s, "tiff"},
            {"bitmap kept", u"b.bmp"_s, u"b.bmp"_s, "bmp"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        program.answers().chooseFile(dir.filePath(c.chosen));
        pictureMenu(u"PicSave"_s);
        const QString written = dir.filePath(c.written);
        ASSERT_TRUE(QFileInfo::exists(written));
        EXPECT_EQ(formatOf(written), c.format);
        EXPECT_EQ(QImage(written).size(), QSize(40, 30));
    }
    EXPECT_FALSE(program.saveEnabled()) << "saving the picture leaves the memo as it was";
}

TEST_F(PictureCommands, KindsThisSystemCannotWriteAreNamedAndNoFileIsTouched)
{
    const struct
    {
        const char *name;
        QString chosen;
        QString message;
    } cases[] = {
            {"Windows Metafile",
             u"p.wmf"_s,
             u"Windows Metafile pictures cannot be written on this system."_s},
            {"GIF",
             u"q.gif"_s,
             u"Graphics Interchange pictures cannot be written on this system."_s},
            {"Zsoft Paintbrush",
             u"r.pcx"_s,
             u"Zsoft Paintbrush pictures cannot be written on this system."_s},
    };
    // A file already stands under the GIF name, so the test can tell a refusal made before writing
    // from one that has emptied or replaced the file. The inner block closes it, which flushes the
    // bytes before the program runs.
    const QString existing = dir.filePath(u"q.gif"_s);
    {
        QFile file(existing);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("GIF89a older picture");
    }
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        program.answers().chooseFile(dir.filePath(c.chosen));
        program.answers().answer(AnswerOk);
        pictureMenu(u"PicSave"_s);
        EXPECT_EQ(program.answers().shown().last().prompt, c.message);
    }
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(u"p.wmf"_s)));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(u"r.pcx"_s)));
    QFile file(existing);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "GIF89a older picture");
}

TEST_F(PictureCommands, ACancelledSaveDialogWritesNothing)
{
    program.answers().answerWith([](QDialog &dialog) { dialog.reject(); });
    pictureMenu(u"PicSave"_s);
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).contains(u"Foto.png"_s));
    // Foto.png is the fixture's own file, so a count of one rules out any other.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1);
}

TEST_F(PictureCommands, ADoubleClickAndTheMenuShowThePictureAsABitmapInThePrivateTempFolder)
{
    const QString title = program.memoWindow().aktNode.Text;
    platform::TextControl &editor = program.editor();
    program.clickText(0);
    if (QMenu *menu = program.mainBars().popupMenu(u"ktxBildattrib"_s))
        menu->hide(); // the click opened it
    // The second click of a double click, on the picture the first one selected.
    QTextCursor at = editor.textCursor();
    at.setPosition(0);
    // The cursor rectangles before and behind the picture, at positions 0 and 1, give its left and
    // right edges. With edges at 4 and 44 the click lands at x 24, and 10 pixels above the bottom
    // of the line.
    const int left = editor.cursorRect(at).x();
    at.setPosition(1);
    const QRect behind = editor.cursorRect(at);
    const QPoint onPicture((left + behind.x()) / 2, behind.bottom() - 10);
    QMouseEvent doubleClick(QEvent::MouseButtonDblClick,
                            onPicture,
                            editor.viewport()->mapToGlobal(onPicture),
                            Qt::LeftButton,
                            Qt::LeftButton,
                            {});
    // sendEvent() delivers before it returns, so the opened list can be checked at once.
    QCoreApplication::sendEvent(editor.viewport(), &doubleClick);
    ASSERT_EQ(opened.size(), 1);
    pictureMenu(u"PicOpen"_s);
    ASSERT_EQ(opened.size(), 2);
    // Both ways of opening must lead to the same file, named after the memo's title.
    for (const QUrl &url : opened) {
        const QString path = url.toLocalFile();
        EXPECT_EQ(path, Global::TempFolder + u"Cut of "_s + title + u".bmp"_s);
        EXPECT_EQ(formatOf(path), "bmp");
        EXPECT_EQ(QImage(path).size(), QSize(40, 30));
    }
}

TEST_F(PictureCommands, SizeAndPropertiesScaleThePicture)
{
    // Runs on the open dialog and sets all its spin boxes to 50, the scale in percent expected
    // below.
    program.answers().answerWith([](QDialog &dialog) {
        const QList<QSpinBox *> boxes = dialog.findChildren<QSpinBox *>();
        ASSERT_FALSE(boxes.isEmpty());
        for (QSpinBox *box : boxes)
            box->setValue(50);
        dialog.accept();
    });
    pictureMenu(u"PicAttrib"_s);
    platform::TextControl &editor = program.editor();
    const int picture = editor.objectSelected(platform::TextControl::PictureObject);
    ASSERT_NE(picture, 0);
    EXPECT_EQ(editor.objectScaleX(picture), 50);
    // Unlike saving the picture to a file, scaling changes the memo, so Save becomes available
    // until it is used.
    EXPECT_TRUE(program.saveEnabled());
    program.click(program.memoBars(), u"Save"_s);
    EXPECT_FALSE(program.saveEnabled());
}
