// A docked memo window as the main window's commands see it (IMemoWindow over frmMemo).
#pragma once

#include "EditorMenuStates.h"
#include "IMemoWindow.h"

#include <QPointer>

#include <memory>

namespace qx {

class frmMemo;

class MemoWindowAdapter final : public IMemoWindow
{
public:
    explicit MemoWindowAdapter(frmMemo *window);

    frmMemo *window() const;

    QString DBPfad() const override;
    QString aktDBID() const override;
    bool IsSQLDB() const override;
    platform::ado::Connection *DB() override;
    bool isVisible() const override;

    int elementType() const override;
    bool rEdit() const override;
    bool rExp() const override;

    bool isPickingCellReferences() const override;
    void endCellReferencePicking() override;

    QString activeControlName() const override;
    bool isTreeLabelEdited() const override;
    void focusTree() override;
    void focusEditor() override;
    bool isGridCellEdited() const override;
    bool isCaretInTable() const override;
    void insertTab() override;
    void setOverwriteMode(bool overwrite) override;
    bool isFolderListVisible() const override;
    void selectFolderListDataRows() override;

    QStringList fontFavourites() const override;
    void setFontFavourites(const QStringList &fonts) override;

    int NodeHistoriePointer() const override;
    void Jump2Node(int position) override;
    int selectedNavigationTab() const override;
    void ShowTreeTab() override;
    void FillHistoryMenu(platform::CommandTool &button) override;

    bool isCodeEditorReadOnly() const override;
    void setTextEditorEnabled(bool enabled) override;
    bool moveCodeCaretTo(const QPoint &pos) override;
    void OLEDragDropAllround(QDropEvent &event, int shift) override;

    bool isNoAccessShown() const override;
    bool rEditTestObOK() const override;
    bool AllowUpdateToolbar() const override;
    platform::CommandBars *DockFormat() override;
    IMemoFind *memoFind() override;
    void SucheAnHitlist(const QString &Suchbegriff) override;

    bool rRead() const override;
    QString MerkeLastDataKey() const override;
    CurrentNodeFacts currentNode() const override;
    bool isAttachmentPaneClosed() const override;
    TextMenuState *textMenuState() override;
    CodeMenuState *codeMenuState() override;
    GridMenuState *gridMenuState() override;
    AttachmentMenuState *attachmentMenuState() override;

private:
    // The window goes with its document; a late call through a stale adapter finds nothing.
    QPointer<frmMemo> m_window;
    std::unique_ptr<TextControlMenuState> m_textMenuState;
    std::unique_ptr<SyntaxEditMenuState> m_codeMenuState;
    std::unique_ptr<GridMenuState> m_gridMenuState;
    std::unique_ptr<AttachmentMenuState> m_attachmentMenuState;
};

} // namespace qx

#include <QHash>
#include <QObject>

#include <memory>

namespace qx {

// One adapter per memo window, made on first use and dropped when its window goes.
class MemoWindowAdapters
{
public:
    IMemoWindow *of(frmMemo *window);

private:
    QHash<const frmMemo *, std::shared_ptr<MemoWindowAdapter>> m_adapters;
    // Context of the clean-up connections: they end with this registry, which may go before
    // the memo windows (they are children of the main window's document host).
    QObject m_context;
};

} // namespace qx
