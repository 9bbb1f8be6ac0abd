// The calculation memo's format bar in the running program: its buttons, boxes and menus
// change the selected cells as one step each, the bar shows the active cell's formats, the
// context menu's font dialog sets the block's font, and the table style dialog styles a
// selected table.
#include <editors/calc/CalcMemoEditor.h>
#include <editors/calc/FunctionBar.h>
#include <editors/calc/frmSprFormatVorlage.h>
#include <memowindow/frmMemo.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/grid/CellFormat.h>
#include <platform/grid/SpreadGrid.h>

#include <support/QtGtest.h>
#include <support/RunningProgram.h>

#include <QComboBox>
#include <QFontDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace Qt::Literals::StringLiterals;
using namespace qx;
namespace G = qx::platform::grid;

namespace {

// Formats cells through the format bar, its menus, the font dialog and the table style dialog,
// then reads the formats from the sheet. Checks run in both directions: a command must change the
// selected cells, and the bar must show the formats of whichever cell becomes active. Formats are
// also checked after saving, going to another node and coming back, so that they come from the
// stored memo. Dialog answers are queued before the menu click that opens the dialog.
enum { AnswerNo = 7 };

class CalcMemoFormatBar : public testing::Test
{
protected:
    void TearDown() override
    {
        // The state of the Save button tells whether the memo has unsaved changes. The answer is
        // queued here because the program is destroyed after TearDown.
        if (program->hasMemoWindow() && program->memoBars().tool(u"Save"_s)->Enabled())
            program->answers().answer(AnswerNo);
    }

    G::Sheet &sheet() const { return program->grid().sheet(); }
    // A key without a tool button counts as not pressed.
    bool pressed(const QString &key) const
    {
        auto *button = qobject_cast<QToolButton *>(
                test::RunningProgram::toolButton(program->memoBars(), key));
        return button && button->isChecked();
    }
    // The boxes carry their key as object name. The result is null when the memo window has no
    // such box.
    QComboBox *box(const QString &key) const
    {
        return program->memoWindow().findChild<QComboBox *>(key);
    }
    // Works a box as a user would: the old text is selected so that typing replaces it, and Return
    // applies the entry. Events are processed so that the change has arrived when the caller
    // checks it. The ASSERT leaves only this helper, not the calling test.
    void enter(const QString &key, const QString &text)
    {
        QComboBox *combo = box(key);
        ASSERT_TRUE(combo);
        QTest::mouseClick(combo->lineEdit(), Qt::LeftButton);
        combo->lineEdit()->selectAll();
        QTest::keyClicks(combo->lineEdit(), text);
        QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
        QCoreApplication::processEvents();
    }
    // A block typed into the go-to box, as a user selects it there.
    void selectBlock(const QString &address)
    {
        // Takes an address such as A1:B4 and confirms it with Return. Pending events are run
        // afterwards, so the selection is in place before the next command.
        auto *edit = static_cast<QLineEdit *>(program->memoWindow().calc().panFunc->goToEdit());
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, address);
        QTest::keyClick(edit, Qt::Key_Return);
        QCoreApplication::processEvents();
    }

    std::unique_ptr<test::RunningProgram> program = std::make_unique<test::RunningProgram>();
};

} // namespace

TEST_F(CalcMemoFormatBar, ButtonsAndBoxesFormatTheSelectionAndShowTheActiveCell)
{
    const QString id = program->newCalcMemo(u"Übersicht"_s);
    program->typeIntoCell(1, 1, u"Summe"_s);
    program->typeIntoCell(2, 1, u"12"_s);
    program->clickCell(1, 1);
    program->click(program->memoBars(), u"Bold"_s);
    EXPECT_TRUE(sheet().format(1, 1).bold);
    EXPECT_TRUE(pressed(u"Bold"_s));
    enter(u"FontSize"_s, u"14"_s);
    EXPECT_EQ(sheet().format(1, 1).fontSize, 14);
    program->clickMenuItem(program->memoBars(), u"splBorder"_s, u"Brdr2"_s);
    EXPECT_EQ(sheet().format(1, 1).borders[3].style, 1);
    program->clickMenuItem(program->memoBars(), u"splFormat"_s, u"fDezTPunkt"_s);
    EXPECT_EQ(sheet().cellType(1, 1), G::CellType::Number);

    // Another cell: the bar shows its formats.
    program->clickCell(2, 1);
    EXPECT_FALSE(pressed(u"Bold"_s));
    // B1 was never formatted, so the bar must fall back to size 10 and a released Bold button, and
    // return to A1's values on the next click.
    EXPECT_EQ(box(u"FontSize"_s)->currentText(), u"10"_s);
    program->clickCell(1, 1);
    EXPECT_TRUE(pressed(u"Bold"_s));
    EXPECT_EQ(box(u"FontSize"_s)->currentText(), u"14"_s);
    EXPECT_EQ(program->memoBars().tool(u"splFormat"_s)->Parameter().toInt(), 3);

    // Each was one step; the formats are saved with the memo.
    program->clickMenuItem(program->mainBars(), u"mnuBearbeiten"_s, u"Undo"_s);
    // One Undo takes back only the last command, the number format. Bold and size 14 came before
    // it and must still be there after the reload below.
    EXPECT_EQ(sheet().cellType(1, 1), G::CellType::Edit);
    program->click(program->memoBars(), u"Save"_s);
    // Going to another node and back makes the program load the memo again.
    program->clickNode(u"{00000001-0000-0000-0000-000000000000}"_s);
    program->clickNode(id);
    EXPECT_TRUE(sheet().format(1, 1).bold);
    EXPECT_EQ(sheet().format(1, 1).fontSize, 14);
    // Leaving the memo asked nothing, because it had been saved.
    EXPECT_TRUE(program->answers().shown().isEmpty());
}

TEST_F(CalcMemoFormatBar, TheTableStyleDialogStylesTheSelectedTable)
{
    program->newCalcMemo();
    // Each entry is one row with its two cells split at the space: "Jänner 10" goes to A2 and B2.
    const QStringList rows{u"Monat Umsatz"_s, u"Jänner 10"_s, u"Februar 20"_s, u"März 30"_s};
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < 2; ++c)
            program->typeIntoCell(c + 1, r + 1, rows.at(r).split(u' ').at(c));
    selectBlock(u"A1:B4"_s);
    program->answers().answerWith([](QDialog &d) {
        auto &dialog = static_cast<frmSprFormatVorlage &>(d);
        // The space at the end belongs to the style's name; an exact match finds nothing without
        // it.
        const auto found = dialog.lstStil->findItems(u"Quillbox Style, blue "_s, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        dialog.lstStil->setCurrentItem(found.first());
        dialog.cmdAction[0]->click();
    });
    program->clickMenuItem(program->memoBars(), u"popColors"_s, u"TableTemplate"_s);
    EXPECT_EQ(sheet().format(1, 1).backColor, 5066944);
    EXPECT_TRUE(sheet().format(2, 1).bold);
    // Rows 2 and 3 of the table get different colours, as the style alternates them below the
    // heading.
    EXPECT_EQ(sheet().format(2, 2).backColor, 14994616);
    EXPECT_EQ(sheet().format(1, 3).backColor, 15853019);
    // Column 3 lies outside A1:B4 and keeps the colour of an unstyled cell, the same one that A1
    // has again after Undo.
    EXPECT_EQ(sheet().format(3, 3).backColor, 16777215);
    EXPECT_TRUE(program->memoBars().tool(u"Save"_s)->Enabled());
    // The style touches many cells in several ways, yet one Undo must remove it.
    program->pressKey(QKeySequence(Qt::CTRL | Qt::Key_Z));
    EXPECT_EQ(sheet().format(1, 1).backColor, 16777215);
}

TEST_F(CalcMemoFormatBar, TheFontEntrySetsTheChosenFontOnTheSelectedCells)
{
    const QString id = program->newCalcMemo(u"Schriften"_s);
    program->typeIntoCell(1, 1, u"Größe"_s);
    program->typeIntoCell(2, 1, u"12"_s);
    selectBlock(u"A1:B1"_s);
    QString startFamily;
    int startSize = 0;
    program->answers().answerWith([&](QDialog &dialog) {
        // The name is checked first because the static_cast after it does not test the type of the
        // dialog.
        ASSERT_EQ(dialog.objectName(), u"FontViewDLG"_s);
        auto &fonts = static_cast<QFontDialog &>(dialog);
        // The start font is read before the new one is set, to show that the dialog opened with
        // the cell's own font.
        startFamily = fonts.currentFont().family();
        startSize = fonts.currentFont().pointSize();
        QFont font(u"Liberation Serif"_s);
        font.setPointSize(16);
        font.setBold(true);
        font.setStrikeOut(true);
        fonts.setCurrentFont(font);
        dialog.accept();
    });
    // The context menu's entry is reached by the menu's name, without a right click on the grid.
    program->clickMenuItem(program->mainBars(), u"ktxGridPopup"_s, u"Chars"_s);
    EXPECT_EQ(startSize, 10) << "the dialog starts on the cell's size";
    EXPECT_FALSE(startFamily.isEmpty());
    // Both cells of the block are checked, so a font applied to the active cell alone would fail.
    for (int col : {1, 2}) {
        SCOPED_TRACE(col);
        EXPECT_EQ(sheet().format(col, 1).fontName, u"Liberation Serif"_s);
        EXPECT_EQ(sheet().format(col, 1).fontSize, 16);
        EXPECT_TRUE(sheet().format(col, 1).bold);
        EXPECT_TRUE(sheet().format(col, 1).strikeout);
    }

    // Saved with the memo and read back from the database.
    program->click(program->memoBars(), u"Save"_s);
    program->clickNode(u"{00000001-0000-0000-0000-000000000000}"_s);
    program->clickNode(id);
    EXPECT_EQ(sheet().format(2, 1).fontName, u"Liberation Serif"_s);
    EXPECT_EQ(sheet().format(2, 1).fontSize, 16);
    EXPECT_TRUE(sheet().format(1, 1).strikeout);

    // A cancelled dialog changes nothing and leaves the memo saved.
    program->answers().answerWith([](QDialog &dialog) { dialog.reject(); });
    program->clickMenuItem(program->mainBars(), u"ktxGridPopup"_s, u"Chars"_s);
    EXPECT_EQ(sheet().format(1, 1).fontSize, 16);
    // Save was off after the reload, so it would be on now if the cancelled dialog had counted as
    // a change.
    EXPECT_FALSE(program->memoBars().tool(u"Save"_s)->Enabled());
}
