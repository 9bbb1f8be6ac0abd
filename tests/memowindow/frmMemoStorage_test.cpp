// The memo window opening, editing and saving text memos as a user works them: typing, the
// change prompt, two windows on one memo, failures and notice panels.
#include "MemoSessionFixture.h"

#include <controls/cMyTools.h>
#include <core/Global.h>
#include <core/GlobalSettings.h>
#include <editors/code/CodeMemoSettings.h>
#include <mainwindow/MainWindowStart.h>
#include <mainwindow/frmMDI.h>
#include <memosession/MemoContent.h>
#include <memosession/MemoPageSetup.h>
#include <memosession/MemoStorage.h>
#include <memowindow/MemoWindowHooks.h>
#include <memowindow/frmMemo.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/markup/MarkupLabel.h>
#include <platform/runtime/LinkLabel.h>
#include <platform/syntaxedit/SyntaxEdit.h>
#include <platform/textcontrol/TextControl.h>

#include <platform/treeview/TreeView.h>
#include <support/MsgBoxAnswers.h>

#include <QBuffer>
#include <QCheckBox>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextTable>
#include <QTreeWidget>

using namespace Qt::Literals::StringLiterals;
using namespace qx;

namespace {

const QString MemoId = u"{DDDDDDDD-0000-4000-8000-000000000001}"_s;
const QString MemoTitle = u"Grüße an O'Neil"_s;
// A fixed time in the past for new rows. A test can tell from it that a failed save left the
// element's LastEdit as it was.
const QDateTime Created(QDate(2024, 3, 1), QTime(8, 0, 0));
// The results of the message box buttons, as the scripted answers name them.
enum { AnswerOk = 1, AnswerCancel = 2, AnswerYes = 6, AnswerNo = 7 };

// A small one-coloured picture encoded in memory, so the tests need no image file.
QByteArray pngPicture()
{
    QImage image(24, 16, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Runs each test on both kinds of memo database. The main window is set up but not shown; the
// tests work on memo windows of their own, held in windows, and look into the database through the
// base fixture's connection.
class MemoWindowStorage : public test::MemoSessionTest
{
protected:
    void SetUp() override
    {
        MemoSessionTest::SetUp();
        // A skip or a fatal failure in the base set-up only returns from that function. Without
        // this check the set-up would go on without a database.
        if (IsSkipped() || HasFatalFailure())
            return;
        // Cleared before Form_Load, so that a start argument left over in the global does not
        // decide what opens.
        Global::StartArgument.clear();
        main = std::make_unique<frmMDI>();
        MainWindowStart::Connect(*main);
        main->Form_Load();
        // With this on, leaving a changed memo saves it without a question. The tests of the
        // change prompt turn it off themselves.
        Global::AutoSave = true;
    }

    void TearDown() override
    {
        // The memo windows go first, while the main window and the fixture's database still exist,
        // and the base fixture goes last. The global window pointer is cleared because it could
        // still point to a window destroyed here.
        windows.clear();
        main.reset();
        Global::CurrentMemoWindow = nullptr;
        Global::AutoSave = false;
        MemoSessionTest::TearDown();
    }

    // A window of this program run on the fixture's database; a file gets its own connection,
    // which the window closes with itself.
    frmMemo &openWindow()
    {
        OpenedMemoDatabase d = test::openedDatabase(conn(), isSQL(), aktDBID);
        // On a server the windows share the fixture's connection, as windows of one program do.
        // For a file the shared connection is taken out and replaced by one that the window owns.
        if (!isSQL()) {
            d.sharedConnection = nullptr;
            d.sPfad_or_SQLMemoDB = m_file->path();
            d.ownConnection = std::make_unique<platform::ado::Connection>();
            platform::ado::ConnectionOptions options;
            options.dataSource = m_file->path();
            d.ownConnection->Open(options);
        }
        auto w = std::make_unique<frmMemo>();
        // An EXPECT, since the ASSERT macros need a function that returns void.
        EXPECT_TRUE(w->Init(std::move(d)));
        w->resize(900, 600);
        w->show();
        windows.push_back(std::move(w));
        // The reference stays valid when more windows are opened, because the vector moves only
        // the pointers. It ends with closeWindow or TearDown.
        return *windows.back();
    }

    void closeWindow(frmMemo &w)
    {
        // Destroys the window, so the caller's reference must not be used afterwards.
        std::erase_if(windows, [&](const auto &p) { return p.get() == &w; });
    }

    // The memo's element row (made by the tree's new-element operation) and its tree node.
    MemoNode addMemo(frmMemo &w,
                     const QString &id = MemoId,
                     int tagPicture = 0,
                     int type = MemoContent::TextMemo)
    {
        // Makes a repeated call harmless: tests call this again to get the node of a memo that
        // exists already, in the same window or a reopened one, and a second insert would add the
        // ID twice.
        if (!MemoStorage::ElementExists(w, id)) {
            // The table name and the type are put into the text, the other values are bound, so
            // the apostrophe in the title needs no quoting. The parameters are appended in the
            // order of the question marks: ID, Parent, Titel, LastEdit, LastUsr.
            platform::ado::Command cmd(
                    conn(),
                    u"INSERT INTO %1 (ID,Parent,Pos,Typ,Titel,LastEdit,LastUsr) VALUES(?,?,1,%2,?,?,?)"_s
                            .arg(table())
                            .arg(type));
            cmd.Parameters(cmd.Append(platform::ado::adGUID)).Value = id;
            cmd.Parameters(cmd.Append(platform::ado::adGUID)).Value = MemoSchema::RootID;
            cmd.Parameters(cmd.Append(platform::ado::adVarChar)).Value = MemoTitle;
            cmd.Parameters(cmd.Append(platform::ado::adDate)).Value = Created;
            cmd.Parameters(cmd.Append(platform::ado::adGUID)).Value = w.UserID;
            cmd.Execute();
        }
        // A reopened database shows the memo already: its tree loaded it.
        platform::TreeNode node = w.treMemo->node(id);
        if (!node)
            node = w.treMemo->add(w.treMemo->firstNode(),
                                  platform::TreeRelation::Child,
                                  id,
                                  MemoTitle,
                                  type,
                                  type + 1,
                                  id);
        // Set for a node that was already there too, so the tree agrees with the MemoNode returned
        // below.
        node.setTagPicture(tagPicture);
        return {id, id, MemoTitle, type, tagPicture};
    }

    static void open(frmMemo &w, MemoNode node)
    {
        // The tree's selection is moved first, as it has been when a real click is handled; then
        // the window opens the memo.
        w.treMemo->setSelectedNode(w.treMemo->node(node.Key));
        w.MyNodeClick(node, true);
    }

    // The tests read the state of the Save tool as the sign of unsaved changes.
    static bool saveEnabled(frmMemo &w) { return w.DockFormat->tool(u"Save"_s)->Enabled(); }

    // Key by key, as typed; keyClicks knows only ASCII.
    static void type(frmMemo &w, const QString &text)
    {
        w.rtfText->setFocus();
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, w.rtfText, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }

    // Leaves the memo for the root, as a click on the root node does.
    static bool leave(frmMemo &w) { return w.MemoChange(w.aktNode); }

    QString storedRaw(const QString &id = MemoId)
    {
        // Gives an empty string when nothing is stored for the memo, which the tests use to show
        // that no save took place.
        return value(u"SELECT Raw FROM %1_Raw WHERE MemoID=?"_s.arg(table()), {id}).toString();
    }

    std::unique_ptr<frmMDI> main;
    // Declared after the main window, so that even without TearDown the memo windows would be
    // destroyed before it.
    std::vector<std::unique_ptr<frmMemo>> windows;
};

TEST_P(MemoWindowStorage, TypedDocumentWithTableAndPictureComesBackAfterReopeningTheDatabase)
{
    frmMemo &w = openWindow();
    open(w, addMemo(w));
    // A memo without stored content carries this marker until its first successful save. Opening
    // alone does not count as a change.
    EXPECT_EQ(w.rtfText->Tag, u"<NewDoc>"_s);
    EXPECT_FALSE(saveEnabled(w));

    type(w, u"Einkauf für Zoë: "_s);
    // Only the word typed next is bold, so the check after reopening can tell kept formatting from
    // text alone.
    w.rtfText->setFontBold(true);
    type(w, u"Äpfel"_s);
    w.rtfText->setFontBold(false);
    QTest::keyClick(w.rtfText, Qt::Key_Return);
    ASSERT_TRUE(w.rtfText->tableInsert(1, 2));
    type(w, u"Menge"_s);
    w.rtfText->imageInsert(pngPicture());
    EXPECT_TRUE(saveEnabled(w));

    // Taken while the typed document is still in the editor, as the reference for the reopened
    // one.
    const QByteArray typed = w.rtfText->saveToMemory(platform::TextControl::FormatStorageAnsi);
    const QString text = w.rtfText->text();
    ASSERT_TRUE(leave(w)); // AutoSave: saved without a question
    EXPECT_FALSE(saveEnabled(w));
    // The save has removed the new-document marker, and the undo steps are gone, so no undo can
    // lead back to the state before it.
    EXPECT_TRUE(w.rtfText->Tag.isEmpty());
    EXPECT_FALSE(w.rtfText->canUndo());
    const QString raw = storedRaw();
    // The Raw column holds the plain text: the Return key became a line feed and the text of the
    // table cell is included. Qt's placeholder character for a picture must not be in it.
    EXPECT_TRUE(raw.startsWith(u"Einkauf für Zoë: Äpfel\n"_s)) << raw.toStdString();
    EXPECT_TRUE(raw.contains(u"Menge"_s)) << raw.toStdString();
    EXPECT_FALSE(raw.contains(QChar::ObjectReplacementCharacter));
    closeWindow(w);

    frmMemo &again = openWindow();
    open(again, addMemo(again));
    EXPECT_TRUE(again.rtfText->Tag.isEmpty());
    EXPECT_FALSE(saveEnabled(again));
    // The same document: what it stores again, its text with the bold word and the picture.
    EXPECT_EQ(again.rtfText->saveToMemory(platform::TextControl::FormatStorageAnsi), typed);
    EXPECT_EQ(again.rtfText->text(), text);
    // The text before the bold word is 17 characters long, so the selection covers exactly the
    // five letters of "Äpfel". AttributeOn is expected for the whole of it.
    again.rtfText->setSelStart(int(u"Einkauf für Zoë: "_s.size()));
    again.rtfText->setSelLength(5);
    EXPECT_EQ(again.rtfText->fontBold(), platform::TextControl::AttributeOn);
    EXPECT_TRUE(again.rtfText->htmlExport().contains(u"data:image/png;base64,"_s));
    const QTextTable *table = nullptr;
    // A table is a child frame of the document's root frame. The loop keeps the first one and
    // passes over other frames, for which the cast gives null.
    for (QTextFrame *frame : again.rtfText->document()->rootFrame()->childFrames())
        table = table ? table : qobject_cast<QTextTable *>(frame);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->columns(), 2);
    EXPECT_EQ(again.rtfText->editMode(), platform::TextControl::Editable);
}

TEST_P(MemoWindowStorage, FormDocumentStoresOnlyItsInputFieldsAndOpensLocked)
{
    frmMemo &w = openWindow();
    open(w, addMemo(w));
    type(w, u"Name: "_s);
    ASSERT_TRUE(w.rtfText->fieldInsert(u"Zoë"_s));
    // Applies to the field just inserted, while the caret is still at it.
    w.rtfText->setFieldKind(platform::TextControl::FieldInput);
    // Moves the caret to the end of the text, so the next label is typed after the field and not
    // into it.
    w.rtfText->setSelStart(w.rtfText->textLength());
    type(w, u" Leer: "_s);
    ASSERT_TRUE(w.rtfText->fieldInsert(u"Köln"_s));
    w.rtfText->setFieldKind(platform::TextControl::FieldInput);
    ASSERT_TRUE(w.MemoSave(false));
    // For a form, Raw holds just the values of the input fields, with a separator before each and
    // one at the end. The labels "Name:" and "Leer:" are left out.
    EXPECT_EQ(storedRaw(), u"¿Zoë¿Köln¿"_s);

    open(w, addMemo(w));
    // A document with input fields opens locked: its text can be read and selected, but the layout
    // of the form cannot be edited.
    EXPECT_EQ(w.DokLockMode, 1);
    EXPECT_EQ(w.rtfText->editMode(), platform::TextControl::ReadAndSelect);
}

TEST_P(MemoWindowStorage, LaterSaveOfTwoWindowsReportsTheConflictAndLosesNeitherText)
{
    // Cancel ends the save with false and leaves both texts where they are. Yes writes the second
    // window's text over the first one's. No gives up the second window's text and shows the
    // stored one, which counts as a success.
    const struct
    {
        int answer;
        bool result;
        QString stored;
        QString shown;
    } cases[] = {
            {AnswerCancel, false, u"Erste"_s, u"Zweite"_s},
            {AnswerYes, true, u"Zweite"_s, u"Zweite"_s},
            {AnswerNo, true, u"Erste"_s, u"Erste"_s},
    };
    if (!isSQL())
        GTEST_SKIP() << "two windows on one file are two sessions of one login";
    int round = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.answer);
        // A memo of its own for each round, ending in 101, 102 and 103, so no round meets the rows
        // of the one before.
        const QString id = u"{DDDDDDDD-0000-4000-8000-00000000010%1}"_s.arg(++round);
        // Two windows of one program run: on a server they share the session number.
        frmMemo &first = openWindow();
        frmMemo &second = openWindow();
        open(first, addMemo(first, id));
        open(second, addMemo(second, id));
        type(first, u"Erste"_s);
        // The first window's edit lock went stale and was cleared, as another workstation does
        // when the holder stops renewing it: the second window takes the memo over.
        run(u"DELETE FROM BMPng WHERE MemoID=?"_s, {id});
        type(second, u"Zweite"_s);
        // The second window opened the memo before this save, so what it knows of the memo's last
        // change is now out of date. Its own save below has to notice that.
        ASSERT_TRUE(first.MemoSave(false));

        test::MsgBoxAnswers answers;
        answers.answer(c.answer);
        EXPECT_EQ(second.MemoSave(false), c.result);
        // One question for one save: the conflict is reported once whatever the answer is.
        ASSERT_EQ(answers.shown().size(), 1);
        EXPECT_EQ(answers.shown().first().title, u"The Memo was changed by another user."_s);
        EXPECT_TRUE(answers.shown().first().prompt.startsWith(
                u"Meanwhile, the entry has been changed."_s));
        EXPECT_EQ(storedRaw(id), c.stored);
        EXPECT_EQ(second.rtfText->text(), c.shown);
        // After Yes or No nothing is left to save. After Cancel the text is still unsaved and Save
        // stays enabled.
        EXPECT_EQ(saveEnabled(second), !c.result);
        closeWindow(second);
        closeWindow(first);
    }
}

TEST_P(MemoWindowStorage, FailedSaveReturnsFalseKeepsTheMarkerAndTheUserOnTheMemo)
{
    frmMemo &w = openWindow();
    open(w, addMemo(w));
    type(w, u"verloren?"_s);
    // Takes away the table that holds the content, so the save fails in the database and not
    // because of a conflict or a missing right.
    run(u"DROP TABLE %1_Texte"_s.arg(table()));

    EXPECT_FALSE(w.MemoSave(false));
    // The marker and the Save state may change only after a successful save. If they were reset
    // here, the window would take the text for stored and let the user leave it.
    EXPECT_EQ(w.rtfText->Tag, u"<NewDoc>"_s);
    EXPECT_TRUE(saveEnabled(w));
    EXPECT_EQ(w.rtfText->text(), u"verloren?"_s);
    // The element row still has the time it was created with, so the failed save left no new date
    // on a memo whose text was not stored.
    EXPECT_EQ(MemoStorage::ReadStamp(w, MemoId)->LastEdit, Created);
    EXPECT_FALSE(leave(w)); // the change prompt keeps the user on the memo
    EXPECT_TRUE(storedRaw().isEmpty());
}

TEST_P(MemoWindowStorage, BusyTreeMarkMakesOpeningDoNothing)
{
    frmMemo &w = openWindow();
    MemoNode node = addMemo(w);
    // Compared below to show that the ignored click returned before the session check was counted.
    const quint8 counter = w.SessionCheckCount;
    // Any text in the tree's Tag marks the tree as busy. The window stays on the root until it is
    // cleared, and then the same call opens the memo.
    w.treMemo->Tag = u"X"_s;
    w.MyNodeClick(node, true);
    EXPECT_EQ(w.aktNode.DataKey, MemoSchema::RootID);
    EXPECT_EQ(w.SessionCheckCount, counter);
    w.treMemo->Tag.clear();
    w.MyNodeClick(node, true);
    EXPECT_EQ(w.aktNode.DataKey, MemoId);
}

TEST_P(MemoWindowStorage, UnreadableContentOpensReadOnlySoNoSaveCanOverwriteIt)
{
    frmMemo &w = openWindow();
    MemoNode node = addMemo(w);
    // Writes a content that is not a document the editor can load. The row exists, so the memo
    // does not count as new.
    run(u"INSERT INTO %1_Texte (MemoID, RTF) VALUES (?, ?)"_s.arg(table()), {MemoId, u"kaputt"_s});
    open(w, node);
    EXPECT_EQ(w.rtfText->editMode(), platform::TextControl::ReadOnly);
    // The keys reach a read-only editor and change nothing. Save stays off, and leaving below has
    // nothing to write, although AutoSave is on.
    type(w, u"neu"_s);
    EXPECT_FALSE(saveEnabled(w));
    EXPECT_TRUE(leave(w));
    // The stored bytes are exactly those inserted above.
    EXPECT_EQ(MemoStorage::ReadContent(w, MemoId).value_or(QByteArray()), "kaputt");
}

TEST_P(MemoWindowStorage, SavingAMemoDeletedElsewhereReportsItAndKeepsTheEdits)
{
    frmMemo &w = openWindow();
    open(w, addMemo(w));
    type(w, u"noch da"_s);
    // Removes only the element row, behind the window's back; the window learns of it when it
    // saves.
    run(u"DELETE FROM %1 WHERE ID=?"_s.arg(table()), {MemoId});

    test::MsgBoxAnswers answers;
    answers.answer(AnswerOk);
    EXPECT_FALSE(w.MemoSave(false));
    ASSERT_EQ(answers.shown().size(), 1);
    EXPECT_EQ(answers.shown().first().title, u"The original Memo does no longer exist."_s);
    // The text stays in the editor, where the user can still copy it, while the node of the
    // missing memo has gone from the tree.
    EXPECT_EQ(w.rtfText->text(), u"noch da"_s);
    EXPECT_FALSE(MemoWindowTree(w.treMemo).contains(MemoId));
    EXPECT_TRUE(leave(w)); // told once; leaving asks nothing more
}

TEST_P(MemoWindowStorage, OpeningAMemoDeletedElsewhereRepairsTheTreeAndOpensItsFolder)
{
    frmMemo &w = openWindow();
    MemoNode node = addMemo(w);
    // The tree still shows the node, as it would after a deletion at another workstation.
    run(u"DELETE FROM %1 WHERE ID=?"_s.arg(table()), {MemoId});

    test::MsgBoxAnswers answers;
    answers.answer(AnswerOk);
    open(w, node);
    ASSERT_EQ(answers.shown().size(), 1);
    EXPECT_EQ(answers.shown().first().title, u"Original Memo not available."_s);
    EXPECT_FALSE(MemoWindowTree(w.treMemo).contains(MemoId));
    // The memo was added under the root, so the root is the folder that opens in its place.
    EXPECT_EQ(w.aktNode.DataKey, MemoSchema::RootID);
}

TEST_P(MemoWindowStorage, ChangePromptWithoutAutoSaveAsksAndItsTickBoxSwitchesAutoSaveOn)
{
    Global::AutoSave = false;
    frmMemo &w = openWindow();
    open(w, addMemo(w));
    type(w, u"ungesichert"_s);

    test::MsgBoxAnswers answers;
    // The box is worked by hand because a plain answer would not touch the tick box. The tick is
    // set before the button is clicked, since the click closes the box.
    answers.answerWith([](QDialog &box) {
        if (auto *tick = box.findChild<QCheckBox *>(u"chkMsg"_s))
            tick->click();
        test::MsgBoxAnswers::clickResult(box, AnswerNo);
    });
    EXPECT_TRUE(leave(w));
    ASSERT_EQ(answers.shown().size(), 1);
    EXPECT_EQ(answers.shown().first().title, MemoTitle + u" save?"_s);
    EXPECT_EQ(answers.shown().first().prompt,
              u"Would you like to save the changes in '"_s + MemoTitle + u"'?"_s);
    // The tick counts even though the answer was No: AutoSave is on for this run and stored as 1
    // in the settings for the next.
    EXPECT_TRUE(Global::AutoSave);
    EXPECT_EQ(Global::ReadSetting(u"AutoSave"_s, 0).toInt(), 1);
    EXPECT_TRUE(storedRaw().isEmpty()); // No: nothing saved this time
}

TEST_P(MemoWindowStorage, CancelInTheChangePromptKeepsSelectionAndFocusOnTheMemo)
{
    Global::AutoSave = false;
    frmMemo &w = openWindow();
    open(w, addMemo(w));
    // The item of the open memo, kept so that the selection can be compared after it has moved
    // away and back.
    QTreeWidgetItem *memoItem = w.treMemo->currentItem();
    type(w, u"bleibt"_s);
    // The selection has moved on to the root, as it has when the prompt runs.
    w.treMemo->setSelectedNode(w.treMemo->firstNode());
    // Puts the focus on the tree, so finding it in the editor later shows that the prompt brought
    // it back.
    w.treMemo->setFocus();

    test::MsgBoxAnswers answers;
    answers.answer(AnswerCancel);
    EXPECT_FALSE(leave(w));
    EXPECT_EQ(w.treMemo->currentItem(), memoItem);
    // Without an active window Qt reports no focus widget at all, which can happen on a platform
    // without a real screen, so that case is accepted too.
    EXPECT_TRUE(w.rtfText->hasFocus() || QApplication::focusWidget() == nullptr);
    EXPECT_EQ(w.rtfText->text(), u"bleibt"_s);
    EXPECT_TRUE(saveEnabled(w));

    // The cancelled prompt has changed nothing, so leaving again asks again, and Yes now stores
    // the same text.
    answers.answer(AnswerYes);
    EXPECT_TRUE(leave(w));
    EXPECT_EQ(storedRaw(), u"bleibt"_s);
}

TEST_P(MemoWindowStorage, LeavingRemembersTheCaretForTheNextOpening)
{
    // With these two globals at 1 and 0 the caret's place is remembered, but not the selection.
    Global::MScrBarPosTxt = 1;
    Global::MSelTxt = 0;
    frmMemo &w = openWindow();
    open(w, addMemo(w));
    type(w, u"Anfang Mitte Ende"_s);
    // Position 7 with length 5 selects "Mitte" in "Anfang Mitte Ende". After reopening, the caret
    // is at 7 again with nothing selected.
    w.rtfText->setSelStart(7);
    w.rtfText->setSelLength(5);
    ASSERT_TRUE(leave(w));
    open(w, addMemo(w));
    EXPECT_EQ(w.rtfText->selStart(), 7);
    EXPECT_EQ(w.rtfText->selLength(), 0);
    // The setting is global, so it is put back for the tests that follow.
    Global::MScrBarPosTxt = 0;
}

TEST_P(MemoWindowStorage, PasswordMemoShowsItsNoticeAndHidesThePreviousContent)
{
    frmMemo &w = openWindow();
    open(w, addMemo(w));
    type(w, u"geheim"_s);
    ASSERT_TRUE(leave(w));

    const QString locked = u"{DDDDDDDD-0000-4000-8000-000000000002}"_s;
    // Tag picture 8 marks an element as protected by a password; nothing else distinguishes this
    // memo from the first.
    MemoNode node = addMemo(w, locked, /*tagPicture*/ 8);
    w.MyNodeClick(node, true);
    // The notice is a page of the same stack as the editors, so being the current page means that
    // it covers them.
    const auto *stack = qobject_cast<QStackedWidget *>(w.NoAccess->parentWidget());
    EXPECT_EQ(stack->currentWidget(), w.NoAccess);
    EXPECT_TRUE(w.NoAccess->plainText().contains(u"Password Protection"_s));
    // The user may see that the memo exists but not edit it.
    EXPECT_TRUE(w.rRead);
    EXPECT_FALSE(w.rEdit);
    EXPECT_TRUE(w.rEditTestObOK);
    // The text of the memo opened before must be gone from the editor and not merely hidden behind
    // the notice.
    EXPECT_TRUE(w.rtfText->text().isEmpty());
    EXPECT_FALSE(saveEnabled(w));
}

TEST_P(MemoWindowStorage, RightsAreTheUnionOfTheUsersAndHisGroupsReadingRows)
{
    if (!isSQL())
        GTEST_SKIP() << "a memo file grants every right";
    // Opened only to learn the user's ID, which the rows for the group need.
    frmMemo &first = openWindow();
    const QString group = u"{EEEEEEEE-0000-4000-8000-000000000001}"_s;
    run(u"INSERT INTO Gruppen (ID, Bez) VALUES (?, ?)"_s, {group, u"Prüfer"_s});
    run(u"INSERT INTO Benutzer_Gruppen (UserID, GrpID) VALUES (?, ?)"_s, {first.UserID, group});
    frmMemo &w = openWindow(); // reads the groups at its set-up
    MemoNode node = addMemo(w);
    // The user's own row allows reading without editing, the group's row allows both. Editing is
    // granted below, so the rights are added together and the user's 0 does not overrule the
    // group's 1.
    run(u"INSERT INTO %1_Rechte (MemoID, UserID, rRead, rEdit) VALUES (?, ?, 1, 0)"_s.arg(table()),
        {MemoId, w.UserID});
    run(u"INSERT INTO %1_Rechte (MemoID, GrpID, rRead, rEdit) VALUES (?, ?, 1, 1)"_s.arg(table()),
        {MemoId, group});
    open(w, node);
    EXPECT_TRUE(w.rRead);
    EXPECT_TRUE(w.rEdit);
    EXPECT_EQ(w.rtfText->editMode(), platform::TextControl::Editable);

    // Leaves the memo with a single row that belongs to someone else. Once a memo has rights rows,
    // a user whom none of them covers gets no right at all.
    run(u"DELETE FROM %1_Rechte WHERE MemoID=?"_s.arg(table()), {MemoId});
    run(u"INSERT INTO %1_Rechte (MemoID, UserID, rRead, rEdit) VALUES (?, ?, 1, 1)"_s.arg(table()),
        {MemoId, u"{FFFFFFFF-0000-4000-8000-000000000001}"_s});
    open(w, node);
    EXPECT_FALSE(w.rRead || w.rEdit || w.rDel || w.rExp || w.rChg);
    EXPECT_TRUE(w.NoAccess->plainText().contains(u"Access denied!"_s));
    // Its link asks the main window for the users with access rights.
    QStringList reached;
    // The real handler is kept and put back after the click. The replacement refers to a local
    // list and must not stay installed after the test.
    const auto real = MemoWindowHooks::MarkupClick.function();
    MemoWindowHooks::MarkupClick = [&](const QString &tag) {
        reached << tag;
    };
    if (platform::LinkLabel *link = w.NoAccess->hyperlink(u"NoAcc"_s))
        link->activateLink(u"NoAcc"_s);
    MemoWindowHooks::MarkupClick = real;
    EXPECT_EQ(reached, QStringList{u"NoAcc"_s});
}

QX_INSTANTIATE_FOR_BOTH_MEMO_DATABASES(MemoWindowStorage);

} // namespace

namespace {

TEST(ExampleDatabase, OpensWithItsFoldersAndReadableTextMemos)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"ExampleDatabase.qxr"_s);
    // Works on a copy, because opening a database may write to it and the installed file has to
    // stay as it is.
    ASSERT_TRUE(QFile::copy(test::binDir() + u"/res/ExampleDatabase.qxr"_s, path));
    // QFile::copy takes over the permissions of the source, which may be read-only, so the copy is
    // made writable.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    auto own = std::make_unique<platform::ado::Connection>();
    platform::ado::ConnectionOptions options;
    options.dataSource = path;
    own->Open(options);
    // This reference stays valid after own is moved into d below, since the move passes on the
    // pointer and not the connection itself.
    platform::ado::Connection &db = *own;
    OpenedMemoDatabase d = test::openedDatabase(db, false, 0, path);
    d.sharedConnection = nullptr;
    d.ownConnection = std::move(own);
    SqlSessionNumber = 0;
    // Declared after the temporary folder and so destroyed before it: the window closes its
    // connection before the file is deleted.
    frmMemo w;
    ASSERT_TRUE(w.Init(std::move(d)));

    const platform::ado::Recordset memos = db.Execute(
            u"SELECT ID, Titel FROM Memos WHERE Typ=10 ORDER BY Pos"_s);
    int count = 0;
    // Steps through a copy, since MoveNext cannot be called on the constant record set.
    for (platform::ado::Recordset rs = memos; !rs.IsEOF(); rs.MoveNext(), ++count) {
        MemoNode node{rs.Value(0).toString(),
                      rs.Value(0).toString(),
                      rs.Value(1).toString(),
                      MemoContent::TextMemo};
        SCOPED_TRACE(node.Text.toStdString());
        w.MyNodeClick(node, true);
        // An empty marker means that stored content was found and loaded, not that a new document
        // was started.
        EXPECT_TRUE(w.rtfText->Tag.isEmpty());
        // The example memos begin with their own title, apart from the welcome memo, whose text
        // has a longer heading.
        EXPECT_TRUE(w.rtfText->text().startsWith(
                node.Text == u"Welcome"_s ? u"Welcome to Quillbox"_s : node.Text));
    }
    // Without this, a database that returned no text memos would pass, as the loop would check
    // nothing.
    EXPECT_GE(count, 3);
}

} // namespace

namespace {

TEST(MemoPageSetup, DialogFollowsTheElementType)
{
    using MemoPageSetup::PageDialog;
    // Only calculation and code memos have a dialog of their own. The other types listed, folders
    // and the bin included, get the text dialog.
    const struct
    {
        int type;
        PageDialog dialog;
    } cases[] = {
            {MemoContent::CalcMemo, PageDialog::Calc},
            {MemoContent::CodeMemo, PageDialog::Code},
            {MemoContent::TextMemo, PageDialog::Text},
            {MemoContent::PdfMemo, PageDialog::Text},
            {MemoContent::FolderType, PageDialog::Text},
            {MemoContent::TrashType, PageDialog::Text},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(MemoPageSetup::PageDialogFor(c.type), c.dialog);
    }
}

TEST_P(MemoWindowStorage, NewDefaultsOfThePageSetupGoToNewMemosOfTheWindow)
{
    frmMemo &w = openWindow();
    MemoNode node = addMemo(w);
    // The right and top margins are not set here and keep the type's defaults; they appear below
    // as the two values 1418.
    platform::PageSettings landscape;
    landscape.MarginBottom = 500;
    landscape.MarginLeft = 600;
    landscape.PageWidth = 16838;
    landscape.PageHeight = 11906;
    landscape.Orientation = 1;
    int shown = 0;
    bool makeDefault = false;
    // Stands in for the dialog: it writes the chosen page through the request and returns whether
    // it was accepted. The flag makeDefault is captured by reference, so the same hook serves both
    // calls.
    MemoPageSetup::ShowPageDialog = [&](MemoSession &, const MemoPageSetup::PageRequest &request) {
        EXPECT_EQ(request.dialog, MemoPageSetup::PageDialog::Text);
        ++shown;
        *request.textPage = landscape; // what the user chose in the dialog
        MemoPageSetup::PageResult result;
        result.accepted = true;
        result.GlobalSettingsChanged = makeDefault;
        return result;
    };
    const QStringList before = w.PageSizeList;
    w.DruckerEinrichtung(); // on the root: the text dialog, without new defaults
    // An accepted dialog alone changes the page at hand but not the window's defaults for new
    // memos.
    EXPECT_EQ(w.PageSizeList, before);
    makeDefault = true;
    w.DruckerEinrichtung();
    // The hook holds references to locals of this test and is removed as soon as it is no longer
    // needed.
    MemoPageSetup::ShowPageDialog = {};
    EXPECT_EQ(shown, 2);
    // The first seven entries are the margins bottom, left, right and top, then page width, page
    // height and orientation.
    EXPECT_EQ(w.PageSizeList.mid(0, 7),
              (QStringList{u"500"_s, u"600"_s, u"1418"_s, u"1418"_s, u"16838"_s, u"11906"_s, u"1"_s}));
    // The entry after the seven page values does not belong to the page dialog's result and has to
    // stay as it was.
    EXPECT_EQ(w.PageSizeList.value(7), before.value(7));

    // The editor still has the landscape page from the dialog. It is reset first, so the
    // comparison below shows that opening the memo applied the defaults.
    w.rtfText->setPageSettings({});
    open(w, node); // a memo without content takes the window's defaults
    EXPECT_EQ(w.rtfText->pageSettings(), landscape);
}

} // namespace

namespace {

const QString CodeMemoId = u"{DDDDDDDD-0000-4000-8000-000000000021}"_s;

TEST_P(MemoWindowStorage, CodeMemoKeepsItsCodeSchemeAndPrintSettingsInEitherDatabase)
{
    frmMemo &w = openWindow();
    MemoNode node = addMemo(w, CodeMemoId, 0, MemoContent::CodeMemo);
    open(w, node);
    EXPECT_EQ(w.synText->Tag, u"<NewDoc>"_s);
    // Umlauts, doubled apostrophes and a line end are the parts most likely to be changed on the
    // way through the database.
    const QString code = u"SELECT Titel FROM Memos WHERE Titel='Grüße an O''Neil';\r\n"_s;
    w.synText->setFocus();
    for (const QChar c : code)
        QTest::sendKeyEvent(QTest::Click, w.synText->viewport(), Qt::Key_unknown, QString(c), {});
    // Sets the text of the list and then calls its command directly, as a choice made by the user
    // would.
    w.DockFormat->tool(u"cboCodeSyntax"_s)->setText(u"SQL"_s);
    w.CodeDockClick(*w.DockFormat->tool(u"cboCodeSyntax"_s));

    // The page setup changes the memo's print settings and, here, the window's standard.
    platform::CodePrintSettings print;
    // The four margins all differ, so a mix-up of two of them on the way to the database or back
    // would show.
    print.MarginBottom = 567;
    print.MarginLeft = 1134;
    print.MarginRight = 1418;
    print.MarginTop = 850;
    print.Landscape = true;
    print.NoColorPrint = true;
    print.Contrast = 128;
    MemoPageSetup::ShowPageDialog = [&](MemoSession &, const MemoPageSetup::PageRequest &request) {
        EXPECT_EQ(request.dialog, MemoPageSetup::PageDialog::Code);
        // The dialog starts from the memo's own print settings.
        EXPECT_EQ(request.standard,
                  (QStringList{u"1000"_s, u"1000"_s, u"1000"_s, u"1000"_s, u"False"_s,
                               u"False"_s, u"0"_s}));
        MemoPageSetup::PageResult result;
        result.accepted = true;
        // Makes the window take the values as its standard for code memos too, in addition to the
        // settings of the open memo.
        result.GlobalSettingsChanged = true;
        result.options = CodeMemoSettings::PrintOptionsOf(print);
        return result;
    };
    w.DruckerEinrichtung();
    EXPECT_EQ(w.synText->PrintSettings(), print);
    // The print settings belong to the memo, so a change in the page setup has to be saved like a
    // change of its text.
    EXPECT_TRUE(saveEnabled(w));
    MemoPageSetup::ShowPageDialog = {};
    // In the window's list the order is bottom, left, right and top margin, then landscape as a
    // word, while the memo's own row below stores it as 1.
    EXPECT_EQ(w.PageSizeCodeList.mid(0, 5),
              (QStringList{u"567"_s, u"1134"_s, u"1418"_s, u"850"_s, u"True"_s}));

    ASSERT_TRUE(w.MemoSave(false));
    EXPECT_TRUE(w.synText->Tag.isEmpty());
    // Compared with the editor's text instead of the typed string, because the editor decides how
    // the line ends are kept.
    EXPECT_EQ(storedRaw(CodeMemoId), w.synText->text());
    const QVariant header = value(u"SELECT RTF FROM %1_Texte WHERE MemoID=?"_s.arg(table()),
                                  {CodeMemoId});
    // For a code memo this column holds settings and no document: the scheme twice, the margins
    // bottom, left, right and top, then landscape 1, printing without colour 1 and contrast 128.
    // The remaining fields are empty, but their separators are still written.
    EXPECT_EQ(QString::fromUtf8(header.toByteArray()),
              u"sql¿sql¿567¿1134¿1418¿850¿1¿1¿128¿¿¿¿¿¿¿¿¿¿"_s);
    const QString typed = w.synText->text();
    closeWindow(w);

    frmMemo &again = openWindow();
    open(again, addMemo(again, CodeMemoId, 0, MemoContent::CodeMemo));
    EXPECT_TRUE(again.synText->Tag.isEmpty());
    EXPECT_EQ(again.synText->text(), typed);
    // The stored "sql" comes back in two forms: as the name shown in the list and, with a dot in
    // front, as the key of the scheme.
    EXPECT_EQ(again.DockFormat->tool(u"cboCodeSyntax"_s)->Text(), u"SQL"_s);
    EXPECT_EQ(again.synText->SchemeKey(), u".sql"_s);
    EXPECT_EQ(again.synText->PrintSettings(), print);
    EXPECT_FALSE(saveEnabled(again));
}

TEST_P(MemoWindowStorage, CodeMemoWithoutItsSettingsRowOpensPlainWithTheWindowsPageStandard)
{
    frmMemo &w = openWindow();
    MemoNode node = addMemo(w, CodeMemoId, 0, MemoContent::CodeMemo);
    // Stores the code alone, without the row in the other table that carries the scheme and the
    // print settings.
    run(u"INSERT INTO %1_Raw (MemoID,Raw) VALUES(?,?)"_s.arg(table()),
        {CodeMemoId, u"print('Grüße')"_s});
    // Read in the order bottom, left, right, top, landscape, printing without colour, contrast.
    // The values differ from the 1000 that a code memo starts with otherwise, so their source can
    // be recognised.
    w.PageSizeCodeList = u"700|800|900|1000|True|0|5"_s.split(u'|');
    open(w, node);
    // The memo has stored code, so it does not count as new even though its settings are missing.
    EXPECT_TRUE(w.synText->Tag.isEmpty());
    EXPECT_EQ(w.synText->text(), u"print('Grüße')"_s);
    EXPECT_EQ(w.DockFormat->tool(u"cboCodeSyntax"_s)->Text(), u"<Keine>"_s);
    EXPECT_TRUE(w.DockFormat->tool(u"CodeSfx"_s)->Text().isEmpty());
    // The type lists its fields in another order than the text list: left 800, right 900, top
    // 1000, bottom 700, then no-colour printing off, contrast 5 and landscape on.
    EXPECT_EQ(w.synText->PrintSettings(),
              (platform::CodePrintSettings{800, 900, 1000, 700, false, 5, true}));
    // Filling in the missing settings from the standard is not a change by the user, so there is
    // nothing to save.
    EXPECT_FALSE(saveEnabled(w));
}

} // namespace

