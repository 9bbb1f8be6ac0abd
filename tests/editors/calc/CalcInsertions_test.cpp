// How an inserted date or time cell is shown, by the FormatDate and FormatTime settings.
#include <editors/calc/CalcInsertions.h>
#include <platform/grid/Sheet.h>

#include <support/QtGtest.h>

using namespace Qt::Literals::StringLiterals;
namespace G = qx::platform::grid;

namespace {

// Applies the layer that DateLayer or TimeLayer makes from a setting to cell (1, 1) of a new sheet
// and reads that cell's format back. The tests thereby check what a cell ends up with, not how the
// layer is built.
G::CellFormat formatOf(const G::FormatLayer &layer)
{
    G::Sheet sheet;
    sheet.applyFormat(G::CellRange::cell(1, 1), layer);
    return sheet.format(1, 1);
}

} // namespace

TEST(CalcInsertions, TheDateSettingGivesTheOrderAndTheYearDigits)
{
    // The order follows the sequence of day, month and year, and the month counts in small or
    // capital letters. Four letters for the year give four digits, so dd.mm.yy expects false. A
    // month written by name, as in dd. MMMM yyyy, has the order 0.
    const struct
    {
        const char *name;
        QString setting;
        int order;
        bool year4;
    } cases[] = {
            {"day, month name", u"dd. MMMM yyyy"_s, 0, true},
            {"day first", u"dd.mm.yy"_s, G::DateDayMonthYear, false},
            {"month first", u"MM/dd/yyyy"_s, G::DateMonthDayYear, true},
            {"year first", u"yyyy-mm-dd"_s, G::DateYearMonthDay, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const G::CellFormat f = formatOf(qx::CalcInsertions::DateLayer(c.setting));
        EXPECT_EQ(f.type, G::CellType::Date);
        EXPECT_EQ(f.dateOrder, c.order);
        EXPECT_EQ(f.dateYear4, c.year4);
    }
}

TEST(CalcInsertions, TheTimeSettingGivesTheClockAndTheSeconds)
{
    // The minutes are written nn, as mm means the month. AM/PM goes with the 12-hour clock, and
    // without ss no seconds are shown.
    const struct
    {
        const char *name;
        QString setting;
        bool hours24;
        bool seconds;
    } cases[] = {
            {"12 hours with seconds", u"hh:nn:ss AM/PM"_s, false, true},
            {"24 hours without seconds", u"HH:nn"_s, true, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const G::CellFormat f = formatOf(qx::CalcInsertions::TimeLayer(c.setting));
        EXPECT_EQ(f.type, G::CellType::Time);
        EXPECT_EQ(f.time24Hour, c.hours24);
        EXPECT_EQ(f.timeSeconds, c.seconds);
    }
}
