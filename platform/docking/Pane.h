// A docking pane: a dock widget with a numeric id that is open or closed, docked or in
// auto-hide mode (out of its dock area, sliding out over the client area when selected).
#pragma once

#include <QDockWidget>
#include <QPointer>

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
    // Also the name a screen reader reads for the pane.
    void setTitle(const QString &title) { setWindowTitle(title); }
    // The caption the pane shows when it sits in a tab group or in an auto-hide strip.
    QString TabCaption() const { return m_tabCaption; }
    void setTabCaption(const QString &caption) { m_tabCaption = caption; }
    // Without a caption the pane has no title bar: its form shows a heading of its own.
    void setCaptionVisible(bool visible);
    // Takes a dock widget's title bar away (an empty one of no height in its place).
    static void removeTitleBar(QDockWidget &dock);

    // The form shown in the pane; the pane takes it.
    void attach(QWidget *form);
    // The pane's form, in the dock or, while auto-hidden, in its slide-out frame.
    QWidget *form() const { return m_form; }
    // Opens the pane and gives it the focus; an auto-hidden pane slides out.
    void Select();
    // Opens a docked pane and leaves the focus where it is.
    void Open();
    // Closes the pane from the program. The user's close (its title-bar button) asks the
    // host's action event first, which may refuse.
    void Close();
    // The pane's own hiding: a docked pane goes into auto-hide mode at its side, a slid-out
    // pane slides back.
    void Hide();
    bool IsClosed() const { return m_closed; }
    bool IsAutoHidden() const { return m_autoHidden; }
    bool IsSlidOut() const;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    friend class PaneHost;

    int m_id;
    PaneHost &m_host;
    QString m_tabCaption;
    QPointer<QWidget> m_form;
    bool m_closed = false;
    bool m_autoHidden = false;
    // The pane's size across its side (width at the left or right) while it is auto-hidden.
    int m_autoHideSize = 0;
    Qt::DockWidgetArea m_autoHideArea = Qt::RightDockWidgetArea;
};

} // namespace qx::platform
