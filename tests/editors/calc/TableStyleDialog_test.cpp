// The table style dialog on a stand-in memo window, opened from the format bar as a user opens
// it: a chosen style formats the selected block as one step, the choices last only after
// "&Apply", and the captions follow row or column formatting.
#include "CalcMemoFixture.h"

#include <editors/calc/frmSprFormatVorlage.h>
#include <platform/grid/CellFormat.h>

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>

using namespace Qt::Literals::StringLiterals;
using namespace qx;
namespace G = qx::platform::grid;

namespace {

// The list row equals the style's position among the built-in styles, counted from 1, because row
// 0 is taken by the Custom entry.
constexpr int MediumWhiteFrameBlue = 32;

// Goes through the format bar's click handler, as a user's click would. The tool is added on the
// first call and found again when a test opens the dialog a second time on the same window.
void openDialog(test::StandInCalcWindow &w)
{
    platform::CommandTool *tool = w.dockFormat.tool(u"TableTemplate"_s);
    if (!tool)
        tool = w.dockFormat.addTool(u"TableTemplate"_s, platform::ToolKind::Button);
    w.editor->GridDockClick(*tool);
}

frmSprFormatVorlage &dialogOf(QDialog &d)
{
    // The cast is unchecked, so only the dialog that openDialog brings up may be passed in.
    return static_cast<frmSprFormatVorlage &>(d);
}

} // namespace

TEST(TableStyleDialog, AChosenStyleFormatsTheSelectionAsOneStepAndIsRememberedOnApply)
{
    test::StandInCalcWindow w;
    test::MsgBoxAnswers answers;
    // Columns 2 to 4 and rows 3 to 6, so row 3 becomes the header and rows 4 to 6 the bands.
    w.grid().setSelection({2, 3, 4, 6});
    answers.answerWith([](QDialog &d) {
        frmSprFormatVorlage &f = dialogOf(d);
        EXPECT_EQ(f.windowTitle(), u" Table Format Template"_s);
        f.lstStil->setCurrentRow(MediumWhiteFrameBlue);
        EXPECT_EQ(f.lstStil->currentItem()->text(), u"Medium, white frame, blue "_s);
        // The boxes follow the style's values: this one has a header colour but no footer colour,
        // so the footer's box is clear and its colour picker disabled.
        EXPECT_TRUE(f.chkOption[0]->isChecked());
        EXPECT_FALSE(f.chkOption[2]->isChecked());
        EXPECT_FALSE(f.color[2]->isEnabled());
        // Here button 0 applies the choice and button 1 cancels.
        f.cmdAction[0]->click();
    });
    openDialog(w);
    G::Sheet &s = w.sheet();
    // The header takes the block's first row. Row 4 then gets the even colour 15853019 and row 5
    // the odd one, white.
    EXPECT_EQ(s.format(3, 3).backColor, 12419407);
    EXPECT_TRUE(s.format(3, 3).bold);
    EXPECT_EQ(s.format(3, 3).foreColor, 16777215);
    EXPECT_EQ(s.format(4, 4).backColor, 15853019);
    EXPECT_EQ(s.format(4, 5).backColor, 16777215);
    EXPECT_EQ(s.format(2, 6).borders[3], (G::Border{16777215, 1}));
    EXPECT_EQ(s.format(5, 4).backColor, 16777215); // outside the block
    // The journal's count is one higher than the number of steps, as the 0 expected after a
    // cancelled dialog in the next test shows.
    EXPECT_EQ(w.spread().journal().sheetCount() - 1, 1);
    EXPECT_TRUE(w.saveEnabled());
    // After the dialog the active cell is the block's top left cell.
    EXPECT_EQ(w.grid().activeCol(), 2);
    EXPECT_EQ(w.grid().activeRow(), 3);

    // Undo takes back the whole format in one step, but not the remembered choice: the next
    // opening still starts with this style.
    w.spread().DoUndo(false);
    EXPECT_EQ(s.format(3, 3).backColor, 16777215);
    EXPECT_FALSE(s.format(3, 3).bold);

    // The next opening shows the style chosen last.
    answers.answerWith([](QDialog &d) {
        EXPECT_EQ(dialogOf(d).lstStil->currentRow(), MediumWhiteFrameBlue);
        dialogOf(d).cmdAction[1]->click();
    });
    openDialog(w);
}

TEST(TableStyleDialog, OwnChoicesBecomeCustomAndCancelKeepsEverythingAsItWas)
{
    test::StandInCalcWindow w;
    test::MsgBoxAnswers answers;
    w.grid().setSelection({1, 1, 3, 3});
    // A cleared check box makes the choice Custom; Cancel forgets it.
    int stored = -1;
    answers.answerWith([&stored](QDialog &d) {
        frmSprFormatVorlage &f = dialogOf(d);
        stored = f.lstStil->currentRow();
        // Picks a style other than the one shown at opening, so the list really changes before
        // Cancel has to forget it: 6 if 5 was stored, otherwise 5.
        f.lstStil->setCurrentRow(stored == 5 ? 6 : 5);
        // Clearing the border box alone departs from the built-in style, so the list jumps to row
        // 0, Custom, and the border colour picker is disabled.
        f.chkOption[7]->click();
        EXPECT_EQ(f.lstStil->currentRow(), 0);
        EXPECT_FALSE(f.color[7]->isEnabled());
        f.cmdAction[1]->click();
    });
    openDialog(w);
    EXPECT_EQ(w.spread().journal().sheetCount() - 1, 0);
    EXPECT_EQ(w.sheet().format(1, 1).backColor, 16777215);

    // The jump to the active cell after the dialog leaves one cell selected.
    w.grid().setSelection({1, 1, 3, 3});
    answers.answerWith([&stored](QDialog &d) {
        frmSprFormatVorlage &f = dialogOf(d);
        EXPECT_EQ(f.lstStil->currentRow(), stored); // nothing was stored
        f.lstStil->setCurrentRow(5);
        // Switches the odd bands off, which again turns the choice into Custom before it is
        // applied.
        f.chkOption[5]->click();
        f.cmdAction[0]->click();
    });
    openDialog(w);
    // Without odd bands every row has the even colour of style 5 (Bright, under gray, red).
    EXPECT_EQ(w.sheet().format(2, 1).backColor, 14474738);
    EXPECT_EQ(w.sheet().format(2, 2).backColor, 14474738);

    answers.answerWith([](QDialog &d) {
        frmSprFormatVorlage &f = dialogOf(d);
        // What was stored is Custom together with its values: the odd bands are still off, while
        // the even colour and the border colour are those taken over from style 5.
        EXPECT_EQ(f.lstStil->currentRow(), 0);
        EXPECT_FALSE(f.chkOption[5]->isChecked());
        EXPECT_EQ(f.pickerColor(4), 14474738);
        EXPECT_EQ(f.pickerColor(7), 10395294);
        f.cmdAction[1]->click();
    });
    openDialog(w);
}

TEST(TableStyleDialog, ColumnFormattingExchangesTheCaptionsAndBackRestoresThem)
{
    test::StandInCalcWindow w;
    test::MsgBoxAnswers answers;
    w.grid().setSelection({1, 1, 3, 3});
    answers.answerWith([](QDialog &d) {
        frmSprFormatVorlage &f = dialogOf(d);
        // Taken down in row mode before the first click, so the way back is compared with what the
        // dialog really showed.
        const QStringList rowCaptions{f.chkOption[0]->text(),
                                      f.lblInf[1]->text(),
                                      f.chkOption[2]->text(),
                                      f.lblInf[4]->text(),
                                      f.chkOption[5]->text(),
                                      f.chkOption[7]->text()};
        // Header and footer become left and right column, and the bands speak of columns. The
        // border caption, the last of the list, is the same in both modes.
        f.chkRowColFormat->click();
        EXPECT_EQ(f.chkOption[0]->text(), u"........Left Column Background Color"_s);
        EXPECT_EQ(f.lblInf[1]->text(), u"Left Column Text Color"_s);
        EXPECT_EQ(f.chkOption[2]->text(), u".....Right Column Background Color"_s);
        EXPECT_EQ(f.lblInf[4]->text(), u"Even Columns - Background Color"_s);
        EXPECT_EQ(f.chkOption[5]->text(), u"Odd Columns - Background Color"_s);
        EXPECT_EQ(f.chkOption[7]->text(), rowCaptions.last());
        f.chkRowColFormat->click();
        EXPECT_EQ((QStringList{f.chkOption[0]->text(),
                               f.lblInf[1]->text(),
                               f.chkOption[2]->text(),
                               f.lblInf[4]->text(),
                               f.chkOption[5]->text(),
                               f.chkOption[7]->text()}),
                  rowCaptions);
        f.cmdAction[1]->click();
    });
    openDialog(w);
}
