/*
 * Extends the QScintilla editor with the state and commands that a code memo needs. Colouring runs
 * in two steps: setSchemeKey() only stores a key, and RefreshColors() hands it to applyLexer(),
 * which gets a lexer from SyntaxSchemes and records in m_shownScheme what is really on screen. A
 * font change goes through the same applyLexer(), but with the shown key. Lines and columns count
 * from 0 inside QScintilla and from 1 in the signals, positions and line colours offered here, so
 * methods convert at that border.
 */
#include "SyntaxEdit.h"

#include "FindReplaceDialog.h"
#include "SyntaxSchemes.h"

#include <platform/runtime/VirtualKeys.h>


#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QMimeData>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>

using namespace Qt::Literals::StringLiterals;

namespace qx::platform {

namespace {

// The marker whose back colour paints whole lines.
constexpr int LineColorMarker = 24;
// Applies to words found in the text; the keywords of the lexer enter the list whatever their
// length.
constexpr int MemberListMinLength = 3;

} // namespace

SyntaxEdit::SyntaxEdit(QWidget *parent)
    : QsciScintilla(parent)
{
    // ShowMemberList() passes its words as UTF-8 bytes, which matches the editor's text only in
    // this mode.
    setUtf8(true);
    setEolMode(EolWindows);
    setMarginLineNumbers(0, true);
    // The string is a measure: the margin becomes as wide as five digits.
    setMarginWidth(0, u"00000"_s);
    setMarginWidth(1, 0);
    setBraceMatching(SloppyBraceMatch);
    setAutoIndent(true);
    setTabWidth(4);
    markerDefine(Background, LineColorMarker);
    // The member list takes the scheme's keywords and the text's words, in any letter case.
    SendScintilla(SCI_AUTOCSETIGNORECASE, 1);
    SendScintilla(SCI_AUTOCSETORDER, 1); // sorted by the editor
    // Both scheme keys are still empty here, so this first applyLexer() sets up plain text in the
    // system's fixed-pitch font.
    setCodeFont(QFontDatabase::systemFont(QFontDatabase::FixedFont).family(), 10);
    connect(this, &QsciScintilla::cursorPositionChanged, this, [this](int line, int index) {
        Q_EMIT CaretPositionChanged(line + 1, index + 1);
    });
}

SyntaxEdit::~SyntaxEdit() = default;

void SyntaxEdit::setSchemeKey(const QString &key)
{
    m_schemeKey = key;
}

void SyntaxEdit::BeginSchemeChange()
{
    // An open member list was built from the words of the old scheme, so it closes before the key
    // changes.
    cancelList();
}

void SyntaxEdit::RefreshColors()
{
    applyLexer();
}

void SyntaxEdit::applyLexer()
{
    // The old lexer has to live until setLexer() has detached it from the editor; only then is it
    // deleted. On the first call it is null, and deleting null does nothing.
    QsciLexer *old = lexer();
    QsciLexer *next = SyntaxSchemes::CreateLexer(m_schemeKey, m_font, this);
    setLexer(next);
    delete old;
    // An unknown key gives no lexer and so counts as plain text here, while m_schemeKey keeps the
    // key as it was set.
    m_shownScheme = next ? m_schemeKey : QString();
    if (!next) {
        setFont(m_font);
        // Copies the default style over all others, so no colours of the previous lexer stay
        // behind. That includes the line number style, which is why the margin font is set
        // afterwards.
        SendScintilla(SCI_STYLECLEARALL);
    }
    setMarginsFont(m_font);
}

void SyntaxEdit::setCodeFont(const QString &family, int pointSize)
{
    // A family the system lacks ("Courier New" on most Linux desktops) would fall back to a
    // proportional font: the system's fixed-pitch font stands in.
    m_fontName = family;
    m_font = QFontDatabase::hasFamily(family) ? QFont(family)
                                              : QFontDatabase::systemFont(QFontDatabase::FixedFont);
    m_font.setStyleHint(QFont::TypeWriter);
    m_font.setFixedPitch(true);
    // With 0 or a negative size the new font keeps the size it was created with.
    if (pointSize > 0)
        m_font.setPointSize(pointSize);
    // The shown colouring stays; only its font changes.
    const QString key = m_schemeKey;
    // applyLexer() reads m_schemeKey, so the shown key takes its place for one call. With ".sql"
    // shown and ".py" set but not yet refreshed, the text stays coloured as SQL in the new font,
    // and ".py" is put back for the next RefreshColors().
    m_schemeKey = m_shownScheme;
    applyLexer();
    m_schemeKey = key;
}

bool SyntaxEdit::canPaste() const
{
    const QMimeData *data = QApplication::clipboard()->mimeData();
    // The clipboard may hand out no data object at all, hence the null test before hasText().
    return !isReadOnly() && data && data->hasText();
}

SyntaxEdit::Position SyntaxEdit::selectionStart() const
{
    int lineFrom = -1, indexFrom = -1, lineTo = -1, indexTo = -1;
    getSelection(&lineFrom, &indexFrom, &lineTo, &indexTo);
    if (lineFrom < 0) {
        getCursorPosition(&lineFrom, &indexFrom);
    }
    return {lineFrom + 1, indexFrom + 1};
}

SyntaxEdit::Position SyntaxEdit::selectionEnd() const
{
    int lineFrom = -1, indexFrom = -1, lineTo = -1, indexTo = -1;
    getSelection(&lineFrom, &indexFrom, &lineTo, &indexTo);
    if (lineTo < 0) {
        getCursorPosition(&lineTo, &indexTo);
    }
    return {lineTo + 1, indexTo + 1};
}

void SyntaxEdit::setSelText(const QString &text)
{
    // Without a selection the editor inserts at the caret; either way the caret ends behind.
    replaceSelectedText(text);
}

void SyntaxEdit::removeSelection()
{
    int line = 0, index = 0;
    getCursorPosition(&line, &index);
    // Setting the caret, even to its own place, collapses the selection.
    setCursorPosition(line, index);
}

void SyntaxEdit::EmptyUndoBuffer()
{
    SendScintilla(SCI_EMPTYUNDOBUFFER);
    // The text as it stands now also becomes the unmodified state.
    setModified(false);
}

void SyntaxEdit::setLineColor(int line, const QColor &color)
{
    if (line < 1 || line > lines())
        return;
    // The colour belongs to the marker, not to a line, so lines marked earlier take the newest
    // colour too.
    setMarkerBackgroundColor(color, LineColorMarker);
    markerAdd(line - 1, LineColorMarker);
}

void SyntaxEdit::clearLineColors()
{
    markerDeleteAll(LineColorMarker);
}

QList<int> SyntaxEdit::coloredLines() const
{
    QList<int> result;
    for (int line = markerFindNext(0, 1 << LineColorMarker); line >= 0;
         line = markerFindNext(line + 1, 1 << LineColorMarker))
        result.append(line + 1);
    return result;
}

void SyntaxEdit::ShowFindReplace()
{
    // Created on first use and then kept with its state. The QPointer turns null if the dialog is
    // deleted, and the next call makes a new one.
    if (!m_findDialog) {
        m_findDialog = new FindReplaceDialog(*this, this);
    }
    // A selection across lines is no search text; the dialog then keeps what it had.
    if (hasSelectedText() && !selectedText().contains(u'\n'))
        m_findDialog->setFindText(selectedText());
    m_findDialog->show();
    m_findDialog->raise();
    m_findDialog->activateWindow();
}

FindReplaceDialog *SyntaxEdit::findReplaceDialog() const
{
    return m_findDialog;
}

QStringList SyntaxEdit::memberListWords() const
{
    // The set drops duplicates but compares by letter case: "Total" and "total" are two entries.
    QSet<QString> words;
    if (const QsciLexer *lex = lexer()) {
        // Keyword sets are numbered from 1, and a lexer returns null for a set it does not use.
        for (int set = 1; set <= 9; ++set) {
            if (const char *list = lex->keywords(set))
                for (const QString &w : QString::fromLatin1(list).split(u' ', Qt::SkipEmptyParts))
                    words.insert(w);
        }
    }
    static const QRegularExpression word(u"[A-Za-z_][A-Za-z0-9_]*"_s);
    for (auto it = word.globalMatch(text()); it.hasNext();) {
        const QString w = it.next().captured();
        // From "x = id + total" only "total" is taken.
        if (w.size() >= MemberListMinLength)
            words.insert(w);
    }
    QStringList sorted(words.begin(), words.end());
    sorted.sort(Qt::CaseInsensitive);
    return sorted;
}

void SyntaxEdit::ShowMemberList()
{
    const QStringList words = memberListWords();
    if (words.isEmpty())
        return;
    // The word in front of the caret is the part already typed.
    int line = 0, index = 0;
    getCursorPosition(&line, &index);
    const QString before = text(line).left(index);
    static const QRegularExpression tail(u"[A-Za-z0-9_]*$"_s);
    // The pattern can match nothing, so typed is 0 after a space and the list opens unfiltered.
    // With "  sel" before the caret it is 3, and the editor replaces those three characters by the
    // chosen word.
    const qsizetype typed = tail.match(before).capturedLength();
    SendScintilla(SCI_AUTOCSHOW,
                  static_cast<unsigned long>(before.right(typed).toUtf8().size()),
                  words.join(u' ').toUtf8().constData());
}

void SyntaxEdit::setPrintSettings(const CodePrintSettings &settings)
{
    m_print = settings.bounded();
}

QString SyntaxEdit::pageLine(int page, int pages) const
{
    // The replacement respects letter case, which keeps "&p" and "&P" apart: "Page &p of &P" for 2
    // and 7 becomes "Page 2 of 7". An empty PageNumberLine stays empty, and the printer then
    // reserves no room for it.
    QString line = PageNumberLine;
    line.replace(u"&p"_s, QString::number(page));
    line.replace(u"&P"_s, QString::number(pages));
    return line;
}

bool SyntaxEdit::SaveFile(const QString &path, QString *error) const
{
    QSaveFile file(path);
    const QByteArray bytes = text().toUtf8();
    // The steps stop at the first failure. Without commit() QSaveFile discards its temporary file,
    // and the existing file stays as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

bool SyntaxEdit::moveCaretToPoint(const QPoint &viewportPos)
{
    const long position = SendScintilla(SCI_POSITIONFROMPOINT,
                                        static_cast<unsigned long>(viewportPos.x()),
                                        static_cast<long>(viewportPos.y()));
    // Leaves early without touching the selection; SCI_GOTOPOS below would drop it.
    if (position == SendScintilla(SCI_GETCURRENTPOS))
        return false;
    SendScintilla(SCI_GOTOPOS, static_cast<unsigned long>(position));
    return true;
}

void SyntaxEdit::contextMenuEvent(QContextMenuEvent *event)
{
    // The base class is not called, so its own menu does not open. The menu key raises this event
    // as well, and the owner then gets the same signal as for a right click.
    const QPoint pos = viewport()->mapFromGlobal(event->globalPos());
    Q_EMIT MouseDown(2, VirtualKeys::shiftState(event->modifiers()), pos.x(), pos.y());
    event->accept();
}

void SyntaxEdit::keyPressEvent(QKeyEvent *event)
{
    // The modifiers must be exactly Ctrl; Ctrl+Shift+Space goes to the base class. Returning here
    // keeps the key from reaching the editor as input.
    if (event->key() == Qt::Key_Space && event->modifiers() == Qt::ControlModifier) {
        ShowMemberList();
        event->accept();
        return;
    }
    QsciScintilla::keyPressEvent(event);
}

} // namespace qx::platform
