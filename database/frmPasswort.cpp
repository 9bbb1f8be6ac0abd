/*
 * Asks for a password in a modal dialog and, depending on the mode, checks a login, sets or
 * removes a database password, or sets or checks the password of one memo element. Init fetches
 * the target from a hook and hands it to a dialog that lives only for that call; run picks mode
 * and captions, and the OK button leads to the handler for the mode. The handlers that write a
 * password read it back through the matching check before they report success. A compaction
 * requested on the way is only noted in the dialog and carried out by Init once the dialog is
 * destroyed.
 */
#include "frmPasswort.h"

#include "CompactMemoDB.h"
#include "DatabaseMessages.h"
#include "DatabasePassword.h"
#include "GlobalDBPassword.h"
#include "GlobalScrambler.h"
#include "MemoSchema.h"
#include "ServerMemoDatabase.h"

#include <core/Global.h>
#include <core/GlobalSettings.h>
#include <platform/ado/Command.h>
#include <platform/ado/Connection.h>
#include <platform/runtime/ComError.h>
#include <platform/runtime/ModalWait.h>
#include <platform/runtime/Twips.h>

#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace qx {

namespace ado = platform::ado;
using namespace DatabaseMessages;

namespace {

// These two texts belong to the password removal mode. createControls puts them in place and run
// replaces them for the other modes.
const QString DesignCaption = u" Delete Database Password"_s;
const QString DesignInfo = u"Please enter the existing password to confirm."_s;
const QString ConfirmInfo = u"To confirm, enter the password in both fields."_s;
const QString NotConfirmedTitle = u"The password could not be confirmed."_s;
const QString ExceptionTitle = u"Exception error."_s;
const QString ForInfoTitle = u"For your information!"_s;
const QString CrLf = u"\r\n"_s;
constexpr int HelpTopic = 6;
// Tag picture of an element whose password has not been given. SaveMemoPassword refuses to touch
// such an element and assigns this picture once a new password is stored.
constexpr int LockedPicture = 8;

// Both login names give the same mode, so run has to look at the string again to tell them apart.
// A string that is not listed ends up as password removal.
frmPasswort::Mode modeOf(const QString &whatDo)
{
    using Mode = frmPasswort::Mode;
    if (whatDo == u"Login"_s || whatDo == u"LoginSQL"_s)
        return Mode::Login;
    if (whatDo == u"PasswortSet"_s)
        return Mode::PasswortSet;
    if (whatDo == u"MemoPassSet"_s)
        return Mode::MemoPassSet;
    if (whatDo == u"MemoPassCheck"_s)
        return Mode::MemoPassCheck;
    return Mode::PasswortDel;
}

// Tells the two stored forms apart: an Argon2 hash in its encoded text form begins with this
// prefix, while older values are encrypted text.
bool isHashed(const QVariant &stored)
{
    return stored.toString().startsWith(u"$argon2"_s);
}

// Memo passwords are compared without regard to case: the hash is of the upper-case form.
bool memoPasswordMatches(const QVariant &stored, const QString &entry)
{
    // With no password stored only an empty entry matches, so a typed password is refused rather
    // than ignored. CheckMemoPW relies on this to confirm a removal.
    if (DatabasePassword::IsNone(stored))
        return entry.isEmpty();
    // The entry is put in upper case as SaveMemoPassword does before hashing: "abc1" typed here is
    // checked as "ABC1". Dropping toUpper on one side alone would lock out passwords containing
    // lower-case letters.
    if (isHashed(stored))
        return DatabasePassword::Matches(stored, entry.toUpper(), DatabasePassword::Store::Server);
    // Values written before passwords were hashed.
    return Global::Decrypt(stored.toString(), Global::PasswordParameterSet()).toUpper() == entry.toUpper();
}

} // namespace

// Returns true only for a confirmed login. The setting, removing and memo modes return false even
// when they succeed, because ConfirmLogin alone sets the result; their outcome shows in messages
// and in the target's picture callback.
bool frmPasswort::Init(const QString &WhatDo, const QString &sDBTitel, const QString &sPWD)
{
    PasswordTarget target;
    if (CurrentTargetHook) {
        if (std::optional<PasswordTarget> current = CurrentTargetHook())
            target = std::move(*current);
    }
    // Copied before the target is moved into the dialog, as the compaction below still needs the
    // path after the dialog has gone.
    const QString path = target.DBPfad;
    // Three states: unset means no compaction, true follows the choice to encrypt, false the
    // choice to decrypt.
    std::optional<bool> compaction;
    bool result = false;
    {
        frmPasswort dialog(std::move(target), QApplication::activeWindow());
        result = dialog.run(WhatDo, sDBTitel, sPWD);
        compaction = dialog.compactionAfterClose();
    }
    // The compaction closes the memo window whose connection the dialog used.
    if (compaction)
        ADOZeugs::CompactMemoDB(path, *compaction);
    return result;
}

frmPasswort::frmPasswort(PasswordTarget target, QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_target(std::move(target))
{
    setObjectName(u"frmPasswort"_s);
    createControls();
}

frmPasswort::~frmPasswort() = default;

void frmPasswort::createControls()
{
    setWindowTitle(DesignCaption);
    // The size is given in twips, 1440 to the inch: at 96 dpi 4200 by 2175 twips are 280 by 145
    // pixels.
    setFixedSize(platform::twipsToPixels(4200), platform::twipsToPixels(2175));
    auto *grid = new QGridLayout;
    lblInf[0] = new QLabel(u"Password:"_s, this);
    lblInf[1] = new QLabel(u"Confirm:"_s, this);
    // Each label sits above its field: index 0 takes grid rows 0 and 1, index 1 takes rows 2 and
    // 3.
    for (int i = 0; i < 2; ++i) {
        txtPass[i] = new QLineEdit(this);
        txtPass[i]->setObjectName(u"txtPass%1"_s.arg(i));
        txtPass[i]->setEchoMode(QLineEdit::Password);
        txtPass[i]->installEventFilter(this);
        grid->addWidget(lblInf[i], i * 2, 0);
        grid->addWidget(txtPass[i], i * 2 + 1, 0);
    }
    const QString captions[] = {u"C&ancel"_s, u"Help <F1>"_s, u"&OK"_s};
    // Row of each button by its index, which is also the index cmdAktion_Click receives. OK has
    // index 2 but stands at the top in row 0.
    const int rows[] = {1, 2, 0};
    for (int i = 0; i < 3; ++i) {
        cmdAktion[i] = new QPushButton(captions[i], this);
        cmdAktion[i]->setObjectName(u"cmdAktion%1"_s.arg(i));
        // Without this a focused button would become the default one in a QDialog, and Return
        // would no longer go to OK, which is made the default below.
        cmdAktion[i]->setAutoDefault(false);
        grid->addWidget(cmdAktion[i], rows[i], 1);
        connect(cmdAktion[i], &QPushButton::clicked, this, [this, i] { cmdAktion_Click(i); });
    }
    cmdAktion[2]->setDefault(true);

    auto *band = new QFrame(this);
    band->setFrameShape(QFrame::StyledPanel);
    auto *bandLayout = new QVBoxLayout(band);
    bandLayout->setContentsMargins(2, 2, 2, 2);
    lblInf[2] = new QLabel(DesignInfo, band);
    lblInf[2]->setAlignment(Qt::AlignCenter);
    QFont small = lblInf[2]->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    lblInf[2]->setFont(small);
    lblInf[2]->setStyleSheet(u"color: #808080"_s);
    bandLayout->addWidget(lblInf[2]);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 4);
    layout->addLayout(grid);
    layout->addWidget(band);
    // Only the confirmation row is affected. It is disabled as well as hidden because eventFilter
    // reads the enabled state to decide what Return does; run brings the row back for the two
    // setting modes.
    for (int i = 1; i < 2; ++i) {
        lblInf[i]->hide();
        txtPass[i]->hide();
        txtPass[i]->setEnabled(false);
    }
}

bool frmPasswort::run(const QString &WhatDo, const QString &sDBTitel, const QString &sPWD)
{
    // A title marks a server database, an empty one a database file. The file login also passes a
    // title for its caption, so its branch below sets this back to false.
    m_server = !sDBTitel.isEmpty();
    m_expected = sPWD;
    m_failedAttempts = 0;
    m_loginResult = false;
    m_mode = modeOf(WhatDo);
    auto showConfirmation = [this] {
        lblInf[1]->show();
        txtPass[1]->show();
        txtPass[1]->setEnabled(true);
        lblInf[2]->setText(ConfirmInfo);
    };
    if (WhatDo == u"Login"_s) {
        m_server = false;
        setWindowTitle(u" Password required"_s);
        lblInf[2]->setText(u"Password for '"_s + sDBTitel + u"'"_s);
    } else if (WhatDo == u"LoginSQL"_s) {
        setWindowTitle(u" Password required"_s);
        lblInf[2]->setText(u"Password for '"_s + sDBTitel + u"'"_s);
    } else if (m_mode == Mode::PasswortSet) {
        setWindowTitle(u" Set Database Password"_s);
        showConfirmation();
    } else if (m_mode == Mode::MemoPassSet) {
        setWindowTitle(u" Set Memo Password"_s);
        showConfirmation();
    } else if (m_mode == Mode::MemoPassCheck) {
        setWindowTitle(u" Memo Password"_s);
        lblInf[2]->setText(u"Password for '"_s + m_target.nodeText + u"'"_s);
    }
    // The fields start empty, so no stored value is ever shown, not even masked.
    for (QLineEdit *entry : txtPass)
        entry->clear();
    // A wait cursor set by the caller would otherwise stay over the dialog while it waits for
    // input.
    QApplication::restoreOverrideCursor();
    Global::PlaceOnMonitor(*this, /*center*/ true, /*restoreSize*/ false);
    txtPass[0]->setFocus();
    platform::ModalWait::Exec(*this, u"password"_s);
    // The answer comes from the login flag and not from the dialog's result code, since
    // ConfirmLogin also accepts after the last failed attempt.
    return m_loginResult;
}

bool frmPasswort::eventFilter(QObject *watched, QEvent *event)
{
    auto *entry = qobject_cast<QLineEdit *>(watched);
    if (!entry)
        return QDialog::eventFilter(watched, event);
    if (event->type() == QEvent::FocusIn) {
        entry->selectAll();
    } else if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // With a single field Return acts as OK. When the confirmation field is enabled it
            // moves the focus on instead, so that the second entry is not skipped.
            if (cmdAktion[2]->isEnabled() && !txtPass[1]->isEnabled())
                cmdAktion_Click(2);
            else
                focusNextChild();
            // The key is consumed here; passed on, it would reach the dialog and could press the
            // default button a second time.
            return true;
        }
        // The first character typed after a failure replaces the error text with the number of the
        // coming attempt: after one failure it reads "2. Attempt". Keys without text, such as
        // Shift or the arrows, leave the message in place.
        if (m_mode == Mode::Login && m_failedAttempts > 0 && !key->text().isEmpty())
            lblInf[2]->setText(QString::number(m_failedAttempts + 1) + u". Attempt"_s);
    }
    return QDialog::eventFilter(watched, event);
}

void frmPasswort::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F1 && cmdAktion[1]->isVisible()) {
        showHelp();
        return;
    }
    QDialog::keyPressEvent(event);   // Esc closes
}

void frmPasswort::showHelp()
{
    // Help is optional: without a hook, both F1 and the button do nothing.
    if (HelpHook)
        HelpHook(HelpTopic);
}

void frmPasswort::cmdAktion_Click(int index)
{
    if (index == 0) {
        reject();
        return;
    }
    if (index == 1) {
        showHelp();
        return;
    }
    // Each handler runs inside Global::Trap, which gets a title for the action. The write
    // functions below throw ComError when there is no connection and count on being called from
    // here.
    switch (m_mode) {
    case Mode::Login:
        Global::Trap(u"Login"_s, [this] { ConfirmLogin(); });
        break;
    case Mode::PasswortSet:
        Global::Trap(u"New Database Password"_s, [this] { SaveDBPassword(); });
        break;
    case Mode::MemoPassSet:
        Global::Trap(u"New Database Password"_s, [this] { SaveMemoPassword(); });
        break;
    case Mode::PasswortDel:
        Global::Trap(u"Password"_s, [this] { DeleteDBPassword(); });
        break;
    case Mode::MemoPassCheck:
        Global::Trap(u"Memo Password"_s, [this] { ConfirmMemoPassword(); });
        break;
    }
}

void frmPasswort::focusPassword()
{
    txtPass[0]->setFocus();
    txtPass[0]->selectAll();
}

void frmPasswort::ConfirmLogin()
{
    // Compares with the stored value the caller handed to Init, so a login needs no query. The
    // store kind tells Matches which form that value has.
    m_loginResult = DatabasePassword::Matches(m_expected, txtPass[0]->text(),
                                              m_server ? DatabasePassword::Store::Server : DatabasePassword::Store::File);
    if (!m_loginResult) {
        ++m_failedAttempts;
        // Failures one and two keep the dialog open with the focus back in the field; the third
        // hides it, shows the message and closes.
        if (m_failedAttempts < 3) {
            lblInf[2]->setText(u"Incorrect password!"_s);
            lblInf[2]->setStyleSheet(u"color: #C00000"_s);
            focusPassword();
            return;
        }
        hide();
        Show(NotConfirmedTitle, vbExclamation, u"Incorrect password!"_s);
    }
    // Reached after a match and after the third failure alike; m_loginResult tells the two apart.
    accept();
}

bool frmPasswort::IsAllowedCharacters(const QString &password)
{
    // The text is lowered before the match, so A to Z pass too, while umlauts, spaces and
    // punctuation do not. An empty text passes; checkNewPassword has already turned it away by
    // length.
    static const QRegularExpression allowed(u"^[a-z0-9]*$"_s);
    return allowed.match(password.toLower()).hasMatch();
}

// Shared by database and memo passwords. It shows its own message and returns the focus to the
// field, so callers just leave on false. The rules also keep out "-", which stands for no password
// in the database checks.
bool frmPasswort::checkNewPassword()
{
    const QString password = txtPass[0]->text();
    if (password.size() < 4) {
        Show(u"The password must be at least 4 characters long."_s, vbInformation, u"Your password is too short."_s);
    } else if (!IsAllowedCharacters(password)) {
        Show(u"You have invalid characters in your password."_s + CrLf + CrLf + u"Numbers and letters may be used only.."_s,
             vbExclamation, u"Use of invalid characters."_s);
    } else {
        return true;
    }
    focusPassword();
    return false;
}

// Asks about the value stored now, which makes it usable both before a write and to confirm one.
// Passing "-" asks whether no password is set.
bool frmPasswort::checkDBPassword(const QString &pwd)
{
    return Global::CheckDBPassword(m_target.DB, m_target.aktDBID, pwd, m_server);
}

void frmPasswort::writeDBPassword(const QString &storedValue)
{
    // Error 91 is the classic Visual Basic number for an object that is not set.
    if (!m_target.DB)
        throw platform::ComError(91, u"Object variable or With block variable not set"_s, u"frmPasswort"_s);
    if (m_server) {
        // The catalogue row keeps "" for no password; the check that follows confirms the write.
        ServerMemoDatabase::WriteStoredPassword(*m_target.DB, m_target.aktDBID,
                                                storedValue == u"-"_s ? QString() : storedValue);
        return;
    }
    // A database file keeps its password in Konfig. Unlike the catalogue row, it stores the "-"
    // itself when there is none.
    ado::Command update(*m_target.DB, u"UPDATE Konfig SET PassProt=?"_s);
    update.Append(ado::adVarWChar, 255);
    update.Parameters(0).Value = storedValue;
    update.Execute();
}

QString frmPasswort::encryptionMarker()
{
    // The marker is the part of Setting before the first bar: "CRYPT|" gives "CRYPT". No row or an
    // empty setting gives an empty text. The connection must exist; both callers get here only
    // after writeDBPassword, which throws without one.
    ado::Recordset rs = m_target.DB->Execute(u"SELECT Setting FROM Konfig"_s);
    const QString setting = rs.IsEOF() ? QString() : rs.Fields(0).Value.toString();
    return setting.section(u'|', 0, 0);
}

// Replaces the whole Setting value, including whatever follows the bar. It changes only the
// marker; the data are converted by the compaction that Init starts later.
void frmPasswort::setEncryptionMarker(const QString &setting)
{
    ado::Command update(*m_target.DB, u"UPDATE Konfig SET Setting=?"_s);
    update.Append(ado::adVarWChar, 255);
    update.Parameters(0).Value = setting;
    update.Execute();
}

// The owner's and the administrators' right, as for deleting the database from the catalogue.
bool frmPasswort::mayChangeServerPassword()
{
    // File databases pass without a question. A server database without a connection counts as not
    // permitted. On refusal the dialog is closed here, so callers only need to return.
    if (!m_server || (m_target.DB && ServerMemoDatabase::MayChangePassword(*m_target.DB, m_target.aktDBID)))
        return true;
    hide();
    Show(u"Only the owner of this Memo database or an administrator may change its password."_s, vbExclamation,
         u"Access denied!"_s);
    reject();
    return false;
}

void frmPasswort::SaveDBPassword()
{
    if (!mayChangeServerPassword())
        return;
    // The comparison is exact, including case, and comes before any check against the database.
    if (txtPass[0]->text() != txtPass[1]->text()) {
        Show(u"Please confirm your password by writing it into two fields, then click on 'OK'."_s, vbInformation,
             NotConfirmedTitle);
        focusPassword();
        return;
    }
    // Setting replaces no existing password: removing or changing one needs it (Delete).
    if (!checkDBPassword(u"-"_s)) {
        hide();
        Show(u"This password could not be confirmed."_s, vbInformation, u"Invalid password!"_s);
        reject();
        return;
    }
    if (txtPass[0]->text().isEmpty()) {
        reject();   // no password, none to remove
        return;
    }
    if (!checkNewPassword())
        return;
    const QString password = txtPass[0]->text();
    // Only the stored form is written, while the check that follows takes the plain password.
    writeDBPassword(DatabasePassword::StoredForm(password, DatabasePassword::Store::File));
    if (!checkDBPassword(password)) {
        Show(u"The password could not be saved."_s, vbCritical, ExceptionTitle);
        focusPassword();
        return;
    }
    hide();
    // Encryption is offered only for database files that are not marked as encrypted yet; a server
    // database goes straight to the plain success message.
    if (!m_server && encryptionMarker() != u"CRYPT"_s) {
        const QString text = u"Your password has been saved successfully."_s + u"\r\r"_s
                             + u"To ensure that your data are encrypted you "_s + u"\r"_s
                             + u"must also encrypt the database now."_s + u"\r\r"_s
                             + u"Would you like to now encrypt the database now?"_s;
        if (Show(text, vbYesNo | vbQuestion, u"Would you like to encrypt your data now?"_s) == vbYes) {
            setEncryptionMarker(u"CRYPT|"_s);
            // Only noted here, because the compaction must not run while the dialog still holds
            // the connection. Answering no leaves the value unset and the password is kept without
            // encryption.
            m_compactAfterClose = true;
        }
        reject();
        return;
    }
    Show(u"Your password has been saved successfully."_s, vbInformation, ForInfoTitle);
    reject();
}

void frmPasswort::DeleteDBPassword()
{
    if (!mayChangeServerPassword())
        return;
    // Removal allows a single try: the dialog is already hidden when the check runs, and a wrong
    // password closes it.
    hide();
    if (!checkDBPassword(txtPass[0]->text())) {
        Show(u"This password could not be confirmed."_s, vbInformation, u"Invalid password!"_s);
        reject();
        return;
    }
    writeDBPassword(u"-"_s);
    if (!checkDBPassword(u"-"_s)) {
        Show(u"The password could not be deleted."_s, vbCritical, ExceptionTitle);
    } else if (m_server || encryptionMarker() != u"CRYPT"_s) {
        Show(u"The password was deleted."_s, vbInformation, ForInfoTitle);
    } else {
        const QString text = u"The password was deleted. "_s + u"\r\r"_s
                             + u"To ensure that your data are encrypted again, "_s + u"\r"_s
                             + u"you need to decrypt the database now."_s + u"\r\r"_s
                             + u"Would you like to decrypt the database now?"_s + u"\r"_s;
        if (Show(text, vbYesNo | vbQuestion, u"Your database is encrypted."_s) == vbYes) {
            setEncryptionMarker(QString());
            // False is a request too: it asks for a compaction that decrypts, whereas an unset
            // value asks for none.
            m_compactAfterClose = false;
        }
    }
    reject();
}

QString frmPasswort::memoTable() const
{
    // The memo window's table family name is spliced into the statements: only ours pass.
    if (!MemoSchema::IsFamilyBaseName(m_target.MemoTable))
        throw platform::ComError(ado::DB_E_NOTABLE, u"Unknown memo table."_s, u"frmPasswort"_s);
    return m_target.MemoTable;
}

// A null value removes the password, anything else is stored as given, so callers pass the
// finished hash. The value and the element's GUID are bound as parameters; only the table name
// enters the text, through memoTable.
void frmPasswort::writeMemoPassword(const QVariant &storedValue)
{
    if (!m_target.DB)
        throw platform::ComError(91, u"Object variable or With block variable not set"_s, u"frmPasswort"_s);
    ado::Command update(*m_target.DB, u"UPDATE %1 SET MPW=? WHERE ID=?"_s.arg(memoTable()));
    update.Append(ado::adVarWChar, 255);
    update.Append(ado::adGUID);
    update.Parameters(0).Value = storedValue;
    update.Parameters(1).Value = m_target.nodeKey;
    update.Execute();
}

void frmPasswort::SaveMemoPassword()
{
    if (txtPass[0]->text() != txtPass[1]->text()) {
        Show(u"Please confirm your password by writing it into two fields, then click on 'OK'."_s + u"\r\r"_s
                     + u"If you wish to delete an existing password, you don't need to enter anything."_s,
             vbInformation, NotConfirmedTitle);
        focusPassword();
        return;
    }
    // A locked element's password was not given in this session: it can be neither removed
    // nor replaced.
    if (m_target.nodeTagPicture == LockedPicture) {
        hide();
        Show(NotConfirmedTitle, vbExclamation, u"Incorrect password!"_s);
        reject();
        return;
    }
    // Both fields are equal at this point, so both are empty, which here means removing the
    // password. This must stay ahead of checkNewPassword, which would reject an empty text as too
    // short.
    if (txtPass[0]->text().isEmpty()) {
        writeMemoPassword(QVariant());
        hide();
        // The field is still empty, so the check succeeds only if the row exists and now holds no
        // password.
        if (CheckMemoPW() == -1)
            Show(u"The password could not be deleted."_s, vbCritical, ExceptionTitle);
        else
            Show(u"The password was deleted successfully."_s, vbInformation, ForInfoTitle);
        reject();
        return;
    }
    if (!checkNewPassword())
        return;
    // Hashed in upper case to make later checks independent of case: "Memo1" is stored as the hash
    // of "MEMO1".
    writeMemoPassword(DatabasePassword::StoredForm(txtPass[0]->text().toUpper(), DatabasePassword::Store::Server));
    if (CheckMemoPW() == -1) {
        Show(u"The password could not be saved."_s, vbCritical, ExceptionTitle);
        focusPassword();
        return;
    }
    hide();
    m_target.nodeTagPicture = LockedPicture;
    // The callback is optional; when set, it lets the caller show the element with its new
    // picture.
    if (m_target.showNodeWithPicture)
        m_target.showNodeWithPicture(LockedPicture);
    Show(u"Your password has been saved successfully."_s, vbInformation, ForInfoTitle);
    reject();
}

// One try per call: the dialog is hidden before the check and closes either way. On success the
// element gets the picture number stored in its row.
void frmPasswort::ConfirmMemoPassword()
{
    hide();
    const int tag = CheckMemoPW();
    if (tag == -1) {
        Show(NotConfirmedTitle, vbExclamation, u"Incorrect password!"_s);
    } else {
        m_target.nodeTagPicture = tag;
        if (m_target.showNodeWithPicture)
            m_target.showNodeWithPicture(tag);
    }
    reject();
}

// Returns the element's stored Tag when the entry in the first field matches, otherwise -1. A
// missing row, a wrong password and an error during the query all give -1, so callers cannot tell
// them apart.
int frmPasswort::CheckMemoPW()
{
    int result = -1;
    const bool completed = Global::Trap(u"Error during password verification."_s, [&] {
        if (!m_target.DB)
            throw platform::ComError(91, u"Object variable or With block variable not set"_s, u"frmPasswort"_s);
        ado::Command select(*m_target.DB, u"SELECT Tag,MPW FROM %1 WHERE ID=?"_s.arg(memoTable()));
        select.Append(ado::adGUID);
        select.Parameters(0).Value = m_target.nodeKey;
        ado::Recordset rs = select.Execute();
        if (!rs.IsEOF() && memoPasswordMatches(rs.Fields(1).Value, txtPass[0]->text()))
            result = rs.Fields(0).Value.toInt();
    });
    // An interrupted check counts as not confirmed.
    return completed ? result : -1;
}

} // namespace qx
