/*
 * Shows the expiry of the session's current element and lets the user set, change or remove it.
 * Show checks the right first and then runs the dialog modally. Form_Load reads the stored row
 * with m_filling on, so that filling the date field does not count as a choice by the user. Later
 * changes go through ShowState, which brings the status line, the user name, the visible page and
 * "&OK" into line with the picked date. On "&OK", m_noExpiry decides whether writeExpiry passes a
 * row or none.
 */
#include "frmVerfall.h"

#include "MessageStyles.h"

#include <core/Global.h>
#include <core/GlobalMessages.h>
#include <core/GlobalSettings.h>
#include <core/HelpSystem.h>
#include <core/MainWindowHook.h>
#include <memosession/MemoSession.h>
#include <platform/icons/Icons.h>
#include <platform/runtime/ModalWait.h>
#include <platform/runtime/Trap.h>
#include <platform/runtime/VBDates.h>
#include <platform/runtime/VBFormat.h>

#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QProxyStyle>
#include <QPushButton>
#include <QScreen>
#include <QScopedValueRollback>
#include <QStackedWidget>
#include <QStyleOptionComboBox>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace qx {

using namespace details;

namespace {

constexpr int HelpTopic = 1180;

// The date picker without an arrow of its own: the drop-down button beside it opens its
// calendar, and two arrows side by side would offer one thing twice. Its text takes the room.
class ArrowlessDatePicker final : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;

    // A QDateEdit with a calendar popup paints itself as a combo box, hence the check for
    // CC_ComboBox. The option is const, so the arrow is taken out of a copy.
    void drawComplexControl(ComplexControl control,
                            const QStyleOptionComplex *option,
                            QPainter *painter,
                            const QWidget *widget) const override
    {
        if (const auto *combo = qstyleoption_cast<const QStyleOptionComboBox *>(option);
            combo && control == CC_ComboBox) {
            QStyleOptionComboBox plain = *combo;
            plain.subControls &= ~SC_ComboBoxArrow;
            plain.activeSubControls &= ~SC_ComboBoxArrow;
            QProxyStyle::drawComplexControl(control, &plain, painter, widget);
            return;
        }
        QProxyStyle::drawComplexControl(control, option, painter, widget);
    }

    // The arrow gets no room, and the edit field is stretched until its right margin equals its
    // left one. With an option rectangle from x 0 to 99 and a field starting at 3, the right edge
    // becomes 99 - 3 = 96.
    QRect subControlRect(ComplexControl control,
                         const QStyleOptionComplex *option,
                         SubControl part,
                         const QWidget *widget) const override
    {
        if (control == CC_ComboBox && part == SC_ComboBoxArrow)
            return {};
        QRect rect = QProxyStyle::subControlRect(control, option, part, widget);
        if (control == CC_ComboBox && part == SC_ComboBoxEditField)
            rect.setRight(option->rect.right() - rect.left());
        return rect;
    }

    // A hit that the base style still reports for the arrow counts as one on the text, so a click
    // there does not open the calendar.
    SubControl hitTestComplexControl(ComplexControl control,
                                     const QStyleOptionComplex *option,
                                     const QPoint &position,
                                     const QWidget *widget) const override
    {
        const SubControl hit = QProxyStyle::hitTestComplexControl(control, option, position, widget);
        return control == CC_ComboBox && hit == SC_ComboBoxArrow ? SC_ComboBoxEditField : hit;
    }
};
constexpr int NoteLength = 255;
const QColor PastDateColour(138, 1, 1);
// keep-in-sync: modal-answer-properties (tests/support/MsgBoxAnswers.h)
constexpr char ModalResultProperty[] = "modalResult";

// On the same day scale as pickedDay(), so the two can be compared and subtracted.
int today()
{
    return platform::vb::OleDayNumber(QDate::currentDate());
}

// An invalid stamp gives an empty text. Without a configured format the system's short date is
// used, which leaves the time out; a configured format is given the whole stamp.
QString stampText(const QDateTime &stamp)
{
    if (!stamp.isValid())
        return {};
    return Global::DateFormat.isEmpty() ? QLocale::system().toString(stamp.date(), QLocale::ShortFormat)
                                        : platform::vb::Format(stamp, Global::DateFormat);
}

} // namespace

// Stands for "no expiry" where a user name is expected: ShowState compares with it and also shows
// it in the name box.
const QString frmVerfall::Undefined = u"<Undefined>"_s;

frmVerfall::frmVerfall(MemoSession &session, QWidget *parent)
    : QDialog(parent)
    , m_session(session)
    , m_elementId(session.aktNode.DataKey)
{
    setObjectName(u"frmVerfall"_s);
    // Replaces the whole set of flags instead of adding to it, so the title bar gets the close box
    // but no help, minimise or maximise button.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    createControls();
    Form_Load();
}

namespace {

// Used twice: before the window opens, and when the store refuses the write although the window
// was already open.
void tellNoRight()
{
    Global::ShowMsg(u"You may not delete this element, so you can not give it an expiration "
                    u"date either."_s,
                    vbExclamation,
                    u"Access denied!"_s);
}

} // namespace

void frmVerfall::Show(MemoSession &session, QWidget *owner)
{
    bool allowed = false;
    // If the check itself fails, the window does not open and the message about the missing right
    // is not shown.
    if (!Global::Trap(u"Expire"_s,
                      [&] { allowed = ExpiryStore(session).MaySet(session.aktNode.DataKey); }))
        return;
    if (!allowed) {
        tellNoRight();
        return;
    }
    frmVerfall dialog(session, owner ? owner : Global::MainWindow());
    platform::ModalWait::Exec(dialog, u"frmVerfall"_s);
}

void frmVerfall::createControls()
{
    auto *layout = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    const char16_t *captions[] = {u"Expiration Date:", u"Comment:", u"Expiration activated on/by:",
                                  u"Deletion Option:"};
    for (int i = 0; i < 4; ++i) {
        lblInfo[i] = new QLabel(QString::fromUtf16(captions[i]), this);
        lblInfo[i]->setObjectName(u"lblInfo%1"_s.arg(i));
    }

    // The date field: the picker or "<No expiry>" in one place, and the two buttons beside it.
    txtVerfall = new QFrame(this);
    txtVerfall->setObjectName(u"txtVerfall"_s);
    txtVerfall->setFrameShape(QFrame::StyledPanel);
    // The frame, the stack and the label are all watched, because a mouse press goes to the widget
    // right under the pointer. A click anywhere in the field outside the buttons can thus bring
    // the picker back.
    txtVerfall->installEventFilter(this);
    auto *field = new QHBoxLayout(txtVerfall);
    field->setContentsMargins(1, 1, 1, 1);
    field->setSpacing(0);
    pnlVerfall = new QStackedWidget(txtVerfall);
    pnlVerfall->setObjectName(u"pnlVerfall"_s);
    pnlVerfall->installEventFilter(this);
    datVerfall = new QDateEdit(pnlVerfall);
    datVerfall->setObjectName(u"datVerfall"_s);
    datVerfall->setCalendarPopup(true);
    datVerfall->setFrame(false);
    auto *arrowless = new ArrowlessDatePicker;
    // setStyle does not take ownership; as a child of the date field the style is deleted together
    // with it.
    arrowless->setParent(datVerfall);
    datVerfall->setStyle(arrowless);
    lblNoVerfall = new QLabel(u"<No expiry>"_s, pnlVerfall);
    lblNoVerfall->setObjectName(u"lblNoVerfall"_s);
    lblNoVerfall->setTextFormat(Qt::PlainText);
    lblNoVerfall->installEventFilter(this);
    pnlVerfall->addWidget(datVerfall);
    pnlVerfall->addWidget(lblNoVerfall);
    cmdNoVerfall = new QToolButton(txtVerfall);
    cmdNoVerfall->setObjectName(u"cmdNoVerfall"_s);
    cmdNoVerfall->setToolTip(u"No expiry"_s);
    platform::Icons::mapToTheme(u"Verfall.None"_s, u"edit-clear"_s);
    cmdNoVerfall->setIcon(platform::Icons::picture(u"Verfall.None"_s));
    cmdNoVerfall->setAutoRaise(true);
    cmdDropDown = new QToolButton(txtVerfall);
    cmdDropDown->setObjectName(u"cmdDropDown"_s);
    cmdDropDown->setArrowType(Qt::DownArrow);
    cmdDropDown->setAutoRaise(true);
    field->addWidget(pnlVerfall, 1);
    field->addWidget(cmdNoVerfall);
    field->addWidget(cmdDropDown);

    cboDelArt = new QComboBox(this);
    cboDelArt->setObjectName(u"cboDelArt"_s);
    // The index is what gets stored as Aktion: 0 moves to the recycle bin, 1 deletes for good.
    // Changing the order would change the meaning of rows already stored.
    cboDelArt->addItems({u"Move to Recycle Bin on Expiration Date"_s,
                         u"Delete irrevocably on Expiration Date"_s});
    txtVInf = new QLineEdit(this);
    txtVInf->setObjectName(u"txtVInf"_s);
    // The column holds 255 characters: a longer note could not be stored.
    txtVInf->setMaxLength(NoteLength);
    auto *who = new QHBoxLayout;
    txtStamp = new QLineEdit(this);
    txtStamp->setObjectName(u"txtStamp"_s);
    txtUserName = new QLineEdit(this);
    txtUserName->setObjectName(u"txtUserName"_s);
    for (QLineEdit *box : {txtStamp, txtUserName})
        box->setReadOnly(true);
    who->addWidget(txtStamp, 1);
    who->addWidget(txtUserName, 2);

    grid->addWidget(lblInfo[0], 0, 0);
    grid->addWidget(txtVerfall, 0, 1);
    grid->addWidget(lblInfo[3], 1, 0);
    grid->addWidget(cboDelArt, 1, 1);
    grid->addWidget(lblInfo[1], 2, 0);
    grid->addWidget(txtVInf, 2, 1);
    grid->addWidget(lblInfo[2], 3, 0);
    grid->addLayout(who, 3, 1);
    grid->setColumnStretch(1, 1);
    layout->addLayout(grid);

    lblStatus = new QLabel(this);
    lblStatus->setTextFormat(Qt::PlainText);
    lblStatus->setObjectName(u"lblStatus"_s);
    lblStatus->setWordWrap(true);
    layout->addWidget(lblStatus);

    auto *buttons = new QHBoxLayout;
    const char16_t *texts[] = {u"&OK", u"C&ancel", u"Help <F1>"};
    for (int i = 0; i < 3; ++i) {
        cmdAction[i] = new QPushButton(QString::fromUtf16(texts[i]), this);
        cmdAction[i]->setObjectName(u"cmdAction%1"_s.arg(i));
        // No default button: only a focused "&OK" takes Enter.
        cmdAction[i]->setAutoDefault(i == 0);
        connect(cmdAction[i], &QPushButton::clicked, this, [this, i] { cmdAction_Click(i); });
    }
    cmdAction[0]->setProperty(ModalResultProperty, int(QDialog::Accepted));
    cmdAction[1]->setProperty(ModalResultProperty, int(QDialog::Rejected));
    buttons->addWidget(cmdAction[2]);
    buttons->addStretch();
    buttons->addWidget(cmdAction[0]);
    buttons->addWidget(cmdAction[1]);
    layout->addLayout(buttons);

    // Connected before Form_Load runs, so setDate there already reaches datVerfall_Change;
    // m_filling holds it back.
    connect(datVerfall, &QDateEdit::dateChanged, this, &frmVerfall::datVerfall_Change);
    connect(cmdNoVerfall, &QToolButton::clicked, this, &frmVerfall::cmdNoVerfall_Click);
    connect(cmdDropDown, &QToolButton::clicked, this, &frmVerfall::cmdDropDown_Click);
}

void frmVerfall::Form_Load()
{
    // Resets m_filling on leaving the method, also when an exception passes through.
    const QScopedValueRollback filling(m_filling, true);
    setWindowTitle(u"\u00A0Memo: '"_s + m_session.aktNode.Text + u"'"_s);
    std::optional<ExpiryRow> row;
    // If reading fails, row stays empty and the window opens as for an element without an expiry.
    platform::IgnoreErrors([&] { row = ExpiryStore(m_session).Read(m_elementId); });
    m_hadExpiry = row.has_value();
    if (row) {
        datVerfall->setDate(platform::vb::FromOleDayNumber(row->Verfall));
        // A stored value outside the list is drawn to the nearest entry: -1 selects 0 and 5
        // selects 1.
        cboDelArt->setCurrentIndex(qBound(0, row->Aktion, 1));
        txtVInf->setText(row->VInf);
        txtStamp->setText(stampText(row->Stamp));
        // Comes after setDate, since ShowState works out the remaining days from the date field.
        ShowState(row->Fullname);
    } else {
        // Today's date is proposed.
        datVerfall->setDate(QDate::currentDate());
        cboDelArt->setCurrentIndex(0);
        // ShowState turns the "<No expiry>" label on, and the next call turns it off again. The
        // status line therefore says that there is no expiry while the picker offers today, and
        // "&OK" pressed right away sets today as the expiration date.
        ShowState(Undefined);
        showNoExpiryLabel(false);
        datVerfall->setFocus();
    }
    adjustSize();
    Global::PlaceOnMonitor(*this, /*center*/ true, /*restoreSize*/ false);
}

int frmVerfall::pickedDay() const
{
    return platform::vb::OleDayNumber(datVerfall->date());
}

// Brings the window into line with the picked date and the given user. Undefined means no expiry
// and wins over whatever date the picker still holds.
void frmVerfall::ShowState(const QString &UserName)
{
    // Whole days: yesterday gives -1, tomorrow 1. Today gives 0 and counts as still preserved, not
    // as past.
    const int diff = pickedDay() - today();
    const bool undefined = UserName == Undefined;
    txtUserName->setEnabled(!undefined);
    txtStamp->setEnabled(!undefined);
    QPalette palette = lblStatus->palette();
    // Starts from the normal text colour each time, so the red of a past date goes away once a
    // later one is picked.
    QColor colour = txtVInf->palette().color(QPalette::Text);
    if (undefined) {
        // After the user took an existing expiry away, OK is what removes it.
        lblStatus->setText(m_hadExpiry && !m_filling
                                   ? u"Please confirm with 'OK' to cancel the expiration date."_s
                                   : u"At present, this Memo does not contain an expiration date."_s);
    } else if (diff < 0) {
        lblStatus->setText(u"Note: Expiration date in the past."_s);
        colour = PastDateColour;
    } else {
        lblStatus->setText(u"This Memo is still preserved "_s + Expiry::Span(diff) + u"."_s);
    }
    palette.setColor(QPalette::WindowText, colour);
    lblStatus->setPalette(palette);
    txtUserName->setText(UserName);
    showNoExpiryLabel(undefined);
}

// Switches the page and m_noExpiry together and then checks "&OK" again, because its state depends
// on both the flag and the date.
void frmVerfall::showNoExpiryLabel(bool shown)
{
    m_noExpiry = shown;
    pnlVerfall->setCurrentWidget(shown ? static_cast<QWidget *>(lblNoVerfall) : datVerfall);
    updateOk();
}

// Today itself is allowed. A stored expiry that has already passed opens with "&OK" disabled until
// a later date is picked or the expiry is taken away.
void frmVerfall::updateOk()
{
    // A date in the past cannot be set; taking the expiry away always can.
    cmdAction[0]->setEnabled(m_noExpiry || pickedDay() >= today());
}

void frmVerfall::datVerfall_Change()
{
    // During loading Form_Load calls ShowState itself, with the stored user's name instead of the
    // current one.
    if (m_filling)
        return;
    // The expiry now counts as set by the current user.
    ShowState(m_session.UserFullName);
}

// Nothing is stored yet; the focus moves to "&OK" so that Enter confirms the removal.
void frmVerfall::cmdNoVerfall_Click()
{
    ShowState(Undefined);
    cmdAction[0]->setFocus();
}

// Unlike cmdDropDown_Click this clears m_noExpiry, so "&OK" will set the date shown. The page is
// switched and pending events are handled before the focus is set, because a hidden widget cannot
// take it.
void frmVerfall::showDatePicker()
{
    showNoExpiryLabel(false);
    QApplication::processEvents();
    datVerfall->setFocus();
}

void frmVerfall::cmdDropDown_Click()
{
    // The picker shows over the label, which stays in force until a date is chosen.
    pnlVerfall->setCurrentWidget(datVerfall);
    datVerfall->setFocus();
    openCalendar();
}

void frmVerfall::openCalendar()
{
    // Qt's date picker opens its calendar from its own arrow only (F4 opens nothing there),
    // and that arrow is hidden: the calendar opens below the field, as from the arrow.
    QCalendarWidget *calendar = datVerfall->calendarWidget();
    // Qt returns null when the field has no calendar popup; createControls turns it on.
    if (!calendar)
        return;
    calendar->setSelectedDate(datVerfall->date());
    // The calendar sits inside a popup window of its own, and that window is what has to be placed
    // and shown. It is sized first, because the position is worked out from its width and height.
    QWidget *popup = calendar->window();
    popup->adjustSize();
    QPoint at = txtVerfall->mapToGlobal(QPoint(0, txtVerfall->height()));
    if (const QScreen *screen = txtVerfall->screen()) {
        const QRect room = screen->availableGeometry();
        // Keeps the popup within the screen. With a room from 0 to 1919, a popup 250 wide and a
        // field at 1800, x becomes 1669. The inner max keeps the upper bound from falling below
        // the lower one when the popup is wider than the room, which std::clamp does not allow.
        at.setX(std::clamp(at.x(), room.left(), std::max(room.left(), room.right() - popup->width())));
        // Too little room below puts the popup above the field. With the room ending at 1079, a
        // field from 1000 to 1024 and a popup 200 high, 1224 is too low, so y becomes 1000 - 200 =
        // 800.
        if (at.y() + popup->height() > room.bottom())
            at.setY(txtVerfall->mapToGlobal(QPoint()).y() - popup->height());
    }
    popup->move(at);
    popup->show();
}

// Reacts only while no expiry is in force; with a date showing, clicks are left to the picker. The
// press is passed on in both cases.
bool frmVerfall::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress
        && (watched == lblNoVerfall || watched == pnlVerfall || watched == txtVerfall)
        && m_noExpiry)
        showDatePicker();
    return QDialog::eventFilter(watched, event);
}

void frmVerfall::cmdAction_Click(int Index)
{
    switch (Index) {
    case 0:
        // Reports a refusal or an error itself and returns nothing, so the window closes whatever
        // the outcome.
        writeExpiry();
        accept();
        break;
    case 1:
        reject();
        break;
    default:
        HelpSystem::ShowHelp(HelpTopic, u"Main"_s);
        break;
    }
}

// An empty row asks the store to take the expiry away; otherwise the row carries the day, the
// deletion option and the note, and its last two fields stay empty.
void frmVerfall::writeExpiry()
{
    std::optional<ExpiryRow> row;
    if (!m_noExpiry)
        row = ExpiryRow{pickedDay(), cboDelArt->currentIndex(), txtVInf->text(), {}, {}};
    ExpiryStore::Written written = ExpiryStore::Written::Refused;
    // Separates two kinds of failure: ran is false when the write broke off with an error, while a
    // write that ran through may still have been refused. The start value Refused is looked at
    // only if Write has returned.
    const bool ran = platform::IgnoreErrors(
            [&] { written = ExpiryStore(m_session).Write(m_elementId, row); });
    if (ran && written == ExpiryStore::Written::Refused)
        tellNoRight();
    else if (!ran)
        Global::ShowMsg(u"The expiration date could not be set."_s,
                        vbExclamation,
                        u"Exception error."_s);
}

void frmVerfall::keyPressEvent(QKeyEvent *event)
{
    // A key taken as the help key ends here; the others go on to QDialog, which closes the window
    // on Esc.
    if (HelpSystem::HelpKey(event, HelpTopic))
        return;
    QDialog::keyPressEvent(event);
}

} // namespace qx
