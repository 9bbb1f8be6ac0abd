// The document lock of a text memo (form mode: only the input fields take input) and the
// bookkeeping of the input field that had the focus last.
#pragma once

namespace qx {

class TextMemoHost;

class DocumentLock final
{
public:
    enum Mode { NoEditRight = -1, Unlocked = 0, Locked = 1 };
    // keep-in-sync: input-field-setting
    enum InputFieldSetting { LockedLook = 0, UnlockedLook = 3 };
    static constexpr int UnlockedBackColor = 0xFFFFFF;
    static constexpr int LockedBackColor = 0xE5F1F3;

    explicit DocumentLock(TextMemoHost &host);

    // frmMemo.SetDockLockMode: switches the editor, its input fields, the "DokLock" tool and the
    // main window's commands to the mode. Every call sends the remembered input field back to
    // the first one; a call with the mode already set changes nothing else.
    void SetDockLockMode(int iModi);

    // frmMemo.CurrentInputField: index into txIns (from 1) of the input field that had the
    // focus last.
    int CurrentInputField() const { return m_currentInputField; }
    void setCurrentInputField(int index) { m_currentInputField = index; }

private:
    TextMemoHost &m_host;
    int m_currentInputField = 1;
};

} // namespace qx
