// The memo window: the session object of one open memo database, docked as a tabbed document
// of the main window. An embedded main window with its own command bars (DockFormat), the tree
// pane, the editor area (PaneF), the details and attachment panes.
#pragma once

#include "MemoDetailsPane.h"
#include "MemoEditLock.h"
#include "MemoFolderList.h"
#include "MemoNavigation.h"
#include "MemoSearchBox.h"
#include "MemoTabBar.h"
#include "MemoTreeColumn.h"
#include "MemoWindowTree.h"

#include <core/modMouseOut.h>
#include <database/ElementRights.h>
#include <features/exchange/DroppedData.h>
#include <memosession/MemoSession.h>
#include <memosession/MemoStorage.h>
#include <memosession/OpenedMemoDatabase.h>
#include <tree/SelectionDeletion.h>

#include <QMainWindow>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>

QT_BEGIN_NAMESPACE
class QComboBox;
class QFrame;
class QLabel;
class QKeyEvent;
class QMimeData;
class QStackedWidget;
class QTabBar;
class QToolButton;
QT_END_NAMESPACE

namespace qx::platform {
class CommandBars;
class CommandTool;
class SyntaxEdit;
class TextControl;
class TextRuler;
class MarkupLabel;
class Pane;
class PaneHost;
class TabBar;
enum class PaneAction;
enum class PaneContainer;
class ReportList;
class TreeNode;
class TreeView;
} // namespace qx::platform

namespace qx {

class BackgroundFileCheck;
class CalcMemoEditor;
class CodeMemoCommands;
class CodeMemoFind;
class CodeMemoHost;
struct DetailsHost;
class EditLockTimer;
class clsDragDrop;
class MemoWindowCalcHost;
class clsCheckIO;
class IMemoFind;
class TextMemoEditor;
class TextMemoFind;
class frmMemoLocked;
class MemoTree;
class MemoTextDrops;
struct PasswordTarget;

namespace DropKinds {
struct EmbeddableKind;
}

class frmMemo final
    : public QMainWindow
    , public MemoSession
    , public MouseOutForm
{
    Q_OBJECT
    Q_DISABLE_COPY(frmMemo)

public:
    explicit frmMemo(QWidget *parent = nullptr);
    ~frmMemo() override;

    // The set-up, once per window. False when it stopped (reported): the caller must not dock
    // the window then.
    bool Init(OpenedMemoDatabase database);
    // First activation: focus into the tree, editor area shown.
    void Form_Activate();
    // The window's shutdown: user row, pane placement, panels, own edit locks, connection.
    // Runs once; the destructor runs it when nobody did.
    void Form_QueryUnload();
    bool isUnloaded() const { return m_unloaded; }

    // The notice of an expired session and the program's end. While one such shutdown runs,
    // a second one (another window, the closing's own saves) does nothing.
    void SessionExpired();
    void SetStatusMemoText(const QString &sTxt);
    // Saves the current element. False when nothing was stored: the session expired, another
    // workstation changed the memo meanwhile (reported; the edits stay in the editor) or the
    // database failed (reported). True after a save and after the vanished-element repair.
    bool MemoSave(bool ErzwingeInsert);
    // The save that the question of the window's closing agreed to. On an expired session it
    // is the last one: it stores the changes unless the memo was saved or deleted by the newer
    // session, and otherwise keeps them in a file beside the database (named to the user).
    // False only when neither took them: they are still in the editor.
    bool saveBeforeClosing();
    // The program is ending and nobody answered its question: the unsaved changes go into the
    // files an expired session's shutdown writes, without a message (nobody is there to read
    // it; the paths go to the program's error output). True when they are kept: the window may
    // then close without them. False when no file took them: they are still in the editor.
    bool keepChangesAtProgramEnd();
    // Opens a node of the tree: rights, notice panels, folder lists, the memo in its editor.
    void MyNodeClick(MemoNode &Node, bool MemoVisible);
    // Before another element becomes current: saves (or asks to save) unsaved changes and
    // remembers the view position. False: the caller stays where it is.
    bool MemoChange(MemoNode &Node);
    // False (after repairing the view) when another workstation deleted the element.
    bool IsNodeStillExist(MemoNode &nod);

    // frmMemo_MemoDocument.cpp: the current memo into a memo document (".qxo") and a memo
    // document in as a new memo; false when nothing was written or made (the reason shown).
    bool ExportMemoDocument(const QString &path);
    bool ImportMemoDocument(const QString &path);
    // The current element's content as a memo document carries it.
    QByteArray MemoDocumentContent();
    // A new memo of type iTyp (10, 15, 21; others make nothing) after the current element,
    // filled from the content file and stored before it returns. An empty title or id gives
    // the kind's default title or a new id. False when no memo was made or it was not stored.
    bool NewMemoFromFile(int iTyp,
                         const QString &sFileName,
                         const QString &sTitel,
                         const QString &sNewGUID);
    bool NewMemoFromContent(int iTyp,
                            const QByteArray &content,
                            const QString &sTitel,
                            const QString &sNewGUID);
    // The Save command's state is the window's flag for unsaved changes, once a cell still
    // being typed into and a suffix typed into the code toolbar have reached it.
    bool hasUnsavedChanges() const;
    // Page setup for the current element's kind; new defaults go into the page lists.
    void DruckerEinrichtung();
    // The memo tree: loading, navigation, node history, tree commands, new elements, renaming.
    MemoTree &memoTree() const { return m_treeColumn->memoTree(); }
    // The mouse-leave notice: the pointer left the tree, no node stays underlined.
    void FlashEvent(int hwnd1, int Item) override;
    // Selects and opens an element by its id, loading its path; true when its node was found.
    bool Jump2TreeNode(const QString &sMemoID) { return m_treeColumn->Jump2TreeNode(sMemoID); }
    // The database and the current element as the password dialog works on them; a changed
    // memo password shows on the element's node and opens the element again.
    PasswordTarget passwordTarget();
    // The Save command for the current node: a memo takes its edit lock on the first change
    // (or waits behind the locked notice while someone else holds it) and releases it when its
    // changes are saved or dropped.
    void SaveButtonStatus(bool bEnabled) { m_editLock->SaveButtonStatus(bEnabled); }
    // The move/copy dialog for the tree's selected element ("NodeMove", "NodeCopy"; the list's
    // "NodesMove" and "NodesCopy" act on the same element).
    void NodesMoveCopy(bool doMove);
    // Deletes the rows selected in the folder list, with one summary question: the list's
    // command "SelRowsDelete" and its Delete key. Shift held: for good.
    void SelRowsDelete(const QList<SelectionDeletion::Row> &rows);
    // The heartbeat of the edit lock (MemoEditLock.h).
    EditLockTimer *tmrEdit = nullptr;
    // The locked notice while it is shown.
    frmMemoLocked *lockedNotice() const { return m_editLock->lockedNotice(); }

    // frmMemo_Calc.cpp: the calculation memo editor (grid, function bar, journal) and its
    // command handler, the main window's commands while a calculation memo is open. The
    // editor is made when it is first needed: most windows never open a calculation memo.
    CalcMemoEditor &calc() const;
    // The editor when it has been made; nothing before.
    CalcMemoEditor *calcIfMade() const { return m_calc.get(); }
    void EditGRD(platform::CommandTool &Command);
    // Sets the main window's commands, menus, rights indicators and the tree's drop
    // acceptance from the rights on the current element. Unless Erzwingen, it does nothing
    // while the element, its rights and the no-access notice are those of the last call.
    void SetRechte(bool Erzwingen);
    QString LastRightsSignature;
    // The code memo's commands from the main window, its code toolbar and its command state.
    void EditCode(platform::CommandTool &Command);
    void CodeDockClick(platform::CommandTool &Command);
    void UpdateCodeTB();
    // A drop on the text or the code editor at (X, Y), twips of the text editor; returns the
    // drop effect (0 none, 1 copy, 2 move, 4 link).
    int OLEDragDropAllround(const DroppedData &data, int Effect, int Shift, float X = 0, float Y = 0);
    // A memo database file dropped on one of the window's views (the first file of the drop, a
    // regular file ending in ".qxr"): the main window opens it once the drop has ended. Effect
    // 0 when none opens.
    void dropMemoDatabase(const QMimeData *Data, int &Effect);
    // The same for a path: false when it is no regular file or nothing can open it.
    bool openDroppedMemoDatabase(const QString &path);
    // Files dropped on the text editor, other than a memo database: files holds count paths
    // and one empty entry; x and y are the drop point in twips.
    void OnDropFiles(int hWnd, const QStringList &files, int count, int x, int y);
    // Dropped mails: InsertAtPoint puts the first one into the open text memo at (X, Y), in
    // twips of the editor; otherwise each becomes a new text memo after the current element.
    void ImportOutlookMails(const QList<QByteArray> &mails, float X, float Y, bool InsertAtPoint);
    // The file drops of the text editor.
    clsDragDrop &textEditorDrops() { return *m_textDrops; }
    // The attachment list of the current element refilled.
    void ViewFolder();
    // A new archive entry for the current element from sFile, or from a file the user chooses
    // when it is empty; the attachment list is refilled when something was archived.
    void archAdd(const QString &sFile = {});
    // The archive operations on the attachment pane's selected entry; the list is refilled
    // where the archive changed.
    void archOpen();
    void archSave();
    void archCheckIn();
    void archCheckOut();
    void archCheckCancel();
    void archDel();
    void archInfo();
    void archSendMail();
    // The window's archive engine, bound to this window.
    clsCheckIO &checkIO();
    // The find in the current element's editor (the quick search bar's); null for elements
    // without one.
    IMemoFind *memoFind();

    // The window's key preview (KeyCode 0 afterwards: the key is swallowed).
    void Form_KeyDown(int &KeyCode, int Shift);

    // The format bar's router: "Save" saves the open memo; the other tools go to the
    // current element's editor or view.
    void DockFormat_CommandClick(platform::CommandTool *Command);
    // A format bar tool's shortcut key; Cancel leaves the key to the focused control.
    void DockFormat_ToolShortcut(platform::CommandTool *Command, bool &Cancel);
    // The format bar's commands that the window's own views do not take: to the current
    // element's editor by its type, the search scope and assistant, the tab bar, the styles.
    void FormatBarClick(platform::CommandTool &Command);
    // The main window's commands that act on the memo window: "PrintSetting", "SuchAssist",
    // "TrashCLR".
    void MemoWindowCommand(platform::CommandTool &Command);
    // The rights dialog of the current element (server databases only; a memo file has none).
    void ShowRights();
    // frmMemo_Details.cpp: what the details panel, the favourites panel and the expiry dialog
    // reach of this window.
    DetailsHost detailsHost();

    // The text memo editor of this window (frmMemo_Text.cpp): the text command handler that the
    // main window's router hands the text commands of this window, the text toolbar state, the
    // document lock (0 unlocked, 1 form mode) and the caret's status panes.
    void EditRTF(platform::CommandTool &Command);
    void UpdateToolbar();
    // frmMemo_Links.cpp. The Create Link dialog's OK: inserts the link into the text (or
    // replaces the text of the link at the caret), or makes the active cell of a calculation
    // memo a link cell. sTyp is the link command that opened the dialog. False when nothing
    // was inserted (told to the user): the dialog stays open.
    bool LinkInsert(const QString &sTyp, const QString &sLink, const QString &sBez, bool IsMemoLink);
    // Removes the link at the caret or of the active cell, keeping its text; IsDialogAufruf:
    // the user's command (one undo step and the toolbar refresh).
    void LinkDelete(bool IsDialogAufruf);
    // The target of the link at the caret or in the active cell onto the clipboard.
    void LinkCopy();
    void SetDockLockMode(int iModi);
    void rtfText_PosChange();
    // The format painter's tool switched on (picking up the format of the selection) or off.
    void FormatPainterPick();
    TextMemoEditor &textEditor() const { return *m_text; }
    // The window's active control as the form names it ("treMemo", "rtfText", "txIns", ...):
    // the nearest named control around the focus; empty when the focus is outside the window.
    QString activeControlName() const;

    // The navigation tab strip (MemoNavigation.h) and the search box (frmMemo_Navigation.cpp).
    void ShowTreeTab() { m_navigation->ShowTreeTab(); }
    void KennungenEdit() { m_navigation->KennungenEdit(); }
    void SucheAnHitlist(const QString &Suchbegriff) { m_navigation->SucheAnHitlist(Suchbegriff); }
    // Runs the search panel's search with the search box's text.
    void StartBoxSearch();
    // Leaves the search-result view: the toolbar of the current element's kind again.
    void HideResultToolbar();

    // frmMemo_Panes.cpp: the panes and the layout of the client area.
    // Lays the client area out again with the pane manager's client rectangle.
    void PaneResizeErzwingen();
    // The layout of the free client area between the panes (twips of the window).
    void Panes_ClientAreaChanged(int Left, int Top, int Right, int Bottom);
    // Collapses the navigation column, and restores it with the pane in front that was.
    void butSplitV_Click() { m_navigation->butSplitV_Click(); }
    void butSplitVR_Click() { m_navigation->butSplitVR_Click(); }
    // The details pane (MemoDetailsPane.h): its strip's buttons and the panel's own.
    void SideChoice_Click() { m_detailsPane->SideChoice_Click(); }
    void SideChoiceDock_Click() { m_detailsPane->SideChoiceDock_Click(); }
    void HideDetailsPane() { m_detailsPane->HideDetailsPane(); }

    // The memo tab bar (MemoTabBar.h).
    void SyncMemoTab() { m_memoTabs->SyncMemoTab(); }
    void cmdDck_Click() { m_memoTabs->cmdDck_Click(); }
    void RenameMemoTab(const QString &elementId, const QString &caption)
    {
        m_memoTabs->RenameMemoTab(elementId, caption);
    }

    // The list view rctAuswahl (MemoFolderList.h).
    void ShowFolderList() { m_folderList->ShowFolderList(); }
    void ShowTrashList() { m_folderList->ShowTrashList(); }
    void ShowElementsInRecordControlGroup(const QString &SubIDs)
    {
        m_folderList->ShowElementsInRecordControlGroup(SubIDs);
    }

    // 1, 2, 3, ...: the number in this window's document key.
    int WindowHandle() const { return m_handle; }

    // The real factory of OpenedMemoDatabase.h.
    static frmMemo *Create(OpenedMemoDatabase database);
    // Makes the core's and the database layer's views of the current memo window read this
    // class; the main window calls it once.
    static void InstallProviders();

    platform::CommandBars *DockFormat = nullptr;
    platform::PaneHost *Panes = nullptr;
    platform::TreeView *treMemo = nullptr;
    platform::ReportList *rctAuswahl = nullptr;
    QTabBar *tabNav = nullptr;
    // The side panels by navigation tab 1 to 4 (search, tags, favourites, templates), each made
    // on first use and kept for the window's life.
    MemoNavigation::SidePanelList &SidePanels() const { return m_navigation->panels(); }
    // The navigation pane in front: the tree pane (9) or the side-panel pane (10).
    platform::Pane *NavPane() const { return m_navigation->navPane(); }
    // Kept for the focus bounce of the original toolbar host, which ours does not need.
    bool SearchBoxFocusBounce = false;
    QWidget *PanTree = nullptr;
    QWidget *PaneF = nullptr;
    QFrame *fraRTF = nullptr;
    platform::MarkupLabel *NoAccess = nullptr;
    // Shown above the editor area while the memo database is open read-only, with the reason.
    QLabel *lblReadOnly = nullptr;
    platform::TextControl *rtfText = nullptr;
    platform::SyntaxEdit *synText = nullptr;
    // The horizontal ruler (in its panel pnlRuler) and the vertical ruler of rtfText.
    QWidget *pnlRuler = nullptr;
    platform::TextRuler *TXRuler = nullptr;
    platform::TextRuler *TXRulerV = nullptr;
    // The input fields of the text memo, elements 1 to nTextControls; element 0 is the hidden
    // template. An element is gone (null) once its field is deleted.
    QList<QPointer<platform::TextControl>> txIns;
    // The editor shows the view of the main window's view tools and the rulers as RulerHeight
    // says (360 shown, 0 hidden).
    void ApplyEditorView();
    QPointer<QWidget> fDetails;
    QPointer<QWidget> fAnhang;
    // The memo tab bar's controls (its part owns them), with the pin button in its page at the
    // bar's left end.
    platform::TabBar *tabMemos = nullptr;
    QWidget *pnlTabMemos = nullptr;
    QToolButton *cmdDck = nullptr;
    // The navigation column's collapse button (at the right end of the tab strip) and its
    // restore button (at the left edge of the window while the column is collapsed).
    QToolButton *butSplitV = nullptr;
    QToolButton *butSplitVR = nullptr;
    // The strip of the auto-hidden details pane (its part owns them): the button that docks it
    // again above the one that slides it out and back.
    QToolButton *SideChoiceDock = nullptr;
    QToolButton *SideChoice = nullptr;
    // The widths of bars "Format" and "FormatXL" in one row, twips.
    int FormatBarWidth = 0;
    int FormatXLBarWidth = 0;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Form_Load();
    // frmMemo_Damage.cpp
    void showReadOnlyNotice();
    void watchForDamage();
    // Once the tree is there: the pages the opening did not read, checked in the background.
    void checkFileInBackground();
    void fileFoundDamaged(const QString &description);
    void createControls();
    void createPanes();
    // The attachment strip of an element whose content is not shown.
    void closeAttachmentPane();
    void applyMainWindowTools();
    // frmMemo_Tree.cpp: the tree column (MemoTreeColumn.h) and what its MemoTree calls back.
    class TreeColumnHost;
    void createTree(QWidget *parent);
    void setTreeHooks();
    void buildTree();
    // The tree's memo password command on aktNode.
    void MemoPassSet();
    // After a memo password change: the element's new tag picture, and the element opened again.
    void showNodeWithTagPicture(int tagPicture);
    bool isNoAccessShown() const;
    // The empty tab is selected: the notice shows the choice panel.
    bool isChoicePanelShown() const;
    // frmMemo_Panes.cpp
    void placePanes();
    // The navigation column and a docked details pane at the widths they are to have.
    void sizeDocks();
    void createDetailsPaneButtons();
    void createDetailsPane();
    void Panes_PaneAction(platform::PaneAction Action,
                          platform::Pane *Pane,
                          platform::PaneContainer Target,
                          bool &Cancel);
    void layoutFormatBar(int a);
    void saveDetailsPlacement() { m_detailsPane->saveDetailsPlacement(); }
    // frmMemo_TabBar.cpp
    class TabBarHost;
    void createTabBar();
    // The tabs of elements that left the tree (deleted, or into the recycle bin) go.
    void dropTabsOfDeletedElements();
    void SetTrashState();
    int MeasureToolbarWidth(const QString &barKey);
    void releaseOwnLocks();
    void createEditLock();
    void endMouseModes();
    void focusMemoSearchBox();
    void typeAhead(int keyCode);
    QComboBox *openFormatCombo() const;

    // frmMemo_Text.cpp
    class TextHost;
    void connectTextEditor();
    void connectTextKeysAndLinks();
    void connectInputField(platform::TextControl &field);
    void inputFieldFocused(QObject *watched);
    void paintColourTool(platform::CommandTool &tool);

    // frmMemo_Navigation.cpp
    class NavigationHost;
    void createNavigationColumn();
    void createNavigation();
    void connectFormatBar();
    class SearchBoxHost;
    // The format bar's search box and the list view's commands; true when the tool is one.
    bool viewCommand(platform::CommandTool &tool);
    void DockFormat_ToolKeyDown(platform::CommandTool *Tool, int &Key);
    void DockFormat_ToolHover(platform::CommandTool *Tool, int State);
    // The events of the format bar's boxes and bars, and of the text frame, that the window's
    // event filter sees.
    void formatBarEvent(QObject *watched, QEvent &event);
    // True when the key was taken.
    bool formatBarKey(QWidget *target, const QKeyEvent &key);
    platform::CommandTool *formatComboTool(const QWidget *widget) const;
    // frmMemo_ListView.cpp
    class FolderListHost;
    void createFolderList(QWidget *parent);

    // frmMemo_Open.cpp
    struct MemoPosEntry
    {
        QString Key;
        qint16 Sheet = 0;
        int Col = 0;
        int Row = 0;
        int LeftCol = 0;
        int Top = 0;
        int Col2 = 0;
        int Row2 = 0;
    };
    void createTextEditor();
    void createTextDrops();
    void createTreeDrops();
    void treMemo_OLEDragOver(const QMimeData *Data, int &Effect, double X, double Y, int State);
    void treMemo_OLEDragDrop(const DroppedData &data, int &Effect);
    // The user may make elements in place (the edit right there, never inside the bin).
    bool mayCreateIn(const platform::TreeNode &place);
    // Each document file a new memo through the main window's "NeuAusDragDrop", in order.
    void newMemosFromFiles(const QStringList &files);
    bool textTakesDrops() const;
    int askForDroppedFile(const QString &path, const QString &kindName);
    bool keepDroppedFile(const QString &path);
    void embedDroppedFile(QString path, const DropKinds::EmbeddableKind &kind);
    // A tool of the main window's command host (its view tools show this window's state).
    static platform::CommandTool *mainWindowTool(const QString &key);
    // frmMemo_TextView.cpp
    void createRulers(QWidget *editorArea);
    void rtfText_InputFieldWindowWanted(int fieldId, QWidget *&window);
    void rtfText_ObjectRemoved(int objectId);
    // Another element is opened: the input fields of the memo before go.
    void unloadInputFields();
    // The user's rights on the element; nothing in the recycle bin is editable.
    ElementRights::UserRights rightsOn(const MemoNode &node);
    // "Row " and "Col " of the caret in the main window's status panes.
    void showCaretPanes(int row, int column);
    void showNotice(bool noReadRight);
    void showPage(QWidget *page);
    void LoadTextMemo(const MemoNode &node);
    // frmMemo_Calc.cpp
    void createGridEditor() const;
    void LoadCalcMemo(const MemoNode &node, bool memoVisible);
    void rememberGridPosition(MemoPosEntry &entry) const;
    void restoreTextPosition(const QString &elementId);
    void finishOpening(const MemoNode &node);
    MemoWindowTree tree() const;
    MemoNode parentOf(const MemoNode &node) const;
    bool inRecycleBin(const MemoNode &node) const;
    // frmMemo_Details.cpp: the details panel shows the current element again.
    void refreshDetails();
    // frmMemo_Code.cpp
    class CodeHost;
    void createCodeEditor();
    void LoadCodeMemo(const MemoNode &node);
    void clearCodeEditor();
    // The settings header of what the code toolbar and editor show, as the save stores it.
    QByteArray codeMemoHeaderBytes() const;
    // frmMemo_Storage.cpp
    MemoStorage::SaveRequest currentSaveRequest(bool erzwingeInsert) const;
    void finishSave(const MemoStorage::SaveRequest &request);
    bool saveCurrentElement(bool erzwingeInsert);
    bool keepChangesOfExpiredSession();
    bool writeRecoveryFile(const QString &reason);
    struct KeptChanges;
    KeptChanges keepChangesInFiles();
    bool resolveConflict();
    void reportVanished(bool folderGone);
    // frmMemo_Change.cpp
    int askToSave();
    void rememberViewPosition();

    bool NotTopLevel = false;
    bool IsFolderNode = false;
    QList<MemoPosEntry> MemoPosList{MemoPosEntry{}};
    int MemoPosCurrent = 0;
    int CurrentFormatBarWidth = 0;

    // The host before its part: the part goes first.
    std::unique_ptr<MemoTreeColumn::Host> m_treeColumnHost;
    std::unique_ptr<MemoTreeColumn> m_treeColumn;
    std::unique_ptr<BackgroundFileCheck> m_fileCheck;
    std::unique_ptr<clsCheckIO> m_checkIO;
    std::unique_ptr<TextHost> m_textHost;
    std::unique_ptr<TextMemoEditor> m_text;
    std::unique_ptr<TextMemoFind> m_textFind;
    clsDragDrop *m_textDrops = nullptr;
    MemoTextDrops *m_textDrags = nullptr; // the drags over the text, with the drop marker
    std::unique_ptr<CodeMemoFind> m_codeFind;
    std::unique_ptr<CodeMemoHost> m_codeHost;
    std::unique_ptr<CodeMemoCommands> m_code;
    std::unique_ptr<ElementRights::Evaluator> m_rights;
    mutable std::unique_ptr<MemoWindowCalcHost> m_calcHost;
    mutable std::unique_ptr<CalcMemoEditor> m_calc;
    QStackedWidget *m_editorStack = nullptr;
    QString m_rulerTag;
    int m_handle = 0;
    bool m_loaded = false;
    bool m_unloaded = false;
    bool m_savingBeforeClosing = false;
    MemoEditLock *m_editLock = nullptr;
    MemoDetailsPane *m_detailsPane = nullptr;
    QString m_lastRightsSignature;
    bool m_layingOut = false;
    // The host before its part: the part goes first.
    std::unique_ptr<MemoTabBar::Host> m_tabBarHost;
    std::unique_ptr<MemoTabBar> m_memoTabs;
    std::unique_ptr<MemoFolderList::Host> m_folderListHost;
    std::unique_ptr<MemoFolderList> m_folderList;
    std::unique_ptr<MemoNavigation::Host> m_navigationHost;
    std::unique_ptr<MemoNavigation> m_navigation;
    std::unique_ptr<MemoSearchBox::Host> m_searchBoxHost;
    std::unique_ptr<MemoSearchBox> m_searchBox;
};

} // namespace qx
