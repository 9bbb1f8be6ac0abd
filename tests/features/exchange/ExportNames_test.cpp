/*
 * Checks how memo titles become file names for an export. FileTitle turns a title into a single
 * path level, and UsedNames then keeps full names apart by numbering repeated claims. Claims build
 * on each other within one UsedNames object, so their order decides who gets the plain name.
 */
#include <features/exchange/ExportNames.h>

#include <support/QtGtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace qx;

namespace {

struct TitleCase
{
    // Also the suffix of the generated test name, so it must be unique and consist of letters and
    // digits.
    const char *name;
    QString title;
    QString file;
};

class FileTitles : public ::testing::TestWithParam<TitleCase>
{};

} // namespace

// Each forbidden character gives one underscore: in the second row ">" and the backslash become
// two. Trailing dots are cut, and a title with nothing left becomes "x", so ".." cannot lead to
// the parent folder.
TEST_P(FileTitles, BecomeOneFolderLevelWithoutForbiddenCharacters)
{
    EXPECT_EQ(ExportNames::FileTitle(GetParam().title), GetParam().file);
}

INSTANTIATE_TEST_SUITE_P(
        Titles,
        FileTitles,
        ::testing::Values(TitleCase{"SlashColonQuestion", u"a/b:c?"_s, u"a_b_c_"_s},
                          TitleCase{"AngleBracketsAndBackslash", u"<x>\\y"_s, u"_x__y"_s},
                          TitleCase{"ControlCharacters", u"a\tb\u0001c"_s, u"a_b_c"_s},
                          TitleCase{"TrailingDotsDropped", u"Notes.."_s, u"Notes"_s},
                          TitleCase{"OnlyDots", u"..."_s, u"x"_s},
                          TitleCase{"ParentFolderName", u".."_s, u"x"_s},
                          TitleCase{"Empty", u""_s, u"x"_s},
                          TitleCase{"OtherCharactersStay", u"Grüße & *|\""_s, u"Grüße & *|\""_s},
                          TitleCase{"InnerDotsStay", u"v1.2 notes"_s, u"v1.2 notes"_s}),
        [](const auto &info) { return std::string(info.param.name); });

TEST(UsedNames, ASecondAndThirdFileOfOneNameAreNumbered)
{
    ExportNames::UsedNames used;
    EXPECT_EQ(used.Claim(u"Root/Brief"_s, u"txt"_s), u"Root/Brief"_s);
    EXPECT_EQ(used.Claim(u"Root/Brief"_s, u"txt"_s), u"Root/Brief (2)"_s);
    EXPECT_EQ(used.Claim(u"Root/Brief"_s, u"txt"_s), u"Root/Brief (3)"_s);
}

// Case is ignored for title and extension when comparing, but the returned name keeps the spelling
// of its own claim.
TEST(UsedNames, TitlesDifferingInCaseClash)
{
    ExportNames::UsedNames used;
    used.Claim(u"Root/Brief"_s, u"txt"_s);
    EXPECT_EQ(used.Claim(u"Root/BRIEF"_s, u"TXT"_s), u"Root/BRIEF (2)"_s);
}

TEST(UsedNames, OnlyTheSameExtensionClashes)
{
    ExportNames::UsedNames used;
    used.Claim(u"Root/Plan"_s, u"txt"_s);
    EXPECT_EQ(used.Claim(u"Root/Plan"_s, u"xls"_s), u"Root/Plan"_s);
    EXPECT_EQ(used.Claim(u"Root/Plan"_s, u"txt"_s), u"Root/Plan (2)"_s);
    // A memo really titled "Plan (2)" does not take the numbered file's name.
    EXPECT_EQ(used.Claim(u"Root/Plan (2)"_s, u"txt"_s), u"Root/Plan (2) (2)"_s);
}
