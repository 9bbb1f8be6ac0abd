// frmMemo.UpdateToolbar: the text commands of the main window and the memo window's format bar
// brought into line with the text editor: editable or not, the selection, its character and
// paragraph format, undo and redo, header or footer, and the user's edit right.
#pragma once

namespace qx {

class TextMemoHost;

class TextToolbarState final
{
public:
    // The part number of the main text (headers and footers have others).
    static constexpr int MainText = 16;

    explicit TextToolbarState(TextMemoHost &host);

    // Does nothing while the window's AllowUpdateToolbar is false. Every step on its own: one
    // that fails leaves its commands as they were.
    void UpdateToolbar();

private:
    void hideFieldHighlight();
    void setMainCommands(bool editable);
    void setFormatBar(bool editable);
    void setFontSizeBox();

    TextMemoHost &m_host;
};

} // namespace qx
