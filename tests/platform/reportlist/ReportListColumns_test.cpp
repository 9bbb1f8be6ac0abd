// Columns of a report list: the group-by box and the field chooser taking header drags, the
// saved layout, preview lines.
#include "ReportListFixture.h"

#include <platform/reportlist/ReportDrag.h>
#include <platform/reportlist/ReportFieldChooser.h>

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QSignalSpy>

#include <memory>

using namespace Qt::Literals::StringLiterals;
using qx::platform::ReportList;
using qx::platform::ReportOrder;
namespace ReportDrag = qx::platform::ReportDrag;

namespace {

class ReportListColumns : public qx::test::ReportListFixture
{
protected:
    // Drops a column drag onto a part of the list, as the drag's end would.
    bool drop(QWidget *target, ReportDrag::Origin origin, int column, QPoint at = {5, 5})
    {
        // The events take a plain pointer, so data stays owned here until both have been handled.
        std::unique_ptr<QMimeData> data(ReportDrag::columnData(list, origin, column));
        QDragEnterEvent enter(at, Qt::MoveAction, data.get(), Qt::LeftButton, {});
        QApplication::sendEvent(target, &enter);
        // Qt sends no drop to a widget that refused the drag on entering, so the helper stops here
        // and a refusal at either stage returns false.
        if (!enter.isAccepted())
            return false;
        QDropEvent dropped(QPointF(at), Qt::MoveAction, data.get(), Qt::LeftButton, {});
        QApplication::sendEvent(target, &dropped);
        return dropped.isAccepted();
    }
    QStringList visualCaptions() const
    {
        QStringList captions;
        // Goes by position on screen and maps each to its column number, because moving a section
        // changes the position and not the number. Hidden sections still have a position and are
        // left out.
        for (int v = 0; v < list.header()->count(); ++v) {
            const int logical = list.header()->logicalIndex(v);
            if (!list.header()->isSectionHidden(logical))
                captions << list.column(logical)->caption();
        }
        return captions;
    }
};

} // namespace

TEST_F(ReportListColumns, HeadersDraggedIntoTheGroupBoxGroupAndDraggedOutUngroup)
{
    list.setGroupBoxVisible(true);
    // The rows hold name and number, so grouping by column 1 puts a and c under [1] and b under
    // [2].
    fill({{u"a"_s, 1, {}}, {u"b"_s, 2, {}}, {u"c"_s, 1, {}}});
    QSignalSpy grouped(&list, &ReportList::GroupOrderChanged);
    EXPECT_TRUE(drop(list.groupBox(), ReportDrag::Origin::Header, 1));
    EXPECT_EQ(list.groupOrder(), (ReportOrder{{1, true}}));
    EXPECT_EQ(shown(), (QStringList{u"[1]"_s, u"a"_s, u"c"_s, u"[2]"_s, u"b"_s}));
    // Dropped right of the first button, the name groups inside the number's groups.
    EXPECT_TRUE(drop(list.groupBox(), ReportDrag::Origin::Header, 0, {list.groupBox()->width() - 5, 5}));
    EXPECT_EQ(list.groupOrder(), (ReportOrder{{1, true}, {0, true}}));

    // A click on a group button turns its direction round.
    QTest::mouseClick(list.groupBox(), Qt::LeftButton, {}, QPoint(12, list.groupBox()->height() / 2));
    EXPECT_EQ(list.groupOrder(), (ReportOrder{{1, false}, {0, true}}));
    EXPECT_EQ(shown().first(), u"[2]"_s);
    // The 0 is a column number, not a place in the group box: the number is the first button, yet
    // the name's group is the one that goes. Dropping on the rows or on the header both ungroup.
    EXPECT_TRUE(drop(list.view()->viewport(), ReportDrag::Origin::GroupBox, 0));
    EXPECT_EQ(list.groupOrder(), (ReportOrder{{1, false}}));
    EXPECT_TRUE(drop(list.header()->viewport(), ReportDrag::Origin::GroupBox, 1));
    EXPECT_TRUE(list.groupOrder().isEmpty());
    // Two drops into the box, one click and two drops out of it: one signal for each change.
    EXPECT_EQ(grouped.count(), 5);

    // Drags of another list, and a column that may not group, are refused.
    ReportList other;
    // Has the same column number as a column of this list, so a check of the number alone would
    // take the drag.
    other.addColumn(0, u"x"_s, 10, true);
    std::unique_ptr<QMimeData> foreign(ReportDrag::columnData(other, ReportDrag::Origin::Header, 0));
    QDragEnterEvent enter(QPoint(5, 5), Qt::MoveAction, foreign.get(), Qt::LeftButton, {});
    QApplication::sendEvent(list.groupBox(), &enter);
    EXPECT_FALSE(enter.isAccepted());
    list.column(2)->setGroupable(false);
    EXPECT_FALSE(drop(list.groupBox(), ReportDrag::Origin::Header, 2));
}

TEST_F(ReportListColumns, TheFieldChooserOffersHiddenColumnsAndTakesThemBack)
{
    qx::platform::ReportFieldChooser chooser;
    chooser.setEmptyText(u"(No Fields are available)"_s);
    // Only the date is both hidden and allowed in the chooser. The number is still visible, and
    // the name is visible and kept out.
    list.column(2)->setVisible(false);
    list.column(0)->setShowInFieldChooser(false);
    list.setFieldChooser(&chooser);
    ASSERT_EQ(chooser.count(), 1);
    EXPECT_EQ(chooser.item(0)->text(), u"Date"_s);

    // Made after the columns were set up, so it counts just the two changes that follow, one
    // column hidden and one shown. The refused drop must not add a signal.
    QSignalSpy columns(&list, &ReportList::ColumnsChanged);
    EXPECT_TRUE(drop(chooser.viewport(), ReportDrag::Origin::Header, 1));
    EXPECT_FALSE(list.column(1)->isVisible());
    EXPECT_EQ(chooser.count(), 2);
    // A column kept out of the chooser cannot be dropped there.
    EXPECT_FALSE(drop(chooser.viewport(), ReportDrag::Origin::Header, 0));

    // Dragged onto the header's left end, the date shows first.
    EXPECT_TRUE(drop(list.header()->viewport(), ReportDrag::Origin::FieldChooser, 2, {2, 5}));
    EXPECT_EQ(visualCaptions(), (QStringList{u"Date"_s, u"Name"_s}));
    EXPECT_EQ(chooser.count(), 1);
    EXPECT_EQ(columns.count(), 2);

    // A second list that takes the chooser has it to itself.
    ReportList second;
    second.addColumn(0, u"Hidden"_s, 10, true)->setVisible(false);
    // Taking over the chooser has to release the first list too, or both would fill it. The
    // entries now come from the second list alone.
    second.setFieldChooser(&chooser);
    EXPECT_EQ(chooser.list(), &second);
    EXPECT_EQ(list.fieldChooser(), nullptr);
    ASSERT_EQ(chooser.count(), 1);
    EXPECT_EQ(chooser.item(0)->text(), u"Hidden"_s);
}

TEST_F(ReportListColumns, TheSavedLayoutRestoresOrderWidthsVisibilityAndOrders)
{
    // Moves the date from position 2 to the front. Its column number stays 2, and the orders set
    // below use that number.
    list.header()->moveSection(2, 0);
    list.column(1)->setWidth(77);
    list.column(0)->setVisible(false);
    list.setSortOrder({{1, false}});
    list.setGroupOrder({{2, true}});
    const QString saved = list.saveLayout();

    ReportList restored;
    // The columns are added before loading, because the layout text is applied to columns that
    // exist. Their widths and order differ from the saved ones, so each check can fail.
    restored.addColumn(0, u"Name"_s, 120, true);
    restored.addColumn(1, u"Number"_s, 60, true);
    restored.addColumn(2, u"Date"_s, 140, true);
    restored.addColumn(3, u"New"_s, 50, true); // a column the text does not know keeps its place
    ASSERT_TRUE(restored.loadLayout(saved));
    EXPECT_EQ(restored.header()->visualIndex(2), 0);
    EXPECT_EQ(restored.column(1)->width(), 77);
    EXPECT_FALSE(restored.column(0)->isVisible());
    EXPECT_EQ(restored.sortOrder(), (ReportOrder{{1, false}}));
    EXPECT_EQ(restored.groupOrder(), (ReportOrder{{2, true}}));

    // Empty text, an object without the layout's mark, text that is not JSON and a mark with
    // another number. Each is refused and must leave the sort order loaded before as it was.
    for (const QString &bad : {u""_s, u"{}"_s, u"not json"_s, u"{\"qxReportLayout\":2}"_s}) {
        SCOPED_TRACE(bad.toStdString());
        EXPECT_FALSE(restored.loadLayout(bad));
        EXPECT_EQ(restored.sortOrder(), (ReportOrder{{1, false}}));
    }
}

TEST_F(ReportListColumns, PreviewLinesMakeRowsTallerOnlyWhereTheyHaveText)
{
    fill({{u"a"_s, 1, {}}, {u"b"_s, 2, {}}});
    list.record(0).setPreviewText(u"Ein Kommentar über drei Zeilen hinweg"_s);
    list.populate();
    // Measured on the row without a preview while the mode is off. The next check shows that
    // preview text alone does not change a row's height.
    const int plain = list.rowRect(list.row(1)).height();
    EXPECT_EQ(list.rowRect(list.row(0)).height(), plain);
    // The mode is turned on for the whole list, but the second row has no text and must keep the
    // height measured before.
    list.setPreviewMode(true);
    list.populate();
    EXPECT_GT(list.rowRect(list.row(0)).height(), plain);
    EXPECT_EQ(list.rowRect(list.row(1)).height(), plain);
}
