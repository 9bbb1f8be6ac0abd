#include "DOSOutputs.h"

#include "FileHandling.h"
#include "Global.h"
#include "GlobalMessages.h"
#include "GlobalTempFolder.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QStringDecoder>

using namespace Qt::Literals::StringLiterals;

namespace qx {

namespace {

constexpr int CriticalOk = 16;

QString &extractorProgram()
{
    static QString program = u"pdftotext"_s;
    return program;
}

// pdftotext writes a form feed per page even when a page has no text.
bool holdsText(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    while (!file.atEnd()) {
        const QByteArray block = file.read(64 * 1024);
        for (const char c : block)
            if (!QChar::isSpace(uchar(c)))
                return true;
    }
    return false;
}

} // namespace

DOSOutputs::DOSOutputs(QObject *parent)
    : QObject(parent)
{}

QString DOSOutputs::PdfExtractor()
{
    return extractorProgram();
}

bool DOSOutputs::PdfExtractorPresent()
{
    const QString program = PdfExtractor();
    return QFileInfo(program).isExecutable() || !QStandardPaths::findExecutable(program).isEmpty();
}

void DOSOutputs::SetPdfExtractor(const QString &program)
{
    extractorProgram() = program.isEmpty() ? u"pdftotext"_s : program;
}

QString DOSOutputs::ExecuteCommand(const QStringList &DOSCommand)
{
    if (!DOSCommand.isEmpty())
        m_commandLine = DOSCommand;
    if (m_commandLine.isEmpty() || m_commandLine.first().isEmpty()) {
        Global::ShowMsg(u"Command Line empty"_s, CriticalOk);
        return {};
    }
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(m_commandLine.first(), m_commandLine.mid(1), QIODevice::ReadOnly);
    if (!process.waitForStarted()) {
        Global::ShowMsg(u"File or command not found"_s, CriticalOk);
        return {};
    }
    m_output.clear();
    // A character split between two reads is decoded whole with the second one.
    QStringDecoder decode(QStringDecoder::System);
    const QDeadlineTimer deadline(m_timeoutMs);
    auto raise = [&](const QByteArray &bytes) {
        const QString chunk = decode(bytes);
        m_output += chunk;
        Q_EMIT ReceiveOutputs(chunk);
    };
    for (;;) {
        while (process.bytesAvailable() > 0)
            raise(process.read(ReadChunk));
        if (process.state() == QProcess::NotRunning)
            break;
        if (deadline.hasExpired()) {
            process.kill();
            process.waitForFinished();
            break;
        }
        process.waitForReadyRead(int(std::min<qint64>(deadline.remainingTime(), 200)));
    }
    while (process.bytesAvailable() > 0)
        raise(process.read(ReadChunk));
    // The end of the output, as one last empty read.
    raise({});
    return m_output;
}

bool DOSOutputs::KonvertierePDF(QString &QuellPfadMitDatei)
{
    if (!Global::EnsureTempFolder())
        return false;
    // Never the PDF's own name: a PDF in the temp folder would be overwritten by its text.
    const QString target = Global::UniqueTempFileName(
            u"-"_s + FileHandling::FilenameFromPath(QuellPfadMitDatei) + u".txt"_s);
    if (target.isEmpty())
        return false;
    // An absolute path never starts with "-", so the extractor cannot take it for an option.
    const QString source = QFileInfo(QuellPfadMitDatei).absoluteFilePath();
    ExecuteCommand({PdfExtractor(), u"-layout"_s, source, target});
    if (!FileHandling::FileExists(target))
        return false;
    if (!holdsText(target)) {
        QFile::remove(target);
        return false;
    }
    QuellPfadMitDatei = target;
    return true;
}

} // namespace qx
