// Makes a top-level window reachable by copy-data messages from this user's other programs,
// found by its caption as the window shows it.
#pragma once

#include "CopyDataFrame.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

QT_BEGIN_NAMESPACE
class QLocalServer;
class QLocalSocket;
class QWidget;
QT_END_NAMESPACE

namespace qx::platform::ipc {

class CopyDataWindow final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY(CopyDataWindow)

public:
    // Runs on the window's thread for each message, from its event loop once the sender has its
    // receipt and its socket is closed: one message at a time, in the order they came in. A
    // handler may ask questions (nested event loops); messages that come meanwhile wait.
    using Handler = std::function<void(quint32 dwData, const QByteArray &data)>;

    // The window is listed under its caption (kept up to date) until this object ends.
    CopyDataWindow(QWidget *window, Handler handler, QObject *parent = nullptr);
    ~CopyDataWindow() override;

    // False when no private channel folder or socket could be had: nobody can reach the window.
    bool isListening() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void acceptConnection();
    void readFrom(QLocalSocket *socket);
    void scheduleNext();
    void runNext();
    void publishCaption();
    void bringToFront();

    QPointer<QWidget> m_window;
    Handler m_handler;
    QLocalServer *m_server = nullptr;
    QString m_captionFile;
    QList<CopyData> m_pending; // received, not yet acted on, oldest first
    bool m_running = false;    // a handler is running (perhaps inside a question)
    bool m_scheduled = false;  // runNext is queued
};

} // namespace qx::platform::ipc
