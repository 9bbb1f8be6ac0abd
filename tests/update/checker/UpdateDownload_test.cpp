// "&Update now" against the loopback update server: the download run, its checks before the
// hand-over, and closing the window while it runs.
#include "UpdateRunFixture.h"

#include <update/checker/UpdateBrowser.h>
#include <update/checker/clsDownload.h>

#include <controls/TWXProgress.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace qx;
using namespace Qt::Literals::StringLiterals;

namespace {

// The pattern repeats after 251 bytes, a prime, so it does not line up with blocks of a power of
// two: byte 4096 is 80, not 0 again. A lost, doubled or swapped block of such a size therefore
// changes the content.
QByteArray setupBytes(qsizetype size)
{
    QByteArray bytes(size, '\0');
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char(i % 251);
    return bytes;
}

// Takes a test up to the point where the update is offered, then clicks the real buttons and looks
// into the update folder for what was placed.
class UpdateDownloadTest : public test::UpdateRunFixture
{
protected:
    // The window with the update offered.
    void openOffered(const QString &program = englishProgram(), const QString &mode = u"UpdStd"_s)
    {
        // Opens, searches and leaves the update button showing. ASSERT_TRUE needs a function that
        // returns void, and it leaves this helper, not the test that called it.
        open(program, mode);
        ASSERT_TRUE(window);
        search();
        ASSERT_TRUE(window->updateButton().isVisible());
    }
    // The whole download runs inside this click; the tests check its result on the next line
    // without waiting.
    void clickUpdateNow() { QTest::mouseClick(&window->updateButton(), Qt::LeftButton); }
    void clickClose() { QTest::mouseClick(&window->closeButton(), Qt::LeftButton); }
    bool nothingPlaced() const
    {
        return !QFileInfo::exists(placed(u"QXUpdate.exe"_s))
               && !QFileInfo::exists(placed(u"ver.txt"_s));
    }
    QByteArray placedBytes(const QString &name) const
    {
        // A missing or unreadable file gives an empty array, which differs from the non-empty
        // content the tests expect.
        QFile file(placed(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

TEST_F(UpdateDownloadTest, UpdateNowPlacesTheUpdateAndCloseStartsTheLauncher)
{
    const QByteArray setup = setupBytes(5000);
    server.offer(204, setup);
    // Starts from 0, so that today's number found afterwards must come from this run.
    setLookoutSetting(u"LastUpdateDwnld"_s, 0);
    openOffered();
    QList<int> barAtStart;
    // Notes the bar at every start signal. The single 0 expected below means one file was started
    // and the bar had been set back before it.
    QObject::connect(&window->download(), &lookout::clsDownload::Startdownloading, [&](qint32 &) {
        barAtStart.append(window->progressBar().Percent());
    });
    clickUpdateNow();

    EXPECT_EQ(statusLines(),
              (QStringList{u"Initialization..."_s,
                           u"Check 1 of 1"_s,
                           u"1 files are being loaded..."_s,
                           u"Download file 1 of 1"_s}));
    EXPECT_EQ(window->fileLabel().text(), u"File 1 of 1"_s);
    EXPECT_EQ(window->statusLabel().text(), u"Update is performing..."_s);
    // The download layout: 4080, 1680, 4965, 2010 twips; the label at 1200, bold.
    EXPECT_EQ(window->statusList().geometry(), QRect(272, 112, 331, 134));
    // Twips divided by 15 give the pixels: 1200 / 15 = 80 here, and 4080 / 15 = 272 for the left
    // edge of the list.
    EXPECT_EQ(window->statusLabel().y(), 80);
    EXPECT_TRUE(window->statusLabel().font().bold());
    EXPECT_TRUE(window->progressBar().isVisible());
    EXPECT_EQ(barAtStart, QList<int>{0});
    EXPECT_EQ(window->progressBar().Percent(), 100);
    EXPECT_EQ(placedBytes(u"QXUpdate.exe"_s), setup);
    EXPECT_EQ(placedBytes(u"ver.txt"_s), test::UpdateServer::versionText(204, setup));
    // Comparing the bytes works as long as sign() gives the same signature for the same text.
    EXPECT_EQ(placedBytes(u"ver.txt.sig"_s), server.key.sign(placedBytes(u"ver.txt"_s)));
    EXPECT_EQ(window->browser().LocationURL(), englishProgram() + u"/res/zupdOK"_s);
    EXPECT_TRUE(window->browser().isVisible());
    EXPECT_FALSE(window->updateButton().isVisible());
    EXPECT_TRUE(lookout::Global::UpdDownloaded);
    EXPECT_EQ(programSetting(u"LastUpdateDwnld"_s).toInt(), today());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // The launcher waits for the window to close; placing the files does not start it.
    EXPECT_TRUE(started.isEmpty());

    ASSERT_TRUE(window->closeButton().isEnabled());
    clickClose();
    EXPECT_TRUE(windowGone());
    // The switch and the update folder form one argument, "Update0" directly followed by the path.
    EXPECT_EQ(started,
              (QList<QStringList>{
                      {englishProgram() + u"/kickoff"_s, u"Update0"_s + updateFolder()}}));
}

TEST_F(UpdateDownloadTest, AFailedDownloadPlacesNothingAndStartsNoLauncher)
{
    const QByteArray setup = setupBytes(3000);
    using Server = test::UpdateServer;
    const struct
    {
        const char *what;
        std::function<void(Server &)> offer;
        QString lastLine;
    } cases[] = {
            {"a setup that differs from its checksum",
             [&](Server &s) {
                 // The version file is properly signed, so the update is offered. It describes
                 // other setup bytes than those served, and the difference shows up only after the
                 // fetch, which is why no further status line follows.
                 s.offerVersionFile(Server::versionText(204, "another setup"));
                 s.offerSetup(test::ServedFile{setup});
             },
             u"Download file 1 of 1"_s},
            {"a short setup",
             [&](Server &s) {
                 test::ServedFile shortSetup{setup};
                 // The server breaks off after 1500 of the 3000 bytes.
                 shortSetup.sentBytes = 1500;
                 s.offerSetup(shortSetup);
             },
             u"#40503 Not all data was being loaded"_s},
            {"no setup on the server",
             [](Server &s) { s.http.remove(Server::dataPath() + u"QXUpdate.exe"_s); },
             u"No data exists!"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The order matters: clear what the case before left, put up a complete offer, then let
        // the case spoil one part of it. The search still succeeds and the fault comes up in the
        // download.
        server.withdraw();
        server.offer(204, setup);
        c.offer(server);
        // Launches recorded in an earlier round must not count for this one.
        started.clear();
        openOffered();
        clickUpdateNow();
        EXPECT_EQ(statusLines().last(), c.lastLine);
        EXPECT_EQ(window->browser().LocationURL(), englishProgram() + u"/res/zupdErr"_s);
        EXPECT_TRUE(window->browser().isVisible());
        EXPECT_TRUE(nothingPlaced());
        EXPECT_FALSE(lookout::Global::UpdDownloaded);
        EXPECT_TRUE(window->closeButton().isEnabled());
        clickClose();
        EXPECT_TRUE(windowGone());
        EXPECT_TRUE(started.isEmpty());
    }
}

TEST_F(UpdateDownloadTest, TheGermanProgramCountsInGerman)
{
    server.offer(204, setupBytes(1500));
    const QString program = germanProgram();
    // The success page has to lie in the program's own folder. The German program shows updOK
    // where the English one shows zupdOK.
    QFile::copy(englishProgram() + u"/res/updOK"_s, program + u"/res/updOK"_s);
    openOffered(program);
    clickUpdateNow();
    EXPECT_EQ(statusLines(),
              (QStringList{u"Initialisierung..."_s,
                           u"Prüfe 1 von 1"_s,
                           u"1 Dateien werden geladen..."_s,
                           u"Lade Datei 1 von 1"_s}));
    EXPECT_EQ(window->statusLabel().text(), u"Update wird ausgeführt..."_s);
    EXPECT_EQ(window->browser().LocationURL(), program + u"/res/updOK"_s);
}

TEST_F(UpdateDownloadTest, ASetupThatCannotBePlacedFailsTheDownload)
{
    const QByteArray setup = setupBytes(3000);
    server.offer(204, setup);
    // A folder in the setup's place: the copy cannot replace it.
    ASSERT_TRUE(QDir().mkpath(placed(u"QXUpdate.exe"_s)));
    openOffered();
    clickUpdateNow();
    EXPECT_EQ(window->browser().LocationURL(), englishProgram() + u"/res/zupdErr"_s);
    // nothingPlaced() is no use here: the folder made above also counts as existing under the
    // setup's name. The version file must not be placed when its setup could not be.
    EXPECT_FALSE(QFileInfo::exists(placed(u"ver.txt"_s)));
    EXPECT_FALSE(lookout::Global::UpdDownloaded);
}

TEST_F(UpdateDownloadTest, TheAdministrationModeShowsItsPageAndStartsNoLauncher)
{
    const QByteArray setup = setupBytes(2000);
    server.offer(204, setup);
    openOffered(englishProgram(), u"UpdZel"_s);
    clickUpdateNow();
    // This mode has a success page of its own. The files are placed and UpdDownloaded is set as
    // usual, yet closing starts nothing.
    EXPECT_EQ(window->browser().LocationURL(), englishProgram() + u"/res/zupdOKZel"_s);
    EXPECT_EQ(placedBytes(u"QXUpdate.exe"_s), setup);
    EXPECT_TRUE(lookout::Global::UpdDownloaded);
    clickClose();
    EXPECT_TRUE(windowGone());
    EXPECT_TRUE(started.isEmpty());
}

TEST_F(UpdateDownloadTest, CloseEndsTheWindowAtOnceOrAtTheNextBlock)
{
    server.offer(204, setupBytes(500));
    openOffered();
    // With no download running, the window goes with the click itself.
    clickClose();
    EXPECT_TRUE(windowGone()) << "idle: at once";

    const struct
    {
        const char *what;
        qsizetype setupSize;
        bool onFirstProgress; // else as soon as the fetch begins
    } cases[] = {{"during a fetch of many blocks", 20000, true},
                 {"during a fetch of one block", 500, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        server.offer(204, setupBytes(c.setupSize));
        openOffered();
        int progressReports = 0;
        // The conditions are tested from left to right, so a report counts only while the window
        // lives and its Close button is enabled. The first one counted clicks the button; later
        // ones just raise the count.
        auto closeOnce = [&] {
            if (window && window->closeButton().isEnabled() && progressReports++ == 0)
                window->closeButton().click();
        };
        if (c.onFirstProgress)
            QObject::connect(&window->download(), &lookout::clsDownload::Progresschanged, closeOnce);
        else
            QObject::connect(&window->download(),
                             &lookout::clsDownload::Startdownloading,
                             closeOnce);
        clickUpdateNow();
        EXPECT_TRUE(windowGone());
        // A setup that was cut short by closing leaves no file in the update folder, and no
        // launcher starts.
        EXPECT_TRUE(nothingPlaced());
        EXPECT_FALSE(lookout::Global::UpdDownloaded);
        EXPECT_TRUE(started.isEmpty());
        if (c.onFirstProgress) {
            // The fetch stopped at the report after the click: the rest was never read.
            EXPECT_EQ(progressReports, 2);
        }
    }
}

} // namespace
