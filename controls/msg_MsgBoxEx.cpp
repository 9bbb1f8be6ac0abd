// Showing one box: MsgBoxEx fills the message window, lays it out, shows it and returns the
// code of the button that ended it.
#include "msg.h"

#include "MsgBoxLayout.h"
#include "MsgBoxState.h"
#include "TWXHTML.h"
#include "frmMsgBoxIe.h"

#include <platform/runtime/ModalWait.h>
#include <platform/runtime/Twips.h>

#include <QCheckBox>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace qx {

namespace {

using namespace MsgBoxState;
using MsgBoxLayout::Attempt;

msg::TextMeasure &measureSlot()
{
    static msg::TextMeasure measure;
    return measure;
}

QPointer<frmMsgBoxIe> &modelessSlot()
{
    static QPointer<frmMsgBoxIe> box;
    return box;
}

// The label sizes itself to its caption: the size that the label itself asks for its text,
// so that no line and no descender is clipped.
msg::TextMeasure labelMeasure(const QLabel &label)
{
    return [font = label.font()](const QString &text) {
        const QFontMetrics metrics(font);
        const QString shown = MsgBoxLayout::NormalizedLineBreaks(text).replace(u"\r\n"_s,
                                                                               u"\n"_s);
        constexpr int Unbounded = 1 << 24;
        const QRect bounds = metrics.boundingRect(QRect(0, 0, Unbounded, Unbounded),
                                                  Qt::AlignLeft | Qt::AlignTop
                                                          | Qt::TextExpandTabs,
                                                  shown.isEmpty() ? u" "_s : shown);
        return QSizeF(platform::pixelsToTwips(bounds.width()),
                      platform::pixelsToTwips(bounds.height()));
    };
}

QRectF toTwips(const QRect &r)
{
    using platform::pixelsToTwips;
    return QRectF(pixelsToTwips(r.left()),
                  pixelsToTwips(r.top()),
                  pixelsToTwips(r.width()),
                  pixelsToTwips(r.height()));
}

// Subtraction decoding of summed flags: takes value when the rest holds it.
struct FlagDecoder
{
    int rest;
    bool take(int value)
    {
        if (rest < value)
            return false;
        rest -= value;
        return true;
    }
};

// The button sets of the style, from the highest value down: captions, their result codes and
// the result of closing the window.
struct SetButton
{
    QString MsgBoxProperties::*caption = nullptr;
    char16_t code = 0;
};

struct ButtonSet
{
    int flag;
    std::array<SetButton, 3> buttons;
    int closeResult;
};

using P = MsgBoxProperties;
const ButtonSet buttonSets[] = {
        {5, {{{&P::strRetry, u'4'}, {&P::strCancel, u'2'}}}, 2},
        {4, {{{&P::strYes, u'6'}, {&P::strNo, u'7'}}}, 0},
        {3, {{{&P::strYes, u'6'}, {&P::strNo, u'7'}, {&P::strCancel, u'2'}}}, 2},
        {2, {{{&P::strAbord, u'3'}, {&P::strRetry, u'4'}, {&P::strIgnore, u'5'}}}, 0},
        {1, {{{&P::strOk, u'1'}, {&P::strCancel, u'2'}}}, 2},
};

// A countdown below one second would never end: its buttons would stay disabled for good.
QString countdownSeconds(int delaySec)
{
    return QString::number(std::max(delaySec, 1));
}

struct Arguments
{
    QString Prompt;
    int buttons;
    QString Title;
    QString HelpFile;
    int Context;
    int exOptions;
    QString Details;
    bool DetailsCopySendButton;
    QPixmap Icon;
    bool UseCustomButtonText;
};

// One call of MsgBoxEx: fills a fresh window step by step and shows it. A step that fails is
// skipped and leaves unchanged what it would have set.
class MsgBoxCall
{
public:
    MsgBoxCall(const MsgBoxProperties &props,
               const std::array<msg::Picture, msg::PictureSlotCount> &pictures,
               const std::array<QString, 4> &customTexts,
               int customWidth,
               const QWidget *host,
               Arguments args)
        : p(props)
        , m_pictures(pictures)
        , m_customTexts(customTexts)
        , m_customWidth(customWidth)
        , m_host(host)
        , a(std::move(args))
        , m_title(a.Title)
    {}

    void fill()
    {
        prepare();
        Attempt([&] { decodeOptions(); });
        Attempt([&] {
            showButton(0, p.strOk, u"1"_s);
            m_box->setTabIndexZero(m_box->cmdSys(0));
        });
        Attempt([&] { applyStyle(); });
        Attempt([&] { applyTitleAndIcon(); });
        applyCustomCaptions();
        layOut();
        m_box->setWindowTitle(u' ' + m_title);
        if (!a.Details.isEmpty()) {
            Attempt([&] { showDetails(); });
            if (a.DetailsCopySendButton)
                Attempt([&] { showCopier(); });
        }
        if (m_showCheck)
            Attempt([&] { showCheckBox(); });
        Attempt([&] { place(); });
        if (MsgWaitTime)
            Attempt([&] { startWaitingCountdown(); });
        if (MsgAutoClose)
            Attempt([&] { startAutoCloseCountdown(); });
        m_box->applyGeometry();
    }

    // Shows the box, modal or not, and gives the result that MsgBoxEx returns.
    int show()
    {
        MsgSendPressed = false;
        m_box->setProperty("modalPrompt", a.Prompt); // keep-in-sync: modal-answer-properties
        if (m_noModal) {
            frmMsgBoxIe *modeless = m_box.release();
            modelessSlot() = modeless;
            QObject::connect(modeless, &QDialog::finished, modeless, &QObject::deleteLater);
            modeless->setModal(false);
            modeless->show();
            modeless->raise();
            modeless->activateWindow();
        } else {
            m_box->setWindowModality(Qt::ApplicationModal);
            platform::ModalWait::Exec(*m_box, u"msgbox"_s);
            m_box.reset();
        }
        return MsgResult;
    }

    // The help file of the application goes back to what it was, unless that was none.
    void restoreHelpFile() const
    {
        if (m_helpFileReplaced && !m_keptHelpFile.isEmpty())
            AppHelpFile = m_keptHelpFile;
    }

    bool manualSend() const { return p.SendMethode == msg::exSendManual; }
    const QString &title() const { return m_title; }

private:
    void prepare()
    {
        MsgAutoClose = false;
        MsgWaitTime = false;
        MsgForeground = false;
        MsgDisplayAgain = true;
        MsgResult = 0;
        // A modeless box still open is ended: every box starts from a freshly loaded window.
        delete modelessSlot().data();
        m_box = std::make_unique<frmMsgBoxIe>();
    }

    void decodeOptions()
    {
        FlagDecoder options{a.exOptions};
        if (options.take(msg::exAutoClose))
            MsgAutoClose = true;
        if (options.take(msg::exMsgBoxCenter))
            m_box->lblMsg()->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        m_manualPos = options.take(msg::exManualPos);
        m_centerOwner = options.take(msg::exCenterOwner);
        if (options.take(msg::exWaitTime))
            MsgWaitTime = true;
        m_noModal = options.take(msg::exNoModal);
        m_showCheck = options.take(msg::exShowCheck);
    }

    void showButton(int index, const QString &caption, const QString &tag)
    {
        QPushButton *button = m_box->cmdSys(index);
        button->setText(caption);
        m_box->setButtonTag(index, tag);
        button->show();
    }

    void showIcon(const QPixmap &picture)
    {
        m_box->setIconPicture(picture);
        m_box->ImIco()->show();
    }

    // Alignment, foreground, help button, default button, icon and button set, decoded from
    // the highest value down.
    void applyStyle()
    {
        FlagDecoder style{a.buttons};
        style.take(1048576); // right-to-left reading: no effect
        if (style.take(524288))
            m_box->lblMsg()->setAlignment(Qt::AlignRight | Qt::AlignTop);
        if (style.take(65536))
            MsgForeground = true;
        if (style.take(16384))
            addHelpButton();
        style.take(4096); // system modal: no effect
        for (const int index : {3, 2, 1}) {
            if (style.take(256 * index))
                m_box->setTabIndexZero(m_box->cmdSys(index));
        }
        static constexpr std::pair<int, msg::PictureSlot> icons[] = {{64, msg::imgInformationSlot},
                                                                     {48, msg::imgExclamationSlot},
                                                                     {32, msg::imgQuestionSlot},
                                                                     {16, msg::imgCriticalSlot}};
        for (const auto &[flag, slot] : icons) {
            if (style.take(flag)) {
                m_iconKind = flag;
                showIcon(m_pictures[slot].value_or(QPixmap()));
            }
        }
        if (style.rest == 0)
            MsgResult = 1;
        // MsgResult is what closing the window other than by a button gives; 0 refuses it.
        for (const ButtonSet &set : buttonSets) {
            if (!style.take(set.flag))
                continue;
            for (int index = 0; index < int(set.buttons.size()) && set.buttons[index].caption;
                 ++index) {
                const SetButton &button = set.buttons[index];
                showButton(index, p.*button.caption, QString(QChar(button.code)));
            }
            MsgResult = set.closeResult;
        }
    }

    void addHelpButton()
    {
        showButton(3, p.strHelp, p.strHelp);
        m_box->cmdSys(3)->setProperty("HelpContextID", a.Context);
        m_box->setProperty("HelpContextID", a.Context);
        m_keptHelpFile = AppHelpFile;
        AppHelpFile = a.HelpFile;
        m_helpFileReplaced = true;
    }

    // A delete confirmation shows the delete picture; the caller's icon replaces the style's.
    void applyTitleAndIcon()
    {
        msg::Picture icon = a.Icon.isNull() ? msg::Picture() : msg::Picture(a.Icon);
        if (m_title == p.strDelText)
            icon = m_pictures[msg::imDeleteSlot];
        if (icon) {
            m_iconKind = 1;
            showIcon(*icon);
        }
        if (m_title == u"App.title"_s)
            m_title = QGuiApplication::applicationDisplayName();
    }

    // Custom captions rename buttons of the set only.
    void applyCustomCaptions()
    {
        m_buttonWidth = p.ButtonsWidth;
        if (!a.UseCustomButtonText)
            return;
        for (int i = 0; i < 4; ++i) {
            if (!m_customTexts[size_t(i)].isEmpty())
                m_box->cmdSys(i)->setText(m_customTexts[size_t(i)]);
        }
        // A control made in code never got its width from a saved design: buttons of no width
        // could not be answered, so they keep the standard width.
        m_buttonWidth = m_customWidth > 0 ? m_customWidth : p.ButtonsWidth;
    }

    void layOut()
    {
        m_layout.props = &p;
        for (int i = 0; i < 4; ++i)
            m_layout.buttonUsed[size_t(i)] = !frmMsgBoxIe::Tag(m_box->cmdSys(i)).isEmpty();
        m_layout.iconKind = m_iconKind;
        m_layout.buttonWidth = m_buttonWidth;
        m_layout.title = m_title;
        m_layout.prompt = a.Prompt;
        m_layout.details = a.Details;
        m_layout.detailsCopier = a.DetailsCopySendButton;
        m_layout.px = platform::TwipsPerPixel;
        m_layout.py = platform::TwipsPerPixel;
        m_layout.measure = measureSlot() ? measureSlot() : labelMeasure(*m_box->lblMsg());
        if (const QScreen *screen = boxScreen())
            m_layout.workArea = toTwips(screen->availableGeometry());
        Attempt([&] {
            MsgBoxLayout::SizeContent(m_layout, m_box->geometryModel());
            m_box->setLblMsgCaption(m_box->geometryModel().lblMsgCaption);
        });
    }

    void showDetails()
    {
        MsgBoxLayout::PlaceDetails(m_layout, m_box->geometryModel());
        m_box->cmdDetail()->setText(p.strMoreOpen);
        frmMsgBoxIe::setTag(m_box->cmdDetail(), p.strMoreClose);
        m_box->cmdDetail()->show();
        frmMsgBoxIe::setTag(m_box->txtDetail(), p.strMoreOpen);
        m_box->txtDetail()->setText(a.Details);
    }

    void showCopier()
    {
        MsgBoxLayout::PlaceCopier(m_layout, m_box->geometryModel());
        QPushButton *copier = m_box->cmdCopier();
        copier->setText(p.strCopy);
        if (p.SendMethode == msg::exSendManual) {
            copier->setText(p.strSend);
            frmMsgBoxIe::setTag(copier, QString());
        } else if (p.SendMethode == msg::exSendAuto) {
            copier->setText(p.strSend);
            frmMsgBoxIe::setTag(copier, p.strMailAdress);
            MsgMailSubject = p.strMailSubject;
            MsgMailBody = p.strMailBody;
        }
        copier->show();
    }

    void showCheckBox()
    {
        MsgBoxLayout::PlaceCheck(m_layout, m_box->geometryModel());
        m_box->chkMsg()->setText(p.strCheck);
        m_box->chkMsg()->show();
    }

    // The screen of the host window, or the primary one.
    const QScreen *boxScreen() const
    {
        return m_host && m_host->screen() ? m_host->screen() : QGuiApplication::primaryScreen();
    }

    void place()
    {
        std::optional<QRectF> owner;
        if (m_host)
            owner = toTwips(m_host->frameGeometry());
        const QScreen *screen = boxScreen();
        const QRectF screenArea = screen ? toTwips(screen->geometry()) : QRectF();
        const QRectF workArea = screen ? toTwips(screen->availableGeometry()) : QRectF();
        const auto placement = m_centerOwner ? MsgBoxLayout::Placement::CenterOwner
                               : m_manualPos ? MsgBoxLayout::Placement::Manual
                                             : MsgBoxLayout::Placement::CenterScreen;
        MsgBoxLayout::PlaceWindow(p, placement, owner, screenArea, workArea, m_box->geometryModel());
    }

    // The buttons of the set stay disabled until the countdown ends; the help button does not.
    void startWaitingCountdown()
    {
        MsgResult = 0;
        m_box->Timer1()->start();
        frmMsgBoxIe::setTag(m_box->Timer1(), countdownSeconds(p.DelaySec));
        m_box->setWindowTag(m_box->windowTitle());
        for (int i = 0; i < 3; ++i)
            m_box->cmdSys(i)->setEnabled(false);
    }

    // The default button shows the countdown and is pressed at its end. A help button that
    // holds the focus shows it too, and the box then ends with the result of its set.
    void startAutoCloseCountdown()
    {
        for (int i = 0; i < 4; ++i) {
            QPushButton *button = m_box->cmdSys(i);
            if (m_box->tabIndexZero() != button)
                continue;
            if (i < 3)
                MsgResult = frmMsgBoxIe::Tag(button).toInt();
            m_box->setWindowTag(button->text());
            MsgCountdownButton = i;
        }
        m_box->Timer1()->start();
        frmMsgBoxIe::setTag(m_box->Timer1(), countdownSeconds(p.DelaySec));
    }

    const MsgBoxProperties &p;
    const std::array<msg::Picture, msg::PictureSlotCount> &m_pictures;
    const std::array<QString, 4> &m_customTexts;
    const int m_customWidth;
    const QWidget *m_host;
    const Arguments a;

    std::unique_ptr<frmMsgBoxIe> m_box;
    MsgBoxLayout::Input m_layout;
    QString m_title;
    int m_iconKind = 0;
    int m_buttonWidth = 0;
    bool m_manualPos = false;
    bool m_centerOwner = false;
    bool m_noModal = false;
    bool m_showCheck = false;
    QString m_keptHelpFile;
    bool m_helpFileReplaced = false;
};

} // namespace

void msg::SetHelpOpener(HelpOpener opener)
{
    frmMsgBoxIe::SetHelpOpener(std::move(opener));
}

void msg::SetTextMeasure(TextMeasure measure)
{
    measureSlot() = std::move(measure);
}

frmMsgBoxIe *msg::OpenModelessBox()
{
    return modelessSlot().data();
}

int msg::MsgBoxEx(const QString &Prompt,
                  int buttons,
                  const QString &Title,
                  const QString &HelpFile,
                  int Context,
                  int exOptions,
                  const QString &Details,
                  bool DetailsCopySendButton,
                  const QPixmap &Icon,
                  bool UseCustomButtonText)
{
    MsgBoxCall call(m_p,
                    m_pictures,
                    m_TempButtonsText,
                    m_TempButtonsWidth,
                    parentWidget() ? window() : nullptr,
                    {Prompt,
                     buttons,
                     Title,
                     HelpFile,
                     Context,
                     exOptions,
                     Details,
                     DetailsCopySendButton,
                     Icon,
                     UseCustomButtonText});
    call.fill();
    const int result = call.show();
    m_DisplayAgain = MsgDisplayAgain;
    if (MsgSendPressed && call.manualSend())
        Q_EMIT SendClick(call.title(), Prompt, Details);
    call.restoreHelpFile();
    Q_EMIT Closed(call.title());
    return result;
}

} // namespace qx
