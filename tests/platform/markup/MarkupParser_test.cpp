// Reading label markup: tolerant of the texts' quirks, bounded on hostile input.
#include <platform/markup/MarkupDelegate.h>
#include <platform/markup/MarkupNode.h>


#include <support/CpuClock.h>
#include <support/QtGtest.h>

using namespace Qt::Literals::StringLiterals;
using qx::platform::MarkupNode;
using qx::platform::ParseMarkup;

TEST(MarkupParser, AttributesWithoutABlankBetweenThemAreBothRead)
{
    const MarkupNode root = ParseMarkup(
            u"<TextBlock Margin='-6,19,0,0'Foreground='#FF636366' FontSize='14'> ...or</TextBlock>"_s);
    // The returned root is a container of its own; the TextBlock written at the top level is its
    // child.
    ASSERT_EQ(root.children.size(), 1u);
    const MarkupNode &block = root.children[0];
    EXPECT_EQ(block.element, u"TextBlock"_s);
    EXPECT_EQ(block.attribute(u"Margin"_s), u"-6,19,0,0"_s);
    EXPECT_EQ(block.attribute(u"Foreground"_s), u"#FF636366"_s);
    EXPECT_EQ(block.attribute(u"FontSize"_s), u"14"_s);
    // The leading blank is part of the text and must not be trimmed.
    EXPECT_EQ(block.plainText(), u" ...or"_s);
}

TEST(MarkupParser, EntitiesAndBreaksBecomeText)
{
    const struct
    {
        const char *name;
        QString markup;
        QString text;
    } cases[] = {
            {"numbered no-break space", u"<TextBlock>a &#160; b</TextBlock>"_s, u"a \u00A0 b"_s},
            {"hex and named", u"<TextBlock>&#x41;&amp;&lt;&gt;</TextBlock>"_s, u"A&<>"_s},
            {"unknown entity kept", u"<TextBlock>&nope; &</TextBlock>"_s, u"&nope; &"_s},
            {"line breaks", u"<TextBlock>one<LineBreak/>two</TextBlock>"_s, u"one\ntwo"_s},
            {"text attribute", u"<TextBlock Text='Please choose:'/>"_s, u"Please choose:"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ParseMarkup(c.markup).plainText(), c.text);
    }
}

TEST(MarkupParser, BrokenNestingIsReadAsFarAsItGoes)
{
    const struct
    {
        const char *name;
        QString markup;
        QString text;
    } cases[] = {
            {"unclosed element", u"<StackPanel><TextBlock>open"_s, u"open"_s},
            {"stray end tag", u"</Border><TextBlock>x</TextBlock></Grid>y"_s, u"xy"_s},
            {"unclosed quote", u"<TextBlock Text='abc"_s, u"abc"_s},
            {"end of text inside a tag", u"<TextBlock Foreground="_s, QString()},
            {"lone angle bracket", u"<"_s, QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ParseMarkup(c.markup).plainText(), c.text);
    }
}

TEST(MarkupParser, DeepOrLongInputIsReadWithinASecond)
{
    // Two hundred thousand elements, none of them closed. One nested call per level, in parsing or
    // in any later walk over the tree, could exhaust the stack.
    QString deep;
    for (int i = 0; i < 200000; ++i)
        deep += u"<StackPanel>"_s;
    deep += u"end"_s;
    // The names a0 to a199999 all differ. Comparing each with those before it would take about 20
    // billion comparisons, far beyond the limit below.
    QString attributes = u"<TextBlock"_s;
    for (int i = 0; i < 200000; ++i)
        attributes += u" a"_s + QString::number(i) + u"='1'"_s;
    attributes += u"/>"_s;
    for (const QString &markup : {deep, attributes}) {
        // Processor time: what the reading costs, whatever else keeps the machine busy.
        qx::test::CpuClock clock;
        const MarkupNode root = ParseMarkup(markup);
        EXPECT_LT(clock.elapsed(), 1000);
        (void) qx::platform::MarkupToRichText(markup);
        // The clock is not restarted, so parsing and the conversion to rich text share one second.
        EXPECT_LT(clock.elapsed(), 1000);
    }
    // However the depth is handled, the text at the innermost level must not be lost.
    EXPECT_EQ(ParseMarkup(deep).plainText(), u"end"_s);
}

TEST(MarkupDelegate, ListEntriesShowRunsAsEscapedRichText)
{
    // The text is decoded on reading and escaped again on output, so &lt;b&gt; appears as
    // characters and not as a tag. The panel and the block leave no trace in the result; only the
    // coloured Run becomes a span.
    EXPECT_EQ(
            qx::platform::MarkupToRichText(
                    u"<StackPanel><TextBlock>ANSI <Run Foreground='gray'>(Default &lt;b&gt;)</Run>"
                    u"</TextBlock></StackPanel>"_s),
            u"ANSI <span style=\"color:#808080\">(Default &lt;b&gt;)</span>"_s);
}
