// The export wizard: the export type, the memos of a folder ticked in a tree, the output
// formats and the destination, a summary, and the run with its progress and error log. A
// Report Export gathers the text memos into one document; a Structured Export writes one file
// per memo and one folder per folder.
#pragma once

#include "ExportEditorErrors.h"
#include "FolderElements.h"
#include "StructuredExport.h"

#include <platform/treeview/TreeChecks.h>

#include <QDialog>
#include <QList>
#include <QPointer>
#include <QString>

#include <array>

QT_BEGIN_NAMESPACE
class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
QT_END_NAMESPACE

namespace qx {

class TWXLineHover;
class TWXProgress;
struct MemoSession;

namespace platform {
class TextControl;
class TreeView;
} // namespace platform

class wizExport final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY(wizExport)

public:
    // The memo window's session and the folder (or the root) to export.
    struct Folder
    {
        MemoSession *session = nullptr;
        QString Key;
        QString Text;
    };

    explicit wizExport(Folder folder, QWidget *parent = nullptr);
    ~wizExport() override;

    // Shows the wizard modally; returns once it has closed.
    static void Run(Folder folder, QWidget *parent);

    enum Page : int { Welcome, Type, Memos, Destination, Summary, Progress };
    int page() const;

    QStackedWidget *pages = nullptr;
    QCheckBox *chkInfo = nullptr;
    std::array<QRadioButton *, 2> optTyp{};
    platform::TreeView *treTree = nullptr;
    QLabel *lblInf1 = nullptr;
    QLabel *lblContents = nullptr; // "Contents:" over cboVerzeichnis
    QLabel *lblOptions = nullptr;  // "Export Options:" over the check boxes
    TWXLineHover *hovPfad = nullptr;
    QComboBox *cboVerzeichnis = nullptr;
    QCheckBox *chkPageNo = nullptr;
    QCheckBox *chkPageBreak = nullptr;
    QWidget *grpFormat = nullptr;
    std::array<QRadioButton *, 6> optTX{};
    std::array<QRadioButton *, 4> optSpr{};
    QRadioButton *optCode = nullptr;
    QRadioButton *optPDF = nullptr;
    std::array<QLabel *, 5> lblAssist{};
    QLabel *lblProgressTitle = nullptr; // "Export in progress...", then "The export is completed."
    TWXLineHover *hovD = nullptr;
    TWXProgress *prgs = nullptr;
    QLabel *lblImpErr = nullptr;
    QPlainTextEdit *txtErr = nullptr;
    QPushButton *cmdCopy2Clp = nullptr;
    QLabel *lblCloseHint = nullptr;
    // 0 Cancel/Close, 1 Back, 2 Next, 3 Finish, 4 Help.
    std::array<QPushButton *, 5> cmdAction{};
    platform::TextControl *txText = nullptr;
    // The editors of the input fields of the memo in txText (the control deletes them).
    QList<QPointer<platform::TextControl>> txIns;

    static constexpr int Unchecked = 23;
    static constexpr int PartlyChecked = 24;
    static constexpr int Checked = 25;

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void createPages();
    QWidget *createDestinationPage();
    void Form_Load();
    bool isReport() const;
    bool destinationChosen() const;
    void showPage(int page);
    void forward();
    bool rebuildForType();
    FolderElements::Source source() const;
    void treTree_Expand(const platform::TreeNode &node);
    void toggle(const platform::TreeNode &node);
    void chooseDestination();
    void fillSummary();
    void writeSetting(const QString &key, int value);
    QString textExtension() const;
    int textFormat() const;

    void CollectCheckedNodes(const platform::TreeNode &node);
    QList<StructuredExport::ExportItem> collect();
    void RunStructuredExport();
    void RunReportExport();
    // calcErrors and otherErrors are parts of errorCount; the rest are text memos' failures.
    void endOfRun(int errorCount, const QString &log, int calcErrors = 0, int otherErrors = 0);
    void txText_Error(int number, const QString &description, bool &cancelDisplay);
    void txText_InputFieldWindowWanted(int fieldId, QWidget *&window);

    Folder m_folder;
    QString m_builtFor; // "True" report, "False" structured, "" not yet
    QString m_reportFile;
    bool m_running = false;
    bool m_skipNextMouseUp = false;
    bool m_pressOnPictures = false; // the last left press hit a node's pictures
    platform::TreeChecks m_checks{{Unchecked, PartlyChecked, Checked}};
    QList<StructuredExport::ExportItem> m_items;
    int m_currentIndex = 0; // the item being exported
    ExportEditorErrors m_editorErrors{ExportEditorErrors::Structured};
};

} // namespace qx
