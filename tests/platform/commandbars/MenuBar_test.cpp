/*
 * Checks what a MenuBar presents to screen readers, through Qt's accessibility interfaces. The
 * window is built and shown first, then the tests ask for the bar's interface and walk its
 * children: the menu items in order, followed by the corner widget. One test compares structure,
 * names and geometry, the other carries out the items' actions and watches the menu or the command
 * behind them.
 */
#include <platform/commandbars/MenuBar.h>

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QSignalSpy>
#include <QToolBar>

#include <support/QtGtest.h>

using namespace Qt::Literals::StringLiterals;
using qx::platform::MenuBar;

namespace {

// A window whose menu bar holds two menus and a command, with a search bar in its corner.
struct Window
{
    Window()
    {
        bar = new MenuBar(&window);
        file = bar->addMenu(u"&File"_s);
        file->addAction(u"&Open…"_s);
        bar->addMenu(u"Grüße && &Küsse"_s)->addAction(u"Hallo"_s);
        command = bar->addAction(u"&Run"_s);
        search = new QToolBar(u"Quick Search"_s, bar);
        search->addWidget(new QLineEdit);
        bar->setCornerWidget(search, Qt::TopRightCorner);
        window.setMenuBar(bar);
        window.resize(800, 300);
        window.show();
        // Lets the window lay itself out, since the tests compare positions and sizes on the bar.
        QApplication::processEvents();
    }
    // Qt keeps and owns these interfaces, so callers must not delete what they get.
    QAccessibleInterface *accessible() const { return QAccessible::queryAccessibleInterface(bar); }

    // Declared first, and the parent of the bar, so the pointers below stay valid as long as the
    // window lives.
    QMainWindow window;
    MenuBar *bar = nullptr;
    QMenu *file = nullptr;
    QAction *command = nullptr;
    QToolBar *search = nullptr;
};

} // namespace

TEST(MenuBarAccessible, TheMenusComeFirstThenTheCornerWidgets)
{
    Window w;
    QAccessibleInterface *bar = w.accessible();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->role(), QAccessible::MenuBar);
    // Two menus and one command, plus the search bar in the corner.
    ASSERT_EQ(bar->childCount(), 4);
    QStringList names;
    for (int i = 0; i < bar->childCount(); ++i) {
        QAccessibleInterface *child = bar->child(i);
        ASSERT_NE(child, nullptr);
        // Parent and index are checked against the way down, because a reader moves through the
        // tree in both directions.
        EXPECT_EQ(child->parent(), bar);
        EXPECT_EQ(bar->indexOfChild(child), i);
        names << child->text(QAccessible::Name);
    }
    // Names are the texts without mnemonic marks: "&File" becomes "File", and in "Grüße && &Küsse"
    // the doubled ampersand stays as one while the single one goes. The corner widget's name is
    // the toolbar's window title.
    EXPECT_EQ(names, (QStringList{u"File"_s, u"Grüße & Küsse"_s, u"Run"_s, u"Quick Search"_s}));
    EXPECT_EQ(bar->child(0)->role(), QAccessible::MenuItem);
    EXPECT_EQ(bar->child(3)->object(), w.search);
    EXPECT_EQ(bar->child(0), bar->child(0)) << "the same item each time";

    // The item's menu names the item as its parent.
    QAccessibleInterface *file = bar->child(0);
    ASSERT_EQ(file->childCount(), 1);
    EXPECT_EQ(file->child(0)->object(), w.file);
    EXPECT_EQ(file->child(0)->parent(), file);
    EXPECT_TRUE(file->state().hasPopup);

    // The item covers its title on the bar, the corner widget lies beside them.
    EXPECT_EQ(file->rect().size(), w.bar->actionGeometry(w.file->menuAction()).size());
    // childAt() takes screen coordinates, so a point just inside the search bar is mapped to
    // global ones first.
    EXPECT_EQ(bar->childAt(w.search->mapToGlobal(QPoint(2, 2)).x(),
                           w.search->mapToGlobal(QPoint(2, 2)).y()),
              bar->child(3));
}

TEST(MenuBarAccessible, AnItemsActionOpensItsMenuOrRunsItsCommand)
{
    Window w;
    QAccessibleInterface *bar = w.accessible();
    QAccessibleInterface *file = bar->child(0);
    ASSERT_NE(file->actionInterface(), nullptr);
    // A menu item offers opening its menu and nothing else, in particular no press action.
    EXPECT_EQ(file->actionInterface()->actionNames(),
              QStringList{QAccessibleActionInterface::showMenuAction()});
    file->actionInterface()->doAction(QAccessibleActionInterface::showMenuAction());
    // Leaves room for a menu that opens through the event loop and not within doAction().
    QApplication::processEvents();
    EXPECT_TRUE(w.file->isVisible());
    w.file->hide();

    QSignalSpy triggered(w.command, &QAction::triggered);
    QAccessibleInterface *run = bar->child(2);
    run->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(triggered.count(), 1);

    // A disabled command offers nothing to do.
    w.command->setEnabled(false);
    EXPECT_TRUE(run->state().disabled);
    EXPECT_TRUE(run->actionInterface()->actionNames().isEmpty());
    // Asked for although it is no longer offered, since a client may still hold the old list; the
    // count has to stay at 1.
    run->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(triggered.count(), 1);
}
