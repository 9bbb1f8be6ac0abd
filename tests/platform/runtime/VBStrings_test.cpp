/*
 * Checks the Basic string functions on QString: searching, cutting, trimming and pattern matching.
 * Positions count from one and 0 means not found, unlike the indexes of QString. Starts and
 * lengths outside the text give a shorter or empty result, or 0, and no error.
 */
#include <platform/runtime/VBStrings.h>

#include <support/QtGtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace qx::platform::vb;

TEST(VBStrings, InStrCountsFromOne)
{
    // The result counts from the beginning of the text, not from start: the second a of abcabc is
    // 4 even when the search begins at 3. An empty search text is found at start as long as start
    // lies within the text. In Straße Ärger the ß has to count as one character, or the match
    // would not be at 8.
    const struct
    {
        qsizetype start;
        QString text, find;
        CompareMethod compare;
        qsizetype out;
    } cases[] = {
            {1, u"Hallo Welt"_s, u"Welt"_s, vbBinaryCompare, 7},
            {1, u"Hallo Welt"_s, u"welt"_s, vbBinaryCompare, 0},
            {1, u"Hallo Welt"_s, u"WELT"_s, vbTextCompare, 7},
            {1, u"Straße Ärger"_s, u"ärger"_s, vbTextCompare, 8},
            {3, u"abcabc"_s, u"a"_s, vbBinaryCompare, 4},
            {0, u"abc"_s, u"a"_s, vbBinaryCompare, 1},
            {3, u"abc"_s, u""_s, vbBinaryCompare, 3},
            {4, u"abc"_s, u""_s, vbBinaryCompare, 0},
            {1, u""_s, u""_s, vbBinaryCompare, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE((c.text + u" / "_s + c.find).toStdString());
        EXPECT_EQ(InStr(c.start, c.text, c.find, c.compare), c.out);
    }
}

TEST(VBStrings, InStrRevFindsTheLastMatchEndingAtStart)
{
    EXPECT_EQ(InStrRev(u"a|b|c"_s, u"|"_s), 4);
    // The whole match has to end at or before start: from 3 the bar at 4 is out of reach and the
    // one at 2 is found.
    EXPECT_EQ(InStrRev(u"a|b|c"_s, u"|"_s, 3), 2);
    EXPECT_EQ(InStrRev(u"a|b|c"_s, u"x"_s), 0);
    EXPECT_EQ(InStrRev(u"abc"_s, u"BC"_s, -1, vbTextCompare), 2);
    // A start beyond the end of the text finds nothing, while -1 stands for the end.
    EXPECT_EQ(InStrRev(u"abc"_s, u"c"_s, 9), 0);
}

TEST(VBStrings, MidLeftRightClampInsteadOfFailing)
{
    EXPECT_EQ(Mid(u"Quillbox"_s, 1, 5), u"Quill"_s);
    EXPECT_EQ(Mid(u"Quillbox"_s, 6), u"box"_s);
    EXPECT_EQ(Mid(u"Quillbox"_s, 20), u""_s);
    EXPECT_EQ(Mid(u"Quillbox"_s, 7, 99), u"ox"_s);
    EXPECT_EQ(Left(u"abc"_s, 5), u"abc"_s);
    EXPECT_EQ(Right(u"abc"_s, 2), u"bc"_s);
    EXPECT_EQ(Right(u"abc"_s, -1), u""_s);
}

TEST(VBStrings, TrimRemovesBlanksOnly)
{
    EXPECT_EQ(Trim(u"  Memo  "_s), u"Memo"_s);
    // The tab and the line break at the ends protect the blank next to the tab.
    EXPECT_EQ(Trim(u"\t Memo\r\n"_s), u"\t Memo\r\n"_s);
    EXPECT_EQ(Trim(u"   "_s), u""_s);
    EXPECT_EQ(Trim(u""_s), u""_s);
}

TEST(VBStrings, LikeMatchesWildcardsDigitsAndLists)
{
    // Brackets make a wildcard literal, so a[*]b matches only a real star. A star also matches
    // nothing at all, and a list that is not closed matches no text.
    const struct
    {
        QString text, pattern;
        CompareMethod compare;
        bool out;
    } cases[] = {
            {u"Memo.qxr"_s, u"*.qxr"_s, vbBinaryCompare, true},
            {u"Memo.QXR"_s, u"*.qxr"_s, vbBinaryCompare, false},
            {u"Memo.QXR"_s, u"*.qxr"_s, vbTextCompare, true},
            {u"a1"_s, u"?#"_s, vbBinaryCompare, true},
            {u"ab"_s, u"?#"_s, vbBinaryCompare, false},
            {u"F"_s, u"[A-Z]"_s, vbBinaryCompare, true},
            {u"F"_s, u"[!A-Z]"_s, vbBinaryCompare, false},
            {u"a*b"_s, u"a[*]b"_s, vbBinaryCompare, true},
            {u"axb"_s, u"a[*]b"_s, vbBinaryCompare, false},
            {u""_s, u"*"_s, vbBinaryCompare, true},
            {u"abc"_s, u"a*c*"_s, vbBinaryCompare, true},
            {u"abc"_s, u"[a"_s, vbBinaryCompare, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE((c.text + u" like "_s + c.pattern).toStdString());
        EXPECT_EQ(Like(c.text, c.pattern, c.compare), c.out);
    }
}
