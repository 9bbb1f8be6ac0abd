/*
 * Checks the conversion between Qt dates and OLE dates, where whole days count from 30 December
 * 1899 and the time of day is the fraction. The table is run in both directions, so each pair has
 * to survive the way back.
 */
#include <platform/runtime/VBDates.h>

#include <support/QtGtest.h>

using namespace qx::platform::vb;

TEST(VBDates, DayNumbersCountFromThe30thOfDecember1899)
{
    EXPECT_EQ(OleDayNumber(QDate(1899, 12, 30)), 0);
    EXPECT_EQ(OleDayNumber(QDate(1900, 1, 1)), 2);
    EXPECT_EQ(OleDayNumber(QDate(2001, 1, 1)), 36892);
    EXPECT_EQ(FromOleDayNumber(45000), QDate(2023, 3, 15));
}

TEST(VBDates, TimeIsTheFractionAndCountsAwayFromZeroBeforeTheEpoch)
{
    const struct
    {
        QDateTime dateTime;
        // Before the epoch the fraction is taken away from the day: six o'clock on day -1 is -1 -
        // 0.25 = -1.25, not -0.75.
        double ole;
    } cases[] = {
            {QDateTime(QDate(1899, 12, 30), QTime(6, 0)), 0.25},
            {QDateTime(QDate(1899, 12, 29), QTime(6, 0)), -1.25},
            {QDateTime(QDate(2001, 1, 1), QTime(18, 0)), 36892.75},
            {QDateTime(QDate(1899, 12, 28), QTime(0, 0)), -2.0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.dateTime.toString(Qt::ISODate).toStdString());
        EXPECT_DOUBLE_EQ(ToOleDate(c.dateTime), c.ole);
        EXPECT_EQ(FromOleDate(c.ole), c.dateTime);
    }
}

TEST(VBDates, AFractionJustBelowMidnightRoundsToTheNextDay)
{
    // 1e-10 of a day is under 9 microseconds, less than the millisecond QTime can hold.
    EXPECT_EQ(FromOleDate(1.0 - 1e-10), QDateTime(QDate(1899, 12, 31), QTime(0, 0)));
}
