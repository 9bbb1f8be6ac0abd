// Every function a formula may call, with the values spreadsheets give for them.
#include <platform/grid/Sheet.h>
#include <platform/grid/formula/FunctionTable.h>

#include <support/QtGtest.h>

#include <QSet>

#include <cmath>
#include <numbers>

using namespace Qt::Literals::StringLiterals;
using namespace qx::platform::grid;

namespace {

// Checks formula results against literal tables. Each test hands its formulas to the fixture,
// which writes them one at a time into a scratch cell of a small prepared sheet and reads the
// computed value back, so data cells must be set before evaluating. The one-letter helpers build
// the expected values. Numbers are compared with a tolerance where the tables hold computed
// results, while other kinds must match exactly. The first test also collects the function names
// its table used and holds them against the program's own function table, so a function added
// without a case fails there.
Value N(double n)
{
    return Value::number(n);
}
// The literal is read as UTF-16 up to its terminating null, so a character such as 😀 arrives as
// two code units.
Value T(const char16_t *t)
{
    return Value::text(QString::fromUtf16(t));
}
Value B(bool b)
{
    return Value::boolean(b);
}
Value E(ErrorCode e)
{
    return Value::error(e);
}

// Names the kind along with the content, so a failure message tells the number 1 from the text "1"
// and from TRUE.
std::string describe(const Value &v)
{
    switch (v.kind()) {
    case Value::Empty:
        return "empty";
    case Value::Number:
        // Seventeen significant digits tell any two different doubles apart, so a near miss does
        // not print as two equal numbers.
        return "number " + QString::number(v.asNumber(), 'g', 17).toStdString();
    case Value::Text:
        return "text \"" + v.asText().toStdString() + "\"";
    case Value::Boolean:
        return v.asBoolean() ? "TRUE" : "FALSE";
    case Value::Error:
        return "error " + errorText(v.asError()).toStdString();
    }
    return {};
}

// The second argument is the expected value: it alone sets the scale of the tolerance, so the
// order of the arguments matters.
bool sameValue(const Value &a, const Value &b)
{
    if (a.isNumber() && b.isNumber()) {
        // The margin is relative above 1 and absolute below it: an expected 45322.75 allows about
        // 0.000045, while 0 and 0.25 allow 1e-9. Without the floor of 1, an expected 0 would
        // demand an exact hit.
        const double tolerance = 1e-9 * std::max(1.0, std::fabs(b.asNumber()));
        return std::fabs(a.asNumber() - b.asNumber()) <= tolerance;
    }
    // Reached unless both sides are numbers, so texts, booleans, errors and mismatched kinds get
    // no tolerance.
    return a == b;
}

struct Case
{
    // Written without a leading equals sign, and as UTF-16 so that €, ß and 😀 reach the formula
    // unchanged.
    const char16_t *formula;
    Value expected;
};

// A1:A6 1, 2, 3, 4, 5, 2; B1 "Hello"; B3 empty; B4 TRUE. Clock 31 January 2024 18:00, RAND 0.25.
class GridFunctions : public testing::Test
{
protected:
    // Positions are given as column, then row: (1, i) is a cell of column A and (2, 4) is B4. The
    // limits leave room for the scratch cell E10. Many expected values rest on these cells, so
    // changing one means recomputing the cases that refer to it.
    GridFunctions()
    {
        sheet.setMaxColumns(10);
        sheet.setMaxRows(20);
        for (int i = 1; i <= 5; ++i)
            sheet.setValue(1, i, N(i));
        // A second 2 gives MODE(A1:A6) a single most frequent number. The other statistics stop at
        // A5, which keeps the plain run 1 to 5.
        sheet.setValue(1, 6, N(2));
        sheet.setValue(2, 1, T(u"Hello"));
        sheet.setValue(2, 4, B(true));
        // A fixed clock makes NOW and TODAY repeatable: 31 January 2024 is day 45322 and 18:00 is
        // three quarters of a day, hence 45322.75 and 45322.
        sheet.calc().setClock([] { return QDateTime(QDate(2024, 1, 31), QTime(18, 0)); });
        sheet.calc().setRandomSource([] { return 0.25; });
    }

    // Each call replaces the formula of the call before, so a result must be read before the next
    // formula is set.
    Value evaluate(const QString &formula)
    {
        // Column 5, row 10 is E10. A formula that refers to E10 would refer to itself, so the
        // cases keep to columns A to C.
        sheet.setFormula(5, 10, formula);
        return sheet.value(5, 10);
    }

    // The test framework builds a new fixture for each test, so cells set by one test are not seen
    // by the next.
    Sheet sheet;
};

TEST_F(GridFunctions, EveryFunctionGivesItsSpreadsheetValue)
{
    constexpr double pi = std::numbers::pi;
    // Some cases pin less obvious rules. SUM(1,"2",TRUE) is 4 because direct arguments are
    // converted, while SUM(B1:B4) is 0 because texts and booleans in a range are skipped. DATE
    // carries over: month 13 of 2024 is January 2025, and day 0 of March is 29 February.
    // ROUND(2.675,2) must give 2.68 although the nearest double lies just below 2.675, and
    // ROUNDUP(0.3*3,1) must stay 0.9. LEN, LEFT, MID and FIND count 😀 as one character. 31 January
    // 2024 is a Wednesday, so the three WEEKDAY numberings give 4, 3 and 2.
    const Case cases[] = {
            {u"ABS(-2.5)", N(2.5)},
            {u"ACOS(1)", N(0)},
            {u"ACOS(2)", E(ErrorCode::Num)},
            {u"ACOSH(1)", N(0)},
            {u"AND(TRUE,1)", B(true)},
            {u"AND(TRUE,0)", B(false)},
            {u"AND(A1:A5)", B(true)},
            {u"AND(\"a\")", E(ErrorCode::Value)},
            {u"ASIN(1)", N(pi / 2)},
            {u"ASINH(0)", N(0)},
            {u"ATAN(1)", N(pi / 4)},
            {u"ATAN2(1,1)", N(pi / 4)},
            {u"ATAN2(-1,0)", N(pi)},
            {u"ATAN2(0,0)", E(ErrorCode::Div0)},
            {u"ATANH(0.5)", N(0.5493061443340549)},
            {u"AVERAGE(A1:A5)", N(3)},
            {u"AVERAGE(B1)", E(ErrorCode::Div0)},
            {u"CEILING(2.5,1)", N(3)},
            {u"CEILING(-2.5,-2)", N(-4)},
            {u"CEILING(4.3,0.1)", N(4.3)},
            {u"CEILING(2.5,-1)", E(ErrorCode::Num)},
            {u"CHAR(65)", T(u"A")},
            {u"CHAR(128)", T(u"€")},
            {u"CHAR(0)", E(ErrorCode::Value)},
            {u"CLEAN(CHAR(7)&\"x\"&CHAR(10))", T(u"x")},
            {u"CODE(\"A\")", N(65)},
            {u"CODE(\"€uro\")", N(128)},
            {u"CODE(\"😀\")", N(63)},
            {u"COMBIN(5,2)", N(10)},
            {u"CONCATENATE(\"a\",1.5,TRUE)", T(u"a1.5TRUE")},
            {u"COS(0)", N(1)},
            {u"COSH(0)", N(1)},
            {u"DATE(2024,1,31)", N(45322)},
            {u"DATE(2024,13,1)", N(45658)},
            {u"DATE(99,1,1)", N(36161)},
            {u"DATE(2024,3,0)", N(45351)},
            {u"DAY(45322)", N(31)},
            {u"DB(1000000,100000,6,1,7)", N(186083.33333333334)},
            {u"DDB(2400,300,3650,1)", N(1.3150684931506849)},
            {u"DDB(2400,300,10,1)", N(480)},
            {u"DDB(2400,300,10,10)", N(22.1225472)},
            {u"DEGREES(PI())", N(180)},
            {u"EVEN(1.5)", N(2)},
            {u"EVEN(-1)", N(-2)},
            {u"EXACT(\"a\",\"A\")", B(false)},
            {u"EXP(1)", N(std::numbers::e)},
            {u"FACT(5)", N(120)},
            {u"FACT(-1)", E(ErrorCode::Num)},
            {u"FALSE()", B(false)},
            {u"FIND(\"l\",\"Hello\")", N(3)},
            {u"FIND(\"l\",\"Hello\",4)", N(4)},
            {u"FIND(\"L\",\"Hello\")", E(ErrorCode::Value)},
            {u"FIND(\"x\",\"a😀x\")", N(3)},
            {u"FLOOR(2.5,1)", N(2)},
            {u"FLOOR(-2.5,-2)", N(-2)},
            {u"FLOOR(1,0)", E(ErrorCode::Div0)},
            {u"FV(0.005,10,-200,-500,1)", N(2581.4033740601)},
            {u"HOUR(0.75)", N(18)},
            {u"IF(1>2,\"yes\",\"no\")", T(u"no")},
            {u"IF(1<2,\"yes\")", T(u"yes")},
            {u"IF(1>2,\"yes\")", B(false)},
            {u"INT(-2.5)", N(-3)},
            {u"ISBLANK(B3)", B(true)},
            {u"ISBLANK(\"\")", B(false)},
            {u"ISNONTEXT(A1)", B(true)},
            {u"ISNUMBER(A1)", B(true)},
            {u"ISNUMBER(\"1\")", B(false)},
            {u"ISREF(A1:A3)", B(true)},
            {u"ISREF(1)", B(false)},
            {u"ISTEXT(B1)", B(true)},
            {u"LEFT(\"Hello\",2)", T(u"He")},
            {u"LEFT(\"😀ab\")", T(u"😀")},
            {u"LEFT(\"ab\",-1)", E(ErrorCode::Value)},
            {u"LEN(\"Hello\")", N(5)},
            {u"LEN(\"😀é\")", N(2)},
            {u"LN(EXP(2))", N(2)},
            {u"LN(0)", E(ErrorCode::Num)},
            {u"LOG(100)", N(2)},
            {u"LOG(8,2)", N(3)},
            {u"LOG10(1000)", N(3)},
            {u"LOWER(\"ÄBC\")", T(u"äbc")},
            {u"MAX(A1:A5,10)", N(10)},
            {u"MAX(B1)", N(0)},
            {u"MEDIAN(A1:A4)", N(2.5)},
            {u"MID(\"Hello\",2,3)", T(u"ell")},
            {u"MID(\"a😀bc\",2,2)", T(u"😀b")},
            {u"MID(\"Hello\",0,1)", E(ErrorCode::Value)},
            {u"MIN(A1:A5)", N(1)},
            {u"MINUTE(TIME(12,30,0))", N(30)},
            {u"MOD(-3,2)", N(1)},
            {u"MOD(3,-2)", N(-1)},
            {u"MOD(3,0)", E(ErrorCode::Div0)},
            {u"MODE(A1:A6)", N(2)},
            {u"MODE(1,2,3)", E(ErrorCode::NA)},
            {u"MONTH(45322)", N(1)},
            {u"NOT(TRUE)", B(false)},
            {u"NOW()", N(45322.75)},
            {u"NPER(0.01,-100,-1000,10000,1)", N(59.67386567429457)},
            {u"ODD(1.5)", N(3)},
            {u"ODD(-2)", N(-3)},
            {u"OR(FALSE,0)", B(false)},
            {u"OR(A1:A5)", B(true)},
            {u"PERMUT(100,3)", N(970200)},
            {u"PI()", N(pi)},
            {u"PMT(0.08/12,10,10000)", N(-1037.0320893591)},
            {u"PMT(0,10,1000)", N(-100)},
            {u"POWER(2,10)", N(1024)},
            {u"POWER(0,0)", E(ErrorCode::Num)},
            {u"PRODUCT(A1:A5)", N(120)},
            {u"PROPER(\"hello wORLD 2a\")", T(u"Hello World 2A")},
            {u"PV(0.08/12,240,500,0,0)", N(-59777.14585118777)},
            {u"RADIANS(180)", N(pi)},
            {u"RAND()", N(0.25)},
            {u"RANK(3,A1:A5)", N(3)},
            {u"RANK(5,A1:A5)", N(1)},
            {u"RANK(5,A1:A5,1)", N(5)},
            {u"RANK(7,A1:A5)", E(ErrorCode::NA)},
            {u"REPLACE(\"abcdef\",2,3,\"X\")", T(u"aXef")},
            {u"REPT(\"ab\",3)", T(u"ababab")},
            {u"REPT(\"ab\",20000)", E(ErrorCode::Value)},
            {u"RIGHT(\"Hello\",3)", T(u"llo")},
            {u"RIGHT(\"ab😀\")", T(u"😀")},
            {u"ROUND(2.675,2)", N(2.68)},
            {u"ROUND(-2.5,0)", N(-3)},
            {u"ROUND(1234,-2)", N(1200)},
            {u"ROUNDDOWN(-2.99,1)", N(-2.9)},
            {u"ROUNDUP(2.01,1)", N(2.1)},
            {u"ROUNDUP(0.3*3,1)", N(0.9)},
            {u"SECOND(TIME(1,2,3))", N(3)},
            {u"SIGN(-4)", N(-1)},
            {u"SIN(0)", N(0)},
            {u"SINH(0)", N(0)},
            {u"SLN(30000,7500,10)", N(2250)},
            {u"SQRT(16)", N(4)},
            {u"SQRT(-1)", E(ErrorCode::Num)},
            {u"STDEV(A1:A5)", N(1.5811388300841898)},
            {u"STDEV(1)", E(ErrorCode::Div0)},
            {u"STDEVP(A1:A5)", N(1.4142135623730951)},
            {u"SUBSTITUTE(\"a-b-c\",\"-\",\"+\")", T(u"a+b+c")},
            {u"SUBSTITUTE(\"a-b-c\",\"-\",\"+\",2)", T(u"a-b+c")},
            {u"SUM(A1:A5)", N(15)},
            {u"SUM(1,\"2\",TRUE)", N(4)},
            {u"SUM(B1:B4)", N(0)},
            {u"SUM(\"x\")", E(ErrorCode::Value)},
            {u"SUMSQ(3,4)", N(25)},
            {u"SYD(30000,7500,10,1)", N(4090.909090909091)},
            {u"TAN(0)", N(0)},
            {u"TANH(0)", N(0)},
            {u"TIME(12,30,0)", N(0.5208333333333334)},
            {u"TIME(25,0,0)", N(1.0 / 24)},
            {u"TODAY()", N(45322)},
            {u"TRIM(\"  a   b  \")", T(u"a b")},
            {u"TRUE()", B(true)},
            {u"TRUNC(-2.7)", N(-2)},
            {u"TRUNC(2.789,2)", N(2.78)},
            {u"UPPER(\"straße\")", T(u"STRASSE")},
            {u"URL(\"http://example.org\",\"Title\")", T(u"Title")},
            {u"VAR(A1:A5)", N(2.5)},
            {u"VARP(A1:A5)", N(2)},
            {u"WEEKDAY(45322)", N(4)},
            {u"WEEKDAY(45322,2)", N(3)},
            {u"WEEKDAY(45322,3)", N(2)},
            {u"YEAR(45322)", N(2024)},
    };
    // A set, because functions with several cases should count once.
    QSet<QString> covered;
    for (const Case &c : cases) {
        const QString formula = QString::fromUtf16(c.formula);
        SCOPED_TRACE(formula.toStdString());
        const Value got = evaluate(formula);
        EXPECT_TRUE(sameValue(got, c.expected))
                << "got " << describe(got) << ", expected " << describe(c.expected);
        // Takes what stands before the first bracket: "ATAN2(1,1)" gives "ATAN2". A case therefore
        // has to begin with the function it is meant to cover; "1+SUM(A1)" would record "1+SUM".
        covered.insert(formula.section(u'(', 0, 0));
    }
    // The table covers every function the program's function-name table names.
    for (int i = 0; i < FunctionTable::count(); ++i) {
        const QString name = QString::fromUtf16(FunctionTable::at(i).name);
        // The lookup is case-sensitive, so cases must spell names as the function table does. A
        // failed expectation does not end the loop, so one run lists each name that lacks a case.
        EXPECT_TRUE(covered.contains(name)) << name.toStdString() << " has no case";
    }
    // The loop above would pass on an empty or shortened table, since it only asks about names
    // that are present. The fixed count catches a lost function, and has to be raised when one is
    // added.
    EXPECT_EQ(FunctionTable::count(), 99);
}

TEST_F(GridFunctions, DateAndTimeFunctionsKeepTheSpreadsheetLimitsAndReadDateTexts)
{
    // Worked values: 32767 hours are 1365 whole days and 7 hours, so only 7/24 remains.
    // TIME(1,-30,0) is half an hour, and 12.9 hours are cut to 12, giving 0.5.
    // YEAR(2958465.99999999) lies under a millisecond before midnight, so rounding to the nearest
    // second must not push it into the refused day 2958466. A text that cannot be read as a date
    // or time gives the Value error, whereas a number out of range gives Num.
    const Case cases[] = {
            // Day numbers end with 31 December 9999; the last second of it stays in the year.
            {u"YEAR(2958465)", N(9999)},
            {u"YEAR(2958465.99999999)", N(9999)},
            {u"YEAR(2958466)", E(ErrorCode::Num)},
            {u"MONTH(-1)", E(ErrorCode::Num)},
            {u"DATE(9999,12,31)", N(2958465)},
            {u"DATE(9999,12,32)", E(ErrorCode::Num)},
            {u"DATE(10000,1,1)", E(ErrorCode::Num)},
            {u"DATE(-1,1,1)", E(ErrorCode::Num)},
            {u"DATE(99,1,1)", N(36161)},
            {u"DATE(2024,13,1)", N(45658)},
            {u"DATE(2024,1,0)", N(45291)},
            // Each part of a time takes at most 32767 and carries over; the sum may not be
            // negative.
            {u"TIME(32767,0,0)", N(7.0 / 24)},
            {u"TIME(32768,0,0)", E(ErrorCode::Num)},
            {u"TIME(0,32768,0)", E(ErrorCode::Num)},
            {u"TIME(0,0,32768)", E(ErrorCode::Num)},
            {u"TIME(24,0,0)", N(0)},
            {u"TIME(12.9,0,0)", N(0.5)},
            {u"TIME(1,-30,0)", N(0.5 / 24)},
            {u"TIME(0,-1,0)", E(ErrorCode::Num)},
            // Texts holding a date, a time or a number are converted.
            {u"DAY(\"2024-01-31\")", N(31)},
            {u"MONTH(\"2024-01-31\")", N(1)},
            {u"YEAR(\"31.01.2024\")", N(2024)},
            {u"WEEKDAY(\"2024-01-31\")", N(4)},
            {u"HOUR(\"2024-01-31 18:45\")", N(18)},
            {u"MINUTE(\"18:45\")", N(45)},
            {u"SECOND(\"7:05:30\")", N(30)},
            {u"DAY(\"45322\")", N(31)},
            {u"DAY(\"2024-02-30\")", E(ErrorCode::Value)},
            {u"HOUR(\"25:00\")", E(ErrorCode::Value)},
            {u"DAY(\"x\")", E(ErrorCode::Value)},
            {u"DAY(B1)", E(ErrorCode::Value)},
    };
    // These cases are not counted as coverage; only the table of the first test is.
    for (const Case &c : cases) {
        const QString formula = QString::fromUtf16(c.formula);
        SCOPED_TRACE(formula.toStdString());
        const Value got = evaluate(formula);
        EXPECT_TRUE(sameValue(got, c.expected))
                << "got " << describe(got) << ", expected " << describe(c.expected);
    }
}

TEST_F(GridFunctions, NamesAreFoundInAnyLetterCase)
{
    // The cell references are in lower case too: a1:a3 must still add 1, 2 and 3.
    EXPECT_TRUE(sameValue(evaluate(u"sum(a1:a3)"_s), N(6)));
    // 3 also shows that halves round away from zero; rounding to even would give 2.
    EXPECT_TRUE(sameValue(evaluate(u"Round(2.5,0)"_s), N(3)));
}

TEST_F(GridFunctions, WrongArgumentCountsAndUnknownNamesGiveErrors)
{
    // A known function with the wrong number of arguments gives Value, while a name that cannot be
    // resolved gives Name, whether it is called like NOSUCH or stands alone like Total.
    const Case cases[] = {
            {u"ABS()", E(ErrorCode::Value)},
            {u"ROUND(1)", E(ErrorCode::Value)},
            {u"PI(1)", E(ErrorCode::Value)},
            {u"NOSUCH(1)", E(ErrorCode::Name)},
            {u"A1+Total", E(ErrorCode::Name)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.formula).toStdString());
        EXPECT_EQ(evaluate(QString::fromUtf16(c.formula)), c.expected);
    }
}

TEST_F(GridFunctions, ErrorsInArgumentsPropagate)
{
    // Column 3, row 1 is C1, apart from the scratch cell, so the error stays in place while the
    // formulas below are evaluated in turn.
    sheet.setFormula(3, 1, u"1/0"_s);
    // Each formula meets the error in a different way: as an argument, inside a range, as an
    // operand, or as a condition. AVERAGE(C1:C2) matters because a text in a range is skipped but
    // an error must not be. IF(C1,1,2) must take neither branch.
    for (const char16_t *f : {u"SUM(A1,C1)",
                              u"ABS(C1)",
                              u"LEN(C1)",
                              u"C1&\"x\"",
                              u"IF(C1,1,2)",
                              u"AVERAGE(C1:C2)",
                              u"C1>1"}) {
        SCOPED_TRACE(QString::fromUtf16(f).toStdString());
        // The error has to arrive as the same kind; a general Value error would not do.
        EXPECT_EQ(evaluate(QString::fromUtf16(f)), E(ErrorCode::Div0));
    }
}

} // namespace
