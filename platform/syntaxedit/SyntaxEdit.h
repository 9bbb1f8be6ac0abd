// The code editor of code memos: source text with syntax colouring by a scheme key, the
// selection, clipboard and undo state the commands read, line colours, its own find and replace
// dialog, member list, print settings, printing and preview, and writing the text to a file.
#pragma once

#include "CodePrintSettings.h"

#include "QsciIncludes.h"

#include <QPointer>

class QsciPrinter;

namespace qx::platform {

class FindReplaceDialog;

class SyntaxEdit final : public QsciScintilla
{
    Q_OBJECT
    Q_DISABLE_COPY(SyntaxEdit)

public:
    explicit SyntaxEdit(QWidget *parent = nullptr);
    ~SyntaxEdit() override;

    // The owner's marker text (the memo window keeps "<NewDoc>" here).
    QString Tag;

    // The scheme key: "." and a file extension, or empty for plain text. A new key shows once
    // RefreshColors() applies it; BeginSchemeChange() comes before the key is changed.
    QString SchemeKey() const { return m_schemeKey; }
    void setSchemeKey(const QString &key);
    void BeginSchemeChange();
    void RefreshColors();
    // The font of every style, also of plain text.
    void setCodeFont(const QString &family, int pointSize);
    QFont codeFont() const { return m_font; }
    // The family asked for, whether or not the system has it.
    QString codeFontName() const { return m_fontName; }

    // What the commands read: something selected, the clipboard holds text to paste.
    bool canCopy() const { return hasSelectedText(); }
    bool canPaste() const;
    bool canUndo() const { return isUndoAvailable(); }
    bool canRedo() const { return isRedoAvailable(); }
    // Lines and columns of the selection's ends, 1-based; start equals end without a selection.
    struct Position
    {
        int line = 1;
        int column = 1;
        friend bool operator==(const Position &, const Position &) = default;
    };
    Position selectionStart() const;
    Position selectionEnd() const;
    bool hasSelectionRange() const { return selectionStart() != selectionEnd(); }
    // Replaces the selection with the text, or inserts it at the caret; the caret goes behind it.
    void setSelText(const QString &text);
    // Drops the selection and leaves the caret where it was.
    void removeSelection();
    // Forgets what undo could take back: a freshly loaded or saved text has nothing to undo.
    void EmptyUndoBuffer();

    // Back colours of whole lines (line from 1); clearLineColors() removes all of them.
    void setLineColor(int line, const QColor &color);
    void clearLineColors();
    QList<int> coloredLines() const;

    // The editor's own find and replace dialog, modeless over the editor.
    void ShowFindReplace();
    FindReplaceDialog *findReplaceDialog() const;
    // The editor's member list: the scheme's keywords and the words of the text.
    void ShowMemberList();
    QStringList memberListWords() const;

    // Print settings, clamped to what a page takes; the page line ("&p" page, "&P" pages)
    // printed below the text; the document name of the print job; the preview's caption.
    CodePrintSettings PrintSettings() const { return m_print; }
    void setPrintSettings(const CodePrintSettings &settings);
    QString PageNumberLine;
    QString DocumentName;
    QString PreviewTitle;
    // Print asks for the printer first; the preview is modal. False when cancelled or failed.
    bool Print(bool showDialog);
    bool PrintPreview(bool showDialog);
    // The page line of page of pages.
    QString pageLine(int page, int pages) const;

    // Writes the text, UTF-8, replacing the file only when all of it was written; the reason
    // when it could not.
    bool SaveFile(const QString &path, QString *error = nullptr) const;

    // The caret to the character under a point of the viewport; false when it stood there.
    bool moveCaretToPoint(const QPoint &viewportPos);

Q_SIGNALS:
    // The caret moved (line and column from 1).
    void CaretPositionChanged(int line, int column);
    // A mouse button went down: button 1 left, 2 right; shift as Shift 1, Ctrl 2, Alt 4; the
    // point in viewport pixels. The right button's menu is the owner's.
    void MouseDown(int button, int shift, int x, int y);

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void applyLexer();
    void printPages(QsciPrinter &printer);

    QString m_schemeKey;
    QString m_shownScheme;
    QFont m_font;
    QString m_fontName;
    CodePrintSettings m_print;
    QPointer<FindReplaceDialog> m_findDialog;
};

} // namespace qx::platform
