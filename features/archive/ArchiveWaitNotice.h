// The wait notice a long zip operation shows: a small window with the operation's progress,
// painted while the zip runs on the user-interface thread.
#pragma once

#include <QWidget>

namespace qx {

class TWXFrame;
class TWXProgress;

class ArchiveWaitNotice final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY(ArchiveWaitNotice)

public:
    // Documents above this many bytes get the notice; smaller ones are packed without a window.
    static constexpr qint64 Threshold = 1'024'000;
    static bool IsNeededFor(qint64 bytes) { return bytes > Threshold; }

    // Topmost and centred on the main window's monitor; it takes no input.
    explicit ArchiveWaitNotice(QWidget *parent = nullptr);

    // Shows percent and lets the notice paint (user input waits meanwhile): the zip layer
    // reports its progress from inside the blocking write, where no timer ticks.
    void setProgress(int percent);
    int progress() const;

    TWXFrame *fraInf = nullptr;
    TWXProgress *prg = nullptr;
};

} // namespace qx
