#include "TerminationRoad.h"

#include <platform/runtime/ModalWait.h>

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStringList>
#include <QTextEdit>

using namespace Qt::Literals::StringLiterals;

namespace qx {

namespace {

using platform::ModalWait::OpenWait;

// Often enough that a dialog closes at once, rarely enough to cost nothing.
constexpr int StepIntervalMs = 50;

// Dialogs whose fields are choices and settings, not the user's text: Cancel loses nothing he
// wrote. A wizard refuses Cancel by itself while it runs.
bool holdsOnlyChoices(const QString &kind)
{
    static const QStringList kinds{u"frmEinstellungen"_s,
                                   u"wizImport"_s,
                                   u"wizExport"_s,
                                   u"wizNewDB"_s,
                                   u"filedialog"_s,
                                   u"folderdialog"_s};
    return kinds.contains(kind);
}

// Text the user typed into the dialog, which Cancel would throw away.
bool holdsTypedText(const QDialog &dialog)
{
    for (const QLineEdit *edit : dialog.findChildren<QLineEdit *>())
        if (!edit->isReadOnly() && edit->isModified())
            return true;
    for (const QTextEdit *edit : dialog.findChildren<QTextEdit *>())
        if (!edit->isReadOnly() && edit->document()->isModified())
            return true;
    for (const QPlainTextEdit *edit : dialog.findChildren<QPlainTextEdit *>())
        if (!edit->isReadOnly() && edit->document()->isModified())
            return true;
    return false;
}

bool closesAsCancel(const OpenWait &wait)
{
    return holdsOnlyChoices(wait.kind) || !holdsTypedText(*wait.dialog);
}

// Only the last wait takes input: the ones below it close in the steps after it.
QDialog *topWait()
{
    const QList<OpenWait> waits = platform::ModalWait::OpenWaits();
    return waits.isEmpty() ? nullptr : waits.last().dialog;
}

} // namespace

TerminationRoad::TerminationRoad(Steps steps, QObject *parent)
    : QObject(parent)
    , m_steps(std::move(steps))
{
    m_ticks.setInterval(StepIntervalMs);
    connect(&m_ticks, &QTimer::timeout, this, &TerminationRoad::step);
}

void TerminationRoad::request()
{
    if (m_running)
        return;
    m_running = true;
    m_changesKept = false;
    m_closedAgain = false;
    m_since.start();
    m_ticks.start();
    step();
}

void TerminationRoad::step()
{
    if (!m_running)
        return;
    if (m_steps.ended()) {
        finish();
        return;
    }
    const bool late = (m_elapsedMs ? m_elapsedMs() : m_since.elapsed()) >= AnswerWaitMs;
    if (m_exiting) {
        stepWhileExiting(late);
        return;
    }
    if (const QList<OpenWait> waits = platform::ModalWait::OpenWaits(); !waits.isEmpty()) {
        if (closesAsCancel(waits.last()))
            waits.last().dialog->reject();
        // A dialog that refuses Cancel or holds the user's text keeps the program until the
        // user is done with it; past the wait this request ends, and the launcher says so.
        if (late)
            finish();
        return;
    }
    // A modal wait that does not go through the wrapper: nothing is known of what it holds.
    if (QApplication::activeModalWidget()) {
        if (late)
            finish();
        return;
    }
    // Queued, never run from a tick: the closing's questions wait in event loops of their own,
    // and a timer does not fire again while its own tick is on the stack.
    m_exiting = true;
    QMetaObject::invokeMethod(this, &TerminationRoad::exit, Qt::QueuedConnection);
}

void TerminationRoad::exit()
{
    if (m_running)
        m_steps.exitApp();
    m_exiting = false;
    if (!m_running)
        return;
    // Not ended after the changes went to their files: the closing's question was closed,
    // and the next step closes once more with nothing left to ask. Otherwise the user
    // refused, and the program stays.
    if (m_steps.ended() || !m_changesKept || m_closedAgain)
        finish();
    m_closedAgain = m_changesKept;
}

void TerminationRoad::stepWhileExiting(bool late)
{
    // The closing's questions are the user's to answer until the launcher gives up on him.
    if (!late || m_changesKept)
        return;
    m_changesKept = true;
    if (!m_steps.keepChangedMemos()) {
        // Changes that no file took stay in the editor, and the question stays with them.
        finish();
        return;
    }
    if (QDialog *question = topWait()) {
        question->reject();
        if (question->isVisible())
            finish(); // a question without Cancel: the user must answer it
    }
}

void TerminationRoad::finish()
{
    m_running = false;
    m_ticks.stop();
}

} // namespace qx
