// The icons of the program's message boxes: each style shows its own, the save question and
// the error report their pictures of the main window, as a user meets them in the window.
#include <controls/frmMsgBoxIe.h>
#include <core/Global.h>
#include <core/GlobalMessages.h>
#include <mainwindow/frmMDI.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/runtime/ComError.h>

#include <support/RunningProgram.h>

#include <QDialog>
#include <QImage>
#include <QLabel>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace qx;

namespace {

enum { AnswerOk = 1, AnswerYes = 6 };

// The picture a box showed, as an image (null when it showed none), then the box answered.
test::MsgBoxAnswers::Action seeIcon(QImage &seen, int code)
{
    return [&seen, code](QDialog &dialog) {
        const QLabel *icon = static_cast<frmMsgBoxIe &>(dialog).ImIco();
        if (icon->isVisible())
            seen = icon->pixmap().toImage();
        test::MsgBoxAnswers::clickResult(dialog, code);
    };
}

// Whether the picture holds more than one colour: an empty or blank picture does not.
bool showsAPicture(const QImage &image)
{
    if (image.isNull())
        return false;
    const QRgb first = image.pixel(0, 0);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != first)
                return true;
        }
    }
    return false;
}

} // namespace

TEST(MessageIcons, EachMessageStyleShowsItsIcon)
{
    test::RunningProgram program;
    const struct
    {
        const char *name;
        int style;
    } cases[] = {{"critical", 16}, {"question", 32 + 4}, {"exclamation", 48}, {"information", 64}};
    QList<QImage> icons;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QImage seen;
        program.answers().answerWith(seeIcon(seen, c.style == 36 ? AnswerYes : AnswerOk));
        Global::ShowMsg(u"Text"_s, c.style, u"Title"_s);
        EXPECT_TRUE(showsAPicture(seen));
        for (const QImage &other : icons)
            EXPECT_NE(seen, other) << "each style has its own icon";
        icons << seen;
    }
}

TEST(MessageIcons, TheClipboardQuestionAndTheErrorReportShowTheirPictures)
{
    test::RunningProgram program;
    QImage question;
    program.answers().answerWith(seeIcon(question, AnswerYes));
    program.clickMenuItem(program.mainBars(), u"mnuExtras"_s, u"ClipboardWatch"_s);
    EXPECT_TRUE(showsAPicture(question));

    QImage error;
    program.answers().answerWith(seeIcon(error, AnswerOk));
    platform::Err().Number = 5;
    platform::Err().Description = u"Invalid procedure call"_s;
    Global::ErrorReport(u"MessageIcons"_s);
    EXPECT_TRUE(showsAPicture(error));
    EXPECT_FALSE(program.mainWindow().img32x32(u"MsgSave"_s).isNull())
            << "the save question's picture";
}
