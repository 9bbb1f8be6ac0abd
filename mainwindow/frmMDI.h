// The main window: menus, toolbars and status bar on its command host Dock, the quick search
// bar DockSuch, the memo windows as tabbed documents, the docking panes, the tray icon and
// the program's orderly end when it closes.
#pragma once

#include "CommandOwners.h"
#include "IMemoWindow.h"
#include "MainWindowSettings.h"
#include "MemoWindowAdapter.h"
#include "PopupPreparation.h"

#include <core/IMainWindow.h>
#include <database/RecentDatabases.h>

#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

QT_BEGIN_NAMESPACE
class QMenuBar;
class QStatusBar;
class QToolBar;
QT_END_NAMESPACE

namespace qx::platform {
class CommandBars;
class CommandTool;
class DocumentHost;
class Pane;
class PaneHost;
class PropertyBag;
class TreeView;
enum class PaneAction;
enum class PaneContainer;
namespace grid {
class Workbook;
}
} // namespace qx::platform

namespace qx {

class CodeEditorDropTarget;
class LabelEditTimer;
class CommandRouter;
class DatabaseFileCommands;
class QuickSearch;
class ShortcutKeyFilter;
class TableSizeChooser;
class TWXInfoPanel;
class cTooltips;
class modMouseOut;
class TrayIcon;
class WindowCommands;
struct DatabaseFileServices;
struct WindowCommandServices;
class frmMemo;

class frmMDI final
    : public QMainWindow
    , public IMainWindow
{
    Q_OBJECT
    Q_DISABLE_COPY(frmMDI)

public:
    explicit frmMDI(MainWindowSettings settings = MainWindowSettings::program(),
                    QWidget *parent = nullptr);
    ~frmMDI() override;

    // The window's load: geometry, bars, panes, caption, window state, then the start
    // databases. Runs once.
    void Form_Load();
    // Form_Load in two steps, so that the window can show between them: what its first paint
    // needs, and the databases it starts with (the start argument or the last session's).
    void LoadWindow();
    void OpenStartDatabases();
    // The close request: closes every document (any may refuse, which cancels the whole
    // closing), stores the window's state and geometry and releases what the window holds.
    void Form_QueryUnload(bool &Cancel);
    // True hides the window into the notification area (or minimises it where the desktop
    // has none); false brings it back.
    void SystemTray(bool bVerstecken);
    // Shows or hides the commands that need an open memo database. Leaves redrawing off.
    void ShowDatabaseCommands(bool bShow);

    // Every command click of the main window's hosts arrives here, and from here at the
    // command router.
    void Dock_CommandClick(platform::CommandTool *tool);
    // Prepares a menu, sub-menu, drop-down or context menu before it shows (PopupPreparation).
    void Dock_PopupOpening(platform::CommandTool *tool);
    // What the pop-ups' preparation uses beyond the memo windows (the thesaurus, ...).
    void setPopupServices(PopupServices services);
    // Which of them the last setPopupServices set, before the defaults fill the rest.
    const QList<HookState> &popupServiceStates() const { return m_popupServiceStates; }
    // A double click on the format painter's button makes it stay on after applying.
    void Dock_ToolDoubleClick(platform::CommandTool *tool);
    // The quick search bar's command clicks go to the quick search's entry point.
    void DockSuch_CommandClick(platform::CommandTool *tool);
    // Replaces the command router (tests); an empty one makes clicks do nothing.
    using RouterHook = std::function<void(platform::CommandTool &tool)>;
    void setCommandRouter(RouterHook router) { m_router = std::move(router); }
    // The owners' entry points that the router hands commands to; features register theirs.
    CommandOwners &commandOwners() { return m_owners; }
    // The one copy buffer of the calculation memos of all memo windows: the block copied last.
    platform::grid::Workbook &SprGU() { return *m_globalCopyGrid; }
    // The balloon tips of the grids' comments and links; made when the window loads.
    cTooltips *tooltips() const { return m_tooltips.get(); }
    // The mouse-leave watch of the tree, the dialogs' tab labels and the pin pop-up; on from
    // the window's load to its unload.
    // None once the window is being destroyed: its memo windows go after its members.
    modMouseOut *mouseOut() const { return m_destroying ? nullptr : m_mouseOut.get(); }
    // How the commands and the shortcut filter reach the memo windows.
    void setMemoWindowAccess(MemoWindowAccess access) { m_memoWindows = std::move(access); }
    const MemoWindowAccess &memoWindowAccess() const { return m_memoWindows; }
    void setDatabaseFileServices(DatabaseFileServices services);
    void setWindowCommandServices(WindowCommandServices services);
    // The shortcut filter's millisecond clock (tests).
    void setShortcutClock(std::function<qint64()> clock);

    // Opens the help at a topic number instead of the help system (tests).
    void setHelpHandler(std::function<void(int helpContext)> handler)
    {
        m_help = std::move(handler);
    }
    // The help at the main window's topic.
    void ShowHelp();
    // The keyboard focus into the quick search box, its text selected.
    void FocusQuickSearch();
    // A link of a memo window's notices: "NeuMemo", "NeuMemoGrid", "NeuMemoCode" make a new
    // memo, "NeuMemoAusDok" imports a document, "Pass" asks for the memo password, any other
    // tag ("NoAcc") shows who may use the element.
    void MarkupClick(const QString &tag);
    // The notice over the window while a memo database file is being compacted.
    void showCompactNotice(bool on);

    // The name of a text editor action that Undo or Redo would take back or repeat; "" for a
    // code without a name.
    static QString UndoRedoActionName(int iNumber);
    // The status bar's help text for the tool under the mouse; state 1 when it entered.
    void Dock_ToolHover(platform::CommandTool *tool, int state);
    // A memo window's document stopped being the active one: its font favourites are kept.
    void Dock_DocumentDeactivated(const QString &documentKey);
    // A document became the active one: it shows the shared font favourites.
    void Dock_DocumentActivated(const QString &documentKey);

    // Brings the commands into line with the current memo window's element: its type, access,
    // edit right, the document lock and whether the tree has the focus.
    void EnableDisableIcons(bool FocusOnTree);
    // A memo window's code editor becomes a drop target of the main window, or stops being one.
    void RegUnregDragDrop(bool bDoReg, frmMemo &f);
    CodeEditorDropTarget &dropTarget() const { return *m_oDropTarget; }

    // Docks a set-up memo window as a tabbed document and makes it the current one; a window
    // without its database is deleted instead. False when nothing was docked.
    bool DockMemoWindow(frmMemo *f);
    frmMemo *memoWindow(const QString &documentKey) const;
    // Opens a memo database file into a docked memo window.
    void OeffneMemo(const QString &sPfad);
    // Opens catalogue entry MemoDB_ID of the server into a docked memo window: 0 not opened,
    // 1 password refused, 2 handled (opened, or a message or the date warning ended it).
    int OpenSQLMemoDB(const QString &MemoDB_ID, bool AufrufAusMRUList);
    // The router's "OpenSQLDB": the catalogue of server memo databases (frmOpenSQLDB).
    void ShowServerCatalogue();
    // Opening a server memo database (OpenSQLMemoDB unless replaced) and following a memo link
    // belong to their subsystems.
    Hook<int(const QString &MemoDB_ID, bool AufrufAusMRUList)> OpenSQLMemoDBHook{
            "frmMDI::OpenSQLMemoDBHook"};
    // Notes a memo link in the memo links pane.
    void ReserveMemoLink(const QString &sTitel, const QString &ZielArt, const QString &sLink);
    // fromOutside: the command line, a link file or a second start handed the link over.
    Hook<void(const QString &ZielGUID, bool fromOutside)> Jump2BookmarkHook{
            "frmMDI::Jump2BookmarkHook"};

    platform::CommandBars *Dock = nullptr;
    platform::CommandBars *DockSuch = nullptr;
    // Removes the drag insertion line of the memo trees (100 ms ticks).
    LabelEditTimer *tmrLabelEdit = nullptr;
    // The program tags bag (core/TagsFile.h): the tree's pictures and the tags' default names;
    // empty until the first memo window loaded it.
    std::shared_ptr<platform::PropertyBag> TreePicsProps;
    // Gives a memo window's tree the tree's pictures. The first call of a run reads the tags
    // files and builds the tag menu "NodeTag"; failures are reported.
    void LoadTreePics(platform::TreeView &Tree);
    platform::DocumentHost *Documents = nullptr;
    platform::PaneHost *Panes = nullptr;

    QString FontFavList;
    int HelpContextID = 0;
    // 100 plus the window state of a minimise that is to end in the tray; 0 otherwise.
    quint8 TrayMinimizeMark = 0;

    // The quick search bar's finds in the open memo.
    QuickSearch &quickSearch() const { return *m_quickSearch; }
    // The table-size chooser that drops down under the standard toolbar's table button; none
    // before the window's load and after its unload.
    TableSizeChooser *tableChooser() const { return m_tableChooser.get(); }
    TrayIcon &trayIcon() const { return *m_tray; }
    // The quick search bar's offset from the client area's right edge, twips.
    int quickSearchOffset() const { return m_quickSearchOffset; }
    bool isQuickSearchShown() const;
    // The window's closing has run to its end: the program is ending.
    bool isClosed() const { return m_closed; }

    // 0 normal, 1 minimised, 2 maximised.
    int WindowState() const;

    // --- the recent list (frmMDI_Open.cpp) ---
    // "Read", "Save", or an entry of the recent list to open.
    void PinMenuAktion(const QString &sAktion);
    void PinMenuUpdate(const QString &entry, bool remove);

    // What the application core uses of the main window (messages, task dialog, pictures).
    void showDock() override;
    QPixmap img32x32(const QString &key) override;
    qx::msg &msg() override;
    platform::TaskDialog &tskDlg() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void createControls();
    void wireDocuments();
    void Documents_ActiveDocumentChanged(const QString &key);
    void Documents_DocumentClosing(const QString &key, bool &cancel);
    void Documents_DocumentClosed(const QString &key);
    void Documents_DocumentAdded(const QString &key);
    void fillMarkupPictures();
    // The message box control's texts of the program, English where its own are German.
    void setMessageTexts();
    void restoreGeometry();
    void placeOnDesktop();
    void applyStartWindowState();
    void setWindowStateNumber(int state);
    void removeTemporaryFolder();
    void releaseToolReferences();
    // The colour menu "NodeColor": the named colours, more colours and no colour.
    void InitDNodColors();

    void cTrack_SysCommand(int theCommand, int stateBefore);
    void cTrack_FormFocus(bool bGotFocus);
    void Form_Resize();
    void Panes_Action(platform::PaneAction action,
                      platform::Pane *pane,
                      platform::PaneContainer container,
                      bool &cancel);
    void Panes_ClientAreaChanged(int right, int bottom);
    void updateQuickSearchVisibility();
    void installMemoFileHandling();
    DatabaseFileServices withMemoFileServices(DatabaseFileServices services);
    RecentDatabases::Store recentListStore() const;
    bool activateMemoWindowOf(const QString &entry, std::optional<int> serverId);

    void Dock_ActiveDocumentChanged(const QString &key);
    void Dock_DocumentAdded();
    void Dock_DocumentRemoved();

    MainWindowSettings m_settings;
    TWXInfoPanel *pnlCompact = nullptr;
    CommandOwners m_owners;
    MemoWindowAccess m_memoWindows;
    std::unique_ptr<MemoWindowAdapters> m_memoAdapters;
    std::unique_ptr<CommandRouter> m_commandRouter;
    std::unique_ptr<PopupPreparation> m_popups;
    QList<HookState> m_popupServiceStates;
    std::unique_ptr<DatabaseFileCommands> m_databaseFiles;
    std::unique_ptr<WindowCommands> m_windowCommands;
    std::unique_ptr<ShortcutKeyFilter> m_shortcutFilter;
    std::unique_ptr<platform::grid::Workbook> m_globalCopyGrid;
    std::unique_ptr<TableSizeChooser> m_tableChooser;
    std::unique_ptr<cTooltips> m_tooltips;
    std::unique_ptr<modMouseOut> m_mouseOut;
    QString m_activeDocument;
    RouterHook m_router;
    std::function<void(int)> m_help;
    TrayIcon *m_tray = nullptr;
    CodeEditorDropTarget *m_oDropTarget = nullptr;
    qx::msg *m_msg = nullptr;
    platform::TaskDialog *m_taskDialog = nullptr;
    QMenuBar *m_menuBar = nullptr;
    QToolBar *m_tbStandard = nullptr;
    QToolBar *m_tbTree = nullptr;
    QToolBar *m_quickSearchBar = nullptr;
    QuickSearch *m_quickSearch = nullptr;
    QStatusBar *m_statusBar = nullptr;
    QPointer<platform::CommandTool> cboSuche;
    QPointer<platform::CommandTool> TextSucheNext;
    QPointer<platform::CommandTool> TextSuchePrev;
    int m_quickSearchOffset = 0;
    bool m_documentToolsShown = true;
    bool m_wideEnoughForQuickSearch = true;
    bool m_loaded = false;
    bool m_closing = false;
    bool m_closed = false;
    bool m_treePicturesRegistered = false;
    // Set while the window is destroyed: its memo windows go after its own members.
    bool m_destroying = false;
};

} // namespace qx
