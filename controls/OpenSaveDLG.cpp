/*
 * Runs a modal file dialog for opening or saving and keeps the chosen path. Show converts the
 * NUL-separated filter for Qt, waits for the dialog and stores the path, or clears it when nothing
 * was chosen. ReturnPath reads that stored path afterwards, in short form when the flag is set.
 */
#include "OpenSaveDLG.h"

#include "GlobalSystem.h"

#include <platform/runtime/ComError.h>
#include <platform/runtime/ModalWait.h>
#include <platform/runtime/WindowHandle.h>

#include <QFileDialog>

using namespace Qt::Literals::StringLiterals;

namespace qx {

QString OpenSaveDLG::ReturnPath() const
{
    if (m_shortFileName)
        return TWQXkit2::Global::GetShortPath(m_returnPath);
    return m_returnPath.trimmed();
}

QStringList OpenSaveDLG::NameFilters(const QString &filter)
{
    // Descriptions and patterns alternate: "Text\0*.txt;*.log\0\0" splits into four texts, loses
    // the two empty ones and gives "Text (*.txt *.log)".
    QStringList texts = filter.split(QChar(u'\0'));
    // The closing NULs leave empty texts at the end.
    while (!texts.isEmpty() && texts.last().isEmpty())
        texts.removeLast();
    QStringList filters;
    for (qsizetype i = 0; i < texts.size(); i += 2) {
        const QString &description = texts[i];
        const QString patterns = i + 1 < texts.size() ? texts[i + 1].trimmed() : QString();
        if (patterns.isEmpty())
            filters << description;
        else
            filters << u"%1 (%2)"_s.arg(description, QString(patterns).replace(u';', u' '));
    }
    return filters;
}

bool OpenSaveDLG::Show(bool OpenDlg)
{
    if (m_fileName.size() > MaxFileName)
        throw platform::ComError(5, u"Invalid procedure call or argument"_s);

    QFileDialog dialog(platform::WindowOf(m_owner), m_dialogTitle, m_initDir);
    dialog.setObjectName(u"OpenSaveDLG"_s);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::ReadOnly, m_readOnly);
    dialog.setAcceptMode(OpenDlg ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dialog.setFileMode(OpenDlg ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    const QStringList filters = NameFilters(m_filter);
    if (!filters.isEmpty())
        dialog.setNameFilters(filters);
    if (!m_fileName.isEmpty())
        dialog.selectFile(m_fileName);

    if (platform::ModalWait::Exec(dialog, u"filedialog"_s) == QDialog::Accepted) {
        const QString chosen = dialog.selectedFiles().value(0);
        // Without a NUL indexOf gives -1, and left(-1) keeps the whole path.
        m_returnPath = chosen.left(chosen.indexOf(QChar(u'\0'))).trimmed();
        if (!m_returnPath.isEmpty())
            return true;
    }
    // An accepted dialog with an empty path also ends here as a cancel; clearing before the throw
    // keeps an earlier choice from surviving the error.
    m_returnPath.clear();
    if (m_cancelError)
        throw platform::ComError(18, u"User interrupt occurred"_s);
    return false;
}

} // namespace qx
