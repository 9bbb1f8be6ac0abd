/*
 * Lets the user pick a directory in Qt's own dialog and keeps it for ReturnPath; Show clears the
 * previous path first, so a cancel leaves it empty, which ReturnPath then records in
 * m_cancelError.
 */
#include "BrowseFolderDLG.h"

#include <platform/runtime/ModalWait.h>
#include <platform/runtime/WindowHandle.h>

#include <QFileDialog>
#include <QLabel>

using namespace Qt::Literals::StringLiterals;

namespace qx {

QString BrowseFolderDLG::ReturnPath()
{
    if (m_path.isEmpty()) {
        m_cancelError = true;
        return {};
    }
    return m_path.endsWith(u'/') ? m_path : m_path + u'/';
}

bool BrowseFolderDLG::Show()
{
    QFileDialog dialog(platform::WindowOf(m_owner));
    dialog.setObjectName(u"BrowseFolderDLG"_s);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    dialog.setLabelText(QFileDialog::LookIn, m_prompt);
    if (auto *lookIn = dialog.findChild<QLabel *>(u"lookInLabel"_s))
        lookIn->setTextFormat(Qt::PlainText);

    m_path.clear();
    if (platform::ModalWait::Exec(dialog, u"folderdialog"_s) == QDialog::Accepted) {
        const QString chosen = dialog.selectedFiles().value(0);
        // Cuts at the first NUL; without one, indexOf gives -1 and left(-1) keeps the whole
        // string.
        m_path = chosen.left(chosen.indexOf(QChar(u'\0')));
    }
    return !m_path.isEmpty();
}

} // namespace qx
