// Drops from other programs on the memo tree: documents become memos at the place pointed at,
// a memo document is imported, mails become text memos, a memo database file opens.
#include "frmMemo.h"

#include "MemoWindowHooks.h"

#include <controls/TWXProgress.h>
#include <core/DOSOutputs.h>
#include <core/Global.h>
#include <core/GlobalMessages.h>
#include <features/exchange/DropKinds.h>
#include <memosession/MemoContent.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/commandbars/CommandTool.h>
#include <platform/docking/TabBar.h>
#include <platform/runtime/Trap.h>
#include <platform/runtime/Twips.h>
#include <platform/textcontrol/TextControl.h>
#include <platform/treeview/TreeView.h>
#include <tree/MemoTree.h>
#include <tree/MemoTreeNodes.h>
#include <tree/NodeDragDrop.h>

#include <QApplication>
#include <QMimeData>
#include <QScopeGuard>
#include <QUrl>

using namespace Qt::Literals::StringLiterals;

namespace qx {

namespace MC = MemoContent;
using namespace DropKinds;
using platform::TreeNode;

namespace {

constexpr int InformationOk = 64;
constexpr int DragLeave = 1;
// Distance of the progress bar from both ends of the tab bar: 300 twips are 20 pixels at 96 dpi.
constexpr int ProgressLeftTwips = 300;
constexpr int ProgressTopTwips = 330;

// Accepts message data, or a list whose first entry is a local .eml file in upper or lower case.
// Only the first entry counts: "Offer.EML" followed by a text file is taken as mail, the reverse
// order is not.
bool offersMails(const QMimeData &data)
{
    if (data.hasFormat(u"message/rfc822"_s))
        return true;
    const QList<QUrl> urls = data.urls();
    return !urls.isEmpty() && urls.first().isLocalFile()
           && urls.first().toLocalFile().endsWith(u".eml"_s, Qt::CaseInsensitive);
}

// Empty when there are no URLs or the first one is not a local file, even if local files follow
// it.
QString firstLocalFile(const QMimeData &data)
{
    const QList<QUrl> urls = data.urls();
    return !urls.isEmpty() && urls.first().isLocalFile() ? urls.first().toLocalFile() : QString();
}

} // namespace

// Both connections must be direct: the handlers write their answer into effect by reference, and
// the sender reads it as soon as the signal returns. A drop without data leaves effect as it came.
void frmMemo::createTreeDrops()
{
    connect(
            treMemo,
            &platform::TreeView::OLEDragOver,
            this,
            [this](const QMimeData *data, int &effect, int, int, double x, double y, int state) {
                treMemo_OLEDragOver(data, effect, x, y, state);
            },
            Qt::DirectConnection);
    connect(
            treMemo,
            &platform::TreeView::OLEDragDrop,
            this,
            [this](const QMimeData *data, int &effect, int, int shift, double, double) {
                if (data)
                    treMemo_OLEDragDrop(DroppedData::read(*data, shift), effect);
            },
            Qt::DirectConnection);
}

// Tells the drag source whether the data would be taken and marks the node under the pointer.
// Mails are tested before files, since an .eml file would match both. Rights and unsaved changes
// are not looked at here but only at the drop.
void frmMemo::treMemo_OLEDragOver(const QMimeData *Data, int &Effect, double X, double Y, int State)
{
    // A drag that leaves keeps its highlight; the line goes by its timer.
    if (!Data || State == DragLeave)
        return;
    NodeDragDrop &feedback = memoTree().nodeDrag();
    if (offersMails(*Data)) {
        Effect = EffectCopy;
    } else if (const QString first = firstLocalFile(*Data); !first.isEmpty()) {
        // The answer for a file can depend on the PDF extractor, so its presence is asked for
        // here.
        switch (TreeKindOf(first, /*first*/ true, DOSOutputs::PdfExtractorPresent())) {
        case TreeKind::Refused:
            Effect = EffectNone;
            return;
        case TreeKind::OpenDatabase:
            // The file stays where it is: a move would let the file manager remove it.
            Effect = EffectCopy;
            return;
        default:
            Effect = EffectCopy;
        }
    } else {
        Effect = EffectNone;
        return;
    }
    const TreeNode target = treMemo->nodeAt(std::round(X), std::round(Y));
    if (!target) {
        feedback.clearDropTarget();
        return;
    }
    feedback.showOutsideDropTarget(target, Y);
}

// Read-only windows and empty places are refused without asking for rights. If reading the rights
// fails, the error is swallowed and may stays false, so a failure refuses the drop.
bool frmMemo::mayCreateIn(const TreeNode &place)
{
    if (!place || isReadOnly())
        return false;
    bool may = false;
    platform::IgnoreErrors([&] { may = rightsOn(MemoTreeNodes::toMemoNode(place)).rEditTestObOK; });
    return may;
}

// Handles a drop in a fixed order. A memo database comes first because it needs no target node;
// then target, unsaved changes and rights are checked, and only after that is the place opened and
// the data imported. Each refusal sets Effect to none, while an accepted import keeps the value
// that came in.
void frmMemo::treMemo_OLEDragDrop(const DroppedData &data, int &Effect)
{
    NodeDragDrop &feedback = memoTree().nodeDrag();
    if (const QString database = data.memoDatabase(); !database.isEmpty()) {
        Effect = openDroppedMemoDatabase(database) ? EffectCopy : EffectNone;
        return;
    }
    // The target is the highlighted node, not one worked out from the drop's coordinates.
    const TreeNode target = treMemo->dropHighlight();
    if (!target) {
        Effect = EffectNone;
        return;
    }
    // An enabled Save command stands for unsaved changes. The drop is refused then, because
    // opening the place below would leave the element being edited.
    const platform::CommandTool *save = DockFormat ? DockFormat->tool(u"Save"_s) : nullptr;
    if (save && save->Enabled()) {
        feedback.clearDropTarget();
        Effect = EffectNone;
        Global::ShowMsg(u"Currently, no drag and drop to other Memo elements is possible.\r\r"
                        "Save your changes and repeat the process."_s,
                        InformationOk,
                        u"Action not executable."_s);
        return;
    }
    TreeNode place = target;
    // A node with such a picture is not used as the place itself: the node before it is taken, or
    // its parent if it is the first child. With A and B under folder F, a drop on B gives A and a
    // drop on A gives F. With neither, place is empty and mayCreateIn refuses it.
    if (target.picture() >= MC::TextMemo)
        place = target.previous() ? target.previous() : target.parent();
    if (!mayCreateIn(place)) {
        feedback.clearDropTarget();
        Effect = EffectNone;
        return;
    }
    treMemo->setRedraw(false);
    // Turns drawing on again on each way out, including the early returns below.
    const auto redraw = qScopeGuard([this] { treMemo->setRedraw(true); });
    feedback.clearDropTarget();
    treMemo->setSelectedNode(place);
    // The imports below are not told the place, so it must be selected and opened before they
    // start.
    m_treeColumn->openTreeNode(place, true);
    if (!data.mails.isEmpty()) {
        ImportOutlookMails(data.mails, 1, 1, false);
        return;
    }
    if (data.files.isEmpty())
        return;
    // The first file decides: if it is a memo document, it alone is imported and further files are
    // ignored.
    if (TreeKindOf(data.files.first(), true, true) == TreeKind::MemoDocument) {
        ImportMemoDocument(data.files.first());
        return;
    }
    newMemosFromFiles(data.files);
}

// Makes the memos by running the main window's command once per file. Without that command or its
// click handler nothing happens.
void frmMemo::newMemosFromFiles(const QStringList &files)
{
    platform::CommandBars *main = MemoWindowHooks::mainCommandBars();
    platform::CommandTool *make = main ? main->tool(u"NeuAusDragDrop"_s) : nullptr;
    if (!make || !MemoWindowHooks::MainCommandClick)
        return;
    TWXProgress *progress = nullptr;
    // A single file gets no progress bar.
    if (files.size() > 1) {
        progress = new TWXProgress(this);
        progress->setObjectName(u"Progress"_s);
        const QRect bar = tabMemos ? tabMemos->geometry() : QRect();
        const int left = platform::twipsToPixels(ProgressLeftTwips);
        // With a tab bar 800 pixels wide at 96 dpi, the progress bar is 800 - 2 * 20 = 760 wide.
        // The lower limit of 1 keeps the width positive when the tab bar is narrow or missing.
        progress->setGeometry(bar.left() + left,
                              bar.top() + bar.height() + platform::twipsToPixels(ProgressTopTwips),
                              std::max(1, bar.width() - 2 * left),
                              platform::twipsToPixels(TWXProgress::BarHeight));
        progress->setMaxValue(int(files.size()));
        progress->raise();
        progress->show();
        // Lets the bar be painted before the loop keeps the event loop busy.
        QCoreApplication::processEvents();
    }
    // Runs on every way out, also when a command throws. The first node is scrolled into view
    // before the selected one, so the tree ends near its top but with the selection visible.
    const auto hide = qScopeGuard([&] {
        delete progress;
        rtfText->setFocus(Qt::OtherFocusReason);
        treMemo->setRedraw(true);
        if (const TreeNode first = treMemo->firstNode())
            first.ensureVisible();
        if (const TreeNode selected = treMemo->selectedNode())
            selected.ensureVisible();
    });
    for (int i = 0; i < files.size(); ++i) {
        if (progress)
            progress->UpdateTo(i + 1);
        // Skipped files still advance the progress, which counts files and not memos made.
        if (TreeKindOf(files.at(i), i == 0, /*pdfTaken*/ true) != TreeKind::NewMemo)
            continue;
        // The command carries the path as its parameter, so it must be set anew before each click.
        make->setParameter(files.at(i));
        MemoWindowHooks::MainCommandClick(make);
    }
}

} // namespace qx
