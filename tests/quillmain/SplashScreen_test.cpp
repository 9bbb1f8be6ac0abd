// The splash screen while the program starts and the about box of the Help menu, in the real
// program.
#include <features/options/frmAbout.h>

#include <controls/TWXLineHover.h>
#include <platform/commandbars/CommandBars.h>
#include <support/QtGtest.h>
#include <support/RunningProgram.h>

#include <QApplication>
#include <QDialog>

using namespace Qt::StringLiterals;

namespace qx {
namespace {

// Counts the splash windows that come onto the screen and whether they took input.
class SplashWatch final : public QObject
{
public:
    SplashWatch() { qApp->installEventFilter(this); }
    ~SplashWatch() override { qApp->removeEventFilter(this); }

    int shown = 0;
    int enabledWhenShown = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched->objectName() == u"frmAbout"_s) {
            ++shown;
            if (static_cast<QWidget *>(watched)->isEnabled())
                ++enabledWhenShown;
        }
        return false;
    }
};

int aboutWindowsLeft()
{
    int count = 0;
    for (QWidget *w : QApplication::topLevelWidgets())
        count += w->objectName() == u"frmAbout"_s ? 1 : 0;
    return count;
}

struct StartCase
{
    const char *name;
    QString argument;
    QList<std::pair<QString, QVariant>> settings;
    int splashes;
};

TEST(SplashScreen, TheStartShowsTheSplashUnlessSwitchedOffOrStartedToTheTray)
{
    const QList<StartCase> cases{
            {"default start", {}, {}, 1},
            {"splash switched off", {}, {{u"SplashScrn"_s, 0}}, 0},
            {"started to the tray", u"/tray"_s, {}, 0},
    };
    for (const StartCase &c : cases) {
        SCOPED_TRACE(c.name);
        SplashWatch watch;
        test::RunningProgram::Start start;
        start.argument = c.argument;
        start.settings = c.settings;
        test::RunningProgram program(start);
        EXPECT_EQ(watch.shown, c.splashes);
        // The splash takes no clicks.
        EXPECT_EQ(watch.enabledWhenShown, 0);
        // Once the main window stands the splash is gone.
        EXPECT_EQ(aboutWindowsLeft(), 0);
    }
}

TEST(SplashScreen, AboutInTheHelpMenuShowsTheBoxUntilItsCloseLinkIsClicked)
{
    test::RunningProgram program;
    bool checked = false;
    program.answers().answerWith([&checked](QDialog &dialog) {
        auto *about = qobject_cast<frmAbout *>(&dialog);
        ASSERT_TRUE(about);
        EXPECT_TRUE(about->isEnabled());
        EXPECT_TRUE(about->hovAct->isVisible());
        checked = true;
        Q_EMIT about->hovAct->Click();
    });
    program.clickMenuItem(program.mainBars(), u"mnuHilfe"_s, u"About"_s);
    EXPECT_TRUE(checked);
    EXPECT_EQ(aboutWindowsLeft(), 0);
}

} // namespace
} // namespace qx
