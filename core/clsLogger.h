// A plain-text log file written line by line, with a level filter, a size limit and a ring of
// numbered files ("app.log" goes on in "app.001", "app.002", ...).
#pragma once

#include <QFile>
#include <QString>
#include <QVariantList>

namespace qx {

class clsLogger final
{
public:
    // The time stamp that opens a line: the main program's "yyyymmddhhmmss:", or the update
    // checker's "yyyymmdd hhmmss  " (which has no colon before the procedure).
    enum class StampStyle { Program, UpdateChecker };

    explicit clsLogger(StampStyle style = StampStyle::Program);
    ~clsLogger();
    clsLogger(const clsLogger &) = delete;
    clsLogger &operator=(const clsLogger &) = delete;

    // Writes one line when Level is at most LogLevel; false when nothing was written.
    bool IUPrint(quint8 Level, const QString &msg, const QVariantList &Variables = {});
    // Opens LogFile for appending (a name without a dot first gets ".log", or with a ring the
    // first numbered name); false when it is not open for writing.
    bool BeginLogging();
    bool StopLogging();

    QString CurrentProcedure() const { return m_currentProcedure; }
    void setCurrentProcedure(const QString &value) { m_currentProcedure = value; }
    QString LogFile() const { return m_logFile; }
    void setLogFile(const QString &value) { m_logFile = value; }
    quint8 LogLevel() const { return m_logLevel; }
    void setLogLevel(quint8 value) { m_logLevel = value; }
    qint32 MaxFileSize() const { return m_maxFileSize; }
    void setMaxFileSize(qint32 value) { m_maxFileSize = value; }
    qint32 MaxFileIterations() const { return m_maxFileIterations; }
    void setMaxFileIterations(qint32 value) { m_maxFileIterations = value; }

private:
    QByteArray composeLine(const QString &msg, const QVariantList &Variables) const;
    bool writeLine(const QByteArray &line);
    void moveToNextFile();
    QString numberedName(int number) const;

    StampStyle m_style;
    QString m_currentProcedure;
    QString m_logFile;
    quint8 m_logLevel = 0;
    qint32 m_maxFileSize = 0;
    qint32 m_maxFileIterations = 0;
    int m_fileNumber = 0;
    QFile m_file;
};

} // namespace qx
