/*
 * Checks how a guard turns whatever its body throws into a false return, a filled Err() and one
 * call of the installed reporter. ReporterScope installs a recording reporter for the length of a
 * test, so contexts shows what the guard passed on. Err() is read after the guard has returned and
 * still describes the last failure.
 */
#include <platform/runtime/ComError.h>
#include <platform/runtime/Trap.h>

#include <support/QtGtest.h>

#include <stdexcept>

using namespace Qt::Literals::StringLiterals;
using namespace qx::platform;

namespace {

struct ReporterScope
{
    QStringList contexts;
    ReporterScope()
    {
        SetErrorReporter([this](const QString &context) { contexts << context; });
    }
    // The reporter captures this, so it is taken out here, before contexts is destroyed.
    ~ReporterScope() { SetErrorReporter({}); }
};

} // namespace

TEST(Guard, ReportsRaisedErrorWithNumberTextAndLineThenReturns)
{
    ReporterScope reporter;
    bool after = false;
    const bool ok = Guard(u"frmTest.Routine"_s, [&] {
        Err().Raise(13082, u"Already attached"_s);
        after = true;
    });
    EXPECT_FALSE(ok);
    EXPECT_FALSE(after);
    ASSERT_EQ(reporter.contexts, QStringList{u"frmTest.Routine"_s});
    EXPECT_EQ(Err().Number, 13082);
    EXPECT_EQ(Err().Description, u"Already attached"_s);
    EXPECT_GT(Err().Line, 0);
}

TEST(Guard, TurnsStandardExceptionsIntoReports)
{
    ReporterScope reporter;
    EXPECT_FALSE(Guard(u"ctx"_s, [] { throw std::runtime_error("boom"); }));
    EXPECT_EQ(Err().Description, u"boom"_s);
    EXPECT_EQ(reporter.contexts.size(), 1);
}

TEST(Guard, RunsCleanBodyWithoutReport)
{
    ReporterScope reporter;
    int runs = 0;
    EXPECT_TRUE(Guard(u"ctx"_s, [&] { ++runs; }));
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(reporter.contexts.isEmpty());
}

TEST(Guard, SurvivesAFailingReporter)
{
    // No ReporterScope here: this reporter throws in its turn, and the guard still has to return
    // false. The test removes it by hand.
    SetErrorReporter([](const QString &) { throw std::runtime_error("reporter down"); });
    EXPECT_FALSE(Guard(u"ctx"_s, [] { throw std::runtime_error("x"); }));
    SetErrorReporter({});
}

TEST(Guard, WithLineNamesTheFailingLineInTheContext)
{
    ReporterScope reporter;
    // The throw stands two lines further down; a line added or removed in between makes this
    // number wrong.
    const int raisedAt = __LINE__ + 2;
    const bool ok = GuardWithLine([](int line) { return u"Menu #"_s + QString::number(line); },
                                  [] { throw ComError(91, u"Object variable not set"_s); });
    EXPECT_FALSE(ok);
    EXPECT_EQ(reporter.contexts, QStringList{u"Menu #"_s + QString::number(raisedAt)});
    EXPECT_EQ(Err().Number, 91);
    EXPECT_EQ(Err().Line, raisedAt);
    // A body that succeeds reports nothing, so contexts keeps the one entry of the first call.
    EXPECT_TRUE(GuardWithLine([](int) { return u"unused"_s; }, [] {}));
    EXPECT_EQ(reporter.contexts.size(), 1);
}

TEST(Guard, IgnoredErrorsAreDroppedWithoutAReport)
{
    ReporterScope reporter;
    bool after = false;
    EXPECT_FALSE(IgnoreErrors([&] {
        throw std::runtime_error("skipped");
        after = true;
    }));
    EXPECT_FALSE(IgnoreErrors([] { throw ComError(5, u"Invalid call"_s); }));
    EXPECT_TRUE(IgnoreErrors([] {}));
    EXPECT_FALSE(after);
    EXPECT_TRUE(reporter.contexts.isEmpty());
}
