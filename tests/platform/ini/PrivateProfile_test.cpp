/*
 * Runs the INI functions on real files and compares the values they read and the exact bytes they
 * leave. Apart from the bare-name test, which goes through the configuration folder, the tests
 * write a starting file into a temporary folder and pass its full path. Write failures are
 * injected through a hook that lives outside the fixture, so it has to be cleared after use.
 */
#include <platform/ini/PrivateProfile.h>

#include <support/QtGtest.h>
#include <support/TestFiles.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace Qt::Literals::StringLiterals;
namespace ini = qx::platform::ini;

namespace {

class PrivateProfile : public ::testing::Test
{
protected:
    // The hook set by SetWriteFault belongs to the process, not to this object; left in place it
    // would make the writes of later tests fail.
    void TearDown() override { ini::SetWriteFault({}); }

    QString path(const QString &name = u"test.ini"_s) const { return m_dir.filePath(name); }

    void writeFile(const QByteArray &content) const { qx::test::writeFile(path(), content); }
    QByteArray fileContent() const { return qx::test::readFile(path()); }

    QTemporaryDir m_dir;
};

TEST_F(PrivateProfile, LooksUpSectionsAndKeysWithoutRegardToCase)
{
    // The second [main] differs only in case and repeats Name, so a lookup that took the last
    // match would give "second" instead of "Müller's".
    writeFile("; comment\r\n[Main]\r\n  Name = Müller's \r\nquoted=\"  x  "
              "\"\r\nempty=\r\n[main]\r\nName=second\r\n");
    EXPECT_EQ(ini::ReadValue(path(), u"MAIN"_s, u"name"_s), u"Müller's"_s);
    EXPECT_EQ(ini::ReadValue(path(), u"main"_s, u"QUOTED"_s), u"  x  "_s);
    // A key without a value is still found and equals the empty string, while a missing key,
    // section or file gives a result that tests false.
    EXPECT_EQ(ini::ReadValue(path(), u"Main"_s, u"empty"_s), QString());
    EXPECT_FALSE(ini::ReadValue(path(), u"Main"_s, u"missing"_s));
    EXPECT_FALSE(ini::ReadValue(path(), u"Other"_s, u"Name"_s));
    EXPECT_FALSE(ini::ReadValue(path(u"none.ini"_s), u"Main"_s, u"Name"_s));
    // Names come back in file order and in the file's spelling; the repeated Name is not listed
    // twice.
    EXPECT_EQ(ini::KeyNames(path(), u"MAIN"_s), (QStringList{u"Name"_s, u"quoted"_s, u"empty"_s}));
    EXPECT_EQ(ini::SectionNames(path()), QStringList{u"Main"_s});
}

TEST_F(PrivateProfile, WriteReplacesInPlaceAndAppendsNewKeysToTheirSection)
{
    writeFile("[A]\r\nx=1\r\n\r\n[B]\r\ny=2\r\n");
    ASSERT_TRUE(ini::WriteValue(path(), u"a"_s, u"X"_s, u"10"_s));
    ASSERT_TRUE(ini::WriteValue(path(), u"A"_s, u"z"_s, u"3"_s));
    ASSERT_TRUE(ini::WriteValue(path(), u"C"_s, u"w"_s, u"Grüße"_s));
    // The key takes the caller's spelling while the header keeps its own. The new z goes after the
    // last key of [A], before the blank line, and the unknown section C is added at the end.
    EXPECT_EQ(fileContent(), "[A]\r\nX=10\r\nz=3\r\n\r\n[B]\r\ny=2\r\n[C]\r\nw=Grüße\r\n");
}

TEST_F(PrivateProfile, RemovesKeysAndWholeSections)
{
    writeFile("[A]\nx=1\ny=2\n[B]\nz=3\n");
    ASSERT_TRUE(ini::RemoveKey(path(), u"A"_s, u"X"_s));
    ASSERT_TRUE(ini::RemoveSection(path(), u"b"_s));
    // Lines ending in a bare line feed keep that ending when the file is rewritten.
    EXPECT_EQ(fileContent(), "[A]\ny=2\n");
}

TEST_F(PrivateProfile, BareFileNameLivesInTheConfigurationFolder)
{
    ASSERT_TRUE(ini::WriteValue(u"bare-name.ini"_s, u"S"_s, u"k"_s, u"v"_s));
    const QString resolved = ini::ResolvePath(u"bare-name.ini"_s);
    EXPECT_TRUE(QFile::exists(resolved));
    EXPECT_EQ(ini::ReadValue(u"bare-name.ini"_s, u"S"_s, u"k"_s), u"v"_s);
    // This file lies outside the fixture's temporary folder, so nothing else would delete it.
    QFile::remove(resolved);
}

TEST_F(PrivateProfile, RefusesTextsThatWouldChangeTheFileStructure)
{
    writeFile("[A]\nx=1\n");
    const struct
    {
        // Written as given, the first value would open a section [B], "A]x" would close its header
        // early, and key "k=v" with value "w" would read back as key k with value "v=w".
        QString section, key, value;
    } cases[] = {
            {u"A"_s, u"x"_s, u"1\n[B]\ny=2"_s},
            {u"A]x"_s, u"k"_s, u"v"_s},
            {u"A"_s, u"k=v"_s, u"w"_s},
            {u"A"_s, u"[B]"_s, u"v"_s},
            {u"A\r\nB"_s, u"k"_s, u"v"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value.toStdString());
        EXPECT_FALSE(ini::WriteValue(path(), c.section, c.key, c.value));
    }
    EXPECT_EQ(fileContent(), "[A]\nx=1\n");
}

TEST_F(PrivateProfile, FailedWriteLeavesTheFileWhole)
{
    writeFile("[A]\nx=1\n");
    EXPECT_FALSE(ini::WriteValue(m_dir.filePath(u"missing-folder/x.ini"_s), u"A"_s, u"x"_s, u"1"_s));
    // The hook returns true for whichever path it is asked about, so both changes below fail.
    ini::SetWriteFault([](const QString &) { return true; });
    EXPECT_FALSE(ini::WriteValue(path(), u"A"_s, u"x"_s, u"2"_s));
    EXPECT_FALSE(ini::RemoveSection(path(), u"A"_s));
    EXPECT_EQ(fileContent(), "[A]\nx=1\n");
}

TEST_F(PrivateProfile, ReadsAnsiFilesOfOlderPrograms)
{
    // These single bytes are Windows-1252 and not valid UTF-8: \xFC is ü, \x80 the euro sign, \x96
    // a dash. Latin-1 would turn \x80 to \x96 into control characters.
    writeFile("[A]\nname=M\xFCller\nprice=\x80 5 \x96 \x84Zitat\x93\n");
    EXPECT_EQ(ini::ReadValue(path(), u"A"_s, u"name"_s), u"Müller"_s);
    EXPECT_EQ(ini::ReadValue(path(), u"A"_s, u"price"_s), u"€ 5 – „Zitat“"_s);
}

} // namespace
