// Drags over the text editor on their own: an editor with two lines in its frame, and hooks
// that stand in for the window's rights and drop routine.
#include <memowindow/MemoTextDrops.h>

#include <features/exchange/DroppedData.h>
#include <platform/runtime/Twips.h>
#include <platform/textcontrol/TextControl.h>

#include <support/QtGtest.h>

#include <QFrame>
#include <QMimeData>
#include <QTest>
#include <QTextCursor>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;
using namespace qx;
using platform::pixelsToTwips;

namespace {

// The effects are bits that can be combined: Copy | Move offers both, and the handler narrows them
// to one or to 0.
constexpr int Copy = 1, Move = 2;
// The states of a drag, passed as the last argument of the drag-over handler.
constexpr int Over = 2, Leave = 1;

class TextDrops : public ::testing::Test
{
protected:
    // The frame is shown and exposed before the text is set, since the tests work with real pixel
    // positions of the laid-out lines. The layout has no margins, so the editor fills the frame.
    void SetUp() override
    {
        auto *layout = new QVBoxLayout(&frame);
        layout->setContentsMargins(0, 0, 0, 0);
        editor = new platform::TextControl(&frame);
        layout->addWidget(editor);
        frame.resize(400, 300);
        frame.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
        editor->setText(u"Erste Zeile\nzweite Zeile"_s);
        MemoTextDrops::Hooks hooks;
        // The hook reads the member at each call, so a test can withdraw the right to drop after
        // the set-up.
        hooks.takesDrops = [this] {
            return takes;
        };
        // Records the text and returns the effect unchanged, which lets a test see that the hook's
        // result reaches the caller.
        hooks.drop = [this](const DroppedData &data, int effect, int, float, float) {
            dropped << data.text;
            return effect;
        };
        drops = new MemoTextDrops(frame, *editor, std::move(hooks));
    }

    // The caret rectangle of a position, in the viewport's pixels.
    QRect caretAt(int position) const
    {
        QTextCursor at(editor->document());
        at.setPosition(position);
        return editor->cursorRect(at);
    }

    QFrame frame;
    platform::TextControl *editor = nullptr;
    MemoTextDrops *drops = nullptr;
    bool takes = true;
    QStringList dropped;
};

} // namespace

TEST_F(TextDrops, ADropGoesInOnItsLineAndAtTheEndBelowTheText)
{
    // The first line has 11 characters and its line break, so the second line starts at position
    // 12.
    const int secondLine = int(u"Erste Zeile\n"_s.size());
    const QRect first = caretAt(1);
    const QRect last = caretAt(editor->textLength());
    // 20 pixels from the right edge of the frame, well past the end of both short lines. The drop
    // code takes twips, so pixels are converted.
    const int besideX = pixelsToTwips(frame.width() - 20);

    const int onFirst = drops->textInsertionPoint(pixelsToTwips(first.left() + 2),
                                                  pixelsToTwips(first.center().y()));
    // The exact position depends on the font, so just the line is checked: 0 to 11.
    EXPECT_GE(onFirst, 0);
    EXPECT_LT(onFirst, secondLine);
    const struct
    {
        const char *where;
        // Beside a line the drop goes to that line's end. For the first line this is 11, in front
        // of the break; 12 would already be in the second line. Below the text it goes to the very
        // end.
        int x, y, position;
    } cases[] = {
            {"below the last line",
             pixelsToTwips(first.left() + 2),
             pixelsToTwips(last.bottom() + 40),
             editor->textLength()},
            {"beside the last line", besideX, pixelsToTwips(last.center().y()), editor->textLength()},
            {"beside the first line", besideX, pixelsToTwips(first.center().y()), secondLine - 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.where);
        EXPECT_EQ(drops->textInsertionPoint(c.x, c.y), c.position);
    }
}

TEST_F(TextDrops, TheMarkerFollowsADragThatTheMemoTakesAndGoesOtherwise)
{
    QMimeData text;
    text.setText(u"Grüße"_s);
    QMimeData picture;
    picture.setImageData(QImage(4, 4, QImage::Format_RGB32));
    const QRect first = caretAt(3);
    const double x = pixelsToTwips(first.left() + 1), y = pixelsToTwips(first.center().y());

    // The effect goes in as what the source offers and comes out as what the memo accepts: both
    // are offered, Move is chosen.
    int effect = Copy | Move;
    drops->fraRTF_OLEDragOver(&text, effect, 0, x, y, Over);
    EXPECT_EQ(effect, Move);
    EXPECT_FALSE(drops->marker()->isHidden());

    // A leaving drag brings no data and no position, and has to hide the marker without them.
    drops->fraRTF_OLEDragOver(nullptr, effect, 0, 0, 0, Leave);
    EXPECT_TRUE(drops->marker()->isHidden());

    // Offered anew, because the earlier call narrowed the variable to Move.
    effect = Copy | Move;
    drops->fraRTF_OLEDragOver(&picture, effect, 0, x, y, Over);
    EXPECT_EQ(effect, 0) << "a picture alone goes nowhere in the text";
    EXPECT_TRUE(drops->marker()->isHidden());

    // The marker was already hidden by the picture; the effect of 0 is what shows that this text
    // is refused for want of the right.
    takes = false;
    effect = Copy | Move;
    drops->fraRTF_OLEDragOver(&text, effect, 0, x, y, Over);
    EXPECT_EQ(effect, 0) << "a memo that may not be changed takes no drop";
    EXPECT_TRUE(drops->marker()->isHidden());
}

TEST_F(TextDrops, ADropHandsWhatItBringsToTheWindow)
{
    QMimeData text;
    text.setText(u"Grüße"_s);
    int effect = Move;
    drops->fraRTF_OLEDragDrop(&text, effect, 0, 0, 0);
    EXPECT_EQ(dropped, QStringList{u"Grüße"_s});
    EXPECT_EQ(effect, Move);

    effect = Move;
    // A drop without data ends with effect 0 and does not reach the hook, so the list keeps its
    // one entry.
    drops->fraRTF_OLEDragDrop(nullptr, effect, 0, 0, 0);
    EXPECT_EQ(effect, 0);
    EXPECT_EQ(dropped.size(), 1);
}
