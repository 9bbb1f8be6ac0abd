// What the capture class and its window share: the status, language, size, watermark and
// picture of the last capture, one set per thread as the calls arrive on it.
#pragma once

#include <platform/com/GlimpserTypes.h>

#include <QImage>
#include <QPointer>
#include <QString>

namespace qx::capture {

class frmCapt;

struct CaptState
{
    int CaptStatus = platform::com::CaptCancelled;
    bool CaptEnglish = false;
    int CaptWidth = 0;
    int CaptHeight = 0;
    QString CaptWatermark;
    QImage CaptPicture;
    // Made on first use; a top-level window that the application ends with the others.
    QPointer<frmCapt> CaptForm;

    CaptState();
    ~CaptState();
};

CaptState &Capt();

} // namespace qx::capture
