// The memo window's text memos: the text editor's notifications wired to the text memo editor,
// the text command handler of the window, and the window's side of the editor's needs.
#include "frmMemo.h"

#include "frmMemoTextHost.h"

#include "MemoWindowHooks.h"

#include <editors/calc/CalcMemoEditor.h>
#include <editors/text/TextFormatPainter.h>
#include <editors/text/TextMemoEditor.h>
#include <features/options/frmColorPalette.h>
#include <memosession/MemoContent.h>
#include <memosession/MemoStorage.h>

#include <core/Global.h>
#include <core/GlobalMessages.h>
#include <core/GlobalWindows.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/runtime/Screens.h>
#include <platform/runtime/Twips.h>
#include <platform/textcontrol/OleColor.h>
#include <platform/textcontrol/TextControl.h>
#include <platform/textcontrol/TextRuler.h>
#include <platform/treeview/TreeView.h>
#include <tree/MemoTree.h>

#include <QApplication>
#include <QFrame>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;

namespace qx {

namespace MC = MemoContent;
using platform::TextControl;

// Both halves must hold: the page in front says which editor is showing, while the picture says
// what kind the current element is. A text page in front of an element of another kind answers
// false.
bool frmMemo::TextHost::isTextEditorShown() const
{
    return m_w.m_editorStack->currentWidget() == m_w.fraRTF && m_w.aktNode.Picture == MC::TextMemo;
}

// Gives the live fields in list order, at most nTextControls of them. Empty slots are passed over
// without using up the limit: with four slots, slot 1 empty and nTextControls at 2, the result
// holds slots 2 and 3. A position in the result is therefore not an index into the window's own
// txIns.
QList<TextControl *> frmMemo::TextHost::txIns()
{
    // Element 0 is the hidden template.
    QList<TextControl *> fields;
    for (int i = 1; i < m_w.txIns.size() && fields.size() < m_w.nTextControls; ++i)
        if (TextControl *field = m_w.txIns.at(i))
            fields.append(field);
    return fields;
}

// Appends the new field at the end of the window's list, so its index is the list's length before
// the call, 1 when the template stands alone. nTextControls stays as it is; txIns() stops at that
// count, so the caller has to raise it for the field to be returned.
TextControl *frmMemo::TextHost::loadInputField()
{
    // The text control embeds the window and deletes it with its field.
    auto *field = new TextControl;
    field->setObjectName(u"txIns"_s);
    field->setBackColor(0xFFFFFF);
    // What the user types into a field is a change of the memo like any other.
    connect(field, &TextControl::Change, &m_w, [this, field] {
        // All three conditions are needed: toolbar updates are allowed, the memo may be edited,
        // and the field has something to undo. A change that leaves no undo step, such as filling
        // the field by code may be, does not turn on the Save button.
        if (m_w.AllowUpdateToolbar && m_w.rEdit && field->canUndo())
            m_w.SaveButtonStatus(true);
    });
    m_w.txIns.append(field);
    m_w.connectInputField(*field);
    return field;
}

platform::CommandBars *frmMemo::TextHost::mainDock()
{
    // The hook may be unset; the result is then null, and callers have to check for it.
    return MemoWindowHooks::MainCommandBars ? MemoWindowHooks::MainCommandBars() : nullptr;
}

void frmMemo::TextHost::runMainCommand(platform::CommandTool &tool)
{
    // With no hook set the command is dropped without a message.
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
    m_w.PaneResizeErzwingen();
}

void frmMemo::TextHost::endTreeLabelEdit()
{
    if (m_w.treMemo->labelEditing())
        m_w.treMemo->endLabelEdit();
}

void frmMemo::TextHost::Jump2Node(int position)
{
    m_w.memoTree().NodeHistorie().Jump2Node(position);
}

int frmMemo::TextHost::zoomFactor() const
{
    return m_w.rtfText->zoom();
}

void frmMemo::TextHost::setZoomFactor(int percent)
{
    m_w.rtfText->setZoom(percent);
}

void frmMemo::TextHost::insertTextFrame(int left, int top, int width, int height)
{
    m_w.rtfText->textFrameInsert(left, top, width, height);
}

// The text control reports 0 when neither header nor footer is being edited, and that becomes
// MainText. Any other value goes out unchanged, so the control's numbers for headers and footers
// have to agree with those the toolbar state uses.
int frmMemo::TextHost::editedPart() const
{
    const int headerOrFooter = m_w.rtfText->headerFooterActive();
    return headerOrFooter == 0 ? int(TextToolbarState::MainText) : headerOrFooter;
}

void frmMemo::TextHost::setTableGridLines(bool shown)
{
    m_w.rtfText->setTableGridLines(shown);
}

void frmMemo::TextHost::setRulersEnabled(bool enabled)
{
    // The rulers are captured by value as guarded pointers because the lambda may run from the
    // timer, after this call has returned. A ruler deleted in the meantime is skipped, and with
    // the window as the timer's context nothing runs once the window is gone.
    const auto apply = [rulers = QList<QPointer<platform::TextRuler>>{m_w.TXRuler, m_w.TXRulerV},
                        enabled] {
        for (const QPointer<platform::TextRuler> &ruler : rulers)
            if (ruler)
                ruler->setEnabled(enabled);
    };
    // A ruler goes on again only once the press that was refused has run its course.
    if (enabled)
        QTimer::singleShot(0, &m_w, apply);
    else
        apply();
}

int frmMemo::TextHost::rulerTextOffset() const
{
    return m_w.TXRuler ? m_w.TXRuler->textOffset() : 0;
}

// The line is created on first use as a child of fraRTF and then reused. Both mapTo calls below
// require rtfText to lie inside that frame.
void frmMemo::TextHost::showGuideLine(int x, bool shown)
{
    if (!m_guideLine) {
        m_guideLine = new QFrame(m_w.fraRTF);
        m_guideLine->setObjectName(u"linRul"_s);
        m_guideLine->setStyleSheet(u"border-left: 1px dotted #404040;"_s);
        // The line sits over the text, so it must let mouse events through; otherwise it would
        // catch the ones meant for the editor beneath it.
        m_guideLine->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    if (!shown) {
        m_guideLine->hide();
        return;
    }
    // x is twips from the text's left edge, as the document lays it out.
    const double scale = m_w.rtfText->zoom() / 100.0;
    // Two reference points are used: the horizontal one is the text origin within the viewport,
    // the vertical one the top edge of the whole control, so the line spans the editor's full
    // height wherever the text begins.
    const QPoint origin = m_w.rtfText->viewport()->mapTo(m_w.fraRTF,
                                                         m_w.rtfText->textOrigin().toPoint());
    const QPoint top = m_w.rtfText->mapTo(m_w.fraRTF, QPoint(0, 0));
    // The zoom is applied before the conversion to pixels. At 150 percent, x = 1440 becomes 2160
    // twips, which is 144 pixels on a 96 dpi screen, where a pixel is 15 twips.
    m_guideLine->setGeometry(origin.x() + platform::twipsToPixels(x * scale),
                             top.y(),
                             1,
                             m_w.rtfText->height());
    m_guideLine->show();
    m_guideLine->raise();
}

// Save, in any letter case, is kept from the calc editor because storing the memo is the window's
// task; the other commands go straight through. The grid bars are refreshed only after MemoSave
// reports success.
void frmMemo::TextHost::GridDockClick(platform::CommandTool &Command)
{
    // A failed save leaves the bars as they were.
    if (Command.key().compare(u"Save"_s, Qt::CaseInsensitive) != 0)
        m_w.calc().GridDockClick(Command);
    else if (m_w.MemoSave(/*ErzwingeInsert*/ false))
        m_w.calc().UpdateGridTB(true);
}

void frmMemo::TextHost::CodeDockClick(platform::CommandTool &Command)
{
    m_w.CodeDockClick(Command);
}

bool frmMemo::TextHost::SearchAssistant()
{
    return m_w.m_searchBox->RunSearchAssistant();
}

// The memo window takes the tab commands before the text editor's router sees them; a router
// that is reached all the same hands them back to the tab bar.
void frmMemo::TextHost::MemoTabPin()
{
    m_w.m_memoTabs->memoTabCommand(u"MemoTabPin"_s);
}

void frmMemo::TextHost::MemoTabClose()
{
    m_w.m_memoTabs->memoTabCommand(u"MemoTabClose"_s);
}

// Works in two delayed steps: the timer opens the palette after the current event, and the
// callback runs when a colour is chosen. The tool may disappear before either, so it is held by a
// guarded pointer and tested in both.
void frmMemo::TextHost::ShowPalette(platform::CommandTool &Command, int defaultColor)
{
    // The palette takes the place of the drop-down list that asked for it, once that has
    // given way; it drops down where the tool was clicked.
    const QPointer<platform::CommandTool> tool(&Command);
    QTimer::singleShot(0, &m_w, [this, tool, defaultColor] {
        if (QMenu *menu = m_w.DockFormat->popupMenu(tool ? tool->key() : QString()))
            menu->hide();
        if (!tool)
            return;
        const QRect anchor(platform::CursorPos(), QSize(1, 1));
        frmColorPalette::ShowPalette(&m_w, anchor, defaultColor, [this, tool](int color) {
            if (!tool)
                return;
            // The tag has to be set first: paintColourTool reads the colour from it, and the
            // command handler receives nothing but the tool, so the tag is what carries the
            // choice.
            tool->setTag(color);
            m_w.paintColourTool(*tool);
            m_w.DockFormat_CommandClick(tool);
        });
    });
}
// Needs DockFormat, rtfText and both rulers to exist already. The handlers below hold references
// to parts of m_text, so that object must not be replaced while these connections stand.
void frmMemo::connectTextEditor()
{
    // The host comes first because the editor is built on it; it is passed twice, once for each
    // constructor parameter it serves.
    m_textHost = std::make_unique<TextHost>(*this);
    m_text = std::make_unique<TextMemoEditor>(*m_textHost, *m_textHost);
    FormatBarRouter &bar = m_text->formatBar();
    connect(DockFormat,
            &platform::CommandBars::ComboDropDown,
            this,
            [&bar](platform::CommandTool *tool) {
                if (tool)
                    bar.ComboDropDown(*tool);
            });
    connect(DockFormat,
            &platform::CommandBars::PopupOpening,
            this,
            [&bar](platform::CommandTool *tool) {
                if (tool)
                    bar.PopupOpening(*tool);
            });
    // Gives both colour tools a picture matching their present tag, since ShowPalette repaints a
    // tool only after a colour is chosen. A bar without one of them is passed over.
    for (const QString &key : {u"Highlighter"_s, u"FontColor"_s})
        if (platform::CommandTool *tool = DockFormat->tool(key))
            paintColourTool(*tool);
    RulerEvents &rulers = m_text->rulers();
    connect(rtfText, &TextControl::ZoomChanged, this, [&rulers] { rulers.rtfText_ZoomChanged(); });
    connect(TXRuler, &platform::TextRuler::MouseDown, this, [&rulers](int b, int s, int x, int y) {
        rulers.TXRuler_MouseDown(b, s, x, y);
    });
    connect(TXRuler, &platform::TextRuler::MouseMove, this, [&rulers](int b, int s, int x, int y) {
        rulers.TXRuler_MouseMove(b, s, x, y);
    });
    connect(TXRuler, &platform::TextRuler::MouseUp, this, [&rulers](int b, int s, int x, int y) {
        rulers.TXRuler_MouseUp(b, s, x, y);
    });
    connect(TXRulerV, &platform::TextRuler::MouseDown, this, [&rulers](int b, int s, int x, int y) {
        rulers.TXRulerV_MouseDown(b, s, x, y);
    });
    connect(TXRulerV, &platform::TextRuler::MouseUp, this, [&rulers](int b, int s, int x, int y) {
        rulers.TXRulerV_MouseUp(b, s, x, y);
    });
    TextEditorEvents &events = m_text->events();
    // MouseMove is connected here for the links and again below for the editor events. Qt calls
    // slots in the order they were connected, so the links see a movement first.
    connectTextKeysAndLinks();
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

// Reads m_text at once, so it must run after connectTextEditor has created the editor.
void frmMemo::connectTextKeysAndLinks()
{
    TextEditingKeys &keys = m_text->keys();
    TextLinks &links = m_text->links();
    // Direct: the handlers answer through their arguments.
    connect(
            rtfText,
            &TextControl::KeyDown,
            this,
            [&keys](int &keyCode, int shift) { keys.rtfText_KeyDown(keyCode, shift); },
            Qt::DirectConnection);
    connect(
            rtfText,
            &TextControl::KeyPress,
            this,
            [&keys](int &keyAscii) { keys.rtfText_KeyPress(keyAscii); },
            Qt::DirectConnection);
    connect(
            rtfText,
            &TextControl::KeyUp,
            this,
            [&keys](int &keyCode, int shift) { keys.rtfText_KeyUp(keyCode, shift); },
            Qt::DirectConnection);
    connect(
            rtfText,
            &TextControl::FieldMouseOver,
            this,
            [&links](int fieldId, int &cursorKind) { links.FieldMouseOver(fieldId, cursorKind); },
            Qt::DirectConnection);
    connect(rtfText, &TextControl::MouseMove, this, [&links](int, int, int x, int y) {
        links.MouseMoved(x, y);
    });
    connect(rtfText, &TextControl::LinkActivated, this, [&links](int, int, const QString &target) {
        links.LinkActivated(target);
    });
}

// Requires m_text to exist. Change is not wired here; loadInputField does that for the fields it
// creates.
void frmMemo::connectInputField(TextControl &field)
{
    const QPointer<TextControl> guarded(&field);
    // The index is looked up at each event instead of being captured, so it stays right when the
    // list changes. A field that is no longer in the list yields -1.
    const auto index = [this, guarded] {
        return int(txIns.indexOf(guarded));
    };
    InputFieldEvents &events = m_text->inputFields();
    // Direct: the handlers answer through their arguments.
    connect(
            &field,
            &TextControl::KeyDown,
            this,
            [&events, index](int &keyCode, int shift) {
                events.txIns_KeyDown(index(), keyCode, shift);
            },
            Qt::DirectConnection);
    connect(
            &field,
            &TextControl::KeyUp,
            this,
            [&events, index](int &keyCode, int shift) {
                events.txIns_KeyUp(index(), keyCode, shift);
            },
            Qt::DirectConnection);
    connect(&field,
            &TextControl::MouseUp,
            this,
            [&events, index, guarded](int button, int, int x, int y) {
                // The position arrives in twips relative to the field's viewport and is passed on
                // in global screen pixels: at 96 dpi, (300, 150) is the viewport point (20, 10)
                // before mapping.
                if (guarded)
                    events.txIns_MouseUp(index(),
                                         button,
                                         guarded->viewport()->mapToGlobal(
                                                 QPoint(platform::twipsToPixels(x),
                                                        platform::twipsToPixels(y))));
            });
    connect(
            &field,
            &TextControl::Error,
            this,
            [&events, index](int number, const QString &description, bool &cancelDisplay) {
                events.txIns_Error(index(), number, description, cancelDisplay);
            },
            Qt::DirectConnection);
}

// Reports the same index that connectInputField looks up. Starting at 1 leaves out the template,
// and the test for an empty slot keeps a null watched from matching one.
void frmMemo::inputFieldFocused(QObject *watched)
{
    for (int i = 1; i < txIns.size(); ++i)
        if (txIns.at(i) && watched == txIns.at(i))
            m_text->inputFields().txIns_GotFocus(i);
}

// The tag holds an OLE colour, with red in the lowest byte: 255 paints a red bar. The bar fills
// rows 12 to 15 of the 16-pixel picture, leaving the rows above for the symbol.
void frmMemo::paintColourTool(platform::CommandTool &tool)
{
    // A letter (text colour) or a marker stroke (highlight) over a bar of the tool's colour.
    QPixmap picture(16, 16);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.fillRect(QRect(1, 12, 14, 4), platform::colorFromOle(tool.Tag().toInt()));
    p.setPen(QPen(Qt::black, 1));
    // Any key other than FontColor gets the marker stroke.
    if (tool.key() == u"FontColor") {
        QFont font = p.font();
        font.setPixelSize(11);
        font.setBold(true);
        p.setFont(font);
        p.drawText(QRect(0, 0, 16, 12), Qt::AlignCenter, u"A"_s);
    } else {
        p.drawLine(4, 10, 11, 2);
        p.drawLine(6, 10, 13, 2);
        p.drawLine(4, 10, 6, 10);
    }
    // Painting must be finished before the pixmap is copied into the icon.
    p.end();
    tool.setPicture(tool.key(), QIcon(picture));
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

// Runs the same handler that the editor's PosChange signal reaches.
void frmMemo::rtfText_PosChange()
{
    m_text->events().rtfText_PosChange();
}

void frmMemo::FormatPainterPick()
{
    if (aktNode.Picture == MC::TextMemo) {
        TextFormatPainter::Pick(*m_textHost);
        return;
    }
    // A calc memo whose editor has not been created falls through to the end, like a kind without
    // formats: the painter tool is unchecked and the command is reported as unset.
    if (aktNode.Picture == MC::CalcMemo && m_calc) {
        m_calc->FormatPainterPick();
        return;
    }
    // Code memos have no formats to pick up: the painter stays off.
    if (Global::FormatPainterTool)
        Global::FormatPainterTool->setChecked(0);
    Global::ReportUnsetHook(u"Format Painter"_s);
}

QString frmMemo::activeControlName() const
{
    const QWidget *focus = QApplication::focusWidget();
    // Focus in another window, or on this window itself, gives an empty name, because isAncestorOf
    // is false for both.
    if (!focus || !isAncestorOf(focus))
        return {};
    // Editors are made of inner widgets: the named control is the nearest named ancestor.
    for (const QWidget *w = focus; w && w != this; w = w->parentWidget()) {
        // Names beginning with qt_ are Qt's own inner widgets, such as a scroll area's viewport,
        // and are climbed past. Focus inside an input field gives txIns, the name loadInputField
        // sets on each one, so the result does not tell which field it is.
        if (!w->objectName().isEmpty() && !w->objectName().startsWith(u"qt_"_s))
            return w->objectName();
    }
    return {};
}

} // namespace qx
