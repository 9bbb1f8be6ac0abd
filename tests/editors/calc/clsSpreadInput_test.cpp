// The tests of typed input that decide what a typed cell becomes.
#include <editors/calc/clsSpread.h>

#include <support/QtGtest.h>

#include <QLocale>

#include <functional>

using namespace Qt::Literals::StringLiterals;
using qx::clsSpread;

namespace {

// Turns an answer into text, so that yes/no checks, rewritten dates and decimal counts can share
// the one QString column of the case table.
QString yesNo(bool b)
{
    return b ? u"true"_s : u"false"_s;
}

// Takes its text by value because IsDateText may rewrite it: "1.2.2024" comes back as "01.02.24",
// and the result "true 01.02.24" shows both the answer and the rewritten text.
QString dateText(QString text)
{
    // The call needs a statement of its own. Inside the concatenation below, the text could be
    // read before the call had rewritten it.
    const bool isDate = clsSpread::IsDateText(text);
    return yesNo(isDate) + u" "_s + text;
}

QString places(const QString &text)
{
    // No case expects 99, so a call that left the number untouched would show up as "99" instead
    // of passing as "0".
    quint8 n = 99;
    clsSpread::DecimalPlaces(text, n);
    return QString::number(n);
}

// German regional settings for the dates: day first, "." between the parts.
class GermanDates final
{
public:
    // Changes the default locale of the whole process. m_was is initialised before this body runs,
    // so it holds the previous default, which the destructor puts back.
    GermanDates() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    ~GermanDates() { QLocale::setDefault(m_was); }

private:
    QLocale m_was;
};

} // namespace

TEST(clsSpreadInput, EachTestAnswersAsTheGridTypesTypedText)
{
    // Has to live until the end of the loop: the lambdas in the table run there, not while the
    // table is being built. Day first makes "1.2.2024" the first of February.
    const GermanDates dates;
    const struct
    {
        const char *name;
        // Every lambda has its own type; std::function gives them a common one and delays the call
        // until the loop has set the trace with the case's name.
        std::function<QString()> actual;
        QString expected;
    } cases[] = {
            {"function after = to its English upper case",
             [] { return clsSpread::CellFormelDeuEngl(u"=sum(a1:a3)"_s, true); },
             u"SUM(a1:a3)"_s},
            {"blank after = dropped, names after ( too",
             [] { return clsSpread::CellFormelDeuEngl(u"= round(sum(A1:A3);2)"_s, false); },
             u"ROUND(SUM(A1:A3);2)"_s},
            {"name after a list separator stays as typed",
             [] { return clsSpread::CellFormelDeuEngl(u"=IF(A1,sum(B1),0)"_s, true); },
             u"IF(A1,sum(B1),0)"_s},
            {"= alone is empty", [] { return clsSpread::CellFormelDeuEngl(u"="_s, true); }, u""_s},
            {"a longer name is not taken for a shorter one",
             [] { return clsSpread::CellFormelDeuEngl(u"=sumsq(a1)*rounddown(b1;1)"_s, true); },
             u"SUMSQ(a1)*ROUNDDOWN(b1;1)"_s},
            {"names after operators",
             [] { return clsSpread::CellFormelDeuEngl(u"=1+abs(-2)^max(3)"_s, true); },
             u"1+ABS(-2)^MAX(3)"_s},
            {"text function leads",
             [] { return yesNo(clsSpread::IsTextFormula(u"LEFT(A1,2)"_s)); },
             u"true"_s},
            {"only the leading function counts",
             [] { return yesNo(clsSpread::IsTextFormula(u"SUM(A1)+LEFT(B1,2)"_s)); },
             u"false"_s},
            {"text functions in upper case only",
             [] { return yesNo(clsSpread::IsTextFormula(u"left(A1,2)"_s)); },
             u"false"_s},
            {"no function", [] { return yesNo(clsSpread::IsTextFormula(u"A1+B1"_s)); }, u"false"_s},
            {"TODAY with its parenthesis",
             [] { return yesNo(clsSpread::IsThisFormula(u"TODAY()+1"_s, u"TODAY"_s)); },
             u"true"_s},
            {"TODAY without one",
             [] { return yesNo(clsSpread::IsThisFormula(u"TODAY+1"_s, u"TODAY"_s)); },
             u"false"_s},
            {"time 12:30", [] { return yesNo(clsSpread::IsTimeText(u"12:30"_s)); }, u"true"_s},
            {"time 9:30 is too short",
             [] { return yesNo(clsSpread::IsTimeText(u"9:30"_s)); },
             u"false"_s},
            {"time with seconds is too long",
             [] { return yesNo(clsSpread::IsTimeText(u"12:30:00"_s)); },
             u"false"_s},
            {"no such time", [] { return yesNo(clsSpread::IsTimeText(u"25:61"_s)); }, u"false"_s},
            {"date 1.2.2024 becomes the short date",
             [] { return dateText(u"1.2.2024"_s); },
             u"true 01.02.24"_s},
            {"date with commas", [] { return dateText(u"1,2,2024"_s); }, u"true 01.02.24"_s},
            {"one separator is no date", [] { return dateText(u"1.2"_s); }, u"false 1.2"_s},
            {"mixed separators are no date",
             [] { return dateText(u"1.2,2024"_s); },
             u"false 1.2,2024"_s},
            {"no such day", [] { return dateText(u"31.2.2024"_s); }, u"false 31.2.2024"_s},
            {"decimals after the comma", [] { return places(u"3,125"_s); }, u"3"_s},
            {"no comma, no decimals", [] { return places(u"12"_s); }, u"0"_s},
            {"comma at the end", [] { return places(u"12,"_s); }, u"0"_s},
    };
    // A failed EXPECT does not end the loop, so one run reports every case that differs, each
    // under its own name.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.actual(), c.expected);
    }
}
