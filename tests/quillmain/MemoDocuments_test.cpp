// Memo documents (".qxo") from the window: the editors' export, the file menu's import, and the
// questions and messages on the way.
#include <core/Global.h>
#include <database/MemoSchema.h>
#include <features/archive/MemoDocument.h>
#include <mainwindow/frmMDI.h>
#include <memowindow/frmMemo.h>
#include <platform/ado/Connection.h>
#include <platform/ado/Recordset.h>
#include <platform/grid/Sheet.h>
#include <platform/grid/SpreadGrid.h>
#include <platform/grid/Workbook.h>
#include <platform/syntaxedit/SyntaxEdit.h>
#include <platform/textcontrol/TextControl.h>
#include <platform/zip/ZipContainer.h>
#include <support/MsgBoxAnswers.h>
#include <support/RunningProgram.h>

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QTemporaryDir>
#include <functional>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace qx;

namespace {

// The numbers are the results IDYES, IDOK and IDNO of a Windows message box. Answers are handed
// over as plain ints, so the value alone ties an answer to its button.
constexpr int AnswerYes = 6;
constexpr int AnswerOk = 1;
constexpr int AnswerNo = 7;

// Exports whichever memo is current in the window, so a test has to select or make the memo first.
// The click runs the whole command: callers look for the file at path right after this returns.
void exportCurrentMemo(test::RunningProgram &program, const QString &path)
{
    // The path has to be queued before the click, because the file dialog opens and is answered
    // while the click is still running.
    program.answers().chooseFile(path);
    program.clickMenuItem(program.mainBars(), u"SubExport"_s, u"ExportMemo"_s);
}

// The boxes after the file dialog get the answers, in their order.
void importDocument(test::RunningProgram &program, const QString &path, QList<int> answers = {})
{
    // Answers are used up in the order they were queued. The file choice therefore comes first,
    // then one code per box; with no codes the import is expected to ask nothing.
    program.answers().chooseFile(path);
    for (const int code : answers)
        program.answers().answer(code);
    program.clickMenuItem(program.mainBars(), u"SubImport"_s, u"ImportDoc"_s);
}

// How often a window became the active one.
struct ActivationCount final : QObject
{
    // The count starts with the construction, so activations from before are not in it. Declare it
    // after the program it watches: it then goes first, and Qt drops a destroyed filter from the
    // window by itself.
    explicit ActivationCount(QWidget &window) { window.installEventFilter(this); }
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::WindowActivate)
            ++count;
        // Returning false passes the event on, so the window behaves as if nobody were counting.
        return false;
    }
    int count = 0;
};

// Makes the stored form of a text memo with an editor of its own, without a running program. Tests
// can so put known content, whole or cut short, into a document they write themselves.
QByteArray textMemoContent(const QString &text)
{
    platform::TextControl editor;
    editor.setText(text);
    return editor.saveToMemory(platform::TextControl::FormatStorageUnicode);
}

} // namespace

// Makes, saves, exports and re-imports one memo per kind. The original is still in the database,
// so the import meets its id again and has to ask; Yes must give a second memo with a new id, "
// (Copy)" in the title and the same content.
TEST(MemoDocuments, EachKindOfMemoComesBackAsItsCopyAfterTheDuplicateQuestion)
{
    const struct
    {
        const char *name;
        std::function<QString(test::RunningProgram &)> make; // the memo, typed into and saved
        // Only the beginning of the ZIP archive comment is compared, so what follows the number
        // may change without breaking the test.
        QByteArray commentStart;
        // The title of the box. A code memo is announced with the same words as a text memo; only
        // the calculation memo has its own.
        QString question;
        std::function<QString(test::RunningProgram &)> shown; // what the copy shows
        QString expected;
    } cases[] = {
            {"code memo",
             [](test::RunningProgram &p) {
                 const QString id = p.newCodeMemo(u"Übersicht €"_s);
                 p.typeCode(u"int zähler = 1;"_s);
                 return id;
             },
             "100210",
             u"That Text Memo already exists"_s,
             [](test::RunningProgram &p) { return p.codeEditor().text(); },
             u"int zähler = 1;"_s},
            {"calculation memo",
             [](test::RunningProgram &p) {
                 // The id is taken before anything is typed and is later compared with that of the
                 // copy.
                 const QString id = p.newCalcMemo(u"Kassenbuch März"_s);
                 p.typeIntoCell(1, 1, u"42"_s);
                 return id;
             },
             "100150",
             u"That Calculation Memo already exists"_s,
             [](test::RunningProgram &p) { return p.grid().sheet().text(1, 1); },
             u"42"_s},
            {"text memo",
             [](test::RunningProgram &p) {
                 const QString id = p.newTextMemo();
                 p.typeText(u"Grüße aus Köln"_s);
                 return id;
             },
             "100100",
             u"That Text Memo already exists"_s,
             [](test::RunningProgram &p) { return p.editor().text().trimmed(); },
             u"Grüße aus Köln"_s},
    };
    // Each kind gets a fresh folder and a fresh program, so the only duplicate the import can find
    // is the memo exported in the same round.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        test::RunningProgram program;
        const QString id = c.make(program);
        program.click(program.memoBars(), u"Save"_s);
        // Read after saving, since the text memo is made without a title here. The file takes this
        // title as its name, and the copy's title is then checked against it.
        const QString title = program.memoWindow().aktNode.Text;
        const QString file = dir.filePath(title + u".qxo"_s);
        exportCurrentMemo(program, file);
        ASSERT_TRUE(QFileInfo::exists(file));
        EXPECT_TRUE(platform::zip::ArchiveComment(file).startsWith(c.commentStart));

        importDocument(program, file, {AnswerYes});
        EXPECT_EQ(program.answers().shown().last().title, c.question);
        // A reference to the window's current node, which is the copy once the import has
        // returned. Selecting another memo would change what it shows.
        const MemoNode &made = program.memoWindow().aktNode;
        EXPECT_NE(made.DataKey, id);
        EXPECT_EQ(made.Text, title + u" (Copy)"_s);
        EXPECT_EQ(c.shown(program), c.expected);
        EXPECT_FALSE(program.saveEnabled()) << "stored before the import returns";
    }
}

TEST(MemoDocuments, TheDuplicateQuestionComesWithTheWindowOfTheMemoRestoredAndInFront)
{
    QTemporaryDir dir;
    test::RunningProgram program;
    const QString id = program.newTextMemo();
    program.typeText(u"Einmal"_s);
    program.click(program.memoBars(), u"Save"_s);
    const QString file = dir.filePath(u"Einmal.qxo"_s);
    exportCurrentMemo(program, file);
    // Leaves the memo before the import. Otherwise it would still be selected, and the check that
    // the question brings it up would hold without the import doing anything.
    program.clickNode(MemoSchema::RootID);
    program.mainWindow().showMinimized();
    // Lets the events of the minimizing run out before the counter is attached, so that they are
    // not taken for an activation by the import.
    QCoreApplication::processEvents();
    ActivationCount activations(program.mainWindow());

    bool restored = false;
    int activatedBeforeTheBox = 0;
    QString selected;
    program.answers().chooseFile(file);
    // The state is read while the box is open, because after the answer it could no longer be told
    // what the user saw with the question. The callback also has to close the box, here with No,
    // or the import would not go on.
    program.answers().answerWith([&](QDialog &dialog) {
        restored = !program.mainWindow().isMinimized() && program.mainWindow().isVisible();
        activatedBeforeTheBox = activations.count;
        selected = program.memoWindow().aktNode.DataKey;
        test::MsgBoxAnswers::clickResult(dialog, AnswerNo);
    });
    // Clicked directly, because importDocument only queues fixed codes and this box is answered by
    // the callback above.
    program.clickMenuItem(program.mainBars(), u"SubImport"_s, u"ImportDoc"_s);
    EXPECT_EQ(program.answers().shown().last().prompt,
              u"Would you like to create a duplicate in the same folder now?"_s);
    EXPECT_TRUE(restored);
    EXPECT_GE(activatedBeforeTheBox, 1);
    EXPECT_EQ(selected, id) << "the existing memo is shown with the question";
    EXPECT_EQ(Global::CurrentMemoWindow, &program.memoWindow());
}

// Asks for the stored text under the copy's id instead of reading the editor, which could show the
// code although the database lacks it.
TEST(MemoDocuments, AStoredCodeCopyHoldsTheCode)
{
    QTemporaryDir dir;
    test::RunningProgram program;
    program.newCodeMemo(u"Übersicht €"_s);
    program.typeCode(u"int zähler = 1;"_s);
    program.click(program.memoBars(), u"Save"_s);
    const QString file = dir.filePath(u"Übersicht €.qxo"_s);
    exportCurrentMemo(program, file);
    importDocument(program, file, {AnswerYes});
    EXPECT_EQ(program.storedText(program.memoWindow().aktNode.DataKey), u"int zähler = 1;"_s);
}

// The id in a document comes from outside. A braced GUID that is still free is kept; anything else
// gives way to a new GUID, while title and text arrive unchanged in both cases.
TEST(MemoDocuments, AForeignDocumentKeepsOnlyAnIdThatIsAGuid)
{
    const QString guid = u"{0A1B2C3D-0000-1111-2222-333344445555}"_s;
    const struct
    {
        const char *name;
        QString id;
        bool kept;
    } cases[] = {
            {"its own GUID", guid, true},
            {"SQL text", u"x') OR 1=1; DROP TABLE Memo; --"_s, false},
    };
    QTemporaryDir dir;
    test::RunningProgram program;
    program.newTextMemo();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Both rounds use the same file name, so the second overwrites the first. The title comes
        // from the name without its suffix, and two memos may bear the same one.
        const QString file = dir.filePath(u"Grüße an Zoë.qxo"_s);
        ASSERT_TRUE(MemoDocument::Write(file,
                                        {c.id, MemoDocument::TextMemo, u"Ann"_s, {2026, 12, 5}},
                                        textMemoContent(u"Grüße aus Köln"_s),
                                        nullptr));
        // The list of shown dialogs grows over both rounds, and the file dialog counts as one
        // entry, so the difference is compared and not the size.
        const qsizetype before = program.answers().shown().size();
        importDocument(program, file);
        // The file dialog alone: no question for an id the database does not hold.
        EXPECT_EQ(program.answers().shown().size(), before + 1);
        const MemoNode &made = program.memoWindow().aktNode;
        EXPECT_EQ(made.Text, u"Grüße an Zoë"_s);
        // Compares two truths: for the GUID the ids must be equal, for the SQL text they must
        // differ.
        EXPECT_EQ(made.DataKey == c.id, c.kept);
        EXPECT_TRUE(MemoDocument::IsBracedGuid(made.DataKey));
        EXPECT_EQ(program.storedText(made.DataKey).trimmed(), u"Grüße aus Köln"_s);
    }
}

// Covers two stages of refusal: a proper document of a kind the import does not take, and a file
// that is no ZIP container at all. Each has its own message title.
TEST(MemoDocuments, RefusedDocumentsSayWhyAndMakeNoMemo)
{
    QTemporaryDir dir;
    const QString guid = u"{0A1B2C3D-0000-1111-2222-333344445599}"_s;
    const QString pdf = dir.filePath(u"Scan.qxo"_s);
    ASSERT_TRUE(MemoDocument::Write(pdf, {guid, MemoDocument::PdfMemo, {}, {}}, "%PDF", nullptr));
    const QString plain = dir.filePath(u"Plain.qxo"_s);
    {
        // The inner block closes the file, so its bytes are on disk before the program opens it.
        QFile file(plain);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a zip");
    }
    const struct
    {
        const char *name;
        QString file;
        QString title;
    } cases[] = {
            {"PDF memo", pdf, u"Invalid Memo Format."_s},
            {"no zip", plain, u"Document can not be opened."_s},
    };
    test::RunningProgram program;
    const QString current = program.newTextMemo();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        importDocument(program, c.file, {AnswerOk});
        ASSERT_FALSE(program.answers().shown().isEmpty());
        EXPECT_EQ(program.answers().shown().last().title, c.title);
        // An imported memo becomes the current one, as the tests above show; an unchanged id
        // therefore means that none was made.
        EXPECT_EQ(program.memoWindow().aktNode.DataKey, current);
    }
}

// A document whose text or calculation content is damaged: the message says so and the
// database is as it was, without an empty memo.
TEST(MemoDocuments, ADocumentWithDamagedContentChangesNothingInTheDatabase)
{
    QByteArray text = textMemoContent(u"Grüße aus Köln"_s);
    // Only the content is cut in half. The container is written around it afterwards and stays
    // whole, so the import gets past opening the document and fails on reading the memo.
    text.truncate(text.size() / 2);
    QByteArray calc = [] {
        platform::grid::Workbook book;
        book.sheet(book.activeSheet()).setText(1, 1, u"Summe"_s);
        return book.save();
    }();
    calc.truncate(calc.size() / 2);
    const struct
    {
        const char *name;
        int type;
        QByteArray content;
    } cases[] = {{"text memo", MemoDocument::TextMemo, text},
                 {"calculation memo", MemoDocument::CalcMemo, calc}};
    QTemporaryDir dir;
    test::RunningProgram program;
    const QString current = program.newTextMemo();
    // Runs the query anew at each call, so it can be compared before and after an import.
    const auto rows = [&] {
        return program.database().Execute(u"SELECT COUNT(*) FROM Memos"_s).Value(0).toInt();
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = dir.filePath(u"Beschädigt "_s + QString::fromLatin1(c.name)
                                          + u".qxo"_s);
        // Both rounds use the same id. That raises no duplicate question only because the first
        // round leaves no row behind.
        ASSERT_TRUE(
                MemoDocument::Write(file,
                                    {u"{0A1B2C3D-0000-1111-2222-333344445577}"_s, c.type, {}, {}},
                                    c.content,
                                    nullptr));
        const int before = rows();
        importDocument(program, file, {AnswerOk});
        ASSERT_FALSE(program.answers().shown().isEmpty());
        EXPECT_TRUE(program.answers().shown().last().prompt.startsWith(
                u"The content of the memo could not be read; no memo was made"_s))
                << program.answers().shown().last().prompt.toStdString();
        EXPECT_EQ(rows(), before);
        EXPECT_EQ(program.memoWindow().aktNode.DataKey, current);
    }
}
