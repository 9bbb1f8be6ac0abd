/*
 * Shows a stored template with a read-only preview and lets the user change its title or group.
 * Init loads the file, fills the fields and waits modally; the toolbar commands then end the
 * dialog by hiding it. Only a rename or move is carried out here, by save. Deleting and making a
 * new memo are merely noted in WhatToDo for the caller. The title and group at opening are kept as
 * the yardstick for whether there is anything to save.
 */
#include "frmVorlagenDetails.h"

#include "TemplateFiles.h"
#include "TemplateMessages.h"
#include "TemplateStore.h"

#include <core/Global.h>
#include <core/GlobalMessages.h>
#include <core/GlobalSettings.h>
#include <core/GlobalStyling.h>
#include <core/HelpSystem.h>
#include <memosession/MemoContent.h>
#include <platform/commandbars/CommandBar.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/grid/SpreadGrid.h>
#include <platform/grid/Workbook.h>
#include <platform/runtime/ModalWait.h>
#include <platform/runtime/Trap.h>
#include <platform/textcontrol/TextControl.h>

#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QToolBar>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace qx {

using namespace TemplateMessages;
using platform::CommandTool;

namespace {

namespace MC = MemoContent;

constexpr int HelpTopic = 14;
// The same grey as #F5F5F5 in the style sheet of txtCode; change both together so that the three
// previews match.
constexpr int PreviewBack = 0xF5F5F5;

// Any type other than the three named ones is called PDF, an unknown number included.
QString typeWord(int type)
{
    switch (type) {
    case MC::TextMemo:
        return u"Text"_s;
    case MC::CalcMemo:
        return u"Calculations"_s;
    case MC::CodeMemo:
        return u"Code"_s;
    default:
        return u"PDF"_s;
    }
}

} // namespace

frmVorlagenDetails::frmVorlagenDetails(QWidget *parent)
    : QDialog(parent,
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(u"frmVorlagenDetails"_s);
    setWindowTitle(u"Properties"_s);
    createControls();
    // restoreSize is true here because closeEvent stores the placement of this window.
    platform::IgnoreErrors(
            [&] { Global::PlaceOnMonitor(*this, /*center*/ true, /*restoreSize*/ true); });
}

frmVorlagenDetails::~frmVorlagenDetails() = default;

void frmVorlagenDetails::createControls()
{
    Dock = new platform::CommandBars(this);
    Dock->setObjectName(u"Dock"_s);
    platform::CommandBar *bar = Dock->addBar(u"ToolBar"_s, platform::BarKind::ToolBar);
    // These keys are the contract with Dock_CommandClick, updateSave, setNewMemoAllowed and Init,
    // which find or compare the tools by them.
    for (const QString &key : {u"Save"_s, u"Delete"_s, u"NeuAusVorlage"_s, u"Help"_s})
        bar->addEntry(Dock->addTool(key, platform::ToolKind::Button));
    QToolBar *toolBar = Dock->createToolBar(u"ToolBar"_s, this);
    toolBar->setObjectName(u"ToolBar"_s);
    toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    GlobalStyling::StyleDockBar(*Dock, GlobalStyling::DesignStyle);
    connect(Dock,
            &platform::CommandBars::CommandClick,
            this,
            &frmVorlagenDetails::Dock_CommandClick);

    auto *panTop = new QWidget(this);
    panTop->setObjectName(u"panTop"_s);
    auto *header = new QGridLayout(panTop);
    auto *titleLabel = new QLabel(u"Template Title:"_s, panTop);
    auto *groupLabel = new QLabel(u"Template Group:"_s, panTop);
    for (QLabel *label : {titleLabel, groupLabel})
        label->setTextFormat(Qt::PlainText);
    txtBez = new QLineEdit(panTop);
    txtBez->setObjectName(u"txtBez"_s);
    cboGruppe = new QComboBox(panTop);
    cboGruppe->setObjectName(u"cboGruppe"_s);
    cboGruppe->setEditable(true);
    // A typed group name is not added to the list on Enter. It is read as plain text, and save
    // makes its folder when needed.
    cboGruppe->setInsertPolicy(QComboBox::NoInsert);
    header->addWidget(titleLabel, 0, 0);
    header->addWidget(groupLabel, 0, 1);
    header->addWidget(txtBez, 1, 0);
    header->addWidget(cboGruppe, 1, 1);
    header->setColumnStretch(0, 1);
    header->setColumnStretch(1, 1);
    connect(txtBez, &QLineEdit::textChanged, this, &frmVorlagenDetails::updateSave);
    connect(cboGruppe, &QComboBox::editTextChanged, this, &frmVorlagenDetails::updateSave);

    m_previews = new QStackedWidget(this);
    rtfText = new platform::TextControl(m_previews);
    rtfText->setObjectName(u"rtfText"_s);
    sprGrid = new platform::grid::SpreadGrid(m_previews);
    sprGrid->setObjectName(u"sprGrid"_s);
    txtCode = new QPlainTextEdit(m_previews);
    txtCode->setObjectName(u"txtCode"_s);
    txtCode->setReadOnly(true);
    txtCode->setStyleSheet(u"background: #F5F5F5;"_s);
    // The casts give the three previews one common type, without which the list in braces cannot
    // be deduced.
    for (QWidget *preview : {static_cast<QWidget *>(rtfText),
                             static_cast<QWidget *>(sprGrid),
                             static_cast<QWidget *>(txtCode)})
        m_previews->addWidget(preview);

    Stat = new QLabel(this);
    Stat->setObjectName(u"Stat"_s);
    Stat->setTextFormat(Qt::PlainText);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(toolBar);
    layout->addWidget(panTop);
    layout->addWidget(m_previews, 1);
    layout->addWidget(Stat);
    resize(661, 384); // 9915 by 5760 twips
}

// Init leaves this tool as it is, so the setting can be made before the dialog is shown.
void frmVorlagenDetails::setNewMemoAllowed(bool allowed)
{
    Dock->tool(u"NeuAusVorlage"_s)->setEnabled(allowed);
}

void frmVorlagenDetails::Init(int iTyp,
                              const QString &sVorlage,
                              const QString &sGrp,
                              const QString &sExtension)
{
    // Reset on each call, so a dialog closed without a command does not report the wish of an
    // earlier showing.
    WhatToDo = Nothing;
    const QString extension = sExtension.isEmpty() ? TemplateFiles::ExtensionOfType(iTyp)
                                                   : sExtension;
    const bool filled = Global::Trap(u"Template Details"_s, [&] {
        // Set before loadPreview, which reads the file at m_path. save later takes the same path
        // as the source of the move.
        m_path = TemplateFiles::TemplatePath(Global::VorlPath, sGrp, sVorlage, extension);
        loadPreview(iTyp);
        cboGruppe->clear();
        cboGruppe->addItems(TemplateFiles::Groups(Global::VorlPath));
        Stat->setText(typeWord(iTyp) + u" Template: '"_s + sVorlage + u"' of group '"_s + sGrp
                      + u"'"_s);
        // The opening values come before the fields are filled, because each change of a field
        // runs updateSave, which compares with them.
        m_openingTitle = sVorlage;
        m_openingGroup = sGrp;
        txtBez->setText(sVorlage);
        cboGruppe->setEditText(sGrp);
        // Set by hand because a field that already holds the same text sends no change signal, and
        // updateSave would then not run.
        Dock->tool(u"Save"_s)->setEnabled(false);
    });
    // If reading or filling failed, the dialog is not shown at all and WhatToDo stays Nothing.
    if (!filled)
        return;
    platform::ModalWait::Exec(*this, u"frmVorlagenDetails"_s);
}

// Picks one of the three stacked previews by type. Empty content is not passed to the text or grid
// loader.
void frmVorlagenDetails::loadPreview(int type)
{
    const QByteArray content = TemplateStore::ReadTemplate(m_path).Bytes;
    if (type == MC::TextMemo) {
        rtfText->setBackColor(PreviewBack);
        rtfText->setEditMode(platform::TextControl::ReadOnly);
        if (!content.isEmpty())
            rtfText->loadFromMemory(content, platform::TextControl::FormatStorageUnicode);
        m_previews->setCurrentWidget(rtfText);
    } else if (type == MC::CalcMemo) {
        sprGrid->setGrayAreaColor(PreviewBack);
        if (!content.isEmpty())
            sprGrid->workbook().load(content);
        // Nothing done in the preview can be saved: it takes no edits at all.
        sprGrid->setOperationMode(platform::grid::SpreadGrid::OperationReadOnly);
        m_previews->setCurrentWidget(sprGrid);
    } else {
        // Types without a preview of their own land here as well and get an empty page; only code
        // content is parsed.
        txtCode->setPlainText(type == MC::CodeMemo ? MC::ReadCodeContentFile(content).Code
                                                   : QString());
        m_previews->setCurrentWidget(txtCode);
    }
}

// Reads the live field, which keeps its text when the dialog hides, so the value can still be
// fetched after Init has returned.
QString frmVorlagenDetails::chosenTitle() const
{
    return txtBez->text();
}

QString frmVorlagenDetails::chosenGroup() const
{
    return cboGruppe->currentText();
}

void frmVorlagenDetails::updateSave()
{
    // The comparison respects case: changing "Letter" to "letter" enables Save. Typing the opening
    // values back disables it again.
    Dock->tool(u"Save"_s)->setEnabled(txtBez->text() != m_openingTitle
                                      || cboGruppe->currentText() != m_openingGroup);
}

void frmVorlagenDetails::Dock_CommandClick(CommandTool *Command)
{
    if (!Command)
        return;
    const QString key = Command->key();
    if (key == u"Save") {
        // Stays false when save throws inside Trap, so the dialog remains open with the user's
        // entries.
        bool done = false;
        Global::Trap(u"Template Details"_s, [&] { done = save(); });
        if (done)
            hide();
    } else if (key == u"Delete") {
        // Nothing is deleted here. The wish is recorded before hide, so that it is in place when
        // Init returns.
        WhatToDo = DeleteWanted;
        hide();
    } else if (key == u"NeuAusVorlage") {
        WhatToDo = NewMemoWanted;
        hide();
    } else if (key == u"Help") {
        HelpSystem::ShowHelp(HelpTopic, u"Main"_s);
    } else {
        hide();
    }
}

// True means the dialog may close, not that a file was moved: unchanged names return true with
// WhatToDo still Nothing. Each false leaves the dialog open for another try.
bool frmVorlagenDetails::save()
{
    const QString group = cboGruppe->currentText();
    const QString title = txtBez->text();
    if (group == m_openingGroup && title == m_openingTitle)
        return true;
    if (!CheckNames(group, title))
        return false;
    // The last four characters of the old path, a dot and three letters, are carried over, so a
    // new title or group does not change the kind of file.
    const QString target = TemplateFiles::TemplatePath(Global::VorlPath,
                                                       group,
                                                       title,
                                                       m_path.right(4));
    if (target.isEmpty())
        return false;
    // Where file names ignore case, renaming "Letter" to "letter" finds the target already there,
    // but it is the template itself. IsSameFile keeps that from asking about overwriting.
    const bool replace = QFileInfo::exists(target) && !TemplateStore::IsSameFile(m_path, target);
    if (replace && !ConfirmOverwrite())
        return false;
    // The folder must exist before the move, but is made only after the name checks, so a rejected
    // name leaves no empty folder behind.
    if (!TemplateStore::EnsureGroupFolder(Global::VorlPath, group)) {
        GroupNotCreated(QFileInfo(target).absolutePath());
        return false;
    }
    // An empty Failure means success. Otherwise its text is shown and the old group is left alone.
    if (const TemplateStore::Failure failure = TemplateStore::MoveTemplate(m_path, target, replace);
        !failure.isEmpty()) {
        FileFailed(u"The Template has not been renamed."_s, failure);
        return false;
    }
    // Only after the move can the old group have lost its last template, so the clean-up has to
    // come here.
    if (group != m_openingGroup)
        TemplateStore::RemoveGroupIfEmpty(Global::VorlPath, m_openingGroup);
    WhatToDo = Moved;
    return true;
}

void frmVorlagenDetails::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F1) {
        HelpSystem::ShowHelp(HelpTopic, u"Main"_s);
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmVorlagenDetails::closeEvent(QCloseEvent *event)
{
    // Errors while storing the placement are ignored, so they cannot keep the window from closing.
    platform::IgnoreErrors([&] { Global::SaveFormPlacement(*this); });
    QDialog::closeEvent(event);
}

} // namespace qx
