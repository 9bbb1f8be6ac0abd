#include "DOSOutputs.h"

#include "FileHandling.h"
#include "Global.h"
#include "GlobalMessages.h"
#include "GlobalTempFolder.h"

#include <platform/runtime/OutsideFile.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QProgressDialog>
#include <QStandardPaths>
#include <QStringDecoder>

#include <memory>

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

// A modal notice with a Cancel button, shown once a run has taken NoticeDelayMs; until then
// and while it shows, the windows keep painting.
class ProcessWaitNotice
{
public:
    explicit ProcessWaitNotice(const QString &text)
        : m_text(text)
    {
        m_enabled = !text.isEmpty() && qobject_cast<QApplication *>(QCoreApplication::instance());
        m_clock.start();
    }
    ProcessWaitNotice(const ProcessWaitNotice &) = delete;
    ProcessWaitNotice &operator=(const ProcessWaitNotice &) = delete;

    bool enabled() const { return m_enabled; }
    bool cancelled() const { return m_dialog && m_dialog->wasCanceled(); }

    void keepPainting()
    {
        if (!m_enabled)
            return;
        if (!m_dialog && m_clock.elapsed() >= DOSOutputs::NoticeDelayMs)
            show();
        // Once the modal notice shows, it alone takes clicks and keys.
        QCoreApplication::processEvents(m_dialog ? QEventLoop::AllEvents
                                                 : QEventLoop::ExcludeUserInputEvents);
    }

private:
    void show()
    {
        // Without a parent: no window that goes meanwhile can take the notice with it.
        m_dialog = std::make_unique<QProgressDialog>();
        m_dialog->setObjectName(u"PdfWaitNotice"_s);
        m_dialog->setWindowTitle(u"Please wait"_s);
        auto *label = new QLabel(m_dialog.get());
        label->setTextFormat(Qt::PlainText);
        label->setText(m_text);
        m_dialog->setLabel(label);
        m_dialog->setRange(0, 0);
        m_dialog->setMinimumDuration(0);
        m_dialog->setAutoClose(false);
        m_dialog->setAutoReset(false);
        m_dialog->setWindowModality(Qt::ApplicationModal);
        m_dialog->show();
    }

    QString m_text;
    bool m_enabled = false;
    QElapsedTimer m_clock;
    std::unique_ptr<QProgressDialog> m_dialog;
};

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
    return run({}) == RunEnd::NotStarted ? QString() : m_output;
}

DOSOutputs::RunEnd DOSOutputs::run(const QString &watchedFile)
{
    m_lastEnd = RunEnd::NotStarted;
    if (m_commandLine.isEmpty() || m_commandLine.first().isEmpty()) {
        Global::ShowMsg(u"Command Line empty"_s, CriticalOk);
        return m_lastEnd;
    }
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(m_commandLine.first(), m_commandLine.mid(1), QIODevice::ReadOnly);
    if (!process.waitForStarted()) {
        Global::ShowMsg(u"File or command not found"_s, CriticalOk);
        return m_lastEnd;
    }
    m_output.clear();
    RunEnd end = RunEnd::Finished;
    qint64 kept = 0;
    // A character split between two reads is decoded whole with the second one.
    QStringDecoder decode(QStringDecoder::System);
    const QDeadlineTimer deadline(m_timeoutMs);
    auto raise = [&](const QByteArray &bytes) {
        const QString chunk = decode(bytes);
        m_output += chunk;
        Q_EMIT ReceiveOutputs(chunk);
    };
    auto readAvailable = [&] {
        while (end == RunEnd::Finished && process.bytesAvailable() > 0) {
            const QByteArray bytes = process.read(ReadChunk);
            kept += bytes.size();
            if (kept > m_maxOutputBytes)
                end = RunEnd::TooMuchOutput;
            else
                raise(bytes);
        }
    };
    ProcessWaitNotice notice(m_noticeText);
    for (;;) {
        readAvailable();
        if (end == RunEnd::Finished && process.state() == QProcess::NotRunning)
            break;
        if (end == RunEnd::Finished && deadline.hasExpired())
            end = RunEnd::TimedOut;
        if (end == RunEnd::Finished && notice.cancelled())
            end = RunEnd::Cancelled;
        if (end == RunEnd::Finished && !watchedFile.isEmpty()
            && QFileInfo(watchedFile).size() > m_maxOutputBytes)
            end = RunEnd::TooMuchOutput;
        if (end != RunEnd::Finished) {
            process.kill();
            process.waitForFinished();
            break;
        }
        process.waitForReadyRead(
                int(std::min<qint64>(deadline.remainingTime(), notice.enabled() ? 50 : 200)));
        notice.keepPainting();
    }
    readAvailable();
    // The end of the output, as one last empty read.
    raise({});
    m_lastEnd = end;
    return end;
}

bool DOSOutputs::KonvertierePDF(QString &QuellPfadMitDatei)
{
    // The extractor would wait on a FIFO for good and read a device without end.
    m_refusal = platform::NotARegularFile(QuellPfadMitDatei);
    if (!m_refusal.isEmpty()) {
        m_lastEnd = RunEnd::NotStarted;
        return false;
    }
    if (!Global::EnsureTempFolder())
        return false;
    // Never the PDF's own name: a PDF in the temp folder would be overwritten by its text.
    const QString target = Global::UniqueTempFileName(
            u"-"_s + FileHandling::FilenameFromPath(QuellPfadMitDatei) + u".txt"_s);
    if (target.isEmpty())
        return false;
    // An absolute path never starts with "-", so the extractor cannot take it for an option.
    const QString source = QFileInfo(QuellPfadMitDatei).absoluteFilePath();
    m_commandLine = {PdfExtractor(), u"-layout"_s, source, target};
    if (m_noticeText.isEmpty())
        m_noticeText = u"Please wait, the text of the PDF document is being extracted\u2026"_s;
    if (run(target) != RunEnd::Finished) {
        QFile::remove(target);
        return false;
    }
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
