// A docking pane: a dock widget with a numeric id that is either open or closed.
#pragma once

#include <QDockWidget>

namespace qx::platform {

class PaneHost;

class Pane final : public QDockWidget
{
    Q_OBJECT
    Q_DISABLE_COPY(Pane)

public:
    Pane(int id, PaneHost &host, QWidget *parent);

    int Id() const { return m_id; }
    QString Title() const { return windowTitle(); }
    void setTitle(const QString &title) { setWindowTitle(title); }
    // The caption the pane shows when it sits in a tab group.
    QString TabCaption() const { return m_tabCaption; }
    void setTabCaption(const QString &caption) { m_tabCaption = caption; }

    // The form shown in the pane; the pane takes it.
    void attach(QWidget *form);
    // Opens the pane and gives it the focus.
    void Select();
    // Closes the pane from the program. The user's close (its title-bar button) asks the
    // host's action event first, which may refuse.
    void Close();
    bool IsClosed() const { return m_closed; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    int m_id;
    PaneHost &m_host;
    QString m_tabCaption;
    bool m_closed = false;
};

} // namespace qx::platform
