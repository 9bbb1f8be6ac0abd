// The balloon tips: shown after their delay near the mouse, gone after the auto-hide time, when
// switched off or when the mouse leaves the control; a repeated tip keeps running.
#include <core/cTooltips.h>

#include <support/ManualTipTimers.h>
#include <support/QtGtest.h>

#include <QApplication>
#include <QEnterEvent>
#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QTest>
#include <QToolTip>
#include <QWidget>

using namespace Qt::Literals::StringLiterals;
using namespace qx;

namespace {

// Starts every test with a balloon window created and one tool, the control, registered. Time does
// not pass by itself: passShowDelay() and passAutoHide() let a running timer expire, and
// passShowDelay() returns false when no delay is running, which is how the tests prove that no tip
// is pending.
class Tooltips : public testing::Test
{
protected:
    void SetUp() override
    {
        control.resize(300, 200);
        control.show();
        // A shown window reaches the screen some time after show(), hence the wait. ASSERT needs a
        // function returning void, so this cannot move into a constructor.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&control));
        tips.Create(nullptr, cTooltips::TTS_BALLOON);
        tips.AddTool4Spread(&control, nullptr, 0, {});
    }

    // The order matters: tips takes its timers from this object and must be destroyed before it.
    // The control, declared last, goes first, while tips still exists to drop its tool.
    test::ManualTipTimers timers;
    cTooltips tips{timers.factory()};
    QWidget control;
};

} // namespace

TEST_F(Tooltips, ATipShowsOnlyAfterItsDelayAndGoesAfterItsAutoHideTime)
{
    tips.AddTool4Spread(&control, nullptr, 0, {});
    // The two numbers are milliseconds: the delay before showing and the time until the tip hides
    // itself.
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

// A tip counts as the same when text, title and control are repeated. It then neither restarts the
// delay nor hides, which keeps it from flickering while the mouse moves within a cell.
TEST_F(Tooltips, TheSameTipAgainKeepsRunningAndANewOneStartsItsOwnDelay)
{
    tips.ErzeugeTTip(u"https://example.org"_s, u"Web address"_s, &control, 500, 8000);
    ASSERT_TRUE(timers.passShowDelay());
    // Every mouse move over the same cell asks again: the shown tip stays.
    tips.ErzeugeTTip(u"https://example.org"_s, u"Web address"_s, &control, 500, 8000);
    EXPECT_TRUE(tips.isShown());
    EXPECT_FALSE(timers.showDelay().running);
    EXPECT_TRUE(timers.autoHide().running);

    // Another text hides the shown tip at once, not when the new delay is over.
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
    // Switching off stopped the running delay, so there is nothing left to expire.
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
    // The very same tip, yet it starts a new delay: once hidden by the leave event it no longer
    // counts as running.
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
    // Moving the grid's tool to another control is enough to hide the tip; no new tip has been
    // asked for yet.
    tips.AddTool4Spread(&other, nullptr, 0, {});
    EXPECT_FALSE(tips.isShown());
    // The first control's leave no longer concerns the tips.
    tips.ErzeugeTTip(u"Text"_s, u"Title"_s, &other, 100, 32000);
    ASSERT_TRUE(timers.passShowDelay());
    QEvent leave(QEvent::Leave);
    // Had the first control still been watched, this event would hide the tip of the other one.
    QApplication::sendEvent(&control, &leave);
    EXPECT_TRUE(tips.isShown());
}

// A top byte of 0x80 makes the low byte an index of a system colour. Otherwise the low byte is
// red, the next green and the third blue: 0x0000FF gives red 255, 0xFF0000 blue 255, and
// 0x01000018 red 0x18, its top byte being ignored.
TEST_F(Tooltips, ColoursTakeSystemColoursByIndexAndShowOnTheBalloon)
{
    struct Case
    {
        const char *name;
        int back, fore;
        QColor shownBack, shownFore;
    };
    // The expected system colours come from the running palette, so the test does not depend on a
    // theme.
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
        // BackColor() returns the resolved colour, not the index that was set, so it is unpacked
        // byte by byte from red upwards.
        EXPECT_EQ(QColor(tips.BackColor() & 0xFF,
                         (tips.BackColor() >> 8) & 0xFF,
                         (tips.BackColor() >> 16) & 0xFF),
                  c.shownBack.toRgb());
        const QWidget *balloon = tips.balloon();
        ASSERT_TRUE(balloon);
        // The balloon is already open, so a new colour has to reach it without another tip.
        // toRgb() is needed because QColor also compares the colour model, not just the shade.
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
    // The low number fills the lower 16 bits and the high one the upper: 2 and 1 give 0x00020001,
    // 50 and 100 give 0x00320064. With a low of -1 the sign must not spill into the upper half, so
    // the result is 0x0000FFFF and not -1.
    for (const Case &c : {Case{1, 2, 0x00020001},
                          Case{-1, 0, 0x0000FFFF},
                          Case{0, -1, int(0xFFFF0000)},
                          Case{100, 50, 0x00320064}})
        EXPECT_EQ(cTooltips::MakeLong(c.low, c.high), c.value);
    EXPECT_EQ(cTooltips::GetShellVersion(), 0);
}

// Calls made before Create are dropped, not kept for later: no tool is counted, no delay runs and
// there is no balloon.
TEST(TooltipsWindow, NothingWorksBeforeCreateAndCreateStartsAfresh)
{
    test::ManualTipTimers timers;
    cTooltips tips{timers.factory()};
    QWidget control;
    control.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&control));
    tips.AddTool(&control, nullptr, 0, u"Text"_s);
    tips.ErzeugeTTip(u"Text"_s, u"Title"_s, &control, 100, 8000);
    EXPECT_EQ(tips.ToolCount(), 0);
    EXPECT_FALSE(tips.Enabled());
    EXPECT_FALSE(timers.passShowDelay());
    EXPECT_EQ(tips.balloon(), nullptr);

    const struct
    {
        const char *name;
        int flags;
        bool balloon;
    } cases[] = {{"balloon tips on", cTooltips::TTS_BALLOON, true},
                 {"balloon tips off", cTooltips::TTS_NOANIMATE, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        tips.Create(&control, c.flags);
        EXPECT_TRUE(tips.isCreated());
        EXPECT_EQ(tips.isBalloonStyle(), c.balloon);
        EXPECT_TRUE(tips.Enabled());
        EXPECT_EQ(tips.Icon(), cTooltips::TTI_NONE);
        EXPECT_EQ(tips.Title(), QString());
        EXPECT_EQ(tips.ToolCount(), 0);
        // Leaves a tool, a title and an icon behind, so the checks at the top of the next round
        // prove that Create clears them.
        tips.AddTool(&control, nullptr, 0, {});
        tips.setTitle(u"Hinweis"_s);
        tips.setIcon(cTooltips::TTI_WARNING);
        // A second Create forgets the tools of the first.
    }
    // Both rounds added a tool, but only the one added after the last Create counts.
    EXPECT_EQ(tips.ToolCount(), 1);
}

TEST_F(Tooltips, ToolsAreFoundByTheirControl)
{
    QWidget text;
    text.resize(200, 100);
    {
        QWidget gone;
        tips.AddTool(&text, &control, 0, {});
        tips.AddTool(&gone, &control, 0, {});
        // The fixture's control, text and gone make three.
        EXPECT_EQ(tips.ToolCount(), 3);
    }
    // A tool goes with its control.
    EXPECT_EQ(tips.ToolCount(), 2);
    // Stays unregistered throughout, to show what the calls do with a control they do not know.
    QWidget never;
    const struct
    {
        const char *name;
        QWidget *ctl;
        QPoint at;
        bool hit;
    } cases[] = {{"inside the control", &text, {10, 10}, true},
                 {"outside the control", &text, {250, 10}, false},
                 {"a control without a tool", &never, {10, 10}, false}};
    // Without a rectangle of its own the tool covers its whole control, here 200 by 100, so x =
    // 250 misses.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(tips.HitTest(c.ctl, c.at.x(), c.at.y()), c.hit);
    }
    // The numbers are left, top, right and bottom, with the right and bottom edges outside: 50,20
    // hits and 100,40 does not. Read as width and height, the area would reach to 150,60 and
    // 100,40 would hit.
    tips.SetToolRect(&text, 50, 20, 100, 40);
    EXPECT_FALSE(tips.HitTest(&text, 10, 10));
    EXPECT_TRUE(tips.HitTest(&text, 50, 20));
    EXPECT_FALSE(tips.HitTest(&text, 100, 40));
    // Removes one of the two tools left; deleting the unregistered control changes nothing, so one
    // remains. The point tested next lay inside the rectangle set above.
    tips.DeleteTool(&text);
    tips.DeleteTool(&never);
    EXPECT_EQ(tips.ToolCount(), 1);
    EXPECT_FALSE(tips.HitTest(&text, 60, 30));
}

// AddTool4Spread keeps a single tool: for the same control it adds none, for another it replaces
// the old one. AddTool, in contrast, adds one for each control.
TEST_F(Tooltips, AGridHasOneToolWhateverTimesItIsRegistered)
{
    tips.AddTool4Spread(&control, nullptr, 0, {});
    EXPECT_EQ(tips.ToolCount(), 1);
    // The grid's control was replaced: the old one's tool goes, the new one has one.
    QWidget replaced;
    tips.AddTool4Spread(&replaced, nullptr, 0, {});
    EXPECT_EQ(tips.ToolCount(), 1);
    EXPECT_TRUE(tips.HitTest(&replaced, 0, 0));
    EXPECT_FALSE(tips.HitTest(&control, 0, 0));
}

TEST_F(Tooltips, TipTextOfAnUnknownControlKeepsTheLastText)
{
    tips.ErzeugeTTip(u"Erste Notiz"_s, u"From Jürgen"_s, &control, 100, 32000);
    ASSERT_TRUE(timers.passShowDelay());
    QWidget never;
    // Ignored for lack of a tool. The ignored text must not be remembered as the last one either,
    // or the repeated hint below would count as new and start its delay.
    tips.SetTipText(&never, u"Andere"_s);
    EXPECT_EQ(tips.shownText(), u"Erste Notiz"_s);
    // The last text is still the shown one: the same hint again is no new hint.
    tips.ErzeugeTTip(u"Erste Notiz"_s, u"From Jürgen"_s, &control, 100, 32000);
    EXPECT_FALSE(timers.showDelay().running);
    // For a registered control the open balloon changes in place, without a new delay.
    tips.SetTipText(&control, u"Geändert"_s);
    EXPECT_EQ(tips.shownText(), u"Geändert"_s);
}

TEST_F(Tooltips, AHintForAControlWithoutAToolDoesNotShow)
{
    QWidget never;
    never.show();
    tips.setEnabled(false);
    tips.ErzeugeTTip(u"Text"_s, u"Title"_s, &never, 100, 8000);
    // Asking for a hint switches the tips back on even when the control has no tool and nothing
    // can be shown.
    EXPECT_TRUE(tips.Enabled());
    EXPECT_FALSE(timers.passShowDelay());
    EXPECT_FALSE(tips.isShown());
}

TEST_F(Tooltips, TitleAndIconShowAboveTheText)
{
    tips.ErzeugeTTip(u"Text"_s, u"Web address"_s, &control, 100, 8000);
    ASSERT_TRUE(timers.passShowDelay());
    // Found by its object name, which the balloon therefore has to keep. The pointer is used
    // through the whole loop, so setIcon must update this label and not replace it.
    const auto *icon = tips.balloon()->findChild<QLabel *>(u"icon"_s);
    ASSERT_TRUE(icon);
    const struct
    {
        const char *name;
        int icon;
        bool pictured;
    } cases[] = {{"none", 0, false},
                 {"information", 1, true},
                 {"warning", 2, true},
                 {"error", 3, true},
                 {"beyond the four", 4, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        tips.setIcon(c.icon);
        EXPECT_EQ(tips.Icon(), c.icon);
        // Asks whether the label would be visible within the balloon, independent of the balloon's
        // own state on the screen.
        EXPECT_EQ(icon->isVisibleTo(tips.balloon()), c.pictured);
        EXPECT_EQ(!icon->pixmap().isNull(), c.pictured);
    }
    // Titles are shown literally, tags included; as rich text the tags would disappear from view.
    tips.setTitle(u"<b>Müller's</b>"_s);
    EXPECT_EQ(tips.shownTitle(), u"<b>Müller's</b>"_s);
    EXPECT_EQ(tips.balloon()->findChild<QLabel *>(u"title"_s)->textFormat(), Qt::PlainText);
}

TEST_F(Tooltips, DelaysByModeWithTheirDefaults)
{
    const struct
    {
        const char *name;
        int mode, byDefault;
    } cases[] = {{"reshow", cTooltips::TTDT_RESHOW, 100},
                 {"automatic hiding", cTooltips::TTDT_AUTOPOP, 5000},
                 {"initial", cTooltips::TTDT_INITIAL, 500}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(tips.GetDelayTime(c.mode), c.byDefault);
        tips.SetDelayTime(c.mode, 1234);
        EXPECT_EQ(tips.GetDelayTime(c.mode), 1234);
        // -1 restores the default of this one mode, so 1234 becomes 100, 5000 or 500 again.
        tips.SetDelayTime(c.mode, -1);
        EXPECT_EQ(tips.GetDelayTime(c.mode), c.byDefault);
    }
    tips.ErzeugeTTip(u"Text"_s, u"Title"_s, &control, 100, 32000);
    // The delays handed to ErzeugeTTip replace those stored for the two modes; they can be read
    // back here.
    EXPECT_EQ(tips.GetDelayTime(cTooltips::TTDT_INITIAL), 100);
    EXPECT_EQ(tips.GetDelayTime(cTooltips::TTDT_AUTOPOP), 32000);
}

TEST_F(Tooltips, HideTipsHidesTheShownHint)
{
    tips.ErzeugeTTip(u"Text"_s, u"Title"_s, &control, 100, 8000);
    ASSERT_TRUE(timers.passShowDelay());
    tips.HideTips();
    EXPECT_FALSE(tips.isShown());
    // The timer has to stop with the hint, or it could later expire on a different one.
    EXPECT_FALSE(timers.autoHide().running);
}

// A tool added with a text of its own needs no ErzeugeTTip: the enter event starts the delay and
// the leave event hides the tip.
TEST_F(Tooltips, AToolsOwnTextShowsWhenTheMouseComesOntoIt)
{
    QWidget withText(&control);
    withText.setGeometry(0, 0, 100, 50);
    withText.show();
    tips.AddTool(&withText, &control, 0, u"Eigener Text"_s);
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(&withText, &enter);
    // No delay was given, so the default of the initial mode applies.
    EXPECT_EQ(timers.showDelay().ms, 500);
    ASSERT_TRUE(timers.passShowDelay());
    EXPECT_EQ(tips.shownText(), u"Eigener Text"_s);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&withText, &leave);
    EXPECT_FALSE(tips.isShown());
    // Switched off, coming onto it shows nothing.
    tips.setEnabled(false);
    QApplication::sendEvent(&withText, &enter);
    // Unlike ErzeugeTTip, an enter event does not switch the tips on again.
    EXPECT_FALSE(timers.passShowDelay());
}

TEST_F(Tooltips, LongHintsWrapAtTheMaximumWidth)
{
    const QString text = u"Ein langer Kommentar über die Zahlen des dritten Quartals, "
                         u"den Anna Müller für die Besprechung geschrieben hat."_s;
    // Sets the text without showing it; the sizes can be asked for before any balloon is open.
    tips.SetTipText(&control, text);
    // -1 means no limit, so the height taken next is that of a single line.
    EXPECT_EQ(tips.MaxTipWidth(), -1);
    const int oneLine = tips.GetTooltipHeight(&control);
    tips.setMaxTipWidth(120);
    EXPECT_EQ(tips.MaxTipWidth(), 120);
    // The limit applies to the text alone, so the margins are taken off the window's width before
    // comparing.
    const int textWidth = tips.TextWidthFromToolTipWidth(tips.GetTooltipWidth(&control));
    EXPECT_LE(textWidth, 120);
    EXPECT_GT(tips.GetTooltipHeight(&control), oneLine * 2);
    tips.ErzeugeTTip(text, u"From Anna"_s, &control, 100, 8000);
    ASSERT_TRUE(timers.passShowDelay());
    // The computed size has to be the real one, since callers can ask for it before the balloon
    // opens.
    EXPECT_EQ(tips.balloon()->width(), tips.GetTooltipWidth(&control));
    EXPECT_EQ(tips.balloon()->height(), tips.GetTooltipHeight(&control));
    QWidget never;
    EXPECT_EQ(tips.GetTooltipWidth(&never), 0);
    EXPECT_EQ(tips.GetTooltipHeight(&never), 0);
}

TEST_F(Tooltips, WindowSizesFromTextAndBackFollowTheMargins)
{
    const QFont font(u"DejaVu Sans"_s, 9);
    const QString text = u"Größe"_s;
    const QFontMetrics metrics(font);
    const struct
    {
        const char *name;
        int left, top, right, bottom;
    } cases[] = {{"no margins of its own", 0, 0, 0, 0}, {"wide margins", 10, 4, 12, 6}};
    // With the wide margins the window is at least 10 + 12 = 22 wider and 4 + 6 = 10 higher than
    // the text.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        tips.setMarginLeft(c.left);
        tips.setMarginTop(c.top);
        tips.setMarginRight(c.right);
        tips.setMarginBottom(c.bottom);
        EXPECT_EQ(tips.MarginLeft(), c.left);
        EXPECT_EQ(tips.MarginTop(), c.top);
        EXPECT_EQ(tips.MarginRight(), c.right);
        EXPECT_EQ(tips.MarginBottom(), c.bottom);
        const int width = tips.ToolTipWidthFromText(font, text);
        const int height = tips.ToolTipHeightFromText(font, text);
        // Only a lower bound, as the window may add space of its own. The way back below must be
        // exact, so both directions have to use the same allowance.
        EXPECT_GE(width, metrics.horizontalAdvance(text) + c.left + c.right);
        EXPECT_GE(height, metrics.height() + c.top + c.bottom);
        EXPECT_EQ(tips.TextWidthFromToolTipWidth(width), metrics.horizontalAdvance(text));
        EXPECT_EQ(tips.TextHeightFromToolTipHeight(height), metrics.height());
    }
    tips.setMarginLeft(0);
    // The right margin is still 12 here, but it is in both widths and cancels out, leaving just
    // the advance of the text.
    EXPECT_EQ(tips.ToolTipWidthFromText(font, text) - tips.ToolTipWidthFromText(font, {}),
              metrics.horizontalAdvance(text));
}
