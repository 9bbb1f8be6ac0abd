// The folder "Projekte" of ten elements in a memo file opened by the real main window, and the
// helpers that drive the docked memo window like a user.
#pragma once

#include "FolderListFixture.h"

#include <core/Global.h>
#include <mainwindow/frmMDI.h>
#include <memowindow/frmMemo.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/treeview/TreeView.h>

#include <support/MsgBoxAnswers.h>

#include <QCoreApplication>

#include <memory>

namespace qx::test {

class DockedFolderListFixture : public FolderListFixture
{
protected:
    void SetUp() override
    {
        FolderListFixture::SetUp();
        Global::StartArgument.clear();
        projects = addProjects(&ids);
        main = std::make_unique<frmMDI>();
        main->Form_Load();
        main->resize(1100, 700);
        main->show();
    }
    void TearDown() override
    {
        main.reset();
        Global::CurrentMemoWindow = nullptr;
        FolderListFixture::TearDown();
    }

    frmMemo &open()
    {
        main->OeffneMemo(m_file->path());
        memo = Global::CurrentMemoWindow;
        EXPECT_NE(memo, nullptr);
        QCoreApplication::processEvents();
        return *memo;
    }
    // Opens an element shown in the tree as a click on its node does.
    void clickNode(const QString &id)
    {
        platform::TreeView &tree = *memo->treMemo;
        for (const platform::TreeNode &node : tree.allNodes()) {
            if (node.dataKey() == id) {
                node.ensureVisible();
                tree.setSelectedNode(node);
                Q_EMIT tree.NodeClick(node);
                return;
            }
        }
        ADD_FAILURE() << "no node " << id.toStdString();
    }
    QString status(const QString &pane) const { return main->Dock->tool(pane)->Text(); }

    QString projects;
    QHash<QString, QString> ids;
    std::unique_ptr<frmMDI> main;
    frmMemo *memo = nullptr;
    MsgBoxAnswers answers;
};

} // namespace qx::test
