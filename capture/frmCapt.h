// The capture window: a full-screen frozen copy of the screen on which the user drags a
// rectangle with a live size readout; the rectangle becomes the capture's picture, with the
// watermark when there is one, on the clipboard when asked. The caller's window is hidden
// while the screen is copied and comes back when the window closes.
#pragma once

#include <platform/com/GlimpserTypes.h>

#include <QImage>
#include <QLine>
#include <QPointer>
#include <QWidget>

#include <array>

QT_BEGIN_NAMESPACE
class QLabel;
class QFrame;
QT_END_NAMESPACE

namespace qx::capture {

// What the capture does with the picture (iAktionsTyp).
enum ActionType : int { ToPicture = 1, ToPictureBox = 2, ClipboardOnly = 3, ToFile = 4 };

class frmCapt final : public QWidget
{
    Q_OBJECT

public:
    explicit frmCapt(platform::com::ScreenSource source = {});
    ~frmCapt() override;

    void setScreenSource(platform::com::ScreenSource source);

    // Starts a capture (status 9) and returns once the window is on screen.
    void ShowPicture(QWidget *refForm, int iAktionsTyp, bool AuchInsClipboard);

    // The primary screen as it is now.
    static QImage GrabPrimaryScreen();

    // For tests: what the window shows.
    bool instructionsVisible() const;
    QStringList instructionTexts() const;
    const QLabel &readout() const { return *m_Tipp; }
    const std::array<QLine, 4> &lines() const { return m_lines; }

    // Prints the watermark five times into the lower-left corner of a picture.
    static void PrintWatermark(QImage &picture, const QString &text);

Q_SIGNALS:
    // The capture has ended, by any road: the status is set (or still 9 when something else
    // closed the window).
    void finished();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void setInstructions();
    void followMouse(int X, int Y);
    void unload();

    platform::com::ScreenSource m_source;
    QImage m_frozen;
    QFrame *m_shp = nullptr;
    std::array<QLabel *, 4> m_lblInf{};
    QLabel *m_Tipp = nullptr;
    std::array<QLine, 4> m_lines; // top, left, right, bottom
    bool m_linesShown = false;
    bool bDrawing = false;
    int StartX = 0;
    int StartY = 0;
    QPointer<QWidget> CallerForm;
    Qt::WindowStates SavedWindowState;
    int ActionType = ToPicture;
    bool ToClipboard = false;
    bool m_running = false;
};

} // namespace qx::capture
