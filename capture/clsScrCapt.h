// The screen capture class: keeps the caller's choices in the shared capture state, opens the
// capture window and waits in a nested event loop until the capture has ended.
#pragma once

#include <platform/com/GlimpserTypes.h>

#include <QObject>

namespace qx::capture {

class clsScrCapt final
    : public QObject
    , public platform::com::_clsScrCapt
{
    Q_OBJECT
    Q_INTERFACES(qx::platform::com::_clsScrCapt)

public:
    using QObject::QObject;

    QString FehlerText() const override;
    int PicHeight() const override;
    int PicWidth() const override;
    int FehlerID() const override;
    void setWasserzeichen(const QString &sText) override;

    int Capture2Clipboard(QWidget *AppForm, bool bIsEnglisch = false) override;
    int Capture2File(QWidget *AppForm,
                     const QString &sPfad,
                     bool bIsEnglisch = false,
                     bool AuchInsClipboard = false) override;
    int Capture2Picture(QWidget *AppForm,
                        QImage &StdPicture,
                        bool bIsEnglisch = false,
                        bool AuchInsClipboard = false) override;

    void setScreenSource(platform::com::ScreenSource source) override;

private:
    int capture(QWidget *AppForm, int actionType, bool bIsEnglisch, bool toClipboard);

    platform::com::ScreenSource m_source;
};

// The text of a status in a language ("" for success and unknown codes).
QString StatusText(int status, bool english);

} // namespace qx::capture
