/*
 * Exercises what the main window does on events from its dock: a change of document, hovering a
 * tool, a shortcut and a command click. Fake memo windows stand behind the documents, so a test
 * can change their state and then activate another document to see what the main window took over
 * and handed on. The shortcut test replaces clock and router, while the last test keeps the
 * window's own router and checks that it passes commands to their owners.
 */
#include "FakeMemoWindow.h"
#include "MainWindowFixture.h"

#include <core/GlobalMessages.h>
#include <mainwindow/CommandOwners.h>

#include <platform/commandbars/CommandBars.h>
#include <platform/docking/DocumentHost.h>

#include <QAction>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>
#include <QToolBar>

using namespace Qt::Literals::StringLiterals;
using namespace qx;
using namespace qx::test;

namespace {

class DockEvents : public MainWindow
{
protected:
    frmMDI &loadWithMemoWindows()
    {
        frmMDI &w = load();
        w.setMemoWindowAccess(memoWindows.access());
        return w;
    }
    // A document for a fake memo window.
    void dock(const QString &id, FakeMemoWindow &memo)
    {
        // The fake is registered before its document is added, because adding already hands the
        // favourites to the memo window. With the order reversed the lookup would find nothing at
        // that moment. The map holds just the address, so the fake must live as long as its
        // document is switched to.
        memoWindows.byDocument.insert(platform::DocumentHost::documentKey(id), &memo);
        addDocument(id, u"Ablage "_s + id);
    }

    FakeMemoWindows memoWindows;
};

// Reads the status line through the dock tool that displays it.
QString statusText(frmMDI &w)
{
    return w.Dock->tool(u"StatMsg"_s)->Text();
}

} // namespace

TEST_F(DockEvents, FontFavouritesFollowTheUserFromWindowToWindowAndPersist)
{
    // Each name is followed by the separator, the last one too, so "Arial¿" is a list of one.
    settings.values = {{u"FontFav"_s, u"Arial¿"_s}};
    frmMDI &w = loadWithMemoWindows();
    FakeMemoWindow first, second;
    dock(u"1"_s, first);
    EXPECT_EQ(first.favourites, QStringList{u"Arial"_s});
    dock(u"2"_s, second);
    w.Documents->activate(u"f1"_s);
    // Switching without a change writes nothing.
    EXPECT_FALSE(settings.writes.contains(u"FontFav"_s));

    // Changing the fake has no effect by itself. The switch to f2 reads the list from the window
    // being left, writes the setting and passes the list on to the window being entered.
    first.favourites = {u"Arial"_s, u"DejaVu Sans"_s};
    w.Documents->activate(u"f2"_s);
    EXPECT_EQ(settings.values.value(u"FontFav"_s).toString(), u"Arial¿DejaVu Sans¿"_s);
    EXPECT_EQ(w.FontFavList, u"Arial¿DejaVu Sans¿"_s);
    EXPECT_EQ(second.favourites, (QStringList{u"Arial"_s, u"DejaVu Sans"_s}));

    // A window being closed keeps what it had to itself.
    second.favourites.clear();
    // The window is invisible when it is left, so its empty list must not replace the two stored
    // names.
    second.visible = false;
    w.Documents->activate(u"f1"_s);
    EXPECT_EQ(w.FontFavList, u"Arial¿DejaVu Sans¿"_s);

    // Removing every favourite writes an empty setting.
    first.favourites.clear();
    // Now f1 is the window being left, and its empty list does count. It is stored as an empty
    // string with no separator.
    second.visible = true;
    w.Documents->activate(u"f2"_s);
    EXPECT_EQ(settings.values.value(u"FontFav"_s).toString(), QString());
}

// The status text is chosen in order: the description, then the tool tip, then the default line.
// The first tool has both texts and shows its description. A state of 0 means the pointer has left
// and brings the default back.
TEST_F(DockEvents, HoverShowsTheToolsHelpTextOrTheDefault)
{
    frmMDI &w = load();
    platform::CommandTool *described = w.Dock->tool(u"NewDB"_s);
    described->setDescription(u"Creates a new memo database"_s);
    described->setToolTip(u"New"_s);
    platform::CommandTool *tipped = w.Dock->tool(u"rRead"_s);
    platform::CommandTool *bare = w.Dock->tool(u"Calc"_s);
    w.Dock_ToolHover(described, 1);
    EXPECT_EQ(statusText(w), u"Creates a new memo database"_s);
    w.Dock_ToolHover(tipped, 1);
    EXPECT_EQ(statusText(w), u"Permission: Read"_s);
    w.Dock_ToolHover(bare, 1);
    EXPECT_EQ(statusText(w), u"Press <F1> for help."_s);
    w.Dock_ToolHover(described, 0);
    EXPECT_EQ(statusText(w), u"Press <F1> for help."_s);
    // Hovering a menu entry goes the same way.
    w.Dock->actionOf(w.Dock->bar(u"tbStandard"_s)->entry(u"NewDB"_s))->hover();
    EXPECT_EQ(statusText(w), u"Creates a new memo database"_s);
    // Leaving the bar is leaving the tool.
    QEvent leave(QEvent::Leave);
    // The leave event is sent straight to the tool bar, so the test needs no real pointer.
    QCoreApplication::sendEvent(w.findChild<QToolBar *>(u"tbStandard"_s), &leave);
    EXPECT_EQ(statusText(w), u"Press <F1> for help."_s);
}

// Several codes share one name, for example 1 and 10. Codes without a name give an empty string,
// both in gaps such as 4 and 13 and outside the range at -1 and 42.
TEST(UndoRedoActionName, NamesTheEditorsActionCodes)
{
    const struct
    {
        int code;
        QString name;
    } cases[] = {{0, u"not possible"_s},
                 {1, u"Input"_s},
                 {10, u"Input"_s},
                 {2, u"Delete"_s},
                 {11, u"Delete"_s},
                 {12, u"Text Formatting"_s},
                 {22, u"Table P&roperties..."_s},
                 {23, u"Insert Table"_s},
                 {27, u"Insert Table"_s},
                 {24, u"Delete column"_s},
                 {29, u"Paragraph formatting"_s},
                 {33, u"Delete the Text Field"_s},
                 {41, u"Object Properties"_s},
                 {4, {}},
                 {7, {}},
                 {9, {}},
                 {13, {}},
                 {14, {}},
                 {-1, {}},
                 {42, {}}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(frmMDI::UndoRedoActionName(c.code), c.name);
    }
}

TEST_F(DockEvents, ACancelledShortcutReachesTheFocusedControlAndAnAcceptedOneTheRouter)
{
    settings.values = {{u"WinState"_s, 0}};
    frmMDI &w = load();
    // Time stands still unless the test moves it, so the waiting time is checked without sleeping.
    qint64 now = 100000;
    w.setShortcutClock([&] { return now; });
    QStringList routed;
    // Replaces the window's router, so accepted commands are recorded and not carried out.
    w.setCommandRouter([&](platform::CommandTool &tool) { routed << tool.key(); });
    auto *edit = new QLineEdit;
    w.Documents->addDocument(u"f1"_s, edit, u"Notes"_s);
    w.show();
    QApplication::setActiveWindow(&w);
    edit->setFocus();
    // Enabled so that the paste shortcut is really taken up and then cancelled; a disabled tool
    // would leave the key to the edit box anyway.
    w.Dock->tool(u"HotKeyEinfügen"_s)->setEnabled(true);

    // No memo window: paste is cancelled, so the edit box pastes itself.
    QApplication::clipboard()->setText(u"Grüße"_s);
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(edit->text(), u"Grüße"_s);
    EXPECT_TRUE(routed.isEmpty());

    // Ctrl+N is no key of the edit box: it passes the filter and reaches the router, but not
    // within 250 ms of the last one.
    QTest::keyClick(edit, Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(routed, QStringList{u"NeuOrdner"_s});
    QTest::keyClick(edit, Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(routed, QStringList{u"NeuOrdner"_s});
    // Exactly 250 ms after the accepted key, at 100250, the next one passes, so the limit itself
    // is allowed. The cancelled paste at 100000 did not hold back the first Ctrl+N at the same
    // time.
    now += 250;
    QTest::keyClick(edit, Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(routed, (QStringList{u"NeuOrdner"_s, u"NeuOrdner"_s}));
}

TEST_F(DockEvents, TheWindowsOwnRouterRunsTheDatabaseAndWindowCommands)
{
    frmMDI &w = loadWithMemoWindows();
    // Built in: the window commands; an owner set later takes its commands at once.
    addDocument(u"1"_s, u"Eins"_s);
    w.Dock_CommandClick(w.Dock->tool(u"CloseOne"_s));
    EXPECT_EQ(w.Documents->count(), 0);
    QStringList notices;
    // Reports of commands without an owner go into the same list as the owner's own note, so a
    // single entry proves that the command arrived and nothing was reported.
    Global::SetUnsetHookReporter(
            [&](const QString &prompt, const QString &) { notices << prompt; });
    w.commandOwners().setEntryPoint(CommandOwner::Options, [&](platform::CommandTool &tool) {
        notices << u"options: "_s + tool.key();
    });
    w.Dock_CommandClick(w.Dock->tool(u"Options"_s));
    // The reporter is global and refers to the local list, so it has to be removed before the test
    // ends.
    Global::SetUnsetHookReporter({});
    EXPECT_EQ(notices, QStringList{u"options: Options"_s}) << "and no error";
}
