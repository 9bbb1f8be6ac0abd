// Dragging nodes of a memo tree: the start of a drag by the mouse, the drop targets with their
// insertion line, opening folders and scrolling, and the drop, which moves the element within
// its memo database or copies it into the one of another memo window.
#pragma once

#include <database/ElementRights.h>
#include <platform/treeview/TreeView.h>

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

QT_BEGIN_NAMESPACE
class QLabel;
QT_END_NAMESPACE

namespace qx::platform {
class TreeView;
}

namespace qx {

class ElementMover;
class MemoTree;
class TreeNavigator;
struct MemoSession;
struct MemoTreeHooks;

class NodeDragDrop final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY(NodeDragDrop)

public:
    // The insertion line's position out of sight, twips.
    static constexpr double ParkedLine = -990;

    NodeDragDrop(MemoSession &session,
                 platform::TreeView &tree,
                 const MemoTreeHooks &hooks,
                 MemoTree &owner,
                 ElementMover &mover,
                 TreeNavigator &navigator);
    ~NodeDragDrop() override;

    // The end of the tree's mouse-down, after the press selected and opened its node: the
    // selected node may be dragged from (X, Y) on, unless it is the root or the recycle bin, a
    // label edit runs or the current element lacks the export right.
    void Arm(double X, double Y);
    // Hover underline and the start of a drag: the left button alone, moved more than 105
    // twips across or 90 twips up or down from the arming press.
    void treMemo_MouseMove(int Button, int Shift, double X, double Y);
    // A drag over this tree (State 0 entering, 1 leaving, 2 over): accepts or refuses the node
    // under the mouse, shows the insertion line, opens a folder held for 400 ms and scrolls at
    // the first and last visible rows.
    void treMemo_DragOver(platform::TreeView *Source, double X, double Y, int State);
    // The drop on the highlighted node: a move within this tree, or a copy from another memo
    // window's tree. The rights are checked again at the drop, and a failed check refuses.
    void treMemo_DragDrop(platform::TreeView *Source, double X, double Y);
    // A drag of outside data over target at Y twips, the same feedback as for a node: the
    // insertion line, a folder held open, the drop highlight and scrolling at the ends.
    void showOutsideDropTarget(const platform::TreeNode &target, double Y);
    // No target: the drop highlight cleared and the insertion line parked.
    void clearDropTarget();
    // Places the insertion line with its upper edge at Y twips; ParkedLine hides it.
    void DragDropLinePos(double Y);
    // The mouse-up's end of a pending drag: the line's timer stops.
    void stopLineTimer();

    // Milliseconds of a steady clock, for the 400 ms a folder is held before it opens.
    void setClock(std::function<qint64()> clock) { m_clock = std::move(clock); }

    // The data key of the folder under the dragged node, "|" and the time it was reached.
    QString DragHoverFolder;
    // The node under the mouse at the last move, shown underlined unless it is selected.
    platform::TreeNode HoverNode;
    // The insertion line over the tree: the triangles at its ends and the bar between them.
    QLabel *picDDL = nullptr;
    QLabel *picDDM = nullptr;
    QLabel *picDDR = nullptr;

private:
    enum class Relation { Previous, Child };
    struct DropPlace
    {
        platform::TreeNode relative;
        Relation relation = Relation::Previous;
        platform::TreeNode folder; // where the element goes
    };

    void createLine();
    int paneWidth() const;
    void placeLine(double left, double middleLeft, double middleWidth, double rightLeft);
    void showIcon(int index) const;
    void refuse(bool parkLine);
    bool inDraggedSubtree(const platform::TreeNode &target,
                          const platform::TreeNode &dragged) const;
    void showInsertionLine(const platform::TreeNode &target, double Y);
    bool mayDropOn(const platform::TreeNode &target);
    void holdFolder(const platform::TreeNode &target);
    void scrollAt(const platform::TreeNode &target);
    DropPlace dropPlace(const platform::TreeNode &target);
    void moveHere(const platform::TreeNode &dragged, const DropPlace &place);
    void copyHere(MemoTree &source, const platform::TreeNode &dragged, const DropPlace &place);
    void updateFolderButton(const QString &folderId);
    void startLineTimer(const QString &ticks);
    ElementRights::UserRights rightsHere(const QString &elementId);

    MemoSession &m_session;
    platform::TreeView &m_tree;
    const MemoTreeHooks &m_hooks;
    MemoTree &m_owner;
    ElementMover &m_mover;
    TreeNavigator &m_navigator;
    std::function<qint64()> m_clock;
    // The user's rights in this tree's database during one drag (server databases).
    std::unique_ptr<ElementRights::Evaluator> m_rights;
};

} // namespace qx
