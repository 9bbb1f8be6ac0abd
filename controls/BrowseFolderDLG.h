// BrowseFolderDLG: the folder browser. Set Prompt, call Show, read ReturnPath.
#pragma once

#include <QString>

namespace qx {

class BrowseFolderDLG final
{
public:
    // A cancelled choice raises nothing either way; reading an empty ReturnPath sets it.
    bool CancelError() const { return m_cancelError; }
    void setCancelError(bool value) { m_cancelError = value; }
    // Shown above the folder list; stored without surrounding blanks.
    QString Prompt() const { return m_prompt; }
    void setPrompt(const QString &value) { m_prompt = value.trimmed(); }
    int Owner() const { return m_owner; }
    void setOwner(int hWnd) { m_owner = hWnd; }
    // The folder chosen in the last Show with one trailing "/" ("/" stays "/"); "" after a
    // cancel.
    QString ReturnPath();

    // Modal; True when the user chose a folder.
    bool Show();

private:
    QString m_prompt;
    QString m_path;
    int m_owner = 0;
    bool m_cancelError = false;
};

} // namespace qx
