// The screen capture class of the capture module, as its clients call it.
#pragma once

#include <QImage>
#include <QObject>
#include <QString>

#include <functional>

QT_BEGIN_NAMESPACE
class QWidget;
QT_END_NAMESPACE

namespace qx::platform::com {

inline constexpr const char *ScrCaptProgId = "Glimpser.clsScrCapt";

// The whole screen as it is now, in pixels.
using ScreenSource = std::function<QImage()>;

// Statuses of a capture (FehlerID).
enum CaptureStatus : int {
    CaptCancelled = 0,
    CaptDone = 1,
    CaptTooSmall = 2,
    CaptFileFailed = 4,
    CaptRunning = 9,
};

// Each capture call hides AppForm, lets the user drag a rectangle on a frozen copy of the
// screen and returns only when the capture has ended, with its status.
class _clsScrCapt
{
public:
    virtual ~_clsScrCapt() = default;

    virtual QString FehlerText() const = 0;
    virtual int PicHeight() const = 0; // twips
    virtual int PicWidth() const = 0;  // twips
    virtual int FehlerID() const = 0;
    virtual void setWasserzeichen(const QString &sText) = 0;

    virtual int Capture2Clipboard(QWidget *AppForm, bool bIsEnglisch = false) = 0;
    virtual int Capture2File(QWidget *AppForm,
                             const QString &sPfad,
                             bool bIsEnglisch = false,
                             bool AuchInsClipboard = false)
            = 0;
    // The picture is replaced only by a successful capture.
    virtual int Capture2Picture(QWidget *AppForm,
                                QImage &StdPicture,
                                bool bIsEnglisch = false,
                                bool AuchInsClipboard = false)
            = 0;

    // Where the frozen screen comes from; the primary screen by default.
    virtual void setScreenSource(ScreenSource source) = 0;
};

} // namespace qx::platform::com

Q_DECLARE_INTERFACE(qx::platform::com::_clsScrCapt, "Glimpser._clsScrCapt/1")
