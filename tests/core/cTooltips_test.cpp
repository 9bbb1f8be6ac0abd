// The balloon tips: shown after their delay near the mouse, gone after the auto-hide time, when
// switched off or when the mouse leaves the control; a repeated tip keeps running.
#include <core/cTooltips.h>

#include <support/ManualTipTimers.h>
#include <support/QtGtest.h>

#include <QApplication>
#include <QEvent>
#include <QTest>
#include <QToolTip>
#include <QWidget>

using namespace Qt::Literals::StringLiterals;
using namespace qx;

namespace {

class Tooltips : public testing::Test
{
protected:
    void SetUp() override
    {
        control.resize(300, 200);
        control.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&control));
    }

    test::ManualTipTimers timers;
    cTooltips tips{timers.factory()};
    QWidget control;
};

} // namespace

TEST_F(Tooltips, ATipShowsOnlyAfterItsDelayAndGoesAfterItsAutoHideTime)
{
    tips.AddTool4Spread(&control, nullptr, 0, {});
    tips.ErzeugeTTip(u"Bitte prüfen: Müller's Rechnung"_s, u"From Anna"_s, &control, 100, 32000);
    EXPECT_TRUE(tips.Enabled());
    EXPECT_FALSE(tips.isShown());
    EXPECT_EQ(timers.showDelay().ms, 100);
    ASSERT_TRUE(timers.passShowDelay());
    EXPECT_TRUE(tips.isShown());
    EXPECT_EQ(tips.shownTitle(), u"From Anna"_s);
    EXPECT_EQ(tips.shownText(), u"Bitte prüfen: Müller's Rechnung"_s);
    EXPECT_EQ(timers.autoHide().ms, 32000);
    ASSERT_TRUE(timers.passAutoHide());
    EXPECT_FALSE(tips.isShown());
}

TEST_F(Tooltips, TheSameTipAgainKeepsRunningAndANewOneStartsItsOwnDelay)
{
    tips.ErzeugeTTip(u"https://example.org"_s, u"Web address"_s, &control, 500, 8000);
    ASSERT_TRUE(timers.passShowDelay());
    // Every mouse move over the same cell asks again: the shown tip stays.
    tips.ErzeugeTTip(u"https://example.org"_s, u"Web address"_s, &control, 500, 8000);
    EXPECT_TRUE(tips.isShown());
    EXPECT_FALSE(timers.showDelay().running);
    EXPECT_TRUE(timers.autoHide().running);

    tips.ErzeugeTTip(u"/srv/Ablage/"_s, u"(Folder Shortcut)"_s, &control, 500, 8000);
    EXPECT_FALSE(tips.isShown());
    ASSERT_TRUE(timers.passShowDelay());
    EXPECT_EQ(tips.shownTitle(), u"(Folder Shortcut)"_s);
}

TEST_F(Tooltips, SwitchedOffATipGoesAndItsDelayEndsWithoutShowingIt)
{
    tips.ErzeugeTTip(u"Text"_s, u"Title"_s, &control, 100, 32000);
    tips.setEnabled(false);
    EXPECT_FALSE(tips.Enabled());
    EXPECT_FALSE(timers.passShowDelay());
    EXPECT_FALSE(tips.isShown());
    // Back on by the same tip: it comes again.
    tips.ErzeugeTTip(u"Text"_s, u"Title"_s, &control, 100, 32000);
    ASSERT_TRUE(timers.passShowDelay());
    EXPECT_TRUE(tips.isShown());
}

TEST_F(Tooltips, LeavingTheControlHidesTheTipAndComingBackShowsItAgain)
{
    tips.AddTool4Spread(&control, nullptr, 0, {});
    tips.ErzeugeTTip(u"Text"_s, u"Title"_s, &control, 100, 32000);
    ASSERT_TRUE(timers.passShowDelay());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&control, &leave);
    EXPECT_FALSE(tips.isShown());
    tips.ErzeugeTTip(u"Text"_s, u"Title"_s, &control, 100, 32000);
    ASSERT_TRUE(timers.passShowDelay());
    EXPECT_TRUE(tips.isShown());
}

TEST_F(Tooltips, ATipForAnotherControlReplacesTheShownOne)
{
    QWidget other;
    other.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
    tips.ErzeugeTTip(u"Text"_s, u"Title"_s, &control, 100, 32000);
    ASSERT_TRUE(timers.passShowDelay());
    tips.AddTool4Spread(&other, nullptr, 0, {});
    EXPECT_FALSE(tips.isShown());
    // The first control's leave no longer concerns the tips.
    tips.ErzeugeTTip(u"Text"_s, u"Title"_s, &other, 100, 32000);
    ASSERT_TRUE(timers.passShowDelay());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&control, &leave);
    EXPECT_TRUE(tips.isShown());
}

TEST_F(Tooltips, ColoursTakeSystemColoursByIndexAndShowOnTheBalloon)
{
    struct Case
    {
        const char *name;
        int back, fore;
        QColor shownBack, shownFore;
    };
    const QPalette tip = QToolTip::palette();
    const Case cases[] = {
            {"system tooltip colours",
             int(0x80000018),
             int(0x80000017),
             tip.color(QPalette::ToolTipBase),
             tip.color(QPalette::ToolTipText)},
            {"plain values are blue-green-red",
             0x0000FF,
             0xFF0000,
             QColor(255, 0, 0),
             QColor(0, 0, 255)},
            {"a top byte other than 0x80 is no system colour",
             0x01000018,
             0x00000000,
             QColor(0x18, 0, 0),
             QColor(0, 0, 0)},
    };
    tips.AddTool4Spread(&control, nullptr, 0, {});
    tips.ErzeugeTTip(u"Text"_s, u"Title"_s, &control, 100, 8000);
    ASSERT_TRUE(timers.passShowDelay());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        tips.setBackColor(c.back);
        tips.setForeColor(c.fore);
        EXPECT_EQ(QColor(tips.BackColor() & 0xFF,
                         (tips.BackColor() >> 8) & 0xFF,
                         (tips.BackColor() >> 16) & 0xFF),
                  c.shownBack.toRgb());
        const QWidget *balloon = tips.balloon();
        ASSERT_TRUE(balloon);
        EXPECT_EQ(balloon->palette().color(QPalette::Window), c.shownBack.toRgb());
        EXPECT_EQ(balloon->palette().color(QPalette::WindowText), c.shownFore.toRgb());
    }
}

TEST(TooltipsValues, MakeLongAndShellVersion)
{
    struct Case
    {
        qint16 low, high;
        int value;
    };
    for (const Case &c : {Case{1, 2, 0x00020001},
                          Case{-1, 0, 0x0000FFFF},
                          Case{0, -1, int(0xFFFF0000)},
                          Case{100, 50, 0x00320064}})
        EXPECT_EQ(cTooltips::MakeLong(c.low, c.high), c.value);
    EXPECT_EQ(cTooltips::GetShellVersion(), 0);
}
