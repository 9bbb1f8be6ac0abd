// The text editor's surroundings in the memo window: its rulers, its view as the main window's
// view tools set it, and the editors of a text memo's input fields.
#include "frmMemo.h"

#include <editors/text/TextMemoEditor.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/commandbars/CommandTool.h>
#include <platform/textcontrol/TextControl.h>
#include <platform/textcontrol/TextRuler.h>

#include <QGridLayout>
#include <QHBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace qx {

namespace {

constexpr int RulersShown = 360;
constexpr int Unlocked = 0;

} // namespace

void frmMemo::createRulers(QWidget *editorArea)
{
    auto *grid = new QGridLayout(editorArea);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    pnlRuler = new QWidget(editorArea);
    pnlRuler->setObjectName(u"pnlRuler"_s);
    auto *panel = new QHBoxLayout(pnlRuler);
    panel->setContentsMargins(0, 0, 0, 0);
    TXRuler = new platform::TextRuler(Qt::Horizontal, pnlRuler);
    TXRuler->setObjectName(u"TXRuler"_s);
    panel->addWidget(TXRuler);
    TXRulerV = new platform::TextRuler(Qt::Vertical, editorArea);
    TXRulerV->setObjectName(u"TXRulerV"_s);
    // The horizontal ruler starts where the text does, right of the vertical one.
    grid->addWidget(pnlRuler, 0, 1);
    grid->addWidget(TXRulerV, 1, 0);
    grid->addWidget(rtfText, 1, 1);
    TXRuler->setTextControl(rtfText);
    TXRulerV->setTextControl(rtfText);
    pnlRuler->setVisible(false);
    TXRulerV->setVisible(false);

    // Element 0 of the input fields: the hidden template (the autosize measures with it).
    auto *inputTemplate = new platform::TextControl(this);
    inputTemplate->setObjectName(u"txIns"_s);
    inputTemplate->hide();
    txIns = {inputTemplate};
    connect(rtfText,
            &platform::TextControl::InputFieldWindowWanted,
            this,
            &frmMemo::rtfText_InputFieldWindowWanted,
            Qt::DirectConnection);
    connect(rtfText, &platform::TextControl::ObjectRemoved, this, &frmMemo::rtfText_ObjectRemoved);
}

void frmMemo::ApplyEditorView()
{
    const bool rulers = RulerHeight == RulersShown;
    pnlRuler->setVisible(rulers);
    TXRulerV->setVisible(rulers);
    rtfText->setViewMode(ViewMode == platform::TextControl::PageView
                                 ? int(platform::TextControl::PageView)
                                 : (TextWrap == 0 ? int(platform::TextControl::NormalNoWrap)
                                                  : int(platform::TextControl::NormalWrap)));
    rtfText->setTableGridLines(TableGrid && DokLockMode == Unlocked);
    if (const platform::CommandTool *ctrlChars = mainWindowTool(u"CtrlChars"_s))
        rtfText->setShowControlChars(ctrlChars->Checked() == 1);
}

void frmMemo::rtfText_InputFieldWindowWanted(int fieldId, QWidget *&window)
{
    if (platform::TextControl *field = m_text->events().rtfText_InputFieldWanted(fieldId))
        window = field;
}

void frmMemo::rtfText_ObjectRemoved(int objectId)
{
    // The control deletes the field's window: its element leaves the array, the count follows.
    const QString tag = u"Feld"_s + QString::number(objectId);
    txIns.erase(std::remove_if(txIns.begin() + 1,
                               txIns.end(),
                               [&](const QPointer<platform::TextControl> &field) {
                                   return field.isNull() || field->Tag == tag;
                               }),
                txIns.end());
    nTextControls = int(txIns.size()) - 1;
}

void frmMemo::unloadInputFields()
{
    if (nTextControls == 0)
        return;
    // The fields live in the text of the memo before: it goes with them.
    rtfText->setUndoRecording(false);
    rtfText->resetContents();
    rtfText->setUndoRecording(true);
}

} // namespace qx
