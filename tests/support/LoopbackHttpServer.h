// A small HTTP/1.1 server on 127.0.0.1 for the tests of downloads: each path serves a body
// with or without "Content-Length" in its HEAD answer, a body shorter than announced, a
// transfer that stalls, or a status of its own; unknown paths get 404.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTcpServer>

namespace qx::test {

struct ServedFile
{
    QByteArray body;
    int status = 200;
    bool lengthInHead = true; // HEAD answers with "Content-Length"
    qint64 sentBytes = -1;    // -1: the whole body; else only this many, then the connection ends
    bool stall = false;       // with sentBytes: the connection stays open without more bytes
};

class LoopbackHttpServer final : public QObject
{
    Q_OBJECT

public:
    LoopbackHttpServer();

    // "http://127.0.0.1:<port>"
    QString address() const;
    void serve(const QString &path, ServedFile file);
    void serve(const QString &path, const QByteArray &body) { serve(path, ServedFile{body}); }
    void remove(const QString &path) { m_files.remove(path); }
    // "HEAD /path", "GET /path", in the order they came.
    const QStringList &requests() const { return m_requests; }
    // The User-Agent of the last request.
    QByteArray lastUserAgent() const { return m_lastAgent; }

private:
    void onConnection();
    void answer(class QTcpSocket &socket, const QByteArray &request);

    QTcpServer m_server;
    QHash<QString, ServedFile> m_files;
    QStringList m_requests;
    QByteArray m_lastAgent;
};

} // namespace qx::test
