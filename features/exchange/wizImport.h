// The import wizard: file types, the folders and documents of one volume, a summary, and the
// run page on which the chosen documents become folders and memos below the memo window's
// current folder.
#pragma once

#include "ImportSelectionTree.h"

#include <memosession/MemoContent.h>

#include <QDialog>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;

namespace qx {

class ImportWizardHost;
class TWXProgress;
struct MemoSession;

namespace platform {
class TreeView;
}

class wizImport final : public QDialog
{
    Q_OBJECT

public:
    enum Page { WelcomePage, TypePage, FolderPage, SummaryPage, RunPage };
    enum Button { CancelButton, BackButton, NextButton, FinishButton };

    wizImport(ImportWizardHost &host, QWidget *parent = nullptr);
    ~wizImport() override;

    // The page set-up that imported code memos take.
    MemoContent::CodeMemoHeader CodeImportString;

    // The volumes offered: the home folder first, then the mounted ones.
    static QList<QPair<QString, QString>> Volumes();

    QPushButton *cmdWiz[4] = {};
    QCheckBox *chk[5] = {};
    QComboBox *Drive = nullptr;
    platform::TreeView *treTree = nullptr;
    QStackedWidget *tabTab = nullptr;
    QLabel *lblHeader = nullptr;
    QPlainTextEdit *txtErr = nullptr;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    void build();
    void Form_Load();
    void cmdWiz_Click(int index);
    void typeClicked(int index);
    void updateNextForTypes();
    void PrepareFolderPage();
    bool PrepareSummary();
    void RunImport();
    void wizardStep(int index);
    void endFailedRun();
    void Drive_Change();
    void showPage(int page);
    void showHelp();
    QString typeExtensions(int index) const;

    ImportWizardHost &m_host;
    MemoSession &m_memo;
    ImportSelectionTree *m_tree = nullptr;
    ImportSelectionTree::Gathered m_gathered;
    QString m_textExtensions;
    bool m_loading = true;
    bool m_running = false;
    bool m_ran = false;
    QCheckBox *chkInfo = nullptr;
    QCheckBox *chkDisplayNoErrors = nullptr;
    QFrame *lblSammelInfo = nullptr;
    QLabel *hovGet = nullptr;
    QLabel *lblTop = nullptr;
    QLabel *lblSummary = nullptr;
    QLabel *lblCount[5] = {};
    QLabel *lblTotal = nullptr;
    QLabel *hovZiel = nullptr;
    QLabel *hovD = nullptr;
    QLabel *lblZ = nullptr;
    QLabel *lblResult = nullptr;
    TWXProgress *prgs = nullptr;
    QPushButton *cmdHelp = nullptr;
    QPushButton *cmdCopy2Clp = nullptr;
};

// The File menu's "ImportAssist": the wizard for the memo window, modal.
void StartImportAssistent(ImportWizardHost &host);

} // namespace qx
