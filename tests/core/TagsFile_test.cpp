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

namespace {

// A bag as the program tags file (or an older user tags file) holds it: "Count" and a name for
// every tag up to it.
platform::PropertyBag namesUpTo(int count)
{
    platform::PropertyBag bag;
    bag.WriteProperty(TagsFile::CountKey, QVariant::fromValue(qint16(count)));
    for (int tag = TagsFile::FirstTag; tag <= count; ++tag)
        bag.WriteProperty(TagsFile::BezKey(tag), u"Zeichen Nr. %1"_s.arg(tag));
    return bag;
}

// What a reader of the file gets: the bag's bytes read back.
platform::PropertyBag readBack(const platform::PropertyBag &bag)
{
    platform::PropertyBag read;
    read.setContents(bag.Contents());
    return read;
}

} // namespace

TEST(TagsFile, TheUserBagKeepsTheMenuFirstThenWithoutTagThenEveryOtherTagInKeyOrder)
{
    const QList<TagsFile::MenuEntry> menu{{178, u"Wichtig für Zoë"_s},
                                          {26, u"Rot"_s},
                                          {213, u"Hoch"_s},
                                          {25, u""_s},
                                          {240, u"Letzte"_s},
                                          {30, u"Dreißig"_s},
                                          {100, u"Hundert"_s},
                                          {0, u"Without Tag"_s}};
    const platform::PropertyBag bag = readBack(TagsFile::UserBag(menu, namesUpTo(240)));
    const QStringList keys = bag.keys();
    // "Count", two keys for each of the seven tags and "Without Tag", two for each of the 209
    // other numbers from 25 to 240.
    EXPECT_EQ(keys.size(), 1 + 2 * 8 + 2 * 209);
    EXPECT_EQ(keys.mid(0, 21),
              (QStringList{u"Count"_s, u"Bez178"_s, u"Pos1"_s, u"Bez26"_s,  u"Pos2"_s, u"Bez213"_s,
                           u"Pos3"_s,  u"Bez25"_s,  u"Pos4"_s, u"Bez240"_s, u"Pos5"_s, u"Bez30"_s,
                           u"Pos6"_s,  u"Bez100"_s, u"Pos7"_s, u"Bez0"_s,   u"Pos8"_s, u"Bez27"_s,
                           u"Pos9"_s,  u"Bez28"_s,  u"Pos10"_s}));
    EXPECT_EQ(keys.mid(keys.size() - 2), (QStringList{u"Bez239"_s, u"Pos217"_s}));

    const struct
    {
        const char16_t *key;
        QVariant value;
    } values[] = {
            {u"Count", QVariant::fromValue(qint16(240))},
            {u"Pos1", 178.0},
            {u"Bez178", u"Wichtig für Zoë"_s},
            {u"Bez25", u""_s},
            {u"Pos8", 0.0},
            {u"Bez0", u"Without Tag"_s},
            {u"Pos9", QVariant::fromValue(qint16(0))},
            {u"Bez27", u"Zeichen Nr. 27"_s},
    };
    for (const auto &v : values) {
        const QString key = QString::fromUtf16(v.key);
        SCOPED_TRACE(key.toStdString());
        EXPECT_EQ(bag.ReadProperty(key), v.value);
        EXPECT_EQ(bag.ReadProperty(key).typeId(), v.value.typeId()) << "the kind of the value";
    }
}

TEST(TagsFile, TheUserBagOfAnEmptyMenuEndsItAtPositionOne)
{
    const platform::PropertyBag bag = TagsFile::UserBag({{0, u"Without Tag"_s}}, namesUpTo(240));
    EXPECT_EQ(bag.keys().mid(0, 5),
              (QStringList{u"Count"_s, u"Bez0"_s, u"Pos1"_s, u"Bez25"_s, u"Pos2"_s}));
    EXPECT_EQ(bag.ReadProperty(u"Pos1"_s).toDouble(), 0.0);
    EXPECT_EQ(bag.keys().size(), 1 + 2 + 2 * 216);
}

TEST(TagsFile, TheUserBagCarriesCountAndTheNamesOverFromItsSource)
{
    // An older user file counted 30 pictures: a newer program's pictures beyond stay out.
    platform::PropertyBag older = namesUpTo(30);
    older.WriteProperty(TagsFile::BezKey(27), u"Umbenannt, dann entfernt"_s);
    const platform::PropertyBag bag = TagsFile::UserBag({{26, u"Rot"_s}, {0, u"Without Tag"_s}},
                                                        older);
    EXPECT_EQ(bag.ReadProperty(TagsFile::CountKey).toInt(), 30);
    EXPECT_EQ(bag.keys().size(), 1 + 2 * 2 + 2 * 5);
    EXPECT_EQ(bag.ReadProperty(u"Bez27"_s).toString(), u"Umbenannt, dann entfernt"_s);
    EXPECT_FALSE(bag.contains(u"Bez31"_s));
}
