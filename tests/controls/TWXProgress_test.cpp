/*
 * Drives a progress bar through its layout, updates, reset, colours and stored properties, and
 * reads the result back as element positions in twips, caption text and fill colours. UpdateTo
 * turns a value into a percentage and a fill width, then redraws when that width differs from the
 * one drawn; reaching full is a separate state that Reset leaves again. The tests therefore depend
 * on the order of calls, since an update can be judged only against what the previous one drew.
 */
#include <controls/TWXProgress.h>

#include <platform/runtime/PropertyBag.h>

#include <QApplication>
#include <QPalette>

#include <support/QtGtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace qx;

namespace {

// A bar 2535 twips wide, shown.
class ProgressTest : public ::testing::Test
{
protected:
    ProgressTest()
    {
        container.resize(400, 100);
        bar = new TWXProgress(&container);
        bar->resize(2535 / 15, 40);
        container.show();
    }

    // Element names are looked up as text, and the results are twips, not pixels, so they compare
    // directly with the layout numbers in the tests.
    int left(const char *element) const
    {
        return bar->twipsGeometry(QString::fromLatin1(element)).x();
    }
    int width(const char *element) const
    {
        return bar->twipsGeometry(QString::fromLatin1(element)).width();
    }

    QWidget container;
    TWXProgress *bar = nullptr;
};

} // namespace

TEST_F(ProgressTest, RelayoutSizesTheTroughAndForcesTheHeight)
{
    // The fixture asks for 40 pixels, but the layout forces 24. Of the 2535 twips of width the
    // trough gets 110 less, 2425, and ShpR starts 60 before the trough's end.
    EXPECT_EQ(bar->height(), 24); // 360 twips
    EXPECT_EQ(width("PICBar"), 2425);
    EXPECT_EQ(bar->FullWidth(), 2425);
    EXPECT_EQ(left("ShpR"), 2425 - 60);
    EXPECT_EQ(left("ShpBack2"), 2535 - 100);
    EXPECT_EQ(left("picPnt"), 20);
    EXPECT_EQ(left("shpHid"), -200);
    EXPECT_EQ(width("PICProg"), 0);
    EXPECT_EQ(bar->caption(), u"50%"_s); // the design text until the first update
}

TEST_F(ProgressTest, UpdateMovesTheFillHeadAndCaption)
{
    bar->UpdateTo(50);
    EXPECT_EQ(bar->FillWidth(), 1212); // 1212.5 goes to the even neighbour
    EXPECT_EQ(width("PICProg"), 1212);
    // The head trails the end of the fill by 45 twips, here 1167, while the hidden shape starts
    // exactly where the fill ends.
    EXPECT_EQ(left("picPnt"), 1212 - 45);
    EXPECT_EQ(left("shpHid"), 1212);
    EXPECT_EQ(bar->caption(), u"50%"_s);
    EXPECT_EQ(bar->ShownPercent(), 50);
    // The caption is centred over the fill as it was before this update.
    EXPECT_EQ(width("LBLPer"), 0 + 25);
    bar->UpdateTo(60);
    EXPECT_EQ(width("LBLPer"), 1212 + 25);
    EXPECT_EQ(bar->caption(), u"60%"_s);
}

TEST_F(ProgressTest, SameFillWidthChangesNothing)
{
    bar->resize(12, 24); // 180 twips: a trough of 70, finer than a percent
    ASSERT_EQ(bar->FullWidth(), 70);
    // 51 % of 70 is 35.7, which rounds to 36. As 52 % rounds to 36 too, the second update returns
    // before it touches the caption or the stored percentage.
    bar->UpdateTo(51);
    EXPECT_EQ(bar->caption(), u"51%"_s);
    bar->UpdateTo(52); // 36.4 twips: the same 36 as 51 gave
    EXPECT_EQ(bar->caption(), u"51%"_s);
    EXPECT_EQ(bar->Percent(), 51);
    EXPECT_EQ(bar->ShownPercent(), 51);
}

TEST_F(ProgressTest, CompleteBarIsDrawnOnce)
{
    const struct
    {
        const char *name;
        int value;
        QString caption;
    } cases[] = {{"exactly full", 100, u"100%"_s}, {"above full", 150, u"150%"_s}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        bar->Reset();
        bar->UpdateTo(40);
        bar->UpdateTo(c.value);
        EXPECT_EQ(bar->caption(), c.caption);
        EXPECT_EQ(bar->ShownPercent(), TWXProgress::FullShown);
        // At 150 % the caption tells the true figure, but the fill box stops at the trough's 2425.
        // The caption box also spans the full trough here; the ordinary rule would have given the
        // previous fill of 970 plus 25.
        EXPECT_EQ(width("PICProg"), 2425);
        EXPECT_EQ(width("LBLPer"), 2425);
        EXPECT_EQ(left("picPnt"), 2425 - 60);
        EXPECT_EQ(bar->shapeFill(u"ShpBack2"_s), TWXProgress::Highlight(0x008848C0));
    }
    bar->Reset();
    bar->UpdateTo(100);
    const int head = left("picPnt");
    bar->UpdateTo(100);
    EXPECT_EQ(left("picPnt"), head);
    EXPECT_EQ(bar->caption(), u"100%"_s);
}

TEST_F(ProgressTest, FirstUpdateAtFullStillDrawsTheFill)
{
    bar->UpdateTo(100);
    EXPECT_EQ(bar->caption(), u"100%"_s);
    EXPECT_EQ(width("PICProg"), 2425);
}

TEST_F(ProgressTest, ResetEmptiesTheBar)
{
    bar->UpdateTo(70);
    bar->Reset();
    EXPECT_EQ(bar->caption(), u"0%"_s);
    EXPECT_EQ(bar->ShownPercent(), 0);
    EXPECT_EQ(width("PICProg"), 0);
}

TEST_F(ProgressTest, OutOfRangeValuesAreClamped)
{
    const struct
    {
        const char *name;
        int maxValue;
        int value;
        int fill;
        int percent;
    } cases[] = {
            {"maximum 0 counts as 1", 0, 1, 2425, 100},
            {"negative maximum counts as 1", -5, 1, 2425, 100},
            {"negative value counts as 0", 100, -30, 0, 0},
            {"above 255 % counts as 255 %", 100, 1000, 6184, 255},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        bar->setMaxValue(c.maxValue);
        // Moves the fill away from the expected result where it can: with a maximum of 100 it
        // draws 50 % first, so the negative value has something to clear. With a maximum of 1 the
        // division gives 0. The last row caps at 255 %, 2425 × 2.55 = 6183.75, rounded to 6184.
        bar->UpdateTo(bar->MaxValue() / 2);
        bar->UpdateTo(c.value);
        EXPECT_EQ(bar->FillWidth(), c.fill);
        EXPECT_EQ(bar->Percent(), c.percent);
    }
}

TEST_F(ProgressTest, ColourChangeRepaintsAndEmptiesTheFill)
{
    bar->UpdateTo(50);
    bar->setForeColor(0x0060A0E0);
    EXPECT_EQ(width("PICProg"), 0);
    EXPECT_EQ(bar->shapeFill(u"shpHid"_s), 0x0060A0E0u);
    EXPECT_EQ(bar->shapeFill(u"ShpBack1"_s), TWXProgress::DarkestFill(0x0060A0E0));
    // The same value draws again because the comparison is with the emptied box and not with the
    // last value passed.
    bar->UpdateTo(50); // the fill width differs from the emptied box again
    EXPECT_EQ(width("PICProg"), 1212);
}

TEST(ProgressShades, BandsDarkenDownwardsWithinTheComponentRange)
{
    const QList<quint32> trough = TWXProgress::TroughShades(0x00FF8080);
    ASSERT_EQ(trough.size(), 256);
    EXPECT_EQ(trough.first(), 0x00FF8080u);
    // 255 × 16 × 3.141592 / 256 = 50.07 off red and green, twice that off blue.
    EXPECT_EQ(trough.last(), quint32(78 | (78 << 8) | (155 << 16)));
    const QList<quint32> fill = TWXProgress::FillShades(0x008848C0);
    // Red 0xC0 − 75.1, green 0x48 − 50.07, blue 0x88 − 50.07.
    EXPECT_EQ(fill.last(), quint32(117 | (22 << 8) | (86 << 16)));
    // Components that would fall below 0 or above 255 stay inside.
    EXPECT_EQ(TWXProgress::TroughShades(0x00000000).last(), 0u);
    EXPECT_EQ(TWXProgress::Highlight(0x00FFFFFF), 0x00FFFFFFu);
    // Highlight adds 6 to each component, 0x30 to 0x36 for red in the low byte, and stops at 255,
    // which keeps white unchanged.
    EXPECT_EQ(TWXProgress::Highlight(0x00102030), quint32(0x36 | (0x26 << 8) | (0x16 << 16)));
    EXPECT_EQ(TWXProgress::DarkestFill(0x008848C0), quint32(117 | (22 << 8) | (86 << 16)));
}

TEST_F(ProgressTest, WinColorResolvesSystemColoursOnly)
{
    const QColor face = bar->palette().color(QPalette::Button);
    const quint32 faceOle = quint32(face.red()) | (quint32(face.green()) << 8)
                            | (quint32(face.blue()) << 16);
    EXPECT_EQ(bar->WinColor(0x8000000F), faceOle);
    EXPECT_EQ(bar->WinColor(0x00FF8080), 0x00FF8080u);
}

TEST_F(ProgressTest, BagKeepsThreeColoursAndLeavesDefaultsOut)
{
    platform::PropertyBag defaults;
    bar->WriteProperties(defaults);
    EXPECT_TRUE(defaults.keys().isEmpty());
    bar->setBackColor(0x00101010);
    bar->setForeColor(0x00202020);
    bar->setCaptionColor(0x00303030);
    platform::PropertyBag bag;
    bar->WriteProperties(bag);
    EXPECT_EQ(bag.keys(), (QStringList{u"BackColor"_s, u"ForeColor"_s, u"CaptionColor"_s}));
    // The copy has no parent, so loading the colours must work without a container.
    TWXProgress copy;
    copy.ReadProperties(bag);
    EXPECT_EQ(copy.BackColor(), 0x00101010u);
    EXPECT_EQ(copy.ForeColor(), 0x00202020u);
    EXPECT_EQ(copy.CaptionColor(), 0x00303030u);
}
