// The tag menu of the memo tree from the tags bags: the user's order, repeated and missing
// positions, the default menu and the tags' names.
#include <tree/TreeTags.h>

#include <core/TagsFile.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/icons/Icons.h>
#include <platform/runtime/PropertyBag.h>

#include <support/QtGtest.h>

#include <QBuffer>
#include <QPixmap>

using namespace Qt::Literals::StringLiterals;
using namespace qx;
using qx::platform::PropertyBag;

namespace {

// A user bag of Count and the positions given; nothing where a position is invalid.
PropertyBag userBag(int count, const QList<QVariant> &positions)
{
    // Count is stored as a 16-bit number, while each position keeps the type it is given, so a
    // case can mix doubles, 16-bit numbers and text.
    PropertyBag bag;
    bag.WriteProperty(TagsFile::CountKey, QVariant::fromValue(qint16(count)));
    // The list counts from 0 and the position keys from 1. An invalid QVariant leaves its key out
    // of the bag altogether, which is another case than a stored 0: a 0 ends the menu, a missing
    // key repeats the position before it.
    for (int i = 0; i < positions.size(); ++i)
        if (positions.at(i).isValid())
            bag.WriteProperty(TagsFile::PosKey(i + 1), positions.at(i));
    return bag;
}

// Paints a 16 x 16 square in one colour and encodes it as PNG in memory. Because the square has a
// single colour, a test can tell whose picture it got by looking at one pixel.
QByteArray pngOf(Qt::GlobalColor colour)
{
    QPixmap picture(16, 16);
    picture.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return bytes;
}

// Count is 240, yet only eight tags have a picture and a name. Tag 30 is among them although the
// default menu does not list it, so the default menu test also shows that a named tag does not get
// in by itself.
PropertyBag programBag()
{
    PropertyBag bag;
    bag.WriteProperty(TagsFile::CountKey, QVariant::fromValue(qint16(240)));
    for (const int tag : {26, 30, 178, 179, 213, 214, 215, 237}) {
        bag.WriteProperty(TagsFile::ImgKey(tag), pngOf(Qt::red));
        bag.WriteProperty(TagsFile::BezKey(tag), u"Programm %1"_s.arg(tag));
    }
    return bag;
}

// Command bars with an empty "NodeTag" popup, the menu that BuildTagMenu fills. The popup has to
// exist first, since entries() looks it up by the same key and uses it unchecked.
struct TagMenu
{
    TagMenu()
    {
        bars.addTool(u"NodeTag"_s, platform::ToolKind::Popup);
    }
    // The menu's entries as "key=caption", "|" before a new group.
    QStringList entries() const
    {
        QStringList shown;
        // A group start becomes a list element of its own, so a separator that is missing or
        // misplaced fails the comparison just like a wrong entry.
        for (const platform::CommandEntry *item : bars.tool(u"NodeTag"_s)->items()) {
            if (item->BeginGroup())
                shown << u"|"_s;
            shown << item->key() + u'=' + item->tool()->Caption();
        }
        return shown;
    }
    platform::CommandBars bars;
};

} // namespace

// A tag is kept at its first position, and a repeat is dropped and sets corrupt. With 30, missing,
// 178 the gap reads as 30 again, so the menu is 30 and 178 and counts as corrupt. A missing first
// position has nothing to repeat and ends the menu: empty, but not corrupt, although 178 follows.
TEST(TreeTags, TheUsersPositionsGiveTheMenuEachTagOnce)
{
    const QVariant none;
    const struct
    {
        const char *name;
        PropertyBag user;
        QList<int> tags;
        bool corrupt;
    } cases[] = {
            {"30, 178 and 0", userBag(3, {30.0, 178.0, 0}), {30, 178}, false},
            {"the first 0 ends it", userBag(4, {30.0, 0, 178.0, 26.0}), {30}, false},
            {"a number twice", userBag(3, {30.0, 30.0, 178.0}), {30, 178}, true},
            {"a missing position repeats the one before", userBag(3, {30.0, none, 178.0}),
             {30, 178}, true},
            {"an unreadable position too", userBag(2, {30.0, u"dreißig"_s}), {30}, true},
            {"a missing first position ends it", userBag(2, {none, 178.0}), {}, false},
            {"Count bounds the positions read", userBag(1, {30.0, 178.0}), {30}, false},
            {"no Count", [] {
                 // Position 1 holds 30, but without a Count no position is read, so the menu stays
                 // empty and is not corrupt.
                 PropertyBag b;
                 b.WriteProperty(TagsFile::PosKey(1), 30.0);
                 return b;
             }(),
             {}, false},
            {"16-bit positions of the saved file", userBag(2, {QVariant::fromValue(qint16(213)),
                                                              QVariant::fromValue(qint16(0))}),
             {213}, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const TreeTags::Menu menu = TreeTags::UserMenu(c.user);
        EXPECT_EQ(menu.tags, c.tags);
        EXPECT_EQ(menu.corrupt, c.corrupt);
    }
}

TEST(TreeTags, WithoutAUserBagTheDefaultMenuHasTheProgramsNames)
{
    TagMenu menu;
    const PropertyBag program = programBag();
    // The result is false here and true in the test below, whose user bag names tag 30 twice.
    EXPECT_FALSE(TreeTags::BuildTagMenu(menu.bars, program, nullptr));
    // The default order is not by number: 178, 179 and 26 come before 237 and 213. "Without Tag"
    // has the key T0 and closes the tags, and the customize entry starts a new group.
    EXPECT_EQ(menu.entries(),
              (QStringList{u"T178=Programm 178"_s, u"T179=Programm 179"_s, u"T26=Programm 26"_s,
                           u"T237=Programm 237"_s, u"T213=Programm 213"_s, u"T214=Programm 214"_s,
                           u"T215=Programm 215"_s, u"T0=Without Tag"_s, u"|"_s,
                           u"KennEdit=Tags &Customize..."_s}));
    for (const QString &key : {u"T178"_s, u"T0"_s, u"KennEdit"_s})
        EXPECT_EQ(menu.bars.tool(key)->Category(), u"Tree"_s) << "the tree's commands";
    EXPECT_FALSE(menu.bars.tool(u"T178"_s)->Picture().isNull());
}

TEST(TreeTags, TheUsersMenuShowsHisNamesAndATagNamedTwiceOnce)
{
    TagMenu menu;
    // The second 30 is dropped and the final 0 ends the list, which leaves 30 and 178. T0 and
    // KennEdit follow the user's tags just as they follow the default ones.
    PropertyBag user = userBag(4, {30.0, 178.0, 30.0, 0});
    user.WriteProperty(TagsFile::BezKey(30), u"Müller's Sache"_s);
    user.WriteProperty(TagsFile::BezKey(178), u"Dringend"_s);
    EXPECT_TRUE(TreeTags::BuildTagMenu(menu.bars, programBag(), &user));
    EXPECT_EQ(menu.entries(),
              (QStringList{u"T30=Müller's Sache"_s, u"T178=Dringend"_s, u"T0=Without Tag"_s,
                           u"|"_s, u"KennEdit=Tags &Customize..."_s}));
    // Tag 30's picture is the program's.
    EXPECT_EQ(menu.bars.tool(u"T30"_s)->Picture().pixmap(16).toImage().pixelColor(8, 8),
              QColor(Qt::red));
}

TEST(TreeTags, ANameComesFromTheUsersBagWhenThereIsOne)
{
    const PropertyBag program = programBag();
    PropertyBag user;
    // The bag has neither Count nor positions: a name is looked up by the tag's number alone.
    user.WriteProperty(TagsFile::BezKey(30), u"Eigener Name"_s);
    EXPECT_EQ(TreeTags::TagName(&user, &program, 30), u"Eigener Name"_s);
    // Tag 178 has a name in the program's bag, but a user bag that lacks it gives an empty name.
    // The program's names count only when the user bag is null.
    EXPECT_EQ(TreeTags::TagName(&user, &program, 178), QString()) << "the user's bag decides";
    EXPECT_EQ(TreeTags::TagName(nullptr, &program, 178), u"Programm 178"_s);
    EXPECT_EQ(TreeTags::TagName(nullptr, nullptr, 178), QString());
}

TEST(TreeTags, TheProgramsPicturesBecomeTheTreesPicturesByNumber)
{
    // The registered pictures are shared by the whole process, so they are cleared here and again
    // at the end to keep this test and its neighbours independent.
    platform::Icons::reset();
    PropertyBag program;
    // Count is inclusive: picture 10 is registered, and picture 11 is skipped although the bag
    // holds it.
    program.WriteProperty(TagsFile::CountKey, QVariant::fromValue(qint16(10)));
    program.WriteProperty(TagsFile::ImgKey(10), pngOf(Qt::blue));
    program.WriteProperty(TagsFile::ImgKey(11), pngOf(Qt::green)); // beyond Count
    TreeTags::RegisterTreePictures(program);
    EXPECT_EQ(platform::Icons::picture(u"Img10"_s).pixmap(16).toImage().pixelColor(3, 3),
              QColor(Qt::blue));
    EXPECT_FALSE(platform::Icons::hasPicture(u"Img11"_s));
    platform::Icons::reset();
}

// Tags 25, 100 and 240 have no name in programBag(), and 240 equals its Count, so the round trip
// covers names that only the menu supplies as well as the highest number.
TEST(TreeTags, TheMenuReadBackFromAWrittenUserBagIsTheMenuThatWasWritten)
{
    const struct
    {
        const char *name;
        QList<int> tags;
    } cases[] = {{"seven tags", {178, 26, 213, 25, 240, 30, 100}}, {"an empty menu", {}}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QList<TagsFile::MenuEntry> menu;
        for (const int tag : c.tags)
            menu.append({tag, u"Eigener %1"_s.arg(tag)});
        // The entry with tag 0 closes the written menu. Reading stops there, so back.tags does not
        // contain it, and the empty menu consists of this entry alone.
        menu.append({0, u"Without Tag"_s});
        PropertyBag read;
        // Passing through Contents() and setContents() makes UserMenu read a bag rebuilt from its
        // saved form, not the object that UserBag returned.
        read.setContents(TagsFile::UserBag(menu, programBag()).Contents());
        const TreeTags::Menu back = TreeTags::UserMenu(read);
        EXPECT_EQ(back.tags, c.tags);
        EXPECT_FALSE(back.corrupt) << "the tags outside the menu are not read as entries";
        // The program bag is null here, so the names can come only from the bag that was read
        // back.
        for (const int tag : c.tags)
            EXPECT_EQ(TreeTags::TagName(&read, nullptr, tag), u"Eigener %1"_s.arg(tag));
    }
}
