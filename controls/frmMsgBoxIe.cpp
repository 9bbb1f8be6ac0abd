/*
 * Builds the message box window, shows it and decides when it may close. createControls makes the
 * widgets once, hidden; their places are kept in twips in m_geometry and reach the screen only
 * through applyGeometry. The answer is the shared MsgResult, where 0 means none yet: Escape, the
 * close request and the end of the countdown are refused while it is 0, and a button click sets it
 * before asking to close. Tags carry the working data as text: result codes, the seconds left, the
 * details button's captions and the mail address. Tags and flags have to be in place before the
 * window is shown, as setVisible acts on them.
 */
#include "frmMsgBoxIe.h"

#include "MailTo.h"
#include "MsgBoxState.h"
#include "TWXHTML.h"

#include <platform/runtime/Twips.h>
#include <platform/runtime/VBStrings.h>
#include <platform/shell/ShellExecute.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QDateTime>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QUrl>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace qx {

namespace {

using namespace MsgBoxState;

// keep-in-sync: modal-answer-properties (tests/support/MsgBoxAnswers.h)
constexpr char ResultProperty[] = "modalResult";
constexpr char TagProperty[] = "Tag";
constexpr char HelpContextProperty[] = "HelpContextID";

constexpr int DesignIconSize = 480; // twips

// One opener serves all boxes. It is created empty on first use, so callers must test it before
// calling it.
frmMsgBoxIe::HelpOpener &helpOpenerSlot()
{
    static frmMsgBoxIe::HelpOpener opener;
    return opener;
}

QRect toPixels(const MsgBoxRect &r)
{
    using platform::twipsToPixels;
    return QRect(twipsToPixels(r.Left),
                 twipsToPixels(r.Top),
                 twipsToPixels(r.Width),
                 twipsToPixels(r.Height));
}

QFont tahoma(double pointSize)
{
    QFont font(u"Tahoma"_s);
    font.setPointSizeF(pointSize);
    return font;
}

// Details links come from error texts and shared databases: only web and mail addresses open.
bool isOpenableLink(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    // An address without a scheme, such as "page.htm", has an empty scheme and is refused too.
    return url.isValid() && (scheme == u"http"_s || scheme == u"https"_s || scheme == u"mailto"_s);
}

} // namespace

frmMsgBoxIe::frmMsgBoxIe(QWidget *parent)
    : QDialog(parent)
{
    createControls();
}

void frmMsgBoxIe::createControls()
{
    setObjectName(u"frmMsgBoxIe"_s);
    setWindowTitle(u"Msg..."_s);
    // CustomizeWindowHint replaces the default title bar with the hints listed here, which lets
    // RemoveCloseCommand take away the close button alone.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint
                   | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(false);

    for (int i = 0; i < 4; ++i) {
        auto *button = new QPushButton(this);
        button->setObjectName(u"cmdSys(%1)"_s.arg(i));
        button->setAutoDefault(true);
        button->hide();
        // i is captured by value, so each button reports its own index: 0 to 2 are answers, 3 is
        // help.
        connect(button, &QPushButton::clicked, this, [this, i] { cmdSys_Click(i); });
        m_cmdSys[size_t(i)] = button;
        // In twips, 15 to a pixel at 96 dpi: 77 by 24 pixels.
        m_geometry.cmdSys[size_t(i)] = {0, 0, 1155, 360};
    }

    // The message label sits in a view that scrolls only when the message is taller than
    // the screen allows (MsgBoxLayout caps the box's height).
    m_msgView = new QScrollArea(this);
    m_msgView->setObjectName(u"lblMsgView"_s);
    m_msgView->setFrameShape(QFrame::NoFrame);
    m_msgView->setFocusPolicy(Qt::NoFocus);
    m_msgView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The label's size is set by applyGeometry, so the view must not resize it to fit.
    m_msgView->setWidgetResizable(false);
    // The view shows the dialog's own colour behind the transparent label.
    m_msgView->setBackgroundRole(QPalette::Window);
    m_msgView->viewport()->setBackgroundRole(QPalette::Window);
    m_msgView->viewport()->setAutoFillBackground(true);

    m_lblMsg = new QLabel;
    m_lblMsg->setObjectName(u"lblMsg"_s);
    // Plain text keeps a "<" in a message from being read as markup.
    m_lblMsg->setTextFormat(Qt::PlainText);
    m_lblMsg->setWordWrap(false);
    m_lblMsg->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_lblMsg->setAutoFillBackground(false);
    m_lblMsg->setFont(tahoma(8.25));
    // The label was made without a parent; the view takes ownership here.
    m_msgView->setWidget(m_lblMsg);

    m_ImIco = new QLabel(this);
    m_ImIco->setObjectName(u"ImIco"_s);
    m_ImIco->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_ImIco->hide();
    m_geometry.ImIco = {0, 0, DesignIconSize, DesignIconSize};

    m_cmdDetail = new QPushButton(this);
    m_cmdDetail->setObjectName(u"cmdDetail"_s);
    m_cmdDetail->setAutoDefault(true);
    m_cmdDetail->hide();
    m_geometry.cmdDetail = {0, 0, 1200, 360};
    connect(m_cmdDetail, &QPushButton::clicked, this, &frmMsgBoxIe::cmdDetail_Click);

    m_cmdCopier = new QPushButton(this);
    m_cmdCopier->setObjectName(u"cmdCopier"_s);
    m_cmdCopier->setAutoDefault(true);
    m_cmdCopier->hide();
    m_geometry.cmdCopier = {0, 0, 1200, 360};
    connect(m_cmdCopier, &QPushButton::clicked, this, &frmMsgBoxIe::cmdCopier_Click);

    m_chkMsg = new QCheckBox(u"&Diese Meldung nicht mehr anzeigen"_s, this);
    m_chkMsg->setObjectName(u"chkMsg"_s);
    m_chkMsg->setFont(tahoma(6.75));
    QPalette checkPalette = m_chkMsg->palette();
    checkPalette.setColor(QPalette::WindowText, QColor(64, 64, 64));
    m_chkMsg->setPalette(checkPalette);
    m_chkMsg->hide();
    m_geometry.chkMsg = {0, 0, 2490, 195};
    // clicked, unlike toggled, does not fire when code sets the check mark, so presetting the box
    // leaves MsgDisplayAgain alone.
    connect(m_chkMsg, &QCheckBox::clicked, this, &frmMsgBoxIe::chkMsg_Click);

    m_txtDetail = new TWXHTML(this);
    m_txtDetail->setObjectName(u"txtDetail"_s);
    // The pane's design values, as a loaded form would set them: the text comes later.
    m_txtDetail->setFreezeUpdates(true);
    m_txtDetail->setAppearance(TWXHTML::Flat);
    m_txtDetail->setBorderStyle(TWXHTML::Fest);
    m_txtDetail->setBackColor(0xFFFFFFu);
    m_txtDetail->setGradient(true);
    m_txtDetail->setBackColor2(0xEFE9E0u); // RGB(224, 233, 239)
    m_txtDetail->setGradientAngle(285);
    m_txtDetail->setDefaultFontName(u"Tahoma"_s);
    m_txtDetail->setDefaultFontSize(8);
    m_txtDetail->setDefaultTextColor(0);
    m_txtDetail->setLinkColor(0xFF0000u);
    m_txtDetail->setLinkHoverColor(0x800080u);
    m_txtDetail->setUnderlineLinks(true);
    m_txtDetail->setHoverEnabled(true);
    m_txtDetail->setEnableAnchors(true);
    m_txtDetail->setEnableTooltips(false);
    m_txtDetail->setEnableScroll(TWXHTML::Beide);
    m_txtDetail->setDefaultPadding(4);
    m_txtDetail->setDefaultSpacing(0);
    m_txtDetail->setPageMover(true);
    m_txtDetail->setEnabled(true);
    m_txtDetail->setText(u"<HTML><BODY></BODY></HTML>"_s);
    m_txtDetail->setFreezeUpdates(false);
    m_txtDetail->hide();
    m_geometry.txtDetail = {0, 0, 6435, 2280};
    connect(m_txtDetail, &TWXHTML::HyperlinkClick, this, &frmMsgBoxIe::txtDetail_HyperlinkClick);

    m_Timer1 = new QTimer(this);
    m_Timer1->setObjectName(u"Timer1"_s);
    m_Timer1->setInterval(1000); // one countdown second
    connect(m_Timer1, &QTimer::timeout, this, &frmMsgBoxIe::Timer1_Timer);

    // The details pane is not listed, so neither applyTabOrder nor the focus choice at show deals
    // with it. The label is listed but takes no tab focus and is skipped there.
    m_tabOrder = {m_cmdSys[0],
                  m_cmdSys[1],
                  m_cmdSys[2],
                  m_cmdSys[3],
                  m_lblMsg,
                  m_cmdDetail,
                  m_cmdCopier,
                  m_chkMsg};

    // Loaded centred on the screen; the box places itself before it shows.
    m_geometry.OuterWidth = 6630;
    m_geometry.OuterHeight = 5100;
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        // On a 1920 pixel wide screen at 96 dpi the centre is 960 pixels or 14400 twips, and Left
        // becomes 14400 - 3315 = 11085.
        m_geometry.Left = float(platform::pixelsToTwips(area.left() + area.width() / 2) - 6630 / 2);
        m_geometry.Top = float(platform::pixelsToTwips(area.top() + area.height() / 2) - 5100 / 2);
    }
    // Has to come last, as it moves every widget created above.
    applyGeometry();
}

QString frmMsgBoxIe::Tag(const QObject *object)
{
    // An object that was never tagged yields an empty string, which toInt reads as 0.
    return object->property(TagProperty).toString();
}

void frmMsgBoxIe::setTag(QObject *object, const QString &tag)
{
    object->setProperty(TagProperty, tag);
}

void frmMsgBoxIe::setButtonTag(int index, const QString &tag)
{
    QPushButton *button = cmdSys(index);
    setTag(button, tag);
    bool isNumber = false;
    const int code = tag.toInt(&isNumber);
    // Setting an invalid QVariant removes the dynamic property, so a button whose new Tag is not a
    // number keeps no earlier result code.
    button->setProperty(ResultProperty, isNumber ? QVariant(code) : QVariant());
}

void frmMsgBoxIe::setIconPicture(const QPixmap &picture)
{
    m_ImIco->setPixmap(picture);
    if (picture.isNull()) {
        m_geometry.ImIco.Width = DesignIconSize;
        m_geometry.ImIco.Height = DesignIconSize;
    } else {
        // Device pixels would make the icon too large on a scaled display: 64 by 64 pixels at a
        // ratio of 2 count as 32 by 32, or 480 twips a side at 96 dpi.
        const QSize size = picture.deviceIndependentSize().toSize();
        m_geometry.ImIco.Width = float(platform::pixelsToTwips(size.width()));
        m_geometry.ImIco.Height = float(platform::pixelsToTwips(size.height()));
    }
}

void frmMsgBoxIe::setTabIndexZero(QWidget *w)
{
    // Removed first so that w is listed only once; a widget not yet in the list simply joins it.
    m_tabOrder.removeAll(w);
    m_tabOrder.prepend(w);
}

void frmMsgBoxIe::setLblMsgCaption(const QString &caption)
{
    // Kept as passed in, because reportText copies this text and not the label's.
    m_lblMsgCaption = caption;
    // CR, LF, CR LF: each a line break, so the program's CR CR paragraphs show as such.
    m_lblMsg->setText(MsgBoxLayout::NormalizedLineBreaks(caption).replace(u"\r\n"_s, u"\n"_s));
}

void frmMsgBoxIe::applyGeometry()
{
    using platform::twipsToPixels;
    const MsgBoxGeometry &g = m_geometry;
    // setFixedSize measures the area inside the window frame while move places the frame's corner,
    // hence the inner size but the outer position.
    setFixedSize(twipsToPixels(g.innerWidth()), twipsToPixels(g.innerHeight()));
    move(twipsToPixels(g.Left), twipsToPixels(g.Top));
    for (int i = 0; i < 4; ++i)
        m_cmdSys[size_t(i)]->setGeometry(toPixels(g.cmdSys[size_t(i)]));
    m_msgView->setGeometry(toPixels(g.lblMsg));
    // The bar's width is taken off the label below, or the ends of long lines would lie under it.
    const int scrollBar = g.lblMsgScrolls() ? m_msgView->verticalScrollBar()->sizeHint().width() : 0;
    m_msgView->setVerticalScrollBarPolicy(g.lblMsgScrolls() ? Qt::ScrollBarAlwaysOn
                                                            : Qt::ScrollBarAlwaysOff);
    // The label takes the full text height when that exceeds the view, and the difference is what
    // can be scrolled: a view of 3000 twips with 4500 twips of text scrolls over 1500. The width
    // is held at 1 pixel or more.
    m_lblMsg->resize(std::max(1, twipsToPixels(g.lblMsg.Width) - scrollBar),
                     twipsToPixels(std::max(g.lblMsg.Height, g.lblMsgTextHeight)));
    m_ImIco->setGeometry(toPixels(g.ImIco));
    m_cmdDetail->setGeometry(toPixels(g.cmdDetail));
    m_cmdCopier->setGeometry(toPixels(g.cmdCopier));
    m_chkMsg->setGeometry(toPixels(g.chkMsg));
    m_txtDetail->setGeometry(toPixels(g.txtDetail));
}

void frmMsgBoxIe::applyTabOrder()
{
    QWidget *previous = nullptr;
    for (QWidget *w : std::as_const(m_tabOrder)) {
        // A widget that refuses tab focus is left out and its neighbours are linked directly.
        if (!(w->focusPolicy() & Qt::TabFocus))
            continue;
        if (previous)
            QWidget::setTabOrder(previous, w);
        previous = w;
    }
}

void frmMsgBoxIe::setVisible(bool visible)
{
    if (visible && !isVisible()) {
        // Window flags change only while the window is hidden, so both happen before it shows.
        if (MsgResult == 0)
            RemoveCloseCommand();
        if (MsgForeground)
            KeepOnTop(true);
    }
    QDialog::setVisible(visible);
    if (!visible)
        return;
    // Needs the shown window, since keepOnScreen returns at once for a hidden one.
    keepOnScreen();
    applyTabOrder();
    for (QWidget *w : std::as_const(m_tabOrder)) {
        // The first usable widget in the order gets the focus. An answer button still disabled for
        // the waiting time is passed over.
        if (!w->isHidden() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) {
            w->setFocus(Qt::TabFocusReason);
            break;
        }
    }
}

void frmMsgBoxIe::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    // The event comes on losing activation as well, which isActiveWindow sorts out.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        Form_Activate();
}

void frmMsgBoxIe::Form_Activate()
{
    if (MsgResult == 0)
        RemoveCloseCommand();
    // Puts the seconds left on display at activation instead of waiting for the first tick.
    // Timer1_Timer later rebuilds the text from m_Tag.
    if (MsgWaitTime)
        setWindowTitle(u' ' + platform::vb::Trim(windowTitle()) + u' ' + Tag(m_Timer1));
    if (MsgAutoClose) {
        QPushButton *button = cmdSys(MsgCountdownButton);
        button->setText(button->text() + u' ' + Tag(m_Timer1));
    }
    if (MsgForeground)
        KeepOnTop(true);
}

void frmMsgBoxIe::RemoveCloseCommand()
{
    // Removed once, before the window shows; a shown window refuses the close request instead.
    if (isVisible() || !(windowFlags() & Qt::WindowCloseButtonHint))
        return;
    setWindowFlag(Qt::WindowCloseButtonHint, false);
}

void frmMsgBoxIe::KeepOnTop(bool OnTop)
{
    if (isVisible() || bool(windowFlags() & Qt::WindowStaysOnTopHint) == OnTop)
        return;
    // Qt hides a window whose flags change while it is shown, which is why a visible one is left
    // as it is.
    setWindowFlag(Qt::WindowStaysOnTopHint, OnTop);
}

bool frmMsgBoxIe::requestUnload()
{
    // A false return tells the caller that the box stays open because it has no answer yet.
    if (MsgResult == 0)
        return false;
    done(MsgResult);
    return true;
}

void frmMsgBoxIe::done(int result)
{
    // Keeps the shared answer equal to the dialog's own result. Stopping the timer prevents a tick
    // from reaching a box that has closed.
    MsgResult = result;
    m_Timer1->stop();
    QDialog::done(result);
}

void frmMsgBoxIe::reject()
{
    // QDialog's own way of cancelling would close the box with result 0; sent through the check,
    // it closes only with an answer.
    requestUnload();
}

void frmMsgBoxIe::closeEvent(QCloseEvent *event)
{
    if (MsgResult == 0) {
        event->ignore();
        return;
    }
    event->accept();
    // Closing by the title bar ends in done as well, so the timer stops and the dialog's result is
    // set as after a button click.
    done(MsgResult);
}

void frmMsgBoxIe::keyPressEvent(QKeyEvent *event)
{
    // Escape acts when the key is released, through the closing check.
    if (event->key() == Qt::Key_Escape) {
        // Accepted so that QDialog does not call reject on the key press already.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmMsgBoxIe::keyReleaseEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        requestUnload();
        return;
    }
    QDialog::keyReleaseEvent(event);
}

void frmMsgBoxIe::cmdSys_Click(int index)
{
    if (index != 3) {
        // A Tag of "6" closes the box with result 6. A Tag that is no number gives 0, and
        // requestUnload then keeps the box open.
        MsgResult = Tag(cmdSys(index)).toInt();
        requestUnload();
        return;
    }
    // Help leaves the box open and does nothing while no opener is set. A button without the
    // context property passes 0.
    if (const HelpOpener &opener = helpOpenerSlot())
        opener(AppHelpFile, cmdSys(3)->property(HelpContextProperty).toInt());
}

void frmMsgBoxIe::chkMsg_Click()
{
    // The check box says "do not show again", so the flag is its opposite.
    MsgDisplayAgain = m_chkMsg->checkState() != Qt::Checked;
}

void frmMsgBoxIe::cmdDetail_Click()
{
    MsgBoxLayout::Attempt([this] {
        // keep-in-sync: details-opened-height (MsgBoxLayout::DetailsOpenedHeight)
        double step = double(m_geometry.txtDetail.Height) + 60 + 60;
        if (!m_cmdCopier->isHidden())
            step += double(m_geometry.cmdCopier.Height) + 60;
        // With the design sizes the step is 2280 + 120 = 2400 twips, or 2820 with the copy button
        // (360 + 60) shown.
        const float h = float(std::nearbyint(step));
        // The caption itself is the open or closed state: the pane's Tag holds the text for
        // closed, the button's Tag the text for open. The two must differ, or each click would
        // count as opening.
        if (m_cmdDetail->text() == Tag(m_txtDetail)) {
            m_txtDetail->show();
            m_geometry.OuterHeight += h;
            m_cmdDetail->setText(Tag(m_cmdDetail));
        } else {
            // Closing only takes the height back and does not hide the pane. The step must equal
            // the one used for opening, so the copy button's visibility may not change in between.
            m_geometry.OuterHeight -= h;
            m_cmdDetail->setText(Tag(m_txtDetail));
        }
        // Resized first, because keepOnScreen measures the frame as it now stands.
        applyGeometry();
        keepOnScreen();
    });
}

void frmMsgBoxIe::keepOnScreen()
{
    const QScreen *shown = screen();
    if (!shown || !isVisible())
        return;
    // The window manager's frame counts too: the layout knows only the box itself.
    const QRect area = shown->availableGeometry();
    const QRect frame = frameGeometry();
    QPoint shift;
    if (frame.right() > area.right())
        shift.rx() = area.right() - frame.right();
    if (frame.bottom() > area.bottom())
        shift.ry() = area.bottom() - frame.bottom();
    // Applied after the right and bottom limits so that left and top win. In an area from 0 to
    // 1079, a frame from 700 to 1199 moves up by 120; one from 100 to 1299 would need 220 but
    // moves only 100, which keeps its title bar in view.
    shift.rx() = std::max(shift.x(), area.left() - frame.left());
    shift.ry() = std::max(shift.y(), area.top() - frame.top());
    if (shift.isNull())
        return;
    move(pos() + shift);
    // The model follows the move, or the next applyGeometry would put the box back where it was.
    m_geometry.Left += float(platform::pixelsToTwips(shift.x()));
    m_geometry.Top += float(platform::pixelsToTwips(shift.y()));
}

QString frmMsgBoxIe::reportText() const
{
    const QDateTime now = QDateTime::currentDateTime();
    const QLocale locale = QLocale::system();
    QString details = m_txtDetail->RawText();
    details.remove(u"<b>"_s); // lower case only: "<B>" stays, as it always did
    details.remove(u"</b>"_s);
    // Title, message, a date and time stamp in angle brackets, then the details. Taking the t out
    // of the long time format drops the time zone: "HH:mm:ss t" becomes "HH:mm:ss".
    return u"!> "_s + platform::vb::Trim(windowTitle()) + u"\r\n\r\n"_s + m_lblMsgCaption
           + u"\r\n\r\n"_s + u'<' + locale.toString(now.date(), QLocale::ShortFormat) + u'/'
           + locale.toString(now.time(),
                             locale.timeFormat(QLocale::LongFormat).remove(u't').trimmed())
           + u'>' + u"\r\n"_s + details;
}

void frmMsgBoxIe::cmdCopier_Click()
{
    // The report goes to the clipboard in either case; a mail is opened only when the copy
    // button's Tag holds an address.
    const QString report = reportText();
    if (QClipboard *clipboard = QGuiApplication::clipboard()) {
        clipboard->clear();
        clipboard->setText(report);
    }
    if (const QString address = Tag(m_cmdCopier); !address.isEmpty()) {
        // A body of blanks counts as none. The default body then asks for a description, leaves
        // blank lines for it and adds the report below a row of asterisks.
        if (!platform::vb::Trim(MsgMailBody).isEmpty()) {
            OpenMailTo(address, MsgMailSubject, MsgMailBody);
        } else {
            const QString body = u"Bitte eine möglichst genaue Fehlerbeschreibung angeben:"_s
                                 + u"\r\n"_s.repeated(7) + QString(67, u'*') + u"\r\n"_s + report;
            OpenMailTo(address, MsgMailSubject, body);
        }
    }
    // Set on any click of this button, also when no address was given and the report was only
    // copied.
    MsgSendPressed = true;
}

void frmMsgBoxIe::Timer1_Timer()
{
    // The Tag is the countdown itself. It has to start at 1 or more, since only a value of exactly
    // 0 ends it: from "3" the third tick does.
    const int remaining = Tag(m_Timer1).toInt() - 1;
    setTag(m_Timer1, QString::number(remaining));
    if (MsgWaitTime) {
        setWindowTitle(u' ' + m_Tag + u' ' + Tag(m_Timer1));
        if (remaining == 0) {
            m_Timer1->stop();
            // Only the three answer buttons are released; the help button at index 3 is not part
            // of the wait.
            for (int i = 0; i < 3; ++i)
                cmdSys(i)->setEnabled(true);
            setWindowTitle(u' ' + m_Tag);
        }
    }
    if (MsgAutoClose) {
        // Built from m_Tag on each tick and not from the present caption, so the numbers do not
        // pile up.
        cmdSys(MsgCountdownButton)->setText(m_Tag + u' ' + Tag(m_Timer1));
        if (remaining == 0) {
            m_Timer1->stop();
            // Closes only if MsgResult already holds an answer; with 0 the countdown ends and the
            // box stays.
            requestUnload();
        }
    }
}

void frmMsgBoxIe::txtDetail_HyperlinkClick(const QString &sID, const QString &Href)
{
    Q_UNUSED(sID)
    // Shown in the normal way, and failures are left alone: the box stays open either way.
    if (!isOpenableLink(QUrl(Href)))
        return;
    platform::shell::ShellRequest request;
    request.verb = u"Open"_s;
    request.file = Href;
    platform::shell::ShellExecute(request);
}

void frmMsgBoxIe::SetHelpOpener(HelpOpener opener)
{
    // Replaces the opener for all boxes; an empty one turns the help button's action off.
    helpOpenerSlot() = std::move(opener);
}

} // namespace qx
