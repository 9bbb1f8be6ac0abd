// The tags files on disk: a bag written whole and read back, a missing file and one that holds
// no bag, and a write that cannot be done keeping the file that was there.
#include <core/TagsFile.h>

#include <platform/runtime/ComError.h>

#include <support/QtGtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace Qt::Literals::StringLiterals;
using namespace qx;

namespace {

int errorOf(const QString &path)
{
    try {
        TagsFile::Read(path);
    } catch (const platform::ComError &e) {
        return e.Number;
    }
    return 0;
}

} // namespace

TEST(TagsFile, ABagWrittenWholeComesBack)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"System/tagsUsr.dat"_s); // the folder is made
    platform::PropertyBag bag;
    bag.WriteProperty(TagsFile::CountKey, QVariant::fromValue(qint16(240)));
    bag.WriteProperty(TagsFile::PosKey(1), 178.0);
    bag.WriteProperty(TagsFile::BezKey(178), u"Dringend für Zoë"_s);
    ASSERT_TRUE(TagsFile::Write(path, bag));
    const platform::PropertyBag read = TagsFile::Read(path);
    EXPECT_EQ(read.ReadProperty(u"Bez178"_s).toString(), u"Dringend für Zoë"_s);
    EXPECT_EQ(read.ReadProperty(u"Pos1"_s).toDouble(), 178.0);
    EXPECT_EQ(read.ReadProperty(u"Count"_s).toInt(), 240);
}

TEST(TagsFile, AMissingFileAndOneWithoutABagAreErrorsOfTheirOwn)
{
    QTemporaryDir dir;
    EXPECT_EQ(errorOf(dir.filePath(u"gone.dat"_s)), 53);
    QFile text(dir.filePath(u"text.dat"_s));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("Count=240\n");
    text.close();
    EXPECT_EQ(errorOf(text.fileName()), 13);
    EXPECT_EQ(errorOf(dir.path()), 13) << "a folder is no file to read";
}

TEST(TagsFile, AWriteThatCannotBeDoneLeavesWhatWasThere)
{
    QTemporaryDir dir;
    // A folder stands where the file should go: nothing can replace it.
    const QString path = dir.filePath(u"tagsUsr.dat"_s);
    ASSERT_TRUE(QDir().mkpath(path + u"/inside"_s));
    platform::PropertyBag bag;
    bag.WriteProperty(TagsFile::CountKey, QVariant::fromValue(qint16(1)));
    EXPECT_FALSE(TagsFile::Write(path, bag));
    EXPECT_TRUE(QDir(path + u"/inside"_s).exists());
}
