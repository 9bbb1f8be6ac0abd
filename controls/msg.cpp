/*
 * Holds the settings of the message box control and tells listeners when one is assigned.
 * Captions, spacings, sizes and options live in one MsgBoxProperties value, and their setters pass
 * through assign, which stores first and then emits PropertyChanged. Pictures sit in a separate
 * table indexed by slot and take a parallel path through setPicture. Construction and Initialise
 * write the same state directly and emit nothing, so a listener has to read the values again after
 * a reset.
 */
#include "msg.h"

#include "frmMsgBoxIe.h"

#include <platform/runtime/Twips.h>

#include <QResizeEvent>

using namespace Qt::Literals::StringLiterals;

namespace qx {

// An explicit hide keeps Qt from showing this child along with its parent. The picture slots start
// as "no picture", except the delete slot, which gets a picture object without an image.
msg::msg(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"msg"_s);
    // The control has no face of its own at run time; a host only calls it.
    hide();
    // 480 twips are a third of an inch; resizeEvent holds the control to this same size.
    resize(platform::twipsToPixels(480), platform::twipsToPixels(480));
    Initialise();
    m_pictures[imDeleteSlot] = QPixmap();
}

msg::~msg() = default;

// T is deduced from both the field and the value, so the two types must match exactly. The notice
// goes out even when the value is unchanged, and a slot that reads the property already sees the
// new one. The template is defined only here, so setters that use it have to stay in this source
// file.
template<typename T>
void msg::assign(T MsgBoxProperties::*field, const T &value, const QString &name)
{
    m_p.*field = value;
    Q_EMIT PropertyChanged(name);
}

// Replaces the whole settings value, so a field added to MsgBoxProperties is reset without further
// work. One that must outlive a reset has to be saved before the assignment and put back after it,
// as AppPath and SendMethode are.
void msg::Initialise()
{
    const MsgBoxProperties initial;
    const QString appPath = m_p.AppPath;
    const int sendMethode = m_p.SendMethode;
    m_p = initial;
    m_p.AppPath = appPath;
    m_p.SendMethode = sendMethode;
    // Set outright, so the reset gives false whatever initial value MsgBoxProperties carries.
    m_p.GrayScale = false;
    m_TempButtonsText.fill(QString());
}

// Undoes any other size given by a host or layout. The inner resize leads to another resize event,
// and the comparison ends the cycle once the size is right.
void msg::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int side = platform::twipsToPixels(480);
    if (event->size() != QSize(side, side))
        resize(side, side);
}

// The slot is used as an index without a range check, so it must be 0 to 14.
QString msg::PictureName(PictureSlot slot)
{
    // The order must follow PictureSlot: slot 10 gives imgCritical, slot 14 imDelete. A new slot
    // needs its name at the same position and a higher PictureSlotCount.
    static const char16_t *const names[PictureSlotCount] = {
            u"imCmdSend",
            u"imOk",
            u"imCancel",
            u"imAbort",
            u"imRetry",
            u"imIgnore",
            u"imYes",
            u"imNo",
            u"imCmdMore",
            u"imCmdHelp",
            u"imgCritical",
            u"imgQuestion",
            u"imgExclamation",
            u"imgInformation",
            u"imDelete",
    };
    return QString::fromUtf16(names[slot]);
}

// Pictures lie outside MsgBoxProperties, so assign cannot serve them. Passing std::nullopt clears
// the slot, and the notice is sent then too.
void msg::setPicture(PictureSlot slot, const Picture &picture)
{
    m_pictures[slot] = picture;
    Q_EMIT PropertyChanged(PictureName(slot));
}

// clang-format off
void msg::setStrOk(const QString &v) { assign(&MsgBoxProperties::strOk, v, u"strOk"_s); }
// In these setters the field and the text name the same property, but the compiler checks only the
// field. A wrong text would still store the value and announce another property.
void msg::setStrCancel(const QString &v) { assign(&MsgBoxProperties::strCancel, v, u"strCancel"_s); }
void msg::setStrYes(const QString &v) { assign(&MsgBoxProperties::strYes, v, u"strYes"_s); }
void msg::setStrNo(const QString &v) { assign(&MsgBoxProperties::strNo, v, u"strNo"_s); }
void msg::setStrRetry(const QString &v) { assign(&MsgBoxProperties::strRetry, v, u"strRetry"_s); }
void msg::setStrIgnore(const QString &v) { assign(&MsgBoxProperties::strIgnore, v, u"strIgnore"_s); }
void msg::setStrAbord(const QString &v) { assign(&MsgBoxProperties::strAbord, v, u"strAbord"_s); }
void msg::setStrHelp(const QString &v) { assign(&MsgBoxProperties::strHelp, v, u"strHelp"_s); }
void msg::setStrMoreOpen(const QString &v) { assign(&MsgBoxProperties::strMoreOpen, v, u"strMoreOpen"_s); }
void msg::setStrMoreClose(const QString &v) { assign(&MsgBoxProperties::strMoreClose, v, u"strMoreClose"_s); }
void msg::setStrSend(const QString &v) { assign(&MsgBoxProperties::strSend, v, u"strSend"_s); }
void msg::setStrCopy(const QString &v) { assign(&MsgBoxProperties::strCopy, v, u"strCopy"_s); }
void msg::setStrCheck(const QString &v) { assign(&MsgBoxProperties::strCheck, v, u"strCheck"_s); }
void msg::setStrMailAdress(const QString &v) { assign(&MsgBoxProperties::strMailAdress, v, u"strMailAdress"_s); }
void msg::setStrMailSubject(const QString &v) { assign(&MsgBoxProperties::strMailSubject, v, u"strMailSubject"_s); }
void msg::setStrMailBody(const QString &v) { assign(&MsgBoxProperties::strMailBody, v, u"strMailBody"_s); }
void msg::setStrDelText(const QString &v) { assign(&MsgBoxProperties::strDelText, v, u"strDelText"_s); }
// Initialise keeps this value, unlike the captions above.
void msg::setAppPath(const QString &v) { assign(&MsgBoxProperties::AppPath, v, u"AppPath"_s); }

// Numbers are stored as given, negative ones included; no range is applied here.
void msg::setSpHleft(int v) { assign(&MsgBoxProperties::spHleft, v, u"spHleft"_s); }
void msg::setSpHicon_Label(int v) { assign(&MsgBoxProperties::spHicon_Label, v, u"spHicon_Label"_s); }
void msg::setSpHrightLabel(int v) { assign(&MsgBoxProperties::spHrightLabel, v, u"spHrightLabel"_s); }
void msg::setSpHbuttons(int v) { assign(&MsgBoxProperties::spHbuttons, v, u"spHbuttons"_s); }
void msg::setSpHleftButtons(int v) { assign(&MsgBoxProperties::spHleftButtons, v, u"spHleftButtons"_s); }
void msg::setSpVup(int v) { assign(&MsgBoxProperties::spVup, v, u"spVup"_s); }
void msg::setSpVmiddle(int v) { assign(&MsgBoxProperties::spVmiddle, v, u"spVmiddle"_s); }
void msg::setSpVdown(int v) { assign(&MsgBoxProperties::spVdown, v, u"spVdown"_s); }
void msg::setSpHleftCheck(int v) { assign(&MsgBoxProperties::spHleftCheck, v, u"spHleftCheck"_s); }
void msg::setSpVdownCheck(int v) { assign(&MsgBoxProperties::spVdownCheck, v, u"spVdownCheck"_s); }
void msg::setSpHrightMore(int v) { assign(&MsgBoxProperties::spHrightMore, v, u"spHrightMore"_s); }
void msg::setSpVdownMore(int v) { assign(&MsgBoxProperties::spVdownMore, v, u"spVdownMore"_s); }

// The notice carries the property's exact spelling, which is not uniform: ButtonsWidth starts with
// a capital, cmdMoreWidth does not. A listener that compares names has to match the case.
void msg::setButtonsWidth(int v) { assign(&MsgBoxProperties::ButtonsWidth, v, u"ButtonsWidth"_s); }
void msg::setButtonsHeight(int v) { assign(&MsgBoxProperties::ButtonsHeight, v, u"ButtonsHeight"_s); }
void msg::setCheckWidth(int v) { assign(&MsgBoxProperties::CheckWidth, v, u"CheckWidth"_s); }
void msg::setCheckHeight(int v) { assign(&MsgBoxProperties::CheckHeight, v, u"CheckHeight"_s); }
void msg::setTextMoreHeight(int v) { assign(&MsgBoxProperties::textMoreHeight, v, u"textMoreHeight"_s); }
void msg::setCmdMoreWidth(int v) { assign(&MsgBoxProperties::cmdMoreWidth, v, u"cmdMoreWidth"_s); }
void msg::setCmdMoreHeight(int v) { assign(&MsgBoxProperties::cmdMoreHeight, v, u"cmdMoreHeight"_s); }
void msg::setCmdSendWidth(int v) { assign(&MsgBoxProperties::cmdSendWidth, v, u"cmdSendWidth"_s); }
void msg::setCmdSendHeight(int v) { assign(&MsgBoxProperties::cmdSendHeight, v, u"cmdSendHeight"_s); }
// Not compared with formMinWidth, so the two can be set in either order.
void msg::setFormMaxWidth(int v) { assign(&MsgBoxProperties::formMaxWidth, v, u"formMaxWidth"_s); }
void msg::setFormMinWidth(int v) { assign(&MsgBoxProperties::formMinWidth, v, u"formMinWidth"_s); }

void msg::setFormTop(int v) { assign(&MsgBoxProperties::FormTop, v, u"FormTop"_s); }
void msg::setFormLeft(int v) { assign(&MsgBoxProperties::FormLeft, v, u"FormLeft"_s); }
void msg::setDelaySec(int v) { assign(&MsgBoxProperties::DelaySec, v, u"DelaySec"_s); }
// Takes a plain int, so the values of exSendMethode, 0 to 2, are not enforced here. Initialise
// leaves this setting alone.
void msg::setSendMethode(int v) { assign(&MsgBoxProperties::SendMethode, v, u"SendMethode"_s); }
void msg::setGrayScale(bool v) { assign(&MsgBoxProperties::GrayScale, v, u"GrayScale"_s); }
// clang-format on

} // namespace qx
