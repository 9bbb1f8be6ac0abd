// The balloon tips: shown after their delay near the mouse, gone after the auto-hide time, when
// switched off or when the mouse leaves the control; a repeated tip keeps running.
#include <core/cTooltips.h>

#include <support/ManualTipTimers.h>
#include <support/QtGtest.h>

#include <QApplication>
#include <QEvent>
#include <QTest>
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
