// The table-size chooser: what the pointer picks on its grid, how the grid grows while the
// left button drags past its edges, and when releasing the button inserts a table.
#include <editors/text/TableGridPicture.h>
#include <editors/text/TableSizeChooser.h>
#include <editors/text/mTableChooser.h>

#include <core/MSubclass.h>
#include <platform/runtime/WindowHandle.h>
#include <platform/runtime/WindowMessage.h>

#include <support/FakeScreens.h>
#include <support/QtGtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace qx;
namespace TC = mTableChooser;

namespace {

// PickAt takes its button as a plain int, so these constants serve the direct calls, while the
// mouse helpers below use Qt's own button types.
constexpr int NoButton = 0;
constexpr int Left = TC::LeftButton;

// Cell k (from 0) starts at 3 + 24 k.
int origin(int k)
{
    // The first three cells start at 3, 27 and 51. Five columns end at 123, and 3 more pixels make
    // the opening width of 126.
    return 3 + 24 * k;
}

class TableSizeChooserTest : public testing::Test
{
protected:
    TableSizeChooserTest()
    {
        form.resize(600, 400);
        form.show();
        QApplication::setActiveWindow(&form);
        QCoreApplication::processEvents();
    }

    TableGridPicture &surface() { return *chooser.picTableGrid(); }
    // A mouse event on the surface as the pop-up gets it: anywhere, inside or not.
    void mouse(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held)
    {
        // The global position is worked out from where the surface stands now, and sendEvent
        // delivers at once, so the effect can be checked on the next line.
        QMouseEvent event(type, at, surface().mapToGlobal(at), button, held, Qt::NoModifier);
        QApplication::sendEvent(&surface(), &event);
    }
    void move(QPoint at, Qt::MouseButtons held = Qt::NoButton)
    {
        // As in Qt's own move events, the changed button is none and a held one appears only in
        // the button state; a release likewise reports its button as already up.
        mouse(QEvent::MouseMove, at, Qt::NoButton, held);
    }
    void press(QPoint at) { mouse(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton); }
    void release(QPoint at) { mouse(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton); }

    QWidget form;
    QList<QSize> inserted; // columns x rows
    // Declared after the form and the list because it is built from the one and its callback
    // writes to the other. The callback gets rows first, while QSize stores columns as width and
    // rows as height.
    TableSizeChooser chooser{form, [this](int rows, int columns) {
                                 inserted.append(QSize(columns, rows));
                             }};
};

} // namespace

TEST(TableChooserGrid, ThePointerPicksColumnsFromTheirFirstPixelAndRowsOnlyPastIt)
{
    const QRect initial(0, 0, TC::InitialSize, TC::InitialSize);
    // The point (61, 37) lies past 51 across and past 27 down, hence 3 x 2 and 6 selected cells.
    // At pixel 28 a column already counts but a row does not. With the left button held, x = 130
    // falls in a sixth column that starts at 123, so the grid grows to the right; to the left it
    // never does, and the pick is a cancel.
    const struct
    {
        const char *name;
        QPoint pointer;
        bool inRect;
        int button;
        bool inGrid;
        int columns, rows, selected;
        QString caption;
    } cases[] = {
            {"the opening point", {0, 0}, true, NoButton, true, 1, 1, 0, u"1 x 1 Table"_s},
            {"the third column, second row", {origin(2) + 10, origin(1) + 10}, true, NoButton, true, 3, 2, 6, u"3 x 2 Table"_s},
            {"a column's first pixel", {origin(1) + 1, origin(0) + 10}, true, NoButton, true, 2, 1, 2, u"2 x 1 Table"_s},
            {"a row's first pixel", {origin(0) + 10, origin(1) + 1}, true, NoButton, true, 1, 1, 1, u"1 x 1 Table"_s},
            {"the caption strip", {origin(0) + 10, 120}, true, NoButton, true, 1, 4, 4, u"1 x 4 Table"_s},
            {"outside without a button", {200, 60}, false, NoButton, false, 0, 0, 0, u"Cancel"_s},
            {"left of the grid with the button", {-10, 60}, false, Left, false, 0, 0, 0, u"Cancel"_s},
            {"right of the grid with the button", {130, 60}, false, Left, true, 6, 3, 18, u"6 x 3 Table"_s},
            {"below the grid with the button", {60, 130}, false, Left, true, 3, 5, 15, u"3 x 5 Table"_s},
            {"right with the right button", {130, 60}, false, 2, false, 0, 0, 0, u"Cancel"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Whether the pointer is inside is passed separately, so a new case must keep that flag in
        // step with its point and the opening rectangle.
        const TC::Pick pick = TC::PickAt(initial, c.pointer, c.inRect, c.button);
        EXPECT_EQ(pick.inGrid, c.inGrid);
        EXPECT_EQ(pick.columns, c.columns);
        EXPECT_EQ(pick.rows, c.rows);
        EXPECT_EQ(pick.selected.size(), c.selected);
        EXPECT_EQ(TC::Caption(pick), c.caption);
    }
    EXPECT_EQ(TC::PickAt(initial, {0, 0}, true, NoButton).cells.size(), 20) << "5 columns, 4 rows";
    // One call grows both directions by a cell of 24 pixels, from 126 to 150, which gives 6
    // columns by 5 rows.
    const TC::Pick grown = TC::PickAt(initial, {130, 130}, false, Left);
    EXPECT_EQ(grown.client, QRect(0, 0, 150, 150));
    EXPECT_EQ(grown.cells.size(), 30);
}

TEST_F(TableSizeChooserTest, OpeningShowsTheFirstGridAndReleasingInsertsTheHighlightedSize)
{
    chooser.Open(600, 900);
    ASSERT_TRUE(surface().isVisible());
    EXPECT_EQ(surface().size(), QSize(126, 126));
    // Open's arguments are 15 to the pixel: 600 and 900 become 40 and 60, measured from the form's
    // corner.
    EXPECT_EQ(surface().pos(), form.mapToGlobal(QPoint(40, 60)));
    EXPECT_EQ(surface().statusText(), u"1 x 1 Table"_s);

    const QPoint cell(origin(2) + 10, origin(1) + 10);
    move(cell);
    EXPECT_EQ(surface().statusText(), u"3 x 2 Table"_s);
    press(cell);
    release(cell);
    EXPECT_FALSE(surface().isVisible());
    EXPECT_EQ(inserted, QList<QSize>{QSize(3, 2)});
}

TEST_F(TableSizeChooserTest, DraggingPastTheEdgeGrowsTheGridUpToTheWorkAreaAndStillInserts)
{
    const QPoint formOrigin = form.mapToGlobal(QPoint(0, 0));
    // A work area that ends 200 pixels right of where the grid opens.
    test::FakeScreens screens({test::FakeScreens::monitor(0, 0, formOrigin.x() + 200, 2000)});
    chooser.Open(0, 0);
    press({60, 60});
    // The width is read again for each move, so the pointer is always 5 pixels past the current
    // edge. Steps of 24 lead from 126 to 198; the next would be 222, so the work area holds it at
    // 200.
    for (const int expected : {150, 174, 198, 200, 200}) {
        move({surface().width() + 5, 60}, Qt::LeftButton);
        EXPECT_EQ(surface().width(), expected);
    }
    // Released right of the grid: the last event grows it once more and the size counts.
    release({surface().width() + 5, 60});
    ASSERT_EQ(inserted.size(), 1);
    // The height is the row count: y = 60 lies in the third row, which starts at 51. A width of
    // 198 already holds 8 columns, hence the lower bound.
    EXPECT_EQ(inserted.first().height(), 3);
    EXPECT_GE(inserted.first().width(), 8);

    // The next opening starts small again; released left of the grid it inserts nothing.
    chooser.Open(0, 0);
    EXPECT_EQ(surface().size(), QSize(126, 126));
    press({60, 60});
    move({-30, 60}, Qt::LeftButton);
    EXPECT_EQ(surface().statusText(), u"Cancel"_s);
    release({-30, 60});
    // Still the one entry from the first drag.
    EXPECT_EQ(inserted.size(), 1);
    EXPECT_FALSE(surface().isVisible());
}

TEST_F(TableSizeChooserTest, AClickOutsideOrAnActivationChangeClosesItWithoutATable)
{
    chooser.Open(0, 0);
    move({300, 300});
    EXPECT_EQ(surface().statusText(), u"Cancel"_s);
    press({300, 300});
    EXPECT_FALSE(surface().isVisible());
    // The button comes up after the grid has closed; the empty list at the end covers this release
    // as well.
    release({300, 300});

    chooser.Open(0, 0);
    ASSERT_TRUE(chooser.window().IsShown());
    // Hands the form's window procedure the deactivation message directly, so the test does not
    // depend on a real change of the active window.
    MSubclass::WindowProc(platform::WindowHandle(&form), platform::WM_ACTIVATE, platform::WA_INACTIVE, 0);
    EXPECT_FALSE(chooser.window().IsShown());
    EXPECT_FALSE(surface().isVisible());
    EXPECT_TRUE(inserted.isEmpty());
    // The activation hook went with it.
    EXPECT_EQ(MSubclass::Clients(platform::WindowHandle(&form), platform::WM_ACTIVATE).size(), 0);
}
