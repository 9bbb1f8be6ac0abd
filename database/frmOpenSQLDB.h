// The dialog of the server memo databases a user may open: open, edit, delete, create.
#pragma once

#include "ServerCatalogue.h"
#include "ServerUser.h"

#include <core/modMouseOut.h>

#include <QDialog>
#include <QList>

#include <array>
#include <functional>

QT_BEGIN_NAMESPACE
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;
QT_END_NAMESPACE

namespace qx {

// What the dialog needs of the layers above it, set by the caller.
struct CatalogueHooks
{
    // Opens database id (frmMDI.OpenSQLMemoDB): 0 not available or no access, 1 password not
    // confirmed, 2 opened.
    std::function<int(int id)> OpenSQLMemoDB;
    // Makes the memo window that shows database id the current one; false when there is none.
    std::function<bool(int id)> ActivateOpenMemoWindow;
    // Asks for the password of the database (title, id) and checks it; true when confirmed.
    // Unset: a password box checked against the catalogue.
    std::function<bool(const QString &title, int id)> ConfirmPassword;
    // The network start when there is no central connection yet (Global.ConnectSQLMemoDB).
    std::function<void()> ConnectSQLMemoDB;
};

class frmOpenSQLDB final
    : public QDialog
    , public MouseOutForm
{
    Q_OBJECT
    Q_DISABLE_COPY(frmOpenSQLDB)

public:
    frmOpenSQLDB(ServerUser user, CatalogueHooks hooks, QWidget *parent = nullptr);
    ~frmOpenSQLDB() override;

    // Shows the dialog modally over parent (the router's "OpenSQLDB").
    static void Init(const ServerUser &user, const CatalogueHooks &hooks, QWidget *parent);

    // False when loading ended because the login was refused: the dialog is not to be shown.
    bool loaded() const { return m_loaded; }
    // The mouse-leave notice of the tab labels: -3 takes the underline off the label that
    // the pointer was over last.
    void FlashEvent(int hwnd1, int Item) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void createControls();
    void createTabBar();
    void createList();
    void createDetails();
    QHBoxLayout *createButtons();
    void Form_Load();
    void FillList();
    void AddListRecord(const CatalogueEntry &entry);
    const CatalogueEntry *focusedEntry() const;
    void rctDB_SelectionChanged();
    void ShowTab(int index);
    void updateSaveButton();
    void cmdOpen_Click();
    void cmdSave_Click();
    void cmdDelDB_Click();
    void cmdNewDB_Click();
    bool confirmPassword(const CatalogueEntry &entry);

    ServerUser m_user;
    CatalogueHooks m_hooks;
    QList<CatalogueEntry> m_entries;
    bool m_loaded = true;
    bool m_passwordEdited = false;
    int m_detailsId = 0;
    int m_underlinedTab = -1;

    QWidget *picBottom = nullptr;
    std::array<QLabel *, 2> lblTab{};
    std::array<QLabel *, 2> lblInfo{};
    QStackedWidget *m_pages = nullptr;
    QTreeWidget *rctDB = nullptr;
    QWidget *fraDetails = nullptr;
    QLineEdit *txtBez = nullptr;
    QLineEdit *txtPWD = nullptr;
    QLineEdit *txtPWDWdh = nullptr;
    QLineEdit *txtMInf = nullptr;
    std::array<QRadioButton *, 2> optDBTyp{};
    std::array<QLabel *, 2> picChk{};
    QLabel *lblCreated = nullptr;
    QPushButton *cmdDelDB = nullptr;
    QPushButton *cmdSave = nullptr;
    QPushButton *cmdNewDB = nullptr;
    std::array<QPushButton *, 3> cmdAction{};
};

} // namespace qx
