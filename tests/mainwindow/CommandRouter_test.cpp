/*
 * Clicks command tools and checks which owner the router hands them to. The fixture builds the
 * real main window bars, registers a recording entry point for the owners and puts a fake text
 * memo in front. A test then sets the memo type, the tool category or the current window, clicks,
 * and takes the recorded owner with ownerReached(). Failures that the router reports land in
 * reports. The error reporter and Global::FormatPainterTool are state outside the fixture, so
 * TearDown resets both.
 */
#include "FakeMemoWindow.h"

#include <mainwindow/CommandRouter.h>
#include <mainwindow/MainWindowLayout.h>

#include <core/Global.h>
#include <core/GlobalMessages.h>
#include <core/GlobalStyling.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/runtime/ComError.h>
#include <platform/runtime/Trap.h>

#include <support/QtGtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace qx;

namespace {

using O = CommandOwner;

// Every owner is a fake that records the keys it got.
class Router : public testing::Test
{
protected:
    // The bars must be built first: the later steps look up tools in host, and FormatUE has to
    // exist before the global pointer is taken from it.
    void SetUp() override
    {
        MainWindowLayout::BuildDock(host);
        GlobalStyling::ApplyBarTexts(host, u"frmMDIDock"_s);
        // Walks the enum by number, both ends included, so it relies on DatabaseFiles being the
        // first owner, QuickSearch the last, and the values between them having no gaps. An owner
        // outside that range would have no entry point here.
        for (int o = int(O::DatabaseFiles); o <= int(O::QuickSearch); ++o) {
            owners.setEntryPoint(O(o), [this, o](platform::CommandTool &tool) {
                reached.append({tool.key(), O(o)});
            });
        }
        // Type 10 is a text memo. Tests that need another element kind overwrite the type before
        // they click.
        memo.type = 10;
        windows.windows = {&memo};
        windows.currentWindow = &memo;
        access = windows.access();
        platform::SetErrorReporter([this](const QString &context) { reports << context; });
        Global::FormatPainterTool = host.tool(u"FormatUE"_s);
    }
    // The reporter captures this fixture and the tool pointer points into host, so both must be
    // cleared before the fixture is destroyed.
    void TearDown() override
    {
        platform::SetErrorReporter({});
        Global::FormatPainterTool = nullptr;
    }

    // A tool of the host, or one made for keys the design does not have.
    platform::CommandTool &tool(const QString &key)
    {
        if (platform::CommandTool *t = host.tool(key))
            return *t;
        // A key the design lacks becomes a plain button, so a test can click invented keys such as
        // NoSuchKey and see where the router sends them.
        return *host.addTool(key, platform::ToolKind::Button);
    }
    void click(const QString &key) { router.Dock_CommandClick(tool(key)); }
    // Takes the oldest record out of the list, so a second call does not see the same click again.
    // An empty result means that the click ran no owner.
    std::optional<O> ownerReached()
    {
        if (reached.isEmpty())
            return std::nullopt;
        return reached.takeFirst().second;
    }

    platform::CommandBars host;
    CommandOwners owners;
    test::FakeMemoWindow memo;
    test::FakeMemoWindows windows;
    MemoWindowAccess access;
    // Members are initialised in the order they are declared, so owners and access must stay above
    // the router that is built from them. SetUp fills both afterwards.
    CommandRouter router{owners, access};
    // Key and owner in order of arrival; ownerReached() hands out the owner and drops the key.
    QList<std::pair<QString, O>> reached;
    QStringList reports;
};

struct Expected
{
    // Keys parted by blanks. Where a list spans several literals, the blank at the end of a
    // literal is needed: without it "TabHorGroup" and "TabVerGroup" would join into one key.
    const char16_t *keys;
    O owner;
};

// keep-in-sync: command-vocabulary (mainwindow/CommandRouter.cpp)
// Each key of the vocabulary and the owner that runs it.
const Expected Vocabulary[] = {
        {u"NewDB OpenPinMenu OpenDBFromDragDrop PasswortSet PasswortDel Reorg", O::DatabaseFiles},
        {u"OpenSQLDB", O::ServerDatabases},
        {u"CloseOne CloseAll GoTray Feedback TarnwellOnline Help Calc CharMap TabHorGroup "
         u"TabVerGroup ExitApp hisBack hisForw",
         O::WindowCommands},
        {u"Options AutostartUp AutostartDwn About", O::Options},
        {u"AutoUpdate", O::UpdateCheck},
        {u"WordCount SpellCheck", O::WritingAids},
        {u"MwStCalc", O::VatCalculator},
        {u"CRMPhone", O::Dialling},
        {u"FormatUE", O::FormatPainter},
        {u"CtrlChars Ruler PageLayout TextWrap AnhangSplitter PageColor", O::ViewSwitches},
        {u"ClipboardWatch", O::ClipboardWatch},
        {u"HeadFoot HeadFootSwitch", O::HeaderFooter},
        {u"HeadFootProp", O::Printing},
        {u"SendMemoAsMailMSG SendMemoAsMailXLS SendMemoAsMailTXT SendMemoAsMailDOC "
         u"SendMemoAsMailRTF SendMemoAsMailPDF SendMemoAsMailQXO SendMemoAsMailQXL",
         O::MailSending},
        {u"Attach SubAttach", O::Attachments},
        {u"Add2Favoriten", O::Favourites},
        {u"ImportAssist", O::ImportExport},
        {u"ExportAssist", O::ExportWizard},
        {u"ImportDoc ImportMNU NeuMemoAusDok NeuAusDragDrop", O::DocumentImport},
        {u"PicOpen PicSave PicAttrib", O::Pictures},
        {u"SetBookmark SetBookmarkKtx SetBookmarkAsFile SetBookmarkAsFileKtx OLAufg OLTerm",
         O::MemoLinks},
        {u"AttachOpen AttachOpenLocation AttachDel AttachComment", O::AttachmentPane},
        {u"archAdd SubArchiv archOpen archSave archCheckIn archCheckOut archSendMail "
         u"archCheckCancel archDel archInfo",
         O::Archive},
        {u"PrintSetting SuchAssist TrashCLR", O::MemoWindow},
        {u"Expire", O::ElementDetails},
};

// Splits a list at its blanks, so u"Attach SubAttach" gives two keys; empty parts are skipped.
QStringList keysOf(const char16_t *keys)
{
    return QString::fromUtf16(keys).split(u' ', Qt::SkipEmptyParts);
}

} // namespace

// Checks both directions: a click on a listed key reaches the listed owner, and the list holds the
// same keys as the router's own table.
TEST_F(Router, EveryKeyOfTheVocabularyReachesItsOwner)
{
    QStringList expectedKeys;
    for (const Expected &e : Vocabulary) {
        for (const QString &key : keysOf(e.keys)) {
            SCOPED_TRACE(key.toStdString());
            expectedKeys << key;
            click(key);
            EXPECT_EQ(ownerReached(), e.owner) << ownerName(e.owner).toStdString();
            // ownerReached() has just taken one record, so an empty list proves that the click ran
            // one owner and no second one.
            EXPECT_TRUE(reached.isEmpty());
        }
    }
    EXPECT_TRUE(reports.isEmpty()) << reports.join(u", "_s).toStdString();
    // Both lists are sorted because their order does not matter. Duplicates are kept, so a key
    // listed twice on one side makes the comparison fail.
    QStringList vocabulary = CommandRouter::vocabulary();
    vocabulary.sort();
    expectedKeys.sort();
    EXPECT_EQ(vocabulary, expectedKeys);
}

TEST_F(Router, TreeCategoryGoesToTheTreeBeforeTheTable)
{
    // Every tool of the design that carries the category, context-menu ("Ktx") keys included.
    int treeTools = 0;
    for (platform::CommandTool *t : host.tools()) {
        if (t->Category() != u"Tree")
            continue;
        SCOPED_TRACE(t->key().toStdString());
        ++treeTools;
        router.Dock_CommandClick(*t);
        EXPECT_EQ(ownerReached(), O::Tree);
    }
    // Guards against a loop that passes because it found hardly any tree tools.
    EXPECT_GT(treeTools, 30);
    // NewDB belongs to DatabaseFiles by its key. Giving it the Tree category makes both rules
    // apply at once, and the category must win.
    platform::CommandTool &newDb = tool(u"NewDB"_s);
    newDb.setCategory(u"Tree"_s);
    router.Dock_CommandClick(newDb);
    EXPECT_EQ(ownerReached(), O::Tree);
}

// With no table entry, the element type picks the editor: 15 the grid, 21 the code editor, and 10,
// 2 and 18 the text editor. Keys starting with VLM go to Templates whatever the type. Case
// matters: "vlmBriefe" with type 15 reaches the grid editor, and "newdb" is not NewDB.
TEST_F(Router, KeysOutsideTheTableGoToTheEditorOfTheElementOrToTemplates)
{
    const struct
    {
        QString key;
        int type;
        O owner;
    } cases[] = {
            {u"Chars"_s, 10, O::TextEditor},
            {u"Chars"_s, 2, O::TextEditor},
            {u"Chars"_s, 18, O::TextEditor},
            {u"Chars"_s, 15, O::GridEditor},
            {u"Chars"_s, 21, O::CodeEditor},
            {u"NoSuchKey"_s, 15, O::GridEditor},
            {u"VLM"_s, 15, O::Templates},
            {u"VLMBriefe|Angebot|.qxo"_s, 10, O::Templates},
            {u"vlmBriefe"_s, 15, O::GridEditor},
            {u"newdb"_s, 10, O::TextEditor},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE((c.key + u' ' + QString::number(c.type)).toStdString());
        // The type is set before the click because the owner depends on the element that is
        // current at that moment.
        memo.type = c.type;
        click(c.key);
        EXPECT_EQ(ownerReached(), c.owner);
    }
}

// The mail keys are in the table under MailSending, yet types 1 and 2 send them to the text editor
// instead. Types 10, 15 and 21 keep the table's owner.
TEST_F(Router, AFoldersMailKeysGoToTheFolderContentWindowOfTheTextEditor)
{
    const struct
    {
        QString key;
        int type;
        O owner;
    } cases[] = {
            {u"SendMemoAsMailPDF"_s, 2, O::TextEditor},
            {u"SendMemoAsMailMSG"_s, 1, O::TextEditor},
            {u"SendMemoAsMailPDF"_s, 10, O::MailSending},
            {u"SendMemoAsMailXLS"_s, 15, O::MailSending},
            {u"SendMemoAsMailTXT"_s, 21, O::MailSending},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE((c.key + u' ' + QString::number(c.type)).toStdString());
        memo.type = c.type;
        click(c.key);
        EXPECT_EQ(ownerReached(), c.owner);
        // The lookup must name the same owner as the click did, with the memo type unchanged
        // between the two.
        EXPECT_EQ(router.ownerOf(tool(c.key)), c.owner);
    }
}

TEST_F(Router, FormatPainterIsUncheckedByEveryCommandButItselfAndTheAttachmentSplitter)
{
    const struct
    {
        QString key;
        int checkedAfter;
    } cases[] = {{u"FormatUE"_s, 1},
                 {u"AnhangSplitter"_s, 1},
                 {u"Copy"_s, 0},
                 {u"NewDB"_s, 0},
                 {u"NeuOrdner"_s, 0},
                 {u"NoSuchKey"_s, 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.key.toStdString());
        // Checked anew for each key, since an earlier case may have cleared it and the next would
        // then prove nothing.
        Global::FormatPainterTool->setChecked(1);
        click(c.key);
        EXPECT_EQ(Global::FormatPainterTool->Checked(), c.checkedAfter);
    }
}

TEST_F(Router, CellReferencePickingEndsBeforeAnyCommand)
{
    memo.picking = true;
    click(u"Help"_s);
    // Comparing the whole list shows that picking was ended once and that nothing else recorded a
    // call on the memo.
    EXPECT_EQ(memo.calls, QStringList{u"endCellReferencePicking"_s});
    EXPECT_EQ(ownerReached(), O::WindowCommands);
    // Without a memo window there is nothing to end, and commands that need none still run.
    windows.currentWindow = nullptr;
    click(u"Help"_s);
    EXPECT_EQ(ownerReached(), O::WindowCommands);
    EXPECT_TRUE(reports.isEmpty());
}

TEST_F(Router, MemoWindowCommandsWithoutAMemoWindowEndWithAMenuLineReport)
{
    windows.currentWindow = nullptr;
    for (const QString &key :
         {u"PrintSetting"_s, u"archAdd"_s, u"hisBack"_s, u"Reorg"_s, u"PasswortSet"_s, u"Chars"_s}) {
        SCOPED_TRACE(key.toStdString());
        // Cleared per key, so that the count below belongs to this command alone.
        reports.clear();
        click(key);
        EXPECT_FALSE(ownerReached().has_value());
        // An assertion that stops the test, because the lines after it read reports[0].
        ASSERT_EQ(reports.size(), 1);
        EXPECT_TRUE(reports[0].startsWith(u"Menu #"_s));
        bool isNumber = false;
        // Skips the six characters of "Menu #". The rest must be a number as a whole: "Menu #120"
        // would give 120, while trailing text would make toInt fail and return 0.
        EXPECT_GT(reports[0].mid(6).toInt(&isNumber), 0);
        EXPECT_TRUE(isNumber);
        EXPECT_EQ(platform::Err().Number, 91);
    }
}

TEST_F(Router, CommandsWithIgnoredFailuresEndWithoutAReport)
{
    windows.currentWindow = nullptr;
    for (const QString &key : {u"AnhangSplitter"_s, u"OpenSQLDB"_s, u"MwStCalc"_s}) {
        SCOPED_TRACE(key.toStdString());
        // Replaces the recording entry point with one that throws. The route is dereferenced
        // unchecked, so the keys in this loop must be in the router's table.
        owners.setEntryPoint(CommandRouter::routeOf(key)->owner, [](platform::CommandTool &) {
            throw Error(91, u"Object variable not set"_s);
        });
        click(key);
        EXPECT_TRUE(reports.isEmpty());
    }
    // The same failure in any other command reaches the report.
    owners.setEntryPoint(O::ClipboardWatch,
                         [](platform::CommandTool &) { throw Error(5, u"Invalid call"_s); });
    click(u"ClipboardWatch"_s);
    ASSERT_EQ(reports.size(), 1);
    EXPECT_TRUE(reports[0].startsWith(u"Menu #"_s));
}

// The start-up registers every owner (the wiring test proves it): a router without them reports
// the program's error, naming the command, and runs nothing.
TEST_F(Router, AnOwnerThatIsNotRegisteredIsReportedAsTheProgramsError)
{
    QStringList notices;
    // The lambda holds a reference to the local notices, so the reporter has to be removed again
    // before this test returns.
    Global::SetUnsetHookReporter(
            [&](const QString &prompt, const QString &) { notices << prompt; });
    CommandOwners bare;
    CommandRouter bareRouter(bare, access);
    bareRouter.Dock_CommandClick(tool(u"ExportAssist"_s));
    bareRouter.Dock_CommandClick(tool(u"NeuOrdner"_s));
    Global::SetUnsetHookReporter({});
    ASSERT_EQ(notices.size(), 2);
    // The notice uses the readable command name instead of the key: ExportAssist appears as
    // "Export Wizard" and NeuOrdner as "New Folder".
    EXPECT_TRUE(notices[0].contains(u"Export Wizard"_s)) << notices[0].toStdString();
    EXPECT_EQ(notices[0], Global::UnsetHookPrompt(u"Export Wizard"_s));
    EXPECT_TRUE(notices[1].contains(u"New Folder"_s)) << notices[1].toStdString();
    // A missing owner takes the notice path alone and must not also produce a "Menu #" report.
    EXPECT_TRUE(reports.isEmpty());
}
