// The rulers: no page adjustment in form mode, the guide line of a dragged tab mark, Save
// offered after a ruler change, and the zoom box following the editor's zoom.
#include "TextMemoFixture.h"

using namespace Qt::Literals::StringLiterals;
using namespace qx;
using platform::TextControl;

namespace {

// Feeds mouse presses, moves and releases to the two rulers and reads what they leave on the host:
// the guide line's place, the switching of the ruler and the state of Save. A guide line of -1
// means none is shown. Positions on the ruler are in twips and start before the text, while the
// guide line counts from the start of the text. The zoom test goes the other way, from the
// editor's zoom to the box in the bar.
enum { AnswerOk = 1, Left = 1, Right = 2 };

class Rulers : public test::TextMemoFixture
{
protected:
    RulerEvents &rulers() { return text.rulers(); }
};

} // namespace

TEST_F(Rulers, APressInFormModeWarnsAndEndsTheDragOnEitherRuler)
{
    host.session().DokLockMode = 1;
    for (bool horizontal : {true, false}) {
        SCOPED_TRACE(horizontal);
        // Emptied for each ruler, so the expected pair belongs to this press alone: switched off
        // and on again, which is what ends the drag.
        host.rulerSwitches.clear();
        answers.answer(AnswerOk);
        if (horizontal)
            rulers().TXRuler_MouseDown(Left, 0, 1000, 100);
        else
            rulers().TXRulerV_MouseDown(Left, 0, 100, 1000);
        ASSERT_FALSE(answers.shown().isEmpty());
        EXPECT_EQ(answers.shown().last().title, u"Action not executable."_s);
        EXPECT_EQ(answers.shown().last().prompt,
                  u"The page adjustment is not possible in the form mode."_s);
        EXPECT_EQ(host.rulerSwitches, (QList<bool>{false, true}));
        EXPECT_EQ(host.guideLine, -1);
    }
    // Outside form mode no message.
    host.session().DokLockMode = 0;
    // The messages from the loop are still in the list, so it is the count that must not grow.
    const qsizetype shown = answers.shown().size();
    rulers().TXRulerV_MouseDown(Left, 0, 100, 1000);
    rulers().TXRuler_MouseDown(Left, 0, 1000, 100);
    EXPECT_EQ(answers.shown().size(), shown);
}

TEST_F(Rulers, TheGuideLineRunsThroughAGrabbedTabMarkOrAtTheMouse)
{
    // The text starts 394 twips into the ruler.
    editor().setText(u"a\tb"_s);
    // The mark stands at 1500 in the text and so at 394 + 1500 = 1894 on the ruler. A press 20
    // twips beside it snaps to 1500. One 60 twips beside it misses the band, and the line goes to
    // the mouse at 1954 - 394 = 1560.
    editor().setTabStops({{1500, QTextOption::LeftTab}});
    const struct
    {
        const char *name;
        double x;
        int button;
        int line;
    } cases[] = {{"on the mark", 1894 + 20, Left, 1500},
                 {"just outside the band", 1894 + 60, Left, 1954 - 394},
                 {"far from it", 4000, Left, 4000 - 394},
                 {"right button", 1894, Right, -1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Set to none beforehand, so the right button's -1 means that it drew no line and not that
        // it left one standing.
        host.guideLine = -1;
        rulers().TXRuler_MouseDown(c.button, 0, c.x, 100);
        EXPECT_EQ(host.guideLine, c.line);
        rulers().TXRuler_MouseUp(c.button, 0, c.x, 100);
        EXPECT_EQ(host.guideLine, -1);
    }
    // Below the ruler the line hides.
    rulers().TXRuler_MouseDown(Left, 0, 4000, 100);
    // The press at a height of 100 showed the line; the same button at 400 is below the ruler and
    // takes it away.
    rulers().TXRuler_MouseMove(Left, 0, 4200, 400);
    EXPECT_EQ(host.guideLine, -1);
}

TEST_F(Rulers, ReleasingARulerOffersSaveForAChangeTheUserMayMake)
{
    const struct
    {
        const char *name;
        bool change;
        bool rEdit;
        bool save;
    } cases[] = {{"a change", true, true, true},
                 {"nothing to undo", false, true, false},
                 {"without the edit right", true, false, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        editor().setText(u"Seite"_s);
        // Switching the recording off and on empties the undo history. Otherwise setting the text
        // could count as something to undo and the second case would offer Save.
        editor().setUndoRecording(false);
        editor().setUndoRecording(true);
        if (c.change)
            editor().setParagraphAlignment(TextControl::AlignCenter);
        host.session().rEdit = c.rEdit;
        // Starts as the opposite of what is expected, so the release has to set the state in both
        // directions, on as well as off. It is turned round again before the second ruler.
        host.saveEnabled = !c.save;
        rulers().TXRulerV_MouseUp(Left, 0, 0, 0);
        EXPECT_EQ(host.saveEnabled, c.save);
        host.saveEnabled = !c.save;
        rulers().TXRuler_MouseUp(Left, 0, 0, 0);
        EXPECT_EQ(host.saveEnabled, c.save);
    }
}

TEST_F(Rulers, TheZoomBoxShowsTheEditorsZoom)
{
    platform::CommandTool &box = formatTool(u"Zoom");
    host.zoom = 125;
    rulers().rtfText_ZoomChanged();
    EXPECT_EQ(box.Text(), u"125%"_s);
    // The box already agrees with the zoom, so a second call must not write to it; a write would
    // send the changed signal that the flag below catches.
    box.setText(u"125%"_s);
    bool changed = false;
    QObject::connect(&box, &platform::CommandTool::changed, [&] { changed = true; });
    rulers().rtfText_ZoomChanged();
    EXPECT_FALSE(changed) << "a zoom equal to the box leaves its text";
}
