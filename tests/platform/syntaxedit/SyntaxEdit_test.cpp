// The code editor as the code memo commands drive it: colouring by scheme key, selections,
// line colours, the member list, find and replace, writing to a file and printing.
#include <platform/runtime/ModalWait.h>
#include <platform/syntaxedit/FindReplaceDialog.h>
#include <platform/syntaxedit/SyntaxEdit.h>
#include <platform/syntaxedit/SyntaxSchemes.h>

#include <QFile>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <support/QtGtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace qx::platform;

namespace {

// Shows a real editor window for each test and waits until it is exposed, so that key presses and
// the pop-up list have a visible widget to work on.
class SyntaxEditTest : public testing::Test
{
protected:
    void SetUp() override
    {
        editor.resize(600, 400);
        editor.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
    }
    // The answerer is shared by the whole program and the print test's one refers to local
    // variables, so it is cleared before another test can call it.
    void TearDown() override { ModalWait::SetAnswerer({}); }

    // The style the lexer gave the first character of word.
    int styleOf(const QString &word) const
    {
        // Scintilla counts bytes of UTF-8 and QString counts UTF-16 units, so the text before the
        // word is measured again in UTF-8. In the .ini sample Wert starts at index 20, but the ü
        // before it takes two bytes, which makes the position 21.
        const qsizetype at = editor.text().indexOf(word);
        // EXPECT and not ASSERT, since a fatal assertion can only be used in a function that
        // returns void.
        EXPECT_GE(at, 0) << word.toStdString();
        const long position = editor.positionFromLineIndex(0, 0)
                              + long(editor.text().left(at).toUtf8().size());
        return int(editor.SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT,
                                        static_cast<unsigned long>(position)));
    }
    void colourNow()
    {
        // From 0 to -1 means the whole text. Scintilla otherwise styles only what it needs to
        // show, and styleOf could read styles not yet set.
        editor.SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0UL, -1L);
    }

    SyntaxEdit editor;
};

TEST_F(SyntaxEditTest, EverySchemeColoursItsKeywordsApartFromPlainWords)
{
    const struct
    {
        const char16_t *key;
        const char16_t *code;
        const char16_t *keyword;
        const char16_t *plain;
    } cases[] = {
            {u".bas", u"Dim Größe As Long ' Kommentar", u"Dim", u"Größe"},
            {u".vbs", u"Dim zähler : zähler = 1", u"Dim", u"zähler"},
            {u".cpp", u"int main() { return 0; }", u"return", u"main"},
            {u".htm", u"<p class=\"x\">Grüße</p>", u"class", u"Grüße"},
            {u".ini", u"[Bereich]\nSchlüssel=Wert", u"[Bereich]", u"Wert"},
            {u".js", u"var wert = function() {};", u"var", u"wert"},
            {u".lua", u"local wert = nil", u"local", u"wert"},
            {u".pas", u"begin wert := 1; end", u"begin", u"wert"},
            {u".py", u"def wert(): pass", u"def", u"wert"},
            {u".sql", u"SELECT Titel FROM Memos WHERE ID='Müller''s'", u"SELECT", u"Titel"},
            {u".xml", u"<memo typ=\"21\">Text</memo>", u"typ", u"Text"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.key).toStdString());
        editor.setText(QString::fromUtf16(c.code));
        editor.setSchemeKey(QString::fromUtf16(c.key));
        editor.RefreshColors();
        colourNow();
        ASSERT_NE(editor.lexer(), nullptr);
        EXPECT_NE(styleOf(QString::fromUtf16(c.keyword)), styleOf(QString::fromUtf16(c.plain)));
    }
    // The key is read as an extension in any letter case; an empty or unknown key colours nothing.
    EXPECT_TRUE(SyntaxSchemes::IsKnown(u".SQL"_s));
    // Without its dot, sql is as unknown as .txt. The first turn starts with the .xml lexer still
    // in place, so a null lexer there shows that it was taken away.
    for (const QString &none : {QString(), u".txt"_s, u"sql"_s}) {
        editor.setSchemeKey(none);
        editor.RefreshColors();
        EXPECT_EQ(editor.lexer(), nullptr) << none.toStdString();
    }
}

TEST_F(SyntaxEditTest, ANewSchemeKeyShowsOnlyOnceTheColouringIsApplied)
{
    editor.setText(u"SELECT 1"_s);
    editor.setSchemeKey(u".sql"_s);
    editor.RefreshColors();
    editor.BeginSchemeChange();
    editor.setSchemeKey(u".py"_s);
    // The key is already .py here, yet the lexer is still the SQL one until RefreshColors
    // exchanges it.
    EXPECT_EQ(editor.lexer()->language(), QByteArray("SQL"));
    editor.RefreshColors();
    EXPECT_EQ(editor.lexer()->language(), QByteArray("Python"));
    // A new font keeps the colouring shown.
    editor.setCodeFont(u"DejaVu Sans Mono"_s, 12);
    EXPECT_EQ(editor.lexer()->language(), QByteArray("Python"));
    EXPECT_EQ(editor.lexer()->font(0).pointSize(), 12);
}

TEST_F(SyntaxEditTest, SelectionEndsAndReplacingTheSelection)
{
    editor.setText(u"Zeile eins\r\nZweite Zeile mit Ümlaut"_s);
    editor.setCursorPosition(1, 3);
    EXPECT_FALSE(editor.hasSelectionRange());
    // The cursor call counts lines and columns from 0, Position counts both from 1: (1, 3) becomes
    // {2, 4}. With nothing selected, the start is the caret.
    EXPECT_EQ(editor.selectionStart(), (SyntaxEdit::Position{2, 4}));

    editor.setSelection(0, 0, 1, 6);
    EXPECT_TRUE(editor.hasSelectionRange());
    EXPECT_EQ(editor.selectionStart(), (SyntaxEdit::Position{1, 1}));
    // The end is the place behind the last selected character: Zweite fills indexes 0 to 5, so
    // index 6 gives column 7.
    EXPECT_EQ(editor.selectionEnd(), (SyntaxEdit::Position{2, 7}));
    editor.setSelText(u"Neu:"_s);
    EXPECT_EQ(editor.text(), u"Neu: Zeile mit Ümlaut"_s);

    // Without a selection the text goes in at the caret, and the caret behind it.
    editor.setCursorPosition(0, 4);
    editor.setSelText(u"ä"_s);
    // The ö lands after the ä only because the first call moved the caret behind its text;
    // otherwise the result would be öä.
    editor.setSelText(u"ö"_s);
    EXPECT_EQ(editor.text(), u"Neu:äö Zeile mit Ümlaut"_s);

    editor.selectAll();
    editor.removeSelection();
    EXPECT_FALSE(editor.hasSelectionRange());
    EXPECT_EQ(editor.text(), u"Neu:äö Zeile mit Ümlaut"_s);
}

TEST_F(SyntaxEditTest, UndoStateFollowsEditsUntilTheBufferIsEmptied)
{
    editor.setText(u"alt"_s);
    // Drops any history that filling the editor may have left, so that canUndo() starts from a
    // known state.
    editor.EmptyUndoBuffer();
    EXPECT_FALSE(editor.canUndo());
    editor.setFocus();
    QTest::keyClicks(editor.viewport(), u"x"_s);
    EXPECT_TRUE(editor.canUndo());
    editor.undo();
    EXPECT_TRUE(editor.canRedo());
    editor.setReadOnly(true);
    EXPECT_FALSE(editor.canPaste());
}

TEST_F(SyntaxEditTest, LineColoursAreSetPerLineAndRemovedTogether)
{
    editor.setText(u"a\nb\nc"_s);
    editor.setLineColor(2, QColor(238, 243, 249));
    editor.setLineColor(3, QColor(238, 243, 249));
    editor.setLineColor(9, Qt::red); // no such line
    EXPECT_EQ(editor.coloredLines(), (QList<int>{2, 3}));
    editor.clearLineColors();
    EXPECT_TRUE(editor.coloredLines().isEmpty());
}

TEST_F(SyntaxEditTest, MemberListOffersTheSchemesKeywordsAndTheTextsWords)
{
    editor.setText(u"SELECT Zähler_ID FROM Kunden"_s);
    editor.setSchemeKey(u".sql"_s);
    editor.RefreshColors();
    const QStringList words = editor.memberListWords();
    // The text has SELECT in capitals, so the small letters can only come from the scheme's
    // keyword list.
    EXPECT_TRUE(words.contains(u"select"_s));
    EXPECT_TRUE(words.contains(u"Kunden"_s));
    EXPECT_FALSE(words.contains(u"ID"_s)); // shorter than three letters
    editor.setCursorPosition(0, int(editor.text().toUtf8().size()));
    editor.ShowMemberList();
    EXPECT_TRUE(editor.isListActive());
}

TEST_F(SyntaxEditTest, FindAndReplaceWorkFromTheCaretAndReplaceAllIsOneUndoStep)
{
    editor.setText(u"Müller und müller und MüLLER"_s);
    // Makes this text the oldest state, so the undo further down can lead back to it but no
    // further.
    editor.EmptyUndoBuffer();
    editor.setCursorPosition(0, 0);
    editor.ShowFindReplace();
    FindReplaceDialog *dialog = editor.findReplaceDialog();
    ASSERT_NE(dialog, nullptr);
    dialog->findChild<QLineEdit *>(u"txtFind"_s)->setText(u"müller"_s);
    // The replacement holds the search word again. A search that went over its own output would
    // not end at 3, so replaceAll must go on behind each inserted text.
    dialog->findChild<QLineEdit *>(u"txtReplace"_s)->setText(u"Schmidt müller"_s);
    EXPECT_TRUE(dialog->findNext());
    EXPECT_EQ(editor.selectedText(), u"Müller"_s);
    EXPECT_EQ(dialog->replaceAll(), 3);
    EXPECT_EQ(editor.text(), u"Schmidt müller und Schmidt müller und Schmidt müller"_s);
    editor.undo();
    EXPECT_EQ(editor.text(), u"Müller und müller und MüLLER"_s);

    dialog->findChild<QLineEdit *>(u"txtFind"_s)->setText(u"Meier"_s);
    EXPECT_FALSE(dialog->findNext());
}

TEST_F(SyntaxEditTest, SaveFileWritesUtf8AndLeavesNoFileWhenItCannotWrite)
{
    QTemporaryDir dir;
    editor.setText(u"-- Grüße\r\nSELECT 'O''Neil';"_s);
    const QString path = dir.filePath(u"Abfrage.txt"_s);
    ASSERT_TRUE(editor.SaveFile(path));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(file.readAll()), editor.text());

    QString error;
    // SaveFile does not create folders, so the missing fehlt folder makes it fail, with the reason
    // in error.
    const QString missing = dir.filePath(u"fehlt/Abfrage.txt"_s);
    EXPECT_FALSE(editor.SaveFile(missing, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFile::exists(missing));
}

TEST_F(SyntaxEditTest, PrintsEveryPageWithItsPageLineInTheChosenOrientation)
{
    // PageNumberLine is still empty, and so is the result. Once set, &p stands for the page and &P
    // for the page count, so letter case matters.
    EXPECT_EQ(editor.pageLine(2, 5), u""_s);
    editor.PageNumberLine = u"Page &p of &P"_s;
    EXPECT_EQ(editor.pageLine(2, 5), u"Page 2 of 5"_s);

    QStringList lines;
    for (int i = 1; i <= 150; ++i)
        lines.append(u"SELECT %1 FROM Zeilen;"_s.arg(i));
    editor.setText(lines.join(u"\r\n"_s));
    CodePrintSettings settings;
    settings.Landscape = true;
    settings.MarginTop = 99999; // more than a page takes
    editor.setPrintSettings(settings);
    // A margin past the limit is cut down to MaxMargin and not refused.
    EXPECT_EQ(editor.PrintSettings().MarginTop, CodePrintSettings::MaxMargin);
    settings.MarginTop = 1000;
    editor.setPrintSettings(settings);

    QTemporaryDir dir;
    const QString pdf = dir.filePath(u"code.pdf"_s);
    bool landscape = false;
    // Stands in for the user while Print waits on its dialog: reads the orientation Print has
    // already set, then sends the output to a PDF file.
    ModalWait::SetAnswerer([&](QDialog &dialog, const QString &kind) {
        ASSERT_EQ(kind, u"printdialog"_s);
        auto &print = static_cast<QPrintDialog &>(dialog);
        landscape = print.printer()->pageLayout().orientation() == QPageLayout::Landscape;
        print.printer()->setOutputFormat(QPrinter::PdfFormat);
        print.printer()->setOutputFileName(pdf);
        // Accepted without the dialog writing its own printer choice back over the file.
        dialog.setResult(QDialog::Accepted);
    });
    ASSERT_TRUE(editor.Print(true));
    EXPECT_TRUE(landscape);
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // Latin-1 turns each byte into one character, so the binary file can be searched as text. The
    // lookahead skips /Type /Pages, the node that groups the pages, so that only single pages are
    // counted.
    const qsizetype pages = QString::fromLatin1(bytes)
                                    .count(QRegularExpression(u"/Type\\s*/Page(?!s)"_s));
    EXPECT_GT(pages, 1);

    ModalWait::SetAnswerer([](QDialog &dialog, const QString &) { dialog.reject(); });
    EXPECT_FALSE(editor.Print(true));
}

} // namespace
