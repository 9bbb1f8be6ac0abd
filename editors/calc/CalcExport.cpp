/*
 * Turns a calculation memo into a file in one of several formats, chosen by the command key.
 * SpreadExport looks the key up in the format table, settles the block of cells and the target
 * path with the user, lets fileBytes build the complete content in memory and only then writes it.
 * A reason for failure travels through one error string from the building or the writing to the
 * message box. StoredMemoFile makes the same kinds of content from stored bytes, without a grid or
 * dialogs.
 */
#include "CalcExport.h"

#include "CalcMemoEditor.h"
#include "CalcMemoHost.h"
#include "CalcWorkbookFile.h"

#include <controls/msg.h>
#include <core/FileHandlingDialogs.h>
#include <core/Global.h>
#include <core/GlobalExport.h>
#include <core/GlobalMessages.h>
#include <core/GlobalSettings.h>
#include <core/GlobalTempFolder.h>
#include <core/IMainWindow.h>
#include <core/MSubclass.h>
#include <memosession/MemoDocumentHooks.h>
#include <memosession/MemoSession.h>
#include <platform/grid/Sheet.h>
#include <platform/grid/SheetWriters.h>
#include <platform/grid/SpreadGrid.h>
#include <platform/grid/Workbook.h>

#include <array>

using namespace Qt::Literals::StringLiterals;

namespace qx::CalcExport {

namespace G = platform::grid;

namespace {

// The first three follow the Windows message box values: 4 for Yes and No plus 32 for the question
// mark gives 36, and 6 is the answer Yes.
enum : int { ExclamationOk = 48, YesNoQuestion = 4 + 32, AnswerYes = 6, RangeButtonsWidth = 3150 };

// Asked lets the user narrow the export to the selection; Whole skips the question, as the
// workbook formats take no block.
enum class Range { Whole, Asked };

// One row of the format table. The extension includes its dot, and the filter is empty where no
// save dialog is shown.
struct Format
{
    QString Key;
    QString Extension;
    QString Filter;
    Range Scope;
};

const std::array<Format, 5> &formats()
{
    // Built at the first call and kept until the program ends, so the pointers that findFormat
    // returns into it stay valid.
    static const std::array<Format, 5> all{{
            {u"ExportExcel"_s, u".xls"_s, u"MS Excel Workbook (*.xls)|*.xls"_s, Range::Whole},
            {u"ExportWeb"_s, u".htm"_s, u"Web Page (*.htm)|*.htm"_s, Range::Asked},
            {u"ExportXML"_s, u".xml"_s, u"XML Spreadsheet (*.xml)|*.xml"_s, Range::Asked},
            {u"ExportTxt"_s, u".csv"_s, u"CSV Comma delimited (*.csv)|*.csv"_s, Range::Asked},
            // Opened at once by the desktop's spreadsheet program, which reads the newer format
            // as well: no conversion, and no LibreOffice needed.
            {u"ExcelDirekt"_s, u".xlsx"_s, {}, Range::Whole},
    }};
    return all;
}

// Null for a key outside the table. "ExportMemo" is one of these and is handled separately by the
// callers.
const Format *findFormat(const QString &key)
{
    for (const Format &f : formats())
        if (f.Key == key)
            return &f;
    return nullptr;
}

// The block from the first cell to the last column and row holding data.
G::CellRange wholeMemo(const G::Sheet &sheet)
{
    // An empty sheet gives {1, 1, 1, 1}, one cell, instead of a block that ends before it begins.
    return {1, 1, std::max(1, sheet.dataColumnCount()), std::max(1, sheet.dataRowCount())};
}

bool moreThanOneCell(const G::CellRange &s)
{
    // All is tested first: a whole sheet may have All at both ends, and comparing the ends alone
    // would take it for a single cell.
    return s.col == G::All || s.row == G::All || s.col != s.col2 || s.row != s.row2;
}

G::CellRange askRange(G::SpreadGrid &grid)
{
    const G::Sheet &sheet = grid.sheet();
    const G::CellRange selection = grid.selection();
    if (!moreThanOneCell(selection))
        return wholeMemo(sheet);
    // Without a main window the question is still asked, only without its own button texts.
    if (IMainWindow *main = Global::MainWindowInterface()) {
        msg &box = main->msg();
        box.setTempButtonsWidth(RangeButtonsWidth);
        box.setTempButtonsText1(u"Export Selected Area"_s);
        box.setTempButtonsText2(u"Export whole Calculation Memo"_s);
    }
    const int answer = Global::ShowMsg(u"You have selected an area. Would you like to export "
                                       u"this area or the whole Calculation Memo?"_s,
                                       YesNoQuestion,
                                       u"What would you like to export?"_s,
                                       {},
                                       0,
                                       0,
                                       {},
                                       false,
                                       {},
                                       true);
    // The first button stands for Yes and means the selected area. Every other answer exports the
    // whole memo.
    if (answer != AnswerYes)
        return wholeMemo(sheet);
    G::CellRange block = sheet.resolve(selection);
    // A whole column or row goes out as far as data reaches.
    block.col2 = std::min(block.col2, std::max(block.col, sheet.dataColumnCount()));
    // With data down to row 40, a column resolved to rows 1 to 500 ends at min(500, max(1, 40)) =
    // 40. Rows 50 to 60, below the data, give min(60, max(50, 40)) = 50, so the block never ends
    // before its start.
    block.row2 = std::min(block.row2, std::max(block.row, sheet.dataRowCount()));
    return block;
}

QByteArray fileBytes(const Format &format,
                     const G::SpreadGrid &grid,
                     const G::CellRange &block,
                     QString &error)
{
    const G::Sheet &sheet = grid.sheet();
    // The two workbook formats take the whole workbook and ignore the block; the others write the
    // block of the grid's sheet.
    if (format.Key == u"ExportExcel")
        return CalcWorkbookFile::Xls(grid.workbook(), error);
    if (format.Key == u"ExcelDirekt")
        return CalcWorkbookFile::Xlsx(grid.workbook(), error);
    if (format.Key == u"ExportWeb")
        return G::HtmlTable(sheet, block, G::CellLines::Grey);
    if (format.Key == u"ExportXML")
        return G::XmlRows(sheet, block, u"root"_s, u"node"_s);
    // StoredMemoFile passes the same separators, so a change here belongs there too if both are to
    // give the same text.
    return G::DelimitedText(sheet, block, u";"_s, u"\r"_s);
}

// The details are shown as HTML. Path and reason are escaped first and the line ends turned into
// break tags afterwards; in the reverse order the tags would appear as text.
void reportFailure(const QString &path, const QString &error)
{
    Global::ShowMsg(u"The Calculation Memo could not be exported."_s,
                    ExclamationOk,
                    u"Memo Export"_s,
                    {},
                    0,
                    0,
                    u"File: "_s + path.toHtmlEscaped() + u"<br>"_s
                            + error.toHtmlEscaped().replace(u'\n', u"<br>"_s));
}

void exportMemoDocument(MemoSession &session)
{
    // An empty answer means that no file was chosen. The hook is tested as well, since calling it
    // unset would fail.
    const QString answer = FileHandling::ShowFileDialog(false,
                                                        u"<LastExpPfad>"_s,
                                                        session.aktNode.Text,
                                                        u"Memo Export"_s,
                                                        u"Quillbox Format (*.qxo)|*.qxo"_s,
                                                        1,
                                                        false);
    // Memo documents are written by the archive, through the memo window.
    if (!answer.isEmpty() && MemoDocumentHooks::ExportCurrentMemo)
        MemoDocumentHooks::ExportCurrentMemo(TargetPath(answer, u".qxo"_s));
}

} // namespace

bool IsExportKey(const QString &key)
{
    // Has to agree with SpreadExport: a key accepted here but unknown there would end without an
    // export.
    return key == u"ExportMemo" || findFormat(key) != nullptr;
}

QString TargetPath(const QString &answer, const QString &extension)
{
    // Expects a lower-case extension of four characters with its dot. For ".xls", "Plan.XLS" stays
    // as it is, while "Plan" becomes "Plan.xls" and "Plan.v2" becomes "Plan.v2.xls".
    return answer.right(4).toLower() == extension ? answer : answer + extension;
}

QByteArray StoredMemoFile(const QByteArray &stored, const QString &format, QString &error)
{
    // A workbook of its own, gone when the function returns, so an open memo is not touched.
    G::Workbook workbook;
    workbook.load(stored);
    if (format == u"xls")
        return CalcWorkbookFile::Xls(workbook, error);
    const G::Sheet &sheet = workbook.sheet(workbook.activeSheet());
    const G::CellRange block = wholeMemo(sheet);
    if (format == u"htm")
        return G::HtmlTable(sheet, block, G::CellLines::Grey);
    if (format == u"xml")
        return G::XmlRows(sheet, block, u"root"_s, u"node"_s);
    return G::DelimitedText(sheet, block, u";"_s, u"\r"_s);
}

void SpreadExport(CalcMemoEditor &editor, const QString &sWas)
{
    MemoSession &session = editor.host().session();
    // Exports need the export right, whatever the menus show.
    if (!session.rExp)
        return;
    if (sWas == u"ExportMemo") {
        exportMemoDocument(session);
        return;
    }
    const Format *format = findFormat(sWas);
    if (!format)
        return;
    G::SpreadGrid &grid = *editor.sprGrid;
    // The range is settled before the save dialog opens; for a single selected cell askRange puts
    // no question.
    const G::CellRange block = format->Scope == Range::Asked ? askRange(grid)
                                                             : wholeMemo(grid.sheet());
    const bool direct = format->Key == u"ExcelDirekt";
    QString path;
    if (direct) {
        // A name nobody can guess in the user's private folder; it goes once the desktop has
        // it, or at shutdown at the latest.
        if (Global::EnsureTempFolder())
            path = Global::UniqueTempFileName(format->Extension);
        // Still empty if the folder is not available or no name came back.
        if (path.isEmpty())
            return;
    } else {
        const QString answer = FileHandling::ShowFileDialog(false,
                                                            u"<LastExpPfad>"_s,
                                                            session.aktNode.Text + format->Extension,
                                                            u"Memo Export"_s,
                                                            format->Filter,
                                                            1,
                                                            false);
        if (answer.isEmpty())
            return;
        path = TargetPath(answer, format->Extension);
        // An answer of just ".xls" passes TargetPath unchanged and has four characters: an
        // extension without a name, so nothing is written.
        if (path.size() <= 4)
            return;
    }
    // Switched on only after the dialogs and off before a failure is reported. If building the
    // content raises, EditGRD takes the wait cursor back.
    MSubclass::Hourglass(true);
    QString error;
    const QByteArray bytes = fileBytes(*format, grid, block, error);
    // If the content could not be built, the write is not attempted and a file already at the path
    // stays as it was. Otherwise the same string takes the reason of a failed write.
    const bool written = error.isEmpty() && Global::WriteWholeFile(path, bytes, error);
    MSubclass::Hourglass(false);
    if (!written) {
        reportFailure(path, error);
        return;
    }
    // The direct transfer opens its file without asking. After a saved export the offer to open it
    // depends on the setting, which counts as off when missing.
    if (direct)
        FileHandling::ShellRunTemporaryFile(path);
    else if (Global::ReadSetting(u"AskAfterExport"_s, 0).toInt() != 0)
        Global::OfferToOpenExport(path);
}

} // namespace qx::CalcExport
