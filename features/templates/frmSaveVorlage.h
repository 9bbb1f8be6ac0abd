// The save-as-template dialog: the open memo of the memo window as a template file under a
// title and a group, a new group made on the way. The templates panel opens it with "Add".
#pragma once

#include <QDialog>
#include <QPointer>

#include <array>

QT_BEGIN_NAMESPACE
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
QT_END_NAMESPACE

namespace qx {

class TemplatesPanelHost;

class frmSaveVorlage final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY(frmSaveVorlage)

public:
    frmSaveVorlage(TemplatesPanelHost &host, QWidget *parent = nullptr);
    ~frmSaveVorlage() override;

    // Shows the dialog modally with sGruppe preselected when it is a group. On success it
    // calls QuellForm's Init with group "|" title. sOldName is always empty: templates are
    // renamed in the details dialog.
    void Init(QObject *QuellForm, const QString &sGruppe, const QString &sOldName);

    std::array<QLabel *, 2> lblInf{};
    QLineEdit *txtBez = nullptr;
    QComboBox *cboGruppe = nullptr;
    std::array<QRadioButton *, 2> optAuswahl{};
    std::array<QPushButton *, 3> cmdAktion{};

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createControls();
    void updateOk();
    void cmdOK_Click();
    bool saveTemplate();

    TemplatesPanelHost &m_host;
    QPointer<QObject> m_quellForm;
};

} // namespace qx
