/*
 * Answers HTTP requests from a table of paths, driven by socket signals. Bytes of a connection
 * gather until the blank line that ends the header; then answer() notes the request, looks up the
 * path and writes the reply. A client in the same thread must let the event loop run, or nothing
 * is accepted or answered.
 */
#include "LoopbackHttpServer.h"

#include <QHostAddress>
#include <QTcpSocket>

#include <stdexcept>

namespace qx::test {

LoopbackHttpServer::LoopbackHttpServer()
{
    // Port 0 lets the system pick a free port, so servers running at the same time do not collide.
    if (!m_server.listen(QHostAddress::LocalHost, 0))
        throw std::runtime_error("the loopback server cannot listen");
    connect(&m_server, &QTcpServer::newConnection, this, &LoopbackHttpServer::onConnection);
}

QString LoopbackHttpServer::address() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort());
}

void LoopbackHttpServer::serve(const QString &path, ServedFile file)
{
    m_files.insert(path, std::move(file));
}

void LoopbackHttpServer::onConnection()
{
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        socket->setParent(this);
        auto *received = new QByteArray;
        connect(socket, &QObject::destroyed, this, [received] { delete received; });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket, received] {
            received->append(socket->readAll());
            // One request per connection: the answer closes it.
            const qsizetype end = received->indexOf("\r\n\r\n");
            // A header may come in pieces; what is there waits for the next readyRead.
            if (end < 0)
                return;
            const QByteArray request = received->left(end);
            received->clear();
            answer(*socket, request);
        });
    }
}

void LoopbackHttpServer::answer(QTcpSocket &socket, const QByteArray &request)
{
    // Splitting at the line feed leaves a carriage return that trimmed() removes. "GET /a
    // HTTP/1.1" gives the method "GET" and the path "/a"; value() yields empty parts for a
    // malformed line.
    const QList<QByteArray> lines = request.split('\n');
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    const QByteArray method = first.value(0);
    const QString path = QString::fromLatin1(first.value(1));
    m_requests.append(QString::fromLatin1(method) + u' ' + path);
    // Cleared first, so that a request without the header does not show the agent of the one
    // before.
    m_lastAgent.clear();
    for (const QByteArray &line : lines) {
        if (line.toLower().startsWith("user-agent:"))
            m_lastAgent = line.mid(11).trimmed();
    }

    const auto found = m_files.constFind(path);
    const bool head = method == "HEAD";
    QByteArray answer;
    if (found == m_files.constEnd()) {
        // The 9 announced below is the length of "not found"; HEAD announces it as well but gets
        // no body.
        const QByteArray body = head ? QByteArray() : QByteArrayLiteral("not found");
        answer = "HTTP/1.1 404 Not Found\r\nContent-Length: 9\r\nConnection: close\r\n\r\n" + body;
        socket.write(answer);
        socket.disconnectFromHost();
        return;
    }
    const ServedFile &file = *found;
    answer = "HTTP/1.1 " + QByteArray::number(file.status) + " Answer\r\n";
    if (!head || file.lengthInHead)
        answer += "content-length: " + QByteArray::number(file.body.size()) + "\r\n";
    answer += "Connection: close\r\n\r\n";
    if (head) {
        socket.write(answer);
        socket.disconnectFromHost();
        return;
    }
    // The announced length stays that of the whole body: with 100 bytes and sentBytes 40 the
    // client is told 100 and gets 40.
    const qint64 sent = file.sentBytes < 0 ? file.body.size() : file.sentBytes;
    socket.write(answer + file.body.left(sent));
    // Closing waits until the written bytes are out. A stalled answer leaves the connection open
    // until the client ends it.
    if (!file.stall)
        socket.disconnectFromHost();
}

} // namespace qx::test
