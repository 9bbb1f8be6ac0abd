/*
 * Checks reading, writing, deleting and listing of INI values against real files, through both a
 * settings object and two free functions. Each fixture test points the object at a file in its own
 * temporary folder; the file does not exist until something writes it, and some tests use that
 * state on purpose.
 */
#include <controls/IniValue.h>
#include <controls/cIniSettings.h>

#include <support/QtGtest.h>
#include <support/TestFiles.h>

#include <QFile>
#include <QTemporaryDir>

using namespace Qt::Literals::StringLiterals;
using qx::cIniSettings;
using qx::TWQXkit2::ReadIniValue;
using qx::TWQXkit2::WriteIniValue;

namespace {

class IniSettings : public ::testing::Test
{
protected:
    void SetUp() override { settings.setPath(m_dir.filePath(u"settings.ini"_s)); }

    void writeFile(const QByteArray &content) const
    {
        qx::test::writeFile(settings.Path(), content);
    }

    QTemporaryDir m_dir;
    cIniSettings settings;
};

TEST(cIniSettingsDefaults, NewObjectUsesTwsIni)
{
    EXPECT_EQ(cIniSettings().Path(), u"TWS.ini"_s);
}

TEST_F(IniSettings, EmptyOrMissingValueReadsAsDefault)
{
    writeFile("[S]\nempty=\nfull=Wert mit Ä\n");
    EXPECT_EQ(settings.GetSetting(u"S"_s, u"empty"_s, u"dflt"_s), u"dflt"_s);
    EXPECT_EQ(settings.GetSetting(u"s"_s, u"FULL"_s, u"dflt"_s), u"Wert mit Ä"_s);
    EXPECT_EQ(settings.GetSetting(u"S"_s, u"missing"_s), QString());
    EXPECT_EQ(settings.GetSetting(u"Nope"_s, u"full"_s, u"x"_s), u"x"_s);
}

TEST_F(IniSettings, LongValuesAreCutToTheBuffers)
{
    const QString value(300, u'v');
    const QString longer(1200, u'w');
    ASSERT_TRUE(settings.SaveSetting(u"S"_s, u"k"_s, value));
    ASSERT_EQ(WriteIniValue(settings.Path(), u"S"_s, u"long"_s, longer), 1);
    // Saving keeps all 300 characters, as ReadIniValue shows by returning them; the cut happens on
    // reading. GetSetting stops at 254 characters and ReadIniValue at 1023, so the same key can
    // read differently through the two.
    EXPECT_EQ(settings.GetSetting(u"S"_s, u"k"_s), value.left(254));
    EXPECT_EQ(ReadIniValue(settings.Path(), u"S"_s, u"k"_s), value);
    EXPECT_EQ(ReadIniValue(settings.Path(), u"S"_s, u"long"_s), longer.left(1023));
}

TEST_F(IniSettings, SaveRemovesZeroCharacters)
{
    const QString withZeros = u"a"_s + QChar(0) + u"b"_s + QChar(0) + QChar(0) + u"c"_s;
    EXPECT_TRUE(settings.SaveSetting(u"S"_s, u"k"_s, withZeros));
    EXPECT_EQ(settings.GetSetting(u"S"_s, u"k"_s), u"abc"_s);
    // The function hands the text on as it is: the profile layer sees it up to the first zero.
    EXPECT_EQ(WriteIniValue(settings.Path(), u"S"_s, u"f"_s, withZeros), 1);
    EXPECT_EQ(ReadIniValue(settings.Path(), u"S"_s, u"f"_s), u"a"_s);
}

TEST_F(IniSettings, DeleteRemovesKeyOrWholeSection)
{
    writeFile("[A]\nx=1\ny=2\n[B]\nz=3\n[C]\nw=4\n");
    EXPECT_TRUE(settings.DeleteSetting(u"A"_s, u"x"_s));
    EXPECT_EQ(settings.GetAllSettings(u"A"_s), QVariant(QVariantList{QVariantList{u"y"_s, u"2"_s}}));
    EXPECT_TRUE(settings.DeleteSetting(u"B"_s));
    // A null key means the whole section, the same as leaving the argument out. A caller that
    // passes a key has to make sure it is not null, or it loses every key of the section.
    EXPECT_TRUE(settings.DeleteSetting(u"C"_s, QString()));
    EXPECT_EQ(settings.GetAllSections(), QVariant(QStringList{u"A"_s}));
}

TEST_F(IniSettings, WriteFailureReportsFalse)
{
    settings.setPath(m_dir.filePath(u"no-such-folder/x.ini"_s));
    EXPECT_FALSE(settings.SaveSetting(u"S"_s, u"k"_s, u"v"_s));
    EXPECT_EQ(WriteIniValue(settings.Path(), u"S"_s, u"k"_s, u"v"_s), 0);
}

TEST_F(IniSettings, ListsKeysWithRawValuesAndSkipsNamelessSections)
{
    writeFile("[S]\na=1\nb=\n=nameless\n[]\nq=1\n[T]\n");
    const QVariantList rows = settings.GetAllSettings(u"S"_s).toList();
    // Listing differs from GetSetting: an empty value stays empty instead of turning into a
    // default, and a line without a name gives a row with an empty key. The q under the nameless
    // section does not leak into S, or there would be four rows.
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0], QVariant(QVariantList{u"a"_s, u"1"_s}));
    EXPECT_EQ(rows[1], QVariant(QVariantList{u"b"_s, QString()}));
    EXPECT_EQ(rows[2], QVariant(QVariantList{QString(), u"nameless"_s}));
    EXPECT_EQ(settings.GetAllSections(), QVariant(QStringList{u"S"_s, u"T"_s}));
}

TEST_F(IniSettings, MissingSectionOrFileListsAsEmptyVariant)
{
    // Nothing has been written yet, so the file is missing. The answer is an invalid variant and
    // not an empty list, so callers test isValid first.
    EXPECT_FALSE(settings.GetAllSections().isValid());
    writeFile("[S]\na=1\n");
    EXPECT_FALSE(settings.GetAllSettings(u"Missing"_s).isValid());
}

TEST_F(IniSettings, KeyListLongerThanItsBufferDropsTheCutName)
{
    // Counting from 100000 keeps each name at exactly nine characters. With its zero a name takes
    // 10, so 8190 characters hold 819 of the 1000 names.
    QByteArray content = "[S]\n";
    for (int i = 0; i < 1000; ++i)
        content += "key" + QByteArray::number(100000 + i) + "=1\n"; // 9 characters + zero each
    writeFile(content);
    const QVariantList rows = settings.GetAllSettings(u"S"_s).toList();
    EXPECT_EQ(rows.size(), 8190 / 10);
}

TEST_F(IniSettings, ReadIniValueTreatsNullDefaultAsEmpty)
{
    EXPECT_EQ(ReadIniValue(settings.Path(), u"S"_s, u"k"_s, QString()), QString());
    // The default is returned without its trailing spaces.
    EXPECT_EQ(ReadIniValue(settings.Path(), u"S"_s, u"k"_s, u"dflt  "_s), u"dflt"_s);
}

} // namespace
