// What assistive technology sees of big item views: the cells on screen, the current cell and
// the model's counts, never one object per model cell.
#include <platform/runtime/ItemViewAccessible.h>

#include <gtest/gtest.h>

#include <QAbstractTableModel>
#include <QAccessible>
#include <QApplication>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QTreeView>

using namespace Qt::Literals::StringLiterals;

namespace {

// 100,000 rows of 40 columns, each cell naming itself, without storing a cell.
class BigModel final : public QAbstractTableModel
{
public:
    static constexpr int Rows = 100000;
    static constexpr int Columns = 40;
    // A table's cells have no children, so a valid parent gives 0 rows.
    int rowCount(const QModelIndex &parent) const override { return parent.isValid() ? 0 : Rows; }
    int columnCount(const QModelIndex &parent) const override
    {
        return parent.isValid() ? 0 : Columns;
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role != Qt::DisplayRole)
            return {};
        // The text is made from the position, so a test can tell from a name alone which cell it
        // got.
        return u"R%1C%2"_s.arg(index.row()).arg(index.column());
    }
};

class AccessibleTable final : public QTableView
{
public:
    AccessibleTable()
    {
        // This has to come before the first query for the view's accessible interface, because Qt
        // keeps the interface it has once made for an object.
        qx::platform::UseVisibleCellsAccessible(QTableView::staticMetaObject);
        setModel(&m_model);
        resize(400, 300);
        show();
        // What counts as visible depends on the real layout, so the window must be on screen
        // first. EXPECT is used because the ASSERT macros cannot return from a constructor.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(this));
    }

private:
    BigModel m_model;
};

QAccessibleInterface *accessibleOf(QObject *object)
{
    // Qt keeps and owns the interface, so callers must not delete it.
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(object);
    EXPECT_NE(iface, nullptr);
    return iface;
}

// Goes through the children as they are at this moment; after scrolling or expanding, the names
// have to be read again.
QStringList childNames(QAccessibleInterface &iface)
{
    QStringList names;
    for (int i = 0; i < iface.childCount(); ++i)
        names << iface.child(i)->text(QAccessible::Name);
    return names;
}

} // namespace

TEST(ItemViewAccessible, ATableOffersTheCellsItShowsAndTheModelsCounts)
{
    AccessibleTable view;
    QAccessibleInterface *iface = accessibleOf(&view);
    ASSERT_NE(iface->tableInterface(), nullptr);
    EXPECT_EQ(iface->role(), QAccessible::Table);
    EXPECT_EQ(iface->tableInterface()->rowCount(), BigModel::Rows);
    EXPECT_EQ(iface->tableInterface()->columnCount(), BigModel::Columns);

    const QStringList names = childNames(*iface);
    EXPECT_GT(names.size(), 0);
    // A loose bound, since the number of cells that fit depends on fonts and style. It is still
    // far below the model's 4,000,000 cells.
    EXPECT_LT(names.size(), 500);
    EXPECT_EQ(names.first(), u"R0C0"_s);
    // The row at the viewport's last pixel is still shown, perhaps only in part, so the one after
    // it is the first that must be missing.
    const int firstHidden = view.rowAt(view.viewport()->height() - 1) + 1;
    EXPECT_FALSE(names.contains(u"R%1C0"_s.arg(firstHidden)));
    // Each child is found again at its place.
    for (int i = 0; i < iface->childCount(); i += 7)
        EXPECT_EQ(iface->indexOfChild(iface->child(i)), i);

    view.hide();
    EXPECT_EQ(iface->childCount(), 0) << "a hidden view shows no cells";
    // The counts come from the model and do not change when the view is hidden.
    EXPECT_EQ(iface->tableInterface()->rowCount(), BigModel::Rows);
}

TEST(ItemViewAccessible, TheChildrenFollowTheScrolledViewAndAnyCellCanBeAskedFor)
{
    AccessibleTable view;
    view.scrollToBottom();
    QAccessibleInterface *iface = accessibleOf(&view);
    // "R99999C5" is cut at the C to "R99999". The last visible column depends on the widths, so
    // only the row is compared.
    EXPECT_EQ(childNames(*iface).last().section(u'C', 0, 0), u"R%1"_s.arg(BigModel::Rows - 1));

    // Asking for a cell by row and column works without scrolling to it, and the interface knows
    // its position and its table.
    QAccessibleInterface *far = iface->tableInterface()->cellAt(12345, 17);
    ASSERT_NE(far, nullptr);
    EXPECT_EQ(far->text(QAccessible::Name), u"R12345C17"_s);
    ASSERT_NE(far->tableCellInterface(), nullptr);
    EXPECT_EQ(far->tableCellInterface()->rowIndex(), 12345);
    EXPECT_EQ(far->tableCellInterface()->columnIndex(), 17);
    EXPECT_EQ(far->parent(), iface);
    // A cell out of view is no child of the table's visible set.
    EXPECT_EQ(iface->indexOfChild(far), -1);
    // The cell says itself that it is out of view, which matches its missing place among the
    // children.
    EXPECT_TRUE(far->state().offscreen);
}

TEST(ItemViewAccessible, TheFocusChildIsTheCurrentCell)
{
    AccessibleTable view;
    view.setFocus();
    view.setCurrentIndex(view.model()->index(3, 2));
    QAccessibleInterface *iface = accessibleOf(&view);
    QAccessibleInterface *focus = iface->focusChild();
    ASSERT_NE(focus, nullptr);
    EXPECT_EQ(focus->text(QAccessible::Name), u"R3C2"_s);
    // Making a cell current also selects it, hence the one selected cell below.
    EXPECT_TRUE(focus->state().selected);
    EXPECT_EQ(iface->tableInterface()->selectedCellCount(), 1);

    view.selectAll();
    // The count covers the whole model, 100,000 times 40, while the list of selected cells holds
    // only those on screen. Building an object for each of the four million is what must not
    // happen.
    EXPECT_EQ(iface->tableInterface()->selectedCellCount(), BigModel::Rows * BigModel::Columns);
    EXPECT_EQ(iface->tableInterface()->selectedCells().size(), iface->childCount());
}

TEST(ItemViewAccessible, AFocusEventOfTheViewIsAboutItsCurrentCell)
{
    AccessibleTable view;
    view.setCurrentIndex(view.model()->index(7, 4));
    QAccessibleEvent focus(&view, QAccessible::Focus);
    // The number fits no visible child, so the target can only come from the view's current cell,
    // row 7 and column 4.
    focus.setChild(123456); // Qt's own number among all the model's cells
    QAccessibleInterface *target = qx::platform::CellEventTarget(focus);
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->text(QAccessible::Name), u"R7C4"_s);
    QAccessible::updateAccessibility(&focus); // delivered as the current cell's, once

    // Only a focus event that names a child is redirected. A change of name, or a focus event
    // without a child, stays with the view and gives null.
    QAccessibleEvent renamed(&view, QAccessible::NameChanged);
    EXPECT_EQ(qx::platform::CellEventTarget(renamed), nullptr);
    QAccessibleEvent ofTheView(&view, QAccessible::Focus);
    EXPECT_EQ(qx::platform::CellEventTarget(ofTheView), nullptr);
}

TEST(ItemViewAccessible, ATreeOffersItsShownRowsOnly)
{
    // The call is made per view class, so the tree needs its own.
    qx::platform::UseVisibleCellsAccessible(QTreeView::staticMetaObject);
    QStandardItemModel model;
    // 2,000 folders with five memos each make 12,000 items, of which a view 300 pixels high shows
    // only a few. The model takes ownership of the items through appendRow().
    for (int i = 0; i < 2000; ++i) {
        auto *folder = new QStandardItem(u"Folder %1"_s.arg(i));
        for (int j = 0; j < 5; ++j)
            folder->appendRow(new QStandardItem(u"Memo %1.%2"_s.arg(i).arg(j)));
        model.appendRow(folder);
    }
    // Declared after the model, so the view is destroyed first.
    QTreeView view;
    view.setModel(&model);
    view.resize(300, 300);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));

    QAccessibleInterface *iface = accessibleOf(&view);
    EXPECT_EQ(iface->role(), QAccessible::Tree);
    QStringList names = childNames(*iface);
    EXPECT_LT(names.size(), 100);
    EXPECT_EQ(names.value(0), u"Folder 0"_s);
    EXPECT_TRUE(iface->child(0)->state().expandable);
    // Folders start collapsed, so the memos are no children yet.
    EXPECT_FALSE(iface->child(0)->state().expanded);

    view.expand(model.index(0, 0));
    names = childNames(*iface);
    // Once expanded, the first memo directly follows its folder in the flat list of children, in
    // the order shown.
    EXPECT_EQ(names.value(1), u"Memo 0.0"_s);
    EXPECT_TRUE(iface->child(0)->state().expanded);
    EXPECT_EQ(iface->child(1)->role(), QAccessible::TreeItem);
}
