/*
 * Reads a workbook file in three steps: fetch its bytes under a size limit, have the office
 * converter turn them into CSV, and split that into rows of cell texts. A failure in either of the
 * first two ends the read with that step's error text; the parser itself rejects nothing.
 */
#include "WorkbookReader.h"

#include <platform/office/OfficeConverter.h>
#include <platform/runtime/OutsideFile.h>

#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace qx::platform::grid {

WorkbookReader::WorkbookReader(QString officeProgram, QString workFolder)
    : m_program(std::move(officeProgram))
    , m_workFolder(std::move(workFolder))
{}

std::optional<QList<QStringList>> WorkbookReader::read(const QString &path, QString *error) const
{
    const OutsideRead file = ReadOutsideFile(path, MaxWorkbookFileBytes);
    if (!file.ok()) {
        if (error)
            *error = file.Error;
        return std::nullopt;
    }
    // Any suffix other than xlsx, in whatever letter case, is handed on as xls.
    const QString extension = QFileInfo(path).suffix().toLower() == u"xlsx" ? u"xlsx"_s : u"xls"_s;
    const office::Converter converter(m_program, m_workFolder);
    const office::ConversionResult converted = converter.convert(
            office::WorkbookToCsv(file.Bytes, extension));
    if (!converted.Ok) {
        if (error)
            *error = converted.Error;
        return std::nullopt;
    }
    return parseCsv(QString::fromUtf8(converted.Output));
}

QList<QStringList> WorkbookReader::parseCsv(const QString &text)
{
    QList<QStringList> rows;
    QStringList row;
    QString cell;
    bool quoted = false;
    // Tells a row that has begun from no row at all, so a closing line break adds no empty row,
    // while a last line of just "" still counts.
    bool any = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            // The doubled quote must be tested before the closing one: "a""b" gives a"b.
            if (c == u'"' && i + 1 < text.size() && text.at(i + 1) == u'"') {
                cell += u'"';
                ++i;
            } else if (c == u'"') {
                quoted = false;
            } else {
                cell += c;
            }
            // Inside quotes, commas and line breaks are plain cell text.
            continue;
        }
        if (c == u'"') {
            quoted = true;
            any = true;
        } else if (c == u',') {
            row << cell;
            cell.clear();
            any = true;
        } else if (c == u'\n' || c == u'\r') {
            if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
            // An empty line gives a row with one empty cell.
            row << cell;
            rows << row;
            row.clear();
            cell.clear();
            any = false;
        } else {
            cell += c;
            any = true;
        }
    }
    // Stores a last line that has no line break, even if its quote was never closed.
    if (any || !cell.isEmpty() || !row.isEmpty()) {
        row << cell;
        rows << row;
    }
    return rows;
}

} // namespace qx::platform::grid
