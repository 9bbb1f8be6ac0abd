// Captions of report list cells: the small markup read into plain and bold runs, and texts that
// only look like markup staying as written.
#include <platform/reportlist/ReportText.h>

#include <support/QtGtest.h>

using namespace Qt::Literals::StringLiterals;
using qx::platform::ReportText;

namespace {

// "*...*" marks a bold run in the expected text.
QString runsOf(const ReportText &text)
{
    // Each bold run gets its own pair of stars, so two bold runs side by side would read "*a**b*".
    // An expected "*abc*" therefore also demands that the pieces were joined into one run.
    QString shown;
    for (const ReportText::Run &r : text.runs())
        shown += r.bold ? u'*' + r.text + u'*' : r.text;
    return shown;
}

} // namespace

TEST(ReportText, MarkupGivesPlainAndBoldRuns)
{
    // Known tags vanish and known entities become their characters; unknown tags and entities stay
    // as text. Broken markup still gives a result: an unclosed Bold lasts to the end, and a stray
    // closing tag is dropped. In the nested case the inner closing tag does not end the outer
    // Bold, so c is bold and only d is plain.
    const struct
    {
        const char16_t *name;
        QString markup;
        QString runs;
    } cases[] = {
            {u"snippet", u"<TextBlock>ab <Bold>cd</Bold> ef</TextBlock>"_s, u"ab *cd* ef"_s},
            {u"entities", u"<TextBlock>a &lt;b&gt; &amp; &quot;c&quot;</TextBlock>"_s,
             u"a <b> & \"c\""_s},
            {u"entity in bold", u"<Bold>x&amp;y</Bold>"_s, u"*x&y*"_s},
            {u"unknown tag stays text", u"<TextBlock><i>k</i></TextBlock>"_s, u"<i>k</i>"_s},
            {u"lone ampersand", u"Fish & Chips &nbsp;"_s, u"Fish & Chips &nbsp;"_s},
            {u"unclosed bold", u"a<Bold>b"_s, u"a*b*"_s},
            {u"stray closing bold", u"a</Bold>b"_s, u"ab"_s},
            {u"nested bold", u"<Bold>a<Bold>b</Bold>c</Bold>d"_s, u"*abc*d"_s},
            {u"umlauts", u"<TextBlock>Müller <Bold>Straße</Bold></TextBlock>"_s,
             u"Müller *Straße*"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.name).toStdString());
        EXPECT_EQ(runsOf(ReportText::fromMarkup(c.markup)), c.runs);
    }
}

TEST(ReportText, PlainTextKeepsMarkupAsWritten)
{
    // plain() resolves neither tags nor entities, so the text comes back character for character
    // and has no bold run to format.
    const QString title = u"<Bold>Offer</Bold> &amp; <b>x</b>"_s;
    const ReportText text = ReportText::plain(title);
    EXPECT_EQ(text.toPlainText(), title);
    EXPECT_FALSE(text.hasBold());
    EXPECT_TRUE(text.formats().isEmpty());
}

TEST(ReportText, FormatsCoverTheBoldRunsOfThePlainText)
{
    ReportText text;
    // append() returns the text, so calls can be chained; without the second argument a run is
    // plain. The runs start at 0, 2, 5 and 6, so the two bold ones cover 2 to 4 and 6.
    text.append(u"ab"_s).append(u"cde"_s, true).append(u"f"_s).append(u"g"_s, true);
    EXPECT_EQ(text.toPlainText(), u"abcdefg"_s);
    const auto formats = text.formats();
    ASSERT_EQ(formats.size(), 2);
    EXPECT_EQ(formats.at(0).start, 2);
    EXPECT_EQ(formats.at(0).length, 3);
    EXPECT_EQ(formats.at(1).start, 6);
    EXPECT_EQ(formats.at(1).length, 1);
}
