// The options dialog as a user reaches it in the running program: the Tools menu, the dialog
// over two open memo windows, and what OK leaves in the settings and in both windows.
#include <controls/TWXLineHover.h>
#include <core/Global.h>
#include <core/GlobalSettings.h>
#include <features/options/frmEinstellungen.h>
#include <mainwindow/frmMDI.h>
#include <memowindow/frmMemo.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/commandbars/CommandTool.h>
#include <platform/docking/DocumentHost.h>
#include <platform/reportlist/ReportList.h>
#include <platform/treeview/TreeView.h>

#include <support/MemoDatabaseFixture.h>
#include <support/QtGtest.h>
#include <support/RunningProgram.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFontMetrics>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <QTreeWidgetItemIterator>

using namespace Qt::Literals::StringLiterals;
using namespace qx;

TEST(OptionsDialogRoad, OkFromTheToolsMenuChangesTheExportFolderAndTreeLinesOfBothWindows)
{
    test::RunningProgram program;
    // memoWindow() gives the current window, so this reference is taken before the second database
    // opens and the call is repeated afterwards. The ASSERT_NE below proves that they are two
    // windows.
    frmMemo &first = program.memoWindow();
    test::TempMemoFile other;
    program.mainWindow().OeffneMemo(other.path());
    frmMemo &second = program.memoWindow();
    ASSERT_NE(&first, &second);
    QTemporaryDir exportFolder;
    // The trailing slash is part of the value: the windows and the stored setting are compared
    // with this exact string.
    const QString folder = exportFolder.path() + u"/"_s;

    // The checks inside the handler run only if the dialog opens; the flag turns a dialog that
    // never came into a failure.
    bool shown = false;
    // Queued before the menu click, because the dialog is modal and the click returns only after
    // it has closed.
    program.answers().answerWith([&](QDialog &d) {
        // A cast to a reference throws if some other dialog came up, so the handler cannot go on
        // with the wrong type.
        auto &dialog = dynamic_cast<frmEinstellungen &>(d);
        shown = true;
        EXPECT_TRUE(dialog.isModal());
        EXPECT_EQ(dialog.windowTitle(), u" Options"_s);
        dialog.hovPfad[2]->setCaption(folder);
        dialog.chkTree1Line->setChecked(false);
        QTest::mouseClick(dialog.cmdAktion[0], Qt::LeftButton);
        // The dialog may still be at work when the click returns, so its closing is awaited for up
        // to 5000 ms.
        EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.isHidden(); }, 5000));
    });
    program.clickMenuItem(program.mainBars(), u"mnuExtras"_s, u"Options"_s);
    ASSERT_TRUE(shown);
    EXPECT_EQ(program.answers().shown().size(), 1) << "the dialog alone, no notice or error";
    // Both windows were open before OK, so each must have taken over the new folder and the
    // unticked line option, which shows as a limit of 8 lines.
    for (const frmMemo *memo : {&first, &second}) {
        EXPECT_EQ(memo->AktExpWizPfad, folder);
        EXPECT_EQ(memo->treMemo->MaxLines(), 8);
    }
    EXPECT_EQ(Global::ReadSetting(u"ExpPfad"_s, {}).toString(), folder);
    EXPECT_EQ(Global::ReadSetting(u"Tree1Line"_s, {}).toInt(), 0);
}

TEST(OptionsDialogRoad, TheDialogOpensCentredOnTheScreenAtTheSizeItShows)
{
    test::RunningProgram program;
    QRect shownAt;
    QSize leastSize;
    program.answers().answerWith([&](QDialog &d) {
        // The sizes are copied while the dialog is open and compared only after it has closed.
        shownAt = d.geometry();
        leastSize = d.minimumSizeHint();
        d.reject();
    });
    program.clickMenuItem(program.mainBars(), u"mnuExtras"_s, u"Options"_s);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_GE(shownAt.width(), leastSize.width());
    EXPECT_GE(shownAt.height(), leastSize.height());
    // Centres are whole pixels, so halving can put each axis off by one; a distance of 2 allows
    // for that on both.
    EXPECT_LE((shownAt.center() - screen.center()).manhattanLength(), 2)
            << "the buttons at its foot stay on a screen it fits";
}

TEST(OptionsDialogRoad, EscapeClosesTheDialogWithoutWriting)
{
    test::RunningProgram program;
    bool shown = false;
    program.answers().answerWith([&](QDialog &dialog) {
        shown = true;
        auto &options = dynamic_cast<frmEinstellungen &>(dialog);
        // Flips the box so that there is a change to lose; with nothing altered, an unwritten
        // setting would prove little.
        options.chkSplash->setChecked(!options.chkSplash->isChecked());
        QTest::keyClick(&dialog, Qt::Key_Escape);
        EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.isHidden(); }, 5000));
    });
    program.clickMenuItem(program.mainBars(), u"mnuExtras"_s, u"Options"_s);
    ASSERT_TRUE(shown);
    // The default passed in is an invalid QVariant, so an invalid result means that no value is
    // stored under this name.
    EXPECT_FALSE(Global::ReadSetting(u"SplashScrn"_s, {}).isValid());
}

// The "Startup" page and the favourite fonts as a user sets them, and what the next start of
// the program makes of them.
TEST(OptionsDialogRoad, TheNextStartOpensTheListedDatabasesAndOffersTheFavouriteFonts)
{
    // Both files are declared before the program and so outlive it, including the restart that
    // opens them again.
    test::TempMemoFile first;
    test::TempMemoFile second;
    test::RunningProgram program(test::RunningProgram::Start{true, {}, u"-"_s, {}});
    // Starting without a memo window means that whatever is open after the restart comes from the
    // startup list. It also explains why the button for adding the open window is disabled below.
    ASSERT_FALSE(program.hasMemoWindow());
    bool shown = false;
    program.answers().answerWith([&](QDialog &d) {
        auto &dialog = dynamic_cast<frmEinstellungen &>(d);
        shown = true;
        // Item rectangles are in viewport coordinates, so the click is sent to the viewport. Row 1
        // of the list leads to page 1 of the tabs.
        QTest::mouseClick(dialog.lstMenu->viewport(),
                          Qt::LeftButton,
                          {},
                          dialog.lstMenu->visualItemRect(dialog.lstMenu->item(1)).center());
        ASSERT_EQ(dialog.tabOption->currentIndex(), 1);
        EXPECT_FALSE(dialog.cmdAStart[1]->isEnabled()) << "no memo window to add";
        for (const QString &path : {first.path(), second.path()}) {
            // The file is named before the click, since the button asks for it at once.
            program.answers().chooseFile(path);
            QTest::mouseClick(dialog.cmdAStart[0], Qt::LeftButton);
        }
        // The list's context menu moves the first entry down.
        QTreeView *view = dialog.rctAStart->view();
        // Index (0, 0) is the first entry, the file added first.
        QTest::mouseClick(view->viewport(),
                          Qt::RightButton,
                          {},
                          view->visualRect(view->model()->index(0, 0)).center());
        // The menu is still open when the right click returns, so it can be picked up as the
        // active pop-up.
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        ASSERT_TRUE(menu) << "the popup \"ktxAutostartDB\"";
        QAction *down = nullptr;
        for (QAction *action : menu->actions()) {
            // The ampersands marking the shortcut letters are taken out before comparing. text()
            // returns a copy, so the action itself keeps its label.
            if (action->text().remove(u'&') == u"Move Down One Position in Startup"_s)
                down = action;
            if (action->text().remove(u'&') == u"Move Up One Position in Startup"_s) {
                EXPECT_FALSE(action->isEnabled()) << "the first entry cannot move up";
            }
        }
        ASSERT_TRUE(down && down->isEnabled());
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(down).center());
        // value(0) gives a default entry if the list is empty, so the wait cannot read past its
        // end.
        EXPECT_TRUE(QTest::qWaitFor(
                [&] { return dialog.startupEntries().value(0).path() == second.path(); }));

        dialog.tabOption->setCurrentIndex(5);
        // With this box ticked off, the font list of the next start is limited to the favourites
        // ticked here.
        dialog.chkUseAllFonts->setChecked(false);
        // value(0) is null if the font is not installed, which the assertion below catches.
        QListWidgetItem *font = dialog.lstFonts->findItems(u"DejaVu Sans"_s, Qt::MatchExactly)
                                        .value(0);
        ASSERT_TRUE(font);
        // Only the right edge of this rectangle is used. The height is measured again after
        // scrollToItem, because scrolling moves the rows.
        const QRect name = dialog.lstFonts->visualItemRect(font);
        dialog.lstFonts->scrollToItem(font);
        // The click lands 4 pixels from the row's right end, away from the check box, and must
        // tick the font all the same.
        QTest::mouseClick(dialog.lstFonts->viewport(),
                          Qt::LeftButton,
                          {},
                          QPoint(name.right() - 4,
                                 dialog.lstFonts->visualItemRect(font).center().y()));
        EXPECT_EQ(font->checkState(), Qt::Checked);
        QTest::mouseClick(dialog.cmdAktion[0], Qt::LeftButton);
        EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.isHidden(); }, 5000));
    });
    program.clickMenuItem(program.mainBars(), u"mnuExtras"_s, u"Options"_s);
    ASSERT_TRUE(shown);
    // The files were added as first, second; moving the first down one place stores second as
    // entry 1 and first as entry 2.
    EXPECT_EQ(Global::ReadSetting(u"AStartE1"_s, {}).toString(), second.path());
    EXPECT_EQ(Global::ReadSetting(u"AStartE2"_s, {}).toString(), first.path());
    EXPECT_EQ(Global::ReadSetting(u"UseAllFonts"_s, {}).toString(), u"0"_s);

    program.restart();
    ASSERT_TRUE(program.hasMemoWindow());
    QStringList opened;
    const platform::DocumentHost &documents = *program.mainWindow().Documents;
    for (const QString &key : documents.keys()) {
        // Documents that are not memo windows give a null cast and are passed over.
        if (auto *memo = qobject_cast<frmMemo *>(documents.document(key)))
            opened << memo->DBPfad;
    }
    // Compared as an ordered list: the databases must open in the order of the startup list, not
    // merely both be open.
    EXPECT_EQ(opened, (QStringList{second.path(), first.path()}));
    EXPECT_EQ(program.memoBars().tool(u"FontName"_s)->ComboItems(), QStringList{u"DejaVu Sans"_s});
}

namespace {

// Matches the node by its position counted from 1. The -1 for a node not found cannot be mistaken
// for a real height.
int rowHeight(platform::TreeView &tree, const platform::TreeNode &node)
{
    int position = 1;
    for (QTreeWidgetItemIterator it(&tree); *it; ++it, ++position) {
        if (position == node.index())
            return tree.visualItemRect(*it).height();
    }
    return -1;
}

// Finds a node by its element's id. Without a match the result is an empty node, which tests
// false, so callers can assert on it.
platform::TreeNode nodeOf(platform::TreeView &tree, const QString &elementId)
{
    for (const platform::TreeNode &node : tree.allNodes()) {
        if (node.dataKey() == elementId)
            return node;
    }
    return {};
}

} // namespace

// "Always Display Folder and Memo Titles Single-Rowed" off: a long title wraps in the tree, and
// a memo window opened later starts so; on again, every row is one line.
TEST(OptionsDialogRoad, TheSingleRowOptionDecidesWhetherTreeTitlesWrap)
{
    test::RunningProgram program;
    frmMemo &first = program.memoWindow();
    const QString title = u"A title long enough to need several lines in the memo tree of the "
                          u"window, whatever the width of its pane, with a few more words"_s;
    const QString id = program.newTextMemo(title);
    platform::TreeView &tree = *first.treMemo;
    const platform::TreeNode node = nodeOf(tree, id);
    ASSERT_TRUE(node);
    // The first node's title is short, so its height serves as the measure of one line. The long
    // title has to match it while the option is on.
    const int single = rowHeight(tree, tree.firstNode());
    ASSERT_EQ(rowHeight(tree, node), single);

    // Queues the answer and then opens the dialog, so each call is one full trip through the menu.
    // The handler may refer to the parameter because it runs before clickMenuItem returns.
    const auto setSingleRowed = [&](bool on) {
        program.answers().answerWith([&](QDialog &d) {
            auto &dialog = dynamic_cast<frmEinstellungen &>(d);
            // The box must show the opposite of the value to be set, so every call is a real
            // change. The first call thus also checks that the option starts out on.
            EXPECT_EQ(dialog.chkTree1Line->isChecked(), !on);
            dialog.chkTree1Line->setChecked(on);
            QTest::mouseClick(dialog.cmdAktion[0], Qt::LeftButton);
            EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.isHidden(); }, 5000));
        });
        program.clickMenuItem(program.mainBars(), u"mnuExtras"_s, u"Options"_s);
        // Lets pending layout work run, so that the row heights measured next are the new ones.
        QCoreApplication::processEvents();
    };
    setSingleRowed(false);
    EXPECT_EQ(Global::ReadSetting(u"Tree1Line"_s, {}).toInt(), 0);
    const int lineHeight = QFontMetrics(tree.font()).lineSpacing();
    // At least one more line of text: with a row of 20 pixels and a line spacing of 16, the
    // wrapped title needs 36 or more.
    EXPECT_GE(rowHeight(tree, node), single + lineHeight) << "the title wraps";
    EXPECT_EQ(rowHeight(tree, tree.firstNode()), single) << "a short title keeps one line";

    test::TempMemoFile other;
    // Opened after OK, so its limit of 8 lines cannot come from the dialog updating the windows
    // then open.
    program.mainWindow().OeffneMemo(other.path());
    frmMemo &second = program.memoWindow();
    ASSERT_NE(&second, &first);
    EXPECT_EQ(second.treMemo->MaxLines(), 8) << "the new window reads the setting";

    setSingleRowed(true);
    EXPECT_EQ(Global::ReadSetting(u"Tree1Line"_s, {}).toInt(), 1);
    EXPECT_EQ(rowHeight(tree, node), single);
    // The second window was not measured but must follow too: switching the option on reaches
    // windows opened since the last change.
    EXPECT_EQ(second.treMemo->MaxLines(), 1);
}
