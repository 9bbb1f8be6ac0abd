// The grid's Excel writer: every sheet of a workbook as an Office Open XML workbook (.xlsx),
// with values, formulas, fonts, fills, borders, alignment, number formats, sizes, hidden
// columns and rows, merged spans, frozen panes, hyperlinks, notes and the pictures of picture
// cells.
#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

namespace qx::platform::grid {

class Workbook;

// Where a link cell leads in the workbook, and the text the cell shows.
struct XlsxLink
{
    QString url; // "https://...", "mailto:...", "file:///..."
    QString title;
};

// What a link cell's formula url("target","title") becomes; nothing writes its shown text.
using XlsxLinkResolver = std::function<std::optional<XlsxLink>(const QString &linkFormula)>;

// The workbook file's bytes, or empty bytes and the reason in error. The file is made in
// workFolder (a private folder: the cells lie there in the clear while it is written) and
// removed from there afterwards.
QByteArray XlsxWorkbook(const Workbook &workbook,
                        const QString &workFolder,
                        const XlsxLinkResolver &links,
                        QString &error);

} // namespace qx::platform::grid
