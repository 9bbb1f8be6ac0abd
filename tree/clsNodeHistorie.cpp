/*
 * Keeps a list of opened elements with a pointer to the current one, as a browser does, and drives
 * the tools "hisBack" and "hisForw". Opening an element cuts everything after the pointer and
 * appends the new entry; a jump moves the pointer and lets the navigator open the element. The
 * list holds at least one entry from construction on, and the pointer stays within it, which the
 * unguarded accesses at the pointer rely on.
 */
#include "clsNodeHistorie.h"

#include "MemoTreeHooks.h"
#include "PassOver.h"
#include "TreeNavigator.h"

#include <memosession/MemoSession.h>

#include <algorithm>
#include <platform/commandbars/CommandBars.h>
#include <platform/commandbars/CommandEntry.h>
#include <platform/icons/Icons.h>
#include <platform/treeview/TreeView.h>

using namespace Qt::Literals::StringLiterals;
using qx::platform::CommandTool;
using qx::platform::TreeNode;

namespace qx {

namespace {
// How many entries a drop-down list shows before its jump to the far end.
constexpr int ListLength = 10;
} // namespace

// All four arguments are kept as references, so they must outlive the history.
clsNodeHistorie::clsNodeHistorie(MemoSession &session,
                                 platform::TreeView &tree,
                                 const MemoTreeHooks &hooks,
                                 TreeNavigator &navigator)
    : m_session(session)
    , m_tree(tree)
    , m_hooks(hooks)
    , m_navigator(navigator)
{}

void clsNodeHistorie::enableTool(const QString &key, bool enabled) const
{
    // Without command bars, or without a tool of that key, the call does nothing.
    platform::CommandBars *bars = m_hooks.MainCommandBars ? m_hooks.MainCommandBars() : nullptr;
    if (CommandTool *tool = bars ? bars->tool(key) : nullptr)
        tool->setEnabled(enabled);
}

void clsNodeHistorie::Init(const TreeNode &FirstNode)
{
    m_entries = {HistoryEntry{FirstNode.dataKey(), FirstNode.text()}};
    NodeHistoriePointer = 0;
}

void clsNodeHistorie::AddEntry(const TreeNode &Node)
{
    // A jump opens its target through the navigator's click hook; an entry recorded during that
    // would cut off the forward part the user may still want.
    if (m_jumpRunning || Node.dataKey() == m_entries.at(NodeHistoriePointer).Key)
        return;
    // With A, B, C, D and the pointer at 1, adding E moves the pointer to 2, cuts the list to A, B
    // and appends E. The new entry is thus always the last, so there is nothing to go forward to.
    ++NodeHistoriePointer;
    m_entries.resize(NodeHistoriePointer);
    m_entries.append(HistoryEntry{Node.dataKey(), Node.text()});
    enableTool(u"hisBack"_s, true);
    enableTool(u"hisForw"_s, false);
}

void clsNodeHistorie::RenameHisNode(const QString &sKey, const QString &NewTxt)
{
    for (HistoryEntry &e : m_entries) {
        // An element can occur several times with others in between, so the search goes on after a
        // match.
        if (e.Key == sKey)
            e.Text = NewTxt;
    }
}

void clsNodeHistorie::setIUBound(int NeueGrenze)
{
    // The clamp needs an upper bound of at least 0, which the never empty list provides. A limit
    // of 9 with four entries becomes 3 and cuts nothing.
    NeueGrenze = std::clamp(NeueGrenze, 0, upperBound());
    NodeHistoriePointer = NeueGrenze;
    m_entries.resize(NeueGrenze + 1);
    enableTool(u"hisForw"_s, false);
}

void clsNodeHistorie::Jump2Node(int Go2HistoriePointer)
{
    if (Go2HistoriePointer < 0 || Go2HistoriePointer > upperBound())
        return;
    // If the hook declines to leave the open memo, the pointer and the list stay as they are and
    // only the focus moves.
    if (!m_hooks.MemoChange || m_hooks.MemoChange(m_tree.selectedNode())) {
        m_session.Suchlauf = true;
        m_tree.setRedraw(false);
        m_tree.Tag = u"x"_s;
        NodeHistoriePointer = Go2HistoriePointer;
        m_jumpRunning = true;
        const QString key = m_entries.at(NodeHistoriePointer).Key;
        if (m_navigator.Jump2TreeNode(key)) {
            const TreeNode selected = m_tree.selectedNode();
            // The navigator also reports success when it opened the bin for an element lying
            // there. The selected key then differs, and the recorded text is kept.
            if (selected.dataKey() == key)
                m_entries[NodeHistoriePointer].Text = selected.text();
        } else if (m_entries.size() > 1) {
            // An element that could not be reached leaves the history: after a failed jump to 2 in
            // A, B, C the list is A, B with the pointer at 1. A sole entry stays, to keep the list
            // from becoming empty.
            m_entries.removeAt(NodeHistoriePointer);
            NodeHistoriePointer = std::max(0, NodeHistoriePointer - 1);
        }
        m_tree.setRedraw(true);
        // The navigator leaves the busy mark set, so it is cleared here.
        m_tree.Tag.clear();
        RefreshButtonState();
        m_session.Suchlauf = false;
        m_jumpRunning = false;
    }
    PassOver([&] { m_tree.setFocus(); });
}

void clsNodeHistorie::FillSplitMenu(CommandTool *Command)
{
    platform::CommandBars *bars = m_hooks.MainCommandBars ? m_hooks.MainCommandBars() : nullptr;
    if (!Command || !bars)
        return;
    Command->clearItems();
    const int p = NodeHistoriePointer;
    const int u = upperBound();
    const bool back = Command->key() == u"hisBack"_s;
    const QString keyPart = back ? u"his_B|"_s : u"his_F|"_s;
    int from = back ? 0 : p + 1;
    int to = back ? p - 1 : u;
    // Captions go on the list entries: with exactly ten entries behind, "his_B|0" is both the
    // first entry and the jump to it.
    CommandTool *farEnd = nullptr;
    // Going back with the pointer at 15 lists entries 5 to 14 and adds the jump to 0. Going
    // forward from 3 with the last index 20 lists 4 to 13 and adds the jump to 20; with the last
    // index 13 the ten entries fit and no jump is added. The number after the bar in a tool's key
    // is the entry's index.
    if (back && p - 1 > ListLength - 2) {
        farEnd = bars->addTool(keyPart + u"0"_s, platform::ToolKind::Button);
        farEnd->setPicture(u"AutostartUp"_s, platform::Icons::picture(u"AutostartUp"_s));
        from = p - ListLength;
    } else if (!back && u - (p + 1) > ListLength - 1) {
        farEnd = bars->addTool(keyPart + QString::number(u), platform::ToolKind::Button);
        farEnd->setPicture(u"AutostartDwn"_s, platform::Icons::picture(u"AutostartDwn"_s));
        to = p + ListLength;
    }
    for (int i = from; i <= to; ++i) {
        CommandTool *tool = bars->addTool(keyPart + QString::number(i), platform::ToolKind::Button);
        Command->addItem(tool)->setCaption(m_entries.at(i).Text);
    }
    if (farEnd) {
        Command->addItem(farEnd, /*beginGroup*/ true)
                ->setCaption(back ? u"First Element..."_s : u"Last Element..."_s);
    }
}

void clsNodeHistorie::RefreshButtonState()
{
    enableTool(u"hisBack"_s, NodeHistoriePointer > 0);
    enableTool(u"hisForw"_s, NodeHistoriePointer < upperBound());
}

} // namespace qx
