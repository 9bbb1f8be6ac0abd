/*
 * Formats fixed times by pattern and compares the text. The locale is passed in, so the results do
 * not depend on the machine.
 */
#include <platform/runtime/FormatDate.h>

#include <support/QtGtest.h>

using namespace Qt::Literals::StringLiterals;
using qx::platform::FormatDate;

TEST(FormatDate, UserDefinedPatterns)
{
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    // Month 3 and minute 7 differ, so a mix-up shows: mm is the minute after hh and the month
    // elsewhere. y is the day of the year, 31 + 29 + 5 = 65; w counts Tuesday as 3, from Sunday.
    const QDateTime when(QDate(2024, 3, 5), QTime(14, 7, 9));
    const struct
    {
        QString pattern, text;
    } cases[] = {
            {u"yyyy-mm-dd"_s, u"2024-03-05"_s},
            {u"d.m.yy"_s, u"5.3.24"_s},
            {u"dd/mm/yyyy"_s, u"05/03/2024"_s},
            {u"hh:mm:ss"_s, u"14:07:09"_s},
            {u"h:nn AM/PM"_s, u"2:07 PM"_s},
            {u"hh:nn a/p"_s, u"02:07 p"_s},
            {u"dddd, mmmm d"_s, u"Tuesday, March 5"_s},
            {u"ddd mmm"_s, u"Tue Mar"_s},
            {u"\"Memo of\" yyyy"_s, u"Memo of 2024"_s},
            {u"\\d\\a\\y d"_s, u"day 5"_s},
            {u"q. \\Quarter"_s, u"1. Quarter"_s},
            {u"y"_s, u"65"_s},
            {u"w ww"_s, u"3 10"_s},
            {u"YYYY-MM-DD"_s, u"2024-03-05"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.pattern.toStdString());
        EXPECT_EQ(FormatDate(when, c.pattern, english), c.text);
    }
}

TEST(FormatDate, SlashIsTheLocalesDateSeparator)
{
    const QDateTime when(QDate(2024, 12, 24), QTime(0, 0));
    // The slashes in the pattern come out as dots with the German locale.
    EXPECT_EQ(FormatDate(when, u"dd/mm/yyyy"_s, QLocale(QLocale::German, QLocale::Germany)),
              u"24.12.2024"_s);
}
