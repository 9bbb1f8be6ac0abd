// The details panel on a memo session: what each tab shows for the current element, when its
// controls take input, the description, the comments through the editor, and the hot key.
#include "DetailsFixture.h"

#include <features/details/CommentStore.h>
#include <features/details/ElementDescription.h>
#include <features/details/HotKeyPane.h>
#include <features/details/HotKeyStore.h>
#include <features/details/KeywordStore.h>
#include <features/details/LimitedTextEdit.h>
#include <features/details/frmKommentarMemo.h>
#include <features/details/sidDetails.h>

#include <core/Global.h>
#include <core/GlobalSettings.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/reportlist/ReportList.h>

#include <support/TestFiles.h>

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

using namespace Qt::Literals::StringLiterals;
using namespace qx;

namespace {

// Button values queued as answers; they equal the Yes and No results of a Windows message box.
enum { Yes = 6, No = 7 };

// Besides the session and memos of the base fixture, these tests need an installed hot-key tool
// and a place to catch what is sent to it. Both are set up here, so no real tool is needed.
class DetailsPanel : public test::DetailsTest
{
protected:
    void SetUp() override
    {
        DetailsTest::SetUp();
        // A skip or fatal failure in the base SetUp returns from that method alone. Without this
        // check the code below would go on with a session that may not exist.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The hot-key tab is offered where the hot-key tool is installed.
        Global::WriteRegValue(Global::HKEY_LOCAL_MACHINE,
                              u"SOFTWARE\\Tarnwell\\QXTapper"_s,
                              u"AppDir"_s,
                              tapper.path() + u'/');
        // The file is empty, so nothing but its presence at the registered path can count as an
        // installation.
        test::writeFile(tapper.path() + u"/QXTapper.exe"_s, "");
        // Messages to the tool end up in sent as "command:text", in the order in which they were
        // issued, so tests can compare the whole list.
        TapperMessageHook = [this](const QString &command, const QString &text) {
            sent << command + u':' + text;
        };
        // With automatic saving on, the panel would store a changed description without asking,
        // and tests that expect the question would fail.
        Global::AutoSave = false;
    }
    void TearDown() override
    {
        // The hook holds a pointer to this fixture and is global. It must be cleared before the
        // fixture goes, or a later message would write into a destroyed list.
        TapperMessageHook = {};
        DetailsTest::TearDown();
    }

    // The panel is shown because focus, visibility and row positions depend on it. A test then
    // loads it with RefreshSideDaten or by changing to another tab with showTab.
    std::unique_ptr<sidDetails> panelOf(MemoSession &s)
    {
        auto panel = std::make_unique<sidDetails>(host(s));
        panel->resize(320, 400);
        panel->show();
        return panel;
    }
    static void showTab(sidDetails &p, int tab) { p.tabDetails->setCurrentIndex(tab); }
    static bool enabled(sidDetails &p, const QString &key) { return p.Dock->tool(key)->Enabled(); }
    static void click(sidDetails &p, const QString &key)
    {
        // Executing the tool directly would work around its state, so a disabled tool fails here
        // as it would for a user. The ASSERT ends this helper and not the calling test.
        ASSERT_TRUE(enabled(p, key)) << key.toStdString();
        p.Dock->Execute(p.Dock->tool(key));
    }
    static QStringList texts(platform::ReportList &list, int item)
    {
        QStringList shown;
        // Rows without a record, such as group rows, are passed over, so an index in the result
        // need not be the row index.
        for (int i = 0; i < list.rowCount(); ++i)
            if (const platform::ReportRecord *r = list.row(i).record())
                shown << r->item(item).value().toString();
        return shown;
    }
    // rowRect is in the list's coordinates, while mouse events have to reach the viewport of the
    // inner view, hence the mapping. mapFrom requires the list to be an ancestor of the viewport.
    static void doubleClickRow(platform::ReportList &list, int index)
    {
        const QRect rect = list.rowRect(list.row(index));
        QWidget *viewport = list.view()->viewport();
        const QPoint at = viewport->mapFrom(&list, rect.center());
        QTest::mouseClick(viewport, Qt::LeftButton, {}, at);
        QTest::mouseDClick(viewport, Qt::LeftButton, {}, at);
    }
    QString description(const QString &id)
    {
        return value(u"SELECT KInf FROM %1 WHERE ID=?"_s.arg(table()), {id}).toString();
    }
    // The row's values are KeyA, KeyB, Format and TColor. KeyA is a bit mask in which button i of
    // cmdKeyA stands for 1 << i, and KeyB is a key code: {2, 65, 1, -1} is button 1 with the key
    // A.
    void storeHotKey(MemoSession &s, const QString &id, const HotKeyRow &row)
    {
        // The store reports a combination that is already in use instead of writing it. Without
        // this check a test would go on without its hot key.
        ASSERT_NE(HotKeyStore(s).Save(id, row), HotKeyStore::Saved::Taken);
    }

    QTemporaryDir tapper;
    QStringList sent;
};

TEST_P(DetailsPanel, TheRecycleBinAndTheNoAccessNoticeShowNothingAndTakeNoInput)
{
    // Everything the memo has, so that an empty tab shows that nothing was read.
    run(u"UPDATE %1 SET KInf=? WHERE ID=?"_s.arg(table()), {u"Beschreibung"_s, memo});
    const QString keyword = KeywordStore(*me).Add(u"Dringend"_s);
    KeywordStore(*me).Assign(memo, keyword);
    CommentStore(*me).Add(memo, u"Notiz"_s);
    storeHotKey(*me, memo, {2, 65, 1, -1});

    const struct
    {
        const char *name;
        // Run after the memo has been opened, so each case adds just its own reason for showing
        // nothing.
        std::function<void()> setUp;
    } cases[] = {
            {"RecycleBin", [&] { open(*me, MemoSchema::TrashID, 5, false); }},
            {"NoAccessNotice", [&] { noAccess = true; }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The second case leaves noAccess set, so each pass begins by resetting it.
        noAccess = false;
        open(*me, memo);
        c.setUp();
        // Created after the case is in place. A panel that had already loaded the memo could show
        // old content for another reason.
        const auto p = panelOf(*me);
        for (int tab = 0; tab < 4; ++tab) {
            SCOPED_TRACE(tab);
            showTab(*p, tab);
            // Choosing the tab that is already current emits no change from the tab bar, so the
            // refresh is called explicitly for each tab.
            p->RefreshSideDaten();
        }
        EXPECT_FALSE(p->txtBeschreib->isEnabled());
        EXPECT_TRUE(p->txtBeschreib->text().isEmpty());
        EXPECT_EQ(p->rctKeyW->recordCount(), 0);
        EXPECT_EQ(p->rctComments->recordCount(), 0);
        for (const QString &key : {u"SaveBeschreib"_s, u"UndoBeschreib"_s, u"EditKeywords"_s,
                                   u"AddComment"_s, u"EditComment"_s, u"DelComment"_s,
                                   u"SaveTapper"_s, u"UndoTapper"_s})
            EXPECT_FALSE(enabled(*p, key)) << key.toStdString();
        for (QPushButton *toggle : p->panTapper->cmdKeyA)
            EXPECT_FALSE(toggle->isEnabled());
        EXPECT_FALSE(p->panTapper->cmdKeyA[1]->isChecked()) << "the stored Ctrl is not read";
        EXPECT_FALSE(p->panTapper->cboKeyB->isEnabled());
        EXPECT_FALSE(p->panTapper->cboAuTxFormat->isEnabled());
        EXPECT_FALSE(p->panTapper->cmdTColor->isEnabled());
    }
}

TEST_P(DetailsPanel, EachTabShowsTheCurrentElementAndOnlyTheOpenTabIsRead)
{
    run(u"UPDATE %1 SET KInf=? WHERE ID=?"_s.arg(table()), {u"Für O'Neil"_s, memo});
    KeywordStore words(*me);
    for (const QString &name : {u"Zebra"_s, u"Angebot"_s})
        words.Assign(memo, words.Add(name));
    const auto p = panelOf(*me);
    p->RefreshSideDaten();
    EXPECT_EQ(p->txtBeschreib->text(), u"Für O'Neil"_s);
    EXPECT_EQ(p->lblHead->text(), u" :: Description"_s);

    showTab(*p, sidDetails::KeywordsTab);
    // Stored as Zebra, Angebot and shown the other way round: the list sorts by name and does not
    // keep the order of assignment.
    EXPECT_EQ(texts(*p->rctKeyW, 0), (QStringList{u"Angebot"_s, u"Zebra"_s}));
    EXPECT_TRUE(enabled(*p, u"EditKeywords"_s));
    // The tools follow the open tab: those of another tab are hidden, not merely disabled.
    EXPECT_TRUE(p->Dock->tool(u"EditKeywords"_s)->Visible());
    EXPECT_FALSE(p->Dock->tool(u"SaveBeschreib"_s)->Visible());

    // The description tab is not read while another tab is open.
    run(u"UPDATE %1 SET KInf=? WHERE ID=?"_s.arg(table()), {u"neu"_s, memo});
    open(*me, secondMemo);
    p->RefreshSideDaten();
    // The refresh reads the open keywords tab for the second memo, which has none. The hidden
    // description field keeps the first memo's text, neither "neu" nor empty, until its tab is
    // opened and read.
    EXPECT_TRUE(p->rctKeyW->recordCount() == 0);
    EXPECT_EQ(p->txtBeschreib->text(), u"Für O'Neil"_s);
    showTab(*p, sidDetails::DescriptionTab);
    EXPECT_EQ(p->txtBeschreib->text(), QString());
}

TEST_P(DetailsPanel, TheDescriptionIsStoredTrimmedAndTypingBackLeavesNothingToSave)
{
    const auto p = panelOf(*me);
    p->RefreshSideDaten();
    p->txtBeschreib->setFocus();
    test::typeInto(p->txtBeschreib, u"  Angebot für O'Neil  "_s);
    EXPECT_TRUE(enabled(*p, u"SaveBeschreib"_s));
    EXPECT_TRUE(enabled(*p, u"UndoBeschreib"_s));
    click(*p, u"SaveBeschreib"_s);
    // Blanks at both ends are cut before writing, and the field then shows the cut text as well.
    // Otherwise the field would differ from the stored value straight after saving.
    EXPECT_EQ(description(memo), u"Angebot für O'Neil"_s);
    EXPECT_EQ(p->txtBeschreib->text(), u"Angebot für O'Neil"_s);
    EXPECT_FALSE(enabled(*p, u"SaveBeschreib"_s));

    QTest::keyClick(p->txtBeschreib, Qt::Key_X);
    EXPECT_TRUE(enabled(*p, u"SaveBeschreib"_s));
    // The tools depend on comparing the field with the stored text, not on a mark set at the first
    // keystroke: X followed by Backspace gives the stored text again, so there is nothing to save.
    QTest::keyClick(p->txtBeschreib, Qt::Key_Backspace);
    EXPECT_FALSE(enabled(*p, u"SaveBeschreib"_s));
    EXPECT_FALSE(enabled(*p, u"UndoBeschreib"_s));

    // Undo brings the stored text back.
    test::typeInto(p->txtBeschreib, u" und mehr"_s);
    click(*p, u"UndoBeschreib"_s);
    EXPECT_EQ(p->txtBeschreib->text(), u"Angebot für O'Neil"_s);
    EXPECT_EQ(description(memo), u"Angebot für O'Neil"_s);
}

TEST_P(DetailsPanel, TheDescriptionTakesAtMost255Characters)
{
    const auto p = panelOf(*me);
    p->RefreshSideDaten();
    p->txtBeschreib->setFocus();
    // 250 characters leave room for five more, so of the ten digits typed next 12345 is kept and
    // 67890 is dropped. The umlaut shows that characters are counted, not bytes.
    test::typeInto(p->txtBeschreib, QString(250, u'ä'));
    test::typeInto(p->txtBeschreib, u"1234567890"_s);
    EXPECT_EQ(p->txtBeschreib->text(), QString(250, u'ä') + u"12345"_s);
}

TEST_P(DetailsPanel, WithoutTheEditRightTheDescriptionIsReadOnlyAndCommentsStayOpen)
{
    run(u"UPDATE %1 SET KInf=? WHERE ID=?"_s.arg(table()), {u"fest"_s, memo});
    open(*me, memo, 10, /*edit*/ false);
    const auto p = panelOf(*me);
    p->RefreshSideDaten();
    // Enabled but read-only, so the text can still be selected and copied. The field is disabled
    // for the recycle bin and for an element without access.
    EXPECT_TRUE(p->txtBeschreib->isEnabled());
    EXPECT_TRUE(p->txtBeschreib->isReadOnly());
    EXPECT_EQ(p->txtBeschreib->text(), u"fest"_s);
    showTab(*p, sidDetails::KeywordsTab);
    EXPECT_FALSE(enabled(*p, u"EditKeywords"_s));
    showTab(*p, sidDetails::CommentsTab);
    // Adding a comment does not depend on the right to edit the element, unlike the keywords and
    // the description.
    EXPECT_TRUE(enabled(*p, u"AddComment"_s));
    // The save itself checks the right, not only the box.
    EXPECT_FALSE(ElementDescription::Save(*me, memo, u"anders"_s, me->rEdit));
    EXPECT_EQ(description(memo), u"fest"_s);
}

// The question comes when the panel is refreshed for another element. By then the session already
// points to the second memo, so the panel must remember which element the typed text belongs to.
TEST_P(DetailsPanel, ADescriptionTypedAndNotSavedIsKeptOrDroppedAsTheUserSays)
{
    const struct
    {
        const char *name;
        bool autoSave;
        int answer; // 0: no question
        QString stored;
    } cases[] = {
            {"AnsweredYes", false, Yes, u"getippt"_s},
            {"AnsweredNo", false, No, QString()},
            {"AutoSave", true, 0, u"getippt"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the descriptions of all elements, since the first pass stores "getippt" and the
        // "No" pass expects an empty one.
        run(u"UPDATE %1 SET KInf=''"_s.arg(table()));
        Global::AutoSave = c.autoSave;
        open(*me, memo);
        const auto p = panelOf(*me);
        p->RefreshSideDaten();
        p->txtBeschreib->setFocus();
        test::typeInto(p->txtBeschreib, u"getippt"_s);
        test::MsgBoxAnswers answers;
        // With automatic saving no answer is queued, because no question may appear; the count
        // below checks that.
        if (c.answer)
            answers.answer(c.answer);
        // Another element opens: the panel is refreshed for it.
        open(*me, secondMemo);
        p->RefreshSideDaten();
        EXPECT_EQ(answers.shown().size(), c.answer ? 1 : 0);
        if (c.answer) {
            EXPECT_EQ(answers.shown().first().title, u"Save description?"_s);
        }
        EXPECT_EQ(description(memo), c.stored);
        // Writing the text to the session's current element would put it here instead of into the
        // first memo.
        EXPECT_EQ(description(secondMemo), QString());
        EXPECT_TRUE(p->txtBeschreib->text().isEmpty());
    }
    // AutoSave is a global, so the value of the last case must not reach tests that run later in
    // the same process.
    Global::AutoSave = false;
}

// --- comments ---------------------------------------------------------------------------------

TEST_P(DetailsPanel, AnotherUsersCommentOpensReadOnlyAndLeavingItWritesNothing)
{
    CommentStore(*other).Add(memo, u"Zoës Notiz"_s);
    const auto p = panelOf(*me);
    showTab(*p, sidDetails::CommentsTab);
    ASSERT_EQ(p->rctComments->rowCount(), 1);
    p->rctComments->setFocusedRow(p->rctComments->row(0));
    EXPECT_FALSE(enabled(*p, u"EditComment"_s));
    EXPECT_FALSE(enabled(*p, u"DelComment"_s));

    test::MsgBoxAnswers answers;
    // The action runs while the editor is open and must close it, as the panel waits for the
    // dialog to end. The cast is unchecked: it relies on the comment editor being the dialog that
    // opens.
    answers.answerWith([](QDialog &dialog) {
        auto &editor = static_cast<frmKommentarMemo &>(dialog);
        EXPECT_EQ(editor.windowTitle(), u"Comment from 'Zoë d'Arc'"_s);
        EXPECT_TRUE(editor.txt->isReadOnly());
        EXPECT_EQ(editor.txt->palette().color(QPalette::Base), QColor(245, 245, 245));
        // In this editor cmdAction[0] closes and cmdAction[1] saves. Another user's comment hides
        // the save button altogether.
        EXPECT_TRUE(editor.cmdAction[1]->isHidden());
        EXPECT_EQ(editor.txt->text(), u"Zoës Notiz"_s);
        editor.cmdAction[0]->click();
    });
    // A double click opens the comment although the edit tool is disabled for it; the tool covers
    // editing, the double click covers reading too.
    doubleClickRow(*p->rctComments, 0);
    EXPECT_EQ(answers.shown().size(), 1);
    EXPECT_EQ(CommentStore(*me).List(memo).first().text, u"Zoës Notiz"_s);
}

TEST_P(DetailsPanel, AddingACommentStoresItFocusedAndBlanksStoreNothing)
{
    const auto p = panelOf(*me);
    showTab(*p, sidDetails::CommentsTab);
    // Returns an action that runs later, when the editor opens. The text is captured by value
    // because the argument is gone by then.
    const auto typeAndSave = [](const QString &text) {
        return [text](QDialog &dialog) {
            auto &editor = static_cast<frmKommentarMemo &>(dialog);
            EXPECT_EQ(editor.windowTitle(), u"Personal comment"_s);
            EXPECT_FALSE(editor.cmdAction[1]->isEnabled());
            EXPECT_TRUE(editor.lblLastEdit->isHidden());
            EXPECT_EQ(editor.lblFirstUsr->text(), u"Jürgen O'Neil"_s);
            test::typeInto(editor.txt, text);
            editor.cmdAction[1]->click();
        };
    };
    test::MsgBoxAnswers answers;
    // The actions are used up in order: the first click on AddComment gets the blanks, the second
    // gets the real text.
    answers.answerWith(typeAndSave(u"   "_s)).answerWith(typeAndSave(u" Rückruf bis Freitag "_s));
    click(*p, u"AddComment"_s);
    // Blanks trim to nothing, and a new comment with no text is not stored.
    EXPECT_EQ(p->rctComments->recordCount(), 0);
    click(*p, u"AddComment"_s);
    ASSERT_EQ(p->rctComments->rowCount(), 1);
    const platform::ReportRecord *focused = p->rctComments->focusedRow().record();
    // focusedRow() may have no record, so this is checked before previewText is read through the
    // pointer.
    ASSERT_NE(focused, nullptr);
    EXPECT_EQ(focused->previewText(), u"Rückruf bis Freitag"_s);
    EXPECT_TRUE(enabled(*p, u"EditComment"_s)) << "an own comment";
}

TEST_P(DetailsPanel, AnOwnCommentEditedToNothingStaysAndShowsWhenItWasChanged)
{
    const QString id = CommentStore(*me).Add(memo, u"alt"_s);
    const auto p = panelOf(*me);
    showTab(*p, sidDetails::CommentsTab);
    p->rctComments->setFocusedRow(p->rctComments->row(0));
    test::MsgBoxAnswers answers;
    answers.answerWith([](QDialog &dialog) {
        auto &editor = static_cast<frmKommentarMemo &>(dialog);
        EXPECT_TRUE(editor.lblLastEdit->isHidden()) << "written, never changed";
        editor.txt->selectAll();
        QTest::keyClick(editor.txt, Qt::Key_Delete);
        editor.cmdAction[1]->click();
    });
    click(*p, u"EditComment"_s);
    ASSERT_EQ(p->rctComments->recordCount(), 1);
    // Emptying an existing comment stores an empty text and keeps the row, whereas a new comment
    // without text is not created.
    EXPECT_EQ(CommentStore(*me).Read(id)->text, QString());

    // Written long before the change: the change shows, its user (the author) does not again.
    platform::ado::Command written(conn(), u"UPDATE %1_Com SET FirstEdit=?"_s.arg(table()));
    // The first edit is moved to 2020 so that it clearly differs from the change just made. The
    // value is bound as a date, which spares the test the date notation of each database.
    written.Parameters(written.Append(platform::ado::adDate)).Value
            = QDateTime(QDate(2020, 1, 1), QTime(12, 0));
    written.Execute();
    answers.answerWith([](QDialog &dialog) {
        auto &editor = static_cast<frmKommentarMemo &>(dialog);
        EXPECT_FALSE(editor.lblLastEdit->isHidden());
        EXPECT_FALSE(editor.lblInf[2]->isHidden());
        EXPECT_TRUE(editor.lblLastUsr->isHidden());
        // Leaves the editor without saving, so looking at the dates does not count as another
        // change.
        editor.reject();
    });
    p->rctComments->setFocusedRow(p->rctComments->row(0));
    click(*p, u"EditComment"_s);
}

// The row is deleted behind the panel's back, so the list still shows it and still offers
// EditComment. The panel finds out when it reads the comment to open it.
TEST_P(DetailsPanel, ACommentDeletedMeanwhileIsToldAndNoEditorOpens)
{
    CommentStore(*me).Add(memo, u"gleich weg"_s);
    const auto p = panelOf(*me);
    showTab(*p, sidDetails::CommentsTab);
    p->rctComments->setFocusedRow(p->rctComments->row(0));
    run(u"DELETE FROM %1_Com"_s.arg(table()));
    test::MsgBoxAnswers answers;
    answers.answer(1);
    click(*p, u"EditComment"_s);
    ASSERT_EQ(answers.shown().size(), 1);
    EXPECT_EQ(answers.shown().first().title, u"For your information!"_s);
    EXPECT_EQ(answers.shown().first().prompt, u"Meanwhile, the comment has been deleted."_s);
    // After the notice the list is read again and no longer shows the deleted comment.
    EXPECT_EQ(p->rctComments->recordCount(), 0);
}

TEST_P(DetailsPanel, DeletingAnOwnCommentAsksFirst)
{
    CommentStore(*me).Add(memo, u"weg damit"_s);
    const auto p = panelOf(*me);
    showTab(*p, sidDetails::CommentsTab);
    test::MsgBoxAnswers answers;
    answers.answer(No).answer(Yes);
    // Expected counts after each answer: "No" leaves the one comment, "Yes" removes it.
    for (int expected : {1, 0}) {
        // DelComment is enabled for a focused comment of one's own, so the focus is set in each
        // round before the click.
        p->rctComments->setFocusedRow(p->rctComments->row(0));
        click(*p, u"DelComment"_s);
        EXPECT_EQ(CommentStore(*me).List(memo).size(), expected);
    }
    EXPECT_EQ(answers.shown().first().title, u"Please confirm your deletion."_s);
}

TEST_P(DetailsPanel, TheCommentEditorTakesAtMost255Characters)
{
    frmKommentarMemo editor(&window);
    // One character over the limit, so 255 remain; the editor itself enforces this, since neither
    // panel nor store is involved.
    test::typeInto(editor.txt, QString(256, u'x'));
    EXPECT_EQ(editor.txt->text().size(), 255);
    EXPECT_TRUE(editor.cmdAction[1]->isEnabled());
    editor.cmdAction[0]->click();
    // Closing with the first button leaves the mark "x" in Tag. It is not the typed text, which
    // has 255 of these letters.
    EXPECT_EQ(editor.Tag, u"x"_s);
}

// --- the hot key ------------------------------------------------------------------------------

TEST_P(DetailsPanel, NoKeyWithTheDefaultFormatRemovesTheRowAndTellsTapper)
{
    storeHotKey(*me, memo, {2, 65, 1, -1});
    const auto p = panelOf(*me);
    showTab(*p, sidDetails::HotKeyTab);
    EXPECT_TRUE(p->panTapper->cmdKeyA[1]->isChecked());
    EXPECT_EQ(p->panTapper->cboKeyB->currentText(), u"A"_s);
    // Index 0 is "<Keine>". The stored format 1 and colour -1 are the defaults, so without a key
    // nothing is left worth a row, and it is deleted.
    p->panTapper->cboKeyB->setCurrentIndex(0);
    click(*p, u"SaveTapper"_s);
    EXPECT_FALSE(HotKeyStore(*me).Read(memo).has_value());
    EXPECT_EQ(sent, QStringList{u"SetHotKey:"_s + memo + u"|D|0|0"_s});
    EXPECT_FALSE(enabled(*p, u"SaveTapper"_s));
}

TEST_P(DetailsPanel, SavedCombinationsAreWrittenAndAnnounced)
{
    const auto p = panelOf(*me);
    showTab(*p, sidDetails::HotKeyTab);
    HotKeyPane &pane = *p->panTapper;

    // A key without a modifier is no combination.
    pane.cboKeyB->setCurrentText(u"Q"_s);
    click(*p, u"SaveTapper"_s);
    ASSERT_TRUE(HotKeyStore(*me).Read(memo).has_value());
    // The row is written, but without the key: Q alone would be no valid combination, so 0 is
    // stored and announced.
    EXPECT_EQ(HotKeyStore(*me).Read(memo)->KeyB, 0);

    // Buttons 0 and 2 stand for the bits 1 and 4, which gives the KeyA of 5 checked below.
    QTest::mouseClick(pane.cmdKeyA[0], Qt::LeftButton);
    QTest::mouseClick(pane.cmdKeyA[2], Qt::LeftButton);
    EXPECT_EQ(pane.cmdKeyA[0]->palette().color(QPalette::ButtonText), QColor(255, 0, 0));
    pane.cboKeyB->setCurrentText(u"A"_s);
    // The stored format is the list index plus one: index 3 becomes format 4.
    pane.cboAuTxFormat->setCurrentIndex(3);
    click(*p, u"SaveTapper"_s);
    const std::optional<HotKeyRow> row = HotKeyStore(*me).Read(memo);
    ASSERT_TRUE(row.has_value());
    EXPECT_EQ(row->KeyA, 5);
    EXPECT_EQ(row->KeyB, 65);
    EXPECT_EQ(row->Format, 4);
    EXPECT_EQ(row->TColor, -1) << "format 4 with the automatic colour";

    // "<Keine>" with another format keeps the row, without a key.
    pane.cboKeyB->setCurrentIndex(0);
    click(*p, u"SaveTapper"_s);
    // Buttons 0 and 2 were still pressed when the key was taken away. Without a key the modifiers
    // are not stored either.
    EXPECT_EQ(HotKeyStore(*me).Read(memo)->KeyA, 0);
    EXPECT_EQ(sent,
              (QStringList{u"SetHotKey:"_s + memo + u"|I|0|0"_s,
                           u"SetHotKey:"_s + memo + u"|U|5|65"_s,
                           u"SetHotKey:"_s + memo + u"|U|0|0"_s}));
}

TEST_P(DetailsPanel, ACombinationOfAnotherElementIsRefusedAndNothingIsSent)
{
    // 70 is F, held by the current user on the second memo, and 71 is G, held by the other user.
    // The first must block the same combination here, the second must not.
    storeHotKey(*me, secondMemo, {2, 70, 1, -1});
    // Another user's key is his own affair.
    storeHotKey(*other, memo, {2, 71, 1, -1});
    const auto p = panelOf(*me);
    showTab(*p, sidDetails::HotKeyTab);
    QTest::mouseClick(p->panTapper->cmdKeyA[1], Qt::LeftButton);
    p->panTapper->cboKeyB->setCurrentText(u"F"_s);
    test::MsgBoxAnswers answers;
    answers.answer(1);
    click(*p, u"SaveTapper"_s);
    ASSERT_EQ(answers.shown().size(), 1);
    EXPECT_EQ(answers.shown().first().title, u"Dieser Hotkey ist bereits vergeben!"_s);
    EXPECT_FALSE(HotKeyStore(*me).Read(memo).has_value());
    EXPECT_TRUE(sent.isEmpty());

    // The refusal showed the stored state again: no combination.
    EXPECT_FALSE(p->panTapper->cmdKeyA[1]->isChecked());
    // The click toggles the button. It checks it just because the refusal reset it; were it still
    // pressed, this click would release it and G would be saved without a modifier.
    QTest::mouseClick(p->panTapper->cmdKeyA[1], Qt::LeftButton);
    p->panTapper->cboKeyB->setCurrentText(u"G"_s);
    click(*p, u"SaveTapper"_s);
    EXPECT_EQ(HotKeyStore(*me).Read(memo)->KeyB, 71);
}

TEST_P(DetailsPanel, KeysPressedInTheKeyChoiceSelectTheirEntry)
{
    const auto p = panelOf(*me);
    showTab(*p, sidDetails::HotKeyTab);
    QComboBox *keys = p->panTapper->cboKeyB;
    keys->setFocus();
    QTest::keyClick(keys, Qt::Key_F5);
    EXPECT_EQ(keys->currentText(), u"F5"_s);
    QTest::keyClick(keys, Qt::Key_Escape);
    EXPECT_EQ(keys->currentText(), u"Escape"_s);
    // Escape has an entry of its own, so the first press selects it. A second press while it is
    // selected goes back to "<Keine>".
    QTest::keyClick(keys, Qt::Key_Escape);
    EXPECT_EQ(keys->currentText(), u"<Keine>"_s);
    // The choice is back at its first entry, yet saving is offered: a changed key choice counts as
    // a change, unlike the description, which is compared with its stored text.
    EXPECT_TRUE(enabled(*p, u"SaveTapper"_s));
}

TEST_P(DetailsPanel, AFolderShowsTheKeyWithoutTheFormat)
{
    // Opened with type 2, a folder. The text format has no use there and its whole panel is
    // hidden, while the key can still be chosen.
    open(*me, memo, 2);
    const auto p = panelOf(*me);
    showTab(*p, sidDetails::HotKeyTab);
    EXPECT_TRUE(p->panTapper->panAuTxFormat->isHidden());
    EXPECT_TRUE(p->panTapper->cboKeyB->isEnabled());
}

// Runs each test of this suite against both kinds of memo database; without this line none of them
// would run.
QX_INSTANTIATE_FOR_BOTH_MEMO_DATABASES(DetailsPanel);

} // namespace
