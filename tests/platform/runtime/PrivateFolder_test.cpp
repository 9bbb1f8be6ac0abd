/*
 * Pins down which paths count as private for IsPrivateFolder: a real folder whose rights belong to
 * its owner alone. One temporary root holds a candidate of each sort.
 */
#include <platform/runtime/PrivateFolder.h>

#include <support/QtGtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace Qt::Literals::StringLiterals;
using namespace qx::platform;

TEST(PrivateFolder, OnlyAnOwnFolderClosedToOthersCounts)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString closed = root.filePath(u"closed"_s);
    const QString open = root.filePath(u"open"_s);
    ASSERT_TRUE(QDir().mkdir(closed, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    // Group rights alone are enough to fail; others get none here.
    ASSERT_TRUE(QDir().mkdir(open,
                             QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                     | QFile::ReadGroup | QFile::ExeGroup));
    ASSERT_TRUE(QFile::link(closed, root.filePath(u"link"_s)));
    QFile file(root.filePath(u"file"_s));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    QFile::setPermissions(file.fileName(), QFile::ReadOwner | QFile::WriteOwner);

    EXPECT_TRUE(IsPrivateFolder(closed));
    EXPECT_TRUE(IsPrivateFolder(closed + u'/'));
    EXPECT_FALSE(IsPrivateFolder(open));
    EXPECT_FALSE(IsPrivateFolder(root.filePath(u"link"_s)));
    // The system follows a link when its path ends in a slash, and the target here would count, so
    // the slash must not hide the link.
    EXPECT_FALSE(IsPrivateFolder(root.filePath(u"link/"_s)));
    EXPECT_FALSE(IsPrivateFolder(file.fileName()));
    EXPECT_FALSE(IsPrivateFolder(root.filePath(u"missing"_s)));
}
