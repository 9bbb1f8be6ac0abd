// The input fields of a form: the field that had the focus last, Tab and Enter between the
// single-line fields, Delete and Escape on a highlighted field, their context menu and their
// own errors.
#pragma once

#include <QtGlobal>

QT_BEGIN_NAMESPACE
class QPoint;
QT_END_NAMESPACE

namespace qx::platform {
class TextControl;
}

namespace qx {

class DocumentLock;
class TextCommands;
class TextMemoHost;
class TextToolbarState;

class InputFieldEvents final
{
public:
    // Fields of this height (twips) or more take Tab and Enter as text.
    static constexpr int MultiLineHeight = 510;

    InputFieldEvents(TextMemoHost &host,
                     DocumentLock &lock,
                     TextToolbarState &toolbar,
                     TextCommands &commands);

    // Index i of txIns, from 1.
    void txIns_GotFocus(int index);
    // keyCode 0 afterwards: the key is taken. Shift states 1 Shift, 2 Ctrl, 4 Alt.
    void txIns_KeyDown(int index, int &keyCode, int shift);
    void txIns_KeyUp(int index, int &keyCode, int shift);
    // The field menu "ktxFeldPopup" for the right button, at the screen position.
    void txIns_MouseUp(int index, int button, const QPoint &globalPos);
    void txIns_Error(int index, int number, const QString &description, bool &cancelDisplay);

    // The field that Tab (forward) or Shift+Tab (backward) leads to from the field at index;
    // 0 when the focus stays. Candidates are the visible fields.
    int nextField(int index, bool forward);

private:
    platform::TextControl *field(int index);

    TextMemoHost &m_host;
    DocumentLock &m_lock;
    TextToolbarState &m_toolbar;
    TextCommands &m_commands;
};

} // namespace qx
