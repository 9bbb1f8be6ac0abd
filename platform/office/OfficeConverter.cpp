/*
 * Turns documents into other formats through short-lived LibreOffice processes and judges each job
 * by what it leaves behind. The free functions that return a Conversion only describe the work;
 * nothing runs until Converter gets it. convert and convertAll take the same path: make a
 * temporary folder, write the inputs to its "in", let run start the program and wait, then have
 * resultOf read the files from "out". That reading has to come before they return, because the
 * folder is deleted with its QTemporaryDir. An error from run concerns the whole job, while
 * resultOf decides for one document.
 */
#include "OfficeConverter.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

#include <csignal>
#include <sys/types.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace qx::platform::office {

namespace {

const QString RtfFilter = u"Rich Text Format"_s;

// The first bytes a file of the extension starts with; empty: any.
QByteArray signatureOf(const QString &extension)
{
    const QString e = extension.toLower();
    // docx, odt and xlsx share one start, as do doc and xls below, so the check cannot tell a docx
    // from an xlsx.
    if (e == u"docx" || e == u"odt" || e == u"xlsx")
        return QByteArrayLiteral("PK\x03\x04");
    if (e == u"doc" || e == u"xls")
        return QByteArrayLiteral("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1");
    if (e == u"rtf")
        return QByteArrayLiteral("{\\rtf");
    if (e == u"pdf")
        return QByteArrayLiteral("%PDF-");
    // Every byte array starts with an empty one, so for html, txt or csv the check in resultOf
    // passes whatever the file holds; an empty file is refused there separately.
    return {};
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // A short write counts as failure. The file is closed on return, so its contents are flushed
    // before LibreOffice opens it.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QString firstLines(const QByteArray &text)
{
    // Trimming first keeps leading blank lines from using up the five lines (0 to 4) that go into
    // the message.
    return QString::fromLocal8Bit(text).trimmed().section(u'\n', 0, 4);
}

} // namespace

Conversion RtfToDoc(const QByteArray &rtf)
{
    return {rtf, u"rtf"_s, RtfFilter, u"doc"_s, u"MS Word 97"_s};
}

Conversion RtfToDocx(const QByteArray &rtf)
{
    return {rtf, u"rtf"_s, RtfFilter, u"docx"_s, u"MS Word 2007 XML"_s};
}

Conversion RtfToHtml(const QByteArray &rtf)
{
    return {rtf, u"rtf"_s, RtfFilter, u"html"_s, u"HTML (StarWriter):EmbedImages"_s};
}

namespace {

// LibreOffice's import filter of a word-processing document, by its extension (lower case).
QString writerFilterOf(const QString &e)
{
    if (e == u"doc")
        return u"MS Word 97"_s;
    if (e == u"dot")
        return u"MS Word 97 Vorlage"_s;
    if (e == u"docx")
        return u"MS Word 2007 XML"_s;
    if (e == u"dotx")
        return u"MS Word 2007 XML Template"_s;
    if (e == u"rtf")
        return RtfFilter;
    // Everything else is read as HTML, an unknown extension included, so the caller must pass one
    // of the listed kinds.
    return u"HTML (StarWriter)"_s;
}

} // namespace

Conversion DocumentToText(const QByteArray &document, const QString &extension)
{
    // The lower-case form serves both the filter choice, which compares exactly, and the input
    // file's name: "DOC" gives "document.doc" and "MS Word 97".
    const QString e = extension.toLower();
    return {document, e, writerFilterOf(e), u"txt"_s, u"Text (encoded):UTF8"_s};
}

Conversion DocumentToHtml(const QByteArray &document, const QString &extension)
{
    const QString e = extension.toLower();
    return {document, e, writerFilterOf(e), u"html"_s, u"HTML (StarWriter):EmbedImages"_s};
}

Conversion WorkbookToCsv(const QByteArray &workbook, const QString &extension)
{
    const QString e = extension.toLower();
    // Comma, double quote, UTF-8, from line 1; cells as shown, quoted text cells.
    return {workbook,
            e,
            e == u"xlsx" ? u"Calc MS Excel 2007 XML"_s : u"MS Excel 97"_s,
            u"csv"_s,
            u"Text - txt - csv (StarCalc):44,34,76,1,,0,true,true,false,false,false"_s};
}

Conversion XlsxToXls(const QByteArray &xlsx)
{
    return {xlsx, u"xlsx"_s, u"Calc MS Excel 2007 XML"_s, u"xls"_s, u"MS Excel 97"_s};
}

QString FindProgram(const QString &configured)
{
    if (!configured.isEmpty()) {
        // A path to an executable file is made absolute, so that the result no longer depends on
        // the current folder.
        const QFileInfo info(configured);
        if (info.isFile() && info.isExecutable())
            return info.absoluteFilePath();
        return QStandardPaths::findExecutable(configured);
    }
    for (const QString &name : {u"soffice"_s, u"libreoffice"_s}) {
        const QString found = QStandardPaths::findExecutable(name);
        if (!found.isEmpty())
            return found;
    }
    return {};
}

bool HasSpreadsheetPart(const QString &program)
{
    if (program.isEmpty())
        return false;
    // The program on the PATH is often a symbolic link; only its resolved target leads to the
    // folder where LibreOffice keeps its libraries.
    const QDir folder = QFileInfo(QFileInfo(program).canonicalFilePath()).absoluteDir();
    if (!folder.exists(u"soffice.bin"_s))
        return true;
    return folder.exists(u"libsclo.so"_s);
}

Converter::Converter(QString program, QString workFolder)
    : m_program(std::move(program))
    , m_workFolder(std::move(workFolder))
{}

struct Converter::JobOutput
{
    QByteArray Out;
    QByteArray Errors;
};

namespace {

// A job's private folders: the profile, the inputs and the outputs.
bool makeJobFolders(const QTemporaryDir &job)
{
    const QDir folder(job.path());
    // isValid has to come first: without a temporary folder the path is empty, and QDir would then
    // make these folders in the current one.
    return job.isValid() && folder.mkdir(u"profile"_s) && folder.mkdir(u"in"_s)
           && folder.mkdir(u"out"_s);
}

QString outputExtensionOf(const Conversion &c)
{
    // Cuts off whatever follows a colon, so that "html:Name" would give the file extension "html".
    return c.OutputExtension.section(u':', 0, 0);
}

// The converted file of input (a file in the job's "in"), checked: LibreOffice reported it,
// said no error where it is the job's only document, and it is of its kind.
ConversionResult resultOf(const QDir &folder,
                          const Conversion &kind,
                          const QString &input,
                          const QByteArray &out,
                          const QByteArray &errors,
                          bool onlyDocument)
{
    ConversionResult result;
    // LibreOffice keeps the base name and changes the extension: "in/document-2.rtf" converted to
    // docx is looked for as "out/document-2.docx".
    const QString name = QFileInfo(input).completeBaseName() + u'.' + outputExtensionOf(kind);
    QFile converted(folder.filePath(u"out/"_s + name));
    if (converted.open(QIODevice::ReadOnly))
        result.Output = converted.readAll();
    // Each line names its input: "convert <input> [as a ... document] -> <output> using ...";
    // the only document of a job needs no name.
    const QByteArray named = (QFileInfo(input).fileName() + u' ').toLocal8Bit();
    // The space after the name marks its end, so "document-1.doc " does not match a line about
    // "document-1.docx". With several documents an "Error:" cannot be tied to one of them, so
    // there only the report line and the file itself count.
    bool reported = false;
    for (const QByteArray &line : out.split('\n'))
        reported = reported
                   || (line.contains("convert ") && line.contains(" -> ")
                       && (onlyDocument || line.contains(named)));
    if (!reported || (onlyDocument && errors.contains("Error:")) || result.Output.isEmpty()
        || !result.Output.startsWith(signatureOf(kind.OutputExtension))) {
        // A failed result carries no bytes, even when a file of the wrong kind was read.
        result.Output.clear();
        const QString said = firstLines(errors.isEmpty() ? out : errors);
        result.Error = u"LibreOffice could not convert the document."_s
                       + (said.isEmpty() ? QString() : u"\n"_s + said);
        return result;
    }
    result.Ok = true;
    return result;
}

} // namespace

ConversionResult Converter::convert(const Conversion &c) const
{
    ConversionResult result;
    if (m_program.isEmpty()) {
        result.Error = u"LibreOffice is not installed."_s;
        return result;
    }
    // One profile per job: two jobs on one profile lose work without a word.
    QTemporaryDir job(QDir(m_workFolder).filePath(u"office-XXXXXX"_s));
    const QDir folder(job.path());
    if (!makeJobFolders(job)) {
        result.Error = u"No folder for the conversion could be made."_s;
        return result;
    }
    const QString input = folder.filePath(u"in/document."_s + c.InputExtension);
    if (!writeFile(input, c.Input)) {
        result.Error = u"The document could not be handed to LibreOffice."_s;
        return result;
    }
    JobOutput output;
    result.Error = run(folder, c, {input}, output);
    if (!result.Error.isEmpty())
        return result;
    return resultOf(folder, c, input, output.Out, output.Errors, true);
}

QList<ConversionResult> Converter::convertAll(const QList<Conversion> &conversions) const
{
    // One copy of the error per conversion, so that callers can still match results to conversions
    // by index.
    const auto allFailed = [&](const QString &error) {
        ConversionResult failed;
        failed.Error = error;
        return QList<ConversionResult>(conversions.size(), failed);
    };
    if (conversions.isEmpty())
        return {};
    if (m_program.isEmpty())
        return allFailed(u"LibreOffice is not installed."_s);
    QTemporaryDir job(QDir(m_workFolder).filePath(u"office-XXXXXX"_s));
    const QDir folder(job.path());
    if (!makeJobFolders(job))
        return allFailed(u"No folder for the conversion could be made."_s);
    // Only Input is taken from the later conversions; their extensions and filters are ignored, so
    // a mixed list must be split by the caller.
    const Conversion &kind = conversions.first();
    QStringList inputs;
    for (qsizetype i = 0; i < conversions.size(); ++i) {
        // Numbered from 1, which gives each document its own input and output name:
        // "document-1.rtf", "document-2.rtf".
        inputs << folder.filePath(u"in/document-%1.%2"_s.arg(i + 1).arg(kind.InputExtension));
        if (!writeFile(inputs.last(), conversions.at(i).Input))
            return allFailed(u"The document could not be handed to LibreOffice."_s);
    }
    JobOutput output;
    const QString error = run(folder, kind, inputs, output);
    if (!error.isEmpty())
        return allFailed(error);
    QList<ConversionResult> results;
    for (const QString &input : std::as_const(inputs))
        results.append(resultOf(folder, kind, input, output.Out, output.Errors, inputs.size() == 1));
    return results;
}

QString Converter::run(const QDir &folder,
                       const Conversion &kind,
                       const QStringList &inputs,
                       JobOutput &output) const
{
    QProcess process;
    process.setProgram(m_program);
    // The profile is passed as an encoded file URL, so a space in the path becomes %20. No shell
    // is involved, so filter names with spaces need no quotes.
    process.setArguments(QStringList{u"-env:UserInstallation="_s
                                             + QUrl::fromLocalFile(folder.filePath(u"profile"_s))
                                                       .toString(QUrl::FullyEncoded),
                                     u"--headless"_s,
                                     u"--norestore"_s,
                                     u"--nologo"_s,
                                     u"--nodefault"_s,
                                     u"--infilter="_s + kind.InputFilter,
                                     u"--convert-to"_s,
                                     kind.OutputExtension + u':' + kind.OutputFilter,
                                     u"--outdir"_s,
                                     folder.filePath(u"out"_s)}
                         + inputs);
    // Its own process group, so that a hanging job goes with everything it started.
    process.setChildProcessModifier([] { ::setsid(); });
    process.start();
    if (!process.waitForStarted())
        return u"LibreOffice could not be started: "_s + process.errorString();
    bool overrun = false;
    // If the process has already ended, its finished signal will not come again and the loop would
    // wait out the whole timeout.
    if (process.state() != QProcess::NotRunning) {
        QEventLoop wait;
        QTimer deadline;
        deadline.setSingleShot(true);
        QObject::connect(&process, &QProcess::finished, &wait, &QEventLoop::quit);
        QObject::connect(&deadline, &QTimer::timeout, &wait, [&] {
            overrun = true;
            wait.quit();
        });
        deadline.start(m_timeout);
        // Timers and other events still run here, so the caller's code can be entered again during
        // a conversion.
        wait.exec(QEventLoop::ExcludeUserInputEvents);
    }
    // setsid made the child the leader of its group, so the negated process id addresses the whole
    // group. The wait afterwards lets QProcess collect the killed child before it is destroyed.
    if (overrun) {
        ::kill(-pid_t(process.processId()), SIGKILL);
        process.waitForFinished(5000);
        return u"LibreOffice did not finish the conversion in %1 seconds."_s.arg(m_timeout / 1000.0);
    }
    // The exit code is not looked at: an empty return only means that the process ended in time,
    // and resultOf judges the rest from these two texts and the files.
    output.Out = process.readAllStandardOutput();
    output.Errors = process.readAllStandardError();
    return {};
}

} // namespace qx::platform::office
