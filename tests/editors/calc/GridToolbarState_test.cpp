// The grid toolbar state of a calculation memo on a stand-in memo window: which main window
// commands the rights and the focus leave enabled, what the format bar shows for the active
// cell, and where the selection frame is placed as the grid scrolls.
#include "CalcMemoFixture.h"

#include <core/Global.h>
#include <platform/grid/CellFormat.h>

using namespace Qt::Literals::StringLiterals;
using namespace qx;
namespace G = qx::platform::grid;
using G::FormatLayer;

namespace {

// The calculation bar's tools that show the cell.
void addFormatTools(test::StandInCalcWindow &w)
{
    using platform::ToolKind;
    // The tests read the result back from these tools, so they have to be added before
    // UpdateGridTB runs.
    for (const char *key : {"FontName", "FontSize"})
        w.dockFormat.addTool(QString::fromLatin1(key), ToolKind::Combo);
    w.dockFormat.addTool(u"splFormat"_s, ToolKind::SplitButton);
    for (const char *key : {"Italic", "Underline", "Strikeout", "AlignLeft", "Center", "AlignRight"})
        w.dockFormat.addTool(QString::fromLatin1(key), ToolKind::Button);
}

} // namespace

TEST(GridToolbarState, TheRightsAndTheFocusedTreeDecideTheEditCommands)
{
    const struct
    {
        const char *name;
        bool edit, exp;
        const char16_t *focus;
        // In these cases Cut follows the edit right, Copy needs either right, and the others need
        // the edit right with the focus outside the tree. Reading with the export right therefore
        // leaves Copy alone enabled.
        bool cut, copy, others;
    } cases[] = {
            {"editing in the grid", true, true, u"sprGrid", true, true, true},
            {"the tree focused: only Cut follows the edit right",
             true,
             true,
             u"treMemo",
             true,
             true,
             false},
            {"the tree focused in other letter case", true, false, u"TREMEMO", true, true, false},
            {"reading with the export right", false, true, u"sprGrid", false, true, false},
            {"reading alone", false, false, u"sprGrid", false, false, false},
    };
    platform::CommandTool painter(u"FormatUE"_s, platform::ToolKind::Button);
    // The global points to a local object, so it has to be cleared again before the test ends; a
    // later test would otherwise reach a destroyed tool.
    Global::FormatPainterTool = &painter;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        test::StandInCalcWindow w;
        w.memo.rEdit = c.edit;
        w.memo.rExp = c.exp;
        // Rights and focus are set before the update, which works out the enabled states from
        // them. The name of the focused control is compared without regard to letter case.
        w.activeControl = QString::fromUtf16(c.focus);
        w.editor->UpdateGridTB(true);
        EXPECT_EQ(w.mainEnabled(u"Cut"_s), c.cut);
        EXPECT_EQ(w.mainEnabled(u"Copy"_s), c.copy);
        for (const char *key : {"SubRowOrColDel", "DeleteSplit", "Chars"})
            EXPECT_EQ(w.mainEnabled(QString::fromLatin1(key)), c.others) << key;
        EXPECT_EQ(painter.Enabled(), c.others);
    }
    Global::FormatPainterTool = nullptr;
}

TEST(GridToolbarState, TheFormatBarShowsTheActiveCellsTypeFontAndAlignment)
{
    const struct
    {
        const char *name;
        FormatLayer format;
        const char16_t *formula;
        // The position depends on more than the cell type. A number moves from 2 to 3 once it
        // shows separators, and static text is 10 by itself but 8 when its formula is a URL call.
        int position;
        // Halves go to the even neighbour: 11.5 and 12.5 both show 12, where rounding up would
        // turn 12.5 into 13. Size 0 shows 10, the same as a cell without a size of its own.
        const char16_t *size;
    } cases[] = {
            {"plain text", FormatLayer(), u"", 1, u"10"},
            {"a number", FormatLayer().setType(G::CellType::Number), u"", 2, u"10"},
            {"a formatted number",
             FormatLayer().setType(G::CellType::Number).setShowSeparator(true),
             u"",
             3,
             u"10"},
            {"currency", FormatLayer().setType(G::CellType::Currency), u"", 4, u"10"},
            {"percent", FormatLayer().setType(G::CellType::Percent), u"", 5, u"10"},
            {"a date", FormatLayer().setType(G::CellType::Date), u"", 6, u"10"},
            {"a time", FormatLayer().setType(G::CellType::Time), u"", 7, u"10"},
            {"a link",
             FormatLayer().setType(G::CellType::StaticText),
             u"URL(\"https://x.example\",\"x\")",
             8,
             u"10"},
            {"a check box", FormatLayer().setType(G::CellType::CheckBox), u"", 9, u"10"},
            {"static text", FormatLayer().setType(G::CellType::StaticText), u"", 10, u"10"},
            {"size 11.5 in whole points", FormatLayer().setFontSize(11.5), u"", 1, u"12"},
            {"size 12.5 to the even neighbour", FormatLayer().setFontSize(12.5), u"", 1, u"12"},
            {"size 0", FormatLayer().setFontSize(0), u"", 1, u"10"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        test::StandInCalcWindow w;
        addFormatTools(w);
        // The range is first column, first row, last column, last row, so this is C4 alone.
        w.sheet().applyFormat({3, 4, 3, 4}, c.format);
        // Cases with an empty text set no formula, so the cell is judged by its format alone.
        if (*c.formula)
            w.sheet().setFormula(3, 4, QString::fromUtf16(c.formula));
        w.grid().setActiveCell(3, 4);
        w.editor->UpdateGridTB(true);
        // The position is carried in the tool's parameter, while the font size is carried in its
        // text.
        EXPECT_EQ(w.dockFormat.tool(u"splFormat"_s)->Parameter().toInt(), c.position);
        EXPECT_EQ(w.dockFormat.tool(u"FontSize"_s)->Text(), QString::fromUtf16(c.size));
    }
}

TEST(GridToolbarState, PressedStatesAndTheFontNameFollowTheCell)
{
    test::StandInCalcWindow w;
    addFormatTools(w);
    w.sheet().applyFormat({2, 2, 2, 2},
                          FormatLayer()
                                  .setBold(true)
                                  .setStrikeout(true)
                                  .setHAlign(G::AlignCenter)
                                  .setWordWrap(true)
                                  .setFontName(u"DejaVu Serif"_s));
    w.grid().setActiveCell(2, 2);
    w.editor->UpdateGridTB(true);
    const auto pressed = [&](const char *key) {
        // Checked() gives a number, so the tests compare with 0 and 1.
        return w.dockFormat.tool(QString::fromLatin1(key))->Checked();
    };
    EXPECT_EQ(pressed("Bold"), 1);
    EXPECT_EQ(pressed("Italic"), 0);
    EXPECT_EQ(pressed("Strikeout"), 1);
    EXPECT_EQ(pressed("Center"), 1);
    EXPECT_EQ(pressed("AlignLeft"), 0);
    // Word wrap in the cell format is what presses Multiline.
    EXPECT_EQ(pressed("Multiline"), 1);
    EXPECT_EQ(w.dockFormat.tool(u"FontName"_s)->Text(), u"DejaVu Serif"_s);
    // E5 has no format of its own. The buttons pressed for B2 must be released again, and
    // AlignLeft is pressed although no alignment was set.
    w.grid().setActiveCell(5, 5);
    w.editor->UpdateGridTB(true);
    EXPECT_EQ(pressed("Bold"), 0);
    EXPECT_EQ(pressed("AlignLeft"), 1);
}

TEST(GridToolbarState, AFrameRunningAboveTheViewStartsAtMinus30AndOneBelowIsParked)
{
    test::StandInCalcWindow w;
    w.show();
    SprSel &frame = *w.editor->SprSel;
    // The block is tall on purpose: with row 10 at the top, row 2 has left the view while the
    // block still reaches down to row 40.
    w.grid().setSelection({2, 2, 3, 40});
    w.editor->GridSelBorder(0x6400);
    ASSERT_TRUE(frame.isVisible());
    EXPECT_FALSE(frame.NixShow);
    EXPECT_GE(frame.position().top(), 0);

    w.grid().setFirstVisibleRow(10);
    QCoreApplication::processEvents();
    // The top edge is held at -30 however far the block runs above the view, and the frame still
    // counts as shown.
    EXPECT_EQ(frame.position().top(), -30);
    EXPECT_FALSE(frame.NixShow);

    // A block wholly below the view is parked out of sight, and drawn again when scrolled to.
    w.grid().setFirstVisibleRow(1);
    // With row 1 at the top again, row 90 lies below the view, so no part of the block can be
    // seen.
    w.grid().setSelection({2, 90, 3, 95});
    w.editor->GridSelBorder(0xFF);
    EXPECT_TRUE(frame.NixShow);
    // Parking moves the frame to this fixed place outside the grid, and NixShow tells this apart
    // from a block that is only partly scrolled away.
    EXPECT_EQ(frame.position(), QRect(-255, -255, 15, 15));
    // Row 90 is now the third row in view. Scrolling alone brings the frame back, without another
    // call of GridSelBorder.
    w.grid().setFirstVisibleRow(88);
    QCoreApplication::processEvents();
    EXPECT_FALSE(frame.NixShow);
    EXPECT_GT(frame.position().top(), 0);
}

TEST(GridToolbarState, AFrameOnlyBlinksOverItsOwnSheet)
{
    test::StandInCalcWindow w;
    w.show();
    // The frame is set while sheet 1 is active; the inserted sheet 2 is there to switch to.
    w.grid().workbook().insertSheets(2, 1);
    w.grid().setSelection({2, 2, 3, 3});
    w.editor->GridSelBorder(0x6400);
    SprSel &frame = *w.editor->SprSel;
    // This is a copy taken before the switch, so it can be compared after the frame has had a
    // chance to move.
    const QRect placed = frame.position();
    ASSERT_TRUE(frame.isBlinking());
    w.grid().workbook().setActiveSheet(2);
    QCoreApplication::processEvents();
    EXPECT_FALSE(frame.isBlinking());
    // Scrolling the other sheet must not move the frame, whose place belongs to the cells of sheet
    // 1.
    w.grid().setFirstVisibleRow(5);
    EXPECT_EQ(frame.position(), placed);
    w.grid().workbook().setActiveSheet(1);
    QCoreApplication::processEvents();
    // Going back to the frame's sheet starts the blinking again without a new selection.
    EXPECT_TRUE(frame.isBlinking());
}
