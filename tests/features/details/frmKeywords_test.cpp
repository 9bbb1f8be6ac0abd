// The keyword dialog: assigning keywords to the current element and keeping the keyword list,
// as the details panel and the search see the result.
#include "DetailsFixture.h"

#include <features/details/KeywordStore.h>
#include <features/details/frmKeywords.h>
#include <features/details/sidDetails.h>
#include <features/search/QueryCompiler.h>

#include <platform/commandbars/CommandBars.h>
#include <platform/reportlist/ReportList.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeView>

using namespace Qt::Literals::StringLiterals;
using namespace qx;
using platform::ReportList;

namespace {

// Drives the keyword dialog through its own widgets and checks the outcome in the lists, in
// KeywordStore, in the details panel and in the search. On the first page rep[0] holds the
// available and rep[1] the assigned keywords of the current element, and cmdMove shifts them. On
// the second page repWords, txtNewWord and cmdWords add, rename and delete the keywords
// themselves. Message boxes are answered from a queue, which has to be filled before the click or
// key that raises them.
enum { Yes = 6, No = 7, Ok = 1 };

class KeywordDialog : public test::DetailsTest
{
protected:
    // Reads the names in the order the rows are shown, so comparisons also cover the sorting. In
    // the dialog's lists item 1 is the name and item 0 the id; rows without a record are skipped.
    static QStringList names(ReportList &list)
    {
        QStringList shown;
        for (int i = 0; i < list.rowCount(); ++i)
            if (const platform::ReportRecord *r = list.row(i).record())
                shown << r->item(1).value().toString();
        return shown;
    }
    // Clears the selection first, so that exactly the wanted rows end up selected. Names missing
    // from the list are passed over silently.
    static void selectByName(ReportList &list, const QStringList &wanted)
    {
        list.clearSelection();
        for (int i = 0; i < list.rowCount(); ++i)
            if (const platform::ReportRecord *r = list.row(i).record())
                if (wanted.contains(r->item(1).value().toString()))
                    list.setRowSelected(list.row(i), true);
    }
    // Leaves the focus where it was when no row has the name.
    static void focusByName(ReportList &list, const QString &wanted)
    {
        for (int i = 0; i < list.rowCount(); ++i)
            if (const platform::ReportRecord *r = list.row(i).record())
                if (r->item(1).value().toString() == wanted)
                    list.setFocusedRow(list.row(i));
    }
    // The titles of the elements a search finds.
    QStringList found(const QString &query)
    {
        // The context is built anew for each search, so no state is carried over from the one
        // before.
        SearchContext context = SearchContextFor(*me);
        const CompiledQuery q = QueryCompiler::CompileQuery(query, context);
        QStringList titles;
        // Column 2 of the compiled query's result is read as the title.
        for (platform::ado::Recordset rs = q.Execute(conn()); !rs.IsEOF(); rs.MoveNext())
            titles << rs.Value(2).toString();
        // Sorted here so that tests need not depend on the order the search returns.
        titles.sort();
        return titles;
    }
    // Counts the assignments of all elements, not just the current one; a keyword on two elements
    // counts twice.
    int assignments() { return value(u"SELECT COUNT(*) FROM %1_Keywords"_s.arg(table())).toInt(); }
    void addKeywords(const QStringList &list)
    {
        for (const QString &name : list)
            KeywordStore(*me).Add(name);
    }
};

TEST_P(KeywordDialog, AssignedKeywordsShowInTheDetailsAndAreFoundBySearch)
{
    // Added out of alphabetical order, so the sorted list expected below cannot come from the
    // order of insertion.
    addKeywords({u"Rechnung"_s, u"Dringend"_s, u"O'Neil"_s, u"Später"_s});
    frmKeywords dialog(*me, &window);
    EXPECT_EQ(names(*dialog.rep[0]),
              (QStringList{u"Dringend"_s, u"O'Neil"_s, u"Rechnung"_s, u"Später"_s}));
    EXPECT_TRUE(names(*dialog.rep[1]).isEmpty());
    // With nothing selected there is nothing to assign, and with nothing assigned there is nothing
    // to reset, so both buttons start disabled.
    EXPECT_FALSE(dialog.cmdMove[0]->isEnabled());
    EXPECT_FALSE(dialog.cmdMove[2]->isEnabled());

    selectByName(*dialog.rep[0], {u"Rechnung"_s, u"O'Neil"_s, u"Dringend"_s});
    EXPECT_TRUE(dialog.cmdMove[0]->isEnabled());
    dialog.cmdMove[0]->click();
    EXPECT_EQ(names(*dialog.rep[0]), QStringList{u"Später"_s});
    EXPECT_EQ(names(*dialog.rep[1]),
              (QStringList{u"Dringend"_s, u"O'Neil"_s, u"Rechnung"_s}));
    // The move also drops the selection, so "Später", which stays behind, is not left selected for
    // a second click.
    EXPECT_TRUE(dialog.rep[0]->selectedRows().isEmpty());
    EXPECT_EQ(assignments(), 3);
    EXPECT_TRUE(dialog.cmdMove[2]->isEnabled());

    // The details panel lists them; the search finds the element by each.
    sidDetails panel(host(*me));
    // The panel is created after the assignment and knows nothing of the dialog, so what it lists
    // must come from the store.
    panel.tabDetails->setCurrentIndex(sidDetails::KeywordsTab);
    QStringList listed;
    // In the panel's list the name is item 0, unlike the dialog's lists, where it is item 1.
    for (int i = 0; i < panel.rctKeyW->rowCount(); ++i)
        listed << panel.rctKeyW->row(i).record()->item(0).value().toString();
    EXPECT_EQ(listed, (QStringList{u"Dringend"_s, u"O'Neil"_s, u"Rechnung"_s}));
    EXPECT_EQ(found(u"{K:Rechnung}"_s), QStringList{u"Müller's Angebot"_s});
    // The lower-case "dringend" shows that the search ignores case in keyword names.
    EXPECT_EQ(found(u"{K:O'Neil} {K:dringend}"_s), QStringList{u"Müller's Angebot"_s});
    EXPECT_TRUE(found(u"{K:Später}"_s).isEmpty());

    // "Reset" takes every keyword off the element, without a question.
    dialog.cmdMove[2]->click();
    EXPECT_EQ(assignments(), 0);
    EXPECT_EQ(names(*dialog.rep[0]).size(), 4);
    EXPECT_TRUE(found(u"{K:Rechnung}"_s).isEmpty());
}

TEST_P(KeywordDialog, TheFilterNarrowsOnlyTheAvailableKeywords)
{
    addKeywords({u"Angebot"_s, u"Anfrage"_s, u"Rechnung"_s});
    // Add returns the id of the new keyword, which Assign needs. "Angst" would match the filter
    // too, but being assigned it has to stay in the other list.
    KeywordStore(*me).Assign(memo, KeywordStore(*me).Add(u"Angst"_s));
    frmKeywords dialog(*me, &window);
    // "ang" fits "Angebot" whatever the case, but not "Anfrage", whose third letter differs.
    test::typeInto(dialog.txtFilter, u"ang"_s);
    EXPECT_EQ(names(*dialog.rep[0]), QStringList{u"Angebot"_s});
    EXPECT_EQ(names(*dialog.rep[1]), QStringList{u"Angst"_s});
    dialog.txtFilter->clear();
    EXPECT_EQ(names(*dialog.rep[0]).size(), 3);
}

TEST_P(KeywordDialog, AnAssignmentStoredElsewhereMeanwhileShowsAsTheStoreHasIt)
{
    addKeywords({u"Eins"_s, u"Zwei"_s});
    frmKeywords dialog(*me, &window);
    // Another workstation assigns "Zwei" while the dialog shows it as available.
    for (const KeywordStore::Keyword &k : KeywordStore(*other).All(memo))
        if (k.name == u"Zwei"_s)
            KeywordStore(*other).Assign(memo, k.id);
    // The dialog's list is out of date here and still offers "Zwei". Moving both must add only
    // "Eins": a second row for "Zwei" would make the count 3 instead of 2.
    selectByName(*dialog.rep[0], {u"Eins"_s, u"Zwei"_s});
    dialog.cmdMove[0]->click();
    EXPECT_EQ(names(*dialog.rep[1]), (QStringList{u"Eins"_s, u"Zwei"_s}));
    EXPECT_TRUE(names(*dialog.rep[0]).isEmpty());
    EXPECT_EQ(assignments(), 2);
}

TEST_P(KeywordDialog, NewKeywordsAreTypedIntoTheEntryLineAndEnterStoresOnce)
{
    frmKeywords dialog(*me, &window);
    // The dialog is shown so that the check after Esc can tell whether it is still open.
    dialog.show();
    dialog.tabEdit->setCurrentIndex(1);
    EXPECT_EQ(dialog.txtNewWord->placeholderText(), u"Click here to insert a new keyword"_s);
    EXPECT_FALSE(dialog.cmdWords[1]->isEnabled());
    EXPECT_FALSE(dialog.cmdWords[2]->isEnabled());

    dialog.cmdWords[0]->click();
    test::typeInto(dialog.txtNewWord, u"Müller's Liste"_s);
    QTest::keyClick(dialog.txtNewWord, Qt::Key_Return);
    // The first Return stores the name and empties the line, so the second finds nothing to store.
    QTest::keyClick(dialog.txtNewWord, Qt::Key_Return);
    EXPECT_EQ(names(*dialog.repWords), QStringList{u"Müller's Liste"_s});
    // The new keyword becomes the focused row with its stored id, which also enables the button
    // for renaming.
    const platform::ReportRecord *focused = dialog.repWords->focusedRow().record();
    ASSERT_NE(focused, nullptr);
    EXPECT_TRUE(MemoSchema::IsGuidText(focused->item(0).value().toString()));
    EXPECT_TRUE(dialog.txtNewWord->text().isEmpty());
    EXPECT_TRUE(dialog.cmdWords[1]->isEnabled());

    // Blanks only, and Esc, store nothing.
    test::typeInto(dialog.txtNewWord, u"   "_s);
    QTest::keyClick(dialog.txtNewWord, Qt::Key_Return);
    test::typeInto(dialog.txtNewWord, u"verworfen"_s);
    // Esc only discards the typed text; it must not reach the dialog, which would close.
    QTest::keyClick(dialog.txtNewWord, Qt::Key_Escape);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(KeywordStore(*me).All(memo).size(), 1);

    // A name the store already has (its case aside) is refused with the warning.
    test::MsgBoxAnswers answers;
    answers.answer(Ok);
    test::typeInto(dialog.txtNewWord, u"müller's LISTE"_s);
    QTest::keyClick(dialog.txtNewWord, Qt::Key_Return);
    ASSERT_EQ(answers.shown().size(), 1);
    EXPECT_EQ(answers.shown().first().title, u"This keyword already exists."_s);
    EXPECT_TRUE(answers.shown().first().prompt.startsWith(u"Keyword 'müller's LISTE' already exists."_s));
    EXPECT_EQ(KeywordStore(*me).All(memo).size(), 1);
    EXPECT_TRUE(dialog.txtNewWord->text().isEmpty());
}

TEST_P(KeywordDialog, AKeywordIsRenamedInPlace)
{
    addKeywords({u"Alt"_s, u"Belegt"_s});
    frmKeywords dialog(*me, &window);
    dialog.show();
    dialog.tabEdit->setCurrentIndex(1);
    // The cases build on each other: the first turns "Alt" into "O'Neil's", and the next two try
    // in vain to rename that keyword again.
    const struct
    {
        QString typed;
        QStringList shown;
        int boxes;
    } cases[] = {
            {u"O'Neil's"_s, {u"Belegt"_s, u"O'Neil's"_s}, 0},
            {u"belegt"_s, {u"Belegt"_s, u"O'Neil's"_s}, 1}, // taken: the old name stays
            {u"   "_s, {u"Belegt"_s, u"O'Neil's"_s}, 0},    // empty: refused before writing
    };
    QString current = u"Alt"_s;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        test::MsgBoxAnswers answers;
        // An answer is queued only where a box is expected; the empty name must be refused without
        // one.
        if (c.boxes)
            answers.answer(Ok);
        focusByName(*dialog.repWords, current);
        dialog.cmdWords[1]->click();
        QLineEdit *editor = nullptr;
        for (QLineEdit *e : dialog.repWords->view()->findChildren<QLineEdit *>(u"ReportItemEditor"_s))
            if (e->isVisible())
                editor = e; // an ended editor waits hidden for its deletion
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        test::typeInto(editor, c.typed);
        QTest::keyClick(editor, Qt::Key_Return);
        // The list ends the edit after the key, and the dialog stores the name after that.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QStringList stored;
        for (const KeywordStore::Keyword &k : KeywordStore(*me).All(memo))
            stored << k.name;
        // The store's names are sorted here, while the dialog's list is compared as shown and has
        // to be in order by itself.
        stored.sort();
        EXPECT_EQ(stored, c.shown);
        EXPECT_EQ(names(*dialog.repWords), c.shown);
        EXPECT_EQ(answers.shown().size(), c.boxes);
        // Both later renames are refused, so this name stays right for the rest of the loop.
        current = u"O'Neil's"_s;
    }
}

TEST_P(KeywordDialog, DeletingAnAssignedKeywordWarnsAndTakesItOffEveryElement)
{
    addKeywords({u"Frei"_s, u"Vergeben"_s});
    // The keyword is put on two elements, so the deletion has to clear an assignment outside the
    // current element as well.
    for (const KeywordStore::Keyword &k : KeywordStore(*me).All(memo))
        if (k.name == u"Vergeben"_s) {
            KeywordStore(*me).Assign(memo, k.id);
            KeywordStore(*me).Assign(secondMemo, k.id);
        }
    frmKeywords dialog(*me, &window);
    dialog.tabEdit->setCurrentIndex(1);
    test::MsgBoxAnswers answers;
    // Used up in order: No keeps "Vergeben" with its two assignments, the first Yes deletes it,
    // and the second Yes deletes "Frei".
    answers.answer(No).answer(Yes).answer(Yes);
    focusByName(*dialog.repWords, u"Vergeben"_s);
    dialog.cmdWords[2]->click();
    EXPECT_EQ(assignments(), 2);
    focusByName(*dialog.repWords, u"Vergeben"_s);
    dialog.cmdWords[2]->click();
    EXPECT_EQ(assignments(), 0);
    EXPECT_EQ(names(*dialog.repWords), QStringList{u"Frei"_s});
    focusByName(*dialog.repWords, u"Frei"_s);
    dialog.cmdWords[2]->click();
    ASSERT_EQ(answers.shown().size(), 3);
    // Box 0 asks about the assigned "Vergeben" and carries the warning; box 2 asks about "Frei",
    // which no element uses.
    EXPECT_TRUE(answers.shown().at(0).prompt.contains(u"Warning:"_s));
    EXPECT_FALSE(answers.shown().at(2).prompt.contains(u"Warning:"_s));
    EXPECT_TRUE(KeywordStore(*me).All(memo).isEmpty());
    // The first page shows the change once it is selected again.
    dialog.tabEdit->tabBarClicked(0);
    EXPECT_TRUE(names(*dialog.rep[0]).isEmpty());
}

QX_INSTANTIATE_FOR_BOTH_MEMO_DATABASES(KeywordDialog);

} // namespace
