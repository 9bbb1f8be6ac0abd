#include "CopyDataWindow.h"
#include "ChannelFolder.h"
#include "CopyDataFrame.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QEvent>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QSaveFile>
#include <QWidget>

using namespace Qt::Literals::StringLiterals;

namespace qx::platform::ipc {

namespace {

// Names sort by creation time, so senders find the oldest window first.
QString newChannelName()
{
    static int counter = 0;
    return u"w%1-%2-%3"_s.arg(QDateTime::currentMSecsSinceEpoch(), 15, 10, QChar(u'0'))
            .arg(QCoreApplication::applicationPid())
            .arg(++counter);
}

} // namespace

CopyDataWindow::CopyDataWindow(QWidget *window, Handler handler, QObject *parent)
    : QObject(parent)
    , m_window(window)
    , m_handler(std::move(handler))
{
    const QString folder = ChannelFolder();
    if (folder.isEmpty() || !window)
        return;
    const QString name = folder + u'/' + newChannelName();
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(name)) {
        delete m_server;
        m_server = nullptr;
        return;
    }
    connect(m_server, &QLocalServer::newConnection, this, &CopyDataWindow::acceptConnection);
    m_captionFile = name + u".caption"_s;
    window->installEventFilter(this);
    publishCaption();
}

CopyDataWindow::~CopyDataWindow()
{
    if (!m_captionFile.isEmpty())
        QFile::remove(m_captionFile);
    if (m_server)
        m_server->close();
}

bool CopyDataWindow::isListening() const
{
    return m_server && m_server->isListening();
}

bool CopyDataWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && event->type() == QEvent::WindowTitleChange)
        publishCaption();
    return QObject::eventFilter(watched, event);
}

void CopyDataWindow::acceptConnection()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        if (!PeerIsSameUser(socket->socketDescriptor())) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readFrom(socket); });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (socket->bytesAvailable() > 0)
            readFrom(socket);
    }
}

void CopyDataWindow::readFrom(QLocalSocket *socket)
{
    QByteArray buffer = socket->property("qxPending").toByteArray() + socket->readAll();
    CopyData message;
    switch (DecodeCopyData(buffer, message)) {
    case DecodeStatus::Incomplete:
        socket->setProperty("qxPending", buffer);
        return;
    case DecodeStatus::Malformed:
        socket->abort();
        return;
    case DecodeStatus::Complete:
        // One frame per connection: bytes behind it mean its length field lied.
        if (!buffer.isEmpty() || socket->bytesAvailable() > 0) {
            socket->abort();
            return;
        }
        break;
    }
    // One message per connection. The sender gets its receipt and the socket is closed before
    // anything acts on the message: a handler that asks questions must never run inside this
    // socket's signal, where the socket can be deleted under it.
    socket->setProperty("qxPending", QVariant());
    disconnect(socket, &QLocalSocket::readyRead, this, nullptr);
    m_pending.append(message);
    scheduleNext();
    socket->write(&CopyDataReceived, 1);
    socket->flush();
    socket->disconnectFromServer();
}

void CopyDataWindow::scheduleNext()
{
    if (m_running || m_scheduled || m_pending.isEmpty())
        return;
    m_scheduled = true;
    QMetaObject::invokeMethod(this, &CopyDataWindow::runNext, Qt::QueuedConnection);
}

void CopyDataWindow::runNext()
{
    m_scheduled = false;
    if (m_running || m_pending.isEmpty())
        return;
    m_running = true;
    const CopyData message = m_pending.takeFirst();
    // The handler may end this object (the window closes inside a question): it runs from a
    // copy, and nothing of this object is touched afterwards unless it is still there.
    const QPointer<CopyDataWindow> alive(this);
    const Handler handler = m_handler;
    if (message.activate)
        bringToFront();
    if (handler)
        handler(message.dwData, message.data);
    if (!alive)
        return;
    m_running = false;
    scheduleNext();
}

void CopyDataWindow::publishCaption()
{
    if (!m_window || m_captionFile.isEmpty())
        return;
    QSaveFile file(m_captionFile);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(m_window->windowTitle().left(255).toUtf8());
        file.commit();
    }
}

void CopyDataWindow::bringToFront()
{
    if (!m_window)
        return;
    if (m_window->isMinimized())
        m_window->showNormal();
    m_window->raise();
    m_window->activateWindow();
}

} // namespace qx::platform::ipc
