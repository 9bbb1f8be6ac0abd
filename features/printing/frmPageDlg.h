// " Page Setup for Text Memos": paper size, orientation and margins of the open text memo,
// with a sample page laid out as the fields say. Its tick box makes the page the user's
// standard for new text memos, stored in the user's settings row before the dialog closes.
#pragma once

#include <memosession/MemoPageSetup.h>

#include <platform/textcontrol/PageSettings.h>

#include <QDialog>
#include <QString>

#include <array>

QT_BEGIN_NAMESPACE
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
QT_END_NAMESPACE

namespace qx {

namespace platform {
class TextControl;
}

class frmPageDlg final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY(frmPageDlg)

public:
    // The paper list's entries, in twips, portrait.
    struct Paper
    {
        QString name;
        int width;
        int height;
        int sampleGrowth; // pixels the sample page grows by (shrinks when negative)
    };
    static const std::array<Paper, 7> &PaperList();
    // The list entry of a page of width x height twips: each side within 9 twips of an entry,
    // upright first, then turned (but Legal); any other size is "Legal".
    static int SelectPaperEntry(int width, int height);
    // A margin text as the user left it, cleaned up: the listed signs and letters removed, a
    // number of 0 or below or of 40 cm and more made zero, two decimals (three for inches).
    static QString CleanMarginText(const QString &text);

    // The dialog for request.textPage (unchanged here) and the session's standard.
    frmPageDlg(MemoSession &session, const MemoPageSetup::PageRequest &request, QWidget *parent);
    ~frmPageDlg() override;

    // Shows the dialog modally; see MemoPageSetup::ShowPageDialog.
    static MemoPageSetup::PageResult Run(MemoSession &session,
                                         const MemoPageSetup::PageRequest &request);

    // The page the sample shows, as OK takes it.
    platform::PageSettings samplePage() const;

    QComboBox *cboPaperSize = nullptr;
    QLineEdit *txtPaperWidth = nullptr; // hidden; twips
    QLineEdit *txtPaperHeight = nullptr;
    QLineEdit *txtLeftMargin = nullptr;
    QLineEdit *txtTopMargin = nullptr;
    QLineEdit *txtRightMargin = nullptr;
    QLineEdit *txtBottomMargin = nullptr;
    std::array<QRadioButton *, 3> optOrientation{}; // 1 portrait, 2 landscape
    platform::TextControl *txTest = nullptr;
    QLabel *lblErr = nullptr;
    QCheckBox *chkGlobalChange = nullptr;
    QPushButton *btnOK = nullptr;
    std::array<QPushButton *, 2> cmdAction{}; // Cancel, Help
    // True once OK stored the standard.
    bool GlobalSettingsChanged = false;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void createControls();
    void load(const platform::PageSettings &page);
    QString sampleText() const;
    void cboPaperSize_Click();
    void optOrientation_Click(int index);
    bool ValidateInput();
    void ApplyToPreview();
    // The sample text, as much of it as the sample's first page holds.
    void showFirstPageOnly();
    void btnOK_Click();
    platform::PageSettings fieldPage() const;
    void resizeSample(int entry);

    MemoSession &m_session;
    const MemoPageSetup::PageRequest m_request;
    int m_sampleHeight = 0; // as designed
};

} // namespace qx
