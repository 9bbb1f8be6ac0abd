// Arithmetic, rounding and trigonometry.
#include "FunctionGroups.h"

#include <array>
#include <cfloat>
#include <cmath>
#include <numbers>

namespace qx::platform::grid {

namespace fn {

double roundDigits(double x, double digits, int mode)
{
    // A fractional digit count is cut toward zero. The bounds keep the cast to int defined and the
    // power below finite, as 1e308 still fits a double and 1e309 does not.
    const int d = int(std::clamp(std::trunc(digits), -308.0, 308.0));
    // The power is taken of the absolute count, and negative digits divide by it: 1250 at -2
    // digits becomes 12.5, then 13, then 1300.
    const double scale = std::pow(10.0, std::abs(d));
    const double y = d >= 0 ? x * scale : x / scale;
    // Scaling up can overflow, as 1e10 at 308 digits does; x is then returned as it came instead
    // of turning into infinity.
    if (!std::isfinite(y))
        return x;
    const double a = std::fabs(y);
    // A few units of the last place: what the scaling may have lost.
    const double eps = std::max(a, 1.0) * 8 * DBL_EPSILON;
    double r = 0;
    // The directed modes need the tolerance as well: 2.3 * 100 gives 229.99999999999997, which a
    // bare floor would cut to 229, and 1.1 * 100 gives 110.00000000000001, which a bare ceil would
    // lift to 111.
    if (mode == 0)
        r = (a - std::floor(a) >= 0.5 - eps) ? std::floor(a) + 1 : std::floor(a);
    else if (mode < 0)
        r = std::floor(a + eps);
    else
        r = std::ceil(a - eps);
    r = std::copysign(r, y);
    return d >= 0 ? r / scale : r * scale;
}

} // namespace fn

namespace {

using fn::error;
using fn::unary;

Value number(double n)
{
    return Value::number(n);
}

Value fnAbs(FunctionArgs &a)
{
    return unary(a, [](double x) { return number(std::fabs(x)); });
}

Value fnAcos(FunctionArgs &a)
{
    return unary(a, [](double x) {
        // The domain is tested first because std::acos yields NaN outside -1 to 1; both ends are
        // valid.
        return x < -1 || x > 1 ? error(ErrorCode::Num) : number(std::acos(x));
    });
}

Value fnAcosh(FunctionArgs &a)
{
    return unary(a, [](double x) { return x < 1 ? error(ErrorCode::Num) : number(std::acosh(x)); });
}

Value fnAsin(FunctionArgs &a)
{
    return unary(a, [](double x) {
        return x < -1 || x > 1 ? error(ErrorCode::Num) : number(std::asin(x));
    });
}

Value fnAsinh(FunctionArgs &a)
{
    return unary(a, [](double x) { return number(std::asinh(x)); });
}

Value fnAtan(FunctionArgs &a)
{
    return unary(a, [](double x) { return number(std::atan(x)); });
}

// ATAN2(x, y): the angle of the point (x, y), x first as spreadsheets order it.
Value fnAtan2(FunctionArgs &a)
{
    // std::atan2 takes y first, hence the swap: ATAN2(0, 1) is pi / 2. The origin has no
    // direction, yet std::atan2 would return a number for it, so it is caught here.
    return fn::binary(a, [](double x, double y) {
        return x == 0 && y == 0 ? error(ErrorCode::Div0) : number(std::atan2(y, x));
    });
}

Value fnAtanh(FunctionArgs &a)
{
    return unary(a, [](double x) {
        // Unlike for ASIN and ACOS the ends are excluded, since atanh is infinite at -1 and 1.
        return x <= -1 || x >= 1 ? error(ErrorCode::Num) : number(std::atanh(x));
    });
}

// Multiples of the significance, close to an integer quotient treated as that integer.
double quotient(double number, double significance)
{
    // 0.3 / 0.1 gives 2.9999999999999996, which floor would take down to 2; the tolerance,
    // relative to the quotient but never below that for 1, makes it 3. Callers must rule out a
    // zero significance first.
    const double q = number / significance;
    const double nearest = std::round(q);
    return std::fabs(q - nearest) <= std::max(std::fabs(q), 1.0) * 8 * DBL_EPSILON ? nearest : q;
}

Value fnCeiling(FunctionArgs &a)
{
    // The quotient is rounded up, so the signs set the direction: CEILING(-2.5, 2) has quotient
    // -1.25 and gives -2, while CEILING(-2.5, -2) has 1.25 and gives -4.
    return fn::binary(a, [](double x, double s) {
        if (x == 0 || s == 0)
            return number(0);
        if (x > 0 && s < 0)
            return error(ErrorCode::Num);
        return number(std::ceil(quotient(x, s)) * s);
    });
}

Value fnFloor(FunctionArgs &a)
{
    return fn::binary(a, [](double x, double s) {
        // A zero significance is an error here unless x is zero too, whereas CEILING answers 0 for
        // it. The test must precede the division in quotient().
        if (s == 0)
            return x == 0 ? number(0) : error(ErrorCode::Div0);
        if (x > 0 && s < 0)
            return error(ErrorCode::Num);
        return number(std::floor(quotient(x, s)) * s);
    });
}

// n! / (n-k)!, with k! divided out for combinations; lgamma keeps large values in range.
Value choose(FunctionArgs &a, bool combinations)
{
    // lgamma(n + 1) is the logarithm of n!, so the division becomes a subtraction. For n = 5 and k
    // = 2, exp(ln 120 - ln 6) is 20 permutations, and taking off ln 2 leaves 10 combinations. The
    // final round removes the noise of the logarithms.
    return fn::binary(a, [combinations](double n, double k) {
        const double nn = std::trunc(n), kk = std::trunc(k);
        if (nn < 0 || kk < 0 || kk > nn)
            return error(ErrorCode::Num);
        double r = std::lgamma(nn + 1) - std::lgamma(nn - kk + 1);
        if (combinations)
            r -= std::lgamma(kk + 1);
        return number(std::round(std::exp(r)));
    });
}

Value fnCombin(FunctionArgs &a)
{
    return choose(a, /*combinations*/ true);
}

Value fnPermut(FunctionArgs &a)
{
    return choose(a, /*combinations*/ false);
}

Value fnCos(FunctionArgs &a)
{
    return unary(a, [](double x) { return number(std::cos(x)); });
}

Value fnCosh(FunctionArgs &a)
{
    return unary(a, [](double x) { return number(std::cosh(x)); });
}

Value fnDegrees(FunctionArgs &a)
{
    return unary(a, [](double x) { return number(x * 180 / std::numbers::pi); });
}

Value fnRadians(FunctionArgs &a)
{
    return unary(a, [](double x) { return number(x * std::numbers::pi / 180); });
}

// EVEN and ODD round away from zero to the next even or odd whole number.
Value fnEven(FunctionArgs &a)
{
    return unary(a, [](double x) {
        // Halving, rounding up and doubling finds the even number: 3 gives 1.5, 2 and 4. The small
        // subtraction keeps a value a rounding error above an even number from jumping to the next
        // one.
        const double r = std::ceil(std::fabs(x) / 2 - 8 * DBL_EPSILON) * 2;
        return number(std::copysign(r, x));
    });
}

Value fnOdd(FunctionArgs &a)
{
    return unary(a, [](double x) {
        const double up = std::ceil(std::fabs(x) - 8 * DBL_EPSILON);
        // An even result moves one further from zero: 1.5 rounds up to 2 and gives 3, and 0 gives
        // 1.
        const double r = std::fmod(up, 2) == 0 ? up + 1 : up;
        // Zero counts as positive, so a negative zero also gives 1, not -1.
        return number(std::copysign(std::max(r, 1.0), x == 0 ? 1.0 : x));
    });
}

Value fnExp(FunctionArgs &a)
{
    return unary(a, [](double x) { return number(std::exp(x)); });
}

Value fnFact(FunctionArgs &a)
{
    return unary(a, [](double x) {
        const double n = std::trunc(x);
        // 170! is the largest factorial a double can hold. The fraction is cut before the test, so
        // -0.5 passes as zero and gives 1.
        if (n < 0 || n > 170)
            return error(ErrorCode::Num);
        double r = 1;
        for (int i = 2; i <= int(n); ++i)
            r *= i;
        return number(r);
    });
}

Value fnInt(FunctionArgs &a)
{
    // Floor goes down for negative numbers too: INT(-2.5) is -3, while TRUNC gives -2.
    return unary(a, [](double x) { return number(std::floor(x)); });
}

Value fnLn(FunctionArgs &a)
{
    return unary(a, [](double x) { return x <= 0 ? error(ErrorCode::Num) : number(std::log(x)); });
}

Value fnLog(FunctionArgs &a)
{
    return fn::binary(
            a,
            [](double x, double base) {
                // The domain test comes before the one for base 1, whose logarithm is 0 and would
                // be the divisor; LOG(-1, 1) is thus a Num error.
                if (x <= 0 || base <= 0)
                    return error(ErrorCode::Num);
                return base == 1 ? error(ErrorCode::Div0) : number(std::log(x) / std::log(base));
            },
            /*fallback*/ 10);
}

Value fnLog10(FunctionArgs &a)
{
    return unary(a, [](double x) { return x <= 0 ? error(ErrorCode::Num) : number(std::log10(x)); });
}

// The remainder has the sign of the divisor.
Value fnMod(FunctionArgs &a)
{
    return fn::binary(a, [](double n, double d) {
        // Flooring the quotient gives the sign: MOD(-7, 3) is -7 - 3 * -3 = 2, and MOD(7, -3) is 7
        // - 9 = -2.
        return d == 0 ? error(ErrorCode::Div0) : number(n - d * std::floor(quotient(n, d)));
    });
}

Value fnPi(FunctionArgs &)
{
    return number(std::numbers::pi);
}

Value fnPower(FunctionArgs &a)
{
    return fn::binary(a, [](double x, double y) {
        // std::pow would return 1 for zero to the power zero and infinity for zero to a negative
        // power; both are reported as errors instead.
        if (x == 0 && y == 0)
            return error(ErrorCode::Num);
        return x == 0 && y < 0 ? error(ErrorCode::Div0) : number(std::pow(x, y));
    });
}

Value fnProduct(FunctionArgs &a)
{
    std::vector<double> values;
    if (const Value e = a.numbers(values); !e.isEmpty())
        return e;
    // Without any numbers the result is 0, not the 1 the loop would start from.
    if (values.empty())
        return number(0);
    double r = 1;
    for (double v : values)
        r *= v;
    return number(r);
}

// The numbers come from the evaluation context, not from a generator kept here. This is the one
// function in the table whose flag is true.
Value fnRand(FunctionArgs &a)
{
    return number(a.context().random());
}

// Arity decides whether the digits may be left out (TRUNC) or not.
Value roundWith(FunctionArgs &a, int mode)
{
    return fn::binary(a, [mode](double x, double digits) {
        return number(fn::roundDigits(x, digits, mode));
    });
}

Value fnRound(FunctionArgs &a)
{
    return roundWith(a, 0);
}

// Also serves TRUNC, whose table row allows the digits to be left out.
Value fnRoundDown(FunctionArgs &a)
{
    return roundWith(a, -1);
}

Value fnRoundUp(FunctionArgs &a)
{
    return roundWith(a, 1);
}

Value fnSign(FunctionArgs &a)
{
    return unary(a, [](double x) { return number(x > 0 ? 1 : x < 0 ? -1 : 0); });
}

Value fnSin(FunctionArgs &a)
{
    return unary(a, [](double x) { return number(std::sin(x)); });
}

Value fnSinh(FunctionArgs &a)
{
    return unary(a, [](double x) { return number(std::sinh(x)); });
}

Value fnSqrt(FunctionArgs &a)
{
    return unary(a, [](double x) { return x < 0 ? error(ErrorCode::Num) : number(std::sqrt(x)); });
}

Value fnSum(FunctionArgs &a)
{
    std::vector<double> values;
    // An empty value from numbers() means success; anything else is the error to pass on.
    if (const Value e = a.numbers(values); !e.isEmpty())
        return e;
    double r = 0;
    for (double v : values)
        r += v;
    return number(r);
}

Value fnSumSq(FunctionArgs &a)
{
    std::vector<double> values;
    if (const Value e = a.numbers(values); !e.isEmpty())
        return e;
    double r = 0;
    for (double v : values)
        r += v * v;
    return number(r);
}

Value fnTan(FunctionArgs &a)
{
    return unary(a, [](double x) { return number(std::tan(x)); });
}

Value fnTanh(FunctionArgs &a)
{
    return unary(a, [](double x) { return number(std::tanh(x)); });
}

constexpr int Many = 255;

// Each row holds the name, the least and most arguments, a flag and the handler. Handlers don't
// check the argument count themselves, so the bounds must match what they read. Rows are in
// alphabetical order; keep new ones in place.
constexpr std::array Functions = {
        FunctionDef{u"ABS", 1, 1, false, fnAbs},
        FunctionDef{u"ACOS", 1, 1, false, fnAcos},
        FunctionDef{u"ACOSH", 1, 1, false, fnAcosh},
        FunctionDef{u"ASIN", 1, 1, false, fnAsin},
        FunctionDef{u"ASINH", 1, 1, false, fnAsinh},
        FunctionDef{u"ATAN", 1, 1, false, fnAtan},
        FunctionDef{u"ATAN2", 2, 2, false, fnAtan2},
        FunctionDef{u"ATANH", 1, 1, false, fnAtanh},
        FunctionDef{u"CEILING", 2, 2, false, fnCeiling},
        FunctionDef{u"COMBIN", 2, 2, false, fnCombin},
        FunctionDef{u"COS", 1, 1, false, fnCos},
        FunctionDef{u"COSH", 1, 1, false, fnCosh},
        FunctionDef{u"DEGREES", 1, 1, false, fnDegrees},
        FunctionDef{u"EVEN", 1, 1, false, fnEven},
        FunctionDef{u"EXP", 1, 1, false, fnExp},
        FunctionDef{u"FACT", 1, 1, false, fnFact},
        FunctionDef{u"FLOOR", 2, 2, false, fnFloor},
        FunctionDef{u"INT", 1, 1, false, fnInt},
        FunctionDef{u"LN", 1, 1, false, fnLn},
        FunctionDef{u"LOG", 1, 2, false, fnLog},
        FunctionDef{u"LOG10", 1, 1, false, fnLog10},
        FunctionDef{u"MOD", 2, 2, false, fnMod},
        FunctionDef{u"ODD", 1, 1, false, fnOdd},
        FunctionDef{u"PERMUT", 2, 2, false, fnPermut},
        FunctionDef{u"PI", 0, 0, false, fnPi},
        FunctionDef{u"POWER", 2, 2, false, fnPower},
        FunctionDef{u"PRODUCT", 1, Many, false, fnProduct},
        FunctionDef{u"RADIANS", 1, 1, false, fnRadians},
        FunctionDef{u"RAND", 0, 0, true, fnRand},
        FunctionDef{u"ROUND", 2, 2, false, fnRound},
        FunctionDef{u"ROUNDDOWN", 2, 2, false, fnRoundDown},
        FunctionDef{u"ROUNDUP", 2, 2, false, fnRoundUp},
        FunctionDef{u"SIGN", 1, 1, false, fnSign},
        FunctionDef{u"SIN", 1, 1, false, fnSin},
        FunctionDef{u"SINH", 1, 1, false, fnSinh},
        FunctionDef{u"SQRT", 1, 1, false, fnSqrt},
        FunctionDef{u"SUM", 1, Many, false, fnSum},
        FunctionDef{u"SUMSQ", 1, Many, false, fnSumSq},
        FunctionDef{u"TAN", 1, 1, false, fnTan},
        FunctionDef{u"TANH", 1, 1, false, fnTanh},
        FunctionDef{u"TRUNC", 1, 2, false, fnRoundDown}, // digits 0 when left out
};

} // namespace

// The span points into the constant table, which lives as long as the program, so callers may keep
// it.
std::span<const FunctionDef> mathFunctions()
{
    return Functions;
}

} // namespace qx::platform::grid
