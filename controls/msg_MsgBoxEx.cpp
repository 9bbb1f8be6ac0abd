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
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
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

// The label sizes itself to its caption: the widest line by the number of lines, whole pixels.
msg::TextMeasure labelMeasure(const QLabel &label)
{
    return [font = label.font()](const QString &text) {
        static const QRegularExpression lineBreak(u"\r\n|\r|\n"_s);
        const QFontMetricsF metrics(font);
        const QStringList lines = text.split(lineBreak);
        double width = 0;
        for (const QString &line : lines)
            width = std::max(width, metrics.horizontalAdvance(line));
        const double height = metrics.lineSpacing() * lines.size();
        return QSizeF(platform::pixelsToTwips(int(std::ceil(width))), platform::pixelsToTwips(int(std::ceil(height))));
    };
}

QRectF toTwips(const QRect &r)
{
    using platform::pixelsToTwips;
    return QRectF(pixelsToTwips(r.left()), pixelsToTwips(r.top()), pixelsToTwips(r.width()), pixelsToTwips(r.height()));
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

// A countdown below one second would never end: its buttons would stay disabled for good.
QString countdownSeconds(int delaySec)
{
    return QString::number(std::max(delaySec, 1));
}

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
    // 1. Preparation. A modeless box still open is ended: every box starts from a fresh window.
    MsgAutoClose = false;
    MsgWaitTime = false;
    MsgForeground = false;
    MsgDisplayAgain = true;
    MsgResult = 0;
    const bool autoSend = m_p.SendMethode == exSendAuto;
    const bool manualSend = m_p.SendMethode == exSendManual;
    delete modelessSlot().data();
    auto box = std::make_unique<frmMsgBoxIe>();
    MsgBoxGeometry &g = box->geometryModel();

    // 2. Options.
    bool manualPos = false;
    bool centerOwner = false;
    bool noModal = false;
    bool showCheck = false;
    Attempt([&] {
        FlagDecoder options{exOptions};
        if (options.take(exAutoClose))
            MsgAutoClose = true;
        if (options.take(exMsgBoxCenter))
            box->lblMsg()->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        manualPos = options.take(exManualPos);
        centerOwner = options.take(exCenterOwner);
        if (options.take(exWaitTime))
            MsgWaitTime = true;
        noModal = options.take(exNoModal);
        showCheck = options.take(exShowCheck);
    });

    // 3. First button.
    const auto showButton = [&](int index, const QString &caption, const QString &tag) {
        QPushButton *button = box->cmdSys(index);
        button->setText(caption);
        box->setButtonTag(index, tag);
        button->show();
    };
    Attempt([&] {
        showButton(0, m_p.strOk, u"1"_s);
        box->setTabIndexZero(box->cmdSys(0));
    });

    // 4. Style: alignment, foreground, help button, default button, icon, button set.
    int iconKind = 0;
    QString keptHelpFile;
    bool helpFileReplaced = false;
    Attempt([&] {
        FlagDecoder style{buttons};
        style.take(1048576); // right-to-left reading: no effect
        if (style.take(524288))
            box->lblMsg()->setAlignment(Qt::AlignRight | Qt::AlignTop);
        if (style.take(65536))
            MsgForeground = true;
        if (style.take(16384)) {
            showButton(3, m_p.strHelp, m_p.strHelp);
            box->cmdSys(3)->setProperty("HelpContextID", Context);
            box->setProperty("HelpContextID", Context);
            keptHelpFile = AppHelpFile;
            AppHelpFile = HelpFile;
            helpFileReplaced = true;
        }
        style.take(4096); // system modal: no effect
        for (const int index : {3, 2, 1}) {
            if (style.take(256 * index))
                box->setTabIndexZero(box->cmdSys(index));
        }
        static constexpr std::pair<int, PictureSlot> icons[] = {
            {64, imgInformationSlot}, {48, imgExclamationSlot}, {32, imgQuestionSlot}, {16, imgCriticalSlot}};
        for (const auto &[flag, slot] : icons) {
            if (style.take(flag)) {
                iconKind = flag;
                box->setIconPicture(m_pictures[slot].value_or(QPixmap()));
                box->ImIco()->show();
            }
        }
        if (style.rest == 0)
            MsgResult = 1;
        if (style.take(5)) {
            showButton(0, m_p.strRetry, u"4"_s);
            showButton(1, m_p.strCancel, u"2"_s);
            MsgResult = 2;
        }
        if (style.take(4)) {
            showButton(0, m_p.strYes, u"6"_s);
            showButton(1, m_p.strNo, u"7"_s);
            MsgResult = 0;
        }
        if (style.take(3)) {
            showButton(0, m_p.strYes, u"6"_s);
            showButton(1, m_p.strNo, u"7"_s);
            showButton(2, m_p.strCancel, u"2"_s);
            MsgResult = 2;
        }
        if (style.take(2)) {
            showButton(0, m_p.strAbord, u"3"_s);
            showButton(1, m_p.strRetry, u"4"_s);
            showButton(2, m_p.strIgnore, u"5"_s);
            MsgResult = 0;
        }
        if (style.take(1)) {
            showButton(0, m_p.strOk, u"1"_s);
            showButton(1, m_p.strCancel, u"2"_s);
            MsgResult = 2;
        }
    });

    // 5. Title and icon: a delete confirmation shows the delete picture.
    QString title = Title;
    Attempt([&] {
        Picture icon = Icon.isNull() ? Picture() : Picture(Icon);
        if (title == m_p.strDelText)
            icon = m_pictures[imDeleteSlot];
        if (icon) {
            iconKind = 1;
            box->setIconPicture(*icon);
            box->ImIco()->show();
        }
        if (title == u"App.title"_s)
            title = QGuiApplication::applicationDisplayName();
    });

    // 6. Custom captions rename buttons of the set only.
    int buttonWidth = m_p.ButtonsWidth;
    if (UseCustomButtonText) {
        for (int i = 0; i < 4; ++i) {
            if (!m_TempButtonsText[size_t(i)].isEmpty())
                box->cmdSys(i)->setText(m_TempButtonsText[size_t(i)]);
        }
        buttonWidth = m_TempButtonsWidth;
    }

    // 7. Layout of message, icon and buttons.
    MsgBoxLayout::Input layout;
    layout.props = &m_p;
    for (int i = 0; i < 4; ++i)
        layout.buttonUsed[size_t(i)] = !frmMsgBoxIe::Tag(box->cmdSys(i)).isEmpty();
    layout.iconKind = iconKind;
    layout.buttonWidth = buttonWidth;
    layout.title = title;
    layout.prompt = Prompt;
    layout.details = Details;
    layout.px = platform::TwipsPerPixel;
    layout.py = platform::TwipsPerPixel;
    layout.measure = measureSlot() ? measureSlot() : labelMeasure(*box->lblMsg());
    Attempt([&] {
        MsgBoxLayout::SizeContent(layout, g);
        box->setLblMsgCaption(g.lblMsgCaption);
    });

    // 8. Caption.
    box->setWindowTitle(u' ' + title);

    // 9. Details pane with its button, and the copy/send button.
    if (!Details.isEmpty()) {
        Attempt([&] {
            MsgBoxLayout::PlaceDetails(layout, g);
            box->cmdDetail()->setText(m_p.strMoreOpen);
            frmMsgBoxIe::setTag(box->cmdDetail(), m_p.strMoreClose);
            box->cmdDetail()->show();
            frmMsgBoxIe::setTag(box->txtDetail(), m_p.strMoreOpen);
            box->txtDetail()->setText(Details);
        });
        if (DetailsCopySendButton) {
            Attempt([&] {
                MsgBoxLayout::PlaceCopier(layout, g);
                QPushButton *copier = box->cmdCopier();
                copier->setText(m_p.strCopy);
                if (manualSend) {
                    copier->setText(m_p.strSend);
                    frmMsgBoxIe::setTag(copier, QString());
                } else if (autoSend) {
                    copier->setText(m_p.strSend);
                    frmMsgBoxIe::setTag(copier, m_p.strMailAdress);
                    MsgMailSubject = m_p.strMailSubject;
                    MsgMailBody = m_p.strMailBody;
                }
                copier->show();
            });
        }
    }

    // 10. Check box.
    if (showCheck) {
        Attempt([&] {
            MsgBoxLayout::PlaceCheck(layout, g);
            box->chkMsg()->setText(m_p.strCheck);
            box->chkMsg()->show();
        });
    }

    // 11. Position.
    Attempt([&] {
        const QWidget *host = parentWidget() ? window() : nullptr;
        std::optional<QRectF> owner;
        if (host)
            owner = toTwips(host->frameGeometry());
        QScreen *screen = host && host->screen() ? host->screen() : QGuiApplication::primaryScreen();
        const QRectF screenArea = screen ? toTwips(screen->geometry()) : QRectF();
        const QRectF workArea = screen ? toTwips(screen->availableGeometry()) : QRectF();
        const auto placement = centerOwner ? MsgBoxLayout::Placement::CenterOwner
                               : manualPos ? MsgBoxLayout::Placement::Manual
                                           : MsgBoxLayout::Placement::CenterScreen;
        MsgBoxLayout::PlaceWindow(m_p, placement, owner, screenArea, workArea, g);
    });

    // 12. Waiting countdown: the buttons of the set stay disabled until it ends.
    if (MsgWaitTime) {
        Attempt([&] {
            MsgResult = 0;
            box->Timer1()->start();
            frmMsgBoxIe::setTag(box->Timer1(), countdownSeconds(m_p.DelaySec));
            box->setWindowTag(box->windowTitle());
            for (int i = 0; i < 3; ++i)
                box->cmdSys(i)->setEnabled(false);
        });
    }

    // 13. Auto-close countdown on the default button, which is pressed at its end. A help button
    // that holds the focus shows the countdown itself and leaves the result of the set.
    if (MsgAutoClose) {
        Attempt([&] {
            for (int i = 0; i < 4; ++i) {
                QPushButton *button = box->cmdSys(i);
                if (box->tabIndexZero() != button)
                    continue;
                if (i < 3)
                    MsgResult = frmMsgBoxIe::Tag(button).toInt();
                box->setWindowTag(button->text());
                MsgCountdownButton = i;
            }
            box->Timer1()->start();
            frmMsgBoxIe::setTag(box->Timer1(), countdownSeconds(m_p.DelaySec));
        });
    }
    box->applyGeometry();

    // 14. Showing and result.
    MsgSendPressed = false;
    box->setProperty("modalPrompt", Prompt); // keep-in-sync: modal-answer-properties
    if (noModal) {
        frmMsgBoxIe *modeless = box.release();
        modelessSlot() = modeless;
        connect(modeless, &QDialog::finished, modeless, &QObject::deleteLater);
        modeless->setModal(false);
        modeless->show();
        modeless->raise();
        modeless->activateWindow();
    } else {
        box->setWindowModality(Qt::ApplicationModal);
        platform::ModalWait::Exec(*box, u"msgbox"_s);
        box.reset();
    }
    const int result = MsgResult;
    m_DisplayAgain = MsgDisplayAgain;
    if (MsgSendPressed && manualSend)
        Q_EMIT SendClick(title, Prompt, Details);
    if (helpFileReplaced && !keptHelpFile.isEmpty())
        AppHelpFile = keptHelpFile;
    Q_EMIT Closed(title);
    return result;
}

} // namespace qx
