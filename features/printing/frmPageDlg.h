// The page setup dialogs of the memo window's command "PrintSetting", on Qt's page setup
// dialog: for text memos the paper, orientation and margins of the text page (frmPageDlg); for
// calculation and code memos the print margins, orientation and print options (frmPageDlgGrd,
// frmPageDlgCode). Its tick box makes the values the user's standard for new memos of the
// kind, stored in the user's settings row.
#pragma once

#include <memosession/MemoPageSetup.h>

#include <QObject>

#include <memory>

QT_BEGIN_NAMESPACE
class QCheckBox;
class QPageSetupDialog;
class QPrinter;
class QSpinBox;
QT_END_NAMESPACE

namespace qx {

class frmPageDlg final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY(frmPageDlg)

public:
    // The dialog of request.dialog, filled from the request: the text page, or the kind's
    // standard (the calculation and code editors keep no print settings of their own yet).
    explicit frmPageDlg(const MemoPageSetup::PageRequest &request, QWidget *parent = nullptr);
    ~frmPageDlg() override;

    // Shows the dialog modally for the memo session; see MemoPageSetup::ShowPageDialog.
    static MemoPageSetup::PageResult Run(MemoSession &session,
                                         const MemoPageSetup::PageRequest &request);

    QPageSetupDialog &dialog() const { return *m_dialog; }
    // "Save as standard for new Text Memos" (or Calculation, Code Memos).
    QCheckBox *chkGlobalChange = nullptr;
    // Calculation memos: "Print Grid Lines", "Print Column Headers", "Print Line Numbers".
    QCheckBox *chkXLSPrintGrid = nullptr;
    QCheckBox *chkXLSPrintCols = nullptr;
    QCheckBox *chkXLSPrintRows = nullptr;
    // Code memos: "Print in color" and "Contrast:".
    QCheckBox *chkCodeColorPrint = nullptr;
    QSpinBox *txtCodeContrast = nullptr;

    // What the dialog's fields show now, in twips.
    platform::PageSettings shownPage() const;
    MemoPageSetup::PrintOptions shownOptions() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createOptions();
    void validateInput();

    MemoPageSetup::PageRequest m_request;
    std::unique_ptr<QPrinter> m_printer;
    std::unique_ptr<QPageSetupDialog> m_dialog;
};

} // namespace qx
