/*
 * Checks that an error thrown inside Trap does not escape: Trap returns false, passes its context
 * to the reporter and leaves the number in Err.
 */
#include <core/Global.h>

#include <platform/runtime/ComError.h>
#include <platform/runtime/Trap.h>

#include <support/QtGtest.h>

using namespace Qt::Literals::StringLiterals;

TEST(GlobalTrap, CaughtErrorReachesTheProgramReporterWithContext)
{
    QString reported;
    qx::platform::SetErrorReporter([&](const QString &context) { reported = context; });
    EXPECT_FALSE(qx::Global::Trap(u"frmMemo.SaveMemo"_s,
                                  [] { throw qx::Error(-2147217864, u"changed"_s); }));
    EXPECT_EQ(reported, u"frmMemo.SaveMemo"_s);
    EXPECT_EQ(qx::platform::Err().Number, -2147217864);
    // The reporter refers to a local variable of this test.
    qx::platform::SetErrorReporter({});
}
