// The match list under the hit list in the real program: the places of the query's words in the
// opened memo, of a text typed into the match box or handed over by the quick search bar, and
// the jump from an entry into the text or code editor.
#include "SearchProgram.h"

#include <mainwindow/QuickSearch.h>
#include <platform/syntaxedit/SyntaxEdit.h>
#include <platform/textcontrol/TextControl.h>

#include <QLabel>
#include <QTextCursor>
#include <QTextTable>

using namespace Qt::Literals::StringLiterals;
using namespace qx;
using test::SearchProgram;

namespace {

class SearchMatchList : public SearchProgram
{
protected:
    platform::ReportList &matches() const { return *panel()->repHit; }
    // The entries as shown, bold runs in brackets.
    QStringList shownMatches() const
    {
        QStringList rows;
        for (int i = 0; i < matches().rowCount(); ++i) {
            QString text;
            for (const auto &run : matches().row(i).record()->item(0).caption().runs())
                text += run.bold ? u'[' + run.text + u']' : run.text;
            rows << text.replace(QChar(0x00A0), u' ').trimmed();
        }
        return rows;
    }
    void typeIntoMatchBox(const QString &text)
    {
        QLineEdit *box = panel()->txtHit;
        box->setFocus();
        box->clear();
        typeInto(box, text);
        QTest::keyClick(box, Qt::Key_Return);
    }
    QString count() const { return panel()->lblHitTreffer->text(); }
};

} // namespace

TEST_F(SearchMatchList, TheQuerysWordsAreListedInTheOpenedMemoAndTheFirstIsSelected)
{
    search(u"Angebot Müller"_s);
    ASSERT_EQ(memo->aktNode.DataKey, ids[u"Angebot"_s]);
    EXPECT_EQ(panel()->txtHit->text(), sidSch::MatchListMarker());
    EXPECT_EQ(shownMatches(),
              (QStringList{u"Unser [Angebot] für Müller &"_s, u"für [Müller] & Söhne: 100"_s}));
    EXPECT_EQ(count(), u"  2"_s);
    EXPECT_EQ(program->editor().selText(), u"Angebot"_s);

    // Choosing an entry selects its place.
    matches().setFocusedRow(matches().row(1));
    EXPECT_EQ(program->editor().selStart(), 18);
    EXPECT_EQ(program->editor().selText(), u"Müller"_s);

    // Alt+Down goes from the hit list to the match list and Alt+Up back.
    hits().view()->setFocus();
    QTest::keyClick(hits().view(), Qt::Key_Down, Qt::AltModifier);
    EXPECT_TRUE(matches().view()->hasFocus());
}

TEST_F(SearchMatchList, ATypedTextRebuildsTheListAsOnePhrase)
{
    search(u"Angebot"_s);
    typeIntoMatchBox(u"100 Stück"_s);
    EXPECT_EQ(shownMatches(), QStringList{u"Söhne: [100 Stück]."_s});
    EXPECT_EQ(count(), u"  1"_s);
    EXPECT_TRUE(matches().view()->hasFocus());
    EXPECT_EQ(program->editor().selText(), u"100 Stück"_s);

    typeIntoMatchBox(u"Zwetschge"_s);
    EXPECT_EQ(matches().rowCount(), 0);
    EXPECT_EQ(matches().emptyText(), u"No word matches."_s);
    EXPECT_TRUE(count().isEmpty());
}

TEST_F(SearchMatchList, ALockedTextMemoListsNothing)
{
    search(u"Angebot"_s);
    memo->DokLockMode = 1;
    typeIntoMatchBox(u"Angebot"_s);
    EXPECT_EQ(matches().rowCount(), 0);
    EXPECT_TRUE(count().isEmpty());
}

TEST_F(SearchMatchList, ACodeMemosPlacesAreItsLinesAndColumns)
{
    const QString id = program->newCodeMemo(u"Zähler"_s);
    program->typeCode(u"zähler = 0\nwhile zähler < 3:\nzähler += 1"_s);
    program->click(program->memoBars(), u"Save"_s);
    search(u"zähler"_s);
    chooseHit(u"Zähler"_s);
    ASSERT_EQ(memo->aktNode.DataKey, id);
    EXPECT_EQ(shownMatches(),
              (QStringList{u"[zähler] = 0"_s, u"while [zähler] < 3:"_s, u"[zähler] += 1"_s}));
    matches().setFocusedRow(matches().row(2));
    int lineFrom = 0, indexFrom = 0, lineTo = 0, indexTo = 0;
    program->codeEditor().getSelection(&lineFrom, &indexFrom, &lineTo, &indexTo);
    EXPECT_EQ((QList<int>{lineFrom, indexFrom, lineTo, indexTo}), (QList<int>{2, 0, 2, 6}));
}

TEST_F(SearchMatchList, TheQuickSearchBarHandsItsTextToTheMatchList)
{
    program->clickNode(ids[u"Notiz"_s]);
    QComboBox *quick = program->mainWindow().quickSearch().box();
    QTest::mouseClick(quick->lineEdit(), Qt::LeftButton);
    typeInto(quick, u"Äpfel"_s);
    program->click(*program->mainWindow().DockSuch, u"Hitlist"_s);
    ASSERT_TRUE(panel());
    EXPECT_EQ(panel()->txtHit->text(), u"Äpfel"_s);
    EXPECT_EQ(shownMatches(), QStringList{u"Straße: [Äpfel]"_s});
    EXPECT_EQ(hits().emptyText(), u"No Elements to show in this view."_s);
}

TEST_F(SearchMatchList, APlaceInATableCellIsSelectedWhereItStands)
{
    search(u"Angebot"_s);
    // Positions of the plain text stay those of the editor past a table's cells.
    platform::TextControl &editor = program->editor();
    QTextCursor cursor(editor.document());
    cursor.movePosition(QTextCursor::End);
    QTextTable *table = cursor.insertTable(2, 2);
    table->cellAt(0, 1).firstCursorPosition().insertText(u"Preis"_s);
    table->cellAt(1, 0).firstCursorPosition().insertText(u"Rabatt für Müller"_s);
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(u"Schluss mit Müller"_s);
    typeIntoMatchBox(u"Müller"_s);
    ASSERT_EQ(matches().rowCount(), 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        matches().setFocusedRow(matches().row(i));
        EXPECT_EQ(editor.selText(), u"Müller"_s);
    }
    // The program's end asks about the changed memo.
    program->answers().answer(7);
}
