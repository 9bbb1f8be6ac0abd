/*
 * Asks the user for the path of a memo database and hands it back as text; the file itself is
 * neither opened nor created.
 */
#include "MemoDatabaseFileDialog.h"

#include <core/MainWindowHook.h>
#include <platform/runtime/ModalWait.h>

#include <QFileDialog>

using namespace Qt::Literals::StringLiterals;

namespace qx {

QString ShowMemoDatabaseDialog(bool isOpen, const QString &folder, const QString &title)
{
    QFileDialog dialog(Global::MainWindow(), title, folder, QString::fromUtf16(MemoDatabaseFilter));
    dialog.setObjectName(u"comDlg"_s);
    // Our own dialog, so that tests can fill it in like a user.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(isOpen ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    // ExistingFile refuses a name that is not there, AnyFile accepts a new one.
    dialog.setFileMode(isOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    if (!isOpen)
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (platform::ModalWait::Exec(dialog, u"filedialog"_s) != QDialog::Accepted)
        return {};
    // value(0) gives an empty string for an empty list, so no index check is needed.
    return dialog.selectedFiles().value(0);
}

} // namespace qx
