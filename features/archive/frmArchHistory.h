// The archive entry window: the facts of one archived document, its check-in and check-out
// history, and its comment, which a click on it edits.
#pragma once

#include <QDialog>
#include <QString>

#include <array>
#include <functional>

QT_BEGIN_NAMESPACE
class QGroupBox;
class QLabel;
class QPushButton;
QT_END_NAMESPACE

namespace qx {

class TWXLineHover;
struct MemoSession;

namespace platform {
class ReportList;
}

class frmArchHistory final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY(frmArchHistory)

public:
    // session holds the entry; refillList runs after the comment was stored.
    frmArchHistory(QWidget *owner, MemoSession &session, std::function<void()> refillList);

    // The entry shown, and the document's name as the attachment list shows it.
    QString ArchID;
    QString Tag;

    QLabel *lblDB = nullptr;
    QLabel *lblMemo = nullptr;
    std::array<QGroupBox *, 2> fraInf{};
    QLabel *lblCreateDate = nullptr;
    QLabel *lblCreateBy = nullptr;
    QLabel *lblStatus = nullptr;
    QLabel *lblFileTyp = nullptr;
    QLabel *lblFileSize = nullptr;
    TWXLineHover *hovInf = nullptr;
    platform::ReportList *rctRep = nullptr;
    QPushButton *cmdOK = nullptr;

    // The comment shown, "-" for none.
    void setComment(const QString &comment);
    // The comment dialog on the shown comment; a change is stored and shown.
    void editComment();

    // Widens the history's columns to show its dates and each of the actions unshortened.
    void fitColumns(const QStringList &actions);

    // "1,023 Byte" below 1024 bytes, else whole KB ("1,024 KB").
    static QString SizeText(qint64 bytes);

protected:
    // Only "&OK" and the close box end the window; Esc is not bound.
    void keyPressEvent(QKeyEvent *event) override;

private:
    void createControls();
    // Any button edits the comment.
    void hovInf_MouseDown(qint16 &Button, qint16 &Shift, float &X, float &Y);

    MemoSession &m_session;
    std::function<void()> m_refillList;
};

} // namespace qx
