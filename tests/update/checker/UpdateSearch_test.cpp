// The update search against the loopback update server: its four outcomes, the version file's
// signature and build, and the silent runs.
#include "UpdateRunFixture.h"

#include <core/UpdateSignature.h>

#include <update/checker/UpdateBrowser.h>

#include <controls/TWXProgress.h>
#include <update/checker/clsDownload.h>

#include <support/MsgBoxAnswers.h>

#include <QLabel>
#include <QPushButton>

using namespace qx;
using namespace Qt::Literals::StringLiterals;

namespace {

class UpdateSearchTest : public test::UpdateRunFixture
{};

// The searches take these bytes for the version text and do not fetch them; the silent test checks
// that.
const QByteArray setup = "the setup program";

TEST_F(UpdateSearchTest, TheSearchEndsInOneOfItsOutcomes)
{
    using Server = test::UpdateServer;
    // The installed build is 203, so 204 is offered while 203 and 150 are not. In "|QX5|300|" the
    // number is higher, but the marker belongs to another major version. A text without the
    // leading bar is read as build 0, just like a field of 0, and brings up the box.
    const struct
    {
        const char *what;
        std::function<void(Server &)> offer;
        QString page; // "" : the page view stays hidden
        bool offered;
        // Empty means that no box may come up: no answer is queued then.
        QString boxTitle;
        // Empty means that the log is not checked, not that nothing was written.
        QString logLine;
    } cases[] = {
            {"a higher build",
             [](Server &s) { s.offer(204, setup); },
             u"UpdateYes.htm"_s,
             true,
             {},
             u"IsUpdate: AppUpdate from 203 to 204"_s},
            {"an equal build",
             [](Server &s) { s.offer(203, setup); },
             u"UpdateNo.htm"_s,
             false,
             {},
             {}},
            {"a lower build is never offered",
             [](Server &s) { s.offer(150, setup); },
             u"UpdateNo.htm"_s,
             false,
             {},
             {}},
            {"a build of another major version",
             [](Server &s) { s.offerVersionFile("|QX5|300|"); },
             u"UpdateNo.htm"_s,
             false,
             {},
             {}},
            {"a version file without signature",
             [](Server &s) { s.offerVersionFile(Server::versionText(204, setup), false); },
             u"UpdateNo.htm"_s,
             false,
             {},
             u"Remote-ver ignored"_s},
            {"a signature of other bytes",
             [](Server &s) {
                 // The text says 204 while the signature is that of the text for 205. It has to be
                 // served after offerVersionFile, which puts up the matching one.
                 s.offerVersionFile(Server::versionText(204, setup));
                 s.http.serve(Server::dataPath() + u"ver.txt.sig"_s,
                              s.key.sign(Server::versionText(205, setup)));
             },
             u"UpdateNo.htm"_s,
             false,
             {},
             u"Remote-ver ignored"_s},
            {"a build field of 0",
             [](Server &s) { s.offerVersionFile("|QX4|0|"); },
             u"UpdateNo.htm"_s,
             false,
             u"The remote version file is not readable."_s,
             u"Error at Remote-ver: online-ver 0"_s},
            {"no \"|QX\"",
             [](Server &s) { s.offerVersionFile("QX4|300|"); },
             u"UpdateNo.htm"_s,
             false,
             u"The remote version file is not readable."_s,
             u"Error at Remote-ver: online-ver 0"_s},
            {"maintenance", [](Server &s) { s.offerProbe(); }, u"WartungMsg.htm"_s, false, {}, {}},
            {"an empty version file counts as absent",
             [](Server &s) {
                 // The probe answers but the version file has no content, which ends like the
                 // maintenance case above. Without a probe that has content, the search ends as
                 // "no connection", as the last two cases show.
                 s.offerVersionFile("");
                 s.offerProbe();
             },
             u"WartungMsg.htm"_s,
             false,
             {},
             {}},
            {"no connection", [](Server &) {}, {}, false, {}, {}},
            {"only an empty probe", [](Server &s) { s.offerProbe(""); }, {}, false, {}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Without this, files of the case before would still be served and could decide the
        // outcome.
        server.withdraw();
        c.offer(server);
        // Set back to 0, so that today's number below proves that this search recorded itself,
        // whatever its outcome.
        setLookoutSetting(u"LastUpdateCheck"_s, 0);
        test::MsgBoxAnswers answers;
        if (!c.boxTitle.isEmpty())
            answers.answer(1);
        open();
        ASSERT_TRUE(window);
        search();
        if (!c.boxTitle.isEmpty()) {
            // Stops before [0] would reach into an empty list.
            ASSERT_EQ(answers.shown().size(), 1);
            EXPECT_EQ(answers.shown()[0].title, c.boxTitle);
            EXPECT_TRUE(answers.shown()[0].prompt.startsWith(
                    u"Error during reading process:\r\n\r\n"_s));
        }
        if (c.page.isEmpty()) {
            EXPECT_FALSE(window->browser().isVisible());
        } else {
            EXPECT_TRUE(window->browser().isVisible());
            EXPECT_EQ(window->browser().LocationURL(), window->pageAddress() + c.page);
        }
        EXPECT_EQ(window->updateButton().isVisible(), c.offered);
        // The list of files to fetch is filled together with the offer and stays empty otherwise.
        EXPECT_EQ(window->updateFiles(), c.offered ? QStringList{u"QXUpdate.exe"_s} : QStringList());
        EXPECT_EQ(programSetting(u"LastUpdateCheck"_s).toInt(), today());
        if (!c.logLine.isEmpty()) {
            EXPECT_TRUE(logText().contains(c.logLine)) << logText().toStdString();
        }
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        // The next round's open() replaces the pointer, so this window has to go first.
        closeWindow();
    }
}

// A server of one's own and its key in the settings and the environment: the checker still
// checks with the publisher's built-in key and offers nothing.
TEST_F(UpdateSearchTest, AKeyOfOnesOwnInTheSettingsMakesTheOfferUntrusted)
{
    // Takes away the key the fixture had set, so the built-in one applies again. The server goes
    // on signing with its own.
    UpdateSignature::SetTestPublisherKey({});
    for (bool admin : {false, true})
        setLookoutSetting(u"UpdatePublisherKey"_s, server.key.publicKeySetting(), admin);
    qputenv("UpdatePublisherKey", server.key.publicKeySetting().toLatin1());
    // A higher build with a signature that fits the server's key: nothing but the key stands
    // against the offer.
    server.offer(204, setup);
    open();
    ASSERT_TRUE(window);
    search();
    // An offer signed with another key ends on the same page as no update at all; the log line
    // tells the two apart.
    EXPECT_EQ(window->browser().LocationURL(), window->pageAddress() + u"UpdateNo.htm"_s);
    EXPECT_FALSE(window->updateButton().isVisible());
    EXPECT_TRUE(window->updateFiles().isEmpty());
    EXPECT_TRUE(logText().contains(u"Remote-ver ignored"_s)) << logText().toStdString();
    qunsetenv("UpdatePublisherKey");
}

TEST_F(UpdateSearchTest, MaintenanceAndNoConnectionSayItInTheStatusArea)
{
    // With only the probe served, the server counts as reachable and the missing version file as
    // maintenance.
    server.offerProbe();
    open();
    search();
    EXPECT_EQ(window->statusLabel().text(), u"Maintenance work, please try again later."_s);
    EXPECT_TRUE(window->statusLabel().styleSheet().contains(u"128, 0, 0"_s));
    EXPECT_TRUE(statusLines().contains(u"#40502 Data is not accessible"_s));
    closeWindow();

    server.withdraw();
    open();
    search();
    EXPECT_EQ(window->statusLabel().text(),
              u"Please check your Internet connection and try again."_s);
    EXPECT_TRUE(window->statusList().styleSheet().contains(u"192, 0, 0"_s));
    // The whole list in order: the version file fails first, then the probe, and the second
    // failure turns the message into one about the connection.
    EXPECT_EQ(statusLines(),
              (QStringList{u"UpdateCheck..."_s,
                           u"#40502 Data is not accessible"_s,
                           u"#40555 No connection to web-server"_s}));
    // Usable again, so the user can repeat the search after the failure.
    EXPECT_TRUE(window->link(2).Enabled());
    // The search layout: 4080, 3000, 4965, 1515 twips; the label at 2280.
    EXPECT_EQ(window->statusList().geometry(), QRect(272, 200, 331, 101));
    // Twips divided by 15 again: 2280 / 15 = 152, and 3000 / 15 = 200 for the top of the list.
    EXPECT_EQ(window->statusLabel().y(), 152);
    EXPECT_FALSE(window->progressBar().isVisible());
    // The failure alone: nothing says that something is in progress or to wait for.
    for (const QLabel *label : window->findChildren<QLabel *>()) {
        // Hidden labels may keep any text; what counts is what the user can see.
        if (!label->isVisible())
            continue;
        EXPECT_FALSE(label->text().contains(u"Please wait"_s)) << label->objectName().toStdString();
        EXPECT_FALSE(label->text().contains(u"in Progress"_s)) << label->objectName().toStdString();
    }
    EXPECT_FALSE(window->updateButton().isVisible());
    EXPECT_TRUE(window->closeButton().isVisible());
    EXPECT_TRUE(window->closeButton().isEnabled());
}

TEST_F(UpdateSearchTest, AvailableUpdatesDuringASearchStartsNoSecondOne)
{
    server.offer(204, setup);
    open();
    int calls = 0;
    // State 1 is reported while the search is under way, so the clicks arrive from inside it. The
    // counter lets them happen once: should they start a second search, its own state 1 would
    // otherwise click again without end.
    QObject::connect(&window->download(), &lookout::clsDownload::Statechanged, [&](qint32 &state) {
        if (state == 1 && calls++ == 0) {
            Q_EMIT window->link(0).Click(); // frees the link
            Q_EMIT window->link(2).Click();
        }
    });
    search();
    // A search asks for the version file with one HEAD request, so a second search would show up
    // as a count of 2.
    EXPECT_EQ(server.http.requests().count(u"HEAD /quillbox4/data/ver.txt"_s), 1);
    EXPECT_TRUE(window->updateButton().isVisible());
}

TEST_F(UpdateSearchTest, AnUnreachableServerStillRecordsTheSearch)
{
    // The "no connection" case above keeps the fixture's server and just offers nothing; here the
    // address itself is replaced.
    setLookoutSetting(u"UpdateServer"_s, ClosedServer);
    setLookoutSetting(u"LastUpdateCheck"_s, 0);
    open();
    search();
    EXPECT_EQ(programSetting(u"LastUpdateCheck"_s).toInt(), today());
    EXPECT_TRUE(window->link(2).Enabled());
}

// As a signed 16-bit number 40000 would turn into -25536, and then even a low build would look
// newer. Read in full, 40001 is offered against 40000, and 39999 is not.
TEST_F(UpdateSearchTest, BuildsAboveSixteenBitsAreReadAsTheyAre)
{
    const QString program = programWithVersion("|QX4|40000|\r\n");
    const struct
    {
        int remote;
        bool offered;
    } cases[] = {{40001, true}, {40000, false}, {39999, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.remote);
        server.offer(c.remote, setup);
        open(program);
        ASSERT_TRUE(window);
        EXPECT_EQ(window->installedBuild(), 40000);
        search();
        EXPECT_EQ(window->updateButton().isVisible(), c.offered);
        closeWindow();
    }
}

// The 4 is added to the end of the server setting and the path follows: "/qb" and "/files/" become
// "/qb4/files/". For the English program the host's ending .de turns into .org, while the German
// one keeps it.
TEST_F(UpdateSearchTest, TheServerAddressesComeFromTheSettingsAndEnglishUsesDotOrg)
{
    setLookoutSetting(u"UpdateServer"_s, u"https://update.example.de/qb"_s);
    setLookoutSetting(u"UpdateDataPath"_s, u"/files/"_s);
    setLookoutSetting(u"UpdatePagePath"_s, u"/view/"_s);
    open();
    EXPECT_EQ(window->dataAddress(), u"https://update.example.org/qb4/files/"_s);
    EXPECT_EQ(window->pageAddress(), u"https://update.example.org/qb4/view/"_s);
    // The second open() takes over the pointer, so the English window is closed before it.
    closeWindow();
    open(germanProgram());
    EXPECT_EQ(window->dataAddress(), u"https://update.example.de/qb4/files/"_s);
}

TEST_F(UpdateSearchTest, ASilentSearchShowsNothingDownloadsNothingAndEnds)
{
    for (bool available : {true, false}) {
        SCOPED_TRACE(available);
        server.withdraw();
        if (available)
            server.offer(204, setup);
        setLookoutSetting(u"LastUpdateCheck"_s, 0);
        // The log grows from run to run. In the second round it still holds the line of the first,
        // so only the text after this point is searched.
        const qsizetype logBefore = logText().size();
        // A silent start searches by itself within this call: there is no search() here, and the
        // window is expected to be gone right after.
        open(englishProgram(), u"UpdSilent"_s);
        EXPECT_TRUE(windowGone());
        // Even with an update available, the setup is not requested.
        EXPECT_FALSE(server.http.requests().contains(u"GET /quillbox4/data/QXUpdate.exe"_s));
        EXPECT_EQ(programSetting(u"LastUpdateCheck"_s).toInt(), today());
        EXPECT_EQ(logText().mid(logBefore).contains(u"IsUpdate: AppUpdate from 203 to 204"_s),
                  available);
        EXPECT_TRUE(started.isEmpty());
    }
}

TEST_F(UpdateSearchTest, ASilentSearchStillShowsTheBoxOfAnUnreadableVersionFile)
{
    // The empty build field makes the version file unreadable. This box comes up in spite of the
    // silent mode, so an answer has to be queued.
    server.offerVersionFile("|QX4||");
    test::MsgBoxAnswers answers;
    answers.answer(1);
    open(englishProgram(), u"UpdSilent"_s);
    EXPECT_TRUE(windowGone());
    ASSERT_EQ(answers.shown().size(), 1);
    EXPECT_EQ(answers.shown()[0].title, u"The remote version file is not readable."_s);
}

} // namespace
