// The wizard that registers a new server memo database for the current user.
#pragma once

#include "ServerUser.h"

#include <QDialog>

#include <array>

QT_BEGIN_NAMESPACE
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QVBoxLayout;
QT_END_NAMESPACE

namespace qx::platform::ado {
class Connection;
}

namespace qx {

class TWXFrame;

class wizNewDB final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY(wizNewDB)

public:
    wizNewDB(platform::ado::Connection &conn, ServerUser user, QWidget *parent = nullptr);
    ~wizNewDB() override;

    // Shows the wizard modally over parent.
    static void Init(platform::ado::Connection &conn, const ServerUser &user, QWidget *parent);

    // Writes the catalogue row, its group rows and its table family; false (with the reason in
    // the error line) when that failed or was refused.
    bool CreateDatabase();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void createControls();
    TWXFrame *headingFrame(int index, const QString &caption, QWidget *page);
    void fillWelcomePage(QVBoxLayout &page);
    void fillKindPage(QVBoxLayout &page);
    void fillDataPage(QVBoxLayout &page);
    void fillSummaryPage(QVBoxLayout &page);
    void Form_Load();
    void cmdWiz_Click(int index);
    bool leavePage2();
    void showPage(int page);
    void finish();

    platform::ado::Connection &m_conn;
    ServerUser m_user;

    QStackedWidget *tabTab = nullptr;
    std::array<TWXFrame *, 4> fraTop{};
    QCheckBox *chkInfo = nullptr;
    std::array<QRadioButton *, 2> optDBTyp{};
    QLineEdit *txtDBName = nullptr;
    QLineEdit *txtDBInf = nullptr;
    QLineEdit *txtPWD = nullptr;
    QLineEdit *txtPWDWdh = nullptr;
    std::array<QLabel *, 3> lblAssist{};
    QLabel *picOK = nullptr;
    QLabel *PicErr = nullptr;
    QLabel *lblSummary = nullptr;
    QLabel *lblErr = nullptr;
    std::array<QPushButton *, 4> cmdWiz{};
    QPushButton *cmdHelp = nullptr;
};

} // namespace qx
