/*
 * Runs a node drag from the mouse press to the drop. Arm records the selected node, its window and
 * the press point in Global; treMemo_MouseMove turns a large enough movement into a drag;
 * treMemo_DragOver judges the node under the mouse and marks an accepted one with the drop
 * highlight; treMemo_DragDrop reads that highlight and calls moveHere or copyHere. The state in
 * Global is shared by the memo windows, which is how the tree dropped on finds the source. The
 * rights evaluator and the held folder belong to the tree under the mouse.
 */
#include "NodeDragDrop.h"

#include "DeletionWriter.h"
#include "ElementMover.h"
#include "ElementTable.h"
#include "ElementTransfer.h"
#include "LabelEditTimer.h"
#include "MemoTree.h"
#include "MemoTreeHooks.h"
#include "MemoTreeNodes.h"
#include "NodeDragState.h"
#include "PassOver.h"
#include "ReadOnlyRefusal.h"
#include "SessionRights.h"
#include "TreeNavigator.h"

#include <core/Global.h>
#include <database/MemoSchema.h>
#include <memosession/MemoSession.h>
#include <memosession/UserSettingsRow.h>
#include <platform/icons/Icons.h>
#include <platform/runtime/Twips.h>
#include <platform/runtime/VirtualKeys.h>
#include <platform/treeview/TreeView.h>

#include <QElapsedTimer>
#include <QEvent>
#include <QLabel>
#include <QPainter>

#include <cmath>

using namespace Qt::Literals::StringLiterals;
using qx::platform::TreeNode;
using qx::platform::twipsToPixels;

namespace qx {

using namespace MemoTreeNodes;

namespace {

constexpr double DragBoxX = 105; // twips the mouse may move before a drag starts
constexpr double DragBoxY = 90;
constexpr double Pixel = platform::TwipsPerPixel;
// One pixel a step, so that the upward scan in showInsertionLine stops right at a row's edge.
constexpr double ScanStepY = Pixel;
constexpr double ScanStepX = 150;
constexpr double ScanLeft = 300;
constexpr qint64 HoldBeforeOpening = 400; // ms
constexpr int DragIconSize = 32;
constexpr int RefusedIcon = 1;
constexpr int LeaveState = 1;
constexpr int EnterState = 0;
constexpr QRgb LineRed = 0xFFFF0000;
const QString ParkedTicks = u"0"_s;
const QString ShortTicks = u"13"_s;

// Counts from the first call, so only the difference of two readings means anything.
qint64 steadyMilliseconds()
{
    static const QElapsedTimer started = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return started.elapsed();
}

// The picture that follows the mouse: the tree's own pictures of folders, text and calculation
// memos, a plain document for the other kinds and a no-entry sign over a refusing node.
QPixmap dragPicture(const platform::TreeView &tree, int index)
{
    // The static initialiser does the mapping once, at the first picture asked for.
    static const bool mapped = [] {
        platform::Icons::mapToTheme(u"DragRefused"_s, u"action-unavailable-symbolic"_s);
        platform::Icons::mapToTheme(u"DragElement"_s, u"x-office-document"_s);
        return true;
    }();
    Q_UNUSED(mapped)
    const auto treePicture = [&](int number) {
        // A tree without a picture source gives an empty pixmap instead of calling an empty
        // function.
        return tree.pictureSource() ? tree.pictureSource()(number).pixmap(DragIconSize)
                                    : QPixmap();
    };
    switch (index) {
    case 2:
        return treePicture(FolderPicture);
    case 3:
        return treePicture(TextMemo);
    case 4:
        return treePicture(CalcMemo);
    case 5:
        return platform::Icons::picture(u"DragElement"_s).pixmap(DragIconSize);
    default:
        return platform::Icons::picture(u"DragRefused"_s).pixmap(DragIconSize);
    }
}

// The results are the case numbers of dragPicture and must change together with them. 1 is left
// out because it stands for the refusal, which dragPicture handles in its default branch.
quint8 dragIconIndexOf(int picture)
{
    switch (picture) {
    case FolderPicture:
        return 2;
    case TextMemo:
        return 3;
    case CalcMemo:
        return 4;
    default:
        return 5;
    }
}

// A red triangle 4 x 9 pixels on white, its rows 1, 2, 3, 4, 4, 4, 3, 2, 1 wide.
QPixmap lineEnd(bool pointingRight)
{
    QImage image(4, 9, QImage::Format_RGB32);
    image.fill(Qt::white);
    const int widths[] = {1, 2, 3, 4, 4, 4, 3, 2, 1};
    for (int row = 0; row < 9; ++row) {
        // The left-pointing end is the mirror image: row 1, two pixels wide, fills columns 0 and 1
        // when pointing right, and columns 3 and 2 when pointing left.
        for (int i = 0; i < widths[row]; ++i)
            image.setPixel(pointingRight ? i : 3 - i, row, LineRed);
    }
    return QPixmap::fromImage(image);
}

bool sameId(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

TreeNode lastChildOf(const TreeNode &node)
{
    const TreeNode first = node.firstChild();
    return first ? first.lastSibling() : TreeNode();
}

} // namespace

NodeDragDrop::NodeDragDrop(MemoSession &session,
                           platform::TreeView &tree,
                           const MemoTreeHooks &hooks,
                           MemoTree &owner,
                           ElementMover &mover,
                           TreeNavigator &navigator)
    : m_session(session)
    , m_tree(tree)
    , m_hooks(hooks)
    , m_owner(owner)
    , m_mover(mover)
    , m_navigator(navigator)
    , m_clock(&steadyMilliseconds)
{
    createLine();
}

NodeDragDrop::~NodeDragDrop() = default;

void NodeDragDrop::createLine()
{
    // Each piece is a child of the viewport, which owns and deletes it. It lets mouse events
    // through, so the line doesn't get between the mouse and the rows beneath it.
    const auto piece = [this](const QString &name, const QPixmap &picture) {
        auto *label = new QLabel(m_tree.viewport());
        label->setTextFormat(Qt::PlainText);
        label->setObjectName(name);
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        label->setPixmap(picture);
        label->setFixedSize(picture.size());
        label->move(0, twipsToPixels(ParkedLine));
        label->show();
        return label;
    };
    picDDL = piece(u"picDDL"_s, lineEnd(/*pointingRight*/ true));
    picDDR = piece(u"picDDR"_s, lineEnd(/*pointingRight*/ false));
    QPixmap bar(1, 1);
    bar.fill(QColor(LineRed));
    picDDM = piece(u"picDDM"_s, bar);
    // The bar is a single red pixel stretched to the label's size, so a new length needs only
    // setFixedWidth.
    picDDM->setScaledContents(true);
}

int NodeDragDrop::paneWidth() const
{
    return platform::pixelsToTwips(m_tree.viewport()->width());
}

// Sets only the places across, with the line out of sight; DragDropLinePos later changes the
// height and keeps each x.
void NodeDragDrop::placeLine(double left, double middleLeft, double middleWidth, double rightLeft)
{
    const int parked = twipsToPixels(ParkedLine);
    picDDL->move(twipsToPixels(left), parked);
    picDDM->setFixedWidth(std::max(1, twipsToPixels(middleWidth)));
    picDDM->move(twipsToPixels(middleLeft), parked);
    picDDR->move(twipsToPixels(rightLeft), parked);
}

void NodeDragDrop::DragDropLinePos(double Y)
{
    PassOver([&] {
        // The ends are 9 pixels high and start 3 above Y, so their middle row lies 1 pixel below
        // Y, where the bar is. For Y at pixel 40 the ends start at 37 and both the middle row and
        // the bar are at 41. ParkedLine is passed on unshifted; the exact comparison works because
        // callers hand over the constant itself.
        const double endsTop = Y == ParkedLine ? Y : Y - 3 * Pixel;
        const double middleTop = Y == ParkedLine ? Y : Y + Pixel;
        picDDL->move(picDDL->x(), twipsToPixels(endsTop));
        picDDM->move(picDDM->x(), twipsToPixels(middleTop));
        picDDR->move(picDDR->x(), twipsToPixels(endsTop));
        for (QLabel *piece : {picDDL, picDDM, picDDR})
            piece->raise();
    });
}

void NodeDragDrop::startLineTimer(const QString &ticks)
{
    // The hook may be unset or return null; the line then works without its timer.
    if (LabelEditTimer *timer = m_hooks.tmrLabelEdit ? m_hooks.tmrLabelEdit() : nullptr) {
        timer->Tag = ticks;
        timer->start(this);
    }
}

void NodeDragDrop::stopLineTimer()
{
    if (LabelEditTimer *timer = m_hooks.tmrLabelEdit ? m_hooks.tmrLabelEdit() : nullptr)
        timer->stop();
}

void NodeDragDrop::Arm(double X, double Y)
{
    // The node is taken from the selection, not from (X, Y), so the press must have selected its
    // node before this is called.
    const TreeNode selected = m_tree.selectedNode();
    // The root never moves; nor does the bin node, whose key the other tree code relies on.
    if (m_tree.labelEditing() || !selected || selected == m_tree.firstNode()
        || selected.key() == BinKey) {
        Global::DraggedNode = {};
        return;
    }
    if (!m_session.rExp)
        return;
    Global::DraggedNode = selected;
    Global::DragSourceMemoWindow = &m_owner;
    startLineTimer(ParkedTicks);
    // A value other than NoDragPending is what lets treMemo_MouseMove start a drag. Both
    // coordinates are the centre of the box the mouse has to leave first.
    Global::MouseDownX = X;
    Global::MouseDownY = Y;
    // The next rights question builds a new evaluator, so nothing read during an earlier drag is
    // used again.
    m_rights.reset();
}

void NodeDragDrop::treMemo_MouseMove(int Button, int /*Shift*/, double X, double Y)
{
    // The underline has to go before HoverNode is replaced, as the old node can't be reached
    // through it afterwards.
    PassOver([&] {
        if (HoverNode)
            HoverNode.setUnderline(false);
    });
    HoverNode = m_tree.nodeAt(X, Y);
    if (m_tree.labelEditing() || !HoverNode)
        return;
    if (Global::MouseDownX != Global::NoDragPending && Button == platform::VirtualKeys::LeftButton
        && Global::DraggedNode && Global::DragSourceMemoWindow) {
        // The limits themselves still count as standing still: after a press at (1000, 500), a
        // move to (1105, 590) does nothing, while (1106, 500) starts the drag.
        if (std::abs(X - Global::MouseDownX) <= DragBoxX
            && std::abs(Y - Global::MouseDownY) <= DragBoxY)
            return;
        stopLineTimer();
        // Must be set before the drag starts, because treMemo_DragOver refuses every node while it
        // is false.
        Global::NodeDragActive = true;
        Global::DragIconIndex = dragIconIndexOf(m_tree.selectedNode().picture());
        platform::TreeView &source = Global::DragSourceMemoWindow->treMemo();
        source.setDragIcon(dragPicture(source, Global::DragIconIndex));
        source.startNodeDrag();
        const int w = paneWidth();
        // The bar begins at 4 pixels, the width of the left triangle. The line stays parked until
        // a target gives it a height.
        placeLine(0, 4 * Pixel, w - 135, w - 75);
        return;
    }
    PassOver([&] {
        if (HoverNode != m_tree.selectedNode())
            HoverNode.setUnderline(true);
    });
    stopLineTimer();
    DragDropLinePos(ParkedLine);
    // A move that is no pending drag, such as one with the button up, cancels the press. Only
    // another Arm makes a drag possible again.
    Global::MouseDownX = Global::NoDragPending;
}

// ---- drag over ----

void NodeDragDrop::showIcon(int index) const
{
    // The icon is set on the tree the drag came from, which may be in another window than the tree
    // under the mouse.
    if (MemoTree *source = Global::DragSourceMemoWindow.data()) {
        platform::TreeView &tree = source->treMemo();
        tree.setDragIcon(dragPicture(tree, index));
    }
}

void NodeDragDrop::refuse(bool parkLine)
{
    showIcon(RefusedIcon);
    // Clearing the highlight is what makes the refusal count: treMemo_DragDrop takes its target
    // from there and does nothing without one.
    m_tree.setDropHighlight({});
    if (parkLine)
        DragDropLinePos(ParkedLine);
}

bool NodeDragDrop::inDraggedSubtree(const TreeNode &target, const TreeNode &dragged) const
{
    // A node above the dragged one's level can't lie inside it. Otherwise the walk goes up through
    // the parents as far as that level: for a target on level 4 and a dragged node on level 2 it
    // compares levels 4, 3 and 2. The target itself is compared too, so a node counts as inside
    // its own subtree. The comparison uses data keys, not node handles.
    if (!dragged || target.level() < dragged.level())
        return false;
    for (TreeNode n = target; n && n.level() >= dragged.level(); n = n.parent()) {
        if (sameId(n.dataKey(), dragged.dataKey()))
            return true;
    }
    return false;
}

// The line goes on the upper edge of the target's row: the scan upwards finds the row above.
void NodeDragDrop::showInsertionLine(const TreeNode &target, double Y)
{
    const double w = paneWidth();
    // Each pixel row is probed at several places across, as one probe may miss a node. If the
    // target's row starts at pixel 40 and the mouse is at 50, rows 50 to 40 find the target or
    // nothing, and row 39 finds the node above, so yy there becomes the line's height.
    for (double yy = Y; yy >= 0; yy -= ScanStepY) {
        for (double xx = ScanLeft; xx <= w; xx += ScanStepX) {
            const TreeNode hit = m_tree.nodeAt(xx, yy);
            if (!hit || hit == target)
                continue;
            // A drop on a folder goes inside it, so no line between rows is shown.
            if (isFolderLike(target))
                DragDropLinePos(ParkedLine);
            else
                DragDropLinePos(yy);
            // The line ends 300 twips before the pane's edge. It reaches to 60 twips only when the
            // last visible place is empty and the first visible row is the tree's first node.
            double right = w - 300;
            if (!m_tree.visibleNode(m_tree.visibleCount()))
                right = m_tree.visibleNode(1) == m_tree.firstNode() ? w - 60 : w - 300;
            picDDR->move(twipsToPixels(right), picDDR->y());
            // The bar starts 4 pixels in, so its width is the right end's position less those 4
            // pixels.
            picDDM->setFixedWidth(std::max(1, twipsToPixels(right - 4 * Pixel)));
            startLineTimer(ShortTicks);
            return;
        }
    }
    // No other node was found above the target, as for the topmost row, so there is no edge to
    // mark.
    DragDropLinePos(ParkedLine);
}

ElementRights::UserRights NodeDragDrop::rightsHere(const QString &elementId)
{
    // Only server databases are asked for rights; others are answered here without a query.
    if (!m_session.IsSQLDB)
        return ElementRights::UserRights::all(sameId(elementId, MemoSchema::RootID));
    // A failing query refuses: the rights never open by accident.
    ElementRights::UserRights rights;
    PassOver([&] {
        // The evaluator is built at the first question and kept, so the user's groups aren't read
        // again at each mouse move. Arm, entering the tree and the end of a drop discard it.
        if (!m_rights)
            m_rights = std::make_unique<ElementRights::Evaluator>(
                    *m_session.DB,
                    m_session.MemoTable,
                    ElementRights::RightsHolder{m_session.UserID,
                                                UserSettingsRow::ReadUserGroups(m_session)},
                    /*isSQLDB*/ true);
        rights = m_rights->Evaluate(elementId);
    });
    return rights;
}

bool NodeDragDrop::mayDropOn(const TreeNode &target)
{
    return rightsHere(target.dataKey()).rEdit;
}

void NodeDragDrop::holdFolder(const TreeNode &target)
{
    const int picture = target.picture();
    // Pictures from FolderPicture up to just below TextMemo count as folders. Passing over another
    // kind of node forgets the held folder, so its waiting time starts again.
    if (picture < FolderPicture || picture >= TextMemo) {
        DragHoverFolder.clear();
        return;
    }
    const qint64 now = m_clock();
    const QStringList held = DragHoverFolder.split(u'|');
    // An empty DragHoverFolder splits into one empty string, which would match an empty data key;
    // the second test keeps that from passing as a held folder.
    if (!sameId(held.value(0), target.dataKey()) || DragHoverFolder.isEmpty()) {
        DragHoverFolder = target.dataKey() + u'|' + QString::number(now);
        return;
    }
    // The stored time isn't renewed while the mouse stays on the folder. One reached at 1000 ms is
    // stored as its key and "|1000"; at 1400 it stays closed, and from 1401 the next call opens
    // it.
    if (now - held.value(1).toLongLong() > HoldBeforeOpening)
        target.setExpanded(true);
}

void NodeDragDrop::scrollAt(const TreeNode &target)
{
    // Over the last visible row the second row becomes the first, which scrolls down by one.
    if (target == m_tree.visibleNode(m_tree.visibleCount())) {
        if (const TreeNode second = m_tree.visibleNode(2))
            m_tree.setFirstVisibleNode(second);
    }
    // A node with neither parent nor previous sibling has nothing above it. With that ruled out,
    // the node found below is never empty.
    if (target != m_tree.firstVisibleNode() || (!target.parent() && !target.previous()))
        return;
    TreeNode above = target.previous();
    if (above) {
        // The row just above is the last one shown under the previous sibling. If sibling A is
        // open with last child B, and B is open with last child C, the tree scrolls to C; if A is
        // closed, to A itself.
        while (above.expanded() && lastChildOf(above))
            above = lastChildOf(above);
    } else {
        above = target.parent();
    }
    m_tree.setFirstVisibleNode(above);
}

void NodeDragDrop::treMemo_DragOver(platform::TreeView * /*Source*/, double X, double Y, int State)
{
    PassOver([&] {
        // Entering starts with a new evaluator, so the rights are read afresh for this visit to
        // the tree.
        if (State == EnterState)
            m_rights.reset();
        const TreeNode target = m_tree.nodeAt(X, Y);
        MemoTree *source = Global::DragSourceMemoWindow.data();
        if (!target || State == LeaveState || !source) {
            refuse(/*parkLine*/ true);
            return;
        }
        const bool sameWindow = source == &m_owner;
        const TreeNode dragged = source->treMemo().selectedNode();
        // Within one window a node can't be dropped on itself or on its own descendants. The line
        // isn't parked here, unlike in the other refusals.
        if (!Global::NodeDragActive || (sameWindow && inDraggedSubtree(target, dragged))) {
            refuse(/*parkLine*/ false);
            return;
        }
        // The line is drawn before the remaining checks, and the refusals below park it again. Its
        // own PassOver keeps trouble in drawing from skipping those checks.
        PassOver([&] { showInsertionLine(target, Y); });
        // Into or out of the bin only within one window; a copy would carry no password.
        if (!sameWindow
            && (inRecycleBin(target) || inRecycleBin(dragged)
                || dragged.tagPicture() == PasswordMark)) {
            refuse(/*parkLine*/ true);
            return;
        }
        if (m_session.IsSQLDB && !mayDropOn(target)) {
            refuse(/*parkLine*/ true);
            return;
        }
        // Reached only by accepted targets, so a refused folder is neither held open nor
        // highlighted, and the tree doesn't scroll for it.
        holdFolder(target);
        showIcon(Global::DragIconIndex);
        m_tree.setDropHighlight(target);
        scrollAt(target);
    });
}

void NodeDragDrop::showOutsideDropTarget(const TreeNode &target, double Y)
{
    // Checks neither rights nor the recycle bin; the caller must have decided that the target
    // accepts the data.
    PassOver([&] { showInsertionLine(target, Y); });
    PassOver([&] {
        holdFolder(target);
        m_tree.setDropHighlight(target);
        scrollAt(target);
    });
}

void NodeDragDrop::clearDropTarget()
{
    m_tree.setDropHighlight({});
    DragDropLinePos(ParkedLine);
}

// ---- drop ----

NodeDragDrop::DropPlace NodeDragDrop::dropPlace(const TreeNode &target)
{
    DropPlace place;
    // The new element goes in front of place.relative, or becomes the first child of an empty
    // folder. Dropped on folder F with children A and B, it lands before A; dropped on memo B,
    // before B in the same folder. The folder is expanded before its children are counted, so that
    // children added by the expansion are seen.
    if (isFolderLike(target)) {
        target.setExpanded(true);
        m_tree.setRedraw(false);
        if (target.children() == 0) {
            place.relative = target;
            place.relation = Relation::Child;
            place.folder = target;
            return place;
        }
        place.relative = target.firstChild();
    } else {
        place.relative = target;
    }
    place.folder = place.relative.parent();
    return place;
}

void NodeDragDrop::treMemo_DragDrop(platform::TreeView *Source, double /*X*/, double /*Y*/)
{
    Global::NodeDragActive = false;
    // The target is the node last accepted by treMemo_DragOver, not the one at the drop's
    // coordinates, so a refused node can't be dropped on.
    const TreeNode target = m_tree.dropHighlight();
    if (!Source || Source->objectName().compare(u"treMemo"_s, Qt::CaseInsensitive) != 0
        || !target)
        return;
    PassOver([&] {
        m_tree.setRedraw(false);
        MemoTree *source = Global::DragSourceMemoWindow.data();
        const TreeNode dragged = Global::DraggedNode;
        // The remembered node must still belong to the tree of the source window, as its data is
        // read from there.
        if (!source || !dragged || dragged.tree() != &source->treMemo())
            return;
        const DropPlace place = dropPlace(target);
        // A target at the top without a parent gives no folder to put the element in.
        if (!place.folder)
            return;
        // A move and a copy both write here; the reason is said before anything is tried.
        DragDropLinePos(ParkedLine);
        if (ReadOnlyRefusal::Refused(m_session))
            return;
        if (source == &m_owner)
            moveHere(dragged, place);
        else
            copyHere(*source, dragged, place);
    });
    // A return inside the block above leaves only that block, so this clean-up also follows a
    // refused or abandoned drop. It ends the drag state shared by the windows and turns drawing
    // back on.
    m_tree.setDropHighlight({});
    Global::DragSourceMemoWindow = nullptr;
    Global::DraggedNode = {};
    m_rights.reset();
    if (m_hooks.Hourglass)
        m_hooks.Hourglass(false);
    m_tree.setRedraw(true);
}

void NodeDragDrop::moveHere(const TreeNode &dragged, const DropPlace &place)
{
    const QString id = dragged.dataKey();
    // Nothing goes into itself, whatever the highlight said.
    if (inDraggedSubtree(place.folder, dragged))
        return;
    // Both answers are needed before the rights check, as a move into the bin asks for the delete
    // right instead of the edit right. They also go to the mover.
    const bool quellIsTrash = inRecycleBin(dragged);
    const bool zielIsTrash = inRecycleBin(place.relative);
    if (m_session.IsSQLDB) {
        // Into the bin is a deletion; anywhere else the element and its new folder change.
        const bool allowed = zielIsTrash ? DeletionWriter(m_session).MayDelete({id})
                                         : rightsHere(id).rEdit
                                                   && rightsHere(place.folder.dataKey()).rEdit;
        if (!allowed) {
            showNotPossible(zielIsTrash
                                      ? u"You are missing the delete authorization for this element."_s
                                      : u"You are missing the edit authorization for this element."_s);
            return;
        }
    }
    qint16 pos = 0;
    // The tree changes only once the database holds the move.
    if (!m_mover.SchreibeDragDropZuDB(id,
                                      place.relative.dataKey(),
                                      place.folder.dataKey(),
                                      pos,
                                      /*Aufwaerts*/ true,
                                      quellIsTrash,
                                      zielIsTrash,
                                      dragged.picture() == FolderPicture))
        return;

    const int expandMode = dragged.expandButtonMode();
    // The old folder's id must be read while the node is still in the tree; it is needed after the
    // removal.
    const QString oldParent = dragged.parent().dataKey();
    // Frees the id for the new node, which takes it as its key. The old node stays until its text,
    // pictures and colour have been carried over.
    dragged.setKey(u"DELETED"_s);
    const TreeNode moved = m_tree.add(place.relative,
                                      place.relation == Relation::Child
                                              ? platform::TreeRelation::Child
                                              : platform::TreeRelation::Previous,
                                      id,
                                      dragged.text(),
                                      dragged.picture(),
                                      dragged.selectedPicture(),
                                      id);
    moved.setBackColor(dragged.backColor());
    moved.setTagPicture(dragged.tagPicture());
    moved.setExpandedPicture(dragged.expandedPicture());
    // Child nodes aren't carried over to the new node. The button mode is, so a moved folder still
    // shows that it can be opened.
    moved.setExpandButtonMode(expandMode);
    m_tree.remove(dragged);
    // An empty folder that took the element shows it.
    if (place.relation == Relation::Child)
        place.relative.setExpanded(true);
    // The folder left behind may now be empty and lose its button. The bin and the root keep
    // theirs as they are.
    if (!sameId(oldParent, MemoSchema::TrashID) && !sameId(oldParent, MemoSchema::RootID))
        PassOver([&] { updateFolderButton(oldParent); });

    m_session.aktNode = toMemoNode(moved);
    m_tree.setSelectedNode(moved);
    m_navigator.ShowTreePathStatus(moved);
    if (m_hooks.SetRechte)
        m_hooks.SetRechte(false);
    m_mover.ShowPositionTools(moved);
}

void NodeDragDrop::updateFolderButton(const QString &folderId)
{
    const TreeNode folder = m_tree.node(folderId);
    if (!folder)
        return;
    // Counts the children in the database, not the nodes, so it must run after the move is
    // written. A folder whose only child was moved away counts 0 and loses its button.
    const int left = ElementTable(*m_session.DB, m_session.MemoTable).childCount(folderId);
    folder.setExpandButtonMode(left > 0 ? platform::TreeExpandButton::OnDemand
                                        : platform::TreeExpandButton::None);
}

void NodeDragDrop::copyHere(MemoTree &source, const TreeNode &dragged, const DropPlace &place)
{
    DragDropLinePos(ParkedLine);
    if (inRecycleBin(place.folder) || inRecycleBin(dragged))
        return;
    // The drop checks the password mark again, and here it also tells the user why nothing is
    // copied.
    if (dragged.tagPicture() == PasswordMark) {
        showNotPossible(u"The element is protected by a memo password and cannot be copied."_s);
        return;
    }
    MemoSession &from = source.session();
    // Two databases are involved: the export right is asked of the source session, the edit right
    // of the session that receives the copy.
    if (!SessionRights(from, dragged.dataKey()).rExp) {
        showNotPossible(u"You are missing the export authorization for this element."_s);
        return;
    }
    if (m_session.IsSQLDB && !rightsHere(place.folder.dataKey()).rEdit) {
        showNotPossible(u"You are missing the edit authorization for the destination folder."_s);
        return;
    }
    // The memo open here is saved or let go before the copy opens in its place.
    if (m_hooks.MemoChange && !m_hooks.MemoChange(treeNodeOf(m_tree, m_session.aktNode)))
        return;
    if (m_hooks.Hourglass)
        m_hooks.Hourglass(true);
    QString newId;
    Global::Trap(u"Copy Element"_s, [&] {
        ElementTransfer transfer(from, m_session);
        transfer.progress = [this](const QString &titel) {
            showStatusMessage(m_hooks, u"Copy "_s + titel);
        };
        // The last argument names the element the copy goes in front of; for an empty folder there
        // is none. newId is filled only when the transfer returns, so it stays empty if that
        // fails.
        newId = transfer.TransferMemos(dragged.dataKey(),
                                       place.folder.dataKey(),
                                       place.relation == Relation::Previous
                                               ? place.relative.dataKey()
                                               : QString());
    });
    if (!newId.isEmpty()) {
        // Drawing was turned off for the drop and has to be on again before the copy is opened.
        // The question about leaving the current memo was already put by MemoChange.
        m_tree.setRedraw(true);
        m_owner.OpenCopy(place.folder, newId, /*askToLeave*/ false);
    }
    // From here on everything also runs when no copy was made, so that the path display, the
    // rights and the mouse pointer fit the current element again.
    if (const TreeNode current = treeNodeOf(m_tree, m_session.aktNode))
        m_navigator.ShowTreePathStatus(current);
    if (m_hooks.SetRechte)
        m_hooks.SetRechte(false);
    if (m_hooks.Hourglass)
        m_hooks.Hourglass(false);
}

} // namespace qx
