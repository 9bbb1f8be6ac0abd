// "Create Link": the modal dialog that inserts a web, e-mail, file, folder or memo link into
// the current element of the memo window. The caller fills the address and the title, Init
// labels the dialog for the kind and shows it; OK hands kind, address and title on.
#pragma once

#include <QDialog>

#include <array>
#include <functional>

QT_BEGIN_NAMESPACE
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;
QT_END_NAMESPACE

namespace qx {

class frmHyperlink final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY(frmHyperlink)

public:
    // frmMemo.LinkInsert of the current memo window: false when it inserted nothing (it told
    // the user why), and the dialog stays open.
    using Inserter = std::function<bool(const QString &sTyp,
                                        const QString &sLink,
                                        const QString &sBez,
                                        bool IsMemoLink)>;

    explicit frmHyperlink(Inserter insert, QWidget *parent = nullptr);

    // Labels the dialog for the kind ("LinkURL", "LinkEMail", "LinkFile", "LinkFolder",
    // "LinkQXkit"; any other keeps the design labels) and shows it modally.
    void Init(const QString &sLinkTyp);
    // The whole use: a fresh dialog with the fields filled, labelled and shown.
    static void Show(const QString &kind,
                     const QString &address,
                     const QString &title,
                     const Inserter &insert,
                     QWidget *parent);

    std::array<QLineEdit *, 2> txtLink{}; // 0 the address, 1 the title
    std::array<QLabel *, 4> lblInfo{};
    QCheckBox *chkRelPath = nullptr;
    QFrame *fraBezPart = nullptr;
    std::array<QPushButton *, 3> cmdAction{}; // OK, Cancel, Help
    // The address part that the title panel covers for a memo link.
    QWidget *fraAddressPart = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createControls();
    void Form_Activate();
    void txtLink_GotFocus(int Index);
    void txtLink_LostFocus();
    void txtLink_Change();
    void chkRelPath_Click();
    void cmdAction_Click(int Index);

    Inserter m_insert;
    QString m_kind;
};

} // namespace qx
