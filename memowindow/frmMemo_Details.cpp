// What the memo details (the details panel, the favourites panel, the expiry dialog) reach of
// this window, and the window's refresh of its details panel.
#include "frmMemo.h"

#include "MemoWindowPanes.h"
#include "TreePictures.h"

#include <core/MainWindowHook.h>
#include <features/details/DetailsHost.h>
#include <platform/docking/Pane.h>
#include <platform/docking/PaneHost.h>
#include <platform/markup/MarkupLabel.h>
#include <platform/treeview/TreeView.h>
#include <tree/MemoTree.h>

#include <QPointer>

using namespace Qt::Literals::StringLiterals;

namespace qx {

DetailsHost frmMemo::detailsHost()
{
    // The panels and dialogs may outlive a step of this window's closing: they do nothing then.
    const QPointer<frmMemo> self(this);
    DetailsHost host;
    host.session = this;
    host.DialogOwner = [] { return Global::MainWindow(); };
    host.NoAccessShown = [self] { return self && self->isNoAccessShown(); };
    host.HideDetailsPane = [self] {
        if (self)
            self->HideDetailsPane();
    };
    host.HasUnsavedChanges = [self] { return self && self->hasUnsavedChanges(); };
    host.MemoChange = [self] { return self && self->MemoChange(self->aktNode); };
    host.Jump2TreeNode = [self](const QString &id) { return self && self->Jump2TreeNode(id); };
    host.ShowTreePathStatus = [self] {
        if (self)
            self->memoTree().ShowTreePathStatus(self->treMemo->selectedNode());
    };
    host.SetTreeRedraw = [self](bool on) {
        if (self)
            self->treMemo->setRedraw(on);
    };
    host.ShowTreeTab = [self] {
        if (self)
            self->ShowTreeTab();
    };
    host.ShowElementsInRecordControlGroup = [self](const QString &subIds) {
        if (self)
            self->ShowElementsInRecordControlGroup(subIds);
    };
    host.SetSidePaneTitle = [self](const QString &title) {
        if (platform::Pane *pane = self ? self->Panes->FindPane(MemoWindowPanes::SidePaneId)
                                        : nullptr)
            pane->setTitle(title);
    };
    host.TypePicture = [](int type) { return TreePictures::picture(type); };
    return host;
}

void frmMemo::refreshDetails()
{
    // A window without the details feature has a plain widget there.
    if (fDetails && fDetails->metaObject()->indexOfMethod("RefreshSideDaten()") >= 0)
        QMetaObject::invokeMethod(fDetails, "RefreshSideDaten", Qt::DirectConnection);
}

} // namespace qx
