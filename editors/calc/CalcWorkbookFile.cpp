/*
 * Turns a memo's grid into workbook bytes, either directly or with LibreOffice as a second step.
 * The work is done on a copy made by saving and reloading the workbook, and the page-break lines
 * are switched off on that copy. The grid's writer is given linkOf to turn link formulas into
 * hyperlinks. Xls first checks the converter and the sheet sizes, then hands the bytes from Xlsx
 * to the converter. Failures come back as empty bytes with a text in error.
 */
#include "CalcWorkbookFile.h"

#include "LinkCell.h"
#include "PageBreakLines.h"

#include <core/FileHandling.h>
#include <core/Global.h>
#include <core/GlobalExport.h>
#include <core/GlobalTempFolder.h>
#include <platform/grid/Workbook.h>
#include <platform/grid/XlsxWriter.h>
#include <platform/office/OfficeConverter.h>
#include <platform/runtime/ComError.h>
#include <platform/runtime/Trap.h>

#include <QUrl>

using namespace Qt::Literals::StringLiterals;

namespace qx::CalcWorkbookFile {

namespace G = platform::grid;

namespace {

// A target that already names a scheme passes unchanged. Of the others, one starting with "ftp."
// in either letter case gets the ftp scheme and the rest get http.
QString webUrl(const QString &target)
{
    if (target.contains(u"://"_s))
        return target;
    return (target.startsWith(u"ftp."_s, Qt::CaseInsensitive) ? u"ftp://"_s : u"http://"_s)
           + target;
}

QString fileUrl(const QString &target)
{
    QString path = target;
    if (LinkCell::IsRelativePath(target)) {
        // Cleared before the attempt, so that a path that cannot be made absolute ends as an empty
        // URL and not as a relative one.
        path.clear();
        platform::IgnoreErrors([&] { path = FileHandling::MakeAbsolutePath(target); });
    }
    return path.isEmpty() ? QString() : QUrl::fromLocalFile(path).toString();
}

// Memo links lead into this program only: the workbook shows their title.
std::optional<G::XlsxLink> linkOf(const QString &formula)
{
    const std::optional<LinkCell> link = LinkCell::Read(formula);
    if (!link)
        return std::nullopt;
    // The URL stays empty for a memo link or a file whose path could not be resolved; the title is
    // kept in both cases.
    G::XlsxLink out{{}, link->title};
    switch (LinkCell::KindOf(link->target)) {
    case LinkCell::Kind::Web:
        out.url = webUrl(link->target);
        break;
    case LinkCell::Kind::EMail:
        out.url = LinkCell::MailAddress(link->target);
        break;
    case LinkCell::Kind::FileOrFolder:
        out.url = fileUrl(link->target);
        break;
    case LinkCell::Kind::MemoLink:
        break;
    }
    return out;
}

// A copy to write from: hiding the lines in the memo itself would change it.
bool copyWithoutPageBreakLines(const G::Workbook &workbook, G::Workbook &copy, QString &error)
{
    copy.setLocale(workbook.locale());
    try {
        copy.load(workbook.save());
    } catch (const platform::ComError &e) {
        error = e.Description;
        return false;
    }
    for (int s = 1; s <= copy.sheetCount(); ++s)
        PageBreakLines::showAll(copy.sheet(s), false);
    return true;
}

// The older format ends at 256 columns and 65,536 rows; LibreOffice would drop what lies
// beyond without a word.
constexpr int XlsColumns = 256;
constexpr int XlsRows = 65536;

bool fitsXls(const G::Workbook &workbook, QString &error)
{
    for (int s = 1; s <= workbook.sheetCount(); ++s) {
        const G::Sheet &sheet = workbook.sheet(s);
        // Only the extent of the data counts: 257 columns or 65,537 rows of data stop the
        // conversion, however large the sheet itself is.
        if (sheet.dataColumnCount() > XlsColumns || sheet.dataRowCount() > XlsRows) {
            error = u"The sheet \"%1\" holds data beyond the 256 columns and 65,536 rows of "
                    u"an Excel 97-2003 workbook."_s.arg(sheet.name());
            return false;
        }
    }
    return true;
}

} // namespace

QByteArray Xlsx(const G::Workbook &workbook, QString &error)
{
    if (!Global::EnsureTempFolder()) {
        error = u"There is no private folder to write the workbook in."_s;
        return {};
    }
    G::Workbook copy;
    if (!copyWithoutPageBreakLines(workbook, copy, error))
        return {};
    return G::XlsxWorkbook(copy, Global::TempFolder, linkOf, error);
}

QByteArray Xls(const G::Workbook &workbook, QString &error)
{
    const QString program = Global::OfficeProgram();
    if (program.isEmpty()) {
        error = u"Excel 97-2003 workbooks are converted by LibreOffice, which is not installed "
                u"on this computer."_s;
        return {};
    }
    if (!platform::office::HasSpreadsheetPart(program)) {
        error = u"Excel 97-2003 workbooks are converted by LibreOffice's spreadsheet "
                u"(libreoffice-calc), which is not installed on this computer."_s;
        return {};
    }
    if (!fitsXls(workbook, error))
        return {};
    const QByteArray xlsx = Xlsx(workbook, error);
    if (xlsx.isEmpty())
        return {};
    // The temp folder exists by now, because Xlsx ensures it before it returns any bytes.
    const platform::office::ConversionResult converted
            = platform::office::Converter(program, Global::TempFolder)
                      .convert(platform::office::XlsxToXls(xlsx));
    if (!converted.Ok) {
        error = converted.Error;
        return {};
    }
    return converted.Output;
}

} // namespace qx::CalcWorkbookFile
