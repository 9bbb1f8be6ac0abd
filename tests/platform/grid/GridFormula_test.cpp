// Formula text: precedence, literals, references as the cell shows them, the stored form.
#include <platform/grid/Sheet.h>
#include <platform/grid/formula/Formula.h>
#include <platform/grid/formula/FormulaDisplay.h>

#include <support/QtGtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace qx::platform::grid;

namespace {

// Each formula gets a fresh sheet and sits in C3, so nothing carries over between calls and
// references such as A1 find empty cells.
Value evaluate(const QString &formula)
{
    Sheet sheet;
    sheet.setFormula(3, 3, formula);
    return sheet.value(3, 3);
}

TEST(GridFormula, OperatorsFollowSpreadsheetPrecedence)
{
    // Some results differ from common programming or mathematical rules. Powers group from the
    // left, so 2^3^2 is 8^2 = 64, and a leading minus binds tighter than the power, so -2^2 is 4.
    // The percent sign binds tighter still: 2^10% is 2^0.1.
    const struct
    {
        const char16_t *formula;
        double expected;
    } cases[] = {
            {u"8/2/2", 2},  {u"2^3^2", 64},   {u"-2^2", 4},      {u"2^-1", 0.5},
            {u"2+3*4", 14}, {u"(2+3)*4", 20}, {u"3-2-1", 0},     {u"2*-3", -6},
            {u"--1", 1},    {u"1E3", 1000},   {u"2.5e-1", 0.25}, {u".5+.5", 1},
            {u"10%", 0.1},  {u"50%*2", 1},    {u"-10%", -0.1},   {u"2^10%", std::pow(2, 0.1)},
            {u"TRUE+1", 2}, {u" 1 + 2 ", 3},  {u"\"3\"*2", 6},   {u"1+2*3^2-4/2", 17},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.formula).toStdString());
        const Value v = evaluate(QString::fromUtf16(c.formula));
        ASSERT_TRUE(v.isNumber());
        EXPECT_DOUBLE_EQ(v.asNumber(), c.expected);
    }
}

TEST(GridFormula, ComparisonAndConcatenationBindLooserThanArithmetic)
{
    EXPECT_EQ(evaluate(u"1+2=3"_s), Value::boolean(true));
    // The sum is taken first, so 3 is appended to the text; joining first would give "a1" and then
    // fail on the addition.
    EXPECT_EQ(evaluate(u"\"a\"&1+2"_s), Value::text(u"a3"_s));
    // Comparing texts ignores case.
    EXPECT_EQ(evaluate(u"\"a\"=\"A\""_s), Value::boolean(true));
    EXPECT_EQ(evaluate(u"2<10"_s), Value::boolean(true));
    EXPECT_EQ(evaluate(u"\"2\"<\"10\""_s), Value::boolean(false)); // texts compare as texts
    EXPECT_EQ(evaluate(u"1<\"a\""_s), Value::boolean(true));       // numbers before texts
    EXPECT_EQ(evaluate(u"3<>3"_s), Value::boolean(false));
    EXPECT_EQ(evaluate(u"\"say \"\"hi\"\"\""_s), Value::text(u"say \"hi\""_s));
}

TEST(GridFormula, ErrorLiteralsAndFailuresGiveErrorValues)
{
    EXPECT_EQ(evaluate(u"1/0"_s), Value::error(ErrorCode::Div0));
    EXPECT_EQ(evaluate(u"#N/A+1"_s), Value::error(ErrorCode::NA));
    EXPECT_EQ(evaluate(u"#div/0!"_s), Value::error(ErrorCode::Div0));
    // A text takes part in arithmetic only if it reads as a number: "3"*2 gives 6, "x"+1 is an
    // error.
    EXPECT_EQ(evaluate(u"\"x\"+1"_s), Value::error(ErrorCode::Value));
    EXPECT_EQ(evaluate(u"(-8)^0.5"_s), Value::error(ErrorCode::Num));
}

TEST(GridFormula, TextThatIsNoFormulaIsKeptAndGivesNameError)
{
    // The last text is the stored notation for a reference, which is not accepted where a user
    // types. The semicolon fails because formula text in this form separates arguments with
    // commas.
    for (const char16_t *text : {u"1+", u"SUM(A1", u"(1))", u"1A", u"\"open", u"A1;B1", u"{R1C1}"}) {
        SCOPED_TRACE(QString::fromUtf16(text).toStdString());
        Sheet sheet;
        sheet.setFormula(2, 2, QString::fromUtf16(text));
        // The rejected text stays exactly as entered, so the user can still correct it.
        EXPECT_EQ(sheet.formula(2, 2), QString::fromUtf16(text));
        EXPECT_EQ(sheet.value(2, 2), Value::error(ErrorCode::Name));
    }
}

TEST(GridFormula, ReferencesShowFromTheirCellAndKeepTheUsersSpelling)
{
    // Entered in D4, so relative references are offsets from there: b2 is two columns left and two
    // rows up. Function names keep their case and spacing, while references are shown in capitals.
    auto formula = Formula::fromText(u"sum( b2 : $C$3 ) + a$1"_s, 4, 4);
    EXPECT_EQ(formula->text(4, 4), u"sum( B2:$C$3 ) + A$1"_s);
    // The same formula in a cell one to the right and two down, as a copy puts it there.
    EXPECT_EQ(formula->text(5, 6), u"sum( C4:$C$3 ) + B$1"_s);
    // Moved so far that a reference leaves the sheet.
    EXPECT_EQ(formula->text(1, 1), u"sum( #REF! ) + #REF!"_s);
}

TEST(GridFormula, NamesThatLookLikeCellsAreFunctionsBeforeAParenthesis)
{
    // LOG10 would also be a valid cell, column LOG and row 10. The parenthesis after it decides.
    EXPECT_DOUBLE_EQ(evaluate(u"LOG10(100)"_s).asNumber(), 2);
    // The x coordinate comes first. With the arguments swapped the result would be half of pi
    // instead of 0.
    EXPECT_DOUBLE_EQ(evaluate(u"ATAN2(1,0)"_s).asNumber(), 0);
    // Beyond the last column or row it is a name, not a cell.
    EXPECT_EQ(evaluate(u"XFE1"_s), Value::error(ErrorCode::Name));
    EXPECT_EQ(evaluate(u"A1048577"_s), Value::error(ErrorCode::Name));
}

TEST(GridFormula, StoredFormKeepsReferencesIndependentOfTheCell)
{
    auto formula = Formula::fromText(u"A1+$B$2*SUM(C3:D$4)"_s, 3, 3);
    const QString stored = formula->storedText();
    // Brackets hold offsets from the cell and bare numbers are absolute. Seen from C3, A1 is two
    // up and two left, C3 itself is zero in both, and D$4 is fixed row 4, one column to the right.
    EXPECT_EQ(stored, u"{R[-2]C[-2]}+{R2C2}*SUM({R[0]C[0]:R4C[1]})"_s);
    auto back = Formula::fromStored(stored);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->text(3, 3), formula->text(3, 3));
    // A reference that left the sheet keeps its offset in the stored form and comes back.
    auto moved = Formula::fromStored(formula->storedText());
    // Two up and two left of A1 does not exist and shows as #REF!, but only in the text: the
    // offset is kept, so the formula reads correctly again in C3.
    EXPECT_EQ(moved->text(1, 1), u"#REF!+$B$2*SUM(A1:B$4)"_s);
    EXPECT_EQ(Formula::fromStored(moved->storedText())->text(3, 3), formula->text(3, 3));
}

TEST(GridFormula, DamagedStoredFormsAreRefused)
{
    for (const char16_t *text :
         {u"{R[1]C}", u"{R1C1", u"{R[99999999]C[0]}", u"SUM(", u"{#REF}", u"A1"}) {
        SCOPED_TRACE(QString::fromUtf16(text).toStdString());
        auto formula = Formula::fromStored(QString::fromUtf16(text));
        // A1 is a name in the stored form, so it parses; the others are damaged.
        if (QStringView(text) == u"A1")
            ASSERT_TRUE(formula);
        else
            EXPECT_FALSE(formula);
    }
}

TEST(GridFormula, DeepOrLongTextsAreKeptWithoutEvaluation)
{
    // Both rejected texts are correct arithmetic; their depth or length alone makes them a name
    // error. The chain with 500 additions still counts to 501, so the limit lies between that and
    // 3000.
    const QString deep = QString(u"("_s).repeated(5000) + u"1"_s + QString(u")"_s).repeated(5000);
    EXPECT_EQ(evaluate(deep), Value::error(ErrorCode::Name));
    const QString chain = u"1"_s + QString(u"+1"_s).repeated(3000);
    EXPECT_EQ(evaluate(chain), Value::error(ErrorCode::Name));
    const QString shorter = u"1"_s + QString(u"+1"_s).repeated(500);
    EXPECT_DOUBLE_EQ(evaluate(shorter).asNumber(), 501);
}

TEST(GridFormula, LinkFormulasStayOutsideTheEngine)
{
    Sheet sheet;
    // The comma inside each quoted text must not split the arguments, and the cell shows the
    // second one, the title.
    sheet.setFormula(1, 1, u"url(\"http://example.org/a,b\",\"Example, Inc.\")"_s);
    EXPECT_EQ(sheet.text(1, 1), u"Example, Inc."_s);
    sheet.insertRows(1, 1);
    // Inserting a row moves the cell down to row 2 with its formula text unchanged.
    EXPECT_EQ(sheet.formula(1, 2), u"url(\"http://example.org/a,b\",\"Example, Inc.\")"_s);
    EXPECT_EQ(Formula::linkTitle(u"URL(\"x\",\"t\")"_s), u"t"_s);
}

TEST(GridFormula, CommaRegionsSeeSemicolonsAndDecimalCommasOutsideTexts)
{
    const struct
    {
        const char16_t *english;
        const char16_t *regional;
    } cases[] = {
            {u"ROUND(A1,2)", u"ROUND(A1;2)"},
            {u"SUM(1.5,2)+.5", u"SUM(1,5;2)+,5"},
            {u"CONCATENATE(\"a,b.\",1.5)", u"CONCATENATE(\"a,b.\";1,5)"},
            {u"\"say \"\"x;y\"\"\"&A1", u"\"say \"\"x;y\"\"\"&A1"},
    };
    for (const auto &c : cases) {
        const QString english = QString::fromUtf16(c.english);
        SCOPED_TRACE(english.toStdString());
        // Both signs have to be converted in one pass. Turning the points of SUM(1.5,2) into
        // commas first would make the decimal comma look like a separator, giving three arguments.
        EXPECT_EQ(FormulaDisplay::toRegional(english, u','), QString::fromUtf16(c.regional));
        EXPECT_EQ(FormulaDisplay::toEnglish(QString::fromUtf16(c.regional), u','), english);
        // With a point as the decimal sign the regional form equals the English one.
        EXPECT_EQ(FormulaDisplay::toRegional(english, u'.'), english);
    }
}

TEST(GridFormula, ColumnLettersAndNumbers)
{
    // Letters count in base 26 without a zero: AZ is 26 + 26 = 52, AAA is 676 + 26 + 1 = 703, and
    // the last column XFD is 24 * 676 + 6 * 26 + 4 = 16384.
    const struct
    {
        int col;
        const char16_t *letters;
    } cases[] = {{1, u"A"}, {26, u"Z"}, {27, u"AA"}, {52, u"AZ"}, {703, u"AAA"}, {16384, u"XFD"}};
    for (const auto &c : cases) {
        EXPECT_EQ(columnLetters(c.col), QString::fromUtf16(c.letters));
        EXPECT_EQ(columnNumber(QString::fromUtf16(c.letters).toLower()), c.col);
    }
    // Anything but plain letters within the last column gives 0, which is no valid column. The
    // long row of Z would overflow an int if it were summed without a limit.
    for (const char16_t *bad : {u"", u"A1", u"$A", u"Ä", u"XFE", u"ZZZZZZZZZZZZZZ"})
        EXPECT_EQ(columnNumber(QString::fromUtf16(bad)), 0)
                << QString::fromUtf16(bad).toStdString();
    EXPECT_EQ(columnLetters(0), QString());
}

} // namespace
