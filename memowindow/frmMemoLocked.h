// The notice shown while another user holds the edit lock of the current memo: who holds it,
// details on demand, and Cancel to stop waiting. The memo window's heartbeat watches the lock
// and closes the notice; the notice itself polls nothing.
#pragma once

#include <QDialog>

QT_BEGIN_NAMESPACE
class QLabel;
class QProgressBar;
class QPushButton;
QT_END_NAMESPACE

namespace qx {

class TWXInfoPanelLight;

class frmMemoLocked final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY(frmMemoLocked)

public:
    // The result when the user pressed "Cancel": he stops waiting. The close box only takes the
    // notice away (Rejected), and the heartbeat's end of the wait accepts it.
    static constexpr int CancelledResult = 2;

    explicit frmMemoLocked(QWidget *parent = nullptr);

    // The holder's full name in apostrophes; "<Unknown>" until the first look.
    void setUser(const QString &caption);
    QString user() const;

    QLabel *lblUser = nullptr;
    QLabel *imgWarte = nullptr;
    TWXInfoPanelLight *pnlInfo = nullptr;
    QPushButton *cmdHelp = nullptr;
    QPushButton *cmdAktion = nullptr;
    QProgressBar *prgrss = nullptr;
    // Holds the focus, so that neither Enter nor Esc ends the notice.
    QPushButton *cmdTabHolder = nullptr;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void cmdHelp_Click();
};

} // namespace qx
