// The expiry date dialog of the current element: the day after which the element goes into the
// recycle bin or is deleted for good, a note, and who set it when. OK writes the expiry anew.
#pragma once

#include "ExpiryStore.h"

#include <QDialog>

#include <array>

QT_BEGIN_NAMESPACE
class QComboBox;
class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QToolButton;
QT_END_NAMESPACE

namespace qx {

struct MemoSession;

class frmVerfall final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY(frmVerfall)

public:
    // The user name that stands for no expiry.
    static const QString Undefined;

    explicit frmVerfall(MemoSession &session, QWidget *parent = nullptr);

    // The dialog for the session's current element, modal over owner; refused with a message
    // when the user may not give the element an expiry.
    static void Show(MemoSession &session, QWidget *owner);

    // True while the dialog shows "<No expiry>": OK then removes the expiry.
    bool showsNoExpiry() const { return m_noExpiry; }

    std::array<QLabel *, 4> lblInfo{};
    QFrame *txtVerfall = nullptr;
    QStackedWidget *pnlVerfall = nullptr;
    QDateEdit *datVerfall = nullptr;
    QLabel *lblNoVerfall = nullptr;
    QToolButton *cmdNoVerfall = nullptr;
    QToolButton *cmdDropDown = nullptr;
    QComboBox *cboDelArt = nullptr;
    QLineEdit *txtVInf = nullptr;
    QLineEdit *txtStamp = nullptr;
    QLineEdit *txtUserName = nullptr;
    QLabel *lblStatus = nullptr;
    std::array<QPushButton *, 3> cmdAction{};

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createControls();
    void Form_Load();
    void ShowState(const QString &UserName);
    void showNoExpiryLabel(bool shown);
    void updateOk();
    int pickedDay() const;
    void datVerfall_Change();
    void cmdNoVerfall_Click();
    void cmdDropDown_Click();
    void showDatePicker();
    void openCalendar();
    void cmdAction_Click(int Index);
    void writeExpiry();

    MemoSession &m_session;
    QString m_elementId;
    bool m_noExpiry = false;
    bool m_hadExpiry = false; // the element had an expiry when the dialog opened
    bool m_filling = false;   // the dialog fills its own fields: no date change
};

} // namespace qx
