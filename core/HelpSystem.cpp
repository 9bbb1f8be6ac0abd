#include "HelpSystem.h"
#include "FileHandlingDialogs.h"
#include "ProgramFolder.h"

#include <platform/runtime/ModalWait.h>

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QShortcut>

using namespace Qt::Literals::StringLiterals;

namespace qx::HelpSystem {

namespace {

// keep-in-sync: help-topics. The topic numbers the windows pass, and the page of each (the
// window's object name); the pages lie in res/help.
const struct
{
    int topic;
    const char16_t *page;
} Pages[] = {
        {1, u"frmAbout"},
        {6, u"frmPasswort"},
        {8, u"frmPageDlg"},
        {12, u"frmSuchAssist"},
        {14, u"frmVorlagenDetails"},
        {15, u"frmOpenSQLDB"},
        {16, u"wizNewDB"},
        {17, u"frmRechte"},
        {19, u"frmDlgRowColIns"},
        {21, u"wizImport"},
        {23, u"wizExport"},
        {1090, u"frmEinstellungen"},
        {1120, u"frmMoveCopy"},
        {1160, u"frmKeywords"},
        {1170, u"frmKommentarMemo"},
        {1180, u"frmVerfall"},
        {1250, u"frmHyperlink"},
        {1300, u"frmPDFOptions"},
        {1310, u"frmPrintExpSel"},
        {1330, u"frmText2Table"},
        {1340, u"frmMwStCalc"},
        {1350, u"MemoLinksPane"},
};

const char16_t MainPage[] = u"frmMDI";

// The modal dialog that takes the input now, or the last wait shown without a modal loop of
// its own (an answerer's).
QWidget *holdingDialog()
{
    if (QWidget *modal = QApplication::activeModalWidget())
        return modal;
    const QList<platform::ModalWait::OpenWait> waits = platform::ModalWait::OpenWaits();
    for (auto it = waits.crbegin(); it != waits.crend(); ++it) {
        if (it->dialog && it->dialog->isVisible())
            return it->dialog;
    }
    return nullptr;
}

} // namespace

QString HelpFolder()
{
    return Global::ProgramFolder() + u"/res/help"_s;
}

QString HelpPage(int topicId)
{
    QString page = QString::fromUtf16(MainPage);
    for (const auto &entry : Pages) {
        if (entry.topic == topicId)
            page = QString::fromUtf16(entry.page);
    }
    return HelpFolder() + u'/' + page + u".html"_s;
}

void ShowHelp(int topicId, const QString &window)
{
    Q_UNUSED(window)
    // A missing page or one no program opens is said as for any file that cannot be opened.
    FileHandling::ShellRunFile(HelpPage(topicId));
}

bool HelpKey(QKeyEvent *event, int topicId)
{
    if (event->key() != Qt::Key_F1)
        return false;
    event->accept();
    ShowHelp(topicId, u"Main"_s);
    return true;
}

bool PassHelpKeyOn(QShortcut &shortcut)
{
    QWidget *dialog = holdingDialog();
    const auto *owner = qobject_cast<QWidget *>(shortcut.parent());
    if (!dialog || (owner && dialog == owner->window()))
        return false;
    QWidget *focus = dialog->focusWidget();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    // A key sent is offered to the shortcuts first: this one stands aside meanwhile.
    shortcut.setEnabled(false);
    QApplication::sendEvent(focus ? focus : dialog, &press);
    shortcut.setEnabled(true);
    return true;
}

} // namespace qx::HelpSystem
