// The comment editor: shows one comment of an element with who wrote and changed it when, and
// lets its author change it. The caller fills it, shows it, reads Tag ("x": nothing to store)
// and the text, and throws it away; the window itself stores nothing.
#pragma once

#include <QDialog>

#include <array>

QT_BEGIN_NAMESPACE
class QLabel;
class QPushButton;
QT_END_NAMESPACE

namespace qx {

class LimitedTextEdit;

class frmKommentarMemo final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY(frmKommentarMemo)

public:
    explicit frmKommentarMemo(QWidget *parent = nullptr);

    // The text as stored (the Tag of txt): "&Save" is enabled while txt differs from it.
    QString txtTag;
    // "x" once the window was left without saving.
    QString Tag;

    // Shows or hides the row of the last change (lblInf 2 and lblLastEdit) or of its user
    // (lblInf 3 and lblLastUsr).
    void showLastEdit(bool shown);
    void showLastUser(bool shown);
    // Another user's comment: read-only on grey, without "&Save".
    void makeReadOnly();

    LimitedTextEdit *txt = nullptr;
    std::array<QLabel *, 4> lblInf{};
    QLabel *lblFirstEdit = nullptr;
    QLabel *lblFirstUsr = nullptr;
    QLabel *lblLastEdit = nullptr;
    QLabel *lblLastUsr = nullptr;
    std::array<QPushButton *, 3> cmdAction{};

public Q_SLOTS:
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void createControls();
    void txt_Change();
    void cmdAction_Click(int Index);
};

} // namespace qx
