// The mouse-leave watch and the shared hints of the real window: the watch is on once the main
// window has loaded, the tree and the recent-databases pop-up hear when the pointer leaves
// them, and the hints come as the desktop's balloon setting says, off until one is shown.
#include <controls/cRegSettings.h>
#include <core/GlobalSettings.h>
#include <core/cTooltips.h>
#include <core/modMouseOut.h>
#include <database/popOpenPinMenu.h>
#include <mainwindow/frmMDI.h>
#include <memowindow/frmMemo.h>
#include <platform/commandbars/CommandBar.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/grid/SpreadGrid.h>
#include <platform/runtime/WindowHandle.h>
#include <platform/textcontrol/TextControl.h>
#include <platform/treeview/TreeView.h>

#include <support/QtGtest.h>
#include <support/RunningProgram.h>

#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QTreeWidgetItemIterator>

using namespace Qt::Literals::StringLiterals;
using namespace qx;

namespace {

// The centre of the node's row, counted in the order the tree shows its rows.
QPoint rowOf(platform::TreeView &tree, const platform::TreeNode &node)
{
    // visualItemRect works in viewport coordinates, which depend on the scroll position, so the
    // node is brought into view before its row is measured.
    node.ensureVisible();
    // node.index() is compared with a position counted from 1: index 3 picks the third item the
    // iterator visits, going depth-first from the top.
    int position = 1;
    for (QTreeWidgetItemIterator it(&tree); *it; ++it, ++position)
        if (position == node.index())
            return tree.visualItemRect(*it).center();
    // Without a match the result is the null point (0, 0); no failure is reported here.
    return {};
}

} // namespace

TEST(MouseLeaveWatch, TheTreeDropsItsHoverUnderlineWhenThePointerLeavesIt)
{
    test::RunningProgram program;
    ASSERT_TRUE(program.mainWindow().mouseOut());
    EXPECT_TRUE(program.mainWindow().mouseOut()->watching());
    platform::TreeView &tree = program.tree();
    const platform::TreeNode binNode = tree.node(u"X"_s);
    ASSERT_TRUE(binNode);
    // The point is worked out once and serves both hovers below, so it holds only as long as the
    // tree does not scroll in between.
    const QPoint onBin = rowOf(tree, binNode);

    QTest::mouseMove(tree.viewport(), onBin);
    // One pixel further on, so that the viewport also gets a move between two points inside the
    // same row.
    QTest::mouseMove(tree.viewport(), onBin + QPoint(1, 0));
    // Without this check the expectation after leaving would also pass if the hover had never
    // underlined the node.
    ASSERT_TRUE(binNode.underline());
    // The pointer goes over the editor area, out of the tree.
    QTest::mouseMove(&program.editor(), QPoint(20, 20));
    EXPECT_FALSE(binNode.underline());

    // Back over it, a notice for another window changes nothing.
    QTest::mouseMove(tree.viewport(), onBin);
    QTest::mouseMove(tree.viewport(), onBin + QPoint(1, 0));
    ASSERT_TRUE(binNode.underline());
    // The notice is sent by hand with the editor's handle while the pointer still rests on the
    // tree. A handler that cleared the hover on any PointerLeft, without looking at the handle,
    // would fail here.
    program.memoWindow().FlashEvent(platform::WindowHandle(&program.editor()),
                                    MouseOutForm::PointerLeft);
    EXPECT_TRUE(binNode.underline());
}

TEST(MouseLeaveWatch, TheRecentDatabasesPopupClearsItsHoverWhenThePointerLeavesItsList)
{
    test::RunningProgram::Start start;
    // The settings are in place before the program starts. The second path has an apostrophe and
    // the first an umlaut, so both must survive being listed.
    start.settings = {{u"FileMRU1"_s, u"/daten/Büro.qxr|1"_s},
                      {u"FileMRU2"_s, u"/daten/O'Neil.qxr|2"_s}};
    test::RunningProgram program(start);
    platform::CommandBars &bars = program.mainBars();
    platform::CommandBar *standard = bars.bar(u"tbStandard"_s);
    ASSERT_TRUE(standard);
    QAction *action = bars.actionOf(standard->entry(u"OpenPinMenu"_s));
    ASSERT_TRUE(action && action->menu());
    QMenu *menu = action->menu();

    QString hoveredTag, leftTag;
    // Starts at 0 so that the -1 expected below can only come from the list. The two strings start
    // null for the same reason: if the pop-up is not found, the checks after exec() fail.
    int rowAfterLeaving = 0;
    // exec() blocks in its own event loop, so the steps are queued beforehand and run once that
    // loop turns.
    QTimer::singleShot(0, menu, [&] {
        auto *pop = menu->findChild<popOpenPinMenu *>();
        if (pop && pop->lstMenu->count() > 0) {
            QListWidget *list = pop->lstMenu;
            const QPoint onRow = list->visualItemRect(list->item(1)).center();
            QTest::mouseMove(list->viewport(), onRow);
            // Makes the row current explicitly, so that there is a current row for the leaving to
            // clear; Qt reports -1 when there is none.
            list->setCurrentRow(1);
            hoveredTag = list->property("Tag").toString();
            // Out of the list onto the pop-up's header.
            QTest::mouseMove(pop->lblInf, QPoint(2, 2));
            leftTag = list->property("Tag").toString();
            rowAfterLeaving = list->currentRow();
        }
        // Stands outside the condition: if the pop-up or its rows were missing, exec() would
        // otherwise never return.
        menu->close();
    });
    menu->exec(QPoint(0, 0));
    EXPECT_EQ(hoveredTag, u"1"_s);
    EXPECT_EQ(leftTag, u"0"_s);
    EXPECT_EQ(rowAfterLeaving, -1);
}

TEST(MouseLeaveWatch, HintsFollowTheDesktopsBalloonSettingAndAreOffUntilOneShows)
{
    // A null setting means the value is not written at all. That case expects balloons, so a
    // missing value counts like "1" and only "0" turns them off.
    const struct
    {
        const char *name;
        QString setting;
        bool balloon;
    } cases[] = {{"no setting", {}, true},
                 {"balloons on", u"1"_s, true},
                 {"balloons off", u"0"_s, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The value is written by the hook given to the constructor, so each case needs a program
        // of its own.
        test::RunningProgram program({}, [&](const QString &) {
            if (!c.setting.isNull()) {
                EXPECT_TRUE(cRegSettings().SetKeyValue(
                        quint32(Global::HKEY_CURRENT_USER),
                        u"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Advanced"_s,
                        u"EnableBalloonTips"_s,
                        c.setting,
                        /*isNumber*/ true));
            }
        });
        cTooltips *tips = program.mainWindow().tooltips();
        ASSERT_TRUE(tips);
        EXPECT_TRUE(tips->isCreated());
        EXPECT_EQ(tips->isBalloonStyle(), c.balloon);
        EXPECT_FALSE(tips->Enabled());
    }
}

TEST(MouseLeaveWatch, TheMemoWindowRegistersItsEditorAndGridForHints)
{
    test::RunningProgram program;
    cTooltips *tips = program.mainWindow().tooltips();
    ASSERT_TRUE(tips);
    EXPECT_TRUE(tips->HitTest(&program.editor(), 1, 1));
    // The editor can be tested straight after the start, the grid only once a calculation memo has
    // been made.
    program.newCalcMemo(u"Zahlen"_s);
    EXPECT_TRUE(tips->HitTest(&program.grid(), 1, 1));
}
