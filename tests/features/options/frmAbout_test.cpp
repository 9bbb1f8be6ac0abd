/*
 * Checks the about window in its three modes: splash, about box and no splash. The mode is given
 * to Init, which also sizes, places and shows the window; for the about box it runs modally and
 * returns only once the box is closed. Sizes are given in twips, 15 to the pixel, against a fake
 * screen of fixed size, so the expected pixels do not depend on the real display.
 */
#include <features/options/frmAbout.h>

#include <controls/TWXLineHover.h>
#include <controls/TWXPane.h>
#include <core/GlobalMessages.h>
#include <support/FakeScreens.h>
#include <support/MsgBoxAnswers.h>

#include <gtest/gtest.h>

#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QPalette>
#include <QTest>

using namespace Qt::StringLiterals;

namespace qx {
namespace {

class AboutBoxTest : public ::testing::Test
{
protected:
    // Measures 15360 by 11520 twips. It is a member, so it is in place before a test builds its
    // window.
    test::FakeScreens screens{{test::FakeScreens::monitor(0, 0, 1024, 768)}};
};

TEST_F(AboutBoxTest, TheSplashShowsTheUpperPartAndTakesNoClicks)
{
    frmAbout splash;
    splash.Init(frmAbout::Splash);
    EXPECT_TRUE(splash.isVisible());
    EXPECT_FALSE(splash.isModal());
    EXPECT_FALSE(splash.isEnabled());
    EXPECT_FALSE(splash.hovAct->isVisible());
    // 3495 twips of pane and one pixel.
    EXPECT_EQ(splash.height(), 233 + 1);
    EXPECT_EQ(splash.width(), 433 + 1);
    EXPECT_EQ(splash.lblVersion->text(), u"Version "_s + Global::ProgramVersion());
}

TEST_F(AboutBoxTest, TheSplashShowsItsTextsAsDarkAsTheAboutBox)
{
    // The splash is a disabled window, yet its logo and version line are not greyed out.
    frmAbout splash;
    splash.Init(frmAbout::Splash);
    ASSERT_FALSE(splash.isEnabled());
    // Serves as the reference picture: the same labels in a window that is enabled, never
    // initialised and never shown.
    frmAbout enabled;
    enabled.setEnabled(true);
    for (const QString &name : {u"imgLogoEN"_s, u"lblVersion"_s}) {
        SCOPED_TRACE(name.toStdString());
        auto *shown = splash.findChild<QLabel *>(name);
        auto *twin = enabled.findChild<QLabel *>(name);
        ASSERT_TRUE(shown && twin);
        EXPECT_EQ(shown->grab().toImage(), twin->grab().toImage());
    }
}

TEST_F(AboutBoxTest, OnAScreenOf1024PixelsTheBoxStandsAtLeft4432Twips)
{
    frmAbout splash;
    splash.Init(frmAbout::Splash);
    // The pane is 433 pixels or 6495 twips wide: (15360 - 6495) / 2 = 4432.5, cut to 4432. In
    // pixels that is 4432 / 15 = 295.
    EXPECT_EQ(splash.positionTwips().x(), 4432);
    // (11520 - 3495 - 1410) \ 2: 47 pixels above the centre.
    EXPECT_EQ(splash.positionTwips().y(), 3307);
    EXPECT_EQ(splash.x(), 295);
}

TEST_F(AboutBoxTest, WithoutASplashTheWindowStaysOffScreenAndHidden)
{
    auto *none = new frmAbout;
    none->Init(frmAbout::NoSplash);
    EXPECT_FALSE(none->isVisible());
    // The right edge lies left of coordinate 0, so no part of the window would be on screen even
    // if it were shown.
    EXPECT_LT(none->geometry().right(), 0);
    delete none; // unloading it later is harmless
}

TEST_F(AboutBoxTest, TheAboutBoxIsModalAndItsCloseLinkClosesIt)
{
    test::MsgBoxAnswers answers;
    bool checked = false;
    // Has to be queued before Init, which blocks until the box is closed. The flag proves that the
    // checks inside really ran.
    answers.answerWith([&checked](QDialog &dialog) {
        auto &about = static_cast<frmAbout &>(dialog);
        EXPECT_TRUE(about.isEnabled());
        EXPECT_TRUE(about.hovAct->isVisible());
        // 3900 twips of pane and one pixel.
        EXPECT_EQ(about.height(), 260 + 1);
        EXPECT_EQ(about.hovAct->Caption(), u"Close"_s);
        checked = true;
        Q_EMIT about.hovAct->Click();
        // The link takes effect during the signal itself, so the result is already set on the next
        // line.
        EXPECT_EQ(about.result(), QDialog::Accepted);
    });
    frmAbout about;
    about.Init(frmAbout::AboutBox);
    EXPECT_TRUE(checked);
    EXPECT_EQ(answers.shown().size(), 1);
}

} // namespace
} // namespace qx
