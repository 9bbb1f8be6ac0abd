// Exporting a calculation memo: the grid's sheets as an Excel workbook (.xls through
// LibreOffice; an .xlsx for the direct transfer), the cells as a web page, XML or
// semicolon-separated text, chosen by the command key; the question whether a selected area or
// the whole memo goes out; the file replaced only by a complete one.
#pragma once

#include <QByteArray>
#include <QString>

namespace qx {

class CalcMemoEditor;

namespace CalcExport {

// The command keys that export: "ExcelDirekt", "ExportExcel", "ExportWeb", "ExportXML",
// "ExportTxt", "ExportMemo" (case-sensitive).
bool IsExportKey(const QString &key);

// The save dialog's answer with the format's extension appended unless its last four
// characters, in lower case, are that extension already.
QString TargetPath(const QString &answer, const QString &extension);

// clsSpread.SpreadExport for the editor's grid. Needs the export right.
void SpreadExport(CalcMemoEditor &editor, const QString &sWas);

// A stored calculation memo as a file: "xls" the workbook, "htm" the active sheet's cells as a
// web page with grey cell lines, "xml" its rows, anything else semicolon-separated text; "" with
// the reason in error. A block the grid cannot read raises.
QByteArray StoredMemoFile(const QByteArray &stored, const QString &format, QString &error);

} // namespace CalcExport

} // namespace qx
