// The memo window's text memos: the text editor's notifications wired to the text memo editor,
// the text command handler of the window, and the window's side of the editor's needs.
#include "frmMemo.h"
#include "frmMemoTextHost.h"

#include "MemoWindowHooks.h"

#include <editors/text/TextFormatPainter.h>
#include <editors/text/TextMemoEditor.h>
#include <memosession/MemoContent.h>
#include <memosession/MemoStorage.h>

#include <core/Global.h>
#include <core/GlobalMessages.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/runtime/Twips.h>
#include <platform/textcontrol/TextControl.h>
#include <platform/treeview/TreeView.h>
#include <tree/MemoTree.h>

#include <QApplication>
#include <QScrollBar>
#include <QStackedWidget>

using namespace Qt::Literals::StringLiterals;

namespace qx {

namespace MC = MemoContent;
using platform::TextControl;

bool frmMemo::TextHost::isTextEditorShown() const
{
    return m_w.m_editorStack->currentWidget() == m_w.fraRTF && m_w.aktNode.Picture == MC::TextMemo;
}

QList<TextControl *> frmMemo::TextHost::txIns()
{
    QList<TextControl *> fields;
    for (const QPointer<TextControl> &field : std::as_const(m_w.m_txIns))
        if (field && fields.size() < m_w.nTextControls)
            fields.append(field);
    return fields;
}

TextControl *frmMemo::TextHost::loadInputField()
{
    auto *field = new TextControl(m_w.rtfText->viewport());
    field->setObjectName(u"txIns"_s);
    m_w.m_txIns.append(field);
    return field;
}

platform::CommandBars *frmMemo::TextHost::mainDock()
{
    return MemoWindowHooks::MainCommandBars ? MemoWindowHooks::MainCommandBars() : nullptr;
}

void frmMemo::TextHost::runMainCommand(platform::CommandTool &tool)
{
    if (MemoWindowHooks::MainCommandClick)
        MemoWindowHooks::MainCommandClick(&tool);
}

void frmMemo::TextHost::EnableDisableIcons(bool focusOnTree)
{
    if (MemoWindowHooks::EnableDisableIcons)
        MemoWindowHooks::EnableDisableIcons(focusOnTree);
}

void frmMemo::TextHost::PaneResizeErzwingen()
{
    // The panes and the editor area follow their layouts by themselves.
    m_w.PaneF->updateGeometry();
}

void frmMemo::TextHost::endTreeLabelEdit()
{
    if (m_w.treMemo->labelEditing())
        m_w.treMemo->endLabelEdit();
}

void frmMemo::TextHost::Jump2Node(int position)
{
    m_w.m_memoTree->NodeHistorie().Jump2Node(position);
}

void frmMemo::TextHost::setZoomFactor(int percent)
{
    // The editor keeps the factor for the frame drawing and the zoom box until it scales its
    // page view itself.
    if (percent > 0)
        m_w.m_zoom = percent;
}

QPoint frmMemo::TextHost::scrollPosition() const
{
    return {platform::pixelsToTwips(m_w.rtfText->horizontalScrollBar()->value()),
            platform::pixelsToTwips(m_w.rtfText->verticalScrollBar()->value())};
}

void frmMemo::TextHost::insertTextFrame(int, int, int, int)
{
    Global::NotAvailableYet(u"Text frames"_s);
}

int frmMemo::TextHost::editedPart() const
{
    // The caret edits the main text: headers and footers are edited in their own dialog.
    return TextToolbarState::MainText;
}

void frmMemo::TextHost::setTableGridLines(bool)
{
    // Tables in this editor draw their own borders; there are no grid lines to switch.
}

void frmMemo::connectTextEditor()
{
    m_textHost = std::make_unique<TextHost>(*this);
    m_text = std::make_unique<TextMemoEditor>(*m_textHost);
    TextEditorEvents &events = m_text->events();
    connect(rtfText, &TextControl::PosChange, this, [&events] { events.rtfText_PosChange(); });
    connect(rtfText, &TextControl::Change, this, [&events] { events.rtfText_Change(); });
    connect(rtfText, &TextControl::EditingStateChanged, this, [&events] {
        events.rtfText_EditingState();
    });
    connect(rtfText, &TextControl::MouseDown, this, [&events](int b, int s, int x, int y) {
        events.rtfText_MouseDown(b, s, x, y);
    });
    connect(rtfText, &TextControl::MouseMove, this, [&events](int b, int s, int x, int y) {
        events.rtfText_MouseMove(b, s, x, y);
    });
    connect(rtfText, &TextControl::MouseUp, this, [&events](int b, int s, int x, int y) {
        events.rtfText_MouseUp(b, s, x, y);
    });
    connect(rtfText, &TextControl::FieldClicked, this, [&events](int id) {
        events.rtfText_FieldClicked(id);
    });
    connect(rtfText, &TextControl::ObjectClicked, this, [&events](int id) {
        events.rtfText_ObjectClicked(id);
    });
    connect(rtfText, &TextControl::ObjectDblClicked, this, [&events](int id) {
        events.rtfText_ObjectDblClicked(id);
    });
    // Direct: the handler answers through the argument.
    connect(
            rtfText,
            &TextControl::Error,
            this,
            [&events](int number, const QString &description, bool &cancelDisplay) {
                events.rtfText_Error(number, description, cancelDisplay);
            },
            Qt::DirectConnection);
}

void frmMemo::unloadInputFields()
{
    for (const QPointer<TextControl> &field : std::as_const(m_txIns))
        if (field)
            field->deleteLater();
    m_txIns.clear();
    nTextControls = 0;
}

void frmMemo::EditRTF(platform::CommandTool &Command)
{
    m_text->commands().EditRTF(Command);
}

void frmMemo::UpdateToolbar()
{
    m_text->toolbar().UpdateToolbar();
}

void frmMemo::SetDockLockMode(int iModi)
{
    m_text->lock().SetDockLockMode(iModi);
}

void frmMemo::rtfText_PosChange()
{
    m_text->events().rtfText_PosChange();
}

void frmMemo::SetRechte(bool)
{
    // The rights-bound commands follow the element through EnableDisableIcons until they get a
    // routine of their own.
}

void frmMemo::FormatPainterPick()
{
    if (aktNode.Picture == MC::TextMemo) {
        TextFormatPainter::Pick(*m_textHost);
        return;
    }
    // The grid's pick-up comes with the calculation memos: the painter stays off meanwhile.
    if (Global::FormatPainterTool)
        Global::FormatPainterTool->setChecked(0);
    Global::NotAvailableYet(u"Format Painter"_s);
}

QString frmMemo::activeControlName() const
{
    const QWidget *focus = QApplication::focusWidget();
    if (!focus || !isAncestorOf(focus))
        return {};
    // Editors are made of inner widgets: the named control is the nearest named ancestor.
    for (const QWidget *w = focus; w && w != this; w = w->parentWidget()) {
        if (!w->objectName().isEmpty() && !w->objectName().startsWith(u"qt_"_s))
            return w->objectName();
    }
    return {};
}

} // namespace qx
