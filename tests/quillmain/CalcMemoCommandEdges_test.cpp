// The grid's insertions, pastes, printing and export on the cells where they are easiest to get
// wrong: a formula cell made a link, a comment on merged cells, page breaks on whole rows and
// columns, pastes that run past the sheet's end, and an empty memo previewed and exported.
#include <editors/calc/CalcMemoEditor.h>
#include <editors/calc/FunctionBar.h>
#include <editors/calc/LinkCell.h>
#include <features/details/LimitedTextEdit.h>
#include <features/details/frmKommentar.h>
#include <features/printing/frmPrintPrevSpr.h>
#include <mainwindow/frmMDI.h>
#include <memowindow/frmMemo.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/grid/SpreadGrid.h>
#include <platform/print/PreviewPane.h>
#include <platform/shell/ShellExecute.h>

#include "CalcMemoMenuTest.h"

#include <support/GridMouse.h>
#include <support/QtGtest.h>
#include <support/RunningProgram.h>
#include <support/TestFiles.h>
#include <support/XlsxReadBack.h>

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLineEdit>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

using namespace Qt::Literals::StringLiterals;
using namespace qx;
namespace G = qx::platform::grid;

namespace {

class CalcMemoCommandEdges : public test::CalcMemoMenuTest
{
protected:
    void SetUp() override { id = program.newCalcMemo(u"Rand"_s); }
    // A cell chosen in the go-to box, as a user reaches a cell out of view.
    void goTo(const QString &address)
    {
        auto *edit = static_cast<QLineEdit *>(program.memoWindow().calc().panFunc->goToEdit());
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, address);
        QTest::keyClick(edit, Qt::Key_Return);
        QCoreApplication::processEvents();
    }
    QStringList column(int col, int row, int row2)
    {
        QStringList shown;
        for (int r = row; r <= row2; ++r)
            shown.append(sheet().text(col, r));
        return shown;
    }
    void saveAndOpenAgain()
    {
        program.clickNode(u"{00000001-0000-0000-0000-000000000000}"_s);
        program.clickNode(id);
    }

    QString id;
    QTemporaryDir dir;
};

} // namespace

TEST_F(CalcMemoCommandEdges, ALinkOverAFormulaCellShowsItsResultAndUndoBringsTheFormulaBack)
{
    program.typeIntoCell(1, 1, u"4"_s);
    program.typeIntoCell(2, 1, u"=a1*2"_s);
    program.clickCell(2, 1);
    ASSERT_EQ(sheet().formula(2, 1), u"A1*2"_s);
    const G::CellFormat was = sheet().format(2, 1);
    const QString shownTitle = insertWebLink(u"https://example.org"_s);
    EXPECT_EQ(shownTitle, u"8"_s);
    EXPECT_EQ(sheet().formula(2, 1), u"url(\"https://example.org\",\"8\")"_s);
    EXPECT_EQ(sheet().text(2, 1), u"8"_s);
    undo();
    EXPECT_EQ(sheet().formula(2, 1), u"A1*2"_s);
    EXPECT_EQ(sheet().format(2, 1).type, was.type);
    EXPECT_EQ(sheet().format(2, 1).underline, was.underline);
    EXPECT_EQ(sheet().format(2, 1).foreColor, was.foreColor);
    // The offscreen windows do not hand the activation back when a dialog closes.
    program.mainWindow().activateWindow();
    QCoreApplication::processEvents();
    program.typeIntoCell(1, 1, u"5"_s);
    EXPECT_EQ(sheet().text(2, 1), u"10"_s);
}

TEST_F(CalcMemoCommandEdges, ACommentOnMergedCellsIsTheBlocksAndShowsOnItsMenu)
{
    program.typeIntoCell(2, 2, u"Block"_s);
    ASSERT_TRUE(sheet().addSpan(2, 2, 2, 2));
    program.clickCell(3, 3); // inside the block, off its first cell
    program.answers().answerWith([](QDialog &dialog) {
        auto &c = static_cast<frmKommentar &>(dialog);
        c.txt->setPlainText(u"Zum Block"_s);
        QTest::mouseClick(c.cmdAction[1], Qt::LeftButton);
    });
    menu(u"mnuInsert"_s, u"CellTipAdd"_s);
    EXPECT_TRUE(sheet().note(2, 2).endsWith(u"Zum Block"_s)) << sheet().note(2, 2).toStdString();
    EXPECT_TRUE(sheet().note(3, 3).isEmpty());
    // The mouse anywhere over the block shows the comment.
    test::moveMouseOnto(program.grid(), 3, 3);
    EXPECT_TRUE(program.statusPane(u"StatMsg"_s).startsWith(u"Cell\u00A0B2: Comment by "_s))
            << program.statusPane(u"StatMsg"_s).toStdString();
    // The block has its comment now: the menu offers to change it.
    QString shown;
    program.answers().answerWith([&](QDialog &dialog) {
        shown = static_cast<frmKommentar &>(dialog).txt->toPlainText();
        dialog.reject();
    });
    program.clickCell(3, 3);
    menu(u"mnuInsert"_s, u"CellTipEdit"_s);
    EXPECT_EQ(shown, u"Zum Block"_s);
    undo();
    EXPECT_TRUE(sheet().note(2, 2).isEmpty());
    EXPECT_EQ(sheet().text(2, 2), u"Block"_s);
}

// A new memo has 100 rows and 100 columns: a paste or a move that runs past them grows the
// sheet, so that nothing pasted is cut off and nothing moved is lost.
TEST_F(CalcMemoCommandEdges, APasteFromAnotherProgramPastTheSheetsEndGrowsTheSheet)
{
    ASSERT_EQ(sheet().maxRows(), 100);
    ASSERT_EQ(sheet().maxColumns(), 100);
    QString table;
    for (int r = 1; r <= 150; ++r)
        table += u"Zeile %1\t%2\n"_s.arg(r).arg(r * 2);
    QApplication::clipboard()->setText(table);
    program.clickCell(1, 1);
    program.pressKey(QKeySequence(Qt::CTRL | Qt::Key_V));
    EXPECT_EQ(sheet().maxRows(), 150);
    EXPECT_EQ(sheet().text(1, 150), u"Zeile 150"_s);
    EXPECT_EQ(sheet().text(2, 150), u"300"_s);

    QApplication::clipboard()->setText(u"a\tb\tc"_s);
    goTo(u"CV1"_s); // the last column
    // The go-to box keeps its own editing keys: the paste is made in the grid.
    program.clickCell(100, 1);
    program.pressKey(QKeySequence(Qt::CTRL | Qt::Key_V));
    EXPECT_EQ(sheet().maxColumns(), 102);
    EXPECT_EQ(sheet().text(102, 1), u"c"_s);
    undo();
    EXPECT_TRUE(sheet().text(102, 1).isEmpty());
    redo();

    saveAndOpenAgain();
    EXPECT_EQ(sheet().text(1, 150), u"Zeile 150"_s);
    EXPECT_EQ(sheet().text(102, 1), u"c"_s);
}

TEST_F(CalcMemoCommandEdges, ABlockCutAndPastedNearTheSheetsEndKeepsAllItsCells)
{
    for (int r = 1; r <= 4; ++r)
        program.typeIntoCell(1, r, QString::number(r));
    program.dragCells(1, 1, 1, 4);
    program.pressKey(QKeySequence(Qt::CTRL | Qt::Key_X));
    goTo(u"A98"_s);
    program.clickCell(1, 98);
    program.pressKey(QKeySequence(Qt::CTRL | Qt::Key_V));
    EXPECT_EQ(column(1, 98, 101), (QStringList{u"1"_s, u"2"_s, u"3"_s, u"4"_s}));
    EXPECT_EQ(column(1, 1, 4), QStringList(4));
    undo();
    EXPECT_EQ(column(1, 1, 4), (QStringList{u"1"_s, u"2"_s, u"3"_s, u"4"_s}));
    EXPECT_EQ(column(1, 98, 101), QStringList(4));
    redo();

    saveAndOpenAgain();
    EXPECT_EQ(column(1, 98, 101), (QStringList{u"1"_s, u"2"_s, u"3"_s, u"4"_s}));
    EXPECT_EQ(column(1, 1, 4), QStringList(4));
}

TEST_F(CalcMemoCommandEdges, APageBreakOnAWholeRowOrColumnIsSetAndUndoneThereOnly)
{
    const struct
    {
        const char *name;
        G::CellRange selection;
        int breakRow;
        int breakColumn;
    } cases[] = {
            {"whole row", {G::All, 5, G::All, 5}, 5, 0},
            {"whole column", {3, G::All, 3, G::All}, 0, 3},
            {"whole sheet", {G::All, G::All, G::All, G::All}, 0, 0},
    };
    const auto breaks = [this] {
        QList<int> at;
        for (int i = 1; i <= 10; ++i) {
            if (sheet().rowPageBreak(i))
                at << i;
            if (sheet().columnPageBreak(i))
                at << -i;
        }
        return at;
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        program.grid().setSelection(c.selection);
        menu(u"mnuInsert"_s, u"PageBreak"_s);
        QList<int> expected;
        if (c.breakRow)
            expected << c.breakRow;
        if (c.breakColumn)
            expected << -c.breakColumn;
        EXPECT_EQ(breaks(), expected);
        if (!expected.isEmpty()) {
            undo();
            EXPECT_TRUE(breaks().isEmpty());
            redo();
            EXPECT_EQ(breaks(), expected);
            undo();
        }
        EXPECT_TRUE(breaks().isEmpty());
    }
}

TEST_F(CalcMemoCommandEdges, ThePreviewOfAnEmptyMemoShowsOnePageAndClosesWithoutAChange)
{
    int pages = -1;
    program.answers().answerWith([&](QDialog &dialog) {
        auto &form = static_cast<frmPrintPrevSpr &>(dialog);
        pages = form.pane().view().pageCount();
        form.pane().command(u"Close"_s)->trigger();
    });
    program.click(program.mainBars(), u"PrintPreview"_s);
    EXPECT_EQ(pages, 1);
    EXPECT_FALSE(program.saveEnabled());
}

TEST_F(CalcMemoCommandEdges, AnEmptyMemoIsExportedAsAnEmptyFileOfItsKind)
{
    const struct
    {
        const char *key;
        const char *name;
        QByteArray expected; // what the file holds at least
    } cases[] = {
            {"ExportTxt", "leer.csv", {}},
            {"ExportXML", "leer.xml", "<root>"},
            {"ExportWeb", "leer.htm", "<TABLE"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.key);
        const QString path = dir.filePath(QString::fromLatin1(c.name));
        program.answers().answerWith([path](QDialog &dialog) {
            dialog.findChild<QLineEdit *>(u"fileNameEdit"_s)->setText(path);
            dialog.done(QDialog::Accepted);
        });
        program.clickCell(1, 1);
        menu(u"SubExport"_s, QString::fromLatin1(c.key));
        ASSERT_TRUE(QFile::exists(path));
        EXPECT_TRUE(test::readFile(path).contains(c.expected)) << test::readFile(path).toStdString();
    }
    EXPECT_EQ(program.answers().shown().size(), 3); // the save dialogs only

    // Straight to the spreadsheet program: a workbook with an empty sheet.
    QStringList opened;
    platform::shell::SetDocumentOpener([&](const QUrl &url) {
        opened << url.toLocalFile();
        return true;
    });
    menu(u"SubExport"_s, u"ExcelDirekt"_s);
    platform::shell::SetDocumentOpener({});
    ASSERT_EQ(opened.size(), 1);
    const test::XlsxReadBack workbook(test::readFile(opened.first()));
    EXPECT_TRUE(workbook.cell(1, u"A1"_s).value.isEmpty());
    EXPECT_FALSE(program.saveEnabled());
}
