// What the import wizard reaches of the memo window it imports into: the session, the window's
// tree that shows the destination and the new elements, the window's opening of an element and
// its change prompt. The memo window implements it; the wizard never sees the window itself.
#pragma once

#include <QtGlobal>

QT_BEGIN_NAMESPACE
class QWidget;
QT_END_NAMESPACE

namespace qx {

class MemoTree;
struct MemoNode;
struct MemoSession;

class ImportWizardHost
{
public:
    virtual ~ImportWizardHost() = default;

    // Connection, memo table, dialect, user, the current element (the destination) and the
    // page sizes of code memos.
    virtual MemoSession &session() = 0;
    // The window's tree.
    virtual MemoTree &memoTree() = 0;
    // frmMemo.MyNodeClick: the element opened as a click on its node opens it.
    virtual void MyNodeClick(MemoNode &node, bool memoVisible) = 0;
    // frmMemo.MemoChange for the current element: saves or asks to save its changes; false when
    // the user cancelled or the save failed.
    virtual bool MemoChange() = 0;
    // The memo window, which owns the wizard.
    virtual QWidget &window() = 0;
};

} // namespace qx
