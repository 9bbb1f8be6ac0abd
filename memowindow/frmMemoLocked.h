// The notice shown while another user holds the edit lock of the current memo: who holds it,
// details on demand, and Cancel to stop waiting.
#pragma once

#include <QDialog>

QT_BEGIN_NAMESPACE
class QLabel;
class QPushButton;
QT_END_NAMESPACE

namespace qx {

class frmMemoLocked final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY(frmMemoLocked)

public:
    explicit frmMemoLocked(QWidget *parent = nullptr);

    // The holder's full name in apostrophes; "<Unknown>" until the first look.
    void setUser(const QString &caption);
    QString user() const;

    QLabel *lblUser = nullptr;
    QLabel *pnlInfo = nullptr;
    QPushButton *cmdHelp = nullptr;
    QPushButton *cmdAktion = nullptr;
};

} // namespace qx
