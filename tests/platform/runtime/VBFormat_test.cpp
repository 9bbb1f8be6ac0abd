/*
 * Feeds patterns to Format and compares the text, first for dates, then for numbers, then for
 * variants, where the held value decides which of the two applies. The expected texts contain
 * English names and the separators of the C locale, so another locale would break them.
 */
#include <platform/runtime/VBFormat.h>

#include <support/QtGtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace qx::platform::vb;

// The tests run under the C locale: English names, "." and ",".
TEST(VBFormat, DatePatternsOfTheProgram)
{
    // Day 5 and month 3 differ, so a swap of the two shows; the hours after noon and just after
    // midnight test the twelve hour clock, where 0:05 is 12:05 am.
    const QDateTime afternoon(QDate(2024, 3, 5), QTime(14, 7, 9));
    const QDateTime morning(QDate(2001, 1, 30), QTime(0, 5, 0));
    // mm is the month, but the minutes right after hh, so hh:mm gives 14:07. For q w ww y, 5 March
    // 2024 lies in quarter 1, is weekday 3 counted from Sunday, in week 10, and day 31 + 29 + 5 =
    // 65 of the year.
    const struct
    {
        QDateTime dt;
        QString pattern, out;
    } cases[] = {
            {afternoon, u"dd.mm.yyyy"_s, u"05.03.2024"_s},
            {afternoon, u"mm/dd/yyyy"_s, u"03/05/2024"_s},
            {afternoon, u"hh:nn:ss"_s, u"14:07:09"_s},
            {afternoon, u"hh:nn:ss AM/PM"_s, u"02:07:09 PM"_s},
            {morning, u"hh:nn am/pm"_s, u"12:05 am"_s},
            {morning, u"h:n A/P"_s, u"12:5 A"_s},
            {afternoon, u"ddd, d. mmmm yy · hh:nn"_s, u"Tue, 5. March 24 · 14:07"_s},
            {afternoon, u"ddd, mmmm d, yy · hh:nn AM/PM"_s, u"Tue, March 5, 24 · 02:07 PM"_s},
            {afternoon, u"yyyy\\-dd\\-mm hh:nn:ss"_s, u"2024-05-03 14:07:09"_s},
            {afternoon, u"mm\\/dd\\/yyyy hh:nn:ss"_s, u"03/05/2024 14:07:09"_s},
            {afternoon, u"yymm"_s, u"2403"_s},
            {afternoon, u"yyyymmddhhnnss"_s, u"20240305140709"_s},
            {afternoon, u"hh:mm"_s, u"14:07"_s},
            {afternoon, u"dddd mmm"_s, u"Tuesday Mar"_s},
            {afternoon, u"\"Modified on \"dd.mm."_s, u"Modified on 05.03."_s},
            {afternoon, u"q w ww y"_s, u"1 3 10 65"_s},
            {afternoon, u"DD.MM.YYYY"_s, u"05.03.2024"_s},
            // The long time never names a time zone.
            {afternoon, u"ttttt"_s, u"14:07:09"_s},
            {afternoon, u"c"_s, u"5 Mar 2024 14:07:09"_s},
            {morning, u"Long Time"_s, u"00:05:00"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.pattern.toStdString());
        EXPECT_EQ(Format(c.dt, c.pattern), c.out);
    }
}

TEST(VBFormat, NumberPatternsRoundHalvesAwayFromZero)
{
    // 1.005 is stored as slightly less than its decimal text, yet has to give 1.01. Rounding comes
    // before grouping: 999.996 turns into 1,000.00. Sections split by semicolons serve positive,
    // negative and zero values, and the negative section writes its own sign, so -5 gives (5).
    const struct
    {
        double value;
        QString pattern, out;
    } cases[] = {
            {7, u"00000"_s, u"00007"_s},
            {123456, u"00000"_s, u"123456"_s},
            {2.5, u"0"_s, u"3"_s},
            {-2.5, u"0"_s, u"-3"_s},
            {1.005, u"0.00"_s, u"1.01"_s},
            {0.6944, u"###0.000"_s, u"0.694"_s},
            {1234.5, u"###0.00"_s, u"1234.50"_s},
            {0.25, u"#.##"_s, u".25"_s},
            {1.5, u"#.##"_s, u"1.5"_s},
            {1234567.891, u"#,##0.00"_s, u"1,234,567.89"_s},
            {999.996, u"#,##0.00"_s, u"1,000.00"_s},
            {0.125, u"0.0%"_s, u"12.5%"_s},
            {-5, u"0;(0)"_s, u"(5)"_s},
            {0, u"0;(0);\"none\""_s, u"none"_s},
            {42, u"\"No. \"0"_s, u"No. 42"_s},
            {12, u"00\\-00"_s, u"00-12"_s},
            {3, u"Fixed"_s, u"3.00"_s},
            {0.5, u""_s, u"0.5"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE((QString::number(c.value) + u" "_s + c.pattern).toStdString());
        EXPECT_EQ(Format(c.value, c.pattern), c.out);
    }
}

TEST(VBFormat, VariantsFormatByWhatTheyHold)
{
    // Text that reads as a number is formatted as one; other text comes back as it is, whatever
    // the pattern.
    EXPECT_EQ(Format(QVariant(u"17"_s), u"00000"_s), u"00017"_s);
    EXPECT_EQ(Format(QVariant(u"abc"_s), u"00000"_s), u"abc"_s);
    EXPECT_EQ(Format(QVariant(QDate(2024, 3, 5)), u"yymm"_s), u"2403"_s);
}
