/*
 * Builds and ends the main window and ties the rest of the program to it through replaceable
 * functions. The constructor registers services that look the window up at each call, so they can
 * exist before it does. Loading then creates the window, connects the hooks, loads it, shows it
 * unless it sits in the tray, and opens the start databases last. Memo commands go to
 * Global::CurrentMemoWindow as it is when they run. The destructor withdraws the services first
 * and clears the hooks last, once the window is gone.
 */
#include "MainWindowStart.h"
#include "ArchiveCommands.h"
#include "ClipboardWatch.h"
#include "CommandOwners.h"
#include "DiallingCommand.h"
#include "DocumentImportCommands.h"
#include "EditorViewCommands.h"
#include "ImportExportCommands.h"
#include "MemoLinkJump.h"
#include "MemoLinkMaking.h"
#include "MemoMailSending.h"
#include "MemoTagsPanel.h"
#include "TemplatesPanel.h"
#include "OptionsCommand.h"
#include "TemplateCommands.h"
#include "TemplateMenu.h"
#include "TerminationRoad.h"
#include "PictureCommands.h"
#include "TrayIcon.h"
#include "VatCalculatorCommand.h"
#include "WritingAidCommands.h"
#include "frmMDI.h"
#include "mdXpThemeSupport.h"

#include <core/FormXtend.h>
#include <core/Global.h>
#include <core/GlobalCompanions.h>
#include <core/GlobalExport.h>
#include <core/GlobalStyling.h>
#include <core/GlobalWindows.h>
#include <core/HelpSystem.h>
#include <core/MainWindowHook.h>
#include <core/MainWindowServices.h>
#include <core/MemoWindowFacts.h>
#include <database/CompactMemoDB.h>
#include <database/GlobalClientConfig.h>
#include <database/GlobalDBPassword.h>
#include <database/frmPasswort.h>
#include <database/frmRechte.h>
#include <editors/calc/CalcCellCommands.h>
#include <editors/calc/CalcLinkCommands.h>
#include <editors/calc/CalcPrinting.h>
#include <editors/code/CodeMemoCommands.h>
#include <editors/text/InputFieldCommands.h>
#include <editors/text/TableCommands.h>
#include <editors/text/TableDialogs.h>
#include <editors/text/TextInsertions.h>
#include <editors/text/TextMemoHooks.h>
#include <features/archive/ArchiveFiles.h>
#include <features/archive/clsCheckIO.h>
#include <features/archive/frmHyperlink.h>
#include <features/archive/frmLinkToolTip.h>
#include <features/archive/sidAnhang.h>
#include <features/details/DetailsHost.h>
#include <features/details/FavouriteCommands.h>
#include <features/details/HotKeyPane.h>
#include <features/details/frmKommentar.h>
#include <features/details/frmVerfall.h>
#include <features/details/sidDetails.h>
#include <features/details/sidFav.h>
#include <features/exchange/frmPrintExpSel.h>
#include <features/options/frmAbout.h>
#include <features/options/frmColorPalette.h>
#include <features/options/frmHotkeyList.h>
#include <features/printing/PageDialogs.h>
#include <features/printing/TextPrintExport.h>
#include <features/printing/frmHeaderFooterOptions.h>
#include <features/printing/frmPageDlg.h>
#include <features/printing/frmPrintPrev.h>
#include <features/printing/frmPrintPrevSpr.h>
#include <features/templates/MailRoute.h>
#include <features/templates/clsThesaurus.h>
#include <features/templates/frmThesaurus.h>
#include <memosession/MemoDocumentHooks.h>
#include <memosession/MemoMaintenance.h>
#include <memosession/MemoPageSetup.h>
#include <memowindow/MemoAttachmentPane.h>
#include <memowindow/MemoImportWizard.h>
#include <memowindow/MemoKeyboard.h>
#include <memowindow/MemoSearchPanel.h>
#include <memowindow/MemoWindowHooks.h>
#include <memowindow/MemoWindowPanes.h>
#include <memowindow/TreePictures.h>
#include <memowindow/frmMemo.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/docking/DocumentHost.h>
#include <platform/docking/Pane.h>
#include <platform/docking/PaneHost.h>
#include <platform/runtime/PopupAccessible.h>
#include <platform/runtime/ReadableColours.h>
#include <platform/runtime/TerminationRequests.h>
#include <platform/spell/SpellDictionaryKeeper.h>
#include <tree/MemoTree.h>
#include <tree/TreeTags.h>

#include <QApplication>
#include <QCoreApplication>
#include <QPointer>
#include <QToolBar>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace qx {

using platform::CommandTool;

namespace {

// The synonyms menu's look-ups in the installed thesauri.
class ThesaurusSynonyms final : public SynonymSource
{
public:
    // The look-up leaves its hits in m_thesaurus, so Ergebnis is read straight after a successful
    // SuchSyn on the same object. A failed look-up gives an empty list and never reads Ergebnis.
    QStringList SuchSyn(const QString &word) override
    {
        return m_thesaurus.SuchSyn(word) ? m_thesaurus.Ergebnis() : QStringList();
    }

private:
    // Each source has its own thesaurus object, which lives exactly as long as the source does.
    clsThesaurus m_thesaurus;
};

// The memo window of a document, in document order.
QList<frmMemo *> dockedMemoWindows(frmMDI &window)
{
    // The result is a snapshot of plain pointers: a caller that keeps one beyond the current call
    // must guard it, as the MemoWindows service does. A document key without a memo window is
    // skipped, so the list can be shorter than the list of keys. Needs Documents to be set.
    QList<frmMemo *> memos;
    for (const QString &key : window.Documents->keys())
        if (frmMemo *memo = window.memoWindow(key))
            memos.append(memo);
    return memos;
}

// The commands that write the Word formats say so when LibreOffice, which writes them, is
// missing.
void markWordCommands(frmMDI &window)
{
    // The captions are rewritten on the tools themselves, so this has to run once the bars are
    // filled; load calls it after LoadWindow. Without a Dock there is nothing to mark.
    if (!window.Dock)
        return;
    // Asked once and used for both commands, so their captions agree.
    const bool installed = Global::OfficeInstalled();
    for (CommandTool *tool : window.Dock->tools())
        if (tool->key() == u"ExportWord" || tool->key() == u"WordDirekt")
            tool->setCaption(TextPrintExport::WordCommandCaption(tool->Caption(), installed));
}

// What start-up, the single-instance receiver and the update check reach of the main window.
MainWindowServices coreServices(const std::function<frmMDI *()> &window)
{
    // The services receive a function that returns the window, not a pointer to it, because they
    // are registered before load has created it. Until then the function returns null, and the
    // services that need the window do nothing or answer false, zero, null or an empty list.
    MainWindowServices s;
    // The order counts: the common controls are initialised before the themes are queried.
    s.ThemeSupport = [] {
        mdXpThemeSupport::InitCommonControlsXP();
        return mdXpThemeSupport::ThemesActive();
    };
    s.SystemTray = [window](bool toTray) {
        if (frmMDI *w = window())
            w->SystemTray(toTray);
    };
    s.IsInTray = [window] {
        frmMDI *w = window();
        return w && w->trayIcon().isShown();
    };
    // No window means false here: a window that has not been built yet is not a closed one. The
    // termination steps further down decide the other way and treat a missing window as ended.
    s.MainWindowClosed = [window] {
        frmMDI *w = window();
        return w && w->isClosed();
    };
    s.DocumentCount = [window] {
        frmMDI *w = window();
        // Documents is tested as well as the window, so a window that has no document host yet
        // counts as zero documents.
        return w && w->Documents ? w->Documents->count() : 0;
    };
    s.MemoWindows = [window] {
        // Each entry is a copy of the memo's state at this moment. Caption, node title and
        // SaveEnabled do not follow later changes, so a caller that needs current values has to
        // ask again.
        QList<OpenMemoWindow> open;
        frmMDI *w = window();
        if (!w)
            return open;
        for (frmMemo *memo : dockedMemoWindows(*w)) {
            // The two callbacks below may be called after the memo window has been closed. The
            // guarded pointer is null by then and they do nothing.
            const QPointer<frmMemo> guarded(memo);
            OpenMemoWindow entry;
            entry.DBPfad = memo->DBPfad;
            entry.Caption = memo->windowTitle();
            entry.CurrentNodeTitle = memo->aktNode.Text;
            entry.SaveEnabled = memo->hasUnsavedChanges();
            entry.Activate = [guarded] {
                if (guarded)
                    Global::SetCurrentMemoWindow(guarded);
            };
            entry.MemoSave = [guarded] {
                if (guarded)
                    guarded->MemoSave(/*ErzwingeInsert*/ false);
            };
            open.append(std::move(entry));
        }
        return open;
    };
    s.OeffneMemo = [window](const QString &path) {
        if (frmMDI *w = window())
            w->OeffneMemo(path);
    };
    s.Jump2Bookmark = [window](const QString &link) {
        // The hook is filled by Connect, so both the window and the hook are tested. The false
        // passed here makes the jump count as one from memo content; the sister service below
        // passes true, which makes it one from outside.
        if (frmMDI *w = window(); w && w->Jump2BookmarkHook)
            w->Jump2BookmarkHook(link, /*fromOutside*/ false);
    };
    s.Jump2BookmarkFromOutside = [window](const QString &link) {
        if (frmMDI *w = window(); w && w->Jump2BookmarkHook)
            w->Jump2BookmarkHook(link, /*fromOutside*/ true);
    };
    s.ReadClientConfig = [] { Global::ReadClientConfig(); };
    // A memo document goes into the current memo window as a new memo.
    s.ImportMemoDocument = [](const QString &file) {
        // Without a current memo window the file is not imported, and the caller is not told.
        if (frmMemo *memo = Global::CurrentMemoWindow)
            memo->ImportMemoDocument(file);
    };
    s.ActivateMemoDocument = [window](frmMemo *memo) {
        frmMDI *w = window();
        if (!w || !memo)
            return;
        // Documents is addressed by key, so the key is found by comparing each key's window with
        // the given one. A memo that is not among the documents activates nothing.
        for (const QString &key : w->Documents->keys())
            if (w->memoWindow(key) == memo)
                w->Documents->activate(key);
    };
    s.MemoCommandBar = []() -> QWidget * {
        frmMemo *memo = Global::CurrentMemoWindow;
        // Found by its object name: a bar named other than "Format" would not be found and the
        // caller would get null, just as without a memo window.
        return memo ? memo->findChild<QToolBar *>(u"Format"_s) : nullptr;
    };
    s.Tooltips = [window]() -> cTooltips * {
        frmMDI *w = window();
        return w ? w->tooltips() : nullptr;
    };
    s.MouseOut = [window]() -> modMouseOut * {
        frmMDI *w = window();
        return w ? w->mouseOut() : nullptr;
    };
    s.SetSidePaneTitle = [](const QString &title) {
        frmMemo *memo = Global::CurrentMemoWindow;
        // The pane stays null both when no memo window is current and when that window has no side
        // pane; the title is then dropped.
        if (platform::Pane *pane = memo ? memo->Panes->FindPane(MemoWindowPanes::SidePaneId) : nullptr)
            pane->setTitle(title);
    };
    return s;
}

} // namespace

MainWindowStart::MainWindowStart()
{
    // m_window is still empty here. The closure reads it at each call, so the same services begin
    // to reach the window as soon as load has created it.
    MainWindowServices services = coreServices([this] { return m_window.get(); });
    // This closure and the two below hold this object itself, which is why the destructor must
    // withdraw the services before it touches a member.
    services.LoadMainWindow = [this](bool show) {
        load(show);
    };
    services.AboutInit = [this](int mode) {
        // A second call replaces the splash that is already there. The mode is narrowed to eight
        // bits: 0 to 255 arrive unchanged, while 256 would arrive as 0.
        m_splash = std::make_unique<frmAbout>();
        m_splash->Init(quint8(mode));
    };
    services.AboutUnload = [this] {
        m_splash.reset();
    };
    Global::SetMainWindowServices(std::move(services));
}

MainWindowStart::~MainWindowStart()
{
    // Withdrawn first, so that no service call can reach this object while its members are being
    // taken down.
    Global::SetMainWindowServices({});
    // The source of the requests goes before the road that receives them, so no request arrives at
    // a road already deleted.
    m_termination.reset();
    m_road.reset();
    m_splash.reset();
    // It was started with a plain pointer to the window and therefore goes before the window does.
    m_track.reset();
    // The hooks are still installed while the window is destroyed, so code running in its
    // destruction finds them; they are cleared only afterwards.
    m_window.reset();
    Disconnect();
}

void MainWindowStart::load(bool show)
{
    // Loading happens once. A later call returns here whatever its argument, so load(true) after
    // load(false) does not show the window.
    if (m_window)
        return;
    // Selected rows stay readable under the style's selection colour.
    QApplication::setPalette(platform::WithReadableSelection(QApplication::palette()));
    platform::UsePopupsAccessible();
    m_window = std::make_unique<frmMDI>();
    // Comes before LoadWindow, so that whatever runs during loading already finds the hooks
    // filled.
    Connect(*m_window);
    m_window->LoadWindow();
    markWordCommands(*m_window);
    // A window that loading has put into the tray stays there, even if the caller asked for it to
    // be shown.
    if (show && !m_window->trayIcon().isShown())
        showFirst(*m_window);
    // Set up before the start databases are opened, so the exit road is in place by the time there
    // are memos that could hold changes.
    exitOnTerminationRequest();
    // From here on a second start reaches this window.
    if (Global::IsCompiled) {
        // Kept as a member because it works with the window beyond this call.
        m_track = std::make_unique<FormXtend>();
        m_track->FormExtender_Start(m_window.get());
    }
    m_window->OpenStartDatabases();
}

// The update launcher (and a session's end) asks by SIGTERM, the session manager by its end of
// session: the program leaves by its File, Exit road, which saves or asks about changed memos;
// a refusal keeps it running, and the launcher says so.
void MainWindowStart::exitOnTerminationRequest()
{
    // Guarded, since the steps are stored in the road and may run after the window has gone.
    const QPointer<frmMDI> window(m_window.get());
    // A missing window counts as ended, so a request that comes after its destruction finds
    // nothing left to close. The same test serves the road and the request source, which keeps
    // their answers alike.
    const auto ended = [window] {
        return !window || window->isClosed();
    };
    TerminationRoad::Steps steps;
    steps.exitApp = [window] {
        // Runs the same tool as the menu's exit command, so a request from outside passes through
        // the same handling as a click.
        if (window)
            window->Dock_CommandClick(window->Dock->tool(u"ExitApp"_s));
    };
    steps.ended = ended;
    steps.keepChangedMemos = [window] {
        // The call stands before "&& kept" on purpose: with the operands swapped, the first
        // refusal would stop the remaining memos from being asked. With three memos of which the
        // second returns false, the third is still called and the result is false. Without a
        // window or memos the result is true.
        bool kept = true;
        if (window)
            for (frmMemo *memo : dockedMemoWindows(*window))
                kept = memo->keepChangesAtProgramEnd() && kept;
        return kept;
    };
    m_road = std::make_unique<TerminationRoad>(std::move(steps));
    m_termination = std::make_unique<platform::TerminationRequests>();
    m_termination->setProgramEnds(ended);
    // The road is the receiver, so Qt drops the connection by itself if the road is deleted first.
    QObject::connect(m_termination.get(),
                     &platform::TerminationRequests::requested,
                     m_road.get(),
                     &TerminationRoad::request);
}

// The window is on the screen before anything that writes to disk or opens a database: the
// user sees it at once, however large the memo database it opens.
void MainWindowStart::showFirst(frmMDI &window)
{
    window.show();
    // Lets the window paint before start-up goes on. User input is held back, not lost: a click
    // made now is delivered later, when the window has finished starting and can act on it.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// Fills process-wide hooks, so there is one set at a time: connecting a second window would
// redirect them to it. It runs before LoadWindow, hence the closures capture the window and read
// its Dock, Documents and other parts only when called. A hook added here that captures something
// needs its counterpart in Disconnect.
void MainWindowStart::Connect(frmMDI &mdi)
{
    // The hooks are not owned by the window and can outlive it. A guarded pointer turns null with
    // the window, so each use tests it first.
    const QPointer<frmMDI> window(&mdi);

    // The style "Office 2003 Layout" follows the desktop's theme.
    GlobalStyling::SystemThemeNumber = &mdXpThemeSupport::ThemeNumber;

    // --- the memo windows: what they reach of the main window -----------------------------------
    frmMemo::InstallProviders();
    ShowHotkeyListHook = [window](MemoSession &session, QWidget *owner) {
        // The program's keys: the main window's and those of the memo window's own bars.
        QList<HotkeyListRow> programKeys;
        if (window) {
            // The main window's keys come first, followed by those of the one memo window whose
            // session was asked for. Without a main window the list still opens, with no program
            // keys.
            programKeys = HotkeyListRows::ProgramKeys(window->Dock->tools());
            for (frmMemo *memo : dockedMemoWindows(*window)) {
                if (static_cast<MemoSession *>(memo) == &session && memo->DockFormat)
                    programKeys += HotkeyListRows::ProgramKeys(memo->DockFormat->tools());
            }
        }
        frmHotkeyList::Show(session, &TreePictures::picture, programKeys, owner);
    };
    ShowColourPaletteHook =
            [](QWidget *owner, const QRect &box, int defaultColour, std::function<void(int)> apply) {
                frmColorPalette::ShowPalette(owner, box, defaultColour, std::move(apply));
            };
    // Null tells the caller that there is no main window. The bars remain the window's own; the
    // caller must not delete them.
    MemoWindowHooks::MainCommandBars = [window]() -> platform::CommandBars * {
        return window ? window->Dock : nullptr;
    };
    MemoWindowHooks::MainCommandClick = [window](CommandTool *tool) {
        if (window)
            window->Dock_CommandClick(tool);
    };
    MemoWindowHooks::EnableDisableIcons = [window](bool focusOnTree) {
        if (window)
            window->EnableDisableIcons(focusOnTree);
    };
    MemoWindowHooks::DocumentMemoWindows = [window] {
        // Walks the keys itself instead of using dockedMemoWindows, because the caption of each
        // document is found by its key.
        QList<std::pair<frmMemo *, QString>> windows;
        if (window)
            for (const QString &key : window->Documents->keys())
                if (frmMemo *memo = window->memoWindow(key))
                    windows.append({memo, window->Documents->caption(key)});
        return windows;
    };
    MemoWindowHooks::ExitApp = [window] {
        if (window)
            window->Dock_CommandClick(window->Dock->tool(u"ExitApp"_s));
    };
    MemoWindowHooks::MarkupClick = [window](const QString &link) {
        if (window)
            window->MarkupClick(link);
    };
    MemoWindowHooks::GlobalCopyGrid = [window]() -> platform::grid::Workbook * {
        return window ? &window->SprGU() : nullptr;
    };
    MemoWindowHooks::tmrLabelEdit = [window]() -> LabelEditTimer * {
        return window ? window->tmrLabelEdit : nullptr;
    };
    MemoWindowHooks::LoadTreePics = [window](platform::TreeView &tree) {
        if (window)
            window->LoadTreePics(tree);
    };
    MemoWindowHooks::TagName = [window](int tag) {
        // Also answers without a main window: the tag pictures' properties are then passed as null
        // and the name is sought with the tags bag alone.
        return TreeTags::TagName(Global::TagsBag.get(), window ? window->TreePicsProps.get() : nullptr, tag);
    };
    // The format bar's commands go to the current element's editor by its kind.
    MemoWindowHooks::FormatBarClick = [](frmMemo &memo, CommandTool &tool) {
        memo.FormatBarClick(tool);
    };
    MemoWindowHooks::RegUnregDragDrop = [window](bool bDoReg, frmMemo &memo) {
        if (window)
            window->RegUnregDragDrop(bDoReg, memo);
    };
    // --- the memo windows' parts of the features that are built --------------------------------
    MemoWindowHooks::CreateDetailsPanel = [](frmMemo &memo) -> QWidget * {
        return new sidDetails(memo.detailsHost());
    };
    MemoWindowHooks::CreateAttachmentPanel = [](frmMemo &memo) -> QWidget * {
        return AttachmentPane::Create(memo);
    };
    MemoWindowHooks::ViewFolder = [](frmMemo &memo) {
        if (sidAnhang *pane = AttachmentPane::Of(memo))
            pane->ViewFolder();
    };
    MemoWindowHooks::CreateSidePanel = [window](frmMemo &memo, int tab) -> QWidget * {
        // The tags panel needs a main window and is left out without one, whereas the templates
        // panel is created either way and may receive null. An unknown tab number gives null.
        switch (tab) {
        case MemoWindowPanes::SearchTab:
            return MemoSearchPanel::Create(memo);
        case MemoWindowPanes::TagsTab:
            return window ? MemoTagsPanel::Create(*window, memo) : nullptr;
        case MemoWindowPanes::FavouritesTab:
            return new sidFav(memo.detailsHost());
        case MemoWindowPanes::TemplatesTab:
            return TemplatesPanel::Create(window, memo);
        default:
            return nullptr;
        }
    };
    MemoKeyboardHooks::SystemTray = [window](bool bVerstecken) {
        if (window)
            window->SystemTray(bVerstecken);
    };
    MemoKeyboardHooks::ShowMainHelp = [window] {
        if (window)
            window->ShowHelp();
    };
    MemoKeyboardHooks::FocusQuickSearch = [window] {
        if (window)
            window->FocusQuickSearch();
    };

    // --- the text memos' command families ------------------------------------------------------
    TextMemoHooks::Fields = InputFieldCommands::Run;
    TextMemoHooks::Insertions = TextInsertions::Run;
    TextMemoHooks::TableDialogs = TableDialogs::Run;
    // Wrapped in a closure, unlike its neighbours, because the table commands also need the main
    // window's table chooser. It is fetched at each call and is null without a window.
    TextMemoHooks::Tables = [window](TextMemoHost &host, CommandTool &tool) {
        return TableCommands::Run(host, tool, window ? window->tableChooser() : nullptr);
    };

    // --- the database layer ------------------------------------------------------------------
    // The password dialog works on the current memo window's element.
    frmPasswort::CurrentTargetHook = []() -> std::optional<PasswordTarget> {
        // No target is given unless a memo window is current and has its database open;
        // passwordTarget is not called otherwise.
        frmMemo *memo = Global::CurrentMemoWindow;
        if (!memo || !memo->DB)
            return std::nullopt;
        return memo->passwordTarget();
    };
    frmPasswort::HelpHook = [](int topic) { HelpSystem::ShowHelp(topic, u"Main"_s); };
    // Compaction closes the active document (which may ask to save) and opens the file again.
    ADOZeugs::CompactHost.closeActiveMemoWindow = [window] {
        if (!window)
            return false;
        // With no active document there is nothing to close and the answer is true. Otherwise it
        // is closeDocument's own answer, so a document that stays open is reported to the
        // compaction.
        const QString key = window->Documents->activeKey();
        return key.isEmpty() || window->Documents->closeDocument(key);
    };
    ADOZeugs::CompactHost.setBusy = [window](bool on) {
        if (window)
            window->showCompactNotice(on);
    };
    ADOZeugs::CompactHost.reopen = [window](const QString &path) {
        if (window)
            window->OeffneMemo(path);
    };

    // --- the memo session ----------------------------------------------------------------------
    // --- the text memo editor's families ---------------------------------------------------------
    TextMemoHooks::Printing = &TextPrintExport::Run;
    CalcPrinting::PrintOrPreview = &frmPrintPrevSpr::PrintOrPreview;
    FolderContentHooks::PrintOrPreview = [](const QByteArray &document, bool print, int paper) {
        frmPrintPrev::TXPrintOrPreview(document, print, paper, 0, 0);
    };
    // The folder content window's Send, and the mail commands on a folder that open it.
    FolderContentHooks::SendAsMail = [](platform::TextControl &document, const QString &format) {
        // The assembled document is sent on behalf of the current memo window; without one nothing
        // is sent and the answer is false.
        frmMemo *memo = Global::CurrentMemoWindow;
        return memo && MemoMailSending::SendAssembledDocument(*memo, format, document);
    };
    MemoMailSending::FolderMailWindow = [](frmMemo &memo, const QString &key) {
        // The window is a local object that starts from the memo's current element and is
        // destroyed when Init returns, so nothing may keep a pointer to it.
        frmPrintExpSel window({&memo, memo.aktNode.Key, memo.aktNode.Text, memo.aktNode.Picture},
                              QApplication::activeWindow());
        window.Init(false, key, 0, {});
    };

    MemoPageSetup::ShowPageDialog = &PageDialogs::Run;

    // --- the text memo's writing aids --------------------------------------------------------
    TextMemoHooks::ThesaurusDialog = [](const QString &word) {
        // Made anew for each word and destroyed on return, with the main window as its parent.
        frmThesaurus dialog(Global::MainWindow());
        return dialog.Init(word);
    };
    // These two copy the hook set just above, so they must follow it: placed earlier, they would
    // copy an empty one. As they are copies, Disconnect has to clear each of the three.
    CalcCellHooks::ThesaurusDialog = TextMemoHooks::ThesaurusDialog;
    CodeMemoCommands::ThesaurusDialog = TextMemoHooks::ThesaurusDialog;
    CalcCellHooks::CommentDialog = [](const QString &caption, const QString &comment) {
        // Tag and text are carried over unchanged into the cell commands' own answer type.
        const frmKommentar::Answer answer = frmKommentar::Edit(Global::MainWindow(), caption, comment);
        return CalcCellHooks::CommentAnswer{answer.tag, answer.text};
    };

    // --- memo links: the Create Link dialog and the link preview --------------------------------
    // The dialog's OK inserts into the current memo window's element, text or cell.
    const auto linkDialog = [](const QString &kind, const QString &address, const QString &title) {
        // The current memo window is looked up when the dialog inserts, not when it opens. Without
        // one the link goes nowhere and the answer is false.
        const auto insert = [](const QString &sTyp, const QString &sLink, const QString &sBez, bool isMemoLink) {
            frmMemo *memo = Global::CurrentMemoWindow;
            return memo && memo->LinkInsert(sTyp, sLink, sBez, isMemoLink);
        };
        frmHyperlink::Show(kind, address, title, insert, Global::MainWindow());
    };
    TextMemoHooks::LinkDialog = linkDialog;
    CalcLinkHooks::LinkDialog = linkDialog;
    // One preview serves all memo windows; the main window owns it from its first use.
    const auto linkPreview = [window](const QString &link) {
        if (!window)
            return;
        // The preview is recognised by its object name among the window's direct children. The
        // name must match the one the preview carries, or each link would create another preview.
        auto *preview = window->findChild<frmLinkToolTip *>(u"frmLinkToolTip"_s,
                                                            Qt::FindDirectChildrenOnly);
        if (!preview) {
            // A function instead of a list: the preview outlives this call, and each request then
            // sees the databases open at that time, including those opened later.
            const auto sessions = [window] {
                QList<MemoSession *> open;
                if (window)
                    for (frmMemo *memo : dockedMemoWindows(*window))
                        open.append(memo);
                return open;
            };
            // Like a link click: the memo being left is saved or asked about first, since a
            // jump within its own window opens the target over it.
            const auto follow = [window](const QString &target) {
                // MemoChange answers false when the memo must not be left, and the jump is then
                // dropped. Without a current memo there is nothing to save and the jump goes
                // ahead.
                frmMemo *memo = Global::CurrentMemoWindow;
                if (memo && !memo->MemoChange(memo->aktNode))
                    return;
                // The window is tested only now because MemoChange may have asked the user in the
                // meantime.
                if (window && window->Jump2BookmarkHook)
                    window->Jump2BookmarkHook(target, /*fromOutside*/ false);
            };
            // As a child of the main window the preview is deleted with it, so nobody else may
            // delete it.
            preview = new frmLinkToolTip(sessions, follow, window);
        }
        preview->Init(link);
    };
    TextMemoHooks::LinkPreview = linkPreview;
    CalcLinkHooks::LinkPreview = linkPreview;

    // --- opening databases and following links -------------------------------------------------
    // Links of text memos, link cells, the start argument and the hand-off are followed here.
    mdi.Jump2BookmarkHook = [window](const QString &link, bool fromOutside) {
        using Origin = MemoLinkJump::Origin;
        if (window)
            MemoLinkJump(MemoLinkJump::ForMainWindow(*window))
                    .Jump2Bookmark(link, fromOutside ? Origin::Outside : Origin::MemoContent);
    };

    // --- the pop-ups' preparation ----------------------------------------------------------------
    // The synonyms menu opens the thesauri for each look-up.
    PopupServices popups;
    // The caller owns the source returned and closes the thesauri by letting it go.
    popups.openThesaurus = []() -> std::unique_ptr<SynonymSource> {
        return std::make_unique<ThesaurusSynonyms>();
    };
    // The template menus list the template folder as it is when they open.
    popups.templateMenu = [window](CommandTool &popup, bool newMemoMenu) {
        // The template folder's path is read when the menu opens, so a path changed since start-up
        // is followed.
        if (window && window->Dock)
            TemplateMenu::FillTemplateMenu(*window->Dock, popup, newMemoMenu, Global::VorlPath);
    };
    // The services are moved into the window, so both functions must be set before this line;
    // popups is not to be used after it.
    mdi.setPopupServices(std::move(popups));

    // --- the command owners of the features that are built -----------------------------------
    CommandOwners &owners = mdi.commandOwners();
    // From here on the handlers are registered with the window itself and not in process-wide
    // hooks. A handler receives the tool that was clicked, and those that serve several commands
    // tell them apart by its key.
    owners.setEntryPoint(CommandOwner::ServerDatabases, [window](CommandTool &) {
        if (window)
            window->ShowServerCatalogue();
    });
    // The tree's commands act on the current memo window's tree; without one there is none.
    owners.setEntryPoint(CommandOwner::Tree, [](CommandTool &tool) {
        if (frmMemo *memo = Global::CurrentMemoWindow)
            memo->memoTree().EditTree(tool.key(), &tool);
    });
    owners.setEntryPoint(CommandOwner::CodeEditor, [](CommandTool &tool) {
        if (frmMemo *memo = Global::CurrentMemoWindow)
            memo->EditCode(tool);
    });
    owners.setEntryPoint(CommandOwner::MemoWindow, [](CommandTool &tool) {
        if (frmMemo *memo = Global::CurrentMemoWindow)
            memo->MemoWindowCommand(tool);
    });
    // A calculation memo's commands go to its window's command handler.
    owners.setEntryPoint(CommandOwner::GridEditor, [](CommandTool &tool) {
        if (frmMemo *memo = Global::CurrentMemoWindow)
            memo->EditGRD(tool);
    });
    // Text memos, folders and PDF memos: the current memo window's text command handler.
    owners.setEntryPoint(CommandOwner::TextEditor, [](CommandTool &tool) {
        if (frmMemo *memo = Global::CurrentMemoWindow)
            memo->EditRTF(tool);
    });
    owners.setEntryPoint(CommandOwner::FormatPainter, [](CommandTool &) {
        if (frmMemo *memo = Global::CurrentMemoWindow)
            memo->FormatPainterPick();
    });
    // The memo details reached from the menus: favourites and the expiry of the current element.
    owners.setEntryPoint(CommandOwner::Favourites, [window](CommandTool &) {
        if (frmMemo *memo = Global::CurrentMemoWindow)
            FavouriteCommands::Add2Favoriten(*memo, window);
    });
    // File attachments: new links from the open dialog, and the pane's commands on its
    // focused entry.
    owners.setEntryPoint(CommandOwner::Attachments, [](CommandTool &) {
        // The closure holds memo by reference, which is valid only as long as Trap runs it before
        // returning.
        if (frmMemo *memo = Global::CurrentMemoWindow)
            Global::Trap(u"Attach"_s, [&] { AttachmentPane::Attach(*memo); });
    });
    owners.setEntryPoint(CommandOwner::AttachmentPane, [](CommandTool &tool) {
        // Two cases end in null: no current memo window, and a memo window without an attachment
        // pane. The command is ignored in both.
        sidAnhang *pane = Global::CurrentMemoWindow ? AttachmentPane::Of(*Global::CurrentMemoWindow)
                                                    : nullptr;
        if (!pane)
            return;
        const QString key = tool.key();
        // One method serves both open commands: "AttachOpen" passes false and "AttachOpenLocation"
        // passes true. A key that matches none of the four does nothing.
        if (key == u"AttachOpen" || key == u"AttachOpenLocation")
            pane->AnhangOeffnen(key == u"AttachOpenLocation");
        else if (key == u"AttachDel")
            pane->AnhangEntfernen();
        else if (key == u"AttachComment")
            pane->AnhangKommentar();
    });
    owners.setEntryPoint(CommandOwner::ElementDetails, [window](CommandTool &) {
        if (frmMemo *memo = Global::CurrentMemoWindow)
            frmVerfall::Show(*memo, window);
    });
    owners.setEntryPoint(CommandOwner::ViewSwitches, [window](CommandTool &tool) {
        if (window)
            EditorViewCommands::Run(*window, tool);
    });
    owners.setEntryPoint(CommandOwner::HeaderFooter, [window](CommandTool &tool) {
        // One handler serves the owner's commands: "HeadFootSwitch" passes true, any other key
        // false.
        if (window)
            EditorViewCommands::HeaderFooterEdit(*window, tool.key() == u"HeadFootSwitch");
    });
    owners.setEntryPoint(CommandOwner::Printing, [window](CommandTool &) {
        frmMemo *memo = Global::CurrentMemoWindow;
        // The dialog works directly on rtfText, so a memo without it is left alone. The memo is
        // marked as changed only if the dialog reports a change and rEdit is set.
        if (!memo || !memo->rtfText)
            return;
        // The headers and footers are stored with the memo: a change is one to save.
        if (frmHeaderFooterOptions::Show(*memo->rtfText, window) && memo->rEdit)
            memo->SaveButtonStatus(true);
    });
    owners.setEntryPoint(CommandOwner::VatCalculator, [window](CommandTool &) {
        // The current memo window is handed over untested, here and in several handlers below. The
        // functions called receive null when no memo window is current and must be able to take
        // it.
        VatCalculatorCommand::Run(Global::CurrentMemoWindow, window);
    });
    owners.setEntryPoint(CommandOwner::Archive, &ArchiveCommands::Run);
    // The editors' export of the current memo as a memo document.
    MemoDocumentHooks::ExportCurrentMemo = [](const QString &path) {
        frmMemo *memo = Global::CurrentMemoWindow;
        return memo && memo->ExportMemoDocument(path);
    };
    owners.setEntryPoint(CommandOwner::MailSending, [](CommandTool &tool) {
        MemoMailSending::Run(Global::CurrentMemoWindow, tool.key());
    });
    // The archive's mail command goes the way of every mail.
    ArchiveMail::Compose = [](const QString &subject, const QStringList &attachments) {
        // value(0) gives the first attachment, or an empty string for an empty list, where
        // indexing would read out of range. The middle field is left empty.
        return MailRoute::Send({subject, {}, attachments.value(0)});
    };
    owners.setEntryPoint(CommandOwner::Dialling, [](CommandTool &) {
        DiallingCommand::CRMDial(Global::CurrentMemoWindow);
    });
    owners.setEntryPoint(CommandOwner::UpdateCheck, [](CommandTool &) {
        Global::StartUpdateCheck();
    });
    owners.setEntryPoint(CommandOwner::Templates, [](CommandTool &tool) {
        TemplateCommands::NewMemoFromTemplate(Global::CurrentMemoWindow, tool);
    });
    owners.setEntryPoint(CommandOwner::ImportExport, [](CommandTool &) {
        if (frmMemo *memo = Global::CurrentMemoWindow)
            MemoImportWizard::StartImportAssistent(*memo);
    });
    owners.setEntryPoint(CommandOwner::ExportWizard, [window](CommandTool &) {
        ImportExportCommands::RunExportWizard(Global::CurrentMemoWindow, window);
    });
    owners.setEntryPoint(CommandOwner::DocumentImport, [](CommandTool &tool) {
        DocumentImportCommands::Run(Global::CurrentMemoWindow, tool);
    });
    // Deleting elements for good removes their archive containers once the deletion is in.
    MemoMaintenance::DeleteArchiveFilesHook = &ArchiveFiles::DeleteArchiveFiles;
    // Memo links of the current element: the memo links pane, shortcuts, calendar items.
    owners.setEntryPoint(CommandOwner::MemoLinks, [](CommandTool &tool) {
        MemoLinkMaking::Command(Global::CurrentMemoWindow, tool);
    });
    owners.setEntryPoint(CommandOwner::Pictures, [](CommandTool &tool) {
        PictureCommands::Run(Global::CurrentMemoWindow, tool);
    });
    // The spell checks of the program run share one open dictionary.
    owners.setEntryPoint(CommandOwner::WritingAids,
                         [window, dictionaries = std::make_shared<platform::spell::SpellDictionaryKeeper>()](
                                 CommandTool &tool) {
                             // The dictionary keeper is created once, when the handler is
                             // registered, and held by a shared pointer. Copies of the handler
                             // therefore use the same keeper, and it lives as long as the last of
                             // them.
                             WritingAidCommands::Run(tool.key(),
                                                     Global::CurrentMemoWindow,
                                                     *dictionaries,
                                                     window);
                         });
    owners.setEntryPoint(CommandOwner::Options, [window](CommandTool &tool) {
        if (window)
            OptionsCommand::Command(*window, tool);
    });
    // ForMainWindow runs now, during Connect, and not at the first click. The handler keeps only a
    // guarded pointer, so it neither owns the watch nor calls it after its deletion.
    const QPointer<ClipboardWatch> clipboardWatch(&ClipboardWatch::ForMainWindow(mdi));
    owners.setEntryPoint(CommandOwner::ClipboardWatch, [clipboardWatch](CommandTool &tool) {
        if (clipboardWatch)
            clipboardWatch->Command(tool, Global::CurrentMemoWindow);
    });
}

// Empties the hooks, so that nothing calls closures made for a window that no longer exists. The
// caller must have destroyed the window already; after this, code that calls a hook without
// testing it would fail.
void MainWindowStart::Disconnect()
{
    GlobalStyling::SystemThemeNumber = {};
    // Connect does not assign this provider or the hook below by name, yet they are cleared along
    // with those it does assign.
    MemoWindowFacts::setProvider({});
    Global::CurrentMemoDatabaseHook = {};
    MemoWindowHooks::MainCommandBars = {};
    MemoWindowHooks::MainCommandClick = {};
    MemoWindowHooks::EnableDisableIcons = {};
    MemoWindowHooks::DocumentMemoWindows = {};
    MemoWindowHooks::ExitApp = {};
    MemoWindowHooks::MarkupClick = {};
    MemoWindowHooks::GlobalCopyGrid = {};
    MemoWindowHooks::CreateSidePanel = {};
    MemoWindowHooks::tmrLabelEdit = {};
    MemoWindowHooks::LoadTreePics = {};
    MemoWindowHooks::TagName = {};
    MemoWindowHooks::FormatBarClick = {};
    TextMemoHooks::Fields = {};
    TextMemoHooks::Insertions = {};
    TextMemoHooks::TableDialogs = {};
    TextMemoHooks::Tables = {};
    MemoWindowHooks::RegUnregDragDrop = {};
    MemoWindowHooks::CreateDetailsPanel = {};
    MemoWindowHooks::CreateAttachmentPanel = {};
    MemoWindowHooks::ViewFolder = {};
    MemoKeyboardHooks::SystemTray = {};
    MemoKeyboardHooks::ShowMainHelp = {};
    MemoKeyboardHooks::FocusQuickSearch = {};
    frmPasswort::CurrentTargetHook = {};
    frmPasswort::HelpHook = {};
    // Clears closeActiveMemoWindow, setBusy and reopen in one step.
    ADOZeugs::CompactHost = {};
    MemoPageSetup::ShowPageDialog = {};
    TextMemoHooks::Printing = {};
    // The text and cell hooks received separate copies of the link functions, so clearing one pair
    // leaves the other filled; both are cleared here.
    TextMemoHooks::LinkDialog = {};
    TextMemoHooks::LinkPreview = {};
    CalcLinkHooks::LinkDialog = {};
    CalcLinkHooks::LinkPreview = {};
    CalcPrinting::PrintOrPreview = {};
    FolderContentHooks::PrintOrPreview = {};
    FolderContentHooks::SendAsMail = {};
    MemoMailSending::FolderMailWindow = {};
    ArchiveMail::Compose = {};
    TextMemoHooks::ThesaurusDialog = {};
    CalcCellHooks::ThesaurusDialog = {};
    CalcCellHooks::CommentDialog = {};
    CodeMemoCommands::ThesaurusDialog = {};
    MemoMaintenance::DeleteArchiveFilesHook = {};
    ShowColourPaletteHook = {};
    ShowHotkeyListHook = {};
}

} // namespace qx
