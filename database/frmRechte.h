// The rights dialog: who may do what with one element of a server memo database.
#pragma once

#include "ElementRights.h"
#include "RightsWriter.h"

#include <QDialog>
#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <vector>

QT_BEGIN_NAMESPACE
class QCheckBox;
class QLabel;
class QLayout;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTreeWidget;
class QFrame;
QT_END_NAMESPACE

namespace qx::platform::ado {
class Connection;
}

namespace qx {

// One group or user of the installation and, when it has one, its rights row on the element.
struct RightsEntry
{
    QString RowID; // empty: no row
    QString GrpID;
    QString UserID;
    QString DisplayName;
    bool Active = true;
    ElementRights::UserRights rights;
};

class frmRechte final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY(frmRechte)

public:
    // What the dialog works on: the current memo window's element and the central connection.
    struct Element
    {
        QString id;
        QString title;
        int typ = 10;
    };

    frmRechte(platform::ado::Connection &conn,
              const QString &memoTable,
              Element element,
              ElementRights::RightsHolder currentUser,
              QWidget *parent = nullptr);
    ~frmRechte() override;

    // Shows the dialog modally; on close after a save, reopenElement lets the memo window
    // evaluate the new rights.
    static int Init(platform::ado::Connection &conn,
                    const QString &memoTable,
                    Element element,
                    ElementRights::RightsHolder currentUser,
                    const std::function<void()> &reopenElement,
                    QWidget *parent);

    bool CanChange() const { return m_canChange; }
    bool Changed() const { return m_changed; }
    bool ReloadOnClose() const { return m_reloadOnClose; }

    bool SaveRights();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // One line of a list: the entry's columns and the mark of the last move.
    struct Record
    {
        QString rowId;
        QString holderId;
        int typ = 0; // 0 group, 1 user
        QString name;
        bool active = true;
        ElementRights::UserRights rights;
        bool marked = false;
        bool shown = true;
    };

    void createControls();
    QWidget *createRightsPage();
    void createLists();
    QLayout *createMoveButtons();
    QLayout *createRightBoxes();
    QWidget *createInfoPage();
    QLayout *createButtons();
    void createWaitPanel();
    void Form_Load();
    void loadEntries();
    void readElementRows();
    void placeEntries();
    void showRightsState();
    void RefreshList(int index);
    void MoveEntries(int index);
    void fillCheckBoxes();
    void applyReadRule(int changedBox);
    void writeBoxToSelection(int box);
    void applyFilter();
    void fillInfoPage();
    void setBoxEnabled(bool fullAccessEnabled);
    QList<int> selectedRecords(int index) const;
    QList<RightsAssignment> assignments() const;

    void cmdMove_Click(int index);
    void chkRecht_Click(int index);
    void rep_GotFocus(int index);
    void rep_SelectionChanged(int index);
    void lstInfGrp_Click();
    void tabEdit_Click(int page);

    platform::ado::Connection &m_conn;
    QString m_memoTable;
    Element m_element;
    ElementRights::RightsHolder m_user;
    std::unique_ptr<RightsWriter> m_writer;
    std::vector<RightsEntry> Entries;
    std::array<std::vector<Record>, 2> m_records;
    bool m_canChange = false;
    bool m_changed = false;
    bool m_reloadOnClose = false;
    bool m_filling = false;

    QTabWidget *tabEdit = nullptr;
    std::array<QTreeWidget *, 2> rep{};
    std::array<QLabel *, 2> m_emptyText{};
    std::array<QCheckBox *, 6> chkRecht{};
    std::array<QPushButton *, 4> cmdMove{};
    std::array<QRadioButton *, 3> optFilter{};
    QLabel *lblInf0 = nullptr;
    QLineEdit *txtFilter = nullptr;
    QCheckBox *chkForAll = nullptr;
    QLabel *lblCanChange = nullptr;
    QFrame *pnlWait = nullptr;
    QProgressBar *prgs = nullptr;
    QLineEdit *txtInfLogin = nullptr;
    QListWidget *lstInfGrp = nullptr;
    QListWidget *lstInfUsr = nullptr;
    QPushButton *cmdSaveClose = nullptr;
    QPushButton *cmdSave = nullptr;
    QPushButton *cmdCancel = nullptr;
    QPushButton *cmdHelp = nullptr;
};

} // namespace qx
