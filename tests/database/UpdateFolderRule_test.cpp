// The network update folder that the installation names after an accepted login.
#include <support/NetworkInstallation.h>

#include <core/FileHandling.h>
#include <core/Global.h>
#include <core/GlobalSettings.h>
#include <database/GlobalNetworkStart.h>

#include <QDir>
#include <QTemporaryDir>

using namespace Qt::Literals::StringLiterals;
using qx::test::ShownMessages;

namespace {

// Checks how the program takes over an update folder named by the installation. The rule compares
// the given path with the remembered one and, for a new folder, the ver.txt in it with that of the
// program folder. Its results show in the global UpdateFolder, the ZelUpdDir setting, the shared
// ver.txt and the messages, so SetUp clears the remembered state first.
class UpdateFolderRule : public testing::Test
{
protected:
    void SetUp() override
    {
        qx::test::resetGlobalState();
        qx::Global::WriteSetting(u"ZelUpdDir"_s, QString());
        programFolder = root.filePath(u"programm"_s);
        shared = root.filePath(u"netz ä/updates"_s);
        QDir().mkpath(programFolder);
        QDir().mkpath(shared);
        // The installed state that all cases are measured against: major version QX4, build 250.
        qx::FileHandling::WriteTextFile(programFolder + u"/ver.txt"_s, u"|QX4|250|4.0.250"_s);
    }
    void TearDown() override { qx::test::resetGlobalState(); }

    QString sharedVersion() const
    {
        return qx::FileHandling::ReadTextFile(shared + u"/ver.txt"_s).trimmed();
    }

    QTemporaryDir root;
    QString programFolder, shared;
    ShownMessages shown;
};

TEST_F(UpdateFolderRule, NewFolderIsTakenAndSeededWithTheInstalledVersion)
{
    qx::NetworkStart::UpdateFolderRule(shared, programFolder);
    EXPECT_EQ(qx::Global::UpdateFolder, shared);
    EXPECT_EQ(qx::Global::ReadSetting(u"ZelUpdDir"_s, QString()).toString(), shared);
    EXPECT_EQ(sharedVersion(), u"|QX4|250|4.0.250"_s);
    EXPECT_FALSE(shown.contains({u"Product update for Quillbox."_s}));

    // From then on the rule stays quiet, even when the folder's file changes.
    qx::FileHandling::WriteTextFile(shared + u"/ver.txt"_s, u"|QX3|999"_s);
    // The path is already remembered, so the folder's file is not looked at. In a new folder the
    // same QX3 text would be replaced.
    qx::NetworkStart::UpdateFolderRule(shared, programFolder);
    EXPECT_EQ(sharedVersion(), u"|QX3|999"_s);
}

TEST_F(UpdateFolderRule, OnlyAHigherBuildOfThisMajorVersionIsAnUpdate)
{
    // Build 251 is above 250 and brings the notice; 250 and 249 do not, and their files stay. QX3
    // with 300 has the higher number but another major version, so the installed text overwrites
    // it.
    const struct
    {
        QString version;
        bool notice;
        QString afterwards;
    } cases[] = {
            {u"|QX4|251|4.0.251"_s, true, u"|QX4|251|4.0.251"_s},
            {u"|QX4|250|4.0.250 "_s, false, u"|QX4|250|4.0.250"_s},
            {u"|QX4|249|4.0.249"_s, false, u"|QX4|249|4.0.249"_s}, // an older build is no update
            {u"|QX3|300"_s, false, u"|QX4|250|4.0.250"_s}, // another major version is replaced
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.version.toStdString());
        shown.clear();
        // The folder must look new in every round, or the rule would stay quiet after the first.
        qx::Global::UpdateFolder.clear();
        qx::Global::WriteSetting(u"ZelUpdDir"_s, QString());
        qx::FileHandling::WriteTextFile(shared + u"/ver.txt"_s, c.version);
        qx::NetworkStart::UpdateFolderRule(shared, programFolder);
        EXPECT_EQ(shown.contains({u"Product update for Quillbox."_s,
                                  u"There is an update available for Quillbox."_s}),
                  c.notice);
        EXPECT_EQ(sharedVersion(), c.afterwards);
    }
}

TEST_F(UpdateFolderRule, SeparatorDifferenceFiresOnceAndShortPathsNever)
{
    qx::Global::WriteSetting(u"ZelUpdDir"_s, shared);
    qx::Global::UpdateFolder = shared;
    // Paths are compared as text, so a trailing slash is enough to count as another folder and to
    // be stored.
    qx::NetworkStart::UpdateFolderRule(shared + u"/"_s, programFolder);
    EXPECT_EQ(qx::Global::ReadSetting(u"ZelUpdDir"_s, QString()).toString(), shared + u"/"_s);

    // A path this short is ignored, and the folder taken before remains.
    qx::NetworkStart::UpdateFolderRule(u"/"_s, programFolder);
    EXPECT_EQ(qx::Global::UpdateFolder, shared + u"/"_s);
}

TEST_F(UpdateFolderRule, FolderThatCannotBeWrittenIsNamed)
{
    const QString missing = root.filePath(u"fehlt"_s);
    qx::NetworkStart::UpdateFolderRule(missing, programFolder);
    EXPECT_TRUE(shown.contains({u"No reading/writing permission for update folder."_s,
                                u"Please check path: "_s + missing}));
    // The folder is taken over despite the message.
    EXPECT_EQ(qx::Global::UpdateFolder, missing);
}

} // namespace
