// The memo window: the session object of one open memo database, docked as a tabbed document
// of the main window. An embedded main window with its own command bars (DockFormat), the tree
// pane, the editor area (PaneF), the details and attachment panes.
#pragma once

#include "MemoWindowTree.h"

#include <memosession/MemoSession.h>
#include <memosession/MemoStorage.h>
#include <memosession/OpenedMemoDatabase.h>
#include <tree/SelectionDeletion.h>

#include <QMainWindow>
#include <QPointer>
#include <QStringList>

#include <memory>

QT_BEGIN_NAMESPACE
class QComboBox;
class QFrame;
class QLabel;
class QStackedWidget;
class QTreeWidget;
QT_END_NAMESPACE

namespace qx::platform {
class CommandBars;
class CommandTool;
class SyntaxEdit;
class TextControl;
class Pane;
class PaneHost;
class TreeNode;
class TreeView;
} // namespace qx::platform

namespace qx {

class CodeMemoCommands;
class CodeMemoHost;
class EditLockTimer;
class frmMemoLocked;
class MemoTree;
struct ForeignChange;
struct PasswordTarget;

// What a drop on the code editor offers.
struct DroppedData
{
    bool hasText = false;
    QString text;
    bool hasRichText = false;
    bool hasBitmap = false;
    QStringList files; // local paths, in the order of the drop
};

class frmMemo final
    : public QMainWindow
    , public MemoSession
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
    // Opens a node of the tree: rights, notice panels, folder lists, the memo in its editor.
    void MyNodeClick(MemoNode &Node, bool MemoVisible);
    // Before another element becomes current: saves (or asks to save) unsaved changes and
    // remembers the view position. False: the caller stays where it is.
    bool MemoChange(MemoNode &Node);
    // False (after repairing the view) when another workstation deleted the element.
    bool IsNodeStillExist(MemoNode &nod);
    // The main window's commands by the current element's rights, when the element or its
    // rights changed since the last call (or always with Erzwingen).
    void SetRechte(bool Erzwingen);
    // The Save command's state is the window's flag for unsaved changes.
    bool hasUnsavedChanges() const;
    // Page setup for the current element's kind; new defaults go into the page lists.
    void DruckerEinrichtung();
    // The memo tree: loading, navigation, node history, tree commands, new elements, renaming.
    MemoTree &memoTree() const { return *m_memoTree; }
    // Selects and opens an element by its id, loading its path; true when its node was found.
    bool Jump2TreeNode(const QString &sMemoID);
    // The database and the current element as the password dialog works on them; a changed
    // memo password shows on the element's node and opens the element again.
    PasswordTarget passwordTarget();
    // The Save command for the current node: a memo takes its edit lock on the first change
    // (or waits behind the locked notice while someone else holds it) and releases it when its
    // changes are saved or dropped.
    void SaveButtonStatus(bool bEnabled);
    // The move/copy dialog for the tree's selected element ("NodeMove", "NodeCopy"; the list's
    // "NodesMove" and "NodesCopy" act on the same element).
    void NodesMoveCopy(bool doMove);
    // Deletes the rows selected in the folder list, with one summary question: the list's
    // command "SelRowsDelete" and its Delete key. Shift held: for good.
    void SelRowsDelete(const QList<SelectionDeletion::Row> &rows);
    // The heartbeat of the edit lock.
    EditLockTimer *tmrEdit = nullptr;
    // The locked notice while it is shown.
    frmMemoLocked *lockedNotice() const;

    // The code memo's commands from the main window, its code toolbar and its command state.
    void EditCode(platform::CommandTool &Command);
    void CodeDockClick(platform::CommandTool &Command);
    void UpdateCodeTB();
    // A drop on the code editor; returns the drop effect (0 none, 1 copy, 2 move, 4 link).
    int OLEDragDropAllround(const DroppedData &data, int Effect, int Shift);

    // The window's key preview (KeyCode 0 afterwards: the key is swallowed).
    void Form_KeyDown(int &KeyCode, int Shift);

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
    QTreeWidget *rctAuswahl = nullptr;
    QWidget *PanTree = nullptr;
    QWidget *PaneF = nullptr;
    QFrame *fraRTF = nullptr;
    QLabel *NoAccess = nullptr;
    platform::TextControl *rtfText = nullptr;
    platform::SyntaxEdit *synText = nullptr;
    QPointer<QWidget> fDetails;
    QPointer<QWidget> fAnhang;
    // The widths of bars "Format" and "FormatXL" in one row, twips.
    int FormatBarWidth = 0;
    int FormatXLBarWidth = 0;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Form_Load();
    void createControls();
    void createPanes();
    void setUpFolderList();
    void applyMainWindowTools();
    // frmMemo_Tree.cpp
    void createTree(QWidget *parent);
    void setTreeHooks();
    void buildTree();
    void openStartElement();
    void openTreeNode(const platform::TreeNode &node, bool memoVisible);
    // The tree's "Rights" (server databases only) and memo password commands on aktNode.
    void ShowRights();
    void MemoPassSet();
    // After a memo password change: the element's new tag picture, and the element opened again.
    void showNodeWithTagPicture(int tagPicture);
    bool isRootSelected() const;
    bool isNoAccessShown() const;
    // Opens the root and reads the tree below it again.
    void reopenTreeRoot();
    void placePanes();
    void SetTrashState();
    int MeasureToolbarWidth(const QString &barKey);
    void releaseOwnLocks();
    void createEditLock();
    void endMouseModes();
    void focusMemoSearchBox();
    void typeAhead(int keyCode);
    QComboBox *openFormatCombo() const;
    void showLockedNotice();
    void showForeignChange(const ForeignChange &change);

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
    void ReadRights(const MemoNode &node);
    void showNotice(bool noReadRight);
    void showPage(QWidget *page);
    void LoadTextMemo(const MemoNode &node);
    void restoreTextPosition(const QString &elementId);
    void finishOpening(const MemoNode &node);
    MemoWindowTree tree() const;
    MemoNode parentOf(const MemoNode &node) const;
    bool inRecycleBin(const MemoNode &node) const;
    // frmMemo_Code.cpp
    class CodeHost;
    void createCodeEditor();
    void LoadCodeMemo(const MemoNode &node);
    void clearCodeEditor();
    // The settings header of what the code toolbar and editor show, as the save stores it.
    QByteArray codeMemoHeaderBytes() const;
    void DockFormat_CommandClick(platform::CommandTool *tool);
    // frmMemo_Storage.cpp
    MemoStorage::SaveRequest currentSaveRequest(bool erzwingeInsert) const;
    void finishSave(const MemoStorage::SaveRequest &request);
    bool saveCurrentElement(bool erzwingeInsert);
    bool keepChangesOfExpiredSession();
    bool writeRecoveryFile(const QString &reason);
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

    std::unique_ptr<MemoTree> m_memoTree;
    std::unique_ptr<CodeMemoHost> m_codeHost;
    std::unique_ptr<CodeMemoCommands> m_code;
    QStackedWidget *m_editorStack = nullptr;
    QString m_rulerTag;
    int m_handle = 0;
    bool m_loaded = false;
    bool m_unloaded = false;
    bool m_savingBeforeClosing = false;
    QPointer<frmMemoLocked> m_lockedNotice;
    QString m_pendingNoticeUser; // the holder's caption, set before the notice shows
    QString m_lastRightsSignature;
};

} // namespace qx
