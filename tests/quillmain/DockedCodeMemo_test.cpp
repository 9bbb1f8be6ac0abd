// Code memos in the running program, worked as a user works them: a new code memo from the
// menu, the code toolbar, typing, keys, page setup, the change prompt, drops and export.
#include <controls/TWXHTML.h>
#include <controls/frmMsgBoxIe.h>
#include <database/MemoSchema.h>
#include <mainwindow/frmMDI.h>
#include <memosession/MemoContent.h>
#include <memowindow/frmMemo.h>
#include <platform/ado/Command.h>
#include <platform/ado/Connection.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/docking/DocumentHost.h>
#include <platform/shell/ShellExecute.h>
#include <platform/syntaxedit/FindReplaceDialog.h>
#include <platform/syntaxedit/SyntaxEdit.h>
#include <platform/treeview/TreeView.h>

#include <support/MemoDatabaseFixture.h>
#include <support/QtGtest.h>
#include <support/RunningProgram.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QUrl>

#include <functional>

using namespace Qt::Literals::StringLiterals;
using namespace qx;

namespace {

// Button results that the tests queue through answers().answer(). The change prompt takes Yes, No
// and Cancel, the box about damaged settings takes Ok. No value may be 0, since the table of roads
// below uses 0 for "no question".
enum { AnswerOk = 1, AnswerCancel = 2, AnswerYes = 6, AnswerNo = 7 };

// GoogleTest builds a new fixture object for each test, so each test has a program of its own and
// no memo or setting carries over. The helpers look their widgets up on every call instead of
// keeping them, because a test may close the database window and open it again.
class DockedCodeMemo : public testing::Test
{
protected:
    // Runs before the program member is destroyed, so the answer is already queued when the
    // program ends and asks. The window is tested first, because a test may have closed it and
    // saveEnabled() reads the button from the memo window's bars.
    void TearDown() override
    {
        // The program's end asks about a changed memo even with automatic saving.
        if (program->hasMemoWindow() && saveEnabled())
            program->answers().answer(AnswerNo);
    }

    frmMemo &memo() const { return program->memoWindow(); }
    platform::SyntaxEdit &code() const { return program->codeEditor(); }
    // Found by object name among all descendants of the memo window. The result is null when there
    // is no such bar, and box() uses it without a check, so a memo window must be open.
    QToolBar *codeBar() const { return memo().findChild<QToolBar *>(u"FormatCD"_s); }
    QComboBox *box(const QString &key) const { return codeBar()->findChild<QComboBox *>(key); }
    // The Save button's state stands for "this memo has unsaved changes" throughout these tests.
    bool saveEnabled() const { return program->memoBars().tool(u"Save"_s)->Enabled(); }

    // A scheme chosen from the box as a user does, with the arrow keys.
    void chooseScheme(const QString &caption)
    {
        // The index is read again after every key, so the loop relies on each key moving the box
        // towards the target. From entry 5 to entry 2 it sends Up three times; when the scheme is
        // already current it sends nothing and no change is made.
        QComboBox *schemes = box(u"cboCodeSyntax"_s);
        schemes->setFocus();
        const int index = schemes->findText(caption);
        // A fatal assertion leaves only this helper. The calling test goes on with the old scheme,
        // so its own checks have to notice that.
        ASSERT_GE(index, 0) << caption.toStdString();
        while (schemes->currentIndex() != index)
            QTest::keyClick(schemes, schemes->currentIndex() < index ? Qt::Key_Down : Qt::Key_Up);
    }
    QVariant stored(const QString &table, const QString &column, const QString &id)
    {
        // Table and column names cannot be bound as parameters, so they are put into the statement
        // text, while the id is bound as a GUID. With "_Texte" and "RTF" the statement reads
        // SELECT RTF FROM Memos_Texte WHERE MemoID=?. A missing row gives an invalid QVariant.
        platform::ado::Command cmd(program->database(),
                                   u"SELECT %1 FROM Memos%2 WHERE MemoID=?"_s.arg(column, table));
        cmd.Parameters(cmd.Append(platform::ado::adGUID)).Value = id;
        const platform::ado::Recordset rs = cmd.Execute();
        return rs.IsEOF() ? QVariant() : rs.Value(0);
    }
    QString storedHeader(const QString &id)
    {
        // For a code memo the RTF column holds its settings, separated by ¿, and not rich text. A
        // missing row or a null value comes out as an empty string.
        return QString::fromUtf8(stored(u"_Texte"_s, u"RTF"_s, id).toByteArray());
    }
    bool codeEditorShown() const
    {
        // The editor object can exist while another page of the stack is in front, so the test is
        // whether it is the current page. A parent that is not a stack counts as not shown.
        auto *stack = qobject_cast<QStackedWidget *>(code().parentWidget());
        return stack && stack->currentWidget() == &code();
    }
    // The save dialog answered with a file of dir, typed into its name box.
    test::MsgBoxAnswers::Action saveAs(const QString &path)
    {
        // The path is captured by value because the function runs later, when the dialog opens.
        // done() ends the dialog directly without passing through accept(), so even a path in a
        // folder that does not exist reaches the program.
        return [path](QDialog &dialog) {
            dialog.findChild<QLineEdit *>(u"fileNameEdit"_s)->setText(path);
            dialog.done(QDialog::Accepted);
        };
    }

    // Built before the test body starts and destroyed after TearDown(). The const helpers can
    // still hand out changeable references, because the constness of the fixture does not reach
    // through the pointer.
    std::unique_ptr<test::RunningProgram> program = std::make_unique<test::RunningProgram>();
};

TEST_F(DockedCodeMemo, ASqlMemoTypedWithItsPageSetupComesBackTheSameAfterReopening)
{
    // Title and text carry umlauts and quotes, so a loss in encoding or quoting on the way into
    // the database and back would show in the comparisons.
    const QString id = program->newCodeMemo(u"Abfrage für Müller's"_s);
    ASSERT_EQ(memo().aktNode.Picture, MemoContent::CodeMemo);
    EXPECT_TRUE(codeEditorShown());
    EXPECT_TRUE(codeBar()->isVisible());
    // A new code memo takes the standard scheme and suffix.
    EXPECT_EQ(box(u"cboCodeSyntax"_s)->currentText(), u"HTML"_s);
    EXPECT_EQ(code().SchemeKey(), u".htm"_s);
    EXPECT_EQ(box(u"CodeSfx"_s)->currentText(), u"htm"_s);

    chooseScheme(u"SQL"_s);
    EXPECT_EQ(code().SchemeKey(), u".sql"_s);
    EXPECT_EQ(box(u"CodeSfx"_s)->currentText(), u"sql"_s);
    const QString query = u"SELECT Titel FROM Memos WHERE Titel='Grüße an O''Neil';"_s;
    program->typeCode(query);
    EXPECT_EQ(code().text(), query);

    // The page setup of code memos, worked through its fields.
    program->answers().answerWith([](QDialog &d) {
        // The function is queued before the menu click that opens the dialog, and the editor's
        // print settings are read straight after that click.
        EXPECT_EQ(d.objectName(), u"frmPageDlgCode"_s);
        d.findChild<QDoubleSpinBox *>(u"leftMargin"_s)->setValue(30.0);
        d.findChild<QRadioButton *>(u"landscape"_s)->click();
        d.findChild<QCheckBox *>(u"chkCodeColorPrint"_s)->setChecked(false);
        d.findChild<QSpinBox *>(u"txtCodeContrast"_s)->setValue(128);
        EXPECT_TRUE(test::MsgBoxAnswers::clickResult(d, QDialog::Accepted));
    });
    program->clickMenuItem(program->mainBars(), u"mnuDatei"_s, u"PrintSetting"_s);
    const platform::CodePrintSettings print = code().PrintSettings();
    // The field takes millimetres and the setting holds twentieths of a point: 30 / 25.4 * 72 * 20
    // is 1700.79, rounded to 1701.
    EXPECT_EQ(print.MarginLeft, qRound(30.0 * 72.0 / 25.4 * 20.0));
    EXPECT_TRUE(print.Landscape);
    // The check box and the setting have opposite senses: clearing "colour print" in the dialog
    // sets NoColorPrint.
    EXPECT_TRUE(print.NoColorPrint);
    EXPECT_EQ(print.Contrast, 128);

    ASSERT_TRUE(saveEnabled());
    program->click(program->memoBars(), u"Save"_s);
    EXPECT_FALSE(saveEnabled());
    EXPECT_EQ(program->storedText(id), query);
    // The header starts with scheme and suffix, then come the margins in the order bottom, left,
    // right, top, with 1701 in the second place. The two 1s and the 128 after them agree with the
    // landscape, no-colour and contrast values set above. The trailing separators belong to the
    // format, so the whole string is compared.
    EXPECT_EQ(storedHeader(id),
              u"sql¿sql¿%1¿%2¿%3¿%4¿1¿1¿128¿¿¿¿¿¿¿¿¿¿"_s.arg(print.MarginBottom)
                      .arg(print.MarginLeft)
                      .arg(print.MarginRight)
                      .arg(print.MarginTop));

    // Closed and opened again: the same text, scheme and print settings.
    frmMDI &main = program->mainWindow();
    // The path is taken while the database is still open, since it is needed to open it again
    // after its tab is closed.
    const QString path = program->databasePath();
    ASSERT_TRUE(main.Documents->closeDocument(main.Documents->activeKey()));
    main.OeffneMemo(path);
    program->clickNode(id);
    ASSERT_EQ(memo().aktNode.DataKey, id);
    EXPECT_TRUE(codeEditorShown());
    EXPECT_EQ(code().text(), query);
    EXPECT_EQ(box(u"cboCodeSyntax"_s)->currentText(), u"SQL"_s);
    // Both sides are made into QByteArray so that the characters are compared; two plain char
    // pointers would be compared by address.
    EXPECT_EQ(QByteArray(code().lexer()->language()), QByteArray("SQL"));
    EXPECT_EQ(code().PrintSettings(), print);
    // Loading fills the editor, the scheme box and the print settings, and none of that may count
    // as a change by the user.
    EXPECT_FALSE(saveEnabled());
}

TEST_F(DockedCodeMemo, TheSchemeListSetsTheSuffixTheEditorsSchemeAndTheMemberList)
{
    program->newCodeMemo();
    // A new code memo starts with HTML, so the list begins with "<Keine>" to make the following
    // step to HTML a real change. The editor key is the suffix with a dot in front, except that no
    // scheme gives an empty key without a dot.
    const struct
    {
        const char16_t *caption;
        const char16_t *suffix;
        const char16_t *editorKey;
        bool memberList;
    } cases[] = {{u"<Keine>", u"", u"", false}, {u"HTML", u"htm", u".htm", true},
                 {u"Basic", u"bas", u".bas", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.caption).toStdString());
        chooseScheme(QString::fromUtf16(c.caption));
        EXPECT_EQ(box(u"CodeSfx"_s)->currentText(), QString::fromUtf16(c.suffix));
        EXPECT_EQ(code().SchemeKey(), QString::fromUtf16(c.editorKey));
        EXPECT_EQ(test::RunningProgram::toolButton(program->memoBars(), u"CodeMemberList"_s)
                          ->isEnabled(),
                  c.memberList);
    }
    // A scheme chosen is a change: leaving the memo keeps it.
    EXPECT_TRUE(saveEnabled());
}

// How a changed code memo is left: by a click on another memo or on a folder of the tree, or
// by closing the database's tab; with automatic saving, or with the question answered.
TEST(DockedCodeMemoLeaving, AChangedCodeMemoIsSavedOrAskedForByEveryRoad)
{
    // These cases need their own start options, so they use a plain TEST without the fixture.
    // GoogleTest does not allow TEST and TEST_F under one suite name, hence the separate name.
    enum class Road { OtherMemo, Folder, CloseTab };
    const struct
    {
        const char *name;
        Road road;
        // Automatic saving spares the question only when another node is clicked. Closing the tab
        // asks in spite of it, which is why the CloseTab rows have it on and still expect an
        // answer.
        bool autoSave;
        int answer; // 0: no question
        // Whether the typed code is in the database afterwards. It is separate from left, because
        // No leaves the memo without saving and Cancel does neither.
        bool saved;
        bool left;
    } cases[] = {
            {"other memo, automatic saving", Road::OtherMemo, true, 0, true, true},
            {"other memo, Yes", Road::OtherMemo, false, AnswerYes, true, true},
            {"other memo, No", Road::OtherMemo, false, AnswerNo, false, true},
            {"other memo, Cancel", Road::OtherMemo, false, AnswerCancel, false, false},
            {"the root folder, automatic saving", Road::Folder, true, 0, true, true},
            {"the root folder, No", Road::Folder, false, AnswerNo, false, true},
            {"closing the tab, Yes", Road::CloseTab, true, AnswerYes, true, true},
            {"closing the tab, No", Road::CloseTab, true, AnswerNo, false, true},
            {"closing the tab, Cancel", Road::CloseTab, true, AnswerCancel, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        test::RunningProgram::Start start;
        start.autoSave = c.autoSave;
        // Local to the loop body, so each case ends its program before the next one starts, and a
        // changed memo still open at that point brings up one more question.
        test::RunningProgram program(start);
        // The memo to go to is made first, so that the second one is current when the code is
        // typed.
        const QString other = program.newCodeMemo(u"Andere"_s);
        const QString id = program.newCodeMemo(u"Geändert"_s);
        program.typeCode(u"SELECT 'Grüße';"_s);
        if (c.answer)
            program.answers().answer(c.answer);
        bool left = false;
        frmMDI &main = program.mainWindow();
        // Each road has its own proof of having left: for the two clicks the window's current node
        // must be the target, for the tab closeDocument() reports whether it closed.
        if (c.road == Road::OtherMemo) {
            program.clickNode(other);
            left = program.memoWindow().aktNode.DataKey == other;
        } else if (c.road == Road::Folder) {
            program.clickNode(MemoSchema::RootID);
            left = program.memoWindow().aktNode.DataKey == MemoSchema::RootID;
        } else {
            left = main.Documents->closeDocument(main.Documents->activeKey());
        }
        EXPECT_EQ(left, c.left);
        // Counted before the answer for the program's end is queued below, so only questions
        // caused by the road itself are included.
        EXPECT_EQ(program.answers().shown().size(), c.answer ? 1 : 0);
        // The code was typed after the memo was created and not saved by the test, so an unsaved
        // case finds an empty text in the database. With Cancel that is empty while the editor
        // still shows the code.
        EXPECT_EQ(program.storedText(id), c.saved ? u"SELECT 'Grüße';"_s : QString());
        if (!c.left) {
            // The user stays with his changes.
            EXPECT_EQ(program.memoWindow().aktNode.DataKey, id);
            EXPECT_EQ(program.codeEditor().text(), u"SELECT 'Grüße';"_s);
            EXPECT_TRUE(program.memoBars().tool(u"Save"_s)->Enabled());
            // The program's end asks once more; the changes go with it.
            program.answers().answer(AnswerNo);
        }
    }
}

TEST_F(DockedCodeMemo, ClipboardUndoMemberListAndReplaceKeysWorkInTheDockedEditor)
{
    program->newCodeMemo();
    program->typeCode(u"SELECT 1;"_s);
    program->pressKey(QKeySequence(Qt::CTRL | Qt::Key_A));
    EXPECT_EQ(code().selectedText(), u"SELECT 1;"_s);
    program->pressKey(QKeySequence(Qt::CTRL | Qt::Key_C));
    EXPECT_EQ(QApplication::clipboard()->text(), u"SELECT 1;"_s);
    // Moves the caret to the end and drops the selection left by Ctrl+A. With the text still
    // selected, the paste would replace it and the text would not double.
    program->pressKey(QKeySequence(Qt::CTRL | Qt::Key_End));
    program->pressKey(QKeySequence(Qt::CTRL | Qt::Key_V));
    EXPECT_EQ(code().text(), u"SELECT 1;SELECT 1;"_s);
    // One undo must take back the whole paste and leave the typed text alone.
    program->pressKey(QKeySequence(Qt::CTRL | Qt::Key_Z));
    EXPECT_EQ(code().text(), u"SELECT 1;"_s);
    EXPECT_TRUE(saveEnabled());

    // The member list at the caret, from the toolbar's key and from the editor's own.
    program->pressKey(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_J));
    EXPECT_TRUE(code().isListActive());
    // The list is closed between the two checks, otherwise the second could pass on the list the
    // first key opened.
    program->pressKey(QKeySequence(Qt::Key_Escape));
    program->pressKey(QKeySequence(Qt::CTRL | Qt::Key_Space));
    EXPECT_TRUE(code().isListActive());
    program->pressKey(QKeySequence(Qt::Key_Escape));
    // The editor's own find and replace dialog.
    program->pressKey(QKeySequence(Qt::CTRL | Qt::Key_H));
    ASSERT_NE(code().findReplaceDialog(), nullptr);
    EXPECT_TRUE(code().findReplaceDialog()->isVisible());
    code().findReplaceDialog()->close();
}

TEST_F(DockedCodeMemo, TheContextMenuSelectsAllAndTheTimeStampGoesBelowTheCode)
{
    program->newCodeMemo();
    program->typeCode(u"SELECT 1;"_s);
    QWidget *editor = code().viewport();
    // The event carries the position in the viewport and on the screen, as a real right click
    // does. sendEvent() delivers it at once, so the menu can be examined on the next line.
    QContextMenuEvent right(QContextMenuEvent::Mouse, QPoint(40, 10), editor->mapToGlobal(QPoint(40, 10)));
    QApplication::sendEvent(editor, &right);
    QMenu *menu = program->mainBars().popupMenu(u"ktxCodePopup"_s);
    ASSERT_TRUE(menu->isVisible());
    QAction *selectAll = nullptr;
    // Only a visible action counts, since the test then clicks at its place in the menu as a user
    // would.
    for (QAction *action : menu->actions())
        if (action->isVisible() && action->objectName() == u"SelectAll")
            selectAll = action;
    ASSERT_NE(selectAll, nullptr);
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(selectAll).center());
    EXPECT_EQ(code().selectedText(), u"SELECT 1;"_s);

    // Select All left the whole code selected. Moving to the end drops that selection before the
    // time stamp is inserted.
    program->pressKey(QKeySequence(Qt::CTRL | Qt::Key_End));
    program->clickMenuItem(program->mainBars(), u"mnuInsert"_s, u"TimeStamp"_s);
    // The stamp contains the current time, so only its fixed beginning and end are compared, with
    // the blank line before it and the line end after it.
    EXPECT_TRUE(code().text().startsWith(u"SELECT 1;\r\n\r\n--- "_s)) << code().text().toStdString();
    EXPECT_TRUE(code().text().endsWith(u") ---\r\n"_s));
}

TEST_F(DockedCodeMemo, TheContextMenusLookUpSendsTheSelectedCodeToTheWeb)
{
    QList<QUrl> opened;
    // Records the address instead of starting a browser and returns true, as if the opening had
    // succeeded.
    platform::shell::SetDocumentOpener([&opened](const QUrl &url) {
        opened.append(url);
        return true;
    });
    // The opener refers to the local list, so it must be removed before that list goes. The guard
    // does this on every way out, including a failed ASSERT, and runs first because it is declared
    // later.
    const auto openerBack = qScopeGuard([] { platform::shell::SetDocumentOpener({}); });
    program->newCodeMemo();
    program->typeCode(u"strftime"_s);
    code().selectAll();
    QWidget *editor = code().viewport();
    QContextMenuEvent right(QContextMenuEvent::Mouse, QPoint(20, 10), editor->mapToGlobal(QPoint(20, 10)));
    QApplication::sendEvent(editor, &right);
    QMenu *menu = program->mainBars().popupMenu(u"ktxCodePopup"_s);
    ASSERT_TRUE(menu->isVisible());
    QAction *search = nullptr;
    for (QAction *action : menu->actions())
        if (action->isVisible() && action->isEnabled() && action->objectName() == u"GoogleSuche")
            search = action;
    ASSERT_NE(search, nullptr);
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(search).center());
    // Must be fatal, because first() below may not be called on an empty list.
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(opened.first().toString().contains(u"strftime"_s));
    EXPECT_TRUE(program->answers().shown().isEmpty());
}

TEST_F(DockedCodeMemo, TextDroppedOnTheEditorGoesInAtTheMouseAndADatabaseFileOpens)
{
    program->newCodeMemo();
    program->typeCode(u"FROM Memos;"_s);
    code().setCursorPosition(0, 0);
    QWidget *editor = code().viewport();
    // Sends the enter event and then the drop with the same data, position and keys, the order in
    // which a drag reaches a widget. It returns the action that the editor settled on.
    const auto drop = [&](QMimeData &data, Qt::KeyboardModifiers keys) {
        const QPoint at(2, 4);
        QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, keys);
        QApplication::sendEvent(editor, &enter);
        QDropEvent dropped(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, keys);
        QApplication::sendEvent(editor, &dropped);
        return dropped.dropAction();
    };
    QMimeData text;
    text.setText(u"SELECT * "_s);
    EXPECT_EQ(drop(text, Qt::ControlModifier), Qt::CopyAction);
    // The point lies at the start of the line, so the dropped text lands in front of "FROM Memos;"
    // and both join into one statement.
    EXPECT_EQ(code().text(), u"SELECT * FROM Memos;"_s);

    test::TempMemoFile other;
    QMimeData database;
    database.setUrls({QUrl::fromLocalFile(other.path())});
    frmMDI &main = program->mainWindow();
    const int before = main.Documents->count();
    drop(database, {});
    // The database opens once the drop has ended.
    QCoreApplication::processEvents();
    EXPECT_EQ(main.Documents->count(), before + 1);
    // The program's end asks about the code memo of the first database.
    program->answers().answer(AnswerNo);
}

TEST_F(DockedCodeMemo, ASqlMemoExportedFromTheMenuAsTextStaysSqlAndAPreviewIsTitled)
{
    const QString id = program->newCodeMemo(u"Bericht"_s);
    chooseScheme(u"SQL"_s);
    program->typeCode(u"SELECT 'Zoë';"_s);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"Bericht.txt"_s);
    program->answers().answerWith(saveAs(path)); // "AskAfterExport" is 0: nothing follows
    program->clickMenuItem(program->mainBars(), u"SubExport"_s, u"ExportTxt"_s);
    QFile exported(path);
    ASSERT_TRUE(exported.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(exported.readAll()), u"SELECT 'Zoë';"_s);
    // The memo was written to a .txt file, but its own scheme must not follow the suffix of the
    // export.
    EXPECT_EQ(code().SchemeKey(), u".sql"_s);
    EXPECT_EQ(box(u"cboCodeSyntax"_s)->currentText(), u"SQL"_s);
    EXPECT_EQ(memo().aktNode.DataKey, id);

    QString title;
    program->answers().answerWith([&](QDialog &dialog) {
        // The title is read while the preview is open; rejecting it in the same function lets the
        // menu click return.
        title = dialog.windowTitle();
        dialog.reject();
    });
    program->clickMenuItem(program->mainBars(), u"mnuDatei"_s, u"PrintPreview"_s);
    EXPECT_EQ(title, u"Print Preview - Code Memo: Bericht"_s);
}

TEST_F(DockedCodeMemo, AnExportThatCannotBeWrittenNamesTheFileAsTyped)
{
    program->newCodeMemo(u"Bericht"_s);
    program->typeCode(u"SELECT 1;"_s);
    QTemporaryDir dir;
    // The folder does not exist, so the writing fails. Its name contains a tag and an ampersand,
    // which would vanish or change if the path were put into the message's HTML unescaped.
    const QString path = dir.filePath(u"<b>fehlt</b> & Co/Bericht.sql"_s);
    QString details;
    // The answers are used in the order queued: first the save dialog, then the error box. The
    // cast to a reference throws if the second dialog is of another kind.
    program->answers().answerWith(saveAs(path)).answerWith([&](QDialog &d) {
        auto &box = dynamic_cast<frmMsgBoxIe &>(d);
        QTest::mouseClick(box.cmdDetail(), Qt::LeftButton);
        // Read while the box is still open, after its detail part has been unfolded.
        details = box.txtDetail()->shownText();
        d.done(1);
    });
    program->clickMenuItem(program->mainBars(), u"SubExport"_s, u"ExportTxt"_s);
    ASSERT_EQ(program->answers().shown().size(), 2);
    EXPECT_EQ(program->answers().shown().last().prompt, u"The Code Memo could not be exported."_s);
    EXPECT_TRUE(details.contains(u"File: "_s + path)) << details.toStdString();
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(DockedCodeMemo, ASuffixTypedIntoTheToolbarIsKeptWhenTheMemoIsLeft)
{
    const QString other = program->newCodeMemo(u"Andere"_s);
    const QString id = program->newCodeMemo(u"Endung"_s);
    QComboBox *suffix = box(u"CodeSfx"_s);
    // Selecting the old text makes the typed suffix replace "htm" instead of joining it. No Enter
    // follows, so the suffix has to be taken over when the memo is left.
    suffix->setFocus();
    suffix->lineEdit()->selectAll();
    QTest::keyClicks(suffix, u"sqlite"_s);
    program->clickNode(other);
    ASSERT_EQ(memo().aktNode.DataKey, other);
    EXPECT_TRUE(storedHeader(id).startsWith(u"htm¿sqlite¿"_s)) << storedHeader(id).toStdString();
}

// Roads that close the memo's window rather than open another memo in it.
struct ClosingRoad
{
    // Also used as the last part of the test's name, so it must be unique and consist of letters
    // and digits.
    const char *name;
    std::function<void(test::RunningProgram &)> close;
};

const ClosingRoad ClosingRoads[] = {
        {"TheMainWindowClosed", [](test::RunningProgram &p) { EXPECT_TRUE(p.quit()); }},
        {"TheDatabaseWindowClosed",
         [](test::RunningProgram &p) {
             p.clickMenuItem(p.mainBars(), u"mnuDatei"_s, u"CloseOne"_s);
         }},
};

// Adds the parameter to the fixture, so the parameterised test keeps all helpers of
// DockedCodeMemo, and its TearDown() too, which copes with the window being gone.
class ClosingWithATypedSuffix : public DockedCodeMemo,
                                public testing::WithParamInterface<ClosingRoad>
{};

TEST_P(ClosingWithATypedSuffix, AsksAndYesKeepsTheSuffix)
{
    const QString id = program->newCodeMemo(u"Endung"_s);
    QComboBox *suffix = box(u"CodeSfx"_s);
    suffix->setFocus();
    suffix->lineEdit()->selectAll();
    QTest::keyClicks(suffix, u"sqlite"_s);

    program->answers().answer(AnswerYes);
    // The focus is still in the suffix box here, so the closing itself has to notice the typed
    // text as a change.
    GetParam().close(*program);
    ASSERT_EQ(program->answers().shown().size(), 1);
    EXPECT_EQ(program->answers().shown().first().prompt,
              u"Would you like to save the changes in 'Endung'?"_s);
    // The scheme part stays "htm" and only the suffix part changes, which shows that typing a
    // suffix does not choose a scheme.
    EXPECT_TRUE(storedHeader(id).startsWith(u"htm¿sqlite¿"_s)) << storedHeader(id).toStdString();
}

INSTANTIATE_TEST_SUITE_P(EachRoad,
                         ClosingWithATypedSuffix,
                         testing::ValuesIn(ClosingRoads),
                         [](const testing::TestParamInfo<ClosingRoad> &info) {
                             return std::string(info.param.name);
                         });

TEST_F(DockedCodeMemo, DamagedSettingsAreReportedAndTheCodeStillOpens)
{
    const QString id = program->newCodeMemo(u"Beschädigt"_s);
    chooseScheme(u"SQL"_s);
    program->typeCode(u"SELECT 1;"_s);
    // Saved first, so that the memo is unchanged and no later save writes good settings over the
    // damaged ones.
    program->click(program->memoBars(), u"Save"_s);
    platform::ado::Command damage(program->database(),
                                  u"UPDATE Memos_Texte SET RTF=? WHERE MemoID=?"_s);
    // The third field, where the bottom margin stands, gets 99999999999999, far above the 32-bit
    // limit of 2147483647, and the fields after it are missing. The literal is split after \xbf
    // because a hex escape would otherwise take in the 9s that follow. The parameters are appended
    // in the order of the question marks.
    damage.Parameters(damage.Append(platform::ado::adLongVarBinary)).Value
            = QByteArray("sql\xbf" "sql\xbf" "99999999999999");
    damage.Parameters(damage.Append(platform::ado::adGUID)).Value = id;
    damage.Execute();

    // Another memo has to be current first, so that the click below loads the damaged memo anew
    // from the database.
    program->newCodeMemo(u"Andere"_s);
    program->answers().answer(AnswerOk);
    program->clickNode(id);
    ASSERT_EQ(program->answers().shown().size(), 1);
    EXPECT_EQ(program->answers().shown().first().prompt,
              u"The settings of the Code Memo are damaged."_s);
    EXPECT_EQ(code().text(), u"SELECT 1;"_s);
    // The scheme field itself is intact, yet damage further on makes the memo open without a
    // scheme. Save stays disabled, so this fallback does not count as a change.
    EXPECT_EQ(box(u"cboCodeSyntax"_s)->currentText(), u"<Keine>"_s);
    EXPECT_FALSE(saveEnabled());
}

} // namespace
