/*
 * Runs one HTTP request at a time on Qt's asynchronous network classes while looking synchronous
 * to the caller. An address first passes AllowedAddress, send builds the request, and head or read
 * then spins a local event loop until enough has arrived, the reply has finished or cancel has
 * been called. The current reply is owned here and released by close, which head and open also
 * call first, so a new request drops the one before it. Fetch puts open, read and failed together
 * to load a whole body.
 */
#include "HttpCall.h"

#include <QEventLoop>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

using namespace Qt::Literals::StringLiterals;

namespace qx::platform::http {

namespace {
// Fetch reads whole bodies in blocks of this size.
constexpr qint64 FetchBlock = 64 * 1024;
} // namespace

QUrl AllowedAddress(const QString &address)
{
    // StrictMode rejects malformed addresses instead of repairing them, so the host tested here is
    // the one the caller wrote.
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return {};
    const QString scheme = url.scheme().toLower();
    if (scheme == u"https"_s)
        return url;
    // Plain http carries nothing that could be trusted: only for this machine's own server.
    if (scheme == u"http"_s
        && (url.host() == u"localhost"_s || QHostAddress(url.host()).isLoopback()))
        return url;
    return {};
}

Call::Call(QString userAgent, std::chrono::milliseconds transferTimeout)
    : m_userAgent(std::move(userAgent))
    , m_timeout(transferTimeout)
    , m_manager(std::make_unique<QNetworkAccessManager>())
{}

Call::~Call()
{
    // Runs while the network manager still exists; the manager member is destroyed after this
    // body.
    close();
}

QNetworkReply *Call::send(const QUrl &address, bool headOnly)
{
    QNetworkRequest request(address);
    request.setTransferTimeout(int(m_timeout.count()));
    // Redirects are not followed, because their target would not have passed AllowedAddress. A 302
    // is reported as such by head and makes read fail.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    // The bytes as stored on the server: the sizes of HEAD and GET then agree.
    request.setRawHeader("Accept-Encoding", "identity");
    if (!m_userAgent.isEmpty())
        request.setHeader(QNetworkRequest::UserAgentHeader, m_userAgent);
    return headOnly ? m_manager->head(request) : m_manager->get(request);
}

void Call::waitForProgress()
{
    // Returns after any progress, not only at the end, so callers loop and test their own
    // condition again. They must test isFinished before the call, since a finished signal that has
    // already been sent would not end this loop.
    QEventLoop loop;
    QObject::connect(m_reply, &QNetworkReply::readyRead, &loop, &QEventLoop::quit);
    QObject::connect(m_reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // Lets cancel, called from an event handled inside exec, end the wait. It is cleared
    // afterwards because the loop dies with this function.
    m_waiting = &loop;
    loop.exec();
    m_waiting = nullptr;
}

HeadAnswer Call::head(const QString &address)
{
    close();
    m_cancelled = false;
    m_failed = false;
    const QUrl url = AllowedAddress(address);
    if (url.isEmpty())
        return {};
    m_reply = send(url, /*headOnly*/ true);
    while (!m_cancelled && !m_reply->isFinished())
        waitForProgress();
    HeadAnswer answer;
    answer.status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // The status stays 0 when no response headers came, as after a failed connection. An error
    // status such as 404 still counts as answered.
    answer.answered = !m_cancelled && answer.status > 0;
    if (answer.answered) {
        for (const QNetworkReply::RawHeaderPair &header : m_reply->rawHeaderPairs())
            answer.rawHeaders += header.first + ": " + header.second + "\r\n";
    }
    close();
    return answer;
}

// Only starts the transfer and does not wait; a true result says nothing about the server's
// answer, which read and failed report later.
bool Call::open(const QString &address)
{
    close();
    m_cancelled = false;
    m_failed = false;
    const QUrl url = AllowedAddress(address);
    if (url.isEmpty()) {
        m_failed = true;
        return false;
    }
    m_reply = send(url, /*headOnly*/ false);
    return true;
}

int Call::status() const
{
    return m_reply ? m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() : 0;
}

QByteArray Call::read(qint64 maxBytes)
{
    if (!m_reply || m_failed || maxBytes <= 0)
        return {};
    // Waits for a full block, so that a short block tells the caller that the body has ended.
    while (!m_cancelled && !m_reply->isFinished() && m_reply->bytesAvailable() < maxBytes)
        waitForProgress();
    const int code = status();
    // Any status but 200 fails the read, so an error page is never handed out as the body. Status
    // 0 passes here and is settled by the checks that follow.
    if (m_cancelled || (code != 0 && code != 200)) {
        m_failed = true;
        return {};
    }
    // A reply that timed out or broke off is closed: what it had is gone with it.
    if (!m_reply->isOpen()) {
        m_failed = true;
        return {};
    }
    QByteArray block = m_reply->read(maxBytes);
    // Judged only once the last byte is taken, so the final block can be returned while failed()
    // already reports an error.
    if (m_reply->isFinished() && m_reply->bytesAvailable() == 0)
        noteEnd();
    return block;
}

void Call::noteEnd()
{
    if (m_reply->error() != QNetworkReply::NoError || status() != 200)
        m_failed = true;
}

void Call::close()
{
    if (!m_reply)
        return;
    // The member is cleared and the signals are disconnected before abort, which emits finished
    // and would otherwise reach connected slots during the teardown.
    QNetworkReply *reply = std::exchange(m_reply, nullptr);
    reply->disconnect();
    reply->abort();
    delete reply;
}

void Call::cancel()
{
    m_cancelled = true;
    m_failed = true;
    if (m_waiting)
        m_waiting->quit();
}

std::optional<QByteArray> Fetch(const QString &address,
                                qint64 maxBytes,
                                std::chrono::milliseconds transferTimeout)
{
    Call call({}, transferTimeout);
    if (!call.open(address))
        return std::nullopt;
    QByteArray body;
    for (;;) {
        // A body of 100 KiB comes as 64 and 36 KiB, and the short second block ends the loop. One
        // of exactly 64 KiB needs a second, empty read to show its end.
        const QByteArray block = call.read(FetchBlock);
        if (call.failed())
            return std::nullopt;
        body += block;
        // Tested after each block, so memory use passes the limit by one block at most; a body of
        // exactly maxBytes is accepted.
        if (body.size() > maxBytes)
            return std::nullopt;
        if (block.size() < FetchBlock)
            break;
    }
    return body;
}

} // namespace qx::platform::http
