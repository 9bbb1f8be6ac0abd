// What the memo window does when its text editor reports something: the caret moved (status
// panes), the editor got the focus, a change, an error, the mouse over the text (context menus,
// text frames, the format painter), a field or object clicked, an input field wanted.
#pragma once

#include "TextFrameDrawing.h"

#include <QCursor>
#include <QString>

namespace qx::platform {
class TextControl;
}

namespace qx {

class DocumentLock;
class TextContextMenu;
class TextMemoHost;
class TextToolbarState;

class TextEditorEvents final
{
public:
    // Cursor numbers of SetMouseCursor.
    enum Cursor { EditorCursor = 0, FormatPainterCursor = 104, HandCursor = 32649 };
    // The errors of the editor that the user sees.
    static constexpr int FirstShownError = 30104;
    static constexpr int LastShownError = 30106;
    static constexpr int HighlightBackColor = 0xC0FFFF;

    TextEditorEvents(TextMemoHost &host,
                     TextToolbarState &toolbar,
                     DocumentLock &lock,
                     TextContextMenu &menu);

    // frmMemo.rtfText_PosChange: the toolbar and the status panes "StatZe" and "StatSp" follow
    // the caret; also called after programmatic caret moves.
    void rtfText_PosChange();
    void rtfText_GotFocus();
    void rtfText_Change();
    void rtfText_Error(int number, const QString &description, bool &cancelDisplay);
    // Buttons 1 left, 2 right; coordinates twips of the editor's window.
    void rtfText_MouseDown(int button, int shift, int x, int y);
    void rtfText_MouseMove(int button, int shift, int x, int y);
    void rtfText_MouseUp(int button, int shift, int x, int y);
    void rtfText_FieldClicked(int fieldId);
    // The editor wants a window for the input field of a field: the new input field, or null.
    platform::TextControl *rtfText_InputFieldWanted(int fieldId);
    void rtfText_InputFieldState(int fieldId);
    void rtfText_ObjectClicked(int objectId);
    void rtfText_ObjectDblClicked(int objectId);
    void rtfText_EditingState();

    // frmMemo.SetMouseCursor.
    void SetMouseCursor(int CursorName);

    TextFrameDrawing &frameDrawing() { return m_frame; }

private:
    void applyFormatPainter();
    void collapseParagraphEnd();

    TextMemoHost &m_host;
    TextToolbarState &m_toolbar;
    DocumentLock &m_lock;
    TextContextMenu &m_menu;
    TextFrameDrawing m_frame;
    QCursor m_painterCursor;
};

} // namespace qx
