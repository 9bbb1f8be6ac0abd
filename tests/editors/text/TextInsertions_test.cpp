// What the text command handler puts into the memo: the time stamp with its line breaks, the
// date and time in the user's patterns and into the focused editor, the start of a text frame,
// pictures from the picture dialog, the horizontal line and the screen clipping without its
// module.
#include "TextFamiliesFixture.h"

#include <core/ProgramFolder.h>
#include <editors/text/TextInsertions.h>
#include <platform/runtime/ComError.h>
#include <platform/runtime/ModalWait.h>

#include <QFileDialog>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QLineEdit>

using namespace Qt::Literals::StringLiterals;
using namespace qx;
using platform::TextControl;

namespace {

// Starts insertion commands by key through the hooks that the base fixture plugs in, then checks
// the text, the caret's paragraph, the session flags and the focus. The set-up fixes the date
// patterns and the user name, so the expected texts do not depend on the machine. A command that
// opens the picture dialog does not return until it is answered, so the answer has to be prepared
// before the command runs. DateOrTimeText and ScreenCaptureScale are also called directly, because
// their results depend on their arguments and the patterns rather than on the clock or the screen.
class TextInsertionsTest : public test::TextFamiliesFixture
{
protected:
    void SetUp() override
    {
        TextFamiliesFixture::SetUp();
        // These global patterns apply as long as no FormatDate or FormatTime setting exists. In
        // them "nn" stands for minutes, as "mm" is the month.
        Global::DateFormat = u"dd.mm.yyyy"_s;
        Global::TimeFormat = u"hh:nn:ss"_s;
        Global::ShortDateTimeFormat = u"ddd, dd.mm.yy hh:nn"_s;
        host.session().UserFullName = u"Zoë O'Neil"_s;
    }
    void TearDown() override
    {
        // Removes what a test may have written, so the next one starts with the global patterns
        // again. It runs before the base fixture is taken down, while the settings are still in
        // use.
        for (const char *key : {"FormatDate", "FormatTime"})
            settings.settings().DeleteKey(settings.settings().RootHKey(),
                                          settings.settings().DefaultPath(),
                                          QString::fromLatin1(key));
        TextFamiliesFixture::TearDown();
    }

    // Answers the picture dialog with a file (none: cancels it) and keeps what it offered.
    void answerPictureDialog(const QString &path)
    {
        // The callback runs later, inside the dialog, so it holds its own copy of the path; the
        // caller's string may be a temporary.
        answers.answerWith([this, path](QDialog &dialog) {
            // The cast is unchecked: the next dialog to appear has to be the file dialog.
            auto &files = static_cast<QFileDialog &>(dialog);
            // Filters and title are kept before the branch, so a cancelled dialog reports them
            // too.
            offeredFilters = files.nameFilters();
            dialogTitle = files.windowTitle();
            if (path.isEmpty()) {
                dialog.reject();
                return;
            }
            // Typed into the name box, as the shown dialog has the focus there.
            files.findChild<QLineEdit *>(u"fileNameEdit"_s)->setText(path);
            dialog.done(QDialog::Accepted);
        });
    }

    // Both stay empty until a dialog has been answered, and each further answer replaces them.
    QStringList offeredFilters;
    QString dialogTitle;
};

} // namespace

TEST_F(TextInsertionsTest, TheTimeStampStartsOnALineOfItsOwnAfterAnEmptyLine)
{
    const struct
    {
        const char *name;
        QString text;
        // The line breaks that the command itself has to add. "Grüße\n" needs one and "Grüße"
        // needs two, so both end with an empty line before the stamp; an empty memo gets none.
        QString inFront;
    } cases[] = {{"an empty memo", {}, {}},
                 {"a text ending with a line break", u"Grüße\n"_s, u"\n"_s},
                 {"any other text", u"Grüße"_s, u"\n\n"_s}};
    // The command takes the current time, so the pattern checks the shape of "ddd, dd.mm.yy hh:nn"
    // and the literal name. The anchors allow nothing after the closing line break.
    const QRegularExpression stamp(u"^--- \\w+, \\d\\d\\.\\d\\d\\.\\d\\d \\d\\d:\\d\\d \\(Zoë O'Neil\\) ---\\n$"_s);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        editor().setText(c.text);
        editor().setSelStart(editor().textLength());
        run(u"TimeStamp"_s);
        const QString text = editor().text();
        // Ends the test on a wrong beginning, because the next check cuts off exactly this many
        // characters.
        ASSERT_TRUE(text.startsWith(c.text + c.inFront)) << text.toStdString();
        EXPECT_TRUE(stamp.match(text.mid(c.text.size() + c.inFront.size())).hasMatch())
                << text.toStdString();
        EXPECT_TRUE(editor().hasFocus());
    }
}

TEST_F(TextInsertionsTest, DateAndTimeFollowTheUsersPatternsOrTheRegionalOnes)
{
    // Minute 5 and second 9 have one digit, so the results also show the leading zeros: 18:05:09.
    const QDateTime at(QDate(2023, 12, 24), QTime(18, 5, 9));
    EXPECT_EQ(TextInsertions::DateOrTimeText(u"InsertDate"_s, at), u"24.12.2023"_s);
    EXPECT_EQ(TextInsertions::DateOrTimeText(u"InsertTime"_s, at), u"18:05:09"_s);
    // From here the stored settings take precedence over the global patterns, in the direct calls
    // and in the command below.
    Global::WriteSetting(u"FormatDate"_s, u"yyyy-mm-dd"_s);
    Global::WriteSetting(u"FormatTime"_s, u"hh:nn"_s);
    EXPECT_EQ(TextInsertions::DateOrTimeText(u"InsertDate"_s, at), u"2023-12-24"_s);
    EXPECT_EQ(TextInsertions::DateOrTimeText(u"InsertTime"_s, at), u"18:05"_s);

    editor().setText(u"Heute: "_s);
    editor().setSelStart(7);
    run(u"InsertDate"_s);
    // The date is today's, so only the form yyyy-mm-dd is compared; a line break after it is
    // accepted.
    EXPECT_TRUE(QRegularExpression(u"^Heute: \\d{4}-\\d\\d-\\d\\d\\n?$"_s).match(editor().text()).hasMatch())
            << editor().text().toStdString();
}

TEST_F(TextInsertionsTest, TheDateGoesIntoTheInputFieldThatHasTheFocus)
{
    editor().setText(u"Formular"_s);
    host.addInputFields(1);
    TextControl *field = host.fields.first();
    field->setText(u"am "_s);
    field->setSelStart(3);
    // With the memo locked, the insertion shows that the field's own state counts and not the
    // memo's.
    editor().setEditMode(TextControl::ReadAndSelect);
    field->setFocus();
    // Lets the change of focus arrive first, since the command picks its target by the focus.
    QCoreApplication::processEvents();
    run(u"InsertTime"_s);
    EXPECT_TRUE(QRegularExpression(u"^am \\d\\d:\\d\\d:\\d\\d$"_s).match(field->text()).hasMatch())
            << field->text().toStdString();
    EXPECT_EQ(editor().text(), u"Formular"_s);
}

TEST_F(TextInsertionsTest, ATextFrameIsDrawnOnlyInAnEditableMemo)
{
    editor().setEditMode(TextControl::ReadAndSelect);
    int before = host.toolbarRefreshes;
    run(u"InsertTextframe"_s);
    EXPECT_FALSE(host.session().DrawingFrame);
    EXPECT_EQ(editor().editMode(), TextControl::ReadAndSelect);
    EXPECT_EQ(host.toolbarRefreshes, before) << "a locked memo leaves the toolbar as it was";

    editor().setEditMode(TextControl::Editable);
    before = host.toolbarRefreshes;
    run(u"InsertTextframe"_s);
    EXPECT_TRUE(host.session().DrawingFrame);
    // Starting to draw takes the memo from Editable to ReadOnly and shows the cross pointer; the
    // frame itself does not exist yet.
    EXPECT_EQ(editor().editMode(), TextControl::ReadOnly);
    EXPECT_EQ(editor().mousePointer(), TextControl::PointerCross);
    EXPECT_GT(host.toolbarRefreshes, before);
}

TEST_F(TextInsertionsTest, APictureFromThePictureDialogGoesToTheCaretAtFullSize)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"Bild_Größe.png"_s);
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    ASSERT_TRUE(picture.save(path));
    editor().setText(u"ab"_s);
    editor().setSelStart(1);

    // The cancelled round comes first and leaves the text alone, so the second round can insert at
    // the same caret, between the two letters.
    answerPictureDialog({});
    run(u"InsertImage"_s);
    EXPECT_EQ(editor().text(), u"ab"_s) << "a cancelled dialog inserts nothing";
    EXPECT_EQ(dialogTitle, u"Insert Picture or Graphic"_s);
    ASSERT_FALSE(offeredFilters.isEmpty());
    // The extensions appear twice: with semicolons in the label the user reads, and with spaces in
    // the last brackets, from which Qt takes the patterns.
    EXPECT_EQ(offeredFilters.first(),
              u"Supported Formats (*.wmf;*.jpg;*.jpeg;*.png;*.dib;*.gif;*.gfa;*.tif;*.tiff) "
              u"(*.wmf *.jpg *.jpeg *.png *.dib *.gif *.gfa *.tif *.tiff)"_s);

    answerPictureDialog(path);
    run(u"InsertImage"_s);
    // The picture counts as one character: "a", picture, "b". Selecting the one at position 1
    // therefore selects the picture.
    EXPECT_EQ(editor().textLength(), 3);
    editor().setSelStart(1);
    editor().setSelLength(1);
    const int id = editor().objectSelected(TextControl::PictureObject);
    // 0 means that no picture is selected, and the scale calls below need a real id.
    ASSERT_NE(id, 0);
    EXPECT_EQ(editor().objectScaleX(id), 100);
    EXPECT_EQ(editor().objectScaleY(id), 100);
}

TEST_F(TextInsertionsTest, AHorizontalLineEndsTheParagraphUnlessItHasOneAlready)
{
    using namespace TextInsertions;
    const struct
    {
        const char *name;
        // The second case starts with the line already there: the command takes it away and adds
        // no line break.
        int frameBefore;
        QString textAfter;
        int frameOfFirst;
    } cases[] = {{"a plain paragraph", 0, u"Titel\n"_s, FrameLineBelow},
                 {"a paragraph with its line", FrameLineBelowShown, u"Titel"_s, FrameNone}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        editor().setText(u"Titel"_s);
        editor().setSelStart(5);
        editor().setParagraphFrame(c.frameBefore);
        run(u"InsertLine"_s);
        EXPECT_EQ(editor().text(), c.textAfter);
        EXPECT_EQ(editor().paragraphFrame(), FrameNone) << "the caret's paragraph has no line";
        // The frame is read for the caret's paragraph. After "Titel\n" the caret is in the new
        // one, so it moves back to see the line under the title.
        editor().setSelStart(0);
        EXPECT_EQ(editor().paragraphFrame(), c.frameOfFirst);
        // Both switches must be back in their resting state when the command returns, whichever
        // way it went.
        EXPECT_TRUE(host.session().AllowUpdateToolbar);
        EXPECT_FALSE(editor().bulkUpdate());
    }
    // One undo step takes the line back.
    editor().setText(u"Titel"_s);
    editor().setSelStart(5);
    run(u"InsertLine"_s);
    editor().undo();
    EXPECT_EQ(editor().text(), u"Titel"_s);
    // The same undo takes back the line break and the frame together.
    EXPECT_EQ(editor().paragraphFrame(), 0);
}

TEST_F(TextInsertionsTest, AScreenClippingWithoutTheCaptureModuleIsAClassThatCannotBeCreated)
{
    QTemporaryDir programFolder; // no capture module in it
    Global::SetProgramFolder(programFolder.path());
    editor().setText(u"Titel"_s);
    run(u"ScrCapt"_s);
    // Reset before the checks, so later code does not look in a folder that is removed at the end
    // of this test.
    Global::SetProgramFolder({});
    // The command returns normally; the failure is left in Err() for the caller to read.
    EXPECT_EQ(platform::Err().Number, 429);
    EXPECT_EQ(editor().text(), u"Titel"_s);
    editor().setSelStart(5);
    editor().setSelText(u"!"_s);
    EXPECT_EQ(editor().text(), u"Titel!"_s) << "the editor still takes typing";
}

TEST(ScreenCaptureScale, AClippingWiderThanThePageTextShrinksToItsWidth)
{
    struct Case
    {
        const char *name;
        int textWidth;
        int pictureWidth;
        // A whole percentage that never exceeds 100: for a width of 1800 the division would be
        // 9404 / 18, about 522, yet the picture keeps its size. The tie at 2.5 goes to the even 2,
        // not up to 3.
        int scale;
    };
    const Case cases[] = {
            {"narrower", 9404, 1800, 100},
            {"as wide", 9404, 9404, 100},
            {"wider", 9404, 20000, 47},             // 9404 / 200 = 47.02
            {"rounded hundredth", 9404, 12060, 78}, // 9404 / 121 = 77.7
            {"half to even", 250, 10000, 2},        // 250 / 100 = 2.5
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TextInsertions::ScreenCaptureScale(c.textWidth, c.pictureWidth), c.scale);
    }
}
