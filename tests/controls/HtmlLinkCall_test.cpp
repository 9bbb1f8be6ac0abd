/*
 * Checks how the text of a link is turned into a call and how that call reaches a handler. The
 * parser splits the text into a name and an optional argument list, and the handler table takes
 * such a pair and runs the handler registered under the name. The table of cases pins down the
 * parser's treatment of blanks, quotes and missing parentheses; the second test covers lookup,
 * removal and the argument limit.
 */
#include <controls/html/HtmlLinkCall.h>

#include <support/QtGtest.h>

using namespace Qt::Literals::StringLiterals;
using qx::html::LinkHandlers;
using qx::html::mParseVBLink;

namespace {

TEST(HtmlLinkCall, CallTextsSplitIntoNameAndArguments)
{
    const struct
    {
        const char *what;
        QString text;
        QString name;
        // No value means that no argument was left, which covers a bare name, empty parentheses
        // and a lone comma. Empty arguments are dropped, so the list can be shorter than the
        // number of commas suggests.
        std::optional<QStringList> arguments;
    } cases[] = {
            {"two arguments", u"F(12, Hello)"_s, u"F"_s, QStringList{u"12"_s, u"Hello"_s}},
            {"a bare name keeps its case", u"Refresh"_s, u"Refresh"_s, std::nullopt},
            {"empty parentheses", u"F()"_s, u"F"_s, std::nullopt},
            {"only a comma", u"F(,)"_s, u"F"_s, std::nullopt},
            {"an empty first argument is dropped", u"F(,a)"_s, u"F"_s, QStringList{u"a"_s}},
            {"a quote protects the comma", u"F('a, b')"_s, u"F"_s, QStringList{u"a, b"_s}},
            {"a blank before the quote does not",
             u"F(1, 'a, b')"_s,
             u"F"_s,
             QStringList{u"1"_s, u"'a"_s, u"b'"_s}},
            {"a blank ends the name", u"F (a)"_s, u"F"_s, QStringList{u"(a"_s}},
            {"no closing parenthesis", u"F(a"_s, u"F"_s, QStringList{u"a"_s}},
            {"text after the parenthesis", u"F(a) b"_s, u"F"_s, QStringList{u"a"_s, u"b"_s}},
            {"an empty quoted text is dropped", u"F(\"\", x)"_s, u"F"_s, QStringList{u"x"_s}},
            {"leading blanks before the name", u"  G(1)"_s, u"G"_s, QStringList{u"1"_s}},
            {"a lone quote ends the parse", u"F(a, \", b)"_s, u"F"_s, QStringList{u"a"_s}},
            {"nothing at all", QString(), QString(), std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const qx::html::LinkCall call = mParseVBLink(c.text);
        EXPECT_EQ(call.name, c.name);
        EXPECT_EQ(call.arguments.has_value(), c.arguments.has_value());
        // Both sides are tested before they are read, so a mismatch is reported by the check above
        // without reading an empty optional.
        if (call.arguments && c.arguments) {
            EXPECT_EQ(*call.arguments, *c.arguments);
        }
    }
}

TEST(HtmlLinkCall, OnlyRegisteredHandlersRunAndWithAtMostEightArguments)
{
    LinkHandlers handlers;
    QList<QStringList> calls;
    handlers.add(u"Refresh"_s, [&](const QStringList &arguments) { calls << arguments; });

    EXPECT_FALSE(handlers.mCallParentMethod(u"Quit"_s, std::nullopt)) << "unknown names do nothing";
    EXPECT_FALSE(handlers.mCallParentMethod(QString(), std::nullopt));
    EXPECT_TRUE(calls.isEmpty());

    // Names are matched without regard to case, and a call without arguments reaches the handler
    // as an empty list.
    EXPECT_TRUE(handlers.mCallParentMethod(u"refresh"_s, std::nullopt));
    const QStringList eight = {u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s, u"6"_s, u"7"_s, u"8"_s};
    EXPECT_TRUE(handlers.mCallParentMethod(u"Refresh"_s, eight));
    // Nine arguments are not cut down to eight: the handler still runs, but with an empty list, as
    // the third entry below shows.
    EXPECT_TRUE(handlers.mCallParentMethod(u"Refresh"_s, eight + QStringList{u"9"_s}));
    EXPECT_EQ(calls, (QList<QStringList>{{}, eight, {}}));

    handlers.remove(u"REFRESH"_s);
    EXPECT_FALSE(handlers.contains(u"Refresh"_s));
    EXPECT_FALSE(handlers.mCallParentMethod(u"Refresh"_s, std::nullopt));
}

} // namespace
