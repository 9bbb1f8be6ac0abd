// Runs the real program on a copy of the example database and saves pictures of the memo
// window's panes and tab bar as a user meets them: two memo tabs (one pinned) with the details
// pane docked (memopanes-docked.png), the details pane auto-hidden and slid out over the editor
// (memopanes-slidout.png), the same and the pane pinned in the window at its smallest
// (memopanes-minimum.png, memopanes-minimum-pinned.png), the empty tab's choice panel
// (memotabs-choice.png) and the navigation column collapsed (memopanes-collapsed.png).
// scripts/screenshot runs it on a virtual X server with a private home.
#include "ShotStart.h"

#include <controls/cRegSettings.h>
#include <core/Global.h>
#include <core/GlobalSettings.h>
#include <core/GlobalStart.h>
#include <core/ProgramFolder.h>
#include <mainwindow/MainWindowStart.h>
#include <mainwindow/frmMDI.h>
#include <memowindow/frmMemo.h>
#include <platform/docking/DocumentHost.h>
#include <platform/docking/Pane.h>
#include <platform/docking/PaneHost.h>
#include <platform/docking/TabBar.h>
#include <platform/runtime/Twips.h>
#include <platform/treeview/TreeView.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace Qt::Literals::StringLiterals;
using namespace qx;

namespace {

const QString Welcome = u"{E7A4B1E0-0000-4000-8000-000000000020}"_s;
const QString Ideas = u"{E7A4B1E0-0000-4000-8000-000000000021}"_s;
const QString Shopping = u"{E7A4B1E0-0000-4000-8000-000000000022}"_s;

void saveScreen(const QString &file)
{
    QApplication::primaryScreen()->grabWindow(0).save(file);
}

void settle()
{
    QTest::qWait(400);
}

void click(QWidget *button)
{
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    QApplication::processEvents();
}

void clickTab(platform::TabBar &bar, int index)
{
    QTest::mouseClick(&bar, Qt::LeftButton, {}, bar.tabRect(index).center());
    QApplication::processEvents();
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    qx::test::ShotStart program(u"ExampleDatabase.qxr"_s, u"Example Database.qxr"_s);
    program.setNumber(u"AutoSave"_s, 1);
    const QString database = program.database();

    MainWindowStart start;
    if (Global::Main({database}) != Global::StartEnd::MainWindowRunning)
        return 1;
    QTimer::singleShot(800, [&] {
        frmMemo *memo = Global::CurrentMemoWindow;
        if (!memo)
            return app.exit(1);
        // Focus moves as on a desktop, where the window is the active one.
        QApplication::setActiveWindow(start.window());
        // Welcome pinned, Ideas opened after it; the details pane docked beside them.
        memo->Jump2TreeNode(Welcome);
        click(memo->cmdDck);
        memo->Jump2TreeNode(Ideas);
        click(memo->SideChoiceDock);
        settle();
        saveScreen(out + u"/memopanes-docked.png"_s);

        // Auto-hidden again, then slid out from its strip over the editor.
        memo->HideDetailsPane();
        settle();
        click(memo->SideChoice);
        settle();
        saveScreen(out + u"/memopanes-slidout.png"_s);

        // The window at its smallest: the slid-out pane and the pane pinned show all their tabs.
        const QRect normal = start.window()->geometry();
        start.window()->resize(start.window()->minimumSizeHint());
        settle();
        saveScreen(out + u"/memopanes-minimum.png"_s);
        click(memo->SideChoiceDock);
        settle();
        saveScreen(out + u"/memopanes-minimum-pinned.png"_s);
        memo->HideDetailsPane();
        start.window()->setGeometry(normal);
        settle();

        // The new-tab tab: an empty tab with the choice panel.
        memo->treMemo->setFocus();
        settle();
        clickTab(*memo->tabMemos, memo->tabMemos->count() - 1);
        settle();
        saveScreen(out + u"/memotabs-choice.png"_s);

        // A memo of the other folder, and the navigation column collapsed.
        memo->Jump2TreeNode(Shopping);
        click(memo->butSplitV);
        settle();
        saveScreen(out + u"/memopanes-collapsed.png"_s);
        start.window()->Documents->disconnect();
        app.quit();
    });
    return app.exec();
}
