// The recent and pinned database list: where entries go, which entries stay, what is stored,
// and that nothing is written when nothing changed.
#include "ScriptedMessages.h"

#include <core/Global.h>
#include <core/GlobalSettings.h>
#include <database/RecentDatabases.h>
#include <platform/registry/Registry.h>

#include <support/QtGtest.h>

using namespace Qt::Literals::StringLiterals;
namespace Recent = qx::RecentDatabases;
using qx::Global::MRUEntry;
using qx::Global::MRUList;
using qx::test::ScriptedMessages;
using namespace qx::DatabaseMessages;

namespace {

// Checks how the global MRUList and its stored copy in the settings change when databases are
// opened, removed or read back. The fixture empties the stored slots, loads them and installs a
// registry hook that counts write operations. Tests usually lay out a list with fill, which also
// saves it and sets the counter to zero, then call the function under test and compare the result
// as text. OpenEntry gets its effects through callbacks, so the test records what would be opened.
// The list and the hook are global, so TearDown resets both.
QString db(int n)
{
    return u"/daten/Memos %1 ä.qxr"_s.arg(n);
}

// The list as "text:pin" per occupied slot.
QStringList listed()
{
    // Empty slots are left out, so the text shows the order of the entries but not a gap between
    // them. A pinned /a.qxr becomes "/a.qxr:2".
    QStringList out;
    for (const MRUEntry &e : MRUList) {
        if (!e.Pfad.isEmpty())
            out.append(e.Pfad + u':' + QString::number(e.Pin));
    }
    return out;
}

class RecentList : public testing::Test
{
protected:
    void SetUp() override
    {
        // "|0" is the stored form of a free slot: no path before the bar and pin 0.
        for (int i = 0; i < qx::Global::MRUSlots; ++i)
            qx::Global::WriteSetting(Recent::SettingKey(i), u"|0"_s);
        Recent::Read();
        // The hook only counts. It returns false so that the operation goes ahead, which the tests
        // reading stored values back depend on.
        qx::platform::registry::setFailureHook([this](qx::platform::registry::Operation op, quint32, const QString &) {
            if (op == qx::platform::registry::Operation::Write)
                ++writes;
            return false;
        });
    }
    void TearDown() override
    {
        // The hook holds a pointer to this fixture and must be gone before the object is.
        qx::platform::registry::setFailureHook({});
        MRUList = {};
    }

    // Writes straight into the slots, bypassing Update, so a test can start from any layout. Pin 2
    // marks a pinned entry, 1 an ordinary one. Slots from count upwards keep what they had.
    void fill(int count, QList<int> pinnedSlots = {})
    {
        for (int i = 0; i < count; ++i)
            MRUList[i] = {db(i), quint8(pinnedSlots.contains(i) ? 2 : 1)};
        // Saving first makes stored and current list equal; every write counted afterwards comes
        // from the test's own calls.
        Recent::Save();
        writes = 0;
    }

    int writes = 0;
};

TEST_F(RecentList, OpenedDatabaseGoesOnTopAndPinnedEntriesStay)
{
    const QString fresh = u"/neu.qxr"_s;
    const QString upper = db(1).toUpper();
    // Both ends are included: range(0, 13) gives fourteen numbers.
    auto range = [](int from, int to) {
        QList<int> r;
        for (int i = from; i <= to; ++i)
            r.append(i);
        return r;
    };
    // In the third case slots 13 and 14 are pinned. The new entry takes slot 0, databases 0 to 11
    // move down to slots 1 to 12, database 12 drops out and the two pinned ones stay where they
    // were.
    const struct
    {
        const char *name;
        int filled;
        QList<int> pinned;   // slots, before
        QString opened;
        QList<int> order;    // databases by number after, -1 the opened one
    } cases[] = {
            {"known entry moves up with its pin", 8, {5}, db(5), QList<int>{5, 0, 1, 2, 3, 4, 6, 7}},
            {"sixteenth pushes out the last", 15, {}, fresh, QList<int>{-1} + range(0, 13)},
            {"pins at the end keep their slots", 15, {13, 14}, fresh, QList<int>{-1} + range(0, 11) + QList<int>{13, 14}},
            {"all pinned: nothing inserted", 15, range(0, 14), fresh, range(0, 14)},
            {"paths differ by case", 2, {}, upper, QList<int>{-1, 0, 1}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        MRUList = {};
        fill(c.filled, c.pinned);
        Recent::Update(c.opened, /*remove*/ false);
        QStringList expected;
        // The newly opened entry is expected unpinned; a database that was pinned before must
        // still have pin 2 wherever it ends up.
        for (int n : c.order)
            expected.append(n < 0 ? c.opened + u":1"_s : db(n) + (c.pinned.contains(n) ? u":2"_s : u":1"_s));
        EXPECT_EQ(listed(), expected);
    }
}

TEST_F(RecentList, StoredFormRoundTripsAndUnchangedListWritesNothing)
{
    fill(3, {1});
    // Keys count from 1 and slots from 0, so FileMRU2 holds slot 1, the pinned one. FileMRU4 is
    // the first free slot.
    EXPECT_EQ(qx::Global::ReadSetting(u"FileMRU2"_s, QString()).toString(), db(1) + u"|2"_s);
    EXPECT_EQ(qx::Global::ReadSetting(u"FileMRU4"_s, QString()).toString(), u"|0"_s);

    Recent::Update(db(0), /*remove*/ false);   // already on top
    Recent::Update(u"/nie.qxr"_s, /*remove*/ true);
    Recent::Save();
    EXPECT_EQ(writes, 0);

    // The order goes from 0, 1, 2 to 2, 0, 1. The pinned database 1 moves down as well; had it
    // kept its slot, only two slots would differ.
    Recent::Update(db(2), /*remove*/ false);   // three slots move
    EXPECT_EQ(writes, 3);

    const QStringList before = listed();
    // Clearing the list in memory makes sure the comparison sees what Read brought back.
    MRUList = {};
    Recent::Read();
    EXPECT_EQ(listed(), before);
}

TEST_F(RecentList, RemovingClosesTheGap)
{
    fill(4, {2});
    Recent::Update(db(1), /*remove*/ true);
    EXPECT_EQ(listed(), (QStringList{db(0) + u":1"_s, db(2) + u":2"_s, db(3) + u":1"_s}));
    // Slots 1 and 2 take over their successors and slot 3 becomes free, which makes three writes;
    // slot 0 is unchanged.
    EXPECT_EQ(writes, 3);
}

TEST_F(RecentList, ReadKeepsOddValuesAsEntries)
{
    // A value without a bar, or with nothing after it, is read as an unpinned entry and not
    // dropped.
    qx::Global::WriteSetting(u"FileMRU1"_s, u"/ohne/strich.qxr"_s);
    qx::Global::WriteSetting(u"FileMRU2"_s, u"/b.qxr|2"_s);
    qx::Global::WriteSetting(u"FileMRU3"_s, u"/c.qxr|"_s);
    Recent::Read();
    EXPECT_EQ(listed(), (QStringList{u"/ohne/strich.qxr:1"_s, u"/b.qxr:2"_s, u"/c.qxr:1"_s}));
}

TEST_F(RecentList, OpeningAnEntry)
{
    fill(3);
    QStringList calls;
    Recent::OpenActions actions;
    // Returning true means an open window was found, and OpenEntry then opens nothing. The ID is
    // set for server entries only: "SQL:12:..." gives 12, while a path that merely contains "SQL:"
    // gives none.
    actions.activateOpenWindow = [&](const QString &entry, std::optional<int> id) {
        calls.append(u"find "_s + entry + (id ? u" #"_s + QString::number(*id) : QString()));
        return entry == db(2);
    };
    actions.openFile = [&](const QString &path) { calls.append(u"open "_s + path); };
    actions.openServer = [&](int id) { calls.append(u"server "_s + QString::number(id)); };
    actions.fileExists = [](const QString &path) { return !path.contains(u"weg"_s); };

    Recent::OpenEntry(u"ab"_s, actions);
    Recent::OpenEntry(db(2), actions);   // already open: only brought forward
    Recent::OpenEntry(db(1), actions);
    Recent::OpenEntry(u"SQL:12:Projekte: Müller"_s, actions);
    Recent::OpenEntry(u"/daten/SQL:x.qxr"_s, actions);
    EXPECT_EQ(calls, (QStringList{u"find "_s + db(2), u"find "_s + db(1), u"open "_s + db(1),
                                  u"find SQL:12:Projekte: Müller #12"_s, u"server 12"_s,
                                  u"find /daten/SQL:x.qxr"_s, u"open /daten/SQL:x.qxr"_s}));
    EXPECT_EQ(writes, 0);   // opening routines reorder the list themselves

    // A missing file: asked, and removed on Yes only.
    MRUList[3] = {u"/weg.qxr"_s, 1};
    // These go behind the three entries from fill, so each can be looked up and removed by itself.
    MRUList[4] = {u"/auch weg.qxr"_s, 1};
    ScriptedMessages messages;
    // Answers are used up in order: No for the first missing file, Yes for the second.
    messages.answer(vbNo).answer(vbYes);
    Recent::OpenEntry(u"/weg.qxr"_s, actions);
    Recent::OpenEntry(u"/auch weg.qxr"_s, actions);
    EXPECT_EQ(messages.titles(), (QStringList{u"#6641 This Database was not found."_s,
                                              u"#6641 This Database was not found."_s}));
    // The second button, No, is the default, so pressing Enter keeps the entry.
    EXPECT_EQ(messages.shown()[0].buttons, vbYesNo | vbQuestion | vbDefaultButton2);
    EXPECT_TRUE(listed().contains(u"/weg.qxr:1"_s));
    EXPECT_FALSE(listed().contains(u"/auch weg.qxr:1"_s));
}

TEST(RecentDatabaseNames, DisplayNameAndToolTip)
{
    // The display name drops folder and ending, with either kind of slash. Server entries are
    // indented and lose their number, which the tool tip leaves out too.
    const struct { QString entry, name, tip; } cases[] = {
            {u"/daten/Work.qxr"_s, u"Work"_s, u"/daten/Work.qxr"_s},
            {u"C:\\Data\\Work.qxr"_s, u"Work"_s, u"C:\\Data\\Work.qxr"_s},
            {u"SQL:12:Projects"_s, u"       Projects"_s, u"Projects (SQL-Server)"_s},
            {u"SQL:7:Plan 2.0"_s, u"       Plan 2"_s, u"Plan 2.0 (SQL-Server)"_s},
            {u"/daten/O'Neil <neu>.qxr"_s, u"O'Neil <neu>"_s, u"/daten/O'Neil <neu>.qxr"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.entry.toStdString());
        EXPECT_EQ(Recent::DisplayName(c.entry), c.name);
        EXPECT_EQ(Recent::ToolTipOf(c.entry), c.tip);
    }
}

} // namespace
