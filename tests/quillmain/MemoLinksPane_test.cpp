// The memo links pane in the running program: noting links from the tree and the link menu,
// the pane's first placement and notice, inserting (taking the entry out or keeping it),
// removing, following, the warnings of a target that takes no link, the placement after a
// restart; and the calendar task and appointment that carry the link file.
#include <core/Global.h>
#include <core/GlobalSettings.h>
#include <features/archive/sidMMLinks.h>
#include <mainwindow/MemoLinksPane.h>
#include <mainwindow/frmMDI.h>
#include <memowindow/frmMemo.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/commandbars/CommandTool.h>
#include <platform/docking/Pane.h>
#include <platform/docking/PaneHost.h>
#include <platform/grid/GridView.h>
#include <platform/grid/Sheet.h>
#include <platform/grid/SpreadGrid.h>
#include <platform/reportlist/ReportList.h>
#include <platform/reportlist/ReportRecord.h>
#include <platform/reportlist/ReportRow.h>
#include <platform/reportlist/ReportText.h>
#include <platform/shell/Shell.h>
#include <platform/textcontrol/TextControl.h>
#include <platform/textcontrol/TextProperties.h>

#include <support/QtGtest.h>
#include <support/RunningProgram.h>
#include <support/TestFiles.h>
#include <support/WindowComings.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeView>

using namespace Qt::Literals::StringLiterals;
using namespace qx;

namespace {

// Runs the program and follows noted memo links from the command that reserves them, through the
// list in the pane, into a text or calculation memo. The fixture's helpers note a link, read the
// list, focus an entry and press the pane's tools; the Create Link dialog is handled by a callback
// that must be set before the tool is clicked. The pane and its form exist only after a first
// note, and closing the pane drops the list. The last test takes the other way out, handing a memo
// to the calendar through replaced shell hooks.
enum { AnswerOk = 1 };
// Title of the box that explains the first note of a run.
const QString Notice = u"The Memo Link was reserved!"_s;

// Takes the start options as a constructor argument because the program starts while the fixture
// is being built; a test body would be too late to change them. With no argument the program
// starts with the defaults.
class MemoLinksPaneTest : public testing::Test
{
public:
    explicit MemoLinksPaneTest(test::RunningProgram::Start start = {})
        : program(std::move(start))
    {}

    // The shell hooks are not part of the program object, so they are reset here for the next
    // test. The URL opener of the calendar test also refers to a local list that is gone once the
    // test body returns.
    void TearDown() override
    {
        platform::shell::SetDefaultProgramLookup({});
        platform::shell::SetUrlOpener({});
        if (program.hasMemoWindow() && program.saveEnabled())
            program.answers().answer(7); // No
    }

    frmMemo &memo() { return program.memoWindow(); }
    // Looks the pane up on each call, so the result stays right after a restart. The pointer is
    // dereferenced at once: call this only after a link has been noted.
    platform::Pane &pane() { return *program.mainWindow().Panes->FindPane(1); }
    // Null until the first link has been noted, which the first test checks.
    sidMMLinks *form() { return MemoLinksPane::Form(program.mainWindow()); }

    // "Reserve Memo Link" from the tree's context menu; the first note of a run is explained.
    void reserveFromTree(bool expectNotice = false)
    {
        // Queued before the click because the box comes up while the command runs.
        if (expectNotice)
            program.answers().answer(AnswerOk);
        program.clickMenuItem(program.mainBars(), u"ktxTreePopup"_s, u"SetBookmark"_s);
    }

    // Reads the titles from the first column in record order, as plain text, so they can be
    // compared with node texts.
    QStringList titles()
    {
        QStringList shown;
        for (int i = 0; i < form()->rctMMLinks->recordCount(); ++i)
            shown << form()->rctMMLinks->record(i).item(0).caption().toPlainText();
        return shown;
    }

    // Focuses the row and also selects it, so a command finds the entry whichever of the two it
    // goes by. The tests call it again before each command, as the list may have changed since.
    void focusEntry(int index)
    {
        platform::ReportList &list = *form()->rctMMLinks;
        list.setFocusedRow(list.row(index));
        list.setRowSelected(list.row(index), true);
    }

    // Presses a tool on the pane's own bar, not on the main window's bars.
    void clickTool(const QString &key) { program.click(*form()->Dock, key); }

    // The Create Link dialog answered with OK or Cancel; the title it showed goes to shown.
    void answerLinkDialog(bool ok, QString *shown = nullptr)
    {
        // The callback runs when the dialog comes up, after this method has returned. The string
        // behind shown must therefore still exist when the tool is clicked.
        program.answers().answerWith([ok, shown](QDialog &dialog) {
            // Several fields share one object name and are told apart by their Index property; the
            // title is in number 1.
            for (QLineEdit *field : dialog.findChildren<QLineEdit *>(u"txtLink"_s))
                if (shown && field->property("Index").toInt() == 1)
                    *shown = field->text();
            // The buttons share a name as well: Index 0 is OK and Index 1 is Cancel.
            for (auto *button : dialog.findChildren<QPushButton *>(u"cmdAction"_s))
                if (button->property("Index").toInt() == (ok ? 0 : 1))
                    QTest::mouseClick(button, Qt::LeftButton);
        });
    }

    test::RunningProgram program;
};

// The same fixture with QXLinkAssClk set to 2, under which Enter on an entry follows the link;
// with the default it inserts it.
class MemoLinksPaneJumping : public MemoLinksPaneTest
{
public:
    MemoLinksPaneJumping()
        : MemoLinksPaneTest(jumpingStart())
    {}

    // Static because it is called to build the argument for the base class, before the object
    // itself exists.
    static test::RunningProgram::Start jumpingStart()
    {
        test::RunningProgram::Start start;
        start.settings = {{u"QXLinkAssClk"_s, 2}};
        return start;
    }
};

// Returns the target of the editor's single link. With any other number it returns a text such as
// "<0 links>" or "<2 links>", so a failed comparison shows the count. It makes that field the
// current one in the editor.
QString onlyLinkTarget(platform::TextControl &editor)
{
    const QList<int> ids = editor.fieldIds();
    if (ids.size() != 1)
        return u"<%1 links>"_s.arg(ids.size());
    editor.setFieldCurrent(ids.first());
    return editor.fieldData();
}

} // namespace

TEST_F(MemoLinksPaneTest, TheFirstNoteFloatsThePaneAtTheDefaultPlaceAndExplainsOnce)
{
    EXPECT_EQ(form(), nullptr);
    program.newTextMemo();
    const QString first = memo().aktNode.Text.trimmed();
    reserveFromTree(/*expectNotice*/ true);
    ASSERT_EQ(program.answers().shown().size(), 1);
    EXPECT_EQ(program.answers().shown()[0].title, Notice);
    ASSERT_NE(form(), nullptr);
    EXPECT_FALSE(pane().IsClosed());
    EXPECT_TRUE(pane().isFloating());
    // QRect takes both corners as inside the rectangle, so (30, 30) to (179, 299) is 150 wide and
    // 270 high.
    EXPECT_EQ(pane().frameGeometry(), QRect(QPoint(30, 30), QPoint(179, 299)));
    EXPECT_EQ(pane().windowTitle(), u"Memo-Link-Assistant"_s);
    EXPECT_EQ(titles(), QStringList{first});
    const QString link = form()->rctMMLinks->record(0).item(0).value().toString();
    // A note from the tree means the memo as a whole, so the position between the last two bars is
    // empty.
    EXPECT_EQ(link,
              u"L|M"_s + memo().DBPfad + u'|' + memo().aktDBID + u'|' + memo().aktNode.Key
                      + u"||"_s);
    EXPECT_EQ(form()->rctMMLinks->record(0).item(0).icon(), sidMMLinks::IconOf(u"Text Memo"_s));

    // Later notes add entries, without the notice; the link menu's note carries the place.
    program.newTextMemo();
    program.typeText(u"Absatz"_s);
    reserveFromTree();
    program.clickMenuItem(program.mainBars(), u"SubLink"_s, u"SetBookmarkKtx"_s);
    EXPECT_EQ(program.answers().shown().size(), 1);
    // Stops the test if an entry is missing, since record(2) is read next.
    ASSERT_EQ(titles().size(), 3);
    EXPECT_EQ(form()->rctMMLinks->record(2).item(0).icon(), sidMMLinks::IconOf(u"Text position"_s));

    // Closed by the user: its placement is kept, and the next note starts a new list.
    pane().close();
    EXPECT_TRUE(pane().IsClosed());
    // The stored right and bottom edges are left plus width and top plus height: 30 + 150 = 180
    // and 30 + 270 = 300, one more than the corner in the QRect above.
    EXPECT_EQ(Global::ReadSetting(u"QXLinkProps"_s, QString()).toString(), u"1|0|1|30|30|180|300"_s);
    reserveFromTree();
    EXPECT_FALSE(pane().IsClosed());
    // The three earlier entries went with the closed pane, and only the new one is listed.
    EXPECT_EQ(titles().size(), 1);
    // The notice belongs to the run and not to the pane, so opening the pane anew does not bring
    // it back.
    EXPECT_EQ(program.answers().shown().size(), 1);
}

TEST_F(MemoLinksPaneTest, InsertTakesTheEntryOutOnlyAfterOkAndTheLastOneClosesThePane)
{
    program.newTextMemo();
    const QString title = memo().aktNode.Text.trimmed();
    reserveFromTree(/*expectNotice*/ true);
    const QString link = form()->rctMMLinks->record(0).item(0).value().toString();
    const QString target = program.newTextMemo();
    program.typeText(u"Ziel"_s);

    QString shown;
    // Cancel comes first: the entry, the pane and the memo must all be as before, which leaves the
    // same entry for the second try.
    answerLinkDialog(/*ok*/ false, &shown);
    focusEntry(0);
    clickTool(u"Ins"_s);
    EXPECT_EQ(shown, title);
    EXPECT_EQ(titles(), QStringList{title});
    EXPECT_FALSE(pane().IsClosed());
    EXPECT_TRUE(program.editor().fieldIds().isEmpty());

    // Each queued callback serves one dialog, so the second insert needs its own.
    answerLinkDialog(/*ok*/ true);
    focusEntry(0);
    clickTool(u"Ins"_s);
    EXPECT_TRUE(titles().isEmpty());
    // Taking out the last entry closes the pane, with no further command.
    EXPECT_TRUE(pane().IsClosed());
    EXPECT_EQ(onlyLinkTarget(program.editor()), link);
    program.pressKey(QKeySequence::Save);
    // Read from the stored document, which shows that the link survives saving and is not only in
    // the editor.
    EXPECT_EQ(onlyLinkTarget(*program.storedDocument(target)), link);
}

TEST_F(MemoLinksPaneTest, AfterAnInsertBeforeAFullStopTheKeysGoOnInTheMemoWithNoBlankAdded)
{
    program.newTextMemo();
    const QString title = memo().aktNode.Text.trimmed();
    reserveFromTree(/*expectNotice*/ true);
    const QString target = program.newTextMemo();
    program.typeText(u"Siehe ."_s);
    // "Siehe ." has seven characters; offset 6 lies between the blank and the full stop, so the
    // link is inserted right before the stop.
    program.editor().setSelStart(6);

    // The dialog closes with the pointer over the editor, before the window is active again.
    program.answers().answerWith([this](QDialog &dialog) {
        // Presses OK as answerLinkDialog does. That helper is not used because the pointer also
        // has to be moved while the dialog is closing.
        for (auto *button : dialog.findChildren<QPushButton *>(u"cmdAction"_s))
            if (button->property("Index").toInt() == 0)
                QTest::mouseClick(button, Qt::LeftButton);
        dialog.hide();
        test::pointerBackOver(*program.editor().viewport());
    });
    focusEntry(0);
    clickTool(u"Ins"_s);
    ASSERT_TRUE(titles().isEmpty());
    EXPECT_TRUE(program.editor().isEnabled());
    // The keys go to whichever widget has the focus, not to the editor by name, so the text
    // arrives only if the insert gave the focus back.
    ASSERT_TRUE(test::typeWhereTheFocusIs(u"XY"_s));
    // The typed letters follow the title directly, and the stop follows them: neither side of the
    // link gets an extra blank.
    const QString expected = u"Siehe "_s + title + u"XY."_s;
    EXPECT_EQ(program.editor().text(), expected);
    program.pressKey(QKeySequence::Save);
    EXPECT_EQ(program.storedText(target), expected);
}

TEST_F(MemoLinksPaneTest, ANotedLinkGoesIntoTheChosenCellOfACalculationMemo)
{
    program.newTextMemo();
    const QString title = memo().aktNode.Text.trimmed();
    reserveFromTree(/*expectNotice*/ true);
    const QString link = form()->rctMMLinks->record(0).item(0).value().toString();
    program.newCalcMemo();
    // Column 1, row 2. The chosen cell decides where the link goes, and the title becomes the
    // second argument of its url formula.
    program.clickCell(1, 2);
    answerLinkDialog(/*ok*/ true);
    focusEntry(0);
    clickTool(u"Ins"_s);
    EXPECT_EQ(program.grid().sheet().formula(1, 2),
              u"url(\""_s + link + u"\",\""_s + title + u"\")"_s);
    EXPECT_TRUE(titles().isEmpty());
    // The focus may lie on the grid itself or on a widget inside it; either lets the user go on
    // typing there.
    EXPECT_TRUE(program.grid().hasFocus()
                || program.grid().isAncestorOf(QApplication::focusWidget()));
}

TEST_F(MemoLinksPaneTest, InsertAndContinueKeepsTheEntryAndDeleteRemovesIt)
{
    program.newTextMemo();
    reserveFromTree(/*expectNotice*/ true);
    program.newTextMemo();
    answerLinkDialog(/*ok*/ true);
    focusEntry(0);
    // This tool inserts like Ins but leaves the entry in the list, so the pane stays open.
    clickTool(u"InsAndHold"_s);
    EXPECT_EQ(titles().size(), 1);
    EXPECT_EQ(program.editor().fieldIds().size(), 1);

    // The Delete key removes the selected entry; the empty list closes the pane.
    focusEntry(0);
    form()->rctMMLinks->view()->setFocus();
    QTest::keyClick(form()->rctMMLinks->view(), Qt::Key_Delete);
    EXPECT_TRUE(titles().isEmpty());
    EXPECT_TRUE(pane().IsClosed());
}

TEST_F(MemoLinksPaneTest, EnterAndDoubleClickInsertByDefault)
{
    program.newTextMemo();
    reserveFromTree(/*expectNotice*/ true);
    // The same memo is noted a second time. Equal links are kept as separate entries, which gives
    // one for Enter and one for the double click.
    reserveFromTree();
    program.newTextMemo();
    answerLinkDialog(/*ok*/ true);
    focusEntry(0);
    form()->rctMMLinks->view()->setFocus();
    QTest::keyClick(form()->rctMMLinks->view(), Qt::Key_Return);
    EXPECT_EQ(titles().size(), 1);
    EXPECT_EQ(program.editor().fieldIds().size(), 1);

    answerLinkDialog(/*ok*/ true);
    focusEntry(0);
    platform::ReportList &list = *form()->rctMMLinks;
    // The row's rectangle is in the list's coordinates, while the click is sent to the view's
    // viewport, so the centre has to be converted.
    const QPoint centre = list.view()->viewport()->mapFrom(&list,
                                                           list.rowRect(list.row(0)).center());
    QTest::mouseDClick(list.view()->viewport(), Qt::LeftButton, {}, centre);
    EXPECT_TRUE(titles().isEmpty());
    // Two now: the link put in with Enter and the one from the double click.
    EXPECT_EQ(program.editor().fieldIds().size(), 2);
}

TEST_F(MemoLinksPaneJumping, EnterFollowsTheLinkAndKeepsTheEntry)
{
    const QString linked = program.newTextMemo();
    reserveFromTree(/*expectNotice*/ true);
    program.newTextMemo();
    // Makes sure the new memo is the open one, so that arriving at the linked memo is the work of
    // the Enter key.
    EXPECT_NE(memo().aktNode.Key, linked);
    focusEntry(0);
    form()->rctMMLinks->view()->setFocus();
    // No dialog answer is queued, as following a link does not go through the Create Link dialog.
    QTest::keyClick(form()->rctMMLinks->view(), Qt::Key_Return);
    EXPECT_EQ(memo().aktNode.Key, linked);
    EXPECT_EQ(titles().size(), 1);
}

TEST_F(MemoLinksPaneTest, ATargetThatTakesNoLinkIsWarnedAboutAndTheEntryStays)
{
    program.newTextMemo();
    reserveFromTree(/*expectNotice*/ true);
    const struct
    {
        const char *name;
        std::function<void()> makeTarget;
        QString title;
    } cases[] = {
            {"code memo",
             [this] { program.newCodeMemo(); },
             u"Please open a Text or Calculation Memo."_s},
            {"grid without a current column",
             [this] {
                 program.newCalcMemo();
                 // Without a current index the grid reports column 0, while real columns count
                 // from 1, so there is no cell to take the link.
                 program.grid().mainView()->selectionModel()->clearCurrentIndex();
                 ASSERT_EQ(program.grid().activeCol(), 0);
             },
             u"Execution is not possible."_s},
            {"memo without the edit right",
             [this] {
                 program.newTextMemo();
                 // The right is taken away only after the memo has been created, so the insert is
                 // the step that meets the missing right.
                 memo().rEdit = false;
             },
             u"Access denied!"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        c.makeTarget();
        // The list of boxes grows over all cases, so each case compares with the count taken just
        // before its own click.
        const qsizetype before = program.answers().shown().size();
        program.answers().answer(AnswerOk);
        focusEntry(0);
        clickTool(u"Ins"_s);
        ASSERT_EQ(program.answers().shown().size(), before + 1);
        EXPECT_EQ(program.answers().shown().last().title, c.title);
        // A refused insert must not use up the entry; the next case works with the same one.
        EXPECT_EQ(titles().size(), 1);
        EXPECT_FALSE(pane().IsClosed());
        // Given back after every case, so neither the next one nor the closing of the program runs
        // without the edit right.
        memo().rEdit = true;
    }
}

TEST_F(MemoLinksPaneTest, KindsGetTheirIconsAndAKindOutsideTheTableNone)
{
    program.newTextMemo();
    // A real note comes first because it creates the pane and the form that AddEntry is called on.
    reserveFromTree(/*expectNotice*/ true);
    const struct
    {
        QString kind;
        int icon;
    } cases[] = {{u"Folder"_s, 1},
                 {u"Text Memo"_s, 2},
                 {u"Code Memo"_s, 3},
                 {u"Text position"_s, 4},
                 {u"Paragraph"_s, 5},
                 {u"Calculation Memo"_s, 6},
                 {u"Single cell"_s, 7},
                 {u"Cell Range"_s, 8},
                 {u"Anything"_s, -1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.kind.toStdString());
        // AddEntry appends, so the new entry is the last record. Kinds in the table get 1 to 8,
        // and "Anything" gets -1, which means no icon.
        form()->AddEntry(u"<b>Titel</b>"_s, c.kind, u"L|O|x|{1}||"_s);
        const platform::ReportItem &item
                = form()->rctMMLinks->record(form()->rctMMLinks->recordCount() - 1).item(0);
        EXPECT_EQ(item.icon(), c.icon);
        // Markup in a memo title is shown as typed and not interpreted as formatting.
        EXPECT_EQ(item.caption().toPlainText(), u"<b>Titel</b>"_s);
    }
}

TEST_F(MemoLinksPaneTest, ToolsShowTheirTextInTheStatusBar)
{
    program.newTextMemo();
    reserveFromTree(/*expectNotice*/ true);
    platform::CommandBars &bars = *form()->Dock;
    // The signal is emitted directly, so the test does not depend on a real pointer. A null tool
    // stands for leaving the bar and brings back the general help text.
    Q_EMIT bars.ToolHover(bars.tool(u"InsAndHold"_s));
    EXPECT_EQ(program.statusPane(u"StatMsg"_s),
              u"Insert Reserved Memo Link and Continue to Reserve"_s);
    Q_EMIT bars.ToolHover(nullptr);
    EXPECT_EQ(program.statusPane(u"StatMsg"_s), u"Press <F1> for help."_s);
}

TEST_F(MemoLinksPaneTest, ThePanesPlacementComesBackAfterARestart)
{
    program.newTextMemo();
    reserveFromTree(/*expectNotice*/ true);
    pane().setGeometry(QRect(QPoint(200, 150), QPoint(399, 499)));
    // The frame is read back after the move, so the comparison uses what the pane really took, not
    // the rectangle that was asked for.
    const QRect frame = pane().frameGeometry();
    program.restart();
    program.newTextMemo();
    // The restart begins a new run, so the notice is expected once more.
    reserveFromTree(/*expectNotice*/ true);
    EXPECT_TRUE(pane().isFloating());
    EXPECT_EQ(pane().frameGeometry(), frame);
}

TEST_F(MemoLinksPaneTest, TaskAndAppointmentGoToTheCalendarWithTheLinkFile)
{
    program.newTextMemo();
    // The title has blanks at both ends, a comma, a semicolon and a line break. The summary must
    // come out trimmed, with the comma and semicolon escaped and the break written as a backslash
    // and an n.
    memo().aktNode.Text = u" Plan, Ort; Raum\nzwei "_s;
    QList<QUrl> opened;
    // Only calendar files seem to have a program, so the test does not depend on what is installed
    // on the machine.
    platform::shell::SetDefaultProgramLookup([](const QString &type) {
        return type == u"text/calendar" ? u"calendar.desktop"_s : QString();
    });
    // Records the address and reports success without starting anything. It refers to the local
    // list, so TearDown has to remove it.
    platform::shell::SetUrlOpener([&opened](const QUrl &url) {
        opened << url;
        return true;
    });
    const struct
    {
        const char *name;
        QString key;
        QByteArray component;
    } cases[] = {{"task", u"OLAufg"_s, "BEGIN:VTODO"}, {"appointment", u"OLTerm"_s, "BEGIN:VEVENT"}};
    QStringList files;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Emptied for each case so that the single address expected is the one of this command.
        opened.clear();
        program.clickMenuItem(program.mainBars(), u"OutlookElement"_s, c.key);
        ASSERT_EQ(opened.size(), 1);
        const QString path = opened[0].toLocalFile();
        files << path;
        EXPECT_TRUE(path.startsWith(Global::TempFolder));
        QByteArray text = test::readFile(path);
        // iCalendar breaks long lines with a line end and a blank. They are joined again here, or
        // the long Base64 text of the link file could not be found in one piece.
        text.replace("\r\n ", "");
        EXPECT_TRUE(text.contains(c.component));
        EXPECT_TRUE(text.contains("SUMMARY:Plan\\, Ort\\; Raum\\nzwei\r\n"));
        EXPECT_TRUE(text.contains("X-QXKIT:TRUE"));
        const QByteArray linkFile = test::readFile(Global::TempFolder
                                                   + u"Quillbox Text Memo.qxkit"_s);
        ASSERT_FALSE(linkFile.isEmpty());
        EXPECT_TRUE(text.contains(linkFile.toBase64()));
    }
    // Each item gets a file of its own.
    EXPECT_NE(files.first(), files.last());
    EXPECT_TRUE(program.answers().shown().isEmpty());

    // Without a calendar program the user is told, and the link file stays.
    platform::shell::SetDefaultProgramLookup([](const QString &) { return QString(); });
    opened.clear();
    program.answers().answer(AnswerOk);
    program.clickMenuItem(program.mainBars(), u"OutlookElement"_s, u"OLAufg"_s);
    EXPECT_TRUE(opened.isEmpty());
    // No box came in the cases above, so this one is the first in the list.
    ASSERT_EQ(program.answers().shown().size(), 1);
    EXPECT_EQ(program.answers().shown()[0].title, u"Action not executable."_s);
    EXPECT_TRUE(QFile::exists(Global::TempFolder + u"Quillbox Text Memo.qxkit"_s));
}
