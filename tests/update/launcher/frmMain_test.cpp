/*
 * Drives the launcher's window tick by tick, without waiting for its timer, and checks what it
 * asks to end, which setup it starts and what it shows. The fixture's services stand between the
 * window and the system: the tests set running, refuseWrites and setupEnd beforehand and read
 * asked, setupRuns and started afterwards. A good run goes from stopping the programs through the
 * check and the setup to restarting Quillbox; the other tests stop it at one point and look at the
 * texts, the links and the two version files. The language and the write access must be set before
 * open(), as the window shows their effect at once.
 */
#include "KickoffFixture.h"

#include <core/PendingUpdate.h>
#include <update/launcher/ActionLink.h>
#include <update/launcher/frmMain.h>

#include <support/MsgBoxAnswers.h>

#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QTimer>

using namespace qx;
using namespace qx::kickoff;
using namespace Qt::Literals::StringLiterals;

namespace {

// Owns one window at a time and offers the steps a user or the timer would cause. The window may
// delete itself after closing, so it is held by a QPointer that turns null then.
class frmMainTest : public test::KickoffFixture
{
protected:
    // m_window follows the latest window only, so an earlier one has to be closed before open() is
    // called again.
    frmMain &open(QChar digit = u'0')
    {
        const std::optional<Launch> run = launch(digit);
        EXPECT_TRUE(run.has_value());
        m_window = new frmMain(*run, services());
        m_window->show();
        return *m_window;
    }
    // Deleting is harmless when the window has already gone, because data() is then null. It
    // happens before the base fixture, whose services the window was given, is destroyed.
    ~frmMainTest() override { delete m_window.data(); }

    bool closed() const { return m_window.isNull(); }
    // One tick of the timer, as it fires.
    void tick() { m_window->tmr_Timer(); }
    static void clickLink(QLabel &link)
    {
        // The ASSERT leaves just this helper, not the test that called it. A hidden link would
        // otherwise make the click look like a fault of the window.
        ASSERT_TRUE(link.isVisible()) << link.objectName().toStdString();
        QTest::mouseClick(&link, Qt::LeftButton, {}, QPoint(4, link.height() / 2));
    }
    static QStringList visibleLinks(const frmMain &window)
    {
        QStringList shown;
        // Follows the order of lblAction: 0 is Cancel, 1 is Repeat, 2 is the administrator link.
        // isVisible() is also false while the window itself is hidden, so this needs a shown
        // window.
        for (const QLabel *link : window.lblAction) {
            if (link->isVisible())
                shown.append(link->text());
        }
        return shown;
    }

    // Answers have to be queued before the tick or click that brings up a box.
    test::MsgBoxAnswers answers;

private:
    QPointer<frmMain> m_window;
};

} // namespace

TEST_F(frmMainTest, StopsQuillboxThenTheUpdateCheckerThenRunsTheSetupOnTheThirdTick)
{
    english();
    provideUpdate();
    // The number says how many requests still find the program. Tick 1 finds quillmain and stops
    // there; tick 2 no longer finds it and goes on to lookout; tick 3 finds neither and runs the
    // setup.
    running = {{u"quillmain"_s, 1}, {u"lookout"_s, 1}};
    frmMain &window = open();
    EXPECT_TRUE(window.tmr->isActive());
    EXPECT_EQ(window.tmr->interval(), 990);
    EXPECT_EQ(window.lblInf[2]->text(), u"Initialization..."_s);

    tick();
    EXPECT_EQ(asked, QStringList{u"quillmain"_s}); // at most one program per tick
    tick();
    EXPECT_EQ(asked, (QStringList{u"quillmain"_s, u"quillmain"_s, u"lookout"_s}));
    EXPECT_TRUE(setupRuns.isEmpty());
    tick();
    // ASSERT, because the lines below read element 0.
    ASSERT_EQ(setupRuns.size(), 1);
    EXPECT_EQ(setupRuns[0].Arguments, QStringList{u"/SILENT"_s});
    EXPECT_EQ(setupRuns[0].WorkingFolder, programFolder());
    EXPECT_EQ(setupRuns[0].Verb, StartVerb::Open);

    // The update folder now names the installed build, and Quillbox runs again.
    EXPECT_EQ(waitingVersion(), QByteArray(WaitingVersion));
    ASSERT_EQ(started.size(), 1);
    EXPECT_EQ(started[0], (QStringList{programFolder() + u"/quillmain"_s, programFolder()}));
    // The window is deleted through a posted event. No event loop runs here, so the event is
    // delivered by hand before closed() can be true.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(closed());
}

TEST_F(frmMainTest, AProgramThatStaysIsNamedOnTheFourthTickAndRepeatCountsAgainFromZero)
{
    english();
    provideUpdate();
    // Far more than the ticks of this test, so the program never goes away by itself.
    running = {{u"quillmain"_s, 1000}};
    frmMain &window = open();
    // Three ticks find the program and the window keeps trying in silence; the fourth gives up.
    for (int i = 0; i < 3; ++i)
        tick();
    EXPECT_TRUE(window.tmr->isActive());
    EXPECT_TRUE(visibleLinks(window).isEmpty());
    tick();
    EXPECT_FALSE(window.tmr->isActive());
    EXPECT_EQ(window.lblInf[1]->text(), u"'Quillbox' is being used!"_s);
    EXPECT_EQ(window.lblInf[0]->text(), u"Please close it and click on 'Repeat'."_s);
    EXPECT_FALSE(window.lblInf[2]->isVisible());
    EXPECT_EQ(visibleLinks(window), (QStringList{u"Cancel"_s, u"Repeat"_s}));

    // Link 1 is Repeat. It puts the counter back to 0, brings back the opening texts and starts
    // the timer again.
    clickLink(*window.lblAction[1]);
    EXPECT_EQ(window.KillTicks, 0);
    EXPECT_TRUE(window.tmr->isActive());
    EXPECT_EQ(window.lblInf[0]->text(), u"It is tried once more to update Quillbox."_s);
    EXPECT_EQ(window.lblInf[1]->text(), u"A new version of Quillbox is available!"_s);
    EXPECT_TRUE(window.lblInf[2]->isVisible());
    EXPECT_TRUE(visibleLinks(window).isEmpty());
    for (int i = 0; i < 3; ++i)
        tick();
    EXPECT_TRUE(window.tmr->isActive()) << "counting starts again from zero";

    // The user closed it meanwhile: the next tick runs the setup.
    running[u"quillmain"_s] = 0;
    // This is the fourth tick since Repeat, the one that gave up before. With the program gone it
    // runs the setup, so the limit counts only while something is still found.
    tick();
    EXPECT_EQ(setupRuns.size(), 1);
}

TEST_F(frmMainTest, TheUpdateCheckerThatStaysIsNamedInGerman)
{
    // No call of english(): without the marker file the window speaks German.
    provideUpdate();
    // quillmain is not running, so each tick gets as far as lookout, and the message must name
    // that one by its display name, not its file name.
    running = {{u"lookout"_s, 1000}};
    frmMain &window = open();
    for (int i = 0; i < 4; ++i)
        tick();
    EXPECT_EQ(window.lblInf[1]->text(), u"'Update-Assistent' steht im Zugriff!"_s);
    EXPECT_EQ(window.lblInf[0]->text(), u"Bitte beenden und auf 'Wiederholen' klicken."_s);
    EXPECT_EQ(visibleLinks(window), (QStringList{u"Abbrechen"_s, u"Wiederholen"_s}));
}

TEST_F(frmMainTest, TheWindowSpeaksTheLanguageOfTheMarkerFile)
{
    const struct
    {
        bool english;
        QStringList texts;
    } cases[] = {
            {true,
             {u"Quillbox is being updated..."_s,
              u"A new version of Quillbox is available!"_s,
              u"Initialization..."_s,
              u"Cancel"_s,
              u"Repeat"_s,
              u"Install the update with admin user account"_s}},
            {false,
             {u"Quillbox wird nun aktualisiert."_s,
              u"Eine neue Version von Quillbox ist verfügbar!"_s,
              u"Initialisierung..."_s,
              u"Abbrechen"_s,
              u"Wiederholen"_s,
              u"Update mit administrativen Konto installieren"_s}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.english);
        // english() sets the marker file that the other branch removes, so the two cases can share
        // one program folder.
        if (c.english)
            english();
        else
            QFile::remove(programFolder() + u"/res/zupdOK"_s);
        frmMain &window = open();
        QStringList texts;
        // Texts are read from hidden labels too: the links are not visible yet but already carry
        // their text.
        for (const QLabel *label : window.lblInf)
            texts.append(label->text());
        for (const QLabel *label : window.lblAction)
            texts.append(label->text());
        EXPECT_EQ(texts, c.texts);
        window.close();
    }
}

TEST_F(frmMainTest, WithoutWriteAccessTheShortenedWindowWaitsForCancelOrTheAdministrator)
{
    const struct
    {
        bool english;
        QString first, third, cancel, admin;
    } cases[] = {
            {false,
             u"Ihnen fehlen jedoch die benötigten Schreibrechte."_s,
             u"Kein Schreibrecht auf Installationsverzeichnis."_s,
             u"Abbrechen"_s,
             u"Update mit administrativen Konto installieren"_s},
            {true,
             u"You do not have a write authority."_s,
             u"No write access to the install directory."_s,
             u"Cancel"_s,
             u"Install the update with admin user account"_s},
    };
    provideUpdate();
    // Set before open(), because the window looks at the write access when it is built and then
    // does not start its timer.
    refuseWrites = true;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.english);
        // German first, as nothing in this loop takes the English marker away again.
        if (c.english)
            english();
        frmMain &window = open();
        EXPECT_FALSE(window.tmr->isActive());
        EXPECT_EQ(window.lblInf[0]->text(), c.first);
        EXPECT_EQ(window.lblInf[2]->text(), c.third);
        EXPECT_EQ(window.lblInf[2]->palette().color(QPalette::WindowText), QColor(128, 0, 0));
        EXPECT_EQ(visibleLinks(window), (QStringList{c.cancel, c.admin}));
        // QRect::bottom() is top + height - 1. A frame at top 0 with height 100 has bottom 99, so
        // the window must be 98 high, which cuts off the last two rows of the frame.
        EXPECT_EQ(window.height(), window.shpBrd->geometry().bottom() - 1);
        // Nothing is deleted on a guess: the installed build is still known.
        EXPECT_EQ(installedVersion(), QByteArray(InstalledVersion));
        window.close();
    }
}

TEST_F(frmMainTest, TheAdministratorLinkRunsThePrivateCopyAsAdministrator)
{
    // The umlaut and the sharp s take several bytes each, so a copy that went through a text
    // conversion could show up as different bytes.
    provideUpdate("#!/bin/sh\necho 'Grüße'\n");
    refuseWrites = true;
    frmMain &window = open();
    clickLink(*window.lblAction[2]);
    // The click only starts the timer; the setup runs on the next tick. Until then the link is
    // disabled, so it cannot be clicked twice.
    EXPECT_TRUE(window.tmr->isActive());
    EXPECT_FALSE(window.lblAction[2]->isEnabled());
    tick();
    ASSERT_EQ(setupRuns.size(), 1);
    EXPECT_EQ(setupRuns[0].Verb, StartVerb::RunAs);
    EXPECT_TRUE(setupFolderPrivate);
    // What runs with higher rights must be the checked copy, not the file in the update folder,
    // which could still change after the check.
    EXPECT_FALSE(setupRuns[0].Program.startsWith(updateFolder()));
    EXPECT_EQ(setupBytes, QByteArray("#!/bin/sh\necho 'Grüße'\n"));
}

TEST_F(frmMainTest, TheDigitChoosesHowTheSetupStarts)
{
    // Digit 1 starts the setup plainly even without write access, while 2 and 9 ask for the
    // administrator even with it. For 0 the write access decides, and x is read as 0.
    const struct
    {
        QChar digit;
        bool refuseWrites;
        StartVerb verb;
    } cases[] = {
            {u'1', true, StartVerb::Open},
            {u'2', false, StartVerb::RunAs},
            {u'9', false, StartVerb::RunAs},
            {u'0', false, StartVerb::Open},
            {u'0', true, StartVerb::RunAs},
            {u'x', false, StartVerb::Open},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QString(c.digit).toStdString());
        // The last case's success installed the waiting build.
        test::writeFile(programFolder() + u"/ver.txt"_s, InstalledVersion);
        provideUpdate();
        setupRuns.clear();
        frmMain &window = open(c.digit);
        // Changed only after open(): a window built without write access would wait for a click.
        // The tick asks for the access again, and that answer chooses the verb.
        refuseWrites = c.refuseWrites;
        tick();
        // Put back before the ASSERT and the next open(), which needs write access again.
        refuseWrites = false;
        ASSERT_EQ(setupRuns.size(), 1);
        EXPECT_EQ(setupRuns[0].Verb, c.verb);
        EXPECT_TRUE(setupFolderPrivate);
        window.close();
    }
}

TEST_F(frmMainTest, ASetupThatFailsItsCheckNeverRunsAndOnlyCancelRemains)
{
    test::UpdateSigningKey stranger;
    const QByteArray setup = "#!/bin/sh\nexit 0\n";
    const struct
    {
        const char *name;
        std::function<void()> prepare;
        QString prompt;
    } cases[] = {
            {"no checksum",
             [&] { provideUpdate(setup, u""_s); },
             u"The update cannot be executed. Error -2146762496"_s},
            {"another checksum",
             [&] { provideUpdate(setup, QString(64, u'0')); },
             u"The update cannot be executed. Error -2146869232"_s},
            {"unsigned version file",
             [&] { provideUpdate(setup, {}, nullptr, true); },
             u"The update cannot be executed. Error -2146762496"_s},
            {"signed by another key",
             [&] { provideUpdate(setup, {}, &stranger); },
             u"The update cannot be executed. Error -2146869232"_s},
            {"setup missing",
             [&] {
                 provideUpdate(setup);
                 QFile::remove(updateFolder() + u"/QXUpdate.exe"_s);
             },
             u"File not found:\r\r  >>> "_s + updateFolder() + u"/QXUpdate.exe"_s},
            {"update folder missing",
             [&] { QDir(updateFolder()).removeRecursively(); },
             u"Path not found:\r\r  >>> "_s + updateFolder() + u'/'},
    };
    english();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Makes sure the folder is there for prepare(). The case that removes it comes last.
        QDir().mkpath(updateFolder());
        c.prepare();
        // Read after prepare(), which may itself change the version file, so that the comparison
        // at the end shows only what the launcher did.
        const QByteArray waiting = waitingVersion();
        answers.answer(1);
        frmMain &window = open();
        // No program is running in this test, so the first tick goes straight to the check of the
        // setup.
        tick();
        EXPECT_TRUE(setupRuns.isEmpty());
        ASSERT_FALSE(answers.shown().isEmpty());
        EXPECT_EQ(answers.shown().last().title, u"No update process possible."_s);
        EXPECT_EQ(answers.shown().last().prompt, c.prompt);
        EXPECT_EQ(window.lblInf[1]->text(), u"Update is not possible!"_s);
        EXPECT_TRUE(window.lblInf[0]->text().isEmpty());
        EXPECT_FALSE(window.lblInf[2]->isVisible());
        // Repeat is not offered, since trying again would meet the same files.
        EXPECT_EQ(visibleLinks(window), QStringList{u"Cancel"_s});
        clickLink(*window.lblAction[0]);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(closed());
        EXPECT_TRUE(started.isEmpty());
        EXPECT_EQ(installedVersion(), QByteArray(InstalledVersion));
        // A setup refused by the check leaves the waiting version as it was, unlike one that was
        // started and failed, which is marked as no longer waiting.
        EXPECT_EQ(waitingVersion(), waiting);
    }
}

// Started directly with "Update0" and a signed setup of an older build, the launcher refuses it
// as the start-up would, and nothing runs.
TEST_F(frmMainTest, ASignedSetupThatIsNoHigherBuildIsRefusedAsTheStartUpRefusesIt)
{
    english();
    // One build below the installed 249 and one equal to it; both are properly signed, so the
    // build number is the sole reason to refuse them.
    for (const QByteArray &version : {QByteArray("|QX4|248|"), QByteArray(InstalledVersion)}) {
        SCOPED_TRACE(version.constData());
        provideUpdate("#!/bin/sh\nexit 0\n", {}, nullptr, false, version);
        answers.answer(1);
        frmMain &window = open();
        tick();
        EXPECT_TRUE(setupRuns.isEmpty());
        ASSERT_FALSE(answers.shown().isEmpty());
        // The title differs from that of a failed check, and the prompt names the installed build.
        EXPECT_EQ(answers.shown().last().title, u"The downloaded update is not installed."_s);
        EXPECT_TRUE(answers.shown().last().prompt.contains(
                u"not higher than the installed build 249."_s))
                << qPrintable(answers.shown().last().prompt);
        EXPECT_EQ(visibleLinks(window), QStringList{u"Cancel"_s});
        clickLink(*window.lblAction[0]);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(started.isEmpty());
        EXPECT_EQ(installedVersion(), QByteArray(InstalledVersion));
    }
}

TEST_F(frmMainTest, OnlyASetupThatEndsWithCodeZeroRecordsTheBuildAndRestartsQuillbox)
{
    const struct
    {
        // The first value tells whether the setup started, the second is its exit code or the
        // reason it did not start. Code 3 after a start gives the general sentence, while
        // AccessDenied without a start gives the text for that error.
        SetupEnd end;
        QString prompt; // empty: it succeeded
    } cases[] = {
            {{true, 0}, {}},
            {{true, 3}, u"Das Update kann nicht ausgeführt werden. Fehler 3"_s},
            {{true, SetupError::TimedOut},
             u"Das Update kann nicht ausgeführt werden. Fehler 1460"_s},
            {{false, SetupError::AccessDenied}, u"Der Zugriff wurde verweigert:\r\r  >>> "_s},
            {{false, SetupError::InvalidProgram}, u"Ungültige oder fehlerhafte Datei."_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.end.Code);
        // A success in an earlier case may have changed the installed version; without the reset
        // the waiting build would no longer count as newer.
        test::writeFile(programFolder() + u"/ver.txt"_s, InstalledVersion);
        provideUpdate();
        // Kept to show below that the file held another version before the failure, so the
        // comparison with the installed one proves a change.
        const QByteArray waiting = waitingVersion();
        started.clear();
        setupEnd = c.end;
        if (!c.prompt.isEmpty())
            answers.answer(1);
        frmMain &window = open();
        tick();
        if (c.prompt.isEmpty()) {
            EXPECT_EQ(waitingVersion(), QByteArray(WaitingVersion));
            EXPECT_EQ(started.size(), 1);
            // After a success the window closes itself, so the close() at the end of the loop is
            // needed for failures only.
            continue;
        }
        EXPECT_TRUE(answers.shown().last().prompt.startsWith(c.prompt));
        EXPECT_EQ(answers.shown().last().title, u"Kein Update-Kopiervorgang möglich!"_s);
        EXPECT_EQ(window.lblInf[1]->text(), u"Keine Programmaktualisierung möglich!"_s);
        // The failed update no longer waits, so the next start of Quillbox opens its window
        // instead of handing the same setup over again.
        EXPECT_NE(waiting, QByteArray(InstalledVersion));
        EXPECT_EQ(waitingVersion(), QByteArray(InstalledVersion));
        EXPECT_FALSE(PendingUpdate::UpdateWaits(updateFolder(), programFolder()));
        EXPECT_TRUE(started.isEmpty());
        window.close();
    }
}

TEST_F(frmMainTest, CancelKeepsTheInstalledVersionFileAtEveryWaitingPoint)
{
    const struct
    {
        const char *name;
        // Brings the open window to the point at which Cancel is clicked; without write access it
        // is there from the start.
        std::function<void(frmMain &)> reach;
    } cases[] = {
            {"no write access",
             [&](frmMain &) {
             }},
            {"being used",
             [&](frmMain &) {
                 for (int i = 0; i < 4; ++i)
                     tick();
             }},
            {"after a failed setup",
             [&](frmMain &) {
                 // The setup starts and ends with 5, so the window shows its message, which needs
                 // the queued answer, and then waits for Cancel.
                 setupEnd = {true, 5};
                 answers.answer(1);
                 tick();
             }},
    };
    // Once is enough for all cases: the first two never reach the setup, and the failing one,
    // which changes the waiting version, comes last.
    provideUpdate();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        refuseWrites = std::string_view(c.name) == "no write access";
        running = {{u"quillmain"_s, std::string_view(c.name) == "being used" ? 1000 : 0}};
        frmMain &window = open();
        // The refusal matters only while the window is built, so it is lifted before the case goes
        // on.
        refuseWrites = false;
        c.reach(window);
        clickLink(*window.lblAction[0]);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(closed());
        EXPECT_EQ(installedVersion(), QByteArray(InstalledVersion));
        // Cancel ends the launcher without starting Quillbox again.
        EXPECT_TRUE(started.isEmpty());
    }
}

TEST_F(frmMainTest, ActionLinksLookLikeLinks)
{
    // Without write access the Cancel link is visible right after opening, so no ticks are needed.
    refuseWrites = true;
    frmMain &window = open();
    ActionLink &link = *window.lblAction[0];
    // Reads colour, underline and pointer shape together, so each step below compares the whole
    // look.
    const auto look = [&] {
        return std::tuple(link.palette().color(QPalette::WindowText),
                          link.font().underline(),
                          link.cursor().shape());
    };
    EXPECT_EQ(look(), std::tuple(QColor(0, 0, 255), false, Qt::ArrowCursor));
    // Enter and leave are sent by hand, so the result does not depend on where the real pointer
    // is.
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QCoreApplication::sendEvent(&link, &enter);
    EXPECT_EQ(look(), std::tuple(QColor(0, 0, 255), true, Qt::PointingHandCursor));
    QTest::mousePress(&link, Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_EQ(std::get<0>(look()), QColor(255, 0, 0));
    // Released outside: no click, and the link is blue again once the pointer has left.
    QTest::mouseRelease(&link, Qt::LeftButton, {}, QPoint(-20, -20));
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&link, &leave);
    EXPECT_EQ(look(), std::tuple(QColor(0, 0, 255), false, Qt::ArrowCursor));
    EXPECT_FALSE(closed());
}
