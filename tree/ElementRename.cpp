/*
 * Carries a label edit in the memo tree through to the database and to the places that show the
 * title. When the edit ends, the typed text is cleaned and written to the row of LabelEditKey;
 * after a successful write the tab, the history and, for the current element, the session and the
 * status bar follow. Cancel goes back as true when nothing was stored. A separate handler lets the
 * change prompt stop a move of the selection.
 */
#include "ElementRename.h"

#include "ElementTable.h"
#include "MemoTreeHooks.h"
#include "MemoTreeNodes.h"
#include "PassOver.h"
#include "TreeNavigator.h"
#include "clsNodeHistorie.h"

#include <core/FileHandling.h>
#include <core/Global.h>
#include <memosession/MemoSession.h>
#include <platform/treeview/TreeView.h>

using namespace Qt::Literals::StringLiterals;
using qx::platform::TreeNode;

namespace qx {

namespace {
constexpr int MaxTitleLength = 254;
} // namespace

ElementRename::ElementRename(MemoSession &session,
                             platform::TreeView &tree,
                             const MemoTreeHooks &hooks,
                             clsNodeHistorie &history,
                             TreeNavigator &navigator)
    : HistoryTreeAction(session, tree, hooks, history)
    , m_navigator(navigator)
{}

QString ElementRename::CleanTitle(const QString &typed)
{
    return FileHandling::CleanFileName(typed, /*strict*/ false).left(MaxTitleLength);
}

void ElementRename::StartRename()
{
    m_tree.startLabelEdit();
}

void ElementRename::treMemo_AfterLabelEdit(bool &Cancel, QString &NewString)
{
    NewString = CleanTitle(NewString);
    // Nothing is written for a title that is empty or only blanks after cleaning.
    if (NewString.trimmed().isEmpty()) {
        Cancel = true;
        return;
    }
    // A title the database refuses is reported, and the node keeps the title it has there.
    bool stored = false;
    Global::Trap(u"LabelEdit"_s, [&] {
        const int changed = ElementTable(*m_session.DB, m_session.MemoTable)
                                    .setTitle(LabelEditKey, NewString);
        if (changed == 0) {
            // Deleted meanwhile by somebody else: the old label stays, the tree is repaired.
            if (m_hooks.IsNodeStillExist)
                m_hooks.IsNodeStillExist(m_tree.node(LabelEditKey));
            return;
        }
        // Set directly after the write, so an error in the steps below does not cancel a label the
        // database already holds.
        stored = true;
        if (m_hooks.RenameMemoTab)
            m_hooks.RenameMemoTab(LabelEditKey, NewString);
        m_history.RenameHisNode(LabelEditKey, NewString);
        if (m_session.aktNode.DataKey.compare(LabelEditKey, Qt::CaseInsensitive) == 0) {
            m_session.aktNode.Text = NewString;
            showRenamedCurrent(NewString);
        }
    });
    if (!stored)
        Cancel = true;
}

void ElementRename::showRenamedCurrent(const QString &newText)
{
    if (m_session.aktNode.Picture == MemoTreeNodes::FolderPicture && m_hooks.SetStatusMemoText)
        m_hooks.SetStatusMemoText(u"Folder: '"_s + newText + u"'"_s);
    // The new text is passed along because NewString reaches the tree only when the handler
    // returns.
    m_navigator.ShowTreePathStatus(MemoTreeNodes::treeNodeOf(m_tree, m_session.aktNode), &newText);
}

void ElementRename::treMemo_BeforeSelectionChange(const TreeNode &Node, bool &Cancel)
{
    Q_UNUSED(Node) // the node about to be selected; the change prompt is about the one left
    PassOver([&] {
        // Without a MemoChange hook the selection moves freely; only an answer of false holds it.
        if (m_hooks.MemoChange
            && !m_hooks.MemoChange(MemoTreeNodes::treeNodeOf(m_tree, m_session.aktNode)))
            Cancel = true;
    });
}

} // namespace qx
