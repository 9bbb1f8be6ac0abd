// The text command handler: its chain of keys, how each action ends, its failures, and the
// clipboard, undo, lock and selection actions on a real text editor.
#include "TextMemoFixture.h"

#include <QDialog>

#include <core/GlobalMessages.h>
#include <editors/text/TextMemoHooks.h>
#include <platform/runtime/ComError.h>

#include <QClipboard>
#include <QMimeData>
#include <QTextTable>

using namespace Qt::Literals::StringLiterals;
using namespace qx;
using platform::TextControl;

namespace {

enum { AnswerOk = 1 };

// Every family hook records the keys it was handed and ends as told, and the link and
// thesaurus dialogs record the kind and the word they were opened with; the hooks go back to
// unset afterwards.
class RecordingFamilies final
{
public:
    // Each hook keeps a pointer to this object, so it must live as long as commands are run; the
    // destructor unsets the hooks for that reason.
    RecordingFamilies()
    {
        // The name is copied into the lambda because the list that hooks() returns is gone once
        // this loop ends, long before a hook is called.
        for (auto &[name, hook] : hooks())
            *hook = [this, name = name](TextMemoHost &, platform::CommandTool &tool) {
                calls.append(name + u':' + tool.key());
                return TextCommandEnd::Common;
            };
        TextMemoHooks::LinkDialog = [this](const QString &kind, const QString &, const QString &) {
            calls.append(u"LinkDialog:"_s + kind);
        };
        TextMemoHooks::ThesaurusDialog = [this](const QString &word) {
            calls.append(u"ThesaurusDialog:"_s + word);
            // An empty word goes back to the command, as no dialog was there to choose one.
            return QString();
        };
    }
    ~RecordingFamilies()
    {
        for (auto &[name, hook] : hooks())
            *hook = {};
        TextMemoHooks::LinkDialog = {};
        TextMemoHooks::ThesaurusDialog = {};
    }

    // Gives the addresses of the hook variables, so the constructor and the destructor work
    // through the same list. A family added here is both recorded and unset again.
    static QList<std::pair<QString, TextMemoHooks::Action *>> hooks()
    {
        using namespace TextMemoHooks;
        return {{u"Fields"_s, &Fields},
                {u"TableDialogs"_s, &TableDialogs},
                {u"Tables"_s, &Tables},
                {u"Printing"_s, &Printing},
                {u"Insertions"_s, &Insertions}};
    }

    QStringList calls;
};

class TextCommandHandler : public test::TextMemoFixture
{};

} // namespace

TEST_F(TextCommandHandler, EachKeyReachesTheFamilyOfItsRowAndPrefixesFollowTheirCase)
{
    // Must be in place before the first run and stay for the whole loop, since the hooks are unset
    // when it goes.
    RecordingFamilies families;
    // A family with a colon is the complete expected entry of a dialog; any other gets the key
    // appended, so FieldDel is expected as Fields:FieldDel. The thesaurus entry ends at its colon
    // because the word handed over is empty. The prefix BM counts in capitals, while its
    // small-letter form reaches nothing.
    const struct
    {
        QString key;
        QString family; // empty: no family or dialog takes it
    } cases[] = {
            {u"FieldInsertMemo"_s, u"Fields"_s},
            {u"FieldDel"_s, u"Fields"_s},
            {u"MakeTable"_s, u"TableDialogs"_s},
            {u"ConvertText2Table"_s, u"TableDialogs"_s},
            {u"TableZeileDel"_s, u"Tables"_s},
            {u"AutoSizeColumns"_s, u"Tables"_s},
            {u"TableAttrDialog"_s, u"Tables"_s},
            {u"PrintPreview"_s, u"Printing"_s},
            {u"ExportPDF"_s, u"Printing"_s},
            {u"WordDirekt"_s, u"Printing"_s},
            {u"InsertTime"_s, u"Insertions"_s},
            {u"ScrCapt"_s, u"Insertions"_s},
            {u"LinkQXkit"_s, u"LinkDialog:LinkQXkit"_s},
            {u"SubLink"_s, u"LinkDialog:SubLink"_s},
            {u"BM{0815}"_s, u"LinkDialog:LinkQXkit"_s},
            {u"bm{0815}"_s, {}},
            {u"Thesaurus"_s, u"ThesaurusDialog:"_s},
            {u"His_B|3"_s, {}},
            {u"NoSuchKey"_s, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.key.toStdString());
        // The record would otherwise still hold the calls of the earlier keys, and the exact
        // comparison below would fail.
        families.calls.clear();
        run(c.key);
        const QString expected = c.family.contains(u':') ? c.family : c.family + u':' + c.key;
        EXPECT_EQ(families.calls, c.family.isEmpty() ? QStringList() : QStringList{expected});
    }
    // The loop has already run the key with the capital H, so an empty list shows that it caused
    // no jump. The small-letter prefix does, with the number after the bar as its target.
    EXPECT_TRUE(host.historyJumps.isEmpty());
    run(u"his_F|7"_s);
    EXPECT_EQ(host.historyJumps, QList<int>{7});
}

TEST_F(TextCommandHandler, CommandsOfAnUnsetFamilyReportTheProgramsErrorAndEndAsTheirRowSays)
{
    // No recorder is set up here, so these keys meet hooks that are unset and the command has to
    // report that itself.
    const struct
    {
        QString key;
        bool refreshes;
    } cases[] = {{u"LinkURL"_s, true}, {u"Thesaurus"_s, true}, {u"InsertImage"_s, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.key.toStdString());
        answers.answer(AnswerOk);
        const int before = host.toolbarRefreshes;
        run(c.key);
        ASSERT_FALSE(answers.shown().isEmpty());
        // The list of shown messages grows from case to case, so the newest entry is the one that
        // belongs to this key.
        EXPECT_EQ(answers.shown().last().title, Global::UnsetHookTitle());
        EXPECT_EQ(host.toolbarRefreshes > before, c.refreshes);
    }
}

TEST_F(TextCommandHandler, AKeyOfNoRowChangesNothingAndStillRefreshesTheToolbar)
{
    editor().setText(u"Grüße"_s);
    // Set on purpose: even a key without a row has to leave the editor with bulk update switched
    // off, or the text would stay in that state.
    editor().setBulkUpdate(true); // left over from an interrupted command
    const int before = host.toolbarRefreshes;
    run(u"SomethingElse"_s);
    EXPECT_EQ(editor().text(), u"Grüße"_s);
    EXPECT_FALSE(editor().bulkUpdate());
    EXPECT_GT(host.toolbarRefreshes, before);
}

TEST_F(TextCommandHandler, FailuresShowTheirMessageStopTheActionAndRefresh)
{
    // The first two numbers put themselves into the title, the third has a title of its own, and
    // the last two fall through to the general error report, recognised by the handler's name in
    // its title. The casts turn the large hexadecimal values into the negative int that the
    // exception carries.
    const struct
    {
        int number;
        QString title; // empty: the error report
    } cases[] = {{75, u"Open failed, error: 75."_s},
                 {13, u"Open failed, error: 13."_s},
                 {int(0x80040E23), u"The data can not be saved."_s},
                 {int(0x80004005), {}},
                 {5, {}}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.number);
        bool continued = false;
        // The hook is set anew for each case and refers to variables of that pass of the loop, so
        // it must not be called after the loop.
        TextMemoHooks::Insertions = [&](TextMemoHost &, platform::CommandTool &) {
            throw platform::ComError(c.number, u"failed"_s);
            continued = true;
            return TextCommandEnd::Direct;
        };
        answers.answer(AnswerOk);
        const int before = host.toolbarRefreshes;
        run(u"InsertLine"_s);
        EXPECT_FALSE(continued);
        ASSERT_FALSE(answers.shown().isEmpty());
        if (c.title.isEmpty())
            EXPECT_TRUE(answers.shown().last().title.contains(u"EditRTF"_s))
                    << answers.shown().last().title.toStdString();
        else
            EXPECT_TRUE(answers.shown().last().title.startsWith(c.title))
                    << answers.shown().last().title.toStdString();
        EXPECT_GT(host.toolbarRefreshes, before);
    }
    // Unsets the hook, whose references are no longer valid, and gives later tests the unset state
    // they start from.
    TextMemoHooks::Insertions = {};
}

TEST_F(TextCommandHandler, CopyEnablesPasteByTheEditorsAnswerWithoutARefresh)
{
    editor().setText(u"Öl für O'Neil"_s);
    select(0, 2);
    // Switched off first, so that finding it on afterwards can be put down to Copy. As Copy ends
    // without a toolbar refresh, it has to switch the paste tool itself.
    mainTool(u"Insert").setEnabled(false);
    const int before = host.toolbarRefreshes;
    run(u"Copy"_s);
    EXPECT_EQ(QApplication::clipboard()->text(), u"Öl"_s);
    EXPECT_EQ(mainTool(u"Insert").Enabled(), editor().canPaste());
    // The comparison above would also hold if both sides were false; this pins the answer to true.
    EXPECT_TRUE(mainTool(u"Insert").Enabled());
    EXPECT_EQ(host.toolbarRefreshes, before);
}

TEST_F(TextCommandHandler, CutAndPasteKeepTheFormatsWhilePlainPasteDropsThem)
{
    editor().setText(u"Grüße Zoë"_s);
    select(0, 5);
    editor().setFontBold(true);
    run(u"Cut"_s);
    EXPECT_EQ(editor().text(), u" Zoë"_s);
    // After the cut four characters are left, so the pasted word stands at position 4, which is
    // where the selection below looks for its bold.
    editor().setSelStart(editor().textLength());
    run(u"HotKeyEinfügen"_s);
    EXPECT_EQ(editor().text(), u" ZoëGrüße"_s);
    select(4, 5);
    EXPECT_EQ(editor().fontBold(), TextControl::AttributeOn);
    editor().setSelStart(0);
    // The clipboard still holds the bold word from the cut, so the difference between the two
    // pastes comes from the command and not from the data.
    run(u"InsertText"_s);
    EXPECT_EQ(editor().text(), u"Grüße ZoëGrüße"_s);
    select(0, 5);
    EXPECT_EQ(editor().fontBold(), TextControl::AttributeOff);
}

TEST_F(TextCommandHandler, PasteTakesHtmlWithItsFormatsAndPlainTextAsText)
{
    const struct
    {
        const char *name;
        bool html;
        QString text;
        // Two of the five letters are bold in the HTML, so the selection over the whole word
        // reports a mixed state; plain text reports none.
        int bold;
    } cases[] = {{"html", true, u"<p>Gr<b>üß</b>e</p>"_s, TextControl::AttributeMixed},
                 {"plain", false, u"Grüße"_s, TextControl::AttributeOff}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        editor().setText(QString());
        // The clipboard takes ownership in setMimeData, so the object is not deleted here.
        auto *data = new QMimeData;
        if (c.html) {
            // Both forms are offered together, so the mixed bold also proves that the paste
            // prefers the HTML to the text beside it.
            data->setHtml(c.text);
            data->setText(u"Grüße"_s);
        } else {
            data->setText(c.text);
        }
        QApplication::clipboard()->setMimeData(data);
        run(u"Insert"_s);
        EXPECT_EQ(editor().text(), u"Grüße"_s);
        select(0, 5);
        EXPECT_EQ(editor().fontBold(), c.bold);
        // One step takes the paste back.
        run(u"Undo"_s);
        EXPECT_EQ(editor().text(), QString());
    }
}

TEST_F(TextCommandHandler, PasteIntoALockedTextOnlyReachesItsInputFields)
{
    editor().setText(u"Name: "_s);
    editor().setSelStart(6);
    ASSERT_TRUE(editor().fieldInsert(u"…"_s));
    editor().setFieldKind(TextControl::FieldInput);
    // The lock comes after the field has been built at the caret, as the text and its field are
    // made while the editor still takes changes.
    editor().setEditMode(TextControl::ReadAndSelect);
    QApplication::clipboard()->setText(u"Zoë"_s);
    // Position 1 lies in the fixed text, so neither way of pasting may change anything there.
    editor().setSelStart(1);
    run(u"Insert"_s);
    run(u"InsertText"_s);
    EXPECT_EQ(editor().text(), u"Name: …"_s);
    // Position 7 is right behind the field's single character and still counts as inside it, so
    // the word is appended to the field.
    editor().setSelStart(7);
    run(u"Insert"_s);
    EXPECT_EQ(editor().text(), u"Name: …Zoë"_s);
}

TEST_F(TextCommandHandler, UndoAndRedoTakeOneStepUnlockedAndEveryFieldChangeLocked)
{
    // Two separate steps are recorded, bold on the first letter and italic on the second. One undo
    // must take back the italic and leave the bold, which shows that unlocked undo goes step by
    // step.
    editor().setText(u"abc de"_s);
    select(0, 1);
    editor().setFontBold(true);
    select(1, 1);
    editor().setFontItalic(true);
    run(u"Undo"_s);
    EXPECT_EQ(editor().fontItalic(), TextControl::AttributeOff);
    select(0, 1);
    EXPECT_EQ(editor().fontBold(), TextControl::AttributeOn);
    run(u"Redo"_s);
    select(1, 1);
    EXPECT_EQ(editor().fontItalic(), TextControl::AttributeOn);

    // Locked: the fields' editors give back everything; other editors and the text stay.
    host.addInputFields(2);
    // The tag takes the second editor out of the group that a locked undo reaches; it must keep
    // its text and its history.
    host.fields.at(1)->Tag = u"Memo"_s;
    // Gives each editor several steps, the text and two formats, so that a single undo would not
    // be enough to empty it.
    for (TextControl *field : host.fields) {
        field->setEditMode(TextControl::Editable);
        field->setText(u"x"_s);
        field->setSelStart(1);
        field->setFontBold(true);
        field->setFontItalic(true);
    }
    // The checked lock tool is what turns undo and redo from the main text to the fields' editors.
    mainTool(u"DokLock").setChecked(1);
    run(u"Rueckg"_s);
    EXPECT_FALSE(host.fields.at(0)->canUndo());
    EXPECT_EQ(host.fields.at(0)->text(), QString());
    EXPECT_EQ(host.fields.at(1)->text(), u"x"_s);
    EXPECT_TRUE(host.fields.at(1)->canUndo());
    EXPECT_EQ(editor().text(), u"abc de"_s);
    EXPECT_TRUE(editor().canUndo());
    run(u"Wdhlng"_s);
    // One redo brings back everything the undo took, leaving no further step.
    EXPECT_EQ(host.fields.at(0)->text(), u"x"_s);
    EXPECT_FALSE(host.fields.at(0)->canRedo());
}

TEST_F(TextCommandHandler, UndoAllInALockedFormWithoutFieldEditorsTakesBackWhatTheFieldsGot)
{
    // The fields stand in the text itself: the editor holds what was typed into them.
    editor().setText(u"Name: "_s);
    editor().setSelStart(6);
    ASSERT_TRUE(editor().fieldInsert(u"?"_s));
    editor().setFieldKind(TextControl::FieldInput);
    // Switching the recording off and on again drops the steps taken so far. Otherwise undoing
    // everything would go past the typed letters and also remove the field and the text before it.
    editor().setUndoRecording(false);
    editor().setUndoRecording(true);
    // The locked state is set up by hand in three places, the session, the editor and the tool,
    // without running the lock command.
    host.session().DokLockMode = 1;
    editor().setEditMode(TextControl::ReadAndSelect);
    mainTool(u"DokLock").setChecked(1);
    editor().setSelStart(7);
    type(&editor(), u"Zoë"_s);
    ASSERT_EQ(editor().text(), u"Name: ?Zoë"_s);
    // One command takes back the three typed letters and stops at the text as it was when
    // recording began again.
    run(u"Undo"_s);
    EXPECT_EQ(editor().text(), u"Name: ?"_s);
}

TEST_F(TextCommandHandler, TheLockSwitchesTheEditorItsFieldsTheToolAndTheCommands)
{
    editor().setText(u"Formular"_s);
    host.addInputFields(1);
    host.session().DokLockMode = 0;
    const int before = host.toolbarRefreshes;
    run(u"DokLock"_s);
    EXPECT_EQ(host.session().DokLockMode, 1);
    EXPECT_EQ(editor().editMode(), TextControl::ReadAndSelect);
    EXPECT_EQ(editor().backColor(), 0xE5F1F3);
    EXPECT_EQ(mainTool(u"DokLock").Checked(), 1);
    EXPECT_FALSE(host.gridLines);
    // Fields and text are opposites: while the text is locked the fields can be filled in, and
    // once it is unlocked they are read-only.
    EXPECT_EQ(host.fields.first()->editMode(), TextControl::Editable);
    EXPECT_EQ(host.iconRefreshes, QList<bool>{true});
    EXPECT_EQ(host.toolbarRefreshes, before) << "locking leaves the handler directly";

    // With this tool checked, unlocking has to bring the grid lines back that locking switched
    // off.
    mainTool(u"TableGridShow").setChecked(1);
    run(u"DokLock"_s);
    EXPECT_EQ(host.session().DokLockMode, 0);
    EXPECT_EQ(editor().editMode(), TextControl::Editable);
    EXPECT_EQ(editor().backColor(), 0xFFFFFF);
    EXPECT_EQ(mainTool(u"DokLock").Checked(), 0);
    EXPECT_TRUE(host.gridLines);
    EXPECT_EQ(host.fields.first()->editMode(), TextControl::ReadOnly);
    // The list keeps growing, so the first entry is from locking and the last two are from
    // unlocking.
    EXPECT_EQ(host.iconRefreshes, (QList<bool>{true, true, false}));
    // The count from before the lock still serves, because locking added no refresh to it.
    EXPECT_GT(host.toolbarRefreshes, before);

    // Without the edit right there is no lock to lift.
    host.session().rEdit = false;
    host.session().DokLockMode = -1;
    editor().setEditMode(TextControl::ReadOnly);
    run(u"DokLock"_s);
    EXPECT_EQ(editor().editMode(), TextControl::ReadOnly);
    EXPECT_EQ(host.session().DokLockMode, -1);
}

TEST_F(TextCommandHandler, TheSelectionToggleRemovesASelectionOrSelectsTheTableOrTheText)
{
    editor().setText(u"vor\nnach"_s);
    editor().setSelStart(4);
    ASSERT_TRUE(editor().tableInsert(2, 2));
    // Qt gives a null pointer when the cursor is outside a table, so the assertion below also
    // confirms that inserting left the caret in it.
    QTextTable *table = editor().textCursor().currentTable();
    ASSERT_NE(table, nullptr);

    // In the table: the table.
    run(u"SelectAll"_s);
    EXPECT_EQ(editor().selStart(), table->firstPosition());
    EXPECT_EQ(editor().selStart() + editor().selLength(), table->lastPosition());
    // A selection goes, the caret at its start.
    run(u"SelectNone"_s);
    // Both keys are the same toggle: with a selection they remove it, without one they select, so
    // SelectNone clears here and selects the whole text further down.
    EXPECT_EQ(editor().selLength(), 0);
    EXPECT_EQ(editor().selStart(), table->firstPosition());
    // Outside: the whole text.
    editor().setSelStart(1);
    run(u"SelectNone"_s);
    EXPECT_EQ(editor().selStart(), 0);
    EXPECT_EQ(editor().selLength(), editor().textLength());
}

TEST_F(TextCommandHandler, APageBreakReplacesTheSelectionAndIsOneUndoStep)
{
    editor().setText(u"eins zwei"_s);
    // Selects the blank at position 4, which the break replaces: the text becomes two paragraphs
    // without it.
    select(4, 1);
    run(u"PageBreak"_s);
    EXPECT_EQ(editor().text(), u"eins\nzwei"_s);
    // The caret is now in the second paragraph, and the break is stored there as a policy to start
    // a new page before it.
    EXPECT_EQ(editor().textCursor().blockFormat().pageBreakPolicy(),
              QTextFormat::PageBreak_AlwaysBefore);
    // A single undo must restore both the blank and the joined paragraph, so removing and breaking
    // have to be recorded as one step.
    run(u"Undo"_s);
    EXPECT_EQ(editor().text(), u"eins zwei"_s);
    // A read-only text takes none.
    editor().setEditMode(TextControl::ReadOnly);
    run(u"PageBreak"_s);
    EXPECT_EQ(editor().text(), u"eins zwei"_s);
}

TEST_F(TextCommandHandler, TabStopsShowTheRulerFirstWhenItIsHidden)
{
    // A height of 0 stands for the hidden ruler. The command must first ask the main window for it
    // and then open its dialog in the same run.
    host.session().RulerHeight = 0;
    answers.answerWith([](QDialog &dialog) { dialog.reject(); });
    run(u"TabsSetting"_s);
    EXPECT_EQ(host.mainCommands, QStringList{u"Ruler"_s});
    ASSERT_EQ(answers.shown().size(), 1) << "then the tab-stop dialog";
    host.session().RulerHeight = 360;
    answers.answerWith([](QDialog &dialog) { dialog.reject(); });
    run(u"TabsSetting"_s);
    // Still the one entry from the first run: with a height above 0 the ruler is not asked for
    // again, while the count of dialogs goes on to 2.
    EXPECT_EQ(host.mainCommands, QStringList{u"Ruler"_s});
    EXPECT_EQ(answers.shown().size(), 2);
}

TEST_F(TextCommandHandler, TheEditorsDialogsOpenOnAnEditableTextAndFindAndReplaceSkipsTheRefresh)
{
    editor().setText(u"Grüße"_s);
    for (const QString &key : {u"Chars"_s, u"Paragraph"_s, u"ListFormat"_s}) {
        SCOPED_TRACE(key.toStdString());
        // Queued before each key, as every one of the three opens a dialog that needs closing
        // before run can return.
        answers.answerWith([](QDialog &dialog) { dialog.reject(); });
        const int before = host.toolbarRefreshes;
        run(key);
        EXPECT_FALSE(answers.shown().isEmpty());
        EXPECT_GT(host.toolbarRefreshes, before);
    }
    // Kept for the end of the test, where the count must be unchanged.
    const qsizetype shown = answers.shown().size();
    const int before = host.toolbarRefreshes;
    run(u"TextReplace"_s);
    EXPECT_EQ(host.toolbarRefreshes, before);
    // Find and replace is still open after run has returned and takes no queued answer, so it is
    // looked up by its object name, first below the active window and then among the top-level
    // windows.
    auto *find = QApplication::activeWindow()
                         ? QApplication::activeWindow()->findChild<QDialog *>(u"dlgFindReplace"_s)
                         : nullptr;
    for (QWidget *top : QApplication::topLevelWidgets())
        if (top->objectName() == u"dlgFindReplace")
            find = qobject_cast<QDialog *>(top);
    ASSERT_TRUE(find);
    // Closed here so that it does not stay open into the following tests.
    find->close();
    // A text the user may not edit opens none of them.
    editor().setEditMode(TextControl::ReadOnly);
    run(u"Chars"_s);
    // No answer was queued for this run; the unchanged count shows that the read-only text opened
    // no dialog.
    EXPECT_EQ(answers.shown().size(), shown);
}
