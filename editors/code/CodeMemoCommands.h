// The commands of a code memo: frmMemo.EditCode (the main window's commands while a code memo
// is open), frmMemo.CodeDockClick (the code toolbar), frmMemo.UpdateCodeTB (the command state)
// and the code editor's caret and mouse events.
#pragma once

#include <core/Hook.h>
#include <memosession/MemoContent.h>

#include <QColor>
#include <QPoint>
#include <QString>

#include <functional>

namespace qx::platform {
class CommandTool;
}

namespace qx {

class CodeMemoHost;

class CodeMemoCommands final
{
public:
    explicit CodeMemoCommands(CodeMemoHost &host);

    // Key compared without regard to case.
    void EditCode(platform::CommandTool &Command);
    void CodeDockClick(platform::CommandTool &Command);
    void UpdateCodeTB();
    void synText_CaretPositionChanged(int line, int column);
    // Only the right button acts: the main window's context menu "ktxCodePopup" at the point.
    void synText_MouseDown(int button, int shift, const QPoint &globalPos);

    // The memo's settings as loaded or last saved: a memo counts as changed while its editor
    // can undo or its settings (scheme, suffix, print settings) differ from these.
    void settingsStored();
    bool settingsChanged();

    // The thesaurus dialog (frmThesaurus.Init) for a word: the word the user applied; "" when
    // cancelled. Set once by the composition root.
    static inline Hook<QString(const QString &word)> ThesaurusDialog{
            "CodeMemoCommands::ThesaurusDialog"};

    // The current line's colour (&H00F9F3EE).
    static QColor CurrentLineColor() { return QColor(238, 243, 249); }

private:
    bool editable() const;
    void focusEditor();
    void undoAll(bool redo);
    void toggleSelection();
    void insertText(const QString &text);
    // "Thesaurus" and the synonym entries "thes<N>": the word replaces the selection.
    void applySynonym(platform::CommandTool &Command);
    void printOrPreview(bool print);
    void exportCode(bool asMemoDocument);
    void changeScheme();
    platform::CommandTool *mainTool(const QString &key) const;

    CodeMemoHost &m_host;
    MemoContent::CodeMemoHeader m_stored;
};

} // namespace qx
