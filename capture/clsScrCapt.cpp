/*
 * Runs a capture for a caller and reports it as a status, a text, a size and a picture. The three
 * Capture2 methods go through capture(), which waits until the window emits finished(), and then
 * take what they need from Capt(). That state belongs to the thread and not to the object, so
 * objects used on one thread share the window, the watermark and the last result.
 */
#include "clsScrCapt.h"
#include "CaptState.h"
#include "frmCapt.h"

#include <platform/runtime/Twips.h>

#include <QEventLoop>

using namespace Qt::Literals::StringLiterals;

namespace qx::capture {

using namespace platform::com;

QString StatusText(int status, bool english)
{
    switch (status) {
    case CaptCancelled:
        return english ? u"Cancellation by user."_s : u"Abbruch durch Benutzer."_s;
    case CaptTooSmall:
        return english ? u"The clipping is too small."_s : u"Der Bildausschnitt ist zu klein."_s;
    case CaptFileFailed:
        return english ? u"Error during file storage."_s : u"Fehler beim Speichern der Datei."_s;
    case CaptRunning:
        return u"Still on loop."_s;
    default:
        return {};
    }
}

QString clsScrCapt::FehlerText() const
{
    return StatusText(Capt().CaptStatus, Capt().CaptEnglish);
}

int clsScrCapt::PicHeight() const
{
    // Kept in pixels and answered in twips; a cancelled or too small selection leaves the size of
    // the last successful capture.
    return platform::pixelsToTwips(Capt().CaptHeight);
}

int clsScrCapt::PicWidth() const
{
    return platform::pixelsToTwips(Capt().CaptWidth);
}

int clsScrCapt::FehlerID() const
{
    return Capt().CaptStatus;
}

void clsScrCapt::setWasserzeichen(const QString &sText)
{
    // Stays in force for later captures on this thread until replaced; an empty text turns it off.
    Capt().CaptWatermark = sText;
}

void clsScrCapt::setScreenSource(ScreenSource source)
{
    m_source = std::move(source);
}

int clsScrCapt::capture(QWidget *AppForm, int actionType, bool bIsEnglisch, bool toClipboard)
{
    CaptState &state = Capt();
    state.CaptEnglish = bIsEnglisch;
    if (!state.CaptForm)
        state.CaptForm = new frmCapt;
    frmCapt &form = *state.CaptForm;
    // The window outlives this call and may serve other objects, so each capture hands over its
    // own source.
    form.setScreenSource(m_source);
    // The window's end, by any road, ends the wait; the host stays responsive meanwhile.
    QEventLoop wait;
    const QMetaObject::Connection ended = QObject::connect(&form,
                                                           &frmCapt::finished,
                                                           &wait,
                                                           &QEventLoop::quit);
    form.ShowPicture(AppForm, actionType, toClipboard);
    // ShowPicture processes events, so the capture may already be over here; finished() would then
    // not come again and the wait would not end.
    if (state.CaptStatus == CaptRunning && form.isVisible())
        wait.exec();
    QObject::disconnect(ended);
    if (state.CaptStatus == CaptRunning)
        state.CaptStatus = CaptCancelled;
    return state.CaptStatus;
}

int clsScrCapt::Capture2Clipboard(QWidget *AppForm, bool bIsEnglisch)
{
    return capture(AppForm, ClipboardOnly, bIsEnglisch, true);
}

int clsScrCapt::Capture2File(QWidget *AppForm,
                             const QString &sPfad,
                             bool bIsEnglisch,
                             bool AuchInsClipboard)
{
    const int status = capture(AppForm, ToFile, bIsEnglisch, AuchInsClipboard);
    // Without a new picture, CaptPicture may still hold an earlier capture, which must not reach
    // the file.
    if (status != CaptDone)
        return status;
    // A Windows bitmap whatever the file's extension.
    if (!Capt().CaptPicture.save(sPfad, "BMP"))
        Capt().CaptStatus = CaptFileFailed;
    // Read again, since a failed save has just replaced CaptDone.
    return Capt().CaptStatus;
}

int clsScrCapt::Capture2Picture(QWidget *AppForm,
                                QImage &StdPicture,
                                bool bIsEnglisch,
                                bool AuchInsClipboard)
{
    const int status = capture(AppForm, ToPicture, bIsEnglisch, AuchInsClipboard);
    if (status == CaptDone)
        StdPicture = Capt().CaptPicture;
    return status;
}

} // namespace qx::capture
