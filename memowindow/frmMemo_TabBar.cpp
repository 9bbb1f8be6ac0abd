// The memo tab bar's side of the window: what the bar asks of it, and the tabs of elements that
// left the tree.
#include "frmMemo.h"

#include <core/Langtexte.h>
#include <database/MemoSchema.h>
#include <platform/markup/MarkupLabel.h>
#include <platform/runtime/Trap.h>
#include <tree/ElementTable.h>

#include <QToolBar>

using namespace Qt::Literals::StringLiterals;

namespace qx {

namespace {
constexpr int PasswordPicture = 8;
} // namespace

class frmMemo::TabBarHost final : public MemoTabBar::Host
{
public:
    explicit TabBarHost(frmMemo &window)
        : m_w(window)
    {}

    const MemoNode &currentElement() const override { return m_w.aktNode; }
    bool leaveCurrentElement() override { return m_w.MemoChange(m_w.aktNode); }
    bool inRecycleBin(const MemoNode &node) const override { return m_w.inRecycleBin(node); }

    bool jumpToElement(const QString &elementId) override
    {
        // The notice belongs to the element being left: while it stands, no folder on the way
        // to the tab's element would open, and the element would count as gone.
        m_w.NoAccess->setEnabled(false);
        return m_w.Jump2TreeNode(elementId);
    }

    void reopenCurrentElement() override
    {
        if (m_w.NoAccess->isEnabled() && m_w.rRead && m_w.aktNode.TagPicture != PasswordPicture)
            m_w.MyNodeClick(m_w.aktNode, true);
    }

    bool mayPin(const MemoNode &node) const override
    {
        // The recycle bin's elements keep no tab.
        const QString top = m_w.tree().topLevelDataKey(node.DataKey);
        return !inRecycleBin(node) && (top.isEmpty() || top == MemoSchema::RootID);
    }

    void showChoicePanel() override
    {
        for (const QString &bar :
             {u"Auswahl"_s, u"Format"_s, u"FormatXL"_s, u"FormatCD"_s, u"FormatPD"_s}) {
            if (auto *toolBar = m_w.findChild<QToolBar *>(bar))
                toolBar->setVisible(false);
        }
        // The element left is out of view: its changes were saved or let go just now.
        m_w.SaveButtonStatus(false);
        m_w.NoAccess->setMarkup(Langtexte::GetLangText(u"TabChoiceMenu"_s));
        m_w.showPage(m_w.NoAccess);
        m_w.NoAccess->raise();
        m_w.rEdit = false;
        m_w.SetRechte(/*Erzwingen*/ true);
        // The details panel shows that no element is shown.
        QWidget *details = m_w.fDetails;
        if (details && details->metaObject()->indexOfMethod("RefreshSideDaten()") >= 0)
            QMetaObject::invokeMethod(details, "RefreshSideDaten", Qt::DirectConnection);
    }

    platform::CommandBars &commands() override { return *m_w.DockFormat; }

private:
    frmMemo &m_w;
};

void frmMemo::createTabBar()
{
    m_tabBarHost = std::make_unique<TabBarHost>(*this);
    m_memoTabs = std::make_unique<MemoTabBar>(*m_tabBarHost, PaneF);
    tabMemos = m_memoTabs->bar();
    pnlTabMemos = m_memoTabs->pinPanel();
    cmdDck = m_memoTabs->pinButton();
}

bool frmMemo::isChoicePanelShown() const
{
    return m_memoTabs->emptyTabSelected() && isNoAccessShown();
}

void frmMemo::dropTabsOfDeletedElements()
{
    platform::IgnoreErrors([&] {
        const ElementTable table(*DB, MemoTable);
        // Gone, or in a recycle bin (a deleted element and everything below it is marked).
        m_memoTabs->dropTabsOf([&](const QString &id) {
            return table.parentOf(id, /*notDeleted*/ true).isEmpty();
        });
    });
}

} // namespace qx
