/*
 * Opens the update window through Global::Main on the fixture's program folders, then clicks its
 * links or navigates its page view and checks the page, the buttons, the log and the message
 * boxes. The update folder setting has to be in place before the window opens, because the place
 * of the log follows from it. Tests that need a server page or a search put in a function of their
 * own. A window that closes is deleted by a posted event, and as no event loop runs here, the
 * tests deliver that event themselves.
 */
#include "LookoutFixture.h"

#include <update/checker/LookoutStart.h>
#include <update/checker/UpdateBrowser.h>
#include <update/checker/frmUpdates.h>

#include <controls/TWXFrame.h>
#include <controls/TWXLineHover.h>

#include <support/MsgBoxAnswers.h>

#include <QApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>

using namespace qx;
using namespace Qt::Literals::StringLiterals;

namespace {

class frmUpdatesTest : public test::LookoutFixture
{
protected:
    frmUpdatesTest() { setUpdateFolderSetting(updateFolder()); }
    ~frmUpdatesTest() override
    {
        // A test may have closed or deleted the window already; the QPointer is null then and
        // nothing is deleted twice.
        if (window)
            delete window.data();
    }
    void open(const QString &program = englishProgram())
    {
        window = lookout::Global::Main(program, u"UpdStd"_s);
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(window);
    }
    QString logText() const
    {
        // logFile() names the log without a number; the file on disk carries the number of its
        // place in the ring.
        QFile log(root() + u"/Settings/UpdLog.001"_s);
        return log.open(QIODevice::ReadOnly) ? QString::fromLatin1(log.readAll()) : QString();
    }
    QPointer<lookout::frmUpdates> window;
};

TEST_F(frmUpdatesTest, OpensOnTheWelcomePageWithTheEnglishTexts)
{
    open();
    // The English pages have a z before their name; the German error page further down is plain
    // updGetErr.
    EXPECT_EQ(window->browser().LocationURL(), englishProgram() + u"/res/zupdwelcome"_s);
    EXPECT_TRUE(window->browser().toPlainText().contains(u"Welcome to the Online Update"_s));
    EXPECT_EQ(window->header().Caption(), u"Online Update Assistant     "_s);
    EXPECT_EQ(window->link(1).Caption(), u"News & Information"_s);
    EXPECT_FALSE(window->updateButton().isVisible());
    EXPECT_EQ(window->browser().contextMenuPolicy(), Qt::NoContextMenu);
}

TEST_F(frmUpdatesTest, FaqsLeavesNoHourglassAndStaysUsable)
{
    open();
    Q_EMIT window->link(3).Click();
    // Qt stacks override cursors, so null means that each one set during the click was also
    // restored.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(window->link(3).Enabled());
    EXPECT_EQ(window->lastLinkTag(), u"3"_s);
}

TEST_F(frmUpdatesTest, FailedOrErrorServerPagesShowTheLocalErrorPage)
{
    const struct
    {
        const char *what;
        // An empty optional stands for no answer at all. The other page arrives properly and is
        // known as a failure only by its text.
        std::optional<QByteArray> page;
    } cases[] = {{"no answer", std::nullopt},
                 {"a page that says so", QByteArray("<html><body>Server not found</body></html>")}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        open();
        window->browser().setPageFetch([&](const QString &) { return c.page; });
        Q_EMIT window->link(1).Click();
        EXPECT_EQ(window->browser().LocationURL(), englishProgram() + u"/res/zupdGetErr"_s);
        EXPECT_TRUE(window->link(1).Enabled());
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        // The next case starts with a new window, so the error page it finds cannot be left over
        // from this one.
        delete window.data();
    }
}

TEST_F(frmUpdatesTest, WithoutTheErrorPageTheProgramSaysSoAndEnds)
{
    const QString program = germanProgram();
    QFile::remove(program + u"/res/updGetErr"_s);
    open(program);
    test::MsgBoxAnswers answers;
    // Queued beforehand, because the message box comes up while the click is still being handled.
    answers.answer(1);
    window->browser().setPageFetch([](const QString &) { return std::nullopt; });
    window->show();
    Q_EMIT window->link(6).Click();
    ASSERT_EQ(answers.shown().size(), 1);
    EXPECT_EQ(answers.shown()[0].title, u"Ausnahmefehler!"_s);
    // The window is only marked for deletion by now; sending the posted event deletes it and
    // clears the pointer.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
}

TEST_F(frmUpdatesTest, UpdateYesPageInAnyCaseOffersTheUpdate)
{
    open();
    // isVisible is true only when the parents are shown too, so without this the button would
    // count as hidden.
    window->show();
    window->browser().setPageFetch(
            [](const QString &) { return std::optional<QByteArray>("<p>Build 4711</p>"); });
    // The name of the page decides, not its content: the text served above says nothing of an
    // update.
    window->browser().Navigate(window->pageAddress() + u"UPDATEYES.HTM"_s);
    EXPECT_TRUE(window->updateButton().isVisible());
    EXPECT_EQ(window->updateButton().text(), u"&Update now"_s);
}

TEST_F(frmUpdatesTest, ScreensAbove96DotsPerInchGetTheSmallCaption)
{
    open();
    const qint16 own = window->header().CaptionHeight();
    window->ApplyScreenDensity(96);
    // 96 itself still keeps the window's own height; only a density above it brings the small
    // caption of 12.
    EXPECT_EQ(window->header().CaptionHeight(), own);
    window->ApplyScreenDensity(120);
    EXPECT_EQ(window->header().CaptionHeight(), 12);
}

TEST_F(frmUpdatesTest, TheLogRecordsStartAndEndBesideTheUpdateFolder)
{
    open();
    EXPECT_EQ(window->logFile(), root() + u"/Settings/UpdLog"_s);
    window->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const QStringList lines = logText().split(u"\r\n"_s, Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2);
    // Eight digits, a blank, six digits and two blanks; the rest of the line is compared by its
    // ending.
    static const QRegularExpression stamp(u"^\\d{8} \\d{6}  "_s);
    EXPECT_TRUE(stamp.match(lines[0]).hasMatch()) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].endsWith(u"  *Online-Update;START;"_s)) << lines[0].toStdString();
    // The closing mark is the German word in the English program as well, so it must not be
    // translated.
    EXPECT_TRUE(lines[1].endsWith(u"  ;ENDE;"_s)) << lines[1].toStdString();
}

TEST_F(frmUpdatesTest, AnUpdateFolderOfAnotherNameKeepsItsLogInside)
{
    const QString other = root() + u"/Downloads"_s;
    QDir().mkpath(other);
    // Replaces the folder set by the fixture's constructor, and must come before open().
    setUpdateFolderSetting(other);
    open();
    // Only for the usual folder does the log lie one level up; here that would be the root folder
    // itself.
    EXPECT_EQ(window->logFile(), other + u"/UpdLog"_s);
}

TEST_F(frmUpdatesTest, AnUnwritableLogEndsTheWindow)
{
    // A folder where the log file (the first of its ring) belongs: it cannot be opened for writing, not even by root.
    QDir().mkpath(root() + u"/Settings/UpdLog.001"_s);
    test::MsgBoxAnswers answers;
    answers.answer(1);
    // Called directly, as open() would fail on the null window that is expected here.
    EXPECT_EQ(lookout::Global::Main(englishProgram(), u"UpdStd"_s), nullptr);
    ASSERT_EQ(answers.shown().size(), 1);
    EXPECT_EQ(answers.shown()[0].title, u"Abortion!"_s);
    EXPECT_EQ(answers.shown()[0].prompt,
              u"Logging not possible.\n\nNo writing/reading permissions?"_s);
    // Without this, a window already marked for deletion would still be among the top level
    // widgets.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (QWidget *widget : QApplication::topLevelWidgets())
        EXPECT_FALSE(qobject_cast<lookout::frmUpdates *>(widget));
}

} // namespace

namespace {

TEST_F(frmUpdatesTest, AvailableUpdatesRunsTheSearchInTheStatusArea)
{
    open();
    int searches = 0;
    // Takes the place of the real search and leaves link 2 alone, so the link stays as the click
    // left it.
    window->setSearchRun([&searches](lookout::frmUpdates &w) {
        ++searches;
        w.AddStatusLine(u"searching"_s);
    });
    Q_EMIT window->link(2).Click();
    EXPECT_EQ(searches, 1);
    EXPECT_FALSE(window->browser().isVisible());
    EXPECT_EQ(window->browser().LocationURL(), u"about:blank"_s);
    EXPECT_FALSE(window->link(2).Enabled()); // until the search frees it
    EXPECT_EQ(window->lastLinkTag(), u"2"_s);
}

TEST_F(frmUpdatesTest, ThePageViewLoadsNothingBesideTheChecker)
{
    open();
    const QString outside = root() + u"/secret.htm"_s;
    QFile file(outside);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<p>secret</p>");
    file.close();
    // The steps up leave res and then the program folder. The address has no extension, just like
    // the page names that the view does load.
    const QString escape = englishProgram() + u"/res/../../secret"_s;
    for (const QString &address : {outside, escape, u"https://elsewhere.example/page.htm"_s}) {
        SCOPED_TRACE(address.toStdString());
        window->browser().Navigate(address);
        // A refused address brings up the local error page; the page shown before does not stay.
        EXPECT_EQ(window->browser().LocationURL(), englishProgram() + u"/res/zupdGetErr"_s);
        EXPECT_FALSE(window->browser().toPlainText().contains(u"secret"_s));
    }
}

TEST_F(frmUpdatesTest, KeysNeverReachThePageView)
{
    open();
    window->show();
    window->browser().setFocus();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_End, Qt::NoModifier);
    QApplication::sendEvent(&window->browser(), &press);
    EXPECT_TRUE(press.isAccepted());
    // The focus has moved to the logo, so the next key goes there too. focusWidget gives the
    // window's own focus child and does not need the window to be active.
    EXPECT_EQ(window->focusWidget(), window->findChild<QWidget *>(u"picLogoUS"_s));
}

} // namespace
