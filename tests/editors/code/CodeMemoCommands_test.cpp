// The code memo's commands as the router, the code toolbar and the editor's events run them.
#include "CodeMemoFixture.h"

#include <core/FakeMainWindow.h>

#include <core/TimeStampLine.h>

#include <core/Global.h>
#include <editors/code/CodeMemoCommands.h>
#include <memosession/MemoDocumentHooks.h>
#include <platform/runtime/ModalWait.h>
#include <platform/shell/ShellExecute.h>

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFileDialog>
#include <QMenu>
#include <QScopeGuard>
#include <QTemporaryDir>

using namespace Qt::Literals::StringLiterals;
using namespace qx;

namespace {

// Gives each test a fresh window with a known user name and fixed date formats. Tests run commands
// through w.edit and w.toolbar and then read the editor, the tools and the window's counters.
class CodeMemoCommandsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // In these formats "nn" stands for the minutes: 14:07 on 5 March 2024 gives "Tue, 05.03.24
        // 14:07", which the time stamp test expects.
        Global::ShortDateTimeFormat = u"ddd, dd.mm.yy hh:nn"_s;
        Global::DateFormat = u"dd.mm.yyyy"_s;
        Global::TimeFormat = u"hh:nn:ss"_s;
        w.memo.UserFullName = u"Zoë O'Neil"_s;
        w.show();
    }
    // Answerers set by the tests capture locals or the fixture by reference. Removing them here
    // keeps a later dialog from calling into objects that are gone.
    void TearDown() override { platform::ModalWait::SetAnswerer({}); }

    // Sends real key events to the viewport, so typing passes through the editor's own input
    // handling, undo buffer and change signals, unlike setText.
    void type(const QString &text) { QTest::keyClicks(w.editor->viewport(), text); }
    // The editor tells where its caret went once it has drawn the change.
    void moveCaret(int line, int index)
    {
        w.editor->setCursorPosition(line, index);
        QCoreApplication::processEvents();
    }

    test::FakeMainWindow main; // the message boxes' owner
    // Declared after the main window, so it is destroyed before it.
    test::StandInCodeWindow w;
};

TEST_F(CodeMemoCommandsTest, SelectAllAndSelectNoneBothToggleTheSelection)
{
    w.editor->setText(u"SELECT 1;\r\nSELECT 2;"_s);
    for (const QString &key : {u"SelectAll"_s, u"SelectNone"_s}) {
        SCOPED_TRACE(key.toStdString());
        // Setting the caret clears any selection, so each key starts from nothing selected. The
        // first run then selects everything, even for "SelectNone", and the second clears it.
        w.editor->setCursorPosition(1, 2);
        w.edit(key);
        EXPECT_EQ(w.editor->selectedText(), w.editor->text());
        w.edit(key);
        EXPECT_FALSE(w.editor->hasSelectionRange());
    }
    // Keys are compared without regard to case.
    w.edit(u"selectall"_s);
    // The loop ended with the selection cleared, so one more toggle has to select again; an
    // unrecognised key would leave nothing selected.
    EXPECT_TRUE(w.editor->hasSelectionRange());
}

TEST_F(CodeMemoCommandsTest, TimeStampStartsOnALineOfItsOwnAfterAnEmptyLine)
{
    const QDateTime at(QDate(2024, 3, 5), QTime(14, 7));
    const QString line = u"--- Tue, 05.03.24 14:07 (Zoë O'Neil) ---\r\n"_s;
    // The text in front depends on how the memo ends. An empty memo needs nothing, a text ending
    // in a line feed needs one break for the empty line, and any other text needs two: one to end
    // its last line, one for the empty line.
    const struct
    {
        const char *name;
        QString text;
        QString inFront;
    } cases[] = {{"empty memo", QString(), QString()},
                 {"text ending in a line feed", u"SELECT 1;\r\n"_s, u"\r\n"_s},
                 {"any other text", u"SELECT 1;"_s, u"\r\n\r\n"_s}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TimeStampLine::Line(c.text, at, Global::ShortDateTimeFormat, u"Zoë O'Neil"_s),
                  c.inFront + line);
    }
    // The command puts it at the caret, with the name of the session's user.
    w.editor->setText(u"SELECT 1;"_s);
    // Column 9 is the end of "SELECT 1;", so the stamp is appended to the text.
    w.editor->setCursorPosition(0, 9);
    w.edit(u"TimeStamp"_s);
    // Only the beginning and the end are compared, because the command stamps the current time,
    // which the test cannot know.
    EXPECT_TRUE(w.editor->text().startsWith(u"SELECT 1;\r\n\r\n--- "_s));
    EXPECT_TRUE(w.editor->text().endsWith(u" (Zoë O'Neil) ---\r\n"_s));
}

// The editor's key is the suffix with a dot in front, as in "htm" and ".htm". "<Keine>" gives an
// empty suffix and an empty key, leaves the editor without a lexer and disables the member list.
TEST_F(CodeMemoCommandsTest, ChoosingASchemeSetsTheSuffixTheEditorsKeyAndTheMemberList)
{
    const struct
    {
        const char16_t *caption;
        const char16_t *suffix;
        const char16_t *editorKey;
        bool memberList;
    } cases[] = {{u"HTML", u"htm", u".htm", true},
                 {u"SQL", u"sql", u".sql", true},
                 {u"<Keine>", u"", u"", false},
                 {u"VBScript", u"vbs", u".vbs", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.caption).toStdString());
        // The window only ever sets this flag, so it has to be cleared before each choice;
        // otherwise the first case would satisfy the check for all the others.
        w.redrawOffDuringChange = false;
        w.dockFormat.tool(u"cboCodeSyntax"_s)->setText(QString::fromUtf16(c.caption));
        w.toolbar(u"cboCodeSyntax"_s);
        EXPECT_EQ(w.dockFormat.tool(u"CodeSfx"_s)->Text(), QString::fromUtf16(c.suffix));
        EXPECT_EQ(w.editor->SchemeKey(), QString::fromUtf16(c.editorKey));
        EXPECT_EQ(w.editor->lexer() != nullptr, c.memberList);
        EXPECT_EQ(w.dockFormat.tool(u"CodeMemberList"_s)->Enabled(), c.memberList);
        EXPECT_TRUE(w.redrawOffDuringChange);
    }
    // One repaint of the tabs for each of the four choices.
    EXPECT_EQ(w.tabRepaints, 4);

    // While the window holds its updates back, a choice changes nothing.
    w.memo.AllowUpdateToolbar = false;
    w.dockFormat.tool(u"cboCodeSyntax"_s)->setText(u"Python"_s);
    w.toolbar(u"cboCodeSyntax"_s);
    // Still the values of the last case in the table, VBScript, although the combo box now shows
    // "Python".
    EXPECT_EQ(w.editor->SchemeKey(), u".vbs"_s);
    EXPECT_EQ(w.dockFormat.tool(u"CodeSfx"_s)->Text(), u"vbs"_s);
}

TEST_F(CodeMemoCommandsTest, CommandStateFollowsTheEditorAndTheEditRight)
{
    w.editor->setText(u"SELECT 1;"_s);
    // Saving is offered when there is something to undo or a setting differs from the stored one.
    // Emptying the undo buffer and marking the settings as stored makes the memo count as
    // unchanged.
    w.editor->EmptyUndoBuffer();
    w.commands->settingsStored();
    // Text on the clipboard is what lets "Insert" be enabled; "Copy" stays disabled because
    // nothing is selected.
    QApplication::clipboard()->setText(u"Grüße"_s);
    w.commands->UpdateCodeTB();
    EXPECT_FALSE(w.saveEnabled());
    EXPECT_TRUE(w.mainEnabled(u"Insert"_s));
    EXPECT_FALSE(w.mainEnabled(u"Copy"_s));
    EXPECT_FALSE(w.mainEnabled(u"Undo"_s));

    // No explicit update is needed after typing: the window calls UpdateCodeTB on each
    // textChanged. The caret is still at the start, so the text becomes "xSELECT 1;".
    type(u"x"_s);
    EXPECT_TRUE(w.saveEnabled());
    EXPECT_TRUE(w.mainEnabled(u"Undo"_s));
    EXPECT_TRUE(w.mainEnabled(u"Rueckg"_s));
    EXPECT_FALSE(w.mainEnabled(u"Redo"_s));
    w.edit(u"RueckgAlle"_s);
    EXPECT_EQ(w.editor->text(), u"SELECT 1;"_s);
    // The flag that lets the toolbar follow the editor must be on again after undoing everything,
    // or later changes would no longer reach the buttons.
    EXPECT_TRUE(w.memo.AllowUpdateToolbar);
    EXPECT_FALSE(w.saveEnabled()); // nothing left to undo: nothing to save
    EXPECT_TRUE(w.mainEnabled(u"Wdhlng"_s));
    w.edit(u"WdhlngAlle"_s);
    EXPECT_EQ(w.editor->text(), u"xSELECT 1;"_s);

    // A changed setting is a change too, though the text is as it was stored.
    w.edit(u"RueckgAlle"_s);
    // Undoing again first brings the text back to its stored form, so the changed suffix alone has
    // to enable saving. Setting a tool's text is no editor event, hence the explicit update.
    w.dockFormat.tool(u"CodeSfx"_s)->setText(u"txt"_s);
    w.commands->UpdateCodeTB();
    EXPECT_TRUE(w.saveEnabled());

    // Without the edit right nothing can be inserted or saved, and nothing changes the text.
    w.memo.rEdit = false;
    w.editor->setReadOnly(true);
    // With the whole text selected, "Cut" would have something to take and an insertion would
    // replace everything, so any command that slipped through would visibly change the text.
    w.editor->selectAll();
    w.commands->UpdateCodeTB();
    EXPECT_FALSE(w.saveEnabled());
    EXPECT_FALSE(w.mainEnabled(u"Insert"_s));
    EXPECT_FALSE(w.mainEnabled(u"Cut"_s));
    // Runs the commands directly, past their disabled buttons: the commands themselves must refuse
    // too.
    for (const QString &key : {u"Insert"_s, u"TimeStamp"_s, u"InsertDate"_s, u"Cut"_s})
        w.edit(key);
    EXPECT_EQ(w.editor->text(), u"SELECT 1;"_s);
}

// Refreshes are counted by the window's SetRechte. Each check compares with the count just before
// the command, so one key cannot hide the effect of another.
TEST_F(CodeMemoCommandsTest, CommandsThatLeaveTheTextAloneDoNotRefreshTheCommandState)
{
    w.editor->setText(u"SELECT 1;"_s);
    test::MsgBoxAnswers answers;
    const auto cancel = [](QDialog &dialog) { dialog.reject(); };
    // The web look-ups find no selected text to send; the print dialog and the preview are
    // cancelled.
    answers.answer(1).answer(1).answer(1).answerWith(cancel).answerWith(cancel);
    for (const QString &key : {u"Copy"_s, u"Cut"_s, u"Undo"_s, u"Redo"_s, u"TextReplace"_s,
                               u"GoogleSuche"_s, u"WikiSuche"_s, u"WoertbSuche"_s,
                               u"Printing"_s, u"PrintPreview"_s}) {
        SCOPED_TRACE(key.toStdString());
        const int before = w.refreshes;
        w.edit(key);
        EXPECT_EQ(w.refreshes, before);
    }
    // The others refresh once at their end.
    for (const QString &key : {u"SelectAll"_s, u"SelectNone"_s, u"Unbekannt"_s}) {
        SCOPED_TRACE(key.toStdString());
        const int before = w.refreshes;
        w.edit(key);
        EXPECT_EQ(w.refreshes, before + 1);
    }
}

TEST_F(CodeMemoCommandsTest, PrintingNamesTheMemoAndLeavesTheCurrentLineUncoloured)
{
    w.editor->setText(u"SELECT 1;\r\nSELECT 2;"_s);
    w.editor->setCursorPosition(1, 0);
    w.editor->setLineColor(2, CodeMemoCommands::CurrentLineColor());
    QString title;
    // Takes the window title while the dialog is still open, then cancels it, so nothing is
    // printed.
    platform::ModalWait::SetAnswerer([&](QDialog &dialog, const QString &kind) {
        EXPECT_EQ(kind, u"printpreview"_s);
        title = dialog.windowTitle();
        dialog.reject();
    });
    w.edit(u"PrintPreview"_s);
    EXPECT_EQ(title, u"Print Preview - Code Memo: Abfrage für Müller's Kunden"_s);
    EXPECT_EQ(w.editor->DocumentName, u"Abfrage für Müller's Kunden"_s);
    EXPECT_EQ(w.editor->PageNumberLine, u"Page &p of &P"_s);
    // The highlight of the current line is removed for printing and is still absent once the
    // preview has been cancelled.
    EXPECT_TRUE(w.editor->coloredLines().isEmpty());
}

// The editor counts lines and columns from 0, the status panes from 1: position (1, 2) shows as
// "Row 2" and "Col 3". Only one line is coloured at a time, so moving on must clear the former
// one.
TEST_F(CodeMemoCommandsTest, CaretMovesShowTheLineAndColumnAndColourTheCurrentLine)
{
    w.editor->setText(u"a\r\nbcd\r\ne"_s);
    moveCaret(1, 2);
    EXPECT_EQ(w.dock.tool(u"StatZe"_s)->Text(), u"Row 2"_s);
    EXPECT_EQ(w.dock.tool(u"StatSp"_s)->Text(), u"Col 3"_s);
    EXPECT_EQ(w.editor->coloredLines(), QList<int>{2});
    moveCaret(2, 0);
    EXPECT_EQ(w.editor->coloredLines(), QList<int>{3});

    w.memo.AllowUpdateToolbar = false;
    moveCaret(0, 0);
    EXPECT_EQ(w.dock.tool(u"StatZe"_s)->Text(), u"Row 3"_s);
    EXPECT_EQ(w.editor->coloredLines(), QList<int>{3});
}

TEST_F(CodeMemoCommandsTest, TheContextMenuNeedsTheEditRightAndFollowsTheSelection)
{
    w.editor->setText(u"SELECT Titel FROM Memos"_s);
    // The first argument of synText_MouseDown is the button: 1 is the left one, 2 the right one.
    // Without the edit right even the right button opens nothing.
    w.memo.rEdit = false;
    w.commands->synText_MouseDown(2, 0, w.editor->mapToGlobal(QPoint(5, 5)));
    QMenu *menu = w.dock.popupMenu(u"ktxCodePopup"_s);
    EXPECT_FALSE(menu->isVisible());

    w.memo.rEdit = true;
    w.commands->synText_MouseDown(1, 0, w.editor->mapToGlobal(QPoint(5, 5)));
    EXPECT_FALSE(menu->isVisible()); // the left button opens nothing

    w.commands->synText_MouseDown(2, 0, w.editor->mapToGlobal(QPoint(5, 5)));
    EXPECT_TRUE(menu->isVisible());
    // Look-ups and synonyms work on selected text, so with nothing selected they are disabled.
    EXPECT_FALSE(w.dock.tool(u"GoogleSuche"_s)->Enabled());
    EXPECT_FALSE(w.dock.tool(u"Synonyms"_s)->Enabled());
    EXPECT_TRUE(w.dock.tool(u"SelectAll"_s)->Visible());
    EXPECT_FALSE(w.dock.tool(u"SelectNone"_s)->Visible());
    // Ctrl+A goes with the visibility of "SelectAll": it is set while nothing is selected and
    // removed once "SelectNone" takes the entry's place.
    EXPECT_EQ(w.dock.tool(u"SelectAll"_s)->Shortcuts(),
              QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_A)});
    menu->hide();

    // Selects the word "SELECT", columns 0 to 6.
    w.editor->setSelection(0, 0, 0, 6);
    w.commands->synText_MouseDown(2, 0, w.editor->mapToGlobal(QPoint(5, 5)));
    EXPECT_TRUE(w.dock.tool(u"WikiSuche"_s)->Enabled());
    EXPECT_TRUE(w.dock.tool(u"SelectNone"_s)->Visible());
    EXPECT_FALSE(w.dock.tool(u"SelectAll"_s)->Visible());
    EXPECT_TRUE(w.dock.tool(u"SelectAll"_s)->Shortcuts().isEmpty());
    menu->hide();
}

TEST_F(CodeMemoCommandsTest, SaveOnTheToolbarNeedsTheEditRightAndAFailedSaveEndsTheClick)
{
    w.toolbar(u"Save"_s);
    EXPECT_EQ(w.saves, 1);
    // The save is still attempted and counted, but its failure stops the click before the refresh,
    // so the refresh count stays as it was.
    w.saveResult = false;
    const int before = w.refreshes;
    w.toolbar(u"Save"_s);
    EXPECT_EQ(w.saves, 2);
    EXPECT_EQ(w.refreshes, before);
    // Without the edit right the window's MemoSave is not even called, so the count stays at 2.
    w.memo.rEdit = false;
    w.toolbar(u"Save"_s);
    EXPECT_EQ(w.saves, 2);
}

// Adds a scripted user for the export dialogs. A test calls answerWith before the command, then
// checks what was offered, which messages appeared and which file was written.
class CodeMemoExport : public CodeMemoCommandsTest
{
protected:
    // Answers the save dialog with a file of the temp folder (none: cancels it) and every
    // message with OK; records the file types offered and the messages.
    void answerWith(const QString &fileName)
    {
        // The file name is captured by value because the answerer runs later, when the command
        // opens its dialog and answerWith has long returned.
        platform::ModalWait::SetAnswerer([this, fileName](QDialog &dialog, const QString &kind) {
            // Anything but a file dialog counts as a message. Its text is read before the click on
            // OK, which closes it.
            if (kind != u"filedialog") {
                messages.append(dialog.property(test::ModalPromptProperty).toString());
                test::MsgBoxAnswers::clickResult(dialog, 1);
                return;
            }
            auto &files = static_cast<QFileDialog &>(dialog);
            // Recorded before the choice to cancel, so that a test can check the offered types
            // without writing a file.
            offered = files.nameFilters();
            if (fileName.isEmpty()) {
                dialog.reject();
                return;
            }
            // Chosen as typed: the dialog does not look whether the folder exists.
            files.selectFile(dir.filePath(fileName));
            dialog.done(QDialog::Accepted);
        });
    }

    QTemporaryDir dir;
    QStringList offered;
    QStringList messages;
};

TEST_F(CodeMemoExport, ASqlMemoExportedAsTextStaysSqlAndTheFileHoldsTheCode)
{
    w.dockFormat.tool(u"cboCodeSyntax"_s)->setText(u"SQL"_s);
    // Choosing the scheme also sets the suffix to "sql", and the file type offered below comes
    // from that suffix, not from the name that is chosen.
    w.toolbar(u"cboCodeSyntax"_s);
    w.editor->setText(u"SELECT * FROM Kunden WHERE Name='Müller';"_s);
    answerWith(u"Abfrage.txt"_s);
    w.edit(u"ExportTxt"_s);
    EXPECT_EQ(offered, QStringList{u"Code file (*.sql)"_s});
    QFile file(dir.filePath(u"Abfrage.txt"_s));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(file.readAll()), w.editor->text());
    // Saving under a ".txt" name must not switch the memo's own scheme: key and lexer remain SQL.
    EXPECT_EQ(w.editor->SchemeKey(), u".sql"_s);
    EXPECT_EQ(QByteArray(w.editor->lexer()->language()), QByteArray("SQL"));
    EXPECT_TRUE(messages.isEmpty()); // "AskAfterExport" is 0: nothing follows

    // A memo document: the name chosen gets its extension and goes to the archive's writer.
    QString written;
    MemoDocumentHooks::ExportCurrentMemo = [&](const QString &path) {
        written = path;
        return true;
    };
    answerWith(u"Abfrage"_s);
    w.edit(u"ExportMemo"_s);
    // The hook is global and refers to the local variable above, so it is removed as soon as the
    // command has run.
    MemoDocumentHooks::ExportCurrentMemo = {};
    EXPECT_EQ(offered, QStringList{u"Quillbox Format (*.qxo)"_s});
    EXPECT_EQ(written, dir.filePath(u"Abfrage.qxo"_s));
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(CodeMemoExport, AnEmptySuffixOffersThePatternWithoutExtension)
{
    // With no suffix, nothing follows the dot in the pattern, which gives "*.". The empty file
    // name then cancels the dialog after its types have been recorded.
    w.dockFormat.tool(u"CodeSfx"_s)->setText(QString());
    answerWith({});
    w.edit(u"ExportTxt"_s);
    EXPECT_EQ(offered, QStringList{u"Code file (*.)"_s});
}

TEST_F(CodeMemoExport, WithoutTheExportRightNothingIsOffered)
{
    w.memo.rExp = false;
    answerWith(u"Abfrage.txt"_s);
    w.edit(u"ExportTxt"_s);
    w.edit(u"ExportMemo"_s);
    // An empty list means that no file dialog opened at all. The refusal is silent as well: no
    // message is shown.
    EXPECT_TRUE(offered.isEmpty());
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(CodeMemoExport, AFileThatCannotBeWrittenIsReported)
{
    w.dockFormat.tool(u"CodeSfx"_s)->setText(u"sql"_s);
    // The folder "fehlt" is never created in the temporary folder, so opening the file for writing
    // fails. The user gets exactly one message and no file is left behind.
    answerWith(u"fehlt/Abfrage.sql"_s);
    w.edit(u"ExportTxt"_s);
    EXPECT_EQ(messages, QStringList{u"The Code Memo could not be exported."_s});
    EXPECT_FALSE(QFile::exists(dir.filePath(u"fehlt/Abfrage.sql"_s)));
}

} // namespace

TEST_F(CodeMemoCommandsTest, TheLookUpsSendTheSelectionAndASynonymOrTheThesaurusReplacesIt)
{
    QList<QUrl> opened;
    platform::shell::SetDocumentOpener([&opened](const QUrl &url) {
        opened.append(url);
        return true;
    });
    // Guards instead of plain calls at the end: the ASSERT below can leave the test early, and the
    // opener refers to a local list that would be gone by then.
    const auto openerBack = qScopeGuard([] { platform::shell::SetDocumentOpener({}); });
    w.editor->setText(u"SELECT haus FROM orte;"_s);
    // Columns 7 to 11 hold "haus", so the address opened must contain that word and nothing of the
    // rest of the line.
    w.editor->setSelection(0, 7, 0, 11);
    w.edit(u"WikiSuche"_s);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(opened.first().toString().contains(u"haus"_s));
    EXPECT_FALSE(opened.first().toString().contains(u"SELECT"_s));

    // The remark in brackets is not part of the synonym: "(ugs.) Bude" puts only "Bude" in place
    // of the selected "haus".
    w.dock.addTool(u"thes3"_s, platform::ToolKind::Button)->setCaption(u"(ugs.) Bude"_s);
    w.edit(u"thes3"_s);
    EXPECT_EQ(w.editor->text(), u"SELECT Bude FROM orte;"_s);

    QStringList asked;
    QString answer = u"Gebäude (Oberbegriff)"_s;
    CodeMemoCommands::ThesaurusDialog = [&](const QString &word) {
        asked << word;
        return answer;
    };
    const auto dialogBack = qScopeGuard([] { CodeMemoCommands::ThesaurusDialog = {}; });
    w.dock.addTool(u"Thesaurus"_s, platform::ToolKind::Button)->setParameter(u"Bude"_s);
    w.editor->setSelection(0, 7, 0, 11);
    w.edit(u"Thesaurus"_s);
    EXPECT_EQ(asked, QStringList{u"Bude"_s});
    EXPECT_EQ(w.editor->text(), u"SELECT Gebäude FROM orte;"_s);
    // A cancelled dialog leaves the text alone.
    answer.clear();
    // "Gebäude" has seven letters, so the selection now runs from 7 to 14.
    w.editor->setSelection(0, 7, 0, 14);
    w.edit(u"Thesaurus"_s);
    EXPECT_EQ(w.editor->text(), u"SELECT Gebäude FROM orte;"_s);
}
