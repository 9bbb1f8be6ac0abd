// Reads the cells of a workbook file (Excel 97-2003 or Office Open XML) into a table of its own,
// through LibreOffice: nothing the user sees or has copied is touched.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace qx::platform::grid {

class WorkbookReader final
{
public:
    // program and workFolder as platform::office::Converter takes them.
    WorkbookReader(QString officeProgram, QString workFolder);

    // A workbook file past this is not read.
    static constexpr qint64 MaxWorkbookFileBytes = qint64(256) * 1024 * 1024;

    // The first sheet's rows, each cell's text as the sheet shows it; nullopt (with error set)
    // when the file is no regular file, is past MaxWorkbookFileBytes or is no workbook
    // LibreOffice can read.
    std::optional<QList<QStringList>> read(const QString &path, QString *error = nullptr) const;

    // The rows of comma-separated text with double-quoted cells ("" inside quotes is one ").
    static QList<QStringList> parseCsv(const QString &text);

private:
    QString m_program;
    QString m_workFolder;
};

} // namespace qx::platform::grid
