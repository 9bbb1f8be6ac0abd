// Find and replace in a calculation memo on a stand-in memo window: the order of a run and its
// wrap, one pass for a replacement that contains the search text, the closing messages, one
// journal step per cell, formulas kept, and the window bound to its own grid.
#include "CalcMemoFixture.h"

#include <core/FakeMainWindow.h>
#include <editors/calc/frmReplaceGrd.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace Qt::Literals::StringLiterals;
using namespace qx;
namespace G = qx::platform::grid;

namespace {

enum { AnswerOk = 1 };

// Every test starts with its own empty memo window. The main window is declared first, so it is
// built before the memo window and destroyed after it.
class FindReplace : public testing::Test
{
protected:
    // The command's window, with the texts typed into it.
    frmReplaceGrd &dialog(const QString &search, const QString &replacement = {})
    {
        // Running the command again brings back the same window with its options as they were.
        // Only the two texts are set here, so a test that calls this twice must set the direction
        // and the check boxes itself.
        window.edit(u"TextReplace"_s);
        auto *d = window.window.findChild<frmReplaceGrd *>(u"frmReplaceGrd"_s);
        EXPECT_TRUE(d);
        d->txtSuch->setText(search);
        d->txtErsetz->setText(replacement);
        return *d;
    }
    // Each string is one row and its cells are parted by single spaces, with "-" leaving a cell
    // untouched. "- x -" as the second string therefore writes only B2. A text that itself
    // contains a space is split over two cells and has to be set directly on the sheet.
    void fill(const QStringList &rows)
    {
        for (int r = 0; r < rows.size(); ++r) {
            const QStringList cells = rows.at(r).split(u' ');
            for (int c = 0; c < cells.size(); ++c)
                if (cells.at(c) != u"-")
                    window.sheet().setText(c + 1, r + 1, cells.at(c));
        }
    }
    // Column first, then row, so C1 is {3, 1}.
    std::pair<int, int> active() { return {window.grid().activeCol(), window.grid().activeRow()}; }
    QString lastPrompt() const
    {
        // last() must not be called on an empty list, so a run without any message gives an empty
        // prompt and the comparison fails normally.
        return answers.shown().isEmpty() ? QString() : answers.shown().last().prompt;
    }

    test::FakeMainWindow mainWindow;
    test::MsgBoxAnswers answers;
    test::StandInCalcWindow window;
};

const QString NothingFound = u"Quillbox can not find any replaceable data.\rPlease check whether "
                             u"you have entered your search criteria correctly."_s;

} // namespace

TEST_F(FindReplace, FindNextGoesAlongTheRowsOrColumnsAndWrapsToTheActiveCellLast)
{
    // The matches are A1, C1 and B2, placed so that going by rows and going by columns meet them
    // in a different order.
    fill({u"x - x"_s, u"- x -"_s});
    const struct
    {
        const char *name;
        bool byColumns;
        std::pair<int, int> from;
        // The search starts behind the active cell. By rows from A1 it meets C1, then B2, then
        // wraps to A1, and a fourth click gives C1 again. By columns B2 comes before C1. From H9
        // nothing lies ahead, so it wraps at once to A1.
        std::vector<std::pair<int, int>> hits;
    } cases[] = {
            {"rows from A1", false, {1, 1}, {{3, 1}, {2, 2}, {1, 1}, {3, 1}}},
            {"columns from A1", true, {1, 1}, {{2, 2}, {3, 1}, {1, 1}}},
            {"rows from beyond the data", false, {8, 9}, {{1, 1}, {3, 1}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        frmReplaceGrd &d = dialog(u"x"_s);
        // The direction is clicked in every case because the window is reused and would otherwise
        // keep the one from the case before.
        d.optDirection[c.byColumns ? 1 : 0]->click();
        window.grid().setActiveCell(c.from.first, c.from.second);
        for (const auto &hit : c.hits) {
            d.cmdAktion[0]->click();
            EXPECT_EQ(active(), hit);
        }
        // Wrapping round is silent; a message would show up here.
        EXPECT_TRUE(answers.shown().isEmpty());
    }
}

TEST_F(FindReplace, FindingNothingSaysSoAndLeavesTheActiveCell)
{
    // The space splits this into "Müller's" in A1 and "Öl" in B1, so the search starts from a
    // filled cell.
    fill({u"Müller's Öl"_s});
    window.grid().setActiveCell(2, 1);
    frmReplaceGrd &d = dialog(u"Butter"_s);
    // The answer is put in place before the click, because the message comes up while the click is
    // being handled.
    answers.answer(AnswerOk);
    d.cmdAktion[0]->click();
    EXPECT_EQ(lastPrompt(), NothingFound);
    EXPECT_EQ(answers.shown().last().title, u"Quillbox"_s);
    EXPECT_EQ(active(), std::make_pair(2, 1));
}

TEST_F(FindReplace, TheOptionsDecideWhatMatches)
{
    fill({u"Preisliste"_s, u"preis"_s, u"Preis"_s});
    const struct
    {
        const char *name;
        bool caseSensitive, wholeCell;
        QString search;
        // Each search starts from A1, so A2 is looked at first and A1 last. "Preis" with case
        // counting passes over "preis" in A2 and stops at A3, before the wrap could reach
        // "Preisliste".
        std::pair<int, int> hit;
    } cases[] = {
            {"any case, anywhere", false, false, u"PREIS"_s, {1, 2}},
            {"case counts", true, false, u"Preis"_s, {1, 3}},
            {"whole cell in any case", false, true, u"preis"_s, {1, 2}},
            {"whole cell, case counts", true, true, u"Preis"_s, {1, 3}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        window.grid().setActiveCell(1, 1);
        frmReplaceGrd &d = dialog(c.search);
        d.chkSuch[0]->setChecked(c.caseSensitive);
        d.chkSuch[1]->setChecked(c.wholeCell);
        d.cmdAktion[0]->click();
        EXPECT_EQ(active(), c.hit);
    }
    // Part of a cell with the whole cell asked for is no match.
    frmReplaceGrd &d = dialog(u"liste"_s);
    // The last case left case counting on. With it off, the whole cell option alone keeps "liste"
    // from matching "Preisliste".
    d.chkSuch[0]->setChecked(false);
    d.chkSuch[1]->setChecked(true);
    window.grid().setActiveCell(1, 3);
    answers.answer(AnswerOk);
    d.cmdAktion[0]->click();
    EXPECT_EQ(lastPrompt(), NothingFound);
}

TEST_F(FindReplace, ReplaceAllMakesOnePassAndCountsTheCells)
{
    const struct
    {
        const char *name;
        QStringList cells;
        QString search, replacement;
        // A second pass would show here: the 1 in "a12" would be found again and give "a122".
        QStringList after;
        // The number counts changed cells, not places in the text: "la la la" has three matches
        // and still reports 1. The noun is singular for one and plural for two.
        QString message;
    } cases[] = {
            {"a word by itself in capitals", {u"wort"_s, u"ein wort"_s}, u"wort"_s, u"WORT"_s,
             {u"WORT"_s, u"ein WORT"_s},
             u"Quillbox has completed the search and 2 Replacements made."_s},
            {"a digit by a text that begins with it", {u"a1"_s}, u"1"_s, u"12"_s, {u"a12"_s},
             u"Quillbox has completed the search and 1 Replacement made."_s},
            {"three times in one cell", {u"la la la"_s}, u"la"_s, u"lü"_s, {u"lü lü lü"_s},
             u"Quillbox has completed the search and 1 Replacement made."_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // These take the place of the fixture's windows inside the loop, so no cell, option or
        // message of one case can reach the next.
        test::FakeMainWindow main;
        test::StandInCalcWindow w;
        test::MsgBoxAnswers boxes;
        for (int r = 0; r < c.cells.size(); ++r)
            w.sheet().setText(1, r + 1, c.cells.at(r));
        w.edit(u"TextReplace"_s);
        auto *d = w.window.findChild<frmReplaceGrd *>(u"frmReplaceGrd"_s);
        ASSERT_TRUE(d);
        d->txtSuch->setText(c.search);
        d->txtErsetz->setText(c.replacement);
        boxes.answer(AnswerOk);
        d->cmdAktion[1]->click();
        for (int r = 0; r < c.after.size(); ++r)
            EXPECT_EQ(w.sheet().text(1, r + 1), c.after.at(r));
        // This stops the test before first() is called on an empty list, and also rules out a
        // second message.
        ASSERT_EQ(boxes.shown().size(), 1);
        EXPECT_EQ(boxes.shown().first().prompt, c.message);
    }
}

TEST_F(FindReplace, EachReplacedCellIsItsOwnStepInTheJournal)
{
    fill({u"Kuh"_s, u"Kuh"_s});
    frmReplaceGrd &d = dialog(u"Kuh"_s, u"Küken"_s);
    answers.answer(AnswerOk);
    d.cmdAktion[1]->click();
    EXPECT_TRUE(window.saveEnabled());
    // The run began after the active cell A1, so A1 was the last one replaced.
    window.edit(u"Undo"_s);
    // A2 was replaced first and A1 second, so the first Undo brings back only A1. A single step
    // for the whole run would already give "Kuh Kuh" here.
    EXPECT_EQ(window.sheet().text(1, 1) + u" "_s + window.sheet().text(1, 2), u"Kuh Küken"_s);
    window.edit(u"Undo"_s);
    EXPECT_EQ(window.sheet().text(1, 1) + u" "_s + window.sheet().text(1, 2), u"Kuh Kuh"_s);
}

TEST_F(FindReplace, AFormulaIsFoundButKeptWhenReplacing)
{
    fill({u"2"_s, u"3"_s, u"-"_s, u"6"_s});
    window.sheet().setFormula(1, 3, u"A1*A2"_s);
    // The rest of the test needs the formula to show 6, as 2 * 3, so that it matches the search
    // text just like the plain 6 in A4.
    ASSERT_EQ(window.sheet().text(1, 3), u"6"_s);
    frmReplaceGrd &d = dialog(u"6"_s, u"7"_s);
    window.grid().setActiveCell(1, 1);
    d.cmdAktion[0]->click();
    EXPECT_EQ(active(), std::make_pair(1, 3));
    answers.answer(AnswerOk);
    // Both A3 and A4 match, but only A4 is written. The formula cell is left out of the count too,
    // hence 1 Replacement.
    d.cmdAktion[1]->click();
    EXPECT_EQ(window.sheet().formula(1, 3), u"A1*A2"_s);
    EXPECT_EQ(window.sheet().text(1, 4), u"7"_s);
    EXPECT_EQ(lastPrompt(), u"Quillbox has completed the search and 1 Replacement made."_s);
}

TEST_F(FindReplace, ReplaceWorksOnTheActiveCellAndMovesOnQuietly)
{
    fill({u"Tee"_s, u"Kaffee"_s, u"Tee"_s});
    frmReplaceGrd &d = dialog(u"Tee"_s, u"Saft"_s);

    // The active cell does not match: a message with its details, nothing changes.
    window.grid().setActiveCell(1, 2);
    answers.answer(AnswerOk);
    d.cmdReplace->click();
    EXPECT_EQ(lastPrompt(), u"Quillbox can not find any matches."_s);
    EXPECT_EQ(window.sheet().text(1, 2), u"Kaffee"_s);

    window.grid().setActiveCell(1, 1);
    d.cmdReplace->click();
    EXPECT_EQ(window.sheet().text(1, 1), u"Saft"_s);
    // After replacing A1 the window moves on to the next match and passes over "Kaffee" in A2.
    EXPECT_EQ(active(), std::make_pair(1, 3));
    // The last match: replaced, and nothing said although no match is left.
    d.cmdReplace->click();
    EXPECT_EQ(window.sheet().text(1, 3), u"Saft"_s);
    // The one message is still that of the failed attempt on A2; the two successful clicks added
    // none.
    EXPECT_EQ(answers.shown().size(), 1);
}

TEST_F(FindReplace, WithoutTheEditRightNothingIsReplaced)
{
    fill({u"Tee"_s});
    // The right is taken away before the run. A1 does match, yet the run ends with the same
    // message as a search without a hit.
    window.memo.rEdit = false;
    frmReplaceGrd &d = dialog(u"Tee"_s, u"Saft"_s);
    answers.answer(AnswerOk);
    d.cmdAktion[1]->click();
    EXPECT_EQ(window.sheet().text(1, 1), u"Tee"_s);
    EXPECT_EQ(lastPrompt(), NothingFound);
}

TEST_F(FindReplace, TheWindowKeepsItsTextsAndEnablesItsButtonsByTheSearchText)
{
    frmReplaceGrd &d = dialog({});
    EXPECT_FALSE(d.cmdAktion[0]->isEnabled());
    EXPECT_FALSE(d.cmdReplace->isEnabled());
    d.txtSuch->setText(u"Öl"_s);
    EXPECT_TRUE(d.cmdAktion[1]->isEnabled());
    // Closing only hides the window. The reference stays valid, and the next command shows this
    // same object with its text instead of making a second one.
    d.close();
    EXPECT_FALSE(d.isVisible());
    window.edit(u"TextReplace"_s);
    EXPECT_EQ(window.window.findChildren<frmReplaceGrd *>().size(), 1);
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(d.txtSuch->text(), u"Öl"_s);
}
