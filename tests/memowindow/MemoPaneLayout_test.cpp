/*
 * Checks two pure layout rules with tables of numbers, mostly at and around the limits: the width
 * of the search box beside the column, and whether the save tool keeps its caption. No window is
 * needed.
 */
#include <memowindow/MemoPaneLayout.h>

#include <support/QtGtest.h>

using namespace qx;
using platform::ToolStyle;

TEST(MemoPaneLayout, TheSearchBoxIsNarrowBesideANarrowColumnAndFollowsAWideOne)
{
    // Up to 2220 the width is fixed at 1050. From 2221 on it is the value less 1260, so 2221 gives
    // 961 and 3000 gives 1740.
    const struct
    {
        int a, width;
    } cases[] = {{0, 1050}, {1500, 1050}, {2220, 1050}, {2221, 961}, {3000, 1740}, {6000, 4740}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.a);
        EXPECT_EQ(MemoPaneLayout::SearchBoxWidth(c.a), c.width);
    }
}

TEST(MemoPaneLayout, TheSaveToolIsNarrowOnlyWhereTheBarsDoNotFitAndTheTextIsNotLocked)
{
    // The search box and the type bar together must fit into the format bar: 3000 + 12000 = 15000
    // just fits, 14999 does not. A lock other than 0 keeps the caption at any width.
    const struct
    {
        const char *name;
        int search, typeBar, formatBar, lock;
        ToolStyle style;
    } cases[] = {{"room for both", 3000, 12000, 20000, 0, ToolStyle::IconAndCaption},
                 {"exactly fitting", 3000, 12000, 15000, 0, ToolStyle::IconAndCaption},
                 {"too narrow", 3000, 12000, 14999, 0, ToolStyle::Automatic},
                 {"too narrow but locked", 3000, 12000, 9000, 1, ToolStyle::IconAndCaption},
                 {"too narrow, read only", 3000, 12000, 9000, -1, ToolStyle::IconAndCaption},
                 {"no type bar", 3000, 0, 2000, 0, ToolStyle::Automatic}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MemoPaneLayout::SaveToolStyle(c.search, c.typeBar, c.formatBar, c.lock), c.style);
    }
}
