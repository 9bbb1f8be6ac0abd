// "PDF Export Security Settings": the password to open an exported PDF, the authorization
// password that guards its permissions, and the permissions, shown from and written into the
// PDF protection of the text editor that writes the PDF.
#pragma once

#include <QDialog>

QT_BEGIN_NAMESPACE
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
QT_END_NAMESPACE

namespace qx::platform {
class TextControl;
}

namespace qx {

class frmPDFOptions final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY(frmPDFOptions)

public:
    // Shows the dialog modally for editor's PDF protection; true when it was closed with OK,
    // after the protection was written; false leaves the protection as it was.
    static bool Init(platform::TextControl &editor);

    explicit frmPDFOptions(platform::TextControl &editor, QWidget *parent = nullptr);

    QCheckBox *chkUserPassword = nullptr;
    QLineEdit *txtUserPassword = nullptr;
    QCheckBox *chkMasterPassword = nullptr;
    QLineEdit *txtMasterPassword = nullptr;
    QComboBox *cboPrinting = nullptr;
    QComboBox *cboChangesAllowed = nullptr;
    QCheckBox *chkAllowExtractContents = nullptr;
    QCheckBox *chkAllowContentAccessibility = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdCancel = nullptr; // cmdAction(0)
    QPushButton *cmdHelp = nullptr;   // cmdAction(1)

    // The permission flags the controls stand for.
    int shownPermissions() const;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void createControls();
    void Form_Load();
    void chkUserPassword_Click();
    void chkMasterPassword_Click();
    void enablePermissions(bool on);
    void cmdOK_Click();
    void refuse(const QString &prompt);

    platform::TextControl &m_editor;
};

} // namespace qx
