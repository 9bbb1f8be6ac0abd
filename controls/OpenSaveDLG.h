// OpenSaveDLG: the open and save dialog for one file. Set the properties, call Show, read
// ReturnPath.
#pragma once

#include <QString>
#include <QStringList>

namespace qx {

class OpenSaveDLG final
{
public:
    // Texts are stored without surrounding blanks.
    QString DialogTitle() const { return m_dialogTitle; }
    void setDialogTitle(const QString &value) { m_dialogTitle = value.trimmed(); }
    // The name in the file field at the start; Show leaves it as it is.
    QString FileName() const { return m_fileName; }
    void setFileName(const QString &value) { m_fileName = value.trimmed(); }
    // Pairs of description and patterns (";" between patterns), each text ended by a NUL and
    // the list by another. A "|" is no separator: "Text|*.txt" is one description.
    QString Filter() const { return m_filter; }
    void setFilter(const QString &value) { m_filter = value.trimmed(); }
    QString InitDir() const { return m_initDir; }
    void setInitDir(const QString &value) { m_initDir = value.trimmed(); }
    int Owner() const { return m_owner; }
    void setOwner(int hWnd) { m_owner = hWnd; }
    // The dialog neither renames nor deletes files.
    void setReadOnly(bool value) { m_readOnly = value; }
    // Kept for callers; the dialog has one style only.
    bool OldStyle() const { return m_oldStyle; }
    void setOldStyle(bool value) { m_oldStyle = value; }
    // ReturnPath then reads as the short form of the path: "" for a path that does not exist.
    bool ShortFileName() const { return m_shortFileName; }
    void setShortFileName(bool value) { m_shortFileName = value; }
    bool CancelError() const { return m_cancelError; }
    void setCancelError(bool value) { m_cancelError = value; }
    QString ReturnPath() const;
    void setReturnPath(const QString &value) { m_returnPath = value.trimmed(); }

    // The open (OpenDlg) or save dialog, modal; True when the user confirmed a file. A
    // FileName longer than 250 characters raises error 5 before the dialog opens; a dialog
    // ended without a file raises error 18 when CancelError is set.
    bool Show(bool OpenDlg);

    // The dialog's name filters for a NUL-separated filter list.
    static QStringList NameFilters(const QString &filter);

    static constexpr int MaxFileName = 250;

private:
    QString m_dialogTitle;
    QString m_fileName;
    QString m_filter;
    QString m_initDir;
    QString m_returnPath;
    int m_owner = 0;
    bool m_readOnly = false;
    bool m_oldStyle = false;
    bool m_shortFileName = false;
    bool m_cancelError = false;
};

} // namespace qx
