// Finding in the open memo: the text editor's find, the code memo's find over lines and the
// calculation memo's find over cells, each through the run that wraps after the last occurrence.
#include "FakeMemoEditors.h"

#include <memosession/CodeMemoFind.h>
#include <memosession/MemoFind.h>
#include <memosession/TextMemoFind.h>
#include <platform/syntaxedit/SyntaxEdit.h>
#include <platform/textcontrol/TextControl.h>

#include <QScrollBar>

#include <support/QtGtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace qx;
using qx::test::FakeCodeEditor;
using qx::test::FakeGrid;

namespace {

// Runs the shared find routine over three kinds of editor and compares both its outcome and the
// selection it leaves behind. Each table case fills an editor, sets a start selection or active
// cell, searches once and reads the editor back. The text and code controls are reached through
// adapter objects that hold a reference to them, while the fakes go into RunMemoFind directly. The
// selection is the only memory between searches, so it has to be set before the run, and in tests
// with several runs each one starts from the previous hit. Outcomes are compared as words so that
// a failure reads clearly.
const char *outcomeName(FindOutcome outcome)
{
    switch (outcome) {
    case FindOutcome::Cleared:
        return "Cleared";
    case FindOutcome::Hit:
        return "Hit";
    case FindOutcome::Kept:
        return "Kept";
    case FindOutcome::Miss:
        return "Miss";
    }
    // The switch has no default, so a compiler can warn when FindOutcome gains a value; this line
    // only serves values outside the enumeration.
    return "?";
}

// --- text memos -------------------------------------------------------------------------------

struct TextCase
{
    // Becomes part of the test's name, so it must be unique in its table and use only letters,
    // digits and underscores.
    const char *name;
    QString text;
    // Counted from 0 in the whole text, where a paragraph break takes one position: in
    // "O'Neil\nschrieb O'Neil" the second name starts at 6 + 1 + 7 + 1 = 15.
    int selStart;
    int selLength;
    QString search;
    FindMode mode;
    FindOutcome outcome;
    // After a hit this is the start of the occurrence. After Miss and Cleared the selection
    // collapses to its old start, so 4 with length 2 becomes 4 with length 0.
    int foundStart;
    int foundLength;
};

// The wrap depends on what is selected. With the last "Müller" selected, Next returns to the first
// one, but with "xyz" selected in "abc xyz" a search for "abc" is a Miss although the word stands
// before it. Previous does not wrap: at the first "ab" of "ab ab" it reports a Hit on that same
// occurrence and not on the one at 3.
class TextMemoFinding : public testing::TestWithParam<TextCase>
{};

TEST_P(TextMemoFinding, SelectsWhatItFinds)
{
    const TextCase &c = GetParam();
    platform::TextControl editor;
    // The text has to be there before the selection, because the positions that follow refer to
    // it.
    editor.setText(c.text);
    editor.setSelStart(c.selStart);
    editor.setSelLength(c.selLength);
    TextMemoFind find(editor);

    // EXPECT_STREQ compares the characters; EXPECT_EQ on two const char pointers would compare
    // addresses.
    EXPECT_STREQ(outcomeName(RunMemoFind(find, c.search, c.mode)), outcomeName(c.outcome));
    EXPECT_EQ(editor.selStart(), c.foundStart);
    EXPECT_EQ(editor.selLength(), c.foundLength);
}

// The matches start at 9 and 20 and are 6 long, and the text ends at 26. The first is in capitals
// with Ü, so the cases also cover case folding beyond ASCII.
const QString Greeting = u"Grüße an MÜLLER und Müller"_s;

// clang-format off
INSTANTIATE_TEST_SUITE_P(
        Modes,
        TextMemoFinding,
        testing::Values(
                TextCase{"FromTheTopIgnoringCase", Greeting, 26, 0, u"müller"_s, FindMode::FromStart, FindOutcome::Hit, 9, 6},
                TextCase{"NextGoesOnAfterTheSelection", Greeting, 9, 6, u"müller"_s, FindMode::Next, FindOutcome::Hit, 20, 6},
                TextCase{"NextAfterTheLastWrapsToTheFirst", Greeting, 20, 6, u"Müller"_s, FindMode::Next, FindOutcome::Hit, 9, 6},
                TextCase{"NextReselectsASingleOccurrence", u"nur einmal hier"_s, 4, 6, u"EINMAL"_s, FindMode::Next, FindOutcome::Hit, 4, 6},
                TextCase{"PreviousGoesBackward", u"ab ab ab"_s, 6, 2, u"ab"_s, FindMode::Previous, FindOutcome::Hit, 3, 2},
                TextCase{"PreviousAtTheFirstReselectsIt", u"ab ab"_s, 0, 2, u"ab"_s, FindMode::Previous, FindOutcome::Hit, 0, 2},
                TextCase{"NextInTheNextParagraph", u"O'Neil\nschrieb O'Neil"_s, 0, 6, u"o'neil"_s, FindMode::Next, FindOutcome::Hit, 15, 6},
                TextCase{"MissTakesTheSelectionAway", u"abc abc"_s, 4, 2, u"zz"_s, FindMode::Next, FindOutcome::Miss, 4, 0},
                TextCase{"MissWithoutWrapWhenTheSelectionIsAnotherText", u"abc xyz"_s, 4, 3, u"abc"_s, FindMode::Next, FindOutcome::Miss, 4, 0},
                TextCase{"EmptyTextTakesTheSelectionAway", u"abc"_s, 1, 2, QString(), FindMode::FromStart, FindOutcome::Cleared, 1, 0}),
        [](const testing::TestParamInfo<TextCase> &info) { return std::string(info.param.name); });
// clang-format on

TEST(TextMemoFind, EmptyTextScrollsBackToTheTop)
{
    platform::TextControl editor;
    // The height of 120 is far too small for 200 lines, which gives the scroll bar a range to move
    // in.
    editor.resize(300, 120);
    editor.show();
    QStringList lines;
    for (int i = 0; i < 200; ++i)
        lines << u"Zeile %1"_s.arg(i);
    // The lines run from "Zeile 0" to "Zeile 199", so "Zeile 190" occurs once, near the end.
    editor.setText(lines.join(u'\n'));
    TextMemoFind find(editor);
    ASSERT_EQ(RunMemoFind(find, u"Zeile 190"_s, FindMode::FromStart), FindOutcome::Hit);
    // Without this precondition the final check for 0 would also pass if the hit had never
    // scrolled the view.
    ASSERT_GT(editor.verticalScrollBar()->value(), 0);

    EXPECT_EQ(RunMemoFind(find, QString(), FindMode::FromStart), FindOutcome::Cleared);
    EXPECT_EQ(editor.verticalScrollBar()->value(), 0);
    EXPECT_EQ(editor.selLength(), 0);
}

TEST(TextMemoFind, TheBoxTakesTheSelectionUpToItsFirstLineBreak)
{
    const struct
    {
        const char *name;
        // Rich text knows two breaks, the end of a paragraph and a line separator inside one. Both
        // must end the text offered to the search box.
        QString lineBreak;
    } cases[] = {{"paragraph end", u"\n"_s}, {"line break", QString(QChar::LineSeparator)}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        platform::TextControl editor;
        editor.setText(u"Größe: "_s);
        // The caret goes to the end so that setSelText appends; the text then has 7 + 11 + 1 + 6 =
        // 25 characters.
        editor.setSelStart(editor.textLength());
        editor.setSelText(u"erste Zeile"_s + c.lineBreak + u"zweite"_s);
        TextMemoFind find(editor);
        // No selection gives nullopt and not an empty string, so a caller can tell "nothing to
        // offer" from a text.
        EXPECT_EQ(find.selectionForBox(), std::nullopt); // nothing selected

        // "Größe: " is 7 characters long, so the selection starts at "erste" and its length of 18
        // runs across the break to the end.
        editor.setSelStart(7);
        editor.setSelLength(editor.textLength() - 7);
        EXPECT_EQ(find.selectionForBox(), std::optional(u"erste Zeile"_s));
    }
}

// --- code memos -------------------------------------------------------------------------------

struct CodeCase
{
    const char *name;
    QStringList lines;
    // Places are {line, column} with lines counted from 1 and columns from 0. The end column is
    // exclusive: "zähler" in "int zähler = 0;" runs from {1, 4} to {1, 10}.
    CodeLineFind::Place from;
    CodeLineFind::Place to;
    QString search;
    FindMode mode;
    FindOutcome outcome;
    // Without a hit both places become the old end of the selection, so {1, 0} to {1, 1} collapses
    // to {1, 1}. The text memo collapses to the start instead.
    CodeLineFind::Place foundFrom;
    CodeLineFind::Place foundTo;
};

// Previous takes an occurrence that ends before the selection: in "abab ab" with the last "ab"
// selected it finds columns 2 to 4. At the first occurrence it answers Kept and leaves the
// selection alone, where the text memo and the grid answer Hit.
class CodeMemoFinding : public testing::TestWithParam<CodeCase>
{};

TEST_P(CodeMemoFinding, SelectsWhatItFinds)
{
    const CodeCase &c = GetParam();
    // The fake is the finder and the editor in one, so its from and to show directly what the
    // search selected.
    FakeCodeEditor editor(c.lines);
    editor.select(c.from, c.to);

    EXPECT_STREQ(outcomeName(RunMemoFind(editor, c.search, c.mode)), outcomeName(c.outcome));
    EXPECT_EQ(editor.from.line, c.foundFrom.line);
    EXPECT_EQ(editor.from.column, c.foundFrom.column);
    EXPECT_EQ(editor.to.line, c.foundTo.line);
    EXPECT_EQ(editor.to.column, c.foundTo.column);
}

// Three matches: {1, 4}, {2, 0} and {2, 13}. Two of them share a line, so Next has to search the
// rest of the current line before it moves down.
const QStringList Counter{u"int zähler = 0;"_s, u"ZÄHLER++; // Zähler"_s};
// The "a" at columns 4 and 11 of the first line gives Previous from {2, 0} a choice; it must take
// column 11, the one nearest to the line's end.
const QStringList Assignments{u"x = a; y = a;"_s, u"a = 1"_s};

// clang-format off
INSTANTIATE_TEST_SUITE_P(
        Modes,
        CodeMemoFinding,
        testing::Values(
                CodeCase{"FromTheTopIgnoringCase", Counter, {2, 3}, {2, 3}, u"Zähler"_s, FindMode::FromStart, FindOutcome::Hit, {1, 4}, {1, 10}},
                CodeCase{"NextGoesOnInTheFollowingLines", Counter, {1, 4}, {1, 10}, u"zähler"_s, FindMode::Next, FindOutcome::Hit, {2, 0}, {2, 6}},
                CodeCase{"NextGoesOnInTheSameLine", Counter, {2, 0}, {2, 6}, u"zähler"_s, FindMode::Next, FindOutcome::Hit, {2, 13}, {2, 19}},
                CodeCase{"NextAfterTheLastWrapsToTheFirst", Counter, {2, 13}, {2, 19}, u"zähler"_s, FindMode::Next, FindOutcome::Hit, {1, 4}, {1, 10}},
                CodeCase{"NextReselectsASingleOccurrence", {u"alpha beta"_s}, {1, 6}, {1, 10}, u"BETA"_s, FindMode::Next, FindOutcome::Hit, {1, 6}, {1, 10}},
                CodeCase{"PreviousAtColumnZeroGoesToTheEndOfTheLineAbove", Assignments, {2, 0}, {2, 0}, u"a"_s, FindMode::Previous, FindOutcome::Hit, {1, 11}, {1, 12}},
                CodeCase{"PreviousTakesTheOccurrenceEndingBeforeTheSelection", {u"abab ab"_s}, {1, 5}, {1, 7}, u"ab"_s, FindMode::Previous, FindOutcome::Hit, {1, 2}, {1, 4}},
                CodeCase{"PreviousAtTheFirstLeavesItSelected", Assignments, {1, 4}, {1, 5}, u"A"_s, FindMode::Previous, FindOutcome::Kept, {1, 4}, {1, 5}},
                CodeCase{"MissResetsTheSelection", Assignments, {1, 0}, {1, 1}, u"zz"_s, FindMode::Next, FindOutcome::Miss, {1, 1}, {1, 1}},
                CodeCase{"EmptyTextResetsTheSelection", Assignments, {1, 0}, {1, 1}, QString(), FindMode::Next, FindOutcome::Cleared, {1, 1}, {1, 1}}),
        [](const testing::TestParamInfo<CodeCase> &info) { return std::string(info.param.name); });
// clang-format on

TEST(CodeLineFind, TheBoxTakesTheSelectionUpToItsFirstLineBreak)
{
    FakeCodeEditor editor(Assignments);
    EXPECT_EQ(editor.selectionForBox(), std::nullopt);
    // Column 7 is the "y" of the first line. The selection reaches into the second line, but only
    // the "y = a;" before the break is offered.
    editor.select({1, 7}, {2, 1});
    EXPECT_EQ(editor.selectionForBox(), std::optional(u"y = a;"_s));
}

// The code editor counts characters, the text UTF-16 units: a character outside the basic
// plane before the hit must not move the selection.
TEST(CodeMemoFind, SelectsInTheCodeEditorBehindWideCharacters)
{
    platform::SyntaxEdit editor;
    editor.setText(u"Dim \U0001F600 Größe = 1\r\ngrÖße += \U0001F600\r\nEnd"_s);
    CodeMemoFind find(editor);
    const auto selected = [&editor] {
        int lineFrom = 0, indexFrom = 0, lineTo = 0, indexTo = 0;
        editor.getSelection(&lineFrom, &indexFrom, &lineTo, &indexTo);
        return QList<int>{lineFrom, indexFrom, lineTo, indexTo};
    };

    ASSERT_EQ(RunMemoFind(find, u"größe"_s, FindMode::FromStart), FindOutcome::Hit);
    EXPECT_EQ(editor.selectedText(), u"Größe"_s);
    // "Dim ", the wide character and a space are 6 characters but 7 UTF-16 units. An unconverted
    // position would select 7 to 12.
    EXPECT_EQ(selected(), (QList<int>{0, 6, 0, 11}));
    ASSERT_EQ(RunMemoFind(find, u"größe"_s, FindMode::Next), FindOutcome::Hit);
    EXPECT_EQ(editor.selectedText(), u"grÖße"_s);
    ASSERT_EQ(RunMemoFind(find, u"\U0001F600"_s, FindMode::Next), FindOutcome::Hit);
    // The wide character counts as one column here, so the end is 10; in UTF-16 units it would be
    // 11.
    EXPECT_EQ(selected(), (QList<int>{1, 9, 1, 10}));

    // Find Previous from the start of a line goes on at the end of the line above.
    editor.setCursorPosition(2, 0);
    ASSERT_EQ(RunMemoFind(find, u"größe"_s, FindMode::Previous), FindOutcome::Hit);
    EXPECT_EQ(selected(), (QList<int>{1, 0, 1, 5}));

    // Across a line end the box takes the first line.
    editor.setSelection(0, 6, 1, 2);
    // The lines end in CR LF, and neither character may reach the box.
    EXPECT_EQ(find.selectionForBox(), std::optional(u"Größe = 1"_s));
    ASSERT_EQ(RunMemoFind(find, u"fehlt"_s, FindMode::Next), FindOutcome::Miss);
    EXPECT_FALSE(editor.hasSelectedText());
}

// --- calculation memos ------------------------------------------------------------------------

struct GridCase
{
    const char *name;
    // Cells are {column, row}, both counted from 1, so {3, 2} is the third cell of the second row.
    GridCellFind::Cell active;
    QString search;
    FindMode mode;
    FindOutcome outcome;
    GridCellFind::Cell found;
};

// "apfel" occurs in {1, 1}, {1, 2}, {3, 2} and {2, 3}, in reading order. Next follows that order
// and wraps from {2, 3} to {1, 1}; Previous walks it backwards and stays on {1, 1} when nothing
// comes before.
class CalcMemoFinding : public testing::TestWithParam<GridCase>
{};

TEST_P(CalcMemoFinding, MakesTheFoundCellActive)
{
    const GridCase &c = GetParam();
    // The last row has only two cells, yet a case starts at {3, 3}, so searching must cope with an
    // active cell that has no text of its own.
    FakeGrid grid({{u"Apfel"_s, QString(), u"Birne"_s},
                   {u"apfelmus"_s, u"Kiwi"_s, u"APFEL"_s},
                   {u"x"_s, u"Äpfel, Apfelsaft"_s}});
    grid.active = c.active;

    EXPECT_STREQ(outcomeName(RunMemoFind(grid, c.search, c.mode)), outcomeName(c.outcome));
    // Miss and Cleared leave the active cell where it was; a grid has no selection to collapse.
    EXPECT_EQ(grid.active.column, c.found.column);
    EXPECT_EQ(grid.active.row, c.found.row);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
        Modes,
        CalcMemoFinding,
        testing::Values(
                GridCase{"FromTheFirstRow", {3, 3}, u"apfel"_s, FindMode::FromStart, FindOutcome::Hit, {1, 1}},
                GridCase{"InsideLongerTextsIgnoringCase", {1, 1}, u"FELMU"_s, FindMode::FromStart, FindOutcome::Hit, {1, 2}},
                GridCase{"NextGoesRightThenDown", {1, 1}, u"apfel"_s, FindMode::Next, FindOutcome::Hit, {1, 2}},
                GridCase{"NextGoesOnInTheActiveRow", {1, 2}, u"apfel"_s, FindMode::Next, FindOutcome::Hit, {3, 2}},
                GridCase{"NextAfterTheLastWrapsToTheFirst", {2, 3}, u"apfel"_s, FindMode::Next, FindOutcome::Hit, {1, 1}},
                GridCase{"PreviousGoesLeftThenUpEachRowFromItsRightEnd", {2, 3}, u"apfel"_s, FindMode::Previous, FindOutcome::Hit, {3, 2}},
                GridCase{"PreviousGoesLeftInTheActiveRow", {3, 2}, u"apfel"_s, FindMode::Previous, FindOutcome::Hit, {1, 2}},
                GridCase{"PreviousAtTheFirstReselectsIt", {1, 1}, u"apfel"_s, FindMode::Previous, FindOutcome::Hit, {1, 1}},
                GridCase{"MissKeepsTheActiveCell", {2, 2}, u"Mango"_s, FindMode::Next, FindOutcome::Miss, {2, 2}},
                GridCase{"EmptyTextKeepsTheActiveCell", {2, 2}, QString(), FindMode::Next, FindOutcome::Cleared, {2, 2}}),
        [](const testing::TestParamInfo<GridCase> &info) { return std::string(info.param.name); });
// clang-format on

TEST(GridCellFind, TheBoxTakesTheActiveCellsText)
{
    FakeGrid grid({{u"Größe"_s, QString()}});
    grid.active = {2, 1};
    // An empty active cell counts as nothing selected, just like a caret without a selection in
    // the text editors.
    EXPECT_EQ(grid.selectionForBox(), std::nullopt);
    grid.active = {1, 1};
    EXPECT_EQ(grid.selectionForBox(), std::optional(u"Größe"_s));
}

} // namespace
