/*
 * Pins down how the options dialog turns typed field text into stored values and back. Most tests
 * run a table of cases through one function of the rules, with the case's name in the failure
 * trace. Where the result depends on the region, a scope object first sets the default locale and
 * the memo window's ruler unit, and puts both back when it ends. Refusals are part of the
 * contract: a length comes back as a result with a failure reason, while tax rates and font sizes
 * come back as an empty optional.
 */
#include <features/options/OptionFieldRules.h>

#include <core/MemoWindowFacts.h>

#include <support/QtGtest.h>

#include <QLocale>

using namespace Qt::Literals::StringLiterals;
using namespace qx;
namespace Rules = qx::OptionFieldRules;

namespace {

// The regional number format and the current memo window's ruler unit of one case.
class RegionAndUnit
{
public:
    // m_before is filled before the body changes the default locale, so it holds the locale that
    // was in force outside the scope.
    RegionAndUnit(QLocale::Language language, QLocale::Territory territory, bool inches)
        : m_before(QLocale())
    {
        QLocale::setDefault(QLocale(language, territory));
        // The lambda copies the flag, so the provider stays usable after the constructor returns.
        // Ruler unit 2 stands for inches here and 0 for millimetres.
        MemoWindowFacts::setProvider([inches]() -> std::optional<MemoWindowFacts> {
            MemoWindowFacts facts;
            facts.RulerUnit = inches ? 2 : 0;
            return facts;
        });
    }
    ~RegionAndUnit()
    {
        QLocale::setDefault(m_before);
        // The provider is cleared, not put back to an earlier one. An instance nested in another
        // would therefore leave the outer one without its ruler unit.
        MemoWindowFacts::setProvider({});
    }
    // A copy would restore the locale and clear the provider a second time, as soon as the first
    // of the two went out of scope.
    RegionAndUnit(const RegionAndUnit &) = delete;
    RegionAndUnit &operator=(const RegionAndUnit &) = delete;

private:
    QLocale m_before;
};

} // namespace

TEST(LengthRule, TypedLengthsAreRoundedToTheUnitsFormatAndStoredAsUnits)
{
    struct Case
    {
        const char *name;
        QLocale::Language language;
        QLocale::Territory territory;
        bool inches;
        QString typed;
        // The text the field shows afterwards, with the region's own decimal sign.
        QString shown;
        // Computed from the rounded text, not from what was typed. The rows fit 14400 units to the
        // inch: 10.6 / 25.4 * 14400 = 6009.4 gives 6009, where the typed 10.55 would give 5981.
        // Likewise 0.417 * 14400 = 6004.8 gives 6005.
        int units;
    };
    const Case cases[] = {
            {"millimetres with a comma",
             QLocale::German,
             QLocale::Germany,
             false,
             u"10,55"_s,
             u"10,6"_s,
             6009},
            {"millimetres with a point",
             QLocale::English,
             QLocale::UnitedStates,
             false,
             u"10.55"_s,
             u"10.6"_s,
             6009},
            {"a whole millimetre", QLocale::German, QLocale::Germany, false, u"3"_s, u"3,0"_s, 1701},
            {"inches with three decimals",
             QLocale::English,
             QLocale::UnitedStates,
             true,
             u"0.4167"_s,
             u"0.417"_s,
             6005},
            {"an empty field", QLocale::German, QLocale::Germany, false, QString(), u"0,0"_s, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RegionAndUnit region(c.language, c.territory, c.inches);
        const auto length = Rules::NormaliseLength(c.typed, c.inches);
        // The result may be a failure, so the test stops here before the two lines below look into
        // it. The region is still restored, since its destructor runs on the early return.
        ASSERT_TRUE(length);
        EXPECT_EQ(length->text, c.shown);
        EXPECT_EQ(length->units, c.units);
    }
}

TEST(LengthRule, AnythingButDigitsCommasAndPointsIsRefused)
{
    RegionAndUnit region(QLocale::German, QLocale::Germany, false);
    // A general number parser would take "-5" and "1e3", so the refusal has to come from looking
    // at the characters themselves.
    for (const QString &typed : {u"-5"_s, u"5 mm"_s, u"1e3"_s})
        EXPECT_FALSE(Rules::NormaliseLength(typed, false)) << typed.toStdString();
}

// Whatever the region, "," and "." are the decimal sign; a text with two is refused rather than
// read as something else, and so is a length whose shown text would lose its leading digits.
TEST(LengthRule, EitherDecimalSignIsReadAndWhatCannotBeIsRefusedWithItsReason)
{
    const struct
    {
        const char *name;
        QLocale::Language language;
        QLocale::Territory territory;
        bool inches;
        QString typed;
        // Does double duty: the expected text when the length is accepted, or a part of the
        // failure's detail when it is refused.
        QString shownOrReason;
        bool refused;
    } cases[] = {
            {"a comma in the US",
             QLocale::English,
             QLocale::UnitedStates,
             false,
             u"10,55"_s,
             u"10.6"_s,
             false},
            {"a point in Germany",
             QLocale::German,
             QLocale::Germany,
             false,
             u"10.55"_s,
             u"10,6"_s,
             false},
            {"a leading sign",
             QLocale::English,
             QLocale::UnitedStates,
             false,
             u",5"_s,
             u"0.5"_s,
             false},
            {"two signs",
             QLocale::English,
             QLocale::UnitedStates,
             false,
             u"1,2.3"_s,
             u"cannot be read"_s,
             true},
            {"a sign alone",
             QLocale::German,
             QLocale::Germany,
             false,
             u","_s,
             u"cannot be read"_s,
             true},
            {"100 mm",
             QLocale::German,
             QLocale::Germany,
             false,
             u"9999"_s,
             u"less than 100 millimetres"_s,
             true},
            {"99.9 mm fits",
             QLocale::English,
             QLocale::UnitedStates,
             false,
             u"99.9"_s,
             u"99.9"_s,
             false},
            {"100 inches",
             QLocale::English,
             QLocale::UnitedStates,
             true,
             u"100"_s,
             u"less than 100 inches"_s,
             true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        RegionAndUnit region(c.language, c.territory, c.inches);
        const auto length = Rules::NormaliseLength(c.typed, c.inches);
        // An expectation rather than an assertion, so one wrong case does not hide the rest. The
        // branch below follows the actual result, so it never reads a text from a failure or a
        // reason from a success.
        EXPECT_EQ(!length, c.refused);
        if (length)
            EXPECT_EQ(length->text, c.shownOrReason);
        else
            EXPECT_TRUE(length.failure().detail.contains(c.shownOrReason))
                    << length.failure().detail.toStdString();
    }
}

TEST(LengthRule, InchesTakeSixCharactersAndMillimetresFour)
{
    // The widths match the longest lengths that are accepted: "99.999" has six characters and
    // "99.9" has four. This is why 100 is refused in either unit, as "100.0" would no longer fit
    // the millimetre field.
    EXPECT_EQ(Rules::LengthMaxChars(true), 6);
    EXPECT_EQ(Rules::LengthMaxChars(false), 4);
    EXPECT_EQ(Rules::LengthFormat(true), u"###0.000"_s);
    EXPECT_EQ(Rules::LengthFormat(false), u"###0.0"_s);
}

TEST(BulletSeparator, EntriesMapToTheirCharacterCodesBothWays)
{
    EXPECT_EQ(Rules::BulletSeparatorEntries(), (QStringList{u"None"_s, u"Tab"_s, u"Space"_s}));
    // "65" belongs to no entry and falls back to index 2. The mapping is thus not reversible for
    // unknown codes: "65" loads as Space, and index 2 is written as "32".
    const std::pair<QString, int> stored[] = {{u"0"_s, 0}, {u"9"_s, 1}, {u"32"_s, 2}, {u"65"_s, 2}};
    for (const auto &[code, index] : stored)
        EXPECT_EQ(Rules::BulletSeparatorIndex(code), index) << code.toStdString();
    EXPECT_EQ(Rules::BulletSeparatorCode(0), u"0"_s);
    EXPECT_EQ(Rules::BulletSeparatorCode(1), u"9"_s);
    EXPECT_EQ(Rules::BulletSeparatorCode(2), u"32"_s);
}

TEST(TaxPercent, LeavingTheFieldShowsTheNumberWithoutATrailingSeparator)
{
    RegionAndUnit region(QLocale::German, QLocale::Germany, false);
    struct Case
    {
        const char *name;
        QString typed;
        // Empty when the text is refused, which differs from zero: zero is accepted but replaced
        // by the stored rate, here 19.
        std::optional<QString> shown;
    };
    const Case cases[] = {
            {"a whole number and a comma", u"16,"_s, u"16"_s},
            {"two decimals", u"7,25"_s, u"7,25"_s},
            {"more decimals are rounded", u"7,255"_s, u"7,26"_s},
            {"text after the number", u"16 %"_s, u"16"_s},
            {"zero shows the stored value", u"0"_s, u"19"_s},
            {"empty is refused", QString(), std::nullopt},
            {"a leading letter is refused", u"x5"_s, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The second argument is the rate stored so far. Reading stops at the first character that
        // cannot belong to the number, so "16 %" gives 16, but "x5" has no number at its start and
        // is refused. A half is rounded up: 7,255 becomes 7,26.
        EXPECT_EQ(Rules::TaxPercentText(c.typed, u"19"_s), c.shown);
    }
}

TEST(TaxPercent, ACommaInAPointRegionIsTheDecimalSignNotTheStoredRate)
{
    RegionAndUnit region(QLocale::English, QLocale::UnitedStates, false);
    // In this region the comma is normally the thousands sign. It is still read as the decimal
    // sign, and the answer is written with the region's point.
    EXPECT_EQ(Rules::TaxPercentText(u"16,5"_s, u"19"_s), u"16.5"_s);
    EXPECT_EQ(Rules::TaxPercentText(u"16.5"_s, u"19"_s), u"16.5"_s);
}

TEST(ImportTypes, TypedListsBecomeLowerCaseExtensionsSeparatedBySemicolons)
{
    // Commas, semicolons and blanks all part the entries, and empty entries are dropped. Other
    // signs are removed from inside an entry without splitting it, so "h_pp" becomes "hpp". If
    // nothing is left, the list falls back to "txt;log".
    const std::pair<QString, QString> cases[] = {
            {u".TXT, log;;csv"_s, u"txt;log;csv"_s},
            {u"%$&"_s, u"txt;log"_s},
            {QString(), u"txt;log"_s},
            {u"  md    ini  "_s, u"md;ini"_s},
            {u"c++;h_pp"_s, u"c;hpp"_s},
    };
    for (const auto &[typed, cleaned] : cases)
        EXPECT_EQ(Rules::CleanImportTypes(typed), cleaned) << typed.toStdString();
}

TEST(CodeSyntax, EveryEntryHasItsCodeAndUnknownCodesShowNone)
{
    const std::pair<QString, QString> codes[] = {{u"<None>"_s, QString()},
                                                 {u"Basic"_s, u"bas"_s},
                                                 {u"C++"_s, u"cpp"_s},
                                                 {u"HTML"_s, u"htm"_s},
                                                 {u"INI"_s, u"ini"_s},
                                                 {u"JScript"_s, u"js"_s},
                                                 {u"Lua"_s, u"lua"_s},
                                                 {u"Pascal"_s, u"pas"_s},
                                                 {u"Python"_s, u"py"_s},
                                                 {u"SQL"_s, u"sql"_s},
                                                 {u"VBScript"_s, u"vbs"_s},
                                                 {u"XML"_s, u"xml"_s}};
    // Comparing the sizes first makes the table complete: an entry added to the rules without a
    // row here fails the test.
    ASSERT_EQ(Rules::CodeSyntaxEntries().size(), qsizetype(std::size(codes)));
    for (const auto &[entry, code] : codes) {
        EXPECT_EQ(Rules::CodeOfSyntax(entry), code) << entry.toStdString();
        // Goes from the code to an index and back to the entry's text, so the list and the index
        // lookup cannot drift apart. The empty code has to lead to "<None>".
        EXPECT_EQ(Rules::CodeSyntaxEntries().at(Rules::SyntaxIndexOfCode(code)), entry);
    }
    // The fallback is a valid row and not -1, so a list can select it directly.
    EXPECT_EQ(Rules::SyntaxIndexOfCode(u"cobol"_s), 0);
}

TEST(DefaultTitles, AutoTitleIsStoredAsTheBoxesPlainTitleExceptForTheClipboard)
{
    // The number is the box, the text is what gets stored for the placeholder. Box 0 is the
    // clipboard title, which keeps the placeholder itself.
    const std::pair<int, QString> boxes[] = {{1, u"New Folder"_s},
                                             {2, u"New Text Memo"_s},
                                             {3, u"New Calculation"_s},
                                             {4, u"New Code Memo"_s},
                                             {0, u"%Auto-title%"_s}};
    for (const auto &[box, stored] : boxes)
        EXPECT_EQ(Rules::StoredDefaultTitle(box, u"%Auto-title%"_s), stored) << box;
    // Only the placeholder is replaced; a title of the user's own is stored as typed.
    EXPECT_EQ(Rules::StoredDefaultTitle(1, u"Ideas"_s), u"Ideas"_s);
    EXPECT_EQ(Rules::DefaultTitleEntries(0).mid(0, 3),
              (QStringList{u"From Clipboard"_s, u"%Auto-title%"_s, u"%Username%"_s}));
    EXPECT_EQ(Rules::DefaultTitleEntries(4).constLast(), u"%hh.nn% AM/PM"_s);
}

TEST(FormatPreviews, TheListsHoldTheirFormatsInOrderAndTimePreviewsReadMAsMinutes)
{
    const QStringList dates = Rules::DateFormats();
    EXPECT_EQ(dates.size(), 49);
    EXPECT_EQ(dates.constFirst(), u"d. mmm. yyyy"_s);
    // The duplicate is expected, so the list must not be reduced to unique formats. Searching by
    // text finds only the first of the two.
    EXPECT_EQ(dates.count(u"mmmm dd, yyyy hh:nn AM/PM"_s), 2);
    EXPECT_EQ(dates.constLast(), u"yyyy/mm/dd hh:nn AM/PM"_s);
    EXPECT_EQ(Rules::TimeFormats().size(), 8);

    // Month 3 and minute 26 differ, so a preview that mixes up the two shows it.
    const QDateTime at(QDate(2026, 3, 14), QTime(9, 26, 53));
    // "mm" means minutes in a time preview but the month in a date preview: "hh:mm" gives 09:26,
    // while "dd.mm.yyyy hh:nn" gives 14.03.2026 09:26. "nn" means minutes in both.
    EXPECT_EQ(Rules::TimePreview(u"hh:mm"_s, at), u"09:26"_s);
    EXPECT_EQ(Rules::TimePreview(u"hh:nn:ss"_s, at), u"09:26:53"_s);
    EXPECT_EQ(Rules::DatePreview(u"dd.mm.yyyy hh:nn"_s, at), u"14.03.2026 09:26"_s);
}

TEST(FontSizes, OnlyWholeNumbersFromZeroTo255AreSizes)
{
    // Zero is a valid size, so callers have to test whether the optional holds a value and not
    // whether the number is zero.
    const std::pair<QString, std::optional<int>> cases[] = {{u"8"_s, 8},
                                                            {u"0"_s, 0},
                                                            {u"255"_s, 255},
                                                            {u"300"_s, std::nullopt},
                                                            {u"-1"_s, std::nullopt},
                                                            {u"8.5"_s, std::nullopt},
                                                            {QString(), std::nullopt}};
    for (const auto &[text, size] : cases)
        EXPECT_EQ(Rules::FontSize(text), size) << text.toStdString();
}
