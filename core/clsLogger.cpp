/*
 * Builds time-stamped text lines and appends them to a log file, flushing after each one. IUPrint
 * filters by level, composeLine makes the bytes, and writeLine checks the size limit before it
 * writes. At the limit the file is closed, moveToNextFile picks the next numbered name or deletes
 * the file when there is no ring, and BeginLogging opens the result. Both of these can rewrite the
 * stored file name, so LogFile may return another name than the one set.
 */
#include "clsLogger.h"

#include <platform/runtime/Win1252.h>

#include <QDateTime>
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace qx {

namespace {

// The dot that starts the numbered part: the first one of the file's own name, so that a
// dotted folder name never cuts the path.
qsizetype firstDotOfName(const QString &path)
{
    const qsizetype nameStart = path.lastIndexOf(u'/') + 1;
    return path.indexOf(u'.', nameStart);
}

} // namespace

clsLogger::clsLogger(StampStyle style)
    : m_style(style)
{}

clsLogger::~clsLogger()
{
    StopLogging();
}

bool clsLogger::IUPrint(quint8 Level, const QString &msg, const QVariantList &Variables)
{
    if (Level > m_logLevel)
        return false;
    return writeLine(composeLine(msg, Variables));
}

bool clsLogger::BeginLogging()
{
    if (m_logFile.isEmpty())
        return false;
    if (firstDotOfName(m_logFile) < 0) {
        if (m_maxFileIterations != 0) {
            m_fileNumber = 1;
            m_logFile = numberedName(m_fileNumber);
        } else {
            m_logFile += u".log"_s;
        }
    }
    m_file.close();
    m_file.setFileName(m_logFile);
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    if (!m_file.seek(m_file.size())) {
        m_file.close();
        return false;
    }
    return true;
}

bool clsLogger::StopLogging()
{
    if (!m_file.isOpen())
        return false;
    const bool flushed = m_file.flush();
    m_file.close();
    return flushed;
}

QByteArray clsLogger::composeLine(const QString &msg, const QVariantList &Variables) const
{
    const QDateTime now = QDateTime::currentDateTime();
    QString line = m_style == StampStyle::Program ? now.toString(u"yyyyMMddHHmmss"_s) + u':'
                                                  : now.toString(u"yyyyMMdd HHmmss"_s) + u"  "_s;
    line += m_currentProcedure + u';' + msg + u';';
    for (const QVariant &value : Variables)
        line += value.toString() + u';';
    line += u"\r\n"_s;
    return platform::ToWin1252(line);
}

bool clsLogger::writeLine(const QByteArray &line)
{
    // The new line counts towards the limit before it is written, so it moves on whole: with a
    // limit of 1000 and 980 bytes in the file, 30 more go to the next file, while 20 still fit. A
    // stopped log skips this step, or printing would reopen it.
    if (m_maxFileSize > 0 && m_file.isOpen() && m_file.size() + line.size() > m_maxFileSize) {
        StopLogging();
        moveToNextFile();
        BeginLogging();
    }
    if (!m_file.isOpen())
        return false;
    return m_file.write(line) == line.size() && m_file.flush();
}

void clsLogger::moveToNextFile()
{
    if (m_maxFileIterations < 1) {
        QFile::remove(m_logFile);
        return;
    }
    m_fileNumber = m_fileNumber >= m_maxFileIterations ? 1 : m_fileNumber + 1;
    m_logFile = numberedName(m_fileNumber);
}

QString clsLogger::numberedName(int number) const
{
    const QString digits = u"%1"_s.arg(number, 3, 10, QChar(u'0'));
    const qsizetype dot = firstDotOfName(m_logFile);
    // Number 7 turns "app.log" into "app.007"; everything after the first dot is replaced, so
    // "app.001" becomes "app.002" and not "app.001.002".
    return dot < 0 ? m_logFile + u'.' + digits : m_logFile.left(dot + 1) + digits;
}

} // namespace qx
