// A main window for core tests: a real widget with the task dialog, a picture per key, and a
// record of what the core asked of it. It registers itself as the main window while it lives.
#pragma once

#include <controls/msg.h>
#include <core/IMainWindow.h>

#include <platform/taskdialog/TaskDialog.h>

#include <QPixmap>
#include <QWidget>

namespace qx::test {

class FakeMainWindow final : public QWidget, public IMainWindow
{
public:
    FakeMainWindow()
    {
        resize(640, 480);
        Global::SetMainWindow(this);
    }
    ~FakeMainWindow() override
    {
        if (Global::MainWindow() == this)
            Global::SetMainWindow(nullptr);
    }

    void showDock() override { ++dockShown; }
    QPixmap img32x32(const QString &key) override
    {
        QPixmap picture(32, 32);
        picture.fill(key == QStringLiteral("MsgError") ? Qt::red : Qt::gray);
        return picture;
    }
    qx::msg &msg() override { return *m_msg; }
    platform::TaskDialog &tskDlg() override { return m_tskDlg; }

    int dockShown = 0;

private:
    qx::msg *m_msg = new qx::msg(this);
    platform::TaskDialog m_tskDlg{this};
};

} // namespace qx::test
