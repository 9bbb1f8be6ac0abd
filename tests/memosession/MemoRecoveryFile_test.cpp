// The file that keeps a memo's changes when the memo database cannot take them.
#include <core/Global.h>
#include <memosession/MemoRecoveryFile.h>
#include <memosession/MemoSession.h>

#include <support/QtGtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace Qt::Literals::StringLiterals;
using namespace qx;

namespace {

// Covers how recovery files are named, where they are written and what is left when writing fails.
// The naming gets a fixed time, which appears as "2025-03-04 05.06.07" because colons do not
// belong in file names. Writing takes a list of folders in order of preference and returns either
// the path used or a failure with a detail text. The tests work in temporary folders and judge by
// the files found there afterwards.
const QDateTime When(QDate(2025, 3, 4), QTime(5, 6, 7));

QByteArray contentsOf(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened gives a marker and not empty bytes, so it cannot be mistaken
    // for an empty file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// Slashes, backslashes and control characters become underscores, so "../../etc/passwd" turns into
// ".._.._etc_passwd", one plain file name. A blank title becomes "Memo", an empty database name
// drops its " - " as well, and a title of 100 characters is cut to 60. Umlauts and apostrophes
// stay.
TEST(MemoRecoveryFile, NameNeverMakesAPathOutOfTheTitles)
{
    const struct
    {
        QString database, title, name;
    } cases[] = {
            {u"Notizen"_s, u"Grüße an O'Neil"_s,
             u"Notizen - Grüße an O'Neil (recovered 2025-03-04 05.06.07).html"_s},
            {u"Notizen"_s, u"../../etc/passwd"_s,
             u"Notizen - .._.._etc_passwd (recovered 2025-03-04 05.06.07).html"_s},
            {u"Notizen"_s, u"a\\b\tc"_s, u"Notizen - a_b_c (recovered 2025-03-04 05.06.07).html"_s},
            {u"Notizen"_s, u"   "_s, u"Notizen - Memo (recovered 2025-03-04 05.06.07).html"_s},
            {QString(), u"Titel"_s, u"Titel (recovered 2025-03-04 05.06.07).html"_s},
            {u"Notizen"_s, QString(100, u'x'),
             u"Notizen - "_s + QString(60, u'x') + u" (recovered 2025-03-04 05.06.07).html"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        EXPECT_EQ(MemoRecoveryFile::FileName(c.database, c.title, When, u"html"_s), c.name);
    }
}

TEST(MemoRecoveryFile, WritesANewFileForTheUserOnlyAndNeverOverAnother)
{
    QTemporaryDir folder;
    const QString name = u"Notizen - Liste (recovered 2025-03-04 05.06.07).html"_s;
    // A foreign file already holds the wanted name, so the first write has to move on to "(2)" and
    // the second to "(3)". The number goes before the extension, which keeps the file type intact.
    QFile taken(folder.filePath(name));
    ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
    taken.write("someone else's");
    taken.close();

    const Result<QString> first = MemoRecoveryFile::Write({folder.path()}, name, "erste");
    ASSERT_TRUE(first) << first.failure().detail.toStdString();
    EXPECT_EQ(*first, folder.filePath(u"Notizen - Liste (recovered 2025-03-04 05.06.07) (2).html"_s));
    const Result<QString> second = MemoRecoveryFile::Write({folder.path()}, name, "zweite");
    ASSERT_TRUE(second);
    EXPECT_EQ(*second, folder.filePath(u"Notizen - Liste (recovered 2025-03-04 05.06.07) (3).html"_s));

    // Checked after both writes, since either of them could have overwritten it.
    EXPECT_EQ(contentsOf(taken.fileName()), "someone else's");
    EXPECT_EQ(contentsOf(*first), "erste");
    EXPECT_EQ(contentsOf(*second), "zweite");
    // The mask keeps just the group and other bits; none of them may be set, because the file
    // holds a memo's contents.
    EXPECT_EQ(QFile::permissions(*first) & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup
                                            | QFile::WriteOther),
              QFile::Permissions());
}

TEST(MemoRecoveryFile, GoesToTheNextFolderWhenOneDoesNotTakeItAndSaysWhyNoneDid)
{
    QTemporaryDir fallback;
    // Never created, and Write does not create it either but goes on to the next folder.
    const QString missing = fallback.filePath(u"nicht da"_s);
    const Result<QString> written = MemoRecoveryFile::Write({missing, fallback.path()}, u"x.txt"_s, "Text");
    ASSERT_TRUE(written);
    EXPECT_EQ(*written, fallback.filePath(u"x.txt"_s));

    const Result<QString> none = MemoRecoveryFile::Write({missing, missing + u"2"_s}, u"x.txt"_s, "Text");
    ASSERT_FALSE(none);
    // The detail has to name the last folder tried, so the user learns where writing failed.
    EXPECT_TRUE(none.failure().detail.contains(missing + u"2"_s)) << none.failure().detail.toStdString();
    // The one file is x.txt from the first call; the failed call added nothing.
    EXPECT_TRUE(QDir(fallback.path()).entryList(QDir::Files).size() == 1);
}

TEST(MemoRecoveryFile, AMemoDatabaseThatCannotBeMadeWholeLeavesNoFile)
{
    QTemporaryDir folder;
    const QString notADatabase = folder.filePath(u"mem.tpl"_s);
    QFile bad(notADatabase);
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("Das ist keine Datenbank.\n");
    bad.close();
    // A folder apart from the templates, so the check for an empty folder does not count mem.tpl.
    QTemporaryDir target;
    MemoRecoveryFile::RecoveredMemo memo;
    memo.Title = u"Müllers Liste"_s;
    memo.Kind = 10;
    memo.Rows.Content = QByteArray("x");
    memo.Rows.PlainText = u"x"_s;
    // Two ways to fail: a template that exists but is no database, and one that does not exist.
    // The first can fail after a copy was made, so that copy has to be removed again.
    for (const QString &templatePath : {notADatabase, folder.filePath(u"fehlt.tpl"_s)}) {
        SCOPED_TRACE(templatePath.toStdString());
        const Result<QString> made = MemoRecoveryFile::WriteMemoDatabase({target.path()},
                                                                         u"x.qxr"_s,
                                                                         templatePath,
                                                                         memo);
        EXPECT_FALSE(made);
        EXPECT_TRUE(QDir(target.path()).entryList(QDir::Files).isEmpty());
    }
}

TEST(MemoRecoveryFile, FoldersAreTheFilesOwnThenTheUsersDataFolder)
{
    // DBPath is shared by the whole test program. It is put back before the first assertion,
    // because a failing ASSERT leaves the function at once and later tests would see the changed
    // folder.
    const QString dataFolder = Global::DBPath;
    Global::DBPath = u"/home/zoë/Quillbox/"_s;
    MemoSession file;
    file.DBPfad = u"/srv/gemeinsam/Notizen.qxr"_s;
    MemoSession server;
    server.IsSQLDB = true;
    const QStringList ofFile = MemoRecoveryFile::Folders(file);
    const QStringList ofServer = MemoRecoveryFile::Folders(server);
    Global::DBPath = dataFolder;

    // At least two, not exactly two: further fallback folders may follow without breaking the
    // test.
    ASSERT_GE(ofFile.size(), 2);
    EXPECT_EQ(ofFile.at(0), u"/srv/gemeinsam"_s);
    // The trailing slash of DBPath is gone, so the entries have the same form as the folder cut
    // from the file's path.
    EXPECT_EQ(ofFile.at(1), u"/home/zoë/Quillbox"_s);
    ASSERT_GE(ofServer.size(), 1);
    // A server session has no file of its own, so its list begins with the user's data folder.
    EXPECT_EQ(ofServer.at(0), u"/home/zoë/Quillbox"_s);
}

} // namespace
