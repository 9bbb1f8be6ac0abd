// Pictures into a text memo from the window: a file no reader here knows changes nothing.
#include <memowindow/frmMemo.h>
#include <platform/textcontrol/TextControl.h>
#include <support/MsgBoxAnswers.h>
#include <support/RunningProgram.h>

#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace qx;

// Offers files that cannot be read as pictures to the insert command and checks that a message
// names the path while the text and the Save button stay as they were. The memo is saved once
// before the loop, so an enabled Save button would point to the failed insertion.
TEST(PictureInsertion, AnUnreadablePictureIsNamedAndTheMemoStaysUnchanged)
{
    // The metafile bytes need their explicit length of 6, since QByteArray would otherwise stop at
    // the first zero byte and keep 4.
    const struct
    {
        const char *name;
        QString file;
        QByteArray bytes;
    } cases[] = {
            // The placeable header of a Windows Metafile, which no reader here takes.
            {"Windows Metafile", u"Plan.wmf"_s, QByteArray("\xD7\xCD\xC6\x9A\x00\x00", 6)},
            {"damaged PNG", u"Foto.png"_s, "\x89PNG broken"},
    };
    QTemporaryDir dir;
    test::RunningProgram program;
    program.newTextMemo();
    program.typeText(u"Text"_s);
    program.click(program.memoBars(), u"Save"_s);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(c.file);
        {
            // Leaving the block closes the file, so its bytes are on disk before the program reads
            // it.
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.bytes);
        }
        program.answers().chooseFile(path);
        program.answers().answer(1);
        program.clickMenuItem(program.mainBars(), u"mnuInsert"_s, u"InsertImage"_s);
        EXPECT_EQ(program.answers().shown().last().prompt,
                  u"The file could not be read as a picture:\r\r"_s + path);
        EXPECT_EQ(program.editor().text(), u"Text"_s);
        EXPECT_FALSE(program.saveEnabled());
    }
}
