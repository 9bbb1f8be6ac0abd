/*
 * Checks that settings written and read through a cRegSettings object agree with what the registry
 * store holds. The fixture gives the object one product key under the current user, and tests use
 * the object on one side and the reg functions on the other, so that conversions show. An empty
 * section name stands for the product key itself, other section names for paths below it. A
 * failure hook makes chosen store operations fail, which separates a missing value from one that
 * could not be read.
 */
#include <controls/cRegSettings.h>
#include <platform/registry/Registry.h>
#include <platform/runtime/ComError.h>

#include <support/QtGtest.h>
#include <support/TestEnvironment.h>

using namespace Qt::Literals::StringLiterals;
using namespace qx;
namespace reg = qx::platform::registry;

namespace {

// Set explicitly by the fixture, so its tests do not depend on the path derived from company and
// application name.
const QString kProductKey = u"SOFTWARE\\Tarnwell\\Quillbox4"_s;

class cRegSettingsTest : public testing::Test
{
protected:
    cRegSettingsTest()
    {
        settings.setAppName(u"Quillbox4"_s);
        settings.setDefaultPath(kProductKey);
    }
    // The hook is set through a free function and outlives the test that set it, so it is removed
    // here even when a failed ASSERT leaves a test early.
    ~cRegSettingsTest() override { reg::setFailureHook({}); }

    static reg::Value stored(const QString &path, const QString &name)
    {
        return reg::readValue(reg::CurrentUser, path, name).value;
    }

    // Declared before settings, so it is constructed first and still exists while settings is
    // destroyed.
    test::TestEnvironment env;
    cRegSettings settings;
};

} // namespace

TEST(cRegSettingsPaths, DefaultPathFollowsTheNamesUntilSetExplicitly)
{
    cRegSettings s;
    EXPECT_EQ(s.Company(), u"Tarnwell"_s);
    EXPECT_EQ(s.AppName(), u"TWApp"_s);
    EXPECT_EQ(s.RootHKey(), HKY_CURRENT_USER);
    EXPECT_EQ(s.DefaultPath(), u"Software\\Tarnwell\\TWApp"_s);

    s.setAppName(u"  Quillbox4 "_s);
    EXPECT_EQ(s.DefaultPath(), u"Software\\Tarnwell\\Quillbox4"_s);
    // An empty name brings a fallback, which is not the name a new object starts with.
    s.setAppName({});
    EXPECT_EQ(s.AppName(), u"TWQXkit2"_s);
    // Blanks alone differ from an empty name: they are trimmed and kept as an empty company, which
    // leaves two separators in a row in the path, while the empty string below restores the
    // initial company.
    s.setCompany(u"   "_s);
    EXPECT_EQ(s.Company(), u""_s);
    EXPECT_EQ(s.DefaultPath(), u"Software\\\\TWQXkit2"_s);
    s.setCompany({});
    EXPECT_EQ(s.Company(), u"Tarnwell"_s);

    // From here on the path is fixed, and a new company no longer alters it.
    s.setDefaultPath(u" SOFTWARE\\Tarnwell\\Quillbox4 "_s);
    EXPECT_EQ(s.DefaultPath(), u"SOFTWARE\\Tarnwell\\Quillbox4"_s);
    s.setCompany(u"Other"_s);
    EXPECT_EQ(s.DefaultPath(), u"SOFTWARE\\Tarnwell\\Quillbox4"_s);
}

TEST_F(cRegSettingsTest, ReadersConvertEachStoredTypeToText)
{
    // A dword is read as a signed number, so 0xFFFFFFFF becomes -1. Each byte of a binary value
    // becomes two hex digits and a blank, the last one too, hence the blank that ends 0A 2A 9A.
    const struct
    {
        const char *what;
        QString name;
        reg::Value value;
        QVariant defaultValue;
        // For a type that is not converted this equals the default passed in, while a value stored
        // empty must win over the default.
        QVariant expected;
    } cases[] = {
            {"string", u"Text"_s, reg::Value::string(u"Grüße"_s), u"x"_s, u"Grüße"_s},
            {"empty string is no default", u"Empty"_s, reg::Value::string({}), u"x"_s, u""_s},
            {"string cut at zero", u"Zero"_s, reg::Value::string(u"ab\0cd"_s), u"x"_s, u"ab"_s},
            {"expand string unexpanded",
             u"Exp"_s,
             reg::Value::expandString(u"%HOME%\\x"_s),
             {},
             u"%HOME%\\x"_s},
            {"multi string first",
             u"Multi"_s,
             reg::Value::multiString({u"first"_s, u"second"_s}),
             {},
             u"first"_s},
            {"dword FFFFFFFF", u"Minus"_s, reg::Value::dword(0xFFFFFFFF), {}, u"-1"_s},
            {"dword 42", u"Answer"_s, reg::Value::dword(42), {}, u"42"_s},
            {"binary", u"Bin"_s, reg::Value::binary(QByteArray("\x0A\x2A\x9A")), {}, u"0A 2A 9A "_s},
            {"binary empty", u"NoBin"_s, reg::Value::binary({}), u"x"_s, u""_s},
            {"qword not converted", u"Big"_s, reg::Value::qword(7), 5, 5},
            {"big endian not converted",
             u"BE"_s,
             reg::Value::raw(reg::ValueType::DwordBigEndian, "\0\0\0\1"),
             5,
             5},
            {"unknown type",
             u"Odd"_s,
             reg::Value::raw(reg::ValueType(99), "zz"),
             u"dflt"_s,
             u"dflt"_s},
    };
    for (const auto &c : cases)
        ASSERT_EQ(reg::writeValue(reg::CurrentUser, kProductKey, c.name, c.value), reg::Status::Ok);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(settings.GetSetting({}, c.name, c.defaultValue), c.expected);
        // The upper-case name must find the same value, and the reader with explicit root and path
        // must convert as GetSetting does.
        EXPECT_EQ(settings.GetKeyValue(HKY_CURRENT_USER,
                                       kProductKey,
                                       c.name.toUpper(),
                                       c.defaultValue),
                  c.expected);
    }
}

TEST_F(cRegSettingsTest, MissingValuesGiveTheDefaultExactlyAsPassed)
{
    const QVariant five = settings.GetSetting({}, u"Nothing"_s, 5);
    // The default keeps its own type and is not turned into text as a stored number would be.
    EXPECT_EQ(five.typeId(), QMetaType::Int);
    EXPECT_EQ(five, 5);
    EXPECT_EQ(settings.GetSetting({}, u"Nothing"_s), QVariant(u""_s));
    EXPECT_EQ(settings.GetSetting(u"No\\Such\\Key"_s, u"X"_s, u"10"_s), QVariant(u"10"_s));
    EXPECT_EQ(settings.GetKeyValue(HKY_LOCAL_MACHINE, u"SOFTWARE\\Tarnwell\\QXTapper"_s, u"Path"_s),
              QVariant(u""_s));
    // A path that begins with a separator is invalid, not the same key.
    ASSERT_TRUE(settings.SetSetting(u"Sub"_s, u"A"_s, u"1"_s));
    EXPECT_EQ(settings.GetSetting(u"\\Sub"_s, u"A"_s, u"none"_s), QVariant(u"none"_s));
}

TEST_F(cRegSettingsTest, StarWritesTheUnnamedValueButReadsALiteralStar)
{
    ASSERT_TRUE(settings.SetSetting({}, u"*"_s, u"unnamed"_s));
    EXPECT_EQ(stored(kProductKey, {}).text, u"unnamed"_s);
    EXPECT_EQ(settings.GetSetting({}, {}, u"d"_s), QVariant(u"unnamed"_s));
    EXPECT_EQ(settings.GetSetting({}, u"*"_s, u"d"_s), QVariant(u"d"_s));
    // Written through the store directly, because SetSetting would put this text into the unnamed
    // value.
    ASSERT_EQ(reg::writeValue(reg::CurrentUser, kProductKey, u"*"_s, reg::Value::string(u"star"_s)),
              reg::Status::Ok);
    EXPECT_EQ(settings.GetSetting({}, u"*"_s, u"d"_s), QVariant(u"star"_s));
}

TEST_F(cRegSettingsTest, NumberWritesRoundHalvesToEvenAndStoreZeroForNoNumber)
{
    // Text is parsed as a number first, so "-7" is stored as 4294967289. The value 4294967296 is
    // one above the largest dword and gives 0, and true counts as -1.
    const struct
    {
        QVariant setting;
        quint32 dword;
    } cases[] = {{12.5, 12},
                 {13.5, 14},
                 {u"abc"_s, 0},
                 {u"-7"_s, quint32(-7)},
                 {u"12.5"_s, 12},
                 {4294967296.0, 0},
                 {true, 0xFFFFFFFF}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.setting.toString().toStdString());
        ASSERT_TRUE(settings.SetSetting({}, u"Num"_s, c.setting, /*IsNumberValue*/ true));
        const reg::Value v = stored(kProductKey, u"Num"_s);
        EXPECT_EQ(v.type, reg::ValueType::Dword);
        EXPECT_EQ(v.number, c.dword);
    }
    // Reads what the last case left behind, so a case added after true changes the result expected
    // here.
    EXPECT_EQ(settings.GetSetting({}, u"Num"_s), QVariant(u"-1"_s));
}

TEST_F(cRegSettingsTest, TextWritesStoreStringsAndCreateMissingKeys)
{
    ASSERT_TRUE(settings.SetSetting(u"One\\Two"_s, u"Name"_s, u"O'Neil – Müller"_s));
    EXPECT_TRUE(reg::keyExists(reg::CurrentUser, kProductKey + u"\\One\\Two"_s));
    const reg::Value v = stored(kProductKey + u"\\One\\Two"_s, u"name"_s);
    EXPECT_EQ(v.type, reg::ValueType::String);
    EXPECT_EQ(v.text, u"O'Neil – Müller"_s);
    ASSERT_TRUE(settings.SetKeyValue(HKY_CLASSES_ROOT,
                                     u"Quillbox.DB\\shell\\open\\command"_s,
                                     {},
                                     u"/opt/quillbox/quillmain %1"_s));
    EXPECT_EQ(settings.GetKeyValue(HKY_CLASSES_ROOT, u"quillbox.db\\SHELL\\open\\command"_s, {}),
              QVariant(u"/opt/quillbox/quillmain %1"_s));
}

TEST_F(cRegSettingsTest, WritersReportFalseWhenTheValueWasNotStored)
{
    reg::setFailureHook([](reg::Operation op, quint32, const QString &) {
        return op == reg::Operation::Write;
    });
    EXPECT_FALSE(settings.SetSetting({}, u"Lost"_s, u"1"_s));
    EXPECT_FALSE(settings.SetKeyValue(HKY_CURRENT_USER, kProductKey, u"Lost"_s, 1, true));
    reg::setFailureHook({});
    EXPECT_EQ(settings.GetSetting({}, u"Lost"_s, u"absent"_s), QVariant(u"absent"_s));
    // No hook is active any more: this root refuses the write by itself.
    EXPECT_FALSE(settings.SetKeyValue(HKY_DYN_DATA, u"x"_s, u"y"_s, u"z"_s));
}

TEST_F(cRegSettingsTest, AnUnreadableStoreRaisesInsteadOfPassingTheDefaultOff)
{
    reg::setFailureHook(
            [](reg::Operation op, quint32, const QString &) { return op == reg::Operation::Read; });
    // A failed read must not look like a missing value, or the caller would go on with a default
    // in place of the stored setting.
    EXPECT_THROW(settings.GetSetting({}, u"DBPath"_s), qx::Error);
    EXPECT_THROW(settings.GetKeyValue(HKY_CURRENT_USER, kProductKey, u"DBPath"_s), qx::Error);
    EXPECT_THROW(settings.GetAllSections(), qx::Error);
}

TEST_F(cRegSettingsTest, DeletingRemovesOneValueOrAKeyWithoutSubkeys)
{
    ASSERT_TRUE(settings.SetSetting(u"Parent\\Child"_s, u"A"_s, u"1"_s));
    ASSERT_TRUE(settings.SetSetting(u"Parent"_s, u"B"_s, u"2"_s));
    settings.DeleteKey(HKY_CURRENT_USER, kProductKey + u"\\parent"_s, u"b"_s);
    EXPECT_EQ(settings.GetSetting(u"Parent"_s, u"B"_s, u"gone"_s), QVariant(u"gone"_s));
    // Parent still has a subkey, so this call leaves it in place. It goes only after Child has
    // been deleted.
    settings.DeletePath(HKY_CURRENT_USER, kProductKey + u"\\Parent"_s);
    EXPECT_EQ(settings.GetAllSections(u"Parent"_s), QStringList{u"Child"_s});
    settings.DeletePath(HKY_CURRENT_USER, kProductKey + u"\\Parent\\Child"_s);
    settings.DeletePath(HKY_CURRENT_USER, kProductKey + u"\\Parent"_s);
    EXPECT_TRUE(settings.GetAllSections().isEmpty());
    settings.DeleteKey(HKY_CURRENT_USER, u"No\\Such"_s, u"X"_s); // reports nothing
}

TEST_F(cRegSettingsTest, ListingsGiveNamesAndFullTexts)
{
    EXPECT_TRUE(settings.GetAllSettings().isEmpty());
    EXPECT_TRUE(settings.GetAllSections(u"Missing"_s).isEmpty());
    ASSERT_TRUE(settings.SetSetting({}, u"FileMRU1"_s, u"/home/ü/Example Database.qxr|1"_s));
    ASSERT_TRUE(settings.SetSetting({}, u"MaxMRUs"_s, 8, true));
    ASSERT_TRUE(settings.SetSetting(u"PrintPrev"_s, u"L"_s, 150, true));
    // Each entry is a name and its text, so the dword 8 appears as "8". The value under PrintPrev
    // is not listed, since only the key's own values count.
    const QList<QStringList> expected{{u"FileMRU1"_s, u"/home/ü/Example Database.qxr|1"_s},
                                      {u"MaxMRUs"_s, u"8"_s}};
    EXPECT_EQ(settings.GetAllSettings(), expected);
    EXPECT_EQ(settings.GetAllSections(), QStringList{u"PrintPrev"_s});
}
