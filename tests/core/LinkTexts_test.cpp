// What the Create Link dialog's address becomes as a stored link target.
#include <core/LinkTexts.h>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

TEST(LinkTexts, TheStoredTargetGetsItsPrefixOrSeparatorOnce)
{
    // A prefix already typed is recognised in any case and kept as typed: MAILTO: stays in
    // capitals and gets no second mailto:. A folder gets a slash only if it does not end in one,
    // and a web address passes unchanged.
    const struct
    {
        const char *name;
        QString kind;
        QString address;
        QString stored;
    } cases[] = {
            {"mail address", u"LinkEMail"_s, u"anna@example.org"_s, u"mailto:anna@example.org"_s},
            {"mail typed with mailto", u"LinkEMail"_s, u"MAILTO:anna@example.org"_s,
             u"MAILTO:anna@example.org"_s},
            {"folder", u"LinkFolder"_s, u"/home/anna/docs"_s, u"/home/anna/docs/"_s},
            {"folder with separator", u"LinkFolder"_s, u"docs/"_s, u"docs/"_s},
            {"web address", u"LinkURL"_s, u"http://example.org"_s, u"http://example.org"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(qx::LinkTexts::StoredTarget(c.kind, c.address), c.stored);
    }
}
