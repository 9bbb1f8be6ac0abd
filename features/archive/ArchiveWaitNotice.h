// The wait notice a long zip operation shows: a small window with the operation's progress,
// painted while the zip runs on the user-interface thread.
#pragma once

#include <QWidget>

QT_BEGIN_NAMESPACE
class QProgressBar;
QT_END_NAMESPACE

namespace qx {

class ArchiveWaitNotice final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY(ArchiveWaitNotice)

public:
    // Documents above this many bytes get the notice; smaller ones are packed without a window.
    static constexpr qint64 Threshold = 1'024'000;
    static bool IsNeededFor(qint64 bytes) { return bytes > Threshold; }

    explicit ArchiveWaitNotice(QWidget *parent = nullptr);

    // Shows percent and lets the notice paint (user input waits meanwhile).
    void setProgress(int percent);

private:
    QProgressBar *m_bar = nullptr;
};

} // namespace qx
