// Keeping results up to date: dependencies, lazy IF, cycles, volatile functions.
#include <platform/grid/Sheet.h>

#include <support/QtGtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace qx::platform::grid;

namespace {

// Takes column before row, both counted from 1. It uses EXPECT because gtest's ASSERT macros only
// work in functions returning void, so asNumber() is still called after a failure.
double number(const Sheet &sheet, int col, int row)
{
    const Value v = sheet.value(col, row);
    EXPECT_TRUE(v.isNumber()) << "cell " << col << "," << row << " holds no number";
    return v.asNumber();
}

class GridCalc : public testing::Test
{
protected:
    // The limits leave room for the chain of 25000 rows and for column AA, which is number 27.
    GridCalc()
    {
        sheet.setMaxRows(30000);
        sheet.setMaxColumns(30);
    }
    Sheet sheet;
};

TEST_F(GridCalc, ChangesReachEveryDependentThroughCellsAndRanges)
{
    sheet.setValue(1, 1, Value::number(2));
    sheet.setFormula(2, 1, u"A1*10"_s);         // B1
    sheet.setFormula(3, 1, u"B1+1"_s);          // C1
    sheet.setFormula(4, 1, u"SUM(A1:C1)"_s);    // D1
    sheet.setFormula(27, 1, u"SUM(A1:Z100)"_s); // AA1: wider than a column bucket
    EXPECT_EQ(number(sheet, 4, 1), 2 + 20 + 21);
    sheet.setValue(1, 1, Value::number(3));
    EXPECT_EQ(number(sheet, 3, 1), 31);
    EXPECT_EQ(number(sheet, 4, 1), 3 + 30 + 31);
    // AA1 sums its whole row, including the other formulas: 3, 30, 31 and D1's 64 make 128.
    EXPECT_EQ(number(sheet, 27, 1), 3 + 30 + 31 + 64);
    // This is A2. D1's range covers row 1 only and keeps 64, while AA1 rises to 135.
    sheet.setValue(1, 2, Value::number(7)); // inside A1:Z100 only
    EXPECT_EQ(number(sheet, 4, 1), 64);
    EXPECT_EQ(number(sheet, 27, 1), 128 + 7);
}

TEST_F(GridCalc, ALongChainEvaluatesWithoutRecursionAlongTheCells)
{
    sheet.setValue(1, 1, Value::number(1));
    for (int r = 2; r <= 25000; ++r)
        sheet.setFormula(1, r, u"A"_s + QString::number(r - 1) + u"+1"_s);
    // Reading the last cell first needs all those above it. One nested call per cell would go
    // 25000 deep, so the engine has to work through the chain another way.
    EXPECT_EQ(number(sheet, 1, 25000), 25000);
    sheet.setValue(1, 1, Value::number(101));
    EXPECT_EQ(number(sheet, 1, 25000), 25100);
}

TEST_F(GridCalc, IfComputesOnlyTheBranchItTakes)
{
    int draws = 0;
    // Counting the draws shows whether RAND() ran at all, which the result of IF alone would not
    // reveal.
    sheet.calc().setRandomSource([&] {
        ++draws;
        return 0.5;
    });
    sheet.setValue(1, 1, Value::number(0));
    sheet.setFormula(2, 1, u"IF(A1>0,RAND(),\"none\")"_s);
    EXPECT_EQ(sheet.value(2, 1), Value::text(u"none"_s));
    EXPECT_EQ(draws, 0);
    sheet.setValue(1, 1, Value::number(1));
    EXPECT_EQ(sheet.value(2, 1), Value::number(0.5));
    EXPECT_EQ(draws, 1);
    // The branch not taken may hold an error without spoiling the result.
    sheet.setFormula(3, 1, u"IF(TRUE,1,1/0)"_s);
    EXPECT_EQ(sheet.value(3, 1), Value::number(1));
}

TEST_F(GridCalc, CellsOfACycleGiveTheCycleError)
{
    sheet.setFormula(1, 1, u"B1+1"_s);
    sheet.setFormula(2, 1, u"C1+1"_s);
    sheet.setFormula(3, 1, u"A1+1"_s);
    sheet.setFormula(4, 1, u"A1*2"_s); // depends on the cycle without being in it
    sheet.setFormula(5, 1, u"E1"_s);   // refers to itself
    // D1 only reads from the loop and E1 forms a loop by itself, yet both give the same error as
    // the three cells in it.
    for (int c : {1, 2, 3, 4, 5})
        EXPECT_EQ(sheet.value(c, 1), Value::error(ErrorCode::Circular)) << "column " << c;
    // Breaking the cycle gives numbers again.
    sheet.setValue(3, 1, Value::number(5));
    EXPECT_EQ(number(sheet, 2, 1), 6);
    EXPECT_EQ(number(sheet, 1, 1), 7);
    EXPECT_EQ(number(sheet, 4, 1), 14);
}

TEST_F(GridCalc, VolatileFunctionsFollowTheClockOnEveryChange)
{
    QDateTime now(QDate(2024, 1, 31), QTime(9, 0));
    // The clock reads the local variable by reference, so the test moves time by changing it.
    sheet.calc().setClock([&] { return now; });
    sheet.setFormula(1, 1, u"TODAY()"_s);
    sheet.setFormula(2, 1, u"A1+1"_s);
    // Day serial 45322 is 31 January 2024, and B1 adds one.
    EXPECT_EQ(number(sheet, 2, 1), 45323);
    now = now.addDays(1);
    EXPECT_EQ(number(sheet, 2, 1), 45323); // nothing changed yet
    // No formula refers to E5, but any change to the sheet makes TODAY() run again.
    sheet.setValue(5, 5, Value::number(1));
    EXPECT_EQ(number(sheet, 2, 1), 45324);
    now = now.addDays(1);
    sheet.recalculate();
    EXPECT_EQ(number(sheet, 2, 1), 45325);
}

TEST_F(GridCalc, WithoutAutomaticCalculationResultsWaitForRecalculate)
{
    sheet.setValue(1, 1, Value::number(1));
    sheet.setFormula(2, 1, u"A1*2"_s);
    EXPECT_EQ(number(sheet, 2, 1), 2);
    sheet.calc().setAutoCalc(false);
    sheet.setValue(1, 1, Value::number(5));
    // The old result stays readable; it is neither cleared nor turned into an error.
    EXPECT_EQ(number(sheet, 2, 1), 2);
    sheet.recalculate();
    EXPECT_EQ(number(sheet, 2, 1), 10);
}

TEST_F(GridCalc, DoublingTextsStopAtTheTextLimit)
{
    sheet.setValue(1, 1, Value::text(u"xxxxxxxx"_s));
    for (int r = 2; r <= 40; ++r) {
        const QString above = u"A"_s + QString::number(r - 1);
        sheet.setFormula(1, r, above + u"&"_s + above);
    }
    // Each row doubles the one above: row 12 holds 8 * 2^11 = 16384 characters. Row 13 would need
    // 32768 and fails, and the rows below pass the error on instead of growing further.
    EXPECT_EQ(sheet.value(1, 12).asText().size(), 8 * 2048);
    EXPECT_EQ(sheet.value(1, 13), Value::error(ErrorCode::Value));
    EXPECT_EQ(sheet.value(1, 40), Value::error(ErrorCode::Value));
}

} // namespace
