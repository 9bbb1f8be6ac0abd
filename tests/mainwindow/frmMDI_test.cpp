/*
 * Drives the main window through loading, command visibility, the tray and closing, with settings
 * held in memory that log what is written. A test fills settings.values first, because load()
 * reads them, and then checks the window, the Global values and settings.writes. Stored positions
 * and sizes count 15 units to the pixel, and window states are 0 for normal, 1 for minimised and 2
 * for maximised. Tests that run several cases drop the window at the end of each pass, so that the
 * next one starts from a newly loaded window.
 */
#include <mainwindow/TrayIcon.h>
#include <mainwindow/frmMDI.h>

#include <core/Global.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/docking/DocumentHost.h>
#include <platform/docking/Pane.h>
#include <platform/docking/PaneHost.h>
#include <platform/icons/Icons.h>
#include <platform/runtime/Screens.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QVBoxLayout>

#include <support/QtGtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace qx;

#include "MainWindowFixture.h"

using namespace qx::test;

// With nothing stored the window takes its default rectangle and starts maximised, and
// StartedMinimized takes over the same state, 2. The title ends in a no-break space, which the
// comparison has to include.
TEST_F(MainWindow, FirstLoadTakesTheDefaultsAndStartsMaximised)
{
    frmMDI &w = load();
    EXPECT_EQ(w.windowTitle(), u"Quillbox\u00A0"_s);
    EXPECT_EQ(w.pos(), QPoint(80, 80));
    EXPECT_EQ(w.size(), QSize(1120, 608));
    EXPECT_EQ(w.WindowState(), 2);
    EXPECT_EQ(Global::StartedMinimized, 2);
    EXPECT_EQ(w.quickSearchOffset(), 3060);
    EXPECT_TRUE(w.Dock->Redraw());
    EXPECT_TRUE(w.Dock->tool(u"OpenPinMenu"_s)->Visible());
    EXPECT_TRUE(w.Dock->tool(u"OpenSQLDB"_s)->Visible());
    // These globals point at tools of this window's Dock, so they are good for as long as the
    // window lives. A completed closing sets FormatPainterTool back to null.
    EXPECT_EQ(Global::FormatPainterTool, w.Dock->tool(u"FormatUE"_s));
    EXPECT_EQ(Global::RightsToolRead, w.Dock->tool(u"rRead"_s));
    EXPECT_EQ(Global::RightsToolChg, w.Dock->tool(u"rChg"_s));
    EXPECT_EQ(w.Dock->tool(u"WoertbSuche"_s)->PictureName(), u"ThesCom"_s);
    for (int number : {1, 2, 3, 5, 6, 9, 14, 15, 16, 17})
        EXPECT_TRUE(platform::Icons::hasMarkupPicture(number)) << number;
    platform::Pane *links = w.Panes->FindPane(1);
    ASSERT_NE(links, nullptr);
    EXPECT_EQ(links->Title(), u"Memo-Link-Assistant"_s);
    EXPECT_TRUE(links->IsClosed());
}

TEST_F(MainWindow, LoadTakesStoredSettings)
{
    // Divided by 15 these give 1500 / 15 = 100 and 3000 / 15 = 200 for the position, 600 by 400
    // for the size. CtrlChars is left out on purpose of the stored values and comes up unchecked.
    settings.values = {{u"WinState"_s, 0},
                       {u"StartL"_s, 1500},
                       {u"StartT"_s, 3000},
                       {u"StartW"_s, 9000},
                       {u"StartH"_s, 6000},
                       {u"Ruler"_s, 1},
                       {u"FontFav"_s, u"Arial|Courier"_s}};
    frmMDI &w = load();
    EXPECT_EQ(w.WindowState(), 0);
    EXPECT_EQ(Global::StartedMinimized, 0);
    EXPECT_EQ(w.pos(), QPoint(100, 200));
    EXPECT_EQ(w.size(), QSize(600, 400));
    EXPECT_EQ(w.Dock->tool(u"Ruler"_s)->Checked(), 1);
    EXPECT_EQ(w.Dock->tool(u"CtrlChars"_s)->Checked(), 0);
    EXPECT_EQ(w.FontFavList, u"Arial|Courier"_s);
}

// Two negative edges go to 0, 0, but a negative top alone is kept: -150 gives -10. On a screen of
// 1280 by 768 a top of 20000 (1333 pixels) is pulled up to 608. A left edge of 18000 (1200 pixels)
// falls back to 80, while 16800 (1120 pixels) is still accepted.
TEST_F(MainWindow, LoadClampsTheStoredPositionToTheScreens)
{
    const struct
    {
        const char *name;
        Layout screens;
        int appStartOnMousePos, left, top;
        QPoint expected;
    } cases[] = {
            {"negative left and top", {QSize(1280, 768), 1, {}}, 0, -200, -100, {0, 0}},
            {"negative top alone stays", {QSize(1280, 768), 1, {}}, 0, 300, -150, {20, -10}},
            {"top below the screen", {QSize(1280, 768), 1, {}}, 0, 1200, 20000, {80, 608}},
            {"one monitor, off to the right", {QSize(1280, 768), 1, {}}, 0, 18000, 1200, {80, 80}},
            {"one monitor, at the limit", {QSize(1280, 768), 1, {}}, 0, 16800, 1200, {1120, 80}},
            {"two monitors, mouse on the second",
             {QSize(1280, 768), 2, QPoint(1667, 10)},
             1,
             1200,
             1200,
             {1360, 80}},
            {"two monitors, mouse on the first",
             {QSize(1280, 768), 2, QPoint(333, 10)},
             1,
             25005,
             1200,
             {387, 80}},
            {"two monitors without the setting",
             {QSize(1280, 768), 2, QPoint(333, 10)},
             0,
             25005,
             1200,
             {1667, 80}},
    };
    // With two monitors and AppStartOnMousePos set, the window moves to the monitor under the
    // mouse and keeps its offset there. With the mouse at 1667 a left edge of 80 becomes 1280 + 80
    // = 1360; with the mouse at 333 a left edge of 25005 / 15 = 1667 becomes 1667 - 1280 = 387.
    // Without the setting 1667 stays.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        useDesktop(c.screens);
        settings.values = {{u"WinState"_s, 0},
                           {u"StartL"_s, c.left},
                           {u"StartT"_s, c.top},
                           {u"AppStartOnMousePos"_s, c.appStartOnMousePos}};
        frmMDI &w = load();
        EXPECT_EQ(w.pos(), c.expected);
        window.reset();
    }
}

TEST_F(MainWindow, WithoutADatabaseOnlyTheDatabaseCommandsShow)
{
    frmMDI &w = load();
    // Collects the keys in the order of the bar, so the comparisons below check the sequence of
    // the commands as well as the choice.
    const auto shown = [&](const QString &bar) {
        QStringList keys;
        for (const platform::CommandEntry *entry : w.Dock->bar(bar)->entries()) {
            if (entry->isEffectivelyVisible())
                keys << entry->key();
        }
        return keys;
    };
    EXPECT_EQ(shown(u"MenuBar"_s), (QStringList{u"mnuDatei"_s, u"mnuHilfe"_s}));
    EXPECT_EQ(shown(u"tbStandard"_s),
              (QStringList{u"NewDB"_s, u"OpenPinMenu"_s, u"OpenSQLDB"_s, u"Help"_s}));
    EXPECT_TRUE(shown(u"tbTree"_s).isEmpty());
    for (const auto &key : {u"Printing"_s,
                            u"PrintPreview"_s,
                            u"CloseOne"_s,
                            u"CloseAll"_s,
                            u"SubExport"_s,
                            u"SubImport"_s})
        EXPECT_FALSE(w.Dock->tool(key)->Visible()) << key.toStdString();
    EXPECT_FALSE(w.isQuickSearchShown());
    // What the File menu offers without a database.
    QStringList fileMenu;
    for (const platform::CommandEntry *item : w.Dock->tool(u"mnuDatei"_s)->items()) {
        if (item->isEffectivelyVisible())
            fileMenu << item->key();
    }
    EXPECT_EQ(fileMenu,
              (QStringList{u"NewDB"_s,
                           u"OpenPinMenu"_s,
                           u"OpenSQLDB"_s,
                           u"PrintSetting"_s,
                           u"ExitApp"_s}));
}

TEST_F(MainWindow, TheFirstDocumentShowsTheDatabaseCommandsAndTheLastClosedHidesThem)
{
    settings.values = {{u"WinState"_s, 0}};
    frmMDI &w = load();
    w.show();
    // The width matters: at 500 pixels the quick search bar would give way, as the next test
    // shows, and the check for it below would fail.
    w.resize(1000, 600);
    auto *treeBar = w.findChild<QToolBar *>(u"tbTree"_s);
    ASSERT_NE(treeBar, nullptr);
    EXPECT_FALSE(treeBar->isVisible());
    addDocument(u"1"_s, u"Eins"_s);
    EXPECT_TRUE(treeBar->isVisible());
    EXPECT_TRUE(w.Dock->Redraw());
    EXPECT_TRUE(entryOf(u"MenuBar"_s, u"mnuBearbeiten"_s)->isEffectivelyVisible());
    EXPECT_TRUE(entryOf(u"tbTree"_s, u"hisBack"_s)->isEffectivelyVisible());
    EXPECT_TRUE(entryOf(u"tbStandard"_s, u"GoTray"_s)->isEffectivelyVisible());
    EXPECT_TRUE(w.Dock->tool(u"CloseAll"_s)->Visible());
    EXPECT_TRUE(w.isQuickSearchShown());
    // Hidden in the design stays hidden.
    EXPECT_FALSE(entryOf(u"tbStandard"_s, u"WordDirekt"_s)->isEffectivelyVisible());
    addDocument(u"2"_s, u"Zwei"_s);
    // Closing one of two documents leaves the commands in place; they go when the last one closes.
    // A document added as 2 has the key f2.
    EXPECT_TRUE(w.Documents->closeDocument(u"f2"_s));
    EXPECT_TRUE(entryOf(u"MenuBar"_s, u"mnuBearbeiten"_s)->isEffectivelyVisible());
    EXPECT_TRUE(w.Documents->closeDocument(u"f1"_s));
    EXPECT_FALSE(entryOf(u"MenuBar"_s, u"mnuBearbeiten"_s)->isEffectivelyVisible());
    EXPECT_FALSE(w.Dock->tool(u"CloseAll"_s)->Visible());
    EXPECT_FALSE(w.isQuickSearchShown());
    EXPECT_FALSE(treeBar->isVisible());
    EXPECT_TRUE(w.findChild<QToolBar *>(u"tbStandard"_s)->isVisible());
    EXPECT_TRUE(w.Dock->Redraw());
}

TEST_F(MainWindow, QuickSearchBarGivesWayInANarrowWindow)
{
    settings.values = {{u"WinState"_s, 0}};
    frmMDI &w = load();
    // No document is opened here, and without one the quick search bar stays hidden even in a wide
    // window, so the commands are shown by hand first.
    w.ShowDatabaseCommands(true);
    w.show();
    w.resize(900, 500);
    QCoreApplication::processEvents();
    EXPECT_TRUE(w.isQuickSearchShown());
    w.resize(500, 500);
    QCoreApplication::processEvents();
    EXPECT_FALSE(w.isQuickSearchShown());
    w.resize(900, 500);
    QCoreApplication::processEvents();
    EXPECT_TRUE(w.isQuickSearchShown());
}

// trigger stands in for a click. NewDB comes from a tool bar and ExitApp from a menu, and both
// have to arrive at the same callback, in the order of the clicks.
TEST_F(MainWindow, EveryCommandClickReachesTheOneRouterEntry)
{
    frmMDI &w = load();
    QStringList routed;
    w.setCommandRouter([&](platform::CommandTool &tool) { routed << tool.key(); });
    w.Dock->actionOf(entryOf(u"tbStandard"_s, u"NewDB"_s))->trigger();
    QMenu *file = w.Dock->popupMenu(u"mnuDatei"_s);
    for (QAction *a : file->actions()) {
        if (a->objectName() == u"ExitApp")
            a->trigger();
    }
    // The quick search bar's commands go to the quick search, not to the router.
    QStringList searched;
    w.commandOwners().setEntryPoint(CommandOwner::QuickSearch, [&](platform::CommandTool &tool) {
        searched << tool.key();
    });
    w.DockSuch->actionOf(w.DockSuch->bar(u"MenBar"_s)->entry(u"TextSucheNext"_s))->trigger();
    EXPECT_EQ(routed, (QStringList{u"NewDB"_s, u"ExitApp"_s}));
    EXPECT_EQ(searched, QStringList{u"TextSucheNext"_s});
    // Disabled tools never reach it.
    w.Dock->actionOf(entryOf(u"tbStandard"_s, u"Cut"_s))->trigger();
    EXPECT_EQ(routed.size(), 2);
    w.setCommandRouter({});
    // No check follows: the test passes if a click without a router returns normally.
    w.Dock->actionOf(entryOf(u"tbStandard"_s, u"NewDB"_s))->trigger();
}

TEST_F(MainWindow, F1OpensTheHelpAndDoesNotReachTheFocusedControl)
{
    settings.values = {{u"WinState"_s, 0}};
    frmMDI &w = load();
    w.HelpContextID = 1000;
    auto *edit = new QLineEdit;
    w.Documents->addDocument(u"f1"_s, edit, u"Notes"_s);
    int helpTopic = 0;
    w.setHelpHandler([&](int topic) { helpTopic = topic; });
    w.show();
    // Keyboard focus in Qt belongs to a widget of the active window, so the window is activated
    // before setFocus.
    QApplication::setActiveWindow(&w);
    edit->setFocus();
    bool editSawF1 = false;
    // Watches the line edit and returns false, so it leaves the events as they are. F1 has to be
    // used up before it is delivered to the control, or the control would act on the key as well.
    struct Spy : QObject
    {
        bool &seen;
        explicit Spy(bool &s)
            : seen(s)
        {}
        bool eventFilter(QObject *, QEvent *e) override
        {
            if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(e)->key() == Qt::Key_F1)
                seen = true;
            return false;
        }
    } spy(editSawF1);
    edit->installEventFilter(&spy);
    QTest::keyClick(edit, Qt::Key_F1);
    EXPECT_EQ(helpTopic, 1000);
    EXPECT_FALSE(editSawF1);
}

// Minimising takes two steps. The state change sets TrayMinimizeMark to 102 at once; the move to
// the tray follows when events are processed and sets the mark back to 0. The window is then
// hidden and not minimised, so WindowState still gives 2 and release brings it back maximised.
TEST_F(MainWindow, MinimiseWithMinAsIconGoesToTheTrayAndComesBackAsBefore)
{
    frmMDI &w = load();
    Global::MinAsIcon = true;
    w.trayIcon().setAvailabilityProbe([] { return true; });
    addDocument(u"1"_s, u"Notes"_s);
    w.show();
    ASSERT_EQ(w.WindowState(), 2);
    w.setWindowState(Qt::WindowMinimized);
    EXPECT_EQ(w.TrayMinimizeMark, 102);
    QCoreApplication::processEvents();
    EXPECT_EQ(w.TrayMinimizeMark, 0);
    EXPECT_TRUE(w.isHidden());
    EXPECT_TRUE(w.trayIcon().isShown());
    EXPECT_EQ(w.trayIcon().tip(), u"Quillbox: Notes"_s);
    EXPECT_EQ(w.WindowState(), 2);

    w.trayIcon().release();
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.WindowState(), 2);
    EXPECT_FALSE(w.trayIcon().isShown());
}

// The tray needs both the setting and a notification area. With either one missing the window ends
// up minimised (1) but not hidden, and no mark is left behind.
TEST_F(MainWindow, MinimiseStaysOnTheTaskbarWithoutMinAsIconOrWithoutATray)
{
    const struct
    {
        const char *name;
        bool minAsIcon, trayAvailable;
    } cases[] = {{"MinAsIcon off", false, true}, {"no notification area", true, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        settings.values = {{u"WinState"_s, 0}};
        frmMDI &w = load();
        Global::MinAsIcon = c.minAsIcon;
        w.trayIcon().setAvailabilityProbe([&] { return c.trayAvailable; });
        w.show();
        w.setWindowState(Qt::WindowMinimized);
        QCoreApplication::processEvents();
        EXPECT_EQ(w.TrayMinimizeMark, 0);
        EXPECT_FALSE(w.isHidden());
        EXPECT_EQ(w.WindowState(), 1);
        EXPECT_FALSE(w.trayIcon().isShown());
        window.reset();
    }
}

// SystemTray is called directly, so the fallback is checked apart from the minimise event. Hiding
// the window without an icon would leave the user no way back to it.
TEST_F(MainWindow, GoingToTheTrayWithoutAnyGivesAMinimisedWindow)
{
    settings.values = {{u"WinState"_s, 0}};
    frmMDI &w = load();
    w.trayIcon().setAvailabilityProbe([] { return false; });
    w.show();
    w.SystemTray(true);
    EXPECT_EQ(w.WindowState(), 1);
    EXPECT_FALSE(w.trayIcon().isShown());
}

// StartedMinimized is 1 before Form_Load, which then sends the window straight to the tray. The
// first release takes the state from WinState: 2 gives maximised and 0 normal. A stored 1 gives
// normal as well, since a return to a minimised window would show the user nothing.
TEST_F(MainWindow, FirstReturnFromTheTrayAfterAMinimisedStartUsesWinState)
{
    const struct
    {
        int winState, expected;
    } cases[] = {{2, 2}, {0, 0}, {1, 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.winState);
        Global::StartedMinimized = 1;
        settings.values = {{u"WinState"_s, c.winState}};
        // Built by hand and not through load(), because the probe has to be in place before
        // Form_Load goes to the tray.
        window = std::make_unique<frmMDI>(settings.access());
        window->trayIcon().setAvailabilityProbe([] { return true; });
        window->Form_Load();
        EXPECT_TRUE(window->isHidden());
        EXPECT_TRUE(window->trayIcon().isShown());
        EXPECT_EQ(window->trayIcon().tip(), u"Quillbox"_s);
        window->trayIcon().release();
        EXPECT_EQ(window->WindowState(), c.expected);
        EXPECT_EQ(Global::StartedMinimized, 0);
        window.reset();
    }
}

TEST(TrayIcon, TipNamesTheActiveDocumentAndIsCutTo63Characters)
{
    EXPECT_EQ(TrayIcon::TipText({}), u"Quillbox"_s);
    EXPECT_EQ(TrayIcon::TipText(u"Büro"_s), u"Quillbox: Büro"_s);
    // The name and separator take 10 of the 63 characters, so 53 of the 80 letters remain.
    const QString tip = TrayIcon::TipText(QString(80, u'x'));
    EXPECT_EQ(tip.size(), 63);
    EXPECT_TRUE(tip.startsWith(u"Quillbox: xxx"_s));
}

TEST(TrayIcon, OnlyAShownIconReportsReleases)
{
    TrayIcon tray;
    int released = 0;
    QObject::connect(&tray, &TrayIcon::Released, &tray, [&] { ++released; });
    tray.release();
    EXPECT_EQ(released, 0);
    tray.show(QIcon(), u"Quillbox"_s);
    tray.release();
    EXPECT_EQ(released, 1);
}

// The active document f3 closes, then f2 refuses and the closing stops there, so f1 is still open.
// What has closed stays closed, but nothing is stored, and the global that a finished closing
// clears still points at its tool.
TEST_F(MainWindow, RefusedDocumentCancelsTheClosingAndWritesNothing)
{
    settings.values = {{u"WinState"_s, 0}};
    frmMDI &w = load();
    addDocument(u"1"_s, u"Notes"_s);
    addDocument(u"2"_s, u"Work"_s);
    addDocument(u"3"_s, u"Private"_s);
    w.Documents->activate(u"f3"_s);
    QObject::connect(w.Documents,
                     &platform::DocumentHost::DocumentClosing,
                     &w,
                     [](const QString &key, bool &cancel) { cancel = key == u"f2"; });
    w.show();
    EXPECT_FALSE(w.close());
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.Documents->keys(), (QStringList{u"f1"_s, u"f2"_s}));
    EXPECT_TRUE(settings.writes.isEmpty());
    EXPECT_TRUE(w.Dock->Redraw());
    EXPECT_EQ(Global::FormatPainterTool, w.Dock->tool(u"FormatUE"_s));
}

// A normal window stores its state and then the four geometry values, in this order. A maximised
// one stores just its state, so the normal rectangle kept from before is not overwritten. The
// exact list also shows that loading writes nothing, and 1500 read as 100 pixels has to come back
// as 1500.
TEST_F(MainWindow, ClosingStoresStateAndGeometryOnlyWhenNormal)
{
    const struct
    {
        const char *name;
        int winState;
        QStringList writes;
    } cases[] = {
            {"normal", 0, {u"WinState"_s, u"StartT"_s, u"StartL"_s, u"StartW"_s, u"StartH"_s}},
            {"maximised", 2, {u"WinState"_s}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        settings = {};
        settings.values = {{u"WinState"_s, c.winState},
                           {u"StartL"_s, 1500},
                           {u"StartT"_s, 3000},
                           {u"StartW"_s, 9000},
                           {u"StartH"_s, 6000}};
        frmMDI &w = load();
        addDocument(u"1"_s, u"Notes"_s);
        w.show();
        EXPECT_TRUE(w.close());
        EXPECT_EQ(w.Documents->count(), 0);
        EXPECT_EQ(settings.writes, c.writes);
        EXPECT_EQ(settings.values.value(u"WinState"_s).toString(), QString::number(c.winState));
        EXPECT_EQ(settings.values.value(u"StartL"_s).toInt(), 1500);
        EXPECT_EQ(settings.values.value(u"StartW"_s).toInt(), 9000);
        EXPECT_EQ(Global::FormatPainterTool, nullptr);
        window.reset();
    }
}

// The window is hidden in the tray when the closing starts. WinState gets 2, the state it had
// before it was minimised, and not 1.
TEST_F(MainWindow, ClosingFromTheTrayStoresTheStateOfThatMoment)
{
    frmMDI &w = load();
    Global::MinAsIcon = true;
    w.trayIcon().setAvailabilityProbe([] { return true; });
    w.show();
    w.setWindowState(Qt::WindowMinimized);
    QCoreApplication::processEvents();
    ASSERT_TRUE(w.trayIcon().isShown());
    bool cancel = false;
    w.Form_QueryUnload(cancel);
    EXPECT_FALSE(cancel);
    EXPECT_FALSE(w.trayIcon().isShown());
    EXPECT_EQ(settings.values.value(u"WinState"_s).toString(), u"2"_s);
}

// An exempt document stays in the host, so a closing that waited for the count to reach zero would
// not end.
TEST_F(MainWindow, ExemptDocumentDoesNotKeepTheClosingGoingForever)
{
    frmMDI &w = load();
    addDocument(u"1"_s, u"Notes"_s);
    addDocument(u"2"_s, u"Work"_s);
    w.Documents->setCloseExempt(u"f1"_s, true);
    bool cancel = false;
    w.Form_QueryUnload(cancel);
    EXPECT_FALSE(cancel);
    EXPECT_EQ(w.Documents->keys(), QStringList{u"f1"_s});
    EXPECT_TRUE(settings.writes.contains(u"WinState"_s));
}

// The handler asks for a closing while the first is still under way. The inner request comes back
// cancelled without closing documents itself, so the handler is not entered again and WinState is
// written once.
TEST_F(MainWindow, ACloseRequestDuringTheClosingIsRefused)
{
    frmMDI &w = load();
    addDocument(u"1"_s, u"Notes"_s);
    bool nestedCancel = false;
    QObject::connect(w.Documents,
                     &platform::DocumentHost::DocumentClosing,
                     &w,
                     [&](const QString &, bool &) { w.Form_QueryUnload(nestedCancel); });
    bool cancel = false;
    w.Form_QueryUnload(cancel);
    EXPECT_TRUE(nestedCancel);
    EXPECT_FALSE(cancel);
    EXPECT_EQ(settings.writes.count(u"WinState"_s), 1);
}

// The folder with the program's prefix and owner-only permissions goes together with its contents.
// Documents has neither and has to stay, whatever TempFolder says.
TEST_F(MainWindow, ClosingRemovesOnlyTheProgramsOwnTemporaryFolder)
{
    QTemporaryDir base;
    const struct
    {
        const char *name;
        QString folder;
        bool removed;
    } cases[] = {
            {"own folder", base.filePath(u"QXkitTmp-a1b2"_s), true},
            {"a folder others can enter", base.filePath(u"Documents"_s), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(QDir().mkpath(c.folder + u"/sub"_s));
        // The program's temp folder is private to the user, as start-up makes it.
        if (c.removed)
            QFile::setPermissions(c.folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile file(c.folder + u"/sub/memo.txt"_s);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.close();
        load();
        Global::TempFolder = c.folder + u'/';
        bool cancel = false;
        window->Form_QueryUnload(cancel);
        EXPECT_EQ(!QFileInfo::exists(c.folder), c.removed);
        window.reset();
    }
    // Here the name has the prefix but belongs to a link. The folder it points to has to survive,
    // since deleting through the link would remove a place the program did not make.
    const QString linkTarget = base.filePath(u"target"_s);
    ASSERT_TRUE(QDir().mkpath(linkTarget));
    const QString link = base.filePath(u"QXkitTmpLink"_s);
    ASSERT_TRUE(QFile::link(linkTarget, link));
    load();
    Global::TempFolder = link + u'/';
    bool cancel = false;
    window->Form_QueryUnload(cancel);
    EXPECT_TRUE(QFileInfo::exists(linkTarget));
}

// The string put in is the string written on closing, so its numbers are taken as pixels.
// Converted at 15 units to the pixel, 30 would come back as 450.
TEST_F(MainWindow, AFloatingLinksPaneIsWrittenInScreenPixelsWhenTheUserClosesIt)
{
    frmMDI &w = load();
    w.show();
    platform::Pane *links = w.Panes->FindPane(1);
    links->attach(new QLabel(u"links"_s));
    links->Select();
    ASSERT_TRUE(w.Panes->restorePlacement(*links, u"1|0|1|30|30|180|300"_s));
    links->close();
    EXPECT_EQ(settings.values.value(u"QXLinkProps"_s).toString(), u"1|0|1|30|30|180|300"_s);
}

// The user's close writes the placement, and the closing of the program does not write it again
// for a pane that is already closed. The string starts with 0 for this docked pane, against 1 for
// the floating one above.
TEST_F(MainWindow, LinksPanePlacementIsWrittenOnceWhenTheUserClosesIt)
{
    frmMDI &w = load();
    w.show();
    platform::Pane *links = w.Panes->FindPane(1);
    links->attach(new QLabel(u"links"_s));
    links->Select();
    links->close(); // the pane's close button
    EXPECT_EQ(settings.writes.count(u"QXLinkProps"_s), 1);
    EXPECT_TRUE(settings.values.value(u"QXLinkProps"_s).toString().startsWith(u"0|"_s));
    bool cancel = false;
    w.Form_QueryUnload(cancel);
    EXPECT_EQ(settings.writes.count(u"QXLinkProps"_s), 1);
}

// A pane that was not shown has no placement worth keeping. An open one has not been closed by the
// user, so its placement has to be written when the program closes.
TEST_F(MainWindow, LinksPanePlacementIsWrittenAtClosingOnlyWhenShownAndOpen)
{
    const struct
    {
        const char *name;
        bool shown;
        int writes;
    } cases[] = {{"never shown", false, 0}, {"open", true, 1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        settings = {};
        frmMDI &w = load();
        if (c.shown) {
            w.Panes->FindPane(1)->attach(new QLabel(u"links"_s));
            w.Panes->FindPane(1)->Select();
        }
        bool cancel = false;
        w.Form_QueryUnload(cancel);
        EXPECT_EQ(settings.writes.count(u"QXLinkProps"_s), c.writes);
        window.reset();
    }
}

TEST_F(MainWindow, LinksPaneDocksAtTheSidesOrFloatsOnly)
{
    frmMDI &w = load();
    platform::Pane *links = w.Panes->FindPane(1);
    EXPECT_EQ(links->allowedAreas(), Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    EXPECT_TRUE(links->features().testFlag(QDockWidget::DockWidgetFloatable));
}

TEST_F(MainWindow, WindowMenuListsTheOpenDocuments)
{
    frmMDI &w = load();
    addDocument(u"1"_s, u"Notes"_s);
    addDocument(u"2"_s, u"Work"_s);
    QMenu *menu = w.Dock->popupMenu(u"mnuFenster"_s);
    QStringList texts;
    for (const QAction *a : menu->actions())
        texts << a->text();
    EXPECT_TRUE(texts.contains(u"Notes"_s));
    EXPECT_TRUE(texts.contains(u"Work"_s));
    for (QAction *a : menu->actions()) {
        if (a->text() == u"Work")
            a->trigger();
    }
    EXPECT_EQ(w.Documents->activeKey(), u"f2"_s);
}
