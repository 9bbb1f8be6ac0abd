/*
 * Checks that the program's temporary folder belongs to the user alone, is new for a run and goes
 * away at the end. SetUpTempFolder picks the place, the runtime folder or else the system's
 * temporary one, and stores the path with a closing slash in Global::TempFolder.
 * UniqueTempFileName then builds names on that path, and CleanUpTempFolder deletes the folder and
 * empties the path. As the path is shared by the whole process, the fixture cleans up after each
 * test.
 */
#include <core/Global.h>
#include <core/GlobalTempFolder.h>

#include <support/EnvironmentOverride.h>
#include <support/QtGtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;
using namespace qx;
using qx::test::EnvironmentOverride;

namespace {

// Uses lstat so that a symbolic link is reported as a link instead of as its target. If the call
// fails, the zeroed struct gives mode 0, which matches no mode expected here.
mode_t modeOf(const QString &path)
{
    struct stat st
    {};
    ::lstat(QFile::encodeName(path).constData(), &st);
    return st.st_mode; // type and permission bits
}

uid_t ownerOf(const QString &path)
{
    struct stat st
    {};
    ::lstat(QFile::encodeName(path).constData(), &st);
    return st.st_uid;
}

class TempFolderTest : public testing::Test
{
protected:
    void TearDown() override { Global::CleanUpTempFolder(); }
    QTemporaryDir m_scratch;
};

} // namespace

TEST_F(TempFolderTest, FolderIsPrivateAndInTheRuntimeFolder)
{
    ASSERT_TRUE(Global::SetUpTempFolder());
    const QString folder = Global::TempFolder;
    EXPECT_TRUE(folder.endsWith(u'/'));
    EXPECT_TRUE(folder.startsWith(qEnvironmentVariable("XDG_RUNTIME_DIR") + u"/QXkitTmp-"_s))
            << folder.toStdString();
    // The slash is cut off because a path ending in one makes lstat follow a link. Comparing the
    // whole mode checks the folder type and 0700 together.
    EXPECT_EQ(modeOf(folder.chopped(1)), mode_t(S_IFDIR | 0700));
    EXPECT_EQ(ownerOf(folder.chopped(1)), ::geteuid());
}

TEST_F(TempFolderTest, WithoutRuntimeFolderItIsAFreshPrivateFolderUnderTheSystemTemp)
{
    EnvironmentOverride runtime("XDG_RUNTIME_DIR", QByteArray());
    EnvironmentOverride tmp("TMPDIR", QFile::encodeName(m_scratch.path()));
    // A folder and a link planted in advance under the old fixed name are never used.
    QDir(m_scratch.path()).mkdir(u"QXkitTmp"_s);
    QFile::link(m_scratch.path() + u"/QXkitTmp"_s, m_scratch.path() + u"/QXkitTmp-link"_s);

    ASSERT_TRUE(Global::SetUpTempFolder());
    const QString folder = Global::TempFolder.chopped(1);
    EXPECT_EQ(QFileInfo(folder).absolutePath(), QFileInfo(m_scratch.path()).absoluteFilePath());
    EXPECT_NE(QFileInfo(folder).fileName(), u"QXkitTmp"_s);
    EXPECT_FALSE(QFileInfo(folder).isSymLink());
    EXPECT_EQ(modeOf(folder), mode_t(S_IFDIR | 0700));
}

TEST_F(TempFolderTest, RuntimeFolderOpenToOthersIsNotUsed)
{
    QTemporaryDir runtimeDir;
    // Gives others full access, so the folder doesn't pass as a private place and the choice falls
    // on TMPDIR.
    QFile::setPermissions(runtimeDir.path(),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther
                                  | QFile::WriteOther | QFile::ExeOther);
    EnvironmentOverride runtime("XDG_RUNTIME_DIR", QFile::encodeName(runtimeDir.path()));
    EnvironmentOverride tmp("TMPDIR", QFile::encodeName(m_scratch.path()));
    ASSERT_TRUE(Global::SetUpTempFolder());
    EXPECT_TRUE(Global::TempFolder.startsWith(m_scratch.path()))
            << Global::TempFolder.toStdString();
}

TEST_F(TempFolderTest, EachRunGetsItsOwnFolder)
{
    const QString first = Global::MakePrivateTempFolder();
    const QString second = Global::MakePrivateTempFolder();
    EXPECT_FALSE(first.isEmpty());
    EXPECT_NE(first, second);
    QDir(first).removeRecursively();
    QDir(second).removeRecursively();
}

TEST_F(TempFolderTest, UniqueNamesAreUnguessableAndUnused)
{
    ASSERT_TRUE(Global::SetUpTempFolder());
    QSet<QString> names;
    // None of the names is turned into a file, so a mere check for existing files couldn't make
    // all 200 differ.
    for (int i = 0; i < 200; ++i) {
        const QString name = Global::UniqueTempFileName(u".txt"_s);
        ASSERT_TRUE(name.startsWith(Global::TempFolder));
        ASSERT_TRUE(name.endsWith(u".txt"_s));
        ASSERT_FALSE(QFileInfo::exists(name));
        names.insert(name);
    }
    EXPECT_EQ(names.size(), 200);
    // Slashes and dots in the suffix mustn't lead out of the folder: the parent of the resulting
    // name is still TempFolder.
    const QString escaping = Global::UniqueTempFileName(u"/../../evil"_s);
    EXPECT_EQ(QFileInfo(escaping).absolutePath() + u'/', Global::TempFolder);
}

TEST_F(TempFolderTest, VanishedFolderIsMadeAgainPrivately)
{
    ASSERT_TRUE(Global::SetUpTempFolder());
    const QString folder = Global::TempFolder;
    ASSERT_TRUE(QDir(folder).removeRecursively());
    // Asking for a name also makes the missing folder again, at the same path and with mode 0700.
    const QString name = Global::UniqueTempFileName();
    EXPECT_TRUE(name.startsWith(folder));
    EXPECT_EQ(modeOf(folder.chopped(1)), mode_t(S_IFDIR | 0700));
}

TEST_F(TempFolderTest, CleanUpRemovesTheFolderAndItsFiles)
{
    ASSERT_TRUE(Global::SetUpTempFolder());
    const QString folder = Global::TempFolder;
    QFile file(Global::UniqueTempFileName(u".pdf.txt"_s));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // With a subfolder inside, the removal has to be recursive to succeed.
    QDir(folder).mkdir(u"sub"_s);
    Global::CleanUpTempFolder();
    EXPECT_FALSE(QFileInfo::exists(folder));
    EXPECT_TRUE(Global::TempFolder.isEmpty());
}
