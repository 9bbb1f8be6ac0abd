// The search assistant's work on query text: the tokens read into its fields, a field's token
// written back, keywords switched on and off, word and date criteria added, the date field
// checked and the text tidied on Apply.
#include <features/search/SearchAssistQuery.h>

#include <support/QtGtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace qx;
namespace Q = SearchAssistQuery;

TEST(SearchAssistQuery, TheTokensOfAQueryFillTheFields)
{
    const struct
    {
        const char *name;
        QString query;
        // Expected text of the description token. When a query holds several, the last one counts;
        // an unclosed token, or one with a lower-case letter, leaves the field empty.
        QString description;
        QString comment;
        // Keywords are collected in a list, unlike the single-valued description and comment. In
        // "{K:a {D:b}" the one closing brace goes to the description, so no keyword results.
        QStringList keywords;
    } cases[] = {
            {"description, word and keyword", u"{D:Offer} +apple {K:Invoice}"_s, u"Offer"_s, {},
             {u"Invoice"_s}},
            {"an unclosed token", u"apple {D:Offer"_s, {}, {}, {}},
            {"a brace with nothing open", u"apple } {C:urgent}"_s, {}, u"urgent"_s, {}},
            {"a later token wins", u"{D:first} {D:second}"_s, u"second"_s, {}, {}},
            {"a brace closes the description before a keyword", u"{K:a {D:b}"_s, u"b"_s, {}, {}},
            {"lower-case letters are no token", u"{d:Offer}"_s, {}, {}, {}},
            {"other braces are text", u"{X:y} {C:z}"_s, {}, u"z"_s, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const Q::Tokens t = Q::ReadTokens(c.query);
        EXPECT_EQ(t.fields[Q::Description], c.description);
        // The tag is the whole token as it stands in the query, braces included, and is empty when
        // the field is. ChangeField takes such a tag to find the token it has to replace.
        EXPECT_EQ(t.tags[Q::Description],
                  c.description.isEmpty() ? QString() : u"{D:"_s + c.description + u'}');
        EXPECT_EQ(t.fields[Q::Comment], c.comment);
        EXPECT_EQ(t.keywords, c.keywords);
    }
}

TEST(SearchAssistQuery, AFieldsChangeReplacesItsTokenInAnyCaseAndEmptyingRemovesIt)
{
    // The tag goes in as the field's old token and comes out as its new one, so it has to be
    // carried from call to call.
    QString tag = u"{D:Offer}"_s;
    // Both spellings of the old token are replaced, not just the first, and the new value is
    // trimmed before it is put between the braces.
    QString query = Q::ChangeField(u"apple {d:OFFER} pear {D:offer}"_s, u'D', u" Angebot "_s, tag);
    EXPECT_EQ(query, u"apple {D:Angebot} pear {D:Angebot}"_s);
    EXPECT_EQ(tag, u"{D:Angebot}"_s);

    // This relies on the tag written by the call before. Each removed token takes a blank with it,
    // so no double blank stays between "apple" and "pear".
    query = Q::ChangeField(query, u'D', QString(), tag);
    EXPECT_EQ(query, u"apple pear"_s);
    EXPECT_TRUE(tag.isEmpty());

    // A first text appends its token; a field emptied without one keeps the query's blanks.
    query = Q::ChangeField(u"apple pear"_s, u'C', u"dringend"_s, tag);
    EXPECT_EQ(query, u"apple pear {C:dringend}"_s);
    // A fresh tag is needed, since the other one was just passed for the comment field.
    QString none;
    // Blanks alone count as an emptied field. The empty "{T:}" is removed although the tag names
    // no old token.
    EXPECT_EQ(Q::ChangeField(u"a b {T:}"_s, u'T', u"  "_s, none), u"a b"_s);
}

TEST(SearchAssistQuery, AKeywordsTokenIsAddedOnceAndRemovedWithItsBlank)
{
    const QString token = u"{K:Rechnung}"_s;
    EXPECT_EQ(Q::ToggleToken(u"apple"_s, token, true), u"apple {K:Rechnung}"_s);
    // Switching on a keyword that is already there returns the query unchanged, so repeated calls
    // do not pile up tokens.
    EXPECT_EQ(Q::ToggleToken(u"apple {K:Rechnung}"_s, token, true), u"apple {K:Rechnung}"_s);
    EXPECT_EQ(Q::ToggleToken(u"a {K:Rechnung} b"_s, token, false), u"a b"_s);
    // At the start of the query there is no blank before the token, so the one after it goes
    // instead.
    EXPECT_EQ(Q::ToggleToken(u"{K:Rechnung} b"_s, token, false), u"b"_s);
    // Typed by hand in another case it is not the keyword's.
    EXPECT_EQ(Q::ToggleToken(u"a {k:rechnung}"_s, token, false), u"a {k:rechnung}"_s);
}

TEST(SearchAssistQuery, CriteriaAreAddedWithTheirOperators)
{
    using Order = QueryDate::DateOrder;
    // The number picks the operator: 0 gives "+", 1 gives "~" and 2 gives "-". Text with a blank
    // inside is put in quotes so that it stays one phrase.
    EXPECT_EQ(Q::AddWord(u"apple"_s, 0, u"two words"_s), u"apple +\"two words\""_s);
    // Quotes and outer blanks typed into the field are stripped, and the query's own trailing
    // blank serves as the separator instead of being doubled.
    EXPECT_EQ(Q::AddWord(u"apple "_s, 2, u" \"pear\" "_s), u"apple -pear"_s);
    // An empty query still gets the separating blank in front; Tidy trims such blanks.
    EXPECT_EQ(Q::AddWord(QString(), 1, u"pear"_s), u" ~pear"_s);
    // Null means there was nothing to add, which differs from returning the query unchanged.
    EXPECT_TRUE(Q::AddWord(u"apple"_s, 0, u" \"\" "_s).isNull());
    // In these calls 3 and 4 put the date in brackets, which the parser reads as the created date,
    // and 7 leaves them off, which makes it the modified date.
    EXPECT_EQ(Q::AddDate(u"apple"_s, 4, u"12.05.24"_s, Order::DayMonthYear), u"apple >[12.05.24]"_s);
    EXPECT_EQ(Q::AddDate(u"apple"_s, 7, u"12.05.24"_s, Order::DayMonthYear), u"apple >12.05.24"_s);
    // Where dates are read month first, the field's day and month change places.
    EXPECT_EQ(Q::AddDate(u"apple"_s, 3, u"12.05.24"_s, Order::MonthDayYear), u"apple =[05.12.24]"_s);
    EXPECT_TRUE(Q::AddDate(u"apple"_s, 3, u"__.__.__"_s, Order::DayMonthYear).isNull());
}

TEST(SearchAssistQuery, TheDateFieldCompletesTheYearAndResetsWhatIsNoDate)
{
    // A fixed day keeps the completed year stable: "12.05.__" becomes "12.05.24" whenever the test
    // runs.
    const QDate today(2024, 5, 20);
    const struct
    {
        const char *name;
        QString typed;
        // Empty means the field is reset. A missing year is filled in only when day and month are
        // complete, so "12.0_.__" is dropped rather than completed.
        QString kept;
    } cases[] = {
            {"a complete date", u"12.05.23"_s, u"12.05.23"_s},
            {"no year", u"12.05.__"_s, u"12.05.24"_s},
            {"month 13", u"12.13.24"_s, {}},
            {"a day that does not exist", u"31.02.24"_s, {}},
            {"the 29th of February of a leap year", u"29.02.24"_s, u"29.02.24"_s},
            {"a month half typed", u"12.0_.__"_s, {}},
            {"nothing typed", u"__.__.__"_s, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Q::CheckDate(c.typed, today), c.kept);
    }
    EXPECT_TRUE(Q::IsCompleteDate(u"12.05.24"_s));
    // A half-typed year is not complete, even though day and month are.
    EXPECT_FALSE(Q::IsCompleteDate(u"12.05.2_"_s));
}

TEST(SearchAssistQuery, ApplyTrimsAndDropsTheOperatorOfALoneCriterion)
{
    const struct
    {
        QString query;
        // A leading "+" or "~" is dropped when one plain word is all there is. The "-" stays,
        // since without it the query would ask for the opposite. With two criteria just the outer
        // blanks go, and a quoted phrase keeps its "+".
        QString tidy;
    } cases[] = {
            {u" +apple "_s, u"apple"_s},
            {u"~apple"_s, u"apple"_s},
            {u"-apple"_s, u"-apple"_s},
            {u" +apple +pear"_s, u"+apple +pear"_s},
            {u"+\"two words\""_s, u"+\"two words\""_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.query.toStdString());
        EXPECT_EQ(Q::Tidy(c.query), c.tidy);
    }
}
