// Reading link cells back and telling their kinds apart.
#include <editors/calc/LinkCell.h>

#include <support/QtGtest.h>

using namespace Qt::Literals::StringLiterals;
using qx::LinkCell;

// A cut-off formula still counts as a link: url("a.txt without its closing quote gives the target
// a.txt and an empty title, and a title cut short gives what is there of it. Read returns an empty
// optional for other formulas.
TEST(LinkCell, ReadsTargetAndTitleInAnyLetterCase)
{
    const struct
    {
        const char *name;
        QString formula;
        QString target;
        QString title;
    } cases[] = {
            {"lower case", u"url(\"http://example.org\",\"Example\")"_s, u"http://example.org"_s,
             u"Example"_s},
            {"capitals", u"URL(\"www.example.org\",\"Ex\")"_s, u"www.example.org"_s, u"Ex"_s},
            {"empty title", u"url(\"a.txt\",\"\")"_s, u"a.txt"_s, QString()},
            {"no closing quote", u"url(\"a.txt"_s, u"a.txt"_s, QString()},
            {"title cut short", u"url(\"a.txt\",\"Tit"_s, u"a.txt"_s, u"Tit"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const auto link = LinkCell::Read(c.formula);
        // ASSERT ends the test here, because the lines below dereference the optional.
        ASSERT_TRUE(link.has_value());
        EXPECT_EQ(link->target, c.target);
        EXPECT_EQ(link->title, c.title);
    }
    EXPECT_FALSE(LinkCell::Read(u"=SUM(A1:A2)"_s).has_value());
    // The target ends in a backslash and has to survive writing and reading unchanged, so neither
    // side may treat that backslash as special.
    const QString written = LinkCell::Formula(u"C:\\x\\"_s, u"Folder"_s);
    EXPECT_EQ(LinkCell::Read(written)->target, u"C:\\x\\"_s);
    EXPECT_EQ(LinkCell::Read(written)->title, u"Folder"_s);
}

TEST(LinkCell, KindsAreTestedInOrder)
{
    using K = LinkCell::Kind;
    const struct
    {
        const char *name;
        QString target;
        K kind;
    } cases[] = {
            {"https", u"HTTPS://example.org"_s, K::Web},
            {"www", u"www.example.org"_s, K::Web},
            {"ftp", u"ftp.example.org"_s, K::Web},
            {"plain address", u"anna@example.org"_s, K::EMail},
            {"mailto with colon", u"mailto:anna@example.org?subject=a:b"_s, K::EMail},
            {"at without dot is a file", u"anna@host"_s, K::FileOrFolder},
            {"address in a path is a file", u"C:\\a@b.txt"_s, K::FileOrFolder},
            {"memo link", u"L|M/home/a.qxr|{DB}|{EL}||"_s, K::MemoLink},
            {"folder", u"docs\\"_s, K::FileOrFolder},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LinkCell::KindOf(c.target), c.kind);
    }
}

TEST(LinkCell, MailAddressesAndRelativePaths)
{
    EXPECT_EQ(LinkCell::MailAddress(u"anna@example.org"_s), u"mailto:anna@example.org"_s);
    // Repeated prefixes shrink to a single lower-case one, whatever their letter case.
    EXPECT_EQ(LinkCell::MailAddress(u"mailto:MAILTO:anna@example.org"_s),
              u"mailto:anna@example.org"_s);
    EXPECT_TRUE(LinkCell::IsRelativePath(u"docs/a.txt"_s));
    EXPECT_FALSE(LinkCell::IsRelativePath(u"/home/a.txt"_s));
    EXPECT_FALSE(LinkCell::IsRelativePath(u"\\\\server\\a.txt"_s));
    EXPECT_FALSE(LinkCell::IsRelativePath(u"C:\\a.txt"_s));
}
