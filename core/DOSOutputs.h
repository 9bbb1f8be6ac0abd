// Runs a console program without a window and hands back what it wrote (standard output and
// standard error together); turns PDF files into text files with the PDF-to-text extractor.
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

    explicit DOSOutputs(QObject *parent = nullptr);

    // The program followed by its arguments, each one item: no shell splits or expands them.
    void setCommandLine(const QStringList &DOSCommand) { m_commandLine = DOSCommand; }
    const QStringList &CommandLine() const { return m_commandLine; }

    void setTimeoutMs(int ms) { m_timeoutMs = ms; }
    int timeoutMs() const { return m_timeoutMs; }

    // A non-empty DOSCommand replaces CommandLine. Returns the whole output of the run; "" when
    // there is no command or the program cannot be started (after telling the user).
    QString ExecuteCommand(const QStringList &DOSCommand = {});

    // The output of the last run.
    QVariant Outputs() const { return m_output; }

    // Extracts the text of the PDF at QuellPfadMitDatei into a new ".txt" file in the temp
    // folder. True when the text file holds text; QuellPfadMitDatei then names it.
    bool KonvertierePDF(QString &QuellPfadMitDatei);

    // The extractor's program; "pdftotext" from the search path unless set.
    static QString PdfExtractor();
    // Whether the extractor can be run: a PDF counts as a document only then.
    static bool PdfExtractorPresent();
    static void SetPdfExtractor(const QString &program);

Q_SIGNALS:
    void ReceiveOutputs(const QString &chunk);

private:
    QStringList m_commandLine;
    QString m_output;
    int m_timeoutMs = DefaultTimeoutMs;
};

} // namespace qx
