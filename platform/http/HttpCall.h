// One HTTP request at a time, waited for on the calling thread while its events keep running:
// a HEAD for the headers, or a GET read in blocks of a size the caller chooses. Addresses are
// https (the certificate is checked) or plain http to the loopback address; a transfer that
// stalls longer than the time-out ends as failed, and cancel() ends the running call.
#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <chrono>
#include <memory>
#include <optional>

QT_BEGIN_NAMESPACE
class QEventLoop;
class QNetworkAccessManager;
class QNetworkReply;
QT_END_NAMESPACE

namespace qx::platform::http {

inline constexpr std::chrono::milliseconds DefaultTransferTimeout{30000};

// The address as a request may use it; empty when it is no https address and no http address
// of the loopback host.
QUrl AllowedAddress(const QString &address);

struct HeadAnswer
{
    bool answered = false; // false: refused address, no connection, time-out, cancel
    int status = 0;
    QByteArray rawHeaders; // "Name: value\r\n" lines as the server sent them
};

class Call final
{
public:
    explicit Call(QString userAgent = {},
                  std::chrono::milliseconds transferTimeout = DefaultTransferTimeout);
    ~Call();
    Call(const Call &) = delete;
    Call &operator=(const Call &) = delete;

    HeadAnswer head(const QString &address);

    // Starts a GET; false when the address is refused.
    bool open(const QString &address);
    // Up to maxBytes of the body: fewer only at its end (or when it failed or was cancelled).
    QByteArray read(qint64 maxBytes);
    // The GET ended with a network or HTTP error, a time-out, or a cancel.
    bool failed() const { return m_failed; }
    // Its HTTP status, 0 before the headers arrived.
    int status() const;
    void close();

    // Ends the running head() or read() at once; the call counts as failed.
    void cancel();

private:
    QNetworkReply *send(const QUrl &address, bool headOnly);
    void waitForProgress();
    void noteEnd();

    QString m_userAgent;
    std::chrono::milliseconds m_timeout;
    std::unique_ptr<QNetworkAccessManager> m_manager;
    QNetworkReply *m_reply = nullptr;
    QEventLoop *m_waiting = nullptr;
    bool m_failed = false;
    bool m_cancelled = false;
};

// The whole body of a GET with status 200; nullopt when it failed or grew past maxBytes.
std::optional<QByteArray> Fetch(const QString &address,
                                qint64 maxBytes,
                                std::chrono::milliseconds transferTimeout = DefaultTransferTimeout);

} // namespace qx::platform::http
