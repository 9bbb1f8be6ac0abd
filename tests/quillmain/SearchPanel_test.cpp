// Searching the memo database from the memo window's search box in the real program: the hit
// list grouped as chosen, its caption, the first hit opened, the history, the scope, grouping
// and sort choices, groups shown in the list view, the path tooltip, the keys of the hit list,
// and the window staying usable while the database is busy.
#include "SearchProgram.h"

#include <features/search/frmSuchAssist.h>

#include <controls/cRegSettings.h>
#include <core/GlobalSettings.h>
#include <database/MemoSchema.h>
#include <memosession/MemoStorage.h>
#include <platform/ado/Command.h>
#include <platform/ado/Connection.h>
#include <platform/docking/Pane.h>
#include <platform/docking/PaneHost.h>
#include <platform/grid/SpreadGrid.h>
#include <platform/syntaxedit/SyntaxEdit.h>
#include <platform/textcontrol/TextControl.h>
#include <platform/treeview/TreeView.h>

#include <QLabel>
#include <QPushButton>
#include <QMainWindow>
#include <QStackedWidget>
#include <QToolBar>

#include <functional>

using namespace Qt::Literals::StringLiterals;
using namespace qx;
using test::SearchProgram;

namespace {

// Answers to the program's Yes/No/Cancel prompts, numbered as the results of a Windows message
// box. A test hands one to answers().answer() before the step that raises the prompt.
enum Answer { AnswerCancel = 2, AnswerYes = 6, AnswerNo = 7 };

// Runs a query with one GUID parameter and returns the first column of its first row. With no row
// the result is an invalid QVariant, whose toInt() is 0, so a caller that expects another number
// fails on a missing row.
QVariant value(platform::ado::Connection &db, const QString &sql, const QString &id)
{
    platform::ado::Command cmd(db, sql);
    cmd.Parameters(cmd.Append(platform::ado::adGUID)).Value = id;
    const platform::ado::Recordset rs = cmd.Execute();
    return rs.IsEOF() ? QVariant() : rs.Value(0);
}

class SearchPanel : public SearchProgram
{
protected:
    // Gives an empty string for a key that was not stored, so comparing with a searched text also
    // shows that something was written.
    QString setting(const QString &key) const
    {
        return Global::ReadSetting(key, QString()).toString();
    }
    // Asks the bars in a fixed order and returns the first visible one, or null. "Auswahl" comes
    // last, so getting that bar means that none of the other three is on screen.
    QToolBar *shownTypeBar() const
    {
        for (const QString &key : {u"Format"_s, u"FormatXL"_s, u"FormatCD"_s, u"Auswahl"_s})
            if (auto *bar = memo->findChild<QToolBar *>(key); bar && bar->isVisible())
                return bar;
        return nullptr;
    }
};

} // namespace

TEST_F(SearchPanel, EnterInTheSearchBoxListsTheHitsByDayAndOpensTheFirstHit)
{
    search(u"Angebot"_s);

    EXPECT_EQ(memo->tabNav->currentIndex(), 1);
    // Days ascend and so do the titles within a day. The eight rows are three group rows and five
    // hits, and the captions checked next count the five hits only.
    EXPECT_EQ(shownRows(),
              (QStringList{u'[' + dayCaption(1, 5) + u']',
                           u"Angebot Müller & Söhne"_s,
                           u'[' + dayCaption(2, 27) + u']',
                           u"Kostenplan"_s,
                           u'[' + dayCaption(3, 12) + u']',
                           u"Brief an O'Neil"_s,
                           u"Handbuch.pdf"_s,
                           u"Import-Skript"_s}));
    EXPECT_EQ(panel()->windowTitle(), u"5 element/s found"_s);
    EXPECT_EQ(paneTitle(), u"5 element/s found"_s);
    // The first row is a group: its first hit is the one opened.
    EXPECT_EQ(focusedTitle(), u"Angebot Müller & Söhne"_s);
    // A focused row alone would not prove that the memo was opened, so the memo window's current
    // key and the editor's text are checked as well.
    EXPECT_EQ(memo->aktNode.DataKey, ids[u"Angebot"_s]);
    EXPECT_EQ(program->editor().text(), u"Unser Angebot für Müller & Söhne: 100 Stück."_s);
    EXPECT_TRUE(program->statusPane(u"StatMsg"_s).contains(u"Briefe"_s));
    EXPECT_TRUE(hits().view()->hasFocus());
    // After a search from the box the match box holds the marker, not the query. A text typed
    // there would stand in it as typed.
    EXPECT_EQ(panel()->txtHit->text(), sidSch::MatchListMarker());
    EXPECT_EQ(setting(u"SuchHis"_s), u"Angebot"_s);
    EXPECT_EQ(searchBox()->itemText(0), u"Angebot"_s);
    EXPECT_TRUE(program->answers().shown().isEmpty());
}

TEST_F(SearchPanel, AFirstStartGroupsByDateCreatedAscendingInTheUsersScope)
{
    // There is no panel before the first search or the first visit to its tab, so this click has
    // to come before any use of panel().
    QTest::mouseClick(memo->tabNav, Qt::LeftButton, {}, memo->tabNav->tabRect(1).center());
    ASSERT_TRUE(panel());
    EXPECT_EQ(panel()->Dock->tool(u"cboGrpTyp"_s)->Text(), u"by Date Created"_s);
    // Just one of the two buttons is visible, and it offers the change, not the state: SortDown
    // shows while the order is ascending, and a click on it turns the order to descending.
    EXPECT_TRUE(panel()->Dock->tool(u"SortDown"_s)->Visible());
    EXPECT_FALSE(panel()->Dock->tool(u"SortUp"_s)->Visible());
    EXPECT_EQ(panel()->Dock->tool(u"cboSuchIn"_s)->Text(), u"Full Tree"_s);
    EXPECT_EQ(memo->SuchOption, 0);
    EXPECT_EQ(hits().emptyText(), u"No results so far."_s);
    EXPECT_EQ(panel()->PaneF->findChild<platform::Pane *>()->height(), 153);
}

TEST_F(SearchPanel, ClosingTheProgramKeepsTheMatchPanesHeightForTheNextPanel)
{
    QTest::mouseClick(memo->tabNav, Qt::LeftButton, {}, memo->tabNav->tabRect(1).center());
    platform::Pane *pane = panel()->PaneF->findChild<platform::Pane *>();
    // The 120 is only a request that the layout may adjust. The height really reached is read back
    // and kept in a local variable, because the pane is not to be used after quit().
    panel()->PaneF->resizeDocks({pane}, {120}, Qt::Vertical);
    const int height = pane->height();
    ASSERT_GT(height, 16);
    ASSERT_TRUE(program->quit());
    // Reading through a settings object of its own after the end of the program means the height
    // has to come from the store and not from the panel's memory.
    cRegSettings settings;
    Global::ConfigureProgramSettings(settings);
    EXPECT_EQ(settings.GetSetting({}, u"SDetH"_s).toInt(), height);
}

TEST_F(SearchPanel, AQueryWithoutHitsSaysSoAndAnEmptyQuerySaysNothing)
{
    search(u"Zwetschge"_s);
    EXPECT_EQ(hits().rowCount(), 0);
    EXPECT_EQ(hits().emptyText(), u"The search was unsuccessful."_s);
    EXPECT_EQ(panel()->windowTitle(), u"Memo Search Result List"_s);
    EXPECT_EQ(panel()->repHit->recordCount(), 0);

    // The empty query follows a failed one on purpose: the "unsuccessful" text must go away, as
    // must any rows, although no new search replaces the old result.
    search(QString());
    EXPECT_EQ(hits().rowCount(), 0);
    EXPECT_NE(hits().emptyText(), u"The search was unsuccessful."_s);
    EXPECT_EQ(panel()->windowTitle(), u"Memo Search Result List"_s);
    EXPECT_EQ(paneTitle(), u"Memo Search Result List"_s);
    EXPECT_EQ(panel()->repHit->emptyText(), u"No word matches."_s);
    EXPECT_EQ(panel()->lblHitTreffer->text(), u"  0"_s);
    // Nothing was searched: the history keeps what it had.
    EXPECT_EQ(setting(u"SuchHis"_s), u"Zwetschge"_s);
}

TEST_F(SearchPanel, AnUnsuccessfulSearchLeavesTheOpenTextMemoEnabled)
{
    memo->Jump2TreeNode(ids.value(u"Notiz"_s));
    ASSERT_EQ(memo->aktNode.DataKey, ids.value(u"Notiz"_s));
    // Checked beforehand, so that the same check after the search speaks about the search and not
    // about a memo that was disabled from the start.
    ASSERT_TRUE(memo->rtfText->isEnabled());
    search(u"Zwetschge"_s);
    EXPECT_EQ(hits().rowCount(), 0);
    EXPECT_EQ(memo->aktNode.DataKey, ids.value(u"Notiz"_s));
    EXPECT_TRUE(memo->rtfText->isEnabled());
}

TEST_F(SearchPanel, CancellingTheChangePromptKeepsTheOpenMemoAndItsHit)
{
    // The fixture has already started a program. It is ended and started anew with autoSave off,
    // the setting under which leaving a changed memo raises the prompt this test is about.
    TearDown();
    start({/*autoSave*/ false, {}, {}, {}});
    search(u"Angebot"_s);
    ASSERT_EQ(memo->aktNode.DataKey, ids[u"Angebot"_s]);
    program->typeText(u"Neu: "_s);
    ASSERT_TRUE(memo->hasUnsavedChanges());

    // The answer must be ready before the hit is chosen, since the prompt comes up inside that
    // call.
    program->answers().answer(AnswerCancel);
    chooseHit(u"Brief an O'Neil"_s);
    // Exactly one prompt: moving the focus back to the open memo's hit after Cancel must not count
    // as another attempt to leave it and ask again.
    EXPECT_EQ(program->answers().shown().size(), 1);
    EXPECT_EQ(focusedTitle(), u"Angebot Müller & Söhne"_s);
    EXPECT_EQ(memo->aktNode.DataKey, ids[u"Angebot"_s]);
    EXPECT_TRUE(program->editor().text().contains(u"Neu: "_s));
    EXPECT_TRUE(memo->hasUnsavedChanges());

    program->answers().answer(AnswerNo);
    chooseHit(u"Brief an O'Neil"_s);
    EXPECT_EQ(memo->aktNode.DataKey, ids[u"Brief"_s]);
    // The answer No drops the change: the stored text is still the one from before "Neu: " was
    // typed.
    EXPECT_EQ(program->storedText(ids[u"Angebot"_s]),
              u"Unser Angebot für Müller & Söhne: 100 Stück."_s);
}

TEST_F(SearchPanel, TheHistoryKeepsTwentyTextsMostRecentFirstEachOnce)
{
    QStringList searched;
    // Prepending keeps the list in the order expected of the history, newest first: Wort21 down to
    // Wort1. The 21st text pushes Wort1 out.
    for (int i = 1; i <= 21; ++i) {
        searched.prepend(u"Wort%1"_s.arg(i));
        search(searched.first());
    }
    search(u"Wort10"_s);
    search(u"wort10"_s); // another letter case is another text
    // Mirrors the two extra searches. Wort21 to Wort2 are 20 texts; Wort10 moves to the front and
    // the count stays 20; wort10 is new and makes 21, so the oldest, Wort2, falls out.
    QStringList expected = searched.mid(0, 20);
    expected.removeAll(u"Wort10"_s);
    expected.prepend(u"Wort10"_s);
    expected.prepend(u"wort10"_s);
    expected.removeLast();
    // The whole history is one setting, its texts joined by "¿".
    EXPECT_EQ(setting(u"SuchHis"_s), expected.join(u"¿"_s));
    EXPECT_EQ(searchBox()->count(), 20);
    // findText() compares whole texts by default, so Wort10 to Wort19 do not count as Wort1, and
    // -1 means that it is gone.
    EXPECT_EQ(searchBox()->findText(u"Wort1"_s), -1);
}

TEST_F(SearchPanel, AHistoryTextWithAnInvertedQuestionMarkComesBackWholeAfterARestart)
{
    // The text holds the character that separates the stored history. A plain split of
    // "Brief¿¿Angebot?" would give "Brief", an empty text and "Angebot?", so the text must be kept
    // in a way that survives the split.
    search(u"¿Angebot?"_s);
    search(u"Brief"_s);
    // Only a restart makes the box fill itself from the stored setting; before it, the list could
    // still come from memory.
    program->restart();
    // The fixture's pointer belongs to the window from before the restart and must be renewed
    // before anything else uses it.
    memo = &program->memoWindow();
    QStringList listed;
    for (int i = 0; i < searchBox()->count(); ++i)
        listed << searchBox()->itemText(i);
    EXPECT_EQ(listed, (QStringList{u"Brief"_s, u"¿Angebot?"_s}));
}

TEST_F(SearchPanel, TheTitleAndEntryFormScopesOpenHitsWithoutAMatchList)
{
    // An entry form: its plain text holds its fields, each after "¿". The document is stored
    // as one that reads alone, for its plain text no longer to be the one it was saved with.
    const std::optional<QByteArray> document
            = MemoStorage::ReadContent(program->database(), u"Memos"_s, ids[u"Angebot"_s]);
    // Stops here if the memo has no stored content, because the optional is dereferenced below.
    ASSERT_TRUE(document);
    platform::ado::Command form(program->database(),
                                u"UPDATE Memos_Raw SET Raw=? WHERE MemoID=?"_s);
    // Values are bound in the order of the question marks in the statement: first the new plain
    // text, then the memo's ID.
    form.Parameters(form.Append(platform::ado::adVarWChar)).Value = u"¿Angebot¿"_s;
    form.Parameters(form.Append(platform::ado::adGUID)).Value = ids[u"Angebot"_s];
    form.Execute();
    platform::ado::Command alone(program->database(),
                                 u"UPDATE Memos_Texte SET RTF=? WHERE MemoID=?"_s);
    alone.Parameters(alone.Append(platform::ado::adLongVarBinary)).Value = *document;
    alone.Parameters(alone.Append(platform::ado::adGUID)).Value = ids[u"Angebot"_s];
    alone.Execute();
    // For each scope: its entry in the panel's box, its number in SuchOption, and the key of its
    // menu entry in the format bar.
    const struct
    {
        const char16_t *entry;
        int scope;
        const char16_t *key;
    } scopes[] = {{u"Element Title", 2, u"Such_Titel"}, {u"Entry Forms", 7, u"Such_FrmFld"}};
    search(u"Angebot"_s);
    for (const auto &s : scopes) {
        SCOPED_TRACE(QString::fromUtf16(s.entry).toStdString());
        // The count is taken before the choice that starts the search. Taken afterwards, it could
        // already include that search, and the wait would be for one that never comes.
        const int before = finishedSearches();
        chooseInBox(u"cboSuchIn"_s, QString::fromUtf16(s.entry));
        waitForSearch(before);
        EXPECT_EQ(memo->SuchOption, s.scope);
        // The scope belongs to the user and is written to the user's row at once, not only kept in
        // the window.
        EXPECT_EQ(value(program->database(), u"SELECT SuchOption FROM Benutzer WHERE ID=?"_s, memo->UserID)
                          .toInt(),
                  s.scope);
        // The button's parameter is one above the scope's number: 3 for scope 2 and 8 for scope 7.
        EXPECT_EQ(memo->DockFormat->tool(u"splSearch"_s)->Parameter().toInt(), s.scope + 1);
        EXPECT_EQ(memo->DockFormat->tool(QString::fromUtf16(s.key))->Checked(), 1);
        ASSERT_EQ(memo->aktNode.DataKey, ids[u"Angebot"_s]);
        // The hit is opened as usual, but in these scopes the match box stays empty instead of
        // getting the marker, so nothing is listed for the memo.
        EXPECT_TRUE(panel()->txtHit->text().isEmpty());
        EXPECT_EQ(panel()->lblHitTreffer->text(), u"  0"_s);
        EXPECT_EQ(panel()->repHit->recordCount(), 0);
        EXPECT_EQ(panel()->repHit->emptyText(), u"No word matches."_s);
    }
    // The whole tree again: the hit opens with the query's words in the match box.
    const int before = finishedSearches();
    chooseInBox(u"cboSuchIn"_s, u"Full Tree"_s);
    waitForSearch(before);
    EXPECT_EQ(panel()->txtHit->text(), sidSch::MatchListMarker());
}

TEST_F(SearchPanel, TheScopeButtonOfTheFormatBarChoosesTheScopeAndSearches)
{
    search(u"Angebot"_s);
    const int before = finishedSearches();
    // The format bar's menu and the panel's box are two controls for one scope. Choosing in the
    // menu must also change the box and run the present query again, here leaving the code memo as
    // the only hit.
    program->clickMenuItem(*memo->DockFormat, u"splSearch"_s, u"Such_CodeM"_s);
    waitForSearch(before);
    EXPECT_EQ(memo->SuchOption, 4);
    EXPECT_EQ(panel()->Dock->tool(u"cboSuchIn"_s)->Text(), u"Code Memos"_s);
    EXPECT_EQ(shownRows(), (QStringList{u'[' + dayCaption(3, 12) + u']', u"Import-Skript"_s}));
}

TEST_F(SearchPanel, GroupingAndSortDirectionAreStoredAndRegroupTheHits)
{
    search(u"Angebot"_s);
    const int before = finishedSearches();
    chooseInBox(u"cboGrpTyp"_s, u"by Type"_s);
    waitForSearch(before);
    // A PDF memo counts among the calculation memos.
    EXPECT_EQ(shownRows(),
              (QStringList{u"[Calculation Memo]"_s,
                           u"Handbuch.pdf"_s,
                           u"Kostenplan"_s,
                           u"[Code Memo]"_s,
                           u"Import-Skript"_s,
                           u"[Text Memo]"_s,
                           u"Angebot Müller & Söhne"_s,
                           u"Brief an O'Neil"_s}));
    // The grouping is stored as a number, 2 for "by Type" and 1 for "None". The default of 0 is
    // neither, so a setting that was not written fails the check.
    EXPECT_EQ(Global::ReadFormSetting(*panel(), u"GrpFilter"_s, 0), 2);
    // The drop-down list took the window's activation with it: the window's focus is the list's.
    EXPECT_EQ(memo->window()->focusWidget(), hits().view());

    program->click(*panel()->Dock, u"SortDown"_s);
    EXPECT_FALSE(panel()->Dock->tool(u"SortDown"_s)->Visible());
    EXPECT_TRUE(panel()->Dock->tool(u"SortUp"_s)->Visible());
    // Nothing is waited for after the click, so the rows must be turned round by the time it
    // returns. Both levels turn: the last type comes first, and within it Brief stands before
    // Angebot.
    EXPECT_EQ(shownRows().first(), u"[Text Memo]"_s);
    EXPECT_EQ(shownRows().at(1), u"Brief an O'Neil"_s);
    // The default is -1 because 0 is a real value here, the one for descending.
    EXPECT_EQ(Global::ReadFormSetting(*panel(), u"SortUp"_s, -1), 0);

    const int again = finishedSearches();
    chooseInBox(u"cboGrpTyp"_s, u"None"_s);
    waitForSearch(again);
    // The descending order chosen before outlasts the change of grouping: the five titles run from
    // K back to A, with no group rows between them.
    EXPECT_EQ(shownRows(),
              (QStringList{u"Kostenplan"_s,
                           u"Import-Skript"_s,
                           u"Handbuch.pdf"_s,
                           u"Brief an O'Neil"_s,
                           u"Angebot Müller & Söhne"_s}));
    EXPECT_EQ(Global::ReadFormSetting(*panel(), u"GrpFilter"_s, 0), 1);

    program->click(*panel()->Dock, u"SortUp"_s);
    EXPECT_EQ(shownRows().first(), u"Angebot Müller & Söhne"_s);
    EXPECT_EQ(Global::ReadFormSetting(*panel(), u"SortUp"_s, -1), 1);
}

TEST_F(SearchPanel, AGroupRowShowsItsHitsInTheListViewWithTheMatchBoxOff)
{
    search(u"Angebot"_s);
    // Row numbers count group rows too: 0 and 2 are the first two days, 1 and 3 their single hits,
    // and 4 is the third day with its three hits.
    const platform::ReportRow group = hits().row(4);
    ASSERT_TRUE(group.isGroupRow());
    hits().setFocusedRow(group);
    EXPECT_EQ(memo->rctAuswahl->Tag, u"GrpResult"_s);
    EXPECT_TRUE(memo->rctAuswahl->isVisible());
    EXPECT_EQ(memo->rctAuswahl->rowCount(), 3);
    // No memo is open while a group is shown. The current node is the root, and the match box is
    // off because there is no text to look in.
    EXPECT_EQ(memo->aktNode.DataKey, MemoSchema::RootID);
    EXPECT_FALSE(panel()->txtHit->isEnabled());
    EXPECT_EQ(shownTypeBar(), memo->findChild<QToolBar *>(u"Auswahl"_s));

    // A hit of the group, opened from the list, is focused in the hit list and opens there.
    memo->rctAuswahl->setFocusedRow(memo->rctAuswahl->row(0));
    memo->rctAuswahl->view()->setFocus();
    QTest::keyClick(memo->rctAuswahl->view(), Qt::Key_Return);
    EXPECT_EQ(memo->aktNode.DataKey, ids[u"Brief"_s]);
    EXPECT_EQ(focusedTitle(), u"Brief an O'Neil"_s);
    EXPECT_EQ(memo->tabNav->currentIndex(), 0);
}

TEST_F(SearchPanel, APathTooltipWalksUpToTheRootAndEndsOnACycleOrAGap)
{
    platform::ado::Connection &db = program->database();
    using test::SearchableMemos::add;
    add(db, MemoSchema::RootID, 6, {u"Aaa Kreisel"_s, 10, u"Kreisel"_s, {}});
    const QString a = add(db, MemoSchema::RootID, 7, {u"Kreis A"_s, 2, {}, {}});
    const QString b = add(db, a, 1, {u"Kreis B"_s, 2, {}, {}});
    add(db, a, 1, {u"Zyklus"_s, 10, u"Kreisel im Kreis"_s, {}});
    const QString gone = add(db, MemoSchema::RootID, 8, {u"Weg"_s, 10, u"Kreisel"_s, {}});
    // The folders' parents run in a circle.
    platform::ado::Command cycle(db, u"UPDATE Memos SET Parent=? WHERE ID=?"_s);
    // Kreis B already lies in Kreis A. Making B the parent of A closes the circle, so a walk up
    // from Zyklus never reaches the root.
    cycle.Parameters(cycle.Append(platform::ado::adGUID)).Value = b;
    cycle.Parameters(cycle.Append(platform::ado::adGUID)).Value = a;
    cycle.Execute();
    // The rows were written straight to the database, so the tree has to read them in again.
    memo->memoTree().EditTree(u"Refresh"_s);
    QTest::mouseClick(memo->tabNav, Qt::LeftButton, {}, memo->tabNav->tabRect(1).center());
    // Without grouping the three hits are rows 0 to 2, which the table below relies on.
    chooseInBox(u"cboGrpTyp"_s, u"None"_s);
    search(u"Kreisel"_s);
    ASSERT_EQ(shownRows(), (QStringList{u"Aaa Kreisel"_s, u"Weg"_s, u"Zyklus"_s}));
    // Deleted only after the search, so the hit is still listed while its memo is gone.
    platform::ado::Command remove(db, u"DELETE FROM Memos WHERE ID=?"_s);
    remove.Parameters(remove.Append(platform::ado::adGUID)).Value = gone;
    remove.Execute();

    const QString root = memo->treMemo->firstNode().text();
    // For Zyklus the walk goes to Kreis A, then Kreis B, then meets Kreis A again and stops,
    // giving root\Kreis B\Kreis A\Zyklus. For the deleted memo the notice stands in place of its
    // title.
    const struct
    {
        int row;
        QString tooltip;
    } rows[] = {
            {0, root + u"\\Aaa Kreisel"_s},
            {1, root + u"\\<Meanwhile, the document has been deleted>"_s},
            {2, root + u"\\Kreis B\\Kreis A\\Zyklus"_s},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.row);
        const platform::ReportRow row = hits().row(r.row);
        // rowRect() is in the coordinates of the list, but the mouse event needs those of the
        // viewport, so the viewport's offset within the list is subtracted.
        QTest::mouseMove(hits().view()->viewport(),
                         hits().rowRect(row).center()
                                 - hits().view()->viewport()->mapTo(&hits(), QPoint()));
        EXPECT_EQ(row.record()->item(1).toolTip(), r.tooltip);
    }
}

TEST_F(SearchPanel, TheKeysOfTheHitList)
{
    search(u"Angebot"_s);
    QWidget *list = hits().view();
    ASSERT_TRUE(list->hasFocus());
    // The first key after a search from the box is not the list's.
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(memo->tabNav->currentIndex(), 1);

    // Ctrl with Alt+Down must do nothing. The key that is ignored after a search is already used
    // up, so it is the extra modifier that makes the difference here.
    QTest::keyClick(list, Qt::Key_Down, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_TRUE(list->hasFocus());
    QTest::keyClick(list, Qt::Key_Down, Qt::AltModifier);
    EXPECT_TRUE(panel()->repHit->view()->hasFocus());
    QTest::keyClick(panel()->repHit->view(), Qt::Key_Up, Qt::AltModifier);
    EXPECT_TRUE(list->hasFocus());

    // The same key as at the start, now obeyed: it leaves the hit list for the tree's tab.
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(memo->tabNav->currentIndex(), 0);
    EXPECT_TRUE(memo->rtfText->isEnabled());
}

TEST_F(SearchPanel, ADoubleClickOnAHitGoesBackToTheTreeOnAGroupRowItStays)
{
    search(u"Angebot"_s);
    QWidget *viewport = hits().view()->viewport();
    // The centre of a row in the viewport's coordinates, worked out at each call because the rows
    // may have moved since the last one.
    const auto at = [&](int row) {
        return hits().rowRect(hits().row(row)).center() - viewport->mapTo(&hits(), QPoint());
    };
    // The button's last release comes after the double click.
    const auto doubleClick = [&](int row) {
        QTest::mouseDClick(viewport, Qt::LeftButton, {}, at(row));
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, at(row));
    };
    doubleClick(0);
    EXPECT_EQ(memo->tabNav->currentIndex(), 1);
    // Row 3 is Kostenplan, the only hit of the second day, after two group rows and the first
    // day's hit.
    doubleClick(3);
    EXPECT_EQ(memo->tabNav->currentIndex(), 0);
    EXPECT_EQ(memo->aktNode.DataKey, ids[u"Kosten"_s]);
}

TEST_F(SearchPanel, WhileTheDatabaseIsBusyTheWindowGoesOnAndTheLastSearchCounts)
{
    search(u"Angebot"_s);
    // Another program holds the file: the search waits for it in the background.
    platform::ado::Connection &other = program->database();
    // The exclusive transaction keeps the search from finishing until the COMMIT below, so the
    // checks on the waiting state do not depend on timing.
    other.Execute(u"BEGIN EXCLUSIVE"_s);
    QComboBox *box = searchBox();
    box->setFocus();
    box->lineEdit()->clear();
    // Typed key by key and not through search(), since this search cannot finish yet and must not
    // be waited for.
    QTest::keyClicks(box->lineEdit(), u"Zwetschge"_s);
    QTest::keyClick(box->lineEdit(), Qt::Key_Return);
    ASSERT_TRUE(panel()->isSearching());
    auto *notice = panel()->findChild<QLabel *>(u"lblSearching"_s);
    EXPECT_TRUE(notice->isVisible());
    EXPECT_FALSE(hits().isVisible());
    // The window takes input meanwhile, and a newer search replaces the waiting one.
    box->lineEdit()->clear();
    typeInto(box->lineEdit(), u"Straße"_s);
    EXPECT_EQ(box->currentText(), u"Straße"_s);
    // The search for Zwetschge is still waiting, so it is not in this count.
    const int before = finishedSearches();
    QTest::keyClick(box->lineEdit(), Qt::Key_Return);
    other.Execute(u"COMMIT"_s);
    waitForSearch(before);
    // Gives a late result of the replaced search the chance to arrive. Two searches were started,
    // but only the last may count as finished.
    QCoreApplication::processEvents();
    EXPECT_EQ(finishedSearches(), before + 1);
    EXPECT_EQ(shownRows(), (QStringList{u'[' + dayCaption(4, 1) + u']', u"Notiz zur Straße"_s}));
    EXPECT_FALSE(notice->isVisible());
    EXPECT_EQ(memo->aktNode.DataKey, ids[u"Notiz"_s]);
}

TEST_F(SearchPanel, TheSearchAssistantComposesTheQueryThatTheSearchBoxThenRuns)
{
    platform::ado::Command describe(program->database(), u"UPDATE Memos SET KInf=? WHERE ID=?"_s);
    // The apostrophe needs no doubling here because the text is bound as a parameter. The
    // assistant's query must cope with the same character.
    describe.Parameters(describe.Append(platform::ado::adVarWChar)).Value = u"Antwort an O'Neil"_s;
    describe.Parameters(describe.Append(platform::ado::adGUID)).Value = ids[u"Brief"_s];
    describe.Execute();
    QComboBox *box = searchBox();
    box->setFocus();
    // Typed without Return: the text is there for the assistant to take over, but no search has
    // run, so there is still no panel after Cancel.
    typeInto(box->lineEdit(), u"Straße"_s);

    // Cancel leaves the box as it was and searches nothing.
    program->answers().answerWith([](QDialog &dialog) {
        auto &assistant = static_cast<frmSuchAssist &>(dialog);
        EXPECT_EQ(assistant.txtSuch->text(), u"Straße"_s);
        QTest::mouseClick(assistant.cmdAktion[0], Qt::LeftButton);
    });
    program->click(*memo->DockFormat, u"SuchAssist"_s);
    EXPECT_EQ(box->currentText(), u"Straße"_s);
    EXPECT_FALSE(panel());

    program->answers().answerWith([](QDialog &dialog) {
        auto &assistant = static_cast<frmSuchAssist &>(dialog);
        assistant.show();
        // Clears the Straße taken over from the box, which would otherwise remain part of the
        // composed query.
        QTest::mouseClick(assistant.cmdEmptySearch, Qt::LeftButton);
        assistant.txtSpecial[0]->setText(u"O'Neil"_s);
        // Button 1 accepts, button 0 cancels. Accepting puts the query into the box and starts the
        // search without a Return.
        QTest::mouseClick(assistant.cmdAktion[1], Qt::LeftButton);
    });
    program->click(*memo->DockFormat, u"SuchAssist"_s);
    EXPECT_EQ(box->currentText(), u"{D:O'Neil}"_s);
    ASSERT_TRUE(panel());
    // The click comes back when the search has been started, not when it is done, so its end is
    // waited for, at most ten seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !panel()->isSearching(); }, 10000));
    EXPECT_EQ(shownRows(), (QStringList{u'[' + dayCaption(3, 12) + u']', u"Brief an O'Neil"_s}));
    EXPECT_EQ(memo->aktNode.DataKey, ids[u"Brief"_s]);
}

namespace {

// A memo of each kind found by the search, typed into and left for another hit unsaved.
struct ChangedHit
{
    // Becomes the end of the test's name, so it must be unique and made of letters, digits and
    // underscores only.
    const char *name;
    const char *memo;  // its key in ids
    const char *title; // its hit's title
    std::function<void(test::RunningProgram &)> type;
    // What the memo window shows of the change, and whether the database holds it.
    std::function<QString(test::RunningProgram &)> shown;
    // By default the change is looked for in the memo's stored text. A case whose change is kept
    // elsewhere brings its own check.
    std::function<bool(test::RunningProgram &, const QString &id)> stored
            = [](test::RunningProgram &p, const QString &id) {
                  return p.storedText(id).contains(u"Neu: "_s);
              };
};

// Looked up at each call from the program given, so no pointer is kept from one that the test has
// ended.
QComboBox *suffixBox(test::RunningProgram &p)
{
    return p.memoWindow().findChild<QToolBar *>(u"FormatCD"_s)->findChild<QComboBox *>(u"CodeSfx"_s);
}

const ChangedHit ChangedHits[] = {
        {"TextMemo",
         "Angebot",
         "Angebot Müller & Söhne",
         [](test::RunningProgram &p) { p.typeText(u"Neu: "_s); },
         [](test::RunningProgram &p) { return p.editor().text(); }},
        {"CalcMemoWithTheCellEditorOpen",
         "Kosten",
         "Kostenplan",
         [](test::RunningProgram &p) { p.typeIntoCellEditor(3, 3, u"Neu: "_s); },
         [](test::RunningProgram &p) {
             // The typed text is in the open cell editor until that closes and in the sheet
             // afterwards. Both are asked, so the check holds whether or not the attempt to leave
             // closed the editor.
             return p.grid().isEditing() ? p.grid().editorText() : p.grid().sheet().text(3, 3);
         }},
        {"CodeMemo",
         "Skript",
         "Import-Skript",
         [](test::RunningProgram &p) { p.typeCode(u"Neu: "_s); },
         [](test::RunningProgram &p) { return p.codeEditor().text(); }},
        {"CodeMemoWithASuffixTypedIntoTheToolbar",
         "Skript",
         "Import-Skript",
         [](test::RunningProgram &p) {
             QComboBox *suffix = suffixBox(p);
             suffix->setFocus();
             // Selecting all makes the typed text replace the present suffix. No Return follows,
             // so the new suffix stands only in the box when the memo is left.
             suffix->lineEdit()->selectAll();
             QTest::keyClicks(suffix, u"Neu: "_s);
         },
         [](test::RunningProgram &p) { return suffixBox(p)->currentText(); },
         [](test::RunningProgram &p, const QString &id) {
             // The suffix is not part of the code's text, so the stored document itself is read.
             // Looking for it between two "¿" finds it as a whole field and not as part of
             // something longer.
             platform::ado::Command cmd(p.database(),
                                        u"SELECT RTF FROM Memos_Texte WHERE MemoID=?"_s);
             cmd.Parameters(cmd.Append(platform::ado::adGUID)).Value = id;
             const platform::ado::Recordset rs = cmd.Execute();
             return !rs.IsEOF() && QString::fromUtf8(rs.Value(0).toByteArray()).contains(u"¿Neu: ¿"_s);
         }},
};

class LeavingAChangedHit : public test::SearchProgram,
                           public testing::WithParamInterface<ChangedHit>
{};

} // namespace

// Runs once for each entry of ChangedHits: type a change, try to leave with Cancel, then leave
// with Yes. Cancel must lose nothing, and Yes must bring the change into the database.
TEST_P(LeavingAChangedHit, AnotherHitAsksAndCancelKeepsTheTypedText)
{
    const ChangedHit &c = GetParam();
    TearDown();
    start({/*autoSave*/ false, {}, {}, {}});
    search(u"Angebot"_s);
    chooseHit(QString::fromUtf8(c.title));
    ASSERT_EQ(memo->aktNode.DataKey, ids[QString::fromUtf8(c.memo)]);
    c.type(*program);
    // If the typing had not arrived, there would be nothing to ask about and the rest would prove
    // nothing.
    ASSERT_TRUE(c.shown(*program).contains(u"Neu: "_s));

    program->answers().answer(AnswerCancel);
    // The letter to O'Neil is none of the memos in the table, so choosing it is a real change of
    // memo in every case.
    chooseHit(u"Brief an O'Neil"_s);
    EXPECT_EQ(program->answers().shown().size(), 1);
    EXPECT_EQ(memo->aktNode.DataKey, ids[QString::fromUtf8(c.memo)]);
    EXPECT_TRUE(c.shown(*program).contains(u"Neu: "_s));
    EXPECT_TRUE(memo->hasUnsavedChanges());

    program->answers().answer(AnswerYes);
    chooseHit(u"Brief an O'Neil"_s);
    EXPECT_EQ(memo->aktNode.DataKey, ids[u"Brief"_s]);
    // Asks the database, because the window now shows the other memo.
    EXPECT_TRUE(c.stored(*program, ids[QString::fromUtf8(c.memo)]));
}

INSTANTIATE_TEST_SUITE_P(EachKind,
                         LeavingAChangedHit,
                         testing::ValuesIn(ChangedHits),
                         [](const testing::TestParamInfo<ChangedHit> &info) {
                             // Names each run after its entry instead of a number, so a failure
                             // tells the kind of memo, as in ".../CodeMemo".
                             return std::string(info.param.name);
                         });
