/*
 * Loads a file in two requests: a HEAD request for the announced size, then the transfer in blocks
 * of the caller's buffer size. The announced size is the measure for progress, for the end of the
 * loop and for completeness. Between blocks the event loop runs, so the window stays usable and
 * its handlers can run inside Downloadfile(). LastComplete() tells afterwards whether the bytes
 * are the whole file.
 */
#include "clsDownload.h"

#include "Global.h"

#include <platform/runtime/VBConvert.h>

#include <QCoreApplication>

#include <cmath>
#include <limits>
#include <stdexcept>

using namespace Qt::Literals::StringLiterals;

namespace qx::lookout {

clsDownload::clsDownload(StatusLine statusLine,
                         std::chrono::milliseconds transferTimeout,
                         QObject *parent)
    : QObject(parent)
    , m_statusLine(std::move(statusLine))
    , m_timeout(transferTimeout)
{}

void clsDownload::raiseState(qint32 state)
{
    Q_EMIT Statechanged(state);
}

// Returns 0 for an unanswered request, a status other than 200, a missing length or one beyond
// qint32, so callers have a single "unknown" value to test.
qint32 clsDownload::announcedSize(const QString &address, const QString &agent)
{
    platform::http::Call call(agent, m_timeout);
    const platform::http::HeadAnswer answer = call.head(address);
    if (!answer.answered || answer.status != 200)
        return 0;
    const QString headers = QString::fromLatin1(answer.rawHeaders);
    const QString name = u"Content-Length:"_s;
    const qsizetype at = headers.indexOf(name, 0, Qt::CaseInsensitive);
    if (at < 0)
        return 0;
    const double size = std::nearbyint(platform::vb::Val(headers.mid(at + name.size()).trimmed()));
    // A size this program cannot count is no size.
    if (!(size > 0) || size > double(std::numeric_limits<qint32>::max()))
        return 0;
    return qint32(size);
}

QByteArray clsDownload::Downloadfile(QString &Url, qint32 &BufferSize, QString &AgentName)
{
    if (Url.startsWith(u"http://"_s, Qt::CaseInsensitive))
        Url = Url.mid(7);
    // Each call has its own cancel: one cancelled download never stops the next.
    bool Cancel = false;
    // Cleared before anything can return or throw, so an earlier success never shows through; a
    // size query leaves it false too.
    m_complete = false;
    QCoreApplication::processEvents();
    raiseState(1);

    const bool secure = Url.startsWith(u"https://"_s, Qt::CaseInsensitive);
    const QString hostAndPath = secure ? Url.mid(8) : Url;
    if (!hostAndPath.contains(u'/'))
        throw std::invalid_argument("Invalid procedure call or argument");
    const QString address = (secure ? u"https://"_s : u"http://"_s) + hostAndPath;

    qint32 fileSize = announcedSize(address, AgentName);
    // This comes before the test for 0, so a size query with an unknown size returns "0" without
    // adding a status line.
    if (BufferSize <= 0)
        return QByteArray::number(fileSize);
    if (fileSize == 0) {
        if (Url.right(14).compare(u"_FlagIsConnect"_s, Qt::CaseInsensitive) == 0)
            m_statusLine(Global::Text(u"#40555 No connection to web-server"_s,
                                      u"#40555 Keine Verbindung zum Webserver"_s));
        else
            m_statusLine(Global::Text(u"#40502 Data is not accessible"_s,
                                      u"#40502 Daten nicht abrufbar"_s));
        return {};
    }
    raiseState(2);
    Q_EMIT Startdownloading(fileSize);

    platform::http::Call call(AgentName, m_timeout);
    QByteArray result;
    if (call.open(address)) {
        QByteArray block = call.read(BufferSize);
        result += block;
        // More bytes than announced are never kept: the file is not the one announced.
        while (block.size() == BufferSize && !Cancel && !call.failed()
               && result.size() <= fileSize) {
            block = call.read(BufferSize);
            // Progress counts the bytes held before this block. With 10000 bytes and a buffer of
            // 4096 it reports 40.96, then 81.92; the last block of 1808 bytes is short and ends
            // the loop.
            double Progress = double(result.size()) / double(fileSize) * 100.0;
            qint32 received = qint32(result.size());
            Q_EMIT Progresschanged(Progress, received, Cancel);
            result += block;
            QCoreApplication::processEvents();
        }
    }
    const bool failed = call.failed();
    call.close();
    raiseState(0);

    if (Cancel) {
        // With both sizes at 0 a cancelled download skips the "not all data" line below; the
        // Cancel test still keeps m_complete false.
        result.clear();
        fileSize = 0;
    }
    if (result.size() != fileSize)
        m_statusLine(Global::Text(u"#40503 Not all data was being loaded"_s,
                                  u"#40503 Es konnten nicht alle Daten geladen werden"_s));
    m_complete = !Cancel && !failed && result.size() == fileSize;
    return result;
}

} // namespace qx::lookout
