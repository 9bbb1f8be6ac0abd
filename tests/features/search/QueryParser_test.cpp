// The search language read into terms, groups and highlight words, and its faults.
#include <features/search/CompiledQuery.h>
#include <features/search/QueryParser.h>

#include <support/QtGtest.h>

using namespace Qt::Literals::StringLiterals;
using qx::QueryDate::DateOrder;
using qx::QueryParser::Failure;
using qx::QueryParser::Parse;
using qx::QueryParser::ParsedQuery;
using qx::QueryParser::QueryTerm;

namespace {

// "+word", "-word" (not), "~+word" (begins an alternative), ">created 43831", "=modified 43831".
QStringList describeTerms(const ParsedQuery &q)
{
    QStringList out;
    for (const QueryTerm &t : q.terms) {
        // The mark for an alternative goes before the sign, so "~pear" in a query reads "~+pear"
        // here: one term that is both wanted and the start of a new alternative.
        QString s = t.beginsAlternative ? u"~"_s : QString();
        // A date term shows its comparison, which of the two dates it tests and the day as a
        // running number: 1.1.2020 is 43831 and 31.1.2020, thirty days on, is 43861. Its word and
        // its negated flag are left out, so expectations built on this text say nothing about
        // them.
        if (t.kind == QueryTerm::Kind::Date)
            s += t.comparison + (t.createdDate ? u"created "_s : u"modified "_s)
                 + QString::number(t.dayNumber);
        else
            s += (t.negated ? u"-"_s : u"+"_s) + t.word;
        out << s;
    }
    return out;
}

QStringList describeGroups(const ParsedQuery &q)
{
    QStringList out;
    // The kind is printed as the parser stored it. That is how a lower-case "{k:Invoice}" can be
    // seen to arrive as "K:Invoice", with the value's case untouched.
    for (const auto &g : q.groups)
        out << g.kind + u":"_s + g.value;
    return out;
}

// Builds numbered words that all differ, so words(3) is "w0 w1 w2". There is no blank at either
// end, which matters to the limit test, where an extra blank would count as a token of its own.
QString words(int count, const QString &separator = u" "_s)
{
    QStringList w;
    for (int i = 0; i < count; ++i)
        w << u"w%1"_s.arg(i);
    return w.join(separator);
}

TEST(QueryParser, ReadsWordsPhrasesOperatorsDatesAndGroups)
{
    const struct
    {
        const char *name;
        QString text;
        // Expected terms in the notation of describeTerms, in query order. An operator standing
        // alone joins the word after it, so "a + b" gives "+a" and "+b". At the end of the text it
        // has no word to join and leaves an empty term, "+" or "-".
        QStringList terms;
        QStringList groups;
        // Words to highlight. Wanted words and phrases are listed, negated ones and groups are
        // not. A date compared with "=" is listed as it was typed, one compared with "<" or ">" is
        // not. Duplicates are dropped by exact case: "apple ~apple Apple" keeps "apple" and
        // "Apple". A lone "%" is left out, although it is still a term, while "100%" is kept.
        QStringList hitWords;
    } cases[] = {
            {"TwoWords", u"apple pie"_s, {u"+apple"_s, u"+pie"_s}, {}, {u"apple"_s, u"pie"_s}},
            {"NotPhraseAndCreatedAfter",
             u"apple -\"green tea\" >[1.1.2020]"_s,
             {u"+apple"_s, u"-green tea"_s, u">created 43831"_s},
             {},
             {u"apple"_s}},
            {"OrAlternativeAndCommentGroup",
             u"apple ~pear {C:urgent}"_s,
             {u"+apple"_s, u"~+pear"_s},
             {u"C:urgent"_s},
             {u"apple"_s, u"pear"_s}},
            {"KeywordGroupKeepsCaseOfValue",
             u"{k:Invoice} paid"_s,
             {u"+paid"_s},
             {u"K:Invoice"_s},
             {u"paid"_s}},
            {"OperatorJoinedToNextWord", u"a + b"_s, {u"+a"_s, u"+b"_s}, {}, {u"a"_s, u"b"_s}},
            {"OperatorAlreadyJoined", u"a +b"_s, {u"+a"_s, u"+b"_s}, {}, {u"a"_s, u"b"_s}},
            {"DoubleBlankMakesAnEmptyToken", u"a  + b"_s, {u"+a"_s, u"+b"_s}, {}, {u"a"_s, u"b"_s}},
            {"FirstTermWithOrIsPlain", u"~a b"_s, {u"+a"_s, u"+b"_s}, {}, {u"a"_s, u"b"_s}},
            {"DateThatIsNoDate", u"=abc"_s, {u"+@\\-"_s}, {}, {u"@\\-"_s}},
            {"ModifiedOnDay", u"=1.1.2020"_s, {u"=modified 43831"_s}, {}, {u"1.1.2020"_s}},
            {"CreatedOnDay", u"=[1.1.2020]"_s, {u"=created 43831"_s}, {}, {u"[1.1.2020]"_s}},
            {"OneBracketIsEnoughForCreated", u"<[1.1.2020"_s, {u"<created 43831"_s}, {}, {}},
            {"IsoDate", u">2020-01-31"_s, {u">modified 43861"_s}, {}, {}},
            {"Apostrophe", u"O'Neil"_s, {u"+O'Neil"_s}, {}, {u"O'Neil"_s}},
            {"BarIsAnApostrophe", u"a|b"_s, {u"+a'b"_s}, {}, {u"a'b"_s}},
            {"TrailingPlusAddsEmptyWord", u"abc +"_s, {u"+abc"_s, u"+"_s}, {}, {u"abc"_s, u""_s}},
            {"TrailingMinusAddsEmptyNotWord", u"abc -"_s, {u"+abc"_s, u"-"_s}, {}, {u"abc"_s}},
            {"UnknownGroupIsIgnored", u"{X:abc}"_s, {}, {}, {}},
            {"GroupAfterMinusIsANotWord", u"-{K:abc}"_s, {u"-{K:abc}"_s}, {}, {}},
            {"PhraseAfterLetterLosesTheLetter", u"x\"abc\""_s, {u"+abc"_s}, {}, {u"abc"_s}},
            {"GroupAfterLetterIsAWord", u"x{a b}"_s, {u"+{a b}"_s}, {}, {u"{a b}"_s}},
            {"GroupValueNotTrimmedAfterCode", u"{D: Q1 }"_s, {}, {u"D: Q1"_s}, {}},
            {"EachHitWordOnce",
             u"apple ~apple Apple"_s,
             {u"+apple"_s, u"~+apple"_s, u"+Apple"_s},
             {},
             {u"apple"_s, u"Apple"_s}},
            {"PercentIsNoHitWord", u"% 100%"_s, {u"+%"_s, u"+100%"_s}, {}, {u"100%"_s}},
            {"TabIsAnOrdinaryCharacter", u"a\tb"_s, {u"+a\tb"_s}, {}, {u"a\tb"_s}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const ParsedQuery q = Parse(c.text, DateOrder::DayMonthYear);
        // EXPECT rather than ASSERT lets the remaining checks of a case run after one fails, so a
        // wrong parse shows its terms, groups and highlight words together.
        EXPECT_EQ(q.failure, Failure::None);
        EXPECT_EQ(describeTerms(q), c.terms);
        EXPECT_EQ(describeGroups(q), c.groups);
        EXPECT_EQ(q.hitWords, c.hitWords);
        // The check is for null, not for empty: a null history text is what a query with nothing
        // to search returns.
        EXPECT_FALSE(q.historyText.isNull());
    }
}

TEST(QueryParser, HistoryGetsTheTextWithItsOperatorsJoined)
{
    // Joining takes away one blank after the operator. "+ b" becomes "+b", but "-  c" has two
    // blanks and keeps one, because the minus joins the empty token between them.
    EXPECT_EQ(Parse(u"a + b -  c"_s, DateOrder::DayMonthYear).historyText, u"a +b - c"_s);
    // Blanks at the ends and the apostrophe come back unchanged, so the history text is not
    // trimmed.
    EXPECT_EQ(Parse(u" O'Neil "_s, DateOrder::DayMonthYear).historyText, u" O'Neil "_s);
}

TEST(QueryParser, TextWithoutAnythingToSearchIsNoQuery)
{
    // Blanks, lone operators, an empty phrase and the listed signs hold nothing to look for. The
    // letter "é" falls in the same class when it stands alone, unlike the "ä" and "ß" further
    // down.
    for (const QString &text :
         {u""_s, u"   "_s, u"+-~"_s, u"\"\""_s, u"é"_s, u"'|*?<>="_s, u"\t"_s}) {
        SCOPED_TRACE(text.toStdString());
        const ParsedQuery q = Parse(text, DateOrder::DayMonthYear);
        EXPECT_EQ(q.failure, Failure::NothingToSearch);
        EXPECT_TRUE(q.historyText.isNull());
        EXPECT_TRUE(q.hitWords.isEmpty());
        EXPECT_TRUE(q.terms.isEmpty());
    }
    // Here it is left open which other result comes back: the lone "{" need not parse without a
    // fault, it just must not count as nothing to search.
    for (const QString &text : {u"ä"_s, u"ß"_s, u"€"_s, u"{"_s, u"7"_s}) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_NE(Parse(text, DateOrder::DayMonthYear).failure, Failure::NothingToSearch);
    }
}

TEST(QueryParser, UnclosedPhraseOrGroupIsIncompleteButRecorded)
{
    // A quote or brace may be left open at the start, after a blank, after a minus or in the
    // middle of a word: in "a\"b" the quote opens a phrase that never ends.
    for (const QString &text :
         {u"abc \"def"_s, u"\"abc"_s, u"{K:abc"_s, u"a -{K:abc"_s, u"a\"b"_s, u"abc -\""_s}) {
        SCOPED_TRACE(text.toStdString());
        const ParsedQuery q = Parse(text, DateOrder::DayMonthYear);
        EXPECT_EQ(q.failure, Failure::Incomplete);
        // The faulty text is still handed to the history, exactly as typed. No text in this list
        // has an operator followed by a blank, so joining changes nothing.
        EXPECT_EQ(q.historyText, text);
    }
}

TEST(QueryParser, AtMost442TokensTheLastEmptyOneIncluded)
{
    const struct
    {
        const char *name;
        // The end of the text adds one empty token to the count. 440 words, the empty token of a
        // double blank, "x" and the end make 443, one too many; with 439 words it is 442 and
        // passes. A phrase counts once whatever its length: 440 + 1 + 1 = 442.
        QString text;
        Failure failure;
    } cases[] = {
            {"441WordsAndTheEndMake442", words(441), Failure::None},
            {"442WordsAndTheEndMake443", words(442), Failure::TokenLimit},
            {"DoubleBlankCounts", words(440) + u"  x"_s, Failure::TokenLimit},
            {"DoubleBlankWithinLimit", words(439) + u"  x"_s, Failure::None},
            {"PhraseIsOneToken", words(440) + u" \"a b c d\""_s, Failure::None},
            {"FarBeyond", words(1000), Failure::TokenLimit},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const ParsedQuery q = Parse(c.text, DateOrder::DayMonthYear);
        EXPECT_EQ(q.failure, c.failure);
        // Going over the limit does not cost the history its entry, just as with an unclosed
        // phrase.
        EXPECT_FALSE(q.historyText.isNull());
    }
}

TEST(QueryParser, FaultyQueryWarnsWithItsOwnText)
{
    // No parsing is needed here: the warning and its text follow from the failure field alone.
    qx::CompiledQuery incomplete;
    incomplete.failure = Failure::Incomplete;
    EXPECT_TRUE(incomplete.needsWarning());
    EXPECT_EQ(incomplete.FailureMessage(),
              u"The search term did not complete successfully.\r\rPlease check the search term or "
              "use the\rsearch wizard and repeat your search."_s);
    qx::CompiledQuery tooLong;
    tooLong.failure = Failure::TokenLimit;
    // The two messages already differ in their first sentence, which ends in "!" here and in "."
    // above.
    EXPECT_TRUE(tooLong.FailureMessage().startsWith(
            u"The search term did not complete successfully!\r\r"_s));
    EXPECT_EQ(qx::CompiledQuery::FailureTitle(), u"Error in the search term!"_s);
    qx::CompiledQuery nothing;
    nothing.failure = Failure::NothingToSearch;
    // A query with nothing to search carries a failure but raises no warning, so a failure other
    // than None is not in itself a reason to warn.
    EXPECT_FALSE(nothing.needsWarning());
}

TEST(QueryParser, DatesFollowTheRegionalOrder)
{
    using qx::QueryDate::ParseDate;
    const struct
    {
        QString text;
        DateOrder order;
        // A null QDate stands for text that must be refused. Days are not rolled over, so
        // 31.2.2020 is no date, and neither is text with a missing year or something after it.
        // Two-digit years fall into two centuries: 19 is 2019, but 30 is 1930. A date starting
        // with the year reads the same in either order.
        QDate date;
    } cases[] = {
            {u"1.2.2020"_s, DateOrder::DayMonthYear, QDate(2020, 2, 1)},
            {u"1/2/2020"_s, DateOrder::MonthDayYear, QDate(2020, 1, 2)},
            {u"31.12.19"_s, DateOrder::DayMonthYear, QDate(2019, 12, 31)},
            {u"1.1.30"_s, DateOrder::DayMonthYear, QDate(1930, 1, 1)},
            {u"2020-02-01"_s, DateOrder::MonthDayYear, QDate(2020, 2, 1)},
            {u"31.2.2020"_s, DateOrder::DayMonthYear, QDate()},
            {u"13/1/2020"_s, DateOrder::MonthDayYear, QDate()},
            {u"1.1"_s, DateOrder::DayMonthYear, QDate()},
            {u"abc"_s, DateOrder::DayMonthYear, QDate()},
            {u"1.1.2020 x"_s, DateOrder::DayMonthYear, QDate()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        // ParseDate returns an optional, and an empty one becomes the null QDate that the table
        // uses for refused text.
        EXPECT_EQ(ParseDate(c.text, c.order).value_or(QDate()), c.date);
    }
    EXPECT_EQ(qx::QueryDate::DateOrderOf(u"mm/dd/yyyy"_s), DateOrder::MonthDayYear);
    EXPECT_EQ(qx::QueryDate::DateOrderOf(u"dd/mm/yyyy"_s), DateOrder::DayMonthYear);
    // An empty format falls back to day first.
    EXPECT_EQ(qx::QueryDate::DateOrderOf(QString()), DateOrder::DayMonthYear);
}

} // namespace
