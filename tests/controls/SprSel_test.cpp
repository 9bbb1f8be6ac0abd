/*
 * Checks a frame that marks a block with two nested outlines, blinks them on a timer and stretches
 * them over whole rows or columns. The fixture puts the frame in a shown container; the tests
 * place it with SetPosition and read the results from Shp(0), the inner outline, and Shp(1), the
 * outer one. Ticks are driven by calling Tmr_Timer directly, so no test waits for a real timer.
 */
#include <controls/SprSel.h>

#include <platform/runtime/ComError.h>

#include <climits>

#include <support/QtGtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace qx;

namespace {

class SprSelTest : public ::testing::Test
{
protected:
    SprSelTest()
    {
        container.resize(400, 300);
        frame = new SprSel(&container);
        frame->setGeometry(0, 0, 300, 200);
        container.show();
    }
    QRect inner() const { return frame->Shp(0).Bounds; }
    QRect outer() const { return frame->Shp(1).Bounds; }

    QWidget container;
    SprSel *frame = nullptr;
};

} // namespace

TEST_F(SprSelTest, SetPositionNestsTheOutlinesAroundTheBlock)
{
    frame->NixShow = true;
    // The inner outline keeps the block's corner and adds 30 to its size: 900 x 255 becomes 930 x
    // 285. The outer one starts 15 further out and adds 60.
    frame->SetPosition(100, 200, 900, 255, false);
    EXPECT_EQ(inner(), QRect(100, 200, 930, 285));
    EXPECT_EQ(outer(), QRect(85, 185, 960, 315));
    EXPECT_FALSE(frame->NixShow);
    frame->SetPosition(-255, -255, 15, 15, false); // parked out of view
    EXPECT_EQ(inner(), QRect(-255, -255, 45, 45));
    EXPECT_EQ(outer(), QRect(-270, -270, 75, 75));
}

TEST_F(SprSelTest, TicksCrossTheOutlinesAndRestoreThem)
{
    frame->SetPosition(100, 200, 900, 255, false);
    ASSERT_EQ(frame->Phase(), 0);
    frame->Tmr_Timer();
    EXPECT_EQ(frame->Phase(), 1);
    // A tick swaps left and width between the outlines while each keeps its top and height, so
    // they cross; the second tick swaps them back.
    EXPECT_EQ(outer(), QRect(100, 185, 930, 315));
    EXPECT_EQ(inner(), QRect(85, 200, 960, 285));
    frame->Tmr_Timer();
    EXPECT_EQ(inner(), QRect(100, 200, 930, 285));
    EXPECT_EQ(outer(), QRect(85, 185, 960, 315));
}

TEST_F(SprSelTest, TimerShowsAndHidesBothOutlinesAndKeepsThePhase)
{
    frame->Timer(true);
    EXPECT_TRUE(frame->isBlinking());
    EXPECT_TRUE(frame->Shp(0).Visible && frame->Shp(1).Visible);
    frame->Tmr_Timer(); // mid-blink
    frame->Timer(false);
    EXPECT_FALSE(frame->isBlinking());
    EXPECT_FALSE(frame->Shp(0).Visible || frame->Shp(1).Visible);
    // Switching the timer off in mid-blink does not reset the phase, so the blink resumes from 1.
    frame->Timer(true);
    EXPECT_EQ(frame->Phase(), 1);
}

TEST_F(SprSelTest, FillFollowsBackColorUntilColorIsSet)
{
    const struct
    {
        const char *name;
        int backColor;
        std::optional<int> fill;
    } cases[] = {{"-1 removes the fill", -1, std::nullopt},
                 {"a system colour fills", int(0x8000000F), int(0x8000000F)},
                 {"a plain colour fills", 0x00C2FFFF, 0x00C2FFFF}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        frame->setBackColor(c.backColor);
        EXPECT_EQ(frame->Shp(0).FillColor, c.fill);
        EXPECT_EQ(frame->BackColor(), c.backColor);
        EXPECT_EQ(frame->Shp(0).FillColor, c.fill); // reading changes nothing
    }
    frame->setBackColor(0x00C2FFFF);
    // An outline colour takes the fill away again and goes to both outlines.
    frame->setColor(0x6400);
    EXPECT_FALSE(frame->Shp(0).FillColor);
    EXPECT_EQ(frame->Shp(0).BorderColor, 0x6400);
    EXPECT_EQ(frame->Shp(1).BorderColor, 0x6400);
}

TEST_F(SprSelTest, WholeColumnsOrRowsReachPastAResizedControl)
{
    const struct
    {
        const char *name;
        int row, col;
        bool fullSelection;
        QRect inner, outer;
    } cases[] = {
            {"whole columns grow down",
             -1,
             2,
             true,
             QRect(100, 200, 930, 3030),
             QRect(85, 185, 960, 3060)},
            {"whole rows grow right",
             3,
             -1,
             true,
             QRect(100, 200, 4530, 285),
             QRect(85, 185, 4560, 315)},
            {"not a full selection",
             -1,
             -1,
             false,
             QRect(100, 200, 930, 285),
             QRect(85, 185, 960, 315)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Starting at 100 x 100 makes the later setGeometry a real resize. The selected direction
        // then measures the new size plus 30: 3000 gives 3030 for columns, 4500 gives 4530 for
        // rows.
        frame->setGeometry(0, 0, 100, 100);
        frame->Row = c.row;
        frame->Col = c.col;
        frame->SetPosition(100, 200, 900, 255, c.fullSelection);
        frame->setGeometry(0, 0, 4500 / 15, 3000 / 15);
        EXPECT_EQ(inner(), c.inner);
        EXPECT_EQ(outer(), c.outer);
    }
}

TEST_F(SprSelTest, OverflowIsRaisedAndTheOutlinesStay)
{
    frame->SetPosition(100, 200, 900, 255, false);
    try {
        // The inner width would be INT_MAX - 20 + 30, ten past the range. The call must throw
        // before it changes the inner outline, so the old position is still there below.
        frame->SetPosition(10, 10, INT_MAX - 20, 10, false);
        FAIL() << "no overflow";
    } catch (const platform::ComError &e) {
        EXPECT_EQ(e.Number, 6);
    }
    EXPECT_EQ(inner(), QRect(100, 200, 930, 285));
}

TEST_F(SprSelTest, TakesNoInput)
{
    EXPECT_FALSE(frame->isEnabled());
    EXPECT_EQ(frame->focusPolicy(), Qt::NoFocus);
    EXPECT_TRUE(frame->testAttribute(Qt::WA_TransparentForMouseEvents));
}
