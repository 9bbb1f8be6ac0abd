// The word count: its statistics of a text, and the dialog over an editor with and without a
// selection.
#include <features/templates/WordCounts.h>
#include <features/templates/frmWordCount.h>

#include <platform/textcontrol/TextControl.h>

#include <support/MsgBoxAnswers.h>

#include <gtest/gtest.h>

#include <QLabel>
#include <QLocale>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;
using namespace qx;

namespace {

// Restores the default locale that a test changed.
struct DefaultLocale
{
    // The initialiser of m_saved runs before this body, so it still catches the old default.
    // Setting the locale in a member initialiser placed ahead of it would lose that value.
    explicit DefaultLocale(const QLocale &locale) { QLocale::setDefault(locale); }
    ~DefaultLocale() { QLocale::setDefault(m_saved); }
    QLocale m_saved = QLocale();
};

} // namespace

TEST(WordCounts, CountsWordsCharactersAndParagraphs)
{
    // Line feeds count in neither number of characters. "one two", an empty line and "three" give
    // 3+3+5 = 11 characters, 12 with the blank, and two paragraphs, because the empty line is
    // none. A lone line feed still gives one paragraph. Control characters part words but count as
    // characters and not as spaces: a, 01, b, CR and c make five.
    const struct
    {
        const char *name;
        QString text;
        int words, noSpaces, withSpaces, paragraphs;
    } cases[] = {
            {"an empty memo with its line feed", u"\n"_s, 0, 0, 0, 1},
            {"two paragraphs around an empty line", u"one two\n\nthree\n"_s, 3, 11, 12, 2},
            {"tabs are spaces", u"a\tb \tc\n"_s, 3, 3, 6, 1},
            {"a line of blanks only is empty", u"a\n \t\nb\n"_s, 2, 2, 4, 2},
            {"CJK words", u"\u6F22\u5B57 \u304B\u306A\n"_s, 2, 4, 5, 1},
            {"control characters separate words",
             u"a\x01"
             u"b\rc\n"_s,
             3,
             5,
             5,
             1},
            {"no line feed: no paragraph", u"half a line"_s, 3, 9, 11, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const WordCounts counts = WordCounts::Of(c.text);
        EXPECT_EQ(counts.Words, c.words);
        EXPECT_EQ(counts.CharactersNoSpaces, c.noSpaces);
        EXPECT_EQ(counts.CharactersWithSpaces, c.withSpaces);
        EXPECT_EQ(counts.Paragraphs, c.paragraphs);
    }
    EXPECT_EQ(WordCounts::CountWords(QStringView()), 0);
}

TEST(WordCountDialog, TheWholeMemoShowsPagesLinesAndTheLocalesSeparator)
{
    // Has to stand before the dialog is built, so that the numbers are written with the German
    // point for thousands.
    const DefaultLocale german(QLocale(QLocale::German, QLocale::Germany));
    platform::TextControl editor;
    // 1000 words of four letters with 999 blanks between them, then "Ende": 1001 words, 4004
    // characters, and 5003 with the blanks. The last paragraph has no line feed in the text set
    // here, but for a whole memo it counts.
    editor.setText(QStringList(1000, u"Wort"_s).join(u' ') + u"\nEnde"_s);
    frmWordCount dialog(editor);
    EXPECT_EQ(dialog.windowTitle(), u" Word Count"_s);
    EXPECT_EQ(dialog.lblW->text(), u"1.001"_s);
    EXPECT_EQ(dialog.lblZO->text(), u"4.004"_s);
    EXPECT_EQ(dialog.lblZM->text(), u"5.003"_s);
    EXPECT_EQ(dialog.lblA->text(), u"2"_s);
    EXPECT_EQ(dialog.lblS->text(), QString::number(editor.pageCount()));
    // The line number at the end of the text serves as the number of lines.
    EXPECT_EQ(dialog.lblZ->text(), QLocale().toString(editor.lineFromPosition(editor.textLength())));
    EXPECT_FALSE(dialog.lblS->isHidden());
    EXPECT_FALSE(dialog.lblZ->isHidden());
}

TEST(WordCountDialog, AnEmptyMemoHasOneParagraph)
{
    // The editor gets no text at all. Words and characters are 0, yet one paragraph and one line
    // are shown.
    platform::TextControl editor;
    frmWordCount dialog(editor);
    EXPECT_EQ(dialog.lblW->text(), u"0"_s);
    EXPECT_EQ(dialog.lblZO->text(), u"0"_s);
    EXPECT_EQ(dialog.lblZM->text(), u"0"_s);
    EXPECT_EQ(dialog.lblA->text(), u"1"_s);
    EXPECT_EQ(dialog.lblZ->text(), u"1"_s);
}

TEST(WordCountDialog, ASelectionCountsOnlyItself)
{
    platform::TextControl editor;
    editor.setText(u"first paragraph\nsecond one here\nthird"_s);
    // Position 6 is the start of "paragraph", which has nine letters. A length of 16 takes in the
    // line feed and "second", which makes two words but one paragraph, since a selection counts
    // just the paragraphs whose line feed it holds.
    const struct
    {
        const char *name;
        int start, length;
        QString words, paragraphs;
    } cases[] = {
            {"inside a paragraph: no line feed", 6, 9, u"1"_s, u"0"_s},
            {"over a line feed", 6, 16, u"2"_s, u"1"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        editor.setSelStart(c.start);
        editor.setSelLength(c.length);
        frmWordCount dialog(editor);
        EXPECT_EQ(dialog.windowTitle(), u" Word Count (Selection)"_s);
        EXPECT_EQ(dialog.lblW->text(), c.words);
        EXPECT_EQ(dialog.lblA->text(), c.paragraphs);
        // Pages and lines describe the whole memo, so they are hidden for a selection.
        EXPECT_TRUE(dialog.lblS->isHidden());
        EXPECT_TRUE(dialog.lblZ->isHidden());
        EXPECT_TRUE(dialog.lblInf[5]->isHidden());
    }
}

TEST(WordCountDialog, CloseEndsIt)
{
    test::MsgBoxAnswers answers;
    // Has to be set before Init shows the dialog, as the click comes from this handler. The cast
    // relies on the frmWordCount being the first dialog shown.
    answers.answerWith([](QDialog &d) { static_cast<frmWordCount &>(d).cmdClose->click(); });
    platform::TextControl editor;
    frmWordCount dialog(editor);
    dialog.Init();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}
