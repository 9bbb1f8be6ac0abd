// The running window as a screen reader walks it: every object it offers, with a calculation
// memo open, is reached in well under the time a user waits; the grid tells its size, its
// active cell and the cells on screen; pop-ups, the rename editor, the quick search bar, the
// tabs' close buttons and the choice panel's links are reached with names.
#include <mainwindow/frmMDI.h>
#include <memowindow/frmMemo.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/docking/TabBar.h>
#include <platform/grid/Sheet.h>
#include <platform/grid/SpreadGrid.h>
#include <platform/runtime/DataText.h>
#include <platform/syntaxedit/SyntaxEdit.h>
#include <platform/treeview/TreeView.h>

#include "MemoTabClicks.h"

#include <support/AccessibleWalk.h>
#include <support/QtGtest.h>
#include <support/RunningProgram.h>

#include <QAccessible>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScopeGuard>
#include <QTest>
#include <QToolBar>

#include <algorithm>
#include <functional>
#include <platform/markup/MarkupLabel.h>

using namespace Qt::Literals::StringLiterals;
using namespace qx;

namespace {

// Each test starts a program through test::RunningProgram, drives it with clicks and keys, then
// reads it back through Qt's accessibility interfaces. collectUnnamed and collectNames recurse
// from one interface and gather strings, while walkFrom fills a ReachedTree that the tests then
// query about particular widgets. These three recursions leave out invisible subtrees and stop
// below depth 64. What they gather is the state at the moment of the walk, so a part must be
// opened before it and closed after it.
QAccessibleInterface *accessibleOf(QObject *object)
{
    return QAccessible::queryAccessibleInterface(object);
}

} // namespace

TEST(AccessibleWindow, NoGridIsBuiltBeforeACalculationMemoOpens)
{
    test::RunningProgram program;
    EXPECT_TRUE(program.memoWindow().findChildren<platform::grid::SpreadGrid *>().isEmpty());
    program.newCalcMemo();
    EXPECT_EQ(program.memoWindow().findChildren<platform::grid::SpreadGrid *>().size(), 1);
}

TEST(AccessibleWindow, TheWholeTreeIsWalkedWithACalculationMemoOpen)
{
    test::RunningProgram program;
    program.newCalcMemo();
    constexpr int Limit = 50000;
    // The clock starts once the memo is open, so the two seconds cover the walk and not the
    // program's start.
    QElapsedTimer clock;
    clock.start();
    const int objects = test::WalkAccessibleTree(accessibleOf(&program.mainWindow()), Limit);
    const qint64 ms = clock.elapsed();
    EXPECT_LT(objects, Limit) << "the walk did not end";
    EXPECT_LT(ms, 2000) << objects << " objects";
}

TEST(AccessibleWindow, TheGridTellsItsSizeItsActiveCellAndTheCellsOnScreen)
{
    test::RunningProgram program;
    program.newCalcMemo();
    // The helpers take the column first and count from 1: this types into column 2, row 3. The
    // click on column 4, row 5 then makes another cell the active one, so the two cells checked
    // below cannot be mistaken for each other.
    program.typeIntoCell(2, 3, u"Miete"_s);
    program.clickCell(4, 5);
    platform::grid::SpreadGrid &grid = program.grid();
    QAccessibleInterface *table = accessibleOf(grid.mainView());
    ASSERT_NE(table, nullptr);
    ASSERT_NE(table->tableInterface(), nullptr);
    EXPECT_EQ(table->role(), QAccessible::Table);
    EXPECT_EQ(table->tableInterface()->rowCount(), grid.sheet().maxRows());
    EXPECT_EQ(table->tableInterface()->columnCount(), grid.sheet().maxColumns());

    // The cells on screen, not the sheet's quarter million.
    EXPECT_GT(table->childCount(), 0);
    EXPECT_LT(table->childCount(), 5000);

    QAccessibleInterface *active = table->focusChild();
    ASSERT_NE(active, nullptr);
    ASSERT_NE(active->tableCellInterface(), nullptr);
    // Accessible indexes count from 0, so column index 3 and row index 4 stand for the clicked
    // cell (4, 5).
    EXPECT_EQ(active->tableCellInterface()->columnIndex() + 1, 4);
    EXPECT_EQ(active->tableCellInterface()->rowIndex() + 1, 5);

    // cellAt takes the row first and counts from 0, so the cell typed at column 2, row 3 is asked
    // for as (2, 1).
    QAccessibleInterface *typed = table->tableInterface()->cellAt(3 - 1, 2 - 1);
    ASSERT_NE(typed, nullptr);
    EXPECT_EQ(typed->text(QAccessible::Name), u"Miete"_s);
    // indexOfChild answers -1 for a stranger, so this proves that the cell got by position is also
    // one of the table's children.
    EXPECT_GE(table->indexOfChild(typed), 0);
    EXPECT_EQ(table->tableInterface()->columnDescription(1), u"B"_s);

    enum { AnswerNo = 7 };
    program.answers().answer(AnswerNo); // the typed cell is not kept
}

namespace {

// The roles a user operates: each needs a name a screen reader can read out.
bool isControl(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::PushButton:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ComboBox:
    case QAccessible::EditableText:
    case QAccessible::PageTab:
    case QAccessible::ToolBar:
    case QAccessible::ButtonMenu:
    case QAccessible::ButtonDropDown:
    case QAccessible::SpinBox:
    case QAccessible::Slider:
    case QAccessible::Link:
    case QAccessible::Window:
        return true;
    default:
        return false;
    }
}

// An item without an object of its own, such as a cell, is described by its parent's object name
// and class. Only when neither has an object does the text fall back to "-" and "item".
QString describe(QAccessibleInterface &iface)
{
    const QObject *object = iface.object();
    if (!object && iface.parent() && iface.parent()->object())
        object = iface.parent()->object();
    return u"%1 (role %2, %3)"_s.arg(object ? object->objectName() : u"-"_s)
            .arg(int(iface.role()))
            .arg(object ? QString::fromLatin1(object->metaObject()->className()) : u"item"_s);
}

// Appends to unnamed, parents before children. A name of blanks alone counts as missing. An
// invisible interface ends the descent, so nothing below it is reported, and a null one adds
// nothing.
void collectUnnamed(QAccessibleInterface *iface, QStringList &unnamed, int depth = 0)
{
    // The depth limit ends the recursion even if a child leads back to one of its ancestors.
    if (!iface || depth > 64 || iface->state().invisible)
        return;
    if (isControl(iface->role()) && iface->text(QAccessible::Name).trimmed().isEmpty())
        unnamed << describe(*iface);
    for (int i = 0; i < iface->childCount(); ++i)
        collectUnnamed(iface->child(i), unnamed, depth + 1);
}

// Gathers the names of tool bars only, including those nested in other parts. An empty name is
// kept in the list.
void collectNames(QAccessibleInterface *iface, QStringList &names, int depth = 0)
{
    if (!iface || depth > 64 || iface->state().invisible)
        return;
    if (iface->role() == QAccessible::ToolBar)
        names << iface->text(QAccessible::Name);
    for (int i = 0; i < iface->childCount(); ++i)
        collectNames(iface->child(i), names, depth + 1);
}

} // namespace

TEST(AccessibleWindow, EveryControlOfTheWindowHasAName)
{
    // Once with the details pane auto-hidden (its strip shown), once docked (its tools shown).
    for (const QString &details : {u"0|1|1|0|0|3000|3000"_s, u"0|0|1|0|300|4500|4500"_s}) {
        // The layout is passed as a start setting, so each one needs its own program. The list of
        // unnamed controls is new as well, so a failure names the controls of one layout only.
        test::RunningProgram program(
                test::RunningProgram::Start{true, {{u"QXDetailsProps"_s, details}}, {}, {}});
        program.newTextMemo();
        QStringList unnamed;
        collectUnnamed(accessibleOf(&program.mainWindow()), unnamed);
        EXPECT_TRUE(unnamed.isEmpty()) << details.toStdString() << ":\n"
                                       << unnamed.join(u'\n').toStdString();
    }
}

TEST(AccessibleWindow, ToolBarsAreNamedByTheirCaptionsNotByTheirKeys)
{
    test::RunningProgram program;
    program.newTextMemo();
    QStringList names;
    collectNames(accessibleOf(&program.mainWindow()), names);
    // Without this the loop below would pass on an empty list, having seen no tool bar at all.
    ASSERT_FALSE(names.isEmpty());
    for (const QString &key : {u"tbSuche"_s, u"Auswahl"_s, u"FormatXL"_s})
        EXPECT_FALSE(names.contains(key)) << key.toStdString();
}

namespace {

// Every object a screen reader reaches from the program's root (the application), with the
// interfaces that were met under a parent other than the one they name.
struct ReachedTree
{
    // Parents stand before their children. The interfaces are Qt's and are not freed here, so the
    // tree may be queried only while the widgets it was walked from still live. A menu shown in
    // several places can appear more than once.
    QList<QAccessibleInterface *> reached;
    QStringList strayChildren;

    // The object must not be null: items without an object of their own answer null and would
    // match it.
    bool reaches(const QObject *object) const
    {
        return std::any_of(reached.cbegin(), reached.cend(), [object](QAccessibleInterface *i) {
            return i->object() == object;
        });
    }
    // The named objects of role below the object (which must be reached).
    QStringList namesBelow(const QObject *object, QAccessible::Role role) const
    {
        // The names come in the order of the walk, which matters to callers that compare the whole
        // list.
        QStringList names;
        for (QAccessibleInterface *iface : reached) {
            if (iface->role() != role)
                continue;
            // Climbs by the parent each interface names, not by the path the walk took. It starts
            // at the interface itself, so the object counts as below itself if it has the role.
            // The break adds a name once, even if two ancestors answer with the same object.
            for (QAccessibleInterface *up = iface; up; up = up->parent()) {
                if (up->object() == object) {
                    names << iface->text(QAccessible::Name);
                    break;
                }
            }
        }
        return names;
    }
};

// Records the interface before its children. A stray child is noted but still walked, so what lies
// below it is reached too.
void walkFrom(QAccessibleInterface *iface, ReachedTree &tree, int depth = 0)
{
    if (!iface || depth > 64 || iface->state().invisible)
        return;
    tree.reached << iface;
    for (int i = 0; i < iface->childCount(); ++i) {
        QAccessibleInterface *child = iface->child(i);
        if (!child)
            continue;
        // A menu shown in several places (the tag menu in the tree's menu and in the Edit
        // menu) names one of them as its parent: Qt's menus do.
        const auto *menu = qobject_cast<QMenu *>(child->object());
        // A menu's action is associated with each place it was added to, so a count of 2 or more
        // marks a shared menu.
        const bool sharedMenu = menu && menu->menuAction()->associatedObjects().size() > 1;
        // Both directions must agree: the child names this parent, and the parent finds it at the
        // same index. A child listed at 0 and again at 2 would be found at 0 both times, and so be
        // stray at 2.
        if (!sharedMenu && (child->parent() != iface || iface->indexOfChild(child) != i))
            tree.strayChildren << describe(*child);
        walkFrom(child, tree, depth + 1);
    }
}

// Starts at the application rather than the main window, so pop-ups, which are top-level windows
// of their own, are reached as well.
ReachedTree walkTheProgram()
{
    ReachedTree tree;
    walkFrom(QAccessible::queryAccessibleInterface(qApp), tree);
    return tree;
}

// Returns the first visible top-level widget of exactly the pop-up type, which menus are, or null
// if none is shown. Dialogs and tool tips have other window types.
QWidget *shownPopup()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() && widget->windowType() == Qt::Popup)
            return widget;
    }
    return nullptr;
}

} // namespace

TEST(AccessibleWindow, TheQuickSearchBarAndEveryTabsCloseButtonAreReachedWithNames)
{
    test::RunningProgram program;
    program.newTextMemo();
    // The ampersand is deliberate test data: in Qt captions it marks a shortcut letter, so the
    // tab's raw text and its readable name can differ.
    program.newCodeMemo(u"Grüße & Co"_s);
    const ReachedTree tree = walkTheProgram();
    EXPECT_TRUE(tree.strayChildren.isEmpty()) << tree.strayChildren.join(u'\n').toStdString();

    auto *search = program.mainWindow().findChild<QToolBar *>(u"MenBar"_s);
    ASSERT_NE(search, nullptr);
    EXPECT_TRUE(tree.reaches(search)) << "the quick search bar is not on the tree";
    EXPECT_EQ(accessibleOf(search)->text(QAccessible::Name), u"Quick Search"_s);
    QStringList unnamed;
    collectUnnamed(accessibleOf(search), unnamed);
    EXPECT_TRUE(unnamed.isEmpty()) << unnamed.join(u'\n').toStdString();

    platform::TabBar &tabs = *program.memoWindow().tabMemos;
    int closable = 0;
    for (int i = 0; i < tabs.count(); ++i) {
        if (!tabs.isTabClosable(i))
            continue;
        ++closable;
        // The style decides on which side a tab's close button sits, so the left is tried when the
        // right has none.
        QWidget *close = tabs.tabButton(i, QTabBar::RightSide);
        if (!close)
            close = tabs.tabButton(i, QTabBar::LeftSide);
        ASSERT_NE(close, nullptr);
        SCOPED_TRACE(tabs.tabText(i).toStdString());
        EXPECT_TRUE(tree.reaches(close)) << "the close button is not on the tree";
        EXPECT_EQ(accessibleOf(close)->text(QAccessible::Name),
                  u"Close "_s + platform::readableCaption(tabs.tabText(i)));
    }
    // Makes sure the loop has checked at least one close button.
    EXPECT_GT(closable, 0);
}

namespace {

// One row of the test below. open returns null when the part did not appear, which the test
// reports. Leaving links empty demands that no link is found below the part.
struct ShownPart
{
    const char *name;
    // Opens the part in the running window and returns it.
    std::function<QWidget *(test::RunningProgram &)> open;
    // The names of its links, which a screen reader must reach too.
    QStringList links = {};
};

QWidget *treeContextMenu(test::RunningProgram &program)
{
    program.newTextMemo();
    platform::TreeView &tree = program.tree();
    // visualItemRect is in viewport coordinates, so the click has to go to the viewport and not to
    // the tree itself.
    QTest::mouseClick(tree.viewport(),
                      Qt::RightButton,
                      {},
                      tree.visualItemRect(tree.currentItem()).center());
    QCoreApplication::processEvents();
    return shownPopup();
}

QWidget *tabContextMenu(test::RunningProgram &program)
{
    program.newTextMemo();
    test::rightClickMemoTab(program.memoWindow(), program.memoWindow().tabMemos->currentIndex());
    return shownPopup();
}

QWidget *tagDropDown(test::RunningProgram &program)
{
    program.newTextMemo();
    QMenu *tags = program.mainBars().popupMenu(u"NodeTag"_s);
    QWidget *button = test::RunningProgram::toolButton(program.mainBars(), u"NodeTag"_s);
    if (!tags || !button)
        return nullptr;
    // popup returns at once, unlike exec, so the test can go on with the menu open. It is placed
    // at the button's lower left corner.
    tags->popup(button->mapToGlobal(QPoint(0, button->height())));
    QCoreApplication::processEvents();
    return shownPopup();
}

// Returns null if F2 did not put the focus into a line edit.
QWidget *renameEditor(test::RunningProgram &program)
{
    program.newTextMemo();
    QTest::keyClick(&program.tree(), Qt::Key_F2);
    return qobject_cast<QLineEdit *>(QApplication::focusWidget());
}

// The label is found by its object name whether hidden or shown; the test's visibility check tells
// whether the click brought it up.
QWidget *choicePanel(test::RunningProgram &program)
{
    program.newTextMemo();
    test::clickNewTab(program.memoWindow());
    return program.memoWindow().findChild<QLabel *>(u"NoAccess"_s);
}

} // namespace

TEST(AccessibleWindow, PopUpsEditorsAndLinksAreReachedWithNames)
{
    const QList<ShownPart> parts{
            {"the tree's context menu", treeContextMenu},
            {"the memo tab's context menu", tabContextMenu},
            {"the tag drop-down", tagDropDown},
            {"the inline rename editor", renameEditor},
            {"the choice panel",
             choicePanel,
             {u"New Text Memo"_s,
              u"New Calculation Memo"_s,
              u"New Code Memo"_s,
              u"New Memo from File"_s}},
    };
    for (const ShownPart &part : parts) {
        SCOPED_TRACE(part.name);
        test::RunningProgram program;
        QWidget *shown = part.open(program);
        ASSERT_NE(shown, nullptr) << "it did not open";
        ASSERT_TRUE(shown->isVisible());
        const ReachedTree tree = walkTheProgram();
        EXPECT_TRUE(tree.reaches(shown)) << "it is not on the tree";
        EXPECT_TRUE(tree.strayChildren.isEmpty()) << tree.strayChildren.join(u'\n').toStdString();
        QStringList unnamed;
        collectUnnamed(accessibleOf(shown), unnamed);
        EXPECT_TRUE(unnamed.isEmpty()) << unnamed.join(u'\n').toStdString();
        const QStringList items = tree.namesBelow(shown, QAccessible::MenuItem);
        // Menu items are not among the roles collectUnnamed looks at, so a menu's entries need
        // this check of their own: at least one, and none with an empty name.
        if (qobject_cast<QMenu *>(shown)) {
            EXPECT_FALSE(items.isEmpty() || items.contains(QString()))
                    << items.join(u'|').toStdString();
        }
        // Compares the whole list, so a missing, additional or reordered link fails.
        EXPECT_EQ(tree.namesBelow(shown, QAccessible::Link), part.links);
        if (QWidget *popup = shownPopup())
            popup->close();
        if (program.tree().labelEditing())
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    }
}

TEST(AccessibleWindow, AChoicePanelLinkFollowedByAScreenReaderMakesThatMemo)
{
    test::RunningProgram program;
    const QString before = program.newTextMemo();
    test::clickNewTab(program.memoWindow());
    QAccessibleInterface *panel = accessibleOf(program.memoWindow().NoAccess);
    ASSERT_NE(panel, nullptr);
    QAccessibleInterface *link = nullptr;
    // Searches the panel breadth first: interfaces are taken from the front and their children
    // appended at the back, until the link turns up or the queue runs dry.
    QList<QAccessibleInterface *> open{panel};
    while (!open.isEmpty() && !link) {
        QAccessibleInterface *next = open.takeFirst();
        for (int i = 0; i < next->childCount(); ++i) {
            QAccessibleInterface *child = next->child(i);
            if (child->role() == QAccessible::Link
                && child->text(QAccessible::Name) == u"New Code Memo"_s)
                link = child;
            else
                open.append(child);
        }
    }
    ASSERT_NE(link, nullptr);
    ASSERT_NE(link->actionInterface(), nullptr);
    // Follows the link through its accessible action, with no mouse event involved.
    link->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCoreApplication::processEvents();
    // If the new memo's name is being edited, Return ends the editing before the results are read.
    if (program.tree().labelEditing())
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);

    const QString made = program.memoWindow().aktNode.DataKey;
    EXPECT_NE(made, before);
    EXPECT_EQ(program.tree().selectedNode().dataKey(), made);
    EXPECT_TRUE(program.codeEditor().isVisible()) << "no code memo opened";
    EXPECT_FALSE(program.memoWindow().NoAccess->isVisible());
}

TEST(AccessibleWindow, ATreeCellFoundBeforeClicksStillAnswersAfterThem)
{
    test::RunningProgram program;
    // A screen reader listens: the views tell of their changes.
    QAccessible::setActive(true);
    // The flag holds for the whole process. The guard resets it even when an ASSERT leaves the
    // test early, so it does not carry over into later tests.
    const auto quiet = qScopeGuard([] { QAccessible::setActive(false); });
    const QString first = program.newTextMemo();
    const QString second = program.newTextMemo();
    const QString title = program.tree().node(first).text();
    QAccessibleInterface *tree = accessibleOf(&program.tree());
    ASSERT_NE(tree, nullptr);
    QAccessibleInterface *cell = nullptr;
    for (int i = 0; i < tree->childCount() && !cell; ++i)
        if (QAccessibleInterface *child = tree->child(i);
            child && child->text(QAccessible::Name) == title)
            cell = child;
    ASSERT_NE(cell, nullptr) << "no cell names " << title.toStdString();
    // The id is the handle a screen reader keeps; looking it up later shows whether the same
    // interface still stands behind it.
    const QAccessible::Id id = QAccessible::uniqueId(cell);

    program.clickNode(first);
    program.clickNode(second);
    // A node added before it moves its row.
    program.newTextMemo();
    // Compares pointers only. It must come before the uses of cell below, because a replaced cell
    // would leave that pointer dangling, and the ASSERT stops the test there.
    ASSERT_EQ(QAccessible::accessibleInterface(id), cell) << "the cell was replaced";
    EXPECT_TRUE(cell->isValid());
    EXPECT_EQ(cell->text(QAccessible::Name), title);
    EXPECT_FALSE(cell->state().selected);
    program.clickNode(first);
    EXPECT_TRUE(cell->state().selected);
    // The cell found before the clicks and the tree's current focus child must now be at the same
    // index.
    EXPECT_EQ(tree->indexOfChild(cell), tree->indexOfChild(tree->focusChild()));
}
