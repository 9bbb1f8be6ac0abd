// Every hook and service through which the layers of the program reach the layers above them,
// as the running program has them: each one is set, unless the list below names the feature
// it waits for. A hook that only tests set must stay unset in the program.
#include <core/HelpSystem.h>
#include <core/IMainWindow.h>
#include <core/MainWindowServices.h>
#include <core/MemoWindowFacts.h>
#include <database/CompactMemoDB.h>
#include <database/DatabaseMessages.h>
#include <database/GlobalDBPassword.h>
#include <database/frmPasswort.h>
#include <editors/calc/CalcCellCommands.h>
#include <editors/calc/CalcLinkCommands.h>
#include <editors/code/CodeMemoCommands.h>
#include <editors/text/TextMemoHooks.h>
#include <features/details/HotKeyStore.h>
#include <mainwindow/CommandOwners.h>
#include <mainwindow/frmMDI.h>
#include <memosession/MemoMaintenance.h>
#include <memosession/MemoPageSetup.h>
#include <memowindow/MemoKeyboard.h>
#include <memowindow/MemoWindowHooks.h>
#include <memowindow/frmMemo.h>
#include <tree/MemoTree.h>

#include <support/QtGtest.h>
#include <support/RunningProgram.h>

using namespace Qt::Literals::StringLiterals;
using namespace qx;

namespace {

// What the running program must do with a hook.
enum class Expect {
    Set,      // the program sets it
    Waiting,  // not yet: its feature comes later (named)
    TestOnly, // a test seam: the program leaves it unset
};

struct Hook
{
    const char *name;
    bool isSet;
    Expect expect = Expect::Set;
    const char *feature = nullptr; // the feature a waiting hook waits for
};

void check(const QList<Hook> &hooks)
{
    for (const Hook &h : hooks) {
        SCOPED_TRACE(h.name);
        switch (h.expect) {
        case Expect::Set:
            EXPECT_TRUE(h.isSet) << h.name << " is left unset by the program";
            break;
        case Expect::Waiting:
            EXPECT_NE(h.feature, nullptr) << "a waiting hook names its feature";
            break;
        case Expect::TestOnly:
            EXPECT_FALSE(h.isSet) << h.name << " is a test seam and must stay unset";
            break;
        }
    }
}

template<typename F>
bool set(const F &f)
{
    return bool(f);
}

} // namespace

TEST(ProgramWiring, TheStartUpSetsEveryServiceOfTheCore)
{
    test::RunningProgram program;
    const MainWindowServices &s = Global::MainWindowServicesInUse();
    check({
            {"MainWindowServices::ThemeSupport", set(s.ThemeSupport)},
            {"MainWindowServices::AboutInit", set(s.AboutInit), Expect::Waiting, "the splash screen and about box"},
            {"MainWindowServices::AboutUnload", set(s.AboutUnload), Expect::Waiting, "the splash screen and about box"},
            {"MainWindowServices::LoadMainWindow", set(s.LoadMainWindow)},
            {"MainWindowServices::SystemTray", set(s.SystemTray)},
            {"MainWindowServices::IsInTray", set(s.IsInTray)},
            {"MainWindowServices::DocumentCount", set(s.DocumentCount)},
            {"MainWindowServices::MemoWindows", set(s.MemoWindows)},
            {"MainWindowServices::Jump2Bookmark", set(s.Jump2Bookmark)},
            {"MainWindowServices::Jump2BookmarkFromOutside", set(s.Jump2BookmarkFromOutside)},
            {"MainWindowServices::OeffneMemo", set(s.OeffneMemo)},
            {"MainWindowServices::ImportMemoDocument", set(s.ImportMemoDocument)},
            {"MainWindowServices::ReadClientConfig", set(s.ReadClientConfig)},
            {"MainWindowServices::ActivateMemoDocument", set(s.ActivateMemoDocument)},
            {"MainWindowServices::MemoCommandBar", set(s.MemoCommandBar)},
            {"MainWindowServices::SetSidePaneTitle", set(s.SetSidePaneTitle)},
            {"MainWindowServices::Tooltips", s.Tooltips && s.Tooltips() != nullptr},
            {"Global::MainWindowInterface", Global::MainWindowInterface() != nullptr},
            {"MemoWindowFacts provider", MemoWindowFacts::current().has_value()},
            {"Global::CurrentMemoDatabaseHook", set(Global::CurrentMemoDatabaseHook)},
            {"frmPasswort::CurrentTargetHook", set(frmPasswort::CurrentTargetHook)},
            {"frmPasswort::HelpHook", set(frmPasswort::HelpHook)},
            {"ADOZeugs::CompactHost.closeActiveMemoWindow", set(ADOZeugs::CompactHost.closeActiveMemoWindow)},
            {"ADOZeugs::CompactHost.setBusy", set(ADOZeugs::CompactHost.setBusy)},
            {"ADOZeugs::CompactHost.reopen", set(ADOZeugs::CompactHost.reopen)},
            {"DatabaseMessages::ShowHook", set(DatabaseMessages::ShowHook), Expect::TestOnly},
            {"MemoPageSetup::ShowPageDialog", set(MemoPageSetup::ShowPageDialog)},
            {"MemoMaintenance::DeleteArchiveFilesHook", set(MemoMaintenance::DeleteArchiveFilesHook), Expect::Waiting, "the document archive of server memo databases"},
            {"frmMDI::OpenSQLMemoDBHook", set(program.mainWindow().OpenSQLMemoDBHook)},
            {"frmMDI::Jump2BookmarkHook", set(program.mainWindow().Jump2BookmarkHook)},
    });
}

TEST(ProgramWiring, TheMemoWindowReachesTheMainWindowAndItsTreeTheMemoWindow)
{
    test::RunningProgram program;
    const MemoTreeHooks &t = program.memoWindow().memoTree().hooks();
    check({
            {"MemoWindowHooks::CreateDetailsPanel", set(MemoWindowHooks::CreateDetailsPanel)},
            {"TapperMessageHook", set(TapperMessageHook), Expect::TestOnly},
            {"MemoWindowHooks::CreateAttachmentPanel", set(MemoWindowHooks::CreateAttachmentPanel), Expect::Waiting, "the attachment panel"},
            {"MemoWindowHooks::ViewFolder", set(MemoWindowHooks::ViewFolder), Expect::Waiting, "the attachment panel"},
            {"MemoWindowHooks::MyNodeClick", set(MemoWindowHooks::MyNodeClick), Expect::TestOnly},
            {"MemoWindowHooks::MainCommandBars", set(MemoWindowHooks::MainCommandBars)},
            {"MemoWindowHooks::MainCommandClick", set(MemoWindowHooks::MainCommandClick)},
            {"MemoWindowHooks::EnableDisableIcons", set(MemoWindowHooks::EnableDisableIcons)},
            {"MemoWindowHooks::DocumentMemoWindows", set(MemoWindowHooks::DocumentMemoWindows)},
            {"MemoWindowHooks::ExitApp", set(MemoWindowHooks::ExitApp)},
            {"MemoWindowHooks::MarkupClick", set(MemoWindowHooks::MarkupClick)},
            {"MemoWindowHooks::tmrLabelEdit", set(MemoWindowHooks::tmrLabelEdit)},
            {"MemoWindowHooks::LoadTreePics", set(MemoWindowHooks::LoadTreePics)},
            {"MemoWindowHooks::TagName", set(MemoWindowHooks::TagName)},
            {"MemoWindowHooks::RegUnregDragDrop", set(MemoWindowHooks::RegUnregDragDrop)},
            {"MemoWindowHooks::GlobalCopyGrid", set(MemoWindowHooks::GlobalCopyGrid)},
            {"MemoWindowHooks::FormatBarClick", set(MemoWindowHooks::FormatBarClick)},
            {"MemoWindowHooks::CreateSidePanel", set(MemoWindowHooks::CreateSidePanel)},
            {"MemoKeyboardHooks::SystemTray", set(MemoKeyboardHooks::SystemTray)},
            {"MemoKeyboardHooks::ShowMainHelp", set(MemoKeyboardHooks::ShowMainHelp)},
            {"MemoKeyboardHooks::FocusQuickSearch", set(MemoKeyboardHooks::FocusQuickSearch)},
            {"MemoTreeHooks::MyNodeClick", set(t.MyNodeClick)},
            {"MemoTreeHooks::MemoChange", set(t.MemoChange)},
            {"MemoTreeHooks::IsNodeStillExist", set(t.IsNodeStillExist)},
            {"MemoTreeHooks::MemoSave", set(t.MemoSave)},
            {"MemoTreeHooks::ShowTreeTab", set(t.ShowTreeTab)},
            {"MemoTreeHooks::SetStatusMemoText", set(t.SetStatusMemoText)},
            {"MemoTreeHooks::UpdateToolbar", set(t.UpdateToolbar)},
            {"MemoTreeHooks::SaveButtonStatus", set(t.SaveButtonStatus)},
            {"MemoTreeHooks::HasUnsavedChanges", set(t.HasUnsavedChanges)},
            {"MemoTreeHooks::KennungenEdit", set(t.KennungenEdit)},
            {"MemoTreeHooks::RenameMemoTab", set(t.RenameMemoTab)},
            {"MemoTreeHooks::ElementsDeleted", set(t.ElementsDeleted)},
            {"MemoTreeHooks::NoAccess", set(t.NoAccess)},
            {"MemoTreeHooks::SetUndoRecording", set(t.SetUndoRecording)},
            {"MemoTreeHooks::GridActiveCell", set(t.GridActiveCell)},
            {"MemoTreeHooks::GridSize", set(t.GridSize)},
            {"MemoTreeHooks::GridActivateCell", set(t.GridActivateCell)},
            {"MemoTreeHooks::MoveCopyDialog", set(t.MoveCopyDialog)},
            {"MemoTreeHooks::MemoPassSet", set(t.MemoPassSet)},
            {"MemoTreeHooks::ShowRights", set(t.ShowRights)},
            {"MemoTreeHooks::TagName", set(t.TagName)},
            {"MemoTreeHooks::SetRechte", set(t.SetRechte)},
            {"MemoTreeHooks::tmrLabelEdit", t.tmrLabelEdit && t.tmrLabelEdit()},
            {"MemoTreeHooks::MainCommandBars", set(t.MainCommandBars)},
            {"MemoTreeHooks::Dock_CommandClick", set(t.Dock_CommandClick)},
            {"MemoTreeHooks::EnableDisableIcons", set(t.EnableDisableIcons)},
            {"MemoTreeHooks::Hourglass", set(t.Hourglass)},
    });
}

TEST(ProgramWiring, TheTextCommandHandlerReachesTheFamiliesThatAreBuilt)
{
    test::RunningProgram program;
    namespace H = TextMemoHooks;
    check({
            {"TextMemoHooks::Fields", set(H::Fields), Expect::Waiting, "input fields from database fields"},
            {"TextMemoHooks::TableDialogs", set(H::TableDialogs), Expect::Waiting, "the styled-table and text-to-table dialogs"},
            {"TextMemoHooks::Tables", set(H::Tables), Expect::Waiting, "the table commands of text memos"},
            {"TextMemoHooks::Printing", set(H::Printing), Expect::Waiting, "printing and exporting text memos"},
            {"TextMemoHooks::Insertions", set(H::Insertions), Expect::Waiting, "inserting dates, pictures, lines and frames"},
            {"TextMemoHooks::LinkDialog", set(H::LinkDialog)},
            {"TextMemoHooks::LinkPreview", set(H::LinkPreview)},
            {"CalcLinkHooks::LinkDialog", set(CalcLinkHooks::LinkDialog)},
            {"CalcLinkHooks::LinkPreview", set(CalcLinkHooks::LinkPreview)},
            {"TextMemoHooks::ThesaurusDialog", set(H::ThesaurusDialog)},
    });
}

TEST(ProgramWiring, TheCalculationAndCodeCommandsReachTheirDialogs)
{
    test::RunningProgram program;
    check({
            {"CalcCellHooks::ThesaurusDialog", set(CalcCellHooks::ThesaurusDialog)},
            {"CalcCellHooks::CommentDialog", set(CalcCellHooks::CommentDialog)},
            {"CodeMemoCommands::ThesaurusDialog", set(CodeMemoCommands::ThesaurusDialog)},
    });
}

TEST(ProgramWiring, EveryCommandHasItsOwnerOrANamedFeatureItWaitsFor)
{
    test::RunningProgram program;
    const CommandOwners &owners = program.mainWindow().commandOwners();
    using O = CommandOwner;
    const struct
    {
        CommandOwner owner;
        const char *waitingFor;
    } rows[] = {
            {O::DatabaseFiles, nullptr},
            {O::WindowCommands, nullptr},
            {O::Tree, nullptr},
            {O::TextEditor, nullptr},
            {O::GridEditor, nullptr},
            {O::CodeEditor, nullptr},
            {O::MemoWindow, nullptr},
            {O::ServerDatabases, nullptr},
            {O::Options, "the options dialog and the about box"},
            {O::UpdateCheck, "the update check"},
            {O::WritingAids, "word count and spell check"},
            {O::VatCalculator, nullptr},
            {O::Dialling, "dialling through the contact-management program"},
            {O::FormatPainter, nullptr},
            {O::ViewSwitches, nullptr},
            {O::ClipboardWatch, nullptr},
            {O::HeaderFooter, nullptr},
            {O::Printing, "printing and print previews"},
            {O::MailSending, "sending memos by e-mail"},
            {O::Attachments, "file attachments"},
            {O::Favourites, nullptr},
            {O::AttachmentPane, "the attachment pane"},
            {O::Archive, "the document archive"},
            {O::ImportExport, "the import and export wizards"},
            {O::DocumentImport, "new memos from document files"},
            {O::Pictures, "pictures in text memos"},
            {O::MemoLinks, "memo links and bookmarks"},
            {O::ElementDetails, nullptr},
            {O::Templates, "memo templates"},
            {O::QuickSearch, "the quick search bar"},
    };
    QList<QByteArray> names; // the texts that the hooks' names point to
    for (const auto &r : rows)
        names.append("CommandOwner::" + ownerName(r.owner).toUtf8());
    QList<Hook> hooks;
    for (int i = 0; i < int(std::size(rows)); ++i)
        hooks.append({names.at(i).constData(),
                      owners.hasEntryPoint(rows[i].owner),
                      rows[i].waitingFor ? Expect::Waiting : Expect::Set,
                      rows[i].waitingFor});
    check(hooks);
}
