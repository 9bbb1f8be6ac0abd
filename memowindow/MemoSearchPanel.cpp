/*
 * Connects the search panel to one memo window. Create() hands the panel a host object that turns
 * the panel's requests into calls on the window's tree, toolbars, panes and editors. Two small
 * adapters present the text editor and the code editor as things to read and select matches in.
 * Opening a hit is bracketed by beginOpeningHit() and endOpeningHit(), which must be called as a
 * pair, since the first switches off input and redrawing and the second restores them.
 */
#include "MemoSearchPanel.h"

#include "MemoWindowPanes.h"
#include "TreePictures.h"
#include "frmMemo.h"

#include <features/search/MatchEditors.h>
#include <features/search/SearchPanelHost.h>
#include <features/search/sidSch.h>
#include <memosession/CodeMemoFind.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/docking/Pane.h>
#include <platform/docking/PaneHost.h>
#include <platform/textcontrol/TextControl.h>
#include <platform/treeview/TreeView.h>
#include <tree/MemoTree.h>

#include <QFrame>
#include <QToolBar>

using namespace Qt::Literals::StringLiterals;

namespace qx {

namespace {

// The text editor as the match list reads and selects it.
class TextEditorMatches final : public TextMatchEditor
{
public:
    // Holds the editor by reference, so the editor must outlive the adapter.
    explicit TextEditorMatches(platform::TextControl &editor)
        : m_editor(editor)
    {}

    QString plainText() const override { return m_editor.text(); }
    void select(int start, int length) override
    {
        m_editor.setSelStart(start);
        m_editor.setSelLength(length);
    }

private:
    platform::TextControl &m_editor;
};

// The code editor's lines, read and selected as the quick search's find does it.
class CodeEditorMatches final : public CodeMatchEditor
{
public:
    explicit CodeEditorMatches(platform::SyntaxEdit &editor)
        : m_lines(editor)
    {}

    int lineCount() const override { return m_lines.lineCount(); }
    QString lineText(int line) const override { return m_lines.lineText(line); }
    void select(int line, int column, int length) override
    {
        m_lines.select({line, column}, {line, column + length});
    }

private:
    CodeMemoFind m_lines;
};

class MemoWindowSearchHost final : public SearchPanelHost
{
public:
    // The adapters bind to the editors here, so the window must have built rtfText and synText
    // before the panel is created.
    explicit MemoWindowSearchHost(frmMemo &window)
        : m_window(window)
        , m_text(*window.rtfText)
        , m_code(*window.synText)
    {}

    MemoSession &session() override { return m_window; }
    platform::CommandBars &formatBar() override { return *m_window.DockFormat; }
    bool hasUnsavedChanges() override { return m_window.hasUnsavedChanges(); }
    // The window's current node is passed along, so the panel need not know which one it is.
    bool MemoChange() override { return m_window.MemoChange(m_window.aktNode); }
    bool Jump2TreeNode(const QString &elementId) override
    {
        return m_window.Jump2TreeNode(elementId);
    }
    void ShowTreePathStatus() override
    {
        // With no node selected the status is left as it is.
        if (const platform::TreeNode node = m_window.treMemo->selectedNode())
            m_window.memoTree().ShowTreePathStatus(node);
    }
    void ShowTreeTab() override { m_window.ShowTreeTab(); }
    void ShowElementsInRecordControlGroup(const QString &ids) override
    {
        m_window.ShowElementsInRecordControlGroup(ids);
    }
    QString rootNodeText() override
    {
        const platform::TreeNode root = m_window.treMemo->firstNode();
        // An empty tree gives an empty text.
        return root ? root.text() : QString();
    }
    QIcon elementPicture(int type) override { return TreePictures::picture(type); }
    void setSidePaneTitle(const QString &title) override
    {
        if (platform::Pane *pane = m_window.Panes->FindPane(MemoWindowPanes::SidePaneId))
            pane->setTitle(title);
    }
    void setResultToolbarVisible(bool visible) override
    {
        auto *result = m_window.findChild<QToolBar *>(u"tbResult"_s);
        // Nothing happens when the toolbar already is as wanted, so repeated calls do not hide the
        // other bars again.
        if (!result || result->isVisible() == visible)
            return;
        if (!visible) {
            // Hiding goes through the window's own method, the one a tab switch in the navigation
            // column asks for too; only showing is done here.
            m_window.HideResultToolbar();
            return;
        }
        // In place of the memo type's bar; the opening keeps it there.
        for (const QString &key : {u"Format"_s, u"FormatXL"_s, u"FormatCD"_s, u"Auswahl"_s}) {
            if (auto *bar = m_window.findChild<QToolBar *>(key))
                bar->setVisible(false);
        }
        result->setVisible(true);
    }
    void beginOpeningHit() override
    {
        // The editor and its frame take no input while another memo loads into them.
        m_window.fraRTF->setEnabled(false);
        m_window.rtfText->setEnabled(false);
        if (platform::CommandTool *count = m_window.DockFormat->tool(u"sInf"_s))
            count->setEnabled(false);
        // Redrawing stays off until endOpeningHit(), so the steps in between are not painted one
        // by one.
        m_window.DockFormat->setRedraw(false);
        m_window.treMemo->setRedraw(false);
    }
    void endOpeningHit(bool opened) override
    {
        // Restores everything whether or not the hit opened; a failed opening must not leave the
        // bar and the tree without redrawing.
        m_window.DockFormat->setRedraw(true);
        m_window.treMemo->setRedraw(true);
        m_window.fraRTF->setEnabled(true);
        if (platform::CommandTool *count = m_window.DockFormat->tool(u"sInf"_s))
            count->setEnabled(true);
        // Our editor does not take the focus when a memo loads into it, so it need not wait
        // for the pointer to come back before it takes input again.
        Q_UNUSED(opened)
        m_window.rtfText->setEnabled(true);
    }
    // Points into this host, so the pointer is valid only as long as the host lives; the caller
    // must not delete it.
    TextMatchEditor *textEditor() override { return &m_text; }
    CodeMatchEditor *codeEditor() override { return &m_code; }
    // The calculation editor offers its cells once it is built.
    GridMatchEditor *gridEditor() override { return nullptr; }

private:
    frmMemo &m_window;
    TextEditorMatches m_text;
    CodeEditorMatches m_code;
};

} // namespace

namespace MemoSearchPanel {

QWidget *Create(frmMemo &window)
{
    // The panel takes ownership of the host, which keeps a reference to the window, so the panel
    // must not be used after the window is gone. It is created without a parent; whoever calls
    // this has to take it over.
    return new sidSch(std::make_unique<MemoWindowSearchHost>(window));
}

} // namespace MemoSearchPanel
} // namespace qx
