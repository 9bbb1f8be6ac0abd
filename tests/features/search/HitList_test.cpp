// The path of a hit as its tooltip shows it: up to the root, with the notices of a deleted
// element or a failed look-up in place of the rest, and a Parent cycle ending the walk.
#include <features/search/HitList.h>

#include <database/MemoSchema.h>

#include <support/QtGtest.h>

#include <QHash>

using namespace Qt::Literals::StringLiterals;
using namespace qx;

TEST(HitList, APathLeadsFromTheRootDownToTheHitAndEndsOnACycleOrAGap)
{
    const QString root = MemoSchema::RootID;
    // Element -> (parent, title); a missing element reads as the gap notice.
    const QHash<QString, std::pair<QString, QString>> elements{
            {u"letters"_s, {root, u"Letters"_s}},
            {u"offer"_s, {u"letters"_s, u"Offer"_s}},
            {u"a"_s, {u"b"_s, u"Circle A"_s}},
            {u"b"_s, {u"a"_s, u"Circle B"_s}},
            {u"inCircle"_s, {u"a"_s, u"Round"_s}},
            {u"self"_s, {u"self"_s, u"Itself"_s}},
            {u"orphan"_s, {u"gone"_s, u"Orphan"_s}},
    };
    const auto lookUp = [&](QString &id) {
        const auto it = elements.constFind(id);
        if (it == elements.cend()) {
            id = root;
            return u"<gone>"_s;
        }
        id = it->first;
        return it->second;
    };
    const struct
    {
        const char *name;
        QString id;
        QString path;
    } cases[] = {
            {"the root", root, u"Notes (Root)"_s},
            {"below the root", u"letters"_s, u"Notes\\Letters"_s},
            {"in a folder", u"offer"_s, u"Notes\\Letters\\Offer"_s},
            {"in a cycle", u"inCircle"_s, u"Notes\\Circle B\\Circle A\\Round"_s},
            {"its own parent", u"self"_s, u"Notes\\Itself"_s},
            {"below a gone folder", u"orphan"_s, u"Notes\\<gone>\\Orphan"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(HitList::PathOf(u"Notes"_s, c.id, lookUp), c.path);
    }
}
