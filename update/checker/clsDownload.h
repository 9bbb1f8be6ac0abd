// Fetches one file of the update server into memory, block by block, and reports its
// progress through its signals. Failures come back as an empty result and a numbered line in
// the update window's status list, never as codes.
#pragma once

#include <platform/http/HttpCall.h>

#include <QByteArray>
#include <QObject>
#include <QString>

#include <chrono>
#include <functional>

namespace qx::lookout {

class clsDownload final : public QObject
{
    Q_OBJECT

public:
    using StatusLine = std::function<void(const QString &line)>;

    explicit clsDownload(
            StatusLine statusLine,
            std::chrono::milliseconds transferTimeout = platform::http::DefaultTransferTimeout,
            QObject *parent = nullptr);

    // Url without or with "http://" (removed from the caller's variable; "https://" stays),
    // host up to the first "/"; BufferSize 0 asks for the size only, as decimal text ("0" when
    // unknown). Otherwise the file's bytes, "" when it failed or was cancelled. An address
    // without "/" throws std::invalid_argument.
    QByteArray Downloadfile(QString &Url, qint32 &BufferSize, QString &AgentName);

    // The last download brought every announced byte: not cancelled, not failed, not short.
    bool LastComplete() const { return m_complete; }

Q_SIGNALS:
    void Progresschanged(double &Progress, qint32 &size, bool &Cancel);
    void Statechanged(qint32 &State);
    void Startdownloading(qint32 &size);

private:
    qint32 announcedSize(const QString &address, const QString &agent);
    void raiseState(qint32 state);

    StatusLine m_statusLine;
    std::chrono::milliseconds m_timeout;
    bool m_complete = false;
};

} // namespace qx::lookout
