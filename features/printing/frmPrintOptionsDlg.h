// The page setup dialogs of calculation and code memos, on Qt's page setup dialog: the print
// margins, orientation and print options of the open memo (frmPageDlgGrd, frmPageDlgCode). Its
// tick box makes the values the user's standard for new memos of the kind, stored in the
// user's settings row before the dialog closes.
#pragma once

#include <memosession/MemoPageSetup.h>

#include <QObject>

#include <array>
#include <memory>

QT_BEGIN_NAMESPACE
class QCheckBox;
class QPageSetupDialog;
class QPrinter;
class QSpinBox;
QT_END_NAMESPACE

namespace qx {

class frmPrintOptionsDlg final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY(frmPrintOptionsDlg)

public:
    // The dialog of request.dialog (Calc or Code), filled from request.standard: the open
    // memo's print settings, or the kind's standard when no memo of the kind is shown.
    explicit frmPrintOptionsDlg(const MemoPageSetup::PageRequest &request,
                                QWidget *parent = nullptr);
    ~frmPrintOptionsDlg() override;

    // Shows the dialog modally for the memo session; see MemoPageSetup::ShowPageDialog.
    // OK with the tick box stores the standard first; a store that fails is reported and
    // keeps the dialog open.
    static MemoPageSetup::PageResult Run(MemoSession &session,
                                         const MemoPageSetup::PageRequest &request);

    QPageSetupDialog &dialog() const { return *m_dialog; }
    // "Save as standard for new Calculation Memos" (or Code Memos).
    QCheckBox *chkGlobalChange = nullptr;
    // Calculation memos: "Print Grid Lines", "Print Column Headers", "Print Line Numbers".
    QCheckBox *chkXLSPrintGrid = nullptr;
    QCheckBox *chkXLSPrintCols = nullptr;
    QCheckBox *chkXLSPrintRows = nullptr;
    // Code memos: "Print in color" and "Contrast:".
    QCheckBox *chkCodeColorPrint = nullptr;
    QSpinBox *txtCodeContrast = nullptr;

    // What the dialog's fields show now (margins in twips).
    MemoPageSetup::PrintOptions shownOptions() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createOptions();
    std::array<int, 4> shownMargins() const; // bottom, left, right, top
    // OK: true when the dialog may close (nothing to store, or stored).
    bool confirm(MemoSession &session);

    MemoPageSetup::PageRequest m_request;
    bool m_stored = false;
    std::unique_ptr<QPrinter> m_printer;
    std::unique_ptr<QPageSetupDialog> m_dialog;
};

} // namespace qx
