// A cell typed into whose editor is still open when the user turns to another command: the
// typed text goes into its cell first, so the command works on it (a link takes it as its
// title, the printout and the export hold it), closing asks about it, and Undo after the
// command brings back the cell as the typing left it.
#include <editors/calc/LinkCell.h>
#include <features/details/LimitedTextEdit.h>
#include <features/details/frmKommentar.h>
#include <features/printing/frmPrintPrevSpr.h>
#include <memosession/MemoContent.h>
#include <memowindow/frmMemo.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/grid/SpreadGrid.h>
#include <platform/print/PreviewPane.h>

#include "CalcMemoMenuTest.h"

#include <support/GridDropEvents.h>
#include <support/OpenedAddresses.h>
#include <support/QtGtest.h>
#include <support/RunningProgram.h>
#include <support/TestFiles.h>

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

using namespace Qt::Literals::StringLiterals;
using namespace qx;
namespace G = qx::platform::grid;

namespace {

enum { AnswerYes = 6, AnswerNo = 7 };

// Differs from the "alt" that SetUp saves, so a check can tell the typed state of the cell from
// the stored one.
const QString Typed = u"getippt"_s;

// Answers a file dialog, for saving as well as for choosing a picture. The path is captured by
// value because the action runs later, when the dialog opens. The dialog needs a line edit named
// fileNameEdit.
test::MsgBoxAnswers::Action saveAs(const QString &path)
{
    return [path](QDialog &dialog) {
        dialog.findChild<QLineEdit *>(u"fileNameEdit"_s)->setText(path);
        dialog.done(QDialog::Accepted);
    };
}

// Turns the print dialog's own printer to a PDF file before accepting, so the printing that
// follows writes there and its text can be read back.
test::MsgBoxAnswers::Action printInto(const QString &pdf)
{
    return [pdf](QDialog &dialog) {
        QPrinter &printer = *static_cast<QPrintDialog &>(dialog).printer();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        dialog.done(QDialog::Accepted);
    };
}

// Typed into the cell without Enter: the editor stays open.
void typeWithoutEnter(test::RunningProgram &program, int col, int row, const QString &text)
{
    program.clickCell(col, row);
    // The focus widget is asked for again with each character, since the focus can move into the
    // cell's editor once typing has opened it.
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_unknown, QString(c), {});
    QCoreApplication::processEvents();
    // Without an open editor the tests would prove nothing. A failed ASSERT here leaves only this
    // helper, not the test that called it.
    ASSERT_TRUE(program.grid().isEditing());
}

// Each test starts with "alt" saved in cell (2, 2) and the typed text only in the open editor. It
// then runs one command and checks three things as needed: the editor is closed, the cell has the
// typed text, and Undo stops at the right step.
class CalcMemoOpenCellEditor : public test::CalcMemoMenuTest
{
protected:
    void SetUp() override
    {
        id = program.newCalcMemo(u"Offen"_s);
        program.typeIntoCell(2, 2, u"alt"_s);
        // Saved before the typing, so that the open editor's text is the only change the memo has.
        program.pressKey(QKeySequence::Save);
        typeWithoutEnter(program, 2, 2, Typed);
    }
    void expectTypedTextSaved()
    {
        // Reads the text back from the database, so a text that reached only the sheet would not
        // pass.
        program.pressKey(QKeySequence::Save);
        EXPECT_TRUE(program.storedText(id).contains(Typed)) << program.storedText(id).toStdString();
    }

    QString id;
    QTemporaryDir dir;
};

} // namespace

TEST_F(CalcMemoOpenCellEditor, AWebLinkTakesTheTypedTextAsTitleAndUndoGivesItBack)
{
    const QString shownTitle = insertWebLink(u"https://example.org"_s);
    EXPECT_EQ(shownTitle, Typed);
    EXPECT_FALSE(program.grid().isEditing());
    EXPECT_EQ(sheet().formula(2, 2), u"url(\"https://example.org\",\"getippt\")"_s);
    // Typing and link are two steps: the first Undo takes the link and leaves the typed text, the
    // second goes back to "alt".
    undo();
    EXPECT_TRUE(sheet().formula(2, 2).isEmpty());
    EXPECT_EQ(sheet().text(2, 2), Typed);
    undo();
    EXPECT_EQ(sheet().text(2, 2), u"alt"_s);
}

TEST_F(CalcMemoOpenCellEditor, TheDateTimeAndStampReplaceTheTypedTextAndUndoGivesItBack)
{
    for (const char *key : {"InsertDate", "InsertTime", "TimeStamp"}) {
        SCOPED_TRACE(key);
        menu(u"mnuInsert"_s, QString::fromLatin1(key));
        EXPECT_FALSE(program.grid().isEditing());
        EXPECT_NE(sheet().text(2, 2), Typed);
        undo();
        EXPECT_EQ(sheet().text(2, 2), Typed);
        EXPECT_EQ(sheet().format(2, 2).type, G::CellType::Edit);
        // The last round leaves the editor open too, so the Save after the loop has to take the
        // text out of it.
        typeWithoutEnter(program, 2, 2, Typed); // open again for the next one
    }
    expectTypedTextSaved();
}

TEST_F(CalcMemoOpenCellEditor, ACommentGoesOnTheCellWithItsTypedTextAndUndoTakesOnlyTheComment)
{
    program.answers().answerWith([](QDialog &dialog) {
        auto &comment = static_cast<frmKommentar &>(dialog);
        comment.txt->setPlainText(u"Notiz"_s);
        QTest::mouseClick(comment.cmdAction[1], Qt::LeftButton);
    });
    menu(u"mnuInsert"_s, u"CellTipAdd"_s);
    EXPECT_FALSE(program.grid().isEditing());
    EXPECT_EQ(sheet().text(2, 2), Typed);
    // Only the end is compared, as the note may have other text in front of what was typed in the
    // dialog.
    EXPECT_TRUE(sheet().note(2, 2).endsWith(u"Notiz"_s));
    undo();
    EXPECT_TRUE(sheet().note(2, 2).isEmpty());
    EXPECT_EQ(sheet().text(2, 2), Typed);
    expectTypedTextSaved();
}

TEST_F(CalcMemoOpenCellEditor, APageBreakKeepsTheTypedTextAndUndoTakesOnlyTheBreak)
{
    menu(u"mnuInsert"_s, u"PageBreak"_s);
    EXPECT_FALSE(program.grid().isEditing());
    EXPECT_EQ(sheet().text(2, 2), Typed);
    EXPECT_TRUE(sheet().rowPageBreak(2));
    EXPECT_TRUE(sheet().columnPageBreak(2));
    undo();
    EXPECT_FALSE(sheet().rowPageBreak(2));
    EXPECT_EQ(sheet().text(2, 2), Typed);
    expectTypedTextSaved();
}

TEST_F(CalcMemoOpenCellEditor, APictureReplacesTheTypedTextAndUndoGivesItBack)
{
    const QString path = dir.filePath(u"bild.png"_s);
    test::writeFile(path, test::pngPicture(40, 20));
    // Noted before the picture goes in, because Undo has to restore the column width and row
    // height along with the text.
    const double width = sheet().columnWidth(2), height = sheet().rowHeight(2);
    program.answers().answerWith(saveAs(path));
    menu(u"mnuInsert"_s, u"InsertImage"_s);
    EXPECT_EQ(sheet().cellType(2, 2), G::CellType::Picture);
    undo();
    EXPECT_EQ(sheet().text(2, 2), Typed);
    EXPECT_TRUE(sheet().picture(2, 2).isEmpty());
    EXPECT_EQ(sheet().columnWidth(2), width);
    EXPECT_EQ(sheet().rowHeight(2), height);
}

TEST_F(CalcMemoOpenCellEditor, ACancelledPictureLeavesTheTypedText)
{
    program.answers().answerWith([](QDialog &dialog) { dialog.reject(); });
    menu(u"mnuInsert"_s, u"InsertImage"_s);
    EXPECT_EQ(sheet().text(2, 2), Typed);
    expectTypedTextSaved();
}

// Printing, the preview's printing and the export: what they write holds the typed text.
struct OutputRoad
{
    // Becomes the last part of the test's name, so it must be unique and made of letters, digits
    // or underscores only.
    const char *name;
    const char *file;
    using Run = std::function<void(test::RunningProgram &, const QString &)>;
    Run run;
    // Turns the written file into plain text, so that one check fits PDF, CSV and web page alike.
    std::function<QString(const QString &)> read;
};

QString pdfTextOf(const QString &path)
{
    return test::pdfText(path);
}

QString fileTextOf(const QString &path)
{
    return QString::fromUtf8(test::readFile(path));
}

// The Export menu's item, the file saved as the road's path.
OutputRoad::Run exportAs(const QString &key)
{
    return [key](test::RunningProgram &program, const QString &path) {
        // The answer has to be waiting before the click, since the menu item opens the file
        // dialog.
        program.answers().answerWith(saveAs(path));
        program.clickMenuItem(program.mainBars(), u"SubExport"_s, key);
    };
}

class CalcMemoOpenCellEditorOutput
    : public CalcMemoOpenCellEditor
    , public testing::WithParamInterface<OutputRoad>
{};

const OutputRoad OutputRoads[] = {
        {"PrintFromTheFileMenu",
         "druck.pdf",
         [](test::RunningProgram &program, const QString &path) {
             program.answers().answerWith(printInto(path));
             program.clickMenuItem(program.mainBars(), u"mnuDatei"_s, u"Printing"_s);
         },
         pdfTextOf},
        {"PrintFromThePreview",
         "vorschau.pdf",
         [](test::RunningProgram &program, const QString &path) {
             // This action runs while the preview is open. It lines up the answer for the print
             // dialog, prints from the pane, and then closes the preview so that the click that
             // opened it can return.
             program.answers().answerWith([&program, path](QDialog &dialog) {
                 platform::print::PreviewPane &pane = static_cast<frmPrintPrevSpr &>(dialog).pane();
                 program.answers().answerWith(printInto(path));
                 pane.command(u"Printing"_s)->trigger();
                 pane.command(u"Close"_s)->trigger();
             });
             program.click(program.mainBars(), u"PrintPreview"_s);
         },
         pdfTextOf},
        {"ExportAsCsv", "export.csv", exportAs(u"ExportTxt"_s), fileTextOf},
        {"ExportAsWebPage", "export.htm", exportAs(u"ExportWeb"_s), fileTextOf},
};

// SetUp runs anew for every road, so each output starts from an open editor and writes into a
// temporary folder of its own.
TEST_P(CalcMemoOpenCellEditorOutput, WhatIsWrittenHoldsTheTypedText)
{
    const QString path = dir.filePath(QString::fromLatin1(GetParam().file));
    GetParam().run(program, path);
    EXPECT_TRUE(GetParam().read(path).contains(Typed));
    EXPECT_EQ(sheet().text(2, 2), Typed);
    EXPECT_FALSE(program.grid().isEditing());
}

INSTANTIATE_TEST_SUITE_P(Roads,
                         CalcMemoOpenCellEditorOutput,
                         testing::ValuesIn(OutputRoads),
                         [](const testing::TestParamInfo<OutputRoad> &info) {
                             return std::string(info.param.name);
                         });

TEST_F(CalcMemoOpenCellEditor, TextDroppedOnAnotherCellKeepsTheTypedTextAndUndoTakesOnlyTheDrop)
{
    const auto text = test::textData(u"fallen"_s);
    test::dropOnCell(program.grid(), 3, 4, *text);
    EXPECT_EQ(sheet().text(2, 2), Typed);
    EXPECT_EQ(sheet().text(3, 4), u"fallen"_s);
    // The typed text went in as a step of its own before the drop, so one Undo empties (3, 4) and
    // leaves (2, 2) alone.
    undo();
    EXPECT_TRUE(sheet().text(3, 4).isEmpty());
    EXPECT_EQ(sheet().text(2, 2), Typed);
}

TEST_F(CalcMemoOpenCellEditor, TextDroppedOnTheEditedCellReplacesTheTypedTextAndUndoGivesItBack)
{
    const auto text = test::textData(u"fallen"_s);
    test::dropOnCell(program.grid(), 2, 2, *text);
    EXPECT_FALSE(program.grid().isEditing());
    EXPECT_EQ(sheet().text(2, 2), u"fallen"_s);
    undo();
    EXPECT_EQ(sheet().text(2, 2), Typed);
}

TEST_F(CalcMemoOpenCellEditor, AFileDroppedOnTheGridKeepsTheTypedText)
{
    const QString file = dir.filePath(u"Anlage.txt"_s);
    test::writeFile(file, "x");
    const auto files = test::filesData({file});
    test::dropOnCell(program.grid(), 3, 4, *files);
    QCoreApplication::processEvents();
    EXPECT_EQ(program.memoWindow().aktNode.DataKey, id);
    // Moves off the edited cell, so its editor is closed by the time the text is compared.
    program.clickCell(2, 3);
    EXPECT_EQ(sheet().text(2, 2), Typed);
    expectTypedTextSaved();
}

TEST_F(CalcMemoOpenCellEditor, AClickOnAWebLinkCellKeepsTheTypedText)
{
    test::OpenedAddresses desktop;
    // Set directly on the sheet, which leaves the editor in (2, 2) open until the click.
    sheet().setFormula(3, 3, LinkCell::Formula(u"www.example.org"_s, u"Web"_s));
    program.clickCell(3, 3);
    EXPECT_EQ(desktop.opened, QStringList{u"http://www.example.org"_s});
    EXPECT_EQ(sheet().text(2, 2), Typed);
    // Following the link adds no step to Undo: the first one already takes back the typing.
    undo();
    EXPECT_EQ(sheet().text(2, 2), u"alt"_s);
}

TEST_F(CalcMemoOpenCellEditor, ClosingTheProgramAsksAndYesSavesTheTypedText)
{
    program.answers().answer(AnswerYes);
    EXPECT_TRUE(program.quit());
    // Exactly one question may come up, and the typed text alone must be enough to cause it.
    ASSERT_EQ(program.answers().shown().size(), 1);
    EXPECT_EQ(program.answers().shown().first().prompt,
              u"Would you like to save the changes in 'Offen'?"_s);
    EXPECT_TRUE(program.storedText(id).contains(Typed));
}

TEST_F(CalcMemoOpenCellEditor, ClosingTheMemoTabAsksAndYesSavesTheTypedText)
{
    program.answers().answer(AnswerYes);
    menu(u"mnuDatei"_s, u"CloseOne"_s);
    ASSERT_EQ(program.answers().shown().size(), 1);
    // With the window gone, TearDown asks for no further answer.
    EXPECT_FALSE(program.hasMemoWindow());
    EXPECT_TRUE(program.storedText(id).contains(Typed));
}

// Stands outside the fixture because it needs a program started without automatic saving.
TEST(CalcMemoOpenCellEditorLeaving, FollowingAMemoLinkAsksAndYesSavesTheTypedText)
{
    test::RunningProgram::Start start;
    start.autoSave = false; // leaving a changed memo asks
    test::RunningProgram program(start);
    const QString target = program.newTextMemo();
    const QString source = program.newCalcMemo(u"Quelle"_s);
    const frmMemo &memo = program.memoWindow();
    // The last field, a position in the target, stays empty, so the link ends in two bars.
    const QString link = u"L|M"_s + memo.DBPfad + u"|"_s + memo.aktDBID + u"|"_s + target + u"||"_s;
    program.grid().sheet().setFormula(1, 3, LinkCell::Formula(link, u"Ziel"_s));
    program.pressKey(QKeySequence::Save);
    typeWithoutEnter(program, 1, 1, Typed);

    program.answers().answer(AnswerYes);
    program.clickCell(1, 3);
    ASSERT_EQ(program.answers().shown().size(), 1);
    EXPECT_EQ(program.memoWindow().aktNode.DataKey, target);
    EXPECT_TRUE(program.storedText(source).contains(Typed));
}
