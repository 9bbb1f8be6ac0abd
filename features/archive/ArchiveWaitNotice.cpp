/*
 * Builds a small frameless window with a captioned frame and a progress bar, then keeps the bar
 * current while a long operation blocks the event loop. The constructor lays everything out once
 * at a fixed size; afterwards the operation calls setProgress repeatedly. The bar itself holds the
 * current percent, so no second copy has to be kept in step.
 */
#include "ArchiveWaitNotice.h"

#include <controls/TWXFrame.h>
#include <controls/TWXProgress.h>
#include <core/GlobalSettings.h>
#include <platform/runtime/Twips.h>

#include <QCoreApplication>

using namespace Qt::Literals::StringLiterals;

namespace qx {

namespace {

QRect twipsRect(int left, int top, int width, int height)
{
    return QRect(platform::twipsToPixels(left),
                 platform::twipsToPixels(top),
                 platform::twipsToPixels(width),
                 platform::twipsToPixels(height));
}

} // namespace

ArchiveWaitNotice::ArchiveWaitNotice(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(u"frmWaitInfo"_s);
    // At 15 twips to the pixel this gives 185 by 68 pixels; the bar below keeps 150 twips free on
    // both sides (150 + 2475 + 150 = 2775).
    setFixedSize(twipsRect(0, 0, 2775, 1020).size());
    fraInf = new TWXFrame(this);
    fraInf->setObjectName(u"fraInf"_s);
    fraInf->setGeometry(rect());
    fraInf->setCaption(u"Archiving in progess..."_s);
    fraInf->setCaptionStyle(1);
    fraInf->setBorderStyle(1);
    QFont captionFont(u"MS Sans Serif"_s);
    captionFont.setPointSizeF(8.25);
    fraInf->setCaptionFont(captionFont);
    fraInf->setBorderColor(0x00ED7965);
    fraInf->setTopRightAColor(0x00E0D6C5);
    fraInf->setTopLeftAColor(0x00FFFFFF);
    fraInf->setTopLeftBColor(0x00FFFFFF);
    fraInf->setBorderRoundColor(0x8000000F);
    fraInf->setHeightExpanded(1020);
    prg = new TWXProgress(this);
    prg->setObjectName(u"prg"_s);
    prg->setGeometry(twipsRect(150, 480, 2475, 360));
    prg->setMaxValue(100);
    // The notice only tells; the check-in that shows it goes on without it.
    setEnabled(false);
    Global::PlaceOnMonitor(*this, true, false);
}

void ArchiveWaitNotice::setProgress(int percent)
{
    // A repeated percent returns before any events are processed, so frequent reports stay cheap.
    if (percent == prg->Percent())
        return;
    prg->UpdateTo(percent);
    // Timers and queued calls can still run in here, so a caller must expect other code to act
    // before this returns.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

int ArchiveWaitNotice::progress() const
{
    return prg->Percent();
}

} // namespace qx
