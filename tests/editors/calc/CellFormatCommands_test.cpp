// The format commands of calculation memos on a stand-in memo window: each changes the block
// as its key says and one Undo takes it back; commands with nothing to do leave no step; the
// edit right is checked by the command itself.
#include "CalcMemoFixture.h"

#include <editors/calc/CellFormatCommands.h>
#include <platform/grid/CellFormat.h>

#include <QFontDialog>

#include <functional>

using namespace Qt::Literals::StringLiterals;
using namespace qx;
namespace G = qx::platform::grid;
using G::CellRange;
using G::FormatLayer;

namespace {

// The format bar's tool of key, with tag, clicked.
void click(test::StandInCalcWindow &w, const QString &key, const QVariant &tag = {})
{
    // A tool that the test added beforehand is reused together with its tag. Only a missing one is
    // created, as a plain button.
    platform::CommandTool *tool = w.dockFormat.tool(key);
    if (!tool)
        tool = w.dockFormat.addTool(key, platform::ToolKind::Button);
    // An invalid tag, the default, leaves the tool's tag alone. The font box tests rely on this:
    // they put the box's text into the tag first and then click without one.
    if (tag.isValid())
        tool->setTag(tag);
    // Calls the command's handler directly, so whether the tool is enabled or visible in the bar
    // plays no part.
    w.editor->formatCommands().DockClick(*tool);
}

// Counts the undo steps through the journal, which has a sheet for each of them and one more from
// the start; an untouched memo therefore gives 0.
int records(test::StandInCalcWindow &w)
{
    return w.spread().journal().sheetCount() - 1;
}

// What a format command may change in B2:C3 and their neighbours A1:D4.
QString look(G::Sheet &s)
{
    // Builds a text of the block's formats that can be compared before and after a command. Cell
    // contents are left out, so a change of text or formula would not show here.
    QStringList d;
    for (int r = 1; r <= 4; ++r)
        for (int c = 1; c <= 4; ++c) {
            const G::CellFormat f = s.format(c, r);
            QString borders;
            // The sides come in the order left, right, top, bottom. The tests below use the same
            // indexes 0 to 3 on borders.
            for (const G::Border &b : f.borders)
                borders += u"%1/%2 "_s.arg(b.color).arg(b.style);
            // The line starts with the cell's name: column 2 in row 3 gives B3. A property that a
            // new command changes has to be added here, or the undo checks will not notice when it
            // fails to come back.
            d << u"%1%2 t%3 %4 %5pt b%6 i%7 u%8 s%9 a%10 w%11 bg%12 fg%13 d%14 sep%15 %16"_s
                            .arg(QChar(u'A' + c - 1))
                            .arg(r)
                            .arg(int(f.type))
                            .arg(f.fontName)
                            .arg(f.fontSize)
                            .arg(f.bold)
                            .arg(f.italic)
                            .arg(f.underline)
                            .arg(f.strikeout)
                            .arg(f.hAlign)
                            .arg(f.wordWrap)
                            .arg(f.backColor)
                            .arg(f.foreColor)
                            .arg(f.decimals)
                            .arg(f.showSeparator)
                            .arg(borders);
        }
    // Merging and wrapping also change spans and row heights, which no cell format holds, so they
    // get a line of their own.
    d << u"spans %1 heights %2 %3"_s.arg(s.spans().size()).arg(s.rowHeight(2)).arg(s.rowHeight(3));
    return d.join(u'\n');
}

} // namespace

TEST(CellFormatCommands, EachCommandFormatsTheBlockAndOneUndoTakesItBack)
{
    // Each row names a tool, the tag it is clicked with and what must hold in the sheet
    // afterwards. The sheet is prepared in the loop below: B2 is bold, and A1:D4 has green lines
    // on all sides.
    const struct
    {
        const char *name;
        const char16_t *key;
        QVariant tag;
        std::function<void(G::Sheet &)> check;
    } cases[] = {
            {"bold follows the first cell, not the others",
             u"Bold",
             {},
             [](G::Sheet &s) {
                 // B2 starts bold and C3 does not. The first cell decides for the block, so bold
                 // goes off everywhere; toggling cell by cell would have turned C3 bold.
                 EXPECT_FALSE(s.format(2, 2).bold);
                 EXPECT_FALSE(s.format(3, 3).bold);
             }},
            {"italic",
             u"Italic",
             {},
             [](G::Sheet &s) {
                 EXPECT_TRUE(s.format(3, 3).italic);
             }},
            {"strikeout",
             u"Strikeout",
             {},
             [](G::Sheet &s) {
                 EXPECT_TRUE(s.format(3, 2).strikeout);
             }},
            {"centred",
             u"Center",
             {},
             [](G::Sheet &s) {
                 EXPECT_EQ(s.format(3, 3).hAlign, G::AlignCenter);
             }},
            {"right-aligned",
             u"AlignRight",
             {},
             [](G::Sheet &s) {
                 EXPECT_EQ(s.format(2, 3).hAlign, G::AlignRight);
             }},
            {"fill colour from the tag",
             u"FillColor",
             0xFFFF,
             [](G::Sheet &s) {
                 EXPECT_EQ(s.format(3, 3).backColor, 0xFFFF);
             }},
            {"font colour from the tag",
             u"FontColor",
             0xFF,
             [](G::Sheet &s) {
                 EXPECT_EQ(s.format(2, 2).foreColor, 0xFF);
             }},
            {"formatted number",
             u"fDezTPunkt",
             {},
             [](G::Sheet &s) {
                 // C3 holds the text 12,5 beforehand. The command changes the type of the cell as
                 // well as its look, and moves it to the right.
                 EXPECT_EQ(s.cellType(3, 3), G::CellType::Number);
                 EXPECT_TRUE(s.format(3, 3).showSeparator);
                 EXPECT_EQ(s.format(3, 3).decimals, 0);
                 EXPECT_EQ(s.format(3, 3).hAlign, G::AlignRight);
             }},
            {"currency",
             u"fGeld",
             {},
             [](G::Sheet &s) {
                 EXPECT_EQ(s.cellType(2, 2), G::CellType::Currency);
                 EXPECT_TRUE(s.format(2, 2).currencyShowSeparator);
             }},
            {"check box",
             u"fChk",
             {},
             [](G::Sheet &s) {
                 EXPECT_EQ(s.cellType(2, 3), G::CellType::CheckBox);
             }},
            {"date",
             u"fDat",
             {},
             [](G::Sheet &s) {
                 EXPECT_EQ(s.cellType(2, 3), G::CellType::Date);
             }},
            {"wrap text fits the rows",
             u"Multiline",
             {},
             [](G::Sheet &s) {
                 EXPECT_TRUE(s.format(3, 3).wordWrap);
                 // Row 2 has to grow because B2 holds a text too long for one line.
                 EXPECT_GT(s.rowHeight(2), s.defaultRowHeight());
             }},
            {"merge and centre",
             u"CellSpan",
             {},
             [](G::Sheet &s) {
                 // Asked for C3, the sheet answers with the whole span that covers it, so this
                 // shows that B2:C3 became one cell.
                 EXPECT_EQ(s.spanAt(3, 3), (CellRange{2, 2, 3, 3}));
                 EXPECT_EQ(s.format(2, 2).hAlign, G::AlignCenter);
             }},
            {"all borders in the border colour",
             u"Brdr2",
             {},
             [](G::Sheet &s) {
                 // 0x808080 is the tag of the BorderColor tool, which the loop sets before the
                 // click; border commands take their colour from there.
                 EXPECT_EQ(s.format(3, 3).borders[0], (G::Border{0x808080, 1}));
             }},
            {"a red frame clears the sides beside and below",
             u"Brdr9",
             {},
             [](G::Sheet &s) {
                 // Side 1 of C2 is its right side, on the outer edge of the block. The frame is
                 // red although the BorderColor tool says grey.
                 EXPECT_EQ(s.format(3, 2).borders[1], (G::Border{255, 1}));
                 // D2's left side and B4's top side lie on the same edges as the frame. They lose
                 // their green lines, so that one edge does not carry two different ones.
                 EXPECT_EQ(s.format(4, 2).borders[0].style, 0);
                 EXPECT_EQ(s.format(2, 4).borders[2].style, 0);
                 EXPECT_EQ(s.format(1, 2).borders[1].style, 1); // left of the block stays
             }},
            {"no border clears the neighbours' sides too",
             u"Brdr1",
             {},
             [](G::Sheet &s) {
                 // A2's right side and B1's bottom side touch the block from outside. Left in
                 // place, they would still show as lines around a block that should have none.
                 EXPECT_EQ(s.format(1, 2).borders[1].style, 0);
                 EXPECT_EQ(s.format(2, 1).borders[3].style, 0);
             }},
            {"the split button repeats its border",
             u"splBorder",
             u"Brdr3"_s,
             [](G::Sheet &s) {
                 // The split button acts as the tool whose key is in its tag. Brdr3 draws the top
                 // edge of the block only: B2's top turns grey, while C3's top lies inside the
                 // block and stays green.
                 EXPECT_EQ(s.format(2, 2).borders[2], (G::Border{0x808080, 1}));
                 EXPECT_EQ(s.format(3, 3).borders[2], (G::Border{0x00FF00, 1}));
             }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A new window for each case gives an empty journal, so the count of one step below
        // belongs to this command alone.
        test::StandInCalcWindow w;
        G::Sheet &s = w.sheet();
        s.setText(2, 2, u"Müller's Überschrift, lang genug zum Umbrechen"_s);
        s.setText(3, 3, u"12,5"_s);
        s.applyFormat({2, 2, 2, 2}, FormatLayer().setBold(true));
        // Lines on all sides of a field one cell wider than the selection make it visible which
        // sides a border command sets, clears or leaves.
        s.setBorder({1, 1, 4, 4}, 15, 0x00FF00, 1);
        w.dockFormat.addTool(u"BorderColor"_s, platform::ToolKind::Button)->setTag(0x808080);
        // Taken after the preparation. The direct calls on the sheet leave no undo steps, so
        // undoing the command has to lead back to exactly this state.
        const QString before = look(s);
        w.grid().setSelection({2, 2, 3, 3});
        click(w, QString::fromUtf16(c.key), c.tag);
        c.check(s);
        // One step even where a command changes several things, as merging does with span and
        // alignment. Otherwise a single Undo would bring back only half of it.
        EXPECT_EQ(records(w), 1);
        EXPECT_TRUE(w.saveEnabled());
        // With false a single step is taken back; true takes back all of them.
        w.spread().DoUndo(false);
        EXPECT_EQ(look(s), before);
    }
}

TEST(CellFormatCommands, CommandsWithNothingToDoLeaveNoStep)
{
    const struct
    {
        const char *name;
        const char16_t *key;
        // The current size is 10, so 10.5 must come out as 10 and not as 11 for the case to change
        // nothing. A size of 0 and a name of one letter are refused.
        QString box; // the font box's text
        CellRange selection;
    } cases[] = {
            {"a size that rounds to the current one", u"FontSize", u"10.5"_s, {2, 2, 3, 3}},
            {"a size of 0", u"FontSize", u"0"_s, {2, 2, 3, 3}},
            {"the current font", u"FontName", u"Arial"_s, {2, 2, 3, 3}},
            {"a font name of one letter", u"FontName", u"X"_s, {2, 2, 3, 3}},
            {"merging whole columns", u"CellSpan", {}, {G::All, 2, G::All, 3}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        test::StandInCalcWindow w;
        w.grid().setSelection(c.selection);
        const QString key = QString::fromUtf16(c.key);
        // The tag stands for what the user typed into the box. The tool must exist before the
        // click, which would otherwise add a plain button without a text.
        w.dockFormat.addTool(key, platform::ToolKind::Combo)->setTag(c.box);
        const QString before = look(w.sheet());
        click(w, key);
        // Both checks are needed: a command could leave the look alone and still record an empty
        // step, which would cost the user an Undo that does nothing.
        EXPECT_EQ(records(w), 0);
        EXPECT_EQ(look(w.sheet()), before);
    }
}

TEST(CellFormatCommands, AWholeSizeGoesOnEveryCellAndAWrappedBlockIsFittedAgain)
{
    test::StandInCalcWindow w;
    G::Sheet &s = w.sheet();
    s.setText(2, 2, u"ein längerer Text in der ersten Zelle"_s);
    s.applyFormat({2, 2, 3, 3}, FormatLayer().setWordWrap(true));
    w.grid().setSelection({2, 2, 3, 3});
    // Measured after wrapping was switched on directly in the sheet and before the size changes,
    // so any growth comes from the font command.
    const double height = s.rowHeight(2);
    w.dockFormat.addTool(u"FontSize"_s, platform::ToolKind::Combo)->setTag(u"24.4"_s);
    click(w, u"FontSize"_s);
    // 24.4 is rounded to 24. The check is on C3, the last cell of the block, because a command
    // that formats only the active cell would pass on B2.
    EXPECT_EQ(s.format(3, 3).fontSize, 24);
    EXPECT_TRUE(s.format(2, 2).wordWrap);
    EXPECT_GT(s.rowHeight(2), height);
    // A font record and a wrap-text record.
    EXPECT_EQ(records(w), 2);
    // Takes back both records at once, which leads to the default size of 10.
    w.spread().DoUndo(/*Alle*/ true);
    EXPECT_EQ(s.format(3, 3).fontSize, 10);
}

TEST(CellFormatCommands, DecimalsStopAtNineAndAtNoneAndOnlyForNumberCells)
{
    test::StandInCalcWindow w;
    G::Sheet &s = w.sheet();
    w.grid().setSelection({1, 1, 1, 1});
    click(w, u"fAddDez"_s);
    // Decimals mean nothing in a text cell, so the command must leave the value at its default
    // instead of storing a number that would show up once the cell's type changes.
    EXPECT_EQ(s.format(1, 1).decimals, G::CellFormat().decimals); // a text cell
    // Starting at 8, the first click gives 9 and the second must stay there.
    s.applyFormat({1, 1, 1, 1}, FormatLayer().setType(G::CellType::Number).setDecimals(8));
    click(w, u"fAddDez"_s);
    click(w, u"fAddDez"_s);
    EXPECT_EQ(s.format(1, 1).decimals, 9);
    // The layer sets the decimals only and the cell keeps its type Number; without that type the
    // next clicks would be ignored. Starting at 1, the first click gives 0 and the second must not
    // go below.
    s.applyFormat({1, 1, 1, 1}, FormatLayer().setDecimals(1));
    click(w, u"fDelDez"_s);
    click(w, u"fDelDez"_s);
    EXPECT_EQ(s.format(1, 1).decimals, 0);
}

TEST(CellFormatCommands, CentreAndMergeToggleByTheFirstCell)
{
    test::StandInCalcWindow w;
    G::Sheet &s = w.sheet();
    // A single cell is enough for both toggles, and merging it is allowed: the span then covers
    // just A1.
    w.grid().setSelection({1, 1, 1, 1});
    click(w, u"Center"_s);
    EXPECT_EQ(s.format(1, 1).hAlign, G::AlignCenter);
    click(w, u"Center"_s);
    EXPECT_EQ(s.format(1, 1).hAlign, G::AlignLeft);
    click(w, u"CellSpan"_s);
    EXPECT_EQ(s.spanAt(1, 1), (CellRange{1, 1, 1, 1}));
    click(w, u"CellSpan"_s);
    EXPECT_FALSE(s.spanAt(1, 1));
    // Merging had centred the cell, so taking the span away has to take the centring back too.
    EXPECT_EQ(s.format(1, 1).hAlign, G::AlignLeft);
}

TEST(CellFormatCommands, TheBorderColourRecoloursLinesAndAddsNone)
{
    test::StandInCalcWindow w;
    G::Sheet &s = w.sheet();
    // B2 gets a line on its left side only. The selection B2:C2 therefore contains sides with and
    // without a line.
    s.setBorder({2, 2, 2, 2}, G::SideLeft, 0, 1);
    w.grid().setSelection({2, 2, 3, 2});
    click(w, u"BorderColor"_s, 0x0000FF);
    EXPECT_EQ(s.format(2, 2).borders[0], (G::Border{0xFF, 1}));
    // Style 0 means no line. The new colour must not bring up a line on C2's left side or on B2's
    // right side, which had none.
    EXPECT_EQ(s.format(3, 2).borders[0].style, 0);
    EXPECT_EQ(s.format(2, 2).borders[1].style, 0);
    EXPECT_EQ(records(w), 1);
}

TEST(CellFormatCommands, ChoosingABorderMakesTheSplitButtonRepeatIt)
{
    test::StandInCalcWindow w;
    platform::CommandTool *split = w.dockFormat.addTool(u"splBorder"_s,
                                                        platform::ToolKind::SplitButton);
    // A different border than the one clicked next, so that the tag checked below can only come
    // from that click.
    split->setTag(u"Brdr6"_s);
    w.grid().setSelection({2, 2, 2, 2});
    click(w, u"Brdr3"_s);
    EXPECT_EQ(split->Tag().toString(), u"Brdr3"_s);
    w.grid().setSelection({5, 5, 5, 5});
    // Clicked without a tag, so the button uses what the previous choice left in it. The new cell
    // E5 then gets a top line just as B2 did.
    click(w, u"splBorder"_s);
    EXPECT_EQ(w.sheet().format(5, 5).borders[2].style, 1);
}

TEST(CellFormatCommands, WithoutTheEditRightNoFormatChanges)
{
    test::StandInCalcWindow w;
    // The handler is called directly and a disabled button cannot stop it, so the command has to
    // look at the right by itself.
    w.memo.rEdit = false;
    w.grid().setSelection({1, 1, 2, 2});
    const QString before = look(w.sheet());
    for (const char16_t *key : {u"Bold", u"Center", u"CellSpan", u"fGeld", u"Brdr2", u"Multiline"})
        click(w, QString::fromUtf16(key));
    // The journal is checked as well, since a refused command that still recorded a step would let
    // the user undo something that never happened.
    EXPECT_EQ(look(w.sheet()), before);
    EXPECT_EQ(records(w), 0);
}

TEST(CellFormatCommands, TheFontDialogSetsTheWholeFontOnTheBlock)
{
    test::StandInCalcWindow w;
    test::MsgBoxAnswers answers;
    // Answers are used up in the order they are queued: the first click on Chars gets this one and
    // the second gets the rejection. They must be queued before the click, because the dialog runs
    // inside it.
    answers.answerWith([](QDialog &dialog) {
        // The cast relies on Chars opening a QFontDialog; with another kind of dialog it would be
        // undefined behaviour.
        auto &fonts = static_cast<QFontDialog &>(dialog);
        QFont font(u"Liberation Sans"_s);
        font.setPointSize(14);
        font.setItalic(true);
        fonts.setCurrentFont(font);
        fonts.accept();
    });
    answers.answerWith([](QDialog &dialog) { dialog.reject(); });
    w.grid().setSelection({1, 1, 2, 1});
    click(w, u"Chars"_s);
    EXPECT_EQ(w.sheet().format(2, 1).fontName, u"Liberation Sans"_s);
    EXPECT_EQ(w.sheet().format(2, 1).fontSize, 14);
    EXPECT_TRUE(w.sheet().format(1, 1).italic);
    // Name, size and italic arrive together and make one record, so one Undo brings the whole old
    // font back.
    EXPECT_EQ(records(w), 1);
    click(w, u"Chars"_s);
    // Cancelling the second dialog adds nothing to the count.
    EXPECT_EQ(records(w), 1);
}

// DejaVu Math TeX Gyre has one face only: the dialog shows an italic cell in it as plain.
TEST(CellFormatCommands, TheFontDialogKeepsAStyleThatThisMachineHasNoFaceFor)
{
    test::StandInCalcWindow w;
    w.grid().setSelection({1, 1, 1, 1});
    w.sheet().applyFormat({1, 1, 1, 1},
                          FormatLayer()
                                  .setFontName(u"DejaVu Math TeX Gyre"_s)
                                  .setItalic(true)
                                  .setBold(true));
    test::MsgBoxAnswers answers;
    // Accepted without touching anything, so every property of the cell's font should survive. The
    // dialog's own font cannot be taken over as it is, since it may have lost italic and bold on
    // the way.
    answers.answerWith([](QDialog &dialog) { dialog.accept(); });
    click(w, u"Chars"_s);
    EXPECT_EQ(w.sheet().format(1, 1).fontName, u"DejaVu Math TeX Gyre"_s);
    EXPECT_TRUE(w.sheet().format(1, 1).italic);
    EXPECT_TRUE(w.sheet().format(1, 1).bold);
}
