// The window in which the message box control shows a box: buttons, message, icon, details
// pane, copy/send button, do-not-show-again check box and the countdown. MsgBoxEx fills it.
#pragma once

#include "MsgBoxLayout.h"

#include <QDialog>
#include <QList>
#include <QString>

#include <array>
#include <functional>

QT_BEGIN_NAMESPACE
class QCheckBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QTimer;
QT_END_NAMESPACE

namespace qx {

class TWXHTML;

class frmMsgBoxIe final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY(frmMsgBoxIe)

public:
    using HelpOpener = std::function<void(const QString &helpFile, int context)>;

    // The window as designed: every control hidden, captions and tags empty.
    explicit frmMsgBoxIe(QWidget *parent = nullptr);

    QPushButton *cmdSys(int index) const { return m_cmdSys[size_t(index)]; }
    QLabel *lblMsg() const { return m_lblMsg; }
    QLabel *ImIco() const { return m_ImIco; }
    QPushButton *cmdDetail() const { return m_cmdDetail; }
    QPushButton *cmdCopier() const { return m_cmdCopier; }
    QCheckBox *chkMsg() const { return m_chkMsg; }
    TWXHTML *txtDetail() const { return m_txtDetail; }
    QTimer *Timer1() const { return m_Timer1; }

    // Gives button index the Tag of a button of the set: its result code as decimal text (the
    // help button: its caption). A result code is also published for tests that answer boxes.
    void setButtonTag(int index, const QString &tag);
    // The icon shown; ImIco takes the picture's size, its design size without an image.
    void setIconPicture(const QPixmap &picture);

    // A control's (or the timer's) Tag text.
    static QString Tag(const QObject *object);
    static void setTag(QObject *object, const QString &tag);
    // The window's own Tag: the text the countdown display is built on.
    QString windowTag() const { return m_Tag; }
    void setWindowTag(const QString &tag) { m_Tag = tag; }

    // Gives w tab index 0: it moves to the front of the tab order and gets the focus at show.
    void setTabIndexZero(QWidget *w);
    QWidget *tabIndexZero() const { return m_tabOrder.value(0); }

    // The message label's caption as the layout made it, line breaks as CR LF.
    QString lblMsgCaption() const { return m_lblMsgCaption; }
    void setLblMsgCaption(const QString &caption);

    // The geometry model in twips; applyGeometry() moves the widgets to it.
    MsgBoxGeometry &geometryModel() { return m_geometry; }
    void applyGeometry();

    // One countdown step (what the 1000 ms timer runs); tests drive the clock through it.
    void Timer1_Timer();
    // A request to unload the window; refused while the box's result is 0.
    bool requestUnload();

    // The help request of the help button: file and context.
    static void SetHelpOpener(HelpOpener opener);

    void setVisible(bool visible) override;
    void done(int result) override;
    void reject() override;

protected:
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    void createControls();
    void Form_Activate();
    void RemoveCloseCommand();
    void KeepOnTop(bool OnTop);
    void cmdSys_Click(int index);
    void chkMsg_Click();
    // Shown, or grown by its details, the box moves as far as it must to stay on its screen.
    void keepOnScreen();
    void cmdDetail_Click();
    void cmdCopier_Click();
    void txtDetail_HyperlinkClick(const QString &sID, const QString &Href);
    QString reportText() const;
    void applyTabOrder();

    std::array<QPushButton *, 4> m_cmdSys{};
    QScrollArea *m_msgView = nullptr;
    QLabel *m_lblMsg = nullptr;
    QLabel *m_ImIco = nullptr;
    QPushButton *m_cmdDetail = nullptr;
    QPushButton *m_cmdCopier = nullptr;
    QCheckBox *m_chkMsg = nullptr;
    TWXHTML *m_txtDetail = nullptr;
    QTimer *m_Timer1 = nullptr;

    QString m_Tag;
    QString m_lblMsgCaption;
    QList<QWidget *> m_tabOrder;
    MsgBoxGeometry m_geometry;
};

} // namespace qx
