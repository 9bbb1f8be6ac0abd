// The main window's commands by the user's rights on the current element.
#include "frmMemo.h"

#include "MemoWindowHooks.h"
#include "RightsCommandState.h"

#include <platform/markup/MarkupLabel.h>
#include <platform/runtime/Trap.h>
#include <platform/treeview/TreeView.h>

#include <QLabel>
#include <QTabBar>

namespace qx {

void frmMemo::SetRechte(bool Erzwingen)
{
    RightsCommandState::Input in;
    in.dataKey = aktNode.DataKey;
    in.type = aktNode.Picture;
    in.rights = {rRead, rEdit, rDel, rExp, rChg, rEditTestObOK};
    in.noAccess = NoAccess->isEnabled();
    in.IsRegularElement = NotTopLevel;
    in.IsFolderElement = IsFolderNode;
    in.treeTabShown = !tabNav || tabNav->currentIndex() == 0;
    const QString signature = RightsCommandState::Signature(in);
    if (!Erzwingen && signature.compare(LastRightsSignature, Qt::CaseInsensitive) == 0)
        return;
    // Stored first: a call that fails half-way is not repeated for the same state.
    LastRightsSignature = signature;
    platform::IgnoreErrors([&] {
        const platform::TreeNode node = treMemo->node(aktNode.Key);
        in.hasPreviousSibling = bool(node.previous());
        in.hasNextSibling = bool(node.next());
        in.inRecycleBin = inRecycleBin(aktNode);
    });
    platform::IgnoreErrors([&] {
        if (platform::CommandBars *dock = MemoWindowHooks::MainCommandBars
                                                  ? MemoWindowHooks::MainCommandBars()
                                                  : nullptr)
            RightsCommandState::Apply(in, *dock);
    });
    // Files and data dropped from outside need the edit right.
    treMemo->setOLEDropMode(rEditTestObOK ? 1 : 0);
}

} // namespace qx
