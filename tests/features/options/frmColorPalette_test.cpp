/*
 * Drives the colour palette with real mouse and key events and watches which colour it hands to
 * its callback. A colour is chosen by pressing and releasing on the same cell; the buttons switch
 * the colour table or open the colour dialog. Colours are integers with red in the lowest byte, so
 * 0x0000FF is red. The palette deletes itself after closing, which is why the tests hold it
 * through a guarded pointer.
 */
#include <features/options/frmColorPalette.h>

#include <core/GlobalStyling.h>
#include <support/FakeScreens.h>
#include <support/MsgBoxAnswers.h>

#include <gtest/gtest.h>

#include <QColorDialog>
#include <QDialog>
#include <QPointer>
#include <QTest>

#include <optional>

using namespace Qt::StringLiterals;

namespace qx {
namespace {

using namespace ColorPalette;

class ColorPaletteTest : public ::testing::Test
{
protected:
    frmColorPalette *show(QRect anchor = QRect(100, 100, 20, 20))
    {
        // 0x123456 is the caller's default colour, which only the automatic cell can return in
        // these tests.
        palette = frmColorPalette::ShowPalette(&owner, anchor, 0x123456, [this](int colour) {
            applied = colour;
        });
        return palette;
    }
    // The cell numbers cover the buttons as well as the colours. A null releaseAt means the
    // release happens where the press did, so the point (0, 0) cannot be asked for.
    void click(int cell, QPoint releaseAt = {})
    {
        const QPoint at = palette->layout().cells[size_t(cell)].center();
        QTest::mousePress(palette, Qt::LeftButton, {}, at);
        QTest::mouseRelease(palette, Qt::LeftButton, {}, releaseAt.isNull() ? at : releaseAt);
    }

    QWidget owner;
    QPointer<frmColorPalette> palette;
    // Stays empty until the callback runs, so "no colour" differs from black, whose value is 0.
    std::optional<int> applied;
};

TEST_F(ColorPaletteTest, AGridCellAppliesItsColourAndCloses)
{
    show();
    EXPECT_EQ(palette->size(), QSize(181, 182));
    click(23);
    EXPECT_EQ(applied, 0x0000FF);
    // Closing only schedules the deletion. Without an event loop it has to be carried out here
    // before the pointer can become null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(palette.isNull());
}

TEST_F(ColorPaletteTest, TheAutomaticCellAppliesTheCallersDefault)
{
    show();
    click(AutomaticCell);
    EXPECT_EQ(applied, 0x123456);
}

TEST_F(ColorPaletteTest, AnyKeyClosesWithoutAColour)
{
    for (Qt::Key key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_A}) {
        show();
        QTest::keyClick(palette, key);
        EXPECT_FALSE(palette->isVisible()) << key;
        EXPECT_FALSE(applied) << key;
    }
}

TEST_F(ColorPaletteTest, AReleaseOutsideThePressedCellChoosesNothing)
{
    show();
    click(23, palette->layout().cells[24].center());
    EXPECT_TRUE(palette->isVisible());
    EXPECT_EQ(palette->PressedCell(), -1);
    // The test sends no mouse move, and the release alone does not shift the highlight to cell 24.
    EXPECT_EQ(palette->HotCell(), 23);
    EXPECT_FALSE(applied);
}

TEST_F(ColorPaletteTest, StandardAndPastelSwitchOnlyToTheOtherTable)
{
    show();
    click(StandardButton);
    EXPECT_TRUE(palette->isVisible());
    EXPECT_FALSE(palette->ShowsPastel());
    // Cell numbers and table positions are not the same: cell 3 shows entry 1 of the current
    // table.
    EXPECT_EQ(palette->CellColour(3), StandardColours()[1]);
    click(PastelButton);
    EXPECT_TRUE(palette->ShowsPastel());
    EXPECT_EQ(palette->CellColour(3), PastelColours()[1]);
    // The second click on the same button must not switch back, as it would if the button were a
    // toggle.
    click(PastelButton);
    EXPECT_TRUE(palette->ShowsPastel());
    click(StandardButton);
    EXPECT_FALSE(palette->ShowsPastel());
    EXPECT_FALSE(applied);
}

TEST_F(ColorPaletteTest, ACancelledColourDialogClosesColourless)
{
    test::MsgBoxAnswers answers;
    answers.answerWith([](QDialog &dialog) { dialog.reject(); });
    show();
    // The custom colours are shared by all palettes and may hold entries from other tests, so the
    // count is compared with its earlier value and not with zero.
    const int before = frmColorPalette::Customs().count();
    click(MoreColorsButton);
    EXPECT_FALSE(palette->isVisible());
    EXPECT_FALSE(applied);
    EXPECT_EQ(frmColorPalette::Customs().count(), before);
}

TEST_F(ColorPaletteTest, AColourFromTheDialogIsAppliedAndRemembered)
{
    test::MsgBoxAnswers answers;
    answers.answerWith([](QDialog &dialog) {
        static_cast<QColorDialog &>(dialog).setCurrentColor(QColor(0x12, 0x34, 0x56));
        dialog.accept();
    });
    show();
    click(MoreColorsButton);
    // Red 0x12 ends up in the lowest byte and blue 0x56 in the highest, which reverses the order
    // given to QColor.
    EXPECT_EQ(applied, 0x563412);
    const CustomColours &customs = frmColorPalette::Customs();
    bool remembered = false;
    // Entries are numbered from 1 to count() inclusive. All are searched, as the position depends
    // on what was stored before.
    for (int entry = 1; entry <= customs.count(); ++entry)
        remembered = remembered || customs.at(entry) == 0x563412;
    EXPECT_TRUE(remembered);
}

TEST_F(ColorPaletteTest, APaletteAtTheRightEdgeMovesLeftOntoItsScreen)
{
    test::FakeScreens screens({test::FakeScreens::monitor(0, 0, 1024, 768),
                               test::FakeScreens::monitor(1024, 0, 1280, 1024)});
    struct Case
    {
        const char *name;
        int left;
        int expected;
    };
    // The palette is 181 pixels wide. At 950 it would pass the first screen's edge, so it moves to
    // 1024 - 181 = 843; at 2250 the limit is 2304 - 181 = 2123. From 1100 it ends at 1281 and
    // stays where it is.
    for (const Case &c : {Case{"primary edge", 950, 843},
                          Case{"right monitor edge", 2250, 2123},
                          Case{"room enough", 1100, 1100}}) {
        show(QRect(c.left, 200, 16, 22));
        EXPECT_EQ(palette->x(), c.expected) << c.name;
        // The palette opens directly below the anchor: 200 + 22.
        EXPECT_EQ(palette->y(), 222) << c.name;
        palette->close();
    }
}

TEST_F(ColorPaletteTest, TheClassicLayoutPaintsOnPlainGrey)
{
    const quint8 style = GlobalStyling::DesignStyle;
    // Has to be set before the palette is built. The style is global, so it is put back at the
    // end; the check between them does not leave the test early.
    GlobalStyling::DesignStyle = 1;
    show();
    EXPECT_EQ(palette->palette().color(QPalette::Window), QColor(0xEE, 0xEE, 0xEE));
    GlobalStyling::DesignStyle = style;
}

} // namespace
} // namespace qx
