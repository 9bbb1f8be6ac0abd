// Making memo links in the running program: the link of the current element and the place in
// it, read back as following reads it; the shortcut from the tree and the link menu; the link
// file for an e-mail; and the anchor that a text link lands on, from a click, a second start
// and the preview.
#include <core/Global.h>
#include <core/GlobalSettings.h>
#include <core/ModSubClass.h>
#include <database/MemoSchema.h>
#include <database/admin/ServerAdmin.h>
#include <editors/calc/LinkCell.h>
#include <editors/text/TextLinks.h>
#include <features/archive/frmLinkToolTip.h>
#include <mainwindow/MemoLinkJump.h>
#include <mainwindow/MemoLinkMaking.h>
#include <mainwindow/frmMDI.h>
#include <memowindow/frmMemo.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/docking/DocumentHost.h>
#include <platform/grid/SpreadGrid.h>
#include <platform/textcontrol/TextControl.h>
#include <platform/textcontrol/TextProperties.h>

#include <support/NetworkInstallation.h>
#include <support/QtGtest.h>
#include <support/RunningProgram.h>
#include <support/TestEnvironment.h>
#include <support/TestFiles.h>

#include <controls/TWXLineHover.h>

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>

#include <functional>

using namespace Qt::Literals::StringLiterals;
using namespace qx;
namespace G = qx::platform::grid;

namespace {

enum { AnswerOk = 1, AnswerNo = 7 };

const QString ThreeLines = u"Erste Zeile\nZweite Zeile mit Grüßen\nDritte Zeile"_s;

// The line (block) the caret stands in.
int caretLine(const platform::TextControl &editor)
{
    return editor.textCursor().block().blockNumber();
}

// The link that a desktop entry starts the program with: its Exec line's quoted argument.
QString linkOfShortcut(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QString text = QString::fromUtf8(file.readAll());
    const QRegularExpressionMatch exec = QRegularExpression(u"^Exec=.*? \"(L\\|[^\"]*)\"$"_s,
                                                            QRegularExpression::MultilineOption)
                                                 .match(text);
    return exec.captured(1);
}

class MemoLinkMakingTest : public testing::Test
{
public: // the cases' set-ups work on the fixture too
    void TearDown() override
    {
        if (program.hasMemoWindow() && program.saveEnabled())
            program.answers().answer(AnswerNo);
    }

    frmMemo &memo() { return program.memoWindow(); }

    // A text memo holding the three lines, saved.
    QString textMemo()
    {
        const QString id = program.newTextMemo();
        program.editor().setText(ThreeLines);
        memo().MemoSave(false);
        return id;
    }

    // The save dialog of a shortcut answered in the test's folder with the name it proposes
    // (kept in proposed); the path without its extension.
    QString answerShortcutDialog(const QString &name)
    {
        const QString path = folder.filePath(name);
        program.answers().answerWith([this, path](QDialog &dialog) {
            auto &files = static_cast<QFileDialog &>(dialog);
            if (auto *edit = files.findChild<QLineEdit *>(u"fileNameEdit"_s))
                proposed = edit->text();
            files.setDirectory(folder.path());
            files.selectFile(path);
            if (auto *edit = files.findChild<QLineEdit *>(u"fileNameEdit"_s))
                edit->setText(QFileInfo(path).fileName());
            dialog.done(QDialog::Accepted);
        });
        return path;
    }
    QString proposed;

    test::RunningProgram program;
    QTemporaryDir folder;
};

} // namespace

// Each link is read back by the reader that following uses.
TEST_F(MemoLinkMakingTest, BuiltLinksReadBackAsFollowingReadsThem)
{
    const QString longText = QString(300, u'w');
    // A text memo with 300 characters typed at position 5 and selected.
    const auto selectLongText = [longText](MemoLinkMakingTest &t) {
        const QString id = t.textMemo();
        t.program.editor().setSelStart(5);
        t.program.editor().setSelText(longText);
        t.program.editor().setSelStart(5);
        t.program.editor().setSelLength(300);
        return id;
    };
    const struct
    {
        const char *name;
        std::function<QString(MemoLinkMakingTest &)> arrange; // the element id
        bool IsNode;
        bool MakeFileLink;
        QChar letter;
        QString ZielArt;
        std::function<QString(MemoLinkMakingTest &)> title;
        // empty: no position; "anchor": a 32-digit anchor name; else the cell block.
        QString position;
    } cases[] = {
            {"the root, titled by the window's caption",
             [](MemoLinkMakingTest &t) {
                 t.program.clickNode(MemoSchema::RootID);
                 return MemoSchema::RootID;
             },
             true,
             false,
             u'O',
             u"Folder"_s,
             [](MemoLinkMakingTest &t) { return t.memo().windowTitle(); },
             {}},
            {"a blank title",
             [](MemoLinkMakingTest &t) {
                 const QString id = t.program.newTextMemo();
                 t.memo().aktNode.Text = u"   "_s;
                 return id;
             },
             true,
             false,
             u'M',
             u"Text Memo"_s,
             [](MemoLinkMakingTest &) { return u"Memo Element"_s; },
             {}},
            // A PDF memo's node carries picture 18.
            {"a PDF memo",
             [](MemoLinkMakingTest &t) {
                 const QString id = t.program.newTextMemo();
                 t.memo().aktNode.Picture = 18;
                 return id;
             },
             false,
             false,
             u'O',
             u"Folder"_s,
             [](MemoLinkMakingTest &t) { return t.memo().aktNode.Text; },
             {}},
            {"a selection of characters invalid in file names only",
             [](MemoLinkMakingTest &t) {
                 const QString id = t.textMemo();
                 t.program.editor().setSelText(u"<>:?*"_s);
                 t.program.editor().setSelStart(t.program.editor().selStart() - 5);
                 t.program.editor().setSelLength(5);
                 return id;
             },
             false,
             false,
             u'M',
             u"Text position"_s,
             [](MemoLinkMakingTest &t) { return t.memo().aktNode.Text; },
             u"anchor"_s},
            {"300 selected characters in the pane",
             selectLongText,
             false,
             false,
             u'M',
             u"Paragraph"_s,
             [longText](MemoLinkMakingTest &) { return longText.left(252) + u"..."_s; },
             u"anchor"_s},
            {"300 selected characters as a file name",
             selectLongText,
             false,
             true,
             u'M',
             u"Paragraph"_s,
             [longText](MemoLinkMakingTest &) { return longText.left(128); },
             u"anchor"_s},
            {"a single cell of sheet 2",
             [](MemoLinkMakingTest &t) {
                 const QString id = t.program.newCalcMemo();
                 G::SpreadGrid &grid = t.program.grid();
                 grid.workbook().insertSheets(2, 1);
                 grid.workbook().setActiveSheet(2);
                 grid.setActiveCell(3, 5);
                 return id;
             },
             false,
             false,
             u'T',
             u"Single cell"_s,
             [](MemoLinkMakingTest &t) { return t.memo().aktNode.Text; },
             u"2_5_3_5_3"_s},
            {"a block of sheet 1, titled by the active cell's text",
             [](MemoLinkMakingTest &t) {
                 const QString id = t.program.newCalcMemo();
                 G::SpreadGrid &grid = t.program.grid();
                 grid.sheet().setText(4, 1, u"Umsatz/Jahr"_s);
                 grid.setActiveCell(4, 1);
                 grid.setSelection({4, 1, 6, 9});
                 return id;
             },
             false,
             false,
             u'T',
             u"Cell Range"_s,
             [](MemoLinkMakingTest &) { return u"UmsatzJahr"_s; },
             u"1_1_4_9_6"_s},
            {"a calculation memo's element only",
             [](MemoLinkMakingTest &t) { return t.program.newCalcMemo(); },
             true,
             false,
             u'T',
             u"Calculation Memo"_s,
             [](MemoLinkMakingTest &t) { return t.memo().aktNode.Text; },
             {}},
            {"a code memo",
             [](MemoLinkMakingTest &t) { return t.program.newCodeMemo(u"Skript"_s); },
             false,
             false,
             u'C',
             u"Code Memo"_s,
             [](MemoLinkMakingTest &) { return u"Skript"_s; },
             {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString elementId = c.arrange(*this);
        const std::optional<MemoLinkMaking::MadeLink> made = MemoLinkMaking::Build(memo(),
                                                                                   c.IsNode,
                                                                                   c.MakeFileLink);
        ASSERT_TRUE(made);
        EXPECT_EQ(made->letter, c.letter);
        EXPECT_EQ(made->ZielArt, c.ZielArt);
        EXPECT_EQ(made->title, c.title(*this));
        EXPECT_TRUE(made->link.startsWith(u"L|"_s + c.letter + memo().DBPfad + u'|'))
                << qPrintable(made->link);
        EXPECT_TRUE(made->link.endsWith(u'|'));
        EXPECT_TRUE(ModSubClass::MemoLinkProblem(made->link).isEmpty());
        const MemoLinkJump::Link read = MemoLinkJump::Link::Read(made->link);
        EXPECT_EQ(read.databasePath, memo().DBPfad);
        EXPECT_EQ(read.databaseId, memo().aktDBID);
        EXPECT_EQ(read.elementId, elementId);
        if (c.position.isEmpty()) {
            EXPECT_EQ(read.position, QString());
        } else if (c.position == u"anchor"_s) {
            EXPECT_TRUE(QRegularExpression(u"^[0-9A-F]{32}$"_s).match(read.position).hasMatch())
                    << qPrintable(read.position);
            // The anchor is stored with the memo.
            EXPECT_TRUE(program.storedDocument(elementId)
                                ->fieldGoTo(platform::TextControl::FieldLinkTarget, read.position));
        } else {
            EXPECT_EQ(read.position, c.position);
            const std::optional<MemoLinkJump::CellBlock> block = MemoLinkJump::ReadCellBlock(
                    read.position);
            const std::optional<MemoLinkJump::CellBlock> expected = MemoLinkJump::ReadCellBlock(
                    c.position);
            ASSERT_TRUE(block && expected);
            EXPECT_EQ(*block, *expected);
        }
    }
}

// The anchor stands after the first or before the last character; the caret goes back to the
// end it was at, and the text itself reads as before.
TEST_F(MemoLinkMakingTest, AnAnchorAtEitherEndOfTheTextStaysInsideAndTheCaretReturns)
{
    const struct
    {
        const char *name;
        bool atEnd;
        int anchorAt;
    } cases[] = {{"caret at the start", false, 1}, {"caret at the end", true, 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString id = textMemo();
        platform::TextControl &editor = program.editor();
        const int length = editor.textLength();
        editor.setSelStart(c.atEnd ? length : 0);
        const std::optional<MemoLinkMaking::MadeLink> made = MemoLinkMaking::Build(memo(),
                                                                                   false,
                                                                                   false);
        ASSERT_TRUE(made);
        EXPECT_EQ(made->ZielArt, u"Text position"_s);
        EXPECT_EQ(editor.selStart(), c.atEnd ? length + 1 : 0);
        EXPECT_EQ(editor.selLength(), 0);
        const QString anchor = MemoLinkJump::Link::Read(made->link).position;
        ASSERT_TRUE(editor.fieldGoTo(platform::TextControl::FieldLinkTarget, anchor));
        EXPECT_EQ(editor.selStart(), c.atEnd ? length - 1 : c.anchorAt);
        EXPECT_EQ(program.storedText(id).trimmed(), ThreeLines);
        EXPECT_FALSE(program.saveEnabled());
    }
}

// The road from the tree's context menu: a shortcut of the element, its description and icon.
TEST_F(MemoLinkMakingTest, CreateShortcutFromTheTreeWritesADesktopEntryWithTheLink)
{
    const QString id = textMemo();
    const QString path = answerShortcutDialog(u"Verknüpfung"_s);
    program.clickMenuItem(program.mainBars(), u"ktxTreePopup"_s, u"SetBookmarkAsFile"_s);
    EXPECT_EQ(proposed, memo().aktNode.Text);
    ASSERT_TRUE(QFile::exists(path + u".desktop"_s));
    const QString link = linkOfShortcut(path + u".desktop"_s);
    EXPECT_EQ(link, u"L|M"_s + memo().DBPfad + u'|' + memo().aktDBID + u'|' + id + u"||"_s);
    QFile file(path + u".desktop"_s);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString entry = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(entry.contains(u"Comment=Quillbox Direct Link"_s));
    const QRegularExpressionMatch icon
            = QRegularExpression(u"^Icon=(.*)$"_s, QRegularExpression::MultilineOption).match(entry);
    EXPECT_TRUE(icon.captured(1).endsWith(u"/res/QXLnk.ico"_s));
    EXPECT_TRUE(QFile::exists(icon.captured(1))) << qPrintable(icon.captured(1));
}

// The link menu's shortcut carries the caret's place: following it, from a click or from a new
// start, lands on the anchor's line; a deleted anchor leaves the caret where opening put it.
TEST_F(MemoLinkMakingTest, AShortcutWithTheCaretsPlaceLandsOnTheAnchorAfterReopening)
{
    const QString id = textMemo();
    const QString other = program.newTextMemo();
    program.clickNode(id);
    program.editor().setSelStart(16); // in "Zweite Zeile"
    const QString path = answerShortcutDialog(u"Zweite"_s);
    program.clickMenuItem(program.mainBars(), u"SubLink"_s, u"SetBookmarkAsFileKtx"_s);
    const QString link = linkOfShortcut(path + u".desktop"_s);
    ASSERT_FALSE(link.isEmpty());
    EXPECT_EQ(proposed, memo().aktNode.Text); // nothing was selected
    program.editor().setSelStart(0);          // only the link brings the caret back

    program.restart();
    program.clickNode(other);
    program.editor().setSelStart(0);
    program.mainWindow().Jump2BookmarkHook(link, /*fromOutside*/ false);
    EXPECT_EQ(memo().aktNode.DataKey, id);
    EXPECT_EQ(caretLine(program.editor()), 1);
    EXPECT_TRUE(program.editor().hasFocus());

    // The anchor removed: the link opens the memo and the caret stays.
    platform::TextControl &editor = program.editor();
    const QString anchor = MemoLinkJump::Link::Read(link).position;
    ASSERT_TRUE(editor.fieldGoTo(platform::TextControl::FieldLinkTarget, anchor));
    editor.setSelLength(1);
    editor.setSelText(QString());
    program.clickNode(other); // saved on leaving
    program.clickNode(id);
    const int opened = editor.selStart();
    program.clickNode(other);
    program.mainWindow().Jump2BookmarkHook(link, /*fromOutside*/ false);
    EXPECT_EQ(memo().aktNode.DataKey, id);
    EXPECT_EQ(editor.selStart(), opened);
    EXPECT_EQ(program.storedText(id).trimmed(), ThreeLines);
}

// A memo database deep in folders gives a link longer than the old 254-byte hand-over.
TEST(MemoLinkHandOver, ASecondStartHandsOverALongLinkWholeAndLandsOnTheAnchor)
{
    // SQLite takes paths of up to 511 bytes, and its journal's name ("-journal" more) is one:
    // the folders go as deep as that leaves room for, whatever the length of TMPDIR.
    constexpr qsizetype MaxDatabasePath = 480;
    const QString fileName = u"/Notizen.qxr"_s;
    QTemporaryDir dir;
    QString deep = dir.path();
    for (int i = 0;; ++i) {
        const QString folder = u"/Ordner mit einem recht langen Namen %1"_s.arg(i);
        if (deep.size() + folder.size() + fileName.size() > MaxDatabasePath)
            break;
        deep += folder;
    }
    const QString database = deep + fileName;
    ASSERT_GT(database.size(), 400) << "TMPDIR is too long for a memo database this deep: "
                                    << qPrintable(dir.path());
    ASSERT_TRUE(QDir().mkpath(deep));
    ASSERT_TRUE(QFile::copy(test::binDir() + u"/res/mem.tpl"_s, database));
    QFile::setPermissions(database, QFile::ReadOwner | QFile::WriteOwner);
    test::RunningProgram program({/*autoSave*/ true, {}, database, {}});
    const QString id = program.newTextMemo();
    program.editor().setText(ThreeLines);
    program.editor().setSelStart(30); // in the second line
    const std::optional<MemoLinkMaking::MadeLink> made = MemoLinkMaking::Build(program.memoWindow(),
                                                                               false,
                                                                               false);
    ASSERT_TRUE(made);
    program.editor().setSelStart(0); // only the link brings the caret back
    EXPECT_GT(made->link.toUtf8().size(), 400);
    const QString other = program.newTextMemo();
    program.clickNode(other);
    EXPECT_EQ(program.secondStart({made->link}), 0);
    EXPECT_EQ(program.memoWindow().aktNode.DataKey, id);
    EXPECT_EQ(caretLine(program.editor()), 1);
    EXPECT_TRUE(program.answers().shown().isEmpty());

    // An argument beyond what a hand-over carries is refused with its message, never cut.
    program.answers().answer(AnswerOk);
    EXPECT_FALSE(ModSubClass::SendToRunningInstance(QString(70000, u'x')));
    ASSERT_EQ(program.answers().shown().size(), 1);
    EXPECT_TRUE(program.answers().shown()[0].prompt.contains(u"too long"_s));
    EXPECT_EQ(program.memoWindow().aktNode.DataKey, id);
}

TEST_F(MemoLinkMakingTest, ThePreviewOfATextLinkShowsTheAnchorsLine)
{
    // Enough lines that the anchor's line is out of the preview's first view.
    QStringList lines;
    for (int i = 1; i <= 80; ++i)
        lines << u"Zeile %1"_s.arg(i);
    const QString id = program.newTextMemo();
    program.editor().setText(lines.join(u'\n'));
    QTextCursor line70(program.editor().document()->findBlockByNumber(69));
    program.editor().setSelStart(line70.position() + 3);
    const std::optional<MemoLinkMaking::MadeLink> made = MemoLinkMaking::Build(memo(), false, false);
    ASSERT_TRUE(made);
    program.editor().setSelStart(0); // only the link brings the caret back
    program.newTextMemo();
    program.editor().setText(u"Vorschau: "_s);
    auto preview = std::make_unique<frmLinkToolTip>(
            [this] { return QList<MemoSession *>{&memo()}; },
            [this](const QString &link) {
                program.mainWindow().Jump2BookmarkHook(link, /*fromOutside*/ false);
            },
            &program.mainWindow());
    preview->Init(made->link);
    ASSERT_TRUE(preview->rtfText->isVisible());
    EXPECT_EQ(caretLine(*preview->rtfText), 69);
    const QRect caret = preview->rtfText->cursorRect();
    EXPECT_TRUE(preview->rtfText->viewport()->rect().contains(caret.center()));

    // "Now go to this Memo..." lands on the anchor in the memo window.
    QTest::mouseClick(preview->hovOpen, Qt::LeftButton, {}, QPoint(5, 5));
    QCoreApplication::processEvents();
    EXPECT_EQ(memo().aktNode.DataKey, id);
    EXPECT_EQ(caretLine(program.editor()), 69);
}

// The link file for an e-mail: written to the private temp folder with its one-time notice; a
// file that cannot be written says so and nothing is delivered.
TEST_F(MemoLinkMakingTest, ALinkFileForAnEMailIsWrittenOnceExplainedAndAFailedWriteSaysSo)
{
    const QString first = textMemo();
    const QString file = Global::TempFolder + u"Quillbox Text Memo.qxkit"_s;
    program.answers().answerWith([](QDialog &dialog) {
        if (auto *tick = dialog.findChild<QAbstractButton *>(u"chkMsg"_s))
            tick->click();
        test::MsgBoxAnswers::clickResult(dialog, AnswerOk);
    });
    EXPECT_TRUE(MemoLinkMaking::SetBookmark(&memo(), true, true, MemoLinkMaking::MailFile));
    ASSERT_EQ(program.answers().shown().size(), 1);
    EXPECT_EQ(program.answers().shown()[0].title, u"A Memo Link is sent"_s);
    EXPECT_EQ(test::readFile(file),
              (u"L|M"_s + memo().DBPfad + u'|' + memo().aktDBID + u'|' + first + u"||\r\n"_s)
                      .toUtf8());
    EXPECT_EQ(Global::ReadSetting(u"MsgAgainInfoMSendLink"_s, 1).toInt(), 0);

    // The next link of the kind replaces the file, without the notice.
    const QString second = textMemo();
    EXPECT_TRUE(MemoLinkMaking::SetBookmark(&memo(), true, true, MemoLinkMaking::MailFile));
    EXPECT_EQ(program.answers().shown().size(), 1);
    EXPECT_TRUE(test::readFile(file).contains(second.toUtf8()));
    EXPECT_FALSE(test::readFile(file).contains(first.toUtf8()));

    // Something in the file's place that cannot be replaced (the tests run as root, who
    // writes into a read-only folder too): nothing is delivered, and the message says so.
    program.clickNode(MemoSchema::RootID);
    const QString folderFile = Global::TempFolder + u"Quillbox Folder.qxkit"_s;
    ASSERT_TRUE(QDir().mkdir(folderFile));
    program.answers().answer(AnswerOk);
    EXPECT_FALSE(MemoLinkMaking::SetBookmark(&memo(), true, true, MemoLinkMaking::MailFile));
    ASSERT_EQ(program.answers().shown().size(), 2);
    EXPECT_EQ(program.answers().shown()[1].title, u"No Link was produced."_s);
    EXPECT_TRUE(program.answers().shown()[1].prompt.contains(folderFile));
    EXPECT_TRUE(QFileInfo(folderFile).isDir());
}

// A link file given to a second start: the start reads it and hands its link over.
TEST_F(MemoLinkMakingTest, ASecondStartWithALinkFileLandsOnTheAnchor)
{
    const QString id = textMemo();
    program.editor().setSelStart(40); // in the third line
    const std::optional<MemoLinkMaking::MadeLink> made = MemoLinkMaking::Build(memo(), false, false);
    ASSERT_TRUE(made);
    program.editor().setSelStart(0); // only the link brings the caret back
    const QString file = folder.filePath(u"Quillbox Text Memo.qxkit"_s);
    QFile kit(file);
    ASSERT_TRUE(kit.open(QIODevice::WriteOnly));
    kit.write((made->link + u"\r\n"_s).toUtf8());
    kit.close();
    program.newTextMemo();
    EXPECT_EQ(program.secondStart({file}), 0);
    EXPECT_EQ(memo().aktNode.DataKey, id);
    EXPECT_EQ(caretLine(program.editor()), 2);
}

// A link into a server memo database that is not open opens it through the catalogue's own
// routine, then lands on the anchor.
TEST(MemoLinkOnAServer, AClosedServerDatabaseIsOpenedAndTheLinkLandsOnTheAnchor)
{
    QX_REQUIRE_PG(pg);
    test::NetworkInstallation server(pg);
    const QString login = server.newLogin(u"jörg"_s);
    admin::CatalogueSpec entry;
    entry.title = u"Büro"_s;
    entry.ownerId = server.admin().AddUser({login, u"Jörg"_s, 3, 3, false, true});
    entry.number = 12;
    ASSERT_EQ(server.admin().AddCatalogueEntry(entry), 12);
    test::RunningProgram program({/*autoSave*/ true, {}, u"-"_s, server.programFolder()});
    server.writeClientConfig(login);
    ASSERT_TRUE(Global::WriteSetting(u"AStartE1"_s, u"12|"_s + entry.title, /*isNumber*/ false));
    program.restart();
    ASSERT_TRUE(program.hasMemoWindow());

    const QString id = program.newTextMemo();
    program.editor().setText(ThreeLines);
    program.editor().setSelStart(16);
    const std::optional<MemoLinkMaking::MadeLink> made = MemoLinkMaking::Build(program.memoWindow(),
                                                                               false,
                                                                               false);
    ASSERT_TRUE(made);
    program.editor().setSelStart(0); // only the link brings the caret back
    EXPECT_TRUE(made->link.startsWith(u"L|M|12|"_s)) << qPrintable(made->link);
    const MemoLinkJump::Link read = MemoLinkJump::Link::Read(made->link);
    EXPECT_EQ(read.databasePath, QString());
    EXPECT_EQ(read.databaseId, u"12"_s);

    platform::DocumentHost &documents = *program.mainWindow().Documents;
    ASSERT_TRUE(documents.closeDocument(documents.keys().first()));
    ASSERT_FALSE(program.hasMemoWindow());
    program.mainWindow().Jump2BookmarkHook(made->link, /*fromOutside*/ false);
    ASSERT_TRUE(program.hasMemoWindow());
    EXPECT_EQ(program.memoWindow().aktDBID, u"12"_s);
    EXPECT_EQ(program.memoWindow().aktNode.DataKey, id);
    EXPECT_EQ(caretLine(program.editor()), 1);
}

TEST_F(MemoLinkMakingTest, ThePreviewOfACellLinkShowsItsSheetWithTheCellActive)
{
    program.newCalcMemo();
    G::SpreadGrid &grid = program.grid();
    grid.workbook().insertSheets(2, 1);
    grid.workbook().sheet(2).setText(3, 5, u"Ziel"_s);
    grid.workbook().setActiveSheet(2);
    grid.setActiveCell(3, 5);
    const std::optional<MemoLinkMaking::MadeLink> made = MemoLinkMaking::Build(memo(), false, false);
    ASSERT_TRUE(made);
    EXPECT_TRUE(made->link.endsWith(u"|2_5_3_5_3|"_s)) << qPrintable(made->link);
    grid.workbook().setActiveSheet(1);
    ASSERT_TRUE(memo().MemoSave(false));
    auto preview = std::make_unique<frmLinkToolTip>([this] { return QList<MemoSession *>{&memo()}; },
                                                    [](const QString &) {},
                                                    &program.mainWindow());
    preview->Init(made->link);
    ASSERT_TRUE(preview->sprGrid->isVisible());
    EXPECT_EQ(preview->sprGrid->workbook().activeSheet(), 2);
    EXPECT_EQ(preview->sprGrid->activeCol(), 3);
    EXPECT_EQ(preview->sprGrid->activeRow(), 5);
    EXPECT_EQ(preview->sprGrid->sheet().text(3, 5), u"Ziel"_s);
}

// A link with an anchor clicked where memos hold links: in a text memo and in a link cell.
TEST_F(MemoLinkMakingTest, AClickedLinkWithAnAnchorLandsOnItsLine)
{
    const QString target = textMemo();
    program.editor().setSelStart(40); // in the third line
    const std::optional<MemoLinkMaking::MadeLink> made = MemoLinkMaking::Build(memo(), false, false);
    ASSERT_TRUE(made);
    program.editor().setSelStart(0); // only the link brings the caret back

    const struct
    {
        const char *road;
        std::function<void()> click;
    } roads[] = {
            {"a link in a text memo",
             [&] {
                 program.newTextMemo();
                 platform::TextControl &editor = program.editor();
                 editor.setText(u"Siehe "_s);
                 editor.setSelStart(6);
                 ASSERT_TRUE(editor.fieldInsert(u"dort"_s));
                 editor.setFieldKind(platform::TextControl::FieldLink);
                 editor.setFieldSetting(TextLinks::LinkFieldSetting);
                 editor.setFieldData(made->link);
                 program.clickText(8);
             }},
            {"a link cell",
             [&] {
                 program.newCalcMemo();
                 program.grid().sheet().setFormula(1, 1, LinkCell::Formula(made->link, u"dort"_s));
                 program.clickCell(1, 1);
             }},
    };
    for (const auto &r : roads) {
        SCOPED_TRACE(r.road);
        r.click();
        EXPECT_EQ(memo().aktNode.DataKey, target);
        EXPECT_EQ(caretLine(program.editor()), 2);
    }
}

// Following a cell link: a single cell becomes the active cell with no block around it, a block
// is selected.
TEST_F(MemoLinkMakingTest, ACellLinkMakesItsCellActiveAndSelectsOnlyABlock)
{
    const struct
    {
        const char *name;
        int sheet;
        G::CellRange block;
        bool isBlock;
    } cases[] = {{"a single cell of sheet 2", 2, G::CellRange::cell(3, 5), false},
                 {"a block of sheet 1", 1, {4, 1, 6, 9}, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString calcId = program.newCalcMemo();
        G::SpreadGrid &grid = program.grid();
        grid.workbook().insertSheets(2, 1);
        grid.workbook().setActiveSheet(c.sheet);
        grid.setActiveCell(c.block.col, c.block.row);
        grid.setSelection(c.block);
        const std::optional<MemoLinkMaking::MadeLink> made = MemoLinkMaking::Build(memo(),
                                                                                   false,
                                                                                   false);
        ASSERT_TRUE(made);
        grid.workbook().setActiveSheet(1);
        grid.setActiveCell(1, 1);
        ASSERT_TRUE(memo().MemoSave(false)); // the second sheet
        program.newTextMemo();
        program.mainWindow().Jump2BookmarkHook(made->link, /*fromOutside*/ false);
        ASSERT_EQ(memo().aktNode.DataKey, calcId);
        G::SpreadGrid &shown = program.grid();
        EXPECT_EQ(shown.workbook().activeSheet(), c.sheet);
        EXPECT_EQ(shown.activeCol(), c.block.col);
        EXPECT_EQ(shown.activeRow(), c.block.row);
        EXPECT_EQ(shown.isBlockSelected(), c.isBlock);
        if (c.isBlock) {
            const G::CellRange selected = shown.selection();
            EXPECT_EQ(selected.col2, c.block.col2);
            EXPECT_EQ(selected.row2, c.block.row2);
        }
    }
}

// The program started with a memo link as its argument opens the link's memo database (a recent
// one: no question) and lands on the anchor.
TEST(MemoLinkStart, AStartWithALinkLandsOnTheAnchor)
{
    QTemporaryDir dir;
    const QString database = dir.filePath(u"Notizen.qxr"_s);
    ASSERT_TRUE(QFile::copy(test::binDir() + u"/res/mem.tpl"_s, database));
    QFile::setPermissions(database, QFile::ReadOwner | QFile::WriteOwner);
    QString link;
    QString id;
    {
        test::RunningProgram first({/*autoSave*/ true, {}, database, {}});
        id = first.newTextMemo();
        first.editor().setText(ThreeLines);
        first.editor().setSelStart(40); // in the third line
        const std::optional<MemoLinkMaking::MadeLink> made
                = MemoLinkMaking::Build(first.memoWindow(), false, false);
        ASSERT_TRUE(made);
        first.editor().setSelStart(0); // only the link brings the caret back
        link = made->link;
    }
    test::RunningProgram program(
            {/*autoSave*/ true, {{u"FileMRU1"_s, database + u"|1"_s}}, link, {}});
    ASSERT_TRUE(program.hasMemoWindow());
    EXPECT_EQ(program.memoWindow().DBPfad, database);
    EXPECT_EQ(program.memoWindow().aktNode.DataKey, id);
    EXPECT_EQ(caretLine(program.editor()), 2);
    EXPECT_TRUE(program.answers().shown().isEmpty());
}
