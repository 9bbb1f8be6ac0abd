// Averages, extremes, spread and rank.
#include "FunctionGroups.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace qx::platform::grid {

namespace {

using fn::error;

constexpr int Many = 255;

Value fnAverage(FunctionArgs &a)
{
    std::vector<double> v;
    if (const Value e = a.numbers(v); !e.isEmpty())
        return e;
    // Without numbers the mean would be 0 / 0, so the error is returned before the division.
    if (v.empty())
        return error(ErrorCode::Div0);
    double sum = 0;
    for (double x : v)
        sum += x;
    return Value::number(sum / double(v.size()));
}

Value extreme(FunctionArgs &a, bool largest)
{
    std::vector<double> v;
    if (const Value e = a.numbers(v); !e.isEmpty())
        return e;
    // max_element and min_element return the end iterator for an empty list, which must not be
    // dereferenced; MAX and MIN give 0 then.
    if (v.empty())
        return Value::number(0);
    return Value::number(largest ? *std::max_element(v.begin(), v.end())
                                 : *std::min_element(v.begin(), v.end()));
}

Value fnMax(FunctionArgs &a)
{
    return extreme(a, true);
}

Value fnMin(FunctionArgs &a)
{
    return extreme(a, false);
}

Value fnMedian(FunctionArgs &a)
{
    std::vector<double> v;
    if (const Value e = a.numbers(v); !e.isEmpty())
        return e;
    if (v.empty())
        return error(ErrorCode::Num);
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    // An odd count has one middle value; an even one takes the mean of the two around the middle:
    // for 1, 2, 3, 10 that is (2 + 3) / 2 = 2.5.
    return Value::number(n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2);
}

// The value that occurs most often; of equally frequent ones the first; #N/A when none repeats.
Value fnMode(FunctionArgs &a)
{
    std::vector<double> v;
    if (const Value e = a.numbers(v); !e.isEmpty())
        return e;
    // Counting uses a sorted copy, where equal values lie together and a binary search finds both
    // ends of their run. v keeps the order of the arguments, which decides ties.
    std::vector<double> sorted = v;
    std::sort(sorted.begin(), sorted.end());
    auto frequency = [&](double x) {
        const auto [lo, hi] = std::equal_range(sorted.begin(), sorted.end(), x);
        return hi - lo;
    };
    double best = 0;
    // Starting at 1 means that a value must occur at least twice to win.
    std::ptrdiff_t bestCount = 1;
    for (double x : v) {
        const auto count = frequency(x);
        // Strictly greater, so the earlier value keeps a tie: 3, 5, 5, 3 gives 3.
        if (count > bestCount) {
            best = x;
            bestCount = count;
        }
    }
    return bestCount > 1 ? Value::number(best) : error(ErrorCode::NA);
}

// Variance of the sample (n - 1) or of the population (n).
Value variance(FunctionArgs &a, bool sample, bool root)
{
    std::vector<double> v;
    if (const Value e = a.numbers(v); !e.isEmpty())
        return e;
    const size_t n = v.size();
    // A sample of one would divide by n - 1 = 0. The test for zero also keeps the unsigned n - 1
    // from wrapping.
    if (n == 0 || (sample && n < 2))
        return error(ErrorCode::Div0);
    double mean = 0;
    for (double x : v)
        mean += x;
    mean /= double(n);
    // A second pass, since the deviations need the finished mean. For 2, 4, 6 the mean is 4 and
    // the squares add up to 8: the sample variance is 8 / 2 = 4, the population variance 8 / 3.
    double sum = 0;
    for (double x : v)
        sum += (x - mean) * (x - mean);
    const double var = sum / double(sample ? n - 1 : n);
    return Value::number(root ? std::sqrt(var) : var);
}

Value fnStdev(FunctionArgs &a)
{
    return variance(a, true, true);
}

Value fnStdevP(FunctionArgs &a)
{
    return variance(a, false, true);
}

Value fnVar(FunctionArgs &a)
{
    return variance(a, true, false);
}

Value fnVarP(FunctionArgs &a)
{
    return variance(a, false, false);
}

// RANK(number, reference, order): 1 for the largest (order 0) or the smallest (other orders).
Value fnRank(FunctionArgs &a)
{
    const auto x = a.number(0);
    if (!x.ok())
        return x.error;
    // The walk below reads the operand's range, so a list that is not a reference is refused
    // first.
    if (!a.isReference(1))
        return error(ErrorCode::Value);
    const auto order = a.number(2, 0);
    if (!order.ok())
        return order.error;
    // Counts only values strictly ahead of x, so equal values share a rank and the next one skips:
    // in 9, 7, 7, 5 both sevens rank 2 and the five ranks 4.
    int better = 0;
    bool found = false;
    Value failure;
    a.context().forEachValue(a.operand(1).range, [&](const Value &v) {
        if (v.isError()) {
            failure = v;
            return false;
        }
        // Texts, Booleans and empty cells take no part in the ranking.
        if (!v.isNumber())
            return true;
        if (v.asNumber() == x.value)
            found = true;
        else if (order.value == 0 ? v.asNumber() > x.value : v.asNumber() < x.value)
            ++better;
        return true;
    });
    if (!failure.isEmpty())
        return failure;
    // x itself must occur in the range, compared exactly; a number merely lying between two
    // entries gives #N/A.
    return found ? Value::number(better + 1) : error(ErrorCode::NA);
}

// The minimum of two arguments for RANK makes its order optional, and the handler then falls back
// to 0, largest first.
constexpr std::array Functions = {
        FunctionDef{u"AVERAGE", 1, Many, false, fnAverage},
        FunctionDef{u"MAX", 1, Many, false, fnMax},
        FunctionDef{u"MEDIAN", 1, Many, false, fnMedian},
        FunctionDef{u"MIN", 1, Many, false, fnMin},
        FunctionDef{u"MODE", 1, Many, false, fnMode},
        FunctionDef{u"RANK", 2, 3, false, fnRank},
        FunctionDef{u"STDEV", 1, Many, false, fnStdev},
        FunctionDef{u"STDEVP", 1, Many, false, fnStdevP},
        FunctionDef{u"VAR", 1, Many, false, fnVar},
        FunctionDef{u"VARP", 1, Many, false, fnVarP},
};

} // namespace

std::span<const FunctionDef> statisticFunctions()
{
    return Functions;
}

} // namespace qx::platform::grid
