/*
 * Moves values between a calculation grid and the forms in which they are kept beside it. The
 * go-to list sits in the user text of cell (0, 0), the search text is collected in a shared string
 * buffer, and page settings are copied field by field in both directions. Page defaults pass
 * through applyPrintOptions too, so they set the same fields as the page dialog.
 */
#include "CalcMemoContent.h"

#include <core/FastStringCopyUndReplaceBin.h>
#include <memosession/MemoPageSetup.h>
#include <platform/grid/Sheet.h>

using namespace Qt::Literals::StringLiterals;

namespace qx::CalcMemoContent {

namespace Buffer = FastStringCopyUndReplaceBin;

QString goToListText(const platform::grid::Sheet &sheet)
{
    // Only the part before the first "~" is the list: "a~b" gives "a", and a text without "~"
    // comes back whole.
    return sheet.userText(0, 0).section(u'~', 0, 0);
}

void setGoToListText(platform::grid::Sheet &sheet, const QString &listText)
{
    sheet.setUserText(0, 0, listText);
}

QString plainText(const platform::grid::Sheet &sheet)
{
    // The buffer is shared, so leftovers are cleared before use and the result is copied out
    // before it is cleared again.
    Buffer::ClearBuffer();
    const int rows = sheet.dataRowCount(), cols = sheet.dataColumnCount();
    for (int r = 1; r <= rows; ++r) {
        // Empty cells and row ends leave no mark: a row "a", empty, "b" followed by a row "c"
        // gives "|a|b|c|".
        for (int c = 1; c <= cols; ++c) {
            const QString text = sheet.text(c, r);
            if (!text.isEmpty()) {
                Buffer::AppendToBuffer(u"|"_s);
                Buffer::AppendToBuffer(text);
            }
        }
    }
    Buffer::AppendToBuffer(u"|"_s);
    const QString text = Buffer::BufferText();
    Buffer::ClearBuffer();
    return text;
}

void applyPageDefaults(platform::grid::Sheet &sheet, const QStringList &standard)
{
    namespace PS = MemoPageSetup;
    // Without a stored standard the sheet keeps the print settings it already has.
    if (standard.isEmpty())
        return;
    applyPrintOptions(sheet.printSettings(), PS::ReadPrintOptions(PS::PageDialog::Calc, standard));
}

MemoPageSetup::PrintOptions PrintOptionsOf(const platform::grid::PrintSettings &print)
{
    MemoPageSetup::PrintOptions o;
    o.MarginBottom = print.marginBottom;
    o.MarginLeft = print.marginLeft;
    o.MarginRight = print.marginRight;
    o.MarginTop = print.marginTop;
    // Only portrait (1) reads as portrait: an orientation the dialog does not know (0) becomes
    // landscape on OK.
    o.Landscape = print.orientation != 1;
    o.GridLines = print.gridLines;
    o.ColumnHeaders = print.columnHeaders;
    o.RowHeaders = print.rowHeaders;
    return o;
}

void applyPrintOptions(platform::grid::PrintSettings &print, const MemoPageSetup::PrintOptions &o)
{
    print.marginBottom = o.MarginBottom;
    print.marginLeft = o.MarginLeft;
    print.marginRight = o.MarginRight;
    print.marginTop = o.MarginTop;
    print.orientation = o.Landscape ? 2 : 1;
    print.gridLines = o.GridLines;
    print.columnHeaders = o.ColumnHeaders;
    print.rowHeaders = o.RowHeaders;
}

} // namespace qx::CalcMemoContent
