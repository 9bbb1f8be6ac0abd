// A cell typed into whose editor is still open when the user turns to another command: the
// typed text is in the cell (and in what the command makes of the memo) afterwards, and Undo
// after the command brings back the cell as the typing left it.
#include <editors/calc/LinkCell.h>
#include <features/archive/frmHyperlink.h>
#include <features/details/LimitedTextEdit.h>
#include <features/details/frmKommentar.h>
#include <features/printing/frmPrintPrevSpr.h>
#include <memowindow/frmMemo.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/grid/SpreadGrid.h>
#include <platform/print/PreviewPane.h>

#include <support/GridDropEvents.h>
#include <support/OpenedAddresses.h>
#include <support/QtGtest.h>
#include <support/RunningProgram.h>
#include <support/TestFiles.h>

#include <QApplication>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace qx;
namespace G = qx::platform::grid;

namespace {

enum { AnswerOk = 1, AnswerCancel = 2, AnswerYes = 6, AnswerNo = 7 };

const QString Typed = u"getippt"_s;

class CalcMemoOpenCellEditor : public testing::Test
{
protected:
    void SetUp() override
    {
        id = program->newCalcMemo(u"Offen"_s);
        program->typeIntoCell(2, 2, u"alt"_s);
        program->pressKey(QKeySequence::Save);
    }
    void TearDown() override
    {
        if (program->hasMemoWindow() && program->saveEnabled())
            program->answers().answer(AnswerNo);
    }
    // Typed into the cell, no Enter: the editor stays open.
    void typeWithoutEnter(int col, int row, const QString &text)
    {
        program->clickCell(col, row);
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_unknown, QString(c), {});
        QCoreApplication::processEvents();
        ASSERT_TRUE(program->grid().isEditing());
    }
    void undo() { program->clickMenuItem(program->mainBars(), u"mnuBearbeiten"_s, u"Undo"_s); }
    G::Sheet &sheet() const { return program->grid().sheet(); }

    std::unique_ptr<test::RunningProgram> program = std::make_unique<test::RunningProgram>();
    QString id;
    QTemporaryDir dir;
};

} // namespace

TEST_F(CalcMemoOpenCellEditor, Hyperlink)
{
    typeWithoutEnter(2, 2, Typed);
    QString shownTitle;
    program->answers().answerWith([&](QDialog &dialog) {
        auto &link = static_cast<frmHyperlink &>(dialog);
        shownTitle = link.txtLink[1]->text();
        link.txtLink[0]->setText(u"https://example.org"_s);
        QTest::mouseClick(link.cmdAction[0], Qt::LeftButton);
    });
    program->clickMenuItem(program->mainBars(), u"SubLink"_s, u"LinkURL"_s);
    EXPECT_EQ(shownTitle, Typed);
    EXPECT_FALSE(program->grid().isEditing());
    EXPECT_EQ(sheet().formula(2, 2), u"url(\"https://example.org\",\"getippt\")"_s);
    undo();
    EXPECT_EQ(sheet().text(2, 2), Typed);
    EXPECT_TRUE(sheet().formula(2, 2).isEmpty());
    undo();
    EXPECT_EQ(sheet().text(2, 2), u"alt"_s);
}

TEST_F(CalcMemoOpenCellEditor, Comment)
{
    typeWithoutEnter(2, 2, Typed);
    program->answers().answerWith([&](QDialog &dialog) {
        auto &c = static_cast<frmKommentar &>(dialog);
        c.txt->setPlainText(u"Notiz"_s);
        QTest::mouseClick(c.cmdAction[1], Qt::LeftButton);
    });
    program->clickMenuItem(program->mainBars(), u"mnuInsert"_s, u"CellTipAdd"_s);
    EXPECT_FALSE(program->grid().isEditing());
    EXPECT_EQ(sheet().text(2, 2), Typed);
    EXPECT_TRUE(sheet().note(2, 2).endsWith(u"Notiz"_s));
    undo();
    EXPECT_EQ(sheet().text(2, 2), Typed);
    EXPECT_TRUE(sheet().note(2, 2).isEmpty());
    program->pressKey(QKeySequence::Save);
    EXPECT_TRUE(program->storedText(id).contains(Typed));
}

TEST_F(CalcMemoOpenCellEditor, PageBreak)
{
    typeWithoutEnter(2, 2, Typed);
    program->clickMenuItem(program->mainBars(), u"mnuInsert"_s, u"PageBreak"_s);
    EXPECT_FALSE(program->grid().isEditing());
    EXPECT_EQ(sheet().text(2, 2), Typed);
    EXPECT_TRUE(sheet().rowPageBreak(2));
    undo();
    EXPECT_EQ(sheet().text(2, 2), Typed);
    EXPECT_FALSE(sheet().rowPageBreak(2));
}

TEST_F(CalcMemoOpenCellEditor, PictureCancelled)
{
    typeWithoutEnter(2, 2, Typed);
    program->answers().answerWith([](QDialog &dialog) { dialog.reject(); });
    program->clickMenuItem(program->mainBars(), u"mnuInsert"_s, u"InsertImage"_s);
    EXPECT_EQ(sheet().text(2, 2), Typed);
    program->pressKey(QKeySequence::Save);
    EXPECT_TRUE(program->storedText(id).contains(Typed));
}

TEST_F(CalcMemoOpenCellEditor, Print)
{
    typeWithoutEnter(2, 2, Typed);
    const QString pdf = dir.filePath(u"d.pdf"_s);
    program->answers().answerWith([pdf](QDialog &dialog) {
        QPrinter &printer = *static_cast<QPrintDialog &>(dialog).printer();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        dialog.done(QDialog::Accepted);
    });
    program->clickMenuItem(program->mainBars(), u"mnuDatei"_s, u"Printing"_s);
    EXPECT_TRUE(test::pdfText(pdf).contains(Typed));
    EXPECT_EQ(sheet().text(2, 2), Typed);
}

TEST_F(CalcMemoOpenCellEditor, Preview)
{
    typeWithoutEnter(2, 2, Typed);
    const QString pdf = dir.filePath(u"p.pdf"_s);
    program->answers().answerWith([&](QDialog &dialog) {
        auto &form = static_cast<frmPrintPrevSpr &>(dialog);
        program->answers().answerWith([pdf](QDialog &d) {
            QPrinter &printer = *static_cast<QPrintDialog &>(d).printer();
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            d.done(QDialog::Accepted);
        });
        form.pane().command(u"Printing"_s)->trigger();
        form.pane().command(u"Close"_s)->trigger();
    });
    program->click(program->mainBars(), u"PrintPreview"_s);
    EXPECT_TRUE(test::pdfText(pdf).contains(Typed));
    EXPECT_EQ(sheet().text(2, 2), Typed);
}

TEST_F(CalcMemoOpenCellEditor, Export)
{
    typeWithoutEnter(2, 2, Typed);
    const QString path = dir.filePath(u"e.csv"_s);
    program->answers().answerWith([path](QDialog &dialog) {
        dialog.findChild<QLineEdit *>(u"fileNameEdit"_s)->setText(path);
        dialog.done(QDialog::Accepted);
    });
    program->clickMenuItem(program->mainBars(), u"SubExport"_s, u"ExportTxt"_s);
    EXPECT_TRUE(QString::fromUtf8(test::readFile(path)).contains(Typed));
    EXPECT_EQ(sheet().text(2, 2), Typed);
}

TEST_F(CalcMemoOpenCellEditor, DropText)
{
    typeWithoutEnter(2, 2, Typed);
    const auto text = test::textData(u"fallen"_s);
    test::dropOnCell(program->grid(), 3, 4, *text);
    EXPECT_EQ(sheet().text(2, 2), Typed);
    EXPECT_EQ(sheet().text(3, 4), u"fallen"_s);
    undo();
    EXPECT_EQ(sheet().text(2, 2), Typed);
    EXPECT_TRUE(sheet().text(3, 4).isEmpty());
}

TEST_F(CalcMemoOpenCellEditor, DropTextOnEditedCell)
{
    typeWithoutEnter(2, 2, Typed);
    const auto text = test::textData(u"fallen"_s);
    test::dropOnCell(program->grid(), 2, 2, *text);
    EXPECT_FALSE(program->grid().isEditing());
    EXPECT_EQ(sheet().text(2, 2), u"fallen"_s);
    undo();
    EXPECT_EQ(sheet().text(2, 2), Typed);
}

TEST_F(CalcMemoOpenCellEditor, Close)
{
    typeWithoutEnter(2, 2, Typed);
    program->answers().answer(AnswerYes);
    EXPECT_TRUE(program->quit());
    EXPECT_TRUE(program->storedText(id).contains(Typed));
}

TEST_F(CalcMemoOpenCellEditor, ClickWebLink)
{
    test::OpenedAddresses desktop;
    sheet().setFormula(3, 3, LinkCell::Formula(u"www.example.org"_s, u"Web"_s));
    typeWithoutEnter(2, 2, Typed);
    program->clickCell(3, 3);
    EXPECT_EQ(sheet().text(2, 2), Typed);
    EXPECT_EQ(desktop.opened.size(), 1);
    undo();
    EXPECT_EQ(sheet().text(2, 2), u"alt"_s);
}
