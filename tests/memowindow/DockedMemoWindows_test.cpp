// Memo windows docked in the main window: opening files, the window menu, switching tabs and
// closing tabs with unsaved changes.
#include <core/Global.h>
#include <database/MemoSchema.h>
#include <database/admin/ServerAdmin.h>
#include <mainwindow/MainWindowStart.h>
#include <mainwindow/frmMDI.h>
#include <memowindow/MemoWindowHooks.h>
#include <memowindow/frmMemo.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/docking/DocumentHost.h>

#include <support/MemoDatabaseFixture.h>
#include <support/MsgBoxAnswers.h>
#include <support/QtGtest.h>
#include <support/TestEnvironment.h>

#include <QCloseEvent>

using namespace Qt::Literals::StringLiterals;
using namespace qx;

namespace {

// Builds a fresh main window for each test, connected before Form_Load as at program start. The
// tests drive its document tabs by key and compare the tabs, the tools and the global current
// window.
class DockedMemoWindows : public testing::Test
{
protected:
    void SetUp() override
    {
        // Form_Load opens a file named here, so tests that want an empty main window need it
        // cleared first.
        Global::StartArgument.clear();
        window = std::make_unique<frmMDI>();
        MainWindowStart::Connect(*window);
        window->Form_Load();
    }
    void TearDown() override
    {
        window.reset();
        // The memo windows go with the main window; without this line the next test would start
        // with a dangling pointer.
        Global::CurrentMemoWindow = nullptr;
    }

    // Opens the file in a tab of its own and returns its window, taken from the global that
    // opening sets. A count that did not grow by one fails the test but does not stop it, so
    // callers that need the window check the pointer.
    frmMemo *openFile(test::TempMemoFile &file)
    {
        const int before = window->Documents->count();
        window->OeffneMemo(file.path());
        EXPECT_EQ(window->Documents->count(), before + 1);
        return Global::CurrentMemoWindow;
    }
    bool windowMenuShown() const { return window->Dock->tool(u"mnuFenster"_s)->Visible(); }

    // Fails the test on any box nobody expected.
    test::MsgBoxAnswers answers;
    std::unique_ptr<frmMDI> window;
};

TEST_F(DockedMemoWindows, SecondDatabaseShowsTheWindowMenuAndTabsSwitchTheCurrentWindow)
{
    test::TempMemoFile a, b;
    frmMemo *first = openFile(a);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->windowTitle(), QFileInfo(a.path()).completeBaseName());
    // One open window needs no window menu; it appears with the second and goes again when one is
    // left.
    EXPECT_FALSE(windowMenuShown());
    EXPECT_TRUE(window->Dock->tool(u"SubAttach"_s)->Visible());
    EXPECT_FALSE(window->Dock->tool(u"SubArchiv"_s)->Visible());

    frmMemo *second = openFile(b);
    EXPECT_NE(second, first);
    EXPECT_TRUE(windowMenuShown());
    // A tab's key is "f ", then the number of the window handle. The same key serves activate()
    // and closeDocument().
    EXPECT_EQ(window->Documents->activeKey(), u"f "_s + QString::number(second->WindowHandle()));

    // Set on the window in the background, so the main window's tool can show 0 only if switching
    // reads the value from the window coming to the front. The second window still has 1.
    first->TextWrap = 0;
    window->Documents->activate(u"f "_s + QString::number(first->WindowHandle()));
    EXPECT_EQ(Global::CurrentMemoWindow, first);
    EXPECT_EQ(window->Dock->tool(u"TextWrap"_s)->Checked(), 0);
    window->Documents->activate(u"f "_s + QString::number(second->WindowHandle()));
    EXPECT_EQ(Global::CurrentMemoWindow, second);
    EXPECT_EQ(window->Dock->tool(u"TextWrap"_s)->Checked(), 1);

    // Each window shows its own status text again when it becomes active.
    window->Documents->activate(u"f "_s + QString::number(first->WindowHandle()));
    // The first window is in front here. Its text must survive the second window putting its own
    // into the same pane.
    first->SetStatusMemoText(u"Folder:  'Müller'"_s);
    window->Documents->activate(u"f "_s + QString::number(second->WindowHandle()));
    // The second window opened its root at its set-up.
    EXPECT_EQ(window->Dock->tool(u"StatMemo"_s)->Text(), u"Root of Memos"_s);
    window->Documents->activate(u"f "_s + QString::number(first->WindowHandle()));
    EXPECT_EQ(window->Dock->tool(u"StatMemo"_s)->Text(), u"Folder:  'Müller'"_s);

    // Closing the second-last hides the menu again; closing the last leaves no current window.
    EXPECT_TRUE(window->Documents->closeDocument(window->Documents->activeKey()));
    EXPECT_FALSE(windowMenuShown());
    // The closed tab was the first window's, so the remaining window has to become the current
    // one.
    EXPECT_EQ(Global::CurrentMemoWindow, second);
    EXPECT_TRUE(window->Documents->closeDocument(window->Documents->activeKey()));
    EXPECT_EQ(Global::CurrentMemoWindow, nullptr);
    EXPECT_TRUE(answers.shown().isEmpty()); // nothing was changed
}

TEST_F(DockedMemoWindows, ClosingChangedTabsAnsweredNoThenCancelKeepsTheMainWindow)
{
    test::TempMemoFile a, b, c;
    // QPointer turns null by itself if a window is deleted, so an entry cannot dangle after the
    // tabs close.
    QList<QPointer<frmMemo>> memos;
    for (test::TempMemoFile *file : {&a, &b, &c}) {
        memos.append(openFile(*file));
        // An enabled Save tool is what marks a memo as changed, so no text has to be edited to get
        // the question on closing.
        memos.last()->DockFormat->tool(u"Save"_s)->setEnabled(true); // unsaved changes
    }
    window->show();
    // Title and caption are read before closing, because the window they come from is unloaded by
    // then.
    const QString title = memos.at(2)->aktNode.Text;
    const QString caption = memos.at(2)->windowTitle();
    // 7 is No and 2 is Cancel. The first question is about c, the last file opened: No drops its
    // changes and closes the tab. Cancel at the second question stops the closing, so a is never
    // asked about and two of the three tabs stay.
    answers.answer(7).answer(2);
    EXPECT_FALSE(window->close());

    const QList<test::ShownBox> &asked = answers.shown();
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(asked.at(0).title, u"Changes in "_s + caption + u" Database"_s);
    EXPECT_EQ(asked.at(0).prompt, u"Would you like to save the changes in '"_s + title + u"'?"_s);
    EXPECT_EQ(window->Documents->count(), 2);
    EXPECT_TRUE(memos.at(2)->isUnloaded());
    EXPECT_FALSE(memos.at(1)->isUnloaded());
    EXPECT_TRUE(window->isVisible());
    // The global must have moved away from the window that was closed before the Cancel.
    EXPECT_NE(Global::CurrentMemoWindow, memos.at(2).data());
}

TEST_F(DockedMemoWindows, YesWithoutAStoredSaveKeepsTheTabOpen)
{
    test::TempMemoFile a;
    frmMemo *memo = openFile(a);
    // With Save enabled, closing the tab asks first. 6 is Yes, which starts a save; the 2 then
    // answers the box that the save itself brings up.
    memo->DockFormat->tool(u"Save"_s)->setEnabled(true);
    // Nothing was loaded, so the save meets a stamp it did not load: Cancel keeps it unsaved.
    answers.answer(6).answer(2);
    // An unfinished save counts as a refusal to close: the result is false and the tab stays.
    EXPECT_FALSE(window->Documents->closeDocument(window->Documents->activeKey()));
    EXPECT_EQ(window->Documents->count(), 1);
}

TEST_F(DockedMemoWindows, StartArgumentNamingAMissingFileSaysSoAndOpensNothing)
{
    // SetUp has already run Form_Load without an argument, so a new main window is built after the
    // argument is set.
    window.reset();
    Global::StartArgument = u"/nicht/da/Müller's.qxr"_s;
    // The box comes up inside Form_Load, so its answer has to be queued beforehand.
    answers.answer(1);
    window = std::make_unique<frmMDI>();
    MainWindowStart::Connect(*window);
    window->Form_Load();
    EXPECT_EQ(window->Documents->count(), 0);
    ASSERT_EQ(answers.shown().size(), 1);
    EXPECT_EQ(answers.shown().first().title, u"Error while opening..."_s);
    EXPECT_EQ(answers.shown().first().prompt, u"The Memo Database was not found."_s);
}

TEST_F(DockedMemoWindows, FavouriteFontsAreTheNamesEndedByTheMark)
{
    test::TempMemoFile a;
    frmMemo *memo = openFile(a);
    // The mark ends a name and does not merely separate two. "Arial¿Verdana¿" gives both names,
    // while "Arial¿Verdana" gives only Arial, because Verdana has no mark after it. An empty list
    // gives no favourites.
    const struct
    {
        QString list;
        QStringList favourites;
    } cases[] = {{u"Arial¿Verdana¿"_s, {u"Arial"_s, u"Verdana"_s}},
                 {{}, {}},
                 {u"Arial¿Verdana"_s, {u"Arial"_s}}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.list.toStdString());
        window->FontFavList = c.list;
        // With a single tab there is nothing to switch to, so the signal is sent by hand to make
        // the main window pass the new list to the memo's font box.
        Q_EMIT window->Documents->ActiveDocumentChanged(window->Documents->activeKey());
        EXPECT_EQ(memo->DockFormat->tool(u"FontName"_s)->Favourites(), c.favourites);
    }
}

TEST_F(DockedMemoWindows, ServerAndFileSideBySideSwapArchiveAndAttachments)
{
    QX_REQUIRE_PG(pg);
    test::TempServerDatabase server(pg);
    admin::CatalogueSpec entry;
    entry.title = u"Team"_s;
    const int id = admin::ServerAdmin(server.conn()).AddCatalogueEntry(entry);
    SqlSessionNumber = 0;
    OpenedMemoDatabase database;
    // The window gets a pointer to the connection, which stays the property of the local server
    // object. The test therefore closes this tab while the server object still exists; TearDown
    // would come too late.
    database.sharedConnection = &server.conn();
    database.IsSQL = true;
    database.sPfad_or_SQLMemoDB = MemoSchema::FamilyBaseName(id);
    database.sCaption = entry.title;
    database.sDBID = QString::number(id);
    frmMemo *onServer = frmMemo::Create(std::move(database));
    ASSERT_NE(onServer, nullptr);
    // A window made by frmMemo::Create is docked directly, without going through OeffneMemo.
    ASSERT_TRUE(window->DockMemoWindow(onServer));
    test::TempMemoFile a;
    frmMemo *file = openFile(a);

    const struct
    {
        frmMemo *memo;
        bool archive;
    } cases[] = {{onServer, true}, {file, false}, {onServer, true}};
    for (const auto &c : cases) {
        window->Documents->activate(u"f "_s + QString::number(c.memo->WindowHandle()));
        EXPECT_EQ(Global::CurrentMemoWindow, c.memo);
        EXPECT_EQ(window->Dock->tool(u"SubArchiv"_s)->Visible(), c.archive);
        // The two tools exclude each other: a server database shows the archive, a file shows the
        // attachments.
        EXPECT_EQ(window->Dock->tool(u"SubAttach"_s)->Visible(), !c.archive);
    }
    // Closing the server window keeps the shared connection open.
    EXPECT_TRUE(
            window->Documents->closeDocument(u"f "_s + QString::number(onServer->WindowHandle())));
    EXPECT_EQ(server.conn().State(), platform::ado::adStateOpen);
}

TEST_F(DockedMemoWindows, StartArgumentOpensTheFileDocked)
{
    test::TempMemoFile a;
    // The main window from SetUp started without an argument; it is replaced so that Form_Load
    // sees the path.
    window.reset();
    Global::StartArgument = a.path();
    window = std::make_unique<frmMDI>();
    MainWindowStart::Connect(*window);
    window->Form_Load();
    EXPECT_EQ(window->Documents->count(), 1);
    // Form_Load uses the argument up, so a later Form_Load does not open the file again.
    EXPECT_TRUE(Global::StartArgument.isEmpty());
    ASSERT_NE(Global::CurrentMemoWindow, nullptr);
    EXPECT_EQ(Global::CurrentMemoWindow->DBPfad, a.path());
}

} // namespace
