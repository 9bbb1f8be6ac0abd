// Code memos in a memo window docked in the main window, worked as a user works them: a new
// code memo from the menu, the code toolbar, typing, keys, the change prompt, drops, export.
#include <core/Global.h>
#include <database/MemoSchema.h>
#include <mainwindow/frmMDI.h>
#include <memosession/MemoContent.h>
#include <memowindow/frmMemo.h>
#include <platform/ado/Command.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/docking/DocumentHost.h>
#include <platform/runtime/ModalWait.h>
#include <platform/runtime/Twips.h>
#include <platform/syntaxedit/FindReplaceDialog.h>
#include <platform/syntaxedit/SyntaxEdit.h>
#include <platform/treeview/TreeView.h>

#include <support/MemoDatabaseFixture.h>
#include <support/MsgBoxAnswers.h>
#include <support/QtGtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFile>
#include <QFileDialog>
#include <QMenu>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

using namespace Qt::Literals::StringLiterals;
using namespace qx;

namespace {

// Gives each test its own temporary database file and a freshly loaded main window with that file
// open in a docked memo window. The helpers act through the menu tools, keys and mouse clicks, and
// the tests then compare the widgets with the rows read back over the fixture's own connection.
// The memo pointer is borrowed from a global and is good only while its tab is open, so a test
// that closes the tab has to fetch it again with openDatabase. Automatic saving is on from the
// start, so moving from one memo to another in the tree saves without a question unless a test
// turns it off.
class DockedCodeMemo : public testing::Test
{
protected:
    void SetUp() override
    {
        // These globals outlive a single test, so each one sets them again. The two htm values are
        // what a new code memo starts with.
        Global::StartArgument.clear();
        Global::AutoSave = true;
        Global::CodeSyntax = u"htm"_s;
        Global::CodeSfx = u"htm"_s;
        main = std::make_unique<frmMDI>();
        main->Form_Load();
        // Each shortcut comes well after the one before, as a user types them.
        main->setShortcutClock([this] { return shortcutTime += 1000; });
        main->resize(1100, 750);
        main->show();
        // A fatal failure here skips the test body, but TearDown still runs and must cope with a
        // memo that was never set.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(main.get()));
        memo = openDatabase();
        ASSERT_NE(memo, nullptr);
    }
    void TearDown() override
    {
        // The window goes while the database file, a member, still exists. The global is cleared
        // afterwards, because openDatabase returns it and a stale pointer would look like a
        // successful open.
        main.reset();
        Global::CurrentMemoWindow = nullptr;
        Global::AutoSave = false;
    }

    frmMemo *openDatabase()
    {
        main->OeffneMemo(file.path());
        return Global::CurrentMemoWindow;
    }

    // A tool of the main window's menus, clicked.
    void click(const QString &key) { main->Dock->Execute(main->Dock->tool(key)); }

    QToolBar *codeBar() const { return memo->findChild<QToolBar *>(u"FormatCD"_s); }
    QComboBox *schemeBox() const { return codeBar()->findChild<QComboBox *>(u"cboCodeSyntax"_s); }
    QWidget *codeBarButton(const QString &key) const
    {
        // Goes from the key to the bar's entry, from there to its action, and from the action to
        // the widget the toolbar made for it. Callers use the result unchecked, so the key must
        // belong to a visible entry of this bar.
        const platform::CommandEntry *entry = memo->DockFormat->bar(u"FormatCD"_s)->entry(key);
        return codeBar()->widgetForAction(memo->DockFormat->actionOf(entry));
    }
    // A scheme chosen from the box as a user does: the box opened, the entry picked.
    void chooseScheme(const QString &caption)
    {
        QComboBox *box = schemeBox();
        box->setFocus();
        // An unknown caption gives -1. The assertion then leaves only this helper, and the calling
        // test goes on.
        const int index = box->findText(caption);
        ASSERT_GE(index, 0) << caption.toStdString();
        // The index is read again after each key, so the box may lie on either side of the target:
        // from entry 3 to entry 1 it takes two Up keys. If the entry is already current, no key is
        // sent and nothing counts as chosen.
        while (box->currentIndex() != index)
            QTest::keyClick(box, box->currentIndex() < index ? Qt::Key_Down : Qt::Key_Up);
    }
    // Key by key into the code editor; keyClicks knows only ASCII.
    void type(const QString &text)
    {
        memo->synText->setFocus();
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, memo->synText->viewport(), Qt::Key_unknown,
                                QString(c), Qt::NoModifier);
    }
    // A new code memo from the menu, named in the tree's label edit.
    QString newCodeMemo(const QString &title)
    {
        click(u"NeuMemoCode"_s);
        auto *label = memo->treMemo->findChild<QLineEdit *>();
        // The ASSERT macros return without a value, which a function returning a QString cannot
        // do, hence the expectation and the check by hand.
        EXPECT_NE(label, nullptr);
        if (label) {
            label->selectAll();
            for (const QChar c : title)
                QTest::sendKeyEvent(QTest::Click, label, Qt::Key_unknown, QString(c), {});
            QTest::keyClick(label, Qt::Key_Return);
        }
        // Runs what is still queued after Return before the key of the new, now current memo is
        // read.
        QCoreApplication::processEvents();
        return memo->aktNode.DataKey;
    }
    void clickNode(const QString &id)
    {
        QTreeWidget *tree = memo->treMemo;
        // Looks for the node by position: the middle of each item, in pixels, is converted to the
        // twips nodeAt expects, and the key found there is compared. The click therefore goes only
        // to a point that really belongs to the wanted node.
        for (QTreeWidgetItemIterator it(tree); *it; ++it) {
            const QPoint at = tree->visualItemRect(*it).center();
            const platform::TreeNode node = memo->treMemo->nodeAt(platform::pixelsToTwips(at.x()),
                                                                  platform::pixelsToTwips(at.y()));
            if (node && node.key() == id) {
                QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
                return;
            }
        }
        FAIL() << "no node " << id.toStdString() << " in the tree";
    }
    QVariant stored(const QString &table, const QString &column, const QString &id)
    {
        // The table suffix and the column are put into the statement as text and only the id is
        // bound: _Raw and Raw give SELECT Raw FROM Memos_Raw WHERE MemoID=?. Without a row the
        // result is an invalid QVariant, whose text is empty, so a missing row and an empty text
        // compare alike.
        platform::ado::Command cmd(file.conn(),
                                   u"SELECT %1 FROM Memos%2 WHERE MemoID=?"_s.arg(column, table));
        cmd.Parameters(cmd.Append(platform::ado::adVarChar)).Value = id;
        const platform::ado::Recordset rs = cmd.Execute();
        return rs.IsEOF() ? QVariant() : rs.Value(0);
    }
    bool codeEditorShown() const
    {
        // The editor counts as shown only when it is the current page of the stack it sits in;
        // with any other parent the answer is false.
        auto *stack = qobject_cast<QStackedWidget *>(memo->synText->parentWidget());
        return stack && stack->currentWidget() == memo->synText;
    }

    // Declared before the main window, so it is also destroyed after it.
    test::TempMemoFile file;
    qint64 shortcutTime = 0;
    std::unique_ptr<frmMDI> main;
    // Not owned; it dangles once the database's tab has been closed.
    frmMemo *memo = nullptr;
};

TEST_F(DockedCodeMemo, ANewSqlMemoIsTypedSavedAndComesBackTheSame)
{
    const QString id = newCodeMemo(u"Abfrage"_s);
    ASSERT_EQ(memo->aktNode.Picture, MemoContent::CodeMemo);
    EXPECT_TRUE(codeEditorShown());
    EXPECT_TRUE(codeBar()->isVisible());
    // A new code memo takes the standard scheme and suffix.
    EXPECT_EQ(schemeBox()->currentText(), u"HTML"_s);
    EXPECT_EQ(memo->synText->SchemeKey(), u".htm"_s);
    EXPECT_EQ(memo->DockFormat->tool(u"CodeSfx"_s)->Text(), u"htm"_s);

    chooseScheme(u"SQL"_s);
    EXPECT_EQ(memo->synText->SchemeKey(), u".sql"_s);
    EXPECT_EQ(memo->DockFormat->tool(u"CodeSfx"_s)->Text(), u"sql"_s);
    // Umlauts and doubled quotes have to pass through the editor and the database unchanged.
    const QString query = u"SELECT Titel FROM Memos WHERE Titel='Müller''s Grüße';"_s;
    type(query);
    EXPECT_EQ(memo->synText->text(), query);
    ASSERT_TRUE(memo->DockFormat->tool(u"Save"_s)->Enabled());
    QTest::mouseClick(codeBarButton(u"Save"_s), Qt::LeftButton);
    EXPECT_FALSE(memo->DockFormat->tool(u"Save"_s)->Enabled());
    EXPECT_EQ(stored(u"_Raw"_s, u"Raw"_s, id).toString(), query);
    // The settings lie as UTF-8 text in the RTF column, apart from the code in Memos_Raw. The
    // scheme comes first and the suffix second; both are sql after the choice above.
    EXPECT_EQ(QString::fromUtf8(stored(u"_Texte"_s, u"RTF"_s, id).toByteArray()),
              u"sql¿sql¿1000¿1000¿1000¿1000¿0¿0¿0¿¿¿¿¿¿¿¿¿¿"_s);

    // Closed and opened again: the same text, scheme and settings.
    ASSERT_TRUE(main->Documents->closeDocument(main->Documents->activeKey()));
    // The old pointer belongs to the closed window, so it is replaced before anything touches it.
    memo = openDatabase();
    ASSERT_NE(memo, nullptr);
    clickNode(id);
    ASSERT_EQ(memo->aktNode.DataKey, id);
    EXPECT_TRUE(codeEditorShown());
    EXPECT_EQ(memo->synText->text(), query);
    EXPECT_EQ(schemeBox()->currentText(), u"SQL"_s);
    // Wrapped in QByteArray so that the characters are compared and not two pointers.
    EXPECT_EQ(QByteArray(memo->synText->lexer()->language()), QByteArray("SQL"));
    EXPECT_EQ(memo->synText->PrintSettings(), platform::CodePrintSettings{});
    // Filling the editor and the toolbar from the database must not count as a change.
    EXPECT_FALSE(memo->DockFormat->tool(u"Save"_s)->Enabled());
}

TEST_F(DockedCodeMemo, TheSchemeListSetsTheSuffixTheEditorsSchemeAndTheMemberList)
{
    newCodeMemo(u"Seite"_s);
    // The order matters: a new memo already stands on HTML, where chooseScheme would send no key.
    // Starting with <Keine> makes each of the three choices a real change. The editor's key is the
    // suffix with a dot in front, bas giving .bas, and stays empty when there is no suffix.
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
        EXPECT_EQ(memo->DockFormat->tool(u"CodeSfx"_s)->Text(), QString::fromUtf16(c.suffix));
        EXPECT_EQ(memo->synText->SchemeKey(), QString::fromUtf16(c.editorKey));
        EXPECT_EQ(codeBarButton(u"CodeMemberList"_s)->isEnabled(), c.memberList);
    }
    // A scheme chosen is a change: leaving the memo keeps it.
    EXPECT_TRUE(memo->DockFormat->tool(u"Save"_s)->Enabled());
}

// How a changed code memo is left: by a click on another memo of the tree, or by closing the
// database's tab; with automatic saving, or with the question answered.
TEST_F(DockedCodeMemo, LeavingAChangedCodeMemoSavesItOrAsksAndFollowsTheAnswer)
{
    // Folder is the root node of the tree. In the CloseTab rows automatic saving is on and a
    // question is still expected, so that setting covers moving about in the tree but not closing
    // the tab.
    enum class Road { OtherMemo, Folder, CloseTab };
    // The answers are the message box results 6 for Yes, 7 for No and 2 for Cancel. The last two
    // fields are expectations: whether the text reached the database, and whether the user got
    // away from the memo.
    const struct
    {
        const char *name;
        Road road;
        bool autoSave;
        int answer; // 0: no question
        bool saved;
        bool left;
    } cases[] = {
            {"other memo, automatic saving", Road::OtherMemo, true, 0, true, true},
            {"other memo, Yes", Road::OtherMemo, false, 6, true, true},
            {"other memo, No", Road::OtherMemo, false, 7, false, true},
            {"other memo, Cancel", Road::OtherMemo, false, 2, false, false},
            {"the root folder, automatic saving", Road::Folder, true, 0, true, true},
            {"the root folder, No", Road::Folder, false, 7, false, true},
            {"closing the tab, Yes", Road::CloseTab, true, 6, true, true},
            {"closing the tab, No", Road::CloseTab, true, 7, false, true},
            {"closing the tab, Cancel", Road::CloseTab, true, 2, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Null after a row that closed the tab; the other rows go on in the same window.
        if (!memo)
            memo = openDatabase();
        ASSERT_NE(memo, nullptr);
        // Creating a memo leaves the one before it, which after a Cancel row still holds unsaved
        // text. With automatic saving this raises no question, for which no answer would be ready
        // yet.
        Global::AutoSave = true;
        const QString other = newCodeMemo(u"Andere"_s);
        // Created last, so this is the current memo, the one that is typed into and then left.
        const QString id = newCodeMemo(u"Geändert"_s);
        type(u"SELECT 'Grüße';"_s);
        // Set only once the memo is changed, so the row's setting governs just the leaving.
        Global::AutoSave = c.autoSave;
        // Made anew for each row, so the count checked below covers this row's questions alone.
        test::MsgBoxAnswers answers;
        if (c.answer)
            answers.answer(c.answer);
        bool left = false;
        if (c.road == Road::OtherMemo) {
            clickNode(other);
            left = memo->aktNode.DataKey == other;
        } else if (c.road == Road::Folder) {
            clickNode(MemoSchema::RootID);
            left = memo->aktNode.DataKey == MemoSchema::RootID;
        } else {
            left = main->Documents->closeDocument(main->Documents->activeKey());
        }
        EXPECT_EQ(left, c.left);
        EXPECT_EQ(answers.shown().size(), c.answer ? 1 : 0);
        // The memo is new and had no text before, so an unsaved change leaves nothing to read, not
        // an older version.
        EXPECT_EQ(stored(u"_Raw"_s, u"Raw"_s, id).toString(),
                  c.saved ? u"SELECT 'Grüße';"_s : QString());
        if (!c.left) {
            // The user stays with his changes.
            EXPECT_EQ(memo->aktNode.DataKey, id);
            EXPECT_EQ(memo->synText->text(), u"SELECT 'Grüße';"_s);
            EXPECT_TRUE(memo->DockFormat->tool(u"Save"_s)->Enabled());
            Global::AutoSave = true;
        }
        // After a Cancel the tab is still open and the pointer stays good; only a tab that really
        // closed forces the next row to open the database again.
        if (c.road == Road::CloseTab && c.left)
            memo = nullptr;
    }
}

TEST_F(DockedCodeMemo, ClipboardUndoAndSelectionKeysWorkInTheDockedEditor)
{
    newCodeMemo(u"Tasten"_s);
    type(u"SELECT 1;"_s);
    QWidget *editor = memo->synText->viewport();
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(memo->synText->selectedText(), u"SELECT 1;"_s);
    QTest::keyClick(editor, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), u"SELECT 1;"_s);
    // Drops the selection and puts the caret at the end, so the paste appends where it would
    // otherwise replace the selected text.
    QTest::keyClick(editor, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(memo->synText->text(), u"SELECT 1;SELECT 1;"_s);
    // A single undo takes back the whole paste and leaves the typed text alone.
    QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(memo->synText->text(), u"SELECT 1;"_s);
    EXPECT_TRUE(memo->DockFormat->tool(u"Save"_s)->Enabled());

    // The member list at the caret, and the editor's own find and replace dialog.
    QTest::keyClick(editor, Qt::Key_Space, Qt::ControlModifier);
    EXPECT_TRUE(memo->synText->isListActive());
    // The list is dismissed first, so that the next shortcut goes to the editor.
    QTest::keyClick(editor, Qt::Key_Escape);
    QTest::keyClick(editor, Qt::Key_H, Qt::ControlModifier);
    // The key click has already returned while the dialog is open, so it does not block and can be
    // examined without an answerer.
    ASSERT_NE(memo->synText->findReplaceDialog(), nullptr);
    EXPECT_TRUE(memo->synText->findReplaceDialog()->isVisible());
    memo->synText->findReplaceDialog()->close();
}

TEST_F(DockedCodeMemo, APrintPreviewFromTheMenuIsTitledWithTheMemo)
{
    newCodeMemo(u"Übersicht"_s);
    type(u"SELECT 1;"_s);
    QString title;
    // Has to be in place before the menu click, because the preview waits for an answer inside
    // that click. Rejecting the dialog lets the click return.
    platform::ModalWait::SetAnswerer([&](QDialog &dialog, const QString &kind) {
        EXPECT_EQ(kind, u"printpreview"_s);
        title = dialog.windowTitle();
        dialog.reject();
    });
    click(u"PrintPreview"_s);
    // The lambda holds a reference to the local title, so it must not stay installed after the
    // test.
    platform::ModalWait::SetAnswerer({});
    EXPECT_EQ(title, u"Print Preview - Code Memo: Übersicht"_s);
}

TEST_F(DockedCodeMemo, ASuffixTypedIntoTheToolbarIsKeptWhenTheMemoIsLeft)
{
    const QString other = newCodeMemo(u"Andere"_s);
    const QString id = newCodeMemo(u"Endung"_s);
    QComboBox *suffix = codeBar()->findChild<QComboBox *>(u"CodeSfx"_s);
    suffix->setFocus();
    suffix->lineEdit()->selectAll();
    // No Return follows: leaving the memo alone has to pick up the typed suffix.
    QTest::keyClicks(suffix, u"sqlite"_s);
    clickNode(other);
    ASSERT_EQ(memo->aktNode.DataKey, other);
    // Only the second field changes. The scheme stays htm, so a suffix typed by hand does not
    // choose another scheme.
    EXPECT_TRUE(QString::fromUtf8(stored(u"_Texte"_s, u"RTF"_s, id).toByteArray())
                        .startsWith(u"htm¿sqlite¿"_s));
}

TEST_F(DockedCodeMemo, TheContextMenuSelectsAllAndTheTimeStampGoesBelowTheCode)
{
    Global::ShortDateTimeFormat = u"ddd, dd.mm.yy hh:nn"_s;
    newCodeMemo(u"Menü"_s);
    type(u"SELECT 1;"_s);
    QWidget *editor = memo->synText->viewport();
    // The event is built and sent by hand, with the same point in editor and in screen
    // coordinates.
    QContextMenuEvent right(QContextMenuEvent::Mouse, QPoint(40, 10), editor->mapToGlobal(QPoint(40, 10)));
    QApplication::sendEvent(editor, &right);
    QMenu *menu = main->Dock->popupMenu(u"ktxCodePopup"_s);
    ASSERT_TRUE(menu->isVisible());
    QAction *selectAll = nullptr;
    // Hidden actions are passed over, and the text is searched for a part because a menu text may
    // carry more than the bare word. If several match, the last one is used.
    for (QAction *action : menu->actions())
        if (action->isVisible() && action->text().contains(u"Select"_s))
            selectAll = action;
    ASSERT_NE(selectAll, nullptr);
    selectAll->trigger();
    menu->hide();
    EXPECT_EQ(memo->synText->selectedText(), u"SELECT 1;"_s);

    // Removes the selection made by the menu, so the stamp is added behind the code and not over
    // it.
    QTest::keyClick(editor, Qt::Key_End, Qt::ControlModifier);
    EXPECT_TRUE(main->Dock->tool(u"TimeStamp"_s)->Enabled());
    click(u"TimeStamp"_s);
    // An empty line separates the code from the stamp. The date and time differ from run to run,
    // so only the part before them is compared.
    EXPECT_TRUE(memo->synText->text().startsWith(u"SELECT 1;\r\n\r\n--- "_s))
            << memo->synText->text().toStdString();
}

TEST_F(DockedCodeMemo, TextDroppedOnTheEditorGoesInAtTheMouseAndADatabaseFileOpens)
{
    newCodeMemo(u"Ablage"_s);
    type(u"FROM Memos;"_s);
    memo->synText->setCursorPosition(0, 0);
    QWidget *editor = memo->synText->viewport();
    // Sends the enter event and then the drop, in the order of a real drag, both with the same
    // data, point and keys. The result is the action the drop event ends up with.
    const auto drop = [&](QMimeData &data, Qt::KeyboardModifiers keys) {
        // A point close to the top left corner, so the text lands in front of FROM.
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
    EXPECT_EQ(memo->synText->text(), u"SELECT * FROM Memos;"_s);

    // A second database that has no tab yet, so opening it must add exactly one document.
    test::TempMemoFile other;
    QMimeData database;
    database.setUrls({QUrl::fromLocalFile(other.path())});
    const int before = main->Documents->count();
    drop(database, {});
    EXPECT_EQ(main->Documents->count(), before + 1);
}

TEST_F(DockedCodeMemo, ASqlMemoExportedFromTheMenuAsTextStaysSql)
{
    const QString id = newCodeMemo(u"Bericht"_s);
    chooseScheme(u"SQL"_s);
    type(u"SELECT 'Zoë';"_s);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"Bericht.txt"_s);
    QString kind;
    // Stands in for the user at the file dialog. The kind is overwritten at each call, so a
    // further box after the export would show in the check below. The cast relies on the dialog
    // being a file dialog.
    platform::ModalWait::SetAnswerer([&](QDialog &dialog, const QString &what) {
        kind = what;
        static_cast<QFileDialog &>(dialog).selectFile(path);
        dialog.done(QDialog::Accepted);
    });
    click(u"ExportTxt"_s);
    platform::ModalWait::SetAnswerer({});
    EXPECT_EQ(kind, u"filedialog"_s); // and nothing else: no question after the export
    QFile exported(path);
    ASSERT_TRUE(exported.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(exported.readAll()), u"SELECT 'Zoë';"_s);
    // The export to a .txt file must not carry over to the open memo: its scheme and the current
    // node stay as they were.
    EXPECT_EQ(memo->synText->SchemeKey(), u".sql"_s);
    EXPECT_EQ(schemeBox()->currentText(), u"SQL"_s);
    EXPECT_EQ(memo->aktNode.DataKey, id);
}

TEST_F(DockedCodeMemo, DamagedSettingsAreReportedAndTheCodeStillOpens)
{
    const QString id = newCodeMemo(u"Beschädigt"_s);
    chooseScheme(u"SQL"_s);
    type(u"SELECT 1;"_s);
    // Saves first, so that the row to be damaged exists and the memo has no pending change that
    // could write the settings again.
    QTest::mouseClick(codeBarButton(u"Save"_s), Qt::LeftButton);
    platform::ado::Command damage(file.conn(), u"UPDATE Memos_Texte SET RTF=? WHERE MemoID=?"_s);
    // The values are appended in the order of the question marks. The literal is split because a
    // hex escape takes in all hex digits after it and would swallow the nines. The third field is
    // an overlong number and the remaining ones are absent.
    damage.Parameters(damage.Append(platform::ado::adLongVarBinary)).Value
            = QByteArray("sql\xbf" "sql\xbf" "99999999999999");
    damage.Parameters(damage.Append(platform::ado::adVarChar)).Value = id;
    damage.Execute();

    // Moves away from the damaged memo, so that the click on it further down has to load it from
    // the database.
    const QString other = newCodeMemo(u"Andere"_s);
    test::MsgBoxAnswers answers;
    answers.answer(1);
    clickNode(id);
    // Fatal, because first() on an empty list is not allowed.
    ASSERT_EQ(answers.shown().size(), 1);
    EXPECT_EQ(answers.shown().first().prompt, u"The settings of the Code Memo are damaged."_s);
    EXPECT_EQ(memo->synText->text(), u"SELECT 1;"_s);
    // The first field still reads sql, yet damaged settings are dropped as a whole: no scheme and
    // default print settings. The code is unaffected, as it lies in a different table.
    EXPECT_EQ(schemeBox()->currentText(), u"<Keine>"_s);
    EXPECT_EQ(memo->synText->PrintSettings(), platform::CodePrintSettings{});
    // Falling back to the defaults is no change by the user, so there is nothing to save.
    EXPECT_FALSE(memo->DockFormat->tool(u"Save"_s)->Enabled());
    (void)other;
}

} // namespace
