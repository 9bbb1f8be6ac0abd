// The help as the user opens it: the page of the window that asked, in the desktop's browser;
// a page that is not there, or that no program opens, is said, not passed over.
#include "StartFixture.h"

#include <core/HelpSystem.h>

#include <support/DesktopHelpers.h>
#include <support/MsgBoxAnswers.h>
#include <support/TestFiles.h>

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

using namespace qx;
using namespace Qt::Literals::StringLiterals;

namespace {

// Adds a way to put a help page where the program looks for it; without that call the help folder
// is absent.
class HelpSystemTest : public test::StartFixture
{
protected:
    // Writes to the path HelpPage itself gives, so ShowHelp finds the file. The folder has to be
    // made first.
    void providePage(int topic)
    {
        QDir().mkpath(HelpSystem::HelpFolder());
        test::writeFile(HelpSystem::HelpPage(topic), "<html><body>Help</body></html>");
    }
};

} // namespace

TEST_F(HelpSystemTest, EachWindowHasItsPageAndTheBuildShipsIt)
{
    // Topics 0 and 1040 share the main window's page, which the tests below rely on when they ask
    // for 1040 and expect the page of 0.
    const struct
    {
        int topic;
        const char *page;
    } cases[] = {{0, "frmMDI"},
                 {1040, "frmMDI"},
                 {23, "wizExport"},
                 {21, "wizImport"},
                 {1090, "frmEinstellungen"},
                 {1120, "frmMoveCopy"},
                 {1310, "frmPrintExpSel"},
                 {1330, "frmText2Table"},
                 {1340, "frmMwStCalc"},
                 {1350, "MemoLinksPane"},
                 {8, "frmPageDlg"},
                 {14, "frmVorlagenDetails"}};
    // Two things are checked per topic: the path the program works out, and that the build output
    // holds a file of that name.
    const QString shipped = test::binDir() + u"/res/help/"_s;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.page);
        const QString page = QString::fromLatin1(c.page) + u".html"_s;
        EXPECT_EQ(HelpSystem::HelpPage(c.topic), HelpSystem::HelpFolder() + u'/' + page);
        EXPECT_TRUE(QFileInfo(shipped + page).isFile()) << "not built into bin/res/help";
    }
}

// The shipped manual reads as one: every page has the common look and a way back to the
// contents, the contents reach every page, and no link leads to a page that is not shipped.
TEST_F(HelpSystemTest, TheManualsPagesLinkOnlyToPagesItShips)
{
    const QDir shipped(test::binDir() + u"/res/help"_s);
    const QStringList pages = shipped.entryList({u"*.html"_s}, QDir::Files);
    ASSERT_TRUE(pages.contains(u"index.html"_s)) << "not built into bin/res/help";
    ASSERT_TRUE(QFileInfo(shipped.filePath(u"help.css"_s)).isFile());
    // Captures a link up to its closing quote or #, so page.html#part gives page.html. A link that
    // begins with # has nothing to capture and is skipped, as it stays on its own page.
    const QRegularExpression link(uR"(href="([^"#]+)[^"]*")"_s);
    QSet<QString> fromContents;
    for (const QString &page : pages) {
        SCOPED_TRACE(page.toStdString());
        const QString html = QString::fromUtf8(test::readFile(shipped.filePath(page)));
        QSet<QString> targets;
        for (auto it = link.globalMatch(html); it.hasNext();) {
            targets.insert(it.next().captured(1));
        }
        EXPECT_TRUE(targets.contains(u"help.css"_s));
        if (page == u"index.html") {
            // Kept for the second loop, since other pages may be read before or after the
            // contents.
            fromContents = targets;
        } else {
            EXPECT_TRUE(targets.contains(u"index.html"_s)) << "no way back to the contents";
        }
        for (const QString &target : std::as_const(targets)) {
            // Targets are looked up relative to the help folder, so a link to a web site would
            // fail here as well.
            EXPECT_TRUE(QFileInfo(shipped.filePath(target)).isFile()) << target.toStdString();
        }
    }
    // Needs a loop of its own, because the links of the contents are known for certain only after
    // the first loop has ended.
    for (const QString &page : pages) {
        if (page != u"index.html") {
            EXPECT_TRUE(fromContents.contains(page))
                    << page.toStdString() << " not in the contents";
        }
    }
}

TEST_F(HelpSystemTest, ThePageOfTheTopicGoesToTheDesktopsBrowser)
{
    providePage(23);
    // Stands in for the desktop's helper programs and records their calls; it has to live until
    // the calls have been read.
    const test::DesktopHelpers desktop(test::DesktopHelpers::Opens);
    test::MsgBoxAnswers answers;
    HelpSystem::ShowHelp(23, u"Main"_s);
    // The browser is started as a separate process, so its call may be recorded only after
    // ShowHelp has returned.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !desktop.calls(u"xdg-open"_s).isEmpty(); }, 5000));
    // The page's path is the one argument.
    EXPECT_EQ(desktop.calls(u"xdg-open"_s).first(), QStringList{HelpSystem::HelpPage(23)});
    // Leaves time for a late failure message before the test states that there was none.
    QTest::qWait(50);
    EXPECT_TRUE(answers.shown().isEmpty());
}

TEST_F(HelpSystemTest, AMissingPageIsSaidWithItsPath)
{
    test::MsgBoxAnswers answers;
    // Queued first, as ShowHelp shows the box while it runs.
    answers.answer(1); // OK
    HelpSystem::ShowHelp(1040, {});
    // The missing file is noticed before a program is tried.
    EXPECT_TRUE(startedPrograms.isEmpty());
    ASSERT_EQ(answers.shown().size(), 1);
    EXPECT_EQ(answers.shown()[0].title, u"Error during file access"_s);
    EXPECT_EQ(answers.shown()[0].prompt,
              u"The file was not found in this data path.\r\n\r\nPlease check the following "
              "data path:\r\n"_s
                      + HelpSystem::HelpPage(0))
            << "a program folder without the manual's folder";
}

TEST_F(HelpSystemTest, APageNoProgramOpensIsSaidWhenTheBrowserFails)
{
    // With the page in place the message about a missing file is ruled out, and only the failed
    // opening can be reported.
    providePage(0);
    // The process's helpers fail as on a machine without a browser.
    test::MsgBoxAnswers answers;
    answers.answer(1); // OK
    HelpSystem::ShowHelp(1040, {});
    // The failure is known only once the helpers have ended, so the message may come after the
    // call.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !answers.shown().isEmpty(); }, 5000));
    EXPECT_EQ(answers.shown()[0].title, u"Error during file access"_s);
    // The beginning tells this message from the one for a missing page, though both share a title;
    // the end must name the page.
    EXPECT_TRUE(answers.shown()[0].prompt.startsWith(
            u"The file is not associated with any application."_s));
    EXPECT_TRUE(answers.shown()[0].prompt.endsWith(HelpSystem::HelpPage(0)));
}
