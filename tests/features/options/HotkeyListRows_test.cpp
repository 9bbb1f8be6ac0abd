/*
 * Checks how stored memo hotkeys and the program's own shortcuts become rows of key text, path and
 * type. The database tests write key rows with addKey, read them back through HotkeyListRows::Read
 * and compare the paths, which are built by following the parents up to the root. Errors reported
 * on the way are collected in the fixture, so a test can also check what was reported. The
 * program's keys need no database and are tested apart from the fixture.
 */
#include <features/options/HotkeyListRows.h>
#include <features/options/frmHotkeyList.h>

#include <database/MemoSchema.h>
#include <platform/commandbars/CommandTool.h>
#include <platform/reportlist/ReportList.h>
#include <platform/runtime/ComError.h>
#include <platform/runtime/Trap.h>

#include <DetailsFixture.h>

#include <QKeySequence>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace qx {
namespace {

// Modifier values as the tests store them in KeyA; KeyB takes the character.
constexpr int Ctrl = 2;
constexpr int Alt = 4;

// Runs against both memo databases through the instantiation further down. It adds the error
// collector and the helpers for key rows to the base fixture.
class HotkeyList : public test::DetailsTest
{
protected:
    void SetUp() override
    {
        DetailsTest::SetUp();
        // A skipped or failed base setup leaves nothing to test against, so the reporter is not
        // installed then.
        if (IsSkipped() || HasFatalFailure())
            return;
        platform::SetErrorReporter([this](const QString &context) { reported << context; });
    }
    void TearDown() override
    {
        // The reporter captures this fixture, so it must be gone before the object is destroyed;
        // clearing it first also keeps errors from the base teardown out of the list.
        platform::SetErrorReporter({});
        DetailsTest::TearDown();
    }
    void addKey(const QString &element, const QString &owner, int keyA, int keyB, bool global)
    {
        // Only the table name is put into the text, because SQL cannot bind an identifier; the
        // values are bound, so quotes in them need no escaping.
        run(u"INSERT INTO %1_TP (MemoID,OwnerID,KeyA,KeyB,Format,IsGlobal) VALUES (?,?,?,?,0,?)"_s
                    .arg(table()),
            {element, owner, keyA, keyB, global ? 1 : 0});
    }
    // Read from the database, so that the expected paths do not depend on the title the root was
    // created with.
    QString rootTitle()
    {
        return value(u"SELECT Titel FROM %1 WHERE ID=?"_s.arg(table()), {MemoSchema::RootID})
                .toString();
    }
    QStringList paths(const HotkeyListRows::Readable &readable = {})
    {
        QStringList result;
        for (const HotkeyListRow &row : HotkeyListRows::Read(*me, readable))
            result << row.path;
        // Sorted so that the tests do not depend on the order in which Read returns rows; expected
        // lists must therefore be written in sorted order.
        result.sort();
        return result;
    }

    // Contexts in the order they were reported, including repeats, so a test can tell one report
    // from several.
    QStringList reported;
};

TEST_P(HotkeyList, AnEmptyDatabaseShowsTheEmptyText)
{
    frmHotkeyList list(*me, {});
    EXPECT_EQ(list.rctHKeys->recordCount(), 0);
    EXPECT_EQ(list.rctHKeys->emptyText(),
              u"In dieser Memo-Datenbank sind derzeit keine Tastenkombinationen vergeben."_s);
    EXPECT_EQ(list.windowTitle(), u" Verwendete Tastenkombinationen"_s);
    EXPECT_TRUE(reported.isEmpty());
}

TEST_P(HotkeyList, OtherUsersPrivateKeysAreHiddenAndGlobalOnesShown)
{
    const QString mine = addMemo(u"Mine"_s);
    const QString theirsPrivate = addMemo(u"Theirs private"_s);
    const QString theirsGlobal = addMemo(u"Theirs global"_s);
    // Three cases: an own private key, another user's private key and another user's global key.
    // Only the middle one must be missing.
    addKey(mine, me->UserID, Ctrl, 'M', false);
    addKey(theirsPrivate, other->UserID, Ctrl, 'P', false);
    addKey(theirsGlobal, other->UserID, Alt, 'G', true);
    const QString root = rootTitle();
    EXPECT_EQ(paths(), (QStringList{root + u"\\Mine"_s, root + u"\\Theirs global"_s}));
}

TEST_P(HotkeyList, TheKeyTextStandsAfterThreeBlanks)
{
    addKey(memo, me->UserID, Ctrl, 'M', false);
    const QList<HotkeyListRow> rows = HotkeyListRows::Read(*me, {});
    ASSERT_EQ(rows.size(), 1);
    EXPECT_TRUE(rows[0].keyText.startsWith(u"   "_s));
    EXPECT_TRUE(rows[0].keyText.contains(u'M')) << rows[0].keyText.toStdString();
    EXPECT_EQ(rows[0].type, 10);
}

TEST_P(HotkeyList, PathsRunFromTheRootDown)
{
    const QString folder = MemoSchema::NewGuid();
    test::insertTextMemo(conn(),
                         table(),
                         folder,
                         MemoSchema::RootID,
                         u"Projekte"_s,
                         QDateTime::currentDateTime(),
                         me->UserID);
    // The helper inserts a text memo, so the type is changed afterwards to make the element a
    // folder.
    run(u"UPDATE %1 SET Typ=2 WHERE ID=?"_s.arg(table()), {folder});
    const QString deep = addMemo(u"Plan"_s, folder);
    addKey(memo, me->UserID, Ctrl, '1', false);
    addKey(deep, me->UserID, Ctrl, '2', false);
    // A key on the root itself gives the root title alone, with no separator.
    addKey(MemoSchema::RootID, me->UserID, Ctrl, '3', false);
    const QString root = rootTitle();
    EXPECT_EQ(paths(),
              (QStringList{root, root + u"\\Müller's Angebot"_s, root + u"\\Projekte\\Plan"_s}));
}

TEST_P(HotkeyList, AParentCycleIsReportedOnceAndKeepsThePathBuiltSoFar)
{
    const QString a = addMemo(u"A"_s);
    const QString b = addMemo(u"B"_s, a);
    // A must exist before B can be created under it, so the loop is closed by an update: A's
    // parent becomes B, whose parent is A. Going up from Inner then leads to A, B and A again,
    // never to the root.
    run(u"UPDATE %1 SET Parent=? WHERE ID=?"_s.arg(table()), {b, a});
    const QString inner = addMemo(u"Inner"_s, a);
    addKey(inner, me->UserID, Ctrl, 'C', false);
    const QStringList shown = paths();
    ASSERT_EQ(shown.size(), 1);
    // Only the end of the path is checked, which leaves open how far above A it was built.
    EXPECT_TRUE(shown[0].endsWith(u"A\\Inner"_s)) << shown[0].toStdString();
    EXPECT_EQ(reported, QStringList{u"HotkeyParents"_s});
}

TEST_P(HotkeyList, ElementsTheUserMayNotReadAreLeftOut)
{
    const QString secret = addMemo(u"Secret"_s);
    // Both keys are global, so the other user's key would be listed if the predicate did not
    // reject its memo.
    addKey(memo, me->UserID, Ctrl, '1', true);
    addKey(secret, other->UserID, Ctrl, '2', true);
    const auto readable = [secret](const QString &id) {
        return id != secret;
    };
    EXPECT_EQ(paths(readable), QStringList{rootTitle() + u"\\Müller's Angebot"_s});
}

TEST_P(HotkeyList, AFolderTheUserMayNotReadLendsNoTitle)
{
    const QString folder = addMemo(u"Hidden folder"_s);
    const QString inside = addMemo(u"Open memo"_s, folder);
    addKey(inside, me->UserID, Ctrl, '1', false);
    const auto readable = [folder](const QString &id) {
        return id != folder;
    };
    // The unreadable folder keeps its level in the path as three dots, and the memo inside it is
    // still listed.
    EXPECT_EQ(paths(readable), QStringList{rootTitle() + u"\\...\\Open memo"_s});
}

TEST_P(HotkeyList, AMemoTableThatIsNoPlainNameIsRefused)
{
    // The blanks and the semicolon keep this from being a plain table name, and Read must answer
    // with a ComError instead of returning rows.
    me->MemoTable = u"Memos; DROP TABLE Benutzer"_s;
    EXPECT_THROW(HotkeyListRows::Read(*me, {}), platform::ComError);
}

QX_INSTANTIATE_FOR_BOTH_MEMO_DATABASES(HotkeyList);

// The program's own keys: in the list's words where its key names reach, else as the desktop
// writes them; one row per key, under the command's name.
TEST(HotkeyListProgramKeys, EachShortcutIsARowUnderItsCommand)
{
    // The ampersand that marks the access key in the caption is dropped from the path, and the two
    // shortcuts give two rows in the order they were set.
    platform::CommandTool paste(u"HotKeyEinfügen"_s, platform::ToolKind::Button);
    paste.setCaption(u"&Paste"_s);
    paste.setShortcuts(
            {QKeySequence(Qt::CTRL | Qt::Key_V), QKeySequence(Qt::SHIFT | Qt::Key_Insert)});
    // No caption is set here, and the row shows the tool's name.
    platform::CommandTool help(u"Help"_s, platform::ToolKind::Button);
    help.setShortcuts({QKeySequence(Qt::Key_F1)});
    platform::CommandTool media(u"Media"_s, platform::ToolKind::Button);
    // The trailing dots do not appear in the path, which ends in Play.
    media.setCaption(u"Play..."_s);
    media.setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_MediaPlay)});
    // A command without shortcuts gives no row, so four tools yield the four rows expected below:
    // two, one, one and none.
    platform::CommandTool none(u"None"_s, platform::ToolKind::Button);

    const QList<HotkeyListRow> rows = HotkeyListRows::ProgramKeys({&paste, &help, &media, &none});
    QStringList shown;
    for (const HotkeyListRow &row : rows) {
        shown << row.keyText + u" | "_s + row.path;
        EXPECT_EQ(row.type, 0);
    }
    // The media key's text is taken from Qt at run time because native key names differ between
    // desktops, so a fixed string would match only some of them.
    EXPECT_EQ(shown,
              (QStringList{u"   Strg + V | Quillbox\\Paste"_s,
                           u"   Shift + Einfg | Quillbox\\Paste"_s,
                           u"   F1 | Quillbox\\Help"_s,
                           u"   "_s
                                   + QKeySequence(Qt::CTRL | Qt::Key_MediaPlay)
                                             .toString(QKeySequence::NativeText)
                                   + u" | Quillbox\\Play"_s}));
}

} // namespace
} // namespace qx
