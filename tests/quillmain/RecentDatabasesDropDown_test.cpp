// The Standard bar's drop-down of "OpenPinMenu" in the running program: the recent databases
// of the settings, as the user opens it.
#include <database/popOpenPinMenu.h>
#include <mainwindow/frmMDI.h>
#include <platform/commandbars/CommandBar.h>
#include <platform/commandbars/CommandBars.h>

#include <support/QtGtest.h>
#include <support/RunningProgram.h>

#include <QAction>
#include <QFileInfo>
#include <QListWidget>
#include <QMenu>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

using namespace Qt::Literals::StringLiterals;
using namespace qx;

TEST(RecentDatabasesDropDown, ListsTheRecentDatabasesOfTheSettings)
{
    test::RunningProgram::Start start;
    start.settings = {{u"FileMRU1"_s, u"/data/Work.qxr|1"_s},
                      {u"FileMRU2"_s, u"/data/Home.qxr|2"_s}};
    test::RunningProgram program(start);
    platform::CommandBars &bars = program.mainBars();
    platform::CommandBar *standard = bars.bar(u"tbStandard"_s);
    ASSERT_TRUE(standard);
    QAction *action = bars.actionOf(standard->entry(u"OpenPinMenu"_s));
    ASSERT_TRUE(action);
    QMenu *menu = action->menu();
    ASSERT_TRUE(menu);

    // What the open drop-down shows: rows of the list that lie inside the pop-up.
    QStringList rows;
    QTimer::singleShot(0, menu, [&] {
        auto *list = menu->findChild<QListWidget *>(u"lstMenu"_s);
        if (list && list->isVisible())
            for (int i = 0; i < list->count(); ++i) {
                const QRect row = list->visualItemRect(list->item(i));
                const QRect shown(list->viewport()->mapTo(menu, row.topLeft()), row.size());
                if (menu->rect().contains(shown))
                    rows << list->item(i)->text();
            }
        menu->close();
    });
    menu->exec(QPoint(0, 0));
    // The database opened at the start heads the list.
    const QString opened = QFileInfo(program.databasePath()).completeBaseName();
    EXPECT_EQ(rows, (QStringList{opened, u"Work"_s, u"Home"_s}));
}
