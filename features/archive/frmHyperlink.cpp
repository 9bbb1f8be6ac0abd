/*
 * Asks for the address and title of a link and hands both, trimmed, to a callback that inserts it.
 * Show fills the fields of a fresh dialog; Init then fits labels, panels and the relative-path box
 * to the kind and waits modally. Meanwhile the event filter completes an address when its field is
 * left and proposes a title when the other is entered, and a change of the address decides whether
 * OK is enabled. OK closes the dialog only when the callback, if there is one, reports success.
 * Init has to run before OK is used, because it stores the kind that the callback receives.
 */
#include "frmHyperlink.h"

#include <core/FileHandling.h>
#include <core/Global.h>
#include <core/GlobalSettings.h>
#include <core/HelpSystem.h>
#include <core/MemoWindowFacts.h>
#include <platform/runtime/DataText.h>
#include <platform/runtime/ModalWait.h>
#include <platform/runtime/Trap.h>
#include <platform/runtime/Twips.h>

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace qx {

namespace {

constexpr int HelpTopic = 1250;
// Positions in txtLink; eventFilter passes the same numbers to txtLink_GotFocus.
enum : int { Address = 0, Title = 1 };
// Positions in cmdAction and in the captions array of createControls, so all three must keep one
// order. cmdAction_Click treats a number other than OK and Cancel as Help.
enum : int { OK = 0, Cancel = 1, Help = 2 };

const QString ExampleWebAddress = u"www.example.com"_s;
const QString ExampleMailAddress = u"info@example.com"_s;

// The wording of one link kind. A null addressCaption tells Init to leave the address label and
// its hint alone, as for the memo link, whose address panel is hidden anyway.
struct KindTexts
{
    const char16_t *kind;
    const char16_t *caption;
    const char16_t *addressCaption;
    QString hint;
};

const KindTexts *textsOf(const QString &kind)
{
    // Built once, on the first call, and kept until the program ends, so the returned pointer
    // stays valid. An unknown kind gives null, and Init then keeps the texts from createControls.
    static const KindTexts texts[] = {
            {u"LinkURL", u" Web Address", u"Web address:", u"(e.g. "_s + ExampleWebAddress + u")"_s},
            {u"LinkEMail",
             u" E-mail Link",
             u"E-mail Address:",
             u"(e.g. '"_s + ExampleMailAddress + u"')"_s},
            {u"LinkFile", u" File Link", u"File Path:", u"(e.g. 'C:\\Test\\file.exe')"_s},
            {u"LinkFolder", u" Folder Shortcut", u"Path:", u"(e.g. C:\\Windows)"_s},
            {u"LinkQXkit", u" Memo Link", nullptr, {}},
    };
    for (const KindTexts &t : texts)
        if (kind.compare(QStringView(t.kind), Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

bool isKind(const QString &kind, QStringView wanted)
{
    return kind.compare(wanted, Qt::CaseInsensitive) == 0;
}

} // namespace

frmHyperlink::frmHyperlink(Inserter insert, QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_insert(std::move(insert))
{
    setObjectName(u"frmHyperlink"_s);
    setWindowTitle(u"Create Link"_s);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    createControls();
    // As an event filter the dialog sees the fields' focus and key events before the fields do, so
    // plain QLineEdits are enough.
    for (QLineEdit *field : txtLink)
        field->installEventFilter(this);
    connect(txtLink[Address], &QLineEdit::textChanged, this, &frmHyperlink::txtLink_Change);
    // clicked is not sent for setChecked, so Init can preset the box without setting off this
    // handler, and converts the path itself.
    connect(chkRelPath, &QCheckBox::clicked, this, &frmHyperlink::chkRelPath_Click);
    for (int i = 0; i < int(cmdAction.size()); ++i)
        connect(cmdAction[i], &QPushButton::clicked, this, [this, i] { cmdAction_Click(i); });
    // textChanged has not fired for the still empty field, so the first state of OK, disabled, is
    // set by hand.
    txtLink_Change();
}

void frmHyperlink::createControls()
{
    // The numbers are fixed places, not the order on screen: 0 is the title's caption, 1 the
    // address's, 2 the address hint and 3 the title hint. Init rewrites 1 and 2 by number.
    const auto label = [this](int index, const QString &text, QWidget *parent) {
        lblInfo[index] = new QLabel(text, parent);
        lblInfo[index]->setObjectName(u"lblInfo"_s);
        lblInfo[index]->setProperty("Index", index);
        return lblInfo[index];
    };
    const auto field = [this](int index, QWidget *parent) {
        txtLink[index] = new QLineEdit(parent);
        txtLink[index]->setObjectName(u"txtLink"_s);
        txtLink[index]->setProperty("Index", index);
        return txtLink[index];
    };

    fraAddressPart = new QWidget(this);
    fraAddressPart->setObjectName(u"fraAddressPart"_s);
    auto *addressLayout = new QVBoxLayout(fraAddressPart);
    addressLayout->setContentsMargins(0, 0, 0, 0);
    addressLayout->setSpacing(3);
    addressLayout->addWidget(label(1, u"Address:"_s, fraAddressPart));
    addressLayout->addWidget(field(Address, fraAddressPart));
    QLabel *hint = label(2,
                         u"(e.g. "_s + ExampleWebAddress + u" or '"_s + ExampleMailAddress
                                 + u"')"_s,
                         fraAddressPart);
    hint->setEnabled(false);
    addressLayout->addWidget(hint);
    chkRelPath = new QCheckBox(u"Save Relative Path"_s, fraAddressPart);
    chkRelPath->setObjectName(u"chkRelPath"_s);
    // Takes no room until Init shows it for a file or folder link.
    chkRelPath->setVisible(false);
    addressLayout->addWidget(chkRelPath);

    fraBezPart = new QFrame(this);
    fraBezPart->setObjectName(u"fraBezPart"_s);
    auto *titleLayout = new QVBoxLayout(fraBezPart);
    titleLayout->setContentsMargins(0, 0, 0, 0);
    titleLayout->setSpacing(3);
    titleLayout->addWidget(label(0, u"Title:"_s, fraBezPart));
    titleLayout->addWidget(field(Title, fraBezPart));
    label(3, u"(Name of the Hyperlink)"_s, fraBezPart)->setEnabled(false);
    titleLayout->addWidget(lblInfo[3]);
    titleLayout->addSpacing(8);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    const char16_t *captions[] = {u"&OK", u"C&ancel", u"Help <F1>"};
    for (int i = 0; i < int(cmdAction.size()); ++i) {
        cmdAction[i] = new QPushButton(QString::fromUtf16(captions[i]), fraBezPart);
        cmdAction[i]->setObjectName(u"cmdAction"_s);
        cmdAction[i]->setProperty("Index", i);
        // Push buttons inside a QDialog are auto-default unless told otherwise, and Enter could
        // then press one of them.
        cmdAction[i]->setAutoDefault(false);
        buttons->addWidget(cmdAction[i]);
    }
    titleLayout->addLayout(buttons);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(platform::twipsToPixels(120),
                               platform::twipsToPixels(120),
                               platform::twipsToPixels(120),
                               platform::twipsToPixels(120));
    layout->setSpacing(platform::twipsToPixels(120));
    layout->addWidget(fraAddressPart);
    layout->addWidget(fraBezPart);
    setFixedWidth(platform::twipsToPixels(6300));
}

void frmHyperlink::Show(const QString &kind,
                        const QString &address,
                        const QString &title,
                        const Inserter &insert,
                        QWidget *parent)
{
    // The dialog lives on the stack, so Init must not return before it is closed. The fields are
    // filled first because Init may turn the address into a relative path, and the first focus
    // depends on whether the address is empty.
    frmHyperlink dialog(insert, parent);
    dialog.txtLink[Address]->setText(address);
    dialog.txtLink[Title]->setText(title);
    dialog.Init(kind);
}

void frmHyperlink::Init(const QString &sLinkTyp)
{
    m_kind = sLinkTyp;
    if (const KindTexts *texts = textsOf(sLinkTyp)) {
        setWindowTitle(QString::fromUtf16(texts->caption));
        if (texts->addressCaption) {
            lblInfo[1]->setText(QString::fromUtf16(texts->addressCaption));
            lblInfo[2]->setText(texts->hint);
        }
    }
    if (isKind(sLinkTyp, u"LinkQXkit")) {
        // The title panel covers the address part: a memo link's text is not for typing.
        txtLink[Address]->setEnabled(false);
        // A hidden panel drops out of the layout, so the height fixed further down shrinks to the
        // title part.
        fraAddressPart->setVisible(false);
    }
    if (isKind(sLinkTyp, u"LinkFile") || isKind(sLinkTyp, u"LinkFolder")) {
        const std::optional<MemoWindowFacts> facts = MemoWindowFacts::current();
        const bool server = facts && facts->IsSQLDB;
        // The base only feeds the tooltip. Without a current memo window it is derived from an
        // empty path.
        const QString base = server ? Global::DBPath
                                    : FileHandling::PathFromPathAndFileName(
                                            facts ? facts->DBPfad : QString());
        chkRelPath->setToolTip(platform::plainToolTip(u"Based on: "_s + base));
        // Preset from the global setting, but off for a server database whatever the setting says.
        chkRelPath->setChecked(!server && Global::RelatPath);
        chkRelPath->setVisible(true);
        if (chkRelPath->isChecked()) {
            // If the conversion throws, the assignment does not happen and the address is written
            // back unchanged.
            QString relative = txtLink[Address]->text();
            platform::IgnoreErrors(
                    [&] { relative = FileHandling::MakeRelativePath(relative); });
            txtLink[Address]->setText(relative);
        }
    }
    // The size is taken only after the kind has settled which widgets are visible, and the
    // centring needs that final size.
    adjustSize();
    setFixedHeight(sizeHint().height());
    Global::PlaceOnMonitor(*this, /*center*/ true, /*restoreSize*/ false);
    platform::ModalWait::Exec(*this, u"frmHyperlink"_s);
}

void frmHyperlink::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // After the window has taken the focus itself.
    QTimer::singleShot(0, this, &frmHyperlink::Form_Activate);
}

void frmHyperlink::Form_Activate()
{
    // An empty address is what the user must supply first. With one given, the title gets the
    // focus and is selected, so that typing replaces it.
    if (txtLink[Address]->text().isEmpty()) {
        // For a memo link this field is disabled, and the focus then stays where Qt put it.
        if (txtLink[Address]->isEnabled())
            txtLink[Address]->setFocus(Qt::OtherFocusReason);
        return;
    }
    txtLink[Title]->setFocus(Qt::OtherFocusReason);
    txtLink[Title]->selectAll();
}

bool frmHyperlink::eventFilter(QObject *watched, QEvent *event)
{
    // Minus one stands for an object other than the two fields. Their focus events still go on to
    // QLineEdit after the handling, which needs them for its caret; only Enter is swallowed.
    const int index = watched == txtLink[Address] ? Address : watched == txtLink[Title] ? Title : -1;
    if (index < 0)
        return QDialog::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::FocusIn:
        txtLink_GotFocus(index);
        break;
    case QEvent::FocusOut:
        txtLink_LostFocus();
        break;
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Enter moves on as Tab does; it never closes the dialog.
            focusNextChild();
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

void frmHyperlink::txtLink_GotFocus(int Index)
{
    if (Index != Title || !txtLink[Title]->text().trimmed().isEmpty())
        return;
    const QString address = txtLink[Address]->text();
    txtLink[Title]->setText(address.startsWith(u"http://www"_s, Qt::CaseInsensitive)
                                    ? address.mid(7)
                                    : address);
    // After the focus change, which would otherwise put the caret over the selection.
    QTimer::singleShot(0, txtLink[Title], &QLineEdit::selectAll);
}

void frmHyperlink::txtLink_LostFocus()
{
    const QString address = txtLink[Address]->text();
    if (address.startsWith(u"www."_s, Qt::CaseInsensitive))
        txtLink[Address]->setText(u"http://"_s + address);
}

void frmHyperlink::txtLink_Change()
{
    // OK hands on the trimmed address: blanks alone would make a link without a target.
    cmdAction[OK]->setEnabled(!txtLink[Address]->text().trimmed().isEmpty());
}

void frmHyperlink::chkRelPath_Click()
{
    // A click() made in code while the dialog is still hidden converts nothing.
    if (!isVisible())
        return;
    QString path = txtLink[Address]->text();
    platform::IgnoreErrors([&] {
        path = chkRelPath->isChecked() ? FileHandling::MakeRelativePath(path)
                                       : FileHandling::MakeAbsolutePath(path);
    });
    txtLink[Address]->setText(path);
}

void frmHyperlink::cmdAction_Click(int Index)
{
    switch (Index) {
    case OK: {
        const QString address = txtLink[Address]->text().trimmed();
        const QString title = txtLink[Title]->text().trimmed();
        // An empty callback counts as success and the dialog just closes. When the callback
        // returns false, accept is skipped, the entries stay and OK can be pressed again.
        if (m_insert && !m_insert(m_kind, address, title, isKind(m_kind, u"LinkQXkit")))
            return;
        accept();
        break;
    }
    case Cancel:
        reject();
        break;
    default:
        HelpSystem::ShowHelp(HelpTopic, u"Main"_s);
        break;
    }
}

void frmHyperlink::keyPressEvent(QKeyEvent *event)
{
    // The help key is tried first and goes no further once HelpKey has taken it. Enter is stopped
    // here as well, for when a widget other than the two fields lets it through to the dialog.
    if (HelpSystem::HelpKey(event, HelpTopic))
        return;
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        return; // no default button: Enter only moves on
    QDialog::keyPressEvent(event);
}

} // namespace qx
