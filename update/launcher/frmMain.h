// The update launcher's window: it stops the main program and the update checker, runs the
// checked setup and starts the main program again, and says what it is doing.
#pragma once

#include "KickoffStart.h"
#include "LauncherServices.h"

#include <QWidget>

#include <array>

QT_BEGIN_NAMESPACE
class QFrame;
class QLabel;
class QTimer;
QT_END_NAMESPACE

namespace qx::kickoff {

class ActionLink;

class frmMain final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY(frmMain)

public:
    // Loads the window: without write access to the install folder it waits for Cancel or the
    // administrator link, else it starts stopping the programs.
    frmMain(Launch launch, LauncherServices services, QWidget *parent = nullptr);

    // Information lines 0 to 2; action links 0 Cancel, 1 Repeat, 2 install as administrator.
    std::array<QLabel *, 3> lblInf{};
    std::array<ActionLink *, 3> lblAction{};
    QTimer *tmr = nullptr;
    QLabel *Image1 = nullptr;
    QFrame *shpBrd = nullptr;
    // Ticks on which a program still had to be stopped.
    quint8 KillTicks = 0;

    void tmr_Timer();
    void lblAction_Click(int Index);
    void RunSetup();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void createControls();
    void Form_Load();
    QString text(const QString &english, const QString &german) const;
    // Without a title: the launcher's own.
    void showFailure(const QString &message, const QString &title = {});
    void finishInstalled();
    void recordInstalledVersion();

    Launch m_launch;
    LauncherServices m_services;
    bool m_setupRunning = false;
};

} // namespace qx::kickoff
