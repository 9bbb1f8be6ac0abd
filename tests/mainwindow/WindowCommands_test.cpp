/*
 * Clicks the main window's window commands by tool key and checks what reaches the outside. The
 * fixture swaps the desktop, program search, program start and message box for recorders whose
 * answers a test sets beforehand, while the router and the document host are real. Closing, tab
 * groups and the tray are therefore judged by the state of the window, and web, mail and program
 * commands by the recorded lists. A service answer can be changed between clicks, since the
 * recorders read the fixture's members at each call.
 */
#include "FakeMemoWindow.h"
#include "MainWindowFixture.h"

#include <mainwindow/WindowCommands.h>

#include <platform/commandbars/CommandBars.h>
#include <platform/docking/DocumentHost.h>

#include <QApplication>
#include <QLineEdit>
#include <QUrlQuery>

using namespace Qt::Literals::StringLiterals;
using namespace qx;
using namespace qx::test;

namespace {

// The main window with its real router and window commands; the desktop, the programs and
// the message box are recorded.
class WindowCommandsTest : public MainWindow
{
protected:
    // The services capture the fixture and not copies of its members, so setting opens, installed
    // or startWorks after loading still takes effect at the next click.
    frmMDI &loadWithServices()
    {
        frmMDI &w = load();
        WindowCommandServices s;
        // The address is recorded before the answer is given, so urls also holds the ones that
        // were refused.
        s.openUrl = [this](const QUrl &url) {
            urls << url;
            return opens;
        };
        // An empty result stands for no program found; the candidate names are kept for the test
        // to look at.
        s.findProgram = [this](const QStringList &programs) {
            searched = programs;
            return installed;
        };
        s.startProgram = [this](const QString &program) {
            started << program;
            return startWorks;
        };
        s.showMsg = [this](const QString &prompt, int buttons, const QString &title) {
            // Title, buttons and prompt are joined in that order, so one string comparison covers
            // the whole message.
            messages << u"%1 %2 %3"_s.arg(title).arg(buttons).arg(prompt);
            return 1;
        };
        w.setWindowCommandServices(s);
        w.setMemoWindowAccess(memoWindows.access());
        return w;
    }
    // Calls the dock's click handler directly, so a command runs without its bar being shown or
    // its tool being hit by the mouse.
    void click(const QString &key) { window->Dock_CommandClick(window->Dock->tool(key)); }

    QList<QUrl> urls;
    QStringList searched;
    QString installed;
    QStringList started;
    bool startWorks = true;
    bool opens = true;
    QStringList messages;
    FakeMemoWindows memoWindows;
};

} // namespace

TEST_F(WindowCommandsTest, CloseAllClosesAsManyTimesAsThereWereDocuments)
{
    frmMDI &w = loadWithServices();
    for (const auto &id : {u"1"_s, u"2"_s, u"3"_s})
        addDocument(id, u"Datenbank "_s + id);
    QStringList asked;
    // Counts the closing requests rather than the closed documents, which also shows that the
    // second click asks nobody.
    QObject::connect(w.Documents,
                     &platform::DocumentHost::DocumentClosing,
                     &w,
                     [&](const QString &key, bool &) { asked << key; });
    click(u"CloseAll"_s);
    EXPECT_EQ(asked.size(), 3);
    EXPECT_EQ(w.Documents->count(), 0);
    // Nothing open: nothing to do.
    click(u"CloseAll"_s);
    EXPECT_EQ(asked.size(), 3);
}

TEST_F(WindowCommandsTest, CloseAllStopsAtTheFirstDocumentThatStaysOpen)
{
    frmMDI &w = loadWithServices();
    for (const auto &id : {u"1"_s, u"2"_s, u"3"_s})
        addDocument(id, u"Datenbank "_s + id);
    // Makes f2 active, so it is the first to be asked although f1 was added before it and f3 after
    // it.
    w.Documents->activate(u"f2"_s);
    QStringList asked;
    QObject::connect(w.Documents,
                     &platform::DocumentHost::DocumentClosing,
                     &w,
                     [&](const QString &key, bool &cancel) {
                         asked << key;
                         // Refuses for f2 alone. The other two would close if asked, so a count of
                         // 3 proves that the loop ended at the first refusal instead of going on
                         // to them.
                         cancel = key == u"f2";
                     });
    click(u"CloseAll"_s);
    EXPECT_EQ(asked, QStringList{u"f2"_s});
    EXPECT_EQ(w.Documents->count(), 3);
    // CloseOne asks the same active document, which refuses again.
    click(u"CloseOne"_s);
    EXPECT_EQ(asked, (QStringList{u"f2"_s, u"f2"_s}));
}

TEST_F(WindowCommandsTest, FeedbackMailNamesTheRunningVersion)
{
    loadWithServices();
    settings.values.insert(u"SupportMail"_s, u"hilfe@example.org"_s);
    click(u"Feedback"_s);
    ASSERT_EQ(urls.size(), 1);
    const QUrl &mail = urls[0];
    EXPECT_EQ(mail.scheme(), u"mailto"_s);
    EXPECT_EQ(mail.path(), u"hilfe@example.org"_s);
    const QUrlQuery query(mail);
    // Fully decoded, so the spaces of the subject compare as plain text.
    EXPECT_EQ(query.queryItemValue(u"Subject"_s, QUrl::FullyDecoded),
              u"Feedback to Quillbox - Version "_s + WindowCommands::versionText());
    // The body must be present yet empty; an empty value alone would also be returned for a
    // missing item.
    EXPECT_TRUE(query.hasQueryItem(u"Body"_s));
    EXPECT_TRUE(query.queryItemValue(u"Body"_s).isEmpty());
    EXPECT_EQ(WindowCommands::versionText(), u"4.0.203"_s);
}

TEST_F(WindowCommandsTest, WebSiteOpensOverHttps)
{
    loadWithServices();
    click(u"TarnwellOnline"_s);
    ASSERT_EQ(urls.size(), 1);
    EXPECT_EQ(urls[0].scheme(), u"https"_s);
    EXPECT_FALSE(urls[0].host().isEmpty());
    EXPECT_TRUE(urls[0].path().isEmpty());
}

TEST_F(WindowCommandsTest, AnAddressNoProgramOpensIsSaid)
{
    loadWithServices();
    opens = false;
    // Both commands share one failure message, and the refused address is the last one recorded.
    for (const QString &key : {u"TarnwellOnline"_s, u"Feedback"_s}) {
        SCOPED_TRACE(key.toStdString());
        messages.clear();
        click(key);
        ASSERT_EQ(messages.size(), 1);
        EXPECT_EQ(messages[0],
                  u"The address could not be opened 48 No program on this computer opens the "
                  u"address:\r\n"_s
                          + urls.last().toDisplayString());
    }
    // The same command stays silent once the address opens, so the message depends on the answer
    // and not on the command.
    opens = true;
    messages.clear();
    click(u"TarnwellOnline"_s);
    EXPECT_TRUE(messages.isEmpty());
}

// Goes through the three outcomes: found and started, not found, and found but failing to start.
// The second names each candidate on its own line, the third the path that was found.
TEST_F(WindowCommandsTest, SystemToolsRunTheDesktopProgramOrNameWhatWasMissing)
{
    loadWithServices();
    installed = u"/usr/bin/gnome-calculator"_s;
    click(u"Calc"_s);
    EXPECT_EQ(started, QStringList{installed});
    EXPECT_TRUE(searched.contains(u"gnome-calculator"_s));
    EXPECT_TRUE(messages.isEmpty());

    // No program is found from here on, so the message has to list the names that were searched
    // for.
    installed.clear();
    click(u"CharMap"_s);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0],
              u"Error during file access 48 The file was not found.\r\n\r\nPlease check the "
              u"following data path:\r\ngucharmap\r\ngnome-characters\r\nkcharselect"_s);

    installed = u"/usr/bin/kcalc"_s;
    startWorks = false;
    click(u"Calc"_s);
    ASSERT_EQ(messages.size(), 2);
    EXPECT_TRUE(messages[1].contains(u"The program could not be started:"_s));
    EXPECT_TRUE(messages[1].endsWith(u"/usr/bin/kcalc"_s));
}

TEST_F(WindowCommandsTest, HistoryStepsMoveThePointerAndBringTheTreeTabBack)
{
    loadWithServices();
    FakeMemoWindow memo;
    // Both steps count from 4, so back asks for node 3 and forward for node 5. The tree tab is
    // brought back once, with the first jump.
    memo.historyPointer = 4;
    memo.navigationTab = 1;
    memoWindows.currentWindow = &memo;
    click(u"hisBack"_s);
    click(u"hisForw"_s);
    EXPECT_EQ(memo.calls, (QStringList{u"Jump2Node 3"_s, u"ShowTreeTab"_s, u"Jump2Node 5"_s}));
}

TEST_F(WindowCommandsTest, HelpGoesToTheHelpAtTheWindowsTopic)
{
    frmMDI &w = loadWithServices();
    w.HelpContextID = 1000;
    int topic = 0;
    // The handler replaces the real help and keeps the topic it receives, which must be the
    // window's HelpContextID.
    w.setHelpHandler([&](int t) { topic = t; });
    click(u"Help"_s);
    EXPECT_EQ(topic, 1000);
}

TEST_F(WindowCommandsTest, GoTrayAndExitApp)
{
    settings.values = {{u"WinState"_s, 0}};
    frmMDI &w = loadWithServices();
    w.show();
    click(u"GoTray"_s);
    // Either result passes, hidden or minimized.
    EXPECT_TRUE(w.isHidden() || w.isMinimized());
    w.SystemTray(false);
    click(u"ExitApp"_s);
    EXPECT_TRUE(w.isHidden());
    // Leaving the program must also store the window state, not just hide the window.
    EXPECT_TRUE(settings.writes.contains(u"WinState"_s));
}

TEST_F(WindowCommandsTest, TabGroupCommandsSplitTheActiveDocumentOffAndFocusPicksTheGroup)
{
    settings.values = {{u"WinState"_s, 0}};
    frmMDI &w = loadWithServices();
    auto *first = new QLineEdit;
    auto *second = new QLineEdit;
    w.Documents->addDocument(u"f1"_s, first, u"Eins"_s);
    w.Documents->addDocument(u"f2"_s, second, u"Zwei"_s);
    w.show();
    // Focus is given to a widget only in the active window, and the focus step further down
    // depends on it.
    QApplication::setActiveWindow(&w);
    w.Documents->activate(u"f2"_s);
    // Moves the active f2 into a second group and leaves f1 alone in the first; f2 stays active.
    click(u"TabVerGroup"_s);
    EXPECT_EQ(w.Documents->groupCount(), 2);
    EXPECT_EQ(w.Documents->activeKey(), u"f2"_s);
    // One document in its group: nothing more to split.
    click(u"TabHorGroup"_s);
    EXPECT_EQ(w.Documents->groupCount(), 2);
    // Focus inside a document makes its group the current one, so the following CloseOne hits f1.
    // That empties the group, which disappears, and f2 becomes active.
    first->setFocus();
    EXPECT_EQ(w.Documents->activeKey(), u"f1"_s);
    click(u"CloseOne"_s);
    EXPECT_EQ(w.Documents->groupCount(), 1);
    EXPECT_EQ(w.Documents->activeKey(), u"f2"_s);
}
