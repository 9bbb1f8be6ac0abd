/*
 * Exercises the text helpers of Global: splitting and counting, character codes, trimming, list
 * filling, length conversion and default titles. Much of it runs as tables of input and expected
 * result, with SCOPED_TRACE naming the row that failed. Positions in texts count from 1, whereas
 * option indexes and array bounds count from 0. The length and title tests also depend on shared
 * state, such as the provider of MemoWindowFacts, the default locale, the clipboard and DefTitles,
 * which has to be in place before the helper is called.
 */
#include <core/Global.h>
#include <core/GlobalText.h>
#include <core/MemoWindowFacts.h>

#include <platform/runtime/ComError.h>

#include <support/QtGtest.h>

#include <QAbstractButton>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QListWidget>
#include <QRadioButton>

#include <array>

using namespace Qt::Literals::StringLiterals;
using namespace qx;

namespace {

// Installs the facts of a pretend current memo window for one test.
class CurrentMemoWindow
{
public:
    explicit CurrentMemoWindow(MemoWindowFacts facts)
    {
        MemoWindowFacts::setProvider([facts] { return std::optional(facts); });
    }
    // Clears the provider instead of restoring an earlier one, so two of these objects must not
    // overlap.
    ~CurrentMemoWindow() { MemoWindowFacts::setProvider({}); }
};

class DefaultTitleTest : public testing::Test
{
protected:
    void SetUp() override
    {
        Global::ResetState();
        // Element types map to an index in this list: 2 takes entry 1, 10 entry 2, 15 entry 3 and
        // 21 entry 4, while types 0 and 18 use entry 0.
        Global::DefTitles = {u"%Auto-title%"_s,
                             u"New Folder"_s,
                             u"New Text Memo"_s,
                             u"New Calculation Memo"_s,
                             u"New Code Memo"_s};
    }
    void TearDown() override { Global::ResetState(); }

    static void setClipboard(const QString &text) { QGuiApplication::clipboard()->setText(text); }
};

} // namespace

TEST(GlobalGetField, ReadsFieldsAndMarksMissingOnesWithPipeEnd)
{
    // An empty field and a missing one differ: in "a|" field 2 exists and is empty, while field 3
    // gives the PipeEnd mark. An empty text still has one field.
    const struct
    {
        QString text;
        int n;
        QString field;
    } cases[] = {
            {u"a|b|c"_s, 1, u"a"_s},
            {u"a|b|c"_s, 2, u"b"_s},
            {u"a|b|c"_s, 3, u"c"_s},
            {u"a|b|c"_s, 4, u"<PipeEnd>"_s},
            {u"a|b|c"_s, 0, u"<PipeEnd>"_s},
            {u"a||c"_s, 2, QString()},
            {u"a"_s, 2, u"<PipeEnd>"_s},
            {u"a|"_s, 2, QString()},
            {u"a|"_s, 3, u"<PipeEnd>"_s},
            {QString(), 1, QString()},
            {QString(), 2, u"<PipeEnd>"_s},
            {u"Müller|O'Neil"_s, 2, u"O'Neil"_s},
            {u"x|y"_s, 255, u"<PipeEnd>"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE((c.text + u" n="_s + QString::number(c.n)).toStdString());
        EXPECT_EQ(Global::GetField(c.text, c.n, u"|"_s), c.field);
    }
}

TEST(GlobalGetField, OtherSeparatorsAndAnEmptyOneGivePipeEnd)
{
    const QString chr24(QChar(24));
    EXPECT_EQ(Global::GetField(u"k"_s + chr24 + u"v"_s, 2, chr24), u"v"_s);
    EXPECT_EQ(Global::GetField(u"a|b"_s, 1, QString()), Global::PipeEnd);
}

TEST(GlobalCountOccurrences, CountsWithoutOverlapFromStart)
{
    // The search goes on behind each hit, so "aaaa" holds "aa" twice and not three times. A start
    // of 0 counts like 1; from 2, "abcabc" is searched as "bcabc" and holds "abc" once. Ignoring
    // case doesn't equate ß with SS, which leaves STRASSE out.
    const struct
    {
        QString text, find;
        int start;
        bool ignoreCase;
        int count;
    } cases[] = {
            {u"aaaa"_s, u"aa"_s, 1, false, 2},
            {u"aAa"_s, u"a"_s, 1, true, 3},
            {u"aAa"_s, u"a"_s, 1, false, 2},
            {u"abc"_s, QString(), 1, false, 0},
            {u"abcabc"_s, u"abc"_s, 2, false, 1},
            {u"abcabc"_s, u"abc"_s, 0, false, 2},
            {u"abcabc"_s, u"abc"_s, 99, false, 0},
            {u"the quick brown fox jumps over the lazy dog, the end"_s, u"the"_s, 1, false, 3},
            {u"Straße STRASSE straße"_s, u"straße"_s, 1, true, 2},
            // Long finds (over eight characters) count the same way.
            {u"abcdefghijabcdefghijabcdefghi"_s, u"abcdefghij"_s, 1, false, 2},
            {u"xyzxyzxyzxyz"_s, u"xyzxyzxyz"_s, 1, false, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE((c.text + u" / "_s + c.find).toStdString());
        EXPECT_EQ(Global::CountOccurrences(c.text, c.find, c.start, c.ignoreCase), c.count);
    }
}

TEST(GlobalCodesToText, TurnsAnsiCodesIntoCharacters)
{
    EXPECT_EQ(Global::CodesToText(u"72|105"_s), u"Hi"_s);
    EXPECT_EQ(Global::CodesToText(QString()), QString());
    // Windows-1252 above 127: euro sign, umlaut.
    EXPECT_EQ(Global::CodesToText(u"128|252"_s), u"€ü"_s);
}

TEST(GlobalCodesToText, BadPartRaisesForTheCallersTrap)
{
    // Turns the outcome into a number, 0 meaning that nothing was thrown. A part that isn't a
    // number, an empty one included, gives 13; 256 is a number but too large for one byte and
    // gives 5.
    const auto numberOf = [](const QString &codes) {
        try {
            Global::CodesToText(codes);
        } catch (const Error &e) {
            return e.Number;
        }
        return 0;
    };
    EXPECT_EQ(numberOf(u"72|x"_s), 13);
    EXPECT_EQ(numberOf(u"72||105"_s), 13);
    EXPECT_EQ(numberOf(u"256"_s), 5);
}

TEST(GlobalSmallHelpers, ReplaceCharAtReplacesOneCharacter)
{
    EXPECT_EQ(Global::ReplaceCharAt(u"abc"_s, 2, u"XY"_s), u"aXYc"_s);
    EXPECT_EQ(Global::ReplaceCharAt(u"abc"_s, 1, QString()), u"bc"_s);
    // Position 4 is one behind the last character and appends; position 0 lies before the first
    // and throws.
    EXPECT_EQ(Global::ReplaceCharAt(u"abc"_s, 4, u"d"_s), u"abcd"_s);
    EXPECT_THROW(Global::ReplaceCharAt(u"abc"_s, 0, u"d"_s), Error);
}

TEST(GlobalSmallHelpers, StripParenPartKeepsTheBareTitle)
{
    EXPECT_EQ(Global::StripParenPart(u" (draft) Annual report (2024) "_s), u"Annual report"_s);
    EXPECT_EQ(Global::StripParenPart(u"Plain"_s), u"Plain"_s);
    // An opening parenthesis without its partner leaves the text as it is, whereas a closing one
    // alone raises an Error that callers must expect.
    EXPECT_EQ(Global::StripParenPart(u"(open only"_s), u"(open only"_s);
    EXPECT_THROW(Global::StripParenPart(u"closes only)"_s), Error);
}

TEST(GlobalSmallHelpers, TrimLowCharsKeepsTheWordsBetween)
{
    // Digits, blanks and punctuation go from both ends until a letter stops the trim, umlauts and
    // Cyrillic included. The two-character rows come back untouched, while "123" is trimmed down
    // to nothing.
    const struct
    {
        QString in, out;
    } cases[] = {
            {u"12 Baker Street."_s, u"Baker Street"_s},
            {u"a1"_s, u"a1"_s},
            {u"  "_s, u"  "_s},
            {u"123"_s, QString()},
            {u" Zürich, "_s, u"Zürich"_s},
            {u"1 Москва."_s, u"Москва"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.in.toStdString());
        EXPECT_EQ(Global::TrimLowChars(c.in), c.out);
    }
}

TEST(GlobalSmallHelpers, FilterCharsKeepsOrDropsTheSet)
{
    EXPECT_EQ(Global::FilterChars(u"a1b2c3"_s, u"0123456789"_s, true), u"123"_s);
    EXPECT_EQ(Global::FilterChars(u"a1b2c3"_s, u"0123456789"_s, false), u"abc"_s);
    EXPECT_EQ(Global::FilterChars(u"AbC"_s, u"abc"_s, true, 0), u"b"_s);
    EXPECT_EQ(Global::FilterChars(u"AbCÄ"_s, u"abcä"_s, true, 1), u"AbCÄ"_s);
}

TEST(GlobalSmallHelpers, ArrayBoundsAndDayNumbers)
{
    EXPECT_EQ(Global::SafeUBound(QStringList()), -1);
    EXPECT_EQ(Global::SafeUBound(QStringList{u"a"_s, u"b"_s}), 1);
    EXPECT_TRUE(Global::IsArrayEmpty(std::vector<int>()));
    EXPECT_FALSE(Global::IsArrayEmpty(std::vector<int>{0}));

    EXPECT_EQ(Global::DateToDayNumber(QDateTime(QDate(1899, 12, 30), QTime(13, 0))), 0);
    // The time of day is dropped, not rounded: 23:59 still belongs to day 36526. An invalid date
    // gives 0, the same as 30 December 1899, so 0 alone doesn't tell the two apart.
    EXPECT_EQ(Global::DateToDayNumber(QDateTime(QDate(2000, 1, 1), QTime(23, 59))), 36526);
    EXPECT_EQ(Global::DateToDayNumber(QDateTime()), 0);
}

TEST(GlobalSmallHelpers, FillListFromStringAddsEveryPartEmptyOnesIncluded)
{
    QComboBox combo;
    Global::FillListFromString(&combo, u"Arial||Times"_s);
    ASSERT_EQ(combo.count(), 3);
    EXPECT_EQ(combo.itemText(1), QString());
    EXPECT_EQ(combo.itemText(2), u"Times"_s);

    QListWidget list;
    Global::FillListFromString(&list, QString());
    EXPECT_EQ(list.count(), 0);
    Global::FillListFromString(static_cast<QListWidget *>(nullptr), u"a"_s);
}

TEST(GlobalSmallHelpers, CheckedOptionIndexSkipsGaps)
{
    QRadioButton b0, b2, b3;
    // Auto-exclusion is switched off so that b0 and b3 can be checked together; the lowest index
    // then wins. The null entry is skipped but keeps its place, which is why b3 is 3.
    b0.setAutoExclusive(false);
    b3.setAutoExclusive(false);
    std::array<QAbstractButton *, 4> group{&b0, nullptr, &b2, &b3};
    EXPECT_EQ(Global::CheckedOptionIndex(group), -1);
    b3.setChecked(true);
    EXPECT_EQ(Global::CheckedOptionIndex(group), 3);
    b0.setChecked(true);
    EXPECT_EQ(Global::CheckedOptionIndex(group), 0);
}

TEST(GlobalLengthUnits, ConvertsInTheRulerUnitOfTheCurrentMemoWindow)
{
    {
        CurrentMemoWindow inches({.RulerUnit = 2});
        EXPECT_EQ(Global::LengthTextToUnits(u"1"_s), 14400);
        EXPECT_EQ(Global::LengthTextToUnits(u"0.5"_s), 7200);
        EXPECT_EQ(Global::UnitsToLengthText(14400), u"1.000"_s);
        EXPECT_EQ(Global::UnitsToLengthText(144000000), u"10000.000"_s); // no group separator
    }
    {
        // An inch is 14400 units, so one millimetre is 14400 / 25.4 = 566.93, rounded to 567.
        // Rounding has to come last: 25.4 times 567 would give 14402 instead of 14400.
        CurrentMemoWindow millimetres({.RulerUnit = 1});
        EXPECT_EQ(Global::LengthTextToUnits(u"1"_s), 567);
        EXPECT_EQ(Global::LengthTextToUnits(u"25.4"_s), 14400);
        EXPECT_EQ(Global::UnitsToLengthText(14400), u"25.40"_s);
    }
    // No memo window is set here. Empty text, words and a number too large for the result all give
    // 0 instead of an error.
    EXPECT_EQ(Global::LengthTextToUnits(QString()), 0);
    EXPECT_EQ(Global::LengthTextToUnits(u"abc"_s), 0);
    EXPECT_EQ(Global::LengthTextToUnits(u"1e30"_s), 0);
}

TEST(GlobalLengthUnits, ReadsAndWritesTheRegionalDecimalSign)
{
    // A default-constructed QLocale copies the current default, which has to be put back because
    // it holds for the whole process.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    CurrentMemoWindow inches({.RulerUnit = 2});
    EXPECT_EQ(Global::LengthTextToUnits(u"0,5"_s), 7200);
    EXPECT_EQ(Global::UnitsToLengthText(14400), u"1,000"_s);
    QLocale::setDefault(saved);
}

TEST_F(DefaultTitleTest, UsesTheTemplateOfTheElementType)
{
    const struct
    {
        int type;
        QString title;
    } cases[] = {{2, u"New Folder"_s},
                 {10, u"New Text Memo"_s},
                 {15, u"New Calculation Memo"_s},
                 {21, u"New Code Memo"_s}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(Global::DefaultTitle(c.type), c.title);
    }
}

TEST_F(DefaultTitleTest, AutoTitleTakesTheClipboardsFirstWords)
{
    setClipboard(u"  Meeting with O'Neil: agenda\nsecond line"_s);
    EXPECT_EQ(Global::DefaultTitle(18), u"Meeting with O'Neil"_s); // PDF memo: template 0
    setClipboard(u"Größe ändern"_s); // "ß" is one of the stop characters
    EXPECT_EQ(Global::DefaultTitle(18), u"Grö"_s);
    setClipboard(u"a|b"_s);
    EXPECT_EQ(Global::DefaultTitle(18), u"a"_s);
    setClipboard(QString(300, u'x'));
    // Clipboard text is cut at 180 characters, earlier than the 254 that limit a title taken from
    // a template.
    EXPECT_EQ(Global::DefaultTitle(18), QString(180, u'x'));
}

TEST_F(DefaultTitleTest, EmptyClipboardGivesNoTitle)
{
    setClipboard(QString());
    EXPECT_EQ(Global::DefaultTitle(0), u"[no Title]"_s);
}

TEST_F(DefaultTitleTest, ExpandsUserNameAndDatePatterns)
{
    Global::DefTitles[2] = u"%UserName%"_s;
    {
        CurrentMemoWindow window({.UserFullName = u"Jürgen O'Neil"_s});
        EXPECT_EQ(Global::DefaultTitle(10), u"Jürgen O'Neil"_s);
    }
    // A second spelling of the user name pattern. Without a memo window there is no name to
    // insert, and a title left empty turns into the placeholder.
    Global::DefTitles[2] = u"%Benutzername%"_s;
    EXPECT_EQ(Global::DefaultTitle(10), u"[no Title]"_s); // no memo window

    Global::DefTitles[3] = u"%yyyy-mm-dd%"_s;
    // The date is taken before and after the call, as midnight could fall between them. In the
    // template mm means the month, which Qt writes as MM.
    const QString before = QDate::currentDate().toString(u"yyyy-MM-dd"_s);
    const QString title = Global::DefaultTitle(15);
    EXPECT_TRUE(title == before || title == QDate::currentDate().toString(u"yyyy-MM-dd"_s))
            << title.toStdString();
}

TEST_F(DefaultTitleTest, TemplateWithoutPercentAtBothEndsIsTakenAsIs)
{
    Global::DefTitles[1] = u"100% Folder"_s;
    EXPECT_EQ(Global::DefaultTitle(2), u"100% Folder"_s);
    Global::DefTitles[1] = u"%Folder"_s;
    EXPECT_EQ(Global::DefaultTitle(2), u"%Folder"_s);
}

TEST_F(DefaultTitleTest, ResultIsCleanedLenientlyAndCut)
{
    // Star and bar are removed, colon and question mark stay, and blanks and the tab go from the
    // ends.
    Global::DefTitles[1] = u"  A*B|C: what? \t"_s;
    EXPECT_EQ(Global::DefaultTitle(2), u"ABC: what?"_s);
    Global::DefTitles[1] = QString(300, u'z');
    EXPECT_EQ(Global::DefaultTitle(2).size(), 254);
}
