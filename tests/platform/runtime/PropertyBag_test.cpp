// The property bag: values of each kind through its byte array and back, names without regard
// to case, and bytes that hold no bag refused whole.
#include <platform/runtime/ComError.h>
#include <platform/runtime/PropertyBag.h>

#include <QtEndian>

#include <support/QtGtest.h>

#include <limits>

using namespace Qt::Literals::StringLiterals;
using qx::platform::ComError;
using qx::platform::PropertyBag;

namespace {

// Five entries of five different types. Their order matters to the tests below: one finds the kind
// byte of "Count" by its place as the first entry.
PropertyBag sample()
{
    PropertyBag bag;
    // Wrapped as qint16 because a bare 240 would be stored as an int and come back with another
    // type.
    bag.WriteProperty(u"Count"_s, QVariant::fromValue(qint16(240)));
    bag.WriteProperty(u"Pos1"_s, 178.0);
    bag.WriteProperty(u"Bez178"_s, u"Wichtig – Müller's"_s);
    // The explicit length keeps the zero byte and what follows it.
    bag.WriteProperty(u"Img8"_s, QByteArray("\x89PNG\0\x01", 6));
    bag.WriteProperty(u"Big"_s, std::numeric_limits<int>::min());
    return bag;
}

// Overwrites the entry count, four little-endian bytes from offset 5, and leaves the entries
// alone, so that count and content disagree. The bytes are taken by value, so the caller's copy
// stays good.
QByteArray withCount(QByteArray bytes, quint32 count)
{
    const quint32 le = qToLittleEndian(count);
    bytes.replace(5, 4, reinterpret_cast<const char *>(&le), 4);
    return bytes;
}

} // namespace

TEST(PropertyBag, EveryKindComesBackFromTheContentsWithItsType)
{
    PropertyBag read;
    read.setContents(sample().Contents());
    EXPECT_EQ(read.count(), 5);
    const QVariant count = read.ReadProperty(u"count"_s);
    EXPECT_EQ(count.typeId(), QMetaType::Short);
    EXPECT_EQ(count.toInt(), 240);
    EXPECT_EQ(read.ReadProperty(u"POS1"_s).typeId(), QMetaType::Double);
    EXPECT_EQ(read.ReadProperty(u"Pos1"_s).toDouble(), 178.0);
    EXPECT_EQ(read.ReadProperty(u"Bez178"_s).toString(), u"Wichtig – Müller's"_s);
    EXPECT_EQ(read.ReadProperty(u"Img8"_s).toByteArray(), QByteArray("\x89PNG\0\x01", 6));
    EXPECT_EQ(read.ReadProperty(u"Big"_s).toInt(), std::numeric_limits<int>::min());
    EXPECT_EQ(read.ReadProperty(u"Pos2"_s, 7).toInt(), 7) << "a missing name gives the default";
    // Equal bytes also mean that looking names up in other case did not change their stored
    // spelling.
    EXPECT_EQ(read.Contents(), sample().Contents()) << "the writing order is kept";
}

TEST(PropertyBag, WritingANameAgainReplacesItsValueInPlace)
{
    PropertyBag bag = sample();
    bag.WriteProperty(u"COUNT"_s, QVariant::fromValue(qint16(12)));
    EXPECT_EQ(bag.count(), 5);
    PropertyBag read;
    read.setContents(bag.Contents());
    EXPECT_EQ(read.ReadProperty(u"Count"_s).toInt(), 12);
}

TEST(PropertyBag, BytesThatHoldNoBagAreRefusedAndChangeNothing)
{
    const QByteArray good = sample().Contents();
    QByteArray repeated = PropertyBag().Contents();
    {
        PropertyBag two;
        two.WriteProperty(u"Pos1"_s, 1.0);
        two.WriteProperty(u"Pos2"_s, 2.0);
        repeated = two.Contents();
        // The new name has the same length, so the stored lengths still fit and only the
        // repetition is wrong. It differs from "Pos1" in case alone, so the check for repeats must
        // ignore case as the lookup does.
        repeated.replace(repeated.indexOf("Pos2"), 4, "pos1");
    }
    QByteArray hugeString = good;
    // The length of the first string ("Bez178" comes third) claims far more than follows.
    const qsizetype at = hugeString.indexOf("Bez178") + 6 + 1;
    // Skips the six letters of the name and one kind byte to reach the length. Read as
    // little-endian, the new bytes say 2,147,483,647, so a 32-bit sum of position and length would
    // overflow.
    hugeString.replace(at, 4, "\xff\xff\xff\x7f", 4);
    const struct
    {
        const char *name;
        QByteArray bytes;
    } cases[] = {
            {"empty", {}},
            {"another file", "GIF89a and more"},
            {"cut in the middle", good.left(good.size() / 2)},
            {"one byte short", good.chopped(1)},
            {"a byte too many", good + 'x'},
            {"more entries than bytes", withCount(good, 0xFFFFFFFF)},
            {"fewer entries than stored", withCount(good, 2)},
            {"a length beyond the end", hugeString},
            {"a repeated key", repeated},
            {"an unknown kind", [&] {
                 QByteArray b = good;
                 // Index 16: nine bytes up to the end of the entry count, two before the name and
                 // five for its letters.
                 b[9 + 2 + 5] = char(99); // the kind of "Count"
                 return b;
             }()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        PropertyBag bag;
        // Filled beforehand to show that a refused load leaves the old content, so the bytes must
        // be checked to the end before anything is replaced.
        bag.WriteProperty(u"Kept"_s, u"before"_s);
        try {
            bag.setContents(c.bytes);
            // Reached when nothing was thrown. It records the failure and lets the checks after
            // the catch run.
            ADD_FAILURE() << "accepted";
        } catch (const ComError &e) {
            EXPECT_EQ(e.Number, 13);
        }
        EXPECT_EQ(bag.count(), 1);
        EXPECT_EQ(bag.ReadProperty(u"Kept"_s).toString(), u"before"_s);
    }
}
