// Annuities and depreciation. Payments out are negative, as spreadsheets sign them.
#include "FunctionGroups.h"

#include <array>
#include <cmath>

namespace qx::platform::grid {

namespace {

using fn::error;

// Reads the arguments as numbers, optional ones taking their fallback, and hands them to f.
template<typename F>
Value withNumbers(FunctionArgs &a, std::initializer_list<double> fallbacks, int required, F f)
{
    // Always five slots, so a fallback list may hold at most five entries; slots beyond a shorter
    // list stay 0.
    std::array<double, 5> v{};
    int i = 0;
    for (double fallback : fallbacks) {
        // Required arguments are read without a fallback, so their entries in the list only hold
        // the place. The first argument that fails, from the left, decides the error.
        const auto n = i < required ? a.number(i) : a.number(i, fallback);
        if (!n.ok())
            return n.error;
        v[size_t(i)] = n.value;
        ++i;
    }
    return f(v);
}

// PMT(rate, nper, pv, fv, type)
Value fnPmt(FunctionArgs &a)
{
    return withNumbers(a, {0, 0, 0, 0, 0}, 3, [](const std::array<double, 5> &v) {
        const auto [rate, nper, pv, fv, type] = v;
        if (nper == 0)
            return error(ErrorCode::Num);
        // Without interest the general formula would divide by f - 1 = 0, so the sum is spread
        // evenly: pv 1000 over 10 periods gives -100.
        if (rate == 0)
            return Value::number(-(pv + fv) / nper);
        const double f = std::pow(1 + rate, nper);
        // A type other than 0 puts payments at the start of a period, which earns one more period
        // of interest, hence the factor 1 + rate. With rate 0.1, nper 1 and pv 1000, f is 1.1 and
        // the result is -1100.
        return Value::number(-(rate * (fv + pv * f)) / ((1 + rate * (type != 0)) * (f - 1)));
    });
}

// FV(rate, nper, pmt, pv, type)
Value fnFv(FunctionArgs &a)
{
    return withNumbers(a, {0, 0, 0, 0, 0}, 3, [](const std::array<double, 5> &v) {
        const auto [rate, nper, pmt, pv, type] = v;
        // The general formula divides by rate, so zero interest is a plain sum.
        if (rate == 0)
            return Value::number(-(pv + pmt * nper));
        const double f = std::pow(1 + rate, nper);
        // With rate 0.1, nper 2 and pmt -100, f is 1.21 and the payments grow to 210.
        return Value::number(-(pv * f + pmt * (1 + rate * (type != 0)) * (f - 1) / rate));
    });
}

// PV(rate, nper, pmt, fv, type)
Value fnPv(FunctionArgs &a)
{
    return withNumbers(a, {0, 0, 0, 0, 0}, 3, [](const std::array<double, 5> &v) {
        const auto [rate, nper, pmt, fv, type] = v;
        if (rate == 0)
            return Value::number(-(fv + pmt * nper));
        const double f = std::pow(1 + rate, nper);
        // The same balance as in fnFv, solved for pv, hence the final division by f: rate 0.1,
        // nper 1 and pmt -110 give 100.
        return Value::number(-(fv + pmt * (1 + rate * (type != 0)) * (f - 1) / rate) / f);
    });
}

// NPER(rate, pmt, pv, fv, type)
Value fnNper(FunctionArgs &a)
{
    return withNumbers(a, {0, 0, 0, 0, 0}, 3, [](const std::array<double, 5> &v) {
        const auto [rate, pmt, pv, fv, type] = v;
        if (rate == 0) {
            // With neither interest nor payment the balance does not move, so no number of periods
            // can be given.
            if (pmt == 0)
                return error(ErrorCode::Num);
            return Value::number(-(pv + fv) / pmt);
        }
        const double p = pmt * (1 + rate * (type != 0));
        // This ratio is (1 + rate) to the power nper, so the logarithms below yield nper. Rate
        // 0.1, pmt -1100 and pv 1000 give -1100 / -1000 = 1.1, which is 1 period.
        const double ratio = (p - fv * rate) / (p + pv * rate);
        // Both logarithms need a positive operand. A ratio that is infinite or NaN from a zero
        // divisor and passes here still becomes #NUM! in Value::number.
        if (ratio <= 0 || rate <= -1)
            return error(ErrorCode::Num);
        return Value::number(std::log(ratio) / std::log(1 + rate));
    });
}

// SLN(cost, salvage, life): straight-line depreciation.
Value fnSln(FunctionArgs &a)
{
    return withNumbers(a, {0, 0, 0}, 3, [](const std::array<double, 5> &v) {
        if (v[2] == 0)
            return error(ErrorCode::Div0);
        return Value::number((v[0] - v[1]) / v[2]);
    });
}

// SYD(cost, salvage, life, period): sum-of-years'-digits depreciation.
Value fnSyd(FunctionArgs &a)
{
    return withNumbers(a, {0, 0, 0, 0}, 4, [](const std::array<double, 5> &v) {
        const auto [cost, salvage, life, period, unused] = v;
        Q_UNUSED(unused)
        if (life <= 0 || period <= 0 || period > life)
            return error(ErrorCode::Num);
        // The digits 1 to life add up to life * (life + 1) / 2. Cost 1000, salvage 100 and life 3
        // give 450, 300 and 150 for periods 1 to 3.
        return Value::number((cost - salvage) * (life - period + 1) * 2 / (life * (life + 1)));
    });
}

// DDB(cost, salvage, life, period, factor): declining balance at factor / life a period,
// never below the salvage value.
Value fnDdb(FunctionArgs &a)
{
    return withNumbers(a, {0, 0, 0, 0, 2}, 4, [](const std::array<double, 5> &v) {
        const auto [cost, salvage, life, period, factor] = v;
        if (cost < 0 || salvage < 0 || life <= 0 || period <= 0 || period > life || factor <= 0)
            return error(ErrorCode::Num);
        double rate = factor / life;
        double oldValue = 0;
        // At a rate of 1 or more the first period takes everything down to the salvage value and
        // later ones get 0. Setting oldValue directly avoids raising 0 to a negative power when
        // period is below 1.
        if (rate >= 1) {
            rate = 1;
            oldValue = period == 1 ? cost : 0;
        } else {
            oldValue = cost * std::pow(1 - rate, period - 1);
        }
        const double newValue = cost * std::pow(1 - rate, period);
        // Stops the book value at salvage. Cost 1000, salvage 100, life 5 and factor 2 give 240 in
        // period 2, but in period 5 only 129.6 - 100 = 29.6.
        const double depreciation = oldValue - std::max(newValue, salvage);
        return Value::number(std::max(depreciation, 0.0));
    });
}

// DB(cost, salvage, life, period, month): fixed declining balance with a rate rounded to three
// places; the first year counts month months, the year after the last the rest.
Value fnDb(FunctionArgs &a)
{
    return withNumbers(a, {0, 0, 0, 0, 12}, 4, [](const std::array<double, 5> &v) {
        const double cost = v[0], salvage = v[1], life = std::trunc(v[2]);
        const double period = std::trunc(v[3]), month = std::trunc(v[4]);
        // A period of life + 1 exists only when the first year is partial. The limit on life also
        // bounds the loop below.
        if (cost < 0 || salvage < 0 || life <= 0 || period < 1 || month < 1 || month > 12
            || period > life + (month < 12 ? 1 : 0) || life > 10000)
            return error(ErrorCode::Num);
        // Must come before the rate, which divides by cost.
        if (cost == 0)
            return Value::number(0);
        // Cost 10000, salvage 1000 and life 5 give 0.36904, rounded to 0.369.
        const double rate = std::round((1 - std::pow(salvage / cost, 1 / life)) * 1000) / 1000;
        double total = cost * rate * month / 12;
        double depreciation = total;
        // Each year depends on the total written off before it, so the years are run through in
        // order: 3690 in the first full year of that example, then 6310 * 0.369 = 2328.39.
        for (int p = 2; p <= int(period); ++p) {
            depreciation = (cost - total) * rate;
            // The closing year gets the months the first one left out, so month 6 halves it.
            if (p == int(life) + 1)
                depreciation *= (12 - month) / 12;
            total += depreciation;
        }
        return Value::number(depreciation);
    });
}

// The argument limits of each entry match its withNumbers call: the minimum is required, the
// maximum the length of the fallback list. Change them together.
constexpr std::array Functions = {
        FunctionDef{u"DB", 4, 5, false, fnDb},
        FunctionDef{u"DDB", 4, 5, false, fnDdb},
        FunctionDef{u"FV", 3, 5, false, fnFv},
        FunctionDef{u"NPER", 3, 5, false, fnNper},
        FunctionDef{u"PMT", 3, 5, false, fnPmt},
        FunctionDef{u"PV", 3, 5, false, fnPv},
        FunctionDef{u"SLN", 3, 3, false, fnSln},
        FunctionDef{u"SYD", 4, 4, false, fnSyd},
};

} // namespace

std::span<const FunctionDef> financeFunctions()
{
    return Functions;
}

} // namespace qx::platform::grid
