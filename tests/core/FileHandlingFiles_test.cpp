/*
 * Runs the file and folder helpers against real files in a temporary directory and then looks at
 * what is on disk. A test builds names with path, creates its input with makeFile, calls one
 * helper and checks both the return value and the files left behind. Failures show as false, -1,
 * an empty string or std::nullopt, except that DeleteFolderTree throws Error when it is given a
 * plain file. Several tests use links, locks, a FIFO or read-only folders, so they depend on Unix
 * file rules.
 */
#include <core/FileHandling.h>

#include <platform/runtime/ComError.h>
#include <platform/runtime/Trap.h>

#include <support/HostileFiles.h>
#include <support/QtGtest.h>
#include <support/TestFiles.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;
using namespace qx;

namespace {

// Each test gets its own fixture and so its own empty folder, which QTemporaryDir removes at the
// end. Names can therefore be reused between tests.
class FileHandlingFiles : public testing::Test
{
protected:
    QString path(const QString &name) const { return m_dir.filePath(name); }

    // The parent folder must exist already, because opening a file does not create it. The file is
    // closed when the function returns, so the bytes are written out before the caller uses the
    // path. An open that fails marks the test as failed but does not stop it.
    QString makeFile(const QString &name, const QByteArray &bytes = "x") const
    {
        QFile file(path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << name.toStdString();
        file.write(bytes);
        return file.fileName();
    }

    static QByteArray contents(const QString &file) { return qx::test::readFile(file); }

    QTemporaryDir m_dir;
};

} // namespace

TEST_F(FileHandlingFiles, FileExistsIsTrueForFilesOnly)
{
    const QString file = makeFile(u"a"_s); // one-character names count
    const QString hidden = makeFile(u".hidden Müller"_s);
    QDir(m_dir.path()).mkdir(u"folder"_s);
    EXPECT_TRUE(FileHandling::FileExists(file));
    EXPECT_TRUE(FileHandling::FileExists(hidden));
    EXPECT_FALSE(FileHandling::FileExists(QString()));
    EXPECT_FALSE(FileHandling::FileExists(path(u"folder"_s)));
    EXPECT_FALSE(FileHandling::FileExists(path(u"missing"_s)));
}

TEST_F(FileHandlingFiles, FileExistsWithTryOpenIsFalseWhileAnotherHolderLocksIt)
{
    const QString file = makeFile(u"locked.txt"_s);
    EXPECT_TRUE(FileHandling::FileExists(file, true));
    // An flock lock belongs to the opened file, not to the process, so this second opening
    // conflicts with the one made inside FileExists just as another program would.
    const int holder = ::open(QFile::encodeName(file).constData(), O_RDWR);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(::flock(holder, LOCK_EX | LOCK_NB), 0);
    // Without the trial opening the lock plays no part and the file simply exists.
    EXPECT_TRUE(FileHandling::FileExists(file, false));
    EXPECT_FALSE(FileHandling::FileExists(file, true));
    ::close(holder);
    // Closing the only descriptor released the lock.
    EXPECT_TRUE(FileHandling::FileExists(file, true));
}

TEST_F(FileHandlingFiles, FolderExistsIsTrueForFoldersOnly)
{
    QDir(m_dir.path()).mkdir(u"Anhänge"_s);
    EXPECT_TRUE(FileHandling::FolderExists(path(u"Anhänge"_s)));
    // A trailing slash does not change the answer.
    EXPECT_TRUE(FileHandling::FolderExists(path(u"Anhänge/"_s)));
    EXPECT_FALSE(FileHandling::FolderExists(makeFile(u"file"_s)));
    EXPECT_FALSE(FileHandling::FolderExists(path(u"missing"_s)));
    EXPECT_FALSE(FileHandling::FolderExists(QString()));
}

TEST_F(FileHandlingFiles, WriteThenReadGivesTheTextWithCrLf)
{
    const QString file = path(u"Notiz ä.txt"_s);
    const QString text = u"Grüße, O'Neil\nzweite Zeile €"_s;
    ASSERT_TRUE(FileHandling::WriteTextFile(file, text));
    // Only the end of the text gains a CR LF; the single LF between the two lines comes back as it
    // was written, and so do the umlauts and the euro sign.
    EXPECT_EQ(FileHandling::ReadTextFile(file, true), text + u"\r\n"_s);
    // Writing again replaces the old contents.
    ASSERT_TRUE(FileHandling::WriteTextFile(file, u"kurz"_s));
    // The new text is shorter than the old one, so leftovers would show if the file were not cut
    // first.
    EXPECT_EQ(FileHandling::ReadTextFile(file), u"kurz\r\n"_s);
}

// Lines end with CR LF or LF alike; a file that cannot be read, a FIFO among them, has none.
TEST_F(FileHandlingFiles, ReadTextLinesSplitsAtEitherLineEnd)
{
    // The line end after the last name closes that line and does not start an empty fourth one.
    EXPECT_EQ(FileHandling::ReadTextLines(makeFile(u"fonts"_s, "Arial\r\nDejaVu Sans\nZoë\r\n")),
              (QStringList{u"Arial"_s, u"DejaVu Sans"_s, u"Zoë"_s}));
    // An empty line in the middle is kept, and a last line without a line end still counts.
    EXPECT_EQ(FileHandling::ReadTextLines(makeFile(u"open"_s, "a\n\nb")),
              (QStringList{u"a"_s, QString(), u"b"_s}));
    // An empty file gives an empty list, which callers can tell from the std::nullopt of an
    // unreadable one.
    EXPECT_EQ(FileHandling::ReadTextLines(makeFile(u"empty"_s, QByteArray())), QStringList());
    EXPECT_EQ(FileHandling::ReadTextLines(path(u"missing"_s)), std::nullopt);
    // Opening a FIFO that has no writer normally blocks, so a plain open would hang here instead
    // of failing.
    test::makeFifo(path(u"fifo"_s));
    EXPECT_EQ(FileHandling::ReadTextLines(path(u"fifo"_s)), std::nullopt);
}

TEST_F(FileHandlingFiles, ReadTextFileOfEmptyOrMissingFile)
{
    EXPECT_EQ(FileHandling::ReadTextFile(makeFile(u"empty"_s, QByteArray())), QString());
    // A missing file reads like an empty one with either flag, and so does a folder; a caller that
    // must tell them apart has to check first.
    EXPECT_EQ(FileHandling::ReadTextFile(path(u"missing"_s), false), QString());
    EXPECT_EQ(FileHandling::ReadTextFile(path(u"missing"_s), true), QString());
    EXPECT_EQ(FileHandling::ReadTextFile(m_dir.path(), false), QString());
}

TEST_F(FileHandlingFiles, WriteTextFileReportsAFolderThatIsNotThere)
{
    // Missing parent folders are reported, not created.
    EXPECT_FALSE(FileHandling::WriteTextFile(path(u"no/such/folder.txt"_s), u"x"_s));
    EXPECT_FALSE(FileHandling::WriteTextFile(m_dir.path(), u"x"_s));
}

TEST_F(FileHandlingFiles, GetFileSizeInBytesWithMinusOneForMissing)
{
    EXPECT_EQ(FileHandling::GetFileSize(path(u"missing"_s)), -1);
    EXPECT_EQ(FileHandling::GetFileSize(makeFile(u"empty"_s, QByteArray())), 0);
    // One character, but two bytes in UTF-8: the size counts bytes.
    EXPECT_EQ(FileHandling::GetFileSize(makeFile(u"ü"_s, "\xC3\xBC")), 2);
}

TEST_F(FileHandlingFiles, GetFileSizeIsNotLimitedTo32Bits)
{
    QFile file(path(u"sparse"_s));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // 5 GiB is 5368709120 bytes; cut to 32 bits it would read as 1 GiB. The 5 is widened before
    // the shift because the result does not fit into an int.
    const qint64 fiveGiB = qint64(5) << 30;
    // Resizing writes no data, so the file takes hardly any room where sparse files are supported.
    if (!file.resize(fiveGiB))
        GTEST_SKIP() << "file system refuses a sparse 5 GiB file";
    file.close();
    EXPECT_EQ(FileHandling::GetFileSize(file.fileName()), fiveGiB);
}

TEST_F(FileHandlingFiles, WDateIsTheLocalWriteTimeToTheSecond)
{
    const QString file = makeFile(u"dated"_s);
    // In Central Europe the clocks jump from 02:00 to 03:00 on this date, so this local time does
    // not exist there. The comparison below is therefore between moments, not between displayed
    // hours.
    const QDateTime stamp(QDate(2024, 3, 31), QTime(2, 30, 45, 678));
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(stamp, QFileDevice::FileModificationTime));
    }
    const QDateTime written = FileHandling::WDate(file);
    // The milliseconds are cut off, not rounded: 45.678 seconds become 45, not 46.
    EXPECT_EQ(written, stamp.addMSecs(-678));
    EXPECT_EQ(written.time().msec(), 0);
    EXPECT_FALSE(FileHandling::WDate(path(u"missing"_s)).isValid());
}

TEST_F(FileHandlingFiles, CreateFolderChainCountsLevelsAndMakesOnlyMissingOnes)
{
    // The current folder belongs to the whole process. It is restored before the test ends, and
    // the checks in between do not return early, so later tests are not left in a deleted folder.
    const QString saved = QDir::currentPath();
    QDir::setCurrent(m_dir.path());
    QDir().mkdir(u"a"_s);
    // The result counts the levels of the path, not the folders made: "a" exists already and only
    // "b" is new, yet the answer is 2. A second call with a trailing slash makes nothing and still
    // gives 2.
    EXPECT_EQ(FileHandling::CreateFolderChain(u"a/b"_s), 2);
    EXPECT_EQ(FileHandling::CreateFolderChain(u"a/b/"_s), 2);
    EXPECT_EQ(FileHandling::CreateFolderChain(u"x/ÿ/z"_s), 3);
    QDir::setCurrent(saved);
    EXPECT_TRUE(QFileInfo(path(u"a/b"_s)).isDir());
    EXPECT_TRUE(QFileInfo(path(u"x/ÿ/z"_s)).isDir());
}

TEST_F(FileHandlingFiles, CreateFolderChainOfAnAbsolutePathCountsFromTheRoot)
{
    const QString chain = path(u"Einstellungen/System/Upd"_s);
    // An absolute path has one level for each slash, and the root itself does not count:
    // "/tmp/q/Upd" would give 3.
    EXPECT_EQ(FileHandling::CreateFolderChain(chain), int(chain.count(u'/')));
    EXPECT_TRUE(QFileInfo(chain).isDir());
    EXPECT_EQ(FileHandling::CreateFolderChain(QString()), 0);
}

TEST(FileHandlingText, SplitOffFirstTakesThroughTheSeparator)
{
    QString text = u"one|two|three"_s;
    // The piece is returned with its separator and removed from the variable passed in.
    EXPECT_EQ(FileHandling::SplitOffFirst(text, u"|"_s), u"one|"_s);
    EXPECT_EQ(text, u"two|three"_s);
    QString none = u"alone"_s;
    // Without a separator nothing is taken, so a loop over the pieces has to handle the remaining
    // text itself.
    EXPECT_EQ(FileHandling::SplitOffFirst(none, u"|"_s), QString());
    EXPECT_EQ(none, u"alone"_s);
}

TEST_F(FileHandlingFiles, DeleteFolderTreeRemovesReadOnlyEntries)
{
    QDir root(m_dir.path());
    root.mkpath(u"tree/sub/deeper"_s);
    makeFile(u"tree/read-only.txt"_s);
    makeFile(u"tree/sub/.hidden"_s);
    makeFile(u"tree/sub/deeper/ö.txt"_s);
    QFile::setPermissions(path(u"tree/read-only.txt"_s), QFile::ReadOwner);
    // On Unix, removing an entry needs write permission on its folder, not on the file. This
    // folder is therefore the harder case: its rights must change before "ö.txt" can go. It is
    // made read-only last, after the file was created in it.
    QFile::setPermissions(path(u"tree/sub/deeper"_s), QFile::ReadOwner | QFile::ExeOwner);
    FileHandling::DeleteFolderTree(path(u"tree/"_s));
    EXPECT_FALSE(QFileInfo::exists(path(u"tree"_s)));
}

TEST_F(FileHandlingFiles, DeleteFolderTreeNeverFollowsLinks)
{
    QDir root(m_dir.path());
    root.mkpath(u"outside"_s);
    const QString kept = makeFile(u"outside/keep.txt"_s);
    root.mkpath(u"tree"_s);
    // Stepping through this link would delete "keep.txt", which lies outside the tree.
    ASSERT_TRUE(QFile::link(path(u"outside"_s), path(u"tree/folder-link"_s)));
    ASSERT_TRUE(QFile::link(kept, path(u"tree/file-link"_s)));
    // An existence check follows links and reports this one as missing. If it were skipped for
    // that reason, the folder would not be empty and could not be removed.
    ASSERT_TRUE(QFile::link(path(u"nowhere"_s), path(u"tree/dangling"_s)));
    ASSERT_TRUE(QFile::link(path(u"outside"_s), path(u"top-link"_s)));

    FileHandling::DeleteFolderTree(path(u"tree"_s));
    EXPECT_FALSE(QFileInfo::exists(path(u"tree"_s)));
    EXPECT_TRUE(QFileInfo::exists(kept));

    // A link given as the folder itself goes, its target stays.
    FileHandling::DeleteFolderTree(path(u"top-link"_s));
    EXPECT_FALSE(QFileInfo(path(u"top-link"_s)).isSymLink());
    EXPECT_TRUE(QFileInfo::exists(kept));
}

TEST_F(FileHandlingFiles, DeleteFolderTreeOfMissingFolderDoesNothing)
{
    EXPECT_NO_THROW(FileHandling::DeleteFolderTree(path(u"missing"_s)));
    EXPECT_NO_THROW(FileHandling::DeleteFolderTree(QString()));
    // A missing folder counts as already deleted, but a plain file is refused with an error.
    EXPECT_THROW(FileHandling::DeleteFolderTree(makeFile(u"plain-file"_s)), Error);
}

TEST_F(FileHandlingFiles, CopyFileToOverwritesAndKeepsTheOldOneOnFailure)
{
    const QString source = makeFile(u"source.txt"_s, "new contents");
    const QString destination = makeFile(u"destination.txt"_s, "old");
    EXPECT_TRUE(FileHandling::CopyFileTo(source, destination));
    EXPECT_EQ(contents(destination), "new contents");
    EXPECT_EQ(contents(source), "new contents");

    // A copy that fails must leave the earlier contents of the destination in place.
    EXPECT_FALSE(FileHandling::CopyFileTo(path(u"missing"_s), destination));
    EXPECT_EQ(contents(destination), "new contents");
    QDir(m_dir.path()).mkdir(u"folder"_s);
    EXPECT_FALSE(FileHandling::CopyFileTo(source, path(u"folder"_s)));
    // The two are "source.txt" and "destination.txt"; the folder is not listed under QDir::Files.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files).size(), 2); // no partial copy left
}

TEST_F(FileHandlingFiles, MoveFileToRefusesAnExistingDestination)
{
    const QString source = makeFile(u"from"_s, "data");
    const QString taken = makeFile(u"taken"_s, "keep");
    // Unlike CopyFileTo, a move does not overwrite. The refused move also leaves the source where
    // it is, since the next move needs it.
    EXPECT_FALSE(FileHandling::MoveFileTo(source, taken));
    EXPECT_EQ(contents(taken), "keep");
    EXPECT_TRUE(FileHandling::MoveFileTo(source, path(u"to"_s)));
    EXPECT_FALSE(QFileInfo::exists(source));
    EXPECT_EQ(contents(path(u"to"_s)), "data");

    QDir(m_dir.path()).mkpath(u"dir/inner"_s);
    // Folders move as well, together with what they contain.
    EXPECT_TRUE(FileHandling::MoveFileTo(path(u"dir"_s), path(u"moved dir"_s)));
    EXPECT_TRUE(QFileInfo(path(u"moved dir/inner"_s)).isDir());
}

TEST_F(FileHandlingFiles, ShellDeleteRemovesExactlyThePath)
{
    // A star is an ordinary character in a Unix file name. Read as a pattern it would take
    // "other.txt" along.
    const QString star = makeFile(u"*"_s);
    const QString other = makeFile(u"other.txt"_s);
    EXPECT_TRUE(FileHandling::ShellDelete(star, false));
    EXPECT_FALSE(QFileInfo::exists(star));
    EXPECT_TRUE(QFileInfo::exists(other)); // no wildcard expansion
    // No file has this literal name, so the call fails although the pattern would match
    // "other.txt".
    EXPECT_FALSE(FileHandling::ShellDelete(path(u"*.txt"_s), false));
    EXPECT_TRUE(QFileInfo::exists(other));
    EXPECT_FALSE(FileHandling::ShellDelete(path(u"missing"_s), false));
    EXPECT_FALSE(FileHandling::ShellDelete(QString(), false));

    QDir(m_dir.path()).mkpath(u"folder/sub"_s);
    makeFile(u"folder/sub/x"_s);
    EXPECT_TRUE(FileHandling::ShellDelete(path(u"folder"_s), false));
    EXPECT_FALSE(QFileInfo::exists(path(u"folder"_s)));
}

TEST_F(FileHandlingFiles, ShellDeleteToTheTrashAsksNothingAndMovesIt)
{
    const QString file = makeFile(u"in die Tonne.txt"_s);
    ASSERT_TRUE(FileHandling::ShellDelete(file, true));
    EXPECT_FALSE(QFileInfo::exists(file));
    // The desktop trash keeps its files below XDG_DATA_HOME, so the variable must be set for the
    // test run; if it were empty, the path would start at "/Trash".
    const QString trashed = qEnvironmentVariable("XDG_DATA_HOME")
                            + u"/Trash/files/in die Tonne.txt"_s;
    EXPECT_TRUE(QFileInfo::exists(trashed)) << trashed.toStdString();
    EXPECT_FALSE(FileHandling::ShellDelete(path(u"missing"_s), true));
}

TEST_F(FileHandlingFiles, ShellRenameReturnsTheNameTheFileGot)
{
    const QString first = makeFile(u"a.txt"_s, "1");
    EXPECT_EQ(FileHandling::ShellRename(first, path(u"b.txt"_s)), path(u"b.txt"_s));
    const QString second = makeFile(u"c.txt"_s, "2");
    // The wanted name is taken, so a number goes in front of the extension, starting at 2 and
    // rising to 3 for the next file. The existing file is not touched, and callers must go on with
    // the returned path, not the one they asked for.
    EXPECT_EQ(FileHandling::ShellRename(second, path(u"b.txt"_s)), path(u"b (2).txt"_s));
    EXPECT_EQ(contents(path(u"b.txt"_s)), "1");
    EXPECT_EQ(contents(path(u"b (2).txt"_s)), "2");
    const QString third = makeFile(u"d"_s, "3");
    EXPECT_EQ(FileHandling::ShellRename(third, path(u"b.txt"_s)), path(u"b (3).txt"_s));
    // An empty result means that nothing was renamed.
    EXPECT_EQ(FileHandling::ShellRename(path(u"missing"_s), path(u"x"_s)), QString());
}

TEST_F(FileHandlingFiles, TypeNameAndIconOfAFile)
{
    const QString text = makeFile(u"note.txt"_s, "plain words");
    EXPECT_FALSE(FileHandling::GetFileTypeName(text).isEmpty());
    EXPECT_EQ(FileHandling::GetFileTypeName(path(u"missing.txt"_s)), QString());
    EXPECT_EQ(FileHandling::GetFileTypeName(u"   "_s), QString());

    QList<QIcon> icons(2);
    // The icon is appended and its index returned: with two entries already in the list the new
    // one is at 2, and the list grows to 3.
    EXPECT_EQ(FileHandling::AddShellIcon(text, icons), 2);
    EXPECT_EQ(icons.size(), 3);
}
