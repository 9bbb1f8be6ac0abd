/*
 * Exercises a shared text buffer, a substring replacement that can search one text and copy from
 * another, and a string sort that ignores case. The buffer is state behind free functions and
 * outlives a test, so each buffer test clears it before appending. The replacement and sort calls
 * work only on the strings and lists handed to them, and the tests compare those with fixed
 * results or a reference sort.
 */
#include <core/FastStringCopyUndReplaceBin.h>

#include <support/QtGtest.h>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;
namespace Fast = qx::FastStringCopyUndReplaceBin;

TEST(StringBuffer, AppendsBehindTheUsedPart)
{
    Fast::ClearBuffer();
    EXPECT_EQ(Fast::BufferCapacity(), 100);
    EXPECT_EQ(Fast::BufferText(), QString());
    Fast::AppendToBuffer(u"ab"_s);
    Fast::AppendToBuffer(u"cd"_s);
    EXPECT_EQ(Fast::BufferText(), u"abcd"_s);
    Fast::ClearBuffer();
    EXPECT_EQ(Fast::BufferText(), QString());
}

TEST(StringBuffer, GrowsToTwiceItsLengthPlusTheText)
{
    // Growth is twice the old capacity plus the appended length: 150 characters do not fit into
    // 100, so 2 * 100 + 150 = 350. Exactly 100 still fit, 101 do not and give 301. The 100 after
    // the 1200 also shows that clearing brings the capacity back down.
    const struct
    {
        qsizetype appended, capacity;
    } cases[] = {{150, 350}, {1000, 1200}, {100, 100}, {101, 301}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.appended);
        Fast::ClearBuffer();
        const QString text(c.appended, u'ä');
        Fast::AppendToBuffer(text);
        EXPECT_EQ(Fast::BufferCapacity(), c.capacity);
        EXPECT_EQ(Fast::BufferText(), text);
    }
}

TEST(StringBuffer, ManyAppendsKeepEveryPiece)
{
    // The pieces are 8 to 11 characters long and add up to 20890, so the buffer has to grow
    // several times while it already holds text.
    Fast::ClearBuffer();
    QString expected;
    for (int i = 0; i < 2000; ++i) {
        const QString piece = QString::number(i) + u"Müller|"_s;
        Fast::AppendToBuffer(piece);
        expected += piece;
    }
    EXPECT_EQ(Fast::BufferText(), expected);
}

TEST(FastReplace, ReplacesNonOverlappingOccurrences)
{
    const struct
    {
        // The search goes on behind each match and does not look at inserted text: "aaa" gives
        // "ba", and three apostrophes give six instead of an endless run. An empty search text
        // changes nothing.
        QString text, find, with, result;
    } cases[] = {
            {u"no apostrophes"_s, u"'"_s, u"''"_s, u"no apostrophes"_s},
            {u"'''"_s, u"'"_s, u"''"_s, u"''''''"_s},
            {u"aaa"_s, u"aa"_s, u"b"_s, u"ba"_s},
            {u"xaxbx"_s, u"x"_s, QString(), u"ab"_s},
            {u"abab"_s, u"ab"_s, u"xyz"_s, u"xyzxyz"_s},
            {u"a<b>&\"c\""_s, u"&"_s, u"&amp;"_s, u"a<b>&amp;\"c\""_s},
            {u"Größe"_s, u"ö"_s, u"oe"_s, u"Groeße"_s},
            {u"abcabc"_s, u"bc"_s, u"XY"_s, u"aXYaXY"_s}, // equal lengths
            {u"abc"_s, QString(), u"x"_s, u"abc"_s},
            {QString(), u"a"_s, u"b"_s, QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE((c.text + u" / "_s + c.find).toStdString());
        QString text = c.text;
        // One string is result, source and searched text at once, so the result must not be
        // written while the source is still being read.
        Fast::FastReplace(text, text, text, c.find, c.with);
        EXPECT_EQ(text, c.result);
    }
}

TEST(FastReplace, HonoursStartAndCount)
{
    const QString source = u"a.b.c.d"_s;
    QString result;
    // The start counts from 1. In "a.b.c.d" position 4 is the second dot, so the next call keeps
    // "a.b" and replaces the two dots from there on; a count of 0 replaces none.
    Fast::FastReplace(result, source, source, u"."_s, u"--"_s, 1, 2);
    EXPECT_EQ(result, u"a--b--c.d"_s);
    Fast::FastReplace(result, source, source, u"."_s, u"-"_s, 4, 0x7FFFFFFF);
    EXPECT_EQ(result, u"a.b-c-d"_s);
    Fast::FastReplace(result, source, source, u"."_s, u""_s, 1, 0);
    EXPECT_EQ(result, source);
}

TEST(FastReplace, FindsInSearchInAndWritesFromSource)
{
    // The positions come from the searched text; the characters from the source.
    QString result;
    Fast::FastReplace(result, u"Hello World"_s, u"hello world"_s, u"world"_s, u"there"_s);
    EXPECT_EQ(result, u"Hello there"_s);
}

TEST(SortStrings, SortsIgnoringCase)
{
    QStringList items{u"b"_s, u"A"_s, u"c"_s, u"a"_s};
    // Bounds of 0 and 0 stand for the whole list, not for the first element alone.
    Fast::SortStrings(items, 0, 0);
    ASSERT_EQ(items.size(), 4);
    EXPECT_EQ(items[0].toUpper(), u"A"_s);
    EXPECT_EQ(items[1].toUpper(), u"A"_s);
    EXPECT_EQ(items.mid(2), (QStringList{u"b"_s, u"c"_s}));
}

TEST(SortStrings, SortsLargeListsWithDuplicatesLikeAStableReference)
{
    QStringList items;
    // The numbers repeat every 97 steps, and the suffix changes case with them: i = 1 gives "62x"
    // and i = 98 gives "62X".
    for (int i = 0; i < 500; ++i)
        items << QString::number((i * 7919) % 97) + (i % 2 ? u"x"_s : u"X"_s);
    QStringList expected = items;
    // Items that differ only in case compare as equal and may land in either order, which is why
    // both sides are upper-cased below.
    std::sort(expected.begin(), expected.end(), [](const QString &a, const QString &b) {
        return a.toUpper() < b.toUpper();
    });
    Fast::SortStrings(items);
    for (qsizetype i = 0; i < items.size(); ++i)
        ASSERT_EQ(items[i].toUpper(), expected[i].toUpper()) << i;
}

TEST(SortStrings, SortsOnlyTheGivenRange)
{
    QStringList items{u"z"_s, u"d"_s, u"c"_s, u"b"_s, u"a"_s};
    // Both bounds are zero-based and inclusive: 1 to 3 sorts d, c, b and leaves the z and the a at
    // the ends.
    Fast::SortStrings(items, 1, 3);
    EXPECT_EQ(items, (QStringList{u"z"_s, u"b"_s, u"c"_s, u"d"_s, u"a"_s}));
}

TEST(SortStrings, OneElementOrEmptyRangeChangesNothing)
{
    QStringList one{u"x"_s};
    Fast::SortStrings(one);
    EXPECT_EQ(one, QStringList{u"x"_s});
    QStringList items{u"b"_s, u"a"_s, u"c"_s};
    Fast::SortStrings(items, 2, 1);
    EXPECT_EQ(items, (QStringList{u"b"_s, u"a"_s, u"c"_s}));
    QStringList empty;
    Fast::SortStrings(empty);
    EXPECT_TRUE(empty.isEmpty());
}
