// The tree control: nodes by key with pictures, colours and expand buttons, on QTreeWidget.
#pragma once

#include "TreeNode.h"

#include <QHash>
#include <QIcon>
#include <QPointer>
#include <QScopedValueRollback>
#include <QTreeWidget>

#include <functional>

QT_BEGIN_NAMESPACE
class QLineEdit;
class QMimeData;
QT_END_NAMESPACE

namespace qx::platform {

class TreeNodeItem;
class TreeViewDelegate;

// Picture number -> picture; the tree asks once per number and keeps the answer.
using TreePictureSource = std::function<QIcon(int picture)>;

// Events fire only for what the user does, except Expand and Collapse, which also fire for
// changes from code. Positions are twips in the tree's client area. Nodes come and go through
// add(), remove() and clear(); QTreeWidget's own item calls are not for callers.
class TreeView final : public QTreeWidget
{
    Q_OBJECT
    Q_DISABLE_COPY(TreeView)

public:
    explicit TreeView(QWidget *parent = nullptr);
    ~TreeView() override;

    // Adds a node next to relative by relation (TreeRelation); without a relative it becomes the
    // last top-level node. Raises ComError 35602 for a key another node holds and 35601 for a
    // relative that is gone. An empty key or "DELETED" gives a node that no key finds.
    TreeNode add(const TreeNode &relative,
                 int relation,
                 const QString &key,
                 const QString &text,
                 int picture = 0,
                 int selectedPicture = 0,
                 const QString &dataKey = {});
    TreeNode add(const QString &key,
                 const QString &text,
                 int picture = 0,
                 int selectedPicture = 0,
                 const QString &dataKey = {});
    // Removes the node with its subtree; a selection that moves off it raises no event.
    void remove(const TreeNode &node);
    // The node with that key (without regard to case); invalid when there is none.
    TreeNode node(const QString &key) const;
    int count() const { return int(m_items.size()); }
    // All nodes, each before its children.
    QList<TreeNode> allNodes() const;
    TreeNode firstNode() const;

    TreeNode selectedNode() const;
    // Raises no NodeClick and no BeforeSelectionChange; an invalid node clears the selection.
    void setSelectedNode(const TreeNode &node);
    TreeNode dropHighlight() const;
    void setDropHighlight(const TreeNode &node);

    bool redraw() const { return updatesEnabled(); }
    void setRedraw(bool on);

    // Starts editing the selected node's label (BeforeLabelEdit may refuse).
    void startLabelEdit();
    // Ends a running label edit as Enter would: AfterLabelEdit decides about the text.
    void endLabelEdit();
    bool labelEditing() const;
    // 0: a click on the selected node starts a label edit; 1: it does not.
    int labelEditMode() const { return m_labelEditMode; }
    void setLabelEditMode(int mode) { m_labelEditMode = mode; }
    // The most text lines a node's title takes. Above 1 a title wraps at word boundaries within
    // the tree's width, its row as high as its lines, and the last line shown ends in an
    // ellipsis when the title goes on; at 1 a title is one line, cut off with an ellipsis.
    int MaxLines() const { return m_maxLines; }
    void setMaxLines(int lines);
    // The titles' lines when the program lets them wrap (its single-row option off).
    static constexpr int WrappedTitleLines = 8;

    // The node whose row holds the point, from its picture rightwards; invalid elsewhere.
    TreeNode nodeAt(double xTwips, double yTwips) const;
    // The point lies on a node's picture or on the tag picture beside it (a check-mark tree's
    // mark), not on its caption.
    bool onNodePictures(double xTwips, double yTwips) const;
    TreeNode firstVisibleNode() const;
    void setFirstVisibleNode(const TreeNode &node);
    // Rows that fit whole into the client area.
    int visibleCount() const;
    // The node shown in visible row 1 .. visibleCount(); invalid for an empty row.
    TreeNode visibleNode(int row) const;

    void setPictureSource(TreePictureSource source);
    const TreePictureSource &pictureSource() const { return m_pictureSource; }

    // Load on demand: instead of being filled, the tree asks for the nodes of a level when it
    // is first expanded (ChildrenWanted, then NodesWanted).
    bool loadOnDemand() const { return m_loadOnDemand; }
    void setLoadOnDemand(bool on) { m_loadOnDemand = on; }
    // Drops all nodes and asks for the top level again before it returns.
    void refill();

    // Drops from other programs and other controls: 1 raises OLEDragOver and OLEDragDrop,
    // 0 refuses them. Node drags between trees are always reported (DragOver, DragDrop).
    int oleDropMode() const { return m_oleDropMode; }
    void setOLEDropMode(int mode) { m_oleDropMode = mode; }
    // The picture that follows the mouse during a node drag (the mouse pointer while it runs).
    QPixmap dragIcon() const { return m_dragIcon; }
    void setDragIcon(const QPixmap &icon);
    // Starts the manual drag of this tree's selected node and returns at once. While the
    // button stays down, the mouse events this tree receives (the press's implicit grab) drive
    // the drag instead of MouseMove and MouseUp: each move reports DragOver to the node tree
    // under the mouse (0 entering, 2 moving over it, 1 when the mouse leaves it), the release a
    // DragDrop to the tree under it; Escape or a release outside every tree gives the drag up.
    void startNodeDrag();
    bool nodeDragRunning() const { return m_nodeDrag; }
    // The data a node drag from this tree carries (the caller owns it), and the tree that the
    // data of a drag came from (null for other data).
    QMimeData *createNodeDragData();
    static TreeView *nodeDragSource(const QMimeData *data);

    // Busy mark of the callers: "x" while they move the selection or change many nodes.
    QString Tag;

Q_SIGNALS:
    void Expand(const qx::platform::TreeNode &Node);
    void Collapse(const qx::platform::TreeNode &Node);
    void NodeClick(const qx::platform::TreeNode &Node);
    // KeyCode is a virtual-key code; a handler that sets it to 0 discards the key.
    void KeyDown(int &KeyCode, int Shift);
    void KeyUp(int &KeyCode, int Shift);
    void BeforeLabelEdit(bool &Cancel);
    // NewString is what the user typed; the node shows what the handler leaves in it, or keeps
    // its old text when Cancel is set.
    void AfterLabelEdit(bool &Cancel, QString &NewString);
    void BeforeSelectionChange(const qx::platform::TreeNode &Node, bool &Cancel);
    void MouseDown(int Button, int Shift, double X, double Y);
    void MouseMove(int Button, int Shift, double X, double Y);
    void MouseUp(int Button, int Shift, double X, double Y);
    // Not for the focus that comes back from a popup menu or with the window's activation.
    void GotFocus();
    void LostFocus();
    // Load on demand: the nodes below Node (invalid: the top level) are wanted; a handler that
    // sets None leaves the level empty.
    void ChildrenWanted(const qx::platform::TreeNode &Node, bool &None);
    // Then up to Count nodes that follow Reference (invalid: from the first one on), which the
    // handler adds below Parent (invalid: at the top level) with add(). Fewer than Count added
    // ends the level.
    void NodesWanted(const qx::platform::TreeNode &Parent,
                     const qx::platform::TreeNode &Reference,
                     int Count);
    // A node drag from Source: State 0 entering, 1 leaving, 2 moving over the tree.
    void DragOver(qx::platform::TreeView *Source, double X, double Y, int State);
    void DragDrop(qx::platform::TreeView *Source, double X, double Y);
    // Other data: Effect brings the allowed effects (1 copy, 2 move, 4 link, added up) and
    // takes the one chosen, 0 refusing the drop. Data is null when leaving.
    void OLEDragOver(const QMimeData *Data,
                     int &Effect,
                     int Button,
                     int Shift,
                     double X,
                     double Y,
                     int State);
    void OLEDragDrop(const QMimeData *Data, int &Effect, int Button, int Shift, double X, double Y);

protected:
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex &index,
                                                         const QEvent *event) const override;
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    friend class TreeNode;
    friend class TreeNodeItem;
    friend class TreeViewDelegate;

    TreeNodeItem *itemOf(const TreeNode &node) const;
    TreeNodeItem *nodeItem(const QTreeWidgetItem *item) const;
    TreeNodeItem *nodeItem(const QModelIndex &index) const
    {
        return nodeItem(itemFromIndex(index));
    }
    TreeNodeItem *nodeItemAt(const QPoint &at) const;
    int positionOf(const TreeNodeItem &item) const;
    TreeNode handle(const TreeNodeItem *item) const;
    void unregister(TreeNodeItem &item);
    void insertNear(TreeNodeItem &near, int relation, TreeNodeItem *item);
    void setNodeKey(TreeNodeItem &item, const QString &key);
    void selectFromCode(QTreeWidgetItem *item);

    // Pictures as the delegate draws them.
    QIcon decoration(const TreeNodeItem &item) const;
    QIcon picture(int number) const;
    QSize tagDecorationSize() const;
    int pictureExtent() const;
    bool isDropHighlight(const TreeNodeItem &item) const;

    // Label edit, called by the delegate.
    QWidget *openLabelEditor(QWidget *parent);
    void commitLabel(TreeNodeItem &item, const QString &typed);

    bool selectionGate(const QModelIndex &target);
    void beginUserInput();
    // Runs what the view does for a mouse or key event; expansions in it are the user's.
    template<typename Body>
    void userGesture(Body body)
    {
        const QScopedValueRollback gesture(m_userInput, true);
        body();
    }
    void endUserInput();
    void nodeExpanded(TreeNodeItem &item);
    void nodeCollapsed(TreeNodeItem &item);
    void requestChildren(TreeNodeItem *parent);
    void dragOverEvent(QDragMoveEvent &event, int state);
    // The manual node drag of this tree (startNodeDrag).
    void followNodeDrag(const QPointF &globalPos);
    void endNodeDrag(const QPointF &globalPos, bool drop);
    static TreeView *nodeTreeAt(const QPointF &globalPos);
    QPointF twipsIn(const QPointF &globalPos) const;
    void emitMouse(void (TreeView::*event)(int, int, double, double),
                   Qt::MouseButtons buttons,
                   const QMouseEvent &mouse);

    QHash<quint64, TreeNodeItem *> m_items;
    QHash<QString, TreeNodeItem *> m_keys; // case-folded key -> node
    quint64 m_lastId = 0;
    quint64 m_dropHighlight = 0;
    int m_labelEditMode = 0;
    QPointer<QLineEdit> m_labelEditor;
    int m_maxLines = 1;

    TreePictureSource m_pictureSource;
    mutable QHash<int, QIcon> m_pictures;
    mutable QHash<quint64, QIcon> m_tagDecorations;

    bool m_loadOnDemand = false;
    int m_oleDropMode = 0;
    QPixmap m_dragIcon;
    bool m_nodeDrag = false;             // this tree's manual node drag runs
    QPointer<TreeView> m_nodeDragTarget; // the tree the manual drag is over
    QPointF m_nodeDragTargetAt;          // the last position there, twips
    QPointer<TreeView> m_dragOverSource; // the source of the node drag over this tree
    bool m_oleDragOver = false;          // other data is being dragged over this tree
    QPointF m_dragPosition;
    bool m_userInput = false;      // the view is handling a mouse or key event
    bool m_refusingExpand = false; // closing a node the user may not open

    bool m_selectingFromCode = false;
    quint64 m_askedTarget = 0; // the node the gate asked about in this step
    bool m_askedAllowed = true;
    quint64 m_userChosen = 0; // the node the user moved the selection to in this input event
    bool m_vetoed = false;    // BeforeSelectionChange refused a move in this input event
};

} // namespace qx::platform
