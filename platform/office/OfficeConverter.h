// Converts documents with LibreOffice run headless: each job has a fresh private profile, its
// own folders and its own process group, which is killed as a whole when the job overruns its
// time. LibreOffice reports success even when it failed, so a job succeeds only with the
// "convert" line on its output, no "Error:" on its errors and an output file of the right kind.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

QT_BEGIN_NAMESPACE
class QDir;
QT_END_NAMESPACE

namespace qx::platform::office {

// One document turned from one format into another, by LibreOffice's filter names.
struct Conversion
{
    QByteArray Input;
    QString InputExtension;  // "rtf"
    QString InputFilter;     // "Rich Text Format"
    QString OutputExtension; // "docx"
    QString OutputFilter;    // "MS Word 2007 XML"
};

// The conversions of an RTF document into the Word formats and into HTML with its pictures.
Conversion RtfToDoc(const QByteArray &rtf);
Conversion RtfToDocx(const QByteArray &rtf);
Conversion RtfToHtml(const QByteArray &rtf);
// A word-processing document as plain UTF-8 text, by its kind: "doc", "dot", "docx", "dotx",
// "rtf", "htm", "html" or "htx".
Conversion DocumentToText(const QByteArray &document, const QString &extension);
// A word-processing document of those kinds as HTML with its pictures, for the text control.
Conversion DocumentToHtml(const QByteArray &document, const QString &extension);
// The cells of a workbook's first sheet as comma-separated UTF-8 text, as they are shown;
// extension "xls" or "xlsx".
Conversion WorkbookToCsv(const QByteArray &workbook, const QString &extension);
// An Office Open XML workbook as an Excel 97-2003 workbook, by the spreadsheet part.
Conversion XlsxToXls(const QByteArray &xlsx);

struct ConversionResult
{
    bool Ok = false;
    QByteArray Output;
    QString Error; // what went wrong, for the user
};

// The LibreOffice program: configured when it names a program that can run, else "soffice"
// or "libreoffice" on the PATH; "" when there is none.
QString FindProgram(const QString &configured = {});

// Whether the LibreOffice beside program has its spreadsheet part (Debian ships it apart from
// the core). True when the program's folder is not laid out as LibreOffice's own, so that a
// conversion tries and says what went wrong.
bool HasSpreadsheetPart(const QString &program);

class Converter final
{
public:
    // program as FindProgram gives it; the jobs' folders are made in workFolder (a private
    // folder: the document lies there in the clear while it is converted).
    Converter(QString program, QString workFolder);

    static constexpr int DefaultTimeout = 120000;
    void setTimeout(int milliseconds) { m_timeout = milliseconds; }

    // Waits for the job while the windows keep painting (user input waits meanwhile).
    ConversionResult convert(const Conversion &conversion) const;
    // Many documents of one kind (the filters and extensions of the first) in one job, one
    // LibreOffice start for all: a result per conversion, in their order.
    QList<ConversionResult> convertAll(const QList<Conversion> &conversions) const;

private:
    struct JobOutput;
    // Runs LibreOffice on the inputs in folder's "in" with the kind's filters; "" or what
    // went wrong with the job as a whole.
    QString run(const QDir &folder,
                const Conversion &kind,
                const QStringList &inputs,
                JobOutput &output) const;

    QString m_program;
    QString m_workFolder;
    int m_timeout = DefaultTimeout;
};

} // namespace qx::platform::office
