// The main window's timer that removes the drag insertion line of a memo tree: 100 ms ticks
// counted in its Tag, ending after the count passes 14.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

QT_BEGIN_NAMESPACE
class QTimer;
QT_END_NAMESPACE

namespace qx {

class NodeDragDrop;

class LabelEditTimer final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY(LabelEditTimer)

public:
    explicit LabelEditTimer(QObject *parent = nullptr);

    // The tick count as decimal text: "0" lets the timer run 15 ticks (about 1.5 s), "13" two
    // (about 200 ms).
    QString Tag = QStringLiteral("0");

    // Starts (or restarts) the ticks for the line of that tree.
    void start(NodeDragDrop *line);
    void stop();
    bool isActive() const;

    // One tick: the count goes up; past 14 the timer stops and the line is parked.
    void tmrLabelEdit_Timer();

private:
    QTimer *m_timer = nullptr;
    // The line is that of the tree that started the timer last: a drag over another memo
    // window's tree leaves no line behind there.
    QPointer<NodeDragDrop> m_line;
};

} // namespace qx
