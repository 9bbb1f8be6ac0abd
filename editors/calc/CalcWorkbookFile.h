// A calculation memo's grid as a spreadsheet program's workbook: the Office Open XML file the
// grid writes, and the Excel 97-2003 file LibreOffice's spreadsheet part converts it to.
#pragma once

#include <QByteArray>
#include <QString>

namespace qx::platform::grid {
class Workbook;
}

namespace qx::CalcWorkbookFile {

// Every sheet of the workbook, without the page-break lines (they are no borders of the
// memo), link cells as hyperlinks. Empty bytes and the reason in error on failure.
QByteArray Xlsx(const platform::grid::Workbook &workbook, QString &error);

// The same as an .xls file; says so in error when LibreOffice or its spreadsheet part is
// missing.
QByteArray Xls(const platform::grid::Workbook &workbook, QString &error);

} // namespace qx::CalcWorkbookFile
