// Runs a console program without a window and hands back what it wrote (standard output and
// standard error together); turns PDF files into text files with the PDF-to-text extractor.
// The window keeps painting meanwhile, and a run that takes a while shows a wait notice whose
// Cancel ends the program.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace qx {

class DOSOutputs final : public QObject
{
    Q_OBJECT

public:
    // Bytes per read; each read is raised as one ReceiveOutputs.
    static constexpr int ReadChunk = 256;
    // A run longer than this is ended, so that a hanging program does not freeze the window.
    static constexpr int DefaultTimeoutMs = 60'000;
    // Output past this is not kept: the program is ended. As much as the longest memo text.
    static constexpr qint64 DefaultMaxOutputBytes = qint64(16) * 1024 * 1024;
    // The wait notice shows once a run has taken this long.
    static constexpr int NoticeDelayMs = 400;

    // How the last run ended.
    enum class RunEnd { Finished, NotStarted, TimedOut, Cancelled, TooMuchOutput };

    explicit DOSOutputs(QObject *parent = nullptr);

    // The program followed by its arguments, each one item: no shell splits or expands them.
    void setCommandLine(const QStringList &DOSCommand) { m_commandLine = DOSCommand; }
    const QStringList &CommandLine() const { return m_commandLine; }

    void setTimeoutMs(int ms) { m_timeoutMs = ms; }
    int timeoutMs() const { return m_timeoutMs; }
    void setMaxOutputBytes(qint64 bytes) { m_maxOutputBytes = bytes; }
    // A run that takes a while shows this text in a wait notice with a Cancel button; none
    // when empty.
    void setWaitNotice(const QString &text) { m_noticeText = text; }
    RunEnd lastEnd() const { return m_lastEnd; }

    // A non-empty DOSCommand replaces CommandLine. Returns the whole output of the run; "" when
    // there is no command or the program cannot be started (after telling the user).
    QString ExecuteCommand(const QStringList &DOSCommand = {});

    // The output of the last run.
    QVariant Outputs() const { return m_output; }

    // Extracts the text of the PDF at QuellPfadMitDatei into a new ".txt" file in the temp
    // folder. True when the text file holds text; QuellPfadMitDatei then names it. The text
    // file is bounded as the output is; the extractor is ended past it or on Cancel. A PDF
    // that is no regular file (a FIFO, a link to a device) is not handed to the extractor:
    // refusal() then says why.
    bool KonvertierePDF(QString &QuellPfadMitDatei);
    // Why the last KonvertierePDF did not run the extractor; empty when it did.
    const QString &refusal() const { return m_refusal; }

    // The extractor's program; "pdftotext" from the search path unless set.
    static QString PdfExtractor();
    // Whether the extractor can be run: a PDF counts as a document only then.
    static bool PdfExtractorPresent();
    static void SetPdfExtractor(const QString &program);

Q_SIGNALS:
    void ReceiveOutputs(const QString &chunk);

private:
    RunEnd run(const QString &watchedFile);

    QStringList m_commandLine;
    QString m_output;
    int m_timeoutMs = DefaultTimeoutMs;
    qint64 m_maxOutputBytes = DefaultMaxOutputBytes;
    QString m_noticeText;
    QString m_refusal;
    RunEnd m_lastEnd = RunEnd::Finished;
};

} // namespace qx
