// Exporting a calculation memo from the File menu's Export menu: the question about a selected
// area, the files written and what they hold, a failed write that is reported, and the
// workbook handed straight to the spreadsheet program.
#include <core/Global.h>
#include <core/GlobalSettings.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/grid/SpreadGrid.h>
#include <platform/shell/ShellExecute.h>

#include <support/OfficeSpreadsheet.h>
#include <support/QtGtest.h>
#include <support/RunningProgram.h>
#include <support/TestFiles.h>
#include <support/XlsxReadBack.h>

#include <QCoreApplication>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QUrl>

using namespace Qt::Literals::StringLiterals;
using namespace qx;
namespace G = qx::platform::grid;

namespace {

// Exports a small price list through the File menu's export entries and reads back what was
// written. File exports run through a save dialog answered with a path in a temporary folder,
// preceded by a question when more than one cell is selected. The direct transfer has no dialog: a
// replaced document opener catches the workbook in place of the desktop. Answers are used in the
// order they were queued, so they must be queued in the order the dialogs appear and before the
// menu click. Workbooks are checked by reading single cells, partly after a pass through
// LibreOffice.
enum { AnswerOk = 1, AnswerYes = 6, AnswerNo = 7 };

// Builds an answer that enters the path in a file dialog and accepts it. The path is captured by
// value because the answer runs later, during the menu click. It serves the dialog for choosing a
// picture as well.
test::MsgBoxAnswers::Action saveAs(const QString &path)
{
    return [path](QDialog &dialog) {
        dialog.findChild<QLineEdit *>(u"fileNameEdit"_s)->setText(path);
        dialog.done(QDialog::Accepted);
    };
}

class CalcMemoExport : public testing::Test
{
protected:
    void SetUp() override
    {
        program.newCalcMemo(u"Preise"_s);
        program.typeIntoCell(1, 1, u"Tee"_s);
        program.typeIntoCell(2, 1, u"3"_s);
        // The comma in this text is there for the text export, which has to put quotes around it.
        program.typeIntoCell(1, 2, u"Kaffee, stark"_s);
        program.typeIntoCell(2, 2, u"4"_s);
    }
    void TearDown() override
    {
        // An export does not save the memo, so the typed cells may still be unsaved when the
        // program ends after TearDown.
        if (program.hasMemoWindow() && program.saveEnabled())
            program.answers().answer(AnswerNo);
    }
    // Queues the save dialog's answer and then clicks. When an area is selected, the caller must
    // queue the answer to the question first, since that dialog comes before this one.
    void exportAs(const QString &key, const QString &path)
    {
        program.answers().answerWith(saveAs(path));
        program.clickMenuItem(program.mainBars(), u"SubExport"_s, key);
    }
    QString fileText(const QString &name) const
    {
        return QString::fromUtf8(test::readFile(dir.filePath(name)));
    }

    test::RunningProgram program;
    // Created anew for each test and removed with it. Members go in reverse order, so the folder
    // is deleted before the program ends.
    QTemporaryDir dir;
};

} // namespace

TEST_F(CalcMemoExport, ASingleSelectedCellWritesTheWholeMemoAsQuotedTextWithoutAQuestion)
{
    // One selected cell does not count as an area, so the whole memo is written and no question
    // comes.
    program.clickCell(2, 2);
    exportAs(u"ExportTxt"_s, dir.filePath(u"preise"_s));
    ASSERT_EQ(program.answers().shown().size(), 1); // the save dialog only
    // The name was entered without an extension and got ".csv". Fields are split by semicolons and
    // each row ends in a lone carriage return; the text with the comma is in quotes although the
    // comma is not the separator.
    EXPECT_EQ(fileText(u"preise.csv"_s), u"Tee;3\r\"Kaffee, stark\";4\r"_s);
}

TEST_F(CalcMemoExport, ASelectedAreaIsExportedAloneWhenTheFirstButtonIsChosen)
{
    // Column 1, rows 1 and 2: the texts without their prices.
    program.grid().setSelection({1, 1, 1, 2});
    program.answers().answer(AnswerYes);
    exportAs(u"ExportXML"_s, dir.filePath(u"spalte.xml"_s));
    ASSERT_EQ(program.answers().shown().size(), 2);
    EXPECT_EQ(program.answers().shown().first().title, u"What would you like to export?"_s);
    const QString xml = fileText(u"spalte.xml"_s);
    EXPECT_TRUE(xml.contains(u"<root>"_s));
    // One node for each selected row. The 4 stands in column 2, outside the area, and must not
    // turn up.
    EXPECT_EQ(xml.count(u"<node>"_s), 2);
    EXPECT_TRUE(xml.contains(u"Kaffee, stark"_s));
    EXPECT_FALSE(xml.contains(u">4<"_s));

    // The area is still selected, so the question comes again. This time the answer asks for the
    // whole memo, and the 4 is in the file.
    program.answers().answer(AnswerNo);
    exportAs(u"ExportWeb"_s, dir.filePath(u"alles.htm"_s));
    const QString html = fileText(u"alles.htm"_s);
    EXPECT_TRUE(html.contains(u"CELLSPACING=1 BGCOLOR=\"#666666\" CELLPADDING=1"_s));
    EXPECT_TRUE(html.contains(u"<TD>4</TD>"_s));
}

TEST_F(CalcMemoExport, AFailedWriteIsReportedAndWritesNothing)
{
    // The folder "fehlt" is never created, so the file cannot be opened for writing.
    const QString blocked = dir.filePath(u"fehlt/preise.csv"_s);
    program.answers().answerWith(saveAs(blocked)).answer(AnswerOk);
    program.clickCell(1, 1);
    program.clickMenuItem(program.mainBars(), u"SubExport"_s, u"ExportTxt"_s);
    ASSERT_EQ(program.answers().shown().size(), 2);
    EXPECT_EQ(program.answers().shown().last().prompt,
              u"The Calculation Memo could not be exported."_s);
    EXPECT_FALSE(QFile::exists(blocked));
}

TEST_F(CalcMemoExport, AnExcelWorkbookGetsItsExtensionAndHoldsTheMemosCells)
{
    QX_REQUIRE_OFFICE_SPREADSHEET(office);
    // Typed in lower case to show that the formula is stored with its reference in upper case. B1
    // holds 3, so C1 must come out as 6.
    program.typeIntoCell(3, 1, u"=b1*2"_s);
    const QString typed = dir.filePath(u"Report.xlsx"_s);
    program.answers().answerWith(saveAs(typed));
    program.clickCell(1, 1);
    program.clickMenuItem(program.mainBars(), u"SubExport"_s, u"ExportExcel"_s);
    EXPECT_EQ(program.answers().shown().size(), 1); // the save dialog only
    // The typed ".xlsx" is not taken as this format's extension: ".xls" is added after it, and the
    // file is Report.xlsx.xls.
    EXPECT_FALSE(QFile::exists(typed));
    const QByteArray xls = test::readFile(typed + u".xls"_s);
    ASSERT_TRUE(xls.startsWith("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"));

    // The reader takes xlsx, so the written workbook is converted by LibreOffice first. The
    // formula and its value are therefore what LibreOffice understood from the file.
    const test::XlsxReadBack back(test::xlsAsXlsx(office, xls));
    EXPECT_EQ(back.cell(1, u"A2"_s).value, u"Kaffee, stark"_s);
    EXPECT_EQ(back.cell(1, u"B2"_s).value, u"4"_s);
    EXPECT_EQ(back.cell(1, u"C1"_s).formula, u"B1*2"_s);
    EXPECT_EQ(back.cell(1, u"C1"_s).value, u"6"_s);
}

TEST_F(CalcMemoExport, AnExcelWorkbookWithoutLibreOfficesSpreadsheetSaysSoAndWritesNothing)
{
    // A LibreOffice whose spreadsheet part is not installed.
    const QString office = dir.filePath(u"office/program"_s);
    test::writeFile(office + u"/soffice.bin"_s, {});
    // The script ends at once with success and writes nothing, so an exit code of 0 alone must not
    // pass for a finished export.
    test::writeFile(office + u"/soffice"_s, "#!/bin/sh\nexit 0\n");
    // Without the execute permission the script could not be started at all, which would be a
    // different failure.
    QFile::setPermissions(office + u"/soffice"_s, QFile::ReadOwner | QFile::ExeOwner);
    Global::WriteSetting(u"LibreOfficePath"_s, office + u"/soffice"_s);

    const QString typed = dir.filePath(u"Report.XLS"_s);
    program.answers().answerWith(saveAs(typed)).answer(AnswerOk);
    program.clickCell(1, 1);
    program.clickMenuItem(program.mainBars(), u"SubExport"_s, u"ExportExcel"_s);
    ASSERT_EQ(program.answers().shown().size(), 2);
    EXPECT_EQ(program.answers().shown().last().prompt,
              u"The Calculation Memo could not be exported."_s);
    EXPECT_FALSE(QFile::exists(typed));
    // Takes the path out of the settings again, since its folder is deleted with this test.
    Global::WriteSetting(u"LibreOfficePath"_s, QString());
}

TEST_F(CalcMemoExport, DirectTransferOpensAWorkbookOfTheMemoWithoutAQuestionAndLeavesNoFile)
{
    QStringList opened;
    QByteArray workbook;
    // Takes the place of the desktop. The content has to be read inside this call, because the
    // file is already deleted when the menu click returns.
    platform::shell::SetDocumentOpener([&](const QUrl &url) {
        opened << url.toLocalFile();
        workbook = test::readFile(url.toLocalFile());
        return true;
    });
    program.clickCell(1, 1);
    program.clickMenuItem(program.mainBars(), u"SubExport"_s, u"ExcelDirekt"_s);
    // The opener refers to local variables of this test, so it must be taken out before they go
    // out of scope.
    platform::shell::SetDocumentOpener({});
    EXPECT_TRUE(program.answers().shown().isEmpty());
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(opened.first().startsWith(Global::TempFolder)) << opened.first().toStdString();
    EXPECT_TRUE(opened.first().endsWith(u".xlsx"_s));
    // The desktop has it: nothing is left in the temporary folder.
    EXPECT_FALSE(QFile::exists(opened.first()));
    const test::XlsxReadBack xlsx(workbook);
    EXPECT_EQ(xlsx.cell(1, u"A1"_s).value, u"Tee"_s);
    EXPECT_EQ(xlsx.cell(1, u"A2"_s).value, u"Kaffee, stark"_s);
}

TEST_F(CalcMemoExport, DirectTransferSaysSoWhenTheDesktopCannotOpenTheWorkbook)
{
    QString handed;
    // Returning false reports that nothing could open the file, which must lead to the message and
    // still to the file's removal.
    platform::shell::SetDocumentOpener([&](const QUrl &url) {
        handed = url.toLocalFile();
        return false;
    });
    program.answers().answer(AnswerOk);
    program.clickCell(1, 1);
    program.clickMenuItem(program.mainBars(), u"SubExport"_s, u"ExcelDirekt"_s);
    // Lets events left over from the click run while the opener is still in place.
    QCoreApplication::processEvents();
    platform::shell::SetDocumentOpener({});
    ASSERT_EQ(program.answers().shown().size(), 1);
    EXPECT_EQ(program.answers().shown().first().title, u"Error during file access"_s);
    // The file is gone: the message names its type and promises no file to open.
    EXPECT_EQ(program.answers().shown().first().prompt,
              u"No program on this computer opens files of the type \".xlsx\"."_s);
    // Without this the next check would prove nothing, as QFile::exists is false for an empty path
    // too.
    ASSERT_FALSE(handed.isEmpty());
    EXPECT_FALSE(QFile::exists(handed));
}

TEST_F(CalcMemoExport, TheDirectWorkbookIsReadByLibreOfficeWithItsValuesAndFormulas)
{
    QX_REQUIRE_OFFICE_SPREADSHEET(office);
    program.typeIntoCell(3, 1, u"=b1*2"_s);
    // The sum covers both prices, 3 + 4 = 7; the other formula gives 3 * 2 = 6.
    program.typeIntoCell(3, 2, u"=SUM(B1:B2)"_s);
    QByteArray workbook;
    platform::shell::SetDocumentOpener([&](const QUrl &url) {
        workbook = test::readFile(url.toLocalFile());
        return true;
    });
    program.clickCell(1, 1);
    program.clickMenuItem(program.mainBars(), u"SubExport"_s, u"ExcelDirekt"_s);
    platform::shell::SetDocumentOpener({});
    ASSERT_FALSE(workbook.isEmpty());

    // LibreOffice opens the workbook and writes it again: what it read is what it writes.
    QTemporaryDir work;
    // Input and output use the same format and filter, so the conversion changes no format and
    // serves only to pass the workbook through LibreOffice.
    const platform::office::ConversionResult reread = platform::office::Converter(office,
                                                                                  work.path())
                                                              .convert(
                                                                      {workbook,
                                                                       u"xlsx"_s,
                                                                       u"Calc MS Excel 2007 XML"_s,
                                                                       u"xlsx"_s,
                                                                       u"Calc MS Excel 2007 XML"_s});
    ASSERT_TRUE(reread.Ok) << reread.Error.toStdString();
    const test::XlsxReadBack back(reread.Output);
    EXPECT_EQ(back.cell(1, u"A1"_s).value, u"Tee"_s);
    EXPECT_EQ(back.cell(1, u"A2"_s).value, u"Kaffee, stark"_s);
    EXPECT_EQ(back.cell(1, u"B2"_s).value, u"4"_s);
    EXPECT_EQ(back.cell(1, u"C1"_s).formula, u"B1*2"_s);
    EXPECT_EQ(back.cell(1, u"C1"_s).value, u"6"_s);
    EXPECT_EQ(back.cell(1, u"C2"_s).formula, u"SUM(B1:B2)"_s);
    EXPECT_EQ(back.cell(1, u"C2"_s).value, u"7"_s);
}

TEST_F(CalcMemoExport, DirectTransferKeepsAnInsertedPictureAndFrozenRows)
{
    const QString picture = dir.filePath(u"bild.png"_s);
    test::writeFile(picture, test::pngPicture(120, 60));
    program.clickCell(3, 2);
    // The dialog for choosing a picture has the same file name field, so the save dialog's answer
    // works here too.
    program.answers().answerWith(saveAs(picture));
    program.clickMenuItem(program.mainBars(), u"mnuInsert"_s, u"InsertImage"_s);
    program.clickCell(1, 1);
    // With row 1 active this freezes one row. In the sheet's XML that is a split after 1 row, with
    // A2 as the first cell that scrolls.
    program.clickMenuItem(program.mainBars(), u"RowFormat"_s, u"RowFix"_s);
    QStringList opened;
    QByteArray workbook;
    platform::shell::SetDocumentOpener([&](const QUrl &url) {
        opened << url.toLocalFile();
        workbook = test::readFile(url.toLocalFile());
        return true;
    });
    program.clickMenuItem(program.mainBars(), u"SubExport"_s, u"ExcelDirekt"_s);
    platform::shell::SetDocumentOpener({});
    ASSERT_EQ(opened.size(), 1);
    const test::XlsxReadBack xlsx(workbook);

    const std::vector<test::XlsxPicture> pictures = xlsx.pictures(1);
    ASSERT_EQ(pictures.size(), 1U) << xlsx.sheetXml(1).toStdString();
    // Anchors in the workbook count from 0, the grid from 1: the picture placed at column 3, row 2
    // is found at column 2, row 1.
    EXPECT_EQ(pictures.front().col, 2);
    EXPECT_EQ(pictures.front().row, 1);
    // The stored picture must match the inserted file byte for byte, so it was not encoded again.
    EXPECT_EQ(xlsx.member(pictures.front().media), test::pngPicture(120, 60));
    EXPECT_TRUE(xlsx.sheetXml(1).contains(u"<pane ySplit=\"1\" topLeftCell=\"A2\""_s));
    EXPECT_EQ(xlsx.cell(1, u"A1"_s).value, u"Tee"_s);
}
