/*
 * Turns mouse events on the two rulers into a guide line over the text, a refusal in form mode and
 * an updated Save button. A press sets m_offset, a move subtracts it from the mouse position to
 * place the line, and a release hides the line, so a move relies on the offset left by the last
 * accepted press. Editor, session and ruler state are all reached through the host.
 */
#include "RulerEvents.h"
#include "DocumentLock.h"
#include "TextMemoHost.h"
#include "TextTools.h"

#include <core/Global.h>
#include <core/MainWindowHook.h>
#include <memosession/MemoSession.h>
#include <platform/commandbars/CommandBars.h>
#include <platform/runtime/ModalWait.h>
#include <platform/runtime/Trap.h>
#include <platform/runtime/Twips.h>
#include <platform/textcontrol/TextControl.h>

#include <QAbstractButton>
#include <QMessageBox>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace qx {

using platform::IgnoreErrors;
using platform::TextControl;

namespace {

enum : int { LeftButton = 1, AnswerOk = 1 };

void warnPageAdjustment()
{
    QMessageBox box(QMessageBox::Warning,
                    u"Action not executable."_s,
                    u"The page adjustment is not possible in the form mode."_s,
                    QMessageBox::Ok,
                    Global::MainWindow());
    box.setProperty("modalPrompt", box.text());
    if (QAbstractButton *ok = box.button(QMessageBox::Ok))
        ok->setProperty("modalResult", int(AnswerOk));
    platform::ModalWait::Exec(box, u"msgbox"_s);
}

} // namespace

RulerEvents::RulerEvents(TextMemoHost &host)
    : m_host(host)
{}

// The steps are guarded one by one, so that a failure in one of them, such as the message, still
// lets the rulers be switched on again. Outside form mode it returns before touching anything.
bool RulerEvents::refuseInFormMode()
{
    if (m_host.session().DokLockMode != DocumentLock::Locked)
        return false;
    TextControl &editor = m_host.rtfText();
    // Switching the rulers off ends the drag they started; the page stays as it is.
    IgnoreErrors([&] { m_host.setRulersEnabled(false); });
    IgnoreErrors([&] { editor.setFocus(); });
    IgnoreErrors([&] { warnPageAdjustment(); });
    IgnoreErrors([&] { m_host.setRulersEnabled(true); });
    IgnoreErrors([&] { editor.setFocus(); });
    return true;
}

void RulerEvents::TXRuler_MouseDown(int button, int shift, double x, double y)
{
    if (refuseInFormMode())
        return;
    IgnoreErrors([&] {
        if (m_host.rtfText().editMode() != TextControl::Editable)
            return;
        // The ruler's positions less the text's start on it are the text's own; without a
        // grabbed mark the line runs at the mouse.
        const int textStart = m_host.rulerTextOffset();
        m_offset = textStart;
        // With the text starting at 300 and a press at x 1000, at is 700, and a mark at 720 lies
        // within 655 to 760. The offset becomes 280, which puts the line at 1000 - 280 = 720, on
        // the mark itself. The first mark in range wins, and position 0 counts as no mark.
        const double at = std::round(x - textStart);
        for (int i = 1; i <= TabMarkCount; ++i) {
            const int p = m_host.rtfText().tabPosition(i);
            // The press grabbed this mark: the line runs through it.
            if (p != 0 && at - 45 < p && p < at + 60) {
                m_offset = int(std::lround(x - p));
                break;
            }
        }
        // Draws the line at once, before the mouse moves; m_offset must be final by now.
        TXRuler_MouseMove(button, shift, x, y);
    });
}

void RulerEvents::TXRuler_MouseMove(int button, int, double x, double y)
{
    IgnoreErrors([&] {
        if (m_host.rtfText().editMode() != TextControl::Editable || button != LeftButton)
            return;
        // The flag goes false within 15 twips of the ruler's height: at height 300, y 284 still
        // gives true and 285 gives false.
        m_host.showGuideLine(int(std::lround(x)) - m_offset, y < m_host.rulerHeight() - 15);
    });
}

void RulerEvents::TXRuler_MouseUp(int, int, double, double)
{
    m_host.showGuideLine(0, false);
    offerSave();
}

void RulerEvents::TXRulerV_MouseDown(int, int, double, double)
{
    refuseInFormMode();
}

void RulerEvents::TXRulerV_MouseUp(int, int, double, double)
{
    offerSave();
}

void RulerEvents::offerSave()
{
    // A change made on a ruler is one the editor can undo.
    m_host.SaveButtonStatus(m_host.rtfText().canUndo() && m_host.session().rEdit);
}

void RulerEvents::rtfText_ZoomChanged()
{
    IgnoreErrors([&] {
        const QString shown = QString::number(m_host.zoomFactor()) + u'%';
        platform::CommandTool *box = TextTools::formatTool(m_host, u"Zoom"_s);
        if (box && box->Text().compare(shown, Qt::CaseInsensitive) != 0)
            box->setText(shown);
    });
    // Has its own guard, so it runs even when updating the zoom box failed.
    IgnoreErrors([&] { m_host.PaneResizeErzwingen(); });
}

} // namespace qx
