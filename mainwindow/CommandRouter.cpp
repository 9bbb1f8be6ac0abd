/*
 * Finds out which owner a menu or toolbar command belongs to and runs it there. Dock_CommandClick
 * is the way in: it guards dispatch, which tidies up editing modes, lets choose name an owner from
 * the command alone, and refines that owner by the type of the current element where needed.
 * ownerOf answers the same question without running anything, and hasOwner builds on it. The
 * vocabulary sits in one table, which is turned into a hash on first use. Keys outside it are
 * sorted by prefix or go to the current element's editor.
 */
#include "CommandRouter.h"
#include "IMemoWindow.h"

#include <core/Global.h>
#include <platform/commandbars/CommandTool.h>
#include <platform/runtime/Trap.h>

#include <QHash>

using namespace Qt::Literals::StringLiterals;

namespace qx {

namespace {

using O = CommandOwner;
// Names for the two flags, so that a table row can be read without counting its booleans.
constexpr bool OnM = true;
constexpr bool Ignored = true;

// One line of the table: all keys in it share the same owner and flags. The defaults fit a command
// that needs no memo window and whose errors are passed on.
struct Row
{
    const char16_t *keys; // blank-separated
    CommandOwner owner;
    bool onMemoWindow = false;
    bool failuresIgnored = false;
};

// keep-in-sync: command-vocabulary (tests/mainwindow/CommandRouter_test.cpp states each
// key's owner)
// The vocabulary, in the order the router has always tested it. Keys are compared exactly.
const Row Table[] = {
        {u"NewDB", O::DatabaseFiles},
        {u"OpenPinMenu OpenDBFromDragDrop", O::DatabaseFiles},
        {u"OpenSQLDB", O::ServerDatabases, false, Ignored},
        {u"CloseOne", O::WindowCommands},
        {u"CloseAll", O::WindowCommands},
        {u"Options", O::Options},
        {u"PasswortSet PasswortDel", O::DatabaseFiles, OnM},
        {u"Reorg", O::DatabaseFiles, OnM},
        {u"GoTray", O::WindowCommands},
        {u"Feedback", O::WindowCommands},
        {u"TarnwellOnline", O::WindowCommands},
        {u"Help", O::WindowCommands},
        {u"AutoUpdate", O::UpdateCheck},
        {u"WordCount", O::WritingAids},
        {u"Calc", O::WindowCommands},
        {u"MwStCalc", O::VatCalculator, false, Ignored},
        {u"CRMPhone", O::Dialling},
        {u"CharMap", O::WindowCommands},
        {u"TabHorGroup", O::WindowCommands},
        {u"TabVerGroup", O::WindowCommands},
        {u"FormatUE", O::FormatPainter},
        {u"ExitApp", O::WindowCommands},
        {u"CtrlChars", O::ViewSwitches},
        {u"ClipboardWatch", O::ClipboardWatch},
        {u"Ruler", O::ViewSwitches},
        {u"HeadFoot", O::HeaderFooter},
        {u"HeadFootSwitch", O::HeaderFooter},
        {u"HeadFootProp", O::Printing},
        {u"PageLayout", O::ViewSwitches},
        {u"TextWrap", O::ViewSwitches},
        {u"SendMemoAsMailMSG SendMemoAsMailXLS SendMemoAsMailTXT SendMemoAsMailDOC "
         u"SendMemoAsMailRTF SendMemoAsMailPDF SendMemoAsMailQXO SendMemoAsMailQXL",
         O::MailSending},
        {u"AnhangSplitter", O::ViewSwitches, false, Ignored},
        {u"AutostartUp AutostartDwn", O::Options},
        {u"Add2Favoriten", O::Favourites},
        {u"hisBack hisForw", O::WindowCommands, OnM},
        {u"ImportAssist", O::ImportExport, OnM},
        {u"ExportAssist", O::ExportWizard},
        {u"PageColor", O::ViewSwitches},
        {u"ImportDoc ImportMNU NeuMemoAusDok NeuAusDragDrop", O::DocumentImport},
        {u"PicOpen PicSave", O::Pictures},
        {u"PicAttrib", O::Pictures},
        {u"SetBookmark", O::MemoLinks},
        {u"SetBookmarkKtx", O::MemoLinks},
        {u"SetBookmarkAsFile", O::MemoLinks},
        {u"SetBookmarkAsFileKtx", O::MemoLinks},
        {u"OLAufg OLTerm", O::MemoLinks},
        // One multi-way choice from here on; what it does not name falls through.
        {u"AttachOpen AttachOpenLocation", O::AttachmentPane, OnM},
        {u"Attach SubAttach", O::Attachments},
        {u"AttachDel", O::AttachmentPane, OnM},
        {u"AttachComment", O::AttachmentPane, OnM},
        {u"archAdd SubArchiv", O::Archive, OnM},
        {u"archOpen", O::Archive, OnM},
        {u"archSave", O::Archive, OnM},
        {u"archCheckIn", O::Archive, OnM},
        {u"archCheckOut", O::Archive, OnM},
        {u"archSendMail", O::Archive, OnM},
        {u"archCheckCancel", O::Archive, OnM},
        {u"archDel", O::Archive, OnM},
        {u"archInfo", O::Archive, OnM},
        {u"PrintSetting", O::MemoWindow, OnM},
        {u"SuchAssist", O::MemoWindow, OnM},
        {u"SpellCheck", O::WritingAids},
        {u"About", O::Options},
        {u"Expire", O::ElementDetails},
        {u"TrashCLR", O::MemoWindow, OnM},
};

// Built on the first call and kept for the program's life. A key listed in two rows would keep the
// route of the later one.
const QHash<QString, CommandRouter::Route> &routes()
{
    static const QHash<QString, CommandRouter::Route> byKey = [] {
        QHash<QString, CommandRouter::Route> map;
        for (const Row &row : Table) {
            // Each key becomes an entry of its own: "OpenPinMenu OpenDBFromDragDrop" gives two,
            // both for DatabaseFiles.
            for (const QString &key : QString::fromUtf16(row.keys).split(u' ', Qt::SkipEmptyParts))
                map.insert(key, {row.owner, row.onMemoWindow, row.failuresIgnored});
        }
        return map;
    }();
    return byKey;
}

const QString TreeCategory = u"Tree"_s;

} // namespace

CommandRouter::CommandRouter(const CommandOwners &owners, const MemoWindowAccess &memoWindows)
    : m_owners(owners)
    , m_memoWindows(memoWindows)
{}

// No result means only that the table lacks the key; choose can still find an owner for it by its
// prefix or the element type.
std::optional<CommandRouter::Route> CommandRouter::routeOf(const QString &key)
{
    const auto it = routes().constFind(key);
    if (it == routes().cend())
        return std::nullopt;
    return it.value();
}

QStringList CommandRouter::vocabulary()
{
    QStringList keys;
    // Reads the table and not the hash, because a hash would lose the order.
    for (const Row &row : Table)
        keys += QString::fromUtf16(row.keys).split(u' ', Qt::SkipEmptyParts);
    return keys;
}

// Only types 15 and 21 have editors of their own; every other number, unknown ones included, goes
// to the text editor.
CommandOwner CommandRouter::editorOf(int elementType)
{
    switch (elementType) {
    case 15:
        return CommandOwner::GridEditor;
    case 21:
        return CommandOwner::CodeEditor;
    default:
        // Text memos, folders and PDF memos.
        return CommandOwner::TextEditor;
    }
}

CommandOwner CommandRouter::mailOwnerOf(int elementType, const QString &key)
{
    // A memo link is sent for a folder too; its other mail keys choose memos in the folder.
    const bool folder = elementType > 0 && elementType <= 9;
    // Type 5 with SendMemoAsMailPDF goes to TextEditor, with SendMemoAsMailQXL to MailSending.
    // Type 15 goes to MailSending with either key, and so does type 0, which is not in the folder
    // range.
    return folder && key != u"SendMemoAsMailQXL" ? CommandOwner::TextEditor
                                                 : CommandOwner::MailSending;
}

bool CommandRouter::isTemplateKey(const QString &key)
{
    return key.startsWith(u"VLM"_s);
}

bool CommandRouter::isHistoryKey(const QString &key)
{
    // The underscore matters: hisBack and hisForw do not match here and have rows of their own in
    // the table.
    return key.startsWith(u"his_"_s);
}

void CommandRouter::Dock_CommandClick(platform::CommandTool &Command) const
{
    // Errors that dispatch lets through end up in this guard, which labels them with "Menu #" and
    // a line number.
    platform::GuardWithLine([](int line) { return u"Menu #"_s + QString::number(line); },
                            [&] { dispatch(Command); });
}

// Judges by the command alone, without looking at a window, so dispatch and ownerOf start from the
// same choice. The first match wins.
CommandRouter::Choice CommandRouter::choose(const platform::CommandTool &Command)
{
    const QString key = Command.key();
    // The category comes before the key: a command of the tree goes to the tree even if its key
    // also stands in the table.
    if (Command.Category() == TreeCategory)
        return {CommandOwner::Tree};
    if (const std::optional<Route> route = routeOf(key))
        return {route->owner, route->onMemoWindow, route->failuresIgnored};
    if (isTemplateKey(key))
        return {CommandOwner::Templates};
    // The history lists jump in every kind of element, not only in the text editor's.
    if (isHistoryKey(key))
        return {CommandOwner::WindowCommands, /*onMemoWindow*/ true};
    // TextEditor is only provisional here. The last flag tells the caller to replace it with the
    // editor of the current element.
    return {CommandOwner::TextEditor, /*onMemoWindow*/ true, false, /*byElementType*/ true};
}

std::optional<CommandOwner> CommandRouter::ownerOf(const platform::CommandTool &Command) const
{
    const Choice choice = choose(Command);
    IMemoWindow *memo = m_memoWindows.currentWindow();
    // Without a memo window there is no element type to test, so the mail owner stands.
    if (choice.owner == CommandOwner::MailSending)
        return memo ? mailOwnerOf(memo->elementType(), Command.key()) : choice.owner;
    if (!choice.byElementType)
        return choice.owner;
    // Nobody can be named for an editor command while no memo is open. With an element of type 21
    // current, the same command would belong to CodeEditor.
    if (!memo)
        return std::nullopt;
    return editorOf(memo->elementType());
}

// False in two cases: no owner can be determined at present, or the owner has not registered an
// entry point.
bool CommandRouter::hasOwner(const platform::CommandTool &Command) const
{
    const std::optional<CommandOwner> owner = ownerOf(Command);
    return owner && m_owners.hasEntryPoint(*owner);
}

void CommandRouter::dispatch(platform::CommandTool &Command) const
{
    const QString key = Command.key();

    // A formula line that picks cell references stops picking before any command runs.
    if (IMemoWindow *memo = m_memoWindows.currentWindow(); memo && memo->isPickingCellReferences())
        memo->endCellReferencePicking();

    // Any other command ends the format painter by unchecking its button. FormatUE is left out
    // because it is the painter's own command, which would otherwise find its button already
    // changed.
    if (key != u"AnhangSplitter" && key != u"FormatUE" && Global::FormatPainterTool)
        Global::FormatPainterTool->setChecked(0);

    const Choice choice = choose(Command);
    // Kept as one function so that the same steps can run with errors ignored or passed on.
    const auto run = [&] {
        CommandOwner owner = choice.owner;
        if (owner == CommandOwner::MailSending) {
            // Unlike the commands marked for a memo window, mail commands may run without one; the
            // owner then stays MailSending.
            if (IMemoWindow *memo = m_memoWindows.currentWindow())
                owner = mailOwnerOf(memo->elementType(), key);
        }
        if (choice.onMemoWindow) {
            // Fetched before the owner runs, also for commands that do not use the element type,
            // so the need for a window is settled here and not in each entry point.
            IMemoWindow &memo = RequireMemoWindow(m_memoWindows);
            if (choice.byElementType)
                owner = editorOf(memo.elementType());
        }
        m_owners.run(owner, Command);
    };
    // Covers everything inside run, finding the window as well as the owner's work. The clean-up
    // above lies outside it, so its errors still reach the guard.
    if (choice.failuresIgnored)
        platform::IgnoreErrors(run);
    else
        run();
}

} // namespace qx
