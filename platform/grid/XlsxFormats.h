// How the grid's cell settings read in a workbook file: number format codes, serial dates,
// colours and sheet names.
#pragma once

#include "CellFormat.h"
#include "CellText.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace qx::platform::grid::XlsxFormats {

// The number format code that shows a value of the cell's type as the cell does ("#,##0.00",
// "dd\.mm\.yyyy", "hh:mm"); "General" for texts and plain values.
QString numberFormat(const CellFormat &format, const GridLocale &locale);

// The workbook's serial of a grid day number: the workbook calendar counts a 29 February 1900
// that never was, so days before March 1900 are one less; nothing before 1900.
std::optional<double> workbookDate(double daySerial);

// 0xRRGGBB of a grid colour, system colours resolved.
quint32 rgbOf(OleColor color);

// Sheet names as a workbook takes them: at most 31 characters, none of []:*?/\, no apostrophe
// at either end, none empty, none equal to another in any letter case.
QStringList sheetNames(const QStringList &names);

} // namespace qx::platform::grid::XlsxFormats
