// Files, text, rich text, pictures and mails dragged from other programs onto the text editor
// and the code editor of the running program: what is asked, what lands in the memo, what is
// kept as an attachment link, and which effect the dragging program is told.
#include <core/DOSOutputs.h>
#include <core/Global.h>
#include <core/GlobalExport.h>
#include <core/GlobalMessages.h>
#include <mainwindow/CodeEditorDropTarget.h>
#include <mainwindow/frmMDI.h>
#include <memowindow/clsDragDrop.h>
#include <memowindow/frmMemo.h>
#include <platform/ado/Command.h>
#include <platform/ado/Connection.h>
#include <platform/ado/Recordset.h>
#include <platform/syntaxedit/SyntaxEdit.h>
#include <platform/textcontrol/TextControl.h>

#include <support/GridDropEvents.h>
#include <support/HostileFiles.h>
#include <support/QtGtest.h>
#include <support/RunningProgram.h>

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QMimeData>
#include <QScopeGuard>
#include <QTemporaryDir>

using namespace Qt::Literals::StringLiterals;
using namespace qx;

namespace {

// Abort, Keep and Embed answer the question asked for a dropped file; AnswerOk and AnswerNo answer
// plain message boxes. The enum is unscoped so that its values pass as the ints the answer queue
// takes.
enum { Abort = 10, Keep = 20, Embed = 30, AnswerOk = 1, AnswerNo = 7 };
// The dragging side offers every action, so the effect a test sees is the editor's own choice and
// not a limit of the source.
constexpr Qt::DropActions AllActions = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;

// Each test gets its own program with a new, empty text memo open, and a folder for the files it
// drags. Answers must be queued before a drop, as the boxes open while the drop is being handled.
// Members go in reverse order after the destructor's body: the folder first, the program last, so
// an answer queued in that body is there when the program closes.
class MemoEditorDrops : public testing::Test
{
protected:
    MemoEditorDrops()
    {
        memoId = program.newTextMemo();
        // Puts the window's time of its last drop 5000 clock units into the past, so that a test's
        // first drop does not follow closely on it. Tests with several drops repeat this before
        // each one.
        program.memoWindow().LastDragDrop = clsDragDrop::DragDropClock() - 5000;
    }
    ~MemoEditorDrops() override
    {
        // Closing the program after a drop would ask to save the memo.
        if (program.hasMemoWindow() && program.saveEnabled())
            program.answers().answer(AnswerNo);
    }

    // Writes a file into the test's folder and returns its full path; the same name again replaces
    // the content. The file is closed on return, so the program can read all of it. A failed open
    // is only an EXPECT, because ASSERT cannot be used in a function that returns a value.
    QString file(const QString &name, const QByteArray &content = {})
    {
        const QString path = dir.filePath(name);
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(content);
        return path;
    }

    // Reads the attachment links of a memo straight from the database, not from the window. Rows
    // come in the order they were written, so tests can compare the order of a drop, and paths are
    // cut to file names because the folder differs from run to run.
    QStringList linkedFiles(const QString &memo)
    {
        platform::ado::Command read(program.database(),
                                    u"SELECT Pfad FROM Memos_Links WHERE MemoID=? ORDER BY rowid"_s);
        // The id is bound as a parameter; 38 characters hold a GUID with its braces and hyphens.
        read.Parameters(read.Append(platform::ado::adVarChar, 38)).Value = memo;
        QStringList paths;
        for (platform::ado::Recordset rs = read.Execute(); !rs.IsEOF(); rs.MoveNext())
            paths.append(QFileInfo(rs.Value(0).toString()).fileName());
        return paths;
    }

    // Drag events of a scrolling editor arrive at its viewport, so they are sent there and
    // positions count from its corner.
    QWidget &textArea() { return *program.editor().viewport(); }

    // Drags the data over the editor and drops it there with the keys held: the action the
    // dragging program is told, IgnoreAction when the drop was refused.
    Qt::DropAction drop(QWidget &target,
                        const QMimeData &data,
                        QPoint at = {40, 10},
                        Qt::KeyboardModifiers keys = {})
    {
        // Enter, move and drop are sent in the order a real drag delivers them. The data is only
        // pointed to by the events and has to live until the last one is handled.
        QDragEnterEvent enter(at, AllActions, &data, Qt::LeftButton, keys);
        QApplication::sendEvent(&target, &enter);
        QDragMoveEvent move(at, AllActions, &data, Qt::LeftButton, keys);
        QApplication::sendEvent(&target, &move);
        // A refused move ends the drag: no drop event is sent, as a real source would not drop
        // there either.
        if (!move.isAccepted())
            return Qt::IgnoreAction;
        QDropEvent dropped(at, AllActions, &data, Qt::LeftButton, keys);
        // Carries the action chosen during the move into the drop, as the drag system does.
        // Without it the drop would start from Qt's default choice and the keys would not be
        // tested properly.
        dropped.setDropAction(move.dropAction());
        QApplication::sendEvent(&target, &dropped);
        // Runs what the drop left in the event queue, so that tests see the finished result.
        QCoreApplication::processEvents();
        return dropped.isAccepted() ? dropped.dropAction() : Qt::IgnoreAction;
    }

    test::RunningProgram program;
    QString memoId;
    QTemporaryDir dir;
};

// Three files in one drag need only two answers: Embed goes to the text file and Keep to the Word
// file, while the picture between them becomes a link without a question.
TEST_F(MemoEditorDrops, APictureIsKeptSilentlyWhileTextAndWordFilesAreAskedFor)
{
    // The names carry an umlaut, blanks and an apostrophe, which must come through to the question
    // and the link row unharmed.
    const QStringList files{file(u"Notiz für Jürgen.txt"_s, "Zeile aus der Datei"),
                            file(u"Foto.jpg"_s, "jpeg"),
                            file(u"O'Neil.docx"_s, "docx")};
    program.answers().answer(Embed).answer(Keep);
    test::dropOnWidget(textArea(), {40, 10}, *test::filesData(files));

    const QList<test::ShownBox> &shown = program.answers().shown();
    // Stops here if the number is wrong, as the lines below index into the list.
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0].kind, u"taskdialog"_s);
    EXPECT_TRUE(shown[0].prompt.contains(u"You have a Text File on the text field of the Memo"_s))
            << shown[0].prompt.toStdString();
    EXPECT_TRUE(shown[1].prompt.contains(u"You have a Word Document on the text field"_s));
    EXPECT_TRUE(program.editor().text().contains(u"Zeile aus der Datei"_s));
    // The picture and the Word file the user kept are links, in the order of the drop.
    EXPECT_EQ(linkedFiles(memoId), (QStringList{u"Foto.jpg"_s, u"O'Neil.docx"_s}));
    EXPECT_TRUE(program.saveEnabled());
}

// Files of a kind that could be embedded but that are no files (a FIFO, a link to an endless
// device) are refused with what they are, before any question; the files beside them in the
// same drag are asked for as always.
TEST_F(MemoEditorDrops, AFifoOrADeviceIsRefusedNamingWhatItIsBeforeAnyQuestion)
{
    // The suffixes are those of files the editor would offer to embed, so only a look at what the
    // path really is can tell them apart from Echt.txt.
    const QString fifo = dir.filePath(u"Rohr.txt"_s);
    const QString zero = dir.filePath(u"Null.docx"_s);
    test::makeFifo(fifo);
    test::makeLink(u"/dev/zero"_s, zero);
    const QString text = file(u"Echt.txt"_s, "Zeile aus der Datei");
    // Two OKs for the refusals, then Embed for the real file. In any other order of the boxes the
    // answers would land on the wrong ones.
    program.answers().answer(AnswerOk).answer(AnswerOk).answer(Embed);
    bool waited = false;
    {
        // Opening a FIFO for reading waits until somebody writes, which could hang the test. The
        // guard lives just around the drop, and its result has to be fetched before the block
        // ends.
        const test::HostileReadGuard guard(fifo);
        test::dropOnWidget(textArea(), {40, 10}, *test::filesData({fifo, zero, text}));
        waited = guard.waitedOnFifo();
    }
    EXPECT_FALSE(waited) << "the drop opened the FIFO and waited on it";

    const QList<test::ShownBox> &shown = program.answers().shown();
    ASSERT_EQ(shown.size(), 3);
    const struct
    {
        QString path;
        QString kind;
    } refused[] = {{fifo, u"is a FIFO"_s}, {zero, u"is a device"_s}};
    // The refusals are expected in the order of the drag: the FIFO first, then the link, which is
    // named by its own path and not by the device behind it.
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(refused[i].kind.toStdString());
        EXPECT_NE(shown[i].kind, u"taskdialog"_s) << "asked before it was refused";
        EXPECT_TRUE(shown[i].prompt.contains(refused[i].path)) << shown[i].prompt.toStdString();
        EXPECT_TRUE(shown[i].prompt.contains(refused[i].kind)) << shown[i].prompt.toStdString();
    }
    EXPECT_TRUE(shown[2].prompt.contains(u"You have a Text File on the text field of the Memo"_s))
            << shown[2].prompt.toStdString();
    EXPECT_TRUE(program.editor().text().contains(u"Zeile aus der Datei"_s));
    EXPECT_TRUE(linkedFiles(memoId).isEmpty());
    // All three answers were used, so no expected box was left out.
    EXPECT_EQ(program.answers().pending(), 0);
}

// The URLs repeated as text must not end up in the memo. Shift, which moves dropped text, still
// gives a copy here, since a move would let the source delete its files; Ctrl and Shift together
// give a link.
TEST_F(MemoEditorDrops, FileDragsWithTheirUrlsAsTextAreFileDropsAndTheSourceKeepsItsFiles)
{
    // One drop after the other, each with its URLs repeated as plain text, as X11 delivers
    // them; the keys may ask for a link, never for a move.
    const struct
    {
        const char *name;
        QString file;
        Qt::KeyboardModifiers keys;
        Qt::DropAction effect;
    } cases[] = {
            {"first drop", u"Foto.jpg"_s, {}, Qt::CopyAction},
            {"second drop", u"Skizze.png"_s, {}, Qt::CopyAction},
            {"Shift", u"Plan.xlsx"_s, Qt::ShiftModifier, Qt::CopyAction},
            {"Ctrl+Shift", u"Beleg.zip"_s, Qt::ControlModifier | Qt::ShiftModifier, Qt::LinkAction},
    };
    QStringList linked;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        program.memoWindow().LastDragDrop = clsDragDrop::DragDropClock() - 5000;
        const auto data = test::filesData({file(c.file)});
        // Makes sure of the premise: without text beside the URLs the test would not show which of
        // the two was taken.
        ASSERT_TRUE(data->hasText());
        EXPECT_EQ(drop(textArea(), *data, {40, 10}, c.keys), c.effect);
        // The memo stays open over all rounds, so the links add up: after the third drop three
        // names are expected, in the order dropped.
        linked.append(c.file);
        EXPECT_EQ(linkedFiles(memoId), linked);
        EXPECT_EQ(program.editor().text(), QString());
    }
}

// Four files lead to two questions. Abort leaves Brief.Doc neither embedded nor linked, Embed puts
// the text of Seite.HTX into the memo, and the spreadsheet and the memo document become links
// unasked.
TEST_F(MemoEditorDrops, ExtensionsAreComparedInAnyCaseAndSpreadsheetsAndMemoDocumentsAreKept)
{
    const QStringList files{file(u"Brief.Doc"_s),
                            file(u"Seite.HTX"_s, "<p>Netz</p>"),
                            file(u"Tabelle.xlsx"_s),
                            file(u"Memo.qxo"_s)};
    program.answers().answer(Abort).answer(Embed);
    test::dropOnWidget(textArea(), {40, 10}, *test::filesData(files));
    const QList<test::ShownBox> &shown = program.answers().shown();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_TRUE(shown[0].prompt.contains(u" Word Document"_s));
    EXPECT_TRUE(shown[1].prompt.contains(u" Website"_s));
    EXPECT_TRUE(program.editor().text().contains(u"Netz"_s));
    EXPECT_EQ(linkedFiles(memoId), (QStringList{u"Tabelle.xlsx"_s, u"Memo.qxo"_s}));
}

TEST_F(MemoEditorDrops, AKeptFileWhoseLinkRowCannotBeWrittenIsReported)
{
    // Another program took the table away under the open window.
    program.database().Execute(u"ALTER TABLE Memos_Links RENAME TO Memos_Links_away"_s);
    // The test does not depend on which buttons the error box has, so it is closed by a callback
    // instead of a fixed code.
    program.answers().answerWith([](QDialog &box) { test::MsgBoxAnswers::endHarmlessly(box); });
    test::dropOnWidget(textArea(), {40, 10}, *test::filesData({file(u"Foto.jpg"_s)}));
    // The table has to be back before linkedFiles reads it, or that query would fail as well.
    program.database().Execute(u"ALTER TABLE Memos_Links_away RENAME TO Memos_Links"_s);
    ASSERT_EQ(program.answers().shown().size(), 1);
    EXPECT_EQ(program.answers().shown().first().kind, u"msgbox"_s);
    EXPECT_TRUE(linkedFiles(memoId).isEmpty());
    EXPECT_EQ(program.editor().text(), QString());
}

// The answers go to the files one by one: Alpha is skipped, Beta and Gamma are embedded. Abort
// does not turn the skipped file into a link, so the list stays empty.
TEST_F(MemoEditorDrops, AbortForTheFirstOfThreeFilesSkipsOnlyThatFile)
{
    const QStringList files{file(u"a.txt"_s, "Alpha"),
                            file(u"b.txt"_s, "Beta"),
                            file(u"c.txt"_s, "Gamma")};
    program.answers().answer(Abort).answer(Embed).answer(Embed);
    test::dropOnWidget(textArea(), {40, 10}, *test::filesData(files));
    EXPECT_EQ(program.answers().shown().size(), 3);
    const QString text = program.editor().text();
    EXPECT_FALSE(text.contains(u"Alpha"_s));
    EXPECT_TRUE(text.contains(u"Beta"_s));
    EXPECT_TRUE(text.contains(u"Gamma"_s));
    EXPECT_TRUE(linkedFiles(memoId).isEmpty());
}

TEST_F(MemoEditorDrops, APdfWithoutTextEmbedsNothingAndSaysSo)
{
    // An extractor that writes no text, as for a scanned PDF.
    const QString extractor = DOSOutputs::PdfExtractor();
    // This command succeeds and prints nothing, so the case tested is an empty result and not a
    // failed start.
    DOSOutputs::SetPdfExtractor(u"/bin/true"_s);
    const auto restore = qScopeGuard([&] { DOSOutputs::SetPdfExtractor(extractor); });
    const QString pdf = file(u"Scan 'März'.pdf"_s, "%PDF-1.4\n%%EOF\n");
    // Embed answers the question, OK the message that follows once no text was found.
    program.answers().answer(Embed).answer(AnswerOk);
    test::dropOnWidget(textArea(), {40, 10}, *test::filesData({pdf}));
    const QList<test::ShownBox> &shown = program.answers().shown();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_TRUE(shown[0].prompt.contains(u" PDF Document"_s));
    EXPECT_EQ(shown[1].title, u"PDF import is not possible."_s);
    EXPECT_TRUE(shown[1].prompt.contains(pdf)) << shown[1].prompt.toStdString();
    EXPECT_EQ(program.editor().text(), QString());
    // The memo counts as unchanged, so the failed embedding leaves nothing to save.
    EXPECT_FALSE(program.saveEnabled());
}

// The keys change only the effect reported to the source: a move without keys or with Shift, a
// copy with Ctrl, a link with both. The text is inserted each time, hence four occurrences after
// four drops.
TEST_F(MemoEditorDrops, TheKeysChooseTheEffectOfATextDrop)
{
    const struct
    {
        const char *name;
        Qt::KeyboardModifiers keys;
        Qt::DropAction effect;
    } cases[] = {
            {"no key", {}, Qt::MoveAction},
            {"Shift", Qt::ShiftModifier, Qt::MoveAction},
            {"Ctrl", Qt::ControlModifier, Qt::CopyAction},
            {"Ctrl+Shift", Qt::ControlModifier | Qt::ShiftModifier, Qt::LinkAction},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        program.memoWindow().LastDragDrop = clsDragDrop::DragDropClock() - 5000;
        EXPECT_EQ(drop(textArea(), *test::textData(u"Grüße "_s), {40, 10}, c.keys), c.effect);
    }
    EXPECT_EQ(program.editor().text().count(u"Grüße"_s), 4);
}

TEST_F(MemoEditorDrops, ADropBelowTheLastLineLandsAtTheEnd)
{
    program.typeText(u"Erste Zeile"_s);
    // Puts the cursor at the start. If the text went to the cursor and not to the place of the
    // drop, it would come out in front of the line.
    program.editor().setSelStart(0);
    // Four pixels above the lower edge of the viewport, far below the single line of text.
    const QPoint below(40, textArea().height() - 4);
    EXPECT_EQ(drop(textArea(), *test::textData(u" und Schluss"_s), below), Qt::MoveAction);
    EXPECT_EQ(program.editor().text(), u"Erste Zeile und Schluss"_s);
}

TEST_F(MemoEditorDrops, WhileTheEditorIsSwitchedOffItsFrameTakesTheDropAndSwitchesItOn)
{
    // As while the program is in the background.
    platform::TextControl &editor = program.editor();
    // A disabled widget gets no drag events in Qt; they go to its parent. The test therefore sends
    // them to the frame itself.
    editor.setEnabled(false);
    QWidget &frame = *program.memoWindow().fraRTF;
    // The same spot as in the other drops, but counted from the frame's corner, as the events now
    // go there. mapTo needs the frame to be an ancestor of the viewport.
    const QPoint at = editor.viewport()->mapTo(&frame, QPoint(40, 10));
    EXPECT_EQ(drop(frame, *test::textData(u"von außen"_s), at), Qt::MoveAction);
    EXPECT_EQ(editor.text(), u"von außen"_s);
    EXPECT_TRUE(editor.isEnabled());
}

// The lock comes on in the middle of a drag. The marker shown on entering has to vanish with the
// next move, and that move has to be refused.
TEST_F(MemoEditorDrops, UnderTheDocumentLockNoMarkerShowsAndNothingIsTaken)
{
    program.typeText(u"Gesperrt"_s);
    auto *marker = program.memoWindow().findChild<QFrame *>(u"shapeTextFrame"_s);
    ASSERT_TRUE(marker);
    // After typing, the cursor stands behind the last letter; 20 pixels to its left is on the word
    // itself.
    const QPoint onText = program.editor().cursorRect().center() - QPoint(20, 0);
    const auto text = test::textData(u"neu"_s);
    // Enter and move are sent by hand, because drop() runs through all steps at once and leaves no
    // room to set the lock between them.
    QDragEnterEvent enter(onText, AllActions, text.get(), Qt::LeftButton, {});
    QApplication::sendEvent(&textArea(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    EXPECT_FALSE(marker->isHidden());

    program.memoWindow().DokLockMode = 1;
    QDragMoveEvent move(onText, AllActions, text.get(), Qt::LeftButton, {});
    QApplication::sendEvent(&textArea(), &move);
    EXPECT_FALSE(move.isAccepted());
    EXPECT_TRUE(marker->isHidden());
    // A whole new drag under the lock is refused too. As the move is not accepted, drop() returns
    // before sending a drop event.
    EXPECT_EQ(drop(textArea(), *text, onText), Qt::IgnoreAction);
    EXPECT_EQ(program.editor().text(), u"Gesperrt"_s);
    // Lifted again so that the fixture closes the program without the lock.
    program.memoWindow().DokLockMode = 0;
}

TEST_F(MemoEditorDrops, PicturesAndMetafilesAreRefusedSoTheSourceKeepsThem)
{
    QMimeData bitmapWithText;
    // The text beside the picture must not be taken in its place; the whole drag is refused.
    bitmapWithText.setText(u"Bildunterschrift"_s);
    bitmapWithText.setData(u"image/png"_s, "png");
    QMimeData metafile;
    metafile.setData(u"image/x-wmf"_s, "\xD7\xCD\xC6\x9A");
    EXPECT_EQ(drop(textArea(), bitmapWithText), Qt::IgnoreAction);
    EXPECT_EQ(drop(textArea(), metafile), Qt::IgnoreAction);
    EXPECT_EQ(program.editor().text(), QString());
    // Together with the empty text this shows that the refusal left the memo untouched and not
    // merely empty.
    EXPECT_FALSE(program.saveEnabled());
}

TEST_F(MemoEditorDrops, RichTextGoesIntoATextMemoAsTheDocumentItIs)
{
    // The conversion needs an installed LibreOffice; without one the test is skipped and does not
    // fail.
    if (Global::OfficeProgram().isEmpty())
        GTEST_SKIP() << "rich text is read through LibreOffice";
    QMimeData rich;
    // The plain text differs from the rich text on purpose, so the result tells which of the two
    // formats was used.
    rich.setText(u"schlicht"_s);
    rich.setData(u"text/rtf"_s, "{\\rtf1\\ansi {\\b Fett} und normal\\par}");
    EXPECT_EQ(drop(textArea(), rich), Qt::MoveAction);
    const QString text = program.editor().text();
    EXPECT_TRUE(text.contains(u"Fett und normal"_s)) << text.toStdString();
    EXPECT_FALSE(text.contains(u"schlicht"_s));
}

// A code memo never asks whether to embed, even for a text file. The links belong to the code memo
// made here, so they are looked up under its id and not under the fixture's memoId.
TEST_F(MemoEditorDrops, FilesDroppedOnACodeMemoAreLinkedWithoutAQuestion)
{
    const QString code = program.newCodeMemo(u"Abfrage"_s);
    const QStringList files{file(u"a.txt"_s, "Alpha"), file(u"Plan.docx"_s)};
    EXPECT_EQ(test::dropOnWidget(*program.codeEditor().viewport(),
                                 {20, 10},
                                 *test::filesData(files)),
              Qt::CopyAction);
    EXPECT_TRUE(program.answers().shown().isEmpty());
    EXPECT_EQ(linkedFiles(code), (QStringList{u"a.txt"_s, u"Plan.docx"_s}));
    EXPECT_EQ(program.codeEditor().text(), QString());
}

TEST_F(MemoEditorDrops, ATextDropOnACodeMemoRunsThroughTheDropTargetModule)
{
    program.newCodeMemo(u"Abfrage"_s);
    // Without this check the drop could succeed on the way that works without the module, and the
    // test would say nothing about the module.
    EXPECT_TRUE(program.mainWindow().dropTarget().runsThroughTheLibrary());
    // Any effect but a refusal will do; what matters is that the text arrives.
    EXPECT_NE(test::dropOnWidget(*program.codeEditor().viewport(),
                                 {20, 10},
                                 *test::textData(u"SELECT 1;"_s)),
              Qt::IgnoreAction);
    EXPECT_TRUE(program.codeEditor().text().contains(u"SELECT 1;"_s));
    EXPECT_TRUE(program.answers().shown().isEmpty());
}

TEST_F(MemoEditorDrops, ACodeMemoWithoutTheEditRightTakesNoFilesAndNoText)
{
    const QString code = program.newCodeMemo(u"Abfrage"_s);
    frmMemo &memo = program.memoWindow();
    // The right and the editor's read-only state are two separate switches, and both are set here
    // by hand.
    memo.rEdit = false;
    program.codeEditor().setReadOnly(true);
    QWidget &area = *program.codeEditor().viewport();
    EXPECT_EQ(test::dropOnWidget(area, {20, 10}, *test::filesData({file(u"a.txt"_s)})),
              Qt::IgnoreAction);
    EXPECT_EQ(test::dropOnWidget(area, {20, 10}, *test::textData(u"DROP TABLE x;"_s)),
              Qt::IgnoreAction);
    // Also when a drop reaches the window past the editor's own refusal.
    DroppedData data;
    data.files = {file(u"b.txt"_s)};
    // Calls the window's handler directly, so the editor has no chance to refuse first. The window
    // has to check the right itself and report 0, no effect.
    EXPECT_EQ(memo.OLEDragDropAllround(data, Qt::MoveAction, 0), 0);
    EXPECT_TRUE(linkedFiles(code).isEmpty());
    EXPECT_EQ(program.codeEditor().text(), QString());
    memo.rEdit = true;
}

// A mail file is neither asked about nor linked as other files are: its subject and text are
// written into the memo that is open.
TEST_F(MemoEditorDrops, ADroppedMailGoesToTheMailImport)
{
    const QString mail = file(u"Anfrage.eml"_s, "Subject: Anfrage\r\n\r\nText der Mail\r\n");
    test::dropOnWidget(textArea(), {40, 10}, *test::filesData({mail}));
    // One more pass through the event queue, for work of the import that is still waiting after
    // the drop.
    QCoreApplication::processEvents();
    EXPECT_TRUE(program.answers().shown().isEmpty());
    const QString text = program.editor().text();
    EXPECT_TRUE(text.contains(u"Anfrage"_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"Text der Mail"_s)) << text.toStdString();
    EXPECT_TRUE(program.saveEnabled()) << "the mail went into the open memo, left to be saved";
    EXPECT_TRUE(linkedFiles(memoId).isEmpty());
}

} // namespace

// The module is a help and not a requirement: without it the code editor has to take typed and
// dropped text all the same.
TEST(CodeMemoWithoutDropTargetModule, TheCodeEditorStillTakesTypingAndDrops)
{
    // Declared before the program, so the folder is removed only after the program has ended.
    QTemporaryDir programFolder;
    test::RunningProgram::Start start;
    start.programFolder = programFolder.path();
    // The callback takes the library out of the program folder during the start, so that it is
    // gone when the window looks for it.
    test::RunningProgram program(start, [&](const QString &) {
        QFile::remove(programFolder.filePath(u"libcarrywell.so"_s));
    });
    program.newCodeMemo(u"Abfrage"_s);
    // Makes sure that the module is really not in use; otherwise the rest would test the usual
    // way.
    EXPECT_FALSE(program.mainWindow().dropTarget().runsThroughTheLibrary());
    program.typeCode(u"SELECT 2;"_s);
    EXPECT_EQ(program.codeEditor().text(), u"SELECT 2;"_s);
    EXPECT_NE(test::dropOnWidget(*program.codeEditor().viewport(),
                                 {20, 10},
                                 *test::textData(u"SELECT 1;"_s)),
              Qt::IgnoreAction);
    EXPECT_TRUE(program.codeEditor().text().contains(u"SELECT 1;"_s));
    // Saves the changes so that closing the program does not ask about them. This test stands
    // outside the fixture, whose destructor would have queued a No.
    program.click(program.memoBars(), u"Save"_s);
}
