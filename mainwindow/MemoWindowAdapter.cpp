/*
 * Answers the main window's commands about one memo window by forwarding them to its tree,
 * editors, panes and history. The window is held by a guarded pointer, so once it is gone the
 * questions get a neutral answer and the actions do nothing. The menu states for text, code, grid
 * and attachments are made on first request and kept by the adapter. MemoWindowAdapters hands out
 * one adapter per window and drops it when the window is destroyed.
 */
#include "MemoWindowAdapter.h"

#include "CalcEditorMenuState.h"
#include "CodeEditorDropTarget.h"

#include <editors/calc/CalcMemoEditor.h>
#include <features/archive/sidAnhang.h>
#include <memosession/MemoContent.h>
#include <memowindow/MemoAttachmentPane.h>
#include <memowindow/MemoWindowPanes.h>
#include <memowindow/clsDragDrop.h>
#include <memowindow/frmMemo.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/commandbars/CommandTool.h>
#include <platform/docking/Pane.h>
#include <platform/docking/PaneHost.h>
#include <platform/grid/SpreadGrid.h>
#include <platform/markup/MarkupLabel.h>
#include <platform/reportlist/ReportList.h>
#include <platform/runtime/Twips.h>
#include <platform/syntaxedit/SyntaxEdit.h>
#include <platform/textcontrol/TextControl.h>
#include <platform/treeview/TreeView.h>
#include <tree/MemoTree.h>

#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QTextTable>
#include <QUrl>

using namespace Qt::Literals::StringLiterals;

namespace qx {

namespace {
// The attachment pane's list at its focused row, as the drop-downs of the split buttons see it.
class AttachmentPaneMenuState final : public AttachmentMenuState
{
public:
    explicit AttachmentPaneMenuState(sidAnhang &pane)
        : m_pane(&pane)
    {}
    // The row is taken from the list at the moment of the call, so the check follows the focus
    // without the state being made anew.
    void CheckAnhangGridRow() override
    {
        if (m_pane)
            m_pane->CheckAnhangGridRow(m_pane->rctAnhang->focusedRow());
    }
    // True when the pane has gone, while otherwise the pane decides.
    bool CheckArchivGridRow() override
    {
        return !m_pane || m_pane->CheckArchivGridRow(m_pane->rctAnhang->focusedRow());
    }

private:
    QPointer<sidAnhang> m_pane;
};

// Null when the window, its format bars or the tool is missing; the favourites then read as empty
// and a change to them is dropped.
platform::CommandTool *fontNameTool(frmMemo *window)
{
    return window && window->DockFormat ? window->DockFormat->tool(u"FontName"_s) : nullptr;
}
} // namespace

MemoWindowAdapter::MemoWindowAdapter(frmMemo *window)
    : m_window(window)
{}

frmMemo *MemoWindowAdapter::window() const
{
    return m_window;
}

QString MemoWindowAdapter::DBPfad() const
{
    return m_window ? m_window->DBPfad : QString();
}

QString MemoWindowAdapter::aktDBID() const
{
    return m_window ? m_window->aktDBID : QString();
}

bool MemoWindowAdapter::IsSQLDB() const
{
    return m_window && m_window->IsSQLDB;
}

platform::ado::Connection *MemoWindowAdapter::DB()
{
    return m_window ? m_window->DB : nullptr;
}

bool MemoWindowAdapter::isVisible() const
{
    // A docked window behind another document's tab is hidden by its tab group, yet open.
    return m_window && !m_window->isUnloaded();
}

// 0 stands for no window or no current element.
int MemoWindowAdapter::elementType() const
{
    return m_window && m_window->aktNode ? m_window->aktNode.Picture : 0;
}

bool MemoWindowAdapter::rEdit() const
{
    return m_window && m_window->rEdit;
}

bool MemoWindowAdapter::isNoAccessShown() const
{
    // The notice's enabled state is the flag.
    return m_window && m_window->NoAccess && m_window->NoAccess->isEnabled();
}

bool MemoWindowAdapter::rEditTestObOK() const
{
    return m_window && m_window->rEditTestObOK;
}

// True without a window, unlike the rights above, which then read as false.
bool MemoWindowAdapter::AllowUpdateToolbar() const
{
    return !m_window || m_window->AllowUpdateToolbar;
}

platform::CommandBars *MemoWindowAdapter::DockFormat()
{
    return m_window ? m_window->DockFormat : nullptr;
}

IMemoFind *MemoWindowAdapter::memoFind()
{
    return m_window ? m_window->memoFind() : nullptr;
}

void MemoWindowAdapter::SucheAnHitlist(const QString &Suchbegriff)
{
    if (m_window)
        m_window->SucheAnHitlist(Suchbegriff);
}

bool MemoWindowAdapter::rRead() const
{
    return m_window && m_window->rRead;
}

QString MemoWindowAdapter::MerkeLastDataKey() const
{
    return m_window ? m_window->MerkeLastDataKey : QString();
}

// Without a current element the facts keep their default values. The data key comes from the
// element itself and is filled in even when the tree has no node for it; the first-node flag, tag
// picture and back colour need that node.
CurrentNodeFacts MemoWindowAdapter::currentNode() const
{
    CurrentNodeFacts facts;
    if (!m_window || !m_window->aktNode)
        return facts;
    const platform::TreeNode node = m_window->treMemo->node(m_window->aktNode.Key);
    facts.dataKey = m_window->aktNode.DataKey;
    if (node) {
        facts.isFirstNode = node == m_window->treMemo->firstNode();
        facts.tagPicture = node.tagPicture();
        facts.backColor = node.backColor();
    }
    return facts;
}

// A missing window, pane host or pane counts as closed.
bool MemoWindowAdapter::isAttachmentPaneClosed() const
{
    const platform::Pane *pane = m_window && m_window->Panes
                                         ? m_window->Panes->FindPane(MemoWindowPanes::AttachmentPaneId)
                                         : nullptr;
    return !pane || pane->IsClosed();
}

// The pane is looked up on each call, so null is returned as long as it does not exist and the
// state is made only once it does. The adapter owns the state; callers must not delete it or keep
// it beyond the adapter.
AttachmentMenuState *MemoWindowAdapter::attachmentMenuState()
{
    sidAnhang *pane = m_window ? AttachmentPane::Of(*m_window) : nullptr;
    if (!pane)
        return nullptr;
    if (!m_attachmentMenuState)
        m_attachmentMenuState = std::make_unique<AttachmentPaneMenuState>(*pane);
    return m_attachmentMenuState.get();
}

TextMenuState *MemoWindowAdapter::textMenuState()
{
    if (!m_window)
        return nullptr;
    // Made once and bound to the window's text editor; later calls return the same object.
    if (!m_textMenuState)
        m_textMenuState = std::make_unique<TextControlMenuState>(m_window->rtfText);
    return m_textMenuState.get();
}

CodeMenuState *MemoWindowAdapter::codeMenuState()
{
    if (!m_window)
        return nullptr;
    if (!m_codeMenuState)
        m_codeMenuState = std::make_unique<SyntaxEditMenuState>(m_window->synText);
    return m_codeMenuState.get();
}

GridMenuState *MemoWindowAdapter::gridMenuState()
{
    // A window that never opened a calculation memo has no grid state to show.
    if (!m_window || !m_window->calcIfMade())
        return nullptr;
    if (!m_gridMenuState)
        m_gridMenuState = std::make_unique<CalcEditorMenuState>(m_window->calcIfMade());
    return m_gridMenuState.get();
}

bool MemoWindowAdapter::rExp() const
{
    return m_window && m_window->rExp;
}

// Asks through calcIfMade, which is null while the window has no calculation editor; no editor
// means no picking.
bool MemoWindowAdapter::isPickingCellReferences() const
{
    return m_window && m_window->calcIfMade() && m_window->calcIfMade()->isPickingCellReferences();
}

void MemoWindowAdapter::endCellReferencePicking()
{
    if (m_window && m_window->calcIfMade())
        m_window->calcIfMade()->endCellReferencePicking();
}

QString MemoWindowAdapter::activeControlName() const
{
    return m_window ? m_window->activeControlName() : QString();
}

bool MemoWindowAdapter::isTreeLabelEdited() const
{
    return m_window && m_window->treMemo->labelEditing();
}

void MemoWindowAdapter::focusTree()
{
    if (m_window)
        m_window->treMemo->setFocus();
}

// The calculation grid takes the focus once it exists; a code memo's is its code editor, every
// other element's the text editor.
void MemoWindowAdapter::focusEditor()
{
    if (!m_window)
        return;
    // The text editor takes the focus only while it is visible; for an element that hides it, the
    // focus stays where it was.
    if (m_window->aktNode.Picture == MemoContent::CalcMemo)
        m_window->calc().sprGrid->setFocus(Qt::ShortcutFocusReason);
    else if (m_window->aktNode.Picture == MemoContent::CodeMemo)
        m_window->synText->setFocus();
    else if (m_window->rtfText->isVisible())
        m_window->rtfText->setFocus();
}

bool MemoWindowAdapter::isGridCellEdited() const
{
    return m_window && m_window->calcIfMade() && m_window->calcIfMade()->isEditing();
}

bool MemoWindowAdapter::isCaretInTable() const
{
    // The cursor's table is null when the caret stands outside a table.
    return m_window && m_window->rtfText->textCursor().currentTable() != nullptr;
}

void MemoWindowAdapter::insertTab()
{
    // Nothing is inserted while the editor is in a mode other than Editable.
    if (m_window && m_window->rtfText->editMode() == platform::TextControl::Editable)
        m_window->rtfText->setSelText(u"\t"_s);
}

void MemoWindowAdapter::setOverwriteMode(bool) {}

bool MemoWindowAdapter::isFolderListVisible() const
{
    return false;
}

void MemoWindowAdapter::selectFolderListDataRows() {}

QStringList MemoWindowAdapter::fontFavourites() const
{
    const platform::CommandTool *fonts = fontNameTool(m_window);
    return fonts ? fonts->Favourites() : QStringList();
}

void MemoWindowAdapter::setFontFavourites(const QStringList &fonts)
{
    if (platform::CommandTool *tool = fontNameTool(m_window))
        tool->setFavourites(fonts);
}

// 0 without a window.
int MemoWindowAdapter::NodeHistoriePointer() const
{
    return m_window ? m_window->memoTree().NodeHistorie().NodeHistoriePointer : 0;
}

void MemoWindowAdapter::Jump2Node(int position)
{
    if (m_window)
        m_window->memoTree().NodeHistorie().Jump2Node(position);
}

int MemoWindowAdapter::selectedNavigationTab() const
{
    return 0;
}

void MemoWindowAdapter::ShowTreeTab() {}

void MemoWindowAdapter::FillHistoryMenu(platform::CommandTool &button)
{
    if (m_window)
        m_window->memoTree().NodeHistorie().FillSplitMenu(&button);
}

// A missing window counts as read-only, so that callers do not take it for one they can write to.
bool MemoWindowAdapter::isCodeEditorReadOnly() const
{
    return !m_window || m_window->synText->isReadOnly();
}

// Switching goes through the editor's drop handling instead of setting the enabled state here.
void MemoWindowAdapter::setTextEditorEnabled(bool enabled)
{
    if (!m_window)
        return;
    if (enabled)
        m_window->textEditorDrops().SwitchEditorOn();
    else
        m_window->textEditorDrops().SwitchEditorOff();
}

bool MemoWindowAdapter::moveCodeCaretTo(const QPoint &pos)
{
    return m_window && m_window->synText->moveCaretToPoint(pos);
}

// Hands a drop on the code editor to the window's general drop handler and reports the outcome
// back to Qt. A drop without data is left untouched.
void MemoWindowAdapter::OLEDragDropAllround(QDropEvent &event, int shift)
{
    if (!m_window || !event.mimeData())
        return;
    const DroppedData data = DroppedData::read(*event.mimeData(), shift);
    // Qt's action values travel as plain numbers in both directions: copy is 1, move is 2 and link
    // is 4. The handler's result is cast back below, so it has to be one of them, or 0 for a
    // refused drop.
    const int offered = int(event.dropAction());
    // The code editor's own point is only handed on, as twips of its widget.
    const QPointF at = event.position() * platform::TwipsPerPixel;
    const int effect = m_window->OLEDragDropAllround(data,
                                                     offered,
                                                     shift,
                                                     float(at.x()),
                                                     float(at.y()));
    // Setting the ignore action as well as ignoring the event tells the drag's source that nothing
    // was taken, so a move does not remove the original.
    if (effect == 0) {
        event.setDropAction(Qt::IgnoreAction);
        event.ignore();
        return;
    }
    // The action is set before a plain accept, because acceptProposedAction would put the proposed
    // action in place of the one carried out.
    event.setDropAction(Qt::DropAction(effect));
    event.accept();
}

} // namespace qx

namespace qx {

// The registry owns the adapter; the returned pointer is good until the window is destroyed or the
// registry goes. A null window gives null and makes no entry.
IMemoWindow *MemoWindowAdapters::of(frmMemo *window)
{
    if (!window)
        return nullptr;
    // Looking up an unknown window adds an empty slot, which is filled just below; a known window
    // gets the same adapter again.
    auto &slot = m_adapters[window];
    if (!slot) {
        slot = std::make_shared<MemoWindowAdapter>(window);
        // The window is used merely as a key here, since it is already being destroyed when the
        // signal arrives. Removing the entry also matters for a later window at the same address,
        // which would otherwise get the old adapter with its cleared pointer.
        QObject::connect(window, &QObject::destroyed, &m_context, [this, window] {
            m_adapters.remove(window);
        });
    }
    return slot.get();
}

} // namespace qx
