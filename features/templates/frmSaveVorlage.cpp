/*
 * Dialog that saves the current memo as a template under a typed title and group. The constructor
 * builds the controls; Init then fills the groups, offers the selection choice and runs the dialog
 * modally. OK leads to cmdOK_Click, which has saveTemplate check, ask and write, then notifies the
 * calling object and closes. When saving does not succeed, the dialog stays open with its input.
 * Memo type, selection and content come from m_host, the template folder from Global::VorlPath.
 */
#include "frmSaveVorlage.h"

#include "TemplateFiles.h"
#include "TemplateMessages.h"
#include "TemplateStore.h"
#include "TemplatesPanelHost.h"

#include <core/Global.h>
#include <core/GlobalMessages.h>
#include <core/GlobalSettings.h>
#include <core/HelpSystem.h>
#include <memosession/MemoContent.h>
#include <platform/runtime/ModalWait.h>
#include <platform/runtime/Trap.h>

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace qx {

using namespace TemplateMessages;

namespace {

constexpr int MaxTitleLength = 60;
constexpr int HelpTopic = 14;
// These values index cmdAktion, so they must match the order of the button captions in
// createControls.
enum Action { Cancel = 0, Help = 1, Ok = 2 };

} // namespace

// TemplatesPanelHost is abstract, so m_host can only refer to the caller's object, which must
// outlive the dialog.
frmSaveVorlage::frmSaveVorlage(TemplatesPanelHost &host, QWidget *parent)
    : QDialog(parent,
              Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_host(host)
{
    setObjectName(u"frmSaveVorlage"_s);
    setWindowTitle(u" Save Memo as Template..."_s);
    createControls();
}

frmSaveVorlage::~frmSaveVorlage() = default;

void frmSaveVorlage::createControls()
{
    const QString labelStyle = u"font-weight: bold; color: rgb(79, 99, 147);"_s;
    static const char16_t *const labels[] = {u"Template Title:", u"Template Group:"};
    for (int i = 0; i < 2; ++i) {
        lblInf[i] = new QLabel(QString::fromUtf16(labels[i]), this);
        lblInf[i]->setObjectName(u"lblInf%1"_s.arg(i));
        lblInf[i]->setTextFormat(Qt::PlainText);
        lblInf[i]->setStyleSheet(labelStyle);
    }
    txtBez = new QLineEdit(u"New Template"_s, this);
    txtBez->setObjectName(u"txtBez"_s);
    txtBez->setMaxLength(MaxTitleLength);
    txtBez->installEventFilter(this);
    cboGruppe = new QComboBox(this);
    cboGruppe->setObjectName(u"cboGruppe"_s);
    cboGruppe->setEditable(true);
    // Without this, Enter in the group box would add the typed text to the list, though no such
    // group exists yet.
    cboGruppe->setInsertPolicy(QComboBox::NoInsert);
    // Keys typed in an editable combo box reach its inner line edit, so the filter belongs there.
    // That line edit exists only after setEditable(true).
    cboGruppe->lineEdit()->installEventFilter(this);
    static const char16_t *const options[] = {u"Save all of the Memo text as a template",
                                              u"only save the selected Memo as a Template"};
    for (int i = 0; i < 2; ++i) {
        optAuswahl[i] = new QRadioButton(QString::fromUtf16(options[i]), this);
        optAuswahl[i]->setObjectName(u"optAuswahl%1"_s.arg(i));
        optAuswahl[i]->hide();
    }
    optAuswahl[0]->setChecked(true);
    static const char16_t *const buttons[] = {u"C&ancel", u"Help <F1>", u"&OK"};
    for (int i = 0; i < 3; ++i) {
        cmdAktion[i] = new QPushButton(QString::fromUtf16(buttons[i]), this);
        cmdAktion[i]->setObjectName(u"cmdAktion%1"_s.arg(i));
        // Push buttons in a dialog are auto-default, and Enter could press one; here eventFilter
        // decides what Enter does.
        cmdAktion[i]->setAutoDefault(false);
    }
    connect(cmdAktion[Cancel], &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdAktion[Help], &QPushButton::clicked, this, [] {
        HelpSystem::ShowHelp(HelpTopic, u"Main"_s);
    });
    connect(cmdAktion[Ok], &QPushButton::clicked, this, &frmSaveVorlage::cmdOK_Click);
    // updateOk reads both fields and sets the OK button, so it is connected only once all three
    // exist.
    connect(txtBez, &QLineEdit::textChanged, this, &frmSaveVorlage::updateOk);
    connect(cboGruppe, &QComboBox::editTextChanged, this, &frmSaveVorlage::updateOk);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblInf[0]);
    layout->addWidget(txtBez);
    layout->addWidget(lblInf[1]);
    layout->addWidget(cboGruppe);
    layout->addWidget(optAuswahl[0]);
    layout->addWidget(optAuswahl[1]);
    auto *row = new QHBoxLayout;
    row->addWidget(cmdAktion[Help]);
    row->addStretch(1);
    row->addWidget(cmdAktion[Ok]);
    row->addWidget(cmdAktion[Cancel]);
    layout->addLayout(row);
    setFixedWidth(392); // 5880 twips
}

void frmSaveVorlage::Init(QObject *QuellForm, const QString &sGruppe, const QString &)
{
    m_quellForm = QuellForm;
    // The choice of text part only where there is a selection to choose.
    const bool part = m_host.currentType() == MemoContent::TextMemo && m_host.hasTextSelection();
    optAuswahl[0]->setVisible(part);
    optAuswahl[1]->setVisible(part);
    int chosen = -1;
    // An error while listing must not keep the dialog from opening: a group can still be typed.
    platform::IgnoreErrors([&] {
        for (const QString &group : TemplateFiles::Groups(Global::VorlPath)) {
            cboGruppe->addItem(group);
            if (group == sGruppe)
                chosen = cboGruppe->count() - 1;
        }
    });
    // The first item added to a combo box becomes current by itself; -1 takes that choice back
    // when sGruppe is not among the groups.
    cboGruppe->setCurrentIndex(chosen);
    if (chosen < 0)
        cboGruppe->setEditText(QString());
    updateOk();
    if (chosen < 0)
        cmdAktion[Ok]->setEnabled(false);
    platform::IgnoreErrors(
            [&] { Global::PlaceOnMonitor(*this, /*center*/ true, /*restoreSize*/ false); });
    txtBez->setFocus();
    platform::ModalWait::Exec(*this, u"frmSaveVorlage"_s);
}

// Tests only for blank fields; wrong characters are reported by CheckNames once OK is pressed. The
// button's enabled state also decides whether Enter in the title saves.
void frmSaveVorlage::updateOk()
{
    cmdAktion[Ok]->setEnabled(!txtBez->text().trimmed().isEmpty()
                              && !cboGruppe->currentText().trimmed().isEmpty());
}

void frmSaveVorlage::cmdOK_Click()
{
    // eventFilter calls this directly, where a disabled button would not hold the click back.
    if (!cmdAktion[Ok]->isEnabled())
        return;
    // Stays false unless saveTemplate returns true, so an error inside it does not close the
    // dialog either.
    bool saved = false;
    Global::Trap(u"Save Template"_s, [&] { saved = saveTemplate(); });
    if (!saved)
        return;
    // Group "Letters" and title "Offer" give "Letters|Offer". CheckNames refuses "|" in both
    // names, so the bar splits the key without doubt.
    const QString key = cboGruppe->currentText() + u'|' + txtBez->text();
    // Init is looked up by name at run time: the receiver needs a slot or invokable method of that
    // name taking one QString. The direct call returns before accept closes the dialog.
    if (m_quellForm)
        QMetaObject::invokeMethod(m_quellForm, "Init", Qt::DirectConnection, Q_ARG(QString, key));
    accept();
}

bool frmSaveVorlage::saveTemplate()
{
    const QString group = cboGruppe->currentText();
    const QString title = txtBez->text();
    const QString extension = TemplateFiles::ExtensionOfType(m_host.currentType());
    if (extension.isEmpty()) {
        // A PDF memo has no template layout of its own.
        Global::ShowMsg(u"Only text, calculation and code Memos can be saved as a Template."_s,
                        vbInformation,
                        u"Execution is not possible."_s);
        return false;
    }
    // Must come before EnsureGroupFolder, whose mkpath would create a missing template folder
    // instead of reporting the wrong setting.
    if (Global::VorlPath.isEmpty() || !QFileInfo(Global::VorlPath).isDir()) {
        Global::ShowMsg(
                u"The Template can not be saved.\r\rA template directory doesn't exist or access was denied."_s,
                vbExclamation,
                u"Please check your settings."_s,
                {},
                0,
                0,
                u"Non existing path: <br><br>"_s + Global::VorlPath.toHtmlEscaped());
        return false;
    }
    if (!CheckNames(group, title))
        return false;
    const QString path = TemplateFiles::TemplatePath(Global::VorlPath, group, title, extension);
    if (path.isEmpty())
        return false;
    // The path includes the extension, so a text template and a calculation template may share a
    // title in one group without a question.
    if (QFileInfo::exists(path) && !ConfirmOverwrite())
        return false;
    // Runs after the name checks, so a refused name leaves no new folder behind.
    if (!TemplateStore::EnsureGroupFolder(Global::VorlPath, group)) {
        GroupNotCreated(QFileInfo(path).absolutePath());
        return false;
    }
    // The second option counts only while shown. Where Init hid the pair, the whole memo is saved.
    const QByteArray content = m_host.templateContent(optAuswahl[1]->isVisible()
                                                      && optAuswahl[1]->isChecked());
    // WriteTemplate replaces the target only on commit, so a failed write leaves an older template
    // of that name whole.
    if (const TemplateStore::Failure failure = TemplateStore::WriteTemplate(path, content);
        !failure.isEmpty()) {
        FileFailed(u"The Template has not been saved."_s, failure);
        return false;
    }
    return true;
}

void frmSaveVorlage::keyPressEvent(QKeyEvent *event)
{
    // F1 ends here; other keys go on to QDialog, which closes on Escape.
    if (event->key() == Qt::Key_F1) {
        HelpSystem::ShowHelp(HelpTopic, u"Main"_s);
        return;
    }
    QDialog::keyPressEvent(event);
}

bool frmSaveVorlage::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Enter in the title saves when OK is enabled; otherwise, and in the group box, it
            // moves to the next control. Returning true keeps the key from the field and the
            // dialog.
            if (watched == txtBez && cmdAktion[Ok]->isEnabled())
                cmdOK_Click();
            else
                focusNextChild();
            return true;
        }
    }
    // The selection waits for the event loop, because a mouse click sets the caret after the focus
    // arrives and would undo it. With txtBez as context, the call is dropped if the field is gone
    // by then.
    if (event->type() == QEvent::FocusIn && watched == txtBez)
        QTimer::singleShot(0, txtBez, [this] { txtBez->selectAll(); });
    return QDialog::eventFilter(watched, event);
}

} // namespace qx
